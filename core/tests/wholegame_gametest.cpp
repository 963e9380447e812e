// Whole seeded games of every built game and of the core's test game on the
// headless driver. After each accepted decision, once the cards are at rest,
// the game is saved and loaded back and must save to the same bytes; a
// decision comes only from the seat on turn while one is awaited, and a seat
// asked to decide always has a legal decision. Any "ACHTUNG!"/"ATTENTION!"
// text fails the game (the driver's own check). A game joins by registering
// its module in installBuiltGames().
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamekinds.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "core/savegame.h"
#include "core/tests/corefixture.h"
#include "core/tests/testgame.h"
#include "platform/clock.h"
#include "table/headlesstable.h"

namespace {

constexpr int kGames = 200;  // games as the game object counts them (a Tolb deal is one)

struct WholeGameCase {
  std::string name;
  int kind = 0;
  int players = 0;
  std::function<void()> install;
  std::function<void(kt::HeadlessDriver&)> prepare;
};

std::vector<WholeGameCase> cases() {
  std::vector<WholeGameCase> list;
  resetCore();
  installBuiltGames();
  for (const TGameKindInfo& g : gameKinds())
    // Variants play as their base game with its flag: each plays whole too.
    if (gameModule(g.kind))
      list.push_back({std::string(g.internalName), g.kind, defaultPlayers(g.kind), installBuiltGames, useInstantTable});
  resetCore();
  list.push_back({"testgame", testgame::kKind, testgame::kPlayers, testgame::installForDriver, testgame::landDirectly});
  return list;
}

// A seat asked to decide has something it may do: an offered answer, a card
// to take, or a card the game lets it play. A question that allows none of
// them waits for a game event or a chip bet, which are always accepted.
bool hasLegalDecision(int seat, int kind) {
  const TQuestionBlock& q = cg.gs.q;
  if ((q.answerAllowed && q.optionCount > 0) || q.takeAllowed || !q.playAllowed) return true;
  const TGameModule* m = gameModule(kind);
  TPileAccess& piles = coreServices().piles;
  for (int slot = 1; slot <= piles.count(seat); ++slot)
    if (!m || !m->legalCard || m->legalCard(seat, slot)) return true;
  return false;
}

class WholeGame : public ::testing::TestWithParam<WholeGameCase> {};

TEST_P(WholeGame, SavesLoadsAndDecidesOnlyOnTurn) {
  const WholeGameCase& c = GetParam();
  resetCore();
  c.install();
  kt::HeadlessDriver driver;
  if (c.prepare) c.prepare(driver);

  int games = 0, decisions = 0, roundTrips = 0;
  bool decided = false;
  std::string fault;
  TGameObserver watch;
  watch.gameOver = [&](const TGameResult&, bool) { ++games; };
  watch.decisionAccepted = [&](int seat, bool awaited, int kind, int, int) {
    ++decisions;
    decided = true;
    const bool asked = kind == dkPlayCard || kind == dkTakeCard || kind == dkAnswer;
    if (!fault.empty()) return;
    if (seat < 1 || seat > c.players) fault = "a decision from seat " + std::to_string(seat);
    else if (asked && !awaited) fault = "seat " + std::to_string(seat) + " decided while no decision was awaited";
  };
  const TGameObserverScope watching(std::move(watch));

  // The records of the round trip keep their storage from one decision to the next.
  std::vector<uint8_t> saved, again;
  // Checked by the driver after every frame and landing.
  kt::registerGameInvariant(runningKind(c.kind), "whole game", [&]() -> std::string {
    if (!fault.empty()) return fault;
    const TGameState& gs = cg.gs;
    if (gs.decisionPending == kDecisionAwaited) {
      const int seat = gs.akspieler;
      if (seat < 1 || seat > c.players) return "seat on turn " + std::to_string(seat) + " is not at the table";
      if (!hasLegalDecision(seat, c.kind)) return "seat " + std::to_string(seat) + " has no legal decision";
    }
    if (!decided || gs.phase == phGameOver || gs.cardsMoving != 0) return {};
    decided = false;
    ++roundTrips;
    currentGameRecord(saved);
    if (const std::string why = checkSavedGame(saved, cg.gameKind()); !why.empty()) return "saved game refused: " + why;
    // The round trip takes no time: the moment the question was put stays.
    const int32_t asked = questionTick;
    putGameRecord(saved);
    questionTick = asked;
    currentGameRecord(again);
    if (again == saved) return {};
    size_t at = 0;
    while (at < saved.size() && saved[at] == again[at]) ++at;
    return "the loaded game saves to other bytes from byte " + std::to_string(at);
  });

  kt::DriverOptions o;
  o.kind = c.kind;
  o.players = c.players;
  for (uint64_t seed = 1; games < kGames; ++seed) {
    o.seed = seed;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty()) << c.name << ": " << r.resultLine();
    ASSERT_TRUE(r.ended) << c.name << ": " << r.resultLine();
  }
  EXPECT_GT(roundTrips, games);
  EXPECT_GE(decisions, roundTrips);
  kt::clearGameInvariants(runningKind(c.kind));
  resetCore();
}

INSTANTIATE_TEST_SUITE_P(Built, WholeGame, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
