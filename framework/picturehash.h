#pragma once
// The running checksum that tells a still picture from a changed one.

#include <cstdint>
#include <cstring>

// FNV-1a over 64-bit words, then the tail bytes.
inline uint64_t mixBytes(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    h = (h ^ w) * 0x100000001b3ull;
  }
  for (; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}

template <class T>
uint64_t mixOne(uint64_t h, const T& v) {
  return mixBytes(h, &v, sizeof v);
}
