// The line list: geometry of header, list area, footer and bars; scrolling and its clamps; clicks to
// lines and header; the drawing sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ListTestSupport.h"
#include "framework/ppScrollBar.h"
#include "platform/Controls.h"

using namespace listtest;

namespace {

// Frame (10, 10)-(210, 170) on a window at the screen's origin; lines of 16 pixels.
constexpr plat::RECT kFrame{10, 10, 210, 170};

class DataListTest : public ListWindowTest {
 protected:
  RecordingDataList* Make(int32_t mode) {
    return new RecordingDataList(window_, kFrame, 16, mode, ppView::kStay, ppView::kStay);
  }
};

TEST_F(DataListTest, GeometryFollowsHeaderBarsAndLineHeight) {
  RecordingDataList* both = Make(ppDataList::kBothBars);
  plat::RECT list, header;
  both->GetListRect(&list);
  both->GetHeaderRect(&header);
  EXPECT_EQ(both->HeaderHeight(), 19);  // line height + 3
  EXPECT_EQ(list.top, 29);
  EXPECT_EQ(list.right, 192);   // 18 off the right for the vertical bar
  EXPECT_EQ(list.bottom, 152);  // and 18 off the bottom for the horizontal one
  EXPECT_EQ(header.bottom, 29);
  EXPECT_EQ(header.right, 192);
  EXPECT_EQ(both->VisibleLines(), 123 / 16 + 1);  // a partly visible line counts
  EXPECT_EQ(both->VisibleColumnSteps(), 182 / 32 + 1);
  ASSERT_NE(both->VerticalBar(), nullptr);
  ASSERT_NE(both->HorizontalBar(), nullptr);
  // The vertical bar lies right of the list area, one pixel over its top and bottom (list pixels).
  EXPECT_EQ(both->VerticalBar()->GetFrame().left, 182);
  EXPECT_EQ(both->VerticalBar()->GetFrame().top, 18);
  EXPECT_EQ(both->VerticalBar()->GetFrame().bottom, 143);

  for (int32_t mode : {0, 4}) {
    RecordingDataList* none = Make(mode);
    none->GetListRect(&list);
    EXPECT_EQ(none->VerticalBar(), nullptr) << mode;
    EXPECT_EQ(none->HorizontalBar(), nullptr) << mode;
    EXPECT_EQ(list.right, 210) << mode;
    EXPECT_EQ(list.bottom, 170) << mode;
  }

  // A footer and a taller header move the list area and the vertical bar with them.
  RecordingDataList* vertical = Make(ppDataList::kVerticalBar);
  vertical->SetHeaderHeight(20);
  vertical->SetFooterHeight(21);
  vertical->GetListRect(&list);
  EXPECT_EQ(list.top, 30);
  EXPECT_EQ(list.bottom, 149);
  EXPECT_EQ(vertical->VisibleLines(), 119 / 16 + 1) << "the rows that fit follow the list area";
  EXPECT_EQ(vertical->VerticalBar()->GetFrame().top, 19);
  EXPECT_EQ(vertical->VerticalBar()->GetFrame().bottom, 160 - 21);
}

TEST_F(DataListTest, ScrollingStopsAtTheEnds) {
  RecordingDataList* list = Make(ppDataList::kBothBars);
  list->SetLineCount(100);
  const int32_t visible = list->VisibleLines();
  list->ScrollBy(0, 100000);
  EXPECT_EQ(list->FirstLine() + visible, 101);  // one empty row may show
  EXPECT_EQ(list->VerticalBar()->KeptPosition(), 0) << "the bar is left to its own movement";
  list->ScrollBy(0, -100000);
  EXPECT_EQ(list->FirstLine(), 0);
  // 401 is the vertical bar's command: one line down.
  list->DoCommand(401, 1);
  EXPECT_EQ(list->FirstLine(), 1);
  list->UpdateScrollBars();
  EXPECT_EQ(list->VerticalBar()->KeptPosition(), 1);
  EXPECT_TRUE(list->VerticalBar()->IsEnabled());

  // Horizontally up to the column step count exactly (the record-bound list sets it; none here).
  list->ScrollBy(100000, 0);
  EXPECT_EQ(list->FirstColumnStep(), 0);
  list->DoCommand(402, -3);
  EXPECT_EQ(list->FirstColumnStep(), 0);
}

// The vertical bar's list area (29 to 170) shows 8 lines whole and a ninth partly (9 visible lines).
// 8 lines fit and nothing scrolls; a ninth stands partly below the area, a tenth wholly. Those the bar's
// lower arrow, its thumb dragged past its end and the Down key of a list with a selection each bring
// wholly into view, and the thumb, as long as the visible lines, then stands at the end of its track.
TEST_F(DataListTest, ALastLineBelowTheListAreaIsScrolledWhollyIntoView) {
  for (int32_t count : {8, 9, 10}) {
    SCOPED_TRACE("lines " + std::to_string(count));
    const int32_t end = std::max(0, count - 8);  // the first line with the last one whole below it
    RecordingDataList* list = Make(ppDataList::kVerticalBar);
    list->SetLineCount(count);
    list->Activate();
    EXPECT_EQ(list->VerticalBar()->IsEnabled(), count > 8);
    plat::RECT bar;
    plat::GetWindowRect(list->VerticalBar()->Control(), &bar);
    const int32_t x = (bar.left + bar.right) / 2;
    for (int32_t i = 0; i < 4; ++i) ClickWith(x, bar.bottom - 4);  // the lower arrow
    EXPECT_EQ(list->FirstLine(), end) << "the arrow";
    list->ScrollBy(0, -10);
    list->UpdateScrollBars();
    // The thumb stands below the upper arrow (as long as the bar is wide).
    plat::Desktop::MouseButton(plat::VK_LBUTTON, true, {x, bar.top + (bar.right - bar.left) + 3});
    plat::HeadlessDriver::RunUntilIdle();
    plat::Desktop::MouseMove({x, bar.bottom + 40});
    plat::Desktop::MouseButton(plat::VK_LBUTTON, false, {x, bar.bottom + 40});
    plat::HeadlessDriver::RunUntilIdle();
    EXPECT_EQ(list->FirstLine(), end) << "the thumb";
    plat::SCROLLINFO info;
    info.fMask = plat::SIF_ALL;
    plat::GetScrollInfo(list->VerticalBar()->Control(), plat::SB_CTL, &info);
    if (count > 8) EXPECT_EQ(info.nPos, info.nMax - int32_t(info.nPage) + 1) << "page " << info.nPage;
    delete list;

    auto* selecting =
        new RecordingOutputList(window_, kFrame, 16, ppDataList::kVerticalBar, ppView::kStay, ppView::kStay);
    selecting->SetLineCount(count);
    window_->SetTarget(selecting);
    for (int32_t i = 0; i < count && selecting->Selected() != std::vector<int32_t>{count - 1}; ++i)
      PressWith(plat::VK_DOWN);
    EXPECT_EQ(selecting->FirstLine(), end) << "the Down key";
    EXPECT_EQ(selecting->VerticalBar()->KeptPosition(), end) << "the bar follows the Down key";
    window_->SetTarget(nullptr);
    delete selecting;
  }
}

// Scrolled to its end by the bar, the list keeps its place when its owner sets the same count again (a
// line written in place); a list that shrank past its place moves up just as far as scrolling could
// have taken it, and draws every row anew at its new place, none left from before.
TEST_F(DataListTest, ScrolledToTheEndTheListKeepsItsPlaceAndRedrawsWhenItShrinksPastIt) {
  RecordingDataList* list = Make(ppDataList::kVerticalBar);
  list->SetLineCount(100);
  const int32_t visible = list->VisibleLines();
  list->ScrollBy(0, 100000);
  list->UpdateScrollBars();
  plat::HeadlessDriver::RunUntilIdle();
  ASSERT_EQ(list->FirstLine(), 101 - visible);
  list->calls.log.clear();
  list->SetLineCount(100);
  plat::HeadlessDriver::RunUntilIdle();
  EXPECT_EQ(list->FirstLine(), 101 - visible) << "the same count moved the list";
  EXPECT_EQ(list->VerticalBar()->KeptPosition(), 101 - visible);

  list->SetLineCount(90);
  EXPECT_EQ(list->FirstLine(), 91 - visible) << "the last line is not where scrolling puts it";
  EXPECT_EQ(list->VerticalBar()->KeptPosition(), 91 - visible);
  plat::HeadlessDriver::RunUntilIdle();
  plat::RECT area;
  list->GetListRect(&area);
  for (int32_t row = 0; row < visible && list->FirstLine() + row < 90; ++row) {
    const std::string drawn =
        "draw " + std::to_string(list->FirstLine() + row) + " at " + std::to_string(area.top + row * 16);
    EXPECT_EQ(list->calls.Count(drawn), 1) << drawn;
  }
}

// A header made taller on its own (the price list's is taller than the one the list is made with)
// takes rows from the list area: the rows are counted again, so that 8 lines that fitted whole turn the
// bar on, and scrolled to the end the last one (the price list's Total) stands wholly in view.
TEST_F(DataListTest, AHeaderMadeTallerAloneRecountsTheRowsAndTheLastLineScrollsIntoView) {
  RecordingDataList* list = Make(ppDataList::kVerticalBar);
  list->SetLineCount(8);  // 8 rows whole in 29..170
  ASSERT_FALSE(list->VerticalBar()->IsEnabled());
  list->SetHeaderHeight(46);  // the list area 56..170: 7 rows whole and part of an eighth
  EXPECT_EQ(list->VisibleLines(), 8);
  EXPECT_EQ(list->VerticalBar()->PageSize(), 8);
  EXPECT_TRUE(list->VerticalBar()->IsEnabled()) << "the bar cannot bring the last line into view";
  list->ScrollBy(0, 100000);
  EXPECT_EQ(list->FirstLine(), 1) << "the last line is not wholly in view";
}

TEST_F(DataListTest, FewerLinesThanFitStartAtTheTopWithTheBarDisabled) {
  RecordingDataList* list = Make(ppDataList::kVerticalBar);
  list->SetLineCount(50);
  list->ScrollBy(0, 20);
  ASSERT_EQ(list->FirstLine(), 20);
  list->SetLineCount(3);
  EXPECT_EQ(list->FirstLine(), 0);
  EXPECT_FALSE(list->VerticalBar()->IsEnabled());
  list->Activate();
  EXPECT_FALSE(list->VerticalBar()->IsEnabled()) << "activation leaves a bar with nothing to scroll off";
  EXPECT_TRUE(list->IsActive());
  list->ScrollBy(0, 5);
  EXPECT_EQ(list->FirstLine(), 0) << "3 lines in 9 rows: no scrolling at all";
}

TEST_F(DataListTest, ClicksGoToLinesHeaderOrNowhere) {
  RecordingDataList* list = Make(ppDataList::kVerticalBar);
  list->SetFooterHeight(20);  // list area 29..150, footer 150..170
  list->SetLineCount(3);
  plat::HeadlessDriver::RunUntilIdle();
  list->calls.log.clear();
  ClickWith(50, 29 + 16 + 3);  // row 1
  ClickWith(50, 20);           // header band
  ClickWith(50, 160);          // footer: nothing
  ClickWith(50, 29 + 16 * 5);  // row 5, below the last line: no line, but the last click
  EXPECT_EQ(list->calls.log, (std::vector<std::string>{"line 1", "header"}));
  EXPECT_EQ(list->LastClickRow(), 5);
  EXPECT_EQ(list->LastClickTick(), ppMouseTask::GetTicks());
  // Above the pane (reached only by a direct call) counts as the header too.
  EXPECT_TRUE(list->IsDoubleClick(50, 2));
  EXPECT_EQ(list->calls.Count("header"), 2);
}

TEST_F(DataListTest, DrawsFrameHeaderFooterThenTheVisibleLines) {
  RecordingDataList* list = Make(ppDataList::kVerticalBar);
  plat::HeadlessDriver::RunUntilIdle();
  list->calls.log.clear();
  list->Invalidate();
  plat::HeadlessDriver::RunUntilIdle();
  EXPECT_EQ(list->calls.log, (std::vector<std::string>{"frame", "draw header", "footer"})) << "empty list";

  list->SetLineCount(20);
  list->ScrollBy(0, 4);
  list->calls.log.clear();
  list->Invalidate();
  plat::HeadlessDriver::RunUntilIdle();
  // Rows of 16 pixels from the list top (29); lines 4 to 4 + 9 visible, both included.
  std::vector<std::string> expected{"frame", "draw header", "footer"};
  for (int32_t line = 4; line <= 4 + list->VisibleLines(); ++line)
    expected.push_back("draw " + std::to_string(line) + " at " + std::to_string(29 + 16 * (line - 4)));
  EXPECT_EQ(list->calls.log, expected);
}

}  // namespace
