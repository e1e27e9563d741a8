// What a painting takes from each unit it paints: for the unit and for every part below it (a set's
// cabinets, a cabinet's handles), the own finish (the colour record of its own colour group, the
// first group when it names none) and the finish of every colour group it has. A finish that suits
// several groups (fronts and handles) paints them all, and a set's finish reaches each of its
// cabinets' groups, so Undo gives every part's every group its own finish back rather than the
// painted unit's one colour. The plan's and the 3D view's paint tasks keep their units' finishes here.
//
// Ownership: colour record ids only; the units are the caller's. User-interface thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class zelvDatabase;
class zelvproElement;

class PaintedFinishes {
 public:
  // Keeps the finishes of `unit` and of its parts before it is painted; the units are kept in the
  // order they are restored.
  void Keep(zelvproElement& unit);
  // Gives the `i`-th kept unit, `unit`, and each of its parts every finish they had, as colour records
  // of `source`. Parts are matched by their place in the unit's tree (the unit first, then each part
  // before the parts below it); parts the unit no longer has are passed over.
  void Restore(size_t i, zelvproElement& unit, zelvDatabase* source) const;
  void Clear() { kept_.clear(); }
  size_t Count() const { return kept_.size(); }
  // The `i`-th kept unit's own finish.
  int32_t Own(size_t i) const { return kept_[i].front().own; }

 private:
  struct Before {
    int32_t own = 0;
    int32_t record = 0;  // the part's colour record as it was (0 for one placed without)
    std::vector<std::pair<int32_t, int32_t>> groups;  // (bit of the group, colour record)
  };
  // One unit's tree in that order: the unit's own finishes first.
  using Tree = std::vector<Before>;
  static Before Of(zelvproElement& part);
  static void Give(const Before& before, zelvproElement& part, zelvDatabase* source);
  std::vector<Tree> kept_;
};
