// What a price list print drew, as the application tests read it: its texts and pictures, each with its
// page (from 1); a text keeps the font it was drawn in. Device pixels throughout.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "calculation/iPriceListPrintRecorder.h"

namespace apptest {

class PrintLog : public iPriceListPrintRecorder {
 public:
  struct Printed {
    int32_t page;
    Vcon::WString text;
    plat::RECT r;
    uint32_t flags;
    int32_t height;
    bool bold;
  };
  void Font(const char*, int32_t height, bool bold) override { font_ = {height, bold}; }
  void Text(const Vcon::WString& text, const plat::RECT& r, uint32_t flags) override {
    if (!text.empty()) texts.push_back({page, text, r, flags, font_.first, font_.second});
  }
  void Rule(int32_t, int32_t, int32_t, int32_t) override {}
  void Frame(const plat::RECT&) override {}
  void Ellipse(const plat::RECT&, const ppRGBColor&) override {}
  void Square(const plat::RECT&, const ppRGBColor&) override {}
  void Picture(const plat::RECT& r) override { pictures.emplace_back(page, r); }
  void PageBreak() override { ++page; }

  int32_t page = 1;
  std::vector<Printed> texts;
  std::vector<std::pair<int32_t, plat::RECT>> pictures;

 private:
  std::pair<int32_t, bool> font_{0, false};
};

}  // namespace apptest
