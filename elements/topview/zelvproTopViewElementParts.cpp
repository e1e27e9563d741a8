// The part table of a top-view element, made from its top-view record's units, and its queries:
// whether a keyed part is present, and the dimension lines of the parts that stretch with the element.
#include <algorithm>
#include <cstring>
#include <limits>

#include "catalogue/databases/zelvDatabase.h"
#include "catalogue/records/zelvproShape3DFil.h"
#include "catalogue/records/zelvproShapeFil.h"
#include "catalogue/records/RecordField.h"
#include "catalogue/records/zelvproUnitFil.h"
#include "database/ScopedRecordBuffer.h"
#include "elements/topview/CatalogReads.h"
#include "elements/topview/ScratchRecord.h"
#include "elements/topview/zelvproTopViewElement.h"

namespace {

// "Units" pairs {unit record id, key}; a unit's 3D entries in their long form, whose second word is
// the body type.
constexpr size_t kUnitsPair = 8, kLongShape3DEntry = 64;
// The body type of a 3D entry that names a 3D shape record (a mesh) rather than a 2D shape.
constexpr int32_t kMeshEntry = 4;

// The width (x) and depth (plan y) of a 2D shape's points; 0, 0 without points.
void ShapeExtent(const std::vector<uint8_t>& points, float& width, float& depth) {
  float lo[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  float hi[2] = {-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
  const size_t count = points.size() / 8;
  for (size_t i = 0; i < count; ++i) {
    float p[2];
    std::memcpy(p, points.data() + i * 8, 8);
    for (int k = 0; k < 2; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
  }
  width = count != 0 ? hi[0] - lo[0] : 0.0f;
  depth = count != 0 ? hi[1] - lo[1] : 0.0f;
}

}  // namespace

void zelvproTopViewElement::BuildPartTable(const Bytes& units) {
  partTable.clear();
  if (database == nullptr) return;
  partTable.reserve(units.size() / kUnitsPair);
  // Every element made or loaded comes here: the unit fields are found in the layout once per table
  // and the unit records read into one buffer, not found and allocated once per part.
  zelvproUnitFil& unitFile = database->UnitFile();
  RecordField shapes, height, useParametrics, shapes3D;
  RecordField::Bind(
      unitFile,
      {{shapes, "shapes"}, {height, "height"}, {useParametrics, "useParametrics"}, {shapes3D, "shapes3D"}});
  ScopedRecordBuffer<ppDatafile> unit(unitFile);
  for (size_t at = 0; at + kUnitsPair <= units.size(); at += kUnitsPair) {
    CataloguePart part;
    const int32_t unitId = CatalogReads::WordAt(units, at / 4);
    part.key = CatalogReads::WordAt(units, at / 4 + 1);
    if (CatalogReads::Read(unitFile, unitId, unit.Get())) {
      const std::vector<int32_t> shapeWords = shapes.Words(unit.Get());
      part.shape = shapeWords.empty() ? 0 : shapeWords[0];
      part.height = float(height.Double(unit.Get()));
      // Only the long form of the 3D entries can name a 3D shape record.
      if ((useParametrics.Long(unit.Get()) & zelvproUnitFil::kLongShapeEntries) != 0) {
        const std::vector<int32_t> entries = shapes3D.Words(unit.Get());
        for (size_t w = 0; w + kLongShape3DEntry / 4 <= entries.size(); w += kLongShape3DEntry / 4) {
          if (entries[w + 1] != kMeshEntry) continue;
          part.shape3D = entries[w];
          break;
        }
      }
    }
    partTable.push_back(part);
  }
}

bool zelvproTopViewElement::HasPartWithKeyIn(const std::set<int32_t>& keys) {
  if (database == nullptr) return false;
  for (const CataloguePart& part : partTable) {
    if (part.shape3D == 0) continue;
    const int32_t partFlags = ScratchRecord(database->Shape3DFile(), part.shape3D).Long("flags");
    if ((partFlags & kKeyedPart) != 0 && keys.count(part.key) != 0) return true;
  }
  return false;
}

void zelvproTopViewElement::CollectStretchDimensions(std::vector<PlanAnnotation>& list) {
  if (database == nullptr) return;
  std::vector<PlanAnnotation> collected;
  for (const CataloguePart& part : partTable) {
    // A part without a 3D shape record has no stretch flags; record 0 is never read.
    if (part.shape3D == 0) continue;
    const int32_t partFlags = ScratchRecord(database->Shape3DFile(), part.shape3D).Long("flags");
    if ((partFlags & (kMeasuresX | kMeasuresY | kMeasuresZ)) == 0) continue;
    float width = 0.0f, depth = 0.0f;
    ShapeExtent(ScratchRecord(database->ShapeFile(), part.shape).Blob("points"), width, depth);
    PlanAnnotation a;
    a.first = position;
    a.second = dimensions;
    a.third = ppVector3(width, 0.0f, depth);
    a.angle = angle;
    a.below = dimensions.y < position.y;
    a.raised = position.y > 1.0f;
    a.owner = this;
    const bool ownSize = (partFlags & kTakesElementSize) != 0;
    // The footprint shape holds no height: a part's length upwards is its unit's height.
    if ((partFlags & kMeasuresX) != 0)
      a.x = ownSize && (flags & 0x20000000u) != 0 ? double(dimensions.x) : double(width);
    if ((partFlags & kMeasuresY) != 0)
      a.y = ownSize && (flags & 0x40000000u) != 0 ? double(dimensions.y) : double(part.height);
    if ((partFlags & kMeasuresZ) != 0)
      a.z = ownSize && (flags & 0x80000000u) != 0 ? double(dimensions.z) : double(depth);
    collected.push_back(a);
  }
  list.insert(list.end(), collected.begin(), collected.end());
}
