/*
 * Works out what each seat should win from a finished hand and compares it with the points the
 * game reports. The MatchWatcher constructor registers a game-over observer, which fills the seats
 * from the betting state, ranks cards only if two or more seats are live, and passes them to
 * scorePot. Mismatches collect as texts in faults.
 */
#include "games/poker/tests/pokerscorer.h"

#include <algorithm>
#include <vector>

#include "core/chips.h"
#include "core/piles.h"
#include "games/poker/poker.h"
#include "games/poker/tests/pokerhands.h"

namespace pokertest {

void scorePot(const TScoredSeat seats[7], int n, int32_t out[7]) {
  // 60 divides evenly by one to six winners, so shares stay exact and rounding waits until all
  // layers are summed.
  constexpr int64_t kParts = 60;
  int64_t parts[7] = {};
  std::vector<int32_t> levels;
  for (int s = 1; s <= n; ++s)
    if (seats[s].stake > 0) levels.push_back(seats[s].stake);
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  int32_t prev = 0;
  std::vector<int> lastWinners;
  int highest = 0;
  for (int32_t level : levels) {
    int64_t layer = 0;
    // Folded stakes count too: stakes of 50, 100 and 100 give layers of 150 and 100.
    for (int s = 1; s <= n; ++s) layer += std::max(0, std::min(seats[s].stake, level) - std::min(seats[s].stake, prev));
    std::vector<int> winners;
    uint64_t best = 0;
    for (int s = 1; s <= n; ++s) {
      if (!seats[s].live || seats[s].stake < level) continue;
      if (winners.empty() || seats[s].score > best) {
        winners = {s};
        best = seats[s].score;
      } else if (seats[s].score == best) {
        winners.push_back(s);
      }
    }
    // Only folded seats reached this level, so its chips go to the winners of the layer below.
    if (winners.empty()) winners = lastWinners;  // nobody left to contest it
    for (int w : winners) {
      parts[w] += layer * kParts / int64_t(winners.size());
      highest = std::max(highest, w);
    }
    lastWinners = winners;
    prev = level;
  }
  int64_t total = 0, paid = 0;
  for (int s = 1; s <= n; ++s) total += seats[s].stake;
  for (int s = 1; s <= n; ++s) {
    out[s] = static_cast<int32_t>(parts[s] / kParts);
    paid += out[s];
  }
  // Two seats sharing 45 get 22 each, and the higher one takes the chip left over.
  if (highest) out[highest] += static_cast<int32_t>(total - paid);
}

MatchWatcher::MatchWatcher() {
  TGameObserver o;
  o.gameOver = [this](const TGameResult& r, bool) {
    ++hands;
    const int n = pokerPlayers();
    TScoredSeat seats[7];
    int live = 0;
    for (int s = 1; s <= n; ++s) {
      const TBettingSeat& b = pokerState().seat(s);
      seats[s].stake = b.setsum;
      seats[s].live = b.status == 1;
      live += seats[s].live ? 1 : 0;
    }
    if (live >= 2) {
      ++showdowns;
      for (int s = 1; s <= n; ++s) {
        if (!seats[s].live) continue;
        THand64 cards;
        pokerHandCards(s, cards);
        seats[s].score = bruteForceBest(cards);
      }
    }
    int32_t won[7] = {};
    scorePot(seats, n, won);
    for (int s = 1; s <= n; ++s) {
      // Points are net, so a seat that wins nothing must show minus its stake.
      const int32_t want = won[s] - seats[s].stake;
      if (r.points[s] != want && faults.size() < 20)
        faults.push_back("game " + std::to_string(cg.gs.gamesPlayed) + " seat " + std::to_string(s) + ": points " +
                         std::to_string(r.points[s]) + ", the rules give " + std::to_string(want));
    }
  };
  id_ = cg.observe(std::move(o));
}

// The observer captures this, so it must not outlive the object.
MatchWatcher::~MatchWatcher() { cg.unobserve(id_); }

}  // namespace pokertest
