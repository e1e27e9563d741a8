#include "canvas/tasks/PaintedFinishes.h"

#include "elements/base/ElementChildren.h"
#include "elements/base/zelvproElement.h"

namespace {

// Bits 0 to 31 of a colour mask stand for colour groups 1 to 32.
constexpr int32_t kGroupBits = 32;

}  // namespace

PaintedFinishes::Before PaintedFinishes::Of(zelvproElement& part) {
  Before before;
  before.own = part.GetColorRecordIdClamped(part.extraA);
  before.record = part.colorRecordId;
  // The groups of its parts too: a set's own list of finishes (what its panel shows) holds the
  // finishes of its cabinets' groups, which only a finish given through the set puts back there.
  const uint32_t groups = part.CollectBitMask(true);
  for (int32_t bit = 0; bit < kGroupBits; ++bit)
    if ((groups & (uint32_t{1} << bit)) != 0) before.groups.emplace_back(bit, part.GetColorRecordId(bit + 1));
  return before;
}

void PaintedFinishes::Give(const Before& before, zelvproElement& part, zelvDatabase* source) {
  // The own finish first over the whole part, then each group's over its parts.
  part.ApplyColorRecord(before.own, source, -1);
  for (const auto& [bit, colour] : before.groups)
    part.ApplyColorRecord(colour, source, int32_t(uint32_t{1} << bit));
  // Given back, a finish resolves the part's colour record; one placed without (a hob) is without
  // again, so that its price line has the keys it had before the paint.
  part.colorRecordId = before.record;
}

void PaintedFinishes::Keep(zelvproElement& unit) {
  Tree tree;
  ForEachElementInTree(unit, [&](zelvproElement& part) { tree.push_back(Of(part)); });
  kept_.push_back(std::move(tree));
}

void PaintedFinishes::Restore(size_t i, zelvproElement& unit, zelvDatabase* source) const {
  // A unit's finish reaches down to its parts: each part is given its own finishes after the unit's
  // (and its container's) have been given, so the last word on every part is its own.
  const Tree& tree = kept_[i];
  size_t at = 0;
  ForEachElementInTree(unit, [&](zelvproElement& part) {
    if (at < tree.size()) Give(tree[at++], part, source);
  });
}
