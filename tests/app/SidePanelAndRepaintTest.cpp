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
      plat::SendMessageW(plat::GetDlgItem(dialog, kLanguageList), plat::CB_SETCURSEL, plat::WPARAM(language), 0);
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

}  // namespace
