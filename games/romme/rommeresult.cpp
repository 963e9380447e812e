// The end of a Rommé or Gin Rummy game, the match limits, the status line,
// the Gin Rummy bonus rows and the highscore entry.
#include <algorithm>
#include <cctype>
#include <string>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamekinds.h"
#include "core/highscores.h"
#include "core/melds.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/resulttexts.h"
#include "core/scoresheet.h"
#include "games/romme/romme.h"
#include "platform/text.h"

namespace {

TGameState& gs() { return cg.gs; }
TRommeState& st() { return rommeState(); }

// An unset fragment callback gives an empty string, so the result texts can still be put together
// without it.
std::string frag(std::string_view key) {
  const auto& f = coreServices().shell.fragment;
  return f ? f(key) : std::string();
}

// A fragment with its two "%" filled.
std::string fragFill(std::string_view key, const std::string& a, const std::string& b) {
  return fillPercents(frag(key), {a, b});
}

std::string signedPoints(int32_t p) { return pointsText(p, true, true); }

// A seat's standing against the target: plus points, or the penalty points.
int32_t standing(int seat) {
  // rommeBuildResult records penalties as negative points, so a total of -35 becomes 35 here and
  // can be compared with a positive target.
  const int32_t total = gs().totalAt(seat);
  return (rommeGin() || st().positiveScoring) ? total : -total;
}

std::string g_resultText;

}  // namespace

void rommeBuildResult() {
  TGameState& g = gs();
  TRommeState& r = st();
  const int seats = rommeSeatCount();
  TGameResult res;
  // The factor doubles Rommé's amounts once turnStartCount reaches 13; the Gin Rummy branches do
  // not use it. rommeDealSummary writes "(hand)" on the same test.
  const int factor = g.turnStartCount >= 13 ? 2 : 1;
  std::string text;
  if (rommeGin() && r.noGame) {
    res.winner = 1;
    res.sheetText = frag("f_ginrummy_nogame") + ".";
    text = res.sheetText;
  } else if (rommeGin()) {
    int32_t deadwood[3] = {0, rommePilePoints(1), rommePilePoints(2)};
    // Equal deadwood goes against the knocker: with 8 points each and seat 1 knocking, seat 2 wins
    // with a difference of 0 and still gets the 25 for the undercut below.
    int winner = deadwood[1] < deadwood[2] ? 1 : deadwood[2] < deadwood[1] ? 2 : (r.knocker == 1 ? 2 : 1);
    const int other = winner == 1 ? 2 : 1;
    const int32_t diff = deadwood[other] - deadwood[winner];
    int32_t points = diff;
    std::string t = frag("f_ginrummy_difference") + ": " + std::to_string(diff);
    // The two bonuses exclude each other. A knocker with 9 against 6 gives the other seat 3 + 25 =
    // 28; a knocker who wins gets the 25 only when its pile is empty.
    if (winner != r.knocker) {
      t += ", " + frag("f_ginrummy_undercutbonus") + ": 25";
      points += 25;
    } else if (pileAt(winner).count == 0) {
      t += ", " + frag("f_ginrummy_ginbonus") + ": 25";
      points += 25;
    }
    res.winner = winner;
    res.points[winner] = points;
    res.points[other] = 0;
    res.sheetText = t;
    text = playerShortName(winner) + frag("f_dialog_gewinnt") + " " + frag(kt::cp("f_dialog_underhält")) + " " +
           pointsText(points, true) + frag(points == 1 ? "f_dialog_punkt" : "f_dialog_punkte") + " (" + t + ").\r";
    for (int s = 1; s <= 2; ++s)
      text += "\r" + playerShortName(s) + " " + frag("f_ginrummy_restpunkte") + ": " + signedPoints(deadwood[s]);
  } else {
    if (r.positiveScoring) {
      // The winner stays 0 when no seat has melds worth more than 0, and the name below is then
      // left empty. On equal points the lower seat wins, because a later one must exceed best.
      int winner = 0;
      int32_t best = 0;
      for (int s = 1; s <= seats; ++s) {
        res.points[s] = factor * rommeMeldPoints(s);
        if (res.points[s] > best) {
          best = res.points[s];
          winner = s;
        }
      }
      res.winner = winner;
    } else {
      // With penalty scoring the winner is the seat before akspieler, so this relies on the turn
      // standing one seat past the one that won.
      res.winner = rommePrevSeat(g.akspieler);
      for (int s = 1; s <= seats; ++s) res.points[s] = -factor * rommePilePoints(s);
    }
    const std::string name = res.winner >= 1 ? playerShortName(res.winner) : std::string();
    res.sheetText = factor == 1 ? name + frag("f_dialog_gewinnt") + "." : name + frag("f_romme_gewinnthand");
    text = res.sheetText + "\r";
    for (int s = 1; s <= seats; ++s) text += "\r" + playerShortName(s) + ": " + signedPoints(res.points[s]);
  }
  res.resultText = text;
  g_resultText = text;
  cg.gameOver(res, 0);
}

void rommeResultText(const TGameResult& result, std::string& text) { text = result.resultText; }

// Either limit ends the match. A target of 0 or 99999 switches the points test off, and an
// unlimited list is stored as 99999 games.
bool rommeMatchOver() {
  const TRommeState& r = st();
  if (gs().gamesPlayed >= r.listLength) return true;
  if (r.targetPoints > 0 && r.targetPoints != 99999)
    for (int s = 1; s <= rommeSeatCount(); ++s)
      if (standing(s) >= r.targetPoints) return true;
  return false;
}

void rommeStatusLine(std::string& text) {
  const TRommeState& r = st();
  // Starting from 0 keeps the line from showing a negative best standing. When both limits are
  // set, the line shows the rounds and not the points.
  int32_t best = 0;
  for (int s = 1; s <= rommeSeatCount(); ++s) best = std::max(best, standing(s));
  const bool target = r.targetPoints > 0 && r.targetPoints != 99999;
  if (r.listLength == 99999 && target)
    text = fragFill("f_dialog_spiellistepunkte", std::to_string(best), std::to_string(r.targetPoints));
  else if (r.listLength != 99999)
    text = fragFill("f_dialog_spiellisterunden1", std::to_string(gs().gamesPlayed), std::to_string(r.listLength));
  else
    text = std::to_string(gs().gamesPlayed) + frag(gs().gamesPlayed == 1 ? "f_dialog_spielgespielt" : "f_dialog_spielegespielt");
}

int32_t ginBonusPoints(int player, int kind) {
  const TGameState& g = gs();
  if (player < 1 || player > 2) return 0;
  const int other = player % 2 + 1;
  switch (kind) {
    case 0: return g.totalAt(player);
    // A box is worth 25 for each game in which the player scored at least one point, so three won
    // games give 75. The losing seat is recorded with 0 and gets none.
    case 1: {
      int32_t boxes = 0;
      for (int game = 1; game <= g.gamesPlayed; ++game)
        if (scorePoints(g, game, player) >= 1) boxes += 25;
      return boxes;
    }
    // With a target, the 100 goes to a seat that has reached it. Without one it goes to the higher
    // total, and on equal totals the call returns 100 for either seat.
    case 2: {
      const int32_t target = st().targetPoints;
      if (target > 0 && target != 99999) return g.totalAt(player) >= target ? 100 : 0;
      return g.totalAt(player) >= g.totalAt(other) ? 100 : 0;
    }
    case 3: return g.totalAt(other) == 0 ? 100 : 0;
    default: return 0;
  }
}

std::string ginBonusName(int kind) {
  if (!rommeGin()) return {};
  switch (kind) {
    case 0: return " " + frag("f_ginrummy_inclbonus");
    case 1: return frag("f_ginrummy_boxbonus");
    case 2: return frag("f_ginrummy_gamebonus");
    case 3: return frag("f_ginrummy_shutoutbonus");
    default: return {};
  }
}

// The text stays empty when nothing is entered: Rommé with penalty scoring has no highscore, and a
// result that finds no place is not saved.
void rommeHighscoreEntry(std::string& text) {
  text.clear();
  if (!rommeGin() && !st().positiveScoring) return;
  const int kind = rommeGin() ? gkGinRummy : gkRomme;
  int category = 1;
  // Gin Rummy picks its list by the skill of seat 2, where anything but 2 or 3 counts as 1. Rommé
  // separates matches of up to 10 games from longer ones.
  if (rommeGin()) {
    const int skill = gs().seatOptions[2].skill;
    category = skill == 2 ? 2 : skill == 3 ? 3 : 1;
  } else {
    category = gs().gamesPlayed <= 10 ? 1 : 2;
  }
  const int32_t points = rommeGin() ? gs().balanceAt(1) : gs().totalAt(1);
  const int place = insertHighscore(kind, category, points, false, playerShortName(1).substr(0, 100));
  if (!place) return;
  text = highscorePlaceText(kind, place);
  saveHighscores();
}

// Reads the leading digits and ignores the rest: "3 Runden" gives 3. Leaving the loop as soon as
// the value passes 99999 also keeps a long digit string from overflowing.
int32_t rommeParseLimit(const std::string& text) {
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return 99999;
  int32_t v = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    v = v * 10 + (c - '0');
    if (v > 99999) return 99999;
  }
  return v;
}

std::string rommeDealSummary() {
  const TGameState& g = gs();
  const TRommeState& r = st();
  std::string s = "dealer " + std::to_string(g.startSeat);
  if (rommeGin()) {
    if (r.noGame) s += ", no game";
    else s += ", knocker " + std::to_string(r.knocker) + " limit " + std::to_string(r.knockLimit);
  } else {
    s += ", out " + std::to_string(g.lastDiscarder) + (g.turnStartCount >= 13 ? " (hand)" : "");
  }
  s += ", melds " + std::to_string(k12.ownCount + k12.otherCount);
  return s;
}
