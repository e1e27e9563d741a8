// The price list's own lines as a user meets them in the built program on a display (Xvfb, no window
// manager), driven through XTEST: what is typed into a line's panel stays with that line when the user
// then clicks another line of the list or adds a line, without Tab or Return; a line added is unsaved
// work that File > New asks about; a line typed equal to another becomes one line with it, which the
// panel, the selection and the next value typed go to. Where the list, the bar's buttons, the panel's
// fields, the menu's items and the question's buttons lie is learnt from the same start-up in this
// process, headless, on a screen of the display's size.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "PanelFields.h"
#include "RoomFloorPoint.h"
#include "WindowRunFixture.h"
#include "calculation/zelvproCalculatorButtons.h"
#include "calculation/zelvproCalculatorFil.h"
#include "calculation/zelvproCalculatorList.h"
#include "canvas/editor/zelvproViewBar.h"
#include "canvas/palette/zelvproElementPalette.h"
#include "canvas/palette/zelvproElementPane.h"
#include "canvas/palette/zelvproElementScroller.h"
#include "canvas/window/zelvproWindow.h"
#include "catalogue/browser/qxNode.h"
#include "catalogue/databases/zelvDatabase.h"
#include "catalogue/records/RecordField.h"
#include "catalogue/records/zelvproUnitFil.h"
#include "controls/ppConfigurator.h"
#include "controls/ppEditTextField.h"
#include "controls/zelvproWarningDialog.h"
#include "elements/base/zelvproCanvas.h"
#include "foundation/LocaleNumbers.h"
#include "foundation/PosixPath.h"
#include "foundation/TextsById.h"
#include "framework/ppButton.h"
#include "platform/HeadlessDriver.h"
#include "platform/MenuBar.h"
#include "platform/WindowApi.h"

namespace {

namespace fs = std::filesystem;
using Line = zelvproCalculatorFil;

class LinePanelWindowRunTest : public apptest::WindowRunFixture {
 protected:
  // The edit field of the configurator's panel captioned `caption`, or null.
  ppEditTextField* FieldCaptioned(const Vcon::WString& caption) {
    ppConfigurator* host = ppConfigurator::Host();
    return host == nullptr
               ? nullptr
               : Find<ppEditTextField>(*host, [&](ppEditTextField& f) { return f.Caption() == caption; });
  }
  // Presses button `index` of the calculation bar as a click does.
  static void PressBarButton(int32_t index) {
    zelvproCalculatorButtons* bar = zelvproCalculatorButtons::Current();
    bar->DoCommand(ppButton::kPressedCommand, reinterpret_cast<intptr_t>(bar->Button(index)));
    plat::HeadlessDriver::RunUntilIdle();
  }

  // The user lines of the plan at `plan` as the calculation view lists them after opening it.
  struct UserLines {
    int32_t texts = 0, discounts = 0;
    std::string text;  // the Text line's words
    double percent = 0;
  };
  UserLines Read(const fs::path& plan) {
    Start(plan.string()).DocumentWindow()->ViewBar()->SelectViewByIndex(5);
    plat::HeadlessDriver::RunUntilIdle();
    UserLines read;
    if (zelvproCalculatorList* pane = zelvproCalculatorList::Current()) {
      Line& lines = pane->LineFile();
      for (int32_t i = 0; i < lines.GetSelectedCount(); ++i) {
        lines.GoTo(i);
        const int32_t type = lines.GetValue(Line::kType).ToLong();
        if (type == Line::kTextLine) {
          ++read.texts;
          read.text = lines.GetValueByName("totherText").AsWString().Narrow().c_str();
        } else if (type == Line::kDiscountLine) {
          ++read.discounts;
          read.percent = lines.GetValueByName("discountPct").ToDouble();
        }
      }
    }
    Stop();
    return read;
  }
  // The item text of the unit line with `unit` and `number` of the plan at `plan` as the calculation
  // view lists it after opening it; "(none)" without such a line.
  std::string UnitLineText(const fs::path& plan, int32_t unit, int32_t number) {
    Start(plan.string()).DocumentWindow()->ViewBar()->SelectViewByIndex(5);
    plat::HeadlessDriver::RunUntilIdle();
    std::string text = "(none)";
    if (zelvproCalculatorList* pane = zelvproCalculatorList::Current()) {
      Line& lines = pane->LineFile();
      lines.BeginAccess();
      for (int32_t i = 0; i < lines.GetRecordCount(); ++i) {
        lines.ReadRecordAt(i, nullptr);
        const char* b = lines.GetRecordBuffer();
        if (RecordField(lines, "type").Long(b) == Line::kCalculationItem &&
            RecordField(lines, "unitID").Long(b) == unit && RecordField(lines, "number").Long(b) == number)
          text = Vcon::Utf8FromUtf16(RecordField(lines, "ttext").WideText(b));
      }
    }
    Stop();
    return text;
  }

  // The lines of sets of two Wall units 40 (lines of no one unit) in the price list shown now, top to
  // bottom.
  static std::vector<int32_t> WallSetLines() {
    std::vector<int32_t> found;
    zelvproCalculatorList* pane = zelvproCalculatorList::Current();
    ppDatafile& units = MainCatalogDatabase->UnitFile();
    units.SelectAll();
    int32_t article = 0;
    for (int32_t i = 0; i < units.GetSelectedCount() && article == 0; ++i) {
      units.ReadRecordAt(i, nullptr);
      if (RecordField(units, "number1").Text(units.GetRecordBuffer()) == "VH-WS80")
        article = units.RecordIdAt(i);
    }
    if (pane == nullptr || article == 0) return found;
    Line& lines = pane->LineFile();
    lines.BeginAccess();
    for (int32_t i = 0; i < lines.GetRecordCount(); ++i) {
      char* b = lines.ScratchBuffer();
      lines.ReadRecordAt(i, b);
      if (lines.LineRefsAt(i).element == nullptr &&
          RecordField(lines, "type").Long(b) == Line::kCalculationItem &&
          RecordField(lines, "unitID").Long(b) == article)
        found.push_back(i);
    }
    return found;
  }
  // Line `i` of the price list shown now as "text | pieces | percentage | total".
  static std::string LineShows(int32_t i) {
    Line& lines = zelvproCalculatorList::Current()->LineFile();
    char* b = lines.ScratchBuffer();
    lines.ReadRecordAt(i, b);
    ppParameter pieces, percent, total;
    lines.GetFieldValue(Line::kPieces, pieces, b);
    lines.GetFieldValue(Line::kDiscountPercent, percent, b);
    lines.GetFieldValue(Line::kTotal, total, b);
    return Vcon::Utf8FromUtf16(RecordField(lines, "ttext").WideText(b)) + " | " + pieces.AsString().c_str() +
           " | " + percent.AsString().c_str() + " | " + total.AsString().c_str();
  }
  // The list's Total as shown.
  static std::string ListTotal() {
    Line& lines = zelvproCalculatorList::Current()->LineFile();
    lines.BeginAccess();
    for (int32_t i = 0; i < lines.GetRecordCount(); ++i) {
      char* b = lines.ScratchBuffer();
      lines.ReadRecordAt(i, b);
      if (RecordField(lines, "type").Long(b) != Line::kTotalLine) continue;
      ppParameter total;
      lines.GetFieldValue(Line::kTotal, total, b);
      return total.AsString().c_str();
    }
    return "(none)";
  }
  // The Wall unit 40 set lines and the Total of the plan at `plan`, as the calculation view lists them
  // after opening it.
  std::vector<std::string> WallSetsOf(const fs::path& plan) {
    Start(plan.string()).DocumentWindow()->ViewBar()->SelectViewByIndex(5);
    plat::HeadlessDriver::RunUntilIdle();
    std::vector<std::string> shown;
    for (int32_t line : WallSetLines()) shown.push_back(LineShows(line));
    shown.push_back("Total " + ListTotal());
    Stop();
    return shown;
  }
  // Two Wall units 40 (a set) pulled from the palette onto the plan's floor, `fz` of its depth in, as
  // a hand does: here, and as the driver's steps added to `steps`.
  void PlaceWallSet(float fz, std::vector<std::string>& steps) {
    std::vector<plat::POINT> clicks;
    qxNode* group = OpenGroup("Wall", clicks);
    ASSERT_NE(group, nullptr) << "the palette has no Wall group";
    for (const plat::POINT& at : clicks) steps.push_back("press:" + Place(at) + ",100");
    int32_t column = 0;
    for (qxNode* n = group->FirstChild(); n != nullptr && std::string(n->Name().c_str()) != "VH-W40";
         n = n->NextSibling())
      ++column;
    zelvproElementScroller& strip = *app_->DocumentWindow()->Palette()->Pane()->Strip();
    plat::RECT cell{}, shown{};
    strip.GetWindowFrame(&shown);
    strip.GetCellRect(column, 0, &cell);
    ASSERT_LE(cell.right, shown.right) << "the Wall unit 40 is scrolled out of the strip";
    const plat::POINT from =
        DocumentPointInFrame({(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
    for (float fx : {0.3f, 0.45f}) {
      const int32_t before = app_->DocumentWindow()->TopCanvas()->Subviews().Count();
      const plat::POINT to = DocumentPointInFrame(apptest::RoomFloorPoint(fx, fz));
      DragInFrame(from, to);
      ASSERT_GT(app_->DocumentWindow()->TopCanvas()->Subviews().Count(), before) << "no Wall unit 40 placed";
      steps.insert(steps.end(), {"alive", "drag:" + Place(from) + "," + Place(to)});
    }
  }
  // In the calculation view: line `line` clicked, and each field of its panel typed with Return.
  static void TypeOnLine(int32_t line, std::initializer_list<std::pair<const char*, const char*>> fields) {
    zelvproCalculatorList* pane = zelvproCalculatorList::Current();
    pane->LineClicked(line - pane->FirstLine(), 0);
    plat::HeadlessDriver::RunUntilIdle();
    for (const auto& [property, typed] : fields) apptest::TypeInPanel(property, typed);
  }
};

// In the calculation view the bar's Text button adds a Text line; "oven" typed into its panel is left by
// a click on the list's first line. The Discount button adds a Discount line; -20 typed into its
// percentage is left by a click on the first line again. Ctrl+S saves the plan: opened again, the Text
// line says "oven" and the Discount line takes 20 % off.
TEST_F(LinePanelWindowRunTest, TypedValuesStayWithTheirLinesWhenTheUserClicksAnotherLine) {
  const fs::path plan = DemoPlan();
  const UserLines before = Read(plan);
  EXPECT_EQ(before.texts, 0);
  EXPECT_EQ(before.discounts, 0);

  std::string textButton, discountButton, textField, percentField, firstLine;
  {
    zelvProApp& app = BeginOnThePlan();
    app.DocumentWindow()->ViewBar()->SelectViewByIndex(5);
    plat::HeadlessDriver::RunUntilIdle();
    zelvproCalculatorList* pane = zelvproCalculatorList::Current();
    zelvproCalculatorButtons* bar = zelvproCalculatorButtons::Current();
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(bar, nullptr) << "the demo's flags1 have no button bar";
    textButton = Place(Frame(*bar->Button(1)));
    discountButton = Place(Frame(*bar->Button(2)));
    PressBarButton(1);
    ppEditTextField* text = FieldCaptioned(TextById(8025, "totherText"));
    ASSERT_NE(text, nullptr) << "the Text line's panel has no text field";
    textField = Place(WindowInFrame(text->EditControl()));
    PressBarButton(2);
    ppEditTextField* percent = FieldCaptioned(TextById(8064, "discountPct"));
    ASSERT_NE(percent, nullptr) << "the Discount line's panel has no percentage";
    percentField = Place(WindowInFrame(percent->EditControl()));
    // The list's first row shows line 0, which is neither of the new lines.
    ASSERT_EQ(pane->FirstLine(), 0) << "the list scrolled away from its first line";
    const plat::RECT list = Frame(*pane);
    const int32_t rowTop = list.top + zelvproCalculatorList::kHeaderHeight;
    firstLine = Place(plat::POINT{list.left + 40, rowTop + pane->LineHeight() / 2});
    Stop();
  }

  const std::string environment = "XDG_DOCUMENTS_DIR='" + (demo_.Root() / "documents").string() + "'";
  fs::create_directories(demo_.Root() / "documents");
  const windowrun::Outcome outcome = Run({"key:F8",
                                          "click:" + textButton,
                                          "changed",
                                          "click:" + textField,
                                          "changed",
                                          "tap:o",
                                          "tap:v",
                                          "tap:e",
                                          "tap:n",
                                          "click:" + firstLine,
                                          "changed",
                                          "click:" + discountButton,
                                          "changed",
                                          "click:" + percentField,
                                          "changed",
                                          "tap:minus",
                                          "tap:2",
                                          "tap:0",
                                          "click:" + firstLine,
                                          "changed",
                                          "chord:Control_L+s",
                                          "close"},
                                         40, Quoted(plan), environment);
  ASSERT_TRUE(outcome.Passed()) << outcome.log;

  const UserLines after = Read(plan);
  EXPECT_EQ(after.texts, 1);
  EXPECT_EQ(after.text, "oven") << "the typed text was lost when the first line was clicked";
  EXPECT_EQ(after.discounts, 1);
  EXPECT_EQ(after.percent, -20.0) << "the typed percentage was lost when the first line was clicked";
}

// In the calculation view the bar's Text button adds a Text line. File > New then asks whether to save
// the changes first, and so does the window's close box: Cancel keeps the plan and its new line, and
// the window as it was. New again, answered No, puts the new document in the plan's place, which is
// unchanged, so the window then closes without a question.
TEST_F(LinePanelWindowRunTest, ATextLineAddedIsAskedAboutBeforeNewOrClosingReplacesThePlan) {
  std::string textButton, fileTitle, newItem, question, cancel, no;
  {
    zelvProApp& app = BeginOnThePlan();
    app.DocumentWindow()->ViewBar()->SelectViewByIndex(5);
    plat::HeadlessDriver::RunUntilIdle();
    zelvproCalculatorButtons* bar = zelvproCalculatorButtons::Current();
    ASSERT_NE(bar, nullptr) << "the demo's flags1 have no button bar";
    textButton = Place(Frame(*bar->Button(1)));
    plat::POINT title = Middle(plat::MenuBarItemRects(app.Frame())[0]);
    plat::ScreenToClient(app.Frame(), &title);
    fileTitle = Place(title);
    const std::map<uint32_t, plat::RECT> file = MenuItems(0);
    ASSERT_TRUE(file.count(zelvproWindow::kNew)) << "the File menu offers no New";
    newItem = PopupPlace(file.at(zelvproWindow::kNew));

    // The line added here too: New asks, and the question's title and buttons are read as it opens.
    PressBarButton(1);
    plat::HeadlessDriver::SetIdleScript([&] {
      const plat::HWND box = plat::GetActiveWindow();
      if (box == nullptr || box == app.Frame()) return false;
      char16_t text[256] = {};
      plat::GetWindowTextW(box, text, 256);
      question = Vcon::Utf8FromUtf16(text);
      cancel = PopupPlace(WindowIn(plat::GetDlgItem(box, plat::IDCANCEL), box));
      no = PopupPlace(WindowIn(plat::GetDlgItem(box, zelvproWarningDialog::kNo), box));
      return plat::PostMessageA(box, plat::WM_COMMAND, plat::IDCANCEL, 0) != 0;
    });
    Send(zelvproWindow::kNew);
    plat::HeadlessDriver::SetIdleScript(nullptr);
    ASSERT_FALSE(question.empty()) << "New replaced the plan and its new line without a question";
    Stop();
  }

  const std::vector<std::string> toNew = {"click:" + fileTitle, "popup", "popclick:" + newItem,
                                          "title:" + question};
  std::vector<std::string> steps = {"key:F8", "click:" + textButton, "changed", GrabStep("added.ppm")};
  steps.insert(steps.end(), toNew.begin(), toNew.end());
  steps.insert(steps.end(), {"grabpopup:" + (demo_.Root() / "question.ppm").string(), "popclick:" + cancel,
                             "nopopup", GrabStep("kept.ppm"), "close", "title:" + question,
                             "popclick:" + cancel, "nopopup", GrabStep("open.ppm")});
  steps.insert(steps.end(), toNew.begin(), toNew.end());
  steps.insert(steps.end(), {"popclick:" + no, "nopopup", GrabStep("renewed.ppm"), "close"});
  const fs::path plan = DemoPlan();
  const auto bytes = [&] {
    std::ifstream in(plan, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = bytes();
  const windowrun::Outcome outcome = Run(steps, 60, Quoted(plan));
  ASSERT_TRUE(outcome.Passed()) << outcome.log;
  EXPECT_TRUE(bytes() == before) << "the plan was saved, though no answer said so";
  const windowrun::Grab added = Grabbed("added.ppm"), kept = Grabbed("kept.ppm"), open = Grabbed("open.ppm"),
                        renewed = Grabbed("renewed.ppm");
  ASSERT_EQ(added.width, client_.right) << outcome.log;
  const plat::RECT window{0, 0, client_.right, client_.bottom};
  EXPECT_EQ(Differing(added, kept, window), 0) << "New cancelled changed the window";
  EXPECT_EQ(Differing(added, open, window), 0) << "closing cancelled changed the window";
  EXPECT_GT(Differing(open, renewed, window), 0) << "answered No, the plan and its new line stayed";
  EXPECT_GT(windowrun::ReadPpm(demo_.Root() / "question.ppm").width, 0) << "no question was seen";
}

// In the calculation view a numbered unit's line is clicked; " glass" is typed at the end of the item
// text in its panel and Enter pressed: the list shows the line with the typed words, and Ctrl+S
// saves the plan. Opened again, the unit's line reads so still.
TEST_F(LinePanelWindowRunTest, ATextTypedOnAUnitsLineStaysThroughEnterAndASaveAndReopen) {
  const fs::path plan = DemoPlan();
  std::string unitLine, textField, catalogue;
  int32_t unit = 0, number = 0;
  {
    zelvProApp& app = BeginOnThePlan();
    app.DocumentWindow()->ViewBar()->SelectViewByIndex(5);
    plat::HeadlessDriver::RunUntilIdle();
    zelvproCalculatorList* pane = zelvproCalculatorList::Current();
    ASSERT_NE(pane, nullptr);
    Line& lines = pane->LineFile();
    lines.BeginAccess();
    const plat::RECT list = Frame(*pane);
    const int32_t rows = (list.bottom - list.top - zelvproCalculatorList::kHeaderHeight) / pane->LineHeight();
    int32_t row = -1;
    for (int32_t r = 0; r < rows && row < 0; ++r) {
      const int32_t i = pane->FirstLine() + r;
      if (i >= lines.GetRecordCount()) break;
      lines.ReadRecordAt(i, nullptr);
      const char* b = lines.GetRecordBuffer();
      if (RecordField(lines, "type").Long(b) != Line::kCalculationItem ||
          RecordField(lines, "number").Long(b) == 0 || RecordField(lines, "topViewID").Long(b) == 0)
        continue;
      row = r;
      unit = RecordField(lines, "unitID").Long(b);
      number = RecordField(lines, "number").Long(b);
      catalogue = Vcon::Utf8FromUtf16(RecordField(lines, "ttext").WideText(b));
    }
    ASSERT_GE(row, 0) << "the plan's price list shows no numbered unit line";
    const int32_t rowTop = list.top + zelvproCalculatorList::kHeaderHeight + row * pane->LineHeight();
    unitLine = Place(plat::POINT{list.left + 40, rowTop + pane->LineHeight() / 2});
    pane->LineClicked(row, 0);
    plat::HeadlessDriver::RunUntilIdle();
    ppEditTextField* text = FieldCaptioned(TextById(8006, "ttext"));
    ASSERT_NE(text, nullptr) << "the unit line's panel has no item text";
    textField = Place(WindowInFrame(text->EditControl()));
    Stop();
  }
  ASSERT_FALSE(catalogue.empty());

  const windowrun::Outcome outcome = Run(
      {"key:F8", "click:" + unitLine, "changed", "click:" + textField, "changed", "tap:End", "tap:space",
       "tap:g", "tap:l", "tap:a", "tap:s", "tap:s", "tap:Return", "changed", "chord:Control_L+s", "close"},
      40, Quoted(plan));
  ASSERT_TRUE(outcome.Passed()) << outcome.log;
  EXPECT_EQ(UnitLineText(plan, unit, number), catalogue + " glass")
      << "the typed text went back to the catalogue's, or was lost at the save";
}

// A plan of one set of two Wall units 40 alone, its line typed "A" -5 %, opened in the built program's
// window, as a user walks it: a second set pulled from the palette onto the plan makes a line below;
// clicked in the price list, it takes -5 % and then the text "A", each left with Return, and the rebuild
// makes the two one line, with the id of the first set's line above it. -7 % typed into the panel at once,
// with no click on the list, goes to the one line and into the Total: the window then shows just what it
// shows once that line is clicked afresh and its Percent field entered and left again. A third set is placed
// and its line typed "C" -3 %; the one line above it, clicked, takes -3 % and then "C" and joins it,
// keeping its own id, and -7 % goes there likewise (the list's row selected as after a click). The plan saved
// with Ctrl+S opens with the three sets on one line at 7 % off.
TEST_F(LinePanelWindowRunTest, ALineTypedEqualToAnotherTakesThePanelAndTheNextValueToTheOneLine) {
  const fs::path plan = DemoPlan();
  {
    zelvProApp& app = BeginOnThePlan();
    // The demo's units away: a short list whose lines all show without scrolling.
    Send(zelvproViewBar::kTopColourCommand);
    Send(zelvproCanvas::kSelectAll);
    Send(zelvproCanvas::kDelete);
    std::vector<std::string> unused;
    PlaceWallSet(0.2f, unused);
    app.DocumentWindow()->ViewBar()->SelectViewByIndex(5);
    plat::HeadlessDriver::RunUntilIdle();
    ASSERT_EQ(WallSetLines().size(), 1u);
    TypeOnLine(WallSetLines()[0], {{"ttext", "A"}, {"discountPct", "-5"}});
    // Saved from the plan view, which the plan then opens in.
    Send(zelvproViewBar::kTopColourCommand);
    Send(zelvproWindow::kSave);
    Stop();
  }
  const std::string percent = std::string(1, LocaleDecimalChar()) + "00";
  ASSERT_EQ(WallSetsOf(plan), (std::vector<std::string>{"A | 1 | -5" + percent + " | 1.895", "Total 1.895"}));

  // The walk made here first, as the window's run makes it: where the sets are dropped, and where the
  // rows and the panel's Text and Percent fields lie. Only the window's run is judged.
  std::vector<std::string> steps;
  std::string textField, percentField;
  {
    zelvProApp& app = Begin(plan.string());
    const auto showList = [&] {
      app.DocumentWindow()->ViewBar()->SelectViewByIndex(5);
      plat::HeadlessDriver::RunUntilIdle();
    };
    // The middle of the price list's row of line `line`.
    const auto row = [&](int32_t line) {
      zelvproCalculatorList* pane = zelvproCalculatorList::Current();
      const plat::RECT list = Frame(*pane);
      const int32_t top =
          list.top + zelvproCalculatorList::kHeaderHeight + (line - pane->FirstLine()) * pane->LineHeight();
      EXPECT_LE(top + pane->LineHeight(), list.bottom) << "line " << line << " does not show whole";
      return Place(plat::POINT{list.left + 40, top + pane->LineHeight() / 2});
    };
    // Line `line` clicked; for each field its keys typed and Return, which moves the keys on to the
    // next field whatever the write did.
    const auto typeOn = [&](int32_t line, std::initializer_list<std::pair<const char*, const char*>> fields) {
      steps.insert(steps.end(), {"click:" + row(line), "changed"});
      TypeOnLine(line, {});
      for (const auto& [property, keys] : fields) {
        apptest::TypeInPanel(property, keys);
        steps.insert(steps.end(),
                     {"click:" + (property == std::string("ttext") ? textField : percentField), "changed"});
        for (const char* key = keys; *key != 0; ++key)
          steps.push_back(*key == '-'                  ? "tap:minus"
                          : *key >= 'A' && *key <= 'Z' ? std::string("tap:Shift_L+") + char(*key - 'A' + 'a')
                                                       : std::string("tap:") + *key);
        steps.insert(steps.end(), {"tap:Return", "changed"});
      }
    };
    // -7 % typed on the panel as it stands; the window grabbed, then the one line clicked afresh and
    // its Percent field entered and left without a change, and grabbed again.
    const auto sevenOff = [&](const std::string& name) {
      apptest::TypeInPanel("discountPct", "-7");
      ASSERT_EQ(WallSetLines().size(), 1u);
      steps.insert(steps.end(), {"click:" + percentField, "changed", "tap:minus", "tap:7", "tap:Return",
                                 "changed", GrabStep(name + ".ppm"), "click:" + row(WallSetLines()[0]),
                                 // Nothing changes on screen where the panel and the selection are the
                                 // one line's already.
                                 "alive", "click:" + percentField, "changed", "tap:Return", "changed",
                                 GrabStep(name + "-clicked.ppm")});
    };

    PlaceWallSet(0.5f, steps);
    showList();
    steps.push_back("key:F8");
    std::vector<int32_t> sets = WallSetLines();
    ASSERT_EQ(sets.size(), 2u);
    zelvproCalculatorList::Current()->LineClicked(sets[1] - zelvproCalculatorList::Current()->FirstLine(), 0);
    plat::HeadlessDriver::RunUntilIdle();
    ppEditTextField* text = FieldCaptioned(TextById(8006, "ttext"));
    ppEditTextField* percentage = FieldCaptioned(TextById(8064, "discountPct"));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(percentage, nullptr);
    textField = Place(WindowInFrame(text->EditControl()));
    percentField = Place(WindowInFrame(percentage->EditControl()));
    // The lower line typed equal to the line above it.
    ASSERT_EQ(LineShows(sets[0]), "A | 1 | -5" + percent + " | 1.895");
    typeOn(sets[1], {{"discountPct", "-5"}, {"ttext", "A"}});
    sevenOff("below");

    Send(zelvproViewBar::kTopColourCommand);
    steps.push_back("key:F4");
    PlaceWallSet(0.8f, steps);
    showList();
    steps.push_back("key:F8");
    sets = WallSetLines();
    ASSERT_EQ(sets.size(), 2u);
    typeOn(sets[1], {{"ttext", "C"}, {"discountPct", "-3"}});
    // The upper line typed equal to the line below it.
    typeOn(sets[0], {{"discountPct", "-3"}, {"ttext", "C"}});
    sevenOff("above");
    steps.insert(steps.end(), {"chord:Control_L+s", "close"});
    Stop();
  }

  const windowrun::Outcome outcome = Run(steps, 90, Quoted(plan));
  ASSERT_TRUE(outcome.Passed()) << outcome.log;
  const plat::RECT window{0, 0, client_.right, client_.bottom};
  for (const char* merge : {"below", "above"}) {
    SCOPED_TRACE(std::string("the line typed ") + merge + " the one it joins");
    const windowrun::Grab typed = Grabbed(std::string(merge) + ".ppm");
    const windowrun::Grab clicked = Grabbed(std::string(merge) + "-clicked.ppm");
    ASSERT_EQ(typed.width, client_.right) << outcome.log;
    EXPECT_EQ(Differing(typed, clicked, window), 0)
        << "after the merge the panel or the selection was not the one line's, or -7 % went elsewhere";
  }
  EXPECT_EQ(WallSetsOf(plan), (std::vector<std::string>{"C | 3 | -7" + percent + " | 5.566", "Total 5.566"}))
      << "a percentage typed after a merge did not reach the one line";
}

}  // namespace
