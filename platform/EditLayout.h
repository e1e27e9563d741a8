#pragma once
// The rows a multi-line edit control shows its text in. A row ends at a line break of the text and,
// when the control wraps (multi-line without ES_AUTOHSCROLL), at the field's right edge: after the
// blanks that follow the last word that fits, or inside a word wider than the row. The breaks at the
// edge are the display's only: the text keeps just the line breaks typed. The rows are kept until
// the text, the width or the font changes, so a caret move or a repaint does not measure again.

#include <string>
#include <vector>

#include "platform/WindowTypes.h"

namespace plat {

struct EditRow {
  int32_t start = 0;     // first UTF-16 unit of the row
  int32_t end = 0;       // one past its last shown unit: a line break, the text's end or the next row
  bool wrapped = false;  // broken at the edge: the next row starts at `end` and goes on with the line
};

class EditLayout {
 public:
  // The rows of `text` as `window` shows it in its font; `width` pixels wide rows, or unbroken lines
  // when `width` is 0 or less. Never empty.
  const std::vector<EditRow>& Rows(HWND window, const std::u16string& text, int32_t width);

  // The row that shows the caret at `at`. Where a wrapped row meets the next one the caret shows at
  // the start of the next row, unless `atRowEnd` puts it at the end of the wrapped one.
  static int32_t RowOf(const std::vector<EditRow>& rows, int32_t at, bool atRowEnd);

 private:
  void Build(HWND window, int32_t width);
  void BreakLine(HDC dc, int32_t start, int32_t end, int32_t width);
  int32_t FittingPrefix(HDC dc, int32_t start, int32_t end, int32_t width) const;
  int32_t Width(HDC dc, int32_t start, int32_t end) const;

  bool built_ = false;
  std::u16string text_;
  int32_t width_ = 0;
  HFONT font_ = nullptr;
  std::vector<EditRow> rows_;
};

}  // namespace plat
