#include "calculation/CalculationLineIds.h"

#include <algorithm>

void CalculationLineIds::Forget() {
  ids_.clear();
  uses_.clear();
  known_ = false;
}

void CalculationLineIds::Reset(std::vector<int32_t> ids) {
  ids_ = std::move(ids);
  uses_.clear();
  for (int32_t id : ids_) Add(id);
  known_ = true;
}

void CalculationLineIds::Insert(int32_t i, int32_t id) {
  if (!known_) return;
  i = std::clamp(i, 0, int32_t(ids_.size()));
  ids_.insert(ids_.begin() + i, id);
  Add(id);
}

void CalculationLineIds::Write(int32_t i, int32_t id) {
  if (!known_ || i < 0 || i >= int32_t(ids_.size())) return;
  Remove(ids_[size_t(i)]);
  ids_[size_t(i)] = id;
  Add(id);
}

void CalculationLineIds::Erase(int32_t i) {
  if (!known_ || i < 0 || i >= int32_t(ids_.size())) return;
  Remove(ids_[size_t(i)]);
  ids_.erase(ids_.begin() + i);
}

int32_t CalculationLineIds::Highest() const { return uses_.empty() ? 0 : std::max(0, uses_.rbegin()->first); }

void CalculationLineIds::Add(int32_t id) { ++uses_[id]; }

void CalculationLineIds::Remove(int32_t id) {
  auto found = uses_.find(id);
  if (found != uses_.end() && --found->second == 0) uses_.erase(found);
}
