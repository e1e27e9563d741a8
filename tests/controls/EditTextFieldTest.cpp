// The edit text field over the platform's rich-edit control, driven by injected clicks and keys:
// commit on Return and Tab with the focus moving round the panel, keys that never reach the text,
// the maximum length with its beep, text typed and not committed across repaints, and the layout.
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ControlsTestSupport.h"
#include "controls/ppEditTextField.h"
#include "platform/Clipboard.h"
#include "platform/LayerClock.h"

namespace {

using ctltest::ValueUnit;
using plat::HeadlessDriver;

class EditTextFieldTest : public ctltest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    panel_ = new ppConfigPanel(window_);
    panel_->SetFrame({0, 0, 300, 400});
    for (int i = 0; i < 3; ++i) {
      units_[i] = new ValueUnit("Field" + std::to_string(i), ppParameter(std::to_string(i + 1).c_str()));
      fields_[i] = new ppEditTextField(panel_, units_[i], "", 1, false);
      fields_[i]->SetText(u"Width", 0);
      fields_[i]->SetMargins(10, 5, 10, 0);
      panel_->AddField(fields_[i]);
    }
    panel_->Layout();
    for (ppEditTextField* field : fields_) field->Show();
    window_->Invalidate();
    HeadlessDriver::RunUntilIdle();
  }
  // Clicks into the value area of field `i`, as a hand does: never a double click with the last.
  void ClickInto(int i) {
    plat::LayerClock::Advance(1000);
    plat::RECT frame;
    fields_[i]->GetWindowFrame(&frame);
    Click(frame.right - 10, frame.top + 5);
  }
  void Type(const char* letters) {
    for (const char* c = letters; *c != 0; ++c) Press(*c);
  }
  void WithKeyHeld(int32_t held, int32_t key) {
    plat::Desktop::Key(held, true);
    Press(key);
    plat::Desktop::Key(held, false);
    HeadlessDriver::RunUntilIdle();
  }
  std::u16string Text(int i) { return std::u16string(fields_[i]->GetControlText()); }

  ppConfigPanel* panel_ = nullptr;
  ValueUnit* units_[3] = {};
  ppEditTextField* fields_[3] = {};
};

TEST_F(EditTextFieldTest, ReturnCommitsTheTypedTextAndFocusesTheNextFieldShiftTabThePrevious) {
  ClickInto(0);
  EXPECT_EQ(panel_->GetFocusedField(), fields_[0]);
  EXPECT_TRUE(fields_[0]->IsFocused());
  EXPECT_EQ(plat::GetFocus(), fields_[0]->EditControl());
  Type("ABC");
  EXPECT_EQ(Text(0), u"abc");
  EXPECT_EQ(units_[0]->writes, 0) << "nothing is written while typing";
  Press(plat::VK_RETURN);
  EXPECT_EQ(units_[0]->writes, 1);
  ppParameter value;
  units_[0]->GetValue(value);
  EXPECT_EQ(value.AsString(), "abc");
  EXPECT_EQ(panel_->GetFocusedField(), fields_[1]);
  EXPECT_EQ(plat::GetFocus(), fields_[1]->EditControl());
  EXPECT_FALSE(fields_[0]->IsFocused());

  WithKeyHeld(plat::VK_SHIFT, plat::VK_TAB);
  EXPECT_EQ(panel_->GetFocusedField(), fields_[0]);
  Press(plat::VK_TAB);
  EXPECT_EQ(panel_->GetFocusedField(), fields_[1]);
}

TEST_F(EditTextFieldTest, CtrlReturnAndTabNeverBecomeText) {
  ClickInto(0);
  Type("AB");
  WithKeyHeld(plat::VK_CONTROL, plat::VK_RETURN);
  EXPECT_EQ(units_[0]->writes, 0) << "Ctrl+Return commits nothing";
  EXPECT_EQ(panel_->GetFocusedField(), fields_[0]);
  EXPECT_EQ(Text(0), u"ab") << "a one-line field takes no line break";
  Press(plat::VK_TAB);
  EXPECT_EQ(units_[0]->writes, 1);
  EXPECT_EQ(Text(0).find(u'\t'), std::u16string::npos);
  EXPECT_EQ(panel_->GetFocusedField(), fields_[1]);
}

// A field of several lines takes Ctrl+Return, through the key's translation, as a line break in its
// text; Return still commits the whole text and moves on, and puts no break of its own.
TEST_F(EditTextFieldTest, CtrlReturnBreaksTheLineOfAFieldOfSeveralLinesAndReturnCommitsIt) {
  auto* unit = new ValueUnit("Note", ppParameter(""));
  auto* note = new ppEditTextField(panel_, unit, "", 3, false);
  note->SetMargins(10, 5, 10, 0);
  panel_->AddField(note);
  panel_->Layout();
  note->Show();
  window_->Invalidate();
  HeadlessDriver::RunUntilIdle();
  plat::LayerClock::Advance(1000);
  plat::RECT frame;
  note->GetWindowFrame(&frame);
  Click(frame.right - 10, frame.top + 5);
  ASSERT_EQ(panel_->GetFocusedField(), note);
  Type("AB");
  WithKeyHeld(plat::VK_CONTROL, plat::VK_RETURN);
  EXPECT_EQ(unit->writes, 0) << "Ctrl+Return commits nothing";
  Type("CD");
  EXPECT_EQ(std::u16string(note->GetControlText()), u"ab\r\ncd");
  Press(plat::VK_RETURN);
  EXPECT_EQ(unit->writes, 1);
  ppParameter value;
  unit->GetValue(value);
  EXPECT_EQ(std::u16string(value.AsWString()), u"ab\r\ncd") << "the break is in the written text";
  EXPECT_EQ(panel_->GetFocusedField(), fields_[0]) << "Return moved on round the panel";
}

// Keys that move the caret or type nothing leave the text as the field showed it: leaving the field by
// Tab, Return, a click into another field or the focus going to another view writes nothing back (the
// text shown may be an amount rounded for showing: a discount of -1.2345 shows as -1.23).
TEST_F(EditTextFieldTest, KeysThatChangeNoTextLeaveNothingToWrite) {
  const int32_t f8 = plat::VK_F1 + 7;
  const int32_t keys[] = {plat::VK_LEFT,    plat::VK_DOWN,  plat::VK_HOME,    plat::VK_END,   f8,
                          plat::VK_RIGHT,   plat::VK_UP,    plat::VK_CONTROL, plat::VK_SHIFT, plat::VK_MENU,
                          plat::VK_CAPITAL, plat::VK_INSERT};
  const char* const leaves[] = {"Tab", "Return", "a click into another field", "another view"};
  for (size_t i = 0; i < std::size(keys); ++i) {
    const char* leave = leaves[i % std::size(leaves)];
    SCOPED_TRACE(testing::Message() << "key " << keys[i] << ", then " << leave);
    ClickInto(0);
    Press(keys[i]);
    EXPECT_FALSE(fields_[0]->IsEdited());
    switch (i % std::size(leaves)) {
      case 0:
        Press(plat::VK_TAB);
        break;
      case 1:
        Press(plat::VK_RETURN);
        break;
      case 2:
        ClickInto(2);
        break;
      default:
        plat::SetFocus(hwnd_);
        HeadlessDriver::RunUntilIdle();
        break;
    }
    EXPECT_FALSE(fields_[0]->IsFocused());
    EXPECT_EQ(units_[0]->writes, 0) << "a key that changed no text wrote the value shown";
  }
  ClickInto(1);
  WithKeyHeld(plat::VK_SHIFT, 'K');
  EXPECT_TRUE(fields_[1]->IsEdited()) << "a letter typed with Shift held is typed";
}

// Whatever changes the text is written at the commit: a character, Backspace, Delete, a paste or a cut
// by keys; a change undone by hand before leaving writes nothing. Ctrl+V and Ctrl+X reach the field as
// they do in a dialog, whose loop has no shortcuts; in the program's panels the frame's shortcuts take
// those keys first (Paste and Cut of the plan), so there they never reach the field.
TEST_F(EditTextFieldTest, EveryChangeOfTheTextIsWrittenAChangeUndoneIsNot) {
  plat::Clipboard::SetText(u"42");
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> keys;  // (key held or 0, key)
    std::optional<std::u16string> written;          // none: nothing written
  } cases[] = {
      {"a digit", {{0, '9'}}, u"9"},
      {"Backspace", {{0, plat::VK_BACK}}, u""},
      {"Delete", {{0, plat::VK_DELETE}}, u""},
      {"Ctrl+V", {{plat::VK_CONTROL, 'V'}}, u"42"},
      {"Shift+Insert", {{plat::VK_SHIFT, plat::VK_INSERT}}, u"42"},
      {"Ctrl+X", {{plat::VK_CONTROL, 'X'}}, u""},
      {"Shift+Delete", {{plat::VK_SHIFT, plat::VK_DELETE}}, u""},
      {"a digit taken back", {{0, plat::VK_END}, {0, '7'}, {0, plat::VK_BACK}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    units_[0]->Store(ppParameter("-1.23"));
    units_[0]->writes = 0;
    window_->Invalidate();
    HeadlessDriver::RunUntilIdle();
    ClickInto(0);  // the whole text selected
    for (auto [held, key] : c.keys) {
      if (held != 0) {
        WithKeyHeld(held, key);
      } else {
        Press(key);
      }
    }
    Press(plat::VK_TAB);
    ppParameter value;
    units_[0]->GetValue(value);
    EXPECT_EQ(units_[0]->writes, c.written ? 1 : 0);
    if (c.written) EXPECT_EQ(std::u16string(value.AsWString()), *c.written);
  }
}

TEST_F(EditTextFieldTest, AtTheMaximumLengthLettersBeepAndAreDroppedEditingKeysAreNot) {
  fields_[0]->SetMaxLength(5);
  ClickInto(0);
  Type("ABCDE");
  ASSERT_EQ(Text(0), u"abcde");
  const size_t beeps = plat::Desktop::Beeps().size();
  Press('F');
  EXPECT_EQ(Text(0), u"abcde");
  EXPECT_EQ(plat::Desktop::Beeps().size(), beeps + 1);
  for (int32_t key : {plat::VK_LEFT, plat::VK_LEFT + 3, plat::VK_DELETE, plat::VK_BACK}) Press(key);
  EXPECT_EQ(plat::Desktop::Beeps().size(), beeps + 1) << "arrows, Delete and Backspace pass";
  EXPECT_EQ(Text(0).size(), 3u) << "Delete and Backspace each took a character";
}

TEST_F(EditTextFieldTest, ARepaintWhileTypingKeepsTheTypedText) {
  ClickInto(0);
  Type("XY");
  EXPECT_TRUE(fields_[0]->IsEdited());
  window_->Invalidate();
  HeadlessDriver::RunUntilIdle();
  EXPECT_EQ(Text(0), u"xy");
  Press(plat::VK_RETURN);
  window_->Invalidate();
  HeadlessDriver::RunUntilIdle();
  EXPECT_EQ(Text(0), u"xy") << "the committed value shows after the commit";
}

TEST_F(EditTextFieldTest, ClickingAnotherFieldCommitsHidingDrops) {
  ClickInto(0);
  Type("Q");
  ClickInto(2);
  EXPECT_EQ(units_[0]->writes, 1);
  EXPECT_EQ(panel_->GetFocusedField(), fields_[2]);
  Type("Z");
  fields_[2]->Hide();
  EXPECT_FALSE(fields_[2]->IsEdited());
  EXPECT_EQ(units_[2]->writes, 0) << "hiding drops what was typed";
}

TEST_F(EditTextFieldTest, ARepaintShowsTheValueAllSelected) {
  units_[1]->Store(ppParameter("720"));
  window_->Invalidate();
  HeadlessDriver::RunUntilIdle();
  EXPECT_EQ(Text(1), u"720");
  ClickInto(1);
  Type("5");
  EXPECT_EQ(Text(1), u"5") << "the whole text was selected, so typing replaces it";
}

TEST_F(EditTextFieldTest, AFieldWithoutValueShowsNothing) {
  struct Case {
    const char* what;
    ppDataUnit* unit;
  } cases[] = {{"no data unit", nullptr}, {"a unit without value", new ValueUnit("Price")}};
  for (const Case& c : cases) {
    auto* field = new ppEditTextField(panel_, c.unit, "", 1, false);
    panel_->AddField(field);
    panel_->Layout();
    field->Show();
    field->ShowValue(ppParameter("old"));
    window_->Invalidate();
    HeadlessDriver::RunUntilIdle();
    EXPECT_EQ(std::u16string(field->GetControlText()), u"") << c.what;
    // The empty text is shown, not typed: entering and leaving the field writes nothing.
    EXPECT_FALSE(field->IsEdited()) << c.what;
    plat::SetFocus(field->EditControl());
    HeadlessDriver::RunUntilIdle();
    Press(plat::VK_TAB);
    if (auto* unit = dynamic_cast<ValueUnit*>(c.unit)) {
      ppParameter value;
      unit->GetValue(value);
      EXPECT_EQ(unit->writes, 0) << c.what << ": the field wrote an empty text";
      EXPECT_EQ(value.Type(), ppParameter::kNone) << c.what;
    }
  }
}

// A one-line control keeps a shown text's first line only; the field compares what the control holds,
// so entering and leaving it writes nothing back, and the value keeps its line break.
TEST_F(EditTextFieldTest, AOneLineFieldShowingALineBreakWritesNothingWhenLeft) {
  units_[1]->Store(ppParameter("first line\nsecond line"));
  window_->Invalidate();
  HeadlessDriver::RunUntilIdle();
  EXPECT_EQ(Text(1).find(u"second"), std::u16string::npos) << "the one-line control shows one line";
  for (const char* leave : {"Tab", "a click into another field"}) {
    SCOPED_TRACE(leave);
    ClickInto(1);
    EXPECT_FALSE(fields_[1]->IsEdited());
    if (std::string(leave) == "Tab") {
      Press(plat::VK_TAB);
    } else {
      ClickInto(2);
    }
    ppParameter value;
    units_[1]->GetValue(value);
    EXPECT_EQ(units_[1]->writes, 0) << "the field wrote its first line back";
    EXPECT_EQ(std::u16string(value.AsWString()), u"first line\nsecond line");
  }
}

// The control sits inside the frame's border after showing too, so the frame stays whole.
TEST_F(EditTextFieldTest, AFramedFieldWearsFramePicture1100) {
  app_->frames[1100] = adorner_tests::SolidPicture(6, 6, 0x00FF00);
  auto* framed = new ppEditTextField(panel_, nullptr, "", 1, true);
  panel_->AddField(framed);
  panel_->Layout();
  framed->Show();
  window_->Invalidate();
  HeadlessDriver::RunUntilIdle();
  plat::RECT frame;
  framed->GetWindowFrame(&frame);
  EXPECT_EQ(plat::GetWindowSurface(hwnd_)->Pixel(frame.left, frame.top) & 0xFFFFFF, 0x00FF00u);
  fields_[0]->GetWindowFrame(&frame);
  EXPECT_NE(plat::GetWindowSurface(hwnd_)->Pixel(frame.left, frame.top) & 0xFFFFFF, 0x00FF00u);
}

// A dialog builds its fields before its window is on screen: they must show once it is.
TEST_F(EditTextFieldTest, AFieldShownInAWindowNotYetOnScreenShowsWithIt) {
  plat::ShowWindow(hwnd_, plat::SW_HIDE);
  auto* field = new ppEditTextField(panel_, nullptr, "", 1, false);
  panel_->AddField(field);
  panel_->Layout();
  field->Show();
  plat::ShowWindow(hwnd_, plat::SW_SHOW);
  HeadlessDriver::RunUntilIdle();
  EXPECT_TRUE(plat::IsWindowVisible(field->Container()));
  EXPECT_TRUE(plat::IsWindowVisible(field->EditControl()));
}

TEST_F(EditTextFieldTest, LinesSetTheHeightOfFrameAndValueArea) {
  ppEditTextField tall(panel_, nullptr, "", 5, false);
  tall.SetMargins(0, 3, 0, 2);
  const int32_t next = tall.LayoutAt(10);
  EXPECT_EQ(tall.GetFrame().bottom - tall.GetFrame().top, 79);
  EXPECT_EQ(next, 10 + 3 + 75 + 2 + 4);
  tall.Hide();
  EXPECT_EQ(tall.LayoutAt(10), 10);
}

TEST_F(EditTextFieldTest, TextOutsideTheAnsiCodePageSurvivesTheControl) {
  fields_[0]->SetControlText(u"Køkken \u20ac \u4e2d");
  EXPECT_EQ(Text(0), u"Køkken \u20ac \u4e2d");
}

}  // namespace
