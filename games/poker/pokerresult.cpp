// The end of a hand and of a match: the game result, who leaves the table
// with which place, the blinds of the next hand, the highscore entry.
#include <algorithm>
#include <sstream>

#include "core/central.h"
#include "core/chips.h"
#include "core/coreservices.h"
#include "core/highscores.h"
#include "core/resulttexts.h"
#include "core/results.h"
#include "core/statistics.h"
#include "games/poker/poker.h"
#include "platform/text.h"

namespace {
TPokerState& P() { return pokerState(); }
bool simulation() {
  const auto& dev = coreServices().shell.devSwitchW;
  return dev && dev();
}
}  // namespace

// A seat's points are its net result, winnings less stake. If several seats have wins, the last
// one names the winner and supplies the sheet text.
void pokerBuildResult() {
  TPokerState& p = P();
  TGameResult r;
  r.notCounted = 0;
  for (int s = 1; s <= pokerPlayers(); ++s) {
    const TBettingSeat& seat = p.seat(s);
    r.points[s] = seat.won - seat.setsum;
    if (seat.wins) r.winner = s;
  }
  if (r.winner >= 1) r.sheetText = p.seat(r.winner).label.str();
  cg.gameOver(r, 0);
}

// Seats that can't pay the big blind share one place, just below all who can: with three still
// able to pay, they come fourth. With final set, only the place is written and the seat keeps its
// status.
void pokerRankEliminated(bool final) {
  TPokerState& p = P();
  int above = 0;
  for (int s = 1; s <= pokerPlayers(); ++s)
    if (pokerSeated(s) && chipTotal(s) >= p.bet.bigBlind) ++above;
  const int place = above + 1;
  for (int s = 1; s <= pokerPlayers(); ++s) {
    if (!pokerSeated(s) || chipTotal(s) >= p.bet.bigBlind) continue;
    TBettingSeat& r = p.seat(s);
    r.finalPlace = place;
    if (!final) {
      r.eliminatedAt = cg.gs.gamesPlayed;
      r.status = 0;
    }
  }
}

// Seat 1 is counted while seated, even if it can't pay the next blind; the other seats are
// dropped.
int pokerActivePlayers() {
  int n = pokerSeatedCount();
  const int32_t next = pokerNextBlind();
  for (int s = 2; s <= pokerPlayers(); ++s)
    if (pokerSeated(s) && chipTotal(s) < next) --n;
  return n;
}

int pokerLowestSkill() {
  int lowest = 3;
  for (int s = 2; s <= pokerPlayers(); ++s) lowest = std::min<int>(lowest, cg.gs.seatOptions[s].skill);
  return std::clamp(lowest, 1, 3);
}

// Not a pure query: it first moves the blind and limits to the next hand's values, and the tests
// below use them. Points are added only when the match is over.
bool pokerMatchOver() {
  TPokerState& p = P();
  p.bet.bigBlind = pokerNextBlind();
  p.bet.smallLimit = p.bet.bigBlind;
  p.bet.bigLimit = p.table.splitLimitFlag ? 2 * p.bet.bigBlind : p.bet.bigBlind;
  bool over = chipTotal(1) < p.bet.bigBlind && !simulation();
  int above = 0;
  for (int s = 1; s <= pokerPlayers(); ++s)
    if (pokerSeated(s) && chipTotal(s) >= p.bet.bigBlind) ++above;
  if (above <= 1) over = true;
  if (!over) return false;
  if (simulation()) pokerRankEliminated(false);
  for (int s = 1; s <= pokerPlayers(); ++s) {
    const int place = p.seat(s).finalPlace;
    // A place of 0, meaning none was assigned, earns 4 points like first place.
    const int points = place == 3 ? 1 : place == 2 ? 2 : place <= 1 ? 4 : 0;
    if (points) pokerCounter().addpoints(s, points);
  }
  return true;
}

void pokerHighscoreEntry(std::string& out) {
  out.clear();
  if (pokerPlayers() != 6) return;
  const int32_t v = cg.gs.balanceAt(1);
  const int place = insertHighscore(gkPoker, pokerVariant(), v, false, playerShortName(1).substr(0, 100));
  // Without a place in the list, out stays empty and nothing is saved.
  if (place < 1) return;
  out = highscorePlaceText(gkPoker, place);
  saveHighscores();
}

// Unpacks a score: ten-thousands give the place, thousands the level, the remainder by 500 the
// games. For first place the games are stored as 500 less the count, so quicker wins score higher:
// 62480 reads as place 1, 20 games, "Normal".
std::string pokerScoreText(int32_t v) {
  if (v <= 0) return "-";
  const int place = 7 - v / 10000;
  int g = v % 500;
  if (v / 10000 == 6) g = 500 - g;
  const int level = (v % 10000) / 1000;
  const std::string name = level == 3 ? "Profi" : level == 2 ? "Normal" : level == 1 ? kt::cp("Anfänger") : "";
  return std::to_string(place) + ". Platz nach " + std::to_string(g) + (g == 1 ? " Spiel (" : " Spielen (") + name + ")";
}

// One line of text for the hand; a seat with status 0 is listed only as out.
std::string pokerDealSummary() {
  const TPokerState& p = P();
  std::ostringstream line;
  line << "blind " << p.bet.bigBlind << " pot " << p.bet.pot;
  for (int s = 1; s <= pokerPlayers(); ++s) {
    const TBettingSeat& r = p.seat(s);
    if (r.status == 0) {
      line << "; " << s << " out";
      continue;
    }
    line << "; " << s << " in " << r.setsum << " won " << r.won << " chips " << chipTotal(s);
  }
  return line.str();
}
