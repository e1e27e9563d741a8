// The "id" words of the calculation lines, kept beside the lines of one calculation table, so that
// the highest id in use is known without reading every line: where no layer palette hands out ids, a
// new line takes one above it, and a rebuild makes such a line for every set it forms.
//
// Kept only once asked: until the first Reset the table tells it nothing, so a table whose ids all
// come from the palette pays nothing for it. While known, the table keeps the entries in step with
// its records (every insert, write and delete of a line passes here); lines reloaded or rearranged
// behind it make it Forget, and the table reads the lines again at the next question.
// User-interface thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

class CalculationLineIds {
 public:
  // False until Reset, and after Forget.
  bool Known() const { return known_; }
  void Forget();
  // The ids of every line, in list order.
  void Reset(std::vector<int32_t> ids);

  // A line at i (clamped to 0 .. its count) with this id. Nothing while not known.
  void Insert(int32_t i, int32_t id);
  // Line i now has this id. Nothing while not known, or outside the lines.
  void Write(int32_t i, int32_t id);
  // Line i is gone. Nothing while not known, or outside the lines.
  void Erase(int32_t i);

  // The largest id among the lines; 0 without lines, or when every id is below 1.
  int32_t Highest() const;

 private:
  void Add(int32_t id);
  void Remove(int32_t id);

  std::vector<int32_t> ids_;         // per line
  std::map<int32_t, int32_t> uses_;  // id -> how many lines carry it
  bool known_ = false;
};
