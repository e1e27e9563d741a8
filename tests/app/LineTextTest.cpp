// A salesperson's text on a unit's price-list line, typed into the line panel's item text and left
// with Enter: it stays on the unit's line through what the salesperson does next (another unit
// placed, the unit dragged, a finish dropped on it and that undone, the autosave, a save and the plan
// opened again, the plan resumed from its autosave) and goes into the e-mailed order's shopping list;
// emptied, the line shows the catalogue's text again.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "PlanUnits.h"
#include "RoomFloorPoint.h"
#include "StartedProgram.h"
#include "calculation/zelvproCalculatorFil.h"
#include "calculation/zelvproCalculatorList.h"
#include "canvas/editor/zelvproEditorScroller.h"
#include "canvas/editor/zelvproViewBar.h"
#include "canvas/palette/zelvproElementPalette.h"
#include "canvas/palette/zelvproElementPane.h"
#include "canvas/palette/zelvproElementScroller.h"
#include "canvas/window/zelvproWindow.h"
#include "catalogue/browser/qxCatalog.h"
#include "catalogue/browser/qxNode.h"
#include "catalogue/browser/qxTopNode.h"
#include "catalogue/records/RecordField.h"
#include "catalogue/records/zelvproDocFil.h"
#include "controls/ppConfigurator.h"
#include "controls/ppEditTextField.h"
#include "elements/base/PlanPixels.h"
#include "elements/base/zelvproCanvas.h"
#include "elements/base/zelvproTopCanvas.h"
#include "exchange/DocumentFileOperations.h"
#include "exchange/MailMessage.h"
#include "exchange/MailOrder.h"
#include "exchange/MailProvider.h"
#include "exchange/OrderDocument.h"
#include "exchange/WindowPlanSteps.h"
#include "foundation/PosixPath.h"
#include "foundation/TextsById.h"
#include "framework/ppRegion.h"
#include "platform/Desktop.h"
#include "platform/HeadlessDriver.h"
#include "platform/LayerClock.h"
#include "room/qxNewRoomCanvas.h"

namespace {

using Line = zelvproCalculatorFil;
constexpr int32_t kUndo = 31;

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
    zelvproTopCanvas* plan = zelvproEditorScroller::MainCanvas();
    if (plan == nullptr) return nullptr;
    std::set<ppView*> before;
    for (int32_t i = 0; i < plan->Subviews().Count(); ++i) before.insert(plan->Subviews().At(i));
    for (auto [fx, fz] : {std::pair{0.5f, 0.5f}, {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}}) {
      DropFromPalette("Base", item, OnFloor(fx, fz));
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

  // In the price list view: the unit's line clicked, `text` typed into its panel's item text over
  // what the field holds, and Enter pressed, as the user does.
  void TypeOnLine(const zelvproElement* unit, const Vcon::WString& text) {
    Send(zelvproViewBar::kItemListCommand);
    zelvproCalculatorList* pane = zelvproCalculatorList::Current();
    ASSERT_NE(pane, nullptr);
    const int32_t line = OwnLine(*pane, unit);
    ASSERT_GE(line, 0) << "the unit has no line";
    pane->ScrollBy(0, line - pane->FirstLine());
    plat::HeadlessDriver::RunUntilIdle();
    plat::RECT list{};
    pane->GetListRect(&list);
    plat::POINT row{list.left + 40,
                    list.top + (line - pane->FirstLine()) * pane->LineHeight() + pane->LineHeight() / 2};
    plat::ClientToScreen(pane->GetHWND(), &row);
    plat::Desktop::Click(row);
    plat::HeadlessDriver::RunUntilIdle();
    plat::LayerClock::Advance(2000);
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
  Send(kUndo);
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
  class Mail : public MailProvider {
   public:
    bool Hand(const MailMessage&, plat::HWND) override {
      shoppingList = RecordField(*DocumentRecordFile, "xmlExport").WideText(DocumentRecordFile->Record());
      return true;
    }
    Vcon::WString shoppingList;
  } mail;
  WindowPlanSteps steps(*app_->DocumentWindow());
  DocumentFileOperations operations(*DocumentRecordFile, steps);
  OrderDocument order(operations, *DocumentRecordFile, app_->DocumentWindow()->GetHWND());
  ASSERT_TRUE(MailOrder(order, app_->Frame(), &mail));
  const std::string xml = Vcon::Utf8FromUtf16(mail.shoppingList);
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

}  // namespace
