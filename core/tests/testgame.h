#pragma once
// A small game module for the tests (not shipped), run under Schwimmen's kind
// with questions of Schwimmen's shape (69, 70 and 75):
//   deal 3 cards to each of three seats and 3 to the table (pile 12),
//   the opener may change his cards (question 69),
//   each turn a seat plays a card to the table and takes one back
//   (questions 70 and 75), pushes (72) or knocks (71, ends the game),
//   after each round the game reports a game event (kind 4); the opener's
//   stake is a chip bet (kind 6); computer seats select a card (kind 1)
//   before they play it.
// Card moves are completed by the test's stand-in table: it calls TCG::cardDone.
#include <cstdint>
#include <string>
#include <vector>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/results.h"
#include "platform/clock.h"

namespace kt {
class HeadlessDriver;
}

namespace testgame {

constexpr int kKind = gkSchwimmen;
constexpr int kPlayers = 3;
constexpr int kGamesPerMatch = 5;
constexpr int kRoundsPerGame = 4;

// Region of the test game inside gs (the first bytes of Schwimmen's region).
#pragma pack(push, 1)
struct TTestRegion {
  int32_t dealIndex;
  int32_t turns;
  int32_t rounds;
  int32_t knocker;
  int32_t roundsLimit;
  int32_t pointsLimit;
};
#pragma pack(pop)
TTestRegion& region();

// What happened, for the checks.
struct TLog {
  int accepted[8] = {};      // accepted decisions by kind
  int refused[8] = {};       // refused decisions by kind
  int humanQuestions = 0;
  int computerQuestions = 0;
  int computerCopyMismatches = 0;
  int matchesEnded = 0;
  int scoreDialogs = 0;
  int resultMessages = 0;
  int highscoreTexts = 0;
  int stalls = 0;  // computer moves that decided nothing
  std::vector<TGameResult> results;  // of the current match
  std::vector<std::string> errors;
};
TLog& log();

// Registers the module and installs the stand-in table and shell hooks.
void install(kt::VirtualClock& clock);

// The pending card landing, completed by the driver after each frame.
struct TLanding {
  int pile = 0;
  int slot = 0;
};
std::vector<TLanding>& landings();

// Non-empty cards on piles 1..3, 11 and 12 (52 while nothing is lost).
int cardsOnTable();

// For the headless driver: the module under its kind with its own error log
// as the game's invariant, and the pending landings handed to the driver's
// direct landing.
void installForDriver();
void landDirectly(kt::HeadlessDriver& driver);

// Plays one match headless: newGame, frames until the match ends.
// Returns false when it does not end within the frame budget.
bool playMatch(kt::VirtualClock& clock, bool fastForwardHuman);

}  // namespace testgame
