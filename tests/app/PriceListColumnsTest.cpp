// The demo's price list on screen and on paper with a unit discounted by 10 %: each unit line shows the
// number the plan page labels its unit with, and its discount as a percentage and as an amount, under
// the captions of the demo's column lists; the printed columns share an upright A4 sheet (300 dots per
// inch) with no text cut at its cell's edge and none running into another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PlanUnits.h"
#include "PrintJob.h"
#include "StartedProgram.h"
#include "calculation/iPriceListPrintRecorder.h"
#include "calculation/zelvproCalculatorFil.h"
#include "calculation/zelvproCalculatorList.h"
#include "canvas/editor/zelvproEditor.h"
#include "canvas/editor/zelvproEditorScroller.h"
#include "canvas/editor/zelvproViewBar.h"
#include "canvas/window/zelvproEditorCanvas.h"
#include "controls/DisplayListLayout.h"
#include "foundation/TextsById.h"
#include "foundation/UserPreferences.h"
#include "framework/ppDC.h"
#include "platform/HeadlessDriver.h"
#include "platform/Printer.h"
#include "platform/Printing.h"
#include "platform/TextLog.h"

namespace {

namespace fs = std::filesystem;
using Line = zelvproCalculatorFil;

// The texts of a print with their pages, rectangles, drawing flags and fonts.
class TextsPrinted : public iPriceListPrintRecorder {
 public:
  struct Printed {
    int32_t page;
    std::u16string text;
    plat::RECT r;
    uint32_t flags;
    int32_t height;
    bool bold;
  };
  void Font(const char*, int32_t height, bool bold) override { font_ = {height, bold}; }
  void Text(const Vcon::WString& text, const plat::RECT& r, uint32_t flags) override {
    if (!text.empty()) texts.push_back({page, std::u16string(text), r, flags, font_.first, font_.second});
  }
  void Rule(int32_t, int32_t, int32_t, int32_t) override {}
  void Frame(const plat::RECT&) override {}
  void Ellipse(const plat::RECT&, const ppRGBColor&) override {}
  void Square(const plat::RECT&, const ppRGBColor&) override {}
  void Picture(const plat::RECT&) override {}
  void PageBreak() override { ++page; }

  int32_t page = 1;
  std::vector<Printed> texts;

 private:
  std::pair<int32_t, bool> font_{0, false};
};

class PriceListColumnsTest : public apptest::StartedProgramTest {
 protected:
  // The line of `unit` in the price list, or -1.
  static int32_t LineOf(Line& lines, zelvproElement* unit) {
    lines.BeginAccess();
    for (int32_t i = 0; i < lines.GetRecordCount(); ++i)
      if (lines.LineRefsAt(i).element == unit) return i;
    return -1;
  }
  // Line `line`'s display value of `field`, as the list and the print show it.
  static std::u16string Shown(Line& lines, int32_t line, int32_t field) {
    lines.BeginAccess();
    lines.ReadRecordAt(line, nullptr);
    ppParameter value;
    lines.GetFieldValue(field, value, nullptr);
    return std::u16string(value.AsWString());
  }
  static std::u16string Caption(int32_t field) { return std::u16string(TextById(8000 + field, "")); }

  // Where the words of `t` stand: measured in its font, placed in its rectangle by its alignment.
  static plat::RECT Ink(ppDC& dc, const TextsPrinted::Printed& t) {
    dc.RestoreFont();
    dc.SetFont(Vcon::String("Arial"), t.height, t.bold ? 1 : 0, 0);
    dc.SelectFont();
    plat::RECT m{0, 0, t.r.right - t.r.left, 0};
    dc.MeasureText(Vcon::WString(t.text), &m, t.flags & ~uint32_t(plat::DT_RIGHT | plat::DT_CENTER));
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

TEST_F(PriceListColumnsTest, UnitLinesShowTheirNumberAndDiscountOnScreenAndOnAFittingSheet) {
  zelvProApp& app = StartOnThePlan();
  app.DocumentWindow()->ViewBar()->SelectViewByIndex(5);  // the price list, as F8 shows it
  plat::HeadlessDriver::RunUntilIdle();
  zelvproCalculatorList* pane = zelvproCalculatorList::Current();
  ASSERT_NE(pane, nullptr);
  Line& lines = pane->LineFile();
  ppView& plan = *app.DocumentWindow()->TopCanvas();

  // The units the plan page labels, and the lines that carry their numbers.
  struct Unit {
    const char* name;
    zelvproElement* unit;
    std::u16string number, description;
  };
  std::vector<Unit> units;
  for (const char* name : {"B40", "W60", "D60"}) {
    zelvproElement* unit = apptest::OnlyUnitNamed(plan, name);
    ASSERT_NE(unit, nullptr) << name;
    const int64_t number = unit->GetValueByName("EnumNumber").ToLong();
    ASSERT_GT(number, 0) << name << " has no label on the plan page";
    const int32_t line = LineOf(lines, unit);
    ASSERT_GE(line, 0) << name;
    units.push_back(
        {name, unit, Vcon::Utf16FromUtf8(std::to_string(number)), Shown(lines, line, Line::kText)});
    EXPECT_EQ(Shown(lines, line, Line::kNumber), units.back().number) << name;
    EXPECT_TRUE(Shown(lines, line, Line::kDiscountPercent).empty()) << name << ": no discount shows as none";
    EXPECT_TRUE(Shown(lines, line, Line::kDiscount).empty()) << name;
  }

  // -10 typed into the base unit's percentage in its line panel.
  const int32_t b40 = LineOf(lines, units[0].unit);
  lines.GoToItem(b40);
  lines.SetValue(Line::kDiscountPercent, ppParameter(Vcon::WString(u"-10")));
  plat::HeadlessDriver::RunUntilIdle();
  const int32_t discounted = LineOf(lines, units[0].unit);
  const std::u16string percent = Shown(lines, discounted, Line::kDiscountPercent),
                       amount = Shown(lines, discounted, Line::kDiscount);
  EXPECT_EQ(percent, u"-10.00");
  EXPECT_FALSE(amount.empty());

  // ---- On screen: the captions, and each unit's number and discount in the columns under them.
  plat::ClearDrawnTextLog();
  plat::RecordDrawnTexts(true);
  pane->Invalidate();
  plat::UpdateWindow(app.DocumentWindow()->GetHWND());
  plat::HeadlessDriver::RunUntilIdle();
  plat::RecordDrawnTexts(false);
  plat::RECT frame{};
  pane->GetWindowFrame(&frame);
  std::vector<std::u16string> header;
  std::map<std::u16string, int32_t> captionX;
  for (const plat::TextLogRecord& r : plat::DrawnTextLog())
    if (r.y < frame.top + zelvproCalculatorList::kHeaderHeight) {
      header.push_back(r.text);
      captionX[r.text] = r.x;
    }
  EXPECT_EQ(header, (std::vector<std::u16string>{u"No.", u"Picture", u"Line", u"Description", u"Order no.",
                                                 u"Qty", u"Price", u"Percent (%)", u"Discount", u"Total",
                                                 u"Volume m\u00b3", u"Weight kg"}));
  // The text drawn on the row of `description` at the caption's place; empty when none.
  const auto onRow = [&](const std::u16string& description, const std::u16string& caption) {
    const std::vector<plat::TextLogRecord> drawn = plat::DrawnTextLog();
    const auto row = std::find_if(drawn.begin(), drawn.end(),
                                  [&](const plat::TextLogRecord& r) { return r.text == description; });
    if (row == drawn.end() || captionX.count(caption) == 0) return std::u16string(u"(no row)");
    for (const plat::TextLogRecord& r : drawn)
      if (r.y == row->y && r.x == captionX[caption]) return r.text;
    return std::u16string();
  };
  for (const Unit& u : units) {
    SCOPED_TRACE(u.name);
    EXPECT_EQ(onRow(u.description, u"No."), u.number);
    EXPECT_EQ(onRow(u.description, u"Percent (%)"), u.unit == units[0].unit ? percent : u"");
    EXPECT_EQ(onRow(u.description, u"Discount"), u.unit == units[0].unit ? amount : u"");
  }

  // ---- On paper: the list layout on A4 upright, in English and in Danish, with the demo's print
  // columns and with its number, quantity and percentage columns made as wide as their widest text
  // (option 8): their captions are wider than any value under them ("No." over "3", "Antal" over "1",
  // "Procent (%)" over "-10.00"), so each is as wide as the caption it prints, whatever its field is
  // called ("number", "pcs", "discountPct").
  const fs::path columnsFile = demo_.File("calcPrintList.txt");
  std::string demoColumns;
  {
    std::ifstream in(columnsFile, std::ios::binary);
    demoColumns.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_FALSE(demoColumns.empty());
  // The demo's columns without the volume and the weight, the number, quantity and percentage as wide
  // as their widest text.
  const std::string hugging =
      "0\t84\t7\t0\t8\r\n0\t20\t17\t0\t32\r\n0\t65\t29\t0\t0\r\n0\t73\t17\t0\t0\r\n"
      "0\t86\t9\t2\t8\r\n0\t52\t15\t2\t8\r\n0\t64\t19\t2\t8\r\n0\t56\t16\t2\t0\r\n"
      "0\t53\t15\t2\t8\r\n";
  for (const uint32_t language : {1033u, 1030u})
    for (const bool narrowAsText : {false, true}) {
      SCOPED_TRACE(std::string(language == 1033 ? "English" : "Danish") +
                   (narrowAsText ? ", narrow columns as wide as their text" : ", the demo's columns"));
      std::ofstream(columnsFile, std::ios::binary | std::ios::trunc)
          << (narrowAsText ? hugging : demoColumns);
      Preferences().languageCode = language;
      ApplyDerivedSettings();
      const std::u16string number = Caption(Line::kNumber), percentCaption = Caption(Line::kDiscountPercent),
                           amountCaption = Caption(Line::kDiscount);
      ASSERT_FALSE(number.empty() || percentCaption.empty() || amountCaption.empty())
          << "a caption has no text";
      TextsPrinted printed;
      pane->SetPrintRecorder(&printed);
      plat::PrinterSetup setup;
      setup.orientation = 1;
      setup.output = (demo_.Root() / "list.pdf").string();
      const plat::HDC printer = plat::CreatePrinterDC(setup);
      const int32_t paperWidth = plat::PrinterOf(printer)->PageWidth();
      apptest::PrintEveryPage(printer, *app.DocumentWindow()->EditorCanvasView()->Editor()->EditorScroller());
      pane->SetPrintRecorder(nullptr);
      const float perMm = float(plat::kPrinterDotsPerInch) / 25.4f;
      const int32_t left = int32_t(20 * perMm), right = paperWidth - int32_t(10 * perMm);

      // The columns as fitted, side by side within the printable width.
      Handle layout = pane->PrintLayout();
      ASSERT_NE(layout, nullptr);
      std::map<std::u16string, DisplayListLayout::Column> columns;
      int32_t end = 0;
      for (uint32_t i = 0; i < DisplayListLayout::ColumnCount(layout); ++i) {
        const DisplayListLayout::Column c = DisplayListLayout::ReadColumn(layout, i);
        const std::u16string caption = Caption(DisplayListLayout::FieldOf(c));
        std::printf("[ measured ] printed column %-12s %5.1f mm wide from %5.1f mm\n",
                    Vcon::Utf8FromUtf16(caption).c_str(), float(c.width) / perMm, float(left + c.x) / perMm);
        columns[caption] = c;
        end = std::max(end, c.x + c.width);
      }
      EXPECT_LE(left + end, right + 1) << "the columns run past the printable width";

      // Each unit's row: its number, and the base unit's discount, in the columns under their captions
      // (the first column's caption stands at the printable left edge).
      const auto first =
          std::find_if(printed.texts.begin(), printed.texts.end(),
                       [&](const TextsPrinted::Printed& t) { return t.text == number && t.bold; });
      ASSERT_NE(first, printed.texts.end()) << "no number caption on paper";
      const int32_t x0 = first->r.left - columns[number].x;
      EXPECT_NEAR(x0, left, 1);
      const auto cellOf = [&](const TextsPrinted::Printed& t) {
        for (const auto& [caption, c] : columns)
          if (t.r.left == x0 + c.x && t.r.right == x0 + c.x + c.width) return caption;
        return std::u16string();
      };
      for (const Unit& u : units) {
        SCOPED_TRACE(u.name);
        const auto row = std::find_if(printed.texts.begin(), printed.texts.end(),
                                      [&](const auto& t) { return t.text == u.description && !t.bold; });
        ASSERT_NE(row, printed.texts.end()) << "not printed";
        std::map<std::u16string, std::u16string> cells;
        for (const TextsPrinted::Printed& t : printed.texts)
          if (t.page == row->page && t.r.top == row->r.top) cells[cellOf(t)] = t.text;
        EXPECT_EQ(cells[number], u.number);
        EXPECT_EQ(cells[percentCaption], u.unit == units[0].unit ? percent : u"");
        EXPECT_EQ(cells[amountCaption], u.unit == units[0].unit ? amount : u"");
      }

      // No text of the list (below the page's info box, above its footer) is cut at its cell's edge,
      // runs past the printable width or comes within a millimetre of another text.
      plat::PrinterSetup measuring;
      measuring.output = (demo_.Root() / "measure.pdf").string();
      const plat::HDC measurer = plat::CreatePrinterDC(measuring);
      {
        ppDC dc(measurer);
        std::vector<plat::RECT> inks;
        for (const TextsPrinted::Printed& t : printed.texts) inks.push_back(Ink(dc, t));
        for (size_t i = 0; i < printed.texts.size(); ++i) {
          const TextsPrinted::Printed& t = printed.texts[i];
          if (t.r.top < int32_t(30 * perMm) || t.r.top > int32_t(250 * perMm)) continue;
          const std::string text = Vcon::Utf8FromUtf16(t.text);
          EXPECT_LE(inks[i].right - inks[i].left, t.r.right - t.r.left) << "cut: " << text;
          EXPECT_GE(inks[i].left, left) << text;
          EXPECT_LE(inks[i].right, right) << text;
          // Texts side by side keep a millimetre between them.
          const plat::RECT apart{inks[i].left - int32_t(perMm), inks[i].top, inks[i].right + int32_t(perMm),
                                 inks[i].bottom};
          for (size_t j = i + 1; j < printed.texts.size(); ++j)
            if (printed.texts[j].page == t.page && Meet(apart, inks[j]))
              ADD_FAILURE() << text << " meets " << Vcon::Utf8FromUtf16(printed.texts[j].text);
        }

        // A column as wide as its widest text: exactly as wide as the widest of its values and the
        // caption the header prints over it, in the header's bold font, and 20 points (of 2.857 to the
        // millimetre) of room.
        const float pad = 20.0f * float(plat::GetDeviceCaps(measurer, plat::HORZRES)) /
                          float(plat::GetDeviceCaps(measurer, plat::HORZSIZE)) / 2.857f;
        int32_t hugged = 0;
        for (uint32_t i = 0; i < DisplayListLayout::ColumnCount(layout); ++i) {
          const DisplayListLayout::Column c = DisplayListLayout::ReadColumn(layout, i);
          if ((c.flags & 8) == 0) continue;
          const int32_t field = DisplayListLayout::FieldOf(c);
          const std::u16string caption = Caption(field);
          const auto head = std::find_if(printed.texts.begin(), printed.texts.end(), [&](const auto& t) {
            return t.bold && t.text == caption && t.r.left == x0 + c.x;
          });
          ASSERT_NE(head, printed.texts.end())
              << Vcon::Utf8FromUtf16(caption) << " is not printed over its column";
          dc.RestoreFont();
          dc.SetFont(Vcon::String("Arial"), head->height, 1, 0);
          dc.SelectFont();
          const int32_t captionWidth = dc.GetTextWidth(Vcon::WString(caption));
          int32_t valueWidth = 0;
          for (int32_t line = 0; line < lines.GetRecordCount(); ++line)
            valueWidth = std::max(valueWidth, dc.GetTextWidth(Vcon::WString(Shown(lines, line, field))));
          dc.RestoreFont();
          std::printf(
              "[ measured ] column %-12s %4d px wide: caption %d px, widest value %d px, room %.1f px\n",
              Vcon::Utf8FromUtf16(caption).c_str(), c.width, captionWidth, valueWidth, pad);
          EXPECT_NEAR(c.width, int32_t(float(std::max(captionWidth, valueWidth)) + pad), 1)
              << Vcon::Utf8FromUtf16(caption);
          if (captionWidth > valueWidth) ++hugged;
        }
        if (narrowAsText) {
          EXPECT_EQ(hugged, 3) << "a narrow column's caption is not wider than its values";
        }
      }
      plat::DeletePrinterDC(measurer);
    }
}

}  // namespace
