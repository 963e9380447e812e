#pragma once
// Fixed-capacity text inside records: a length byte and up to N characters
// (cp1252). The bytes behind the text stay zero so saved files are reproducible.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#pragma pack(push, 1)
template <int N>
struct TPString {
  static_assert(N >= 1 && N <= 255);
  uint8_t len = 0;
  char s[N] = {};

  void set(std::string_view text) {
    const size_t n = std::min<size_t>(text.size(), N);
    std::memset(s, 0, N);
    std::memcpy(s, text.data(), n);
    len = static_cast<uint8_t>(n);
  }
  // A corrupt length byte never reads past the field.
  std::string str() const { return std::string(s, std::min<int>(len, N)); }
  bool empty() const { return len == 0; }
  TPString& operator=(std::string_view text) {
    set(text);
    return *this;
  }
};
#pragma pack(pop)

static_assert(sizeof(TPString<80>) == 81 && sizeof(TPString<255>) == 256);
