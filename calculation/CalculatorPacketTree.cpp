#include "calculation/CalculatorPacketTree.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "calculation/KeyDigest.h"
#include "calculation/zelvproCalculatorFil.h"
#include "catalogue/databases/zelvDatabase.h"
#include "catalogue/records/RecordField.h"
#include "catalogue/records/zelvproColorCatalogFil.h"
#include "catalogue/records/zelvproPacketFil.h"
#include "catalogue/records/zelvproPreferences.h"
#include "catalogue/records/zelvproPriceFil.h"
#include "calculation/CalculationCatalogViews.h"
#include "catalogue/records/zelvproUnitFil.h"
#include "elements/base/zelvproElement.h"
#include "foundation/PriceRounding.h"

namespace {

constexpr uint32_t kItemWords = 3;       // unit, a second word, count
constexpr uint32_t kIncludeWords = 2;    // unit, colour
constexpr int32_t kByColourGroup = 0x8;  // packet "flags": priced by the colour's group
constexpr int32_t kColourless = 0x4;     // unit "flags": the unit has no colour of its own

const ppMoney kNoAmount = ppMoney::FromRaw(ppMoney::kNoValue);

// Among the units of one kind, those whose lines carry the user's edits come last: the packets take
// the first remaining entries, so such a unit is the one left out of them, whatever the plan's order.
// Of the others, those that hold what was typed on a set come first, each holding together (in the
// order of its first unit in the plan), so the set they were in forms of them again rather than of a
// unit placed since. Within each, the newest comes first: the units later in the plan first, then
// pieces that name no unit.
auto Key(const PacketEntry& e) {
  return std::make_tuple(e.family, e.colour, e.tag, e.unit, e.keepsEdits, e.noSetEdits, e.setEdits, -e.place);
}

// What a unit holds of sets' edits, in article order.
uint64_t DigestOf(const std::vector<KeptSetEdits>& held) {
  KeyDigest digest;
  for (const KeptSetEdits& edits : held) {
    digest.Add(edits.article).Add(edits.discount.kept ? 1 : 0).Add(edits.discount.amount.Raw());
    digest.Add(edits.discount.price.Raw()).Add(&edits.discount.percent, sizeof edits.discount.percent);
    digest.Add(edits.text);
  }
  return digest.Value();
}

}  // namespace

CalculatorPacketTree::CalculatorPacketTree(zelvDatabase& db)
    : db_(db),
      prices_(std::make_unique<zelvproPriceFil>(db)),
      packets_(std::make_unique<zelvproPacketFil>(db)),
      units_(std::make_unique<zelvproUnitFil>(db)),
      colours_(std::make_unique<zelvproColorCatalogFil>(db)),
      catalogueGroups_(std::make_unique<ppDatafile>("qxGroup", db)) {
  units_->SelectAll();
  for (int32_t i = 0; i < units_->GetSelectedCount(); ++i) {
    const int32_t id = units_->RecordIdAt(i);
    unitPosition_.emplace(id, unitIds_.size());
    unitIds_.push_back(id);
  }
  families_.assign(unitIds_.size(), -1);

  const RecordField unit(*packets_, "unitID"), level(*packets_, "level"), flags(*packets_, "flags"),
      items(*packets_, "items");
  packets_->SelectAll();
  for (int32_t i = 0; i < packets_->GetSelectedCount(); ++i) {
    packets_->ReadRecordAt(i, nullptr);
    const char* b = packets_->GetRecordBuffer();
    PacketRecord packet{unit.Long(b), level.Long(b), flags.Long(b), {}};
    const std::vector<int32_t> words = items.Words(b);
    for (size_t at = 0; at + kItemWords <= words.size(); at += kItemWords) {
      const int32_t itemUnit = words[at], count = words[at + 2];
      auto found = unitPosition_.find(itemUnit);
      // The last packet record in record order that names a unit decides its family.
      if (found != unitPosition_.end()) families_[found->second] = packet.level;
      if (itemUnit == 0) continue;
      for (int32_t n = 0; n < count; ++n) packet.required.push_back(itemUnit);
    }
    packetRecords_.push_back(std::move(packet));
  }
}

CalculatorPacketTree::~CalculatorPacketTree() = default;

int32_t CalculatorPacketTree::FamilyOf(int32_t unit) const {
  auto found = unitPosition_.find(unit);
  return found != unitPosition_.end() ? families_[found->second] : -1;
}

void CalculatorPacketTree::AddLine(zelvproCalculatorFil& lines, int32_t position, char* buffer,
                                   bool keepsEdits) {
  const RecordField unit(lines, "unitID"), colour(lines, "colorID"), priceId(lines, "priceID"),
      tag(lines, "tag"), price(lines, "price"), price2(lines, "price2"), id(lines, "id"), pcs(lines, "pcs");
  const int32_t family = FamilyOf(unit.Long(buffer));
  if (family == -1) return;
  DecimalNumber quantity = pcs.Quantity(buffer);
  const int64_t whole = quantity.ToInt64();
  // The units the line lists, a piece each in the order they added it; a unit that added several
  // pieces (a quantity of its own) stands for the rest.
  const std::vector<int32_t> keys = RecordField(lines, "elements").Words(buffer);
  for (int64_t k = 0; k < whole; ++k) {
    auto entry = std::make_unique<PacketEntry>();
    entry->unit = unit.Long(buffer);
    entry->colour = colour.Long(buffer);
    entry->priceId = priceId.Long(buffer);
    entry->tag = tag.Long(buffer);
    entry->db = &db_;
    entry->linePosition = position;
    entry->price = ppMoney::FromRaw(price.MoneyRaw(buffer));
    entry->price2 = ppMoney::FromRaw(price2.MoneyRaw(buffer));
    entry->family = family;
    entry->lineId = id.Long(buffer);
    entry->keepsEdits = keepsEdits;
    if (!keys.empty()) {
      entry->elementKey = keys[std::min(size_t(k), keys.size() - 1)];
      const zelvproElement* element = lines.ElementOfKey(entry->elementKey);
      entry->noSetEdits = element == nullptr || element->AllSetEditsKept().empty();
      if (!entry->noSetEdits) entry->setEdits = SetEditsKindOf(element->AllSetEditsKept());
      entry->place = lines.PlanPlaceOf(element);
    }
    entries_.push_back(std::move(entry));
  }
  // Only the whole pieces went into entries; a fraction of a piece stays on the line.
  if (whole > 0) {
    quantity -= DecimalNumber(whole);
    pcs.SetQuantity(buffer, quantity);
  }
}

int32_t CalculatorPacketTree::SetEditsKindOf(const std::vector<KeptSetEdits>& held) {
  std::vector<KeptSetEdits> sorted = held;
  std::sort(sorted.begin(), sorted.end(),
            [](const KeptSetEdits& a, const KeptSetEdits& b) { return a.article < b.article; });
  const uint64_t digest = DigestOf(sorted);
  const auto [from, to] = setEditsKinds_.equal_range(digest);
  for (auto it = from; it != to; ++it)
    if (setEditsHeld_[size_t(it->second - 1)] == sorted) return it->second;
  setEditsHeld_.push_back(std::move(sorted));
  const int32_t kind = int32_t(setEditsHeld_.size());
  setEditsKinds_.emplace(digest, kind);
  return kind;
}

int32_t CalculatorPacketTree::PacketFamilyOf(int32_t article) {
  for (const PacketRecord& packet : packetRecords_)
    if (packet.unit == article) return packet.level;
  // A unit a packet's price includes: the family of the first packet that includes it.
  for (const PacketRecord& packet : packetRecords_) {
    if (!CalculationCatalogViews::Read(*units_, packet.unit)) continue;
    const std::vector<int32_t> includes =
        RecordField(*units_, "pricingIncludes").Words(units_->GetRecordBuffer());
    for (size_t at = 0; at + kIncludeWords <= includes.size(); at += kIncludeWords)
      if (includes[at] == article) return packet.level;
  }
  return -1;
}

std::vector<int32_t> CalculatorPacketTree::LeftUnitKeys(int32_t family, int32_t colour, int32_t tag) const {
  std::vector<int32_t> keys;
  for (const auto& group : groups_) {
    if (group->family != family || group->colour != colour || group->tag != tag) continue;
    for (const PacketEntry* entry : group->Left())
      if (entry->elementKey != 0 && std::find(keys.begin(), keys.end(), entry->elementKey) == keys.end())
        keys.push_back(entry->elementKey);
  }
  return keys;
}

void CalculatorPacketTree::RankSetEdits() {
  // Each holding's first place in the plan, then the holdings numbered from 1 in that order: the
  // number the build happened to meet them in says nothing of the plan.
  std::vector<int32_t> first(setEditsHeld_.size() + 1, INT32_MAX);
  for (const auto& entry : entries_)
    if (entry->setEdits > 0 && entry->place >= 0)
      first[size_t(entry->setEdits)] = std::min(first[size_t(entry->setEdits)], entry->place);
  std::vector<int32_t> kinds(setEditsHeld_.size());
  for (size_t k = 0; k < kinds.size(); ++k) kinds[k] = int32_t(k + 1);
  std::stable_sort(kinds.begin(), kinds.end(),
                   [&](int32_t a, int32_t b) { return first[size_t(a)] < first[size_t(b)]; });
  std::vector<int32_t> rank(first.size(), 0);
  for (size_t r = 0; r < kinds.size(); ++r) rank[size_t(kinds[r])] = int32_t(r + 1);
  for (auto& entry : entries_) entry->setEdits = rank[size_t(entry->setEdits)];
}

void CalculatorPacketTree::Resolve() {
  RankSetEdits();
  // Among entries alike in every key (pieces of one unit, or of lines naming no unit) the newest
  // comes first.
  std::reverse(entries_.begin(), entries_.end());
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const auto& a, const auto& b) { return Key(*a) < Key(*b); });
  for (size_t i = 0; i < entries_.size();) {
    auto group = std::make_unique<PacketGroup>();
    group->family = entries_[i]->family;
    group->colour = entries_[i]->colour;
    group->tag = entries_[i]->tag;
    group->db = &db_;
    for (; i < entries_.size(); ++i) {
      const PacketEntry& e = *entries_[i];
      if (e.family != group->family || e.colour != group->colour || e.tag != group->tag) break;
      group->entries.push_back(std::move(entries_[i]));
    }
    MakeCandidates(*group);
    group->Choose(budget_);
    groups_.push_back(std::move(group));
  }
  entries_.clear();
}

void CalculatorPacketTree::MakeCandidates(PacketGroup& group) {
  for (const PacketRecord& packet : packetRecords_) {
    if (packet.level != group.family) continue;
    auto candidate = std::make_unique<PacketCandidate>();
    candidate->family = packet.level;
    candidate->packetUnit = packet.unit;
    candidate->anyColour = packet.flags != 0;
    candidate->priceByColourGroup = (packet.flags & kByColourGroup) != 0;
    candidate->db = &db_;
    candidate->required = packet.required;
    PriceFound price;
    if (!candidate->priceByColourGroup)
      price = LookupPrice(packet.unit, group.colour, false);
    else if (group.colour != 0)
      price = LookupPrice(packet.unit, group.colour, true);
    if (price.id == 0) continue;  // a packet without a price is never formed
    candidate->priceId = price.id;
    candidate->price = price.price;
    candidate->price2 = price.price2;
    group.candidates.push_back(std::move(candidate));
  }
}

int32_t CalculatorPacketTree::ColourGroupOf(int32_t colour) {
  if (colour == 0 || !CalculationCatalogViews::Read(*colours_, colour)) return 0;
  return RecordField(*colours_, "colorGroup").Long(colours_->GetRecordBuffer());
}

CalculatorPacketTree::PriceFound CalculatorPacketTree::LookupPrice(int32_t unit, int32_t colour,
                                                                   bool byColourGroup) {
  PriceFound found;
  found.id = byColourGroup ? prices_->LookupPrice(unit, 0, ColourGroupOf(colour), 0, nullptr)
                           : prices_->LookupPrice(unit, colour, 0, 0, nullptr);
  if (found.id == 0) return found;
  // The price table's read applies the exchange factor and its rounding; the profit factor and its
  // rounding follow here, as on a unit's own line, so that a set costs what its units would.
  if (!CalculationCatalogViews::Read(*prices_, found.id)) return PriceFound{};
  const char* b = prices_->GetRecordBuffer();
  found.price = ppMoney::FromRaw(RecordField(*prices_, "price").MoneyRaw(b));
  found.price2 = ppMoney::FromRaw(RecordField(*prices_, "price2").MoneyRaw(b));
  ApplyPriceFactorAndRounding(found.price, false);
  ApplyPriceFactorAndRounding(found.price2, false);
  return found;
}

void CalculatorPacketTree::Emit(zelvproCalculatorFil& lines) {
  GiveBackLeftPieces(lines);
  // The line a set's unit was the first of in the build before waits for that set: a set new to the
  // list takes a free line, never one whose set comes later in this build.
  for (const auto& group : groups_)
    for (const auto& candidate : group->candidates)
      for (const PacketEntry* packet : candidate->Formed()) lines.ReserveLastLines(UnitKeysOf(*packet));
  for (const auto& group : groups_) {
    for (const auto& candidate : group->candidates) {
      for (const PacketEntry* packet : candidate->Formed()) EmitLine(lines, *packet);
    }
  }
}

void CalculatorPacketTree::GiveBackLeftPieces(zelvproCalculatorFil& lines) {
  // Pieces per source line, in line order; the lines have not moved since AddLine (the packet lines
  // are appended after this).
  std::map<int32_t, int64_t> pieces;
  for (const auto& group : groups_)
    for (const PacketEntry* entry : group->Left())
      if (entry->linePosition >= 0) ++pieces[entry->linePosition];
  const RecordField pcs(lines, "pcs");
  char* b = lines.GetRecordBuffer();
  for (const auto& [position, count] : pieces) {
    if (position >= lines.GetRecordCount()) continue;
    lines.ReadRecordAt(position, nullptr);
    DecimalNumber quantity = pcs.Quantity(b);
    quantity += DecimalNumber(count);
    pcs.SetQuantity(b, quantity);
    lines.WriteRecordAt(position, nullptr);
  }
}

void CalculatorPacketTree::PriceFields(zelvproCalculatorFil& lines, const PriceFound& price) {
  char* b = lines.GetRecordBuffer();
  RecordField(lines, "priceID").SetLong(b, price.id);
  RecordField(lines, "price").SetMoneyRaw(b, price.price.Raw());
  RecordField(lines, "price2").SetMoneyRaw(b, price.price2.Raw());
  if (price.id == 0) {
    // An included line is made in the buffer of the line before: it must not show that line's
    // article.
    RecordField(lines, "tpriceText").SetWideText(b, Vcon::WString());
    RecordField(lines, "ttext").SetWideText(b, Vcon::WString());
    return;
  }
  const char* p = prices_->GetRecordBuffer();
  RecordField(lines, "tpriceText").SetWideText(b, Vcon::WString(RecordField(*prices_, "orderno").Text(p)));
  Vcon::WString text = RecordField(*prices_, "text").WideText(p);
  if (text.empty()) text = Vcon::WString(RecordField(*prices_, "SKU").Text(p));
  RecordField(lines, "ttext").SetWideText(b, text);
}

int32_t CalculatorPacketTree::UnitTexts(zelvproCalculatorFil& lines, int32_t unit, int32_t colour) {
  char* b = lines.GetRecordBuffer();
  int32_t flags = 0, group = 0;
  if (CalculationCatalogViews::Read(*units_, unit)) {
    flags = RecordField(*units_, "flags").Long(units_->GetRecordBuffer());
    group = RecordField(*units_, "group").Long(units_->GetRecordBuffer());
  }
  Vcon::String sort;
  if (group != 0 && CalculationCatalogViews::Read(*catalogueGroups_, group))
    sort = RecordField(*catalogueGroups_, "Sort").Text(catalogueGroups_->GetRecordBuffer());
  RecordField(lines, "group").SetText(b, sort);
  Vcon::WString colourText;
  if (colour != 0 && (flags & kColourless) == 0 && CalculationCatalogViews::Read(*colours_, colour))
    colourText = RecordField(*colours_, "tname").WideText(colours_->GetRecordBuffer());
  RecordField(lines, "tcolorText").SetWideText(b, colourText);
  return flags;
}

void CalculatorPacketTree::EmitLine(zelvproCalculatorFil& lines, const PacketEntry& entry) {
  if (entry.unit == 0) return;
  lines.ClearBuffer();
  char* b = lines.GetRecordBuffer();
  auto setLong = [&](const char* name, int32_t value) { RecordField(lines, name).SetLong(b, value); };
  // A packet line is selected, followed by its panel and found again after a write by its id, as
  // every other priced line is.
  setLong("id", lines.NewLineId());
  setLong("unitID", entry.unit);
  setLong("colorID", entry.colour);
  setLong("tag", entry.tag);
  RecordField(lines, "pcs").SetQuantity(b, DecimalNumber(1.0));
  setLong("missing", entry.missing);
  setLong("type", zelvproCalculatorFil::kCalculationItem);
  setLong("packet", entry.packetLine ? 1 : 0);
  lines.BufferRefs(nullptr) = {nullptr, &db_};
  // A set's line, and each line its price includes, lists the units the set was formed of: they hold
  // what the user types on those lines.
  const std::vector<int32_t> units = UnitKeysOf(entry);
  lines.SetElementKeys(nullptr, units);
  setLong("databaseID", db_.Identifier());
  PriceFields(lines, LookupPrice(entry.unit, entry.colour, entry.priceByColourGroup && entry.colour != 0));
  RecordField(lines, "tdbText").SetWideText(b, db_.SettingsFile().LocalName());
  UnitTexts(lines, entry.unit, entry.colour);
  // The pricing takes a line whose texts are built: a new packet line shows its unit's number and
  // article from the build that made it, not only from the next one.
  lines.BuildLineTexts(nullptr);
  lines.PriceUnit(nullptr);

  std::vector<int32_t> includes;
  if (CalculationCatalogViews::Read(*units_, entry.unit))
    includes = RecordField(*units_, "pricingIncludes").Words(units_->GetRecordBuffer());
  for (size_t at = 0; at + kIncludeWords <= includes.size(); at += kIncludeWords) {
    const int32_t unit = includes[at];
    const int32_t colour = includes[at + 1] != 0 ? includes[at + 1] : entry.colour;
    setLong("id", lines.NewLineId());
    setLong("unitID", unit);
    setLong("colorID", colour);
    const int32_t flags = UnitTexts(lines, unit, colour);
    RecordField(lines, "pcs").SetQuantity(b, DecimalNumber(1.0));
    setLong("type", zelvproCalculatorFil::kCalculationItem);
    setLong("element", 0);
    lines.BufferRefs(nullptr).element = nullptr;
    setLong("packet", entry.packetLine ? 1 : 0);
    PriceFields(lines, LookupPrice(unit, (flags & kColourless) != 0 ? 0 : colour, false));
    lines.SetElementKeys(nullptr, units);
    lines.BuildLineTexts(nullptr);
    lines.PriceUnit(nullptr);
  }
}

std::vector<int32_t> CalculatorPacketTree::UnitKeysOf(const PacketEntry& entry) {
  std::vector<int32_t> keys;
  for (const PacketEntry* member : entry.members)
    if (member->elementKey != 0 && std::find(keys.begin(), keys.end(), member->elementKey) == keys.end())
      keys.push_back(member->elementKey);
  return keys;
}
