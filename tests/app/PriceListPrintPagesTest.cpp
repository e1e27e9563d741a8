// The demo's price list printed as a user prints it from the calculation view: a plan of three demo
// units and the lines a user adds (an Item/Service, a Text, a Discount, a SubTotal, a VAT/Tax), in the
// list layout and on the item sheet, on A4 upright and turned, at the printer's 300 dots per inch. The
// side pictures (the skin's price list side, the user folder's logo) stand in the sheet's margins and
// no printed text meets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/ShellSettings.h"
#include "app/shell/iShellServices.h"
#include "app/shell/zelvProApp.h"
#include "calculation/PriceListTable.h"
#include "calculation/zelvproCalculatorFil.h"
#include "calculation/zelvproCalculatorList.h"
#include "canvas/editor/zelvproEditor.h"
#include "canvas/editor/zelvproEditorScroller.h"
#include "canvas/editor/zelvproViewBar.h"
#include "canvas/window/zelvproEditorCanvas.h"
#include "canvas/window/zelvproWindow.h"
#include "catalogue/databases/CatalogDatabaseList.h"
#include "catalogue/databases/zelvDatabase.h"
#include "catalogue/records/RecordField.h"
#include "catalogue/records/zelvproColorCatalogFil.h"
#include "catalogue/records/zelvproTopViewFil.h"
#include "elements/base/zelvproElement.h"
#include "foundation/FileDialogs.h"
#include "foundation/MoneyText.h"
#include "foundation/PosixPath.h"
#include "foundation/ProcessServices.h"
#include "foundation/UserPreferences.h"
#include "framework/ppApplication.h"
#include "framework/ppDC.h"
#include "platform/HeadlessDriver.h"
#include "platform/Printer.h"
#include "platform/Printing.h"
#include "platform/ScreenMetrics.h"
#include "platform/UserLanguage.h"
#include "PrintJob.h"
#include "PrintLog.h"
#include "PlanUnits.h"
#include "StartedProgram.h"
#include "support/DemoSettings.h"

namespace {

namespace fs = std::filesystem;
using Line = zelvproCalculatorFil;

using PageLog = apptest::PrintLog;

class PriceListPrintPagesTest : public apptest::StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    // The build puts the logo into the user folder beside the program; so does this copy.
    fs::create_directories(demo_.Root() / "user");
    fs::copy_file(demo_.File("user/logo.bmp"), demo_.Root() / "user" / "logo.bmp");
  }
  void TearDown() override {
    iShellServices::Current().SetAlternativePriceLayout(false);
    StartedProgramTest::TearDown();
  }
  // A demo unit placed in the plan by its top-view record's name.
  void Place(const char* name, int32_t x) {
    zelvproTopViewFil& views = MainCatalogDatabase->TopViewFile();
    views.SelectAll();
    const RecordField nameField(views, "Name");
    for (int32_t i = 0; i < views.GetSelectedCount(); ++i) {
      views.ReadRecordAt(i, nullptr);
      if (std::string(nameField.Text(views.GetRecordBuffer()).c_str()) != name) continue;
      views.CreateElement(views.RecordIdAt(i), plat::RECT{x, 0, x + 60, 60},
                          app_->DocumentWindow()->TopCanvas());
      return;
    }
    ADD_FAILURE() << "no top view " << name;
  }
  // A line the user adds, with its panel's words and amounts.
  static void AddLine(int32_t type, const char16_t* words, double pieces, double price, float percent) {
    zelvproCalculatorFil& lines = *PriceListTable();
    lines.BeginAccess();
    lines.ClearRecordBuffer(nullptr);
    lines.SetFieldValue(Line::kType, ppParameter(type), nullptr);
    lines.SetFieldValue(Line::kOtherText, ppParameter(words), nullptr);
    lines.SetFieldValue(Line::kPieces, ppParameter(pieces), nullptr);
    lines.SetFieldValue(Line::kPrice, ppParameter(ppMoney::FromRaw(int64_t(price * ppMoney::kScale))),
                        nullptr);
    lines.SetFieldValue(lines.IndexOf("discountPct"), ppParameter(percent), nullptr);
    lines.InsertRecordAt(-1, nullptr);
    lines.SaveToBlob();
  }

  // Prints the price list in one job on A4 of `orientation` (1 upright, 2 turned); answers the log and
  // the paper's width in pixels.
  PageLog Print(int32_t orientation, int32_t& paperWidth) {
    zelvproCalculatorList* pane = zelvproCalculatorList::Current();
    PageLog log;
    if (pane == nullptr) return log;
    pane->SetPrintRecorder(&log);
    plat::PrinterSetup setup;
    setup.orientation = orientation;
    setup.output = (demo_.Root() / "list.pdf").string();
    plat::HDC printer = plat::CreatePrinterDC(setup);
    paperWidth = plat::PrinterOf(printer)->PageWidth();
    apptest::PrintEveryPage(printer, *app_->DocumentWindow()->EditorCanvasView()->Editor()->EditorScroller());
    pane->SetPrintRecorder(nullptr);
    return log;
  }
  // A printer context on a file of its own, to measure printed texts in; gone with it.
  class Measurer {
   public:
    explicit Measurer(const fs::path& output) {
      plat::PrinterSetup setup;
      setup.output = output.string();
      printer_ = plat::CreatePrinterDC(setup);
      dc_ = std::make_unique<ppDC>(printer_);
    }
    ~Measurer() {
      dc_.reset();
      plat::DeletePrinterDC(printer_);
    }
    Measurer(const Measurer&) = delete;
    Measurer& operator=(const Measurer&) = delete;
    ppDC& operator*() { return *dc_; }
    ppDC* operator->() { return dc_.get(); }

   private:
    plat::HDC printer_ = nullptr;
    std::unique_ptr<ppDC> dc_;
  };
  // Where the words of `t` stand: the text measured in its font and placed in its rectangle by its
  // alignment, from the rectangle's top.
  static plat::RECT Ink(ppDC& dc, const PageLog::Printed& t) {
    dc.RestoreFont();
    dc.SetFont(Vcon::String("Arial"), t.height, t.bold ? 1 : 0, 0);
    dc.SelectFont();
    plat::RECT m{0, 0, t.r.right - t.r.left, 0};
    dc.MeasureText(t.text, &m, t.flags & ~uint32_t(plat::DT_RIGHT | plat::DT_CENTER));
    dc.RestoreFont();
    const int32_t w = m.right - m.left, h = m.bottom - m.top;
    int32_t left = t.r.left;
    if ((t.flags & plat::DT_RIGHT) != 0) left = t.r.right - w;
    if ((t.flags & plat::DT_CENTER) != 0) left = (t.r.left + t.r.right - w) / 2;
    return {left, t.r.top, left + w, t.r.top + h};
  }
  static bool Meet(const plat::RECT& a, const plat::RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  }
};

TEST_F(PriceListPrintPagesTest, TheSidePicturesStandInTheMarginsAndNoTextMeetsThem) {
  Start();
  Place("B40", 0);
  Place("W60", 100);
  Place("D60", 200);
  AddLine(Line::kItemService, u"Fitting", 2, 150, 0);
  AddLine(Line::kTextLine, u"Delivered on Monday", 0, 0, 0);
  AddLine(Line::kDiscountLine, u"Loyalty", 0, 0, -10);
  AddLine(Line::kSubtotalLine, u"Sum so far", 0, 0, 0);
  AddLine(Line::kVatLine, u"VAT 25 %", 0, 0, 25);
  // Showing the calculation view rebuilds the list from the plan.
  app_->DocumentWindow()->ViewBar()->SelectViewByIndex(5);
  plat::HeadlessDriver::RunUntilIdle();
  ASSERT_NE(zelvproCalculatorList::Current(), nullptr);

  Measurer dc(demo_.Root() / "measure.pdf");
  // The list's margins: 20 mm at the left, 10 mm at the right.
  const float perMm = float(plat::kPrinterDotsPerInch) / 25.4f;
  for (const bool sheet : {false, true})
    for (const int32_t orientation : {1, 2}) {
      SCOPED_TRACE(std::string(sheet ? "item sheet" : "list") +
                   (orientation == 1 ? ", upright" : ", turned"));
      iShellServices::Current().SetAlternativePriceLayout(sheet);
      int32_t paperWidth = 0;
      const PageLog log = Print(orientation, paperWidth);
      iShellServices::Current().SetAlternativePriceLayout(false);
      ASSERT_GE(log.page, 2);
      // Every page has its side picture, the item sheet its logo too.
      ASSERT_EQ(log.pictures.size(), size_t(log.page) * (sheet ? 2 : 1));
      for (const auto& [page, r] : log.pictures) {
        const bool right = r.left > paperWidth / 2;
        SCOPED_TRACE(std::to_string(page) + (right ? " right" : " left"));
        if (!sheet) {
          EXPECT_FALSE(right) << "the list layout's picture stands at the left";
        }
        EXPECT_GT(r.right - r.left, 0);
        if (right) {
          EXPECT_GE(float(r.left), float(paperWidth) - 10 * perMm) << "inside the right margin";
        } else {
          EXPECT_LE(float(r.right), 20 * perMm) << "inside the left margin";
        }
        for (const PageLog::Printed& t : log.texts)
          if (t.page == page) {
            EXPECT_FALSE(Meet(Ink(*dc, t), r)) << Vcon::Utf8FromUtf16(t.text);
          }
      }
    }
}

// Two Wall units 40 of one finish and tag side by side go as the demo's set "Wall unit set 2 x 40 cm"
// at 1995: a line of the price list that no unit of the plan stands behind. The item sheet prints
// its unit's number, and its price and total where a unit's line prints them, under the Price and
// Total captions, so the line totals on the paper add up to the printed Total.
TEST_F(PriceListPrintPagesTest, TheItemSheetPrintsASetsAmountsAndTheLineTotalsAddUpToTheTotal) {
  Start();
  Place("W40", 0);
  Place("W40", 60);
  Place("B40", 200);
  app_->DocumentWindow()->ViewBar()->SelectViewByIndex(5);
  plat::HeadlessDriver::RunUntilIdle();
  ASSERT_NE(zelvproCalculatorList::Current(), nullptr);
  iShellServices::Current().SetAlternativePriceLayout(true);
  int32_t paperWidth = 0;
  const PageLog log = Print(1, paperWidth);
  iShellServices::Current().SetAlternativePriceLayout(false);

  // The amounts are the plain right-aligned texts (the bold ones are the captions); the Total prints
  // last. A line's amounts share its row; its total is the rightmost. Every amount shows the same
  // decimals, so its digits alone, whatever the separators, count the same unit of money.
  std::vector<const PageLog::Printed*> amounts;
  for (const PageLog::Printed& t : log.texts)
    if ((t.flags & plat::DT_RIGHT) != 0 && !t.bold) amounts.push_back(&t);
  ASSERT_GE(amounts.size(), size_t(3));
  const auto digits = [](const Vcon::WString& text) {
    int64_t n = 0;
    for (const char16_t c : text)
      if (c >= u'0' && c <= u'9') n = n * 10 + (c - u'0');
    return n;
  };
  const PageLog::Printed& total = *amounts.back();
  amounts.pop_back();
  std::map<std::pair<int32_t, int32_t>, std::vector<const PageLog::Printed*>> rows;
  for (const PageLog::Printed* t : amounts) rows[{t->page, t->r.top}].push_back(t);
  Vcon::WString setPrice;
  FormatMoneyText(setPrice, 1995 * ppMoney::kScale);
  int64_t sum = 0;
  int32_t sets = 0;
  // The captions of the last two columns, Price and Total: the header's bold right-aligned texts.
  std::vector<const PageLog::Printed*> captions;
  for (const PageLog::Printed& t : log.texts)
    if ((t.flags & plat::DT_RIGHT) != 0 && t.bold && t.page == 1) captions.push_back(&t);
  ASSERT_EQ(captions.size(), size_t(2)) << "the header's Price and Total";
  std::sort(captions.begin(), captions.end(),
            [](const auto* a, const auto* b) { return a->r.right < b->r.right; });
  for (const auto& [row, texts] : rows) {
    const auto rightmost = std::max_element(
        texts.begin(), texts.end(), [](const auto* a, const auto* b) { return a->r.right < b->r.right; });
    sum += digits((*rightmost)->text);
    if (texts.size() == 2 && texts[0]->text == setPrice && texts[1]->text == setPrice) {
      ++sets;
      EXPECT_EQ(texts[0]->r.right, captions[0]->r.right) << "the set's price stands under the Price caption";
      EXPECT_EQ(texts[1]->r.right, captions[1]->r.right) << "the set's total stands under the Total caption";
    }
  }
  EXPECT_EQ(sets, 1) << "the set's line prints its price and total";
  bool unitNumber = false;
  for (const PageLog::Printed& t : log.texts) unitNumber = unitNumber || t.text == u"VH-WS80";
  EXPECT_TRUE(unitNumber) << "the set's line prints its unit's number from the build that made it";
  EXPECT_EQ(sum, digits(total.text)) << "the line totals add up to the Total";
}

// A kitchen with the demo's longest article numbers, the Midnight wall unit 60 ("VH-10025-M") and the
// 300 cm worktop ("VH-WT300"), one line discounted and the amounts shown with their decimals, printed
// in the list layout on upright A4 in English and in Danish: every line's article number stands whole
// on one row of its cell, and every text of the list, the column headings among them, stands whole in
// its cell, within the printable width and a millimetre clear of the texts beside it.
TEST_F(PriceListPrintPagesTest, TheListPrintsEveryArticleNumberWholeUnderHeadingsApart) {
  Start();
  Place("B40", 0);
  Place("W60", 100);
  Place("D60", 200);
  Place("WT300", 300);
  Place("B80", 400);
  Place("BC90", 500);
  // The wall unit painted Midnight, as a finish dropped on it paints it: its line names the Midnight
  // article.
  zelvproColorCatalogFil& colours = MainCatalogDatabase->ColorCatalogFile();
  colours.SelectAll();
  const RecordField colourName(colours, "name");
  int32_t midnight = 0;
  for (int32_t i = 0; i < colours.GetSelectedCount() && midnight == 0; ++i) {
    colours.ReadRecordAt(i, nullptr);
    if (std::string(colourName.Text(colours.GetRecordBuffer()).c_str()) == "Midnight")
      midnight = colours.RecordIdAt(i);
  }
  ASSERT_NE(midnight, 0);
  ppView& plan = *app_->DocumentWindow()->TopCanvas();
  ASSERT_NE(apptest::OnlyUnitNamed(plan, "W60"), nullptr);
  apptest::OnlyUnitNamed(plan, "W60")->ApplyColorRecord(midnight, MainCatalogDatabase, -1);
  app_->DocumentWindow()->ViewBar()->SelectViewByIndex(5);
  plat::HeadlessDriver::RunUntilIdle();
  zelvproCalculatorList* pane = zelvproCalculatorList::Current();
  ASSERT_NE(pane, nullptr);
  // The amounts with their decimals, as the preferences' Show Decimals prints them: the price and the
  // total take the width of their widest amount, and the other columns share what is left.
  Preferences().moneyDecimals = Preferences().money2Decimals = 1;
  // The corner unit discounted by 10 %, typed into its line's percentage: the percentage and the
  // discount columns are printed too.
  Line& lines = pane->LineFile();
  lines.BeginAccess();
  for (int32_t i = 0; i < lines.GetRecordCount(); ++i)
    if (lines.LineRefsAt(i).element == apptest::OnlyUnitNamed(plan, "BC90")) {
      lines.GoToItem(i);
      lines.SetValue(Line::kDiscountPercent, ppParameter(Vcon::WString(u"-10")));
      break;
    }
  plat::HeadlessDriver::RunUntilIdle();

  // The articles the list names.
  std::vector<Vcon::WString> articles;
  lines.BeginAccess();
  for (int32_t i = 0; i < lines.GetRecordCount(); ++i) {
    lines.ReadRecordAt(i, nullptr);
    lines.BuildLineTexts(nullptr);
    ppParameter value;
    lines.GetFieldValue(Line::kOrderNumber, value, nullptr);
    if (!value.AsWString().empty()) articles.push_back(value.AsWString());
  }
  for (const char16_t* longest : {u"VH-10025-M", u"VH-WT300"})
    ASSERT_NE(std::find(articles.begin(), articles.end(), Vcon::WString(longest)), articles.end())
        << Vcon::Utf8FromUtf16(longest) << " is not in the list";

  Measurer dc(demo_.Root() / "measure.pdf");
  const float perMm = float(plat::kPrinterDotsPerInch) / 25.4f;
  for (const uint32_t language : {1033u, 1030u}) {
    SCOPED_TRACE(language == 1033 ? "English" : "Danish");
    Preferences().languageCode = language;
    ApplyDerivedSettings();
    int32_t paperWidth = 0;
    const PageLog log = Print(1, paperWidth);
    const int32_t left = int32_t(20 * perMm), right = paperWidth - int32_t(10 * perMm);

    for (const Vcon::WString& article : articles) {
      const std::string name = Vcon::Utf8FromUtf16(article);
      const auto printed = std::find_if(log.texts.begin(), log.texts.end(),
                                        [&](const PageLog::Printed& t) { return t.text == article; });
      ASSERT_NE(printed, log.texts.end()) << name << " is not printed";
      dc->RestoreFont();
      dc->SetFont(Vcon::String("Arial"), printed->height, printed->bold ? 1 : 0, 0);
      dc->SelectFont();
      const int32_t width = dc->GetTextWidth(article);
      dc->RestoreFont();
      std::printf("[ measured ] %s %d px wide in a cell of %d px\n", name.c_str(), width,
                  int(printed->r.right - printed->r.left));
      EXPECT_LE(width, printed->r.right - printed->r.left) << name << " does not stand whole on one row";
    }

    // The list's texts, from its headings to the last line above the footer.
    std::vector<const PageLog::Printed*> texts;
    std::vector<plat::RECT> inks;
    for (const PageLog::Printed& t : log.texts)
      if (t.r.top >= int32_t(30 * perMm) && t.r.top <= int32_t(250 * perMm)) {
        texts.push_back(&t);
        inks.push_back(Ink(*dc, t));
      }
    ASSERT_GE(texts.size(), size_t(11));
    for (size_t i = 0; i < texts.size(); ++i) {
      const std::string text = Vcon::Utf8FromUtf16(texts[i]->text);
      EXPECT_LE(inks[i].right - inks[i].left, texts[i]->r.right - texts[i]->r.left) << "cut: " << text;
      EXPECT_GE(inks[i].left, left - 1) << text;
      EXPECT_LE(inks[i].right, right + 1) << text;
      const plat::RECT apart{inks[i].left - int32_t(perMm), inks[i].top, inks[i].right + int32_t(perMm),
                             inks[i].bottom};
      for (size_t j = i + 1; j < texts.size(); ++j)
        if (texts[j]->page == texts[i]->page && Meet(apart, inks[j]))
          ADD_FAILURE() << text << " meets " << Vcon::Utf8FromUtf16(texts[j]->text);
    }
  }
}

// The item sheet's fourth column prints how high a unit stands above the floor, in centimetres (its top
// view's height: 10 under a base unit's plinth, 140 under a wall unit), and its caption says so in
// English and in Danish, whole within its column on upright A4, a millimetre clear of the next one.
TEST_F(PriceListPrintPagesTest, TheItemSheetCaptionsTheHeightAboveTheFloorAsSuch) {
  Start();
  Place("B40", 0);
  Place("W60", 100);
  app_->DocumentWindow()->ViewBar()->SelectViewByIndex(5);
  plat::HeadlessDriver::RunUntilIdle();
  ASSERT_NE(zelvproCalculatorList::Current(), nullptr);
  Measurer dc(demo_.Root() / "measure.pdf");
  const float perMm = float(plat::kPrinterDotsPerInch) / 25.4f;
  for (const auto& [language, caption] : {std::pair<uint32_t, const char16_t*>{1033u, u"Off floor cm"},
                                          std::pair<uint32_t, const char16_t*>{1030u, u"Fra gulv cm"}}) {
    SCOPED_TRACE(language == 1033 ? "English" : "Danish");
    Preferences().languageCode = language;
    ApplyDerivedSettings();
    iShellServices::Current().SetAlternativePriceLayout(true);
    int32_t paperWidth = 0;
    const PageLog log = Print(1, paperWidth);
    iShellServices::Current().SetAlternativePriceLayout(false);
    // The captions of the first page, left to right.
    std::vector<const PageLog::Printed*> captions;
    for (const PageLog::Printed& t : log.texts)
      if (t.page == 1 && t.bold && (captions.empty() || t.r.top == captions.front()->r.top))
        captions.push_back(&t);
    ASSERT_GE(captions.size(), size_t(4));
    const PageLog::Printed& height = *captions[2];  // the second caption is blank, and not printed
    EXPECT_EQ(Vcon::Utf8FromUtf16(height.text), Vcon::Utf8FromUtf16(caption));
    const plat::RECT ink = Ink(*dc, height), next = Ink(*dc, *captions[3]);
    EXPECT_LE(ink.right, height.r.right) << "the caption runs past its column";
    EXPECT_GE(next.left - ink.right, int32_t(perMm)) << "the caption runs into the next one";
    // What stands under it: each unit's height above the floor.
    std::vector<std::u16string> under;
    for (const PageLog::Printed& t : log.texts)
      if (!t.bold && t.r.left == height.r.left && t.r.top > height.r.top) under.push_back(t.text);
    EXPECT_EQ(under, (std::vector<std::u16string>{u"10", u"140"}));
  }
}

}  // namespace
