// The real executable in a window under Xvfb, driven by real X input from
// xdotool: a click on a check box of the graphics dialog, typing into an edit
// field, the mouse wheel over a list. The program reports the element states
// (--show-dialog); the screen is read back with Xlib to see the drawing follow.
// Each test runs its own X server, so the other window tests of a parallel
// run can neither cover the window nor take its pointer and keyboard; every
// step waits for the state it caused, with a time limit, not for a fixed time.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "testsupport/xsession.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::readFile;
using e2e::waitUntil;

struct Rect {
  int x, y, w, h;  // screen units
};

class DialogInput : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = e2e::missingTools(); !missing.empty()) GTEST_SKIP() << missing;
    ASSERT_TRUE(server.ok()) << "Xvfb named no display";
  }

  // Starts the program windowed with a dialog open; waits for its first report.
  void start(const std::string& dialog) {
    out = home.path() / "out.txt";
    ASSERT_TRUE(program.start({"/2", "--edition", "tolb", "--show-dialog", dialog}, {}, out, home.path() / "err.txt"));
    ASSERT_TRUE(program.waitForOutput("element ", 90s)) << readFile(home.path() / "err.txt");
    ASSERT_TRUE(program.findWindow());
    readReport();
    ASSERT_GT(width, 0);
  }

  bool waitFor(const std::string& text, std::chrono::milliseconds limit, size_t from = 0) {
    return program.waitForOutput(text, limit, from);
  }
  // Frames drawn after now: waits for n more "frame" lines.
  void waitFrames(int n) {
    const std::string s = readFile(out);
    size_t pos = s.size();
    for (int i = 0; i < n; ++i) {
      ASSERT_TRUE(waitFor("frame\n", 10s, pos));
      pos = readFile(out).find("frame\n", pos) + 6;
    }
  }

  void readReport() {
    std::istringstream in(readFile(out));
    for (std::string line; std::getline(in, line);) {
      std::istringstream l(line);
      std::string word;
      l >> word;
      if (word == "window") l >> width >> height;
      if (word == "element") {
        int d, e, kind;
        Rect r;
        l >> d >> e >> kind >> r.x >> r.y >> r.w >> r.h;
        dialog = d;
        elements[e] = r;
      }
    }
  }
  // The last reported state line of an element.
  std::string state(int e) {
    std::istringstream in(readFile(out));
    std::string last;
    const std::string prefix = "state " + std::to_string(dialog) + " " + std::to_string(e) + " ";
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) last = line.substr(prefix.size());
    return last;
  }

  int px(double x) const { return int(x * width / 807.0); }
  int py(double y) const { return int(y * height / 607.0); }
  // Ours is the only window on its server; it is still raised and given the
  // keyboard before every action, as a user's click would.
  void pointerTo(double x, double y) {
    program.focus();
    server.xdotool("mousemove --window " + program.window + " " + std::to_string(px(x)) + " " + std::to_string(py(y)));
  }
  kt::Image grab(const Rect& r) { return program.grab(px(r.x), py(r.y), std::max(1, px(r.w)), std::max(1, py(r.h))); }
  std::string xrun(const std::string& cmd) { return server.run(cmd); }

  e2e::TempFolder home{"kt-e2e"};
  e2e::XServer server;
  e2e::Program program{server, home.path()};
  fs::path out;
  int width = 0, height = 0, dialog = 0;
  std::map<int, Rect> elements;
};

TEST_F(DialogInput, ClickOnACheckBoxChecksItOnTheNextFrame) {
  start("graphics");
  const int fullScreenBox = 6;  // "Vollbild"
  ASSERT_TRUE(elements.count(fullScreenBox));
  ASSERT_NE(state(fullScreenBox).find("checked 0"), std::string::npos) << state(fullScreenBox);
  const Rect e = elements[fullScreenBox];
  const Rect box{e.x + 2, e.y, 26, 24};
  const kt::Image before = grab(box);
  // The pointer comes to rest on the box (a frame sees it there) before the click.
  pointerTo(e.x + 15, e.y + 11);
  waitFrames(2);
  xrun("xdotool click 1");
  const std::string checked = "state " + std::to_string(dialog) + " 6 checked 1";
  ASSERT_TRUE(waitFor(checked, 10s)) << readFile(out).substr(0, 4000);
  waitFrames(2);
  EXPECT_GT(e2e::changedPixels(before, grab(box)), 15);
}

TEST_F(DialogInput, TypingShowsTheTextAndTheWheelScrollsTheList) {
  start("sample");
  const int list = 2, edit = 6;  // the list's arrows and bar come between
  ASSERT_TRUE(elements.count(list) && elements.count(edit));
  // A click makes the edit field active; typing shows the text.
  const Rect ed = elements[edit];
  const kt::Image empty = grab(ed);
  pointerTo(ed.x + 20, ed.y + ed.h / 2.0);
  waitFrames(2);
  xrun("xdotool click 1");
  ASSERT_TRUE(waitUntil([&] { return state(edit).find("active 1") != std::string::npos; }, 10s)) << state(edit);
  xrun("xdotool type --delay 40 Anna");
  ASSERT_TRUE(waitFor("caption Anna", 10s)) << state(edit);
  waitFrames(2);
  EXPECT_GT(e2e::changedPixels(empty, grab(ed)), 30);
  // The wheel over the list moves its first row down.
  const Rect li = elements[list];
  const Rect rows{li.x, li.y, li.w - 40, li.h};
  ASSERT_NE(state(list).find("top 0"), std::string::npos) << state(list);
  const kt::Image top = grab(rows);
  pointerTo(li.x + li.w / 2.0, li.y + li.h / 2.0);
  waitFrames(2);
  xrun("xdotool click 5");
  ASSERT_TRUE(waitUntil([&] { return state(list).find("top 0") == std::string::npos; }, 10s)) << state(list);
  waitFrames(2);
  EXPECT_GT(e2e::changedPixels(top, grab(rows)), 30);
}

}  // namespace
