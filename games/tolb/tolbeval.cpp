#include "games/tolb/tolbeval.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <stdexcept>

#include "core/cards.h"
#include "core/piles.h"
#include "games/tolb/tolbai.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbhooks.h"
#include "games/tolb/tolboptions.h"
#include "games/tolb/tolbrulefiles.h"
#include "games/tolb/tolbrules.h"
#include "platform/rng.h"

namespace {

// Every rounding of the evaluation: to the nearest integer, halves to even.
int32_t roundEven(double v) { return int32_t(std::nearbyint(v)); }

// The block's game values are counted by game type from 1.
int16_t& gameValueAt(TTolbEval& e, int type) {
  assert(type >= 1 && type <= 16);
  return e.gameValue[type - 1];
}

int32_t nextSeat(int32_t seat, int step) { return (seat - 1 + step) % 3 + 1; }

TCard jack(int suit) { return makecard(rkJack, suit); }

int countJacks(const THand& h) {
  int n = 0;
  for (int s = sfClubs; s <= sfDiamonds; ++s) n += handhask(h, jack(s)) ? 1 : 0;
  return n;
}

int countRank(const THand& h, int rank) { return handcountrank(h, rank); }

// Cards whose suit code is `suit` (a jack counts to its own suit).
int countSuitCode(const THand& h, int suit) {
  int n = 0;
  for (int i = 1; i <= h.anz; ++i) n += handAt(h, i).f == suit ? 1 : 0;
  return n;
}

// Cards with suit code `suit`, in hand order.
void cardsOfSuitCode(const THand& h, int suit, THand& out) {
  out.anz = 0;
  for (int i = 1; i <= h.anz; ++i)
    if (handAt(h, i).f == suit) handaddk(out, handAt(h, i));
}

void nonTrumpsOfSuit(const THand& h, int suit, THand& out) {
  out.anz = 0;
  for (int i = 1; i <= h.anz; ++i) {
    const TCard c = handAt(h, i);
    if (c.f == suit && !istrump(c)) handaddk(out, c);
  }
}

void setOrder(int32_t type) {
  tolbContract().orderType = type;
  tolbSetRankOrder(type);
}

// ---- Suit games and Grand -------------------------------------------------------

int32_t suitGameValue(const THand& h, const THand& h1, const THand& h2, int suit) {
  const int m = countSuitCode(h, suit);
  int32_t v = ruleFileValue("kartenf.txt", h, suit, 3) + 3 * (m - 2);
  const int c1 = countSuitCode(h1, suit), c2 = countSuitCode(h2, suit);
  const int c = std::max(c1, c2);
  if (c >= m - 1) v -= 3;
  if (c >= m) v -= 5;
  if (c > m) v -= 10;
  const int j = countJacks(h);
  if (j <= 1) v -= 3;
  if (j == 0) v -= 5;
  if (tolbLosesTrumpContest(h, h1, h2)) v -= 12;
  return v;
}

int32_t grandValue(const TTolbEval& e, const THand& h, const THand& hw, const THand& h1, const THand& h2) {
  int32_t v = roundEven(e.jackValue * 0.6 * 1.1 + e.cardValue * 0.2 * 1.1);
  const int aces = countRank(hw, rkAce);
  if (aces >= 3) v += 6;
  if (aces + countRank(h, rkTen) >= 5) v += 10;
  const int j = countJacks(h), jo = std::max(countJacks(h1), countJacks(h2));
  if (jo >= j) v -= 3;
  if (jo > j) v -= 4;
  if (jo > j + 1) v -= 5;
  if (j <= 1) v -= 3;
  if (j == 0) v -= 5;
  if (tolbLosesTrumpContest(h, h1, h2)) v -= 7;
  return v;
}

// ---- Hand game and announcements (under Grand) ------------------------------------

bool handGameTest(const THand& h, const THand& hw) {
  int n0 = 0, n1 = 0;
  for (int s = sfClubs; s <= sfDiamonds; ++s) {
    const int n = countSuitCode(h, s) - (handhask(h, jack(s)) ? 1 : 0);
    n0 += n >= 1 ? 1 : 0;
    n1 += n >= 2 ? 1 : 0;
  }
  return countJacks(hw) >= 3 && countRank(h, rkAce) >= n0 - 2 && countRank(h, rkTen) >= n1 - 2;
}

// The standing of a card of H against the opponents' plain cards: how many of
// them it can afford to meet before it is beaten.
int standing(const THand& h, TCard c) {
  if (istrump(c)) {
    if (!handhask(h, jack(sfClubs))) return 0;
    int n = 1 + (handhask(h, jack(sfSpades)) ? 1 : 0) + (handhask(h, jack(sfHearts)) ? 1 : 0);
    if (n >= 2 && (handhask(h, jack(sfDiamonds)) || handhask(h, makecard(rkAce, c.f)))) ++n;
    return n;
  }
  int n = 0;
  for (int rank : {rkAce, rkTen, rkKing, rkQueen}) {
    if (!handhask(h, makecard(rank, c.f))) break;
    ++n;
  }
  return n;
}

void announcements(TTolbEval& e, int seat, const THand& h, const THand& hw, const THand& h1, const THand& h2) {
  const int bias = tolbRiskBias(seat);
  int r = 0;
  if (bias < 0) r = -1;
  if (bias > 0) r = 1;
  if (bias == 2) r = 3;

  // Losers in the plain suits and among the jacks.
  int l = 0;
  const bool allJacks = countJacks(hw) == 4;
  for (int s = sfClubs; s <= sfDiamonds; ++s) {
    THand m, o;
    nonTrumpsOfSuit(h, s, m);
    nonTrumpsOfSuit(h1, s, o);
    int longest = o.anz;
    nonTrumpsOfSuit(h2, s, o);
    longest = std::max<int>(longest, o.anz);
    const int k = std::min<int>(m.anz, longest);
    if (allJacks && s == e.bestGame) continue;
    const int losses[3] = {2, 2, 1};
    const int ranks[3] = {rkAce, rkTen, rkKing};
    for (int round = 1; round <= std::min(k, 3); ++round) {
      if (m.anz == 0) break;
      const TCard top = strongestCard(m);
      if (top.t != ranks[round - 1]) l += losses[round - 1];
      else handdelk(m, top);
    }
  }
  const int jh = countJacks(h);
  l += handhask(hw, jack(sfClubs)) ? 0 : 1;
  l += handhask(hw, jack(sfSpades)) ? 0 : 1;
  if (jh < 4) ++l;
  if (jh < 3) ++l;
  e.announceSchneider = r + 3 >= l;

  if (jh < 4) --l;
  if (bias > 0 && !handhask(hw, jack(sfSpades))) --l;
  if (bias == 2 && jh < 3) --l;
  if (r + 1 >= l && l <= 1) {
    e.announceSchwarz = 1;
    if (seatSkill(seat) <= 2 || l == 0 || bias > 0) e.announceOuvert = 1;
  }

  // Schwarz estimate: the plain cards of the other hands that beat H's cards
  // beyond what H can stand.
  THand o;
  handjoin(h1, h2, o);
  for (int i = o.anz; i >= 1; --i)
    if (istrump(handAt(o, i))) handdelat(o, i);
  int32_t est = 0;
  THand w;
  for (int i = 1; i <= h.anz; ++i) {
    const TCard c = handAt(h, i);
    const int n = standing(h, c);
    winhand(o, c, w);
    if (w.anz > n) {
      if (n < 3) est += w.anz - n;
      if (n == 0) est += 5;
      if (n == 1) est += 3;
    }
  }
  if (est <= 3) e.announceSchwarz = 1;
  if (est <= 0) e.announceOuvert = 1;
  if (!e.announceSchneider) e.announceSchwarz = e.announceOuvert = 0;
}

// ---- Null ---------------------------------------------------------------------------

// Null analysis (rank order already Null): the outcome of both analyses.
void nullDecision(TTolbEval& e, const THand& h, const THand& hw, const THand& h1, const THand& h2) {
  const THand& widow = tolbState().widowCards;
  bool possible = false, handOk = false, ouvert = false;
  TCard first, second;
  e.nullRisk = 10;
  int32_t d = nullAnalysis(hw, h1, h2, first, second);
  if (d < 3) {
    possible = true;
    ouvert = d < 2;
    e.nullRisk = int16_t(d);
    e.nullCard1 = first;
    e.nullCard2 = second;
  }
  THand h2w;
  handjoin(h2, widow, h2w);
  d = nullAnalysis(h, h1, h2w, first, second);
  if (d == 1 && e.nullRisk < 2) {
    e.nullRisk = 1;
    e.nullCard1 = first;
    e.nullCard2 = second;
    possible = handOk = true;
    ouvert = false;
  } else if (d == 0) {
    e.nullRisk = 0;
    e.nullCard1 = first;
    e.nullCard2 = second;
    possible = handOk = ouvert = true;
  }
  // A suit whose lowest card is a Jack or higher cannot be shown or kept
  // without the widow's help; a void suit has nothing to force.
  if (handOk || ouvert) {
    for (int s = sfClubs; s <= sfDiamonds; ++s) {
      THand cards;
      cardsOfSuitCode(h, s, cards);
      if (cards.anz > 0 && lowestRankCard(cards).t >= rkJack) handOk = ouvert = false;
    }
  }
  if (!possible) return;
  e.bidLimit = 23;
  e.bestGame = tgNull;
  if (handOk && !ouvert) {
    e.nullKind = 1;
    e.bidLimit = 35;
  }
  if (ouvert) {
    e.nullKind = 2;
    e.announceOuvert = 1;
    e.bidLimit = handOk ? 59 : 46;
  }
}

// How many cards of a suit code a hand holds, and the first of them with the
// lowest rank (no card when it holds none).
struct TSuitLow {
  int count = 0;
  TCard low{};
};
TSuitLow suitLowOf(const THand& h, int suit) {
  TSuitLow r;
  for (int i = 1; i <= h.anz; ++i) {
    const TCard c = handAt(h, i);
    if (c.f != suit) continue;
    if (r.count == 0 || c.t < r.low.t) r.low = c;
    ++r.count;
  }
  return r;
}

}  // namespace

int32_t nullAnalysis(const THand& hand, const THand& otherA, const THand& otherB, TCard& first, TCard& second) {
  first = second = TCard{};
  int32_t unsafe = 0;
  // The analysis runs for every seat at every deal: the suit's cards are
  // gathered in a plain array, sorted in place, and of the other hands only
  // the length and the lowest card are taken.
  TCard mine[kHandCapacity];
  const int cards = std::clamp<int>(hand.anz, 0, kHandCapacity);
  for (int s = sfClubs; s <= sfDiamonds; ++s) {
    // From the lowest card up (in Null the higher rank order is the lower
    // card); cards of equal order keep the hand's order.
    int n = 0;
    for (int i = 0; i < cards; ++i) {
      const TCard c = hand.k[i];
      if (c.f != s) continue;
      int at = n++;
      for (; at > 0 && rankOrder(c.t) > rankOrder(mine[at - 1].t); --at) mine[at] = mine[at - 1];
      mine[at] = c;
    }
    const TSuitLow a = suitLowOf(otherA, s), b = suitLowOf(otherB, s);
    int j = 0;
    for (int i = 0; i < n; ++i) {
      const TCard c = mine[i];
      const bool safeA = j + 1 >= a.count || winsu(c, a.low);
      const bool safeB = j + 1 >= b.count || winsu(c, b.low);
      if (safeA && safeB) {
        ++j;
        continue;
      }
      ++unsafe;
      if (unsafe == 1) first = c;
      if (unsafe == 2) second = c;
    }
  }
  return unsafe;
}

void tolbEvaluateHand(int pileNumber) {
  TSpieler& pile = pileAt(pileNumber);
  if (pileNumber < 1 || pileNumber > 3) throw std::out_of_range("tolbEvaluateHand: pile");
  const int32_t seat = pileNumber;
  TTolbImage& st = tolbState();
  TTolbGame& g = tolbGame();
  const THand h = pile.hand;
  THand hw;
  handjoin(h, st.widowCards, hw);
  const THand h1 = pileAt(nextSeat(seat, 1)).hand;
  const THand h2 = pileAt(nextSeat(seat, 2)).hand;

  TTolbEval e{};
  // 1. Jacks, cards and points of hand and widow.
  e.evalAugen = int16_t(augenSum(hw));
  e.jackValue = int16_t(roundEven(ruleFileValue("buben.txt", hw, 0, 1) / 2.0));
  e.cardValue = int16_t(ruleFileValue("karten.txt", hw, 0, 2));
  e.total = int16_t(6 * e.jackValue + 2 * e.cardValue + e.evalAugen);

  // 2. The suit games, 3. Grand.
  for (int s = sfClubs; s <= sfDiamonds; ++s) {
    setOrder(s);
    gameValueAt(e, s) = int16_t(suitGameValue(h, h1, h2, s));
  }
  setOrder(tgGrand);
  gameValueAt(e, tgGrand) = int16_t(grandValue(e, h, hw, h1, h2));

  // 4. The best game: the best suit, or Grand when it tops it or reaches 14.
  e.bestGame = sfClubs;
  for (int s = sfSpades; s <= sfDiamonds; ++s)
    if (gameValueAt(e, s) > gameValueAt(e, e.bestGame)) e.bestGame = int16_t(s);
  if (gameValueAt(e, tgGrand) > gameValueAt(e, e.bestGame) || gameValueAt(e, tgGrand) >= 14) e.bestGame = tgGrand;

  // 5. The hands as dealt.
  piletohand(pile);
  st.dealtHands[seat - 1] = pile.hand;
  st.dealtWidow = st.widowCards;

  // 6., 7. Hand game and announcements, judged under Grand.
  if (handGameTest(h, hw)) {
    e.handGame = 1;
    announcements(e, seat, h, hw, h1, h2);
  }

  // 8. The game as the multiplier sees it.
  g.hand = 0;
  g.level = 0;
  g.gameType = e.bestGame;

  // 9. Multiplier and value.
  if (e.handGame) {
    e.multiplierEstimate = int16_t(tolbMultiplier(h) + 1 + (e.announceSchneider ? 2 : 0) +
                                   (e.announceSchwarz ? 2 : 0) + (e.announceOuvert ? 1 : 0));
  } else {
    e.multiplierEstimate = int16_t(tolbMultiplier(hw));
  }
  e.valueEstimate = int16_t(e.multiplierEstimate * gameBaseValue(e.bestGame));

  // 10. Strength, 11. shaped by the character, 12. by the risk bias.
  int32_t strength = roundEven(0.6 * e.total + 2.4 * gameValueAt(e, e.bestGame));
  const TTolbOptions& opt = tolbOptions();
  const int32_t pct = opt.bockRamschOn && opt.ramschIfNoBid ? tolbSeatValue(seat, tcReizenr)
                                                           : tolbSeatValue(seat, tcReizen);
  if (pct != 0) strength = roundEven(strength * (1 + (pct - 50) / 100.0));
  const int32_t wafe = tolbSeatValue(seat, tcWafe);
  if (wafe != 0) strength += roundEven((kt::gameRandom().unit() - 0.4) * 1.4 * wafe);
  switch (tolbRiskBias(seat)) {
    case -2: strength = roundEven(strength * 0.93 - 2); break;
    case -1: strength = roundEven(strength * 0.97 - 1); break;
    case 1: strength = roundEven(strength * 1.03 + 1); break;
    case 2: strength = roundEven(strength * 1.07 + 2); break;
    default: break;
  }
  e.bidStrength = int16_t(strength);

  // 13. The highest bid said or held.
  int32_t limit = 0;
  if (strength >= 118) limit = e.valueEstimate - 115 + strength;
  else if (strength >= 103) limit = 19;
  if (strength <= 140) e.announceSchneider = 0;
  e.bidLimit = int16_t(std::min<int32_t>(limit, e.valueEstimate));

  // 14. Null, for the hands too weak for anything else.
  if (strength < 110) {
    setOrder(tgNull);
    nullDecision(e, h, hw, h1, h2);
  }

  // 15. orderType stays at Grand or Null, gameType at this seat's best game.
  tolbStoreEval(pile.hand, e);
}

void tolbEvaluateAll() {
  if (!tolbResetRuleCache) tolbResetRuleCache = tolbRefreshRuleFileCache;
  // 1. Texts and tables; the rule files are read afresh.
  tolbInitTexts();
  // 2. The hands and the widow as they lie.
  for (int seat = 1; seat <= 3; ++seat) piletohand(pileAt(seat));
  piletohand(pileAt(kTolbWidowPile));
  tolbState().widowCards = pileAt(kTolbWidowPile).hand;
  // 3. Seats 1, 2, 3.
  for (int seat = 1; seat <= 3; ++seat) tolbEvaluateHand(seat);
}
