#include "calculation/CalculatorLinePanel.h"

#include <algorithm>

#include "calculation/zelvproCalculatorFil.h"
#include "controls/ppConfigTab.h"
#include "controls/ppConfigurator.h"
#include "controls/ppEditTextField.h"
#include "elements/base/zelvproElement.h"

namespace {

// The fields of a line's panel depend on these (see zelvproCalculatorFil::BuildLinePanel).
bool AddsOwnFields(const zelvproElement* unit) { return unit != nullptr && unit->QuantityEditable(); }

}  // namespace

CalculatorLinePanel::CalculatorLinePanel(ppView* configurator, zelvproCalculatorFil& lines)
    : ppConfigPanel(configurator), lines_(lines) {
  lines_.BeginAccess();
  const int32_t line = lines_.GetCurrentItem();
  if (line >= 0 && line < lines_.GetRecordCount()) NoteLine(line);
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

void CalculatorLinePanel::NoteLine(int32_t line) {
  char* scratch = lines_.ScratchBuffer();
  lines_.ReadRecordAt(line, scratch);
  const auto field = [&](int32_t index) {
    ppParameter value;
    lines_.ppDatafile::GetFieldValue(index, value, scratch);
    return value.ToLong();
  };
  lineId_ = field(zelvproCalculatorFil::kRecordId);
  zelvproElement* own = lines_.LineRefsAt(line).element;
  std::vector<const zelvproElement*> units;
  if (own != nullptr) units.push_back(own);
  for (int32_t key : lines_.References().KeysAt(line))
    if (zelvproElement* unit = lines_.ElementOfKey(key)) units.push_back(unit);
  // A rebuild empties every line's units and gives them back one unit after another, telling the
  // panel each time: a line listing none (yet) keeps the units it listed last.
  if (units.empty()) return;
  units_ = std::move(units);
  type_ = field(zelvproCalculatorFil::kType);
  article_ = field(zelvproCalculatorFil::kUnitId);
  ownLine_ = own != nullptr;
  ownFields_ = AddsOwnFields(own);
}

int32_t CalculatorLinePanel::FindLineOfUnits() {
  if (units_.empty()) return -1;
  const auto ours = [&](const zelvproElement* unit) {
    return unit != nullptr && std::find(units_.begin(), units_.end(), unit) != units_.end();
  };
  char* scratch = lines_.ScratchBuffer();
  for (int32_t i = 0; i < lines_.GetRecordCount(); ++i) {
    const zelvproElement* own = lines_.LineRefsAt(i).element;
    const std::vector<int32_t>& keys = lines_.References().KeysAt(i);
    if (!ours(own) &&
        std::none_of(keys.begin(), keys.end(), [&](int32_t key) { return ours(lines_.ElementOfKey(key)); }))
      continue;
    if ((own != nullptr) != ownLine_ || AddsOwnFields(own) != ownFields_) continue;
    ppParameter type, article;
    lines_.ReadRecordAt(i, scratch);
    lines_.ppDatafile::GetFieldValue(zelvproCalculatorFil::kType, type, scratch);
    lines_.ppDatafile::GetFieldValue(zelvproCalculatorFil::kUnitId, article, scratch);
    if (type.ToLong() == type_ && article.ToLong() == article_) return i;
  }
  return -1;
}

bool CalculatorLinePanel::FollowLine() {
  lines_.BeginAccess();
  if (lineId_ != 0) {
    int32_t line = FindLine(lineId_);
    // Gone: merged into another line (which took its units), deleted, or a document loaded.
    if (line < 0) line = FindLineOfUnits();
    if (line < 0) return false;
    NoteLine(line);
    lines_.GoToItem(line);
  } else if (lines_.GetCurrentItem() >= lines_.GetRecordCount()) {
    return false;
  }
  ShowLineValues();
  return true;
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
