// The configurator panel of a price list line, built with real fields in a headless window: the
// fields of each line type in order with their kinds, captions, margins and read-only states, the
// option bits, the tag block and the unit selector, what edits and the tag button broadcast, and
// the panel's replacement.
#include <gtest/gtest.h>

#include <sstream>

#include <fstream>

#include <cctype>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "CalculationTestSupport.h"
#include "calculation/CalculatorLinePanel.h"
#include "calculation/UnitTrees.h"
#include "calculation/qxUnitTreeNode.h"
#include "calculation/qxUnitTreeQuery.h"
#include "calculation/zelvproCalculatorCollaborator.h"
#include "catalogue/records/zelvproDocFil.h"
#include "controls/ppButtonField.h"
#include "controls/ppConfigPanel.h"
#include "controls/ppConfigTab.h"
#include "controls/ppConfigurator.h"
#include "controls/ppEditTextField.h"
#include "controls/ppPopupSelector.h"
#include "controls/ppTextField.h"
#include "elements/base/zelvproElement.h"
#include "framework/AdornerTestPictures.h"
#include "framework/ApplicationSettings.h"
#include "framework/ppButton.h"
#include "framework/ppPendingDeletions.h"
#include "framework/ppPropertyDataUnit.h"
#include "framework/ppPropertySelectorQuery.h"
#include "framework/ppSwitchBoard.h"
#include "framework/ppWindow.h"
#include "platform/Accelerator.h"
#include "platform/Controls.h"
#include "platform/Desktop.h"
#include "platform/HeadlessDriver.h"
#include "platform/LayerClock.h"
#include "platform/WindowApi.h"
#include "foundation/DecimalFormat.h"
#include "foundation/LocaleNumbers.h"
#include "foundation/ppMoney.h"

namespace {

using Line = zelvproCalculatorFil;

// Every named message on the global switchboard, in order.
class Spy : public ppCollaborator {
 public:
  Spy() { Subscribe(ppSwitchBoard::kNamedChannel, -1); }
  void ReceiveMessage(ppCollaborator*, int32_t, int32_t id, intptr_t) override { ids.push_back(id); }
  std::vector<int32_t> ids;
};

// An element whose quantity the price list edits, adding one text field of its own.
class OwnQuantityElement : public zelvproElement {
 public:
  OwnQuantityElement() : zelvproElement(0, nullptr, plat::RECT{0, 0, 10, 10}, nullptr, 0, 0) {
    SetQuantityEditable(true);
  }
  void AddCalculationFields(ppConfigPanel& panel, iProperty&) override {
    auto* own = new ppTextField(&panel, nullptr);
    own->SetText(u"own field", 0);
    panel.AddField(own);
  }
};

// A unit that a line lists, nothing more.
class ListedUnit : public zelvproElement {
 public:
  ListedUnit() : zelvproElement(0, nullptr, plat::RECT{0, 0, 10, 10}, nullptr, 0, 0) {}
};

// What the tests read of one field.
struct Seen {
  std::string kind;      // "text", "edit", "edit3" (three lines), "selector", "tree", "button", "other"
  std::string property;  // the bound property ("" for none)
  std::string caption;
  bool readOnly = false;
  std::vector<int32_t> margins;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
  out << s.kind << " " << s.property << " '" << s.caption << "'" << (s.readOnly ? " ro" : "") << " (";
  for (int32_t m : s.margins) out << m << ",";
  return out << ")";
}

Seen Describe(ppField* field) {
  Seen s;
  const int32_t* m = field->Margins();
  s.margins = {m[0], m[1], m[2], m[3]};
  if (auto* unit = dynamic_cast<ppPropertyDataUnit*>(field->DataUnit()))
    s.property = unit->Binding().Name().c_str();
  if (auto* query = dynamic_cast<ppPropertySelectorQuery*>(field->DataUnit()))
    s.property = query->Binding().Name().c_str();
  if (auto* edit = dynamic_cast<ppEditTextField*>(field)) {
    s.kind = edit->LineCount() == 1 ? "edit" : "edit" + std::to_string(edit->LineCount());
    s.caption = edit->Caption().Narrow().c_str();
    s.readOnly = (plat::GetWindowLongPtrA(edit->EditControl(), plat::GWL_STYLE) & plat::ES_READONLY) != 0;
    EXPECT_EQ(edit->ColumnWidth(), 60) << s.property;
  } else if (auto* selector = dynamic_cast<ppPopupSelector*>(field)) {
    s.kind = selector->IsTree() ? "tree" : "selector";
    s.caption = selector->Caption().Narrow().c_str();
    EXPECT_EQ(selector->ColumnWidth(), 35);
  } else if (auto* text = dynamic_cast<ppTextField*>(field)) {
    s.kind = "text";
    s.caption = text->Text().Narrow().c_str();
  } else if (dynamic_cast<ppButtonField*>(field) != nullptr) {
    s.kind = "button";
  } else {
    s.kind = "other";
  }
  return s;
}

const std::vector<int32_t> kEdit{10, 5, 10, 5};

Seen Edit(const char* property, bool readOnly = false, std::vector<int32_t> margins = kEdit) {
  return {"edit", property, property, readOnly, std::move(margins)};
}
Seen Shown(const char* property, std::vector<int32_t> margins) {
  return {"text", property, "", false, margins};
}

class LinePanelTest : public calctest::CalculationTest {
 protected:
  void SetUp() override {
    plat::HeadlessDriver::Reset();
    ppView::ResetClickPoint();
    CalculationTest::SetUp();
    FreeUnitTrees();
    app_ = std::make_unique<adorner_tests::TestApplication>();
    window_ = new ppWindow();
    hwnd_ = adorner_tests::MakeObjectWindow(window_, 300, 600);
    plat::SetFocus(hwnd_);
    configurator_ = new ppConfigurator(window_, {0, 0, 300, 600}, nullptr, false);
    window_->SetTarget(configurator_);
    doc_ = std::make_unique<zelvproDocFil>(Db(1));
    for (auto [id, text] : {std::pair{5, "Kitchen"}, std::pair{9, "Utility"}}) {
      zelvproTagFil& tags = doc_->TagTable();
      tags.ClearRecordBuffer(nullptr);
      cattest::SetField(tags, "id", id);
      cattest::SetField(tags, "tname", Vcon::WString(text));
      tags.InsertRecordAt(-1, nullptr);
    }
    host_.tags = &doc_->TagTable();
    update_ = ppSwitchBoard::MessageIdByName("UpdateCalculation", true);
    tagDialog_ = ppSwitchBoard::MessageIdByName("ShowTagDialog", true);
    savedFlags1_ = ApplicationFlags1();
    savedFlags2_ = ApplicationFlags2();
    SetApplicationFlags1(0);
    SetApplicationFlags2(0);
  }
  void TearDown() override {
    SetApplicationFlags1(savedFlags1_);
    SetApplicationFlags2(savedFlags2_);
    delete window_;
    ppPendingDeletions::DeleteAll();
    app_.reset();
    element_.reset();
    host_.tags = tags_.get();
    doc_.reset();
    FreeUnitTrees();
    CalculationTest::TearDown();
    plat::HeadlessDriver::Reset();
  }

  // Shows the panel of line `line` and answers its fields.
  std::vector<Seen> Show(int32_t line) {
    Calc().BeginAccess();
    Calc().GoToItem(line);
    Calc().ShowLinePanel(configurator_);
    plat::HeadlessDriver::RunUntilIdle();
    std::vector<Seen> out;
    for (ppField* f = Panel()->FirstField(); f != nullptr; f = f->NextField()) out.push_back(Describe(f));
    return out;
  }
  ppConfigPanel* Panel() const {
    return configurator_->Tabs().empty() ? nullptr : configurator_->Tabs()[0]->Panel();
  }
  std::string PanelName() const { return Panel()->Caption().Narrow().c_str(); }
  template <typename T>
  T* FieldAt(size_t index) {
    ppField* f = Panel()->FirstField();
    for (size_t i = 0; i < index && f != nullptr; ++i) f = f->NextField();
    return dynamic_cast<T*>(f);
  }
  int32_t LineOfType(int32_t type) { return AddLine({{"type", type}}); }

  void Press(int32_t key) {
    plat::Desktop::Key(key, true);
    plat::Desktop::Key(key, false);
    plat::HeadlessDriver::RunUntilIdle();
  }
  void Type(const char* letters) {
    for (const char* c = letters; *c != 0; ++c) Press(*c);
  }
  // A click as a hand gives it: never the second of a double click.
  void ClickInto(ppField* field) {
    plat::LayerClock::Advance(1000);
    plat::RECT frame;
    field->GetWindowFrame(&frame);
    plat::Desktop::MouseButton(plat::VK_LBUTTON, true, {frame.right - 10, frame.top + 5});
    plat::Desktop::MouseButton(plat::VK_LBUTTON, false, {frame.right - 10, frame.top + 5});
    plat::HeadlessDriver::RunUntilIdle();
  }

  // The panel's edit field bound to `property`.
  ppEditTextField* EditOf(const char* property) {
    for (ppField* f = Panel()->FirstField(); f != nullptr; f = f->NextField()) {
      auto* edit = dynamic_cast<ppEditTextField*>(f);
      if (edit != nullptr && Describe(f).property == property) return edit;
    }
    ADD_FAILURE() << "no field " << property;
    return nullptr;
  }
  static std::string Shows(ppEditTextField* field) {
    return field != nullptr ? field->GetControlText().Narrow().c_str() : "";
  }
  // Field `name` of line `line` as the price list's row shows it.
  std::string Row(int32_t line, const char* name) {
    Calc().BeginAccess();
    Calc().ReadRecordAt(line, nullptr);
    ppParameter value;
    Calc().GetFieldValue(Calc().IndexOf(name), value, nullptr);
    return value.AsWString().Narrow().c_str();
  }
  // Replaces the text of `field` with `keys` as a user does (the field entered from elsewhere has its
  // text selected) and leaves it by Tab.
  void Retype(ppEditTextField* field, const char* keys) {
    plat::SetFocus(hwnd_);
    ClickInto(field);
    Type(keys);
    Press(plat::VK_TAB);
  }
  // A minus sign as the keyboard's text input gives it.
  void TypeMinus() {
    plat::Desktop::Key(plat::VK_SUBTRACT, true);
    plat::Desktop::Char(u'-');
    plat::Desktop::Key(plat::VK_SUBTRACT, false);
    plat::HeadlessDriver::RunUntilIdle();
  }

  std::unique_ptr<adorner_tests::TestApplication> app_;
  ppWindow* window_ = nullptr;
  plat::HWND hwnd_ = nullptr;
  ppConfigurator* configurator_ = nullptr;
  std::unique_ptr<zelvproDocFil> doc_;
  std::unique_ptr<OwnQuantityElement> element_;
  int32_t update_ = -1, tagDialog_ = -1;
  uint32_t savedFlags1_ = 0, savedFlags2_ = 0;
};

TEST_F(LinePanelTest, ACalculationItemShowsItsFieldsByTheOptionBits) {
  const int32_t line = LineOfType(Line::kCalculationItem);
  const Seen tdb = Shown("tdbText", {10, 10, 10, 0}), unit = Shown("tunitText", {10, 10, 10, 0});
  const Seen options = Shown("tOptions", {10, 10, 10, 10});
  EXPECT_EQ(Show(line), (std::vector<Seen>{tdb, unit, Edit("ttext"), options, Edit("pcs", true),
                                           Edit("price", true), Edit("total", true)}));
  EXPECT_EQ(PanelName(), "Calculation Item");

  SetApplicationFlags1(Line::kDiscountFields | Line::kSecondPriceFields);
  EXPECT_EQ(Show(line),
            (std::vector<Seen>{tdb, unit, Edit("ttext"), options, Edit("pcs", true), Edit("price", true),
                               Edit("discountPct"), Edit("discount"), Edit("total", true),
                               Edit("priceText2", true), Edit("totalText2", true)}));

  // An element that keeps its own quantity adds its fields in place of the options text.
  SetApplicationFlags1(0);
  element_ = std::make_unique<OwnQuantityElement>();
  const int32_t own = AddLine({{"type", int32_t(Line::kCalculationItem)}}, {element_.get(), &Db(1)});
  EXPECT_EQ(Show(own), (std::vector<Seen>{tdb,
                                          unit,
                                          Edit("ttext"),
                                          {"text", "", "own field", false, {0, 0, 0, 0}},
                                          Edit("pcs"),
                                          Edit("price", true),
                                          Edit("total", true)}));
}

// Every caption and panel name the line panels ask for is a text of the demo (its English table):
// none shows a field's name or a bare text number to the user.
TEST_F(LinePanelTest, EveryPanelOfEveryLineTypeFindsItsTextsInTheDemo) {
  cattest::ProgramTexts demo;
  std::ifstream in(std::string(PLANNER_SOURCE_DIR) + "/data/demo/application/qxString.tsv");
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string id, language, text;
    if (!std::getline(fields, id, '\t') || !std::getline(fields, language, '\t') ||
        !std::getline(fields, text))
      continue;
    if (language == "1033" && !id.empty() && std::isdigit(static_cast<unsigned char>(id[0])))
      demo.texts[std::stoi(id)] = text;
  }
  ASSERT_GT(demo.texts.size(), 100u);
  SetTextSource(&demo);
  for (int32_t type = Line::kEmptyLine; type <= Line::kNoteLine; ++type) {
    for (const Seen& seen : Show(LineOfType(type))) {
      if (seen.caption.empty()) continue;
      EXPECT_NE(seen.caption, seen.property)
          << "type " << type << ": the field's name as the caption of " << seen.property;
      EXPECT_FALSE(std::all_of(seen.caption.begin(), seen.caption.end(), ::isdigit))
          << "type " << type << ": a text number as its caption";
    }
    const std::string name = PanelName();
    EXPECT_TRUE(name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) << "type " << type;
  }
  SetTextSource(nullptr);
}

TEST_F(LinePanelTest, CaptionsComeFromTheLanguageByTheirNumbers) {
  cattest::ProgramTexts texts;
  texts.texts = {{8006, "Text"}, {8007, "Quantity"}, {8052, "Price"}, {8053, "Amount"}, {6340, "Vare"}};
  SetTextSource(&texts);
  const std::vector<Seen> fields = Show(LineOfType(Line::kCalculationItem));
  SetTextSource(nullptr);
  std::vector<std::string> captions;
  for (const Seen& s : fields)
    if (s.kind == "edit") captions.push_back(s.caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"Text", "Quantity", "Price", "Amount"}));
  EXPECT_EQ(PanelName(), "Vare");
}

TEST_F(LinePanelTest, AServiceLineHasTheTagBlockAndTheUnitSelectorWhileATreeExists) {
  const int32_t line = LineOfType(Line::kItemService);
  const Seen button{"button", "", "", false, {161, 10, 10, -29}};
  const Seen tag{"selector", "tag", "Tag", false, {10, 0, 28, 5}};
  const std::vector<Seen> rest{Edit("totherText", false, {10, 15, 10, 5}),
                               Edit("pcs"),
                               Edit("price"),
                               Edit("discountPct"),
                               Edit("discount"),
                               Edit("total", true)};
  std::vector<Seen> without{button, tag};
  without.insert(without.end(), rest.begin(), rest.end());
  EXPECT_EQ(Show(line), without) << "no calculation folder: no unit selector";
  EXPECT_EQ(PanelName(), "Item/Service");
  EXPECT_EQ(configurator_->OwnedObjectCount(), 1u) << "the collaborator";

  const std::string text = "\t1\t\tBase units\tROOT\n\t" + std::to_string(first_.unit) + "\t1\t\t1\n";
  ReadUnitTreeText(text.data(), text.size());
  std::vector<Seen> with{button, tag, {"tree", "", "Unit", false, {10, 20, 10, 5}}};
  with.insert(with.end(), rest.begin(), rest.end());
  EXPECT_EQ(Show(line), with);
  auto* unitQuery = dynamic_cast<qxUnitTreeQuery*>(FieldAt<ppPopupSelector>(2)->Query());
  ASSERT_NE(unitQuery, nullptr);
  EXPECT_EQ(unitQuery->GetTreeRoot(), UnitTreeRoot());
}

TEST_F(LinePanelTest, EveryOtherTypeHasItsOwnFields) {
  const Seen button{"button", "", "", false, {161, 10, 10, -29}};
  const Seen tag{"selector", "tag", "Tag", false, {10, 0, 28, 5}};
  const Seen other = Edit("totherText", false, {10, 15, 10, 5});
  struct Case {
    int32_t type;
    std::string name;
    std::vector<Seen> fields;
  };
  const std::vector<Case> cases = {
      {Line::kEmptyLine, "Empty Line", {}},
      {Line::kTotalLine, "Total", {Edit("tunitText"), Edit("ttext"), Edit("total", true)}},
      {Line::kTextLine, "Text", {button, tag, {"edit3", "totherText", "totherText", false, {10, 15, 10, 5}}}},
      {Line::kDiscountLine, "Discount", {button, tag, other, Edit("discountPct"), Edit("total", true)}},
      {Line::kSubtotalLine, "SubTotal", {other}},
      {Line::kVatLine, "VAT/Tax", {other, Edit("discountPct")}},
      {Line::kElementLine2, "", {}},
      {Line::kTagHeading, "", {}},
      {Line::kNoteLine, "", {}},
      {40, "", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Show(LineOfType(c.type)), c.fields) << c.type;
    EXPECT_EQ(PanelName(), c.name) << c.type;
  }
}

TEST_F(LinePanelTest, TheTaggedPanelsTakeText6367WhenTheLanguageHasIt) {
  cattest::ProgramTexts texts;
  texts.texts = {{6367, "Line"}};
  SetTextSource(&texts);
  for (int32_t type : {Line::kItemService, Line::kTextLine, Line::kDiscountLine}) {
    Show(LineOfType(type));
    EXPECT_EQ(PanelName(), "Line") << type;
  }
  Show(LineOfType(Line::kSubtotalLine));
  EXPECT_EQ(PanelName(), "SubTotal");
  SetTextSource(nullptr);
}

TEST_F(LinePanelTest, TheNewPanelReplacesTheOldUnlessFlags2SaysNoPanel) {
  Show(LineOfType(Line::kItemService));
  ASSERT_EQ(configurator_->Tabs().size(), 1u);
  EXPECT_EQ(PanelName(), "Item/Service");
  Show(LineOfType(Line::kVatLine));
  ASSERT_EQ(configurator_->Tabs().size(), 1u) << "the new panel is the only tab";
  // The old panel is gone: its memory may well hold the new one, so the name tells them apart.
  EXPECT_EQ(PanelName(), "VAT/Tax");
  EXPECT_EQ(configurator_->OwnedObjectCount(), 0u) << "the old collaborator went with its panel";

  SetApplicationFlags2(Line::kNoLinePanel);
  ppConfigPanel* kept = Panel();
  Show(LineOfType(Line::kItemService));
  EXPECT_EQ(Panel(), kept);
  EXPECT_EQ(PanelName(), "VAT/Tax");
}

TEST_F(LinePanelTest, EditsBroadcastByTheirFieldAndTheTagButtonIsHeardAndIgnored) {
  const int32_t item = AddLine({{"type", int32_t(Line::kCalculationItem)}, {"pcs", ppParameter(2.0)}});
  element_ = std::make_unique<OwnQuantityElement>();
  Calc().BeginAccess();
  Calc().ReadRecordAt(item, nullptr);
  Calc().BufferRefs(nullptr) = {element_.get(), &Db(1)};
  Calc().WriteRecordAt(item, nullptr);
  Calc().SaveToBlob();
  Show(item);
  // Fields: tdbText, tunitText, ttext, own field, pcs, ...
  auto* text = FieldAt<ppEditTextField>(2);
  auto* pieces = FieldAt<ppEditTextField>(4);
  ASSERT_NE(text, nullptr);
  ASSERT_NE(pieces, nullptr);

  Spy spy;
  ClickInto(pieces);
  Press(plat::VK_END);
  Press(plat::VK_BACK);
  Type("5");
  Press(plat::VK_TAB);
  EXPECT_EQ(Read(item, "pcs").ToDouble(), 5.0);
  EXPECT_EQ(spy.ids, std::vector<int32_t>{}) << "a quantity edit broadcasts nothing";

  ClickInto(text);
  Type("OAK 7");
  Press(plat::VK_TAB);
  EXPECT_EQ(Text(item, "ttext"), "oak 7") << "keys typed without Shift";
  EXPECT_EQ(spy.ids, std::vector<int32_t>{update_});

  // The tag button of a service line: heard by the panel's collaborator, which changes nothing.
  const int32_t service = LineOfType(Line::kItemService);
  Show(service);
  auto* button = FieldAt<ppButtonField>(0);
  ASSERT_NE(button, nullptr);
  const int32_t lines = Calc().GetRecordCount();
  spy.ids.clear();
  button->DoCommand(ppButton::kPressedCommand, reinterpret_cast<intptr_t>(button->Button()));
  EXPECT_EQ(spy.ids, std::vector<int32_t>{tagDialog_});
  EXPECT_EQ(Calc().GetRecordCount(), lines);
  EXPECT_EQ(Read(service, "tag").ToLong(), 0);
}

TEST_F(LinePanelTest, ChoosingATagWritesItsIdAndAsksForTheListAgain) {
  const int32_t service = LineOfType(Line::kItemService);
  Show(service);
  auto* selector = FieldAt<ppPopupSelector>(1);
  ASSERT_NE(selector, nullptr);
  ppSelectorQuery* query = selector->Query();
  ASSERT_EQ(query->GetItemCount(), 3) << "the default tag and the two of the document";
  ppParameter third;
  query->GetColumn1(2, third);
  EXPECT_EQ(third.ToLong(), 20001) << "position x 10000 + 1";
  ppParameter name;
  query->GetColumn2(2, name);
  EXPECT_EQ(std::string(name.AsWString().Narrow().c_str()), "Utility");

  Spy spy;
  selector->SetValue(third);
  Calc().BeginAccess();
  Calc().ReadRecordAt(service, nullptr);
  EXPECT_EQ(cattest::LongField(Calc(), "tag"), 9) << "the tag's id is stored";
  Calc().GoToItem(service);
  EXPECT_EQ(Calc().GetValue(Calc().IndexOf("tag")).ToLong(), 20001);
  EXPECT_EQ(spy.ids, std::vector<int32_t>{update_});
}

TEST_F(LinePanelTest, ChoosingAUnitInTheTreeWritesTheLineAndAsksForTheListAgain) {
  const std::string text = "\t1\t\tBase units\tROOT\n\t" + std::to_string(first_.unit) + "\t1\t\t1\n";
  ReadUnitTreeText(text.data(), text.size());
  const int32_t service = LineOfType(Line::kItemService);
  Show(service);
  auto* selector = FieldAt<ppPopupSelector>(2);
  ASSERT_NE(selector, nullptr);
  ASSERT_TRUE(selector->IsTree());
  Spy spy;
  selector->SetValue(ppParameter(UnitTreeRoot()->FindById(first_.unit)->Identity()));
  EXPECT_EQ(Read(service, "unitID").ToLong(), first_.unit);
  EXPECT_EQ(Text(service, "tunitDescription"), "B30 Base 30");
  EXPECT_EQ(spy.ids, std::vector<int32_t>{update_});
  EXPECT_EQ(selector->FindCurrent(), 2) << "the root, the group, the unit";
}

}  // namespace

namespace {

TEST_F(LinePanelTest, TheTagChoicesMatchTheLinesTagInADocumentOfAnyCatalogue) {
  // The document record bound to the catalogue of identifier 2: its tags' "dbId" end in 2.
  host_.tags = tags_.get();
  doc_.reset();
  doc_ = std::make_unique<zelvproDocFil>(Db(2));
  zelvproTagFil& tags = doc_->TagTable();
  tags.ClearRecordBuffer(nullptr);
  cattest::SetField(tags, "id", 9);
  cattest::SetField(tags, "tname", Vcon::WString(u"Utility"));
  tags.InsertRecordAt(-1, nullptr);
  host_.tags = &tags;

  const int32_t service = AddLine({{"type", int32_t(Line::kItemService)}, {"tag", 9}});
  Show(service);
  auto* selector = FieldAt<ppPopupSelector>(1);
  ASSERT_NE(selector, nullptr);
  ppParameter second;
  selector->Query()->GetColumn1(1, second);
  EXPECT_EQ(second.ToLong(), 10001);
  EXPECT_EQ(selector->FindCurrent(), 1) << "the line's tag is the current choice";
}

}  // namespace

namespace {

// A percentage typed on a line, then keys that type nothing in its Discount field (the amount, shown
// in whole units: -1.2345 as -1) and the field left by Tab, Return, a click into another field or another
// view: neither the amount nor the percentage moves. A value typed there is still written.
TEST_F(LinePanelTest, KeysThatTypeNothingInTheDiscountFieldChangeNeitherAmountNorPercentage) {
  const int32_t line = AddLine({{"type", int32_t(Line::kItemService)},
                                {"price", calctest::Amount(12.3456)},
                                {"pcs", ppParameter(1.0)}});
  Write(line, "discountPct", ppParameter("-10"));
  const int64_t discount = RawMoney(line, "discount");
  ASSERT_EQ(discount, -12345) << "-1.2345";
  const double percent = Read(line, "discountPct").ToDouble();
  Show(line);
  ppEditTextField* amount = EditOf("discount");
  ppEditTextField* pieces = EditOf("pcs");
  ASSERT_NE(amount, nullptr);
  ASSERT_EQ(Shows(amount), "-1") << "written back, it would make the percentage -8.1";
  const int32_t f8 = plat::VK_F1 + 7;
  const char* const leaves[] = {"Tab", "Return", "a click into the quantity", "another view"};
  int32_t step = 0;
  for (int32_t key : {plat::VK_LEFT, plat::VK_DOWN, plat::VK_HOME, f8}) {
    for (int32_t leave = 0; leave < 4; ++leave, ++step) {
      SCOPED_TRACE(testing::Message() << "key " << key << ", then " << leaves[leave]);
      ClickInto(amount);
      ASSERT_TRUE(amount->IsFocused());
      Press(key);
      if (leave == 0) Press(plat::VK_TAB);
      if (leave == 1) Press(plat::VK_RETURN);
      if (leave == 2) ClickInto(pieces);
      if (leave == 3) {
        plat::SetFocus(hwnd_);
        plat::HeadlessDriver::RunUntilIdle();
      }
      EXPECT_FALSE(amount->IsFocused());
      EXPECT_EQ(RawMoney(line, "discount"), discount);
      EXPECT_EQ(Read(line, "discountPct").ToDouble(), percent);
    }
  }

  ClickInto(amount);
  TypeMinus();
  Type("2");
  Press(plat::VK_TAB);
  EXPECT_EQ(RawMoney(line, "discount"), -20000) << "a value typed is written";
  EXPECT_NEAR(Read(line, "discountPct").ToDouble(), -2.0 * 100.0 / 12.3456, 1e-4);
}

// An Item/Service line as the list's "+" adds it, a unit chosen in the tree, then its quantity,
// price, percentage and discount typed: after each write the panel shows what the line's row shows,
// also in the fields that broadcast nothing (Text, Total).
TEST_F(LinePanelTest, TheServicePanelShowsTheLinesOwnValuesAfterEveryWrite) {
  const std::string tree = "\t1\t\tBase units\tROOT\n\t" + std::to_string(first_.unit) + "\t1\t\t1\n";
  ReadUnitTreeText(tree.data(), tree.size());
  const int32_t line = LineOfType(Line::kItemService);
  Show(line);
  ppEditTextField* total = EditOf("total");
  ppEditTextField* text = EditOf("totherText");
  ASSERT_NE(total, nullptr);
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(total->MessageIds().empty()) << "the Total field broadcasts nothing";
  EXPECT_TRUE(text->MessageIds().empty()) << "the Text field broadcasts nothing";

  auto* units = FieldAt<ppPopupSelector>(2);
  ASSERT_NE(units, nullptr);
  Spy spy;
  units->SetValue(ppParameter(UnitTreeRoot()->FindById(first_.unit)->Identity()));
  plat::HeadlessDriver::RunUntilIdle();
  EXPECT_EQ(spy.ids, std::vector<int32_t>{update_});
  ASSERT_NE(RawMoney(line, "total"), 0) << "the unit has a price";
  EXPECT_EQ(Shows(total), Row(line, "total")) << "a unit chosen";
  EXPECT_EQ(Shows(text), Text(line, "totherText")) << "a unit chosen";
  EXPECT_EQ(Shows(EditOf("price")), Row(line, "price"));

  // The price comes from the unit's price record again at every read of the line: typed, it stays.
  struct Typed {
    const char* field;
    const char* keys;
    bool totalChanges;
  } typed[] = {
      {"pcs", "2", true}, {"price", "50", false}, {"discountPct", "10", true}, {"discount", "3", true}};
  for (const Typed& t : typed) {
    SCOPED_TRACE(t.field);
    const std::string before = Row(line, "total");
    Retype(EditOf(t.field), t.keys);
    EXPECT_EQ(Row(line, "total") != before, t.totalChanges);
    EXPECT_EQ(Shows(total), Row(line, "total"));
    for (const char* other : {"pcs", "price", "discountPct", "discount"})
      EXPECT_EQ(Shows(EditOf(other)), Calc().GetValue(Calc().IndexOf(other)).AsWString().Narrow().c_str())
          << other;
  }
  EXPECT_EQ(RawMoney(line, "total"), 2 * (2000000 + 30000)) << "2 x (200 + 3)";

  // Words typed into Text and not yet left stay while another field writes (a unit chosen in the
  // tree, which takes no keyboard, or a write from elsewhere); leaving Text then writes them.
  ClickInto(text);
  Type("NOTE");
  ASSERT_TRUE(text->IsEdited());
  EditOf("pcs")->SetValue(ppParameter("3"));
  plat::HeadlessDriver::RunUntilIdle();
  EXPECT_EQ(Shows(EditOf("pcs")), "3");
  EXPECT_EQ(Shows(text), "note") << "the panel showed the line's text over the typed words";
  EXPECT_TRUE(text->IsEdited());
  Press(plat::VK_TAB);
  EXPECT_EQ(Text(line, "totherText"), "note");
}

// A percentage typed on an Item/Service line and on a VAT line, with the settings' decimal comma and
// with a point, while the lists show percentages with a point: each keeps its decimals. A text that is
// no number is refused with the field's beep and changes nothing; the field shows the line's own
// percentage again. An emptied field takes the discount away.
TEST_F(LinePanelTest, APercentageTypedWithEitherDecimalCharacterKeepsItsDecimals) {
  // The settings' amounts typed with a decimal comma, the user's locale showing a point; put back after.
  struct Separators {
    Separators() {
      DecimalFormat comma = amounts;
      comma.decimalPoint = ",";
      comma.thousandsSeparator = ".";
      ppMoney::SetDefaultFormat(comma);
      SetLocaleNumberChars('.', ',', '-');
    }
    ~Separators() {
      ppMoney::SetDefaultFormat(amounts);
      SetLocaleNumberChars(decimal, thousands, sign);
    }
    const DecimalFormat amounts = ppMoney::DefaultFormat();
    const char decimal = LocaleDecimalChar(), thousands = LocaleThousandsChar(), sign = LocaleNegativeSign();
  } separators;
  // Keys as a hand types them: punctuation through the keyboard's text input.
  const auto retype = [&](ppEditTextField* field, const char* text) {
    plat::SetFocus(hwnd_);
    ClickInto(field);
    for (const char* c = text; *c != 0; ++c) {
      if (std::isalnum(static_cast<unsigned char>(*c))) {
        Press(std::toupper(static_cast<unsigned char>(*c)));
        continue;
      }
      plat::Desktop::Key(plat::kVkOemMinus, true);
      plat::Desktop::Char(char16_t(*c));
      plat::Desktop::Key(plat::kVkOemMinus, false);
      plat::HeadlessDriver::RunUntilIdle();
    }
    Press(plat::VK_TAB);
  };

  const int32_t item = AddLine({{"type", int32_t(Line::kItemService)},
                                {"price", calctest::Amount(1395.0)},
                                {"pcs", ppParameter(1.0)}});
  Show(item);
  retype(EditOf("discountPct"), "-12,5");
  EXPECT_FLOAT_EQ(Read(item, "discountPct").ToFloat(), -12.5f);
  EXPECT_EQ(RawMoney(item, "total"), 12206250) << "1395 - 174.375, not 1228 of -12 %";
  EXPECT_EQ(Shows(EditOf("discountPct")), "-12.50");
  retype(EditOf("discountPct"), "-7.25");
  EXPECT_FLOAT_EQ(Read(item, "discountPct").ToFloat(), -7.25f);
  const int64_t total = RawMoney(item, "total");

  const size_t beeps = plat::Desktop::Beeps().size();
  for (const char* notANumber : {"12,5,3", "12X", "-", "ABC", "1.5,2"}) {
    SCOPED_TRACE(notANumber);
    retype(EditOf("discountPct"), notANumber);
    EXPECT_FLOAT_EQ(Read(item, "discountPct").ToFloat(), -7.25f) << "never cut to the number it starts with";
    EXPECT_EQ(RawMoney(item, "total"), total);
    EXPECT_EQ(Shows(EditOf("discountPct")), "-7.25") << "the line's own percentage shown again";
  }
  EXPECT_EQ(plat::Desktop::Beeps().size(), beeps + 5) << "each refusal beeps";

  const int32_t vat = AddLine({{"type", int32_t(Line::kVatLine)}});
  Show(vat);
  retype(EditOf("discountPct"), "25,5");
  EXPECT_FLOAT_EQ(Read(vat, "discountPct").ToFloat(), 25.5f);
  retype(EditOf("discountPct"), " 12.75 ");
  EXPECT_FLOAT_EQ(Read(vat, "discountPct").ToFloat(), 12.75f);
  retype(EditOf("discountPct"), "25X");
  EXPECT_FLOAT_EQ(Read(vat, "discountPct").ToFloat(), 12.75f);
  // An emptied field: Delete takes the selected text away.
  plat::SetFocus(hwnd_);
  ClickInto(EditOf("discountPct"));
  Press(plat::VK_DELETE);
  Press(plat::VK_TAB);
  EXPECT_FLOAT_EQ(Read(vat, "discountPct").ToFloat(), 0.0f);
}

// A set's line typed equal to the set line standing above it is merged into that line by the rebuild,
// which keeps the upper line's id: the panel of the line typed follows the units its line listed to
// the line of its type and article that lists them now, shows it and writes to it; a line of another
// article listing one of them is passed over. A rebuild that empties every line's list before giving
// the units back leaves the panel its units. When no line holds them any more, the panel says it has
// no line (the price list then closes it) rather than showing whatever line its index names.
TEST_F(LinePanelTest, APanelWhoseLineWasMergedAwayFollowsItsUnitsOrSaysItHasNoLine) {
  ListedUnit a1, a2, b1, b2;
  Line& calc = Calc();
  const auto list = [&](int32_t line, std::vector<zelvproElement*> units) {
    std::vector<int32_t> keys;
    for (zelvproElement* unit : units) keys.push_back(calc.ElementKey(unit));
    calc.BeginAccess();
    calc.ReadRecordAt(line, nullptr);
    calc.SetElementKeys(nullptr, keys);
    calc.WriteRecordAt(line, nullptr);
    calc.SaveToBlob();
  };
  const auto setLine = [&](int32_t id, const char* text, int32_t article,
                           std::vector<zelvproElement*> units) {
    const int32_t line = AddLine({{"type", int32_t(Line::kCalculationItem)},
                                  {"id", id},
                                  {"unitID", article},
                                  {"ttext", Vcon::WString(text)}});
    list(line, std::move(units));
    return line;
  };
  const int32_t upper = setLine(11, "A", first_.unit, {&a1, &a2});
  const int32_t typed = setLine(22, "B", first_.unit, {&b1, &b2});
  Show(typed);
  auto* panel = dynamic_cast<CalculatorLinePanel*>(Panel());
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->LineId(), 22);
  ASSERT_EQ(Shows(EditOf("ttext")), "B");

  // The rebuild: every list emptied (the panel told meanwhile), then the upper line takes both sets, a
  // line of another article takes one unit of the line typed, and the line typed goes.
  list(upper, {});
  list(typed, {});
  EXPECT_TRUE(panel->FollowLine());
  EXPECT_EQ(panel->LineId(), 22);
  const int32_t other = setLine(33, "C", first_.articleUnit, {&b1});
  list(upper, {&a1, &a2, &b1, &b2});
  calc.BeginAccess();
  calc.DeleteRecordAt(typed);
  calc.SaveToBlob();
  const int32_t merged = upper, otherNow = other - 1;
  ASSERT_TRUE(panel->FollowLine()) << "the panel lost its units' line";
  EXPECT_EQ(panel->LineId(), 11);
  EXPECT_EQ(calc.GetCurrentItem(), merged);
  EXPECT_EQ(Shows(EditOf("ttext")), "A");
  Retype(EditOf("ttext"), "AB");
  EXPECT_EQ(Text(merged, "ttext"), "ab") << "the write missed the line the panel shows";
  EXPECT_EQ(Text(otherNow, "ttext"), "C");

  // The line's units gone from every line of its article: no line is the panel's.
  calc.BeginAccess();
  calc.DeleteRecordAt(merged);
  calc.SaveToBlob();
  EXPECT_FALSE(panel->FollowLine()) << "the panel took a line that does not hold its units";
}

}  // namespace
