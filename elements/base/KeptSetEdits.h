// What the user typed on the price-list line of a set an element was in: the set's own line, or a
// line of a unit the set's price includes (one entry per such line, told apart by the catalogue unit
// the line prices). Each element the set was formed of holds the same entry, so the set's line shows
// it again whenever a set is formed of any of them: repainted, moved, broken and formed again, or
// joined by a unit that holds nothing. A plain value; amounts in the list's currency, per piece.
#pragma once

#include <cstdint>

#include "elements/base/KeptLineDiscount.h"
#include "foundation/VconString.h"

struct KeptSetEdits {
  int32_t article = 0;        // the unit record the line prices (the set's unit or an included one)
  Vcon::WString text;         // empty: the catalogue's
  KeptLineDiscount discount;  // not kept: none

  // Holds nothing: the line shows the catalogue's text at the catalogue's price.
  bool Empty() const { return text.empty() && !discount.kept; }
  friend bool operator==(const KeptSetEdits&, const KeptSetEdits&) = default;
};
