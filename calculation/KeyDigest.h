// FNV-1a over the bytes of key values, added in a fixed order: what the line merging and the packet
// tree find equal keys by. A plain value; equal digests only name candidates, which their users then
// compare exactly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/VconString.h"

class KeyDigest {
 public:
  KeyDigest& Add(const void* bytes, size_t count) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (size_t k = 0; k < count; ++k) value_ = (value_ ^ p[k]) * 0x100000001b3ULL;
    return *this;
  }
  KeyDigest& Add(int64_t number) { return Add(&number, sizeof number); }
  // The text's length, then its characters.
  KeyDigest& Add(const Vcon::WString& text) {
    Add(int64_t(text.size()));
    return Add(text.data(), text.size() * sizeof(text[0]));
  }
  uint64_t Value() const { return value_; }

 private:
  uint64_t value_ = 0xcbf29ce484222325ULL;
};
