// A value typed into a panel's field and not yet left, then a shortcut of the frame: the program's own
// message loop runs in this process, so that Ctrl+S, Ctrl+O, Ctrl+Q and the view keys F2, F4, F7 and
// F8 go through the frame's shortcuts as the keyboard gives them, while the field keeps the keyboard
// (a shortcut takes no focus). The save, the questions about unsaved changes and a view switch take
// the typed value as leaving the field does; the autosave leaves the field as it is. A field is drawn
// focused only while it has the keys, also after a box took them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "PanelFields.h"
#include "PlanUnits.h"
#include "RoomFloorPoint.h"
#include "StartedProgram.h"
#include "calculation/zelvproCalculatorButtons.h"
#include "calculation/zelvproCalculatorFil.h"
#include "calculation/zelvproCalculatorList.h"
#include "canvas/editor/zelvproEditorScroller.h"
#include "canvas/editor/zelvproViewBar.h"
#include "catalogue/records/zelvproDocFil.h"
#include "controls/ppConfigurator.h"
#include "controls/ppEditTextField.h"
#include "controls/zelvproWarningDialog.h"
#include "elements/base/ElementKinds.h"
#include "elements/base/zelvproElement.h"
#include "elements/base/zelvproTopCanvas.h"
#include "framework/ppButton.h"
#include "platform/Desktop.h"
#include "platform/HeadlessDriver.h"
#include "platform/LayerClock.h"
#include "platform/WindowApi.h"
#include "room/qxFloorElement.h"
#include "room/qxNewRoomCanvas.h"
#include "room/qxWallElement.h"

namespace {

namespace fs = std::filesystem;
using Line = zelvproCalculatorFil;

// The View menu's keys beyond the platform's named ones: 3D View and Calculation.
constexpr int32_t kF7 = 0x76, kF8 = 0x77;

class TypedValueSaveTest : public apptest::StartedProgramTest {
 protected:
  // Clicks into `field` and replaces its text with `text`, not leaving it.
  static void TypeInto(ppEditTextField& field, const char16_t* text) {
    plat::LayerClock::Advance(1000);
    plat::RECT r{};
    plat::GetWindowRect(field.EditControl(), &r);
    plat::Desktop::Click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    plat::HeadlessDriver::RunUntilIdle();
    // Taking the focus selected the whole text: what is typed replaces it.
    for (const char16_t* c = text; *c != 0; ++c) plat::Desktop::Char(*c);
    plat::HeadlessDriver::RunUntilIdle();
  }
  // The steps that press and then release Ctrl+`key`, each run by the loop once it is idle: the key
  // goes down while Ctrl is held, as the frame's shortcuts read it.
  static std::vector<std::function<void()>> CtrlKey(int32_t key) {
    return {[key] {
              plat::Desktop::Key(plat::VK_CONTROL, true);
              plat::Desktop::Key(key, true);
            },
            [key] {
              plat::Desktop::Key(key, false);
              plat::Desktop::Key(plat::VK_CONTROL, false);
            }};
  }
  // The steps that press and release `key` alone, as the View menu's keys come.
  static std::vector<std::function<void()>> Key(int32_t key) {
    return {[key] { plat::Desktop::Key(key, true); }, [key] { plat::Desktop::Key(key, false); }};
  }
  // Whether the panel's field bound to `property` shows a text that begins with `text`.
  static bool Shows(const char* property, const char16_t* text) {
    ppEditTextField* field = apptest::FieldBoundTo(property);
    return field != nullptr && std::u16string(field->GetControlText()).rfind(text, 0) == 0;
  }
  // Runs the program's own loop over `steps`, one each time the queue is empty. The question about
  // unsaved changes is answered `answer` (Yes or Don't Save) and counted; any other box or dialog is
  // cancelled. The loop ends when the program does, or once the steps are done. Answers whether the
  // program ended.
  bool RunThroughTheFrame(std::vector<std::function<void()>> steps,
                          int32_t answer = zelvproWarningDialog::kNo) {
    questions_ = 0;
    size_t next = 0;
    bool quitting = false;
    const plat::HWND frame = app_->Frame(), window = app_->DocumentWindow()->GetHWND();
    plat::HeadlessDriver::SetIdleScript([&] {
      const plat::HWND active = plat::GetActiveWindow();
      if (active != nullptr && active != frame && active != window) {
        const bool question = plat::GetDlgItem(active, zelvproWarningDialog::kNo) != nullptr;
        questions_ += question ? 1 : 0;
        return plat::PostMessageA(active, plat::WM_COMMAND, question ? answer : plat::IDCANCEL, 0) != 0;
      }
      if (next < steps.size()) {
        steps[next++]();
        return true;
      }
      if (quitting) return false;
      quitting = true;
      plat::PostQuitMessage(0);
      return true;
    });
    app_->Run();
    plat::HeadlessDriver::SetIdleScript(CancelActiveWindow);
    return !plat::IsWindow(frame);
  }
  // Ends the program's run in this process, then starts it again on `plan`.
  void StartAgainOn(const fs::path& plan) {
    app_.reset();
    gApplication = nullptr;
    plat::HeadlessDriver::Reset();
    Start(plan.string());
  }
  // The custom worktop's width in `plan` opened again; 0 without the worktop.
  float WorktopWidthOpening(const fs::path& plan) {
    StartAgainOn(plan);
    return Worktop() != nullptr ? Worktop()->dimensions.x : 0.0f;
  }
  // The price list shown and its VAT/Tax line's panel, with a click on the bar's VAT/Tax button.
  void ShowVatLinePanel() {
    app_->DocumentWindow()->ViewBar()->SelectViewByIndex(5);  // the price list, as F8 shows it
    plat::HeadlessDriver::RunUntilIdle();
    zelvproCalculatorButtons* bar = zelvproCalculatorButtons::Current();
    ASSERT_NE(bar, nullptr);
    plat::RECT r{};
    bar->Button(4)->GetWindowFrame(&r);  // VAT/Tax
    plat::POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    plat::ClientToScreen(bar->GetHWND(), &middle);
    plat::Desktop::Click(middle);
    plat::HeadlessDriver::RunUntilIdle();
  }
  // The autosave run by the program's loop, as its timer runs it; answers whether it wrote the file.
  bool AutoSaved() {
    const fs::path autoSave = demo_.Folder() / "AutoSave.qxf";
    fs::remove(autoSave);
    RunThroughTheFrame({[&] {
      plat::PostMessageA(app_->DocumentWindow()->GetHWND(), plat::WM_COMMAND, zelvproWindow::kWriteAutoSave,
                         0);
    }});
    return fs::exists(autoSave);
  }
  // The custom worktop dropped into the middle of the room, selected, its panel showing its sizes.
  zelvproElement* DropWorktop() {
    Send(zelvproViewBar::kTopViewCommand);
    if (zelvproEditorScroller::MainCanvas() == nullptr) return nullptr;
    DropFromPalette("Worktops", "VH-WT", apptest::RoomFloorPoint(0.5f, 0.5f));
    ShowTabOf("XDim");
    return Worktop();
  }
  // The panel's tab whose page has the field bound to `property` turned to (the Colors view opens a
  // unit's panel on its Colors tab), the keys left where they are.
  static void ShowTabOf(const char* property) {
    ppConfigurator* host = ppConfigurator::Host();
    for (ppConfigTab* tab : host != nullptr ? host->Tabs() : std::vector<ppConfigTab*>()) {
      bool holds = false;
      for (ppField* f = tab->Panel() != nullptr ? tab->Panel()->FirstField() : nullptr; f != nullptr;
           f = f->NextField())
        holds = holds || apptest::BoundTo(*f, property);
      if (!holds) continue;
      host->Select(tab);
      plat::HeadlessDriver::RunUntilIdle();
      return;
    }
  }
  static zelvproElement* Worktop() {
    zelvproTopCanvas* plan = zelvproEditorScroller::MainCanvas();
    for (int32_t i = 0; plan != nullptr && i < plan->Subviews().Count(); ++i) {
      auto* unit = static_cast<zelvproElement*>(plan->Subviews().At(i));
      if (unit->kind == ElementKinds::kParametric && unit->dimensions.x > 0.0f) return unit;
    }
    return nullptr;
  }
  // The percentage of the price list's VAT/Tax line, or -1 without one.
  static double VatPercent() {
    zelvproCalculatorList* pane = zelvproCalculatorList::Current();
    if (pane == nullptr) return -1.0;
    Line& lines = pane->LineFile();
    lines.BeginAccess();
    for (int32_t i = 0; i < lines.GetRecordCount(); ++i) {
      lines.GoTo(i);
      if (lines.GetValue(Line::kType).ToLong() == Line::kVatLine)
        return lines.GetValueByName("discountPct").ToDouble();
    }
    return -1.0;
  }

  // The room as Room Design shows it: its floors, the Room Shape box's choice, the area, the sides'
  // texts in the panel (A =, B = and on), the walls' heights (millimetres) and how many walls stand on
  // a face of the floor shown, as a wall that takes its panel does.
  struct ShownRoom {
    int32_t floors = 0, roomType = 0;
    std::string area;
    std::vector<std::u16string> sides;
    std::vector<float> wallHeights;
    size_t wallsOnTheFloor = 0;
    bool operator==(const ShownRoom&) const = default;
  };
  friend std::ostream& operator<<(std::ostream& out, const ShownRoom& room) {
    out << room.floors << " floor(s), room type " << room.roomType << ", area \"" << room.area << "\", sides";
    for (const std::u16string& side : room.sides) out << " " << Vcon::Utf8FromUtf16(side);
    out << ", wall heights";
    for (float height : room.wallHeights) out << " " << height;
    return out << ", " << room.wallsOnTheFloor << " on the floor's faces";
  }
  // Read in Room Design, shown with its key as the user does.
  ShownRoom ReadRoom() {
    ShownRoom shown;
    RunThroughTheFrame(Key(plat::VK_F2));
    auto* room = dynamic_cast<qxNewRoomCanvas*>(app_->DocumentWindow()->NewRoomCanvas());
    if (room == nullptr) return shown;
    ForEachChildElement(*room, [&](zelvproElement* e) { shown.floors += e->kind == qxFloorElement::kKind; });
    if (auto* floor = dynamic_cast<qxFloorElement*>(room->FindFloor())) {
      shown.roomType = floor->ShownRoomType();
      shown.area = floor->AreaText();
    }
    for (int32_t k = 0; k < qxFloorElement::kMeasurements; ++k)
      if (ppEditTextField* side = apptest::FieldBoundTo(("Measurement" + std::to_string(k)).c_str()))
        shown.sides.push_back(std::u16string(side->GetControlText()));
    for (qxWallElement* wall : apptest::WallsUnder(*room)) {
      shown.wallHeights.push_back(wall->GetHeight());
      shown.wallsOnTheFloor += wall->GetSupervisor() == room->FindFloor() && wall->Edge().segment != nullptr;
    }
    return shown;
  }

  int32_t questions_ = 0;
};

TEST_F(TypedValueSaveTest, CtrlSTakesTheWorktopsTypedWidthAndCtrlQThenEndsWithoutAQuestion) {
  const fs::path plan = DemoPlan();
  Start(plan.string());
  zelvproElement* worktop = DropWorktop();
  ASSERT_NE(worktop, nullptr) << "the custom worktop's drop";
  ppEditTextField* width = apptest::FieldBoundTo("XDim");
  ASSERT_NE(width, nullptr) << "the worktop's panel has no Width";
  ASSERT_NE(worktop->dimensions.x, 500.0f);
  Send(zelvproWindow::kSave);
  ASSERT_FALSE(DocumentRecordFile->IsModified());

  TypeInto(*width, u"500");
  ASSERT_TRUE(width->IsEdited());
  ASSERT_EQ(plat::GetFocus(), width->EditControl());
  RunThroughTheFrame(CtrlKey('S'));
  EXPECT_EQ(worktop->dimensions.x, 500.0f) << "Ctrl+S took the typed width";
  EXPECT_FALSE(DocumentRecordFile->IsModified()) << "and saved it";
  // The write built the worktop's panel anew.
  width = apptest::FieldBoundTo("XDim");
  ASSERT_NE(width, nullptr);
  EXPECT_EQ(std::u16string(width->GetControlText()).rfind(u"500", 0), 0u) << "the panel shows the width";

  EXPECT_TRUE(RunThroughTheFrame(CtrlKey('Q'))) << "Ctrl+Q ended the program";
  EXPECT_EQ(questions_, 0) << "Exit asked about a change already saved";

  EXPECT_EQ(WorktopWidthOpening(plan), 500.0f) << "the file holds the typed width";
}

TEST_F(TypedValueSaveTest, CtrlSTakesTheVatLinesTypedPercentageInThePriceList) {
  const fs::path plan = DemoPlan();
  Start(plan.string());
  ASSERT_NO_FATAL_FAILURE(ShowVatLinePanel());
  ppEditTextField* percent = apptest::FieldBoundTo("discountPct");
  ASSERT_NE(percent, nullptr) << "the VAT/Tax line's panel has no percentage";
  TypeInto(*percent, u"25");
  plat::Desktop::Key(plat::VK_RETURN, true);
  plat::Desktop::Key(plat::VK_RETURN, false);
  plat::HeadlessDriver::RunUntilIdle();
  ASSERT_EQ(VatPercent(), 25.0);
  Send(zelvproWindow::kSave);
  ASSERT_FALSE(DocumentRecordFile->IsModified());

  percent = apptest::FieldBoundTo("discountPct");
  ASSERT_NE(percent, nullptr);
  TypeInto(*percent, u"30");
  ASSERT_TRUE(percent->IsEdited());
  std::vector<std::function<void()>> keys = CtrlKey('S');
  for (auto& step : CtrlKey('Q')) keys.push_back(step);
  EXPECT_TRUE(RunThroughTheFrame(keys)) << "Ctrl+Q ended the program";
  EXPECT_EQ(questions_, 0) << "Exit asked about a change already saved";

  StartAgainOn(plan);
  app_->DocumentWindow()->ViewBar()->SelectViewByIndex(5);
  plat::HeadlessDriver::RunUntilIdle();
  EXPECT_EQ(VatPercent(), 30.0) << "the file holds the typed percentage";
}

// Ctrl+O asks about the typed width as about any change: Yes saves it into the plan's file before
// the open dialog (cancelled here), and Exit then asks nothing.
TEST_F(TypedValueSaveTest, CtrlOAsksAboutTheTypedWidthAndYesSavesIt) {
  const fs::path plan = DemoPlan();
  Start(plan.string());
  zelvproElement* worktop = DropWorktop();
  ASSERT_NE(worktop, nullptr);
  Send(zelvproWindow::kSave);
  ppEditTextField* width = apptest::FieldBoundTo("XDim");
  ASSERT_NE(width, nullptr);
  TypeInto(*width, u"700");
  RunThroughTheFrame(CtrlKey('O'), zelvproWarningDialog::kYes);
  EXPECT_EQ(questions_, 1) << "the typed width is a change to ask about";
  EXPECT_EQ(worktop->dimensions.x, 700.0f);
  EXPECT_FALSE(DocumentRecordFile->IsModified()) << "Yes saved it";

  EXPECT_TRUE(RunThroughTheFrame(CtrlKey('Q')));
  EXPECT_EQ(questions_, 0);
  EXPECT_EQ(WorktopWidthOpening(plan), 700.0f) << "the file holds the typed width";
}

// The autosave comes unasked: a field being typed in keeps its text and the plan and the price list
// keep their values, in the plan's panel and in the price list's line panel. Leaving the field then
// writes the typed value.
TEST_F(TypedValueSaveTest, TheAutoSaveLeavesAFieldBeingTypedInAsItIs) {
  Start(DemoPlan().string());
  zelvproElement* worktop = DropWorktop();
  ASSERT_NE(worktop, nullptr);
  ppEditTextField* width = apptest::FieldBoundTo("XDim");
  ASSERT_NE(width, nullptr);
  const float before = worktop->dimensions.x;
  TypeInto(*width, u"800");
  ASSERT_TRUE(DocumentRecordFile->IsModified()) << "the drop";
  EXPECT_TRUE(AutoSaved()) << "the autosave ran";
  EXPECT_EQ(worktop->dimensions.x, before) << "the autosave wrote the half-typed width";
  ASSERT_EQ(apptest::FieldBoundTo("XDim"), width) << "the autosave built the worktop's panel anew";
  EXPECT_TRUE(width->IsEdited());
  EXPECT_EQ(std::u16string(width->GetControlText()), u"800");
  EXPECT_EQ(plat::GetFocus(), width->EditControl()) << "the field keeps the keyboard";
  plat::Desktop::Key(plat::VK_TAB, true);
  plat::Desktop::Key(plat::VK_TAB, false);
  plat::HeadlessDriver::RunUntilIdle();
  EXPECT_EQ(worktop->dimensions.x, 800.0f) << "leaving the field writes it";

  ASSERT_NO_FATAL_FAILURE(ShowVatLinePanel());
  ppEditTextField* percent = apptest::FieldBoundTo("discountPct");
  ASSERT_NE(percent, nullptr);
  const double vat = VatPercent();
  TypeInto(*percent, u"12");
  EXPECT_TRUE(AutoSaved());
  ASSERT_EQ(apptest::FieldBoundTo("discountPct"), percent) << "the autosave built the line panel anew";
  EXPECT_TRUE(percent->IsEdited());
  EXPECT_EQ(std::u16string(percent->GetControlText()), u"12");
  EXPECT_EQ(VatPercent(), vat);
  DocumentRecordFile->SetModified(false);
}

// A value typed and not left, then the key of another view: the switch takes the value before it
// empties the panel, in Room Design (the wall height, then F4; side A, then F8), beside the price list
// (the VAT/Tax percentage, then F4) and in the plan (a worktop's width, then F7, and again, then F2).
// The plan saved then holds them.
TEST_F(TypedValueSaveTest, AValueTypedAndNotLeftIsTakenWhenAViewKeySwitchesTheView) {
  const fs::path plan = DemoPlan();
  Start(plan.string());
  RunThroughTheFrame(Key(plat::VK_F2));
  ASSERT_EQ(CurrentView(), zelvproViewBar::kRoomDesignView);
  auto* room = dynamic_cast<qxNewRoomCanvas*>(app_->DocumentWindow()->NewRoomCanvas());
  ASSERT_NE(room, nullptr);
  ppEditTextField* field = apptest::FieldBoundTo("AllWallHeights");
  ASSERT_NE(field, nullptr) << "Room Design's panel has no Wall Height";
  TypeInto(*field, u"2650");
  RunThroughTheFrame(Key(plat::VK_F4));
  EXPECT_EQ(CurrentView(), zelvproViewBar::kTopColourView);
  EXPECT_EQ(room->WallHeight(), 2650.0f) << "F4 took the typed wall height";

  RunThroughTheFrame(Key(plat::VK_F2));
  field = apptest::FieldBoundTo("Measurement0");
  ASSERT_NE(field, nullptr) << "Room Design's panel has no A =";
  TypeInto(*field, u"3500");
  RunThroughTheFrame(Key(kF8));
  EXPECT_EQ(CurrentView(), zelvproViewBar::kItemListView);
  RunThroughTheFrame(Key(plat::VK_F2));
  EXPECT_TRUE(Shows("Measurement0", u"3500")) << "F8 took the typed side";

  ASSERT_NO_FATAL_FAILURE(ShowVatLinePanel());
  field = apptest::FieldBoundTo("discountPct");
  ASSERT_NE(field, nullptr);
  TypeInto(*field, u"30");
  RunThroughTheFrame(Key(plat::VK_F4));
  EXPECT_EQ(CurrentView(), zelvproViewBar::kTopColourView);
  RunThroughTheFrame(Key(kF8));
  EXPECT_EQ(VatPercent(), 30.0) << "F4 took the typed percentage";

  Send(zelvproViewBar::kTopColourCommand);
  zelvproElement* worktop = DropWorktop();
  ASSERT_NE(worktop, nullptr);
  field = apptest::FieldBoundTo("XDim");
  ASSERT_NE(field, nullptr);
  TypeInto(*field, u"1700");
  RunThroughTheFrame(Key(kF7));
  EXPECT_EQ(CurrentView(), zelvproViewBar::k3DView);
  EXPECT_EQ(worktop->dimensions.x, 1700.0f) << "F7 took the typed width";
  Send(zelvproViewBar::kTopColourCommand);
  apptest::ClickUnit(*worktop);
  ShowTabOf("XDim");
  field = apptest::FieldBoundTo("XDim");
  ASSERT_NE(field, nullptr);
  TypeInto(*field, u"1600");
  RunThroughTheFrame(Key(plat::VK_F2));
  EXPECT_EQ(worktop->dimensions.x, 1600.0f) << "F2 took the typed width";

  Send(zelvproWindow::kSave);
  EXPECT_EQ(WorktopWidthOpening(plan), 1600.0f) << "the file holds the typed width";
  room = dynamic_cast<qxNewRoomCanvas*>(app_->DocumentWindow()->NewRoomCanvas());
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->WallHeight(), 2650.0f) << "the file holds the typed wall height";
}

// Each of Room Design's typed values, the wall height and every side a room shape has (A and B of the
// demo's rectangle, C and D of the L, E and F of the U), typed and not left, then Ctrl+S: the value,
// with which the walls are rebuilt, is taken, and the plan opened again is the room the program
// showed when it saved: one floor, the same shape, area, sides and walls, each wall on a face of
// that floor.
TEST_F(TypedValueSaveTest, CtrlSAfterARoomValueTypedSavesTheRoomAsShownAndItOpensWhole) {
  const fs::path plan = DemoPlan();
  Start(plan.string());
  const struct {
    int32_t shape;  // the room shape typed in: 1 the rectangle, 2 an L, 6 a U
    const char* property;
    const char16_t* typed;
  } fields[] = {{1, "AllWallHeights", u"2680"}, {1, "Measurement0", u"3500"}, {1, "Measurement1", u"2900"},
                {2, "Measurement2", u"3700"},   {2, "Measurement3", u"1750"}, {6, "Measurement4", u"1300"},
                {6, "Measurement5", u"1250"}};
  for (const auto& field : fields) {
    SCOPED_TRACE(field.property);
    RunThroughTheFrame(Key(plat::VK_F2));
    auto* room = dynamic_cast<qxNewRoomCanvas*>(app_->DocumentWindow()->NewRoomCanvas());
    ASSERT_NE(room, nullptr);
    auto* floor = dynamic_cast<qxFloorElement*>(room->FindFloor());
    ASSERT_NE(floor, nullptr);
    if (floor->ShownRoomType() != field.shape) {
      floor->SetValue(floor->IndexOf(Vcon::String("RoomType")), ppParameter(field.shape));
      plat::HeadlessDriver::RunUntilIdle();
    }
    ppEditTextField* typedInto = apptest::FieldBoundTo(field.property);
    ASSERT_NE(typedInto, nullptr) << "Room Design's panel has no such field";
    TypeInto(*typedInto, field.typed);
    ASSERT_TRUE(typedInto->IsEdited());
    RunThroughTheFrame(CtrlKey('S'));
    EXPECT_FALSE(DocumentRecordFile->IsModified()) << "Ctrl+S saved";
    const ShownRoom saved = ReadRoom();
    EXPECT_EQ(saved.floors, 1);
    EXPECT_EQ(saved.roomType, field.shape);
    const bool height = std::string(field.property) == "AllWallHeights";
    EXPECT_TRUE(height ? !saved.wallHeights.empty() && saved.wallHeights.front() == 2680.0f
                       : Shows(field.property, field.typed))
        << "the typed value was taken: " << saved;

    StartAgainOn(plan);
    EXPECT_EQ(ReadRoom(), saved) << "the plan opened again";
  }
  DocumentRecordFile->SetModified(false);
}

// A box takes the keys from the field being typed in, and the value typed is taken: once Exit's
// question is cancelled, or its Save is followed by a cancelled Save As, the keys stay with the
// document window and no field is drawn focused. A click gives the field the keys and the focus look
// back.
TEST_F(TypedValueSaveTest, AfterExitsBoxIsClosedNoFieldLooksFocusedWithoutTheKeys) {
  Start(DemoPlan().string());
  Send(zelvproWindow::kNew);  // untitled: Save goes through Save As
  RunThroughTheFrame(Key(plat::VK_F2));
  ASSERT_EQ(CurrentView(), zelvproViewBar::kRoomDesignView);
  const auto drawnFocused = [] {
    std::string focused;
    std::function<void(ppView&)> walk = [&](ppView& view) {
      if (auto* f = dynamic_cast<ppEditTextField*>(&view); f != nullptr && f->IsShown() && f->IsFocused())
        focused += plat::GetFocus() == f->EditControl() ? "with the keys;" : "without the keys;";
      for (int32_t i = 0; i < view.Subviews().Count(); ++i) walk(*view.Subviews().At(i));
    };
    if (ppConfigurator* host = ppConfigurator::Host()) walk(*host);
    return focused;
  };
  const struct {
    int32_t answer;
    const char16_t* typed;
  } cases[] = {{plat::IDCANCEL, u"3800"}, {zelvproWarningDialog::kYes, u"3900"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer == plat::IDCANCEL ? "Cancel" : "Save, then Save As cancelled");
    ppEditTextField* side = apptest::FieldBoundTo("Measurement0");
    ASSERT_NE(side, nullptr);
    TypeInto(*side, c.typed);
    ASSERT_EQ(drawnFocused(), "with the keys;");
    EXPECT_FALSE(RunThroughTheFrame(CtrlKey('Q'), c.answer)) << "the program ended";
    EXPECT_EQ(questions_, 1);
    EXPECT_TRUE(Shows("Measurement0", c.typed)) << "the typed side was taken";
    EXPECT_EQ(drawnFocused(), "") << "a field looks focused after the box";
  }
  ppEditTextField* side = apptest::FieldBoundTo("Measurement0");
  ASSERT_NE(side, nullptr);
  TypeInto(*side, u"3700");
  EXPECT_EQ(drawnFocused(), "with the keys;") << "a click gave the field the keys";
  plat::Desktop::Key(plat::VK_TAB, true);
  plat::Desktop::Key(plat::VK_TAB, false);
  plat::HeadlessDriver::RunUntilIdle();
  EXPECT_TRUE(Shows("Measurement0", u"3700"));
  DocumentRecordFile->SetModified(false);
}

}  // namespace
