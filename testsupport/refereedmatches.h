#pragma once
// Whole matches of one game on the headless driver (instant table) for a
// game's long tests: seeded matches with a referee of the test's own watching
// every step and every result, and the skill ladder. The caller resets the
// core and installs the games first.
#include <functional>
#include <string>
#include <vector>

#include "core/cardtypes.h"

struct TGameResult;

namespace kt {

struct TRefereeWatch {
  std::function<std::string()> look;                  // after every step; a text is a fault
  std::function<void(const TGameResult&)> gameOver;   // at every result
  std::function<std::string()> fault;                 // the referee's fault so far, after every match
};

// Seeds 1..matches, the seats' skills by skill(seed, seat); with mustEnd every
// match must end. Returns the first failure ("seed S: ...") or "".
std::string playRefereedMatches(int kind, int players, int matches, const TRefereeWatch& referee,
                                const std::function<int(int seed, int seat)>& skill, bool mustEnd);

// Piles 1..20 but 14, which only copies the table pile's top card.
std::vector<int> tablePiles();

struct TTableCards {
  int count = 0;       // cards on the piles walked
  std::string fault;   // the first card found twice, or that `foreign` named
};

// Counts every card on the piles once. foreign, when given, names a fault of a
// card that has no place in the game ("" when it has).
TTableCards countTableCards(const std::vector<int>& piles, const std::function<std::string(TCard)>& foreign = {});

struct TSkillLadder {
  double mean = 0;       // Profi minus Anfänger, points per match
  double standardError = 0;
  int matches = 0;
  std::string failure;   // a match that failed; the figures then stop there
};

// A "Profi" and then an "Anfänger" in seat 1 against the same "Normal"
// opponents on the same deals, seeds 1..matches.
TSkillLadder skillLadder(int kind, int players, int matches);

}  // namespace kt
