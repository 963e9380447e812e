// An evening of Tolb in the real window under Xvfb, by real X input only:
// deal after deal played with the pointer, and between deals the game menu
// and its settings opened and closed. The program's resident memory is
// printed every minute; after the first deal it must stay flat. Runs for
// KT_SOAK_MINUTES minutes (20 when unset).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/tests/walkwindow.h"

namespace {

using namespace std::chrono_literals;
using namespace walk;
using Clock = std::chrono::steady_clock;

// Resident memory of a process in kB; 0 when it cannot be read.
long residentKb(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

class MemorySoak : public WalkWindow {
 protected:
  MemorySoak() : WalkWindow("soak_") {}

  static bool ready(const Report& r) { return r.top() == "message" || r.top() == "scoreList" || asked(r); }

  void sample(const char* when) {
    const long kb = residentKb(program.pid);
    const double minutes = std::chrono::duration<double>(Clock::now() - started_).count() / 60;
    std::printf("[soak] %5.1f min  %7.1f MB  %s (deals %d, cards %d)\n", minutes, kb / 1024.0, when, deals_, cards_);
    std::fflush(stdout);
    samples_.push_back(kb);
    lastSample_ = Clock::now();
  }
  void sampleEveryMinute() {
    if (Clock::now() - lastSample_ >= 60s) sample("");
  }

  // Plays until the score list of the deal shows.
  void playDeal() {
    for (int guard = 0; guard < 200; ++guard) {
      pointAway();
      ASSERT_FALSE(HasFatalFailure());
      ASSERT_TRUE(until(ready, 240s)) << "nothing to do for the local player\n" << tail();
      sampleEveryMinute();
      const Report r = report();
      if (r.top() == "scoreList") break;
      if (r.top() == "message") {
        click("message", messageButton(r));
        ASSERT_TRUE(until([](const Report& n) { return n.top() != "message"; }, 30s)) << tail();
        continue;
      }
      Turn turn = kAnswered;
      takeTurn(turn);
      ASSERT_FALSE(HasFatalFailure());
      if (turn == kCardPlayed) ++cards_;
    }
    ASSERT_TRUE(topIs("scoreList")) << tail();
    ++deals_;
  }

  // Escape: the game menu; its settings opened and left; back to the game.
  void visitMenus() {
    key("Escape");
    ASSERT_TRUE(topIs("gameMenu")) << tail();
    click("gameMenu", "Einstellungen");
    ASSERT_TRUE(until([](const Report& r) { return r.top() != "gameMenu" && !r.top().empty(); }, 20s)) << tail();
    const std::string settings = report().top();
    if (deals_ == 1) shot("settings");
    click(settings, "Zur");
    ASSERT_TRUE(topIs("gameMenu")) << tail();
    click("gameMenu", "Zur");
    ASSERT_TRUE(until([](const Report& r) { return r.top() != "gameMenu"; }, 20s)) << tail();
  }

  Clock::time_point started_ = Clock::now(), lastSample_ = Clock::now();
  std::vector<long> samples_;
  int deals_ = 0, cards_ = 0;
};

TEST_F(MemorySoak, DealAfterDealKeepsTheMemoryOfTheFirst) {
  const char* minutesText = std::getenv("KT_SOAK_MINUTES");
  const double minutes = minutesText ? std::atof(minutesText) : 20.0;
  start("soak", {"--edition", "tolb"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(topIs("startMenu", 60s)) << e2e::readFile(err);
  hurryTheTable();
  ASSERT_FALSE(HasFatalFailure());
  started_ = Clock::now();
  sample("start menu");

  click("startMenu", "Neues Spiel");
  ASSERT_TRUE(topIs("gameMode"));
  click("gameMode", "Einzelspiel");
  ASSERT_TRUE(topIs("tolbOptions"));
  click("tolbOptions", "Starten");
  ASSERT_TRUE(until([](const Report& r) { return r.value(kPlayState) == 1; }, 30s)) << tail();
  playDeal();
  ASSERT_FALSE(HasFatalFailure());
  shot("first_deal");
  sample("first deal played");
  const long afterFirst = samples_.back();

  const auto end = started_ + std::chrono::duration<double, std::ratio<60>>(minutes);
  while (Clock::now() < end) {
    click("scoreList", "Weiter");
    ASSERT_TRUE(until([](const Report& r) { return r.top() != "scoreList" && r.value(kPlayState) == 1; }, 30s))
        << tail();
    ASSERT_TRUE(until(ready, 240s)) << tail();
    if (report().top() != "scoreList") {
      visitMenus();
      ASSERT_FALSE(HasFatalFailure());
    }
    playDeal();
    ASSERT_FALSE(HasFatalFailure());
  }
  shot("last_deal");
  sample("end");
  ASSERT_GE(deals_, 3) << "too few deals to tell";

  // Allocators keep a little slack; what grows with every deal shows as more.
  long highest = afterFirst;
  for (long kb : samples_) highest = std::max(highest, kb);
  EXPECT_LT(highest - afterFirst, 12 * 1024) << "resident memory grew from " << afterFirst / 1024 << " MB to "
                                            << highest / 1024 << " MB over " << deals_ << " deals";
  program.stop();
}

}  // namespace
