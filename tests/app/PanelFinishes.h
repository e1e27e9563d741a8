// The element panel's colour selectors, as the application tests read them, and the finishes they
// show: one row per selector of any tab, its caption, then the number and the name of the finish it
// last drew ("Front 101 Snow"). A selector draws the finish it was built with until it is drawn again,
// so a panel that is not built again after an edit keeps showing the finish before it.
#pragma once

#include <string>
#include <vector>

#include "controls/ppConfigPanel.h"
#include "controls/ppConfigTab.h"
#include "controls/ppConfigurator.h"
#include "controls/ppPopupSelector.h"
#include "foundation/PosixPath.h"
#include "framework/ppSelectorQuery.h"

namespace apptest {

// The panel's colour selectors, tab after tab.
inline std::vector<ppPopupSelector*> FinishSelectors() {
  std::vector<ppPopupSelector*> out;
  ppConfigurator* configurator = ppConfigurator::Host();
  if (configurator == nullptr) return out;
  for (ppConfigTab* tab : configurator->Tabs()) {
    ppConfigPanel* panel = tab->Panel();
    for (int32_t i = 0; panel != nullptr && i < panel->Subviews().Count(); ++i) {
      auto* selector = dynamic_cast<ppPopupSelector*>(panel->Subviews().At(i));
      if (selector != nullptr && selector->Query() != nullptr) out.push_back(selector);
    }
  }
  return out;
}

// The selector captioned `caption` ("Handle"); null without one.
inline ppPopupSelector* FinishSelector(const std::string& caption) {
  for (ppPopupSelector* selector : FinishSelectors())
    if (Vcon::Utf8FromUtf16(selector->Caption()) == caption) return selector;
  return nullptr;
}

inline std::vector<std::string> PanelFinishes() {
  std::vector<std::string> rows;
  for (ppPopupSelector* selector : FinishSelectors()) {
    std::string row = Vcon::Utf8FromUtf16(selector->Caption());
    const int32_t shown = selector->CurrentIndex();
    if (shown >= 0 && shown < selector->Query()->GetItemCount()) {
      ppParameter number, name;
      selector->Query()->GetColumn2(shown, number);
      selector->Query()->GetColumn3(shown, name);
      row += " " + Vcon::Utf8FromUtf16(number.AsWString()) + " " + Vcon::Utf8FromUtf16(name.AsWString());
    }
    rows.push_back(row);
  }
  return rows;
}

// The rows joined for a failure message.
inline std::string Joined(const std::vector<std::string>& rows) {
  std::string out;
  for (const std::string& row : rows) out += "\"" + row + "\" ";
  return out;
}

}  // namespace apptest
