#include "platform/EditLayout.h"

#include <algorithm>

#include "platform/ControlsDrawing.h"
#include "platform/Gdi.h"

namespace plat {

namespace {
int32_t Length(const std::u16string& text) { return static_cast<int32_t>(text.size()); }

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// Where the line after the line break at `at` starts (CR LF is one break).
int32_t PastBreak(const std::u16string& text, int32_t at) {
  bool pair = text[static_cast<size_t>(at)] == u'\r' && at + 1 < Length(text) &&
              text[static_cast<size_t>(at + 1)] == u'\n';
  return at + (pair ? 2 : 1);
}
}  // namespace

const std::vector<EditRow>& EditLayout::Rows(HWND window, const std::u16string& text, int32_t width) {
  width = std::max(0, width);
  HFONT font = ControlFont(window);
  if (built_ && width == width_ && font == font_ && text == text_) return rows_;
  text_ = text;
  width_ = width;
  font_ = font;
  built_ = true;
  Build(window, width);
  return rows_;
}

int32_t EditLayout::RowOf(const std::vector<EditRow>& rows, int32_t at, bool atRowEnd) {
  // The last row starting at or before `at` (row starts only grow).
  auto after = std::upper_bound(rows.begin(), rows.end(), at,
                                [](int32_t place, const EditRow& row) { return place < row.start; });
  auto row = static_cast<int32_t>(after - rows.begin()) - 1;
  if (row < 0) return 0;
  const auto index = static_cast<size_t>(row);
  if (atRowEnd && row > 0 && rows[index].start == at && rows[index - 1].wrapped && rows[index - 1].end == at)
    return row - 1;
  return row;
}

void EditLayout::Build(HWND window, int32_t width) {
  rows_.clear();
  // One device context for every measurement of the layout.
  HDC dc = GetDC(window);
  {
    ScopedSelection font(dc, ControlFont(window));
    int32_t start = 0;
    for (;;) {
      int32_t end = start;
      while (end < Length(text_) && !IsBreak(text_[static_cast<size_t>(end)])) ++end;
      BreakLine(dc, start, end, width);
      if (end >= Length(text_)) break;
      start = PastBreak(text_, end);  // a text ending in a line break ends in an empty row
    }
  }
  ReleaseDC(window, dc);
}

// Rows for one line of the text (no line breaks between `start` and `end`). A row takes whole words
// while they fit, with the blanks after them (blanks may stand past the edge); a word wider than a
// row of its own is cut where the edge falls. No measurement covers more units than the row has
// pixels (no unit is narrower than a pixel), so a line costs about its length times a row's.
void EditLayout::BreakLine(HDC dc, int32_t start, int32_t end, int32_t width) {
  int32_t rowStart = start;
  while (width > 0) {
    int32_t at = rowStart, breakAt = -1, wordEnd = rowStart;
    while (at < end) {
      wordEnd = at;
      while (wordEnd < end && !IsBlank(text_[static_cast<size_t>(wordEnd)])) ++wordEnd;
      if (wordEnd > at && (wordEnd - rowStart > width || Width(dc, rowStart, wordEnd) > width)) {
        breakAt = at;
        break;
      }
      at = wordEnd;
      while (at < end && IsBlank(text_[static_cast<size_t>(at)])) ++at;
    }
    if (breakAt < 0) break;
    if (breakAt == rowStart) breakAt = rowStart + std::max(1, FittingPrefix(dc, rowStart, wordEnd, width));
    rows_.push_back({rowStart, breakAt, true});
    rowStart = breakAt;
  }
  rows_.push_back({rowStart, end, false});
}

// How many units from `start` (before `end`) fit in `width` pixels: the count doubles until it is too
// wide, then halves down, so no measurement is much longer than a row.
int32_t EditLayout::FittingPrefix(HDC dc, int32_t start, int32_t end, int32_t width) const {
  int32_t fits = 0, tooWide = 1;
  while (start + tooWide <= end && Width(dc, start, start + tooWide) <= width) {
    fits = tooWide;
    tooWide *= 2;
  }
  tooWide = std::min(tooWide, end - start);  // the whole word is known to be too wide
  while (tooWide - fits > 1) {
    int32_t middle = fits + (tooWide - fits) / 2;
    (Width(dc, start, start + middle) <= width ? fits : tooWide) = middle;
  }
  return fits;
}

int32_t EditLayout::Width(HDC dc, int32_t start, int32_t end) const {
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, text_.data() + start, end - start, &size);
  return size.cx;
}

}  // namespace plat
