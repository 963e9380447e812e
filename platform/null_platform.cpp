/*
 * Simulates a window in plain member state, so a run needs no display: events leave in the order
 * they were queued, and size and mode changes are just remembered.
 */
#include "platform/clock.h"
#include "platform/platform.h"

namespace kt {

NullPlatform::NullPlatform(VirtualClock* clock, uint32_t frameMs)
    : clock_(clock), frameMs_(frameMs) {}

bool NullPlatform::createWindow(const std::string&, int width, int height) {
  open_ = true;
  width_ = width;
  height_ = height;
  return true;
}

bool NullPlatform::pollEvent(PlatformEvent& e) {
  if (events_.empty()) return false;
  e = events_.front();
  events_.pop_front();
  return true;
}

void NullPlatform::swapBuffers() {
  // Counted even without a clock. At 16 ms a frame, 60 swaps advance the time by 960 ms.
  ++swaps_;
  if (clock_) clock_->advance(frameMs_);
}

bool NullPlatform::enumDisplayMode(int index, DisplayMode& mode) {
  if (index < 0 || static_cast<size_t>(index) >= modes_.size()) return false;
  mode = modes_[static_cast<size_t>(index)];
  return true;
}

bool NullPlatform::enterFullscreen(const DisplayMode& mode) {
  fullscreen_ = true;
  width_ = mode.width;
  height_ = mode.height;
  return true;
}

int NullPlatform::systemMessageBox(const std::string& caption, const std::string& text,
                                   SystemBoxKind) {
  // Recorded as "caption|text"; the preset answer returns at once.
  boxes_.push_back(caption + "|" + text);
  return boxAnswer_;
}

}  // namespace kt
