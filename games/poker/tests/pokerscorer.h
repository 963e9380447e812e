#pragma once
// An independent reading of a finished hand, written from the rules: the
// pot in layers by the seats' stakes, each layer to the best hands among the
// seats still in that put in at least as much (ranked by the textbook
// ranker), shared equally, the odd chips to the highest-numbered winner. It
// does not call the game's split.
#include <cstdint>
#include <string>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/results.h"

namespace pokertest {

struct TScoredSeat {
  int32_t stake = 0;
  bool live = false;   // still in the hand at the end
  uint64_t score = 0;  // textbook rank of its best hand (0 when not shown)
};

// What each seat 1..n wins of the pot; out[0] unused.
void scorePot(const TScoredSeat seats[7], int n, int32_t out[7]);

// Watches whole matches: every counted hand's points are compared with the
// scorer, and the money at the table must add up after every hand.
class MatchWatcher {
 public:
  MatchWatcher();
  ~MatchWatcher();
  int hands = 0;
  int showdowns = 0;
  std::vector<std::string> faults;

 private:
  int id_ = 0;
};

}  // namespace pokertest
