// How the demo kitchen's set lines are kept from one rebuild to the next: the list is the plan's
// alone, whatever order the lines stood in before; no two lines share an id; units made where ended
// ones stood take none of their lines; and a plan whose every set was typed differently is built with
// work in proportion to its size. Two Wall units 40 form a Wall unit set 2 x 40.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "DemoCalculationTest.h"

namespace {

class SetLineUpkeepTest : public demotest::DemoCalculationTest {
 protected:
  void SetUp() override {
    DemoCalculationTest::SetUp();
    set_ = UnitId("VH-WS80");
    w40_ = UnitId("VH-W40");
  }
  void TearDown() override {
    out_.clear();
    DemoCalculationTest::TearDown();
  }

  zelvproTopViewElement& PlaceNumbered(const char* name, int32_t number) {
    zelvproTopViewElement& unit = Place(name);
    unit.enumNumber = number;
    return unit;
  }
  // `unit` deleted: out of the plan (its lines lose it) and held for the Undo, which PutBack does: the
  // held units come back at the plan's end, in the order they went.
  void TakeOut(zelvproTopViewElement& unit) {
    for (auto it = placed_.begin(); it != placed_.end(); ++it)
      if (it->get() == &unit) {
        unit.RemoveFromCalculation();
        out_.push_back(std::move(*it));
        placed_.erase(it);
        return;
      }
    ADD_FAILURE() << "the unit is not in the plan";
  }
  void PutBack() {
    for (auto& unit : out_) {
      placed_.push_back(std::move(unit));
      placed_.back()->AddToCalculation();
    }
    out_.clear();
  }
  // The set line showing `text` (the catalogue's when empty); -1 when none does.
  int32_t SetLineShowing(const std::string& text) {
    calc_->BeginAccess();
    for (int32_t i = 0; i < calc_->GetRecordCount(); ++i) {
      calc_->ReadRecordAt(i, nullptr);
      const char* b = calc_->GetRecordBuffer();
      if (RecordField(*calc_, "unitID").Long(b) != set_) continue;
      const std::string shown = Vcon::Utf8FromUtf16(RecordField(*calc_, "ttext").WideText(b));
      if (text.empty() ? shown.rfind("Wall unit set", 0) == 0 : shown == text) return i;
    }
    return -1;
  }
  // What the line panel's Text field does: the text written on line `line`, the list built again.
  void TypeText(int32_t line, const char16_t* text) {
    ASSERT_GE(line, 0);
    calc_->BeginAccess();
    calc_->GoToItem(line);
    calc_->SetValue(calc_->IndexOf("ttext"), ppParameter(Vcon::WString(text)));
    Lines();
  }

  // One line of the list as the user reads it: its type, unit, text and total.
  using Shown = std::tuple<int32_t, int32_t, std::string, double>;
  std::vector<Shown> ListShown() {
    std::vector<Shown> lines;
    calc_->BeginAccess();
    for (int32_t i = 0; i < calc_->GetRecordCount(); ++i) {
      calc_->ReadRecordAt(i, nullptr);
      calc_->BuildLineTexts(nullptr);
      const char* b = calc_->GetRecordBuffer();
      const int32_t type = RecordField(*calc_, "type").Long(b);
      if (type == Calc::kEmptyLine || type == Calc::kNoteLine) continue;
      lines.emplace_back(type, RecordField(*calc_, "unitID").Long(b),
                         Vcon::Utf8FromUtf16(RecordField(*calc_, "ttext").WideText(b)),
                         ppMoney::FromRaw(RecordField(*calc_, "total").MoneyRaw(b)).ToDouble());
    }
    return lines;
  }
  // The texts of the set lines, in list order.
  std::vector<std::string> SetTexts() {
    std::vector<std::string> texts;
    for (const auto& [type, unit, text, total] : ListShown())
      if (type == Calc::kCalculationItem && unit == set_) texts.push_back(text);
    return texts;
  }
  // The ids of the lines of catalogue unit `unit`, in list order (0: a line without one).
  std::vector<int32_t> IdsOf(int32_t unit) {
    std::vector<int32_t> ids;
    calc_->BeginAccess();
    for (int32_t i = 0; i < calc_->GetRecordCount(); ++i) {
      calc_->ReadRecordAt(i, nullptr);
      const char* b = calc_->GetRecordBuffer();
      if (RecordField(*calc_, "unitID").Long(b) == unit) ids.push_back(RecordField(*calc_, "id").Long(b));
    }
    return ids;
  }
  // How many lines carry each id (lines without one left out).
  std::map<int32_t, int32_t> LinesById() {
    std::map<int32_t, int32_t> count;
    calc_->BeginAccess();
    for (int32_t i = 0; i < calc_->GetRecordCount(); ++i) {
      calc_->ReadRecordAt(i, nullptr);
      if (const int32_t id = RecordField(*calc_, "id").Long(calc_->GetRecordBuffer()); id != 0) ++count[id];
    }
    return count;
  }
  // The plan's lines as a save keeps them, and the plan made anew from `units` (top-view name and
  // number, in the plan's order) as an open makes it, its list holding what the save kept.
  void SaveAndReopen(const std::vector<std::pair<const char*, int32_t>>& units) {
    Handle kept = nullptr;
    Vcon_HandleManager::MemNew(&kept, 0);
    calc_->PackUserLines(kept);
    placed_.clear();
    calc_->DeleteAllLines();
    for (const auto& [name, number] : units) PlaceNumbered(name, number);
    calc_->DeleteAllLines();  // the load builds no lines; the window's first rebuild does
    calc_->AppendUserLines(kept);
    MemDispose(kept);
  }
  // Lines read by the whole list's build alone, the units' own lines added before it as the plan
  // rebuild adds them.
  int64_t ReadsOfTheBuild() {
    calc_->BeginAccess();
    calc_->ResetElementLines();
    for (const auto& unit : placed_) unit->AddToCalculation();
    calc_->SortLinesForTags();
    const int64_t before = calc_->LinesRead();
    calc_->BuildLines();
    return calc_->LinesRead() - before;
  }

  int32_t set_ = 0, w40_ = 0;
  std::vector<std::unique_ptr<zelvproTopViewElement>> out_;
};

// Two sets typed on, A and B, each lose a unit for good; what is left of them forms one set, which
// shows the edits of its unit first in the plan. Deletes undone leave the units' lines standing in one
// order and the units in the plan in the other: the list is the one the same plan gives built from
// nothing, and saved and opened.
TEST_F(SetLineUpkeepTest, TheSameUnitsGiveTheSameListWhateverOrderTheirLinesStoodIn) {
  zelvproTopViewElement& a1 = PlaceNumbered("W40", 1);
  zelvproTopViewElement& a2 = PlaceNumbered("W40", 2);
  Lines();
  TypeText(SetLineShowing(""), u"A");
  zelvproTopViewElement& b1 = PlaceNumbered("W40", 3);
  zelvproTopViewElement& b2 = PlaceNumbered("W40", 4);
  Lines();
  TypeText(SetLineShowing(""), u"B");
  ASSERT_GE(SetLineShowing("A"), 0);
  ASSERT_GE(SetLineShowing("B"), 0);

  // A's and B's second units deleted for good, and B's first held for its Undo: A's unit stands alone
  // on a line of its own.
  TakeOut(a2);
  TakeOut(b2);
  out_.clear();
  TakeOut(b1);
  Lines();
  ASSERT_TRUE(SetTexts().empty());
  // B's unit back, then A's deleted and undone before the list is built again: B's unit comes first in
  // the plan now, while A's line stands before the line B's unit added.
  PutBack();
  TakeOut(a1);
  PutBack();
  Lines();
  EXPECT_EQ(SetTexts(), std::vector<std::string>{"B"})
      << "the set shows the edits of its unit not first in the plan";
  const std::vector<Shown> built = ListShown();
  Lines();
  EXPECT_EQ(ListShown(), built) << "built again";
  calc_->DeleteAllLines();
  Lines();
  EXPECT_EQ(ListShown(), built) << "built from nothing";
  SaveAndReopen({{"W40", 3}, {"W40", 1}});
  Lines();
  EXPECT_EQ(ListShown(), built) << "saved and opened";
}

// Three Wall units 40 without numbers: the two placed last form a set, the first stands alone. The
// two deleted and undone come back at the plan's end and form the set again, the two last in the
// plan still, and the unit left alone now is the one the set's line listed first in the build before.
// Its own line takes nothing of that line: no two lines share an id, and the set keeps its line.
TEST_F(SetLineUpkeepTest, AUnitLeftOutOfTheSetWhoseLineListedItFirstTakesNoneOfThatLinesId) {
  zelvproTopViewElement& first = Place("W40");
  zelvproTopViewElement& second = Place("W40");
  Place("W40");
  Lines();
  const std::vector<int32_t> setLine = IdsOf(set_);
  ASSERT_EQ(setLine.size(), 1u);
  ASSERT_NE(setLine.front(), 0);
  ASSERT_EQ(IdsOf(w40_).size(), 1u);
  const std::vector<Shown> before = ListShown();

  TakeOut(first);
  TakeOut(second);
  PutBack();
  Lines();
  EXPECT_EQ(ListShown(), before) << "a set and a unit alone, as before";
  EXPECT_EQ(IdsOf(set_), setLine) << "the set's line is another";
  for (const auto& [id, lines] : LinesById()) EXPECT_EQ(lines, 1) << "lines sharing id " << id;
  Lines();
  EXPECT_EQ(IdsOf(set_), setLine) << "built again";
  for (const auto& [id, lines] : LinesById()) EXPECT_EQ(lines, 1) << "built again, lines sharing id " << id;
}

// A unit that ends while the list is rebuilt, and a new unit made at the address it had: the lines of
// the build before are kept for their units, and the new unit is another. Two Wall units 40 form a
// set; during the next rebuild both end and two new ones painted Midnight are made where they stood:
// the new units' set takes a line of its own, not the line of the set whose units ended.
TEST_F(SetLineUpkeepTest, NewUnitsMadeWhereEndedOnesStoodTakeNoneOfTheirLines) {
  // Room for a unit, where one unit after another is made.
  struct Slot {
    alignas(zelvproTopViewElement) std::byte room[sizeof(zelvproTopViewElement)];
    zelvproTopViewElement* unit = nullptr;
    ~Slot() { End(); }
    void End() {
      if (unit != nullptr) unit->~zelvproTopViewElement();
      unit = nullptr;
    }
  };
  const int32_t w40 = RecordWith(db_->TopViewFile(), "Name", "W40");
  ASSERT_NE(w40, 0);
  // A Wall unit 40 made in `slot` as the catalogue's factory makes it.
  const auto make = [&](Slot& slot) -> zelvproTopViewElement& {
    db_->TopViewFile().ReadRecord(w40, nullptr);
    slot.unit = new (slot.room) zelvproTopViewElement(w40, nullptr, plat::RECT{0, 0, 100, 100},
                                                      db_->TopViewFile().GetRecordBuffer(), db_->ShapeFile());
    return *slot.unit;
  };
  // The plan's rebuild with `meanwhile` done after the lines were emptied, before the whole list's build.
  const auto rebuild = [&](const std::function<void()>& meanwhile) {
    calc_->BeginAccess();
    calc_->ResetElementLines();
    meanwhile();
    calc_->SortLinesForTags();
    calc_->BuildLines();
  };
  Slot slots[2];
  for (Slot& slot : slots) make(slot).AddToCalculation();
  rebuild([&] {
    for (Slot& slot : slots) slot.unit->AddToCalculation();
  });
  const std::vector<int32_t> ended = IdsOf(set_);
  ASSERT_EQ(ended.size(), 1u);

  const int32_t midnight = RecordWith(db_->ColorCatalogFile(), "name", "Midnight");
  rebuild([&] {
    for (Slot& slot : slots) slot.End();
    for (Slot& slot : slots) {
      zelvproTopViewElement& unit = make(slot);
      unit.ApplyColorRecord(midnight, db_.get(), -1);
      unit.AddToCalculation();
    }
  });
  const std::vector<int32_t> now = IdsOf(set_);
  ASSERT_EQ(now.size(), 1u) << "the new units form one set";
  EXPECT_NE(now, ended) << "the new units' set took the line of the set whose units ended";
  for (Slot& slot : slots) slot.End();
}

// Every set of one shared line given edits of its own at once, then the plan saved and opened: the
// build that splits the line, the first build after the open and the next find each set its line, with
// work in proportion to the plan (four times the sets, at most about four times the lines read).
TEST_F(SetLineUpkeepTest, EverySetTypedDifferentlyIsBuiltWithWorkInProportionToThePlan) {
  // Lines read by the first build after the open, and by the one after it.
  const auto reads = [&](int32_t sets) {
    placed_.clear();
    calc_->DeleteAllLines();
    std::vector<std::pair<const char*, int32_t>> plan;
    for (int32_t k = 1; k <= 2 * sets; ++k) {
      PlaceNumbered("W40", k);
      plan.emplace_back("W40", k);
    }
    Lines();
    // What typing on each set's line leaves its units holding.
    for (int32_t s = 0; s < sets; ++s) {
      const Vcon::WString text(("Set " + std::to_string(s + 1)).c_str());
      for (int32_t k : {2 * s, 2 * s + 1}) placed_[size_t(k)]->KeepSetEdits(KeptSetEdits{set_, text, {}});
    }
    const int64_t split = ReadsOfTheBuild();
    EXPECT_EQ(int32_t(IdsOf(set_).size()), sets) << "the shared line is not split";
    SaveAndReopen(plan);
    const int64_t opened = ReadsOfTheBuild();
    EXPECT_EQ(int32_t(IdsOf(set_).size()), sets) << "a set lost its own line";
    EXPECT_GE(SetLineShowing("Set " + std::to_string(sets)), 0);
    return std::tuple(split, opened, ReadsOfTheBuild());
  };
  const auto [splitFew, openedFew, againFew] = reads(16);
  const auto [splitMany, openedMany, againMany] = reads(64);
  EXPECT_LE(splitMany, splitFew * 9 / 2) << splitFew << " lines read for 16 sets";
  EXPECT_LE(openedMany, openedFew * 9 / 2) << openedFew << " lines read for 16 sets";
  EXPECT_LE(againMany, againFew * 9 / 2) << againFew << " lines read for 16 sets";
}

}  // namespace
