#pragma once
// A Tolb table whose rule files lie in a scratch user folder with small,
// hand-countable weights, and helpers that deal a whole fixed deal.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/cards.h"
#include "games/tolb/tests/tolbfixture.h"
#include "games/tolb/tolbeval.h"
#include "games/tolb/tolbhooks.h"
#include "games/tolb/tolbrulefiles.h"

namespace tolbtest {

class TolbEvalTest : public TolbTest {
 protected:
  void SetUp() override {
    TolbTest::SetUp();
    dir = std::filesystem::temp_directory_path() /
          ("kt_tolbeval_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    tolbEnv().userDataDir = [this] { return dir.string(); };
    tolbEnv().logLine = [this](const std::string& t) { log.push_back(t); };
    savedShipped = tolbShippedRuleFile();
    tolbShippedRuleFile() = [this](const std::string& name) { return (dir / "shipped" / name).string(); };
    // Each evaluation round comes a full check interval after the last, as a
    // player's deals do; tests of the interval itself set clockStep to 0.
    savedClock = tolbRuleFileClock();
    tolbRuleFileClock() = [this] { return clockMs += clockStep; };
    // Jacks 10/8/6/4; any Ace 3 and the black Tens 2; for the trump suit its
    // Ace 6, Ten 4, Nine 1 and the Jack of clubs 2.
    write("buben.txt", "jacks|data|#1(4,1)10##1(4,2)8##1(4,3)6##1(4,4)4#");
    write("karten.txt", "cards|data|#1(8,0)3##1(7,1)2##1(7,2)2#");
    write("kartenf.txt", "trumps|data|#1(8,5)6##1(7,5)4##1(4,1)2##1(3,5)1#");
    tolbClearRuleFileCache();
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    tolbShippedRuleFile() = savedShipped;
    tolbRuleFileClock() = savedClock;
    tolbClearRuleFileCache();
    TolbTest::TearDown();
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  // Three hands and the widow (pile 11).
  static void dealAll(const char* s1, const char* s2, const char* s3, const char* widow) {
    deal(1, s1);
    deal(2, s2);
    deal(3, s3);
    TSpieler& w = pileAt(kTolbWidowPile);
    w.hand = hand(widow);
    handtopile(w);
    piletohand(w);
    for (int s = 1; s <= 3; ++s) pileAt(s).role = s;
  }
  static TTolbEval evalOf(int seat) { return tolbEvalOf(pileAt(seat).hand); }
  static int gv(const TTolbEval& e, int type) { return e.gameValue[type - 1]; }

  std::filesystem::path dir;
  std::function<std::string(const std::string&)> savedShipped;
  std::function<int64_t()> savedClock;
  int64_t clockMs = 0;
  int64_t clockStep = kRuleFileCheckInterval;
  std::vector<std::string> log;
};

}  // namespace tolbtest
