// The units of one packet family, colour and tag, and the packets they may form: chooses how many
// packets of each candidate give the lowest total price.
//
// The choice is the exhaustive search over the candidates' counts (one level per candidate, each
// counted up from 0 to the most that can be formed, a candidate's count going no higher once one
// more packet raises the total). It is exponential in the number of candidates, so every group has a
// budget of packets it may try to form; when the budget runs out the best counts found so far are
// taken. Below the budget the choice is the full search's.
//
// The counts chosen, the packets are formed so that a set stands as the user left it: first each
// packet that the units holding one set's typed edits can fill by themselves (holdings in the order
// of their first unit in the plan); then each holding's leftover, completed from units holding none;
// then the packets of units holding none; and only then packets of what is left, a leftover first,
// then units of its own holding, then units holding none, then others. So a typed discount stays in
// the quote while units of its kind can carry it, and a packet of two typed sets' units forms only
// where no other can. Units whose own lines carry edits go into no holding's packet and into the
// others last. The units are taken in the plan's order throughout, newest first, so the same plan
// always forms the same packets.
//
// Owns its unit entries and candidates. User-interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "calculation/PacketCandidate.h"
#include "calculation/PacketEntry.h"

class zelvDatabase;

class PacketGroup {
 public:
  static constexpr int64_t kDefaultBudget = 200'000;

  int32_t family = -1, colour = 0, tag = 0;
  int64_t bestTotal = 0;                              // raw amount
  std::vector<std::unique_ptr<PacketEntry>> entries;  // in list order; members of packets are marked taken
  std::vector<std::unique_ptr<PacketCandidate>> candidates;
  zelvDatabase* db = nullptr;  // not owned

  // Chooses the packets and leaves every candidate formed to its best count. `budget` is the number
  // of packets the search may try to form (0: no bound).
  void Choose(int64_t budget = kDefaultBudget);
  // Packets the last Choose tried to form during its search, and whether the budget ran out.
  int64_t Tried() const { return tried_; }
  bool OutOfBudget() const { return outOfBudget_; }
  // The entries no packet took, in list order.
  std::vector<const PacketEntry*> Left() const;

 private:
  int64_t Total() const;
  void Search(size_t k);
  void CountLargest(PacketCandidate& candidate);
  bool AnyLeft() const { return leftCount_ > 0; }
  void FormOne(PacketCandidate& candidate, bool bySetEdits = false);
  // The entries of one holding, per unit id: in entry order, with a cursor each.
  struct Pool {
    std::vector<PacketEntry*> entries;
    size_t next = 0;  // entries before it are taken
  };
  using Pools = std::vector<std::pair<int32_t, Pool>>;
  // Forms every candidate to its best count, holdings' own packets first (see the class comment).
  void FormChosen();
  // Forms one packet of `candidate` of `pools` alone when they fill a whole one.
  bool FormWhole(PacketCandidate& candidate, Pools& pools);
  // The untaken entries one packet of `candidate` needs from `pools`; empty when they cannot fill a
  // whole packet.
  std::vector<PacketEntry*> WholeFrom(const PacketCandidate& candidate, Pools& pools);
  // Forms one packet of `candidate` of the untaken units of `own`, each unit it needs that `own` has
  // no more of taken from `none`; false when `own` gives none of it or the two cannot fill it.
  bool FormCompleted(PacketCandidate& candidate, Pools& own, Pools& none);
  void ReturnAll(PacketCandidate& candidate);

  int64_t leftTotal_ = 0;  // raw sum of the prices of the entries left
  int32_t leftCount_ = 0;
  int64_t budget_ = 0, tried_ = 0;
  bool outOfBudget_ = false;
};
