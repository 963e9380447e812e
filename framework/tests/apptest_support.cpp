/*
 * Gives a test a throwaway user data folder and an application that runs on a virtual clock. The
 * folder is set through XDG_DATA_HOME before the application member is constructed and removed
 * after it is destroyed, because members are built in declaration order and destroyed in reverse.
 * Events the application raises go into one list, which the counting helpers read.
 */
#include "apptest_support.h"

#include <unistd.h>

TempUserData::TempUserData() {
  char tmpl[] = "/tmp/kt-user-XXXXXX";
  root_ = mkdtemp(tmpl);
  if (const char* old = std::getenv("XDG_DATA_HOME")) {
    hadXdg_ = true;
    oldXdg_ = old;
  }
  setenv("XDG_DATA_HOME", root_.c_str(), 1);
  std::filesystem::create_directories(dir());
}

TempUserData::~TempUserData() {
  if (hadXdg_)
    setenv("XDG_DATA_HOME", oldXdg_.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

std::filesystem::path TempUserData::dir() const { return root_ / "kartentisch"; }

namespace {
// Hands its argument back so that the clock can be installed inside the initializer list, before
// platform and app are constructed.
kt::VirtualClock* installClock(kt::VirtualClock* c) {
  kt::setClock(c);
  return c;
}
}  // namespace

HeadlessApp::HeadlessApp(uint32_t frameMs)
    : platform(installClock(&clock), frameMs), app(&platform, &scene, &shell) {
  app.eventHandler = [this](const TFXLEvent& e, uint8_t&) {
    EXPECT_EQ(e.shift, 56);
    EXPECT_EQ(e.sender, nullptr);
    events.push_back({e.x, e.y});
  };
}

HeadlessApp::~HeadlessApp() {
  app.shutdown();
  kt::setClock(nullptr);
}

int HeadlessApp::count(int32_t x) const {
  int n = 0;
  for (const RecordedEvent& e : events) n += e.x == x;
  return n;
}

std::vector<RecordedEvent> HeadlessApp::withoutPointerNotices() const {
  std::vector<RecordedEvent> out;
  for (const RecordedEvent& e : events)
    if (e.x != evElementOver && e.x != evElementOut) out.push_back(e);
  return out;
}

void HeadlessApp::startWithoutTest() {
  app.folderCaption = "second";
  ASSERT_TRUE(app.startup());
  events.clear();
}
