/*
 * Runs the course of a trick game on the global state cg.gs, while each game supplies its rules as
 * function pointers and its own pile numbers. A card goes from a seat's pile to the trick pile, is
 * copied into the region's two trick hands, and ends on a won pile. trickPlayStepOn drives this by
 * stepState, handling one state per call, so card flights can land between calls. The helpers for
 * following and winning work on their arguments alone, while the match limits and the highscore
 * read gamesPlayed and the totals.
 */
#include "games/trickparty/trickpartysteps.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/awaitcard.h"
#include "core/cardorder.h"
#include "core/central.h"
#include "core/highscores.h"
#include "core/limittext.h"
#include "core/piles.h"
#include "core/resulttexts.h"
#include "framework/messagebox.h"
#include "games/trickparty/trickparty.h"
#include "core/speech.h"
#include "platform/rng.h"
#include "table/cardops.h"
#include "table/movequeue.h"

// ---- Steps ----------------------------------------------------------------------------------

bool trickStepBegins() {
  TGameState& g = cg.gs;
  ++g.phaseStepCount;
  ++g.coreStepCount;
  if (g.phase != phNotStarted) return false;
  g.phase = phDeal;
  g.stepState = 0;
  g.stepMode = 0;
  // Takes back the increment above, so the deal starts this counter at 0 while phaseStepCount
  // keeps its count.
  g.coreStepCount = 0;
  return true;
}

// ---- Deal ------------------------------------------------------------------------------------

void trickEmptyPiles(int trickPile) {
  for (int p = 1; p <= 10; ++p) {
    pileAt(p).count = 0;
    piletohand(pileAt(p));
  }
  // The trick pile's number is the game's choice and may lie outside 1..10; if it lies inside,
  // emptying it twice changes nothing.
  pileAt(trickPile).count = 0;
  piletohand(pileAt(trickPile));
}

// Clears only the memory kept per seat; playedCards, unknownCards and uncertainCards stay as they
// are.
void trickForget(TAiMemory& ai) {
  for (int s = 1; s <= 4; ++s) {
    TAiSeatMemory& m = seatMemory(ai, s);
    for (int c = 1; c <= 6; ++c) voidOf(m, c) = 0;
    handclear(m.possible);
    handclear(m.possibleUncertain);
    handclear(m.known);
  }
}

int trickDealer(bool newMatch, int firstDealerOption, int next) {
  if (!newMatch) return next;
  // Option 2 gives seat 1 and option 5 seat 4. Only option 1 draws a random number.
  return firstDealerOption == 1 ? 1 + kt::gameRandom().below(4) : firstDealerOption - 1;
}

int32_t trickParseLimit(const std::string& text) { return leadingLimit(text); }

namespace {

// The score sheet holds 200 games; a match without limits ends there.
constexpr int32_t kMaxGames = 200;

int32_t bestTotal() {
  // Starting from a seat's total instead of 0 keeps negative scores right: -5, -2, -9 and -7 give
  // -2.
  int32_t best = cg.gs.totalAt(1);
  for (int p = 2; p <= 4; ++p) best = std::max(best, cg.gs.totalAt(p));
  return best;
}

}  // namespace

std::string trickStatusLine(int32_t roundsLimit, int32_t pointsLimit) {
  const std::string rounds = roundsLimit == 99999 ? "unbegrenzt" : std::to_string(roundsLimit);
  const std::string points = pointsLimit == 0 ? "unbegrenzt" : std::to_string(pointsLimit);
  return std::to_string(cg.gs.gamesPlayed) + " von " + rounds + " Runden gespielt, " + std::to_string(bestTotal()) +
         " von " + points + " max. Punkten erreicht";
}

bool trickMatchOver(int32_t roundsLimit, int32_t pointsLimit) {
  if (cg.gs.gamesPlayed >= roundsLimit || cg.gs.gamesPlayed >= kMaxGames) return true;
  // Without the test for a positive limit, 0 would count as reached as soon as the best total is
  // 0.
  return pointsLimit > 0 && bestTotal() >= pointsLimit;
}

void trickHighscoreEntry(int kind, std::string& text) {
  text.clear();
  const int32_t games = cg.gs.gamesPlayed;
  // 10 games still fall in category 1, 11 to 25 in category 2, and 26 or more in category 3.
  const int category = games <= 10 ? 1 : games <= 25 ? 2 : 3;
  const int place = insertHighscore(kind, category, cg.gs.totalAt(1), false, playerShortName(1).substr(0, 100));
  if (place < 1) return;
  text = highscorePlaceText(kind, place);
  saveHighscores();
}

int trickCardPoints(TCard card) {
  switch (card.t) {
    case rkJack: return 2;
    case rkQueen: return 3;
    case rkKing: return 4;
    case rkTen: return 10;
    case rkAce: return 11;
    default: return 0;
  }
}

int trickHandPoints(const THand& hand) {
  int sum = 0;
  for (int i = 1; i <= hand.anz; ++i) sum += trickCardPoints(handAt(hand, i));
  return sum;
}

// ---- Piles -----------------------------------------------------------------------------------

THand trickPileHand(int pile) {
  TSpieler& p = pileAt(pile);
  THand h{};
  for (int i = 1; i <= p.count; ++i) {
    TCard c = pileCardAt(p, i).code;
    if (c.t == 0) continue;
    // Skipped places make hand index and pile slot differ: cards in slots 1 and 3 become entries 1
    // and 3's card becomes entry 2, so nr is what leads back to the pile.
    c.nr = static_cast<uint16_t>(i);
    handaddk(h, c);
  }
  return h;
}

int trickCardsInHands() {
  int n = 0;
  for (int s = 1; s <= 4; ++s) n += pileAt(s).count;
  return n;
}

// ---- Play ------------------------------------------------------------------------------------

bool trickLayCard(THand& bySeat, THand& list, int seat, int trickPile) {
  TSpieler& t = pileAt(trickPile);
  piletohand(pileAt(seat));
  if (t.count < 1) return false;
  TCard card = pileCardAt(t, t.count).code;
  // trickWinnerSeat reads the leader's seat from this nr, so it must be the seat and not a pile
  // slot.
  card.nr = static_cast<uint16_t>(seat);
  // bySeat is indexed by seat, so it spans four entries from the first card on; only list.anz
  // tells how many cards were laid.
  if (bySeat.anz < 4) bySeat.anz = 4;
  handAt(bySeat, seat) = card;
  handaddk(list, card);
  return true;
}

void trickCollect(int trickPile, int wonPile) {
  const int n = pileAt(trickPile).count;
  int base = pileAt(wonPile).count;
  for (int k = n; k >= 1; --k)
    movecard(trickPile, k, wonPile, ++base, true, 2, mkCollect, 0.1f * float(n - k), 0, 0);
  // Slot 1 is sent last, so the wait is for the end of the row; an empty pile has no card to wait
  // for.
  if (n > 0) awaitCard(trickPile, 1);
}

void trickAsk(int question) {
  cg.askHuman(question);
  // State 2 of trickPlayStepOn reads this field, so a card choice left from the last request must
  // not remain in it.
  cg.gs.getBlender.kind = dkNetNone;
}

void trickPlayStepOn(TTrickPlayRegion& r, const TTrickPlaySteps& steps) {
  TGameState& g = cg.gs;
  switch (g.stepState) {
    case 1:
      if (steps.cardsInHands() == 0) {
        g.stepState = 77;
        return;
      }
      if (steps.beforeAsk) steps.beforeAsk();
      steps.computePlayable(r.playable);
      trickAsk(steps.cardQuestion);
      g.stepState = 2;
      if (steps.afterAsk) steps.afterAsk();
      return;
    case 2: {
      const TGetBlender& b = g.getBlender;
      const int seat = g.akspieler;
      if (b.kind == dkAnswer && steps.answered) {
        steps.answered(seat);
        // Set after the hook, so a state chosen by the hook is overwritten.
        g.stepState = 1;
        return;
      }
      if (b.kind != dkPlayCard) {
        g.stepState = 1;
        return;
      }
      const int slot = b.res_ii;
      // The range tests come first, so pileCardAt is reached only with a slot the seat's pile has.
      if (slot < 1 || slot > pileAt(seat).count || !steps.isPlayable(pileCardAt(pileAt(seat), slot).code)) {
        // A card the seat may not play never stalls the game: it is asked again.
        g.stepState = 1;
        return;
      }
      if (steps.cardChosen) steps.cardChosen(pileCardAt(pileAt(seat), slot).code);
      // The hook above runs first, while the slot still holds the card. When playcard returns 0
      // the card is asked for again, so cardChosen can run more than once before a card is laid.
      const int flew = playcard(seat, slot, steps.trickPile, 0);
      if (flew == 0) {
        g.stepState = 1;
        return;
      }
      awaitCard(seat, flew);
      g.stepState = 3;
      return;
    }
    case 3: {
      const int seat = g.akspieler;
      if (!trickLayCard(r.trickBySeat, r.trickList, seat, steps.trickPile)) {
        g.stepState = 1;
        return;
      }
      if (steps.cardLaid) steps.cardLaid(seat);
      // cardLaid has already run with akspieler and trickPos still at the card's own values. The
      // turn moves on after the fourth card too, so akspieler does not name the trick's winner
      // here.
      if (r.trickPos <= 4) g.akspieler = steps.nextSeat(-1, 1);
      ++r.trickPos;
      g.stepState = r.trickList.anz >= 4 ? 555 : 1;
      return;
    }
    case 555:
      speak("", g.akspieler, 0, false);
      g.stepState = 4;
      return;
    // No next state is set here: the takeTrick hook has to move stepState on, or it runs again at
    // the next step.
    case 4: steps.takeTrick(); return;
    case 5:
      g.stepState = 1;
      ++g.stepMode;
      if (steps.trickTaken) steps.trickTaken();
      return;
    case 77:
      // State 78 has no case of its own, so later calls do nothing and the result is not built
      // again.
      g.stepState = 78;
      cg.setPlayState(2);
      steps.buildResult();
      return;
    default: return;
  }
}

// ---- Rules of following ----------------------------------------------------------------------

bool trickFollows(TCard card, TCard led, bool (*isTrump)(TCard)) {
  if (led.t == 0) return true;
  if (isTrump(led)) return isTrump(card);
  // Where Jacks are trumps, the Jack of Hearts does not follow a plain heart although the suit
  // matches.
  return card.f == led.f && !isTrump(card);
}

TCard trickLedCard(const THand& list, int trickPos) {
  // The empty card returned here makes trickFollows accept any card from the leader.
  if (trickPos <= 1 || list.anz == 0) return TCard{};
  return handAt(list, 1);
}

bool trickBeats(TCard card, TCard best, bool (*isTrump)(TCard)) {
  // The card itself is not tested for trump, so this relies on prlwert ranking trumps above plain
  // cards. Equal values do not beat, which leaves the earlier card ahead.
  if (isTrump(best)) return prlwert(card) > prlwert(best);
  if (isTrump(card)) return true;
  return card.f == best.f && prlwert(card) > prlwert(best);
}

int trickBestPosition(const THand& trick, bool (*beats)(TCard, TCard)) {
  // An empty trick also yields 1, so callers check anz before using the place.
  int best = 1;
  for (int i = 2; i <= trick.anz; ++i)
    if (beats(handAt(trick, i), handAt(trick, best))) best = i;
  return best;
}

int trickWinnerSeat(const THand& trick, bool (*beats)(TCard, TCard), int (*nextSeat)(int, int)) {
  if (trick.anz == 0) return 0;
  // With seat 3 leading and the third card best, this asks for the seat two steps after seat 3.
  return nextSeat(handAt(trick, 1).nr, trickBestPosition(trick, beats) - 1);
}

TCard trickWinningCard(const THand& trick, bool (*beats)(TCard, TCard)) {
  if (trick.anz == 0) return TCard{};
  return handAt(trick, trickBestPosition(trick, beats));
}

bool trickHolds(const THand& hand, TCard card) {
  for (int i = 1; i <= hand.anz; ++i)
    if (sameCard(handAt(hand, i), card)) return true;
  return false;
}

// ---- Questions on the party views ------------------------------------------------------------

int32_t partyOfChecked(const TPartyView views[5], int seat, int view, const char* game) {
  if (seat < 1 || seat > 4 || view < 0 || view > 4) {
    messageBox("ACHTUNG! " + std::string(game) + ".parteievt: Bereichsfehler spinr,viewnr: " + std::to_string(seat) +
               "," + std::to_string(view));
    return kPartyUnknown;
  }
  return partyOf(views, seat, view);
}

int32_t partyBelief(const TPartyView views[5], int seat, int view) {
  // beliefOf only asserts its range, so this test also guards builds without asserts.
  if (seat < 1 || seat > 4 || view < 0 || view > 4) return kPartyUnknown;
  return beliefOf(views[view], seat);
}

bool partyAnyOpen(const TPartyView views[5]) {
  // Only view 0 counts: a party that a single seat knows is still open.
  for (int s = 1; s <= 4; ++s)
    if (beliefOf(views[0], s) == kPartyUnknown) return true;
  return false;
}
