// The demo's 120 cm window sized in the built program's window (Xvfb, no window manager), as a user
// does it in Room Design: the window pulled from the palette onto the room's back wall (which leaves
// it selected), a click in its panel's Width field, a width typed, Tab, and a height typed on in the
// Height field. The plan shows the wider window in the wall, and the Height field the height typed
// after the Tab; at 1280 by 1024 and at 1366 by 768 pixels.
//
// Where the wall, the palette's item and the panel's fields lie is learnt from the same steps taken in
// this process, headless, on a screen of the display's size.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "WindowRunFixture.h"
#include "canvas/editor/zelvproViewBar.h"
#include "canvas/palette/zelvproElementScroller.h"
#include "canvas/tasks/PlanFrames.h"
#include "controls/ppConfigPanel.h"
#include "controls/ppConfigTab.h"
#include "controls/ppConfigurator.h"
#include "controls/ppEditTextField.h"
#include "elements/units/zelvproDoor.h"
#include "framework/ppPropertyDataUnit.h"
#include "room/qxNewRoomCanvas.h"
#include "room/qxRoomSegment.h"

namespace {

using windowrun::Grab;

class OpeningSizesWindowRunTest : public apptest::WindowRunFixture {
 protected:
  // Opens the palette's group `name` as the user does; the driver's presses that do it go to `steps`.
  qxNode* OpenGroup(const char* name, std::vector<std::string>& steps) {
    std::vector<plat::POINT> clicks;
    qxNode* group = StartedProgramTest::OpenGroup(name, clicks);
    for (const plat::POINT& at : clicks) steps.push_back("press:" + Place(at) + ",100");
    return group;
  }
  // The middle of the strip's cell of `item` in the open group, in frame client pixels.
  plat::POINT StripItem(qxNode& group, const char* item) {
    zelvproElementScroller& strip = *app_->DocumentWindow()->Palette()->Pane()->Strip();
    int32_t column = 0;
    for (qxNode* child = group.FirstChild(); child != nullptr; child = child->NextSibling(), ++column)
      if (std::string(child->Name().c_str()).find(item) != std::string::npos) break;
    EXPECT_LT(column, strip.ItemCount()) << "no item " << item;
    plat::RECT cell{};
    strip.GetCellRect(column, 0, &cell);
    return InFrame(app_->DocumentWindow()->GetHWND(), Middle(cell));
  }
  // The edit control of the panel's field bound to `property`, in frame client pixels; empty when the
  // panel has none.
  plat::RECT FieldRect(const char* property) {
    ppConfigurator* configurator = ppConfigurator::Host();
    for (ppConfigTab* tab : configurator != nullptr ? configurator->Tabs() : std::vector<ppConfigTab*>{}) {
      ppConfigPanel* panel = tab->Panel();
      for (ppField* f = panel != nullptr ? panel->FirstField() : nullptr; f != nullptr; f = f->NextField()) {
        auto* unit = dynamic_cast<ppPropertyDataUnit*>(f->DataUnit());
        auto* edit = dynamic_cast<ppEditTextField*>(f);
        if (unit != nullptr && edit != nullptr && std::string(unit->Binding().Name().c_str()) == property)
          return WindowInFrame(edit->EditControl());
      }
    }
    return {};
  }
  // The scenario on the screen the test set; the display's last picture is kept in the build folder
  // as `shots` for a look.
  void SizeTheWindow(const char* shots);
};

// The scenario on a screen of `width` by `height` pixels.
void OpeningSizesWindowRunTest::SizeTheWindow(const char* shots) {
  // ---- Learnt headless, taking the same steps.
  const std::filesystem::path plan = DemoPlan();
  Begin(plan.string());
  Send(zelvproViewBar::kRoomDesignCommand);
  auto* room = dynamic_cast<qxNewRoomCanvas*>(app_->DocumentWindow()->NewRoomCanvas());
  ASSERT_NE(room, nullptr);
  qxWallElement* back = nullptr;
  for (qxWallElement* w : Walls(*room)) {
    const WallEdge& e = w->Edge();
    if (e.segment != nullptr && !e.arched && e.start.z == e.end.z && e.end.x > e.start.x &&
        (back == nullptr || e.start.z < back->Edge().start.z))
      back = w;
  }
  ASSERT_NE(back, nullptr);
  const WallEdge face = back->Edge();
  std::vector<std::string> steps = {"tap:F2", "alive"};
  qxNode* openings = OpenGroup("Openings", steps);
  ASSERT_NE(openings, nullptr);
  const plat::POINT cell = StripItem(*openings, "VH-WN120");
  const plat::POINT byWall = PlanPixel(face.start + ppVector3(1500.0f, 0.0f, 300.0f));
  const plat::POINT onFloor = PlanPixel(face.start + ppVector3(1500.0f, 0.0f, 1500.0f));
  DragInFrame(cell, byWall);
  zelvproDoor* window = nullptr;
  for (int32_t i = 0; i < face.segment->Subviews().Count(); ++i)
    if (auto* d = dynamic_cast<zelvproDoor*>(face.segment->Subviews().At(i))) window = d;
  ASSERT_NE(window, nullptr) << "the window was not seated on the back wall";
  steps.insert(steps.end(), {"down:" + Place(cell), "move:" + Place(onFloor), "move:" + Place(byWall), "up",
                             "changed", GrabStep("before.ppm")});
  // The drop leaves the window selected, its panel shown: a click on its Width field.
  ASSERT_TRUE(window->IsSelected());
  const plat::RECT width = FieldRect("XDim"), height = FieldRect("YDim");
  ASSERT_GT(width.right, width.left) << "the window's panel has no Width field";
  ASSERT_GT(height.right, height.left) << "the window's panel has no Height field";
  // The wall's band over which the window widens from 1200 to 1500 mm.
  const plat::POINT widened[] = {PlanPixel(PlanPoint(window, ppVector3(1260.0f, 0.0f, -20.0f))),
                                 PlanPixel(PlanPoint(window, ppVector3(1440.0f, 0.0f, -60.0f)))};
  const plat::RECT band{std::min(widened[0].x, widened[1].x), std::min(widened[0].y, widened[1].y),
                        std::max(widened[0].x, widened[1].x) + 1, std::max(widened[0].y, widened[1].y) + 1};
  const std::vector<std::string> closing = CloseWithoutSaving();
  Stop();

  // ---- The program on the display.
  // Each key's tap waits until the window shows what it did.
  steps.insert(steps.end(), {"click:" + Place(Middle(width)), "focused", "alive", "tap:1", "tap:5", "tap:0",
                             "tap:0", "tap:Tab", "alive", GrabStep("tabbed.ppm"), "tap:1", "tap:0", "tap:0",
                             "tap:0", "tap:Return", "alive", GrabStep("sized.ppm")});
  steps.insert(steps.end(), closing.begin(), closing.end());
  const windowrun::Outcome outcome = Run(steps, 120, Quoted(plan));
  ASSERT_TRUE(outcome.Passed()) << outcome.log;

  const Grab before = Grabbed("before.ppm"), tabbed = Grabbed("tabbed.ppm"), sized = Grabbed("sized.ppm");
  std::filesystem::copy_file(demo_.Root() / "sized.ppm", std::filesystem::path(PLANNER_BINARY_DIR) / shots,
                             std::filesystem::copy_options::overwrite_existing);
  ASSERT_EQ(before.width, client_.right) << outcome.log;
  EXPECT_GT(Differing(before, tabbed, band), 0) << "the window is not drawn wider in the wall";
  EXPECT_GT(Differing(tabbed, sized, height), 0)
      << "the height typed after Tab did not reach the Height field";
}

TEST_F(OpeningSizesWindowRunTest, AWindowsWidthThenTabAndItsHeightTypedInItsPanelSizeItInTheWall) {
  SizeTheWindow("opening_sizes-1280x1024.ppm");
}

TEST_F(OpeningSizesWindowRunTest, TheSameOnAWideLowScreen) {
  ScreenSize(1366, 768);
  SizeTheWindow("opening_sizes-1366x768.ppm");
}

}  // namespace
