// The real program on an X server of its own (Xvfb, so no other window test
// shares its pointer): a Tolb game in which the computer answers for the human
// until a card is asked for. The real pointer, moved with xdotool over the
// fifth hand card, lifts it in the next frames (the program reports the lift
// and the picture changes there); a real click plays it (the game accepts the
// play decision for that slot). The window is kept as
// screenshots/tablepick_hover.png.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/screenshot.h"
#include "testsupport/xsession.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::readFile;

bool waitFor(std::chrono::seconds limit, const std::function<bool()>& done) {
  return e2e::waitUntil(done, limit, 50ms);
}

// An integer field "name=value" of the first line holding `tag`.
std::optional<int> field(const std::string& text, const std::string& tag, const std::string& name) {
  const size_t at = text.find(tag);
  if (at == std::string::npos) return std::nullopt;
  const std::string line = text.substr(at, text.find('\n', at) - at);
  const size_t f = line.find(" " + name + "=");
  if (f == std::string::npos) return std::nullopt;
  return std::atoi(line.c_str() + f + name.size() + 2);
}

class TablePickE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::missingTools().empty()) GTEST_SKIP() << "Xvfb or xdotool missing";
    ASSERT_TRUE(server.ok()) << "Xvfb named no display";
  }

  e2e::TempFolder home{"kt-pick-e2e"};
  e2e::XServer server;
  e2e::Program program{server, home.path()};
};

TEST_F(TablePickE2e, PointerOverTheFifthCardLiftsItAndAClickPlaysIt) {
  const fs::path out = home.path() / "out.txt";
  ASSERT_TRUE(program.start({"--edition", "tolb"}, {"KARTENTISCH_START=tolb-play"}, out));

  // The computer bids for the human; the first card asked for is reported.
  ASSERT_TRUE(waitFor(120s, [&] { return readFile(out).find("kt-start card-asked") != std::string::npos; }))
      << readFile(out).substr(0, 2000);
  const std::string report = readFile(out);
  const int x = field(report, "card-asked", "x").value_or(-1), y = field(report, "card-asked", "y").value_or(-1);
  const int slot = field(report, "card-asked", "slot").value_or(0);
  const bool legal = field(report, "card-asked", "legal").value_or(0) == 1;
  ASSERT_EQ(slot, 5);
  ASSERT_GE(x, 0) << "the fifth card is not visible";

  // The window: raised and focused, its place on the screen.
  ASSERT_TRUE(program.findWindow());
  program.focus();
  const int left = program.left, top = program.top;

  // Away from the hand first, so the move onto the card is a change.
  server.xdotool("mousemove --sync " + std::to_string(left + 5) + " " + std::to_string(top + 5));
  std::this_thread::sleep_for(300ms);
  const kt::Image before = server.grab();
  server.xdotool("mousemove --sync " + std::to_string(left + x) + " " + std::to_string(top + y));
  EXPECT_TRUE(waitFor(15s, [&] { return readFile(out).find("kt-start lift slot=5") != std::string::npos; }))
      << readFile(out).substr(report.size());
  // The card rises on the next frames: the picture changes around it.
  kt::Image after;
  const bool moved = waitFor(10s, [&] {
    after = server.grab();
    return e2e::changedPixels(before, after, left + x - 30, top + y - 60, left + x + 30, top + y + 10) > 100;
  });
  if (after.width > 0) kt::writePng(kt::screenshotDir() / "tablepick_hover.png", after);
  EXPECT_TRUE(moved);

  // A click plays it: the game accepts the play decision for slot 5
  // (a legal card plainly, an illegal one marked as refused with 19).
  server.xdotool("click 1");
  const std::string expected = legal ? "decision kind=0 a=0 b=5" : "decision kind=0 a=19 b=5";
  EXPECT_TRUE(waitFor(15s, [&] { return readFile(out).find(expected) != std::string::npos; }))
      << readFile(out).substr(report.size());
}

// The frame number of the first line from `from` on that holds `tag`; -1 when none.
int frameOf(const std::string& text, const std::string& tag, size_t from = 0) {
  const size_t at = text.find(tag, from);
  if (at == std::string::npos) return -1;
  return field(text.substr(at), tag, "frame").value_or(-1);
}

// The frame of the last "woken" line before `before`; -1 when none.
int lastWokenBefore(const std::string& text, size_t before) {
  const size_t at = text.rfind("kt-start woken", before);
  return at == std::string::npos ? -1 : frameOf(text, "kt-start woken", at);
}

// A table left alone with the pointer off its cards soon rests between
// frames. Real input ends the rest at once: the card under the pointer is
// lifted, and a click on it plays it, within a few frames of the input.
TEST_F(TablePickE2e, ARestingTableLiftsAndPlaysTheCardWithinAFewFramesOfTheInput) {
  // A first start runs the graphics test, and on a busy machine its check for
  // slow drawing leaves a notice over the table: that start ends after a frame.
  ASSERT_TRUE(program.start({"--frames", "1"}, {}, home.path() / "first.txt"));
  ASSERT_EQ(program.ended(120s), 0) << program.output();
  const fs::path out = home.path() / "out.txt";
  ASSERT_TRUE(program.start({"--edition", "tolb"}, {"KARTENTISCH_START=tolb-play"}, out));
  // The deal and the bidding take minutes on a slow machine shared with others.
  ASSERT_TRUE(waitFor(300s, [&] { return readFile(out).find("kt-start card-asked") != std::string::npos; }))
      << readFile(out).substr(0, 2000);
  const std::string asked = readFile(out);
  const int x = field(asked, "card-asked", "x").value_or(-1), y = field(asked, "card-asked", "y").value_or(-1);
  const bool legal = field(asked, "card-asked", "legal").value_or(0) == 1;
  ASSERT_GE(x, 0) << "the fifth card is not visible";
  ASSERT_TRUE(program.findWindow());
  program.focus();
  const int left = program.left, top = program.top;

  // Each input comes once the window rests after the one before; the
  // reaction is counted from the frame whose rest the input ended. A pick
  // runs at least every fourth frame.
  constexpr int kFrames = 5;
  const auto restThen = [&](const std::string& input, const std::string& reaction) {
    const size_t mark = readFile(out).size();
    ASSERT_TRUE(waitFor(60s, [&] { return readFile(out).find("kt-start resting", mark) != std::string::npos; }))
        << "the window never rested before \"" << input << "\"\n" << readFile(out).substr(mark);
    const size_t rested = readFile(out).size();
    server.xdotool(input);
    ASSERT_TRUE(waitFor(15s, [&] { return readFile(out).find(reaction, rested) != std::string::npos; }))
        << "no \"" << reaction << "\" after \"" << input << "\"\n" << readFile(out).substr(rested);
    const std::string text = readFile(out);
    const size_t at = text.find(reaction, rested);
    const int woken = lastWokenBefore(text, at), reacted = frameOf(text, reaction, at);
    EXPECT_GE(woken, frameOf(text, "kt-start resting", mark)) << "the input did not end the rest\n"
                                                              << text.substr(mark);
    EXPECT_LE(reacted - woken, kFrames) << text.substr(mark);
  };
  server.xdotool("mousemove --sync " + std::to_string(left + 5) + " " + std::to_string(top + 5));
  restThen("mousemove --sync " + std::to_string(left + x) + " " + std::to_string(top + y), "kt-start lift slot=5");
  // A lifted card sways while the pointer stays on it: the table rests again
  // once the pointer is off the hand, and the move back with the click ends it.
  server.xdotool("mousemove --sync " + std::to_string(left + 5) + " " + std::to_string(top + 5));
  restThen("mousemove --sync " + std::to_string(left + x) + " " + std::to_string(top + y) + " click 1",
           legal ? "decision kind=0 a=0 b=5" : "decision kind=0 a=19 b=5");
}

}  // namespace
