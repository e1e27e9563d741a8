// The element panel's edit fields as the application tests find them and type into them: by the
// property their data unit is bound to ("XDim").
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls/ppConfigPanel.h"
#include "controls/ppConfigTab.h"
#include "controls/ppConfigurator.h"
#include "controls/ppEditTextField.h"
#include "framework/ppPropertyDataUnit.h"
#include "platform/Accelerator.h"
#include "platform/Desktop.h"
#include "platform/HeadlessDriver.h"
#include "platform/LayerClock.h"
#include "platform/WindowApi.h"

namespace apptest {

inline bool BoundTo(ppField& field, const char* property) {
  auto* unit = dynamic_cast<ppPropertyDataUnit*>(field.DataUnit());
  return unit != nullptr && std::string(unit->Binding().Name().c_str()) == property;
}

// The shown edit field of the host configurator, at any depth, bound to `property`; null when none.
inline ppEditTextField* FieldBoundTo(const char* property) {
  ppEditTextField* found = nullptr;
  std::function<void(ppView&)> walk = [&](ppView& view) {
    if (auto* field = dynamic_cast<ppEditTextField*>(&view);
        field != nullptr && field->IsShown() && BoundTo(*field, property))
      found = field;
    for (int32_t i = 0; i < view.Subviews().Count(); ++i) walk(*view.Subviews().At(i));
  };
  if (ppConfigurator* host = ppConfigurator::Host()) walk(*host);
  return found;
}

// A click in the panel's edit field bound to `property` (the last of any tab's panel), its text
// selected, `text` typed and Return; the layer's clock then moves on two seconds.
inline void TypeInPanel(const char* property, const char* text) {
  ppEditTextField* edit = nullptr;
  if (ppConfigurator* configurator = ppConfigurator::Host())
    for (ppConfigTab* tab : configurator->Tabs())
      for (ppField* f = tab->Panel() != nullptr ? tab->Panel()->FirstField() : nullptr; f != nullptr;
           f = f->NextField())
        if (BoundTo(*f, property)) edit = dynamic_cast<ppEditTextField*>(f);
  ASSERT_NE(edit, nullptr) << property;
  plat::RECT frame{};
  edit->GetWindowFrame(&frame);
  plat::POINT at{frame.right - 10, (frame.top + frame.bottom) / 2};
  plat::ClientToScreen(edit->GetHWND(), &at);
  plat::Desktop::Click(at);
  plat::HeadlessDriver::RunUntilIdle();
  plat::SendMessageA(edit->EditControl(), plat::EM_SETSEL, 0, -1);
  for (const char* c = text; *c != 0; ++c) {
    if (*c >= '0' && *c <= '9') {
      plat::Desktop::Key(*c, true);
      plat::Desktop::Key(*c, false);
    } else {
      // Letters, signs and spaces come as the characters a keyboard layout gives them.
      plat::Desktop::Key(plat::kVkOemMinus, true);
      plat::Desktop::Char(char16_t(uint8_t(*c)));
      plat::Desktop::Key(plat::kVkOemMinus, false);
    }
    plat::HeadlessDriver::RunUntilIdle();
  }
  plat::Desktop::Key(plat::VK_RETURN, true);
  plat::Desktop::Key(plat::VK_RETURN, false);
  plat::HeadlessDriver::RunUntilIdle();
  plat::LayerClock::Advance(2000);
}

}  // namespace apptest
