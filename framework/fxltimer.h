#pragma once
// Profiling stopwatch: milliseconds spent in numbered sections of code since
// a start point, reported as shares of the elapsed time.
#include <array>
#include <cstdint>
#include <string>

struct TFXLTimer {
  static constexpr int32_t kMaxSections = 20;
  uint32_t startTick = 0;
  std::array<uint32_t, kMaxSections + 1> marks{};   // 0..20; 0 is the start slot
  std::array<uint32_t, kMaxSections + 1> totals{};  // sections 1..20 used
  int32_t sectionCount = 0;
  std::array<std::string, kMaxSections + 1> names;  // nothing fills them

  void start(int32_t count, uint32_t now);  // count above 20: std::out_of_range
  void mark(int32_t section, uint32_t now);
  void add(int32_t section, uint32_t now);
  // "Zeit gesamt: N ms" and one line per section. An elapsed time of 0 shows
  // every share as 0 % instead of dividing by it.
  std::string report(uint32_t now) const;
};
