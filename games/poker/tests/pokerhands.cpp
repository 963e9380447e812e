/*
 * Turns short card names or indices into the game's card codes, and scores hands by plain poker
 * rules as a yardstick for the evaluator. Both card builders take the rank code from one shared
 * table. The brute-force ranker undoes that coding with a table of its own, scores each choice of
 * five and keeps the highest score.
 */
#include "pokerhands.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {
// Rank codes of the game for poker ranks 0 (Two) .. 12 (Ace).
constexpr uint8_t kCodeOfPokerRank[13] = {9, 10, 11, 12, 13, 1, 2, 3, 7, 4, 5, 6, 8};

// Textbook score of exactly five cards given as poker ranks 0..12 and suits.
uint64_t scoreFive(const int rank[5], const int suit[5]) {
  int count[13] = {};
  for (int i = 0; i < 5; ++i) ++count[rank[i]];
  // Ranks ordered by how often they occur, then by height.
  int order[5];
  for (int i = 0; i < 5; ++i) order[i] = rank[i];
  // Kings with A 7 2 become 11 11 12 5 0: the pair leads although the ace is higher.
  std::sort(order, order + 5, [&](int a, int b) { return count[a] != count[b] ? count[a] > count[b] : a > b; });
  const bool flush = std::all_of(suit, suit + 5, [&](int s) { return s == suit[0]; });
  int distinct[5], nd = 0;
  for (int r = 12; r >= 0; --r)
    if (count[r]) distinct[nd++] = r;
  int straightTop = -1;
  if (nd == 5 && distinct[0] - distinct[4] == 4) straightTop = distinct[0];
  // Five distinct ranks led by 12 and 3 can only be 12 3 2 1 0.
  if (nd == 5 && distinct[0] == 12 && distinct[1] == 3) straightTop = 3;  // A-2-3-4-5 plays as five high
  int category;
  // Order matters: full house is tested before plain trips, two pair before one pair.
  if (straightTop >= 0 && flush) category = straightTop == 12 ? 10 : 9;
  else if (count[order[0]] == 4) category = 8;
  else if (count[order[0]] == 3 && count[order[3]] == 2) category = 7;
  else if (flush) category = 6;
  else if (straightTop >= 0) category = 5;
  else if (count[order[0]] == 3) category = 4;
  else if (count[order[0]] == 2 && count[order[2]] == 2) category = 3;
  else if (count[order[0]] == 2) category = 2;
  else category = 1;
  uint64_t score = static_cast<uint64_t>(category);
  // Leaves before the ranks are packed, else the ace in A-2-3-4-5 would outrank a six-high
  // straight. The shift by 20 matches the five 4-bit ranks below, keeping the category on top.
  if (straightTop >= 0) return score << 20 | static_cast<uint64_t>(straightTop);
  for (int i = 0; i < 5; ++i) score = score << 4 | static_cast<uint64_t>(order[i]);
  return score;
}
}  // namespace

TCard card(std::string_view name) {
  static const std::string ranks = "23456789TJQKA", suits = "cshd";
  // A name shorter than two characters makes at() throw std::out_of_range.
  const auto r = ranks.find(name.at(0));
  const auto s = suits.find(name.at(1));
  if (r == std::string::npos || s == std::string::npos) throw std::invalid_argument(std::string(name));
  TCard c;
  c.t = kCodeOfPokerRank[r];
  c.f = static_cast<uint8_t>(s + 1);
  return c;
}

THand64 hand(std::string_view names) {
  THand64 h;
  size_t i = 0;
  while (i < names.size()) {
    if (names[i] == ' ') {
      ++i;
      continue;
    }
    h.k[h.anz++] = card(names.substr(i, 2));
    i += 2;
  }
  return h;
}

TCard cardOfIndex(int index) {
  TCard c;
  // Index 50 gives rank 12 and suit 3, the ace of spades.
  c.t = kCodeOfPokerRank[index / 4];
  c.f = static_cast<uint8_t>(index % 4 + 1);
  return c;
}

uint64_t bruteForceBest(const THand64& cards) {
  // Poker rank 0 (Two) .. 12 (Ace) by rank code 1..13.
  static constexpr int rankOrder[14] = {0, 5, 6, 7, 9, 10, 11, 8, 12, 0, 1, 2, 3, 4};
  const int n = cards.anz;
  // Stays 0 with fewer than five cards, below every real score, which starts at 1 << 20.
  uint64_t best = 0;
  int pick[5];
  // Every choice of five from n (n <= 7: at most 21).
  for (pick[0] = 0; pick[0] < n; ++pick[0])
    for (pick[1] = pick[0] + 1; pick[1] < n; ++pick[1])
      for (pick[2] = pick[1] + 1; pick[2] < n; ++pick[2])
        for (pick[3] = pick[2] + 1; pick[3] < n; ++pick[3])
          for (pick[4] = pick[3] + 1; pick[4] < n; ++pick[4]) {
            int rank[5], suit[5];
            for (int i = 0; i < 5; ++i) {
              rank[i] = rankOrder[cards.k[pick[i]].t];
              suit[i] = cards.k[pick[i]].f;
            }
            best = std::max(best, scoreFive(rank, suit));
          }
  return best;
}
