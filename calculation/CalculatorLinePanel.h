// The configurator panel of the price list's current line. Its fields show values that the line's
// rules work out from each other (a unit chosen sets the text, price and total; a quantity or a
// percentage sets the total), and not every field listens for the message another broadcasts: so
// after every write from any of its fields the panel shows all of them again from the line, and after
// a rebuild of the list it finds its line again by the line's id (a rebuild may move it, and works out
// a Discount line's amount). A plan line typed equal to another becomes one line with it in the
// rebuild, which keeps the id of only one of them (the line of the set or unit the rebuild reaches
// first): a panel whose line's id went takes the line that lists its line's units now. Which fields
// broadcast "UpdateCalculation" is not changed by this.
//
// Ownership: built by zelvproCalculatorFil::BuildLinePanel and owned by the configurator, like any
// panel; the line table is the price list's and is not owned. User-interface thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "controls/ppConfigPanel.h"

class zelvproCalculatorFil;
class zelvproElement;

class CalculatorLinePanel : public ppConfigPanel {
 public:
  // For the table's current line.
  CalculatorLinePanel(ppView* configurator, zelvproCalculatorFil& lines);

  // The configurator's panel when it is a line panel over `lines`; null otherwise.
  static CalculatorLinePanel* ShownFor(zelvproCalculatorFil& lines);

  // Makes the panel's line the table's current line again (by its id, when it has one and is still
  // there; else the line its units were merged into, of the same kind and article), then shows every
  // field from it. False when the list holds no such line: the panel must then go, as its fields
  // would show and write whatever line the table's current index names now.
  bool FollowLine();
  // Every edit field not holding typed text shows the current line's value now; the others redraw.
  void ShowLineValues();

  void FieldWritten(ppField* field) override;

  int32_t LineId() const { return lineId_; }

 private:
  // The index of the line with record id `id`; -1 when none.
  int32_t FindLine(int32_t id);
  // The first line of the panel line's kind that lists one of its units; -1 when none.
  int32_t FindLineOfUnits();
  // Notes line `line` as the panel's: its id, its units and its kind.
  void NoteLine(int32_t line);

  zelvproCalculatorFil& lines_;
  int32_t lineId_ = 0;  // the line's record id; 0: a line without one (followed by index)
  // The units the line listed when last found, compared by address only (a unit deleted since is
  // never dereferenced), and what a line taking them over must share with it so that the panel's
  // fields fit it: its type, catalogue article, whether it is a unit's own line and whether that unit
  // added fields of its own (see zelvproElement::AddCalculationFields).
  std::vector<const zelvproElement*> units_;
  int32_t type_ = 0, article_ = 0;
  bool ownLine_ = false, ownFields_ = false;
};
