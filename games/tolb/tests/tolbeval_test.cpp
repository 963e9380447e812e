#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "games/tolb/tests/tolbeval_fixture.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbrules.h"
#include "platform/userfiles.h"

namespace tolbtest {
namespace {

// ---- Rule files ---------------------------------------------------------------

class TolbRuleFiles : public TolbEvalTest {};

TEST_F(TolbRuleFiles, EntriesMatchByRankSuitAndTrumpSuit) {
  write("karten.txt",
        "free #header# with (8,1) lookalikes |data|\n"
        "#1(8,0)3# comment between entries #1(7,5)-4#\n"
        "#2(8,1)50# #1(6,2)5# #1(5,5)7#");
  struct Case { const char* cards; int trump; int expected; } cases[] = {
      {"CA H7", 0, 3},      // any Ace; suit 5 without a trump suit matches nothing
      {"CA DA", 0, 3},      // the any-suit entry counts once
      {"H10 S7", 3, -4},    // the Ten of the trump suit, negative weight
      {"H10 S7", 4, 0},
      {"SK DQ", 4, 5 + 7},  // entry numbered 2 is skipped
      {"C7", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    tolbClearRuleFileCache();
    EXPECT_EQ(ruleFileValue("karten.txt", hand(c.cards), c.trump, 2), c.expected);
  }
  EXPECT_EQ(ruleFileSlot(2).count, 4);
  EXPECT_TRUE(log.empty());
}

TEST_F(TolbRuleFiles, BrokenFilesAreRefusedOnceForTheBuiltInWeights) {
  std::string many = "|data|";
  for (int i = 0; i < 21; ++i) many += "#1(1,1)1#";
  const char* broken[] = {
      "no marker #1(8,0)3#", "|data|#1(9,1)3#", "|data|#1(8,6)3#", "|data|#1(8,1)128#",
      "|data|#1(8,1)x#",     "|data|#1(8,1)3",  "|data|#x#",
  };
  const int builtIn = [] {
    TRuleFileSlot s;
    std::string err;
    EXPECT_TRUE(parseRuleFile(builtInRuleFile("buben.txt"), s, err));
    return int(s.weight[0]);  // the Jack of clubs comes first
  }();
  std::vector<std::string> texts(std::begin(broken), std::end(broken));
  texts.push_back(many);
  kt::setUserFileLog(dir / "errors.txt");
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    write("buben.txt", text);
    log.clear();
    std::filesystem::remove(dir / "errors.txt");
    for (int round = 0; round < 2; ++round) {
      tolbClearRuleFileCache();
      EXPECT_EQ(ruleFileValue("buben.txt", hand("CJ"), 0, 1), builtIn);
    }
    // The refused copy is set aside with one line in the log.
    std::ifstream bad(dir / "buben.txt.bad", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(bad), {}), text);
    std::ifstream errors(dir / "errors.txt", std::ios::binary);
    const std::string line(std::istreambuf_iterator<char>(errors), {});
    EXPECT_NE(line.find("buben.txt: refused: "), std::string::npos) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
    TRuleFileSlot s;
    std::string err;
    EXPECT_FALSE(parseRuleFile(text, s, err));
    EXPECT_EQ(s.count, 0);
  }
  kt::setUserFileLog({});
  // One line per file for the whole run, however often it is read.
  EXPECT_LE(log.size(), 1u);
}

TEST_F(TolbRuleFiles, ARefusedUserCopyGivesWayToTheShippedFile) {
  std::filesystem::create_directories(dir / "shipped");
  std::ofstream(dir / "shipped" / "karten.txt") << "shipped|data|#1(8,0)6#";
  write("karten.txt", "|data|#1(8,1)x#");
  kt::setUserFileLog(dir / "errors.txt");
  tolbClearRuleFileCache();
  EXPECT_EQ(ruleFileValue("karten.txt", hand("CA"), 0, 2), 6);
  kt::setUserFileLog({});
  EXPECT_TRUE(std::filesystem::exists(dir / "karten.txt.bad"));
  std::ifstream copy(dir / "karten.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), "shipped|data|#1(8,0)6#");
  EXPECT_TRUE(log.empty());
}

TEST_F(TolbRuleFiles, MissingUserCopyComesFromTheShippedFileAndIsCached) {
  std::filesystem::remove(dir / "kartenf.txt");
  std::filesystem::create_directories(dir / "shipped");
  std::ofstream(dir / "shipped" / "kartenf.txt") << "shipped|data|#1(8,5)9#";
  EXPECT_EQ(ruleFileValue("kartenf.txt", hand("HA"), 3, 3), 9);
  EXPECT_TRUE(std::filesystem::exists(dir / "kartenf.txt"));
  // The slot is read once; a new evaluation round reads the file again.
  write("kartenf.txt", "changed|data|#1(8,5)1#");
  EXPECT_EQ(ruleFileValue("kartenf.txt", hand("HA"), 3, 3), 9);
  tolbResetRuleCache = tolbClearRuleFileCache;
  tolbInitTexts();
  EXPECT_EQ(ruleFileValue("kartenf.txt", hand("HA"), 3, 3), 1);
}

// Each deal's evaluation round reads a file again only when it changed.
TEST_F(TolbRuleFiles, EvaluationRoundsReadAFileAgainOnlyWhenItChanged) {
  tolbResetRuleCache = tolbRefreshRuleFileCache;
  write("kartenf.txt", "first|data|#1(8,5)4#");
  tolbInitTexts();
  EXPECT_EQ(ruleFileValue("kartenf.txt", hand("HA"), 3, 3), 4);
  const auto path = dir / "kartenf.txt";
  const auto when = std::filesystem::last_write_time(path);
  // Same size and time: the kept values stand.
  write("kartenf.txt", "other|data|#1(8,5)5#");
  std::filesystem::last_write_time(path, when);
  tolbInitTexts();
  EXPECT_EQ(ruleFileValue("kartenf.txt", hand("HA"), 3, 3), 4);
  // A change is seen at the next round.
  write("kartenf.txt", "changed|data|#1(8,5)12#");
  std::filesystem::last_write_time(path, when + std::chrono::seconds(5));
  tolbInitTexts();
  EXPECT_EQ(ruleFileValue("kartenf.txt", hand("HA"), 3, 3), 12);
}

// A file missing with no shipped copy to take its place is not looked for at
// every round; it is read as soon as it appears.
TEST_F(TolbRuleFiles, AFileMissingEverywhereIsLookedForAgainOnlyWhenItAppears) {
  tolbResetRuleCache = tolbRefreshRuleFileCache;
  int lookups = 0;
  tolbShippedRuleFile() = [&](const std::string& name) {
    ++lookups;
    return (dir / "nowhere" / name).string();
  };
  std::filesystem::remove(dir / "kartenf.txt");
  tolbInitTexts();
  const int32_t builtIn = ruleFileValue("kartenf.txt", hand("HA"), 3, 3);
  EXPECT_EQ(builtIn, 6 + 2);  // built in: the trump Ace and any Ace
  EXPECT_EQ(lookups, 1);
  for (int round = 0; round < 3; ++round) {
    tolbInitTexts();
    EXPECT_EQ(ruleFileValue("kartenf.txt", hand("HA"), 3, 3), builtIn);
  }
  EXPECT_EQ(lookups, 1);
  write("kartenf.txt", "mine|data|#1(8,5)9#");
  tolbInitTexts();
  EXPECT_EQ(ruleFileValue("kartenf.txt", hand("HA"), 3, 3), 9);
}

// Rounds dealt faster than the check interval (self-play) do not look at the
// files each time; the first round after the interval sees an edit, and a
// moved user folder is seen at once.
TEST_F(TolbRuleFiles, AnEditIsSeenOnceTheCheckIntervalHasPassed) {
  tolbResetRuleCache = tolbRefreshRuleFileCache;
  clockStep = 0;
  auto round = [] {
    tolbInitTexts();
    return ruleFileValue("kartenf.txt", hand("HA"), 3, 3);
  };
  EXPECT_EQ(round(), 6);
  write("kartenf.txt", "edited|data|#1(8,5)9#");
  clockMs += kRuleFileCheckInterval - 1;
  EXPECT_EQ(round(), 6);
  clockMs += 1;
  EXPECT_EQ(round(), 9);
  // Every further round within the interval keeps the weights it read.
  write("kartenf.txt", "again|data|#1(8,5)10#");
  EXPECT_EQ(round(), 9);

  const std::filesystem::path other = dir / "other";
  std::filesystem::create_directories(other);
  std::ofstream(other / "kartenf.txt", std::ios::binary) << "moved|data|#1(8,5)11#";
  tolbEnv().userDataDir = [other] { return other.string(); };
  EXPECT_EQ(round(), 11);
}

// A player who deletes the files gets the same computer players as shipped.
TEST_F(TolbRuleFiles, ShippedFilesAreValidAndEqualTheBuiltInWeights) {
  for (const char* name : {"buben.txt", "karten.txt", "kartenf.txt"}) {
    SCOPED_TRACE(name);
    TRuleFileSlot builtIn, shipped;
    std::string err;
    EXPECT_TRUE(parseRuleFile(builtInRuleFile(name), builtIn, err)) << err;
    std::ifstream in(savedShipped(name), std::ios::binary);
    ASSERT_TRUE(in) << savedShipped(name);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(parseRuleFile(text, shipped, err)) << err;
    ASSERT_GT(shipped.count, 0);
    ASSERT_EQ(shipped.count, builtIn.count);
    for (int i = 0; i < shipped.count; ++i) {
      EXPECT_EQ(shipped.rank[i], builtIn.rank[i]) << i;
      EXPECT_EQ(shipped.suit[i], builtIn.suit[i]) << i;
      EXPECT_EQ(shipped.weight[i], builtIn.weight[i]) << i;
    }
  }
}

// ---- Evaluation of a fixed deal ------------------------------------------------------

class TolbEvaluation : public TolbEvalTest {
 protected:
  // Seat 1 holds the two black jacks and a long club suit.
  static void dealClubs() {
    dealAll("CJ SJ CA C10 CK C9 SA S10 H7 D7", "HJ C8 C7 CQ S9 S8 HA H10 HK DA",
            "DJ SK SQ S7 HQ H9 H8 D10 DK DQ", "D9 D8");
  }
};

TEST_F(TolbEvaluation, FixedDealGivesTheHandCountedBlock) {
  dealClubs();
  tolbEvaluateAll();
  const TTolbEval e = evalOf(1);
  // Points of hand and widow 50; jacks (10 + 8) / 2; any Ace 3 + black Tens 4.
  EXPECT_EQ(e.evalAugen, 50);
  EXPECT_EQ(e.jackValue, 9);
  EXPECT_EQ(e.cardValue, 7);
  EXPECT_EQ(e.total, 6 * 9 + 2 * 7 + 50);
  // Clubs: weights 13 + 3 x (5 - 2); spades 12 + 3 - 3 - 5 (three spades behind);
  // hearts and diamonds 2 - 3 - 18; Grand round(9 x 0.66 + 7 x 0.22).
  EXPECT_EQ(gv(e, 1), 22);
  EXPECT_EQ(gv(e, 2), 7);
  EXPECT_EQ(gv(e, 3), -19);
  EXPECT_EQ(gv(e, 4), -19);
  EXPECT_EQ(gv(e, 11), 7);
  EXPECT_EQ(e.bestGame, 1);
  // With two (the black jacks), game three: 3 x 12; strength round(70.8 + 52.8).
  EXPECT_EQ(e.multiplierEstimate, 3);
  EXPECT_EQ(e.valueEstimate, 36);
  EXPECT_EQ(e.bidStrength, 124);
  EXPECT_EQ(e.bidLimit, 36);  // 36 - 115 + 124, lowered to the value
  EXPECT_EQ(e.handGame + e.announceSchneider + e.announceSchwarz + e.announceOuvert, 0);
  EXPECT_EQ(e.nullKind, 0);
  // The hands and the widow as dealt are kept.
  EXPECT_EQ(tolbState().dealtHands[0].anz, 10);
  EXPECT_TRUE(handhask(tolbState().dealtHands[0], card("CJ")));
  EXPECT_EQ(tolbState().dealtWidow.anz, 2);
  EXPECT_TRUE(handhask(tolbState().widowCards, card("D9")));
  EXPECT_TRUE(errors.empty());
}

TEST_F(TolbEvaluation, CharacterPercentageMovesStrengthAcrossTheBidThresholds) {
  // reizen scales the strength 124: 40 % -> 112 holds 18 only, 30 % -> 99
  // passes at once; reizenr counts instead when Ramsch follows all passing.
  struct Case { int reizen, reizenr; bool ramschIfNoBid; int strength, limit; } cases[] = {
      {50, 0, false, 124, 36}, {40, 0, false, 112, 19}, {30, 0, false, 99, 0},
      {40, 60, true, 136, 36}, {0, 40, true, 112, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reizen * 100 + c.reizenr);
    dealClubs();
    tolbSeatValue(1, tcReizen) = c.reizen;
    tolbSeatValue(1, tcReizenr) = c.reizenr;
    tolbOptions().bockRamschOn = tolbOptions().ramschIfNoBid = c.ramschIfNoBid;
    tolbEvaluateAll();
    EXPECT_EQ(evalOf(1).bidStrength, c.strength);
    EXPECT_EQ(evalOf(1).bidLimit, c.limit);
  }
}

// ---- Null -----------------------------------------------------------------------

TEST_F(TolbEvaluation, NullAnalysisCountsTheCardsAnOpponentCanForce) {
  play(tgNull);
  struct Case { const char* mine; const char* a; const char* b; int unsafe; const char* first; const char* second; } cases[] = {
      {"C7 C8 C9", "CJ CA CK", "", 0, "", ""},
      {"C7 CA", "C8 C9 CK", "", 1, "CA", ""},          // A can lead under the Ace twice
      {"CA", "C8", "", 0, "", ""},                      // a single club of A cannot force it
      {"S10 SJ", "S9 SQ", "S7 S8 SK", 2, "S10", "SJ"},  // the Null Ten sits below the Jack
      {"HA D9", "H7 H8", "D7 D8", 2, "HA", "D9"},
      {"H7", "", "", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mine);
    TCard first, second;
    EXPECT_EQ(nullAnalysis(hand(c.mine), hand(c.a), hand(c.b), first, second), c.unsafe);
    EXPECT_TRUE(sameCard(first, *c.first ? card(c.first) : TCard{}));
    EXPECT_TRUE(sameCard(second, *c.second ? card(c.second) : TCard{}));
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(TolbEvaluation, SureNullWithLowSuitsIsOuvertHand) {
  dealAll("C7 C8 C9 S7 S8 H7 H8 H9 D7 D8", "CJ SJ HJ DJ CA CK CQ C10 SA SK",
          "SQ S10 S9 HA HK HQ H10 DA DK DQ", "D10 D9");
  tolbEvaluateAll();
  const TTolbEval e = evalOf(1);
  EXPECT_EQ(e.bestGame, tgNull);
  EXPECT_EQ(e.nullRisk, 0);
  EXPECT_EQ(e.nullKind, 2);
  EXPECT_TRUE(e.announceOuvert);
  EXPECT_EQ(e.bidLimit, 59);
  EXPECT_EQ(tolbContract().orderType, tgNull);  // the last seat's Null analysis ran
}

TEST_F(TolbEvaluation, NullSafeOnlyWithTheWidowIsNullHandWithoutOuvert) {
  // With the widow's Seven of diamonds the Eight is safe; given to an opponent
  // it is not: one unsafe card in the hand alone.
  dealAll("C7 C8 C9 S7 S8 S9 H7 H8 H9 D8", "CJ SJ HJ DJ CA CK CQ C10 SA SK",
          "SQ S10 HA HK HQ D10 DA DK DQ D9", "D7 H10");
  tolbEvaluateAll();
  const TTolbEval e = evalOf(1);
  EXPECT_EQ(e.bestGame, tgNull);
  EXPECT_EQ(e.nullRisk, 1);
  EXPECT_TRUE(sameCard(e.nullCard1, card("D8")));
  EXPECT_EQ(e.nullKind, 1);
  EXPECT_FALSE(e.announceOuvert);
  EXPECT_EQ(e.bidLimit, 35);
}

TEST_F(TolbEvaluation, TwoUnsafeNullCardsBidTwentyThreeAndNameThem) {
  dealAll("C7 C8 CA S7 S8 H7 H8 HA D7 D8", "CJ SJ HJ DJ C9 CK CQ C10 SA SK",
          "SQ S10 S9 H9 HK HQ H10 DA DK DQ", "D10 D9");
  tolbEvaluateAll();
  const TTolbEval e = evalOf(1);
  EXPECT_EQ(e.bestGame, tgNull);
  EXPECT_EQ(e.nullRisk, 2);
  EXPECT_EQ(e.nullKind, 0);
  EXPECT_EQ(e.bidLimit, 23);
  EXPECT_TRUE(sameCard(e.nullCard1, card("CA")));
  EXPECT_TRUE(sameCard(e.nullCard2, card("HA")));
}

TEST_F(TolbEvaluation, StrongHandGetsNoNullAnalysis) {
  dealAll("C7 C8 C9 S7 S8 H7 H8 H9 D7 D8", "CJ SJ HJ DJ CA CK CQ C10 SA SK",
          "SQ S10 S9 HA HK HQ H10 DA DK DQ", "D10 D9");
  write("karten.txt", "sevens|data|#1(1,1)127##1(1,2)127#");  // the black Sevens lift it above 110
  tolbEvaluateAll();
  EXPECT_GE(evalOf(1).bidStrength, 110);
  EXPECT_NE(evalOf(1).bestGame, tgNull);
  EXPECT_EQ(evalOf(1).nullKind, 0);
}

}  // namespace
}  // namespace tolbtest
