#include "calculation/CalculatorLinePanel.h"

#include "calculation/zelvproCalculatorFil.h"
#include "controls/ppConfigTab.h"
#include "controls/ppConfigurator.h"
#include "controls/ppEditTextField.h"

CalculatorLinePanel::CalculatorLinePanel(ppView* configurator, zelvproCalculatorFil& lines)
    : ppConfigPanel(configurator), lines_(lines) {
  lines_.BeginAccess();
  if (lines_.GetSelectedCount() > 0) lineId_ = lines_.GetValue(zelvproCalculatorFil::kRecordId).ToLong();
}

CalculatorLinePanel* CalculatorLinePanel::ShownFor(zelvproCalculatorFil& lines) {
  ppConfigurator* configurator = ppConfigurator::Host();
  if (configurator == nullptr) return nullptr;
  for (ppConfigTab* tab : configurator->Tabs()) {
    auto* panel = tab != nullptr ? dynamic_cast<CalculatorLinePanel*>(tab->Panel()) : nullptr;
    if (panel != nullptr && &panel->lines_ == &lines) return panel;
  }
  return nullptr;
}

int32_t CalculatorLinePanel::FindLine(int32_t id) {
  char* scratch = lines_.ScratchBuffer();
  for (int32_t i = 0; i < lines_.GetRecordCount(); ++i) {
    ppParameter value;
    lines_.ReadRecordAt(i, scratch);
    lines_.ppDatafile::GetFieldValue(zelvproCalculatorFil::kRecordId, value, scratch);
    if (value.ToLong() == id) return i;
  }
  return -1;
}

void CalculatorLinePanel::FollowLine() {
  lines_.BeginAccess();
  if (lineId_ != 0) {
    // A line deleted or a document loaded: the panel has no line left to show.
    const int32_t line = FindLine(lineId_);
    if (line < 0) return;
    lines_.GoToItem(line);
  }
  ShowLineValues();
}

void CalculatorLinePanel::ShowLineValues() {
  for (ppField* field = FirstField(); field != nullptr; field = field->NextField()) {
    field->Refresh(kMessageChannel, -1, nullptr, 0);
    // Text typed into another field and not yet committed stays until its own commit.
    if (auto* edit = dynamic_cast<ppEditTextField*>(field); edit != nullptr && !edit->IsEdited())
      edit->ShowValue(edit->GetValue());
  }
  Invalidate();
}

void CalculatorLinePanel::FieldWritten(ppField* field) {
  ShowLineValues();
  ppConfigPanel::FieldWritten(field);
}
