// What a salesperson meets on the demo's start plan beside the side panel, in the started program
// (headless): a finish chosen in the element panel marks the plan changed while a panel merely built
// marks nothing; Undo and Redo beside the 3D view leave the 3D view's own panel; the preferences'
// unit and language reach the rulers and the side panel from every view; and a repaint of part of the
// plan after two drops draws what a full repaint draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PlanUnits.h"
#include "StartedProgram.h"
#include "canvas/editor/zelvproRuler.h"
#include "canvas/editor/zelvproViewBar.h"
#include "catalogue/records/zelvproDocFil.h"
#include "controls/ppConfigPanel.h"
#include "controls/ppConfigTab.h"
#include "controls/ppConfigurator.h"
#include "controls/ppField.h"
#include "elements/base/PlanPixels.h"
#include "elements/base/zelvproCanvas.h"
#include "elements/base/zelvproTopCanvas.h"
#include "framework/ppPropertyDataUnit.h"
#include "framework/ppPropertySelectorQuery.h"
#include "platform/Controls.h"
#include "platform/Surface.h"

namespace {

// The start plan's room: inner faces at x 2000 and z 2000 (left and top), millimetres.
constexpr float kFace = 2000.0f;
constexpr int32_t kInchesButton = 1029, kMillimetresButton = 1028, kLanguageList = 1072;
constexpr int32_t kEnglish = 0, kDanish = 1;  // places in the language list (the table's order)

class SidePanelAndRepaintTest : public apptest::StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    plat::SetVirtualScreenSize(1280, 1024);
  }

  zelvproWindow& Window() { return *app_->DocumentWindow(); }
  zelvproTopCanvas& Plan() { return *dynamic_cast<zelvproTopCanvas*>(Window().TopCanvas()); }
  bool PlanChanged() { return DocumentRecordFile != nullptr && DocumentRecordFile->IsModified(); }

  // A plan point where the document window draws it (its own pixels).
  static plat::POINT Pixel(const ppVector3& plan) {
    plat::POINT p{};
    PlanPointToScreen(plan, p);
    return p;
  }
  // The document window's client pixels, row by row.
  std::vector<uint32_t> DocumentPixels() {
    plat::HWND document = Window().GetHWND();
    const plat::Surface* surface = plat::GetWindowSurface(app_->Frame());
    plat::RECT client{}, whole{};
    plat::GetClientRect(document, &client);
    plat::GetWindowRect(app_->Frame(), &whole);
    plat::POINT origin{0, 0};
    plat::ClientToScreen(document, &origin);
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < client.bottom; ++y)
      for (int32_t x = 0; x < client.right; ++x)
        pixels.push_back(surface->Row32(origin.y - whole.top + y)[origin.x - whole.left + x] & 0xFFFFFF);
    return pixels;
  }
  // The pixels that differ between what the window shows and a repaint of the whole window.
  int64_t PixelsAFullRepaintChanges() {
    const std::vector<uint32_t> shown = DocumentPixels();
    plat::InvalidateRect(Window().GetHWND(), nullptr, 1);
    plat::HeadlessDriver::RunUntilIdle();
    const std::vector<uint32_t> fresh = DocumentPixels();
    int64_t differ = 0;
    for (size_t i = 0; i < fresh.size() && i < shown.size(); ++i) differ += fresh[i] != shown[i];
    return differ;
  }

  static ppConfigPanel* ShownPanel() {
    return ppConfigurator::Host() != nullptr ? ppConfigurator::Host()->CurrentPanel() : nullptr;
  }
  static std::string PanelCaption() {
    ppConfigPanel* panel = ShownPanel();
    return panel != nullptr ? Vcon::Utf8FromUtf16(panel->Caption()) : std::string("(none)");
  }
  // Every tab's caption of the side panel, in order.
  static std::string TabCaptions() {
    std::string captions;
    if (ppConfigurator* host = ppConfigurator::Host())
      for (ppConfigTab* tab : host->Tabs())
        if (tab->Panel() != nullptr) captions += Vcon::Utf8FromUtf16(tab->Panel()->Caption()) + "|";
    return captions;
  }
  // The side panel's selector bound to `property`, with its tab; null when there is none.
  static ppField* Selector(const std::string& property, ppConfigTab** holder) {
    if (ppConfigurator* host = ppConfigurator::Host())
      for (ppConfigTab* tab : host->Tabs())
        for (ppField* f = tab->Panel() != nullptr ? tab->Panel()->FirstField() : nullptr; f != nullptr;
             f = f->NextField())
          if (auto* query = dynamic_cast<ppPropertySelectorQuery*>(f->DataUnit());
              query != nullptr && std::string(query->Binding().Name().c_str()) == property) {
            *holder = tab;
            return f;
          }
    return nullptr;
  }

  void ShowView(int32_t view) {
    Window().ViewBar()->SelectViewById(view);
    plat::HeadlessDriver::RunUntilIdle();
  }
  // File > Preferences with `unitButton` checked and the language at `language` in its list, then OK.
  void SetPreferences(int32_t unitButton, int32_t language) {
    bool answered = false;
    plat::HeadlessDriver::SetIdleScript([&] {
      const plat::HWND dialog = plat::GetActiveWindow();
      if (answered || dialog == nullptr || dialog == app_->Frame()) return false;
      answered = true;
      plat::SendMessageW(plat::GetDlgItem(dialog, unitButton), plat::BM_CLICK, 0, 0);
      plat::SendMessageW(plat::GetDlgItem(dialog, kLanguageList), plat::CB_SETCURSEL, plat::WPARAM(language),
                         0);
      return plat::PostMessageA(dialog, plat::WM_COMMAND, plat::IDOK, 0) != 0;
    });
    Send(zelvProApp::kPreferencesCommand);
    plat::HeadlessDriver::SetIdleScript(CancelActiveWindow);
    ASSERT_TRUE(answered) << "the preferences did not open";
  }
};

// After a drop beside the drawer unit and a wall unit dropped beside the corner's, the plan on screen
// is what a full repaint draws: the corner's wall unit over the drawer unit it overlaps, every line
// drawn once.
TEST_F(SidePanelAndRepaintTest, APartialRepaintAfterTwoDropsDrawsWhatAFullRepaintDraws) {
  StartOnThePlan();
  ASSERT_EQ(PixelsAFullRepaintChanges(), 0) << "the plan as it opened";
  DropFromPalette("Base", "VH-B60", Pixel(ppVector3(kFace + 1150.0f, 0.0f, kFace + 150.0f)));
  DropFromPalette("Wall", "VH-W60", Pixel(ppVector3(kFace + 750.0f, 0.0f, kFace + 150.0f)));
  ASSERT_EQ(apptest::UnitsNamed(Plan(), "W60").size(), 2u) << "the wall unit's drop";
  ASSERT_EQ(apptest::UnitsNamed(Plan(), "B60").size(), 1u) << "the base unit's drop";
  EXPECT_EQ(PixelsAFullRepaintChanges(), 0) << "after the two drops";
  // A selection moved from one unit to another repaints two places apart.
  apptest::ClickUnit(*apptest::OnlyUnitNamed(Plan(), "B40"));
  apptest::ClickUnit(*apptest::OnlyUnitNamed(Plan(), "B60"));
  EXPECT_EQ(PixelsAFullRepaintChanges(), 0) << "after two clicks";
}

// The drawer unit clicked, its panel built; another unit clicked and the drawer unit again, the panel
// built anew: nothing changed, the plan is not marked. A front colour then chosen in the panel's
// Colors tab marks it, so that Exit asks about it; Undo of the choice marks it too (after a save), and
// so does a width typed into a made-to-measure worktop's panel.
TEST_F(SidePanelAndRepaintTest, ValuesChosenInThePanelMarkThePlanChangedAndAPanelBuiltDoesNot) {
  StartOnThePlan();
  ASSERT_FALSE(PlanChanged()) << "the plan as it opened";
  zelvproElement* drawers = apptest::OnlyUnitNamed(Plan(), "D60");
  zelvproElement* corner = apptest::OnlyUnitNamed(Plan(), "B40");
  ASSERT_NE(drawers, nullptr);
  ASSERT_NE(corner, nullptr);
  apptest::ClickUnit(*drawers);
  apptest::ClickUnit(*corner);
  apptest::ClickUnit(*drawers);
  ASSERT_TRUE(drawers->IsSelected());
  EXPECT_FALSE(PlanChanged()) << "a panel built without a change";

  // The panel is built anew after each write: its front selector is looked up each time.
  const auto frontColour = [&] {
    ppConfigTab* tab = nullptr;
    ppField* front = Selector("Color2", &tab);
    ppParameter value;
    if (front != nullptr) front->DataUnit()->GetValue(value);
    return value.ToLong();
  };
  ppConfigTab* tab = nullptr;
  ppField* front = Selector("Color2", &tab);
  ASSERT_NE(front, nullptr) << "the drawer unit's panel has no front colour: " << TabCaptions();
  ppConfigurator::Host()->Select(tab);
  plat::HeadlessDriver::RunUntilIdle();
  EXPECT_FALSE(PlanChanged()) << "the Colors tab shown";
  auto* choices = dynamic_cast<ppPropertySelectorQuery*>(front->DataUnit());
  const int32_t chosen = frontColour();
  ppParameter other;
  for (int32_t i = 0; i < choices->GetItemCount() && other.Type() == ppParameter::kNone; ++i) {
    ppParameter item;
    choices->GetColumn1(i, item);
    if (item.ToLong() != chosen) other = item;
  }
  ASSERT_NE(other.Type(), ppParameter::kNone) << "the front offers one colour only";
  front->SetValue(other);  // what a pick in the selector's list does
  plat::HeadlessDriver::RunUntilIdle();
  ASSERT_EQ(frontColour(), other.ToLong()) << "the front did not take the colour";
  EXPECT_TRUE(PlanChanged()) << "a front colour chosen in the panel";

  // Exit asks about the changed plan (and is answered with Cancel).
  std::string question;
  plat::HeadlessDriver::SetIdleScript([&] {
    const plat::HWND box = plat::GetActiveWindow();
    if (box == nullptr || box == app_->Frame()) return false;
    char16_t text[256] = {};
    plat::GetWindowTextW(box, text, 256);
    question = Vcon::Utf8FromUtf16(text);
    return plat::PostMessageA(box, plat::WM_COMMAND, plat::IDCANCEL, 0) != 0;
  });
  if (PlanChanged()) Send(ppApplication::kQuitCommand);
  plat::HeadlessDriver::SetIdleScript(CancelActiveWindow);
  EXPECT_FALSE(question.empty()) << "Exit asked nothing about the colour";
  ASSERT_NE(app_->DocumentWindow(), nullptr);

  // The write's bracket closed with it: once the mark is cleared (as a save clears it), panels built
  // anew and the close of a panel's edit bracket with no write in it (what each edit task made on the
  // panel sends the unit) mark nothing.
  DocumentRecordFile->SetModified(false);
  apptest::ClickUnit(*corner);
  apptest::ClickUnit(*drawers);
  EXPECT_FALSE(PlanChanged()) << "a panel built after the colour's write";
  drawers->EndChange();
  EXPECT_FALSE(PlanChanged()) << "an edit bracket closed after the colour's write";

  DocumentRecordFile->SetModified(false);
  Send(zelvproCanvas::kUndo);
  EXPECT_EQ(frontColour(), chosen) << "Undo gave the front its colour back";
  EXPECT_TRUE(PlanChanged()) << "the colour choice undone";

  // A width typed into a made-to-measure worktop's panel marks the plan as well.
  DropFromPalette("Worktops", "VH-WT", Pixel(ppVector3(kFace + 500.0f, 0.0f, kFace + 2400.0f)));
  DocumentRecordFile->SetModified(false);
  ppField* width = nullptr;
  if (ppConfigurator* host = ppConfigurator::Host())
    for (ppConfigTab* t : host->Tabs())
      for (ppField* f = t->Panel() != nullptr ? t->Panel()->FirstField() : nullptr; f != nullptr;
           f = f->NextField())
        if (auto* unit = dynamic_cast<ppPropertyDataUnit*>(f->DataUnit());
            unit != nullptr && std::string(unit->Binding().Name().c_str()) == "XDim")
          width = f;
  ASSERT_NE(width, nullptr) << "the worktop's panel has no Width field: " << TabCaptions();
  width->SetValue(ppParameter(Vcon::WString(u"1500")));  // what leaving the field after typing does
  plat::HeadlessDriver::RunUntilIdle();
  EXPECT_TRUE(PlanChanged()) << "a width typed in the panel";
}

// A unit moved in the plan, then the 3D view chosen: Ctrl+Z and Ctrl+Shift+Z there leave the 3D view's
// own panel, the one the view bar shows; in the plan view Undo shows the plan's panel as before.
TEST_F(SidePanelAndRepaintTest, UndoAndRedoBesideThe3DViewKeepItsOwnPanel) {
  StartOnThePlan();
  zelvproElement* drawers = apptest::OnlyUnitNamed(Plan(), "D60");
  ASSERT_NE(drawers, nullptr);
  const ppVector3 before = drawers->GetPosition();
  const plat::POINT grip = Pixel(ppVector3(kFace + 700.0f, 0.0f, kFace + 300.0f));
  DragInFrame(DocumentPointInFrame(grip), DocumentPointInFrame({grip.x + 40, grip.y + 80}));
  ASSERT_NE(drawers->GetPosition().z, before.z) << "the drawer unit did not move";

  ShowView(zelvproViewBar::k3DView);
  const std::string own = PanelCaption();
  ASSERT_NE(own, "(none)");
  Send(zelvproCanvas::kUndo);
  EXPECT_EQ(drawers->GetPosition().z, before.z) << "Undo beside the 3D view";
  EXPECT_EQ(PanelCaption(), own) << "after Undo beside the 3D view";
  Send(zelvproCanvas::kRedo);
  EXPECT_NE(drawers->GetPosition().z, before.z) << "Redo beside the 3D view";
  EXPECT_EQ(PanelCaption(), own) << "after Redo beside the 3D view";

  ShowView(zelvproViewBar::kTopColourView);
  Send(zelvproCanvas::kUndo);
  EXPECT_EQ(drawers->GetPosition().z, before.z) << "Undo in the plan view";
  EXPECT_EQ(PanelCaption(), "Canvas") << "the plan's own panel after Undo in the plan view";
}

// Inches and Danish chosen in the preferences, then millimetres and English, each time from every
// view: the rulers count in the unit chosen and the side panel reads in the language chosen at once,
// and so do the views shown afterwards.
TEST_F(SidePanelAndRepaintTest, TheUnitAndLanguageChosenInThePreferencesReachRulersAndPanelInEveryView) {
  StartOnThePlan();
  const std::vector<int32_t> views = {zelvproViewBar::kItemListView, zelvproViewBar::kRoomDesignView,
                                      zelvproViewBar::kTopColourView, zelvproViewBar::k3DView};
  const float metre = RulerMajorSpacing();
  // The side panel's tab captions of `view` when it is chosen by hand.
  const auto chosenByHand = [&](int32_t view) {
    ShowView(view == zelvproViewBar::k3DView ? zelvproViewBar::kItemListView : zelvproViewBar::k3DView);
    ShowView(view);
    return TabCaptions();
  };
  for (int32_t from : views) {
    for (const bool imperial : {true, false}) {
      const std::string what = std::string(imperial ? "inches and Danish" : "millimetres and English") +
                               " chosen in view " + std::to_string(from);
      const std::string prices = imperial ? "Priser|" : "Prices|";
      ShowView(from);
      SetPreferences(imperial ? kInchesButton : kMillimetresButton, imperial ? kDanish : kEnglish);
      EXPECT_EQ(RulerMajorSpacing() != metre, imperial) << what;
      const std::string shown = TabCaptions();
      // In the plan views the plan's own panel (which the demo does not translate) may stand instead:
      // the canvas's update after the text refresh builds it, as it did before.
      const std::string byHand = chosenByHand(from);
      const bool plan = from == zelvproViewBar::kRoomDesignView || from == zelvproViewBar::kTopColourView;
      EXPECT_TRUE(shown == byHand || (plan && shown == "Canvas|"))
          << what << ": " << shown << " for " << byHand;
      if (from == zelvproViewBar::kItemListView) EXPECT_EQ(shown, prices) << what;
      for (int32_t later : views) {
        ShowView(later);
        EXPECT_EQ(RulerMajorSpacing() != metre, imperial) << what << ", then view " << later;
        if (later == zelvproViewBar::kItemListView)
          EXPECT_EQ(TabCaptions(), prices) << what << ", then view " << later;
      }
    }
  }
}

}  // namespace
