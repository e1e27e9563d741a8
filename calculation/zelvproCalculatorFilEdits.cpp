// What the user typed on the plan's lines of the price list: a unit's text and discount live on the
// unit, a formed set's on each unit it was formed of; every line shows what its units hold, and a save
// keeps each unit's once, naming the units.
#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "calculation/CalculatorPacketTree.h"
#include "calculation/KeyDigest.h"
#include "calculation/zelvproCalculatorFil.h"
#include "catalogue/databases/zelvDatabase.h"
#include "elements/base/ElementFileIds.h"
#include "elements/base/zelvproElement.h"

namespace {

// A discount that takes nothing off: no amount, no percentage.
bool IsNone(const KeptLineDiscount& d) { return d.amount.Raw() == 0 && d.percent == 0.0f; }

}  // namespace

ppMoney zelvproCalculatorFil::DiscountAt(const KeptLineDiscount& discount, const ppMoney& price) {
  const ppMoney amount = discount.amount.IsNull() ? ppMoney::FromRaw(0) : discount.amount;
  if (discount.percent == 0.0f || price.IsNull()) return amount;
  if (!discount.price.IsNull() && price.Raw() == discount.price.Raw()) return amount;
  // A negative percentage gives a negative amount; truncated toward zero as the line's own rule does.
  return price.MultipliedByFloatValue(ppFloat(discount.percent)).DividedByInt(100);
}

namespace {

KeptLineDiscount DiscountOfLine(const ppMoney& amount, float percent, const ppMoney& price) {
  const KeptLineDiscount discount{true, amount.IsNull() ? ppMoney::FromRaw(0) : amount, percent, price};
  return IsNone(discount) ? KeptLineDiscount{} : discount;
}

}  // namespace

zelvproCalculatorFil::LineEdits zelvproCalculatorFil::LineEditsOf(char* b, const LineRefs& refs) {
  if (IsOwnLine(b, refs)) {
    zelvproElement* unit = refs.element;
    KeptLineDiscount discount = unit->LineDiscountKept();
    // Where nothing was typed, the unit's own discount, a percentage of whatever price it has.
    if (!discount.kept) discount = {true, unit->DiscountAmount(), float(unit->DiscountPercent()), ppMoney()};
    return {true, unit->LineText(), discount};
  }
  if (refs.element != nullptr || !IsSetLine(b)) return {};
  return SetHeldOf(b).shown;
}

void zelvproCalculatorFil::ShowEdits(char* b, const LineRefs& refs, const Vcon::WString& catalogue) {
  const LineEdits edits = LineEditsOf(b, refs);
  if (!edits.typed) return;
  if (refs.element != nullptr && edits.text == catalogue) {
    // A text typed as the catalogue gives it is none: the line follows the unit's finish again.
    refs.element->SetLineText(Vcon::WString());
  }
  PutEdits(b, edits, catalogue);
}

void zelvproCalculatorFil::PutEdits(char* b, const LineEdits& edits, const Vcon::WString& catalogue) {
  SetWide(b, kText, edits.text.empty() || edits.text == catalogue ? catalogue : edits.text);
  SetMoney(b, kDiscount, DiscountAt(edits.discount, Money(b, kPrice)));
  ppDatafile::SetFieldValue(kDiscountPercent, ppParameter(edits.discount.percent), b);
}

void zelvproCalculatorFil::HoldEdits(char* b, const LineRefs& refs, bool text, bool discount) {
  const ppMoney amount = Money(b, kDiscount);
  const KeptLineDiscount typed{true, amount.IsNull() ? ppMoney::FromRaw(0) : amount, Percent(b),
                               Money(b, kPrice)};
  const bool own = IsOwnLine(b, refs);
  if (!own && (refs.element != nullptr || !IsSetLine(b))) return;
  // Empty gives the catalogue's text back; so does the catalogue's own text typed back, which is
  // held as none at once so that a save before the next build does not keep it as the user's.
  const Vcon::WString shown = text && !IsCatalogueTextNow(b, refs) ? Wide(b, kText) : Vcon::WString();
  // A set's unit keeps what it held for the line's article, the field typed changed.
  auto holdForSet = [&](zelvproElement* unit) {
    const KeptSetEdits* before = unit->SetEditsKept(Long(b, kUnitId));
    KeptSetEdits held = before != nullptr ? *before : KeptSetEdits{Long(b, kUnitId), {}, {}};
    if (text) held.text = shown;
    if (discount) held.discount = IsNone(typed) ? KeptLineDiscount{} : typed;
    unit->KeepSetEdits(held);
  };
  if (own) {
    auto hold = [&](zelvproElement* unit) {
      if (text) unit->SetLineText(shown);
      if (!discount) return;
      // Nothing typed over a unit without a discount of its own is nothing held.
      const bool none = IsNone(typed) && unit->DiscountAmount().Raw() == 0 && unit->DiscountPercent() == 0;
      unit->KeepLineDiscount(none ? KeptLineDiscount{} : typed);
    };
    hold(refs.element);
    // Merged by article, a set's units may be on a unit's own line: they hold it as the set's.
    for (int32_t key : ElementKeys(b)) {
      zelvproElement* unit = ElementOfKey(key);
      if (unit == nullptr || unit == refs.element) continue;
      if (IsSetMemberOn(b, key))
        holdForSet(unit);
      else
        hold(unit);
    }
    return;
  }
  // What the set's line showed, with the field typed; every unit of the set holds the same from now.
  const LineEdits before = LineEditsOf(b, refs);
  KeptSetEdits held{Long(b, kUnitId), before.text, before.discount};
  if (text) held.text = shown;
  if (discount) held.discount = IsNone(typed) ? KeptLineDiscount{} : typed;
  for (int32_t key : ElementKeys(b))
    if (zelvproElement* unit = ElementOfKey(key)) unit->KeepSetEdits(held);
}

zelvproCalculatorFil::SetHeld zelvproCalculatorFil::SetHeldOf(char* b) {
  SetHeld of;
  // Most plans hold nothing typed on a set: no list is read.
  if (!zelvproElement::AnySetEditsKept()) return of;
  const int32_t article = Long(b, kUnitId);
  for (int32_t key : ElementKeys(b)) {
    const zelvproElement* unit = ElementOfKey(key);
    if (unit == nullptr) continue;
    of.units = true;
    const KeptSetEdits* held = unit->SetEditsKept(article);
    if (held == nullptr || std::find(of.held.begin(), of.held.end(), *held) != of.held.end()) continue;
    if (of.held.empty()) of.shown = {true, held->text, held->discount};
    of.held.push_back(*held);
  }
  return of;
}

const zelvproCalculatorFil::SetHeld& zelvproCalculatorFil::SetHeldOfLine(char* r) {
  const int32_t id = Long(r, kRecordId);
  auto found = setHeld_.find(id);
  if (found == setHeld_.end()) found = setHeld_.emplace(id, SetHeldOf(r)).first;
  return found->second;
}

bool zelvproCalculatorFil::SameSetEdits(char* r, const SetHeld& n) {
  if (!zelvproElement::AnySetEditsKept() || !ListsElements(r)) return true;
  const SetHeld& line = SetHeldOfLine(r);
  // A line of pieces whose units are gone takes any set, as before the units were listed.
  if (!line.units) return true;
  // A set of two holdings shows its first unit's: one showing the other's is another line.
  if (line.held.size() != n.held.size() || !(line.shown == n.shown)) return false;
  return std::all_of(n.held.begin(), n.held.end(), [&](const KeptSetEdits& edits) {
    return std::find(line.held.begin(), line.held.end(), edits) != line.held.end();
  });
}

uint64_t zelvproCalculatorFil::HeldDigest(const SetHeld& held) {
  // A sum of each entry's digest (the order the units were met in does not count), and what the
  // line shows.
  uint64_t sum = KeyDigest().Add(held.shown.text).Add(held.shown.discount.amount.Raw()).Value();
  for (const KeptSetEdits& edits : held.held) {
    const float percent = edits.discount.percent == 0.0f ? 0.0f : edits.discount.percent;  // -0 is 0
    sum += KeyDigest()
               .Add(int64_t(edits.article))
               .Add(edits.text)
               .Add(int64_t(edits.discount.kept))
               .Add(edits.discount.amount.Raw())
               .Add(&percent, sizeof percent)
               .Add(edits.discount.price.Raw())
               .Value();
  }
  return sum;
}

bool zelvproCalculatorFil::IsSetMemberOn(char* b, int32_t key) {
  if (setMembersOn_.empty()) return false;
  const auto members = setMembersOn_.find(Long(b, kRecordId));
  return members != setMembersOn_.end() &&
         std::find(members->second.begin(), members->second.end(), key) != members->second.end();
}

bool zelvproCalculatorFil::SameEdits(zelvproElement* a, zelvproElement* b) {
  if (a == b) return true;
  if (a->LineText() != b->LineText()) return false;
  auto discountOf = [](zelvproElement* unit) {
    const KeptLineDiscount& held = unit->LineDiscountKept();
    return held.kept ? std::pair(held.percent, held.amount.Raw())
                     : std::pair(float(unit->DiscountPercent()), unit->DiscountAmount().Raw());
  };
  const auto [aPercent, aAmount] = discountOf(a);
  const auto [bPercent, bAmount] = discountOf(b);
  // Lines of one price: a percentage gives both the same amount.
  return aPercent == bPercent && (aPercent != 0.0f || aAmount == bAmount);
}

bool zelvproCalculatorFil::CarriesEdits(char* b) {
  const LineEdits edits = LineEditsOf(b, BufferRefs(b));
  return edits.typed ? !edits.text.empty() || !IsNone(edits.discount) : HasOwnDiscount(b);
}

// ---- naming the units for a save ------------------------------------------------------------------

int32_t zelvproCalculatorFil::UnitName(zelvproElement* element, int32_t place) {
  return element->GetSaveId() > 0 ? element->GetSaveId() : -(place + 1);
}

void zelvproCalculatorFil::TakePendingEdits(zelvproElement* element) {
  if (unitPlace_.emplace(element, int32_t(unitOrder_.size())).second) unitOrder_.push_back(element);
  if (pendingByName_.empty()) return;
  // Read from a file, the unit is named by the id it had there; made since, by its place.
  const int32_t fileId = ElementFileId(element);
  const auto [from, to] = pendingByName_.equal_range(fileId != 0 ? fileId : -(unitPlace_[element] + 1));
  for (auto it = from; it != to; ++it) {
    char* k = pendingLines_[it->second];
    const Vcon::WString text = Wide(k, kText);
    const KeptLineDiscount discount = DiscountOfLine(Money(k, kDiscount), Percent(k), Money(k, kPrice));
    if (IsSetLine(k)) {
      element->KeepSetEdits({Long(k, kUnitId), text, discount});
    } else {
      element->SetLineText(text);
      element->KeepLineDiscount(discount);
    }
  }
  pendingByName_.erase(from, to);
}

KeptSetEdits zelvproCalculatorFil::EarlierSetEditsOf(char* k) {
  const Vcon::WString text = Wide(k, kText);
  return {Long(k, kUnitId), text.empty() || IsStoredCatalogueText(k) ? Vcon::WString() : text,
          DiscountOfLine(Money(k, kDiscount), Percent(k), Money(k, kPrice))};
}

void zelvproCalculatorFil::TakeEarlierSetEdits(char* n) {
  for (char* k : earlierSets_) {
    if (Long(k, kDatabaseId) != Long(n, kDatabaseId) || Long(k, kUnitId) != Long(n, kUnitId) ||
        Long(k, kColorId) != Long(n, kColorId) || Long(k, kTag) != Long(n, kTag))
      continue;
    // Every set of those keys showed them then; the first the rebuild forms from each unit does now.
    const KeptSetEdits edits = EarlierSetEditsOf(k);
    for (int32_t key : ElementKeys(n))
      if (zelvproElement* unit = ElementOfKey(key);
          unit != nullptr && unit->SetEditsKept(edits.article) == nullptr)
        unit->KeepSetEdits(edits);
    return;
  }
}

void zelvproCalculatorFil::GiveEarlierSetsLeft(CalculatorPacketTree& tree, zelvDatabase& db) {
  for (char* k : earlierSets_) {
    if (Long(k, kDatabaseId) != db.Identifier()) continue;
    const int32_t family = tree.PacketFamilyOf(Long(k, kUnitId));
    if (family < 0) continue;
    // The record held for every set of its keys, whole or broken when the plan was saved: the units
    // left out of the sets formed now keep it too, as the catalogue's keys kept it then, and a set
    // they form again shows it. A unit that holds another record's keeps that.
    const KeptSetEdits edits = EarlierSetEditsOf(k);
    for (int32_t key : tree.LeftUnitKeys(family, Long(k, kColorId), Long(k, kTag)))
      if (zelvproElement* unit = ElementOfKey(key);
          unit != nullptr && unit->SetEditsKept(edits.article) == nullptr)
        unit->KeepSetEdits(edits);
  }
}

void zelvproCalculatorFil::ForgetPendingEdits() {
  for (char* line : pendingLines_) {
    ForgetBuffer(line);
    DisposeRecordBuffer(line);
  }
  pendingLines_.clear();
  pendingByName_.clear();
  for (char* line : earlierSets_) {
    ForgetBuffer(line);
    DisposeRecordBuffer(line);
  }
  earlierSets_.clear();
}

// ---- the save's records --------------------------------------------------------------------------

void zelvproCalculatorFil::PackUnitEdits(ppEmbeddedData& into) {
  // The units in the plan, by their places in it; a unit taken out (held by Undo) has none.
  std::unordered_map<const zelvproElement*, int32_t> places;
  for (zelvproElement* unit : unitOrder_)
    if (unit != nullptr) places.emplace(unit, int32_t(places.size()));
  std::unordered_map<const zelvproElement*, bool> written;
  char* b = scratch_;
  for (zelvproElement* unit : unitOrder_) {
    if (unit == nullptr || written.count(unit) != 0) continue;
    const KeptLineDiscount& held = unit->LineDiscountKept();
    if (unit->LineText().empty() && !held.kept) continue;
    // The unit's own line, with every unit it lists (they hold the same); a unit in a set has none.
    std::vector<int32_t> names;
    const int32_t key = refs_.FindKey(unit);
    int32_t line = -1;
    for (int32_t i = 0; key != 0 && i < GetRecordCount() && line < 0; ++i) {
      const std::vector<int32_t>& listed = refs_.KeysAt(i);
      if (std::find(listed.begin(), listed.end(), key) == listed.end()) continue;
      ReadRecordAt(i, b);
      if (IsOwnLine(b, BufferRefs(b)) && !IsSetMemberOn(b, key)) line = i;
    }
    if (line >= 0) {
      for (int32_t listed : ElementKeys(b))
        if (zelvproElement* other = ElementOfKey(listed);
            other != nullptr && written.count(other) == 0 && !IsSetMemberOn(b, listed)) {
          written[other] = true;
          if (const auto placed = places.find(other); placed != places.end())
            names.push_back(UnitName(other, placed->second));
        }
    } else {
      written[unit] = true;
      names.push_back(UnitName(unit, places[unit]));
      ClearRecordBuffer(b);
      SetLong(b, kType, kCalculationItem);
      SetMoney(b, kPrice, held.price);
      SetMoney(b, kDiscount, held.amount);
      ppDatafile::SetFieldValue(kDiscountPercent, ppParameter(held.percent), b);
    }
    if (names.empty()) continue;
    SetWide(b, kText, unit->LineText());
    SetElementKeys(b, names);
    SetLong(b, kDb, 0);
    SetLong(b, kElement, 0);
    into.InsertRecordAt(-1, b);
  }
}

void zelvproCalculatorFil::PackSetEdits(ppEmbeddedData& into) {
  std::unordered_map<const zelvproElement*, int32_t> places;
  for (zelvproElement* unit : unitOrder_)
    if (unit != nullptr) places.emplace(unit, int32_t(places.size()));
  // Each unit's entry is written once: with the line of the set it is in (a copy of that line, its
  // keys as they stand), or else alone, naming its article.
  std::set<std::pair<const zelvproElement*, int32_t>> written;
  char* b = scratch_;
  auto write = [&](const KeptSetEdits& edits, const std::vector<int32_t>& names) {
    if (names.empty()) return;
    SetLong(b, kType, kCalculationItem);
    if (packetField_ >= 0) SetLong(b, packetField_, 1);
    SetQuantity(b, kPieces, DecimalNumber(0.0, 0));
    SetWide(b, kText, edits.text);
    SetMoney(b, kPrice, edits.discount.price);
    SetMoney(b, kDiscount, edits.discount.amount);
    ppDatafile::SetFieldValue(kDiscountPercent, ppParameter(edits.discount.percent), b);
    SetElementKeys(b, names);
    SetLong(b, kDb, 0);
    SetLong(b, kElement, 0);
    into.InsertRecordAt(-1, b);
  };
  // The units of one line that hold one and the same, in the order the line lists them.
  using Holders = std::vector<std::pair<KeptSetEdits, std::vector<int32_t>>>;
  auto hold = [&](Holders& holders, const KeptSetEdits& edits, zelvproElement* unit, int32_t place) {
    if (!written.emplace(unit, edits.article).second) return;
    auto same = std::find_if(holders.begin(), holders.end(), [&](const auto& h) { return h.first == edits; });
    if (same == holders.end()) same = holders.insert(holders.end(), {edits, {}});
    same->second.push_back(UnitName(unit, place));
  };
  // A version that keeps one record per set's keys keeps the last it reads: the groups the set lines
  // show are written after everything else, so that it opens the plan with the lines as shown now.
  std::vector<std::pair<int32_t, Holders::value_type>> unshown, shown;  // (line, group)
  for (int32_t i = 0; i < GetRecordCount(); ++i) {
    if (refs_.KeysAt(i).empty()) continue;
    ReadRecordAt(i, b);
    if (BufferRefs(b).element != nullptr || !IsSetLine(b)) continue;
    const int32_t article = Long(b, kUnitId);
    Holders holders;
    for (int32_t key : ElementKeys(b)) {
      zelvproElement* unit = ElementOfKey(key);
      const auto placed = unit != nullptr ? places.find(unit) : places.end();
      if (placed == places.end()) continue;
      if (const KeptSetEdits* held = unit->SetEditsKept(article)) hold(holders, *held, unit, placed->second);
    }
    if (holders.empty()) continue;
    for (size_t h = 1; h < holders.size(); ++h) unshown.emplace_back(i, std::move(holders[h]));
    shown.emplace_back(i, std::move(holders.front()));
  }
  // Units that are in no set now (broken, or not built since) keep theirs for the next set they form.
  // Written with the finish and tag of the unit's own line, the keys of the set it would form: a
  // version that keeps a set's record by its keys forms that set with them again.
  using AloneKey = std::tuple<int32_t, int32_t, int32_t, int32_t>;  // catalogue, article, finish, tag
  std::map<AloneKey, Holders> alone;
  for (zelvproElement* unit : unitOrder_) {
    if (unit == nullptr || unit->AllSetEditsKept().empty()) continue;
    const zelvDatabase* db = unit->GetDatabase();
    const auto [colour, tag] = OwnLineKeysOf(unit);
    for (const KeptSetEdits& held : unit->AllSetEditsKept())
      hold(alone[{db != nullptr ? db->Identifier() : 0, held.article, colour, tag}], held, unit,
           places[unit]);
  }
  for (const auto& [key, holders] : alone)
    for (const auto& [edits, names] : holders) {
      ClearRecordBuffer(b);
      SetLong(b, kDatabaseId, std::get<0>(key));
      SetLong(b, kUnitId, std::get<1>(key));
      SetLong(b, kColorId, std::get<2>(key));
      SetLong(b, kTag, std::get<3>(key));
      write(edits, names);
    }
  for (const auto* groups : {&unshown, &shown})
    for (const auto& [line, group] : *groups) {
      ReadRecordAt(line, b);
      write(group.first, group.second);
    }
}

std::pair<int32_t, int32_t> zelvproCalculatorFil::OwnLineKeysOf(zelvproElement* unit) {
  const int32_t key = refs_.FindKey(unit);
  if (key == 0) return {0, 0};
  char* b = scratch_;
  for (int32_t i : Index().Listing(key)) {
    ReadRecordAt(i, b);
    if (IsOwnLine(b, BufferRefs(b)) && !IsSetMemberOn(b, key)) return {Long(b, kColorId), Long(b, kTag)};
  }
  return {0, 0};
}

bool zelvproCalculatorFil::ReadEditsRecord(ppEmbeddedData& from, int32_t i) {
  char* b = scratch_;
  from.ReadRecordAt(i, b);
  if (!IsElementLineType(Long(b, kType))) return false;
  const std::vector<int32_t> names = ElementKeys(b);
  if (IsSetLine(b) && names.empty()) {
    // A set's line of a plan saved before its units held what was typed on it: by its keys.
    if (!HasKeptEdits(b)) return true;
    char* line = NewRecordBuffer();
    from.ReadRecordAt(i, line);
    earlierSets_.push_back(line);
    return true;
  }
  // A plan saved before units were named: its lines are kept by their keys (see ClaimKeptEdits).
  if (names.empty()) return false;
  char* line = NewRecordBuffer();
  from.ReadRecordAt(i, line);
  pendingLines_.push_back(line);
  for (int32_t name : names) pendingByName_.emplace(name, pendingLines_.size() - 1);
  return true;
}
