// Every editing step a user takes on the demo's start plan, in the plan, the 3D view and Room Design, on
// the started program (headless, in this process): done, the plan's changed mark cleared as a save
// clears it, undone through the frame's Edit command (what Ctrl+Z sends), cleared again and redone
// (Ctrl+Shift+Z). Each Undo and each Redo must mark the plan changed, or Exit after a save ends the
// program without a question and the file keeps what the user took back; an Undo or Redo with nothing
// to take back or do again marks nothing. A save after an Undo writes the changed bit into the file's
// flags.
//
// Pixels of the document window's client area unless a name says otherwise; plan millimetres.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "PaletteGroups.h"
#include "PanelFields.h"
#include "PlanUnits.h"
#include "RoomFloorPoint.h"
#include "StartedProgram.h"
#include "canvas/editor/zelvproViewBar.h"
#include "canvas/tasks/PlanFrames.h"
#include "canvas/view3d/zelvpro3DCanvas.h"
#include "catalogue/records/RecordField.h"
#include "catalogue/records/zelvproDocFil.h"
#include "controls/ppConfigPanel.h"
#include "controls/ppConfigurator.h"
#include "controls/ppPopupSelector.h"
#include "elements/base/ElementChildren.h"
#include "elements/base/ElementKinds.h"
#include "elements/base/PlanPixels.h"
#include "elements/base/iElementTaskFactory.h"
#include "elements/base/qxViewHolder.h"
#include "elements/base/zelvproCanvas.h"
#include "elements/base/zelvproTopCanvas.h"
#include "framework/ppMouseTask.h"
#include "framework/ppRegion.h"
#include "framework/ppTask.h"
#include "room/qxNewRoomCanvas.h"
#include "room/qxRoomSegment.h"
#include "room/qxWallElement.h"
#include "room/zelvproWall.h"
#include "room/WallEdge.h"
#include "scene3d/panes/qx3DPicking.h"
#include "scene3d/panes/zelvpro3DPane.h"

namespace {

class UndoMarksPlanTest : public apptest::StartedProgramTest {
 protected:
  zelvproTopCanvas& Plan() const {
    return *dynamic_cast<zelvproTopCanvas*>(app_->DocumentWindow()->TopCanvas());
  }
  qxNewRoomCanvas& Room() const {
    return *dynamic_cast<qxNewRoomCanvas*>(app_->DocumentWindow()->NewRoomCanvas());
  }
  static bool Marked() { return DocumentRecordFile->IsModified(); }
  // What a save does to the mark.
  static void Saved() { DocumentRecordFile->SetModified(false); }

  // One editing step of the table: shown in `view` (a view bar command), done by `act`.
  struct Step {
    const char* what;
    int32_t view;
    std::function<void()> act;
  };
  // The step done, saved, undone, saved and redone; the mark after each. The step must land on the
  // plan's or the room's history, and Undo must take it off again: else the walk proves nothing.
  void Walk(const Step& step) {
    SCOPED_TRACE(step.what);
    if (viewShown_ != step.view) Send(step.view), viewShown_ = step.view;
    const ppTask* plan = Plan().DoneTop();
    const ppTask* room = Room().DoneTop();
    step.act();
    const bool onRoom = Room().DoneTop() != room;
    zelvproCanvas& history = onRoom ? static_cast<zelvproCanvas&>(Room()) : Plan();
    const ppTask* before = onRoom ? room : plan;
    ASSERT_NE(history.DoneTop(), before) << "the step left nothing to undo";
    const bool done = Marked();
    Saved();
    Send(zelvproCanvas::kUndo);
    const bool undone = Marked();
    EXPECT_EQ(history.DoneTop(), before) << "Undo did not take the step back";
    Saved();
    Send(zelvproCanvas::kRedo);
    const bool redone = Marked();
    EXPECT_NE(history.DoneTop(), before) << "Redo did not do the step again";
    EXPECT_TRUE(done) << "the step itself left the plan unmarked";
    EXPECT_TRUE(undone) << "Undo after a save left the plan unmarked";
    EXPECT_TRUE(redone) << "Redo after a save left the plan unmarked";
    std::printf("[ measured ] %-34s on the %s history: marked done %d, undone %d, redone %d\n", step.what,
                onRoom ? "room's" : "plan's", done, undone, redone);
  }
  void WalkAll(const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size() && !HasFatalFailure(); ++i) Walk(steps[i]);
  }

  // ---- The plan views.
  static plat::POINT Middle(zelvproElement& unit) { return apptest::MiddleOf(unit); }
  // `unit` dragged by the middle of its outline to `fx`, `fz` of the way across the room's floor.
  void DragTo(zelvproElement& unit, float fx, float fz) {
    plat::LayerClock::Advance(2000);  // no double click with the press before
    DragInFrame(DocumentPointInFrame(Middle(unit)), DocumentPointInFrame(apptest::RoomFloorPoint(fx, fz)));
    plat::LayerClock::Advance(2000);
  }
  // `act` done with Alt held, which makes a drag copy.
  static void WithAlt(const std::function<void()>& act) {
    plat::Desktop::Key(plat::VK_MENU, true);
    plat::HeadlessDriver::RunUntilIdle();
    act();
    plat::Desktop::Key(plat::VK_MENU, false);
    plat::HeadlessDriver::RunUntilIdle();
  }
  // The unit that the last drop or paste left selected in the plan; null when none or several.
  zelvproElement* SelectedUnit() const {
    zelvproElement* found = nullptr;
    int32_t count = 0;
    ForEachChildElement(Plan(), [&](zelvproElement* e) {
      if (e->IsSelected()) found = e, ++count;
    });
    return count == 1 ? found : nullptr;
  }
  // The accessories standing on the plan's units.
  std::vector<zelvproElement*> Accessories() const {
    std::vector<zelvproElement*> out;
    for (zelvproElement* e : apptest::ElementsUnder(Plan()))
      if (e->kind == ElementKinds::kAccessory) out.push_back(e);
    return out;
  }
  // Midnight, the fifth finish of the palette's finishes group, dragged from the strip onto `at`
  // (the frame's client pixels).
  void DropMidnight(plat::POINT at) {
    zelvproElementPalette* palette = app_->DocumentWindow()->Palette();
    ASSERT_NE(apptest::SelectPaletteGroup(*palette, "Finishes"), nullptr);
    plat::RECT cell{};
    palette->Pane()->Strip()->GetCellRect(4, 0, &cell);
    plat::LayerClock::Advance(2000);
    DragInFrame(DocumentPointInFrame({(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}), at);
  }
  // `unit` turned with the mouse about its middle, the pointer carried down and right: the task the
  // element's turn hook makes (zelvproElement::CreateRotateTask), started where the press would be.
  void TurnWithTheMouse(zelvproElement& unit) {
    auto* chain = new qxViewHolder(&unit, nullptr, true);
    auto* task = dynamic_cast<ppMouseTask*>(iElementTaskFactory::Current().NewRotateTask(
        reinterpret_cast<intptr_t>(chain), reinterpret_cast<intptr_t>(&Plan())));
    ASSERT_NE(task, nullptr);
    DragWithTask(task, Middle(unit), 60, 60);
  }

  // ---- The 3D view.
  zelvpro3DPane& Pane() const {
    return *dynamic_cast<zelvpro3DCanvas*>(app_->DocumentWindow()->Canvas3DView())->Pane();
  }
  // Where the pane shows the middle of `unit`'s front, in the frame's client pixels.
  plat::POINT FrontOf(zelvproElement& unit) const {
    const ppBounds3 box = ppBounds3::Transformed(PlanMatrix(&unit), unit.GetBounds(0, 0x240));
    plat::POINT p = qx3DPicking::ProjectToWindow(Pane(), box.centre + ppVector3(0.0f, 0.0f, box.half.z));
    plat::ClientToScreen(Pane().GetHWND(), &p);
    plat::ScreenToClient(app_->Frame(), &p);
    return p;
  }
  void Drag3D(zelvproElement& unit, int32_t dx) {
    plat::LayerClock::Advance(2000);
    const plat::POINT from = FrontOf(unit);
    DragInFrame(from, {from.x + dx, from.y});
    plat::LayerClock::Advance(2000);
  }

  // ---- Room Design.
  // The straight face across the room's top (running +x), which the openings go into.
  const WallEdge* BackFace() const {
    const WallEdge* back = nullptr;
    for (qxWallElement* w : apptest::WallsUnder(Room())) {
      const WallEdge& edge = w->Edge();
      if (edge.segment != nullptr && !edge.arched && edge.start.z == edge.end.z &&
          edge.end.x > edge.start.x && (back == nullptr || edge.start.z < back->start.z))
        back = &edge;
    }
    return back;
  }
  // A straight wall of the room with nothing standing in it (a wall holding a door or a window is not
  // dragged by its body): the longest; null when none.
  qxRoomSegment* BareWall() const {
    qxRoomSegment* found = nullptr;
    float longest = 0.0f;
    ForEachChildElement(Room(), [&](zelvproElement* e) {
      auto* wall = dynamic_cast<qxRoomSegment*>(e);
      if (wall == nullptr || wall->Subviews().Count() > 0) return;
      const ppVector3 d = wall->End() - wall->Start();
      if (std::hypot(d.x, d.z) > longest) longest = std::hypot(d.x, d.z), found = wall;
    });
    return found;
  }
  // The unit normal of the wall on the plan.
  static ppVector3 Normal(const qxRoomSegment& wall) {
    const ppVector3 d = wall.End() - wall.Start();
    const float length = std::hypot(d.x, d.z);
    return ppVector3(-d.z / length, 0.0f, d.x / length);
  }
  // Pulls `item` of the palette's group `group` to `along` of the back face's length, the pointer
  // 300 mm into the room.
  void DropOnTheBackWall(const char* group, const char* item, float along) {
    const WallEdge* back = BackFace();
    ASSERT_NE(back, nullptr);
    DropFromPalette(group, item,
                    Pixel(back->start + (back->end - back->start) * along + ppVector3(0.0f, 0.0f, 300.0f)));
  }
  // `task` started at `at` (document window pixels) as a press there starts it, carried `dx`, `dy`
  // pixels and released.
  void DragWithTask(ppMouseTask* task, plat::POINT at, int32_t dx, int32_t dy) {
    plat::POINT onDesktop = at;
    plat::ClientToScreen(app_->DocumentWindow()->GetHWND(), &onDesktop);
    plat::Desktop::MouseMove(onDesktop);
    task->Start(at.x, at.y);
    plat::HeadlessDriver::RunUntilIdle();
    plat::LayerClock::Advance(1000);
    plat::Desktop::MouseMove({onDesktop.x + dx / 2, onDesktop.y + dy / 2});
    plat::HeadlessDriver::RunUntilIdle();
    plat::Desktop::MouseMove({onDesktop.x + dx, onDesktop.y + dy});
    plat::HeadlessDriver::RunUntilIdle();
    plat::Desktop::MouseButton(plat::VK_LBUTTON, false, {onDesktop.x + dx, onDesktop.y + dy});
    plat::HeadlessDriver::RunUntilIdle();
    plat::LayerClock::Advance(2000);
  }
  static plat::POINT Pixel(const ppVector3& p) {
    plat::POINT out{};
    PlanPointToScreen(p, out);
    return out;
  }

  int32_t viewShown_ = 0;
};

TEST_F(UndoMarksPlanTest, EveryStepUndoneOrRedoneAfterASaveMarksThePlanAndNothingToUndoMarksNothing) {
  plat::SetVirtualScreenSize(1280, 1024);
  MakeConfigurable("CFG");
  StartOnThePlan();
  // Nothing done yet in any view: Undo and Redo take nothing back and mark nothing.
  for (int32_t view :
       {zelvproViewBar::kRoomDesignCommand, zelvproViewBar::k3DCommand, zelvproViewBar::kTopViewCommand}) {
    Send(view);
    Saved();
    Send(zelvproCanvas::kUndo);
    Send(zelvproCanvas::kRedo);
    EXPECT_FALSE(Marked()) << "Undo and Redo with nothing to take back, view command " << view;
    viewShown_ = view;
  }

  zelvproElement* drawers = apptest::OnlyUnitNamed(Plan(), "D60");
  zelvproElement* corner = apptest::OnlyUnitNamed(Plan(), "B40");
  ASSERT_NE(drawers, nullptr);
  ASSERT_NE(corner, nullptr);
  zelvproElement* base = nullptr;
  zelvproElement* worktop = nullptr;
  zelvproElement* configurable = nullptr;
  zelvproElement* hob = nullptr;
  // The plan's steps are taken in its colours view.
  const int32_t plan = zelvproViewBar::kTopColourCommand, view3D = zelvproViewBar::k3DCommand,
                roomDesign = zelvproViewBar::kRoomDesignCommand;
  const std::vector<Step> steps = {
      {"drop from the strip", plan,
       [&] {
         DropFromPalette("Base", "VH-B60", apptest::RoomFloorPoint(0.5f, 0.5f));
         base = SelectedUnit();
         ASSERT_NE(base, nullptr);
       }},
      {"plan move", plan, [&] { DragTo(*base, 0.4f, 0.4f); }},
      {"Alt-drag copy in the plan", plan, [&] { WithAlt([&] { DragTo(*base, 0.6f, 0.6f); }); }},
      {"turn button", plan,
       [&] {
         apptest::ClickUnit(*base);
         Send(zelvproCanvas::kTurnClockwise);
       }},
      {"mouse turn", plan, [&] { TurnWithTheMouse(*base); }},
      {"paste", plan,
       [&] {
         apptest::ClickUnit(*base);
         Send(zelvproCanvas::kCopy);
         Send(zelvproCanvas::kPaste);
       }},
      {"delete", plan,
       [&] {
         apptest::ClickUnit(*corner);
         Send(zelvproCanvas::kDelete);
       }},
      {"accessory drop", plan,
       [&] {
         const std::vector<zelvproElement*> before = Accessories();
         DropFromPalette("Appliances", "VH-AHB60", Middle(*base));
         for (zelvproElement* a : Accessories())
           if (std::find(before.begin(), before.end(), a) == before.end()) hob = a;
         ASSERT_NE(hob, nullptr) << "the hob was not put on a unit";
       }},
      {"accessory delete in its panel", plan,
       [&] {
         hob->SetValueByName("Delete", ppParameter(int32_t(1)), true);  // what the panel's Delete sends
         plat::HeadlessDriver::RunUntilIdle();
       }},
      {"worktop drop", plan,
       [&] {
         DropFromPalette("Worktops", "VH-WT", apptest::RoomFloorPoint(0.3f, 0.7f));
         worktop = SelectedUnit();
         ASSERT_NE(worktop, nullptr);
       }},
      {"worktop move", plan, [&] { DragTo(*worktop, 0.5f, 0.75f); }},
      {"panel write", plan,
       [&] {
         apptest::ClickUnit(*worktop);
         apptest::TypeInPanel("XDim", "1500");
       }},
      {"configurable unit drop", plan,
       [&] {
         DropFromPalette("Base", "VH-CFG", apptest::RoomFloorPoint(0.7f, 0.5f));
         configurable = SelectedUnit();
         ASSERT_NE(configurable, nullptr);
       }},
      {"configurable unit move", plan, [&] { DragTo(*configurable, 0.75f, 0.6f); }},
      {"finish in the plan", plan, [&] { DropMidnight(DocumentPointInFrame(Middle(*drawers))); }},
      {"3D move", view3D, [&] { Drag3D(*drawers, 120); }},
      {"Alt-drag copy in 3D", view3D, [&] { WithAlt([&] { Drag3D(*drawers, 250); }); }},
      {"finish in 3D", view3D, [&] { DropMidnight(FrontOf(*drawers)); }},
      {"wall drag", roomDesign,
       [&] {
         qxRoomSegment* wall = BareWall();
         ASSERT_NE(wall, nullptr);
         const plat::POINT at = Pixel((wall->Start() + wall->End()) * 0.5f);
         const plat::POINT across = Pixel((wall->Start() + wall->End()) * 0.5f - Normal(*wall) * 1000.0f);
         const float pixels = std::hypot(float(across.x - at.x), float(across.y - at.y));
         DragInFrame(DocumentPointInFrame(at),
                     DocumentPointInFrame({at.x + int32_t(20.0f * (across.x - at.x) / pixels),
                                           at.y + int32_t(20.0f * (across.y - at.y) / pixels)}));
       }},
      {"corner drag", roomDesign,
       [&] {
         qxRoomSegment* wall = BareWall();
         ASSERT_NE(wall, nullptr);
         const plat::POINT at = Pixel(wall->Start());
         const plat::POINT along = Pixel(wall->Start() + (wall->End() - wall->Start()) * 0.25f);
         plat::LayerClock::Advance(2000);
         DragInFrame(DocumentPointInFrame(at),
                     DocumentPointInFrame({at.x - (along.x - at.x) / 2, at.y - (along.y - at.y) / 2}));
       }},
      {"door drop", roomDesign, [&] { DropOnTheBackWall("Openings", "VH-DR90", 0.2f); }},
      {"window drop", roomDesign, [&] { DropOnTheBackWall("Openings", "VH-WN120", 0.5f); }},
      {"pillar drop", roomDesign, [&] { DropOnTheBackWall("Structures", "VH-PIL", 0.8f); }},
  };
  WalkAll(steps);
}

// A room made of walls and a wall piece, chosen in the room panel's shape box: the piece dragged by its
// body and by an end's handle.
TEST_F(UndoMarksPlanTest, AWallPieceMovedAndStretchedUndoneOrRedoneAfterASaveMarksThePlan) {
  plat::SetVirtualScreenSize(1280, 1024);
  StartOnThePlan();
  constexpr int32_t kWallPieceShape = 16;  // the room shapes' id of the room with a wall piece
  // The room's wall piece, in whichever container of the room it stands; null when none.
  const auto piece = [&]() -> zelvproWall* {
    zelvproWall* found = nullptr;
    for (zelvproElement* e : apptest::ElementsUnder(Room()))
      if (auto* wall = dynamic_cast<zelvproWall*>(e)) found = wall;
    return found;
  };
  const auto handle = [](zelvproElement& piece) {
    auto& wall = static_cast<zelvproWall&>(piece);
    for (size_t i = 0; i < wall.snapPoints.size(); ++i)
      if (wall.snapPoints[i].code == zelvproWall::kEndHandle) {
        const plat::RECT r = wall.GetHandleRect(int32_t(i));
        return plat::POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      }
    ADD_FAILURE() << "the wall piece has no end handle";
    return plat::POINT{};
  };
  // The wall piece dragged from `from` on it `by` pixels down and right.
  const auto dragPiece = [&](plat::POINT (*from)(zelvproElement&), int32_t by) {
    zelvproWall* wall = piece();
    ASSERT_NE(wall, nullptr) << "the wall piece left the room";
    const plat::POINT at = from(*wall);
    plat::LayerClock::Advance(2000);
    DragInFrame(DocumentPointInFrame(at), DocumentPointInFrame({at.x + by, at.y + by}));
  };
  const int32_t roomDesign = zelvproViewBar::kRoomDesignCommand;
  Send(roomDesign);
  viewShown_ = roomDesign;
  Room().BuildInfoPanel(nullptr);
  plat::HeadlessDriver::RunUntilIdle();
  ppConfigPanel* panel = ppConfigurator::Host() != nullptr ? ppConfigurator::Host()->CurrentPanel() : nullptr;
  ppPopupSelector* shapes = nullptr;
  for (ppField* f = panel != nullptr ? panel->FirstField() : nullptr; f != nullptr && shapes == nullptr;
       f = f->NextField())
    shapes = dynamic_cast<ppPopupSelector*>(f);
  ASSERT_NE(shapes, nullptr) << "the room panel has no shape box";
  shapes->SetValue(ppParameter(kWallPieceShape));
  plat::HeadlessDriver::RunUntilIdle();
  ASSERT_NE(piece(), nullptr) << "the room has no wall piece";
  const std::vector<Step> steps = {
      {"wall-piece move", roomDesign, [&] { dragPiece(Middle, 15); }},
      {"wall-piece end drag", roomDesign, [&] { dragPiece(handle, 30); }},
  };
  WalkAll(steps);
}

// The user's order: an edit, Ctrl+S, Ctrl+Z, Ctrl+S. The second save writes the changed bit beside the
// saved-once bit into the file's flags (3), as the Undo left the plan changed since the first save.
TEST_F(UndoMarksPlanTest, ASaveAfterAnUndoWritesTheChangedBitIntoTheFlags) {
  StartOnThePlan();
  Send(zelvproViewBar::kTopViewCommand);
  zelvproElement* drawers = apptest::OnlyUnitNamed(Plan(), "D60");
  ASSERT_NE(drawers, nullptr);
  DragTo(*drawers, 0.4f, 0.5f);
  ASSERT_NE(Plan().DoneTop(), nullptr);
  Send(zelvproWindow::kSave);
  ASSERT_FALSE(Marked()) << "the save left the plan marked";
  Send(zelvproCanvas::kUndo);
  Send(zelvproWindow::kSave);
  const RecordField flags(*DocumentRecordFile, "flags");
  EXPECT_EQ(flags.Long(DocumentRecordFile->Record()),
            zelvproDocFil::kSavedOnceFlag | zelvproDocFil::kModifiedFlag);
}

}  // namespace
