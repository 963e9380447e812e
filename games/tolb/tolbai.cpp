/*
 * Answers the questions the game puts to a computer seat. A step evaluates the hand of the seat on
 * turn, picks an answer by question code or phase, and hands it over through cg.applyDecision; if
 * nothing fits or the answer is refused, the first offered answer or a legal card is tried
 * instead. Doubling and laying away have routines of their own that build on the same hand
 * evaluation. The widow answer also writes Hand, level and the shown widow into the game record
 * before it is given.
 */
#include "games/tolb/tolbai.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <string>

#include "core/cards.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "games/tolb/tolbaiplay.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbeval.h"
#include "games/tolb/tolbhooks.h"
#include "games/tolb/tolboptions.h"
#include "games/tolb/tolbrulefiles.h"
#include "games/tolb/tolbrules.h"

namespace {

// Question codes of the Tolb computer player.
enum : int32_t {
  qKontra = 44, qBid = 48, qHold = 49, qWidow = 50, qLayAwayDone = 53, qLayAway = 54, qGame = 55,
  qAnnounce = 56, qNullAnnounce = 57, qPlayCard = 58, qSpitze = 59, qWidowRum = 60, qRe = 63, qSup = 64,
  qHirsch = 65, qRamschGrandHand = 66, qRamschWidow = 67, qJungfrau = 68,
};
// Phases of the main step in which cards are laid away or pushed.
constexpr uint8_t kPhaseDeclaring = 7;
constexpr uint8_t kPhasePushing = 9;

// In the default rounding mode halves go to the even neighbour: 42.5 becomes 42 and 43.5 becomes
// 44.
int32_t roundEven(double v) { return int32_t(std::nearbyint(v)); }

int16_t gameValueOf(const TTolbEval& e, int type) { return type >= 1 && type <= 16 ? e.gameValue[type - 1] : 0; }

TQuestionBlock& question() { return cg.gs.q; }

// The raw skill setting of a seat (1 beginner, 2 normal, 3 pro).
int32_t rawSkill(int seat) { return seat >= 1 && seat <= 3 ? tolbSeatValue(seat, 0) : 0; }

void attention(const std::string& text) { tolbEnv().logLine("ATTENTION! tolbAiStep: " + text); }

// Entries count from 1 and at most eight are considered. False means that nothing was applied or
// that the core refused, and it travels up to tolbAiStep, which then calls the fallback.
bool answer(int entry, int amount = 0) {
  const TQuestionBlock& q = question();
  if (entry < 1 || entry > std::min(q.optionCount, 8)) return false;
  return cg.applyDecision(dkAnswer, amount, q.codeAt(entry));
}

// The entry offering `code`, 0 when none does.
int entryOf(int code) {
  const TQuestionBlock& q = question();
  for (int i = 1; i <= std::min(q.optionCount, 8); ++i)
    if (q.codeAt(i) == code) return i;
  return 0;
}

bool answerCode(int code) {
  const int entry = entryOf(code);
  if (entry == 0) return false;
  return answer(entry);
}

// Without a module or without the hook no step is offered, and a bid is answered with amount 0.
bool bidStepOffered() {
  const TGameModule* m = gameModule(gkTolb);
  return m && m->questions.tolbBidStepOn && m->questions.tolbBidStepOn();
}

// Step 5: the widow (or, in a Ramsch, the push) and the declaration it implies.
bool widowAnswer(const TTolbEval& e, int32_t q) {
  TTolbGame& g = tolbGame();
  // Hand starts cleared so that a value left in the record cannot survive; the conditions below
  // only set it where the evaluation asks for it.
  g.hand = 0;
  if (g.ramsch) {
    if (e.bestGame == tgNull || e.bidStrength < 91) g.hand = 1;
  } else {
    if (e.nullKind > 0) g.hand = 1;
    if (e.nullKind == 2) g.level = tlOuvert;
    if (e.bidLimit == 46) g.hand = 0;  // Null ouvert without Hand
    // Later lines win here: ouvert replaces an announced Schwarz, and that replaces an announced
    // Schneider.
    if (e.bestGame != tgNull) {
      if (e.handGame) g.hand = 1;
      if (e.announceSchneider) g.level = tlSchneiderAnnounced;
      if (e.announceSchwarz) g.level = tlSchwarzAnnounced;
      if (e.announceOuvert) g.level = tlOuvert;
    }
  }
  // Showing the widow needs the matching question and a strength of at least 124. It takes
  // precedence over the choice between 51 and 45, though the Hand mark stays as set above.
  g.widowShown = q == qWidowRum && e.bidStrength >= 124 ? 1 : 0;
  if (g.widowShown) return answerCode(46);
  return answerCode(g.hand == 0 ? 51 : 45);
}

// Step 7 when the best game is not offered: the offered suit game or Grand
// that the evaluation values most.
bool bestOfferedGame(const TTolbEval& e) {
  int best = 0, bestValue = 0;
  const TQuestionBlock& q = question();
  for (int i = 1; i <= std::min(q.optionCount, 8); ++i) {
    const int code = q.codeAt(i);
    if (!((code >= 1 && code <= 4) || code == tgGrand)) continue;
    // The first fitting offer is taken even if its value is 0, so an answer is found whenever a
    // suit game or Grand is offered. On equal values the earlier entry stays.
    if (best == 0 || gameValueOf(e, code) > bestValue) {
      best = i;
      bestValue = gameValueOf(e, code);
    }
  }
  return best != 0 && answer(best);
}

bool announceAnswer(const TTolbEval& e) {
  int entry = 1;
  if (e.bestGame == tgNull) entry = e.announceOuvert ? 2 : 1;
  else if (e.announceOuvert) entry = 4;
  else if (e.announceSchwarz) entry = 3;
  else if (e.announceSchneider) entry = 2;
  // An announcement that is not offered falls back to the first entry, not to the next lower one:
  // Schwarz is entry 3, and with two entries offered the answer is 1.
  if (entry > question().optionCount) entry = 1;
  return answer(entry);
}

bool playCard(int seat, TCard card) {
  // An empty card or one not in the hand gives index 0, and the false result leads to the
  // fallback.
  const int index = card.t != 0 ? handfindk(pileAt(seat).hand, card) : 0;
  if (index < 1) return false;
  return cg.applyDecision(dkPlayCard, 0, index);
}

// Question 54: one card of the two chosen, moved to the front of the hand.
bool layAwayCard(int seat) {
  TSpieler& pile = pileAt(seat);
  THand cards;
  // The choice is made anew for each card laid away, from the hand as it is now, and the first
  // chosen card found in the hand is used.
  tolbChooseLayAway(seat, true, cards);
  int index = 0;
  for (int i = 1; i <= cards.anz && index == 0; ++i) index = handfindk(pile.hand, handAt(cards, i));
  if (index < 1) return false;
  // The swap changes only the hand list. It must be carried over to the pile before the decision,
  // so that index 1 means the chosen card in both.
  swapcards(handAt(pile.hand, 1), handAt(pile.hand, index));
  handtopile(pile);
  return cg.applyDecision(dkPlayCard, 0, 1);
}

// The last resort of every path: the first offered answer or the first legal card.
void fallback(int seat) {
  const TQuestionBlock& q = question();
  attention("no decision for seat " + std::to_string(seat) + " in question " + std::to_string(q.question) +
            ", the first choice is taken");
  if (q.answerAllowed && q.optionCount > 0 && answer(1)) return;
  const TSpieler& pile = pileAt(seat);
  // If no card passes the legality check or is accepted, the first card is offered all the same,
  // as a last attempt to get the game moving.
  for (int i = 1; i <= pile.hand.anz; ++i)
    if (tolbLegalCard(handAt(pile.hand, i)) && cg.applyDecision(dkPlayCard, 0, i)) return;
  if (pile.hand.anz > 0) cg.applyDecision(dkPlayCard, 0, 1);
}

bool decide(int seat) {
  const TQuestionBlock& q = question();
  const int32_t code = q.question;
  const TTolbEval e = tolbEvalOf(pileAt(seat).hand);
  if (q.answerAllowed) {
    // 1. A single offer.
    if (q.optionCount == 1) return answer(1);
    switch (code) {
      // 2. Ramsch: Grand Hand instead.
      case qRamschGrandHand:
        return answerCode(e.handGame && e.bestGame == tgGrand && e.bidStrength >= 134 ? 84 : 66);
      // 3. Doubling.
      case qKontra:
      case qRe:
      case qSup:
      case qHirsch:
        // Entry 1 doubles, entry 2 declines.
        return answer(tolbDoubleDecision(seat) ? 1 : 2);
      // 4. Bidding and holding.
      case qBid:
      case qHold: {
        const TTolbBidTable& t = tolbBidTable();
        // An index outside the table means that no bid is left, and the seat declines. Otherwise
        // the next bid may equal the limit: with a limit of 30 a bid of 27 or 30 is accepted and
        // 33 is not.
        const int next = t.nextIndex;
        if (next < 1 || next > t.count) return answer(2);
        if (bidValue(t, next) <= e.bidLimit) return answer(1, bidStepOffered() ? next : 0);
        return answer(2);
      }
      // 5. The widow.
      case qWidow:
      case qWidowRum:
      case qRamschWidow:
        return widowAnswer(e, code);
      // 6. Never Spitze.
      case qSpitze:
        return answerCode(62);
      // 7. The game.
      case qGame: {
        const int entry = entryOf(e.bestGame);
        if (entry != 0) return answer(entry);
        return bestOfferedGame(e);
      }
      // 8. Announcements.
      case qAnnounce:
      case qNullAnnounce:
        return announceAnswer(e);
      // Codes without a case leave the switch and go on to the phase branches below, where
      // Jungfrau and the end of laying away are answered.
      default:
        break;
    }
  }
  // 9. A card to a trick.
  const uint8_t phase = tolbPhase();
  if (phase == phPlay && code == qPlayCard)
    return playCard(seat, spielta(pileAt(seat), tolbContract().trickCountdown, true));
  // 10. Declaring and pushing.
  if (phase == kPhaseDeclaring || phase == kPhasePushing) {
    if (code == qJungfrau) return answer(e.bestGame == tgNull && e.nullKind > 0 ? 1 : 2);
    if (code == qLayAwayDone) return answer(1);
    if (code == qLayAway) return layAwayCard(seat);
  }
  return false;
}

int countTrumps(const THand& h) {
  int n = 0;
  for (int i = 1; i <= h.anz; ++i) n += istrump(handAt(h, i)) ? 1 : 0;
  return n;
}

bool isTrumpOf(TCard c) { return istrump(c); }

// Two cards of A for the lay-away, or fewer when A is too small.
void takeWeakest(THand& a, const THand& h, TCard& out, const TCard* exclude) {
  // When no candidate is left, the whole hand is used without the card already chosen. With a
  // single plain card in the hand, that card goes first and the second comes from the trumps,
  // never the same card twice.
  if (a.anz == 0) {
    a = h;
    if (exclude) handdelk(a, *exclude);
  }
  out = weakestCard(a);
  if (out.t != 0) handdelk(a, out);
}

}  // namespace

void tolbComputerMove() { tolbAiStep(); }

void tolbAiStep() {
  const int seat = tolbAkspieler();
  if (seat < 1 || seat > 3) return;
  // The busy mark covers only the decision and is taken back before the fallback runs.
  tolbTransient().aiBusy = 1;
  const bool decided = decide(seat);
  tolbTransient().aiBusy = 0;
  if (!decided) fallback(seat);
}

// Returns whether the seat doubles at the current Kontra stage. Defenders decide at no Kontra and
// at Re, the declarer at Kontra and Sup; any other stage, an invalid seat or declarer, or a card
// order other than suit or Grand gives false.
bool tolbDoubleDecision(int pileNumber) {
  const int seat = pileNumber;
  const TTolbGame& g = tolbGame();
  const int32_t declarer = tolbContract().declarer;
  if (seat < 1 || seat > 3 || declarer < 1 || declarer > 3) return false;
  const TTolbEval e = tolbEvalOf(pileAt(seat).hand);
  // The declarer's real hand is evaluated too, also when a defender is asking, and its strength is
  // what both branches compare with their threshold.
  const TTolbEval d = tolbEvalOf(pileAt(declarer).hand);
  const int32_t k = g.kontra, type = tolbContract().orderType;

  // 1. The risk bias.
  double f = 1.0;
  // A factor above 1 makes doubling more likely on both sides, since defenders multiply their
  // threshold by it and the declarer divides by it. Bias 0 shares 0.95 with -1, and values beyond
  // 2 or -2 leave the factor at 1.
  switch (tolbRiskBias(seat)) {
    case 2: f = 1.1; break;
    case 1: f = 1.05; break;
    case 0:
    case -1: f = 0.95; break;
    case -2: f = 0.9; break;
    default: break;
  }
  // 2. Suit games and Grand only.
  if (!((type >= 1 && type <= 4) || type == tgGrand)) return false;
  // 50 is neutral and 0 leaves the threshold alone. A setting of 70 multiplies the defender's
  // threshold by 1.2 and the declarer's by 0.8, so either side doubles sooner.
  const int32_t kont = tolbSeatValue(seat, tcKont);

  // 3. A defender: Kontra or Sup.
  if (k == tkNone || k == tkRe) {
    // With a total of 60, a game value of 40 and a strength of 80 this is (30 + 64) * 0.3 + 56 =
    // 84.2, so 84.
    const int32_t s = roundEven((e.total * 0.5 + gameValueOf(e, type) * 1.6) * 0.3 + e.bidStrength * 0.7);
    const bool ownGame = (e.bestGame >= 1 && e.bestGame <= 4) || e.bestGame == tgGrand;
    int32_t t = 0;
    // One skill of 2 or more, the declarer's or the defender's, is enough for the finer formula
    // that looks at trumps. For s = 84 before any Kontra it starts at 89 for skill 2 and at 80 for
    // the others.
    if (rawSkill(declarer) >= 2 || rawSkill(seat) >= 2) {
      t = rawSkill(seat) == 2 ? roundEven(42.75 - 10 * k + 0.55 * s) : roundEven(38 - 10 * k + 0.5 * s);
      if (ownGame && d.bidStrength < s) t += 20;
      // Few trumps lower the threshold. With tl at 2 no trump costs 100, one 50, two or three 30,
      // four 20, five 15 and more 5. The measure tl follows the seat's own best game.
      const int c = countTrumps(pileAt(seat).hand);
      const int tl = e.bestGame == tgGrand ? 1 : 2;
      if (c == 0) t -= 100;
      else if (c <= tl - 1) t -= 50;
      else if (c <= 2 * tl - 1) t -= 30;
      else if (c == 2 * tl) t -= 20;
      else if (c == 2 * tl + 1) t -= 15;
      else t -= 5;
      if (g.hand) t += 5;
      if (g.level == tlOuvert) t += 20;
    } else {
      t = 95 - 10 * k;
      if (ownGame && d.bidStrength < s) t += 20;
      if (g.hand) t += 10;
      if (g.level == tlOuvert) t += 40;
    }
    if (kont != 0) t = roundEven(t * (1 + (kont - 50) / 100.0));
    return d.bidStrength < t * f;
  }
  // 4. The declarer: Re or Hirsch.
  if (k == tkKontra || k == tkSup) {
    // Each stage asks for more strength: after a Kontra the start is 115, and a Hand game raises
    // it to 126.
    int32_t t = 105 + 10 * k;
    if (g.hand) t += 11;
    if (g.level == tlOuvert) t += 41;
    if (rawSkill(seat) >= 3) t += 10;
    if (kont != 0) t = roundEven(t * (1 + (50 - kont) / 100.0));
    return d.bidStrength > t / f;
  }
  return false;
}

// Fills the list with up to two cards and leaves the pile untouched. An invalid pile number gives
// an empty list, so callers must check the count.
void tolbChooseLayAway(int pileNumber, bool, THand& cards) {
  cards.anz = 0;
  if (pileNumber < 1 || pileNumber > 3) return;
  const THand h = pileAt(pileNumber).hand;
  const TTolbEval e = tolbEvalOf(h);
  const TTolbGame& g = tolbGame();
  const int32_t type = tolbContract().orderType;
  const bool null = type == tgNull;

  // 1. The cards that may go: no trumps; when pushing, no jacks unless allowed.
  THand a;
  a.anz = 0;
  if (g.pushRamsch) {
    a = h;
    if (!tolbOptions().pushJacks) handdelrank(a, rkJack);
  } else {
    for (int i = 1; i <= h.anz; ++i)
      if (!isTrumpOf(handAt(h, i))) handaddk(a, handAt(h, i));
  }

  // 2. Candidate suits: short suits the two cards can clear.
  THand cand[4];
  int n = 0;
  // A Null hand with cards at risk leaves out the suit search and begins with its weakest cards.
  if (a.anz >= 2 && (!null || e.nullRisk <= 0)) {
    for (int s = sfClubs; s <= sfDiamonds; ++s) {
      THand c;
      c.anz = 0;
      for (int i = 1; i <= a.anz; ++i)
        if (handAt(a, i).f == s && !istrump(handAt(a, i))) handaddk(c, handAt(a, i));
      if (c.anz < 1 || c.anz > 2) continue;
      // Outside Null a suit with its Ace is kept. In Null a suit whose strongest card has rank
      // code 1 or 2 is kept, as its cards are already low.
      if (!null && handhasrank(c, rkAce)) continue;
      if (null && strongestCard(c).t <= 2) continue;
      cand[n++] = c;
    }
  }

  TCard first, second;
  // The candidates suffice only if they give two cards: two suits, or one suit of two cards.
  if (n >= 2 || (n == 1 && cand[0].anz == 2)) {
    // 3. Sorted: shorter suits first (not in Null), suits with a Ten last,
    // in Null by their cards below the Nine.
    auto hasTen = [](const THand& c) { return handhasrank(c, rkTen); };
    for (int pass = 1; pass < n; ++pass)
      for (int i = 0; i + 1 < n; ++i) {
        const bool swap = (cand[i].anz > cand[i + 1].anz && !null) || (hasTen(cand[i]) && !hasTen(cand[i + 1])) ||
                          (null && countByRankOrder(cand[i], rkNine, false) < countByRankOrder(cand[i + 1], rkNine, false));
        if (swap) std::swap(cand[i], cand[i + 1]);
      }
    // Cards are taken suit by suit until there are two, so a lone card followed by a pair gives
    // the lone card and the first of the pair, and the second suit is not cleared.
    THand r;
    r.anz = 0;
    for (int i = 0; i < n && r.anz < 2; ++i)
      for (int j = 1; j <= cand[i].anz && r.anz < 2; ++j) handaddk(r, handAt(cand[i], j));
    first = handAt(r, 1);
    second = handAt(r, 2);
  } else {
    // 4. The weakest cards, keeping a lone high card's companion.
    if (a.anz == 0) a = h;
    // One candidate here is always a single card, because a pair was dealt with above.
    if (n == 1) {
      first = handAt(cand[0], 1);
      handdelk(a, first);
    } else {
      first = weakestCard(a);
      if (first.t != 0) handdelk(a, first);
    }
    takeWeakest(a, h, second, &first);
    if (second.t != 0) {
      THand rest;
      rest.anz = 0;
      for (int i = 1; i <= a.anz; ++i)
        if (handAt(a, i).f == second.f) handaddk(rest, handAt(a, i));
      // If the second card leaves just one other of its suit that is worth more and is no Ace,
      // that one goes in its place: of a Seven and a Ten the Ten is laid away and the Seven stays.
      if (rest.anz == 1) {
        const TCard other = handAt(rest, 1);
        if (cardpoints(other.t) > cardpoints(second.t) && other.t != rkAce) second = other;
      }
    }
  }

  // 5. A Null declarer lays away its unsafe cards.
  if (e.bestGame == tgNull) {
    // The comparisons keep one card from filling both places.
    if (e.nullRisk >= 1 && e.nullCard1.t != 0 && !sameCard(e.nullCard1, first) && !sameCard(e.nullCard1, second))
      first = e.nullCard1;
    if (e.nullRisk >= 2 && e.nullCard2.t != 0 && !sameCard(e.nullCard2, first)) second = e.nullCard2;
  }
  // Blank cards are left out, so the list may hold fewer than two.
  if (first.t != 0) handaddk(cards, first);
  if (second.t != 0) handaddk(cards, second);
}

void tolbAiInit() {
  // A hook that is already set stays in place.
  if (!tolbResetRuleCache) tolbResetRuleCache = tolbRefreshRuleFileCache;
  tolbEnv().logLine("Tolb computer player ready");
  tolbEnv().logLine("rule files: buben.txt, karten.txt, kartenf.txt");
}

int32_t seatSkill(int seat) {
  // Seat 1 counts as 3 whatever its setting. The other seats use their setting if it is 1 to 3,
  // and otherwise 2, unlike rawSkill, which passes the value on unchecked.
  if (seat == 1) return 3;
  if (seat < 1 || seat > 3) return 2;
  const int32_t skill = tolbSeatValue(seat, 0);
  return skill >= 1 && skill <= 3 ? skill : 2;
}
