/*
 * Charges milliseconds to numbered sections: mark stores a section's begin tick, add puts the time
 * since that mark on the section's total, and report shows each total as a share of the time since
 * start. The caller supplies all ticks, so they must come from the same clock.
 */
#include "framework/fxltimer.h"

#include <cmath>
#include <stdexcept>

namespace {
size_t sectionIndex(int32_t section) {
  if (section < 0 || section > TFXLTimer::kMaxSections)
    throw std::out_of_range("stopwatch section out of range");
  return static_cast<size_t>(section);
}
}  // namespace

void TFXLTimer::start(int32_t count, uint32_t now) {
  if (count < 0 || count > kMaxSections) throw std::out_of_range("stopwatch section count");
  startTick = now;
  marks[0] = now;
  sectionCount = count;
  for (int32_t n = 1; n <= count; ++n) totals[static_cast<size_t>(n)] = 0;
}

void TFXLTimer::mark(int32_t section, uint32_t now) { marks[sectionIndex(section)] = now; }

void TFXLTimer::add(int32_t section, uint32_t now) {
  const size_t i = sectionIndex(section);
  // Unsigned subtraction stays right when the tick counter wraps: a mark at 0xFFFFFFF0 and now at
  // 0x10 give 32.
  const uint32_t d = now - marks[i];
  if (d >= 1) totals[i] += d;
}

std::string TFXLTimer::report(uint32_t now) const {
  const uint32_t elapsed = now - startTick;
  std::string text = "Zeit gesamt: " + std::to_string(elapsed) + " ms";
  for (int32_t n = 1; n <= sectionCount; ++n) {
    const size_t i = static_cast<size_t>(n);
    const double share = elapsed > 0 ? static_cast<double>(totals[i]) / elapsed : 0.0;
    text += "\n\rNr. " + std::to_string(n) + " " + names[i] + ": " +
            std::to_string(static_cast<long>(std::nearbyint(share * 100))) + " %";
  }
  return text;
}
