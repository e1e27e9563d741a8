// The colour task started from a colour item of the element palette on the headless desktop: which
// units a release paints, Undo and Redo of each unit's own colour, the catalogue's last used colours
// per colour group, and the cursor while dragging. Beside it the element panel's writes (a finish in
// its Colors tab, a width in its Element tab), property writes on the same history, seen in the
// plan's price list and in the views' repaints.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "PaletteTestSupport.h"
#include "calculation/zelvproCalculatorFil.h"
#include "canvas/tasks/zelvproColorTask.h"
#include "database/ppDatafile.h"
#include "elements/topview/CatalogReads.h"
#include "elements/topview/ScratchRecord.h"
#include "elements/units/zelvproAccessory.h"
#include "framework/ppCursorTable.h"
#include "framework/ppPropertySelectorQuery.h"
#include "platform/ResourceRegistry.h"

namespace {

using eltest::Rect;

class ColorTaskTest : public palettetest::PaletteTest {
 protected:
  void SetUp() override {
    PaletteTest::SetUp();
    MakeWindowShowingGroup();
    a_ = PlaceUnit("B30", 100, 100);
    b_ = PlaceUnit("B40", 300, 100);
    c_ = PlaceUnit("B60", 500, 100);
    ASSERT_TRUE(a_ && b_ && c_);
    linen_ = palettetest::RecordNamed(db_->ColorCatalogFile(), "name", "Linen");
    plat::HeadlessDriver::RunUntilIdle();
  }
  static int32_t ColourOf(zelvproElement* unit) { return unit->GetColorRecordIdClamped(unit->extraA); }
  // The window pixel at the middle of a unit.
  plat::POINT Over(zelvproElement* unit) const {
    plat::RECT r{};
    unit->NewFrameRegion()->GetBounds(&r);
    return plat::POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  zelvproColorTask* Posted() const { return dynamic_cast<zelvproColorTask*>(canvas_->DoneTop()); }

  zelvproElement *a_ = nullptr, *b_ = nullptr, *c_ = nullptr;
  int32_t linen_ = 0;
};

TEST_F(ColorTaskTest, AReleasePaintsTheUnitTheSelectionOrEveryUnlockedUnit) {
  struct Case {
    const char* name;
    std::set<int> selected;  // 0 a, 1 b, 2 c
    int target;              // -1: empty plan
    bool lockC;
    std::set<int> painted;
  };
  const Case cases[] = {
      {"unselected unit", {1}, 0, false, {0}},
      {"selected unit", {0, 1}, 1, false, {0, 1}},
      {"empty plan with a selection", {2}, -1, false, {2}},
      {"empty plan without selection", {}, -1, true, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zelvproElement* units[] = {a_, b_, c_};
    for (zelvproElement* u : units) {
      u->ApplyColorRecord(added_.snow, db_, -1);
      u->Deselect(false);
      u->UnlockTree();
    }
    std::map<zelvproElement*, int32_t> before;
    for (zelvproElement* u : units) before[u] = ColourOf(u);
    ASSERT_NE(before[a_], added_.graphite);
    for (int i : c.selected) units[i]->Select(false);
    if (c.lockC) c_->LockTree();
    const plat::POINT to = c.target >= 0 ? Over(units[c.target]) : plat::POINT{900, 380};
    Drag(palettetest::kGraphite, to);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(ColourOf(units[i]), c.painted.count(i) ? added_.graphite : before[units[i]]) << i;
    ASSERT_NE(Posted(), nullptr);
    EXPECT_EQ(Posted()->Units().size(), c.painted.size());
  }
}

TEST_F(ColorTaskTest, UndoGivesEachUnitItsOwnColourAndRedoPaintsAgain) {
  a_->ApplyColorRecord(added_.snow, db_, -1);
  b_->ApplyColorRecord(linen_, db_, -1);
  ASSERT_EQ(ColourOf(a_), added_.snow);
  ASSERT_EQ(ColourOf(b_), linen_);
  // The third without a colour record of its own, as a hob is placed: its Undo gives it none again.
  c_->colorRecordId = 0;
  const int32_t modified = canvasHost_.modified;
  Drag(palettetest::kGraphite, plat::POINT{900, 380});
  ASSERT_NE(Posted(), nullptr);
  EXPECT_EQ(ColourOf(a_), added_.graphite);
  EXPECT_EQ(ColourOf(b_), added_.graphite);
  EXPECT_EQ(c_->colorRecordId, added_.graphite);
  EXPECT_GT(canvasHost_.modified, modified);

  canvas_->Undo();
  EXPECT_EQ(ColourOf(a_), added_.snow);
  EXPECT_EQ(ColourOf(b_), linen_);
  EXPECT_EQ(c_->colorRecordId, 0) << "the unit placed without a colour record";
  EXPECT_TRUE(canvas_->RedoTop() != nullptr && canvas_->RedoTop()->IsUndone());
  canvas_->Redo();
  EXPECT_EQ(ColourOf(a_), added_.graphite);
  EXPECT_EQ(ColourOf(b_), added_.graphite);
}

TEST_F(ColorTaskTest, AUnitDestroyedAfterItWasPaintedTakesThePaintingOffTheHistory) {
  Drag(palettetest::kGraphite, Over(a_));
  ppTask* painting = Posted();
  ASSERT_NE(painting, nullptr);
  a_->DetachFromSupervisor();  // as a replaced plan destroys its units
  delete a_;
  a_ = nullptr;
  EXPECT_FALSE(canvas_->Holds(painting));
  canvas_->Undo();  // ASan reports a painting that reached the freed unit
  canvas_->Redo();
}

TEST_F(ColorTaskTest, TheCatalogueRecordsTheColourOnlyForColourGroupsItHas) {
  // A plain element of the catalogue names no colour group of it: its bit is beyond them.
  auto* plain = new zelvproElement(0, canvas_.get(), Rect(700, 200, 760, 260), db_, 0, 0);
  plain->Select(false);
  const int32_t groups = CatalogReads::ColourCodeCount(*db_);
  ASSERT_GT(groups, 0);
  ASSERT_LT(groups, 32);
  Drag(palettetest::kGraphite, plat::POINT{900, 380});
  ASSERT_NE(Posted(), nullptr);
  EXPECT_NE(Posted()->Mask() & int32_t(0x80000000u), 0);
  for (int32_t group = groups + 1; group <= 32; ++group) EXPECT_EQ(db_->LastGroupColor(group), 0) << group;
  EXPECT_EQ(plain->GetColorRecordId(0), added_.graphite);
}

TEST_F(ColorTaskTest, AReleaseThatPaintsNothingLeavesNoUndoEntry) {
  for (zelvproElement* u : {a_, b_, c_}) u->LockTree();
  const int32_t modified = canvasHost_.modified;
  Drag(palettetest::kGraphite, plat::POINT{900, 380});
  EXPECT_EQ(canvas_->DoneTop(), nullptr);
  EXPECT_EQ(canvasHost_.modified, modified);
}

// The table as the application fills it: seven system cursors, then the program's cursor resources
// from 139 on, so that resource 139 sits at index 7.
TEST_F(ColorTaskTest, TheCursorIs139WhileDragging) {
  ppCursorTable table(plat::IDC_ARROW);
  for (int32_t i = 0; i < 7; ++i) table.Add(nullptr, plat::IDC_ARROW);
  for (int32_t id = 139; id <= 146; ++id) table.Add(plat::ProgramInstance(), id);
  const int32_t paint = table.FindResource(zelvproColorTask::kCursorResource);
  ASSERT_EQ(paint, 7);
  ASSERT_NE(table.At(paint)->Handle(), nullptr) << "the program's resources lack the paint cursor";
  ppCursorTable::SetGlobal(&table);
  const plat::POINT from = CellCentre(palettetest::kSnow);
  Down(from);
  plat::LayerClock::Advance(1000);
  MoveTo(plat::POINT{400, 200});
  EXPECT_EQ(plat::Desktop::CurrentCursor(), table.At(paint)->Handle());
  EXPECT_NE(plat::Desktop::CurrentCursor(), table.At(0)->Handle());
  Up(plat::POINT{400, 200});
  ppCursorTable::SetGlobal(nullptr);
}

// The same plan with its price list.
class ColoursTabLinesTest : public ColorTaskTest {
 protected:
  using HobLines = std::vector<std::pair<double, std::string>>;
  // Two hobs on one Graphite line, and on two lines once one shows Midnight.
  const HobLines together{{2.0, "Graphite"}}, split{{1.0, "Graphite"}, {1.0, "Midnight"}};

  void SetUp() override {
    ColorTaskTest::SetUp();
    Vcon_HandleManager::MemNew(&blob_, 0);
    list_ = std::make_unique<zelvproCalculatorFil>(*db_, blob_);
    iCalculationList::Install(list_.get());
    hob_ = palettetest::RecordNamed(db_->UnitFile(), "number1", "VH-AHB60");
    midnight_ = palettetest::RecordNamed(db_->ColorCatalogFile(), "name", "Midnight");
    for (int32_t i = 0; i < 32 && handleGroup_ == 0; ++i)
      if (const int32_t code = CatalogReads::ColourCodeAt(*db_, i);
          code != 0 && ScratchRecord(db_->ColorCodeFile(), code).Wide("tname") == u"Handle")
        handleGroup_ = i + 1;
  }
  void TearDown() override {
    // The history's last write closes its selection's edit batch: the chain goes with the next idle.
    canvas_->Clear();
    plat::HeadlessDriver::RunUntilIdle();
    canvas_.reset();  // the units leave the list while it is the installed one
    iCalculationList::Install(nullptr);
    list_.reset();
    MemDispose(blob_);
    ColorTaskTest::TearDown();
  }

  // A hob in a base unit 60 placed at (x, 250) pixels, put in as a drop on the unit puts it.
  zelvproElement* PlaceHob(int32_t x) {
    zelvproElement* base = PlaceUnit("B60", x, 250);
    auto* hob = dynamic_cast<zelvproAccessory*>(
        db_->TopViewFile().CreateElement(palettetest::RecordNamed(db_->TopViewFile(), "Name", "AHB60"),
                                         eltest::Rect(x, 250, x + 60, 310), nullptr));
    if (base == nullptr || hob == nullptr) return nullptr;
    hob->PlaceIn(*base, nullptr);
    base->AttachAccessory(hob);
    hob->RebuildGeometry();
    hobs_.push_back(hob);
    return hob;
  }
  static zelvproElement* HostOf(zelvproElement* hob) {
    return dynamic_cast<zelvproElement*>(hob->GetSupervisor());
  }
  // Two hobs in base units 60 standing side by side, the right unit linked to the left at their sides
  // as its drop links it: (left hob, right hob), null when not made.
  std::pair<zelvproElement*, zelvproElement*> PlaceHobsSideBySide() {
    zelvproElement* left = PlaceHob(100);
    if (left == nullptr) return {};
    plat::RECT unit{};
    HostOf(left)->NewFrameRegion()->GetBounds(&unit);
    zelvproElement* right = PlaceHob(100 + unit.right - unit.left);
    if (right == nullptr) return {};
    HostOf(right)->Resnap();
    return {left, right};
  }
  void SelectOnly(const std::vector<zelvproElement*>& selected) {
    for (zelvproElement* unit : PlanUnits()) unit->Deselect(false);
    for (zelvproElement* hob : hobs_) hob->Deselect(false);
    for (zelvproElement* unit : selected) unit->Select(false);
  }
  // The finish `colour` pulled from the element palette's strip onto `to` (window pixels), as a
  // colour item of the strip starts its task.
  void DragFinish(int32_t colour, plat::POINT to) {
    const plat::POINT from = CellCentre(palettetest::kGraphite);
    factory_.StartWithElement(factory_.NewColorTask(colour, db_, canvas_.get()), from.x, from.y, nullptr);
    plat::LayerClock::Advance(1000);
    MoveTo(plat::POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
    MoveTo(to);
    Up(to);
  }
  // Writes `value` to `property` in the element panel of `selected`: the panel's target is the
  // selection chain the plan's update shows the panel of, and the value is written as its fields and
  // selectors write.
  void WriteInPanel(const std::vector<zelvproElement*>& selected, const char* property,
                    const ppParameter& value) {
    SelectOnly(selected);
    qxViewHolder* chain = canvas_->CollectSelection(nullptr, false);
    ASSERT_NE(chain, nullptr);
    chain->Activate();
    ASSERT_EQ(chain->CountChain(), int32_t(selected.size()));
    ppPropertySelectorQuery field(chain, property, nullptr, "", "", "", "");
    ASSERT_NE(field.Binding().Index(), iProperty::kNoProperty);
    field.SetValue(value, true);
    plat::HeadlessDriver::RunUntilIdle();
  }
  // Picks `colour` in the Colors tab's handle row for `selected`.
  void ChooseHandle(const std::vector<zelvproElement*>& selected, int32_t colour) {
    WriteInPanel(selected, ("Color" + std::to_string(handleGroup_)).c_str(),
                 ppDatafile::DbIdValue(colour, db_->Identifier()));
  }
  // The hob lines of the list the plan makes, built as the plan builds it: the pieces of each and the
  // finish its handle row names ("Handle: 104 Graphite" names Graphite), in order.
  HobLines Hobs() {
    list_->BeginAccess();
    list_->ResetElementLines();
    for (zelvproElement* unit : PlanUnits()) unit->AddToCalculation();
    list_->SortLinesForTags();
    list_->BuildLines();
    const RecordField type(*list_, "type"), unit(*list_, "unitID"), pieces(*list_, "pcs"),
        options(*list_, "tOptions");
    HobLines out;
    for (int32_t i = 0; i < list_->GetRecordCount(); ++i) {
      list_->ReadRecordAt(i, nullptr);
      list_->BuildLineTexts(nullptr);
      const char* b = list_->GetRecordBuffer();
      if (type.Long(b) != zelvproCalculatorFil::kCalculationItem || unit.Long(b) != hob_) continue;
      const std::string text = options.WideText(b).Narrow().c_str();
      const size_t at = text.find("Handle: ");
      const std::string handle = at == std::string::npos ? "" : text.substr(at, text.find('\r', at) - at);
      out.emplace_back(pieces.Quantity(b).ToDouble(), handle.substr(handle.rfind(' ') + 1));
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  Handle blob_ = nullptr;
  std::unique_ptr<zelvproCalculatorFil> list_;
  int32_t hob_ = 0, midnight_ = 0, handleGroup_ = 0;
  std::vector<zelvproElement*> hobs_;  // the plan's
};

// Hobs are placed without a colour record of their own and share one line. A handle chosen on one in
// the Colors tab gives it its front's record, a key of its line, so it takes a line of its own; Undo
// gives it no record again and the hobs one line, Redo splits them again. The same holds for a handle
// chosen for a selection of two, beside a third hob.
TEST_F(ColoursTabLinesTest, AHandleChosenOnOneHobSplitsItsLineAndUndoJoinsItAgain) {
  ASSERT_NE(hob_, 0);
  ASSERT_NE(midnight_, 0);
  ASSERT_NE(handleGroup_, 0);
  zelvproElement* first = PlaceHob(100);
  zelvproElement* second = PlaceHob(300);
  ASSERT_TRUE(first && second);
  ASSERT_EQ(first->colorRecordId, 0);
  ASSERT_EQ(second->colorRecordId, 0);
  ASSERT_EQ(Hobs(), together);

  ChooseHandle({second}, midnight_);
  EXPECT_EQ(Hobs(), split) << "chosen";
  canvas_->Undo();
  EXPECT_EQ(second->colorRecordId, 0);
  EXPECT_EQ(Hobs(), together) << "undone";
  canvas_->Redo();
  EXPECT_EQ(Hobs(), split) << "redone";
  canvas_->Undo();
  EXPECT_EQ(Hobs(), together) << "undone after the redo";

  zelvproElement* third = PlaceHob(500);
  ASSERT_NE(third, nullptr);
  ASSERT_EQ(Hobs(), (HobLines{{3.0, "Graphite"}}));
  ChooseHandle({first, second}, midnight_);
  EXPECT_EQ(Hobs(), (HobLines{{1.0, "Graphite"}, {2.0, "Midnight"}})) << "chosen for two";
  canvas_->Undo();
  EXPECT_EQ(Hobs(), (HobLines{{3.0, "Graphite"}})) << "undone for two";
  canvas_->Redo();
  EXPECT_EQ(Hobs(), (HobLines{{1.0, "Graphite"}, {2.0, "Midnight"}})) << "redone for two";
}

// In the 3D view a handle chosen in the Colors tab shows at once, as a paint there does: the choice,
// its Undo and its Redo each repaint the 3D pane, with the part colours of what was written marked to
// be renewed as it draws. The same holds for a hob in its unit and for the unit itself.
TEST_F(ColoursTabLinesTest, AHandleChosenInThe3DViewRepaintsThePaneForTheChoiceItsUndoAndItsRedo) {
  ASSERT_NE(midnight_, 0);
  ASSERT_NE(handleGroup_, 0);
  zelvproElement* hob = PlaceHob(100);
  ASSERT_NE(hob, nullptr);
  auto* base = dynamic_cast<zelvproElement*>(hob->GetSupervisor());  // the unit the hob lies in
  ASSERT_NE(base, nullptr);
  canvasHost_.viewId = iElementHost::k3DView;
  for (zelvproElement* written : {hob, base}) {
    SCOPED_TRACE(written == hob ? "the hob" : "its unit");
    int32_t repaints = scene_.invalidations;
    ChooseHandle({written}, midnight_);
    EXPECT_GT(scene_.invalidations, repaints) << "chosen";
    EXPECT_EQ(written->needsRedraw, 1) << "chosen";
    repaints = scene_.invalidations;
    written->needsRedraw = 0;
    canvas_->Undo();
    EXPECT_GT(scene_.invalidations, repaints) << "undone";
    EXPECT_EQ(written->needsRedraw, 1) << "undone";
    repaints = scene_.invalidations;
    written->needsRedraw = 0;
    canvas_->Redo();
    EXPECT_GT(scene_.invalidations, repaints) << "redone";
    EXPECT_EQ(written->needsRedraw, 1) << "redone";
  }
  canvasHost_.viewId = iElementHost::kPlanViewC;
}

// A width typed in the element panel is drawn in whichever view shows, as a colour chosen there is.
// In the 3D view the write, its Undo and its Redo each repaint the pane at once, the worktop's body at
// the width then; so for the worktop alone and for a selection the panel writes through to each
// unit. The Undo of a selection's write gives each worktop its own width back, whichever unit the
// panel shows (another worktop, a base unit not made to measure), and the Redo the typed one again.
// In the plan view the plan repaints the worktop and the 3D pane is left alone.
TEST_F(ColoursTabLinesTest, AWidthTypedInThe3DViewRepaintsThePaneForTheWriteItsUndoAndItsRedo) {
  zelvproElement* worktop = PlaceUnit("WT", 100, 250);  // the custom worktop, 1000 mm wide
  zelvproElement* narrow = PlaceUnit("WT", 100, 400);
  ASSERT_TRUE(worktop && narrow);
  narrow->SetValueByName("XDim", ppParameter(Vcon::WString(u"800")), true);
  const std::map<zelvproElement*, float> own{{worktop, 1000.0f}, {narrow, 800.0f}};  // millimetres
  const auto width = [](zelvproElement* unit) { return 2 * unit->GetBounds(0, 0xC0).half.x; };
  for (const auto& [unit, millimetres] : own) ASSERT_NEAR(width(unit), millimetres, 0.5f);
  const ppParameter typed(Vcon::WString(u"600"));
  // Clicked last of what is selected with it: the worktop (the panel shows its Width), and the base
  // unit 30 before the narrow worktop.
  worktop->lastClickTime = a_->lastClickTime + 1;
  narrow->lastClickTime = a_->lastClickTime - 1;
  canvasHost_.viewId = iElementHost::k3DView;
  const std::pair<const char*, std::vector<zelvproElement*>> selections[] = {
      {"the worktop", {worktop}},
      {"the worktop and a unit", {a_, worktop}},
      {"two worktops", {narrow, worktop}},
      {"a worktop and the unit shown", {narrow, a_}}};
  for (const auto& [name, chosen] : selections) {
    SCOPED_TRACE(name);
    const std::vector<zelvproElement*>& selection = chosen;
    const auto expectRepainted = [&](const char* step, bool typedWidth, const std::function<void()>& edit) {
      const int32_t repaints = scene_.invalidations;
      edit();
      EXPECT_GT(scene_.invalidations, repaints) << step;
      for (const auto& [unit, millimetres] : own)
        if (std::count(selection.begin(), selection.end(), unit) != 0)
          EXPECT_NEAR(width(unit), typedWidth ? 600.0f : millimetres, 0.5f) << step;
    };
    expectRepainted("typed", true, [&] { WriteInPanel(selection, "XDim", typed); });
    expectRepainted("undone", false, [&] { canvas_->Undo(); });
    expectRepainted("redone", true, [&] { canvas_->Redo(); });
    canvas_->Undo();
  }
  canvasHost_.viewId = iElementHost::kPlanViewC;
  const int32_t repaints = scene_.invalidations;
  canvasHost_.editorRegions.clear();
  WriteInPanel({worktop}, "XDim", typed);
  EXPECT_NEAR(width(worktop), 600.0f, 0.5f);
  EXPECT_FALSE(canvasHost_.editorRegions.empty()) << "the plan repainted";
  EXPECT_EQ(scene_.invalidations, repaints) << "the 3D pane left alone";
}

// A base unit's Delete unlinks it from its neighbour, and each unit then gives its parts its finishes
// again: from then on both hobs hold the colour record of the front, a group no part of a hob takes,
// so that record no longer tells their finishes apart. After the right unit's Delete and Undo, and
// after Delete, Undo, Redo, Undo, the Midnight finish dropped on that unit still gives its hob a line
// of its own naming Midnight beside the other's Graphite, a handle chosen on that hob in its Colors
// tab moves it between the lines, and taking all of it back joins the hobs again.
TEST_F(ColoursTabLinesTest, AfterItsUnitsDeleteAndUndoAHobsLineFollowsItsFinish) {
  ASSERT_NE(midnight_, 0);
  ASSERT_NE(handleGroup_, 0);
  const auto [left, right] = PlaceHobsSideBySide();
  ASSERT_TRUE(left && right);
  zelvproElement* host = HostOf(right);
  ASSERT_EQ(Hobs(), together);
  for (const bool redone : {false, true}) {
    SCOPED_TRACE(redone ? "Delete, Undo, Redo, Undo" : "Delete, Undo");
    SelectOnly({host});
    canvas_->DoCommand(zelvproCanvas::kDelete, 0);
    EXPECT_EQ(Hobs(), (HobLines{{1.0, "Graphite"}})) << "deleted";
    canvas_->Undo();
    if (redone) {
      canvas_->Redo();
      EXPECT_EQ(Hobs(), (HobLines{{1.0, "Graphite"}})) << "redone";
      canvas_->Undo();
    }
    ASSERT_EQ(HostOf(right), host);
    EXPECT_EQ(Hobs(), together) << "undone";

    SelectOnly({});
    DragFinish(midnight_, Over(host));
    EXPECT_EQ(right->GetColorRecordId(handleGroup_), midnight_);
    EXPECT_EQ(left->GetColorRecordId(handleGroup_), added_.graphite);
    EXPECT_EQ(Hobs(), split) << "Midnight on the unit";
    ChooseHandle({right}, added_.graphite);
    EXPECT_EQ(Hobs(), together) << "Graphite chosen on the hob";
    ChooseHandle({right}, midnight_);
    EXPECT_EQ(Hobs(), split) << "Midnight chosen on the hob";
    for (int32_t step = 0; step < 3; ++step) canvas_->Undo();
    EXPECT_EQ(right->GetColorRecordId(handleGroup_), added_.graphite);
    EXPECT_EQ(Hobs(), together) << "all taken back";
  }
}

// A handle chosen in the Colors tab of the base unit 60 itself reaches its hob: the hob's line follows
// the choice, its Undo (which gives the hob its own colour record back too) and its Redo, on hobs as
// they were placed and after the unit's Delete and Undo.
TEST_F(ColoursTabLinesTest, AHandleChosenForTheBaseUnitGivesItsHobTheLineOfItsFinish) {
  ASSERT_NE(midnight_, 0);
  ASSERT_NE(handleGroup_, 0);
  const auto [left, right] = PlaceHobsSideBySide();
  ASSERT_TRUE(left && right);
  zelvproElement* host = HostOf(right);
  for (const bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "after the unit's Delete and Undo" : "as placed");
    if (deleted) {
      SelectOnly({host});
      canvas_->DoCommand(zelvproCanvas::kDelete, 0);
      canvas_->Undo();
      ASSERT_EQ(HostOf(right), host);
    }
    ASSERT_EQ(Hobs(), together);
    ChooseHandle({host}, midnight_);
    EXPECT_EQ(right->GetColorRecordId(handleGroup_), midnight_) << "chosen";
    EXPECT_EQ(Hobs(), split) << "chosen";
    canvas_->Undo();
    EXPECT_EQ(Hobs(), together) << "undone";
    canvas_->Redo();
    EXPECT_EQ(Hobs(), split) << "redone";
    canvas_->Undo();
    EXPECT_EQ(Hobs(), together) << "undone after the redo";
  }
}

}  // namespace
