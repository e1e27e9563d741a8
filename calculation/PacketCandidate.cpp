#include "calculation/PacketCandidate.h"

std::vector<const PacketEntry*> PacketCandidate::Formed() const {
  std::vector<const PacketEntry*> out;
  for (auto it = formed_.rbegin(); it != formed_.rend(); ++it) out.push_back(it->get());
  return out;
}

std::unique_ptr<PacketEntry> PacketCandidate::NewPacket() {
  std::unique_ptr<PacketEntry> packet;
  if (!spare_.empty()) {
    packet = std::move(spare_.back());
    spare_.pop_back();
    std::vector<PacketEntry*> members = std::move(packet->members);
    members.clear();
    *packet = PacketEntry();
    packet->members = std::move(members);
  } else {
    packet = std::make_unique<PacketEntry>();
  }
  packet->unit = packetUnit;
  packet->db = db;
  packet->packetLine = true;
  packet->priceByColourGroup = priceByColourGroup;
  packet->family = family;
  packet->price = price;
  packet->price2 = price2;
  packet->missing = int32_t(required.size());
  return packet;
}

int64_t PacketCandidate::Take(PacketEntry& packet, PacketEntry& entry) {
  entry.taken = true;
  packet.members.push_back(&entry);
  --packet.missing;
  return SearchAmount(entry.price);
}

void PacketCandidate::Keep(std::unique_ptr<PacketEntry> packet) {
  if (packet->members.empty()) {
    spare_.push_back(std::move(packet));
    return;
  }
  packet->colour = packet->members.front()->colour;
  packet->tag = packet->members.front()->tag;
  formed_.push_back(std::move(packet));
}

int64_t PacketCandidate::Form(std::vector<std::unique_ptr<PacketEntry>>& entries, int32_t& taken,
                              bool bySetEdits) {
  std::unique_ptr<PacketEntry> packet = NewPacket();
  int64_t sum = 0;
  const PacketEntry* first = nullptr;
  // How far down an entry comes after the first member: its own line's edits, then what it holds of
  // a set's against what the first holds.
  auto rank = [&](const PacketEntry& entry) {
    if (!bySetEdits || first == nullptr) return 0;
    const int32_t held = entry.setEdits == first->setEdits ? 0 : entry.setEdits == 0 ? 1 : 2;
    return (entry.keepsEdits ? 3 : 0) + held;
  };
  for (int32_t unit : required) {
    PacketEntry* chosen = nullptr;
    int32_t chosenRank = 0;
    for (auto& entry : entries) {
      if (entry->taken || entry->unit != unit) continue;
      if (first != nullptr && ((!anyColour && entry->colour != first->colour) || entry->tag != first->tag))
        continue;
      const int32_t r = rank(*entry);
      if (chosen == nullptr || r < chosenRank) {
        chosen = entry.get();
        chosenRank = r;
      }
      if (r == 0) break;
    }
    if (chosen == nullptr) continue;
    if (first == nullptr) first = chosen;
    sum += Take(*packet, *chosen);
  }
  taken = int32_t(packet->members.size());
  Keep(std::move(packet));
  return sum;
}

int64_t PacketCandidate::FormOf(const std::vector<PacketEntry*>& members) {
  std::unique_ptr<PacketEntry> packet = NewPacket();
  int64_t sum = 0;
  for (PacketEntry* member : members) sum += Take(*packet, *member);
  Keep(std::move(packet));
  return sum;
}

int64_t PacketCandidate::ReturnAll(int32_t& returned) {
  int64_t sum = 0;
  returned = 0;
  for (auto& packet : formed_) {
    for (PacketEntry* member : packet->members) {
      member->taken = false;
      sum += SearchAmount(member->price);
      ++returned;
    }
  }
  for (auto& packet : formed_) spare_.push_back(std::move(packet));
  formed_.clear();
  return sum;
}
