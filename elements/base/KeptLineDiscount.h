// The discount the user gave an element's own price-list line, kept with the element while it is out
// of the plan (deleted, cut, its paste or drop undone): a rebuild meanwhile drops the line, and the
// line made when the element comes back takes the discount again. A plain value; amounts in the
// list's currency, per piece.
#pragma once

#include "foundation/ppMoney.h"

struct KeptLineDiscount {
  bool kept = false;  // nothing kept: the new line takes the element's own discount
  ppMoney amount = ppMoney::FromRaw(0);
  float percent = 0.0f;
  // The line's unit price when the discount was kept, so that a percentage follows a changed price.
  ppMoney price = ppMoney::FromRaw(0);

  friend bool operator==(const KeptLineDiscount&, const KeptLineDiscount&) = default;
};
