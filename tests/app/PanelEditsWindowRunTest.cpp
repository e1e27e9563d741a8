// A salesperson's finish chosen in the element panel, in the built program's window on a display
// (Xvfb, no window manager), driven through XTEST: units merely clicked (their panel built and built
// anew) leave nothing to save, and the close box ends the program at once; a front colour picked in
// the drawer unit's Colors tab is a change that Ctrl+Q asks about. Where the units, the tab, the
// selector and its list's rows lie is learnt from the same start-up in this process, headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlanUnits.h"
#include "WindowRunFixture.h"
#include "controls/ppConfigPanel.h"
#include "controls/ppConfigTab.h"
#include "controls/ppConfigurator.h"
#include "controls/ppPopupSelector.h"
#include "controls/ppPopupSelectorDialog.h"
#include "controls/ppPopupSelectorScrollPane.h"
#include "controls/ppPopupSelectorScroller.h"
#include "framework/ppButton.h"
#include "framework/ppPropertySelectorQuery.h"

namespace {

class PanelEditsWindowRunTest : public apptest::WindowRunFixture {
 protected:
  zelvproElement* Unit(const char* name) {
    return apptest::OnlyUnitNamed(*app_->DocumentWindow()->TopCanvas(), name);
  }
  // The middle of `unit`'s outline in the frame's client pixels.
  plat::POINT Middle(zelvproElement& unit) {
    plat::RECT r{};
    unit.NewFrameRegion()->GetBounds(&r);
    return InFrame(app_->DocumentWindow()->GetHWND(), WindowRunFixture::Middle(r));
  }
  // The side panel's selector bound to `property`, with its tab; null when there is none.
  static ppPopupSelector* Selector(const std::string& property, ppConfigTab** holder) {
    if (ppConfigurator* host = ppConfigurator::Host())
      for (ppConfigTab* tab : host->Tabs())
        for (ppField* f = tab->Panel() != nullptr ? tab->Panel()->FirstField() : nullptr; f != nullptr;
             f = f->NextField())
          if (auto* query = dynamic_cast<ppPropertySelectorQuery*>(f->DataUnit());
              query != nullptr && std::string(query->Binding().Name().c_str()) == property) {
            *holder = tab;
            return dynamic_cast<ppPopupSelector*>(f);
          }
    return nullptr;
  }
  static void ClickOnDesktop(plat::HWND window, plat::POINT p) {
    plat::ClientToScreen(window, &p);
    plat::Desktop::Click(p);
    plat::HeadlessDriver::RunUntilIdle();
  }
};

TEST_F(PanelEditsWindowRunTest, AFrontColourPickedInThePanelIsAskedAboutAndAPanelOpenedIsNot) {
  cancelsDialogs_ = false;
  BeginOnThePlan();
  zelvproElement* drawers = Unit("D60");
  zelvproElement* corner = Unit("B40");
  ASSERT_NE(drawers, nullptr);
  ASSERT_NE(corner, nullptr);
  const std::string drawersAt = Place(Middle(*drawers)), cornerAt = Place(Middle(*corner));
  apptest::ClickUnit(*drawers);
  ppConfigTab* tab = nullptr;
  ppPopupSelector* front = Selector("Color2", &tab);
  ASSERT_NE(front, nullptr) << "the drawer unit's panel has no front colour";
  ASSERT_NE(front->DropButton(), nullptr);
  const std::string tabAt = Place(Frame(*tab));
  ppConfigurator::Host()->Select(tab);
  plat::HeadlessDriver::RunUntilIdle();
  const plat::POINT drop = WindowRunFixture::Middle(Frame(*front->DropButton()));
  ppParameter chosen;
  front->DataUnit()->GetValue(chosen);
  ClickOnDesktop(app_->Frame(), drop);
  auto* list = dynamic_cast<ppPopupSelectorDialog*>(front->OpenPopupDialog());
  ASSERT_NE(list, nullptr) << "the front's list did not open";
  // The first row of another colour than the front's, in the list's own pixels.
  ppPopupSelectorScroller& rows = *list->Pane()->List();
  auto* choices = dynamic_cast<ppPropertySelectorQuery*>(front->DataUnit());
  int32_t row = -1;
  for (int32_t i = 0; i < choices->GetItemCount() && row < 0; ++i) {
    ppParameter item;
    choices->GetColumn1(i, item);
    if (item.ToLong() != chosen.ToLong()) row = i;
  }
  ASSERT_GE(row, 0) << "the front offers one colour only";
  plat::RECT cell{};
  rows.GetCellRect(0, row - rows.PositionY(), &cell);
  const plat::POINT pick = WindowRunFixture::Middle(cell);
  ClickOnDesktop(list->GetHWND(), pick);
  // The question the close asks, learnt here; Ctrl+Q asks it too.
  std::vector<std::string> question = CloseWithoutSaving();
  ASSERT_EQ(question.size(), 3u);
  Stop();

  // Units clicked, their panels built and built anew: the close box ends the program without a word.
  // Each click is a hand's (the button held 100 ms) and comes on a program that has drawn the last.
  const windowrun::Outcome opened =
      Run({"alive", "press:" + drawersAt + ",100", "changed", GrabStep("drawers.ppm"),
           "press:" + cornerAt + ",100", "changed", GrabStep("corner.ppm"), "press:" + drawersAt + ",100",
           "changed", "closed"},
          60);
  EXPECT_TRUE(opened.Passed()) << "a panel opened asked about the plan: " << opened.log;

  // The front colour picked in the Colors tab: Ctrl+Q asks, Don't Save ends the program.
  const windowrun::Outcome picked =
      Run({"alive", "click:" + drawersAt, "changed", "click:" + tabAt, "changed", "click:" + Place(drop),
           "popup", "popclick:" + std::to_string(pick.x) + "," + std::to_string(pick.y), "nopopup",
           "chord:Control_L+q", question[1], question[2]},
          60);
  EXPECT_TRUE(picked.Passed()) << "Ctrl+Q after the front colour: " << picked.log;
}

}  // namespace
