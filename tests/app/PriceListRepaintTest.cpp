// The price list drawn on screen after a print, as a user gets there with the mouse and the keys in
// this process (headless, whose window pixels persist from paint to paint as a display's do): a
// VAT/Tax line at 25 % added through the bar, the list scrolled to its end by its bar's arrow, Ctrl+P
// and OK, then a text typed for the line and Ctrl+P again. What the window shows after each print is
// what a fresh paint of the list shows, each line once, with the list and its thumb where they were.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "StartedProgram.h"
#include "calculation/zelvproCalculatorButtons.h"
#include "calculation/zelvproCalculatorFil.h"
#include "calculation/zelvproCalculatorList.h"
#include "canvas/editor/zelvproViewBar.h"
#include "controls/ppConfigurator.h"
#include "controls/ppEditTextField.h"
#include "foundation/TextsById.h"
#include "framework/ppButton.h"
#include "framework/ppPrintingAbortDialog.h"
#include "framework/ppScrollBar.h"
#include "platform/Dialog.h"
#include "platform/HeadlessDriver.h"
#include "platform/PngFile.h"
#include "platform/Surface.h"

namespace {

namespace fs = std::filesystem;
using Line = zelvproCalculatorFil;

class PriceListRepaintTest : public apptest::StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    documents_ = demo_.Root() / "documents";
    fs::create_directories(documents_);
    if (const char* previous = std::getenv("XDG_DOCUMENTS_DIR")) previousDocuments_ = previous;
    ::setenv("XDG_DOCUMENTS_DIR", documents_.c_str(), 1);
  }
  void TearDown() override {
    StartedProgramTest::TearDown();
    if (previousDocuments_.empty())
      ::unsetenv("XDG_DOCUMENTS_DIR");
    else
      ::setenv("XDG_DOCUMENTS_DIR", previousDocuments_.c_str(), 1);
  }

  static plat::POINT Middle(plat::HWND window) {
    plat::RECT r{};
    plat::GetWindowRect(window, &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  static plat::POINT Middle(ppView& view) {
    plat::RECT r{};
    view.GetWindowFrame(&r);
    plat::POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    plat::ClientToScreen(view.GetHWND(), &p);
    return p;
  }
  static void Click(plat::POINT screen) {
    plat::Desktop::Click(screen);
    plat::HeadlessDriver::RunUntilIdle();
  }
  static void Tap(int32_t key) {
    plat::Desktop::Key(key, true);
    plat::Desktop::Key(key, false);
  }

  // The edit field of the configurator's panel whose caption is `caption`, or null.
  static ppEditTextField* FieldCaptioned(const Vcon::WString& caption) {
    ppEditTextField* found = nullptr;
    std::function<void(ppView&)> walk = [&](ppView& view) {
      if (auto* field = dynamic_cast<ppEditTextField*>(&view);
          field != nullptr && field->Caption() == caption)
        found = field;
      for (int32_t i = 0; i < view.Subviews().Count(); ++i) walk(*view.Subviews().At(i));
    };
    if (ppConfigurator* host = ppConfigurator::Host()) walk(*host);
    return found;
  }

  // The list's pixels as the window holds them now.
  std::unique_ptr<plat::Surface> Shown(zelvproCalculatorList& pane, const char* name) {
    const std::string path = (demo_.Root() / name).string();
    EXPECT_TRUE(plat::HeadlessDriver::DumpPng(pane.GetHWND(), path));
    std::unique_ptr<plat::Surface> window = plat::ReadPng(path);
    plat::RECT list{};
    pane.GetListRect(&list);
    auto rows = std::make_unique<plat::Surface>(list.right - list.left, list.bottom - list.top);
    if (window == nullptr) return rows;
    for (int32_t y = 0; y < rows->Height(); ++y)
      for (int32_t x = 0; x < rows->Width(); ++x)
        rows->SetPixel(x, y, window->Pixel(list.left + x, list.top + y));
    return rows;
  }

  fs::path documents_;
  std::string previousDocuments_;
};

TEST_F(PriceListRepaintTest, ScrolledToItsEndThePriceListShowsEachLineOnceAfterAPrint) {
  plat::SetVirtualScreenSize(1366, 768);
  zelvProApp& app = StartOnThePlan();
  plat::HeadlessDriver::SetIdleScript([] {
    const plat::HWND dialog = plat::FindWindowA(plat::kDialogClassName, "Print");
    if (dialog == nullptr || dialog == ppPrintingAbortDialog::Instance().Window()) return false;
    return plat::PostMessageA(dialog, plat::WM_COMMAND, plat::IDOK, 0) != 0;
  });
  app.DocumentWindow()->ViewBar()->SelectViewByIndex(5);  // the price list, as F8 shows it
  plat::HeadlessDriver::RunUntilIdle();
  zelvproCalculatorList* pane = zelvproCalculatorList::Current();
  zelvproCalculatorButtons* bar = zelvproCalculatorButtons::Current();
  ASSERT_NE(pane, nullptr);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(app.DocumentWindow()->CurrentViewId(), zelvproViewBar::kItemListView);

  // The bar's VAT/Tax button, then 25 typed into the new line's percentage.
  Click(Middle(*bar->Button(4)));
  ppEditTextField* percent = FieldCaptioned(TextById(8064, "discountPct"));
  ASSERT_NE(percent, nullptr) << "the VAT/Tax line's panel has no percentage";
  Click(Middle(percent->EditControl()));
  Tap(plat::VK_END);
  for (int i = 0; i < 8; ++i) Tap(plat::VK_BACK);
  plat::HeadlessDriver::RunUntilIdle();
  plat::Desktop::Char(u'2');
  plat::Desktop::Char(u'5');
  Tap(plat::VK_RETURN);
  plat::HeadlessDriver::RunUntilIdle();
  Line& lines = pane->LineFile();
  int32_t vat = -1;
  for (int32_t i = 0; i < lines.GetRecordCount() && vat < 0; ++i) {
    lines.GoTo(i);
    if (lines.GetValue(Line::kType).ToLong() == Line::kVatLine) vat = i;
  }
  ASSERT_GE(vat, 0);
  lines.GoTo(vat);
  ASSERT_EQ(lines.GetValueByName("discountPct").ToDouble(), 25.0);

  // The bar's lower arrow until the list moves no more: its last rows show, the VAT line among them.
  ppScrollBar* scroll = pane->VerticalBar();
  ASSERT_NE(scroll, nullptr);
  plat::RECT track{};
  plat::GetWindowRect(scroll->Control(), &track);
  const plat::POINT arrow{(track.left + track.right) / 2, track.bottom - (track.right - track.left) / 2};
  for (int32_t before = -1; before != pane->FirstLine();) {
    before = pane->FirstLine();
    Click(arrow);
  }
  ASSERT_GT(pane->FirstLine(), 0) << "the list is too short to scroll";
  ASSERT_GE(vat, pane->FirstLine());
  const int32_t first = pane->FirstLine(), thumb = scroll->KeptPosition();

  // Ctrl+P while the VAT line's panel has the keys: Ctrl goes to its field, P to the frame's shortcuts,
  // which print (the loop of this process has no shortcuts: the command is sent as they send it); OK in
  // the print dialog. First as the panel stands, then with a text typed into the line's Text field, which
  // the print's dialog takes the keys from: the line is written and sorted before the print.
  ppEditTextField* text = FieldCaptioned(TextById(8025, "totherText"));
  ASSERT_NE(text, nullptr) << "the VAT/Tax line's panel has no text";
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "a text typed" : "nothing typed");
    if (typed) {
      Click(Middle(text->EditControl()));
      for (const char c : std::string("VAT")) Tap(c);
      plat::HeadlessDriver::RunUntilIdle();
      ASSERT_TRUE(text->IsEdited());
      ASSERT_EQ(pane->FirstLine(), first);
    }
    plat::Desktop::Key(plat::VK_CONTROL, true);
    plat::HeadlessDriver::RunUntilIdle();
    Send(zelvproWindow::kPrint);
    plat::Desktop::Key(plat::VK_CONTROL, false);
    plat::HeadlessDriver::RunUntilIdle();
    int32_t printed = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(documents_))
      printed += entry.path().extension() == ".pdf" ? 1 : 0;
    EXPECT_EQ(printed, typed ? 2 : 1) << "Ctrl+P printed nothing";
    if (typed) {
      lines.GoTo(vat);
      EXPECT_EQ(lines.GetValue(Line::kOtherText).AsWString(), Vcon::WString(u"vat"))
          << "the typed text was not written";
    }

    // The list stands where it was scrolled to, and shows what a paint of every row shows.
    EXPECT_EQ(pane->FirstLine(), first);
    EXPECT_EQ(scroll->KeptPosition(), thumb);
    const std::unique_ptr<plat::Surface> after = Shown(*pane, "after.png");
    pane->Invalidate();
    plat::HeadlessDriver::RunUntilIdle();
    const std::unique_ptr<plat::Surface> fresh = Shown(*pane, "fresh.png");
    const plat::PixelDifference diff = plat::ComparePixels(*fresh, *after, 0);
    EXPECT_TRUE(diff.Matches()) << diff.pixels << " pixels differ from a fresh paint, the first at "
                                << diff.firstX << "," << diff.firstY << "; see " << demo_.Root().string();
  }
}

}  // namespace
