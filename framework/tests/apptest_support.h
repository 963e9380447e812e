#pragma once
#include <gtest/gtest.h>
// A headless application for the framework's tests: virtual clock, null
// platform, stand-in scene and shell, and a handler that records events.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/fxlapp.h"
#include "platform/clock.h"
#include "platform/platform.h"

struct RecordedEvent {
  int32_t x, y;
  bool operator==(const RecordedEvent&) const = default;
};
inline void PrintTo(const RecordedEvent& e, std::ostream* os) { *os << "(" << e.x << "," << e.y << ")"; }

// Points the user data folder at a fresh temporary folder for one test.
class TempUserData {
 public:
  TempUserData();
  ~TempUserData();
  std::filesystem::path dir() const;

 private:
  std::filesystem::path root_;
  std::string oldXdg_;
  bool hadXdg_ = false;
};

class HeadlessApp {
 public:
  explicit HeadlessApp(uint32_t frameMs = 16);
  ~HeadlessApp();

  // The events of one kind that were raised, and all of them in order.
  int count(int32_t x) const;
  std::vector<RecordedEvent> events;
  // The events without the pointer's over and out notices, which every
  // frame's pointer poll raises for the dialogs under the pointer.
  std::vector<RecordedEvent> withoutPointerNotices() const;
  // Runs the start-up only (up to evInit) without the benchmark.
  void startWithoutTest();

  TempUserData user;
  kt::VirtualClock clock{100000};
  kt::NullPlatform platform;
  TStandInTableScene scene;
  TStandInShell shell;
  TFXLApplication app;
};
