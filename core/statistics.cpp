/*
 * Keeps two shared counters and turns them into text: amounts per row and player, and the match,
 * round and point counts of a Poker series with a tally of dealt ranks. Both objects are
 * function-local statics, created on first use, so later callers see the same state. Amounts go in
 * through the adding methods, which refuse bad indexes, and the text builders read them back.
 */
#include "core/statistics.h"

#include <cstring>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/scoresheet.h"
#include "framework/messagebox.h"

namespace {
// Each "%" of a fragment text takes the next value in turn.
std::string fillValues(std::string text, const std::string& first, const std::string& second) {
  // The search resumes behind the inserted value, so a "%" inside a value is not taken for a
  // placeholder.
  size_t from = 0;
  for (const std::string& v : {first, second}) {
    const size_t at = text.find('%', from);
    if (at == std::string::npos) break;
    text.replace(at, 1, v);
    from = at + v.size();
  }
  return text;
}
}  // namespace

TStatistics& statistics() {
  static TStatistics s;
  return s;
}

void statclear() { std::memset(statistics().table, 0, sizeof statistics().table); }

bool statadd(int player, int row, int amount) {
  if (player < 0 || player > 10 || row < 0 || row > 10) return false;
  // The arguments come as player, row but the table is indexed row first: statadd(3, 1, 5) adds 5
  // to table[1][3].
  statistics().table[row][player] += amount;
  return true;
}

void statclick() {
  TScoreDialog& d = scoreDialog();
  if (d.dialog > 0 && d.clickElement) d.clickElement(d.dialog, 2);
}

std::string stattext() {
  const TStatistics& s = statistics();
  const auto frag = [](std::string_view key) { return coreServices().shell.fragment(key); };
  if (cg.gameKind() == gkSchnapsen) {
    if (!statisticsOn) return {};
    std::string text;
    for (int i = 1; i <= playerCount && i <= 10; ++i) {
      const std::string line = fillValues(frag("f_dialog_spielerhat"), std::to_string(i), std::to_string(s.table[1][i]));
      text += line + " Zugemacht: " + std::to_string(s.table[2][i]) + " mal." + "\r";
    }
    return text;
  }
  return frag("f_dialog_spiele") + ": " + std::to_string(cg.gs.gamesPlayed + s.statGamesOffset) + "\r" +
         "Matches: " + std::to_string(s.statMatches);
}

namespace {
// Reset values by rank: Two..Six (codes 9..13), Seven (1), Eight (2), Nine (3),
// Ten (7), Jack (4), Queen (5), King (6), Ace (8).
constexpr int kRankOrder[13] = {9, 10, 11, 12, 13, 1, 2, 3, 7, 4, 5, 6, 8};
// Each line is one factor column, ordered like kRankOrder from Two to Ace and not by rank code.
// The last entry of the first line, 1.38, goes to code 8, so factor(1, 8) returns it for the Ace.
constexpr float kFactors[3][13] = {
    {0.62f, 0.72f, 0.77f, 0.82f, 0.87f, 0.92f, 1.03f, 1.08f, 1.13f, 1.18f, 1.23f, 1.28f, 1.38f},
    {0.58f, 0.66f, 0.73f, 0.76f, 0.89f, 0.93f, 0.99f, 1.08f, 1.16f, 1.23f, 1.26f, 1.32f, 1.41f},
    {0.50f, 0.61f, 0.72f, 0.77f, 0.85f, 0.89f, 0.99f, 1.11f, 1.21f, 1.25f, 1.29f, 1.36f, 1.49f},
};

void fillRankFactors(float (&rankFactor)[3][13]) {
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 13; ++i) rankFactor[c][kRankOrder[i] - 1] = kFactors[c][i];
}
}  // namespace

TPokerCounter::TPokerCounter() { fillRankFactors(rankFactor); }

void TPokerCounter::reset() {
  matchLimit = 20;
  rounds = 0;
  matches = 0;
  for (int p = 1; p <= std::min(::playerCount, 6); ++p) points[p] = 0;
  // Both counters were just zeroed, so the series starts at match 1 and round 1. nextmatch also
  // copies the global player count into the member that resultText reads.
  nextmatch();
  nextround();
  std::memset(holeTally, 0, sizeof holeTally);
  fillRankFactors(rankFactor);
}

void TPokerCounter::nextmatch() {
  playerCount = ::playerCount;
  ++matches;
}

bool TPokerCounter::addpoints(int player, int amount) {
  if (player < 0 || player > 6) return false;
  points[player] += amount;
  return true;
}

bool TPokerCounter::tallyholecards(int stage, bool (*inHand)(int seat)) {
  if (stage < 1 || stage > 4) return false;
  for (int seat = 1; seat <= ::playerCount; ++seat) {
    // A seat needs two cards, as slots 1 and 2 are both read below.
    if (!inHand(seat) || coreServices().piles.count(seat) <= 1) continue;
    for (int slot = 1; slot <= 2; ++slot) {
      const int rank = coreServices().piles.card(seat, slot).t;
      // Codes outside 1..13, such as the Joker's 14, would index past the row. An Ace (code 8) at
      // stage 2 raises holeTally[1][7].
      if (rank >= 1 && rank <= 13) ++holeTally[stage - 1][rank - 1];
    }
  }
  return false;
}

std::string TPokerCounter::resultText() const {
  std::string text = std::to_string(matches) + " Matches, " + std::to_string(rounds) + " Runden";
  for (int i = 1; i <= std::min(playerCount, 6); ++i)
    text += "\n\rSpieler " + std::to_string(i) + ": " + std::to_string(points[i]) + " Punkte";
  return text;
}

void TPokerCounter::showresult() const { messageBox(resultText(), 0); }

TPokerCounter& pokerCounter() {
  static TPokerCounter counter;
  return counter;
}
