// The headless driver and the self-play tool's front end, on the test game:
// refusals and exit codes, per-seat skills, the scripted local player, and
// the three checks each catching a module broken on purpose.
#include <gtest/gtest.h>

#include <climits>
#include <sstream>

#include "app/nametables.h"
#include "core/headless.h"
#include "core/tests/testgame.h"
#include "framework/messagebox.h"

namespace {

// Keeps the two streams apart, so a test can show that a refusal writes its usage text to err and
// leaves out empty.
struct ToolRun {
  int code = 0;
  std::string out, err;
};

// Calls the front end in-process on string streams. The installer is a parameter, so a test can
// pass in a module it has altered; cards land through landDirectly in every run.
ToolRun selfplay(std::vector<std::string> args, const std::function<void()>& install = testgame::installForDriver) {
  std::ostringstream out, err;
  ToolRun r;
  r.code = kt::runSelfplay(args, out, err, install, testgame::landDirectly);
  r.out = out.str();
  r.err = err.str();
  return r;
}

TEST(GameNames, EveryKindRoundTripsAndUnknownNamesAreRejected) {
  for (int kind = 0; kind < 18; ++kind) {
    const std::string_view name = kt::gameInternalName(kind);
    ASSERT_FALSE(name.empty()) << kind;
    EXPECT_EQ(kt::gameKindByName(name), kind) << name;
  }
  // Beyond the round trip: further spellings lead to the same kinds, while the lookup heeds case,
  // so "Poker" gives -1. The empty string gives -1 too, although gkNone has the empty name.
  EXPECT_EQ(kt::gameKindByName("crazyeights"), gkMauMau);
  EXPECT_EQ(kt::gameKindByName("66"), gkSechsundsechzig);
  EXPECT_EQ(kt::gameKindByName("17und4"), gkSiebzehnUndVier);
  EXPECT_EQ(kt::gameKindByName("ginrummy"), gkGinRummy);
  EXPECT_EQ(kt::gameKindByName("Poker"), -1);
  EXPECT_EQ(kt::gameKindByName(""), -1);
  EXPECT_TRUE(kt::gameInternalName(gkNone).empty());
}

TEST(GameNames, AgreeWithTheShellsNameTable) {
  // fillGameNames overwrites the three global tables, so their contents are copied first and put
  // back after the comparison. The comparison uses EXPECT, not ASSERT, so a mismatch still reaches
  // the restoring loop.
  std::string saved[3][kGameKinds];
  for (int k = 0; k < kGameKinds; ++k) {
    saved[0][k] = gameDisplayNames[k];
    saved[1][k] = gameInternalNames[k];
    saved[2][k] = gameCodes[k];
  }
  fillGameNames([](std::string_view key) { return std::string(key); });
  for (int kind = 0; kind < kGameKinds; ++kind) EXPECT_EQ(gameInternalNames[kind], kt::gameInternalName(kind)) << kind;
  for (int k = 0; k < kGameKinds; ++k) {
    gameDisplayNames[k] = saved[0][k];
    gameInternalNames[k] = saved[1][k];
    gameCodes[k] = saved[2][k];
  }
}

TEST(Selfplay, RefusesBadArgumentsAndGamesNotBuilt) {
  // Covers missing values, values out of range, non-numbers and an unknown option. The skill lists
  // fail in two ways: "1,0" holds a skill below 1, and the last one names seven skills for six
  // seats.
  const std::vector<std::vector<std::string>> bad = {
      {},
      {"--game", "nosuchgame"},
      {"--game"},
      {"--game", "schwimmen", "--games", "0"},
      {"--game", "schwimmen", "--games", "x"},
      {"--game", "schwimmen", "--skill", "4"},
      {"--game", "schwimmen", "--skills", "1,0"},
      {"--game", "schwimmen", "--skills", "1,2,3,1,2,3,1"},
      {"--game", "schwimmen", "--players", "1"},
      {"--game", "schwimmen", "--seed", "-3"},
      {"--game", "schwimmen", "--fast"},
      {"--game", "schwimmen", "--jobs", "0"},
  };
  for (const auto& args : bad) {
    const ToolRun r = selfplay(args);
    // The first case has no arguments, and back() on an empty vector is undefined, hence the test
    // before it.
    EXPECT_EQ(r.code, 2) << (args.empty() ? "" : args.back());
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find("usage: selfplay"), std::string::npos);
  }
  // Only the test game's kind is registered: every other game is refused.
  const ToolRun poker = selfplay({"--game", "poker"});
  EXPECT_EQ(poker.code, 2);
  EXPECT_NE(poker.err.find("'poker' is not built"), std::string::npos);
  EXPECT_TRUE(poker.out.empty());
}

TEST(Selfplay, SummaryLineComesLastAndVerbosePrintsEachGame) {
  const ToolRun r = selfplay({"--game", "schwimmen", "--games", "3", "--players", "3", "--seed", "5", "--verbose"});
  EXPECT_EQ(r.code, 0) << r.out;
  // Each game's deal lines come before its result line.
  std::istringstream lines(r.out);
  std::vector<std::string> all;
  int dealLines = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find(" deal ") != std::string::npos) {
      // A game's result line has not been read when its deal lines arrive, so the game number is
      // the count of result lines so far plus one: with none read, the line must start with "game
      // 1 deal ".
      EXPECT_EQ(line.rfind("game " + std::to_string(all.size() + 1) + " deal ", 0), 0u) << line;
      ++dealLines;
    } else {
      all.push_back(line);
    }
  }
  // Three matches of five deals each. The four other lines are three results and the summary.
  EXPECT_EQ(dealLines, 15);
  ASSERT_EQ(all.size(), 4u) << r.out;
  EXPECT_EQ(all[0].rfind("game 1: seed=5 deals=5 ", 0), 0u) << all[0];
  // Each game adds one to the starting seed: 5, 6, 7.
  EXPECT_EQ(all[2].rfind("game 3: seed=7 ", 0), 0u) << all[2];
  EXPECT_EQ(all[3].rfind("selfplay: schwimmen games=3 deals=15 errors=0 seconds=", 0), 0u) << all[3];

  const ToolRun quiet = selfplay({"--game", "schwimmen", "--games", "2", "--players", "3"});
  EXPECT_EQ(quiet.code, 0);
  EXPECT_EQ(quiet.out.rfind("selfplay: schwimmen games=2 deals=10 errors=0 seconds=", 0), 0u) << quiet.out;
}

TEST(Selfplay, SkillsAreSetPerSeatAndTheRestFollowSkill) {
  // Static, so that the check below can write to it without a capture. Indexed by seat from 1;
  // entry 0 stays unused.
  static int seen[7];
  const auto install = [] {
    testgame::installForDriver();
    // The check serves as a probe: it copies the skills while a match runs and returns an empty
    // string, which reports no error, so the exit code stays 0.
    kt::registerGameInvariant(testgame::kKind, "skills", [] {
      for (int seat = 1; seat <= 6; ++seat) seen[seat] = cg.gs.seatOptions[seat].skill;
      return std::string();
    });
  };
  // The list "1,3" covers seats 1 and 2 only; seat 3 takes the 2 from --skill.
  ASSERT_EQ(selfplay({"--game", "schwimmen", "--players", "3", "--skills", "1,3", "--skill", "2"}, install).code, 0);
  EXPECT_EQ(seen[1], 1);  // seat 1 plays at the asked skill too, not the local player's fixed one
  EXPECT_EQ(seen[2], 3);
  EXPECT_EQ(seen[3], 2);
  ASSERT_EQ(selfplay({"--game", "schwimmen", "--players", "3", "--skill", "3"}, install).code, 0);
  EXPECT_EQ(seen[1], 3);
  EXPECT_EQ(seen[3], 3);
  // The probe is registered for the kind, not for one run, so it is removed before other tests
  // play the same game.
  kt::clearGameInvariants(testgame::kKind);
}

// ---- Modules broken on purpose: each check catches its fault ----------------------

void losesACard() {
  testgame::installForDriver();
  TGameModule* m = gameModule(testgame::kKind);
  // The capture copies the old step before the assignment replaces it; calling m->mainStep inside
  // the lambda would call the lambda itself. The real step runs first, then the card is removed,
  // and the count test keeps deleteAt away from an empty pile.
  m->mainStep = [step = m->mainStep](TGameState& gs) {
    step(gs);
    // After the second round a card falls off the table.
    if (testgame::region().rounds == 2 && gs.stepState == 3 && coreServices().piles.count(12) > 0)
      coreServices().piles.deleteAt(12, 1);
  };
}

// An empty computerMove alone would end in the core's fallback deciding for the seat. Raising the
// idle limit to INT_MAX holds that fallback off, so the match stands still until the watchdog ends
// it.
void neverDecides() {
  testgame::installForDriver();
  TGameModule* m = gameModule(testgame::kKind);
  m->computerMove = [] {};
  m->maxIdleComputerSteps = INT_MAX;  // as a search that keeps asking for time
}

void reportsAchtung() {
  testgame::installForDriver();
  TGameModule* m = gameModule(testgame::kKind);
  m->mainStep = [step = m->mainStep](TGameState& gs) {
    // Tested before the step runs, since the step may change stepState. The driver takes the box's
    // text as an error of the match.
    if (testgame::region().rounds == 1 && gs.stepState == 3) messageBox("ACHTUNG! Testspiel: Karte nicht gefunden");
    step(gs);
  };
}

// Unlike neverDecides, this leaves the idle limit as installed, so the core makes the moves itself
// and the match goes on; the error comes from the diagnostic it writes when it does so.
void decidesOnlyByTheFallback() {
  testgame::installForDriver();
  gameModule(testgame::kKind)->computerMove = [] {};
}

TEST(Selfplay, EachCheckCatchesItsBrokenModule) {
  struct Case {
    const char* name;
    void (*install)();
    const char* error;
  };
  const Case cases[] = {
      {"loses a card", losesACard, "error: cards not conserved: 51 on the piles, 52 dealt"},
      {"never decides", neverDecides, "error: watchdog: no decision and no landing for 3000 frames"},
      {"reports ACHTUNG!", reportsAchtung, "error: message: ACHTUNG! Testspiel: Karte nicht gefunden"},
      {"leaves its seats to the core's fallback", decidesOnlyByTheFallback, "error: diagnostic: ATTENTION! Testspiel"},
  };
  for (const Case& c : cases) {
    const ToolRun r = selfplay({"--game", "schwimmen", "--games", "3", "--players", "3"}, c.install);
    // Code 1 means that games were played and errors found; refused arguments give 2.
    EXPECT_EQ(r.code, 1) << c.name;
    EXPECT_NE(r.out.find("selfplay: schwimmen games=3 deals="), std::string::npos) << c.name;
    // One error for each of the three games: a failed game does not stop the ones after it.
    EXPECT_NE(r.out.find(" errors=3 "), std::string::npos) << c.name << "\n" << r.out;
    EXPECT_NE(r.out.find(c.error), std::string::npos) << c.name << "\n" << r.out;
    // Errors carry the state the game was in.
    EXPECT_NE(r.out.find("[kind 2 phase "), std::string::npos) << c.name;
  }
}

// Games split over forked copies print what one process prints: the deal and
// result lines in game order, the summary's counts summed, the saves of each
// copy kept apart, and the errors of a broken module counted where they happen.
TEST(Selfplay, JobsPrintWhatOneProcessPrints) {
  // The elapsed time differs from run to run, so the summary is compared only up to its last
  // field.
  const auto withoutTime = [](const std::string& out) { return out.substr(0, out.rfind(" seconds=")); };
  const auto withJobs = [](std::vector<std::string> args, const char* jobs) {
    args.insert(args.end(), {"--jobs", jobs});
    return args;
  };
  // Seven games do not divide evenly among three copies, so the shares differ in size and the
  // order of the printed lines is put to the test.
  const std::vector<std::string> args = {"--game", "schwimmen", "--games", "7", "--players", "3",
                                         "--seed", "5", "--verbose", "--save-every", "4"};
  const ToolRun one = selfplay(withJobs(args, "1"));
  const ToolRun three = selfplay(withJobs(args, "3"));
  EXPECT_EQ(one.code, 0) << one.out;
  EXPECT_EQ(three.code, 0) << three.err;
  // The last game's seed is 5 + 6 = 11.
  EXPECT_NE(one.out.find("game 7: seed=11 "), std::string::npos) << one.out;
  // Shows that saves took place; without them the comparison below would say nothing about saving
  // with several copies.
  EXPECT_NE(one.out.find(" saves="), std::string::npos);
  EXPECT_EQ(withoutTime(three.out), withoutTime(one.out));

  // More copies than games: one game each.
  const std::vector<std::string> two = {"--game", "schwimmen", "--games", "2", "--players", "3", "--verbose"};
  EXPECT_EQ(withoutTime(selfplay(withJobs(two, "8")).out), withoutTime(selfplay(withJobs(two, "1")).out));

  const std::vector<std::string> broken = {"--game", "schwimmen", "--games", "3", "--players", "3"};
  const ToolRun lostOne = selfplay(withJobs(broken, "1"), losesACard);
  const ToolRun lostTwo = selfplay(withJobs(broken, "2"), losesACard);
  // Two copies share the three failing games, so the exit code and the count of 3 must be gathered
  // from both.
  EXPECT_EQ(lostTwo.code, 1);
  EXPECT_NE(lostTwo.out.find(" errors=3 "), std::string::npos) << lostTwo.out;
  EXPECT_EQ(withoutTime(lostTwo.out), withoutTime(lostOne.out));
}

TEST(Driver, TheWatchdogReportsWhatTheGameWaitsFor) {
  // The driver is used directly here, without the front end, so the test installs the module
  // itself before playing.
  neverDecides();
  kt::HeadlessDriver driver;
  testgame::landDirectly(driver);
  kt::DriverOptions o;
  o.kind = testgame::kKind;
  o.players = 3;
  // A short limit keeps the test quick; the runs through the front end wait 3000 frames.
  o.watchdogFrames = 50;
  const kt::GameReport r = driver.playMatch(o);
  EXPECT_FALSE(r.ended);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_NE(r.errors[0].find("watchdog"), std::string::npos);
  EXPECT_NE(r.errors[0].find("question 69"), std::string::npos) << r.errors[0];
  EXPECT_NE(r.errors[0].find("decisionPending 2"), std::string::npos) << r.errors[0];
  EXPECT_EQ(r.landings, 12);  // the deal landed before the stall
}

// ---- The scripted local player -------------------------------------------------------

kt::DriverOptions scripted(std::vector<kt::ScriptedDecision> script, bool thenComputer) {
  kt::DriverOptions o;
  o.kind = testgame::kKind;
  o.players = 3;
  o.seed = 11;
  // Makes seat 1 the local player, whose decisions come from the script. Once that is used up,
  // scriptThenComputer chooses between the computer playing on and the match stopping with an
  // error.
  o.seat1Computer = false;
  o.script = std::move(script);
  o.scriptThenComputer = thenComputer;
  return o;
}

TEST(Driver, SeatOneFollowsItsScriptThenTheComputerOrStops) {
  testgame::installForDriver();
  kt::HeadlessDriver driver;
  testgame::landDirectly(driver);
  kt::ScriptedDecision select{dkSelection, 0, 0, true, {}};
  select.selection.anz = 1;
  // Keep the cards (69), play the first card (70) after selecting it, take the first table card (75).
  const std::vector<kt::ScriptedDecision> script = {
      {dkAnswer, 0, 0}, select, {dkPlayCard, 0, 1}, {dkTakeCard, 12, 1}};

  const kt::GameReport stops = driver.playMatch(scripted(script, false));
  ASSERT_EQ(stops.errors.size(), 1u);
  EXPECT_EQ(stops.errors[0].rfind("the script ran out", 0), 0u) << stops.errors[0];
  EXPECT_NE(stops.errors[0].find("question 70"), std::string::npos) << stops.errors[0];
  // Four entries answer three questions, because the selection only prepares the card play after
  // it. The fourth question finds the script empty.
  EXPECT_EQ(testgame::log().humanQuestions, 4);  // 69, 70, 75 and the next 70

  const kt::GameReport hands = driver.playMatch(scripted(script, true));
  EXPECT_TRUE(hands.ended) << (hands.errors.empty() ? "" : hands.errors[0]);
  EXPECT_EQ(hands.deals, testgame::kGamesPerMatch);

  // The first question is 69, which playing a card does not answer. The refusal ends the match
  // even though the computer may take over after the script. The message counts decisions from 1
  // and repeats the entry's kind and two values.
  const kt::GameReport refused = driver.playMatch(scripted({{dkPlayCard, 0, 1}}, true));
  ASSERT_EQ(refused.errors.size(), 1u);
  EXPECT_EQ(refused.errors[0].rfind("scripted decision 1 refused (kind 0, 0, 1)", 0), 0u) << refused.errors[0];
}

TEST(Driver, PutsBackTheHooksItReplaced) {
  testgame::installForDriver();
  int boxes = 0;
  setMessageBoxHandler([&](std::string_view, int) {
    ++boxes;
    return 1;
  });
  // Handler and clock are set before the driver exists, so they are what its destructor has to
  // bring back.
  kt::VirtualClock outside(1234);
  kt::setClock(&outside);
  {
    kt::HeadlessDriver driver;
    EXPECT_NE(kt::getTickCount(), 1234u);
    // Both handlers return 1, so the return value cannot tell them apart; the unchanged counter
    // shows that the driver's own handler took the box.
    EXPECT_EQ(messageBox("ACHTUNG! outside a match"), 1);
    EXPECT_EQ(boxes, 0);
  }
  EXPECT_EQ(kt::getTickCount(), 1234u);
  messageBox("x");
  EXPECT_EQ(boxes, 1);
  // The handler refers to the local counter and the clock is a local object, so both must be
  // unhooked before the test returns.
  setMessageBoxHandler(nullptr);
  kt::setClock(nullptr);
}

}  // namespace
