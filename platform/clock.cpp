/*
 * Serves the clock in use through a replaceable pointer, at first a steady clock that ignores
 * changes of the system time; an installed clock remains the caller's.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace kt {

uint32_t RealClock::ticks() {
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void RealClock::sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

namespace {
RealClock realClock;
Clock* current = &realClock;
}  // namespace

Clock& clock() { return *current; }
void setClock(Clock* c) { current = c ? c : &realClock; }

}  // namespace kt
