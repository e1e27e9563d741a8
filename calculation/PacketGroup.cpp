#include "calculation/PacketGroup.h"

#include <algorithm>
#include <map>

std::vector<const PacketEntry*> PacketGroup::Left() const {
  std::vector<const PacketEntry*> left;
  for (const auto& entry : entries) {
    if (!entry->taken) left.push_back(entry.get());
  }
  return left;
}

int64_t PacketGroup::Total() const {
  int64_t total = leftTotal_;
  for (const auto& candidate : candidates) total += candidate->Total();
  return total;
}

void PacketGroup::FormOne(PacketCandidate& candidate, bool bySetEdits) {
  int32_t taken = 0;
  leftTotal_ -= candidate.Form(entries, taken, bySetEdits);
  leftCount_ -= taken;
}

void PacketGroup::ReturnAll(PacketCandidate& candidate) {
  int32_t returned = 0;
  leftTotal_ += candidate.ReturnAll(returned);
  leftCount_ += returned;
}

void PacketGroup::CountLargest(PacketCandidate& candidate) {
  for (auto& entry : entries) entry->inUse = false;
  candidate.largest = 0;
  for (;;) {
    bool found = false;
    for (int32_t unit : candidate.required) {
      for (auto& entry : entries) {
        if (entry->inUse || entry->unit != unit) continue;
        entry->inUse = true;
        found = true;
        break;
      }
    }
    if (!found) break;
    ++candidate.largest;
  }
}

void PacketGroup::Choose(int64_t budget) {
  budget_ = budget;
  tried_ = 0;
  outOfBudget_ = false;
  leftTotal_ = 0;
  leftCount_ = 0;
  for (auto& entry : entries) {
    entry->taken = false;
    leftTotal_ += PacketCandidate::SearchAmount(entry->price);
    ++leftCount_;
  }
  if (candidates.empty()) return;
  for (auto& candidate : candidates) {
    ReturnAll(*candidate);
    CountLargest(*candidate);
    candidate->best = 0;
  }
  bestTotal = Total();
  Search(0);
  for (auto& candidate : candidates) ReturnAll(*candidate);
  FormChosen();
}

void PacketGroup::FormChosen() {
  // Each holding's entries by unit id, in entry order (the plan's, newest first); the holdings of
  // typed edits by the rank the tree gave them, then the units holding none (INT32_MAX). A unit whose
  // own line carries edits is in no holding's pool.
  std::map<int32_t, Pools> byHolding;
  for (const auto& entry : entries) {
    if (entry->keepsEdits) continue;
    Pools& pools = byHolding[entry->setEdits == 0 ? INT32_MAX : entry->setEdits];
    auto pool =
        std::find_if(pools.begin(), pools.end(), [&](const auto& p) { return p.first == entry->unit; });
    if (pool == pools.end()) pool = pools.insert(pools.end(), {entry->unit, Pool{}});
    pool->second.entries.push_back(entry.get());
  }
  Pools none;
  if (auto found = byHolding.find(INT32_MAX); found != byHolding.end()) {
    none = std::move(found->second);
    byHolding.erase(found);
  }
  for (auto& candidate : candidates) {
    int32_t left = candidate->best;
    // The sets a holding of typed edits fills by itself stand whole.
    for (auto& [holding, pools] : byHolding)
      while (left > 0 && FormWhole(*candidate, pools)) --left;
    // A holding's leftover takes units holding none before they form sets of their own: an odd plain
    // unit more or less then never takes a typed discount out of the quote.
    for (auto& [holding, pools] : byHolding)
      while (left > 0 && FormCompleted(*candidate, pools, none)) --left;
    while (left > 0 && FormWhole(*candidate, none)) --left;
    // Only what is left of different holdings forms one set together.
    for (; left > 0; --left) FormOne(*candidate, true);
  }
}

bool PacketGroup::FormWhole(PacketCandidate& candidate, Pools& pools) {
  const std::vector<PacketEntry*> members = WholeFrom(candidate, pools);
  if (members.empty()) return false;
  leftTotal_ -= candidate.FormOf(members);
  leftCount_ -= int32_t(members.size());
  return true;
}

bool PacketGroup::FormCompleted(PacketCandidate& candidate, Pools& own, Pools& none) {
  if (candidate.required.empty()) return false;
  // Each required unit from the holding while it has one, else from the units holding none. The
  // holding's units come first in the packet: its line, which shows what they hold, is theirs in the
  // next build.
  std::vector<PacketEntry*> mine, others;
  auto take = [](Pools& pools, int32_t unit, std::vector<PacketEntry*>& into) {
    auto found = std::find_if(pools.begin(), pools.end(), [&](const auto& p) { return p.first == unit; });
    if (found == pools.end()) return false;
    Pool& pool = found->second;
    while (pool.next < pool.entries.size() && pool.entries[pool.next]->taken) ++pool.next;
    for (size_t at = pool.next; at < pool.entries.size(); ++at) {
      PacketEntry* entry = pool.entries[at];
      if (entry->taken || std::find(into.begin(), into.end(), entry) != into.end()) continue;
      into.push_back(entry);
      return true;
    }
    return false;
  };
  for (int32_t unit : candidate.required)
    if (!take(own, unit, mine) && !take(none, unit, others)) return false;
  if (mine.empty()) return false;
  mine.insert(mine.end(), others.begin(), others.end());
  leftTotal_ -= candidate.FormOf(mine);
  leftCount_ -= int32_t(mine.size());
  return true;
}

std::vector<PacketEntry*> PacketGroup::WholeFrom(const PacketCandidate& candidate, Pools& pools) {
  std::vector<PacketEntry*> members;
  if (candidate.required.empty()) return members;
  // How far into each unit's pool this packet has reached.
  std::vector<size_t> reached(pools.size());
  for (size_t p = 0; p < pools.size(); ++p) {
    Pool& pool = pools[p].second;
    while (pool.next < pool.entries.size() && pool.entries[pool.next]->taken) ++pool.next;
    reached[p] = pool.next;
  }
  for (int32_t unit : candidate.required) {
    auto found = std::find_if(pools.begin(), pools.end(), [&](const auto& p) { return p.first == unit; });
    if (found == pools.end()) return {};
    const size_t p = size_t(found - pools.begin());
    const std::vector<PacketEntry*>& pool = found->second.entries;
    size_t& at = reached[p];
    while (at < pool.size() && pool[at]->taken) ++at;
    if (at >= pool.size()) return {};
    members.push_back(pool[at++]);
  }
  return members;
}

void PacketGroup::Search(size_t k) {
  if (k >= candidates.size() || outOfBudget_) return;
  PacketCandidate& candidate = *candidates[k];
  ReturnAll(candidate);
  Search(k + 1);
  for (int32_t n = 0; n < candidate.largest && AnyLeft(); ++n) {
    if (budget_ > 0 && tried_ >= budget_) {
      outOfBudget_ = true;
      return;
    }
    ++tried_;
    const int64_t before = Total();
    FormOne(candidate);
    const int64_t total = Total();
    if (total <= bestTotal) {
      bestTotal = total;
      for (auto& each : candidates) each->best = each->Count();
    }
    if (total > before) break;
    Search(k + 1);
    if (outOfBudget_) return;
  }
}
