// The configurator panel of the price list's current line. Its fields show values that the line's
// rules work out from each other (a unit chosen sets the text, price and total; a quantity or a
// percentage sets the total), and not every field listens for the message another broadcasts: so
// after every write from any of its fields the panel shows all of them again from the line, and after
// a rebuild of the list it finds its line again by the line's id (a rebuild may move it, and works out
// a Discount line's amount). Which fields broadcast "UpdateCalculation" is not changed by this.
//
// Ownership: built by zelvproCalculatorFil::BuildLinePanel and owned by the configurator, like any
// panel; the line table is the price list's and is not owned. User-interface thread only.
#pragma once

#include <cstdint>

#include "controls/ppConfigPanel.h"

class zelvproCalculatorFil;

class CalculatorLinePanel : public ppConfigPanel {
 public:
  // For the table's current line.
  CalculatorLinePanel(ppView* configurator, zelvproCalculatorFil& lines);

  // The configurator's panel when it is a line panel over `lines`; null otherwise.
  static CalculatorLinePanel* ShownFor(zelvproCalculatorFil& lines);

  // Makes the panel's line the table's current line again (by its id, when it has one and is still
  // there), then shows every field from it.
  void FollowLine();
  // Every edit field not holding typed text shows the current line's value now; the others redraw.
  void ShowLineValues();

  void FieldWritten(ppField* field) override;

  int32_t LineId() const { return lineId_; }

 private:
  // The index of the line with record id `id`; -1 when none.
  int32_t FindLine(int32_t id);

  zelvproCalculatorFil& lines_;
  int32_t lineId_ = 0;  // the line's record id; 0: a line without one (followed by index)
};
