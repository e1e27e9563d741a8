// A plan saved with an earlier build of the demo catalogue opens with the same finishes, textures,
// prices and line discounts: a plan keeps its units' colour lists, its walls' and floor's textures
// and its price lines' links as catalogue record numbers, which every build of the catalogue keeps.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PlanUnits.h"
#include "StartedProgram.h"
#include "calculation/zelvproCalculatorFil.h"
#include "calculation/zelvproCalculatorList.h"
#include "canvas/editor/zelvproViewBar.h"
#include "catalogue/records/zelvproDocFil.h"
#include "elements/base/iElementHost.h"
#include "room/qxFloorElement.h"
#include "room/qxNewRoomCanvas.h"

namespace {

namespace fs = std::filesystem;
using Line = zelvproCalculatorFil;

// The plan: the demo's start plan (Base unit 40, Drawer unit 60, Wall unit 60) with the drawer
// unit's fronts in Midnight, its price line 15 % off (typed in percent), the floor in Walnut and the
// walls in Ash (set through their "Texture" property: the demo offers no wall or floor textures in
// the panels), saved with the demo catalogue as built at commit 21da3afc, before its record numbers
// were kept.
const char* const kPlan = "plan-of-an-earlier-catalogue.qxf";

class EarlierCataloguePlanTest : public apptest::StartedProgramTest {
 protected:
  // The name of colour-catalogue record `id`, "(none)" for 0 and "(no colour)" for a record that is
  // none.
  static std::string ColourName(int32_t id) {
    if (id == 0) return "(none)";
    ppDatafile colours("qxColorCatalog", *MainCatalogDatabase);
    colours.SelectAll();
    if (colours.IndexOfRecord(id) < 0) return "(no colour)";
    colours.ReadRecord(id, nullptr);
    ppParameter name;
    colours.GetFieldValue(colours.IndexOf("name"), name, nullptr);
    return name.AsString().c_str();
  }
  // Each "Color k" of `unit`: the record number and name of its finish, "k: number name".
  static std::vector<std::string> Finishes(zelvproElement& unit) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < unit.GetPropertyCount(); ++i) {
      Vcon::String name;
      unit.GetPropertyName(name, i);
      const std::string text = name.c_str();
      if (text.size() <= 5 || text.rfind("Color", 0) != 0 || text[5] == '-') continue;
      const int32_t id = unit.GetValue(i).ToLong() / 10000;
      out.push_back(text.substr(5) + ": " + std::to_string(id) + " " + ColourName(id));
    }
    return out;
  }
  // The price list's lines as the calculation view lists them: "unit, pieces x price, discount %,
  // total".
  std::vector<std::string> PriceLines() {
    app_->DocumentWindow()->ViewBar()->SelectViewByIndex(5);
    plat::HeadlessDriver::RunUntilIdle();
    std::vector<std::string> out;
    zelvproCalculatorList* pane = zelvproCalculatorList::Current();
    if (pane == nullptr) return out;
    Line& lines = pane->LineFile();
    for (int32_t i = 0; i < lines.GetSelectedCount(); ++i) {
      lines.GoTo(i);
      ppParameter unit, price, total;
      lines.GetFieldValue(Line::kWideUnitName, unit, nullptr);
      lines.GetFieldValue(Line::kPrice, price, nullptr);
      lines.GetFieldValue(Line::kTotal, total, nullptr);
      out.push_back(std::to_string(lines.GetValue(Line::kType).ToLong()) + " " +
                    Vcon::Utf8FromUtf16(unit.AsWString()) + ", " +
                    std::to_string(lines.GetValue(Line::kPieces).ToDouble()) + " x " +
                    Vcon::Utf8FromUtf16(price.AsWString()) + ", " +
                    Vcon::Utf8FromUtf16(lines.GetValue(Line::kDiscountPercent).AsWString()) + " %, " +
                    Vcon::Utf8FromUtf16(total.AsWString()));
    }
    return out;
  }
  static qxNewRoomCanvas* Room() {
    return dynamic_cast<qxNewRoomCanvas*>(iElementHost::Current().NewRoomCanvas());
  }
  // The floor's texture and each wall's, "number name".
  static std::vector<std::string> Textures() {
    std::vector<std::string> out;
    qxNewRoomCanvas* room = Room();
    if (room == nullptr) return out;
    if (auto* floor = dynamic_cast<qxFloorElement*>(room->FindFloor()))
      out.push_back("floor " + std::to_string(floor->TextureId()) + " " + ColourName(floor->TextureId()));
    for (qxWallElement* wall : apptest::WallsUnder(*room))
      out.push_back("wall " + std::to_string(wall->TextureId()) + " " + ColourName(wall->TextureId()));
    return out;
  }
};

// Opened from the command line: the drawer unit's fronts are still Midnight (record 226; its carcase
// Oak and its handles Graphite), the other units keep their finishes, the floor is Walnut and every
// wall Ash, and the price list prices the same lines with the drawer unit's 15 % off. Had a row been
// added before the colours (a 3D shape at the head of the first table), every record number after it
// would have moved by one: the fronts would read Graphite and the discount would be lost.
TEST_F(EarlierCataloguePlanTest, OpensWithItsFinishesTexturesPricesAndLineDiscounts) {
  const fs::path plan = demo_.Root() / "user" / kPlan;
  fs::create_directories(plan.parent_path());
  fs::copy_file(fs::path(PLANNER_SOURCE_DIR) / "tests/fixtures/app" / kPlan, plan);
  Start(plan.string());
  ppView& top = *app_->DocumentWindow()->TopCanvas();
  zelvproElement* d60 = apptest::OnlyUnitNamed(top, "D60");
  zelvproElement* b40 = apptest::OnlyUnitNamed(top, "B40");
  zelvproElement* w60 = apptest::OnlyUnitNamed(top, "W60");
  ASSERT_NE(d60, nullptr) << "the drawer unit's top view";
  ASSERT_NE(b40, nullptr);
  ASSERT_NE(w60, nullptr);
  EXPECT_EQ(Finishes(*d60), (std::vector<std::string>{"1: 227 Oak", "2: 226 Midnight", "4: 225 Graphite"}));
  EXPECT_EQ(Finishes(*b40), (std::vector<std::string>{"1: 227 Oak", "2: 210 Snow", "4: 225 Graphite"}));
  EXPECT_EQ(Finishes(*w60), (std::vector<std::string>{"1: 227 Oak", "2: 210 Snow", "4: 225 Graphite"}));
  EXPECT_EQ(Textures(), (std::vector<std::string>{"floor 228 Walnut", "wall 229 Ash", "wall 229 Ash",
                                                  "wall 229 Ash", "wall 229 Ash"}));
  EXPECT_EQ(PriceLines(), (std::vector<std::string>{
                              "7 , 0.000000 x 0, 0.00 %, 0",
                              "1 Base unit 40 cm, 1.000000 x 1.495, 0.00 %, 1.495",
                              "1 Wall unit 60 cm, 1.000000 x 1.295, 0.00 %, 1.295",
                              "4 , 0.000000 x 0, 0.00 %, 2.790",
                              "0 , 0.000000 x 0, 0.00 %, 0",
                              "7 , 0.000000 x 0, 0.00 %, 0",
                              "1 Drawer unit 60 cm, 1.000000 x 2.495, -15.00 %, 2.121",
                              "4 , 0.000000 x 0, 0.00 %, 2.121",
                              "0 , 0.000000 x 0, 0.00 %, 0",
                              "5 , 0.000000 x 0, 0.00 %, 4.911",
                          }));
}

}  // namespace
