// What the user typed on the plan's lines of the price list: a unit's text and discount live on the
// unit, a formed set's by its set; every line shows what its units or its set hold, and a save keeps
// each unit's and each live set's once, naming the units.
#include <algorithm>
#include <cstring>

#include "calculation/CalculatorPacketTree.h"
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

zelvproCalculatorFil::SetKey zelvproCalculatorFil::SetKeyOf(char* b) {
  return SetKey(Long(b, kDatabaseId), Long(b, kUnitId), Long(b, kColorId), Long(b, kTag));
}

zelvproCalculatorFil::LineEdits zelvproCalculatorFil::LineEditsOf(char* b, const LineRefs& refs) {
  if (IsOwnLine(b, refs)) {
    zelvproElement* unit = refs.element;
    KeptLineDiscount discount = unit->LineDiscountKept();
    // Where nothing was typed, the unit's own discount, a percentage of whatever price it has.
    if (!discount.kept) discount = {true, unit->DiscountAmount(), float(unit->DiscountPercent()), ppMoney()};
    return {true, unit->LineText(), discount};
  }
  if (refs.element != nullptr || !IsSetLine(b)) return {};
  const auto found = setEdits_.find(SetKeyOf(b));
  if (found == setEdits_.end()) return {true, {}, {}};
  return found->second.edits;
}

void zelvproCalculatorFil::ShowEdits(char* b, const LineRefs& refs, const Vcon::WString& catalogue) {
  const LineEdits edits = LineEditsOf(b, refs);
  if (!edits.typed) return;
  if (refs.element != nullptr && edits.text == catalogue) {
    // A text typed as the catalogue gives it is none: the line follows the unit's finish again.
    refs.element->SetLineText(Vcon::WString());
    SetWide(b, kText, catalogue);
  } else {
    SetWide(b, kText, edits.text.empty() ? catalogue : edits.text);
  }
  SetMoney(b, kDiscount, DiscountAt(edits.discount, Money(b, kPrice)));
  ppDatafile::SetFieldValue(kDiscountPercent, ppParameter(edits.discount.percent), b);
}

void zelvproCalculatorFil::HoldEdits(char* b, const LineRefs& refs, bool text, bool discount) {
  const ppMoney amount = Money(b, kDiscount);
  const KeptLineDiscount typed{true, amount.IsNull() ? ppMoney::FromRaw(0) : amount, Percent(b),
                               Money(b, kPrice)};
  if (IsOwnLine(b, refs)) {
    // Empty gives the catalogue's text back; so does the catalogue's own text typed back, which is
    // held as none at once so that a save before the next build does not keep it as the user's.
    const Vcon::WString shown = IsStoredCatalogueText(b) ? Vcon::WString() : Wide(b, kText);
    auto hold = [&](zelvproElement* unit) {
      if (text) unit->SetLineText(shown);
      if (!discount) return;
      // Nothing typed over a unit without a discount of its own is nothing held.
      const bool none = IsNone(typed) && unit->DiscountAmount().Raw() == 0 && unit->DiscountPercent() == 0;
      unit->KeepLineDiscount(none ? KeptLineDiscount{} : typed);
    };
    hold(refs.element);
    for (int32_t key : ElementKeys(b))
      if (zelvproElement* unit = ElementOfKey(key); unit != nullptr && unit != refs.element) hold(unit);
    return;
  }
  if (refs.element != nullptr || !IsSetLine(b)) return;
  SetEdits& set = setEdits_[SetKeyOf(b)];
  set.edits.typed = true;
  if (text) {
    const Vcon::WString shown = Wide(b, kText);
    set.edits.text = IsStoredCatalogueText(b) ? Vcon::WString() : shown;
  }
  if (discount) set.edits.discount = IsNone(typed) ? KeptLineDiscount{} : typed;
  if (set.edits.text.empty() && !set.edits.discount.kept) setEdits_.erase(SetKeyOf(b));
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
  const auto found = pendingByName_.find(fileId != 0 ? fileId : -(unitPlace_[element] + 1));
  if (found == pendingByName_.end()) return;
  char* k = pendingLines_[found->second];
  pendingByName_.erase(found);
  element->SetLineText(Wide(k, kText));
  const ppMoney amount = Money(k, kDiscount);
  const KeptLineDiscount discount{true, amount.IsNull() ? ppMoney::FromRaw(0) : amount, Percent(k),
                                  Money(k, kPrice)};
  element->KeepLineDiscount(IsNone(discount) ? KeptLineDiscount{} : discount);
}

void zelvproCalculatorFil::ForgetPendingEdits() {
  for (char* line : pendingLines_) {
    ForgetBuffer(line);
    DisposeRecordBuffer(line);
  }
  pendingLines_.clear();
  pendingByName_.clear();
}

// ---- the units of each set ---------------------------------------------------------------------

void zelvproCalculatorFil::FindSetUnits(zelvDatabase& db, const CalculatorPacketTree& tree) {
  // The sets of this catalogue with edits, by family, finish and tag.
  std::vector<std::pair<std::tuple<int32_t, int32_t, int32_t>, SetEdits*>> sets;
  for (auto& [key, set] : setEdits_) {
    const auto [catalogue, unit, colour, tag] = key;
    if (catalogue == db.Identifier())
      sets.emplace_back(std::tuple(tree.FamilyOfSet(unit), colour, tag), &set);
  }
  if (sets.empty()) return;
  for (int32_t i = 0; i < GetRecordCount(); ++i) {
    ReadRecordAt(i, scratch_);
    if (BufferRefs(scratch_).db != &db || !IsElementLineType(Long(scratch_, kType))) continue;
    const std::tuple kind(tree.FamilyOf(Long(scratch_, kUnitId)), Long(scratch_, kColorId),
                          Long(scratch_, kTag));
    if (std::get<0>(kind) == -1) continue;
    for (auto& [setKind, set] : sets) {
      if (setKind != kind) continue;
      for (int32_t key : ElementKeys(scratch_)) {
        zelvproElement* unit = ElementOfKey(key);
        if (unit != nullptr && std::find(set->units.begin(), set->units.end(), unit) == set->units.end())
          set->units.push_back(unit);
      }
    }
  }
}

void zelvproCalculatorFil::ForgetSetsWithoutUnits() {
  std::erase_if(setEdits_, [](const auto& entry) { return entry.second.units.empty(); });
}

// ---- the save's records --------------------------------------------------------------------------

void zelvproCalculatorFil::PackUnitEdits(ppEmbeddedData& into) {
  const RecordField elements(*this, "elements");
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
      if (IsOwnLine(b, BufferRefs(b))) line = i;
    }
    if (line >= 0) {
      for (int32_t listed : ElementKeys(b))
        if (zelvproElement* other = ElementOfKey(listed); other != nullptr && written.count(other) == 0) {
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
    if (Handle list = elements.Data(b)) {
      MemSetSize(list, uint32_t(names.size() * 4));
      std::memcpy(*list, names.data(), names.size() * 4);
    }
    SetLong(b, kDb, 0);
    SetLong(b, kElement, 0);
    into.InsertRecordAt(-1, b);
  }
}

void zelvproCalculatorFil::PackSetEdits(ppEmbeddedData& into) {
  char* b = scratch_;
  for (const auto& [key, set] : setEdits_) {
    const auto [catalogue, unit, colour, tag] = key;
    ClearRecordBuffer(b);
    SetLong(b, kType, kCalculationItem);
    if (packetField_ >= 0) SetLong(b, packetField_, 1);
    SetLong(b, kDatabaseId, catalogue);
    SetLong(b, kUnitId, unit);
    SetLong(b, kColorId, colour);
    SetLong(b, kTag, tag);
    SetWide(b, kText, set.edits.text);
    SetMoney(b, kPrice, set.edits.discount.price);
    SetMoney(b, kDiscount, set.edits.discount.amount);
    ppDatafile::SetFieldValue(kDiscountPercent, ppParameter(set.edits.discount.percent), b);
    into.InsertRecordAt(-1, b);
  }
}

bool zelvproCalculatorFil::ReadEditsRecord(ppEmbeddedData& from, int32_t i) {
  char* b = scratch_;
  from.ReadRecordAt(i, b);
  if (!IsElementLineType(Long(b, kType))) return false;
  if (IsSetLine(b)) {
    if (!HasKeptEdits(b)) return true;
    const ppMoney amount = Money(b, kDiscount);
    const KeptLineDiscount discount{true, amount.IsNull() ? ppMoney::FromRaw(0) : amount, Percent(b),
                                    Money(b, kPrice)};
    LineEdits& edits = setEdits_[SetKeyOf(b)].edits;
    edits.typed = true;
    const Vcon::WString text = Wide(b, kText);
    edits.text = text.empty() || IsStoredCatalogueText(b) ? Vcon::WString() : text;
    edits.discount = IsNone(discount) ? KeptLineDiscount{} : discount;
    return true;
  }
  const std::vector<int32_t> names = ElementKeys(b);
  // A plan saved before units were named: its lines are kept by their keys (see ClaimKeptEdits).
  if (names.empty()) return false;
  char* line = NewRecordBuffer();
  from.ReadRecordAt(i, line);
  pendingLines_.push_back(line);
  for (int32_t name : names) pendingByName_.emplace(name, pendingLines_.size() - 1);
  return true;
}
