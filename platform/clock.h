#pragma once
// The program's one clock. Game timing (pace, bubbles, move timers) reads it;
// the window uses real time, headless runs a virtual clock that advances per frame.
// Tick arithmetic is uint32 milliseconds and wraps, as the tick count it replaces.
#include <cstdint>

namespace kt {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t ticks() = 0;          // milliseconds since an arbitrary start
  virtual void sleep(uint32_t ms) = 0;   // real clock: sleeps; virtual: advances
};

class RealClock final : public Clock {
 public:
  uint32_t ticks() override;
  void sleep(uint32_t ms) override;
};

class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(uint32_t start = 0) : now_(start) {}
  uint32_t ticks() override { return now_; }
  void sleep(uint32_t ms) override { now_ += ms; }
  void advance(uint32_t ms) { now_ += ms; }
  void set(uint32_t t) { now_ = t; }

 private:
  uint32_t now_;
};

// The clock in use; defaults to the real clock. Tests install a VirtualClock.
Clock& clock();
void setClock(Clock* c);  // nullptr restores the real clock

inline uint32_t getTickCount() { return clock().ticks(); }
// Milliseconds from `then` to `now` on the wrapping 32-bit clock (stored
// ticks may be signed): exact across the wrap, negative when `then` is later.
inline int32_t tickDiff(int64_t now, int64_t then) {
  return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(then));
}
inline void sleepMs(uint32_t ms) { clock().sleep(ms); }

}  // namespace kt
