// The demo's interior door and its 120 cm window sized in their panels as a user does it in Room
// Design: the opening dropped on the back wall and clicked, a width typed in its panel's Width field
// (Tab from there reaches the window's Height field, where a height is typed on). The opening takes the
// size in its wall: its outline drawn across the wall's band, its 3D body, and the plan's measures
// along the wall (the opening's own line and the stretch after it) follow; Undo puts them back, and a
// plan saved and opened again keeps the size. Room Design's panel and a unit's finish boxes hand the
// keys on from field to field, the Room Shape box and the finish boxes included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PanelFinishes.h"
#include "PlanUnits.h"
#include "RoomFloorPoint.h"
#include "StartedProgram.h"
#include "canvas/editor/zelvproViewBar.h"
#include "canvas/tasks/PlanFrames.h"
#include "catalogue/records/RecordField.h"
#include "catalogue/records/zelvproDocFil.h"
#include "catalogue/records/zelvproDocModuleFil.h"
#include "controls/ControlsDrawing.h"
#include "controls/ppConfigPanel.h"
#include "controls/ppConfigTab.h"
#include "controls/ppConfigurator.h"
#include "controls/ppEditTextField.h"
#include "controls/ppPopupSelector.h"
#include "elements/base/ElementChildren.h"
#include "elements/base/PlanAnnotation.h"
#include "elements/base/PlanPixels.h"
#include "elements/base/iElementHost.h"
#include "elements/base/zelvproCanvas.h"
#include "elements/base/zelvproTopCanvas.h"
#include "elements/units/zelvproDoor.h"
#include "elements/units/zelvproRoomWindow.h"
#include "elements/units/zelvproStructureElement.h"
#include "framework/ppButton.h"
#include "framework/ppPropertyDataUnit.h"
#include "framework/ppRegion.h"
#include "platform/PngFile.h"
#include "platform/Surface.h"
#include "foundation/LengthText.h"
#include "room/qxFloorElement.h"
#include "room/qxNewRoomCanvas.h"
#include "room/qxRoomSegment.h"
#include "room/qxWallElement.h"

namespace {

class OpeningSizesTest : public apptest::StartedProgramTest {
 protected:
  // The room of the plan in Room Design, and the straight face across the plan's top that the door
  // and the window go into; false when there is none.
  bool OpenRoomDesign() {
    Send(zelvproViewBar::kRoomDesignCommand);
    room_ = dynamic_cast<qxNewRoomCanvas*>(app_->DocumentWindow()->NewRoomCanvas());
    if (room_ == nullptr) return false;
    back_ = nullptr;
    for (qxWallElement* w : All<qxWallElement>(*room_)) {
      const WallEdge& e = w->Edge();
      if (e.segment != nullptr && !e.arched && e.start.z == e.end.z && e.end.x > e.start.x &&
          (back_ == nullptr || e.start.z < back_->Edge().start.z))
        back_ = w;
    }
    return back_ != nullptr;
  }

  // Pulls `item` of the palette's group `group` onto the back wall, `along` millimetres from the face's
  // start (the pointer 300 mm into the room); the opening it seated there.
  zelvproDoor* DropOnTheBackWall(const char* item, float along, const char* group = "Openings") {
    const std::vector<zelvproDoor*> before = All<zelvproDoor>(*room_);
    DropFromPalette(group, item, Pixel(back_->Edge().start + ppVector3(along, 0.0f, 300.0f)));
    for (zelvproDoor* opening : All<zelvproDoor>(*room_))
      if (std::find(before.begin(), before.end(), opening) == before.end()) return opening;
    return nullptr;
  }

  template <typename T>
  static std::vector<T*> All(const ppView& view) {
    std::vector<T*> out;
    ForEachChildElement(view, [&](zelvproElement* e) {
      if (auto* t = dynamic_cast<T*>(e)) out.push_back(t);
      for (T* deeper : All<T>(*e)) out.push_back(deeper);
    });
    return out;
  }
  static plat::POINT Pixel(const ppVector3& p) {
    plat::POINT out{};
    PlanPointToScreen(p, out);
    return out;
  }

  // The edit field of the element panel bound to `property`; null when the panel has none.
  static ppEditTextField* Field(const char* property) {
    ppConfigurator* configurator = ppConfigurator::Host();
    if (configurator == nullptr) return nullptr;
    for (ppConfigTab* tab : configurator->Tabs()) {
      ppConfigPanel* panel = tab->Panel();
      for (ppField* f = panel != nullptr ? panel->FirstField() : nullptr; f != nullptr; f = f->NextField()) {
        auto* unit = dynamic_cast<ppPropertyDataUnit*>(f->DataUnit());
        if (unit != nullptr && std::string(unit->Binding().Name().c_str()) == property)
          return dynamic_cast<ppEditTextField*>(f);
      }
    }
    return nullptr;
  }
  // The properties of the panel's edit fields, in panel order, each with its caption ("XDim Width").
  static std::vector<std::string> EditRows() {
    std::vector<std::string> rows;
    ppConfigurator* configurator = ppConfigurator::Host();
    if (configurator == nullptr) return rows;
    for (ppConfigTab* tab : configurator->Tabs()) {
      ppConfigPanel* panel = tab->Panel();
      for (ppField* f = panel != nullptr ? panel->FirstField() : nullptr; f != nullptr; f = f->NextField()) {
        auto* unit = dynamic_cast<ppPropertyDataUnit*>(f->DataUnit());
        auto* edit = dynamic_cast<ppEditTextField*>(f);
        if (unit != nullptr && edit != nullptr)
          rows.push_back(std::string(unit->Binding().Name().c_str()) + " " +
                         Vcon::Utf8FromUtf16(std::u16string(edit->Caption().c_str())));
      }
    }
    return rows;
  }
  // True when the keys go to the field bound to `property`.
  static bool Typing(const char* property) {
    ppEditTextField* field = Field(property);
    return field != nullptr && field->EditControl() != nullptr && plat::GetFocus() == field->EditControl();
  }

  // A click in the field bound to `property`, its text selected, as the user starts typing there.
  static void ClickInto(const char* property) {
    ppEditTextField* field = Field(property);
    ASSERT_NE(field, nullptr) << property;
    plat::RECT frame{};
    field->GetWindowFrame(&frame);
    plat::POINT at{frame.right - 10, (frame.top + frame.bottom) / 2};
    plat::ClientToScreen(field->GetHWND(), &at);
    plat::Desktop::MouseButton(plat::VK_LBUTTON, true, at);
    plat::Desktop::MouseButton(plat::VK_LBUTTON, false, at);
    plat::HeadlessDriver::RunUntilIdle();
    plat::SendMessageA(field->EditControl(), plat::EM_SETSEL, 0, -1);
  }
  // The digits of `text` typed where the keys go, then `last` (Return or Tab).
  static void TypeKeys(const char* text, int32_t last) {
    for (const char* c = text; *c != 0; ++c) Press(*c);
    Press(last);
    plat::LayerClock::Advance(2000);  // typing takes a while: the next click pairs with no earlier one
  }
  static void Press(int32_t key) {
    plat::Desktop::Key(key, true);
    plat::Desktop::Key(key, false);
    plat::HeadlessDriver::RunUntilIdle();
  }

  // What the plan's measures along the back wall say of `opening`: its own line, the stretch from the
  // face's start to it, the stretch after it (0 when none is drawn) and the whole face.
  struct Measures {
    float own = 0, before = 0, after = 0, face = 0;
  };
  Measures MeasuresOf(const zelvproDoor& opening) const {
    std::vector<PlanAnnotation> lines;
    back_->CollectDimensionLines(lines);
    Measures m;
    const ppVector3 at = opening.GetPosition();
    for (const PlanAnnotation& line : lines) {
      const float length = float(line.x.value_or(0.0));
      if (line.owner == &opening) m.own = length;
      if (line.owner != back_) continue;
      if (line.kind == 3) m.face = length;
      // The back wall runs along +x: a stretch ends where the opening starts, or starts where it ends.
      const float start = line.second.x, end = line.second.x + length;
      if (line.kind == 2 && std::fabs(end - at.x) < 0.5f) m.before = length;
      if (line.kind == 2 && std::fabs(start - (at.x + opening.dimensions.x)) < 0.5f) m.after = length;
    }
    return m;
  }

  // The extent of the opening's 3D body (millimetres): its width and its height.
  static ppVector2 Body(zelvproElement& opening) {
    const ppBounds3 box = opening.GetBounds(0, 0xC0);
    return ppVector2(2 * box.half.x, 2 * box.half.y);
  }
  // Where the opening's 3D body begins above the floor (millimetres).
  static float BodyBottom(zelvproElement& opening) {
    const ppBounds3 box = ppBounds3::Transformed(PlanMatrix(&opening), opening.GetBounds(0, 0xC0));
    return box.centre.y - box.half.y;
  }
  // The width of the opening's outline on the plan, window pixels (its hit region less 2 pixels a side).
  static int32_t OutlinePixels(zelvproElement& opening) {
    plat::RECT r{};
    opening.NewFrameRegion()->GetBounds(&r);
    return r.right - r.left - 4;
  }

  // The document window's pixels as it shows them now, nothing repainted for the test.
  std::unique_ptr<plat::Surface> Shown() {
    const plat::HWND window = app_->DocumentWindow()->GetHWND();
    const std::string shot = (demo_.Root() / "room.png").string();
    if (!plat::HeadlessDriver::DumpPng(window, shot)) return nullptr;
    return plat::ReadPng(shot);
  }
  // Pixels that differ between `a` and `b` in the wall's band from `from` to `to` millimetres along the
  // opening (its own frame), a little inside the wall's faces.
  int32_t ChangedInWall(const plat::Surface& a, const plat::Surface& b, const zelvproDoor& opening,
                        float from, float to) {
    plat::RECT frame{};
    plat::GetWindowRect(app_->DocumentWindow()->GetHWND(), &frame);
    const float thickness = back_->Edge().segment->GetThickness();
    auto inShot = [&](const ppVector3& local) {
      plat::POINT p = Pixel(PlanPoint(&opening, local));
      plat::ClientToScreen(app_->DocumentWindow()->GetHWND(), &p);
      return plat::POINT{p.x - frame.left, p.y - frame.top};
    };
    // The opening's frame has its room side at z 10 and runs into the wall at negative z.
    const plat::POINT p = inShot(ppVector3(from, 0.0f, -10.0f)),
                      q = inShot(ppVector3(to, 0.0f, 20.0f - thickness));
    int32_t count = 0;
    for (int32_t y = std::min(p.y, q.y); y <= std::max(p.y, q.y); ++y)
      for (int32_t x = std::min(p.x, q.x); x <= std::max(p.x, q.x); ++x)
        count += a.Pixel(x, y) != b.Pixel(x, y);
    return count;
  }

  // Saves the plan under `name` through the window's Save and starts the program again on it, in
  // Room Design; the one opening of kind `kind` on the back wall, or null. `saved` looks at the plan as
  // written before the program ends.
  zelvproDoor* SaveAndReopen(const char* name, int32_t kind, const std::function<void()>& saved = {}) {
    const std::filesystem::path file = demo_.Root() / "user" / name;
    DocumentRecordFile->DocumentFile().path = Vcon::WString(Vcon::Utf16FromUtf8(file.string()));
    DocumentRecordFile->SetSavedOnce(true);
    Send(zelvproWindow::kSave);
    EXPECT_TRUE(std::filesystem::exists(file));
    if (saved) saved();
    app_.reset();
    gApplication = nullptr;
    Start(file.string());
    if (!OpenRoomDesign()) return nullptr;
    for (zelvproDoor* opening : All<zelvproDoor>(*room_))
      if (opening->kind == kind && opening->GetSupervisor() == back_->Edge().segment) return opening;
    return nullptr;
  }

  // The "heightAboveFloor" of each opening of kind `kind` in the room's records the last save wrote.
  static std::vector<int32_t> SavedHeights(int32_t kind) {
    zelvproDocModuleFil& room = DocumentRecordFile->RoomTable();
    std::vector<int32_t> out;
    for (int32_t i = 0; i < room.GetRecordCount(); ++i) {
      room.ReadRecordAt(i, nullptr);
      const char* record = room.GetRecordBuffer();
      if (RecordField(room, "type").Long(record) == kind)
        out.push_back(RecordField(room, "heightAboveFloor").Long(record));
    }
    return out;
  }
  // The text the panel's field bound to `property` shows; "(none)" when the panel has no such field.
  static std::string Shows(const char* property) {
    ppEditTextField* field = Field(property);
    return field != nullptr ? Vcon::Utf8FromUtf16(std::u16string(field->GetControlText().c_str())) : "(none)";
  }
  // A click at `at` (document window pixels), the next one not taken for the second of a double click.
  void ClickAt(plat::POINT at) {
    plat::ClientToScreen(app_->DocumentWindow()->GetHWND(), &at);
    plat::Desktop::MouseButton(plat::VK_LBUTTON, true, at);
    plat::Desktop::MouseButton(plat::VK_LBUTTON, false, at);
    plat::HeadlessDriver::RunUntilIdle();
    plat::LayerClock::Advance(2000);
  }

  // Pixels of the selector's frame, as its window shows them now, in the focused box's fill.
  int32_t FocusFillPixels(ppPopupSelector& selector) {
    const std::string shot = (demo_.Root() / "selector.png").string();
    if (!plat::HeadlessDriver::DumpPng(selector.GetHWND(), shot)) return -1;
    const std::unique_ptr<plat::Surface> pixels = plat::ReadPng(shot);
    if (pixels == nullptr) return -1;
    const ppRGBColor fill = controls::ApplicationColor(1004);  // a focused value box
    const uint32_t wanted = uint32_t(fill.red) << 16 | uint32_t(fill.green) << 8 | uint32_t(fill.blue);
    plat::RECT frame{};
    selector.GetWindowFrame(&frame);
    int32_t count = 0;
    for (int32_t y = frame.top; y < frame.bottom; ++y)
      for (int32_t x = frame.left; x < frame.right; ++x) count += pixels->Pixel(x, y) == wanted;
    return count;
  }
  // The selector captioned `caption` has the keys and shows it: its window has the keyboard focus and
  // the box is drawn in the focus colours (a fifth of it or more in the focused fill).
  ::testing::AssertionResult HasTheKeys(const char* caption) {
    ppPopupSelector* selector = apptest::FinishSelector(caption);
    if (selector == nullptr) return ::testing::AssertionFailure() << "no " << caption << " box";
    if (plat::GetFocus() != selector->KeyWindow())
      return ::testing::AssertionFailure() << "the keys do not go to the " << caption << " box";
    plat::HeadlessDriver::RunUntilIdle();
    const int32_t filled = FocusFillPixels(*selector), area = selector->Width() * selector->Height();
    if (!selector->IsFocused() || filled * 5 < area)
      return ::testing::AssertionFailure() << "the " << caption << " box is not drawn focused (" << filled
                                           << " of " << area << " pixels in the focus fill)";
    return ::testing::AssertionSuccess();
  }

  qxNewRoomCanvas* room_ = nullptr;
  qxWallElement* back_ = nullptr;
};

TEST_F(OpeningSizesTest, ADoorsWidthTypedInItsPanelWidensItInItsWallAndUndoNarrowsItAgain) {
  plat::SetVirtualScreenSize(1280, 1024);
  StartOnThePlan();
  ASSERT_TRUE(OpenRoomDesign());
  zelvproDoor* door = DropOnTheBackWall("VH-DR90", 1300.0f);
  ASSERT_NE(door, nullptr) << "the door was not seated on the back wall";
  ASSERT_EQ(door->kind, zelvproDoor::kType);
  apptest::ClickUnit(*door);
  ASSERT_TRUE(door->IsSelected());
  EXPECT_EQ(EditRows(), std::vector<std::string>{"XDim Width"}) << "the door stretches in width only";

  // As the catalogue has it: 900 mm wide, the measures along the wall adding up to the face.
  EXPECT_FLOAT_EQ(door->dimensions.x, 900.0f);
  EXPECT_NEAR(Body(*door).x, 900.0f, 0.5f);
  const Measures placed = MeasuresOf(*door);
  EXPECT_FLOAT_EQ(placed.own, 900.0f);
  ASSERT_GT(placed.after, 100.0f);
  EXPECT_NEAR(placed.before + placed.own + placed.after, placed.face, 0.5f);
  const int32_t narrow = OutlinePixels(*door);
  const std::unique_ptr<plat::Surface> before = Shown();
  ASSERT_NE(before, nullptr);

  ClickInto("XDim");
  TypeKeys("1000", plat::VK_RETURN);
  EXPECT_FLOAT_EQ(door->dimensions.x, 1000.0f);
  EXPECT_NEAR(Body(*door).x, 1000.0f, 0.5f) << "the 3D body follows the width";
  EXPECT_NEAR(Body(*door).y, 2100.0f, 0.5f);
  EXPECT_NEAR(OutlinePixels(*door), narrow * 10.0 / 9.0, 3.0) << "drawn at its new width";
  const Measures widened = MeasuresOf(*door);
  EXPECT_FLOAT_EQ(widened.own, 1000.0f) << "the door's measure";
  EXPECT_NEAR(widened.before, placed.before, 0.5f) << "the door widens from where it stands";
  EXPECT_NEAR(widened.after, placed.after - 100.0f, 0.5f) << "the stretch of wall after the door";
  EXPECT_FLOAT_EQ(widened.face, placed.face);
  const std::unique_ptr<plat::Surface> wide = Shown();
  ASSERT_NE(wide, nullptr);
  EXPECT_GT(ChangedInWall(*before, *wide, *door, 910.0f, 990.0f), 0) << "the door is drawn into the wall";
  // A pixel or two past its end is the rounding of its frame.
  EXPECT_EQ(ChangedInWall(*before, *wide, *door, 1030.0f, 1150.0f), 0) << "the wall beyond it is as it was";

  Send(zelvproCanvas::kUndo);
  EXPECT_FLOAT_EQ(door->dimensions.x, 900.0f) << "Undo took the width back";
  EXPECT_NEAR(Body(*door).x, 900.0f, 0.5f);
  const Measures undone = MeasuresOf(*door);
  EXPECT_FLOAT_EQ(undone.own, 900.0f);
  EXPECT_NEAR(undone.after, placed.after, 0.5f);
  const std::unique_ptr<plat::Surface> back = Shown();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(ChangedInWall(*before, *back, *door, 910.0f, 1150.0f), 0) << "the wall is drawn as before";

  Send(zelvproCanvas::kRedo);
  ASSERT_FLOAT_EQ(door->dimensions.x, 1000.0f);
  door = SaveAndReopen("door.qxf", zelvproDoor::kType);
  ASSERT_NE(door, nullptr) << "the door came back on the back wall";
  EXPECT_FLOAT_EQ(door->dimensions.x, 1000.0f);
  EXPECT_NEAR(Body(*door).x, 1000.0f, 0.5f);
  EXPECT_NEAR(OutlinePixels(*door), narrow * 10.0 / 9.0, 3.0);
  const Measures reopened = MeasuresOf(*door);
  EXPECT_FLOAT_EQ(reopened.own, 1000.0f);
  EXPECT_NEAR(reopened.after, placed.after - 100.0f, 0.5f);
  // Still made to measure: narrowed from its saved width.
  apptest::ClickUnit(*door);
  ClickInto("XDim");
  TypeKeys("850", plat::VK_RETURN);
  EXPECT_FLOAT_EQ(door->dimensions.x, 850.0f);
  EXPECT_NEAR(Body(*door).x, 850.0f, 0.5f);
  EXPECT_FLOAT_EQ(MeasuresOf(*door).own, 850.0f);
  // Within the catalogue's sizes: no narrower than 800 mm, no wider than a metre.
  ClickInto("XDim");
  TypeKeys("600", plat::VK_RETURN);
  EXPECT_FLOAT_EQ(door->dimensions.x, 800.0f);
  ClickInto("XDim");
  TypeKeys("1200", plat::VK_RETURN);
  EXPECT_FLOAT_EQ(door->dimensions.x, 1000.0f);
}

TEST_F(OpeningSizesTest, AWindowTakesAWidthThenTabAndAHeightTypedInItsPanel) {
  plat::SetVirtualScreenSize(1280, 1024);
  StartOnThePlan();
  ASSERT_TRUE(OpenRoomDesign());
  zelvproDoor* window = DropOnTheBackWall("VH-WN120", 1500.0f);
  ASSERT_NE(window, nullptr) << "the window was not seated on the back wall";
  ASSERT_EQ(window->kind, 6);
  apptest::ClickUnit(*window);
  ASSERT_TRUE(window->IsSelected());
  EXPECT_EQ(EditRows(), (std::vector<std::string>{"XDim Width", "YDim Height", "AboveFloor Above floor"}));
  const float sill = window->GetPosition().y;
  const Measures placed = MeasuresOf(*window);
  EXPECT_FLOAT_EQ(placed.own, 1200.0f);
  ASSERT_GT(placed.after, 300.0f);
  EXPECT_NEAR(Body(*window).x, 1200.0f, 0.5f);
  EXPECT_NEAR(Body(*window).y, 1200.0f, 0.5f);

  // The width, then Tab: the keys go to the Height field, where the height is typed on.
  ClickInto("XDim");
  TypeKeys("1500", plat::VK_TAB);
  EXPECT_FLOAT_EQ(window->dimensions.x, 1500.0f);
  EXPECT_TRUE(Typing("YDim")) << "Tab did not lead from Width to Height";
  TypeKeys("1000", plat::VK_RETURN);
  EXPECT_FLOAT_EQ(window->dimensions.y, 1000.0f) << "the height typed after the Tab";
  EXPECT_FLOAT_EQ(window->dimensions.x, 1500.0f);
  EXPECT_NEAR(Body(*window).x, 1500.0f, 0.5f) << "the 3D body follows the width";
  EXPECT_NEAR(Body(*window).y, 1000.0f, 0.5f) << "the 3D body follows the height";
  EXPECT_FLOAT_EQ(window->GetPosition().y, sill) << "the sill stays where it was";
  const Measures sized = MeasuresOf(*window);
  EXPECT_FLOAT_EQ(sized.own, 1500.0f);
  EXPECT_NEAR(sized.before, placed.before, 0.5f);
  EXPECT_NEAR(sized.after, placed.after - 300.0f, 0.5f);

  Send(zelvproCanvas::kUndo);
  EXPECT_FLOAT_EQ(window->dimensions.y, 1200.0f) << "the height undone first";
  EXPECT_FLOAT_EQ(window->dimensions.x, 1500.0f);
  Send(zelvproCanvas::kUndo);
  EXPECT_FLOAT_EQ(window->dimensions.x, 1200.0f);
  EXPECT_NEAR(Body(*window).x, 1200.0f, 0.5f);
  EXPECT_NEAR(MeasuresOf(*window).after, placed.after, 0.5f);
  Send(zelvproCanvas::kRedo);
  Send(zelvproCanvas::kRedo);
  ASSERT_FLOAT_EQ(window->dimensions.y, 1000.0f);

  window = SaveAndReopen("window.qxf", 6);
  ASSERT_NE(window, nullptr) << "the window came back on the back wall";
  EXPECT_FLOAT_EQ(window->dimensions.x, 1500.0f);
  EXPECT_FLOAT_EQ(window->dimensions.y, 1000.0f);
  EXPECT_NEAR(Body(*window).x, 1500.0f, 0.5f);
  EXPECT_NEAR(Body(*window).y, 1000.0f, 0.5f);
  EXPECT_NEAR(MeasuresOf(*window).after, placed.after - 300.0f, 0.5f);
}

// Dropped at the far end of the back wall, the door and the window stand in its corner; widened there,
// each is moved back so that it still ends where the wall's face does, in its measures and in 3D, and
// Undo narrows it inside the wall.
TEST_F(OpeningSizesTest, AnOpeningWidenedAtTheWallsEndStaysInsideTheWall) {
  plat::SetVirtualScreenSize(1280, 1024);
  StartOnThePlan();
  ASSERT_TRUE(OpenRoomDesign());
  const float face = back_->Edge().end.x - back_->Edge().start.x;
  struct Case {
    const char* item;
    const char* width;
    float wide;
  };
  for (const Case& c : {Case{"VH-DR90", "1000", 1000.0f}, Case{"VH-WN120", "1500", 1500.0f}}) {
    SCOPED_TRACE(c.item);
    // Nearer the back wall than the side wall, too near the corner for its width.
    zelvproDoor* opening = DropOnTheBackWall(c.item, face - 400.0f);
    ASSERT_NE(opening, nullptr) << "not seated";
    ASSERT_EQ(static_cast<ppView*>(back_->Edge().segment), opening->GetSupervisor())
        << "not on the back wall";
    const float narrow = opening->dimensions.x;
    const Measures placed = MeasuresOf(*opening);
    ASSERT_LT(placed.after, 1.0f) << "the drop did not put it into the corner";
    ASSERT_NEAR(placed.before + placed.own, face, 0.5f) << "it ends where the face does";

    apptest::ClickUnit(*opening);
    ClickInto("XDim");
    TypeKeys(c.width, plat::VK_RETURN);
    ASSERT_FLOAT_EQ(opening->dimensions.x, c.wide);
    const Measures widened = MeasuresOf(*opening);
    EXPECT_FLOAT_EQ(widened.own, c.wide);
    EXPECT_LT(widened.after, 1.0f) << "nothing measured past the opening";
    EXPECT_NEAR(widened.before + widened.own, face, 0.5f) << "it ends where the wall's face ends";
    EXPECT_NEAR(widened.before, placed.before - (c.wide - narrow), 0.5f) << "moved back by what it grew";
    const ppBounds3 body = ppBounds3::Transformed(PlanMatrix(opening), opening->GetBounds(0, 0xC0));
    EXPECT_LT(body.centre.x + body.half.x, back_->Edge().end.x + 1.0f) << "its 3D body ends in the wall";

    Send(zelvproCanvas::kUndo);
    EXPECT_FLOAT_EQ(opening->dimensions.x, narrow);
    const Measures undone = MeasuresOf(*opening);
    EXPECT_NEAR(undone.before + undone.own + undone.after, face, 0.5f) << "narrowed inside the wall";
    Send(zelvproCanvas::kRedo);
    EXPECT_NEAR(MeasuresOf(*opening).before + c.wide, face, 0.5f) << "redone, still in the wall";

    // Wider than the whole face (a width its panel does not offer on this room's walls, which a wall
    // shortened under it would leave), it is seated with its start where the face starts.
    opening->dimensions.x = face + 300.0f;
    iElementHost::Current().SeatOpening(opening);
    const float start = PlanPoint(opening, ppVector3()).x - back_->Edge().start.x,
                end = PlanPoint(opening, ppVector3(opening->dimensions.x, 0.0f, 0.0f)).x -
                      back_->Edge().start.x;
    std::printf("[ measured ] %s %.0f mm wide on a %.1f mm face: from %.1f to %.1f mm along it\n", c.item,
                face + 300.0f, face, std::min(start, end), std::max(start, end));
    EXPECT_NEAR(std::min(start, end), 0.0f, 0.5f) << "its start is not the face's";
    EXPECT_NEAR(std::max(start, end), face + 300.0f, 0.5f);
    opening->dimensions.x = c.wide;

    Send(zelvproCanvas::kUndo);
    // The second opening goes where the first stood: this one is taken away.
    Send(zelvproCanvas::kUndo);
    plat::LayerClock::Advance(2000);
  }
}

// Pillars from Room Design's Structures group stand at the structure elements' height above the floor
// (100 mm after start, then the last one typed in a pillar's panel) in their panels, positions and 3D
// bodies, and a window dropped after them at the windows' own. Their wall made longer, by a side of the
// room typed in the room's panel (B =) and by the wall at its end dragged away by its handle, carries
// them along in proportion at their heights, through each change, its Undo and its Redo. A plan saved
// with them holds each height and opens with each at it, one at 1000 mm (as earlier plans hold their
// pillars) included.
TEST_F(OpeningSizesTest, PillarsAndAWindowKeepTheirHeightsAboveTheFloorOnAStretchedWallAndInTheirPlan) {
  plat::SetVirtualScreenSize(1280, 1024);
  StartOnThePlan();
  ASSERT_TRUE(OpenRoomDesign());
  // Its height, its 3D body's foot and, with `panel`, its panel's Above floor row (it is clicked when
  // it is not the one selected).
  const auto stands = [](zelvproDoor& opening, float height, bool panel, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_FLOAT_EQ(opening.GetPosition().y, height);
    EXPECT_NEAR(BodyBottom(opening), height, 0.5f) << "its 3D body";
    if (!panel) return;
    if (!opening.IsSelected()) apptest::ClickUnit(opening);
    char shown[32];
    std::snprintf(shown, sizeof shown, "%d mm", int(height));
    EXPECT_EQ(Shows("AboveFloor"), shown) << "its panel";
  };

  zelvproDoor* first = DropOnTheBackWall("VH-PIL", 1300.0f, "Structures");
  ASSERT_NE(first, nullptr) << "the pillar was not seated on the back wall";
  ASSERT_EQ(first->kind, zelvproStructureElement::kType);
  std::printf("[ measured ] the first pillar stands %.1f mm above the floor, its body from %.1f mm\n",
              first->GetPosition().y, BodyBottom(*first));
  stands(*first, 100.0f, true, "the first pillar");

  // A height typed in a pillar's panel is the next pillar's, not the next window's.
  zelvproDoor* typed = DropOnTheBackWall("VH-PIL", 3000.0f, "Structures");
  ASSERT_NE(typed, nullptr);
  stands(*typed, 100.0f, false, "the second pillar");
  ClickInto("AboveFloor");
  TypeKeys("250", plat::VK_RETURN);
  stands(*typed, 250.0f, true, "the second pillar after 250 was typed");
  zelvproDoor* third = DropOnTheBackWall("VH-PIL", 3400.0f, "Structures");
  ASSERT_NE(third, nullptr);
  stands(*third, 250.0f, true, "the pillar dropped after 250 was typed");
  zelvproDoor* window = DropOnTheBackWall("VH-WN120", 1700.0f);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->kind, zelvproRoomWindow::kType);
  stands(*window, 1000.0f, true, "the window dropped after them");

  // The wall stretched: each opening keeps its share of the wall and its height; the window's panel and
  // a pillar's are read after the change itself, the positions and bodies after each step.
  qxRoomSegment* wall = back_->Edge().segment;
  ASSERT_EQ(window->GetSupervisor(), static_cast<ppView*>(wall));
  ASSERT_EQ(first->GetSupervisor(), static_cast<ppView*>(wall));
  const auto share = [&](const zelvproDoor& opening) {
    const ppVector3 d = wall->End() - wall->Start(), p = opening.GetPosition() - wall->Start();
    return (p.x * d.x + p.z * d.z) / (d.x * d.x + d.z * d.z);
  };
  const float windowShare = share(*window), pillarShare = share(*first);
  const auto stretched = [&](const char* what, bool panels) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(share(*window), windowShare, 1e-3f) << "the window is carried in proportion";
    EXPECT_NEAR(share(*first), pillarShare, 1e-3f) << "the pillar is carried in proportion";
    stands(*first, 100.0f, panels, "the first pillar");
    stands(*typed, 250.0f, false, "the second pillar");
    stands(*third, 250.0f, false, "the third pillar");
    stands(*window, 1000.0f, panels, "the window");
    if (!panels) return;
    std::printf("[ measured ] %-24s wall %4.0f mm, the window's Above floor %s\n", what, wall->GetLength(),
                Shows("AboveFloor").c_str());
  };
  // The step that made the wall `after` long from `before` undone, then redone.
  const auto undoneAndRedone = [&](const std::string& step, float before, float after) {
    Send(zelvproCanvas::kUndo);
    ASSERT_NEAR(wall->GetLength(), before, 0.5f) << step;
    stretched((step + " undone").c_str(), false);
    Send(zelvproCanvas::kRedo);
    ASSERT_NEAR(wall->GetLength(), after, 0.5f) << step;
    stretched((step + " redone").c_str(), false);
  };
  const float placed = wall->GetLength();
  // B = 4300 typed in the room's panel, shown by a click on the floor.
  ClickAt(apptest::RoomFloorPoint(0.5f, 0.5f));
  ASSERT_NE(Field("Measurement1"), nullptr) << "the click on the floor did not show the room's panel";
  ClickInto("Measurement1");
  TypeKeys("4300", plat::VK_RETURN);
  const float longer = wall->GetLength();
  ASSERT_GT(longer, placed + 100.0f) << "B = did not stretch the back wall";
  stretched("B = 4300 typed", true);
  undoneAndRedone("B = 4300", placed, longer);
  // The bare wall at the back wall's end dragged 400 mm further out by its handle (its middle).
  qxRoomSegment* side = nullptr;
  for (qxRoomSegment* s : All<qxRoomSegment>(*room_))
    if (s != wall && (s->Start() == wall->End() || s->End() == wall->End())) side = s;
  ASSERT_NE(side, nullptr) << "no wall at the back wall's end";
  const ppVector3 middle = (side->Start() + side->End()) * 0.5f;
  const ppVector3 out = (wall->End() - wall->Start()).Normalized() * 400.0f;
  plat::LayerClock::Advance(2000);
  DragInFrame(DocumentPointInFrame(Pixel(middle)), DocumentPointInFrame(Pixel(middle + out)));
  plat::LayerClock::Advance(2000);
  const float dragged = wall->GetLength();
  ASSERT_GT(dragged, longer + 100.0f) << "the drag did not stretch the back wall";
  stretched("the wall beside dragged", true);
  undoneAndRedone("the drag", longer, dragged);

  // Plans saved so far hold their pillars at 1000 mm: this one stands as they do.
  auto* earlier = static_cast<zelvproStructureElement*>(third);
  earlier->heightAboveFloor = 1000.0f;
  earlier->SetPosition(ppVector3(earlier->GetPosition().x, 1000.0f, earlier->GetPosition().z));

  window = SaveAndReopen("pillars.qxf", zelvproRoomWindow::kType, [] {
    EXPECT_EQ(SavedHeights(zelvproRoomWindow::kType), std::vector<int32_t>{1000}) << "the window's record";
    std::vector<int32_t> pillars = SavedHeights(zelvproStructureElement::kType);
    std::sort(pillars.begin(), pillars.end());
    EXPECT_EQ(pillars, (std::vector<int32_t>{100, 250, 1000})) << "the pillars' records";
  });
  ASSERT_NE(window, nullptr) << "the window came back";
  EXPECT_NEAR(back_->Edge().segment->GetLength(), dragged, 0.5f);
  stands(*window, 1000.0f, true, "the window reopened");
  std::vector<zelvproDoor*> pillars;
  for (zelvproDoor* opening : All<zelvproDoor>(*room_))
    if (opening->kind == zelvproStructureElement::kType) pillars.push_back(opening);
  ASSERT_EQ(pillars.size(), 3u);
  std::sort(pillars.begin(), pillars.end(),
            [](zelvproDoor* a, zelvproDoor* b) { return a->GetPosition().x < b->GetPosition().x; });
  stands(*pillars[0], 100.0f, false, "the first pillar reopened");
  stands(*pillars[1], 250.0f, false, "the second pillar reopened");
  stands(*pillars[2], 1000.0f, true, "the pillar saved at 1000 mm reopened");
}

// Room Design's own panel keeps the keyboard as an opening's does: the wall height and each side of
// the room (A =, B =, ...) typed and left with Return or Tab are written, and the field after it
// (before it, with Shift+Tab) of the rebuilt panel has the keys with its text selected, so that the
// next value typed replaces that field's text. Each field is left once with Return and once with Tab;
// after the last side the focus wraps round to the panel's first field, the Room Shape box.
TEST_F(OpeningSizesTest, TheRoomPanelTakesOneValueAfterAnotherLeftWithReturnOrTab) {
  plat::SetVirtualScreenSize(1280, 1024);
  StartOnThePlan();
  ASSERT_TRUE(OpenRoomDesign());
  std::vector<std::string> ring;  // the panel's edit fields by property, in panel order
  for (const std::string& row : EditRows()) ring.push_back(row.substr(0, row.find(' ')));
  ASSERT_GE(ring.size(), 3u);
  EXPECT_EQ(ring[0], "AllWallHeights");
  EXPECT_EQ(ring[1], "Measurement0");
  EXPECT_EQ(ring[2], "Measurement1");
  // The length the field bound to `property` holds, millimetres (-1 without the field).
  const auto value = [](const std::string& property) {
    ppEditTextField* field = Field(property.c_str());
    float mm = -1.0f;
    if (field != nullptr) ParseLength(mm, field->GetValue().AsWString());
    return mm;
  };
  // The field bound to `property` has the keys, its whole text selected.
  const auto typingOver = [](const std::string& property) {
    if (!Typing(property.c_str())) return false;
    ppEditTextField* field = Field(property.c_str());
    plat::DWORD from = 0, to = 0;
    plat::SendMessageA(field->EditControl(), plat::EM_GETSEL, reinterpret_cast<plat::WPARAM>(&from),
                       reinterpret_cast<plat::LPARAM>(&to));
    return from == 0 && to == field->GetControlText().size() && to > 0;
  };
  // `typed` into the field that has the keys, left with `key` (Shift held with `shift`).
  const auto enter = [](int32_t typed, int32_t key, bool shift = false) {
    for (char c : std::to_string(typed)) Press(c);
    if (shift) plat::Desktop::Key(plat::VK_SHIFT, true);
    TypeKeys("", key);
    if (shift) plat::Desktop::Key(plat::VK_SHIFT, false);
    plat::HeadlessDriver::RunUntilIdle();
  };
  // The index of the shape the Room Shape box shows (-1: none of its list; -2: no box).
  const auto shape = [] {
    ppPopupSelector* box = apptest::FinishSelector("Room Shape");
    return box != nullptr ? box->FindCurrent() : -2;
  };
  // A new height each time, or the side 100 mm longer than it is.
  int32_t height = 2500;
  const auto next = [&](const std::string& property) {
    return property == "AllWallHeights" ? height -= 20 : int32_t(std::lround(value(property))) + 100;
  };

  const size_t n = ring.size();
  ClickInto(ring[0].c_str());
  for (int32_t round = 0; round < 2; ++round) {
    for (size_t i = 0; i < n; ++i) {
      const bool tab = (i % 2 == 1) != (round == 1);  // the second round leaves each field the other way
      SCOPED_TRACE(ring[i] + (tab ? " Tab" : " Return"));
      ASSERT_TRUE(Typing(ring[i].c_str())) << "the keys do not go to the field";
      const int32_t typed = next(ring[i]);
      enter(typed, tab ? plat::VK_TAB : plat::VK_RETURN);
      EXPECT_FLOAT_EQ(value(ring[i]), float(typed)) << "the value typed was not written";
      if (i == 0) EXPECT_FLOAT_EQ(room_->WallHeight(), float(typed));
      if (i + 1 < n) {
        EXPECT_TRUE(typingOver(ring[i + 1])) << "the next field has not the keys with its text selected";
      } else {
        const std::string focused = ppConfigurator::Host()->GetFocusedName();
        EXPECT_EQ(focused.substr(0, focused.find(':')), "RoomType") << "the focus did not wrap round";
        EXPECT_TRUE(HasTheKeys("Room Shape"));
      }
    }
    // Digits typed on the box change nothing; the box is left the way the round left the lengths, and
    // the next round types on in the wall height.
    const int32_t before = shape();
    enter(77, round == 0 ? plat::VK_TAB : plat::VK_RETURN);
    EXPECT_EQ(shape(), before);
    EXPECT_TRUE(typingOver(ring[0])) << (round == 0 ? "Tab" : "Return") << " on the box";
  }

  // Shift+Tab writes the value and goes back a field, up to the wall height.
  ClickInto(ring[2].c_str());
  for (size_t i = 2; i > 0; --i) {
    SCOPED_TRACE(ring[i] + " Shift+Tab");
    const int32_t typed = next(ring[i]);
    enter(typed, plat::VK_TAB, true);
    EXPECT_FLOAT_EQ(value(ring[i]), float(typed));
    EXPECT_TRUE(typingOver(ring[i - 1])) << "Shift+Tab did not lead to the field before";
  }
  int32_t typed = next(ring[0]);
  enter(typed, plat::VK_RETURN);
  EXPECT_FLOAT_EQ(room_->WallHeight(), float(typed));
  EXPECT_TRUE(typingOver(ring[1]));

  // Shift+Tab from the wall height reaches the box, and Shift+Tab on the box wraps to the last length.
  ClickInto(ring[0].c_str());
  typed = next(ring[0]);
  enter(typed, plat::VK_TAB, true);
  EXPECT_FLOAT_EQ(room_->WallHeight(), float(typed));
  EXPECT_TRUE(HasTheKeys("Room Shape")) << "after Shift+Tab from the wall height";
  enter(5, plat::VK_TAB, true);
  const std::string last = ring[n - 1];
  EXPECT_TRUE(typingOver(last)) << "Shift+Tab on the box did not wrap to the last length";
  typed = next(last);
  enter(typed, plat::VK_RETURN);
  EXPECT_FLOAT_EQ(value(last), float(typed));
  ASSERT_TRUE(HasTheKeys("Room Shape")) << "after Return from the last length";

  // Down steps through the shapes, each replacing the room by its template, the first after the last;
  // the rebuilt panel's box keeps the keys.
  ppSelectorQuery* shapes = apptest::FinishSelector("Room Shape")->Query();
  const int32_t count = shapes->GetItemCount();
  ASSERT_GT(count, 1);
  for (int32_t step = 0; step <= count; ++step) {
    const int32_t from = shape();
    SCOPED_TRACE("Down on shape " + std::to_string(from));
    Press(plat::VK_DOWN);
    EXPECT_EQ(shape(), (from + 1) % count);
    ASSERT_TRUE(HasTheKeys("Room Shape"));
  }
  // Tab takes the keys on to the wall height, where the value typed lands.
  TypeKeys("", plat::VK_TAB);
  ASSERT_TRUE(typingOver(ring[0])) << "Tab on the box after Down";
  typed = next(ring[0]);
  enter(typed, plat::VK_RETURN);
  EXPECT_FLOAT_EQ(room_->WallHeight(), float(typed));

  // A click on a wall after the box had the keys gives them to the plan: Down then leaves the room's
  // shape as it is, where the box would replace the room by the next shape's template.
  ClickInto(ring[0].c_str());
  enter(next(ring[0]), plat::VK_TAB, true);
  ASSERT_TRUE(HasTheKeys("Room Shape"));
  ASSERT_TRUE(OpenRoomDesign()) << "the room's shape has no straight top wall";
  const auto floorShape = [this] {
    const std::vector<qxFloorElement*> floors = All<qxFloorElement>(*room_);
    return floors.size() == 1 ? floors.front()->ShownRoomType() : -1;
  };
  const int32_t roomShape = floorShape();
  const size_t walls = All<qxWallElement>(*room_).size();
  const WallEdge& face = back_->Edge();
  const float thickness = face.segment->GetThickness();
  plat::POINT onWall =
      Pixel(face.start + (face.end - face.start) * (1.0f / 3.0f) + ppVector3(0, 0, -thickness / 2));
  plat::ClientToScreen(app_->DocumentWindow()->GetHWND(), &onWall);
  plat::Desktop::MouseButton(plat::VK_LBUTTON, true, onWall);
  plat::Desktop::MouseButton(plat::VK_LBUTTON, false, onWall);
  plat::HeadlessDriver::RunUntilIdle();
  plat::LayerClock::Advance(1000);
  ASSERT_TRUE(face.segment->IsSelected()) << "the click missed the wall";
  Press(plat::VK_DOWN);
  EXPECT_EQ(floorShape(), roomShape) << "Down after a click on the wall changed the room's shape";
  EXPECT_EQ(All<qxWallElement>(*room_).size(), walls);
}

// The finish boxes of a drawer unit's panel in the plan take the keys one after another: Escape on
// the Carcase box's list leaves it the keys, Tab walks on to Front, where Down picks the next finish
// (the panel is built anew for it), and Tab goes on to Handle and round to Carcase; Shift+Tab back.
TEST_F(OpeningSizesTest, TheFinishBoxesOfAUnitsPanelTakeTheKeysOneAfterAnother) {
  StartOnThePlan();
  auto* plan = dynamic_cast<zelvproTopCanvas*>(app_->DocumentWindow()->TopCanvas());
  ASSERT_NE(plan, nullptr);
  zelvproElement* drawers = apptest::OnlyUnitNamed(*plan, "D60");
  ASSERT_NE(drawers, nullptr);
  apptest::ClickUnit(*drawers);
  ppPopupSelector* carcase = apptest::FinishSelector("Carcase");
  ASSERT_NE(carcase, nullptr) << apptest::Joined(apptest::PanelFinishes());
  for (ppConfigTab* tab : ppConfigurator::Host()->Tabs())
    if (tab->Panel() == carcase->GetSupervisor()) ppConfigurator::Host()->Select(tab);
  plat::HeadlessDriver::RunUntilIdle();
  ASSERT_TRUE(carcase->IsShown());

  plat::RECT button{};
  carcase->DropButton()->GetWindowFrame(&button);
  plat::POINT at{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  plat::ClientToScreen(carcase->GetHWND(), &at);
  plat::Desktop::Click(at);
  plat::HeadlessDriver::RunUntilIdle();
  ASSERT_NE(carcase->OpenPopupDialog(), nullptr) << "the drop button opened no list";
  Press(plat::VK_ESCAPE);
  EXPECT_TRUE(HasTheKeys("Carcase")) << "after Escape on the list";

  Press(plat::VK_TAB);
  ASSERT_TRUE(HasTheKeys("Front"));
  const auto front = [] { return apptest::FinishSelector("Front")->FindCurrent(); };
  const int32_t count = apptest::FinishSelector("Front")->Query()->GetItemCount();
  const int32_t before = front();
  Press(plat::VK_DOWN);
  EXPECT_EQ(front(), (before + 1) % count) << "Down did not pick the next front";
  EXPECT_TRUE(HasTheKeys("Front")) << "after Down";
  Press(plat::VK_TAB);
  EXPECT_TRUE(HasTheKeys("Handle"));
  Press(plat::VK_TAB);
  EXPECT_TRUE(HasTheKeys("Carcase")) << "Tab on the last box";
  plat::Desktop::Key(plat::VK_SHIFT, true);
  Press(plat::VK_TAB);
  plat::Desktop::Key(plat::VK_SHIFT, false);
  EXPECT_TRUE(HasTheKeys("Handle")) << "Shift+Tab on the first box";
}

}  // namespace
