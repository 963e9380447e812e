/*
 * Checks a Schafkopf table while it is played and recomputes the points of each finished game
 * independently. look() inspects the piles, copies the four full hands into dealt and sets
 * haveDeal, and hands the running trick to trickFault. gameOver() needs that copy, because parties
 * and runs of top cards depend on cards that have left the hands by then. The first fault found by
 * gameOver() sticks: both methods then stop checking, while look() keeps returning it.
 */
#include "games/schafkopf/tests/schafkopfreferee.h"

#include <algorithm>
#include <set>
#include <vector>

#include "core/cards.h"
#include "core/central.h"
#include "core/piles.h"
#include "core/results.h"
#include "games/schafkopf/schafkopf.h"
#include "games/trickparty/tests/trickpartyreferee.h"

namespace {

using namespace trickreferee;

// The whole order of a declared game, highest first, written from the rules.
std::vector<TCard> order(int type, int suit) {
  bool ober = type != sgWenz && type != sgFarbwenz && type != sgBettel;
  bool unter = type != sgGeier && type != sgFarbgeier && type != sgBettel;
  int trump = 3;
  if (type == sgSie || type == sgWenz || type == sgGeier || type == sgBettel) trump = 0;
  if (type == sgSolo || type == sgFarbwenz || type == sgFarbgeier) trump = suit;
  std::vector<TCard> v;
  // Skips a card already listed, so Ober, Unter and trumps keep their high place when the plain
  // suits are appended; the list always ends with 32 cards.
  auto add = [&](int r, int s) {
    for (TCard c : v)
      if (c.t == r && c.f == s) return;
    v.push_back(makecard(r, s));
  };
  if (ober)
    for (int s = 1; s <= 4; ++s) add(rkQueen, s);
  if (unter)
    for (int s = 1; s <= 4; ++s) add(rkJack, s);
  if (trump)
    for (int r : {rkAce, rkTen, rkKing, rkQueen, rkJack, rkNine, rkEight, rkSeven}) add(r, trump);
  for (int s = 1; s <= 4; ++s)
    for (int r : {rkAce, rkTen, rkKing, rkQueen, rkJack, rkNine, rkEight, rkSeven}) add(r, s);
  return v;
}

bool holds(const THand& h, TCard c) {
  for (int i = 1; i <= h.anz; ++i)
    if (handAt(h, i).t == c.t && handAt(h, i).f == c.f) return true;
  return false;
}

}  // namespace

std::string SchafkopfReferee::look() {
  if (!fault.empty()) return fault;
  std::set<int> seen;
  for (int p = 1; p <= 12; ++p) {
    if (p == 5 || p == 6) continue;  // unused
    for (int i = 1; i <= countOf(p); ++i) {
      const TCard c = cardAt(p, i);
      if (c.t < 1 || c.t > 8 || c.f < 1 || c.f > 4) return "pile " + std::to_string(p) + " holds a foreign card";
      // Rank times ten plus suit is unique per card, since suits run only from 1 to 4.
      if (!seen.insert(c.t * 10 + c.f).second) return "a card lies twice";
    }
  }
  // The duplicate check above runs even while cards move; the full count and the snapshot wait
  // until they rest.
  if (cg.gs.cardsMoving != 0) return {};
  if (seen.size() != 32 && cg.gs.phase != phNotStarted) return std::to_string(seen.size()) + " cards on the table";
  const TSchafkopfRegion& r = schafkopfRegion();
  int inHands = 0;
  for (int s = 1; s <= 4; ++s) inHands += countOf(s);
  // Taken again on each call until the first card leaves a hand, so the last copy is the complete
  // deal.
  if (cg.gs.phase == phPlay && inHands == 32 && r.currentGame.type != sgNone) {
    for (int s = 1; s <= 4; ++s) dealt[s] = pileCards(s);
    haveDeal = true;
  }
  if (cg.gs.phase == phPlay && r.currentGame.type != sgNone && (cg.gs.stepState == 1 || cg.gs.stepState == 2))
    return trickFault(r.trickList, kSchafkopfTrick, 8);
  return {};
}

void SchafkopfReferee::gameOver(const TGameResult& res) {
  ++scored;
  if (!fault.empty()) return;
  const TSchafkopfRegion& r = schafkopfRegion();
  const TSchafkopfGame& g = r.currentGame;
  int sum = 0;
  for (int s = 1; s <= 4; ++s) sum += res.points[s];
  if (sum != 0) fault = "the points of a game do not add up to zero";
  int inHands = 0;
  for (int s = 1; s <= 4; ++s) inHands += countOf(s);
  // All 32 cards still in hand means nobody played, which is tallied as type 0 and must score
  // zero.
  if (inHands == 32) {
    ++types[0];
    for (int s = 1; s <= 4; ++s)
      if (res.points[s] != 0) fault = "no game scores points";
    return;
  }
  ++types[std::min<int>(g.type, 9)];
  if (!haveDeal) {
    fault = "play began without a full deal";
    return;
  }
  // Forces a new snapshot for the next deal, so old hands are never scored twice.
  haveDeal = false;
  THand won[5];
  int total = 0;
  for (int s = 1; s <= 4; ++s) {
    won[s] = pileCards(s + kSchafkopfWonBase);
    total += augen(won[s]);
  }
  // With cards left in hand the piles cannot be expected to hold all 120 Augen.
  const bool early = (g.type == sgBettel || g.tout) && inHands > 0;
  if (!early && total != 120) fault = "a deal with " + std::to_string(total) + " Augen";
  // A Bettel ends with the declarer's first trick, a Tout with the first trick he loses.
  if (early || g.type == sgBettel || g.tout) {
    const int d = r.declarer;
    int others = 0;
    for (int s = 1; s <= 4; ++s)
      if (s != d) others += won[s].anz;
    if (g.type == sgBettel && won[d].anz > 4) fault = "a Bettel went on after the declarer's first trick";
    if (g.tout && others > 4) fault = "a Tout went on after a lost trick";
    if (early && g.type == sgBettel && won[d].anz == 0) fault = "a Bettel ended early without a trick for the declarer";
    if (early && g.tout && others == 0) fault = "a Tout ended early without a lost trick";
  }
  const std::vector<TCard> ord = order(g.type, g.suit);
  // The highest card ranks 32, the lowest 1.
  auto rank = [&](TCard c) {
    for (size_t i = 0; i < ord.size(); ++i)
      if (ord[i].t == c.t && ord[i].f == c.f) return int(ord.size() - i);
    return 0;
  };
  int expected[5] = {};
  if (g.type == sgRamsch) {
    int loser = 0;
    long worst = -1;
    for (int s = 1; s <= 4; ++s) {
      int trumps = 0, top = 0;
      for (int i = 1; i <= won[s].anz; ++i) {
        const TCard c = handAt(won[s], i);
        // In a Ramsch the first 14 cards of the order are trumps, eight Ober and Unter plus six of
        // suit 3, hence ranks above 18.
        trumps += rank(c) > 32 - 14;
        top = std::max(top, rank(c));
      }
      // Augen decide first: tricks, trumps and top card together reach at most 4000 + 700 + 32,
      // less than one Auge's 5000.
      const long v = augen(won[s]) * 5000L + (won[s].anz / 4) * 500L + trumps * 50L + top;
      if (v >= worst) worst = v, loser = s;
    }
    for (int s = 1; s <= 4; ++s) expected[s] = s == loser ? -6 : 2;
  } else {
    const int d = r.declarer;
    bool party[5] = {};
    party[d] = true;
    bool silent = false;
    if (g.type == sgRufspiel) {
      // The called ace is looked up in the dealt hands, as it has been played by now. If the
      // declarer holds it himself, he plays alone against three.
      for (int s = 1; s <= 4; ++s)
        if (holds(dealt[s], makecard(rkAce, g.suit))) party[s] = true;
      silent = holds(dealt[d], makecard(rkAce, g.suit));
    }
    THand mine{}, theirs{};
    for (int s = 1; s <= 4; ++s) handaddhand(party[s] ? mine : theirs, won[s]);
    // 60 Augen are not enough; the declarer's party needs 61.
    bool win = augen(mine) > 60;
    if (g.type == sgBettel) win = won[d].anz == 0;
    else if (g.tout) win = won[d].anz == 32;
    int value;
    if (g.type == sgBettel) {
      value = 3;
    } else {
      value = g.type == sgRufspiel ? 1 : 2;
      // The extra points follow the winning side, whichever it is: 1 from 91 Augen, 2 for all 32
      // cards.
      const THand& w = win ? mine : theirs;
      if (!g.tout) value += w.anz == 32 ? 2 : augen(w) >= 91 ? 1 : 0;
      if (r.options.countLaufende) {
        // The party's run of top cards in the declared order.
        THand held{};
        for (int s = 1; s <= 4; ++s)
          if (party[s]) handaddhand(held, dealt[s]);
        int run = 0;
        while (run < int(ord.size()) && holds(held, ord[run])) ++run;
        // A shorter run adds nothing, a long enough one its full length.
        const int need = g.type == sgSolo || g.type == sgRufspiel ? 2 : 3;
        if (run >= need) value += run;
      }
      if (g.tout) value *= 2;
      if (g.type == sgSie) value *= 4;
    }
    if (r.doubling >= 1) value *= 2;
    if (r.doubling >= 2) value *= 2;
    const bool alone = g.type != sgRufspiel || silent;
    for (int s = 1; s <= 4; ++s) {
      // Defenders gain when the party loses. A Solo won with 95 Augen, a counted run of 3 and
      // Kontra gives (2 + 1 + 3) * 2 = 12: the declarer gets 36, the others -12 each.
      expected[s] = party[s] == win ? value : -value;
      if (alone && s == d) expected[s] *= 3;
    }
  }
  for (int s = 1; s <= 4; ++s)
    if (expected[s] != res.points[s] && fault.empty())
      fault = "seat " + std::to_string(s) + " scores " + std::to_string(res.points[s]) + ", the rules give " +
              std::to_string(expected[s]) + " in " + res.sheetText;
}
