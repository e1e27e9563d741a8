// Adding, merging and removing the lines of plan elements, the article list, and the line table as
// the plan elements' calculation list.
#include <algorithm>
#include <cassert>
#include <cstring>
#include <type_traits>

#include "calculation/KeyDigest.h"
#include "calculation/zelvproCalculatorFil.h"
#include "catalogue/databases/zelvDatabase.h"
#include "catalogue/records/zelvproPriceFil.h"
#include "catalogue/records/zelvproUnitFil.h"
#include "database/ppDatafileExport.h"
#include "elements/base/ElementKinds.h"
#include "elements/base/iApplicationSettings.h"
#include "elements/base/zelvproElement.h"
#include "foundation/DecimalFormat.h"
#include "foundation/FileOperations.h"
#include "foundation/SafeFileWrite.h"

namespace {

// Money written as its raw amount: the field's own write goes through text and may round.
void PutMoney(ppDatafile& file, char* b, const char* field, ppMoney amount) {
  RecordField(file, field).SetMoneyRaw(b, amount.Raw());
}

// One of `count` equal parts of `total`, truncated at its places; the last part takes the rest.
DecimalNumber ShareOf(const DecimalNumber& total, int32_t count) {
  if (count <= 1 || total.IsMaxValue()) return total;
  DecimalNumber share;
  share.SetRawWord((total.Amount() / count) * 8 + total.Places());
  return share;
}

// A quantity of the article list as the document's shopping list writes it for the same retailer:
// whole pieces as they are ("3"), a length priced by the metre with its fraction and a point ("0.21"),
// whatever the user's decimal character, so that a 0.21 m worktop is never ordered as 0 and is not
// ordered as more than the offer priced. Every place the quantity holds is kept, so nothing priced
// reads as 0.
Vcon::String ArticleQuantity(const DecimalNumber& pieces) {
  DecimalFormat format;  // the neutral format: a point, no grouping, trailing zeros dropped
  format.decimals = 7;
  return pieces.Format(format);
}

bool MergeByArticle() {
  return (iApplicationSettings::Current().flags1 & zelvproCalculatorFil::kMergeByArticle) != 0;
}

}  // namespace

// ---- keys ------------------------------------------------------------------------------------

// The digests leave out what a read may change: the database reference (found again from the
// identifier) and the price (an item line takes the catalogue's on every read). A matching line
// therefore always shares the digest of the line it matches.
uint64_t zelvproCalculatorFil::AllKeysDigest(char* b) {
  KeyDigest digest;
  for (int32_t field : {int32_t(kUnitId), int32_t(kType), int32_t(kPriceId), int32_t(kTag), deliveryField_,
                        packetField_, int32_t(kColorId), int32_t(kSort5), depthField_})
    digest.Add(int64_t(field >= 0 ? Long(b, field) : 0));
  return digest.Add(Wide(b, kDimensions)).Value();
}

uint64_t zelvproCalculatorFil::ArticleKeysDigest(char* b) {
  return KeyDigest()
      .Add(int64_t(Long(b, kTag)))
      .Add(int64_t(Long(b, kPriceId)))
      .Add(Wide(b, kDimensions))
      .Value();
}

bool zelvproCalculatorFil::AllKeysEqual(char* r, char* n) {
  for (int32_t field : {int32_t(kUnitId), int32_t(kType), int32_t(kPriceId), int32_t(kTag), deliveryField_,
                        packetField_, int32_t(kColorId), int32_t(kSort5), depthField_}) {
    if (field >= 0 && Long(r, field) != Long(n, field)) return false;
  }
  return Money(r, kPrice).Raw() == Money(n, kPrice).Raw() && Wide(r, kDimensions) == Wide(n, kDimensions);
}

bool zelvproCalculatorFil::ArticleKeysEqual(char* r, const LineRefs& rRefs, char* n, const LineRefs& nRefs) {
  return rRefs.db == nRefs.db && Long(r, kTag) == Long(n, kTag) && Long(r, kPriceId) == Long(n, kPriceId) &&
         Wide(r, kDimensions) == Wide(n, kDimensions);
}

CalculationLineIndex::Entry zelvproCalculatorFil::IndexEntry(char* b, const LineRefs& refs) {
  return {AllKeysDigest(b), ArticleKeysDigest(b), refs.element, ElementKeys(b), Long(b, kRecordId)};
}

CalculationLineIndex& zelvproCalculatorFil::Index() {
  if (!index_.Known()) {
    std::vector<CalculationLineIndex::Entry> entries;
    char* b = NewRecordBuffer();
    try {
      for (int32_t i = 0; i < GetRecordCount(); ++i) {
        ReadRecordAt(i, b);
        entries.push_back(IndexEntry(b, BufferRefs(b)));
      }
    } catch (...) {
      ForgetBuffer(b);
      DisposeRecordBuffer(b);
      throw;
    }
    ForgetBuffer(b);
    DisposeRecordBuffer(b);
    index_.Reset(std::move(entries));
  }
  return index_;
}

template <typename Test>
int32_t zelvproCalculatorFil::FirstLine(const std::vector<int32_t>& lines, Test test) {
  // A test may also take the line's position.
  auto passes = [&](char* b, int32_t i) {
    if constexpr (std::is_invocable_v<Test&, char*, int32_t>)
      return test(b, i);
    else
      return test(b);
  };
  int32_t found = -1;
  if (plainWalk_) {
    for (int32_t i = 0; i < GetRecordCount(); ++i) {
      ReadRecordAt(i, scratch_);
      if (passes(scratch_, i)) return i;
    }
    return -1;
  }
  for (int32_t i : lines) {
    ReadRecordAt(i, scratch_);
    if (passes(scratch_, i)) {
      found = i;
      break;
    }
  }
#ifndef NDEBUG
  // The walk must give the same line. It runs on its own buffer so the scratch buffer still holds
  // the line found.
  const int64_t readBefore = linesRead_;  // the check's reads are not the build's
  char* walk = NewRecordBuffer();
  int32_t walked = -1;
  for (int32_t i = 0; i < GetRecordCount() && walked < 0; ++i) {
    ReadRecordAt(i, walk);
    if (passes(walk, i)) walked = i;
  }
  ForgetBuffer(walk);
  DisposeRecordBuffer(walk);
  linesRead_ = readBefore;
  assert(walked == found && "the line index answered another line than the walk");
  if (found >= 0) ReadRecordAt(found, scratch_);
#endif
  return found;
}

void zelvproCalculatorFil::AppendElementKey(char* b, int32_t key) { AppendElementKeys(b, {key}); }

void zelvproCalculatorFil::AppendElementKeys(char* b, const std::vector<int32_t>& keys) {
  Handle list = RecordField(*this, "elements").Data(b);
  if (list == nullptr || keys.empty()) return;
  const uint32_t size = uint32_t(MemGetSize(list));
  MemSetSize(list, size + uint32_t(keys.size() * 4));
  std::memcpy(*list + size, keys.data(), keys.size() * 4);
}

void zelvproCalculatorFil::SetElementKeys(char* b, const std::vector<int32_t>& keys) {
  Handle list = RecordField(*this, "elements").Data(Buffer(b));
  if (list == nullptr) return;
  MemSetSize(list, uint32_t(keys.size() * 4));
  if (!keys.empty()) std::memcpy(*list, keys.data(), keys.size() * 4);
}

bool zelvproCalculatorFil::ListsElements(char* b) {
  Handle list = RecordField(*this, "elements").Data(b);
  return list != nullptr && MemGetSize(list) >= 4;
}

// ---- adding ----------------------------------------------------------------------------------

void zelvproCalculatorFil::PriceUnit(char* buffer) {
  char* n = Buffer(buffer);
  const LineRefs nRefs = BufferRefs(buffer);
  zelvproElement* element = nRefs.element;
  const bool separate = element != nullptr && element->SeparateLine();
  const bool numbered = Long(n, kNumber) != 0;
  const bool byArticle = MergeByArticle();
  const bool own = IsOwnLine(n, nRefs);
  // A set's line, or one its price includes: it lists the set's units, which hold what it shows.
  const bool set = element == nullptr && IsSetLine(n);
  // The contribution's text is the catalogue's; the line may show the one typed instead.
  const Vcon::WString catalogue = Wide(n, kText);
  if (element != nullptr) TakePendingEdits(element);
  if (set && !earlierSets_.empty()) TakeEarlierSetEdits(n);
  // A plan saved before units were named: the line kept by its keys. A unit's own line's edits become
  // the unit's before any matching, as they decide which line it may share.
  const KeptEdits kept = ClaimKeptEdits(n, nRefs, byArticle);
  if (kept.found && own) element->KeepLineDiscount(kept.discount);
  // What the set's units hold of what was typed on sets' lines, read once.
  const SetHeld held = set ? SetHeldOf(n) : SetHeld{};
  bool added = false;

  // What a line made of the contribution shows: what its units hold; an included line of a unit, the
  // unit's own discount or what a plan saved before kept for it.
  auto showNew = [&] {
    if (own || set) {
      ShowEdits(n, nRefs, catalogue);
      return;
    }
    if (element == nullptr) return;
    const KeptLineDiscount discount =
        kept.found
            ? kept.discount
            : KeptLineDiscount{true, element->DiscountAmount(), float(element->DiscountPercent()), ppMoney()};
    PutMoney(*this, n, "discount", DiscountAt(discount, Money(n, kPrice)));
    ppDatafile::SetFieldValue(kDiscountPercent, ppParameter(discount.percent), n);
  };
  // A set's line reached here (at `position`) holds what the set's units hold, found by it from now.
  const bool byEdits = set && setsByEdits_ && !byArticle;
  const uint64_t editsDigest =
      byEdits ? KeyDigest().Add(int64_t(AllKeysDigest(n))).Add(int64_t(HeldDigest(held))).Value() : 0;
  auto heldOnLine = [&](int32_t position) {
    if (set && zelvproElement::AnySetEditsKept()) setHeld_[Long(n, kRecordId)] = held;
    if (!byEdits) return;
    std::vector<int32_t>& lines = setLinesByEdits_[editsDigest];
    lines.insert(std::upper_bound(lines.begin(), lines.end(), position), position);
  };
  // A line no contribution of this rebuild has reached yet (in the scratch buffer) becomes this one,
  // under its own id and in its place (a selection of it stays): it names the finishes and options
  // its unit has now, not those of the last rebuild. A discount or text typed on an included line is
  // held by the line itself.
  auto take = [&](int32_t i) {
    const bool linesOwn = !own && !set && !kept.found;
    if (linesOwn) {
      SetWide(n, kText, Wide(scratch_, kText));
      PutMoney(*this, n, "discount", Money(scratch_, kDiscount));
      ppDatafile::SetFieldValue(kDiscountPercent, ppParameter(Percent(scratch_)), n);
    }
    SetLong(n, kRecordId, Long(scratch_, kRecordId));
    FinishNewLine(n, BufferRefs(buffer));
    if (!linesOwn) showNew();
    WriteRecordAt(i, buffer);
    heldOnLine(i);
    unsaved_ = true;
    added = true;
  };
  // The contribution joins line i (in the scratch buffer), of its keys, which holds like ones already.
  auto join = [&](int32_t i) {
    char* r = scratch_;
    LineRefs& rRefs = BufferRefs(r);
    // The contribution's own quantity: a unit priced by the metre adds its length, not a piece.
    DecimalNumber pieces = Quantity(r, kPieces);
    pieces += Quantity(n, kPieces);
    SetQuantity(r, kPieces, pieces);
    SetLong(r, kMissing, Long(r, kMissing) + Long(n, kMissing));
    if (byArticle) {
      PutMoney(*this, r, "price", Money(n, kPrice));
      PutMoney(*this, r, "price2", Money(n, kPrice2));
    }
    if (rRefs.db == nullptr) rRefs.db = nRefs.db;
    const std::vector<int32_t> joined = set ? ElementKeys(n) : std::vector<int32_t>{ElementKey(element)};
    AppendElementKeys(r, joined);
    if (!set) {
      ShowEdits(r, nRefs, catalogue);
    } else if (!IsSetLine(r)) {
      std::vector<int32_t>& members = setMembersOn_[Long(r, kRecordId)];
      members.insert(members.end(), joined.begin(), joined.end());
    } else if (byArticle) {
      // The line's first units still decide what it shows; its price may be the contribution's now.
      PutEdits(r, SetHeldOfLine(r).shown, catalogue);
    }
    WriteGrownRecordAt(i, r, joined);
    unsaved_ = true;
    added = true;
  };

  if (separate) {
    const int32_t i =
        FirstLine(Index().OwnedBy(element), [&](char* r) { return BufferRefs(r).element == element; });
    if (i >= 0) {
      SetQuantity(n, kPieces, element->ElementQuantity());
      if (own) {
        ShowEdits(n, nRefs, catalogue);
      } else {
        PutMoney(*this, n, "discount", Money(scratch_, kDiscount));
        ppDatafile::SetFieldValue(kDiscountPercent, ppParameter(Percent(scratch_)), n);
      }
      // The line goes on listing its element, or taking the element out could not find it.
      const int32_t key = ElementKey(element);
      const std::vector<int32_t> listed = ElementKeys(n);
      if (std::find(listed.begin(), listed.end(), key) == listed.end()) AppendElementKey(n, key);
      WriteRecordAt(i, buffer);
      unsaved_ = true;
      return;
    }
  } else if (byEdits && !numbered) {
    // A line of these keys whose units hold the same that like sets reached already; else the line
    // that listed its units in the build before; else the first free line of its keys.
    static const std::vector<int32_t> kNone;
    const auto reached = setLinesByEdits_.find(editsDigest);
    int32_t i = FirstLine(reached != setLinesByEdits_.end() ? reached->second : kNone, [&](char* r) {
      return AllKeysEqual(r, n) && ListsElements(r) && SameSetEdits(r, held);
    });
    if (i >= 0) {
      join(i);
    } else if ((i = LastLineOf(n, nRefs, own, set, byArticle)) >= 0) {
      take(i);
    } else if ((i = FirstFreeSetLine(AllKeysDigest(n), n)) >= 0) {
      take(i);
    }
  } else if (!numbered && (!byArticle || Long(n, kPriceId) != 0)) {
    auto keysEqual = [&](char* r) {
      return byArticle ? ArticleKeysEqual(r, BufferRefs(r), n, nRefs) : AllKeysEqual(r, n);
    };
    auto withKeys = [&]() -> const std::vector<int32_t>& {
      return byArticle ? Index().WithArticleKeys(ArticleKeysDigest(n))
                       : Index().WithAllKeys(AllKeysDigest(n));
    };
    // Lines of units are one only where their units hold the same edits (merged by every key, also
    // the same record: units the user gave different texts or discounts differ as units of different
    // finishes do), and so are sets' lines.
    auto joins = [&](char* r) {
      const LineRefs& rRefs = BufferRefs(r);
      if (set) return !IsSetLine(r) || SameSetEdits(r, held);
      if (!own || !IsOwnLine(r, rRefs)) return true;
      return SameEdits(rRefs.element, element) && (byArticle || !rRefs.element->DiffersFromRecord(element));
    };
    // A line of its keys that like contributions reached already; else the line that listed its
    // units in the build before; else the first line of its keys no contribution has reached yet,
    // noted on the way through the same lines (a walk in the test build notes the same one).
    int32_t free = -1, last = -1;  // `last`: the line the scratch buffer holds
    int32_t i = FirstLine(withKeys(), [&](char* r, int32_t at) {
      if (r == scratch_) last = at;
      if (!keysEqual(r)) return false;
      if (ListsElements(r)) return joins(r);
      if ((free < 0 || at < free) && !IsReservedFor(r, set)) free = at;
      return false;
    });
    const int64_t readBefore = linesRead_;
    if (i >= 0) {
      join(i);
    } else if ((i = LastLineOf(n, nRefs, own, set, byArticle)) >= 0) {
      take(i);
    } else if (free >= 0) {
      // The scratch buffer holds the free line still unless the look for the last line read others.
      if (free != last || linesRead_ != readBefore) ReadRecordAt(free, scratch_);
      take(free);
    }
  }
  if (!added && numbered && element != nullptr && !separate) added = TakeOverOwnLine(n, nRefs);
  if (added) return;

  // A new line.
  if (separate) SetQuantity(n, kPieces, element->ElementQuantity());
  FinishNewLine(n, BufferRefs(buffer));
  showNew();
  InsertRecordAt(-1, buffer);
  heldOnLine(GetRecordCount() - 1);
  unsaved_ = true;
}

int32_t zelvproCalculatorFil::FirstFreeSetLine(uint64_t keys, char* n) {
  const std::vector<int32_t>& lines = Index().WithAllKeys(keys);
  int32_t& from = freeFrom_[keys];
  // Every line of these keys before the one read is reached, or waits for its own set: a line stays
  // reserved to the end of the build, so no set of these keys needs to read it again.
  bool reachedBefore = true;
  for (auto it = std::lower_bound(lines.begin(), lines.end(), from); it != lines.end(); ++it) {
    ReadRecordAt(*it, scratch_);
    if (ListsElements(scratch_) || IsReservedFor(scratch_, true)) {
      if (reachedBefore) from = *it + 1;
      continue;
    }
    reachedBefore = false;
    if (AllKeysEqual(scratch_, n)) return *it;
  }
  return -1;
}

void zelvproCalculatorFil::KeepLastList(int32_t id, const std::vector<int32_t>& keys) {
  if (id == 0 || keys.empty() || lastListOf_.count(id) != 0) return;
  std::vector<const zelvproElement*> units;
  for (int32_t key : keys)
    if (const zelvproElement* unit = ElementOfKey(key)) units.push_back(unit);
  if (units.empty()) return;
  for (const zelvproElement* unit : units) {
    std::vector<int32_t>& lines = lastLinesOf_[unit];
    if (lines.empty() || lines.back() != id) lines.push_back(id);
  }
  lastListOf_.emplace(id, std::move(units));
}

void zelvproCalculatorFil::ForgetLastListsOf(const zelvproElement* element) {
  const auto lines = lastLinesOf_.find(element);
  if (lines == lastLinesOf_.end()) return;
  // A later unit at the same address is another unit: no list may name this one any more.
  for (int32_t id : lines->second)
    if (auto listed = lastListOf_.find(id); listed != lastListOf_.end())
      std::replace(listed->second.begin(), listed->second.end(), element,
                   static_cast<const zelvproElement*>(nullptr));
  lastLinesOf_.erase(lines);
}

void zelvproCalculatorFil::ReserveLastLines(const std::vector<int32_t>& keys) {
  for (int32_t key : keys) {
    const zelvproElement* unit = ElementOfKey(key);
    const auto lines = unit != nullptr ? lastLinesOf_.find(unit) : lastLinesOf_.end();
    if (lines == lastLinesOf_.end()) continue;
    for (int32_t id : lines->second)
      if (const auto listed = lastListOf_.find(id);
          listed != lastListOf_.end() && !listed->second.empty() && listed->second.front() == unit)
        reservedLines_.insert(id);
  }
}

int32_t zelvproCalculatorFil::LastLineOf(char* n, const LineRefs& nRefs, bool own, bool set, bool byArticle) {
  if (lastLinesOf_.empty()) return -1;
  std::vector<const zelvproElement*> units;
  if (set) {
    for (int32_t key : ElementKeys(n))
      if (const zelvproElement* unit = ElementOfKey(key)) units.push_back(unit);
  } else if (nRefs.element != nullptr) {
    units.push_back(nRefs.element);
  }
  const int32_t type = Long(n, kType), article = Long(n, kUnitId);
  for (const zelvproElement* unit : units) {
    const auto lines = lastLinesOf_.find(unit);
    if (lines == lastLinesOf_.end()) continue;
    for (int32_t id : lines->second) {
      // The line showed what its first unit held: it goes to the contribution of that unit. Any other
      // line that listed these units is one of their keys' free lines, as any line of those keys is.
      const std::vector<const zelvproElement*>& listed = lastListOf_[id];
      if (listed.empty() || listed.front() != unit) continue;
      // A line that listed none but these units is theirs whatever its keys (a set or a unit painted
      // whole); one they shared with others, only while its keys are theirs.
      const bool theirs = std::all_of(listed.begin(), listed.end(), [&](const zelvproElement* u) {
        return std::find(units.begin(), units.end(), u) != units.end();
      });
      const int32_t i = FirstLine(Index().WithId(id), [&](char* r) {
        const LineRefs& rRefs = BufferRefs(r);
        if (Long(r, kRecordId) != id || ListsElements(r) || Long(r, kType) != type ||
            Long(r, kUnitId) != article)
          return false;
        if (IsSetLine(r) != set || (rRefs.element == nullptr) != (nRefs.element == nullptr) ||
            IsOwnLine(r, rRefs) != own)
          return false;
        return theirs || (byArticle ? ArticleKeysEqual(r, rRefs, n, nRefs) : AllKeysEqual(r, n));
      });
      if (i >= 0) return i;
    }
  }
  return -1;
}

void zelvproCalculatorFil::FinishNewLine(char* n, LineRefs& refs) {
  // A set's line comes listing the set's units.
  if (refs.element != nullptr || !IsSetLine(n) || !ListsElements(n))
    AppendElementKey(n, ElementKey(refs.element));
  if (refs.db == nullptr) refs.db = dynamic_cast<zelvDatabase*>(&Database());
  SetWide(n, kText, OwnLineText(n, refs));
  if (refs.db != nullptr) SetLong(n, kDatabaseId, refs.db->Identifier());
}

bool zelvproCalculatorFil::IsOwnLine(char* b, const LineRefs& refs) {
  return refs.element != nullptr && IsElementLineType(Long(b, kType)) && Long(b, kTopViewId) != 0;
}

bool zelvproCalculatorFil::IsSetLine(char* b) {
  return packetField_ >= 0 && Long(b, packetField_) != 0 && IsElementLineType(Long(b, kType));
}

Vcon::WString zelvproCalculatorFil::OwnLineText(char* n, const LineRefs& refs) {
  const Vcon::WString catalogue = Wide(n, kText);
  if (!IsOwnLine(n, refs)) return catalogue;
  zelvproElement* element = refs.element;
  if (element->LineText() == catalogue) element->SetLineText(Vcon::WString());
  return element->LineText().empty() ? catalogue : element->LineText();
}

bool zelvproCalculatorFil::TakeOverOwnLine(char* n, const LineRefs& nRefs) {
  zelvproElement* element = nRefs.element;
  // The numbered line the element had before this rebuild, whatever its keys now (a colour, size or
  // price may have changed since); a line no contribution of this rebuild has taken yet has an empty
  // element list.
  const int32_t i = FirstLine(Index().OwnedBy(element), [&](char* r) {
    return BufferRefs(r).element == element && IsElementLineType(Long(r, kType)) && Long(r, kNumber) != 0 &&
           !ListsElements(r);
  });
  if (i < 0) return false;
  const Vcon::WString catalogue = Wide(n, kText);
  SetLong(n, kRecordId, Long(scratch_, kRecordId));
  FinishNewLine(n, BufferRefs(n));
  ShowEdits(n, nRefs, catalogue);
  ComputeTotals(n);
  WriteRecordAt(i, n);
  unsaved_ = true;
  return true;
}

// ---- removing a unit that leaves the plan -------------------------------------------------------

void zelvproCalculatorFil::TakeOutElement(zelvproElement* element) {
  // Out of the plan, the unit has no place in it that a save could name; put back, it takes the last.
  if (const auto placed = unitPlace_.find(element); placed != unitPlace_.end()) {
    unitOrder_[size_t(placed->second)] = nullptr;
    unitPlace_.erase(placed);
  }
  RemoveElementLines(element);
}

// ---- discounts kept with the document ----------------------------------------------------------

bool zelvproCalculatorFil::HasKeptEdits(char* b) {
  return HasOwnDiscount(b) || (IsElementLineType(Long(b, kType)) && !Wide(b, kText).empty());
}

bool zelvproCalculatorFil::HasOwnDiscount(char* b) {
  const ppMoney discount = Money(b, kDiscount);
  return IsElementLineType(Long(b, kType)) &&
         ((!discount.IsNull() && discount.Raw() != 0) || Percent(b) != 0.0f);
}

uint64_t zelvproCalculatorFil::KeptDigest(char* b) {
  return MergeByArticle() ? ArticleKeysDigest(b) : AllKeysDigest(b);
}

void zelvproCalculatorFil::KeepDiscount(char* line) {
  kept_.push_back(line);
  keptLeft_.push_back(Quantity(line, kPieces));
  keptByKeys_.emplace(KeptDigest(line), kept_.size() - 1);
  if (Long(line, kNumber) != 0 && IsElementLineType(Long(line, kType)) && Long(line, kTopViewId) != 0)
    keptByNumber_.emplace(Long(line, kNumber), kept_.size() - 1);
  // Before units left out of every packet kept their own lines, such a unit's piece had a line made
  // for it from nothing: no number, no top-view record, not a packet line.
  if (Long(line, kNumber) == 0 && IsElementLineType(Long(line, kType)) && Long(line, kTopViewId) == 0 &&
      (packetField_ < 0 || Long(line, packetField_) == 0))
    keptLeftOver_.emplace(std::tuple(Long(line, kUnitId), Long(line, kColorId), Long(line, kTag)),
                          kept_.size() - 1);
}

zelvproCalculatorFil::KeptEdits zelvproCalculatorFil::ClaimKeptEdits(char* n, const LineRefs& nRefs,
                                                                     bool byArticle) {
  if (keptByKeys_.empty() || !IsElementLineType(Long(n, kType))) return {};
  // The first kept in the document's order: units alike in every key (two hobs) claim their lines in
  // the order they were kept (the table keeps no order among equal keys).
  const auto [from, to] = keptByKeys_.equal_range(byArticle ? ArticleKeysDigest(n) : AllKeysDigest(n));
  size_t earliest = kept_.size();
  for (auto it = from; it != to; ++it) {
    if (it->second >= earliest) continue;
    char* k = kept_[it->second];
    if (Long(k, kNumber) != Long(n, kNumber)) continue;
    const LineRefs kRefs{nullptr, FindDatabase(Long(k, kDatabaseId))};
    if (byArticle ? !ArticleKeysEqual(k, kRefs, n, nRefs) : !AllKeysEqual(k, n)) continue;
    earliest = it->second;
  }
  if (earliest < kept_.size()) return TakeKeptEdits(earliest, n, nRefs);
  // Earlier versions opened an accessory without its host's depth until its geometry changed: a line
  // typed on meanwhile was kept naming no depth, and is the accessory's all the same.
  if (!byArticle && depthField_ >= 0 && Long(n, depthField_) != 0 && IsOwnLine(n, nRefs) &&
      nRefs.element->kind == ElementKinds::kAccessory) {
    const int32_t depth = Long(n, depthField_);
    SetLong(n, depthField_, 0);
    const KeptEdits edits = ClaimKeptEdits(n, nRefs, byArticle);
    SetLong(n, depthField_, depth);
    if (edits.found) return edits;
  }
  // A numbered unit's own line is its own whatever its keys: the plan may have been saved after a
  // finish was painted on the unit and before the list was built again, so that the line kept with
  // the document names the finish the unit had before.
  const int32_t number = Long(n, kNumber);
  if (!IsOwnLine(n, nRefs)) return {};
  const auto [first, last] = keptByNumber_.equal_range(number);
  for (auto it = first; number != 0 && it != last; ++it) {
    char* k = kept_[it->second];
    if (k == nullptr || Long(k, kTopViewId) != Long(n, kTopViewId) ||
        FindDatabase(Long(k, kDatabaseId)) != nRefs.db)
      continue;
    return TakeKeptEdits(it->second, n, nRefs);
  }
  // Before units left out of every packet kept their own lines, such a unit's piece had a line made
  // for it from nothing, of its unit, finish and tag: the first such unit to add its line takes it,
  // and what it then holds makes it the one a packet leaves out.
  const auto [from2, to2] =
      keptLeftOver_.equal_range(std::tuple(Long(n, kUnitId), Long(n, kColorId), Long(n, kTag)));
  for (auto it = from2; it != to2; ++it) {
    assert(it->second < kept_.size() && "a left-over line of a plan that is no longer open");
    char* k = kept_[it->second];
    if (k == nullptr || FindDatabase(Long(k, kDatabaseId)) != nRefs.db) continue;
    return TakeKeptEdits(it->second, n, nRefs);
  }
  return {};
}

zelvproCalculatorFil::KeptEdits zelvproCalculatorFil::TakeKeptEdits(size_t index, char* n,
                                                                    const LineRefs& nRefs) {
  char* k = kept_[index];
  KeptEdits edits;
  edits.found = true;
  // What the line shows of it follows the price the unit has now (see DiscountAt).
  if (HasOwnDiscount(k)) {
    const ppMoney amount = Money(k, kDiscount);
    edits.discount = {true, amount.IsNull() ? ppMoney::FromRaw(0) : amount, Percent(k), Money(k, kPrice)};
  }
  // A stored text is the user's (see PackUserLines), unless it is the catalogue's: the one the line
  // shows now, or the one of the line as it was stored (a plan saved before typed texts were kept
  // holds the text of its line's last build, which may name a finish the unit no longer has).
  const Vcon::WString text = Wide(k, kText);
  if (!text.empty() && IsOwnLine(n, nRefs) && text != Wide(n, kText) && !IsStoredCatalogueText(k))
    nRefs.element->SetLineText(text);
  // The units of a line of several pieces each take their part of it.
  DecimalNumber& left = keptLeft_[index];
  left -= Quantity(n, kPieces);
  if (left > DecimalNumber(0.0, 0)) return edits;
  const auto [from, to] = keptByKeys_.equal_range(KeptDigest(k));
  for (auto it = from; it != to; ++it)
    if (it->second == index) {
      keptByKeys_.erase(it);
      break;
    }
  ForgetBuffer(k);
  DisposeRecordBuffer(k);
  kept_[index] = nullptr;
  return edits;
}

bool zelvproCalculatorFil::IsStoredCatalogueText(char* k) { return IsCatalogueText(k, nullptr); }

bool zelvproCalculatorFil::IsCatalogueTextNow(char* b, const LineRefs& refs) {
  return IsCatalogueText(b, &refs);
}

bool zelvproCalculatorFil::IsCatalogueText(char* k, const LineRefs* now) {
  zelvDatabase* db = FindDatabase(Long(k, kDatabaseId));
  if (db == nullptr) return false;
  const Vcon::WString text = Wide(k, kText);
  CalculationCatalogViews::Views& views = views_.For(*db);
  Vcon::WString unitNumber;
  if (CalculationCatalogViews::Read(*views.units, Long(k, kUnitId))) {
    const char* unit = views.units->GetRecordBuffer();
    // Such a line's price link is one of the unit's parts: the unit names it, whatever the option.
    if ((views.unitFlags.Long(unit) & kPricedByParts) != 0) return text == views.unitName.WideText(unit);
    unitNumber = views.unitNumber.WideText(unit);
  }
  if (!CalculationCatalogViews::Read(*views.prices, Long(k, kPriceId))) return false;
  const char* price = views.prices->GetRecordBuffer();
  Vcon::WString item = views.priceText.WideText(price);
  if (item.empty()) item = Vcon::WString(views.sku.Text(price));
  if ((iApplicationSettings::Current().flags2 & kLongItemText) == 0) return text == item;
  // A line of the list as it stands: a unit's own line in the long form its unit gives it now, any
  // other by the price's text; a text with a row added to it is the user's.
  if (now != nullptr) {
    if (!IsOwnLine(k, *now)) return text == item;
    return text == now->element->LongItemText(unitNumber, item);
  }
  // A stored line: the long form's last line gives the unit's sizes as they were when it was built.
  Vcon::WString head = unitNumber;
  head += u"\r\n";
  head += item;
  head += u"\r\n";
  return text.size() >= head.size() && text.compare(0, head.size(), head) == 0;
}

void zelvproCalculatorFil::ForgetKeptEdits() { ForgetKeptDiscounts(); }
void zelvproCalculatorFil::ForgetKeptDiscounts() {
  for (char* k : kept_) {
    if (k == nullptr) continue;
    ForgetBuffer(k);
    DisposeRecordBuffer(k);
  }
  kept_.clear();
  keptLeft_.clear();
  keptByKeys_.clear();
  keptByNumber_.clear();
  keptLeftOver_.clear();
  ForgetPendingEdits();
}

// ---- removing --------------------------------------------------------------------------------

int32_t zelvproCalculatorFil::FindLineOfElement(zelvproElement* element) {
  if (element == nullptr) return -1;
  const int32_t key = refs_.FindKey(element);
  if (key == 0) return -1;
  static const std::vector<int32_t> kNoLines;
  return FirstLine(plainWalk_ ? kNoLines : Index().Listing(key), [&](char* r) {
    for (int32_t listed : ElementKeys(r)) {
      if (listed == key) return true;
    }
    return false;
  });
}

void zelvproCalculatorFil::RemoveElementLines(zelvproElement* element) {
  bool changed = false;
  for (;;) {
    const int32_t key = element != nullptr ? refs_.FindKey(element) : 0;
    const int32_t i = FindLineOfElement(element);
    if (i < 0) break;
    Handle list = RecordField(*this, "elements").Data(scratch_);
    const uint32_t size = uint32_t(MemGetSize(list));
    const int32_t listed = int32_t(size / 4);
    for (uint32_t at = 0; at + 4 <= size; at += 4) {
      int32_t entry = 0;
      std::memcpy(&entry, *list + at, 4);
      if (entry != key) continue;
      std::memmove(*list + at, *list + at + 4, size - at - 4);
      MemSetSize(list, size - 4);
      break;
    }
    DecimalNumber pieces = Quantity(scratch_, kPieces);
    if (BufferRefs(scratch_).element == nullptr && IsSetLine(scratch_)) {
      // A set's line lists the units it was formed of for what they hold; its pieces are sets, which
      // the next rebuild forms again of the units left.
    } else if (BufferRefs(scratch_).element == element && element->SeparateLine()) {
      // The element's own separate line holds the element's whole quantity, not one piece.
      pieces -= element->ElementQuantity();
      if (pieces < DecimalNumber(0.0, 0)) pieces = DecimalNumber(0.0, 0);
    } else {
      // What this element added: equal contributions share a line (their sizes are a merge key), so
      // each added the line's quantity over the number of contributions it lists.
      pieces -= ShareOf(pieces, listed);
    }
    SetQuantity(scratch_, kPieces, pieces);
    WriteRecordAt(i, scratch_);
    changed = true;
  }
  if (changed) unsaved_ = true;
}

void zelvproCalculatorFil::ResetElementLines() {
  unitOrder_.clear();
  unitPlace_.clear();
  setMembersOn_.clear();
  const RecordField list(*this, "elements");
  bool changed = false;
  for (int32_t i = 0; i < GetRecordCount(); ++i) {
    ReadRecordAt(i, record_);
    Handle words = list.Data(record_);
    if (words == nullptr || MemGetSize(words) == 0) continue;
    KeepLastList(Long(record_, kRecordId), ElementKeys(record_));
    MemSetSize(words, 0);
    SetQuantity(record_, kPieces, DecimalNumber(0.0, 0));
    WriteRecordAt(i, record_);
    changed = true;
  }
  if (changed) unsaved_ = true;
}

// ---- article list ----------------------------------------------------------------------------

void zelvproCalculatorFil::ExportArticleList(ppFileSpec& file) {
  // Written beside the file and renamed over it once flushed, so a failed write (disk full, power
  // cut) leaves the previous list as it was rather than a file cut to nothing.
  ppFileSpec open;
  WriteFileSafely(file, open, [this, &open] {
    char* b = scratch_;
    for (int32_t i = 0; i < GetRecordCount(); ++i) {
      ReadRecordAt(i, b);
      const int32_t priceId = Long(b, kPriceId);
      zelvDatabase* db = BufferRefs(b).db;
      if (priceId == 0 || db == nullptr) continue;
      CalculationCatalogViews::Views& views = views_.For(*db);
      // A price record that is gone has no article number to write.
      if (!CalculationCatalogViews::Read(*views.prices, priceId)) continue;
      WriteValueAsText(open, ppParameter(views.orderNumber.Text(views.prices->GetRecordBuffer())), false);
      const DecimalNumber pieces = Quantity(b, kPieces);
      WriteValueAsText(
          open,
          pieces.IsMaxValue() ? ppParameter::FromDecimalNumber(pieces) : ppParameter(ArticleQuantity(pieces)),
          true);
    }
  });
}

// ---- the elements' calculation list ----------------------------------------------------------

void zelvproCalculatorFil::ClearBuffer() {
  ClearRecordBuffer(nullptr);
  BufferRefs(nullptr) = {};
}

void zelvproCalculatorFil::FinishLine(const LineRefs& refs) {
  BufferRefs(nullptr) = refs;
  BuildLineTexts(nullptr);
  ComputeTotals(record_);
}

void zelvproCalculatorFil::AddLine(const LineRefs& refs) {
  BufferRefs(nullptr) = refs;
  PriceUnit(nullptr);
}

void zelvproCalculatorFil::ElementGone(zelvproElement* element) {
  if (element == nullptr) return;
  // Most elements that end own no line (their lines went at a rebuild): nothing to walk.
  if (refs_.Owns(element)) index_.ForgetOwner(element);
  refs_.ForgetElement(element);
  ForgetLastListsOf(element);
  if (const auto placed = unitPlace_.find(element); placed != unitPlace_.end()) {
    unitOrder_[size_t(placed->second)] = nullptr;
    unitPlace_.erase(placed);
  }
  for (auto& [buffer, refs] : bufferRefs_) {
    if (refs.element == element) refs.element = nullptr;
  }
}

void zelvproCalculatorFil::ShowLastLine() {
  if (showLastLine_) showLastLine_();
}
