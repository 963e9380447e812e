#pragma once
// An independent scorer written from the rules, and a watcher that checks
// every counted game of a headless match against it: the seats' results
// agree with the scorer, the game adds up to zero, and each seat's money
// moves by exactly its result.
#include <array>
#include <string>
#include <vector>

#include "core/cardtypes.h"
#include "core/central.h"

namespace bjtest {

struct ScorerRules {
  bool variant = false;        // "17 und 4"
  bool twoAcesDouble = false;  // 17 und 4: two aces win double
};

// Value of a hand: aces 11 or 1 (Blackjack), 11 always and two aces 21 (17 und 4).
int scoreValue(const std::vector<TCard>& cards, bool variant);
// What a seat wins with its stake (doubled stakes included) against the dealer's hand.
int32_t scoreSeat(const std::vector<TCard>& seat, int32_t stake, const std::vector<TCard>& dealer,
                  const ScorerRules& rules);

// Watches the game object for as long as it lives; failures collect in `faults`.
class MatchWatcher {
 public:
  MatchWatcher();
  ~MatchWatcher();
  MatchWatcher(const MatchWatcher&) = delete;
  MatchWatcher& operator=(const MatchWatcher&) = delete;

  std::vector<std::string> faults;
  int games = 0;
  int hands = 0;                    // seats' hands scored
  std::array<int64_t, 7> won{};     // units won per seat over every game watched
  std::array<int64_t, 7> played{};  // hands per seat

 private:
  void snapshot();
  void gameOver(const TGameResult& result);
  std::array<std::vector<TCard>, 7> cards_;
  std::array<int32_t, 7> money_{};
  int observer_ = 0;
};

}  // namespace bjtest
