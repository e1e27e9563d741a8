// The price list's lines as the application tests read them, in the price list view.
#pragma once

#include <functional>

#include "calculation/zelvproCalculatorFil.h"
#include "calculation/zelvproCalculatorList.h"

namespace apptest {

// `visit` given each line of the price list shown now, in list order: the line file, positioned on the
// line, and the line's record. Nothing without a price list.
inline void ForEachPriceLine(const std::function<void(zelvproCalculatorFil&, const char*)>& visit) {
  zelvproCalculatorList* list = zelvproCalculatorList::Current();
  if (list == nullptr) return;
  zelvproCalculatorFil& lines = list->LineFile();
  lines.BeginAccess();
  for (int32_t i = 0; i < lines.GetRecordCount(); ++i) {
    lines.ReadRecordAt(i, nullptr);
    visit(lines, lines.GetRecordBuffer());
  }
}

}  // namespace apptest
