// A salesperson's text on a unit's price-list line, typed into the line panel's item text and left
// with Enter: it stays on the unit's line through what the salesperson does next (another unit
// placed, the unit dragged, a finish dropped on it and that undone, the autosave, a save and the plan
// opened again, the plan resumed from its autosave) and goes into the e-mailed order's shopping list;
// emptied, the line shows the catalogue's text again. A text and a discount on a unit's line stay
// that unit's when a turn or a delete renumbers the units and the plan is saved before the list is
// shown again. Every kind of line (a numbered unit, a hob in it, two fridges of one article, the
// Island set, a set of two Wall units 40 and a lone one) keeps its text and discount through a
// finish dropped in the plan, Colors and 3D views and a delete, each undone and redone, and two
// saves and reopens; a text and a discount typed one after the other in the panel of a set's line go
// to that set, not to a typed set of the same kind beside it; a set's line typed equal to another set's
// line becomes one line with it, and the panel, the selection and the next value typed go there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "MailedOrder.h"
#include "PanelFields.h"
#include "PrintJob.h"
#include "PrintLog.h"
#include "PlanUnits.h"
#include "PriceListLines.h"
#include "RoomFloorPoint.h"
#include "StartedProgram.h"
#include "calculation/CalculatorLinePanel.h"
#include "calculation/zelvproCalculatorFil.h"
#include "calculation/zelvproCalculatorList.h"
#include "canvas/editor/zelvproEditorScroller.h"
#include "canvas/editor/zelvproEditor.h"
#include "canvas/editor/zelvproViewBar.h"
#include "canvas/palette/zelvproElementPalette.h"
#include "canvas/palette/zelvproElementPane.h"
#include "canvas/palette/zelvproElementScroller.h"
#include "canvas/tasks/PlanFrames.h"
#include "canvas/view3d/zelvpro3DCanvas.h"
#include "canvas/window/zelvproEditorCanvas.h"
#include "canvas/window/zelvproWindow.h"
#include "catalogue/browser/qxCatalog.h"
#include "catalogue/browser/qxNode.h"
#include "catalogue/browser/qxTopNode.h"
#include "catalogue/databases/CatalogDatabaseList.h"
#include "catalogue/databases/zelvDatabase.h"
#include "catalogue/records/RecordField.h"
#include "catalogue/records/zelvproDocFil.h"
#include "catalogue/records/zelvproUnitFil.h"
#include "controls/ppConfigurator.h"
#include "controls/ppEditTextField.h"
#include "elements/base/ElementChildren.h"
#include "elements/base/ElementKinds.h"
#include "elements/base/PlanPixels.h"
#include "elements/base/zelvproCanvas.h"
#include "elements/base/zelvproTopCanvas.h"
#include "exchange/DocumentFileOperations.h"
#include "exchange/MailMessage.h"
#include "exchange/MailOrder.h"
#include "exchange/MailProvider.h"
#include "exchange/OrderDocument.h"
#include "exchange/WindowPlanSteps.h"
#include "elements/base/RotationStep.h"
#include "foundation/TolerantMath.h"
#include "foundation/LocaleNumbers.h"
#include "foundation/PosixPath.h"
#include "foundation/TextsById.h"
#include "framework/ppRegion.h"
#include "platform/Desktop.h"
#include "platform/HeadlessDriver.h"
#include "platform/LayerClock.h"
#include "room/qxNewRoomCanvas.h"
#include "scene3d/panes/qx3DPicking.h"
#include "scene3d/panes/zelvpro3DPane.h"

namespace {

using Line = zelvproCalculatorFil;

class LineTextTest : public apptest::StartedProgramTest {
 protected:
  static plat::POINT OnFloor(float fx, float fz) { return apptest::RoomFloorPoint(fx, fz); }
  // The middle of `unit`'s outline, document window pixels.
  static plat::POINT Middle(zelvproElement& unit) {
    plat::RECT r{};
    unit.NewFrameRegion()->GetBounds(&r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Base unit `item` pulled onto the floor where the plan has room for it; the unit placed.
  zelvproElement* Place(const char* item) {
    return Place("Base", item, {{0.5f, 0.5f}, {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}});
  }
  // `item` of the palette's group `group` pulled onto the first of the floor points `at` (fractions
  // of the room's floor) where the plan has room for it; the unit placed.
  zelvproElement* Place(const char* group, const char* item,
                        std::initializer_list<std::pair<float, float>> at) {
    zelvproTopCanvas* plan = zelvproEditorScroller::MainCanvas();
    if (plan == nullptr) return nullptr;
    std::set<ppView*> before;
    for (int32_t i = 0; i < plan->Subviews().Count(); ++i) before.insert(plan->Subviews().At(i));
    for (auto [fx, fz] : at) {
      DropFromPalette(group, item, OnFloor(fx, fz));
      if (size_t(plan->Subviews().Count()) > before.size()) break;
    }
    for (int32_t i = 0; i < plan->Subviews().Count(); ++i)
      if (before.count(plan->Subviews().At(i)) == 0)
        return dynamic_cast<zelvproElement*>(plan->Subviews().At(i));
    return nullptr;
  }

  // The first of the price list's own lines of `unit` from line `from` on (its catalogue text or the
  // user's); -1 when none.
  static int32_t OwnLine(zelvproCalculatorList& pane, const zelvproElement* unit, int32_t from = 0) {
    Line& lines = pane.LineFile();
    lines.BeginAccess();
    for (int32_t i = from; i < lines.GetRecordCount(); ++i) {
      lines.ReadRecordAt(i, nullptr);
      const char* b = lines.GetRecordBuffer();
      if (lines.LineRefsAt(i).element == unit &&
          RecordField(lines, "type").Long(b) == Line::kCalculationItem &&
          RecordField(lines, "topViewID").Long(b) != 0)
        return i;
    }
    return -1;
  }
  struct Shown {
    int32_t lines = 0;  // the unit's own lines
    int32_t id = 0, number = 0;
    std::string text;
  };
  // The unit's own line as the price list view shows it; the plan view comes back afterwards.
  Shown LineOf(const zelvproElement* unit) {
    Shown shown;
    Send(zelvproViewBar::kItemListCommand);
    if (zelvproCalculatorList* pane = zelvproCalculatorList::Current()) {
      Line& lines = pane->LineFile();
      for (int32_t i = 0; (i = OwnLine(*pane, unit, i)) >= 0; ++i) {
        ++shown.lines;
        lines.ReadRecordAt(i, nullptr);
        const char* b = lines.GetRecordBuffer();
        shown.id = RecordField(lines, "id").Long(b);
        shown.number = RecordField(lines, "number").Long(b);
        shown.text = Vcon::Utf8FromUtf16(RecordField(lines, "ttext").WideText(b));
      }
    }
    Send(zelvproViewBar::kTopColourCommand);
    return shown;
  }
  // The unit of the plan whose own line reads `text`, found in the price list view; null when none.
  zelvproElement* UnitWithText(const std::string& text) {
    zelvproElement* found = nullptr;
    Send(zelvproViewBar::kItemListCommand);
    if (zelvproCalculatorList* pane = zelvproCalculatorList::Current()) {
      Line& lines = pane->LineFile();
      lines.BeginAccess();
      for (int32_t i = 0; i < lines.GetRecordCount(); ++i) {
        lines.ReadRecordAt(i, nullptr);
        if (Vcon::Utf8FromUtf16(RecordField(lines, "ttext").WideText(lines.GetRecordBuffer())) == text)
          found = lines.LineRefsAt(i).element;
      }
    }
    Send(zelvproViewBar::kTopColourCommand);
    return found;
  }

  // The figures of a unit's own line and of the whole list, as the price list view shows them.
  struct Figures {
    int32_t lines = 0;  // the unit's own lines
    std::string text, percent;
    double total = 0.0, listTotal = 0.0;
    int32_t withText = 0;  // lines of the list whose text is the one asked about
  };
  // The figures of each of `units`, read in one visit to the price list view (the plan view comes
  // back afterwards); `text` is the text counted over the whole list.
  std::vector<Figures> FiguresOf(std::initializer_list<const zelvproElement*> units,
                                 const std::string& text) {
    std::vector<Figures> out(units.size());
    Send(zelvproViewBar::kItemListCommand);
    if (zelvproCalculatorList* pane = zelvproCalculatorList::Current()) {
      Line& lines = pane->LineFile();
      lines.BeginAccess();
      const auto money = [&](const char* field) {
        return ppMoney::FromRaw(RecordField(lines, field).MoneyRaw(lines.GetRecordBuffer())).ToDouble();
      };
      Figures list;
      for (int32_t i = 0; i < lines.GetRecordCount(); ++i) {
        lines.ReadRecordAt(i, nullptr);
        const char* b = lines.GetRecordBuffer();
        if (RecordField(lines, "type").Long(b) == Line::kTotalLine) list.listTotal = money("total");
        if (Vcon::Utf8FromUtf16(RecordField(lines, "ttext").WideText(b)) == text) ++list.withText;
      }
      size_t at = 0;
      for (const zelvproElement* unit : units) {
        Figures& figures = out[at++];
        figures.listTotal = list.listTotal;
        figures.withText = list.withText;
        for (int32_t i = 0; (i = OwnLine(*pane, unit, i)) >= 0; ++i) {
          ++figures.lines;
          lines.GoToItem(i);
          figures.text = Vcon::Utf8FromUtf16(RecordField(lines, "ttext").WideText(lines.GetRecordBuffer()));
          figures.total = money("total");
          figures.percent = lines.GetValue(lines.IndexOf("discountPct")).AsString().c_str();
        }
      }
    }
    Send(zelvproViewBar::kTopColourCommand);
    return out;
  }
  // The Total of the list as last built (by a save, say), read without showing the list.
  static double ListTotal() {
    zelvproCalculatorList* pane = zelvproCalculatorList::Current();
    if (pane == nullptr) return 0.0;
    Line& lines = pane->LineFile();
    lines.BeginAccess();
    for (int32_t i = 0; i < lines.GetRecordCount(); ++i) {
      lines.ReadRecordAt(i, nullptr);
      const char* b = lines.GetRecordBuffer();
      if (RecordField(lines, "type").Long(b) == Line::kTotalLine)
        return ppMoney::FromRaw(RecordField(lines, "total").MoneyRaw(b)).ToDouble();
    }
    return 0.0;
  }
  static int32_t NumberOf(zelvproElement* unit) { return unit->GetValueByName("EnumNumber").ToLong(); }
  // In the price list view: the fields of the unit's own line written with the texts given, as the
  // line panel's fields write what was typed into them; the plan view comes back afterwards (and the
  // list is rebuilt when it is next shown).
  void WriteOnLine(const zelvproElement* unit,
                   std::initializer_list<std::pair<const char*, const char16_t*>> fields) {
    WriteOnLine([unit](zelvproCalculatorList& pane) { return OwnLine(pane, unit); }, fields);
  }
  // The same on the line `find` finds in the price list (-1: none).
  void WriteOnLine(const std::function<int32_t(zelvproCalculatorList&)>& find,
                   std::initializer_list<std::pair<const char*, const char16_t*>> fields) {
    Send(zelvproViewBar::kItemListCommand);
    zelvproCalculatorList* pane = zelvproCalculatorList::Current();
    ASSERT_NE(pane, nullptr);
    const int32_t line = find(*pane);
    ASSERT_GE(line, 0) << "no such line";
    Line& lines = pane->LineFile();
    for (const auto& [field, text] : fields) {
      lines.GoToItem(line);
      lines.SetValue(lines.IndexOf(field), ppParameter(Vcon::WString(text)));
    }
    Send(zelvproViewBar::kTopColourCommand);
  }
  // The first line of the price list from line `from` on that prices catalogue unit record `article`
  // for no one unit of the plan (a set's line); -1 when none.
  static int32_t SetLineOf(zelvproCalculatorList& pane, int32_t article, int32_t from = 0) {
    Line& lines = pane.LineFile();
    lines.BeginAccess();
    for (int32_t i = from; i < lines.GetRecordCount(); ++i) {
      lines.ReadRecordAt(i, nullptr);
      const char* b = lines.GetRecordBuffer();
      if (lines.LineRefsAt(i).element == nullptr &&
          RecordField(lines, "type").Long(b) == Line::kCalculationItem &&
          RecordField(lines, "unitID").Long(b) == article)
        return i;
    }
    return -1;
  }
  // The main catalogue's unit record of article number `number`; 0 when none.
  static int32_t ArticleNumbered(const char* number) {
    ppDatafile& units = MainCatalogDatabase->UnitFile();
    units.SelectAll();
    for (int32_t i = 0; i < units.GetSelectedCount(); ++i) {
      units.ReadRecordAt(i, nullptr);
      if (RecordField(units, "number1").Text(units.GetRecordBuffer()) == number) return units.RecordIdAt(i);
    }
    return 0;
  }
  // The finish of every colour group of `unit` and of each part under it.
  static std::vector<int32_t> FinishesOf(zelvproElement& unit) {
    std::vector<int32_t> ids;
    std::vector<zelvproElement*> parts = apptest::ElementsUnder(unit);
    parts.insert(parts.begin(), &unit);
    for (zelvproElement* part : parts)
      for (int32_t k = 1; k <= 4; ++k) ids.push_back(part->GetColorRecordIdClamped(k));
    return ids;
  }
  // Where the 3D view shows the middle of `unit`'s front, in document window pixels.
  plat::POINT FrontIn3D(zelvproElement& unit) {
    auto* view = dynamic_cast<zelvpro3DCanvas*>(app_->DocumentWindow()->Canvas3DView());
    if (view == nullptr || view->Pane() == nullptr) return {};
    const ppBounds3 box = ppBounds3::Transformed(PlanMatrix(&unit), unit.GetBounds(0, 0x240));
    plat::POINT at =
        qx3DPicking::ProjectToWindow(*view->Pane(), box.centre + ppVector3(0.0f, 0.0f, box.half.z));
    plat::ClientToScreen(view->Pane()->GetHWND(), &at);
    plat::ScreenToClient(app_->DocumentWindow()->GetHWND(), &at);
    return at;
  }
  // A click at a point of the document window, well past the last click.
  void ClickAt(plat::POINT at) {
    plat::LayerClock::Advance(2000);
    Mouse(at, true);
    Mouse(at, false);
    plat::LayerClock::Advance(2000);
  }
  // The record number of the finish named `name` in the main catalogue; 0 when none is.
  static int32_t FinishNamed(const char* name) {
    ppDatafile colours("qxColorCatalog", *MainCatalogDatabase);
    colours.SelectAll();
    for (int32_t i = 0; i < colours.GetSelectedCount(); ++i) {
      colours.ReadRecordAt(i, nullptr);
      if (RecordField(colours, "name").Text(colours.GetRecordBuffer()) == name) return colours.RecordIdAt(i);
    }
    return 0;
  }

  // In the price list view: the unit's line clicked, `text` typed into its panel's item text over
  // what the field holds, and Enter pressed, as the user does.
  void TypeOnLine(const zelvproElement* unit, const Vcon::WString& text) {
    Send(zelvproViewBar::kItemListCommand);
    zelvproCalculatorList* pane = zelvproCalculatorList::Current();
    ASSERT_NE(pane, nullptr);
    const int32_t line = OwnLine(*pane, unit);
    ASSERT_GE(line, 0) << "the unit has no line";
    ClickRow(*pane, line);
    ASSERT_EQ(pane->SelectedLine(), line);
    ppConfigurator* host = ppConfigurator::Host();
    ASSERT_NE(host, nullptr);
    ppEditTextField* field = Find<ppEditTextField>(
        *host, [](ppEditTextField& f) { return f.Caption() == TextById(8006, "ttext"); });
    ASSERT_NE(field, nullptr) << "the line's panel has no item text";
    plat::RECT frame{};
    field->GetWindowFrame(&frame);
    plat::POINT at{frame.right - 10, (frame.top + frame.bottom) / 2};
    plat::ClientToScreen(field->GetHWND(), &at);
    plat::Desktop::Click(at);
    plat::HeadlessDriver::RunUntilIdle();
    plat::SendMessageA(field->EditControl(), plat::EM_SETSEL, 0, -1);
    Press(plat::VK_BACK);
    for (char16_t c : text) {
      plat::Desktop::Key(plat::kVkOemMinus, true);
      plat::Desktop::Char(c);
      plat::Desktop::Key(plat::kVkOemMinus, false);
      plat::HeadlessDriver::RunUntilIdle();
    }
    Press(plat::VK_RETURN);
    plat::LayerClock::Advance(2000);
    Send(zelvproViewBar::kTopColourCommand);
  }
  // Line `line` of the price list view scrolled to and clicked, as the user selects it.
  static void ClickRow(zelvproCalculatorList& pane, int32_t line) {
    pane.ScrollBy(0, line - pane.FirstLine());
    plat::HeadlessDriver::RunUntilIdle();
    plat::RECT list{};
    pane.GetListRect(&list);
    plat::POINT row{list.left + 40,
                    list.top + (line - pane.FirstLine()) * pane.LineHeight() + pane.LineHeight() / 2};
    plat::ClientToScreen(pane.GetHWND(), &row);
    plat::Desktop::Click(row);
    plat::HeadlessDriver::RunUntilIdle();
    plat::LayerClock::Advance(2000);
  }
  // Finish `item` of the palette's finishes group pressed in the strip, dragged and released on `at`
  // (document window pixels), as the user paints a unit.
  void DropFinish(const char* item, plat::POINT at) {
    zelvproElementPalette* palette = app_->DocumentWindow()->Palette();
    ASSERT_NE(palette, nullptr);
    qxNode* group = nullptr;
    for (int32_t i = 0; i < qxCatalog::kTreeCount && group == nullptr; ++i)
      group = FindGroup(palette->Browser()->Top(i), "Finishes");
    ASSERT_NE(group, nullptr) << "no finishes in the palette";
    palette->Browser()->SelectCatalogNode(group);
    plat::HeadlessDriver::RunUntilIdle();
    int32_t column = 0;
    for (qxNode* n = group->FirstChild(); n != nullptr && std::string(n->Name().c_str()) != item;
         n = n->NextSibling())
      ++column;
    plat::RECT cell{};
    palette->Pane()->Strip()->GetCellRect(column, 0, &cell);
    Mouse(plat::POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}, true);
    plat::LayerClock::Advance(1000);
    Mouse(at, false);
    plat::LayerClock::Advance(2000);
  }
  static qxNode* FindGroup(const qxNode& node, const std::string& name) {
    for (qxNode* child = node.FirstChild(); child != nullptr; child = child->NextSibling()) {
      if (child->Name() == name) return child;
      if (qxNode* found = FindGroup(*child, name)) return found;
    }
    return nullptr;
  }
  // A press (or release) at a point of the document window's client area.
  void Mouse(plat::POINT p, bool down) {
    plat::ClientToScreen(app_->DocumentWindow()->GetHWND(), &p);
    plat::Desktop::MouseButton(plat::VK_LBUTTON, down, p);
    plat::HeadlessDriver::RunUntilIdle();
  }
  static void Press(int32_t key) {
    plat::Desktop::Key(key, true);
    plat::Desktop::Key(key, false);
    plat::HeadlessDriver::RunUntilIdle();
  }
  // The first view of `T` under `view` that `test` accepts, depth first.
  template <typename T, typename Test>
  static T* Find(ppView& view, Test test) {
    for (int32_t i = 0; i < view.Subviews().Count(); ++i) {
      ppView* child = view.Subviews().At(i);
      if (auto* hit = dynamic_cast<T*>(child); hit != nullptr && test(*hit)) return hit;
      if (T* deeper = Find<T>(*child, test)) return deeper;
    }
    return nullptr;
  }
};

TEST_F(LineTextTest, ATextTypedOnAUnitsLineStaysThroughEveryRebuildAndGoesIntoTheOrder) {
  const std::filesystem::path plan = DemoPlan();
  Start(plan.string());
  Send(zelvproViewBar::kTopColourCommand);
  zelvproElement* unit = Place("VH-B40");
  ASSERT_NE(unit, nullptr) << "the base unit was not placed";
  const Shown placed = LineOf(unit);
  ASSERT_EQ(placed.lines, 1);
  EXPECT_GT(placed.number, 0) << "the price list numbers the unit";
  const std::string catalogue = placed.text;
  ASSERT_FALSE(catalogue.empty());

  const Vcon::WString typed = u"Soft close, \u010Dern\u00E1 \u0159ada";  // letters beyond the ANSI page too
  const std::string text = Vcon::Utf8FromUtf16(typed);
  TypeOnLine(unit, typed);
  const auto expectText = [&](const std::string& want, const char* step) {
    SCOPED_TRACE(step);
    ASSERT_NE(unit, nullptr);
    const Shown shown = LineOf(unit);
    EXPECT_EQ(shown.lines, 1);
    EXPECT_EQ(shown.text, want);
    EXPECT_EQ(shown.id, placed.id) << "the line is the unit's line still";
  };
  expectText(text, "typed");

  ASSERT_NE(Place("VH-B60"), nullptr) << "the second unit was not placed";
  expectText(text, "another unit placed");

  const ppVector3 before = unit->GetPosition();
  DragInFrame(DocumentPointInFrame(Middle(*unit)), DocumentPointInFrame(OnFloor(0.3f, 0.8f)));
  ASSERT_NE(unit->GetPosition().z, before.z) << "the unit was not moved";
  expectText(text, "moved");

  const auto finishes = [&] {
    std::vector<int32_t> ids;
    for (int32_t k = 1; k <= 4; ++k) ids.push_back(unit->GetColorRecordIdClamped(k));
    return ids;
  };
  const std::vector<int32_t> painted = finishes();
  DropFinish("VH-F-MIDNIGHT", Middle(*unit));
  ASSERT_NE(finishes(), painted) << "the finish was not dropped on the unit";
  expectText(text, "a finish dropped on it");
  Send(zelvproCanvas::kUndo);
  ASSERT_EQ(finishes(), painted);
  expectText(text, "the finish undone");

  Send(zelvproWindow::kWriteAutoSave);
  expectText(text, "autosaved");
  Send(zelvproWindow::kSave);
  ASSERT_FALSE(DocumentRecordFile->IsModified());
  expectText(text, "saved");

  ASSERT_TRUE(app_->HandOver("\"" + plan.string() + "\""));
  plat::HeadlessDriver::RunUntilIdle();
  unit = UnitWithText(text);
  ASSERT_NE(unit, nullptr) << "the text was lost when the plan was opened again";
  EXPECT_EQ(apptest::TopViewName(*unit), "B40");
  Send(zelvproCanvas::kDeselectAll);
  DragInFrame(DocumentPointInFrame(Middle(*unit)), DocumentPointInFrame(OnFloor(0.6f, 0.3f)));
  EXPECT_EQ(LineOf(unit).text, text) << "opened again and moved";

  // The order by e-mail saves the plan into its order file, shopping list included.
  const std::string xml = apptest::MailedShoppingList(*app_);
  EXPECT_NE(xml.find(text + "</SalesItemName>"), std::string::npos) << xml;
  EXPECT_EQ(LineOf(unit).text, text) << "ordered by e-mail";

  // The autosave of the plan as it is now, and the program started again on it.
  Send(zelvproWindow::kWriteAutoSave);
  app_.reset();
  gApplication = nullptr;
  Start();
  unit = UnitWithText(text);
  ASSERT_NE(unit, nullptr) << "the text was lost when the autosave was resumed";

  TypeOnLine(unit, u"");
  EXPECT_EQ(LineOf(unit).text, catalogue) << "emptied";
}

// A discount and a text typed on a unit's line stay that unit's when an edit renumbers the units
// after the list was last shown and the plan is saved at once: a Base unit 80 turned half round with
// the turn button before the sink, whose line has them; then a base unit deleted before two Wall
// unit 60 of two finishes, the Snow one's line with them, saved, and again into the autosave file.
// Each line is found by its unit after the plan is opened again, never by its number, and the
// kitchen's total is the one of the save.
TEST_F(LineTextTest, EditsOnAUnitsLineStayWithItsUnitThroughARenumberingAndASaveMadeAtOnce) {
  const std::filesystem::path plan = DemoPlan();
  Start(plan.string());
  Send(zelvproViewBar::kTopColourCommand);
  const std::string percent = "-10" + std::string(1, LocaleDecimalChar()) + "00";
  const std::string none = "0" + std::string(1, LocaleDecimalChar()) + "00";
  const auto reopen = [&] {
    ASSERT_TRUE(app_->HandOver("\"" + plan.string() + "\""));
    plat::HeadlessDriver::RunUntilIdle();
  };

  // (a) The sink, and the Base unit 80 a little to its left in another row: numbered before it.
  zelvproElement* sink = Place("Base", "VH-S80", {{0.5f, 0.8f}});
  zelvproElement* base = Place("Base", "VH-B80", {{0.45f, 0.45f}, {0.45f, 0.5f}, {0.45f, 0.55f}});
  ASSERT_NE(sink, nullptr);
  ASSERT_NE(base, nullptr);
  const std::string sinkText = "Sink 80 customer A";
  WriteOnLine(sink, {{"ttext", u"Sink 80 customer A"}, {"discountPct", u"-10"}});
  const Figures typed = FiguresOf({sink}, sinkText)[0];
  ASSERT_EQ(typed.text, sinkText);
  ASSERT_EQ(typed.percent, percent);
  // Turned half round by the turn button (its step set to 180 degrees in the rotation panel): its
  // corner of origin passes the sink's, which is numbered first now. Saved without showing the list.
  const int32_t numberBefore = NumberOf(sink);
  apptest::ClickUnit(*base);
  const float step = RotationStep();
  SetRotationStep(geom::kPiF);
  Send(zelvproCanvas::kTurnClockwise);
  SetRotationStep(step);
  ASSERT_NEAR(base->GetAngle(), geom::kPiF, 0.001f);
  ASSERT_NE(NumberOf(sink), numberBefore) << "the turn did not renumber the sink";
  Send(zelvproWindow::kSave);
  ASSERT_FALSE(DocumentRecordFile->IsModified());
  const double savedTotal = ListTotal();
  EXPECT_DOUBLE_EQ(savedTotal, typed.listTotal) << "a turn changes no price";

  reopen();
  zelvproTopCanvas* canvas = zelvproEditorScroller::MainCanvas();
  sink = apptest::OnlyUnitNamed(*canvas, "S80");
  base = apptest::OnlyUnitNamed(*canvas, "B80");
  ASSERT_NE(sink, nullptr);
  ASSERT_NE(base, nullptr);
  const std::vector<Figures> reopened = FiguresOf({sink, base}, sinkText);
  EXPECT_EQ(reopened[0].text, sinkText);
  EXPECT_EQ(reopened[0].percent, percent);
  EXPECT_DOUBLE_EQ(reopened[0].total, typed.total);
  EXPECT_EQ(reopened[0].withText, 1) << "the text on one line only";
  EXPECT_DOUBLE_EQ(reopened[0].listTotal, savedTotal);
  EXPECT_EQ(reopened[1].percent, none) << "the Base unit 80's line has no discount";

  // (b) Two Wall unit 60, Snow and Midnight, numbered after every base unit.
  zelvproElement* snow = Place("Wall", "VH-W60", {{0.7f, 0.3f}, {0.8f, 0.2f}});
  zelvproElement* midnight = Place("Wall", "VH-W60", {{0.85f, 0.55f}, {0.2f, 0.3f}});
  ASSERT_NE(snow, nullptr);
  ASSERT_NE(midnight, nullptr);
  midnight->ApplyColorRecord(FinishNamed("Midnight"), MainCatalogDatabase, -1);
  const auto finishes = [](zelvproElement* unit) {
    std::vector<int32_t> ids;
    for (int32_t k = 1; k <= 4; ++k) ids.push_back(unit->GetColorRecordIdClamped(k));
    return ids;
  };
  const std::vector<int32_t> snowFinishes = finishes(snow), midnightFinishes = finishes(midnight);
  ASSERT_NE(snowFinishes, midnightFinishes) << "the finish was not painted";
  const std::string wallText = "Snow wall unit A";
  WriteOnLine(snow, {{"ttext", u"Snow wall unit A"}, {"discountPct", u"-10"}});
  const std::vector<Figures> wallTyped = FiguresOf({snow, midnight}, wallText);
  ASSERT_EQ(wallTyped[0].percent, percent);
  const int32_t snowNumber = NumberOf(snow);
  const ppVector3 snowAt = snow->GetPosition();
  // The two Wall unit 60 of the plan opened again, by their finishes (and the Snow one, beside the
  // plan's own Snow one in the corner, by where it stands); the Snow one's line has the edits.
  const auto expectWallLines = [&](double listTotal, const char* step) {
    SCOPED_TRACE(step);
    canvas = zelvproEditorScroller::MainCanvas();
    snow = midnight = nullptr;
    for (zelvproElement* unit : apptest::UnitsNamed(*canvas, "W60")) {
      const ppVector3 at = unit->GetPosition();
      if (finishes(unit) == snowFinishes && std::abs(at.x - snowAt.x) < 1.0f &&
          std::abs(at.z - snowAt.z) < 1.0f)
        snow = unit;
      if (finishes(unit) == midnightFinishes) midnight = unit;
    }
    ASSERT_NE(snow, nullptr);
    ASSERT_NE(midnight, nullptr);
    const std::vector<Figures> now = FiguresOf({snow, midnight}, wallText);
    EXPECT_EQ(now[0].text, wallText);
    EXPECT_EQ(now[0].percent, percent);
    EXPECT_DOUBLE_EQ(now[0].total, wallTyped[0].total);
    EXPECT_EQ(now[1].text, wallTyped[1].text);
    EXPECT_EQ(now[1].percent, none);
    EXPECT_DOUBLE_EQ(now[1].total, wallTyped[1].total);
    EXPECT_EQ(now[0].withText, 1) << "the text on one line only";
    EXPECT_DOUBLE_EQ(now[0].listTotal, listTotal);
  };
  // The base unit turned in (a) deleted: every wall unit moves a number down. Saved at once.
  apptest::ClickUnit(*base);
  Send(zelvproCanvas::kDelete);
  ASSERT_EQ(apptest::OnlyUnitNamed(*canvas, "B80"), nullptr) << "the base unit was not deleted";
  ASSERT_NE(NumberOf(snow), snowNumber) << "the delete did not renumber the wall units";
  Send(zelvproWindow::kSave);
  const double deletedTotal = ListTotal();
  reopen();
  expectWallLines(deletedTotal, "deleted, saved, opened again");

  // The sink, a base unit too, deleted, and the plan resumed from the autosave written at once.
  canvas = zelvproEditorScroller::MainCanvas();
  sink = apptest::OnlyUnitNamed(*canvas, "S80");
  ASSERT_NE(sink, nullptr);
  const int32_t renumbered = NumberOf(snow);
  apptest::ClickUnit(*sink);
  Send(zelvproCanvas::kDelete);
  ASSERT_EQ(apptest::OnlyUnitNamed(*canvas, "S80"), nullptr) << "the sink was not deleted";
  ASSERT_NE(NumberOf(snow), renumbered) << "the delete did not renumber the wall units";
  Send(zelvproWindow::kWriteAutoSave);
  const double autosavedTotal = ListTotal();
  WindowPlanSteps steps(*app_->DocumentWindow());
  DocumentFileOperations operations(*DocumentRecordFile, steps);
  ASSERT_TRUE(operations.ResumeFromAutoSave());
  plat::HeadlessDriver::RunUntilIdle();
  expectWallLines(autosavedTotal, "deleted, autosaved, resumed");
}

// A note over two lines on a Text line of the price list: "Note line one", Ctrl+Return and "second
// line" typed into the line's text and left with Return, the keys taken by the program's own loop (the
// frame's accelerators, then the keys' translation), read as two lines; the line keeps them through a
// save and the plan opened again.
TEST_F(LineTextTest, ALineBreakTypedWithCtrlReturnIntoATextLineStaysThroughASaveAndReopen) {
  const std::filesystem::path plan = DemoPlan();
  Start(plan.string());
  Send(zelvproViewBar::kItemListCommand);
  zelvproCalculatorList* pane = zelvproCalculatorList::Current();
  ASSERT_NE(pane, nullptr);
  pane->AddLine(Line::kTextLine);
  plat::HeadlessDriver::RunUntilIdle();
  const int32_t line = pane->SelectedLine();
  ASSERT_GE(line, 0) << "the Text line was not added";
  ppEditTextField* field = apptest::FieldBoundTo("totherText");
  ASSERT_NE(field, nullptr) << "the Text line's panel has no text field";
  plat::RECT frame{};
  field->GetWindowFrame(&frame);
  plat::POINT at{frame.right - 10, frame.top + 8};
  plat::ClientToScreen(field->GetHWND(), &at);
  plat::Desktop::Click(at);
  plat::HeadlessDriver::RunUntilIdle();
  ASSERT_EQ(plat::GetFocus(), field->EditControl());

  // Each key press taken by the program's own loop before the next one comes, as the desktop hands
  // them over one press at a time.
  const auto takeKeys = [&] {
    plat::PostQuitMessage(0);  // ends the loop once it has taken everything queued before it
    app_->Run();
    plat::HeadlessDriver::RunUntilIdle();
  };
  const auto type = [&](const char16_t* text) {
    for (const char16_t* c = text; *c != 0; ++c) {
      plat::Desktop::Key(plat::kVkOemMinus, true);
      plat::Desktop::Char(*c);
      plat::Desktop::Key(plat::kVkOemMinus, false);
      takeKeys();
    }
  };
  type(u"Note line one");
  plat::Desktop::Key(plat::VK_CONTROL, true);
  plat::Desktop::Key(plat::VK_RETURN, true);
  takeKeys();
  plat::Desktop::Key(plat::VK_RETURN, false);
  plat::Desktop::Key(plat::VK_CONTROL, false);
  takeKeys();
  type(u"second line");
  plat::Desktop::Key(plat::VK_RETURN, true);
  plat::Desktop::Key(plat::VK_RETURN, false);
  takeKeys();

  const std::u16string kNote = u"Note line one\r\nsecond line";
  // The texts of the list's Text lines (the new one is the only one with a text).
  const auto notes = [&] {
    Send(zelvproViewBar::kItemListCommand);
    std::vector<std::u16string> texts;
    apptest::ForEachPriceLine([&](Line& lines, const char* b) {
      if (RecordField(lines, "type").Long(b) == Line::kTextLine)
        texts.emplace_back(RecordField(lines, "totherText").WideText(b).c_str());
    });
    return texts;
  };
  EXPECT_EQ(notes(), std::vector<std::u16string>{kNote}) << "typed";
  Send(zelvproWindow::kSave);
  ASSERT_FALSE(DocumentRecordFile->IsModified());
  ASSERT_TRUE(app_->HandOver("\"" + plan.string() + "\""));
  plat::HeadlessDriver::RunUntilIdle();
  EXPECT_EQ(notes(), std::vector<std::u16string>{kNote}) << "saved and opened again";
}

// A discount and a text on a unit's line come back with the unit whenever the task that took the
// unit away is undone or redone, whatever rebuilt the list meanwhile: a Wall unit 60 at -10 % with a
// text deleted, and the delete undone after a save, after the autosave and after the list was shown;
// cut, saved and the cut undone; the cut unit pasted (the copy takes neither), given -5 % and a text
// of its own, the paste undone, saved and redone; a Wall unit 60 dropped from the strip, given an
// amount, the drop undone, the list shown and the drop redone. Each time the line's text, percentage
// and total and the list's Total are those before the unit went.
TEST_F(LineTextTest, EditsOnAUnitsLineComeBackWithItWhenTheTaskThatTookItAwayIsUndoneOrRedone) {
  const std::filesystem::path plan = DemoPlan();
  Start(plan.string());
  Send(zelvproViewBar::kTopColourCommand);
  zelvproTopCanvas* canvas = zelvproEditorScroller::MainCanvas();
  ASSERT_NE(canvas, nullptr);
  const std::string none = "0" + std::string(1, LocaleDecimalChar()) + "00";
  const auto expectBack = [&](zelvproElement* unit, const Figures& want, const std::string& step) {
    SCOPED_TRACE(step);
    ASSERT_NE(unit->GetSupervisor(), nullptr) << "the unit is not back";
    const Figures now = FiguresOf({unit}, want.text)[0];
    EXPECT_EQ(now.lines, 1);
    EXPECT_EQ(now.text, want.text);
    EXPECT_EQ(now.percent, want.percent);
    EXPECT_DOUBLE_EQ(now.total, want.total);
    EXPECT_DOUBLE_EQ(now.listTotal, want.listTotal);
  };
  // The unit the command `command` adds to the plan; null when none.
  const auto added = [&](int32_t command) -> zelvproElement* {
    std::set<ppView*> before;
    for (int32_t i = 0; i < canvas->Subviews().Count(); ++i) before.insert(canvas->Subviews().At(i));
    Send(command);
    for (int32_t i = 0; i < canvas->Subviews().Count(); ++i)
      if (before.count(canvas->Subviews().At(i)) == 0)
        return dynamic_cast<zelvproElement*>(canvas->Subviews().At(i));
    return nullptr;
  };

  zelvproElement* wall = Place("Wall", "VH-W60", {{0.7f, 0.3f}, {0.8f, 0.2f}});
  ASSERT_NE(wall, nullptr);
  const std::string text = "Wall unit customer B";
  WriteOnLine(wall, {{"ttext", u"Wall unit customer B"}, {"discountPct", u"-10"}});
  const Figures typed = FiguresOf({wall}, text)[0];
  ASSERT_EQ(typed.text, text);
  ASSERT_EQ(typed.percent, "-10" + std::string(1, LocaleDecimalChar()) + "00");

  const std::pair<const char*, int32_t> rebuilds[] = {
      {"saved", zelvproWindow::kSave}, {"autosaved", zelvproWindow::kWriteAutoSave}, {"the list shown", 0}};
  for (const auto& [step, command] : rebuilds) {
    apptest::ClickUnit(*wall);
    Send(zelvproCanvas::kDelete);
    ASSERT_EQ(wall->GetSupervisor(), nullptr) << step << ": the unit was not deleted";
    command != 0 ? Send(command) : void(FiguresOf({}, text));
    Send(zelvproCanvas::kUndo);
    expectBack(wall, typed, std::string("deleted, ") + step + ", undone");
  }
  apptest::ClickUnit(*wall);
  Send(zelvproCanvas::kCut);
  ASSERT_EQ(wall->GetSupervisor(), nullptr) << "the unit was not cut";
  Send(zelvproWindow::kSave);
  Send(zelvproCanvas::kUndo);
  expectBack(wall, typed, "cut, saved, undone");

  zelvproElement* copy = added(zelvproCanvas::kPaste);
  ASSERT_NE(copy, nullptr) << "nothing was pasted";
  const Figures copied = FiguresOf({copy}, text)[0];
  EXPECT_NE(copied.text, text) << "the copy took the text";
  EXPECT_EQ(copied.percent, none) << "the copy took the discount";
  const std::string copyText = "Pasted wall unit";
  WriteOnLine(copy, {{"ttext", u"Pasted wall unit"}, {"discountPct", u"-5"}});
  const Figures pasted = FiguresOf({copy}, copyText)[0];
  ASSERT_EQ(pasted.text, copyText);
  Send(zelvproCanvas::kUndo);
  ASSERT_EQ(copy->GetSupervisor(), nullptr) << "the paste was not undone";
  Send(zelvproWindow::kSave);
  Send(zelvproCanvas::kRedo);
  expectBack(copy, pasted, "pasted, undone, saved, redone");
  const Figures original = FiguresOf({wall}, text)[0];
  EXPECT_EQ(original.text, text) << "the cut unit beside its copy";
  EXPECT_EQ(original.percent, typed.percent) << "the cut unit beside its copy";
  EXPECT_DOUBLE_EQ(original.total, typed.total) << "the cut unit beside its copy";

  zelvproElement* dropped = Place("Wall", "VH-W60", {{0.85f, 0.55f}, {0.2f, 0.3f}});
  ASSERT_NE(dropped, nullptr);
  WriteOnLine(dropped, {{"discount", u"-100"}});
  const Figures given = FiguresOf({dropped}, "")[0];
  ASSERT_NE(given.percent, none);
  Send(zelvproCanvas::kUndo);
  ASSERT_EQ(dropped->GetSupervisor(), nullptr) << "the drop was not undone";
  FiguresOf({}, "");
  Send(zelvproCanvas::kRedo);
  expectBack(dropped, given, "dropped, undone, the list shown, redone");
}

// A Wall unit 40 dropped alone into the demo's numbered plan (two of them make a set) has a line of its
// own, as any unit: the line names the unit and carries its number in the list, on the printed list
// and in the e-mailed order. Clicked in a list with tag headings, its text typed with Return and a
// discount typed next land on it, and both come back with it when its delete is undone after the list
// was shown, when its drop is undone and redone with the list shown between, and after a save and
// reopen. A second Wall unit 40 makes the set, whose line's panel takes a text and a discount typed
// after it in the same way.
TEST_F(LineTextTest, ALoneWallUnit40HasItsOwnNumberedLineAndTheSetsLineKeepsItsPanel) {
  const std::filesystem::path plan = DemoPlan();
  Start(plan.string());
  Send(zelvproViewBar::kTopColourCommand);
  const std::string percent = "-10" + std::string(1, LocaleDecimalChar()) + "00";
  zelvproElement* lone = Place("Wall", "VH-W40", {{0.5f, 0.5f}, {0.4f, 0.45f}, {0.6f, 0.55f}});
  ASSERT_NE(lone, nullptr);
  const Shown placed = LineOf(lone);
  ASSERT_EQ(placed.lines, 1) << "the unit has no line of its own";
  EXPECT_GT(placed.number, 0);
  EXPECT_EQ(placed.number, NumberOf(lone));
  EXPECT_NE(placed.id, 0);

  // Clicked, a text typed with Return, then a discount: the panel stays on the unit's line.
  const auto typeOnPanel = [&](int32_t line, const char* text, const char* discount) {
    zelvproCalculatorList* pane = zelvproCalculatorList::Current();
    ASSERT_NE(pane, nullptr);
    ClickRow(*pane, line);
    ASSERT_EQ(pane->SelectedLine(), line);
    apptest::TypeInPanel("ttext", text);
    apptest::TypeInPanel("discountPct", discount);
  };
  // What the line panel's field bound to `property` shows.
  const auto panelShows = [](const char* property) {
    ppEditTextField* field = apptest::FieldBoundTo(property);
    return field != nullptr ? Vcon::Utf8FromUtf16(field->GetControlText()) : std::string("no field");
  };
  const std::string text = "Wall unit 40 customer E";
  Send(zelvproViewBar::kItemListCommand);
  typeOnPanel(OwnLine(*zelvproCalculatorList::Current(), lone), text.c_str(), "-10");
  EXPECT_EQ(panelShows("ttext"), text) << "the panel left the unit's line";
  EXPECT_EQ(panelShows("discountPct"), percent) << "the panel left the unit's line";
  Send(zelvproViewBar::kTopColourCommand);
  const Figures typed = FiguresOf({lone}, text)[0];
  EXPECT_EQ(typed.text, text);
  EXPECT_EQ(typed.percent, percent);
  EXPECT_DOUBLE_EQ(typed.total, 985.5);
  const auto expectBack = [&](const char* step) {
    SCOPED_TRACE(step);
    ASSERT_NE(lone->GetSupervisor(), nullptr) << "the unit is not back";
    const Figures now = FiguresOf({lone}, text)[0];
    EXPECT_EQ(now.lines, 1);
    EXPECT_EQ(now.text, text);
    EXPECT_EQ(now.percent, percent);
    EXPECT_DOUBLE_EQ(now.total, typed.total);
    EXPECT_DOUBLE_EQ(now.listTotal, typed.listTotal);
    EXPECT_EQ(LineOf(lone).number, NumberOf(lone));
  };

  apptest::ClickUnit(*lone);
  Send(zelvproCanvas::kDelete);
  ASSERT_EQ(lone->GetSupervisor(), nullptr);
  FiguresOf({}, text);
  Send(zelvproCanvas::kUndo);
  expectBack("deleted, the list shown, undone");
  Send(zelvproCanvas::kUndo);
  ASSERT_EQ(lone->GetSupervisor(), nullptr) << "the drop was not undone";
  FiguresOf({}, text);
  Send(zelvproCanvas::kRedo);
  expectBack("the drop undone, the list shown, redone");

  // The order by e-mail names the unit's item by its number.
  const std::string ordered = apptest::MailedShoppingList(*app_);
  const std::string item = std::to_string(NumberOf(lone)) + ": " + text + "</SalesItemName>";
  EXPECT_NE(ordered.find(item), std::string::npos) << ordered;

  // Printed from the price list view: the unit's number on the row of its text.
  Send(zelvproViewBar::kItemListCommand);
  apptest::PrintLog printed;
  zelvproCalculatorList* pane = zelvproCalculatorList::Current();
  ASSERT_NE(pane, nullptr);
  pane->SetPrintRecorder(&printed);
  plat::PrinterSetup setup;
  setup.output = (std::filesystem::path(plan).parent_path() / "lone.pdf").string();
  plat::HDC printer = plat::CreatePrinterDC(setup);
  ASSERT_NE(printer, nullptr);
  apptest::PrintEveryPage(printer, *app_->DocumentWindow()->EditorCanvasView()->Editor()->EditorScroller());
  pane->SetPrintRecorder(nullptr);
  bool numbered = false;
  for (const apptest::PrintLog::Printed& row : printed.texts) {
    if (Vcon::Utf8FromUtf16(row.text) != text) continue;
    for (const apptest::PrintLog::Printed& other : printed.texts)
      numbered = numbered || (other.page == row.page && std::abs(other.r.top - row.r.top) < 20 &&
                              Vcon::Utf8FromUtf16(other.text) == std::to_string(NumberOf(lone)));
  }
  EXPECT_TRUE(numbered) << "the printed row has no number";
  Send(zelvproViewBar::kTopColourCommand);

  Send(zelvproWindow::kSave);
  ASSERT_TRUE(app_->HandOver("\"" + plan.string() + "\""));
  plat::HeadlessDriver::RunUntilIdle();
  lone = UnitWithText(text);
  ASSERT_NE(lone, nullptr) << "the text was lost when the plan was opened again";
  expectBack("saved and opened again");

  // A second Wall unit 40 beside it: the two make the set's line.
  ASSERT_NE(Place("Wall", "VH-W40", {{0.3f, 0.6f}, {0.35f, 0.65f}, {0.65f, 0.4f}}), nullptr);
  Send(zelvproViewBar::kItemListCommand);
  const auto setLine = [&] {
    zelvproCalculatorList* list = zelvproCalculatorList::Current();
    Line& lines = list->LineFile();
    lines.BeginAccess();
    for (int32_t i = 0; i < lines.GetRecordCount(); ++i) {
      lines.ReadRecordAt(i, nullptr);
      if (RecordField(lines, "packet").Long(lines.GetRecordBuffer()) != 0) return i;
    }
    return -1;
  };
  int32_t set = setLine();
  ASSERT_GE(set, 0) << "two Wall units 40 make no set";
  typeOnPanel(set, "Set customer E", "-5");
  set = setLine();
  ASSERT_GE(set, 0);
  const std::string minus5 = "-5" + std::string(1, LocaleDecimalChar()) + "00";
  EXPECT_EQ(panelShows("ttext"), "Set customer E") << "the panel left the set's line";
  EXPECT_EQ(panelShows("discountPct"), minus5) << "the panel left the set's line";
  pane = zelvproCalculatorList::Current();
  Line& lines = pane->LineFile();
  lines.GoToItem(set);
  EXPECT_EQ(lines.GetValue(lines.IndexOf("discountPct")).AsString(), minus5);
  EXPECT_EQ(Vcon::Utf8FromUtf16(RecordField(lines, "ttext").WideText(lines.GetRecordBuffer())),
            "Set customer E");
  EXPECT_DOUBLE_EQ(ppMoney::FromRaw(RecordField(lines, "total").MoneyRaw(lines.GetRecordBuffer())).ToDouble(),
                   1995.0 * 0.95);
  Send(zelvproViewBar::kTopColourCommand);

  // The set's text and discount, read in the price list view, with the list's Total.
  struct SetFigures {
    std::string text, percent;
    double total = 0.0, listTotal = 0.0;
  };
  const auto setFigures = [&] {
    SetFigures now;
    Send(zelvproViewBar::kItemListCommand);
    now.listTotal = ListTotal();
    if (const int32_t at = setLine(); at >= 0) {
      Line& list = zelvproCalculatorList::Current()->LineFile();
      list.GoToItem(at);
      const char* b = list.GetRecordBuffer();
      now.text = Vcon::Utf8FromUtf16(RecordField(list, "ttext").WideText(b));
      now.percent = list.GetValue(list.IndexOf("discountPct")).AsString().c_str();
      now.total = ppMoney::FromRaw(RecordField(list, "total").MoneyRaw(b)).ToDouble();
    }
    Send(zelvproViewBar::kTopColourCommand);
    return now;
  };
  const SetFigures setTyped = setFigures();
  const auto expectSet = [&](const char* step) {
    SCOPED_TRACE(step);
    const SetFigures now = setFigures();
    EXPECT_EQ(now.text, "Set customer E");
    EXPECT_EQ(now.percent, minus5);
    EXPECT_DOUBLE_EQ(now.total, 1995.0 * 0.95);
    EXPECT_DOUBLE_EQ(now.listTotal, setTyped.listTotal);
  };
  // Broken by a delete, the list shown, and the delete undone: the set's line as it was.
  zelvproElement* second = nullptr;
  for (zelvproElement* unit : apptest::UnitsNamed(*zelvproEditorScroller::MainCanvas(), "W40"))
    if (unit != lone) second = unit;
  ASSERT_NE(second, nullptr);
  apptest::ClickUnit(*second);
  Send(zelvproCanvas::kDelete);
  ASSERT_EQ(second->GetSupervisor(), nullptr) << "the unit was not deleted";
  EXPECT_TRUE(setFigures().text.empty()) << "the set formed of one unit";
  Send(zelvproCanvas::kUndo);
  expectSet("a unit of the set deleted, the list shown, undone");
  // Saved and opened again: the text comes back with the discount.
  Send(zelvproWindow::kSave);
  ASSERT_TRUE(app_->HandOver("\"" + plan.string() + "\""));
  plat::HeadlessDriver::RunUntilIdle();
  expectSet("saved and opened again");
}

// Each kind of price-list line walked through the program's own tasks, its text and discount typed on
// its line (the second fridge's left as the catalogue gives them): a Base unit 60 holding a hob, the
// built-in fridge and a second one painted Sage, the Island set, three Wall units 40 (two make a set,
// the one typed on before them stands alone). A finish dropped from the palette's strip in the plan
// view (the fridge, into the finish the other fridge has), in the Colors view (a Wall unit 40 of the
// set, which breaks it: the lone one joins the other) and in the 3D view (the Island set), each paint
// undone, redone and undone; every unit of the walk deleted at once with the list built (the set's
// edits then held for units only Undo holds), the delete undone (the units come back at the plan's
// end), redone and undone; the plan saved and opened twice. After every step each line's text,
// percentage and total, how many lines show its text, and the list's Total are read in the price list
// view: as typed, or gone with the unit. Last, beside a typed set of two Wall units 40, a second, plain
// one's line clicked and its text and percentage typed into the one panel, each left with Return (on
// a new second set, the percentage first): each goes to the clicked set's line, and the typed set's
// line keeps its own.
TEST_F(LineTextTest, EveryKindOfLineKeepsItsEditsThroughThePaintAndDeleteTasksAndTwoReopens) {
  const std::filesystem::path plan = DemoPlan();
  Start(plan.string());
  Send(zelvproViewBar::kTopColourCommand);
  zelvproTopCanvas* canvas = zelvproEditorScroller::MainCanvas();
  ASSERT_NE(canvas, nullptr);

  // The units dropped from the palette where the plan has room for them; the hob on the base unit.
  zelvproElement* base = Place("Base", "VH-B60", {{0.3f, 0.3f}, {0.25f, 0.35f}, {0.35f, 0.25f}});
  ASSERT_NE(base, nullptr);
  DropFromPalette("Appliances", "VH-AHB60", Middle(*base));
  zelvproElement* hob = nullptr;
  ForEachChildElement(*base, [&](zelvproElement* e) {
    if (e->kind == ElementKinds::kAccessory) hob = e;
  });
  ASSERT_NE(hob, nullptr) << "the base unit took no hob";
  zelvproElement* fridge = Place("Appliances", "VH-AFR60", {{0.15f, 0.3f}, {0.15f, 0.45f}});
  zelvproElement* other = Place("Appliances", "VH-AFR60", {{0.85f, 0.3f}, {0.85f, 0.45f}});
  zelvproElement* island = Place("Sets", "VH-GRP", {{0.5f, 0.6f}, {0.5f, 0.65f}});
  zelvproElement* lone = Place("Wall", "VH-W40", {{0.6f, 0.3f}, {0.6f, 0.4f}});
  ASSERT_TRUE(fridge != nullptr && other != nullptr && island != nullptr && lone != nullptr);
  DropFinish("VH-F-SAGE", Middle(*other));
  ASSERT_EQ(other->GetColorRecordIdClamped(other->extraA), FinishNamed("Sage")) << "not painted";

  // Each kind, where its line is found, and what is typed on it.
  struct Kind {
    const char* name;
    zelvproElement* unit;  // whose own line it is; null: a set's line, by its article
    int32_t article;
    const char16_t* text;  // null: nothing typed
    const char16_t* percent;
    double total;   // the line's total so typed, at the catalogue's prices
    Figures typed;  // as read once typed
  };
  std::vector<Kind> kinds{
      {"Base unit 60", base, 0, u"Base cust", u"-10", 1525.5, {}},
      {"hob in the base unit", hob, 0, u"Hob cust", u"-5", 4270.25, {}},
      {"fridge", fridge, 0, u"Fridge cust", u"-10", 5845.5, {}},
      {"the other fridge of its article", other, 0, nullptr, nullptr, 6495.0, {}},
      {"Island set", island, 0, u"Island cust", u"-10", 3051.0, {}},
      {"the lone Wall unit 40", lone, 0, u"Lone cust", u"-10", 985.5, {}},
      {"set of two Wall units 40", nullptr, ArticleNumbered("VH-WS80"), u"Set cust", u"-5", 1895.25, {}}};
  const auto lineOf = [](const Kind& kind) {
    return [kind](zelvproCalculatorList& pane) {
      return kind.unit != nullptr ? OwnLine(pane, kind.unit) : SetLineOf(pane, kind.article);
    };
  };
  const auto type = [&](const Kind& kind) {
    if (kind.text != nullptr)
      WriteOnLine(lineOf(kind), {{"ttext", kind.text}, {"discountPct", kind.percent}});
  };
  for (size_t k = 0; k + 1 < kinds.size(); ++k) type(kinds[k]);
  // The two Wall units 40 placed after the first was typed on make the set; it stands alone.
  std::vector<zelvproElement*> walls{lone};
  for (auto [fx, fz] : {std::pair{0.7f, 0.3f}, std::pair{0.8f, 0.3f}})
    walls.push_back(Place("Wall", "VH-W40", {{fx, fz}, {fx, fz + 0.1f}}));
  ASSERT_TRUE(walls[1] != nullptr && walls[2] != nullptr);
  type(kinds.back());

  // Every kind's line in one visit to the price list view: its figures, the list's Total and how
  // many lines of the list show the kind's typed text with each.
  const auto read = [&] {
    std::vector<Figures> out(kinds.size());
    Send(zelvproViewBar::kItemListCommand);
    zelvproCalculatorList* pane = zelvproCalculatorList::Current();
    if (pane == nullptr) return out;
    Line& lines = pane->LineFile();
    const double total = ListTotal();
    std::multiset<std::string> texts;
    for (int32_t i = 0; i < lines.GetRecordCount(); ++i) {
      lines.ReadRecordAt(i, nullptr);
      texts.insert(Vcon::Utf8FromUtf16(RecordField(lines, "ttext").WideText(lines.GetRecordBuffer())));
    }
    for (size_t k = 0; k < kinds.size(); ++k) {
      out[k].listTotal = total;
      if (kinds[k].text != nullptr)
        out[k].withText = int32_t(texts.count(Vcon::Utf8FromUtf16(kinds[k].text)));
      const int32_t line = lineOf(kinds[k])(*pane);
      if (line < 0) continue;
      out[k].lines = 1;
      lines.GoToItem(line);
      const char* b = lines.GetRecordBuffer();
      out[k].text = Vcon::Utf8FromUtf16(RecordField(lines, "ttext").WideText(b));
      out[k].percent = lines.GetValue(lines.IndexOf("discountPct")).AsString().c_str();
      out[k].total = ppMoney::FromRaw(RecordField(lines, "total").MoneyRaw(b)).ToDouble();
    }
    Send(zelvproViewBar::kTopColourCommand);
    return out;
  };
  const std::string none = "0" + std::string(1, LocaleDecimalChar()) + "00";
  const std::vector<Figures> typed = read();
  for (size_t k = 0; k < kinds.size(); ++k) {
    SCOPED_TRACE(kinds[k].name);
    kinds[k].typed = typed[k];
    ASSERT_EQ(typed[k].lines, 1) << "no line";
    const char16_t* percent = kinds[k].percent;
    if (kinds[k].text != nullptr) {
      EXPECT_EQ(typed[k].text, Vcon::Utf8FromUtf16(kinds[k].text));
    }
    EXPECT_EQ(typed[k].percent,
              percent != nullptr ? Vcon::Utf8FromUtf16(percent) + LocaleDecimalChar() + "00" : none);
    EXPECT_DOUBLE_EQ(typed[k].total, kinds[k].total);
  }
  EXPECT_NE(typed[2].text, typed[3].text) << "the fridges share a line";

  // Each step, and then each kind's line: '=' as typed, '-' gone with its unit (or into the set); the
  // Total is the typed one without the lines gone, with `added` for a line the step makes.
  struct Step {
    const char* name;
    std::function<void()> act;
    const char* shown;
    double added = 0.0;
  };
  // A Wall unit 40 priced alone, at the catalogue's price.
  constexpr double kWall40 = 1095.0;
  std::vector<int32_t> unpainted, painted;  // of the unit the last paint was dropped on
  zelvproElement* paintedUnit = nullptr;
  const auto paint = [&](int32_t view, zelvproElement* unit, const char* finish = "VH-F-SAGE",
                         const char* named = "Sage") {
    Send(view);
    paintedUnit = unit;
    unpainted = FinishesOf(*unit);
    if (view == zelvproViewBar::k3DCommand) {
      ClickAt(FrontIn3D(*unit));  // the set selected: the finish paints it whole
      DropFinish(finish, FrontIn3D(*unit));
    } else {
      DropFinish(finish, Middle(*unit));
    }
    painted = FinishesOf(*unit);
    EXPECT_NE(painted, unpainted) << "the finish was not dropped on the unit";
    EXPECT_EQ(unit->GetColorRecordIdClamped(unit->extraA), FinishNamed(named)) << "not painted whole";
  };
  // Undo or Redo of the paint, which leaves the unit with `finishes`.
  const auto undoOrRedo = [&](int32_t command, const std::vector<int32_t>* finishes) {
    return [&, command, finishes] {
      Send(command);
      EXPECT_EQ(FinishesOf(*paintedUnit), *finishes);
    };
  };
  // The set's two Wall units 40 selected and `finish` dropped on the first: both painted at once.
  const auto paintBoth = [&](const char* finish, const char* named) {
    return [&, finish, named] {
      Send(zelvproViewBar::kTopColourCommand);
      Send(zelvproCanvas::kDeselectAll);
      for (size_t k : {1, 2}) walls[k]->Select(true);
      paint(zelvproViewBar::kTopColourCommand, walls[1], finish, named);
      EXPECT_EQ(walls[2]->GetColorRecordIdClamped(walls[2]->extraA), FinishNamed(named))
          << "not both painted";
    };
  };
  std::vector<zelvproElement*> deleted;
  const auto remove = [&](std::vector<zelvproElement*> units) {
    return [&, units] {
      Send(zelvproCanvas::kDeselectAll);
      for (zelvproElement* unit : units) unit->Select(true);
      Send(zelvproCanvas::kDelete);
      for (zelvproElement* unit : units) EXPECT_EQ(unit->GetSupervisor(), nullptr) << "not deleted";
      deleted = units;
    };
  };
  const auto back = [&] {
    Send(zelvproCanvas::kUndo);
    for (zelvproElement* unit : deleted) EXPECT_NE(unit->GetSupervisor(), nullptr) << "not back";
  };
  const auto again = [&] {
    Send(zelvproCanvas::kRedo);
    for (zelvproElement* unit : deleted) EXPECT_EQ(unit->GetSupervisor(), nullptr) << "not deleted again";
  };
  const std::vector<zelvproElement*> everything{base, fridge, other, island, walls[0], walls[1], walls[2]};
  const std::vector<Step> steps{
      {"the fridge painted in the plan view", [&] { paint(zelvproViewBar::kTopViewCommand, fridge); },
       "======="},
      {"its paint undone", undoOrRedo(zelvproCanvas::kUndo, &unpainted), "======="},
      {"its paint redone", undoOrRedo(zelvproCanvas::kRedo, &painted), "======="},
      {"its paint undone again", undoOrRedo(zelvproCanvas::kUndo, &unpainted), "======="},
      // A Wall unit 40 of the set painted away from it: the lone one makes the set with the other, its
      // edits not counted there, and stands alone with them again when the paint is undone.
      {"a Wall unit 40 of the set painted in the Colors view",
       [&] { paint(zelvproViewBar::kTopColourCommand, walls[1]); }, "=====-=", kWall40},
      {"its paint undone", undoOrRedo(zelvproCanvas::kUndo, &unpainted), "======="},
      {"its paint redone", undoOrRedo(zelvproCanvas::kRedo, &painted), "=====-=", kWall40},
      {"its paint undone again", undoOrRedo(zelvproCanvas::kUndo, &unpainted), "======="},
      {"the Island set painted in the 3D view", [&] { paint(zelvproViewBar::k3DCommand, island); },
       "======="},
      {"its paint undone", undoOrRedo(zelvproCanvas::kUndo, &unpainted), "======="},
      {"its paint redone", undoOrRedo(zelvproCanvas::kRedo, &painted), "======="},
      {"its paint undone again", undoOrRedo(zelvproCanvas::kUndo, &unpainted), "======="},
      {"every unit of the walk deleted", remove(everything), "-------"},
      {"that delete undone", back, "======="},
      {"that delete redone", again, "-------"},
      {"that delete undone again", back, "======="},
      // The set's two units painted one after the other: the set of both, as typed; the second paint
      // undone (the lone one joins the unit left), redone, undone and redone, the set painted for the
      // saves.
      {"the set's units painted in the Colors view one after the other",
       [&] {
         paint(zelvproViewBar::kTopColourCommand, walls[1]);
         paint(zelvproViewBar::kTopColourCommand, walls[2]);
       },
       "======="},
      {"the second paint undone", undoOrRedo(zelvproCanvas::kUndo, &unpainted), "=====-=", kWall40},
      {"redone", undoOrRedo(zelvproCanvas::kRedo, &painted), "======="},
      {"undone again", undoOrRedo(zelvproCanvas::kUndo, &unpainted), "=====-=", kWall40},
      {"redone again", undoOrRedo(zelvproCanvas::kRedo, &painted), "======="},
      // Both selected and a finish dropped on one: the selection is painted at once.
      {"both painted back at once", paintBoth("VH-F-SNOW", "Snow"), "======="},
      {"both painted Sage at once", paintBoth("VH-F-SAGE", "Sage"), "======="},
  };
  const auto expectKinds = [&](const char* step, const std::string& shown, double added) {
    SCOPED_TRACE(step);
    const std::vector<Figures> now = read();
    double total = kinds.front().typed.listTotal + added;
    for (size_t k = 0; k < kinds.size(); ++k) {
      SCOPED_TRACE(kinds[k].name);
      // A typed text shows on its own line only, and goes with it.
      const int32_t withText = kinds[k].text == nullptr ? now[k].withText : shown[k] == '-' ? 0 : 1;
      EXPECT_EQ(now[k].withText, withText) << "lines with the text";
      if (shown[k] == '-') {
        EXPECT_EQ(now[k].lines, 0) << "the line stayed";
        total -= kinds[k].typed.total;
        continue;
      }
      EXPECT_EQ(now[k].lines, 1);
      EXPECT_EQ(now[k].text, kinds[k].typed.text);
      EXPECT_EQ(now[k].percent, kinds[k].typed.percent);
      EXPECT_DOUBLE_EQ(now[k].total, kinds[k].typed.total);
    }
    EXPECT_NEAR(now.front().listTotal, total, 0.005);
  };
  for (const Step& step : steps) {
    step.act();
    expectKinds(step.name, step.shown, step.added);
  }

  // Saved and opened again, twice: each unit found again by the text on its line (the other fridge as
  // the Sage one without a text), each line as typed; the second save the size of the first.
  std::vector<uintmax_t> sizes;
  const auto saveAndOpen = [&](const char* step) {
    Send(zelvproWindow::kSave);
    ASSERT_FALSE(DocumentRecordFile->IsModified());
    sizes.push_back(std::filesystem::file_size(plan));
    ASSERT_TRUE(app_->HandOver("\"" + plan.string() + "\""));
    plat::HeadlessDriver::RunUntilIdle();
    canvas = zelvproEditorScroller::MainCanvas();
    for (Kind& kind : kinds)
      if (kind.unit != nullptr && kind.text != nullptr) {
        kind.unit = UnitWithText(kind.typed.text);
        ASSERT_NE(kind.unit, nullptr) << step << ": " << kind.name << " lost its text";
      }
    kinds[3].unit = nullptr;
    for (zelvproElement* unit : apptest::UnitsNamed(*canvas, "AFR60"))
      if (unit != kinds[2].unit && unit->GetColorRecordIdClamped(unit->extraA) == FinishNamed("Sage"))
        kinds[3].unit = unit;
    ASSERT_NE(kinds[3].unit, nullptr) << step << ": the other fridge";
  };
  for (const char* step : {"saved and opened again", "saved and opened a second time"}) {
    saveAndOpen(step);
    expectKinds(step, "=======", 0.0);
  }
  EXPECT_EQ(sizes[1], sizes[0]) << "the second save keeps something twice";

  // The set's units, Sage when saved, painted back one after the other.
  walls.assign(1, kinds[5].unit);
  for (zelvproElement* unit : apptest::UnitsNamed(*canvas, "W40"))
    if (unit != kinds[5].unit) walls.push_back(unit);
  ASSERT_EQ(walls.size(), 3u);
  for (size_t k : {1, 2}) ASSERT_EQ(walls[k]->GetColorRecordIdClamped(walls[k]->extraA), FinishNamed("Sage"));
  paint(zelvproViewBar::kTopColourCommand, walls[1], "VH-F-SNOW", "Snow");
  paint(zelvproViewBar::kTopColourCommand, walls[2], "VH-F-SNOW", "Snow");
  expectKinds("the set painted back after the reopens", "=======", 0.0);
  // Its units deleted one at a time: the lone one joins the unit left, then stands alone with its own.
  remove({walls[1]})();
  expectKinds("a unit of the set deleted", "=====-=", 0.0);
  remove({walls[2]})();
  expectKinds("the set's other unit deleted", "======-", 0.0);
  // Saved and opened twice: the set's edits went with its units; a new unit and the lone one make a
  // set that shows the catalogue's, and two new ones another beside the lone one.
  for (const char* step : {"the set deleted, saved and opened", "saved and opened again"}) {
    saveAndOpen(step);
    expectKinds(step, "======-", 0.0);
  }
  // The set's line as the catalogue gives it; its text returned.
  const auto expectPlainSet = [&](const char* step, bool loneInSet) {
    SCOPED_TRACE(step);
    const std::vector<Figures> now = read();
    EXPECT_EQ(now[5].lines, loneInSet ? 0 : 1) << "the lone one's line";
    EXPECT_EQ(now[6].lines, 1) << "no set";
    EXPECT_EQ(now[6].withText, 0) << "the deleted set's text";
    EXPECT_EQ(now[6].percent, none);
    EXPECT_DOUBLE_EQ(now[6].total, 1995.0);
    return now[6].text;
  };
  ASSERT_NE(Place("Wall", "VH-W40", {{0.7f, 0.3f}, {0.7f, 0.4f}, {0.75f, 0.5f}}), nullptr);
  expectPlainSet("the lone one and a new unit", true);
  ASSERT_NE(Place("Wall", "VH-W40", {{0.8f, 0.3f}, {0.8f, 0.4f}, {0.85f, 0.5f}}), nullptr);
  const std::string catalogueSet = expectPlainSet("two new units beside the lone one", false);

  // That set typed on as the first one was, and a second, plain set beside it: its line clicked in the
  // list and its text, then its percentage typed into the one panel, each left with Return; then the
  // second set's units deleted, two new ones making a plain set again, and the same typed, percentage
  // first. Each field goes to the clicked set's line, whose panel stays on it, and the typed set keeps
  // its own. The set lines are told apart by what they show, never by their place in the list.
  type(kinds.back());
  const auto percentOf = [](const char* typed) { return typed + std::string(1, LocaleDecimalChar()) + "00"; };
  // A line's figures as "text | percentage | total".
  const auto shows = [](const std::string& text, const std::string& percent, double total) {
    char money[32];
    std::snprintf(money, sizeof money, "%.2f", total);
    return text + " | " + percent + " | " + money;
  };
  // The price list's line `i` so (it becomes the table's current line).
  const auto lineShows = [&](Line& lines, int32_t i) {
    lines.GoToItem(i);
    const char* b = lines.GetRecordBuffer();
    return shows(Vcon::Utf8FromUtf16(RecordField(lines, "ttext").WideText(b)),
                 lines.GetValue(lines.IndexOf("discountPct")).AsString().c_str(),
                 ppMoney::FromRaw(RecordField(lines, "total").MoneyRaw(b)).ToDouble());
  };
  const std::string typedSet = shows(kinds[6].typed.text, kinds[6].typed.percent, kinds[6].total);
  // In the price list view: the lines of the sets of two Wall units 40 as shown, in text order, and
  // the list's Total; the table's current line (the panel's) stays current.
  const auto setLines = [&](double& listTotal) {
    std::vector<std::string> shown;
    zelvproCalculatorList& pane = *zelvproCalculatorList::Current();
    Line& lines = pane.LineFile();
    lines.BeginAccess();
    const int32_t current = lines.GetCurrentItem();
    listTotal = ListTotal();
    for (int32_t i = 0; (i = SetLineOf(pane, kinds[6].article, i)) >= 0; ++i)
      shown.push_back(lineShows(lines, i));
    lines.GoToItem(current);
    std::sort(shown.begin(), shown.end());
    return shown;
  };
  const auto bothSets = [&](const std::string& other) {
    std::vector<std::string> both{typedSet, other};
    std::sort(both.begin(), both.end());
    return both;
  };
  // Everything of the walk but the second set, priced as when first typed.
  const double withoutSecond = kinds.front().typed.listTotal;
  struct Typing {
    const char* property;
    const char* typed;
    std::string text, percent;  // the clicked set's line then
    double total;
  };
  const auto typeOnPlainSet = [&](const char* step, std::initializer_list<Typing> typings) {
    SCOPED_TRACE(step);
    Send(zelvproViewBar::kItemListCommand);
    zelvproCalculatorList* pane = zelvproCalculatorList::Current();
    ASSERT_NE(pane, nullptr);
    double listTotal = 0.0;
    ASSERT_EQ(setLines(listTotal), bothSets(shows(catalogueSet, none, 1995.0)));
    EXPECT_NEAR(listTotal, withoutSecond + 1995.0, 0.005);
    int32_t plain = -1;
    for (int32_t i = 0; (i = SetLineOf(*pane, kinds[6].article, i)) >= 0; ++i)
      if (lineShows(pane->LineFile(), i) != typedSet) plain = i;
    ClickRow(*pane, plain);
    ASSERT_EQ(pane->SelectedLine(), plain);
    for (const Typing& typing : typings) {
      SCOPED_TRACE(std::string(typing.property) + " typed");
      apptest::TypeInPanel(typing.property, typing.typed);
      const std::string clicked = shows(typing.text, typing.percent, typing.total);
      EXPECT_EQ(setLines(listTotal), bothSets(clicked));
      EXPECT_NEAR(listTotal, withoutSecond + typing.total, 0.005);
      const CalculatorLinePanel* panel = CalculatorLinePanel::ShownFor(pane->LineFile());
      ASSERT_NE(panel, nullptr) << "the line's panel closed";
      const int32_t panelLine = pane->FindLineById(panel->LineId());
      ASSERT_GE(panelLine, 0) << "the panel's line is gone";
      EXPECT_EQ(lineShows(pane->LineFile(), panelLine), clicked) << "the panel left the clicked set's line";
    }
    Send(zelvproViewBar::kTopColourCommand);
  };
  std::vector<zelvproElement*> second;
  for (auto [fx, fz] : {std::pair{0.4f, 0.3f}, std::pair{0.5f, 0.3f}})
    second.push_back(Place("Wall", "VH-W40", {{fx, fz}, {fx, fz + 0.1f}, {fx, fz + 0.2f}}));
  ASSERT_TRUE(second[0] != nullptr && second[1] != nullptr);
  typeOnPlainSet("text, then percentage", {{"ttext", "Set B cust", "Set B cust", none, 1995.0},
                                           {"discountPct", "-8", "Set B cust", percentOf("-8"), 1835.4}});
  // Its units deleted: its line goes, and the typed set's line stays as typed.
  remove(second)();
  {
    SCOPED_TRACE("the second set deleted");
    Send(zelvproViewBar::kItemListCommand);
    double listTotal = 0.0;
    EXPECT_EQ(setLines(listTotal), std::vector<std::string>{typedSet});
    EXPECT_NEAR(listTotal, withoutSecond, 0.005);
    Send(zelvproViewBar::kTopColourCommand);
  }
  // The typed set's edits written again, so that the next round starts as the first did whatever
  // that one left.
  type(kinds.back());
  for (auto [fx, fz] : {std::pair{0.4f, 0.3f}, std::pair{0.5f, 0.3f}})
    ASSERT_NE(Place("Wall", "VH-W40", {{fx, fz}, {fx, fz + 0.1f}, {fx, fz + 0.2f}}), nullptr);
  typeOnPlainSet("percentage, then text", {{"discountPct", "-3", catalogueSet, percentOf("-3"), 1935.15},
                                           {"ttext", "Set C cust", "Set C cust", percentOf("-3"), 1935.15}});
}

// Two sets of two Wall units 40 in a new plan, each set's line typed on in its panel: when the text or
// percentage typed on one makes it equal to the other line, the rebuild makes the two one line, which
// keeps the id of the first set's line, the upper one. Whether the line typed stands below the line it
// joins (its id gone) or above it, the list's selection and the panel go to the one line: it reads "A",
// 2 pieces, -5 %, and a percentage typed next lands on it and in the list's Total.
TEST_F(LineTextTest, ALineTypedEqualToAnotherBecomesOneLineAndThePanelAndSelectionGoWithIt) {
  Start();
  const int32_t article = ArticleNumbered("VH-WS80");
  ASSERT_NE(article, 0) << "the catalogue has no set of two Wall units 40";
  const auto percentOf = [](const char* typed) { return typed + std::string(1, LocaleDecimalChar()) + "00"; };
  // A new plan, the unsaved changes of the last given up as the user answers the question.
  const auto newPlan = [&] {
    plat::HeadlessDriver::SetIdleScript([&] {
      const plat::HWND box = plat::GetActiveWindow();
      if (box == nullptr || box == app_->Frame()) return false;
      return plat::PostMessageA(box, plat::WM_COMMAND, zelvproWarningDialog::kNo, 0) != 0;
    });
    Send(zelvproWindow::kNew);
    plat::HeadlessDriver::SetIdleScript(CancelActiveWindow);
    Send(zelvproViewBar::kTopColourCommand);
  };
  const auto placeSet = [&](float fz) {
    for (float fx : {0.4f, 0.5f})
      ASSERT_NE(Place("Wall", "VH-W40", {{fx, fz}, {fx, fz + 0.1f}, {fx, fz + 0.2f}}), nullptr);
  };
  // The set lines of the price list shown now, top to bottom.
  const auto setLines = [&] {
    std::vector<int32_t> found;
    for (int32_t i = 0; (i = SetLineOf(*zelvproCalculatorList::Current(), article, i)) >= 0; ++i)
      found.push_back(i);
    return found;
  };
  // Line `i` as "text | percentage | total", read beside the table's current line (the panel's), which
  // stays where it is.
  const auto shows = [](Line& lines, int32_t i) {
    char* b = lines.ScratchBuffer();
    lines.ReadRecordAt(i, b);
    ppParameter percent;
    lines.GetFieldValue(Line::kDiscountPercent, percent, b);
    char total[32];
    std::snprintf(total, sizeof total, "%.2f",
                  ppMoney::FromRaw(RecordField(lines, "total").MoneyRaw(b)).ToDouble());
    return Vcon::Utf8FromUtf16(RecordField(lines, "ttext").WideText(b)) + " | " + percent.AsString().c_str() +
           " | " + total;
  };
  const auto textOf = [&](Line& lines, int32_t i) {
    const std::string line = shows(lines, i);
    return line.substr(0, line.find(" | "));
  };
  const auto typeOn = [&](int32_t line, std::initializer_list<std::pair<const char*, const char*>> fields) {
    ClickRow(*zelvproCalculatorList::Current(), line);
    for (const auto& [property, typed] : fields) apptest::TypeInPanel(property, typed);
  };
  const auto panelShows = [](const char* property) {
    ppEditTextField* field = apptest::FieldBoundTo(property);
    return field != nullptr ? Vcon::Utf8FromUtf16(field->GetControlText()) : std::string("no field");
  };

  for (const bool typedBelow : {true, false}) {
    SCOPED_TRACE(typedBelow ? "the line typed below the one it joins"
                            : "the line typed above the one it joins");
    newPlan();
    // The first set's line: "A" -5 % where the second set's line is to join it, else what the
    // second set's line shows before the first is typed equal to it.
    placeSet(0.3f);
    Send(zelvproViewBar::kItemListCommand);
    ASSERT_EQ(setLines().size(), 1u);
    if (typedBelow)
      typeOn(setLines()[0], {{"ttext", "A"}, {"discountPct", "-5"}});
    else
      typeOn(setLines()[0], {{"ttext", "B"}, {"discountPct", "-8"}});
    Send(zelvproViewBar::kTopColourCommand);
    placeSet(0.6f);
    Send(zelvproViewBar::kItemListCommand);
    zelvproCalculatorList& pane = *zelvproCalculatorList::Current();
    Line& lines = pane.LineFile();
    ASSERT_EQ(setLines().size(), 2u) << "the second set joined the first";
    const int32_t first = setLines()[0], second = setLines()[1];
    ASSERT_NE(textOf(lines, first), textOf(lines, second));
    int32_t typed = first;
    if (typedBelow) {
      ASSERT_EQ(textOf(lines, first), "A");
      typed = second;
      typeOn(typed, {{"ttext", "B"}, {"discountPct", "-8"}});
    } else {
      ASSERT_EQ(textOf(lines, first), "B");
      typeOn(second, {{"ttext", "A"}, {"discountPct", "-5"}});
    }
    // The percentage first: the lines still differ in their texts, and stay two. Typed below, the line
    // is the one whose panel shows already.
    if (!typedBelow) ClickRow(pane, typed);
    apptest::TypeInPanel("discountPct", "-5");
    ASSERT_EQ(setLines().size(), 2u);
    const double twoLines = ListTotal();
    apptest::TypeInPanel("ttext", "A");

    ASSERT_EQ(setLines().size(), 1u) << "the lines typed equal stayed two";
    const int32_t merged = setLines()[0];
    EXPECT_EQ(shows(lines, merged), "A | " + percentOf("-5") + " | 3790.50");
    EXPECT_NEAR(ListTotal(), twoLines, 0.005) << "the one line prices both sets as the two did";
    EXPECT_EQ(pane.SelectedLine(), merged) << "the selection is not on the one line";
    const CalculatorLinePanel* panel = CalculatorLinePanel::ShownFor(lines);
    ASSERT_NE(panel, nullptr) << "the line's panel closed";
    EXPECT_EQ(pane.FindLineById(panel->LineId()), merged) << "the panel is not on the one line";
    EXPECT_EQ(panelShows("ttext"), "A");
    EXPECT_EQ(panelShows("pcs"), "2");
    EXPECT_EQ(panelShows("discountPct"), percentOf("-5"));

    // The next value typed goes to the one line: both sets at 7 % off.
    apptest::TypeInPanel("discountPct", "-7");
    ASSERT_EQ(setLines().size(), 1u);
    EXPECT_EQ(shows(lines, setLines()[0]), "A | " + percentOf("-7") + " | 3710.70")
        << "the percentage typed after the merge did not reach the one line";
    EXPECT_NEAR(ListTotal(), twoLines - 3790.5 + 3710.7, 0.005);
    EXPECT_EQ(panelShows("discountPct"), percentOf("-7"));
    EXPECT_EQ(pane.SelectedLine(), setLines()[0]);
  }
}

}  // namespace
