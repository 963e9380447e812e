// War's result, texts, match end and highscore entry.
#include <algorithm>
#include <string>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/highscores.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/resulttexts.h"
#include "games/war/war.h"

namespace {

std::string frag(std::string_view key) { return coreServices().shell.fragment(key); }
// Stands for "no limit" in both the rounds and the points limit; the status line shows a word
// instead of this number.
constexpr int32_t kNoLimit = 99999;

// A text with two values filled in.
std::string fill(const std::string& text, const std::string& a, const std::string& b) { return fillPercents(text, {a, b}); }

}  // namespace

void warBuildResult() {
  const TWarRegion& r = warRegion();
  TGameResult result;
  // Seat 1 is the starting winner and is replaced only by a strictly higher count, so 2:2 goes to
  // seat 1 and 2:3 to seat 2.
  result.winner = 1;
  for (int seat = 1; seat <= 2; ++seat) {
    result.points[seat] = warsOf(r, seat);
    if (warsOf(r, seat) > warsOf(r, result.winner)) result.winner = seat;
  }
  cg.gameOver(result, 0);
}

void warResultText(const TGameResult& result, std::string& text) {
  text = winnerText(result) + "." + "\r\r" + frag("f_dialog_abrechnung") + ": ";
  for (int seat = 1; seat <= playerCount; ++seat)
    text += "\r" + playerShortName(seat) + ": " + pointsText(result.points[seat], true, true) + " " +
            frag(result.points[seat] == 1 ? "f_war_wars1" : "f_war_wars2");
}

void warStatusLine(std::string& text) {
  const TWarRegion& r = warRegion();
  const TGameState& g = cg.gs;
  int32_t best = g.totalAt(1);
  for (int p = 2; p <= playerCount; ++p) best = std::max(best, g.totalAt(p));
  const std::string rounds = r.roundsLimit == kNoLimit ? frag("f_dialog_spielliste_unbegrenzt") : std::to_string(r.roundsLimit);
  // Zero and kNoLimit both mean that points do not end the match, as in warMatchOver.
  const bool pointsLimited = r.pointsLimit != 0 && r.pointsLimit != kNoLimit;
  const std::string points = pointsLimited ? std::to_string(r.pointsLimit) : frag("f_dialog_spielliste_unbegrenzt");
  // A round limit takes precedence: the best total is shown only if points alone limit the match.
  // With neither limit, the line just counts the games played.
  if (r.roundsLimit == kNoLimit && pointsLimited)
    text = fill(frag("f_dialog_spiellistepunkte"), std::to_string(best), points);
  else if (r.roundsLimit != kNoLimit)
    text = fill(frag("f_dialog_spiellisterunden1"), std::to_string(g.gamesPlayed), rounds);
  else
    text = std::to_string(g.gamesPlayed) + frag(g.gamesPlayed == 1 ? "f_dialog_spielgespielt" : "f_dialog_spielegespielt");
}

bool warMatchOver() {
  const TWarRegion& r = warRegion();
  const TGameState& g = cg.gs;
  // An unlimited match needs no extra case here, because gamesPlayed stays below 99999 in
  // practice. The points limit does, or a limit of 0 would end the match at once.
  if (g.gamesPlayed >= r.roundsLimit) return true;
  if (r.pointsLimit <= 0 || r.pointsLimit == kNoLimit) return false;
  for (int p = 1; p <= playerCount; ++p)
    if (g.totalAt(p) >= r.pointsLimit) return true;
  return false;
}

void warHighscoreEntry(std::string& text) {
  text.clear();
  // A place below 1 means the balance did not make the list; the text then stays empty and nothing
  // is saved.
  const int place = insertHighscore(gkWar, 1, cg.gs.balanceAt(1), false, playerShortName(1).substr(0, 100));
  if (place < 1) return;
  text = highscorePlaceText(gkWar, place);
  saveHighscores();
}

void warPanelText(int seat, std::string& text) {
  text = frag("f_war_wars") + " " + std::to_string(warsOf(warRegion(), seat));
}

std::string warRoundPlate(bool fought) { return fought ? frag("f_war_wars1") : "Runde gewonnen"; }

std::string warDealSummary() {
  const TWarRegion& r = warRegion();
  // The cards are hand plus won pile. Cards on the war piles are left out, so the two numbers can
  // add up to less than the deck during a round.
  return "rounds " + std::to_string(cg.gs.warRoundCounter) + ", wars " + std::to_string(warsOf(r, 1)) + ":" +
         std::to_string(warsOf(r, 2)) + ", cards " + std::to_string(pileAt(1).count + pileAt(warWonPile(1)).count) +
         ":" + std::to_string(pileAt(2).count + pileAt(warWonPile(2)).count);
}
