/*
 * Follows a Doppelkopf table from outside and works out each deal a second time. look() reads the
 * piles and the game's region, returns a fault text or an empty string, and gathers the dealt
 * hands, tricks and announcements of the running deal. gameOver() replays those tricks with Order,
 * derives winners, parties and special points, and compares its own settlement with the game's
 * result. It needs look() to have run with all 48 cards in the hands and again at every complete
 * trick while no card moved.
 */
#include "games/doppelkopf/tests/doppelkopfreferee.h"

#include <algorithm>
#include <map>

#include "core/cards.h"
#include "core/central.h"
#include "core/piles.h"
#include "core/results.h"
#include "games/doppelkopf/doppelkopf.h"
#include "games/trickparty/tests/trickpartyreferee.h"

namespace {

using namespace trickreferee;

bool is(TCard c, int rank, int suit) { return c.t == rank && c.f == suit; }

int holdsCount(const THand& h, int rank, int suit) {
  int n = 0;
  for (int i = 1; i <= h.anz; ++i) n += is(handAt(h, i), rank, suit);
  return n;
}

// The order of a game type, highest first, one entry per kind of card; the
// number of leading entries that are trumps in `trumps`.
std::vector<TCard> order(int type, int& trumps) {
  std::vector<TCard> v;
  // A card already listed is skipped, so a trump keeps its high place and does not return in its
  // plain suit. In type 3 the ten of suit 3 stays on top and is not added again with its suit,
  // which gives 12 trumps against 13 in type 0.
  auto add = [&](int r, int s) {
    for (TCard c : v)
      if (is(c, r, s)) return;
    v.push_back(makecard(r, s));
  };
  const bool suitGame = type <= 4;
  if (suitGame) add(rkTen, 3);
  if (suitGame || type == 6 || type == 8)
    for (int s = 1; s <= 4; ++s) add(rkQueen, s);
  if (suitGame || type == 5 || type == 8)
    for (int s = 1; s <= 4; ++s) add(rkJack, s);
  // Type 0 takes suit 4 as trumps, types 1 to 4 the suit of their own number, higher types none.
  // Type 7 has added nothing so far and ends up without trumps.
  const int suit = type == 0 ? 4 : suitGame ? type : 0;
  if (suit)
    for (int r : {rkAce, rkTen, rkKing, rkNine}) add(r, suit);
  trumps = int(v.size());
  for (int s = 1; s <= 4; ++s)
    for (int r : {rkAce, rkTen, rkKing, rkQueen, rkJack, rkNine}) add(r, s);
  return v;
}

struct Order {
  std::vector<TCard> v;
  int trumps = 0;
  bool secondDulle = false;
  explicit Order(int type, bool dulle) : secondDulle(dulle) { v = order(type, trumps); }
  // A lower position is a stronger card. The 99 for an unlisted card lies beyond any trump count,
  // so such a card is never a trump.
  int pos(TCard c) const {
    for (size_t i = 0; i < v.size(); ++i)
      if (is(v[i], c.t, c.f)) return int(i);
    return 99;
  }
  bool trump(TCard c) const { return pos(c) < trumps; }
  // Index in the trick of the card that takes it.
  int best(const THand& t) const {
    // Positions in a hand start at 1. A later card must be strictly better, so the first of two
    // identical cards keeps the trick, except for the second ten of suit 3 when secondDulle is
    // set.
    int b = 1;
    for (int i = 2; i <= t.anz; ++i) {
      const TCard c = handAt(t, i), w = handAt(t, b);
      bool beats;
      if (trump(w)) beats = pos(c) < pos(w) || (secondDulle && is(c, rkTen, 3) && is(w, rkTen, 3));
      else beats = trump(c) || (c.f == w.f && pos(c) < pos(w));
      if (beats) b = i;
    }
    return b;
  }
};

}  // namespace

std::string DoppelkopfReferee::look() {
  if (!fault.empty()) return fault;
  std::map<int, int> seen;
  for (int p = 1; p <= 12; ++p) {
    if (p == 5 || p == 6) continue;
    for (int i = 1; i <= countOf(p); ++i) {
      const TCard c = cardAt(p, i);
      if (c.t < rkNine || c.t > rkAce || c.f < 1 || c.f > 4) return "pile " + std::to_string(p) + " holds a foreign card";
      // The key is unique for each kind of card because the suit has just been checked to lie
      // between 1 and 4. The deck has 24 kinds, two cards of each.
      if (++seen[c.t * 10 + c.f] > 2) return "a card lies three times";
    }
  }
  const TDoppelkopfRegion& r = doppelkopfRegion();
  const uint8_t phase = cg.gs.phase;
  // The total and all recording below need a table at rest, so they wait while cards are moving.
  if (cg.gs.cardsMoving != 0) return {};
  int total = 0;
  for (const auto& kv : seen) total += kv.second;
  if (total != 48 && phase != phNotStarted) return std::to_string(total) + " cards on the table";
  int inHands = 0;
  for (int s = 1; s <= 4; ++s) inHands += countOf(s);
  const bool playing = phase == phPlay || phase == kDoppelkopfAnnouncing;
  // 48 cards in the hands mean that no card has been played yet. haveDeal keeps later calls from
  // taking the snapshot again and wiping the records; gameOver() clears it for the next deal.
  if (playing && inHands == 48 && !haveDeal) {
    for (int s = 1; s <= 4; ++s) dealt[s] = pileCards(s);
    haveDeal = true;
    type = r.gameType;
    soloist = r.soloist;
    hochzeit = r.seats[0].hochzeitSeat;
    dealer = cg.gs.startSeat;
    tricks.clear();
    said.clear();
    lastRe = lastKontra = 0;
  }
  if (!haveDeal) {
    const bool beforePlay = phase == phDeal || phase == kDoppelkopfHealth || phase == kDoppelkopfReservation;
    if (beforePlay && (r.seats[0].reLevel != 0 || r.seats[0].kontraLevel != 0)) return "an announcement before play began";
    return {};
  }
  // A trick complete on the table is recorded once.
  const int done = int(tricks.size());
  // With the first trick complete the hands hold 44 cards, and (48 - 44) / 4 - 1 = 0 matches the
  // empty list. A further call on the same trick finds done = 1 and adds nothing.
  if (r.trickList.anz == 4 && done == (48 - inHands) / 4 - 1) tricks.push_back(r.trickList);
  // An announcement: the level of a party rose.
  const int re = r.seats[0].reLevel, kontra = r.seats[0].kontraLevel;
  // Levels may only rise, and only one party's between two calls, because the seat on turn is
  // taken as the announcer. The cards it still holds are stored now, since the deadline check
  // needs them after the deal.
  if (re != lastRe || kontra != lastKontra) {
    if (re < lastRe || kontra < lastKontra || (re != lastRe && kontra != lastKontra)) return "announcements went back";
    const bool isRe = re != lastRe;
    const int seat = cg.gs.akspieler;
    said.push_back({seat, isRe ? re : kontra, countOf(seat), isRe, int(tricks.size())});
    lastRe = re;
    lastKontra = kontra;
  }
  if (phase == phPlay && (cg.gs.stepState == 1 || cg.gs.stepState == 2))
    return trickFault(r.trickList, kDoppelkopfTrick, 12);
  return {};
}

void DoppelkopfReferee::gameOver(const TGameResult& res) {
  ++scored;
  if (!fault.empty()) return;
  const TDoppelkopfRegion& r = doppelkopfRegion();
  const TDoppelkopfOptions& o = r.options;
  int sum = 0;
  for (int s = 1; s <= 4; ++s) sum += res.points[s];
  if (sum != 0) fault = "the points of a deal do not add up to zero: " + res.sheetText;
  if (!haveDeal) {
    fault = "play began without a full deal";
    return;
  }
  haveDeal = false;
  if (tricks.size() != 12) {
    fault = std::to_string(tricks.size()) + " tricks seen";
    return;
  }
  const Order ord(type >= 1 && type <= 8 ? type : 0, o.secondDulleHigher);
  // The first trick is led by the seat after the dealer; in a solo as the options say.
  int leader = dealer % 4 + 1;
  // Option 1 lets the soloist lead and option 3 the seat after the soloist; other values keep the
  // seat after the dealer. The modulo wraps seat 4 to seat 1.
  if (type >= 1 && type <= 8 && o.leadInSolo == 1) leader = soloist;
  if (type >= 1 && type <= 8 && o.leadInSolo == 3) leader = soloist % 4 + 1;
  if (handAt(tricks[0], 1).nr != leader) {
    fault = "seat " + std::to_string(handAt(tricks[0], 1).nr) + " led the first trick instead of " + std::to_string(leader);
    return;
  }

  // The tricks: legal cards, winners, won piles.
  THand remaining[5];
  // The replay takes cards out of these copies; dealt must stay whole because the parties are read
  // from it later.
  for (int s = 1; s <= 4; ++s) remaining[s] = dealt[s];
  THand won[5];
  std::vector<int> winners;
  for (const THand& t : tricks) {
    const TCard led = handAt(t, 1);
    // Every later trick is led by the winner of the one before.
    if (!winners.empty() && led.nr != winners.back()) {
      fault = "a trick not led by the winner of the one before";
      return;
    }
    for (int i = 1; i <= 4; ++i) {
      const TCard c = handAt(t, i);
      const int s = c.nr;
      if (s < 1 || s > 4) {
        fault = "a trick card without its seat";
        return;
      }
      const int at = handfindk(remaining[s], c);
      if (at < 1) {
        fault = "seat " + std::to_string(s) + " played a card it did not hold";
        return;
      }
      if (i > 1) {
        bool could = false, follows;
        // Trumps count as one suit of their own. In type 0 a queen of suit 1 does not follow a
        // plain ace of suit 1, and holding only that queen does not oblige the seat to follow.
        auto followsLed = [&](TCard x) { return ord.trump(led) ? ord.trump(x) : x.f == led.f && !ord.trump(x); };
        for (int j = 1; j <= remaining[s].anz; ++j) could = could || followsLed(handAt(remaining[s], j));
        follows = followsLed(c);
        if (could && !follows) {
          fault = "seat " + std::to_string(s) + " did not follow suit: played " + std::to_string(c.t) + "/" +
                  std::to_string(c.f) + " on " + std::to_string(led.t) + "/" + std::to_string(led.f) + " type " +
                  std::to_string(type);
          return;
        }
      }
      // The card leaves the hand only after the test above, which has to see the hand as it was
      // when the seat chose.
      handdelat(remaining[s], at);
    }
    const int w = handAt(t, ord.best(t)).nr;
    winners.push_back(w);
    handaddhand(won[w], t);
  }
  int total = 0;
  for (int s = 1; s <= 4; ++s) {
    // Piles are compared by number of cards and by Augen, not card by card.
    const THand pile = pileCards(s + kDoppelkopfWonBase);
    if (pile.anz != won[s].anz || augen(pile) != augen(won[s])) {
      fault = "seat " + std::to_string(s) + " keeps other tricks than it took";
      return;
    }
    total += augen(won[s]);
  }
  if (total != 240) fault = "a deal with " + std::to_string(total) + " Augen";

  // The parties.
  bool rePlayer[5] = {};
  int alone = 0;  // a seat playing alone
  int kind = 0;
  int shift = 0;  // tricks a Hochzeit took to find its partner
  if (type >= 1 && type <= 8) {
    alone = soloist;
    kind = type;
  } else if (hochzeit >= 1) {
    int partner = 0;
    // The first of the opening three tricks won by another seat decides the partner. If the
    // Hochzeit seat takes trick 1 and seat 3 takes trick 2, seat 3 is partner and shift is 2; if
    // it wins all three, it plays alone.
    for (int i = 0; i < 3 && partner == 0; ++i)
      if (winners[i] != hochzeit) partner = winners[i], shift = i + 1;
    if (partner) {
      rePlayer[hochzeit] = rePlayer[partner] = true;
      kind = 9;
    } else {
      alone = hochzeit;
      kind = 10;
    }
  } else {
    for (int s = 1; s <= 4; ++s) {
      const int q = holdsCount(dealt[s], rkQueen, 1);
      // Both queens in one hand make that seat play alone, otherwise the two holders are partners.
      if (q == 2) alone = s;
      rePlayer[s] = q > 0;
    }
    kind = alone ? 11 : 0;
  }
  if (alone)
    for (int s = 1; s <= 4; ++s) rePlayer[s] = s == alone;
  ++kinds[kind];

  // Every announcement within its deadline, by the right party, allowed by the options.
  int reLevel = 0, kontraLevel = 0;
  for (const Announcement& a : said) {
    ++announcements;
    if (a.re != rePlayer[a.seat]) fault = "seat " + std::to_string(a.seat) + " announced for the other party";
    if (!announcementAllowedAt(o, a.level)) fault = "an announcement the options forbid";
    if (kind == 9 && a.tricksDone < shift) fault = "an announcement while the Hochzeit looked for its partner";
    const int s = kind == 9 ? shift : 0;
    // Level 1 needs 11 cards in hand, level 2 needs 10, and so on down to 7 for level 5. A
    // Hochzeit moves the deadline by the tricks of its search: with shift 2, level 1 is still in
    // time with 9 cards.
    if (a.cards + a.level + s - 1 < 11)
      fault = "announcement level " + std::to_string(a.level) + " with " + std::to_string(a.cards) + " cards";
    (a.re ? reLevel : kontraLevel) = a.level;
  }

  // The special points, normal games only.
  const bool normal = !alone;
  int fox[5] = {}, dk[5] = {}, karlchen[5] = {};
  if (normal) {
    for (size_t i = 0; i < tricks.size(); ++i) {
      const THand& t = tricks[i];
      const int w = winners[i];
      // A trick of 40 or more Augen counts for its winner. The ace of suit 4 counts only when the
      // other party takes it, and the jack of suit 1 only when it wins the twelfth trick.
      if (o.allowDoppelkopf && augen(t) >= 40) ++dk[w];
      if (o.allowFox)
        for (int j = 1; j <= 4; ++j) {
          const TCard c = handAt(t, j);
          if (is(c, rkAce, 4) && c.nr != w && rePlayer[c.nr] != rePlayer[w]) ++fox[w];
        }
      if (o.allowKarlchen && i == 11 && is(handAt(t, ord.best(t)), rkJack, 1)) ++karlchen[w];
    }
  }

  // The settlement.
  int reAugen = 0, kontraAugen = 0;
  for (int s = 1; s <= 4; ++s) (rePlayer[s] ? reAugen : kontraAugen) += augen(won[s]);
  auto target = [](int level) { return level == 2 ? 151 : level == 3 ? 181 : level == 4 ? 211 : level == 5 ? 240 : 121; };
  // Unannounced, re needs 121 and kontra 120, so a 120 to 120 deal goes to kontra.
  int reNeed = target(reLevel), kontraNeed = kontraLevel ? target(kontraLevel) : 120;
  // When only one side has announced, the other wins as soon as that target is missed: re at level
  // 2 needs 151, so kontra needs 241 - 151 = 90. When both have announced, each keeps its own
  // target and both can fail.
  if (reLevel && !kontraLevel) kontraNeed = 241 - reNeed;
  if (kontraLevel && !reLevel) reNeed = 241 - kontraNeed;
  const bool reWins = reAugen >= reNeed, kontraWins = !reWins && kontraAugen >= kontraNeed;
  int value = 0;
  bool reSide = true;  // the side in the winners' place
  if (reWins || kontraWins) {
    reSide = reWins;
    // A win gives 1, or 2 for kontra against a pair. Re winning with 185 Augen after announcing
    // level 2 gets 1 + 2 + 3 = 6. Announcements of both sides raise the value, whoever made them.
    value = alone ? 1 : kontraWins ? 2 : 1;
    const int a = reWins ? reAugen : kontraAugen;
    value += a >= 240 ? 4 : a >= 211 ? 3 : a >= 181 ? 2 : a >= 151 ? 1 : 0;
    for (int level : {reLevel, kontraLevel}) value += level >= 1 ? 2 + (level - 1) : 0;
  } else {
    ++nobodyWins;
    int reHolders = 0, kontraHolders = 0;
    for (int s = 1; s <= 4; ++s)
      if (fox[s] || dk[s] || karlchen[s]) ++(rePlayer[s] ? reHolders : kontraHolders);
    // The value is still 0 here and only special points follow, so choosing the other side would
    // flip both value and sign and leave every seat's points the same.
    reSide = reHolders >= kontraHolders;
  }
  for (int s = 1; s <= 4; ++s) {
    const int n = fox[s] + dk[s] + karlchen[s];
    specialPoints += n;
    // Special points of the winning side raise the value, those of the losing side lower it, so it
    // can fall below zero.
    value += rePlayer[s] == reSide ? n : -n;
  }
  for (int s = 1; s <= 4; ++s) {
    int expected = rePlayer[s] == reSide ? value : -value;
    // A lone seat settles with three opponents: at value 2 it gets 6 and each of them loses 2,
    // which keeps the sum at zero.
    if (alone == s) expected *= 3;
    if (expected != res.points[s] && fault.empty())
      fault = "seat " + std::to_string(s) + " scores " + std::to_string(res.points[s]) + ", the rules give " +
              std::to_string(expected) + " in " + res.sheetText;
  }
}
