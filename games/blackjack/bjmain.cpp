// The main step: one step of the phase machine per call. Starting money,
// stakes, shuffle and deal, the players' turns, the dealer's turn, then the
// comparison and payment seat by seat, and the used cards back under the shoe.
#include <algorithm>
#include <string>

#include "core/awaitcard.h"
#include "core/central.h"
#include "core/chips.h"
#include "core/coreservices.h"
#include "core/piles.h"
#include "core/speech.h"
#include "games/blackjack/bjai.h"
#include "games/blackjack/blackjack.h"
#include "games/blackjack/bjstake.h"
#include "platform/rng.h"
#include "table/cardops.h"
#include "table/movequeue.h"

namespace {

// Sub-phases of the stakes and the play.
constexpr uint8_t kSubSettle = 6, kSubNextSeat = 8, kSubDoubleCard = 0, kSubAsking = 3, kSubEvaluate = 4;
// How long a settled hand lies beside the bank's before it is collected.
constexpr float kResultRestSeconds = 2.5f;
constexpr int32_t kStepDealerShows = 10, kStepResults = 20, kStepCollecting = 77, kStepOver = 99;

TGameState& gs() { return cg.gs; }
TBlackjackState& bj() { return bjState(); }
int players() { return std::clamp<int>(playerCount, 1, kBjMaxSeats); }

std::string frag(std::string_view key) {
  const auto& f = coreServices().shell.fragment;
  return f ? f(key) : std::string(key);
}

void say(const std::string& text, int seat, int kind = 0) { speak(text, seat, kind, false); }
// A seat's decision in the game's own words ("Karte!", "Keine Karte."): the
// voices hold these sentences as samples of their own, so the bubble reads
// and the seat is heard saying exactly what it did, in Blackjack as in
// "17 und 4", rather than a bidding game's "Passe" or "Weg".
void sayDecision(std::string_view key, int seat) { say(frag(key), seat, skSample); }
// A seat's outcome stays on the table until the next deal: the score list
// follows while the hands are already collected, and the player reads there
// how each hand ended and against which total.
void sayOutcome(const std::string& text, int seat) { speak(text, seat, 0, true); }

void nextSeat() { gs().akspieler = blackjackNextSeat(1); }

// The next seat, passing the players already settled.
void nextUnsettledSeat() {
  const int dealer = bjDealerSeat();
  for (int guard = 0; guard < kBjMaxSeats; ++guard) {
    nextSeat();
    if (gs().akspieler == dealer || bj().seat(gs().akspieler).status != 2) return;
  }
}

// One card from the top of the shoe to a seat; the step waits for it.
void drawCard(int seat) {
  const int top = pileAt(kBjShoePile).count;
  if (top < 1 || !gethand(seat, 1, 0, 0.0f, kBjShoePile, 0)) return;
  awaitCard(kBjShoePile, top);
}

// Turns up the seat on turn's face-down cards (hopping the others); false when it had none.
bool blackjackReveal() {
  const int seat = gs().akspieler;
  const int first = blackjackLastOpenCard(seat);
  if (first == 0) return false;
  const int n = pileAt(seat).count;
  for (int i = first; i <= n; ++i) {
    if (blackjackCardFaceUp(seat, i)) {
      movecard(seat, i, seat, i, true, 6, mkParabola, 0.0f, 0, 0.0f);
    } else {
      // Marked only once sent off: the turn is laid out for a card still down.
      const TMoveKind kind = bjVariant() && seat != bjDealerSeat() ? mkFan : mkHop;
      movecard(seat, i, seat, i, true, 6, kind, 0.0f, 0, 0.0f);
      bj().revealedAt(seat, i) = 1;
    }
  }
  awaitCard(seat, n);
  return true;
}

// Turns up the face-down cards of the seat on turn's bust, which lies open
// until the results; false when none lay down.
bool turnUpBust() {
  const int seat = gs().akspieler;
  int last = 0;
  for (int i = 1; i <= pileAt(seat).count; ++i) {
    if (blackjackCardFaceUp(seat, i)) continue;
    movecard(seat, i, seat, i, true, 6, bjVariant() ? mkFan : mkHop, 0.0f, 0, 0.0f);
    bj().revealedAt(seat, i) = 1;
    last = i;
  }
  if (last > 0) awaitCard(seat, last);
  return last > 0;
}

void pay(int from, int to, int32_t amount, TChipMoveMode mode) {
  if (amount > 0) moveChips(from, to, amount, mode);
}

// ---- Phases 0, 2 and 10 ------------------------------------------------------------------

void startGame() {
  gs().stepState = 0;
  gs().coreStepCount = 0;
  gs().akspieler = bjDealerSeat();
  gs().phase = kBjPhaseMoney;
  gs().stepState = gs().gamesPlayed > 0 ? players() + 1 : 0;
}

void handOutStartingMoney() {
  const int p = players();
  if (gs().stepState < p) {
    const bool all = gs().quickDeal == 1;
    do {
      gs().akspieler = gs().playDirection == 2 ? blackjackPrevSeat(1) : blackjackNextSeat(1);
      ++gs().stepState;
      if (gs().akspieler != bjDealerSeat()) pay(kBjBankOwner, gs().akspieler, bj().startMoney, cmSpread);
    } while (all && gs().stepState < p);
    return;
  }
  if (gs().stepState == p) {
    ++gs().stepState;
    return;
  }
  gs().phase = kBjPhaseStakes;
  gs().subPhase = kSubEvaluate;
  gs().akspieler = bjDealerSeat();
  nextSeat();
  gs().stepState = 0;
  gs().stepMode = 0;
}

void stakes() {
  TGameState& g = gs();
  if (g.subPhase == kSubEvaluate) {
    if (g.akspieler == bjDealerSeat()) {
      g.phase = kBjPhaseDeal;
      g.stepState = -3;
      g.quickDeal = coreServices().shell.displaySettingCopy();
      if (g.quickDeal == 1) g.stepState = -1;
      if (bj().keepShoe) g.stepState = 0;
      g.coreStepCount = 0;
      g.akspieler = bjDealerSeat();
      return;
    }
    bj().stake = blackjackClampBet(bj().defaultStake);
    cg.askHuman(kBjQuestionStake);
    return;
  }
  if (g.subPhase == kSubAsking && g.getBlender.kind == dkAnswer) {
    const int seat = g.akspieler;
    // The stake the answer carries, else the one proposed; whatever came,
    // the stake placed is legal for this seat.
    const int32_t chosen = blackjackStakeOfAmount(g.getBlender.res_i, bj().stake);
    const int32_t stake = std::max(0, blackjackClampBet(chosen));
    bj().stake = stake;
    say(frag("f_blackjack_setzt") + moneyText(stake), seat);
    pay(seat, betBoxOwner(seat), stake, cmLargest);
    bj().seat(seat).setsum = stake;
    nextSeat();
    ++g.stepState;
    g.subPhase = kSubEvaluate;
  }
}

// ---- Phase 1 ----------------------------------------------------------------------------

void shuffleAndDeal() {
  TGameState& g = gs();
  if (g.stepState < 0) {
    // One shuffle pass: the shoe restacked in place.
    TSpieler& shoe = pileAt(kBjShoePile);
    for (int j = 1; j <= shoe.count; ++j) movecard(kBjShoePile, j, kBjShoePile, j, false, 5, mkPlain, 0.0f, 0, 0.0f);
    if (shoe.count > 0) awaitCard(kBjShoePile, shoe.count);
    ++g.stepState;
    return;
  }
  const int seated = blackjackSeatedCount();
  if (g.stepState < 2 * seated) {
    const bool backwards = g.playDirection == 2;
    if (g.quickDeal == 1) {
      const int before = pileAt(kBjShoePile).count;
      int offset = 0;
      float delay = 0;
      for (int k = 0; k < seated; ++k) {
        g.akspieler = backwards ? blackjackPrevSeat(1) : blackjackNextSeat(1);
        const int seat = g.akspieler;
        const int c = bjVariant() && seat == bjDealerSeat() ? 1 : 2;
        if (offset + c > before) break;
        gethand(seat, c, offset, delay, kBjShoePile, 0);
        offset += c;
        const bool differ = blackjackCardFaceUp(seat, 1) != blackjackCardFaceUp(seat, 2);
        delay += 0.1f + (differ || (bjVariant() && seat == 1) ? 0.25f : 0.05f);
      }
      if (offset > 0) awaitCard(kBjShoePile, before - offset + 1);
      g.stepState += 2 * seated;
      return;
    }
    g.akspieler = backwards ? blackjackPrevSeat(1) : blackjackNextSeat(1);
    ++g.stepState;
    if (bjVariant() && g.akspieler == bjDealerSeat() && pileAt(g.akspieler).count >= 1) return;
    drawCard(g.akspieler);
    return;
  }
  g.phase = kBjPhasePlay;
  g.coreStepCount = 0;
  g.stepState = 1;
  g.subPhase = kSubEvaluate;
  g.akspieler = bjDealerSeat();
  nextSeat();
}

// ---- Phase 4 -----------------------------------------------------------------------------

// Compares a player's hand with the dealer's; the sentence is spoken next step.
void compare(int seat) {
  TBettingSeat& r = bj().seat(seat);
  const int value = blackjackHandValue(seat, -1);
  const int g = value > 21 ? 0 : value + (blackjackNatural(seat) ? 1 : 0);
  const int h = bj().dealerValue > 21 ? 0 : bj().dealerValue + (blackjackNatural(bjDealerSeat()) ? 1 : 0);
  std::string sentence;
  if (h == 0 || g > h) {
    if (seat == 1) coreServices().shell.playEffect(17);
    sentence = frag("f_blackjack_win");
    r.won = blackjackNatural(seat) ? (r.setsum / 2) * 3 : r.setsum;
    r.potRank = 1;
  } else if (g == h && !bjVariant()) {
    sentence = frag("f_blackjack_unentschieden");
    r.won = 0;
    r.potRank = 0;
  } else {
    sentence = frag("f_blackjack_lose");
    r.won = -r.setsum;
    r.potRank = -1;
  }
  // The totals compared: the hand's and the dealer's.
  sentence += " (" + std::to_string(value) + " : " + std::to_string(bj().dealerValue) + ")";
  bj().pendingText.set(sentence.substr(0, 150));
  bj().pendingSeat = seat;
  if (seat != 1 && seat != bjDealerSeat()) bjKIHandComment(seat);
  if (r.potRank == 1 && blackjackNatural(seat)) bj().naturalSeat = seat;
}

void gatherHand(int seat, float d, bool turned);

// Pays the seat on turn, then gathers its cards under the shoe.
void settle() {
  TGameState& g = gs();
  const int seat = g.akspieler;
  TBettingSeat& r = bj().seat(seat);
  float d = 0;
  if (seat != bjDealerSeat()) {
    const int box = betBoxOwner(seat);
    if (g.stepState > 9) {
      if (r.potRank == -1) {
        pay(box, kBjBankOwner, r.setsum, cmPayout);
      } else if (r.potRank == 0) {
        pay(box, seat, r.setsum, cmPayout);
      } else {
        int32_t payout = r.setsum;
        if (blackjackNatural(seat)) payout = (r.setsum / 2) * 3;
        else if (blackjackTwoAces(seat) && bj().twoAcesDouble) payout = 2 * r.setsum;
        // The result counts what is paid.
        r.won = payout;
        pay(kBjBankOwner, seat, payout, cmPayout);
        pay(box, seat, r.setsum, cmPayout);
      }
      // The hand, its total and its outcome stay in sight a while, the
      // bank's finished hand beside them, before the cards go.
      d = startDelayForSeconds(kResultRestSeconds, 2);
    } else {
      r.won = -r.setsum;
      r.potRank = -1;
      pay(box, kBjBankOwner, r.setsum, cmPayout);
      // A bust is paid at once, but its cards stay in sight, face up under
      // its total, until the round's result gathers them with the others.
      r.status = 2;
      g.subPhase = kSubNextSeat;
      return;
    }
    r.status = 2;
  }
  gatherHand(seat, d, r.status == 2 && g.stepState >= kStepResults);
  if (g.stepState > 10) {
    nextUnsettledSeat();
    g.subPhase = kSubEvaluate;
  } else {
    g.subPhase = kSubNextSeat;
  }
}

// The shoe's cards step aside onto pile 13; the hand goes under them after
// `d`. `turned`: a hand shown at the result goes in the order it was shown.
void gatherHand(int seat, float d, bool turned) {
  TSpieler& shoe = pileAt(kBjShoePile);
  TSpieler& aside = pileAt(kBjAsidePile);
  aside.homePlacement = shoe.homePlacement;
  aside.homePlacement.y -= 380;
  const int base = aside.count;
  for (int j = shoe.count; j >= 1; --j) movecard(kBjShoePile, j, kBjAsidePile, j + base, false, 3, mkKind15, d, 0, 0.0f);
  TSpieler& hand = pileAt(seat);
  if (bjVariant() && seat != bjDealerSeat() && seat != 1 && turned) {
    std::reverse(hand.k, hand.k + hand.count);
    TSpieler& shadow = pileAt(-seat);
    std::reverse(shadow.k, shadow.k + std::min(shadow.count, hand.count));
    piletohand(hand);
  }
  const int n = hand.count;
  for (int k = 0; k < n; ++k) {
    movecard(seat, n - k, kBjShoePile, k + 1, false, 3, mkKind16, 0.3f + 0.35f * k + d, 0, 0.0f);
    ++bj().cardsReturned;
  }
  if (n > 0) awaitCard(seat, 1);
  bj().collectPending = 1;
}

// The first seat from the bank on whose busted hand still lies on the table; 0 when none.
int bustedHandLying() {
  const int dealer = bjDealerSeat(), kept = gs().akspieler;
  int found = 0;
  gs().akspieler = dealer;
  for (int guard = 0; guard < kBjMaxSeats && !found; ++guard) {
    nextSeat();
    if (gs().akspieler == dealer) break;
    if (bj().seat(gs().akspieler).status == 2 && pileAt(gs().akspieler).count > 0) found = gs().akspieler;
  }
  gs().akspieler = kept;
  return found;
}

void recordDraw() {
  gs().getBlender.kind = dkAnswer;
  gs().getBlender.res_ii = kBjAnswerDraw;
  gs().subPhase = kSubAsking;
}

void evaluate() {
  TGameState& g = gs();
  const int seat = g.akspieler;
  const int value = blackjackHandValue(seat, -1);
  if (seat == bjDealerSeat()) {
    if (!bjVariant() || value > 21) {
      if (value < 17 || (bj().dealerHitsAceSix && blackjackAceSix(seat))) recordDraw();
      else g.stepState = kStepDealerShows;
      return;
    }
    if (!blackjackReveal()) cg.askHuman(kBjQuestionPlay);
    return;
  }
  if (value <= 21) {
    if (blackjackNatural(seat)) {
      // A natural is settled as it lies: no card, no double, nothing to ask.
      sayDecision("f_blackjack_blackjack", seat);
      g.subPhase = kSubNextSeat;
    } else if (bj().seat(seat).allIn && pileAt(seat).count >= 3) {
      g.subPhase = kSubNextSeat;
    } else {
      cg.askHuman(kBjQuestionPlay);
      // The player decides on the total, which the face-down card does not show.
      if (seat == 1) coreServices().shell.setQuestionLine(blackjackHandText(seat));
    }
    return;
  }
  if (turnUpBust()) return;
  sayOutcome(frag("f_blackjack_bust") + " (" + std::to_string(value) + ")", seat);
  g.subPhase = kSubSettle;
}

void answered() {
  TGameState& g = gs();
  const int seat = g.akspieler;
  TBettingSeat& r = bj().seat(seat);
  switch (g.getBlender.res_ii) {
    case kBjAnswerDouble:
      if (chipTotal(seat) >= r.setsum) {
        pay(seat, betBoxOwner(seat), r.setsum, cmLargest);
        r.setsum *= 2;
        r.allIn = 1;
        sayDecision("f_blackjack_verdoppelt", seat);
        g.subPhase = kSubDoubleCard;
      } else {
        g.subPhase = kSubEvaluate;  // cannot pay a second stake: asked again
      }
      break;
    case kBjAnswerDraw:
      sayDecision("f_blackjack_karte", seat);
      drawCard(seat);
      g.subPhase = kSubEvaluate;
      break;
    default:
      sayDecision("f_blackjack_keinekarte", seat);
      if (bjVariant() && seat == bjDealerSeat()) g.stepState = kStepDealerShows;
      else g.subPhase = kSubNextSeat;
      break;
  }
}

void showAndCompare() {
  TGameState& g = gs();
  const int seat = g.akspieler;
  if (seat == bjDealerSeat()) {
    if (g.stepState == kStepDealerShows) {
      blackjackReveal();
      if (blackjackNatural(seat)) sayDecision("f_blackjack_blackjack", seat);
      ++g.stepState;
    } else {
      bj().dealerValue = blackjackHandValue(seat, -1);
      if (bj().dealerValue > 21) sayOutcome(frag("f_blackjack_bust") + " (" + blackjackHandText(seat) + ")", seat);
      else sayOutcome(frag("f_blackjack_dealerhat") + blackjackHandText(seat), seat);
      g.stepState = kStepResults;
      nextUnsettledSeat();
    }
    return;
  }
  if (!blackjackReveal()) {
    compare(seat);
    g.subPhase = kSubSettle;
  }
  ++g.stepState;
}

void play() {
  TGameState& g = gs();
  if (g.stepState == kStepCollecting && g.subPhase != kSubNextSeat) {
    g.stepState = g.stepMode;
    g.subPhase = kSubEvaluate;
  } else if (g.subPhase == kSubNextSeat) {
    nextSeat();
    g.subPhase = kSubEvaluate;
  } else if (g.subPhase == kSubSettle && bj().pendingSeat > 0) {
    sayOutcome(bj().pendingText.str(), bj().pendingSeat);
    bj().pendingSeat = 0;
  } else if (g.subPhase == kSubDoubleCard) {
    drawCard(g.akspieler);
    g.subPhase = kSubEvaluate;
  } else if (g.subPhase != kSubSettle && (g.stepState >= kStepResults || blackjackAllDone()) && bustedHandLying()) {
    // The busted hands go first, in the order they went bust, the bank's
    // finished hand beside them a while.
    const int seat = bustedHandLying();
    gatherHand(seat, startDelayForSeconds(kResultRestSeconds, 2), false);
    bj().bustGathered = uint8_t(seat);
  } else if (g.stepState == kStepOver && g.subPhase != kSubSettle) {
    cg.setPlayState(2);
    blackjackBuildResult();
    return;
  } else if (g.subPhase != kSubSettle &&
             ((g.stepState >= kStepResults && g.akspieler == bjDealerSeat()) || blackjackAllDone())) {
    g.subPhase = kSubSettle;
    g.stepState = kStepOver;
    g.akspieler = bjDealerSeat();
  } else if (g.stepState >= kStepDealerShows && g.subPhase != kSubSettle) {
    showAndCompare();
  } else if (g.subPhase == kSubAsking && g.getBlender.kind == dkAnswer) {
    answered();
  } else if (g.subPhase == kSubEvaluate) {
    evaluate();
  } else if (g.subPhase == kSubSettle) {
    settle();
  }
  // From the results on no answer is expected of anyone.
  if (g.stepState >= kStepResults && g.phase == kBjPhasePlay) g.q.answerAllowed = 0;
}

void copySeatsIn() {
  for (int s = 1; s <= players(); ++s) bj().seat(s) = bettingSeat(gs(), s);
}

void copySeatsOut() {
  for (int s = 1; s <= players(); ++s) bettingSeat(gs(), s) = bj().seat(s);
}

}  // namespace

void blackjackMainStep() {
  TGameState& g = gs();
  copySeatsIn();
  ++g.phaseStepCount;
  ++g.coreStepCount;
  bj().stacksUneven = 0;
  if (bj().collectPending) {
    // The shoe's cards come back on top of the used ones.
    TSpieler& aside = pileAt(kBjAsidePile);
    const int base = pileAt(kBjShoePile).count;
    const int n = aside.count;
    for (int j = n; j >= 1; --j) movecard(kBjAsidePile, j, kBjShoePile, base + j, false, 3, mkKind15, 0.0f, 0, 0.0f);
    if (n > 0) awaitCard(kBjAsidePile, n);
    bj().collectPending = 0;
    // A busted hand went under the shoe before the others were compared:
    // its total is not left standing over an empty box beside their hands.
    if (bj().bustGathered) hideKeptBubble(bj().bustGathered);
    bj().bustGathered = 0;
    if (g.stepState != kStepCollecting) g.stepMode = g.stepState;
    g.stepState = kStepCollecting;
  } else {
    switch (g.phase) {
      case kBjPhaseStart: startGame(); break;
      case kBjPhaseMoney: handOutStartingMoney(); break;
      case kBjPhaseStakes: stakes(); break;
      case kBjPhaseDeal: shuffleAndDeal(); break;
      case kBjPhasePlay: play(); break;
      default: break;
    }
  }
  copySeatsOut();
}
