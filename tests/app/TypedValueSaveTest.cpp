// A value typed into a panel's field and not yet left, then a shortcut of the frame: the program's own
// message loop runs in this process, so that Ctrl+S, Ctrl+O and Ctrl+Q go through the frame's
// shortcuts as the keyboard gives them, while the field keeps the keyboard (a shortcut takes no
// focus). The save and the questions about unsaved changes take the typed value as leaving the field
// does; the autosave leaves the field as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PanelFields.h"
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

namespace {

namespace fs = std::filesystem;
using Line = zelvproCalculatorFil;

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
  // The custom worktop dropped into the middle of the room, selected, its panel showing.
  zelvproElement* DropWorktop() {
    Send(zelvproViewBar::kTopViewCommand);
    if (zelvproEditorScroller::MainCanvas() == nullptr) return nullptr;
    DropFromPalette("Worktops", "VH-WT", apptest::RoomFloorPoint(0.5f, 0.5f));
    return Worktop();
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

}  // namespace
