// The packets of one catalogue database in one rebuild of the price list: the lines of units that
// belong to a packet family are split into single pieces, grouped by family, colour and tag, formed
// into the packets that give the lowest total price, and written back as packet lines. A piece that
// goes into no packet goes back to the line it came from: a unit left out of every set keeps its own
// line (its element, number, finishes, id, and the discount and text the user gave it), and its
// included units stay counted once, on the lines its element made for them.
//
// A line gives up only its whole pieces: a quantity of 2.5 makes two entries and leaves 0.5 on the
// line, so no part of a piece drops out of the bill. The search of each group is bounded (see
// PacketGroup).
//
// Owns its own views of the database's price, packet, unit, colour and group tables, its entries,
// groups and candidates; the database must outlive the tree. User-interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "calculation/PacketEntry.h"
#include "calculation/PacketGroup.h"
#include "elements/base/KeptSetEdits.h"

class ppDatafile;
class zelvDatabase;
class zelvproCalculatorFil;
class zelvproColorCatalogFil;
class zelvproPacketFil;
class zelvproPriceFil;
class zelvproUnitFil;

class CalculatorPacketTree {
 public:
  // Reads the database's units and packet records and the family of every unit.
  explicit CalculatorPacketTree(zelvDatabase& db);
  ~CalculatorPacketTree();
  CalculatorPacketTree(const CalculatorPacketTree&) = delete;
  CalculatorPacketTree& operator=(const CalculatorPacketTree&) = delete;

  // The packet family ("level") of unit `unit`; -1 when it is in none (or not in the database).
  int32_t FamilyOf(int32_t unit) const;
  // Takes the whole pieces of the line in `buffer` (a buffer of `lines`, line `position`) into
  // entries when its unit is in a family, and lowers the line's quantity by them; the caller writes
  // the line back. Other lines are left as they are. `keepsEdits`: the line carries what the user
  // typed on it, and its pieces are the last of their kind a packet takes.
  void AddLine(zelvproCalculatorFil& lines, int32_t position, char* buffer, bool keepsEdits = false);
  // Groups the entries and chooses the packets of every group.
  void Resolve();
  // Gives every piece no packet took back to its source line, then adds a line for each formed
  // packet (with a line for each of the packet unit's included units) through the unit pricing of
  // `lines`. Every line it adds has an id of its own.
  void Emit(zelvproCalculatorFil& lines);

  // The packet family of the packets of unit `article`, or of the first packet whose price includes
  // `article`; -1 when none.
  int32_t PacketFamilyOf(int32_t article);
  // After Resolve: the element keys of the units of `family`, `colour` and `tag` that no packet took,
  // each once.
  std::vector<int32_t> LeftUnitKeys(int32_t family, int32_t colour, int32_t tag) const;

  // Packets a group's search may try to form (0: no bound); PacketGroup::kDefaultBudget unless set.
  void SetBudget(int64_t budget) { budget_ = budget; }
  const std::vector<std::unique_ptr<PacketGroup>>& Groups() const { return groups_; }

 private:
  struct PacketRecord {
    int32_t unit = 0, level = 0, flags = 0;
    std::vector<int32_t> required;
  };
  struct PriceFound {
    int32_t id = 0;
    ppMoney price = ppMoney::FromRaw(ppMoney::kNoValue), price2 = ppMoney::FromRaw(ppMoney::kNoValue);
  };

  // The first price record of unit `unit` by colour, or by the colour's group; id 0 when none.
  PriceFound LookupPrice(int32_t unit, int32_t colour, bool byColourGroup);
  int32_t ColourGroupOf(int32_t colour);
  void MakeCandidates(PacketGroup& group);
  // A number for what a unit holds of sets' edits (`held`, in any order): equal holdings, equal
  // numbers, from 1 up in the order first seen. RankSetEdits renumbers them by the plan.
  int32_t SetEditsKindOf(const std::vector<KeptSetEdits>& held);
  // Renumbers the entries' holdings from 1 up in the order of each holding's first unit in the plan.
  void RankSetEdits();
  void EmitLine(zelvproCalculatorFil& lines, const PacketEntry& entry);
  // The element keys of a formed packet's units, each once, in the order the packet took them.
  static std::vector<int32_t> UnitKeysOf(const PacketEntry& entry);
  void GiveBackLeftPieces(zelvproCalculatorFil& lines);
  // "group" and "tcolorText" of the line in the current buffer of `lines` for unit `unit`; answers
  // the unit's "flags".
  int32_t UnitTexts(zelvproCalculatorFil& lines, int32_t unit, int32_t colour);
  void PriceFields(zelvproCalculatorFil& lines, const PriceFound& price);

  zelvDatabase& db_;
  std::unique_ptr<zelvproPriceFil> prices_;
  std::unique_ptr<zelvproPacketFil> packets_;
  std::unique_ptr<zelvproUnitFil> units_;
  std::unique_ptr<zelvproColorCatalogFil> colours_;
  std::unique_ptr<ppDatafile> catalogueGroups_;
  std::vector<std::unique_ptr<PacketGroup>> groups_;
  std::vector<int32_t> unitIds_;   // the unit file's records in record order
  std::vector<int32_t> families_;  // per unit of unitIds_: its packet level or -1
  std::unordered_map<int32_t, size_t> unitPosition_;
  std::vector<PacketRecord> packetRecords_;            // in record order
  std::vector<std::unique_ptr<PacketEntry>> entries_;  // as added; sorted by Resolve
  int64_t budget_ = PacketGroup::kDefaultBudget;
  std::vector<std::vector<KeptSetEdits>> setEditsHeld_;       // by kind less one, in article order
  std::unordered_multimap<uint64_t, int32_t> setEditsKinds_;  // digest -> kind
};
