#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "CatalogueTestSupport.h"
#include "catalogue/records/zelvproShapeFil.h"
#include "catalogue/records/zelvproTopViewFil.h"
#include "catalogue/records/zelvproUnitFil.h"

namespace {

using cattest::CatalogueTest;
using cattest::SetWords;
using ShapeWords = std::vector<int32_t>;

int32_t ShapeFloat(float value) { return std::bit_cast<int32_t>(value); }

ShapeWords ShapeWordsOf(ppDatafile& table, const char* field) {
  return RecordField(table, field).Words(table.GetRecordBuffer());
}

int32_t AddShape(ppDatafile& shapes, const ShapeWords& points, const ShapeWords& attributes) {
  shapes.ClearRecordBuffer(nullptr);
  cattest::SetField(shapes, "name", "outline");
  SetWords(shapes, "points", points);
  SetWords(shapes, "attributes", attributes);
  int32_t id = 0;
  shapes.AddRecord(&id, nullptr);
  return id;
}

TEST_F(CatalogueTest, ShapesAreConvertedFromTheirCatalogueVersion) {
  const ShapeWords five = {ShapeFloat(0), ShapeFloat(0), ShapeFloat(1), ShapeFloat(0), ShapeFloat(1),
                           ShapeFloat(1), ShapeFloat(0), ShapeFloat(1), ShapeFloat(2), ShapeFloat(2)};
  const struct {
    int32_t from;
    ShapeWords points, attributes, convertedPoints, convertedAttributes;
  } cases[] = {
      {0, {10, 20, 30, 40}, {}, {ShapeFloat(10), ShapeFloat(20), ShapeFloat(30), ShapeFloat(40)}, {0, 0}},
      {0, {-7, 3}, {5, 6, 7}, {ShapeFloat(-7), ShapeFloat(3)}, {0}},
      {1, five, {}, five, {0, 0, 0, 0, 0}},
      {2, five, {9}, five, {0, 0, 0, 0, 0}},
      {3, {10, 20}, {9, 9}, {10, 20}, {9, 9}},
      {4, {10, 20}, {}, {10, 20}, {}},
  };
  for (const auto& c : cases) {
    auto db = Open(std::to_string(c.from) + "-" + std::to_string(c.points.size()) + ".cdb");
    zelvproShapeFil& shapes = db->ShapeFile();
    const int32_t id = AddShape(shapes, c.points, c.attributes);
    const int32_t empty = AddShape(shapes, {}, {});
    shapes.ConvertShapes(c.from, 4);
    shapes.ReadRecord(id, nullptr);
    EXPECT_EQ(ShapeWordsOf(shapes, "points"), c.convertedPoints) << c.from;
    EXPECT_EQ(ShapeWordsOf(shapes, "attributes"), c.convertedAttributes) << c.from;
    Vcon::String name;
    shapes.GetDisplayText(name, nullptr);
    EXPECT_EQ(name, "outline");
    shapes.ReadRecord(empty, nullptr);
    EXPECT_EQ(ShapeWordsOf(shapes, "points"), ShapeWords{});
  }
}

TEST_F(CatalogueTest, OpeningAVersionZeroCatalogueConvertsShapesSnapPointsAndRoundBodies) {
  int32_t shape = 0, topView = 0, unit = 0;
  // A 40-byte 3D shape entry: a round body (type 3) with flags 1.
  ShapeWords roundBody(10, 0);
  roundBody[1] = 3;
  roundBody[9] = 1;
  {
    auto db = Open();
    shape = AddShape(db->ShapeFile(), {10, 20, 30, 40}, {});
    zelvproTopViewFil& topViews = db->TopViewFile();
    topViews.ClearRecordBuffer(nullptr);
    const int64_t z = std::bit_cast<int64_t>(1.5);
    SetWords(topViews, "Snappoints", {7, 10, 20, 0x5555, int32_t(z), int32_t(z >> 32), 9, 0x6666});
    topViews.AddRecord(&topView, nullptr);
    db->UnitFile().ClearRecordBuffer(nullptr);
    SetWords(db->UnitFile(), "shapes3D", roundBody);
    db->UnitFile().AddRecord(&unit, nullptr);
    cattest::ChangeSettings(*db, {{"version", 0}});
  }
  auto db = Open();
  EXPECT_EQ(db->SettingsFile().Version(), 4);
  db->ShapeFile().ReadRecord(shape, nullptr);
  EXPECT_EQ(ShapeWordsOf(db->ShapeFile(), "points"),
            (ShapeWords{ShapeFloat(10), ShapeFloat(20), ShapeFloat(30), ShapeFloat(40)}));
  EXPECT_EQ(ShapeWordsOf(db->ShapeFile(), "attributes"), (ShapeWords{0, 0}));
  db->TopViewFile().ReadRecord(topView, nullptr);
  EXPECT_EQ(ShapeWordsOf(db->TopViewFile(), "Snappoints"),
            (ShapeWords{7, ShapeFloat(10), 0, ShapeFloat(20), ShapeFloat(1.5f), 9, 0, 0, 0}));
  db->UnitFile().ReadRecord(unit, nullptr);
  roundBody[9] = 0;
  EXPECT_EQ(ShapeWordsOf(db->UnitFile(), "shapes3D"), roundBody);
}

}  // namespace
