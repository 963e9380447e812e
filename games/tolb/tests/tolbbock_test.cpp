/*
 * Checks how the result of a finished game earns extra Bock and Ramsch rounds. Each test sets the
 * options and a game result, then runs the trigger check, which extends a list of B and R markers
 * and builds a notice with a line for what was earned. Options, result and marker list are shared
 * state, so cases that loop must clear the list themselves. The last test covers the other end,
 * where starting a new game takes a marker off the front.
 */
#include <gtest/gtest.h>

#include "games/tolb/tests/tolbfixture.h"
#include "games/tolb/tolbbock.h"
#include "platform/text.h"

namespace tolbtest {
namespace {

// Base position for the tests: two Bock rounds give one B marker and one Ramsch round gives no R,
// so a single trigger that fires leaves exactly "B" in the list.
class TolbBock : public TolbTest {
 protected:
  void SetUp() override {
    TolbTest::SetUp();
    TTolbOptions& o = tolbOptions();
    o.bockRamschOn = 1;
    o.listLength = 36;
    o.bockRounds = 2;
    o.ramschRounds = 1;
    tolbGamesPlayed() = 0;
    // A won clubs game with 70 Augen worth 36: no trigger holds.
    game(tgClubs, 70, 36);
    tolbGame().won = 1;
  }
  // Sets only the type and score. The hand, won and Kontra fields keep their earlier values, so a
  // test that depends on them sets them after this call.
  static void game(int type, int32_t augen, int32_t points) {
    play(type);
    tolbGame().declarerAugen = augen;
    tolbGame().points = points;
  }
  std::string run() {
    // Starts with text in the notice so that a test expecting an empty string also proves that the
    // call clears what was there.
    std::string notice = "stale";
    bockRamschTriggers(notice);
    return notice;
  }
};

TEST_F(TolbBock, MarkersPerTrigger) {
  // The Bock and Ramsch shares add up: three Bock rounds give 3 and four Ramsch rounds give 6,
  // hence 9. Ramsch values above 1000 add nothing, so 2 with 1002 stays at 1.
  struct Case { int32_t bock, ramsch, markers; } cases[] = {
      {1, 1, 0}, {2, 1, 1}, {3, 1, 3}, {4, 1, 6}, {5, 1, 9}, {3, 4, 9}, {2, 1002, 1}, {1, 1005, 0}};
  for (auto c : cases) {
    tolbOptions().bockRounds = c.bock;
    tolbOptions().ramschRounds = c.ramsch;
    EXPECT_EQ(bockRamschPerTrigger(), c.markers) << c.bock << " " << c.ramsch;
  }
}

TEST_F(TolbBock, TriggersFireInTheirOrderWithBockBeforeRamsch) {
  TTolbOptions& o = tolbOptions();
  o.ramschRounds = 2;
  o.bockIfKontraLost = o.bockIfGrandHandLost = o.bockIfOver100 = o.bockIfSchneider = 1;
  o.bockIfGrandHandWon = o.bockIf6060 = o.bockIfPassed = 1;
  // A lost Grand Hand under Kontra with 30 Augen, worth -192.
  game(tgGrand, 30, -192);
  tolbGame().hand = 1;
  tolbGame().won = 0;
  tolbGame().kontra = tkKontra;
  const std::string bock = "<f_tolb_neuesbockspiel>. ", ramsch = "<f_tolb_neuesramschspiel>. ";
  // Each trigger writes its Bock line and then its Ramsch line before the next trigger is looked
  // at, which is why the markers alternate as BR instead of being grouped.
  auto line = [&](const std::string& key) {
    return "\r<" + key + ">" + bock + "\r<" + key + ">" + ramsch;
  };
  EXPECT_EQ(run(), line("f_tolb_kontra") + line("f_tolb_grandhandlose") + line(kt::cp("f_tolb_spielüber")) +
                       line("f_tolb_spielerschneider"));
  EXPECT_EQ(bockRamschList(), "BRBRBRBR");
}

TEST_F(TolbBock, ConditionsOfSingleTriggers) {
  struct Case {
    const char* name;
    // A pointer to the option field lets each row switch on just one trigger, so a marker can only
    // come from the condition under test. Neighbouring rows pin the limits: 100 points do not fire
    // but -101 do, so the sign is ignored, and 30 Augen fire but 31 do not.
    uint8_t TTolbOptions::*option;
    int type;
    int32_t augen, points;
    bool handGame, won;
    int32_t kontra;
    bool fires;
  } cases[] = {
      {"all passed", &TTolbOptions::bockIfPassed, tgAllPassed, 0, 0, false, false, 0, true},
      {"Kontra won", &TTolbOptions::bockIfKontraLost, tgClubs, 70, 48, false, true, 1, false},
      {"Kontra lost", &TTolbOptions::bockIfKontraLost, tgClubs, 50, -96, false, false, 1, true},
      {"Grand Hand won", &TTolbOptions::bockIfGrandHandWon, tgGrand, 70, 72, true, true, 0, true},
      {"Grand won", &TTolbOptions::bockIfGrandHandWon, tgGrand, 70, 72, false, true, 0, false},
      {"Grand Hand lost", &TTolbOptions::bockIfGrandHandLost, tgGrand, 50, -144, true, false, 0, true},
      {"exactly 100", &TTolbOptions::bockIfOver100, tgClubs, 70, 100, false, true, 0, false},
      {"-101", &TTolbOptions::bockIfOver100, tgClubs, 50, -101, false, false, 0, true},
      {"60:60 in a suit game", &TTolbOptions::bockIf6060, tgHearts, 60, -60, false, false, 0, true},
      {"60 in Null", &TTolbOptions::bockIf6060, tgNull, 60, 23, false, true, 0, false},
      {"60 in Ramsch", &TTolbOptions::bockIf6060, tgRamsch, 60, -60, false, false, 0, false},
      {"Schneider 30", &TTolbOptions::bockIfSchneider, tgSpades, 30, -66, false, false, 0, true},
      {"31 Augen", &TTolbOptions::bockIfSchneider, tgSpades, 31, -44, false, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list outlives a run, so markers from the previous case would otherwise show up in this
    // one.
    setBockRamschList("");
    tolbOptions() = TTolbOptions{};
    tolbOptions().bockRamschOn = 1;
    tolbOptions().listLength = 36;
    tolbOptions().bockRounds = 2;
    tolbOptions().ramschRounds = 1;
    tolbOptions().*c.option = 1;
    game(c.type, c.augen, c.points);
    tolbGame().hand = c.handGame;
    tolbGame().won = c.won;
    tolbGame().kontra = c.kontra;
    tolbGame().ramsch = c.type == tgRamsch;
    EXPECT_EQ(!run().empty(), c.fires);
    EXPECT_EQ(bockRamschList(), c.fires ? "B" : "");
  }
}

TEST_F(TolbBock, AWholeStepIsAppendedThenTheListIsFull) {
  TTolbOptions& o = tolbOptions();
  o.listLength = 5;
  o.bockRounds = 5;
  o.bockIfOver100 = o.bockIfSchneider = 1;
  game(tgGrand, 20, -240);
  tolbGame().won = 0;
  const std::string notice = run();
  // Nine games for five left; the second trigger finds the list full.
  EXPECT_EQ(bockRamschList(), "BBBBBBBBB");
  // Only the first trigger appears in the notice; one that finds the list full adds neither
  // markers nor text. The plural key is used because nine games were added.
  EXPECT_EQ(notice, "\r<" + kt::cp("f_tolb_spielüber") + "><f_tolb_neuebockspiele>. ");
}

// Three Bock rounds give BBB and two Ramsch rounds give one R. With a list length of 3 the Bock
// markers already fill it and the R is dropped; with 5 there is still room for it.
TEST_F(TolbBock, RamschMarkersOnlyWhileTheListIsShorterThanTheGamesLeft) {
  TTolbOptions& o = tolbOptions();
  o.listLength = 3;
  o.bockRounds = 3;
  o.ramschRounds = 2;
  o.bockIfSchneider = 1;
  game(tgDiamonds, 25, -54);
  run();
  EXPECT_EQ(bockRamschList(), "BBB");
  setBockRamschList("");
  o.listLength = 5;
  run();
  EXPECT_EQ(bockRamschList(), "BBBR");
}

TEST_F(TolbBock, ABockGameOverHundredEarnsNoFurtherRound) {
  tolbOptions().bockIfOver100 = 1;
  game(tgGrand, 91, 240);
  // Marks the game just played as a Bock game, so its 240 points do not count as over 100.
  // Clearing the mark further down lets the same score fire.
  tolbRegion().specialGame.set("B");
  EXPECT_EQ(run(), "");
  tolbRegion().specialGame.set("");
  tolbOptions().ramschRounds = 1001;  // only Ramsch games: no round for size either
  EXPECT_EQ(run(), "");
  tolbOptions().ramschRounds = 1;
  EXPECT_NE(run(), "");
  EXPECT_EQ(bockRamschList(), "B");
}

TEST_F(TolbBock, NetworkRowsDecideWhichTriggersCount) {
  tolbEnv().netActive = [] { return true; };
  // In a network game the local switches are not enough. Row 6 holds 4 and so refuses 0, and row 7
  // holds 1 and so refuses 4; the passed game therefore earns nothing although its option is on.
  // Without a network game the rows are not consulted.
  tolbEnv().netOptionRow = [](int row) { return row == 6 ? 4 : 1; };  // Bock "Nach Grand Hand"
  TTolbOptions& o = tolbOptions();
  o.bockIfPassed = o.bockIfGrandHandLost = 1;
  game(tgAllPassed, 0, 0);
  EXPECT_EQ(run(), "");
  EXPECT_EQ(bockRamschList(), "");
  game(tgGrand, 40, -144);
  tolbGame().hand = 1;
  tolbGame().won = 0;
  EXPECT_NE(run(), "");
  EXPECT_EQ(bockRamschList(), "B");
  EXPECT_FALSE(netTriggerAllowed(7, 4));
  EXPECT_FALSE(netTriggerAllowed(6, 0));
  tolbEnv().netActive = [] { return false; };
  EXPECT_TRUE(netTriggerAllowed(6, 0));
}

TEST_F(TolbBock, EndOfListFiresWhenTheGamesLeftEqualOneTriggersMarkers) {
  tolbEnv().fragment = [](std::string_view key) {
    return key == "f_tolb_spielabschluss" ? std::string("Noch % Spiele: ") : "<" + std::string(key) + ">";
  };
  tolbOptions().bockAtListEnd = 1;
  tolbOptions().listLength = 36;
  // One trigger is worth one marker here, so only 34 of 36 games played fits, where the notice
  // counts 1 game left. One game earlier or later must not fire.
  for (int32_t played : {33, 35, 34}) {
    setBockRamschList("");
    tolbGamesPlayed() = played;
    const std::string notice = run();
    EXPECT_EQ(bockRamschList(), played == 34 ? "B" : "") << played;
    if (played == 34) {
      EXPECT_EQ(notice, "\rNoch 1 Spiele: <f_tolb_neuesbockspiel>. ");
    }
  }
}

// One Bock round yields no B and a Ramsch value above 1000 yields no R, yet the notice still
// announces the Ramsch games.
TEST_F(TolbBock, OnlyRamschGamesAddTheLineButNoMarker) {
  tolbOptions().bockRounds = 1;
  tolbOptions().ramschRounds = 1003;
  tolbOptions().bockIfSchneider = 1;
  game(tgHearts, 10, -60);
  EXPECT_EQ(run(), "\r<f_tolb_spielerschneider><f_tolb_neueramschspiele>. ");
  EXPECT_EQ(bockRamschList(), "");
}

TEST_F(TolbBock, OffMeansNothing) {
  TTolbOptions& o = tolbOptions();
  o.bockRamschOn = 0;
  o.bockIfOver100 = o.bockIfSchneider = 1;
  game(tgGrand, 10, -240);
  EXPECT_EQ(run(), "");
  EXPECT_EQ(bockRamschList(), "");
}

TEST_F(TolbBock, TheListNeverOutgrowsItsSavedField) {
  tolbOptions().listLength = 999;
  tolbOptions().bockRounds = 5;
  tolbOptions().bockIfSchneider = 1;
  // With 250 markers present, a step of nine is cut to the five that still fit, and a second run
  // adds none. The list length of 999 keeps the games left from stopping it first.
  setBockRamschList(std::string(250, 'R'));
  game(tgClubs, 0, -120);
  run();
  EXPECT_EQ(bockRamschList().size(), size_t(kBockRamschListCapacity));
  EXPECT_EQ(bockRamschList().substr(250), "BBBBB");
  run();
  EXPECT_EQ(bockRamschList().size(), size_t(kBockRamschListCapacity));
}

TEST_F(TolbBock, EachNewGameTakesTheFirstMarker) {
  setBockRamschList("BBR");
  std::string taken;
  // The fourth call finds the list empty and must also clear the special game, or the R from the
  // third would carry over.
  for (int i = 0; i < 4; ++i) {
    tolbTakeSpecialGame();
    taken += tolbRegion().specialGame.empty() ? "-" : tolbRegion().specialGame.str();
  }
  EXPECT_EQ(taken, "BBR-");
  EXPECT_EQ(bockRamschList(), "");
}

}  // namespace
}  // namespace tolbtest
