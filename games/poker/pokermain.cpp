// The poker main step: one step of the hand's phase machine per call.
// Starting chips, blinds, the deal, four betting rounds with the board cards
// between them, the showdown, the split of the pot and the payout.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/awaitcard.h"
#include "core/central.h"
#include "core/chips.h"
#include "core/infopanel.h"
#include "core/piles.h"
#include "core/statistics.h"
#include "framework/messagebox.h"
#include "games/poker/poker.h"
#include "games/poker/pokermodel.h"
#include "platform/rng.h"
#include "platform/text.h"
#include "table/animation.h"
#include "table/cardops.h"
#include "table/layout.h"
#include "table/movequeue.h"
#include "table/sceneenv.h"
#include "table/tablehooks.h"

namespace {

TPokerState& P() { return pokerState(); }
TGameState& gs() { return cg.gs; }

// The seat whose turn marker the info panel may still show: the game core's
// panel seat.
int32_t& lastTurnSeat() { return cg.gs.computerQuestionSeat; }

// The panel seat may hold a number that is no seat at the table, so the range is checked before
// the marker is touched.
void hideTurnMarker(int seat) {
  if (seat >= 1 && seat <= kPokerMaxSeats) infoPanel().seatMarker(seat, ppTurn, false);
}

// An amount of zero or less moves nothing. A failed move is only reported in a message box and not
// returned, so callers book setsum and pot whatever happens here.
void pay(int from, int to, int32_t amount, TChipMoveMode mode) {
  if (amount > 0 && !moveChips(from, to, amount, mode))
    messageBox("ACHTUNG! Fehler: ChipMove Inkonsistenz at " + std::to_string(from) + ":" +
               std::to_string(chipTotal(from)) + "<" + std::to_string(amount));
}

// No start seat is passed, so callers store the result in akspieler before they ask again; that is
// what makes repeated calls walk round the table.
int stepInDirection() {
  return gs().playDirection == 2 ? pokerPrevSeat(1, false, false) : pokerNextSeat(1, false, false);
}

bool inHand(int s) { return pokerInHand(s); }

void newHand() {
  TPokerState& p = P();
  TGameState& g = gs();
  if (g.gamesPlayed == 0) {
    g.phase = 2;
    g.stepState = 0;
  } else {
    // From the second game on the seats keep their chips, so the hand enters at the blinds. Step
    // -1 leads pokerMainStep to blindSeats.
    g.phase = 1;
    g.stepState = -1;
  }
  g.stepMode = 0;
  p.bet.raisesInHand = p.bet.raisesInRound = 0;
  p.bet.allInInHand = 0;
  for (int s = 1; s <= pokerPlayers(); ++s) {
    TBettingSeat& r = p.seat(s);
    r.setsum = 0;
    r.allIn = 0;
    r.lastAction = paNotActed;
    r.bubbleText.set("");
    r.wins = 0;
    r.won = 0;
    r.isSmallBlind = r.isBigBlind = 0;
    r.raisesByHand = 0;
    std::memset(r.bestCards, 0, sizeof r.bestCards);
  }
}

// stepState counts the seats already paid. Normally one seat is paid per call, with quickDeal all
// of them in one; the call after the last seat moves on to the blinds.
void startingChips() {
  TGameState& g = gs();
  const int n = pokerPlayers();
  if (g.stepState < n) {
    do {
      g.akspieler = stepInDirection();
      ++g.stepState;
      pay(kPokerBank, g.akspieler, P().table.startingChips, cmSpread);
    } while (g.quickDeal == 1 && g.stepState < n);
    return;
  }
  P().table.roundOpen = 2;
  g.phase = 1;
  g.stepState = -1;
  g.stepMode = 0;
}

// Moves the blinds on by one seated seat, starting from the last hand's small blind. The order
// matters: akspieler must stand on the new small blind while the dealer and big blind are sought,
// and on the big blind for the first seat to act.
void blindSeats() {
  TPokerState& p = P();
  TGameState& g = gs();
  p.bet.poteinsatz = p.bet.bigBlind;
  g.akspieler = std::clamp<int>(p.table.smallBlindSeat, 1, pokerPlayers());
  // Only seated seats count here (the hand has not begun).
  const uint8_t phase = g.phase;
  g.phase = 4;
  p.table.smallBlindSeat = pokerNextSeat(1, false, true);
  g.akspieler = p.table.smallBlindSeat;
  p.table.dealerSeat = pokerPrevSeat(1, false, true);
  p.table.bigBlindSeat = pokerNextSeat(1, false, true);
  g.akspieler = p.table.bigBlindSeat;
  p.table.firstToAct = pokerNextSeat(1, false, true);
  // The phase was changed for the seat searches alone. It has to be back before the return,
  // because pokerMainStep reaches postBlinds through phase 1 with step -2.
  g.phase = phase;
  g.stepState = -2;
}

// Both blinds go into setsum, which counts a seat's whole stake in the hand. With a big blind of
// 20 and a small blind seat holding 7 chips, the pot starts at 27 while poteinsatz stays 20.
void postBlinds() {
  TPokerState& p = P();
  p.bet.pot = 0;
  TBettingSeat& big = p.seat(p.table.bigBlindSeat);
  TBettingSeat& small = p.seat(p.table.smallBlindSeat);
  // A seat never posts more than it holds.
  big.setsum = std::min(p.bet.bigBlind, chipTotal(p.table.bigBlindSeat));
  pay(p.table.bigBlindSeat, kPokerPot, big.setsum, cmLargest);
  // Whole-number division: a big blind of 25 gives a small blind of 12.
  small.setsum = std::min(p.bet.bigBlind / 2, chipTotal(p.table.smallBlindSeat));
  pay(p.table.smallBlindSeat, kPokerPot, small.setsum, cmLargest);
  p.bet.pot = big.setsum + small.setsum;
  gs().stepState = 0;
}

// stepState counts the seats passed, empty ones included. The slow deal serves one seat per call,
// the quick deal all in one; the call after that opens the betting phase.
void dealHoleCards() {
  TGameState& g = gs();
  const int n = pokerPlayers();
  if (g.stepState < n) {
    if (g.quickDeal != 1) {
      g.akspieler = stepInDirection();
      ++g.stepState;
      // Read before the cards leave, since the index handed to awaitCard counts from the full
      // stock: with 52 cards the lower card of the pair is 51.
      const int top = pileAt(kPokerStock).count;
      if (pokerSeated(g.akspieler) && top >= 2 && gethand(g.akspieler, 2, 0, 0.0f, kPokerStock, 0))
        awaitCard(kPokerStock, top - 1);
      return;
    }
    const int before = pileAt(kPokerStock).count;
    int offset = 0;
    float delay = 0;
    for (int k = 0; k < n; ++k) {
      g.akspieler = stepInDirection();
      if (!pokerSeated(g.akspieler) || offset + 2 > before) continue;
      gethand(g.akspieler, 2, offset, delay, kPokerStock, 0);
      // The offset gives the next seat its own pair. Six seats from 52 cards end with offset 12,
      // so awaitCard gets 41, the lowest of the twelve cards.
      offset += 2;
      delay += 0.25f;
    }
    if (offset > 0) awaitCard(kPokerStock, before - offset + 1);
    g.stepState = n;
    return;
  }
  g.phase = 4;
  g.stepState = 0;
  g.stepMode = 0;
  // Sub-phase 8 with stepState and stepMode both 0 is what boardAndShowdown needs to begin with
  // its set-up of the first betting round.
  g.subPhase = 8;
  lastTurnSeat() = g.akspieler;
}

// Both pile counts are read before any card moves. With 40 cards in the stock and an empty board,
// a count of 3 sends cards 40, 39 and 38 to places 1, 2 and 3. A stock that is too small moves
// nothing.
void boardCards(int count) {
  TSpieler& stock = pileAt(kPokerStock);
  const int top = stock.count;
  const int base = pileAt(kPokerBoard).count;
  if (top < count) return;
  for (int i = 0; i < count; ++i)
    movecard(kPokerStock, top - i, kPokerBoard, base + 1 + i, true, 3, mkDeal, 0.15f * i, 0, 0.0f);
  awaitCard(kPokerStock, top - count + 1);
}

// Opens a betting round after board cards. setsum and poteinsatz are left alone because they run
// through the whole hand, and all-in seats keep their mark. akspieler is put on the dealer so that
// nextTurn goes on from there.
void openRound(int stage, int32_t limit, int32_t minimum, int tally) {
  TPokerState& p = P();
  pokerCounter().tallyholecards(tally, inHand);
  p.table.handStage = static_cast<uint8_t>(stage);
  p.table.roundOpen = 1;
  p.table.betMade = 0;
  p.bet.raisesInRound = 0;
  gs().akspieler = p.table.dealerSeat;
  p.bet.roundLimit = limit;
  p.bet.rminimum = minimum;
  for (int s = 1; s <= pokerPlayers(); ++s)
    if (inHand(s) && p.seat(s).lastAction != paAllIn) p.seat(s).lastAction = paNotActed;
  gs().subPhase = 4;
  // applyDecision adds one per decision, and pokerBuildSituation reads stepMode - 1 as the
  // decisions made so far: two of them among six seats give position 33.
  gs().stepMode = 1;
}

// The blinds are already paid, so their setsum must survive this reset. The marks build on each
// other: not acted first, then blind, then all in, so the last one that applies stands.
void beginHand() {
  TPokerState& p = P();
  for (int s = 1; s <= pokerPlayers(); ++s) {
    TBettingSeat& r = p.seat(s);
    pokerTrace("<" + std::to_string(s) + ">setsum=0");
    if (s != p.table.smallBlindSeat && s != p.table.bigBlindSeat) r.setsum = 0;
    // A blind that took a seat's last chip leaves it all in.
    r.allIn = (s == p.table.bigBlindSeat || s == p.table.smallBlindSeat) && r.status == 1 && chipTotal(s) == 0;
    if (r.allIn) p.bet.allInInHand = 1;
    r.lastAction = paNotActed;
    r.bubbleText.set("");
    r.wins = 0;
    r.won = 0;
    r.isSmallBlind = r.isBigBlind = 0;
    r.raisesByHand = 0;
  }
  p.seat(p.table.smallBlindSeat).isSmallBlind = 1;
  p.seat(p.table.bigBlindSeat).isBigBlind = 1;
  p.seat(p.table.smallBlindSeat).lastAction = paBlind;
  p.seat(p.table.bigBlindSeat).lastAction = paBlind;
  if (p.seat(p.table.smallBlindSeat).allIn) p.seat(p.table.smallBlindSeat).lastAction = paAllIn;
  if (p.seat(p.table.bigBlindSeat).allIn) p.seat(p.table.bigBlindSeat).lastAction = paAllIn;
  gs().subPhase = 4;
  gs().stepMode = 1;
}

// Up to step 8 each call advances stepState at the top: even steps 2 to 6 lay board cards, odd
// steps 3 to 7 open betting, step 8 shows the hands. From step 9 on the cases advance it
// themselves, which lets a step wait or repeat.
void boardAndShowdown() {
  TPokerState& p = P();
  TGameState& g = gs();
  if (g.stepState < 9) {
    // stepMode must survive when stepState is 0, because step 1 runs twice: first with stepMode 0
    // to set the limits, then with 1 to call beginHand.
    if (g.stepState != 0) g.stepMode = 0;
    ++g.stepState;
    // When too few seats can still bet, the betting step is skipped and the next board cards or
    // the showdown follow at once: step 2 goes straight to 4.
    if ((g.stepState == 3 || g.stepState == 5 || g.stepState == 7) && pokerFewCanBet(false)) ++g.stepState;
    if (pokerInHandCount() <= 1) {
      g.stepMode = 0;
      g.stepState = 9;
    }
  }
  switch (g.stepState) {
    case 1:
      if (g.stepMode == 0) {
        pokerCounter().tallyholecards(1, inHand);
        p.table.handStage = 1;
        p.table.roundOpen = 1;
        // The blinds count as a bet already made, so the first raise is marked as raised and not
        // as bet.
        p.table.betMade = 1;
        p.bet.raisesInRound = 0;
        p.bet.roundLimit = p.bet.smallLimit;
        p.bet.maxRaise = kPokerNoLimitRaise;
        p.bet.rminimum = p.bet.bigBlind;
        g.stepMode = 1;
        g.stepState = 0;
      } else {
        beginHand();
      }
      return;
    case 2:
      p.table.handStage = 2;
      p.table.roundOpen = 0;
      boardCards(3);
      return;
    case 3: openRound(3, p.bet.smallLimit, p.bet.bigBlind, 2); return;
    case 4:
      p.table.handStage = 4;
      p.table.roundOpen = 0;
      boardCards(1);
      return;
    case 5: openRound(5, p.bet.bigLimit, p.bet.bigLimit, 3); return;
    case 6:
      p.table.handStage = 6;
      p.table.roundOpen = 0;
      boardCards(1);
      return;
    case 7: openRound(7, p.bet.bigLimit, p.bet.bigLimit, 4); return;
    case 8:
      for (int s = 2; s <= pokerPlayers(); ++s)
        if (inHand(s)) p.seat(s).lastAction = paShowdown;
      pokerSlideShownHands();
      hideTurnMarker(g.akspieler);
      g.stepState = 9;
      g.stepMode = 0;
      return;
    case 9:
      // stepState stays 9 until the hands have come to rest, so the winners are marked only after
      // the slide.
      if (!pokerNoPileSliding()) return;
      pokerMarkWinners();
      for (int s = 1; s <= pokerPlayers(); ++s)
        if (inHand(s)) p.seat(s).lastAction = paHandOver;
      p.bet.showdownTime = 0;
      g.stepState = 10;
      pokerSplitPot();
      p.bet.endRemarkSaid = pokerEndRemarks() ? 1 : 0;
      return;
    case 10:
    case 11:
      if (pokerInHandCount() >= 2 && !p.bet.endRemarkSaid) pokerSay(1, "leer");
      ++g.stepState;
      return;
    case 12: ++g.stepState; return;
    case 13: {
      pokerPotText();
      if (pokerChipsCanPay()) {
        pokerAggression();
        for (int s = 1; s <= pokerPlayers(); ++s) {
          const TBettingSeat& r = p.seat(s);
          if (inHand(s) && r.wins && r.won >= 1) pay(kPokerPot, s, r.won, cmLargest);
        }
        g.stepState = 99;
        g.subPhase = 6;
      } else {
        // Change the pot's largest chip at the bank and try again.
        int a = 4;
        while (a >= 1 && chipCount(kPokerPot, a) == 0) --a;
        if (a < 1) {
          g.stepState = 99;  // cannot happen: chips of 1 always pay
          g.subPhase = 6;
          return;
        }
        // Fills the large chip's value with smaller ones, one of each kind per round. If the
        // values were 1, 5, 10 and 25, a 25 would become 10, 5, 1, then 5, 1, then three more 1s.
        // The step stays 13, so the next call tests the pot again.
        int32_t rest = chipValue(a);
        for (int round = 0; rest > 0 && round < 8; ++round)
          for (int c = a - 1; c >= 0 && rest > 0; --c)
            if (chipValue(c) <= rest) {
              pay(kPokerBank, kPokerPot, chipValue(c), cmLargest);
              rest -= chipValue(c);
            }
        pay(kPokerPot, kPokerBank, chipValue(a), cmLargest);
      }
      return;
    }
    default: return;
  }
}

// Hands the turn to the next seat and leaves sub-phase 3, in which pokerMainStep waits for an
// answer. With fewer than two seats in the hand a call is filled in as the answer, so nobody is
// asked.
void nextTurn() {
  TPokerState& p = P();
  TGameState& g = gs();
  g.subPhase = 3;
  g.q.question = 0;
  g.akspieler = pokerNextSeat(1, true, true);
  const int s = g.akspieler;
  hideTurnMarker(lastTurnSeat());
  pokerTurnLimits(s);
  if (pokerInHandCount() < 2) {
    g.getBlender.kind = dkAnswer;
    g.getBlender.res_i = 0;
    g.getBlender.res_ii = kAnsCall;
  } else {
    cg.askHuman(kPokerQuestion);
  }
  lastTurnSeat() = s;
  (void)p;
}

// At most one computer seat remarks, since the loop ends with the first. The draws add up: a raise
// of 10 big blinds passes with 1 - 0.9 x 0.8 x 0.7, about 50 percent, one of 2 with 10. The
// cosmetic stream keeps these draws out of the game's own.
void humanRaiseComment(int32_t raise) {
  TPokerState& p = P();
  const int32_t bb = std::max(1, p.bet.bigBlind);
  for (int s = 2; s <= pokerPlayers(); ++s) {
    if (!inHand(s)) continue;
    auto& r = kt::cosmeticRandom();
    const bool reacts = (raise >= 2 * bb && r.unit() < 0.1) || (raise >= 5 * bb && r.unit() < 0.2) ||
                        (raise >= 10 * bb && r.unit() < 0.3);
    if (!reacts) continue;
    // modelChance runs from 0 to 255, so this gives percent.
    const float pct = p.seat(s).modelChance / 2.55f;
    if (!(pct >= 68 || (pct >= 60 && p.table.handStage != 1)) || pokerSeatSkill(s) != 3) continue;
    const int mood = pct >= 90 ? 10 : pct >= 84 ? 5 : pct >= 76 ? 0 : pct >= 68 ? -4 : -8;
    pokerRemark(36, s, std::min(100, 85 + mood));
    return;
  }
}

// Turns the answer into chips, marks and a recorded outcome: -1 for a call, the payment in big
// blinds for a raise, 100 for all in, otherwise -2.
void applyDecision() {
  TPokerState& p = P();
  TGameState& g = gs();
  ++g.stepMode;
  const int s = g.akspieler;
  TBettingSeat& r = p.seat(s);
  const int32_t c = chipTotal(s);
  const int32_t owe = p.bet.poteinsatz - r.setsum;
  const int32_t bb = std::max(1, p.bet.bigBlind);
  int outcome = -2;
  // Below zero means that no chips move. The name hides the function pay in here, hence the :: at
  // the call.
  int32_t pay = -1;
  bool allIn = false;
  const int code = g.getBlender.res_ii;
  const int32_t amount = g.getBlender.res_i;
  switch (code) {
    case kAnsFold:
      r.lastAction = paFolded;
      r.status = 2;
      pokerSay(s, "Ich passe");
      break;
    case kAnsCheck:
      r.lastAction = paChecked;
      pokerSay(s, "Ich halte");
      break;
    case kAnsCall:
      r.lastAmount = amount;
      // A seat that owes exactly what it holds goes all in: 40 owed with 40 chips is no plain
      // call.
      if (owe < c) {
        r.lastAction = paCalled;
        pokerSay(s, "Ich gehe mit");
        outcome = -1;
        pay = std::max(0, owe);
      } else {
        pay = c;
        allIn = true;
      }
      break;
    case kAnsAllIn:
      r.lastAmount = amount;
      pay = c;
      p.bet.raiseAmount = c;
      if (r.setsum + c > p.bet.poteinsatz) p.bet.poteinsatz = r.setsum + c;
      allIn = true;
      break;
    case kAnsRaise: {
      r.lastAmount = amount;
      // Must be read before betMade is set in the next line, or an opening bet would be marked as
      // a raise.
      r.lastAction = p.table.betMade ? paRaised : paBet;
      p.table.betMade = 1;
      // A raise below the minimum is raised to the minimum; one the seat cannot pay makes it all in.
      int32_t raise = std::max<int32_t>(amount, p.bet.rminimum);
      // With 20 owed, a minimum of 20 and an answer of 10, a seat with 100 chips raises by 20 and
      // pays 40. With 30 chips the raise shrinks to 10, the payment takes everything and the seat
      // is all in.
      raise = std::max<int32_t>(0, std::min<int32_t>(raise, c - owe));
      p.bet.raiseAmount = raise;
      if (raise > 0) p.bet.rminimum = std::max(p.bet.rminimum, raise);
      pay = owe + raise;
      p.bet.poteinsatz += raise;
      if (pay < c) {
        pokerSay(s, kt::cp("Ich erhöhe"));
        ++p.bet.raisesInHand;
        ++p.bet.raisesInRound;
        ++r.raisesByHand;
        outcome = pay / bb;
      } else {
        allIn = true;
      }
      break;
    }
    default:
      // An answer this question does not know counts as a fold.
      r.lastAction = paFolded;
      r.status = 2;
      break;
  }
  if (allIn) {
    r.lastAction = paAllIn;
    r.allIn = 1;
    p.bet.allInInHand = 1;
    pokerSay(s, "All In");
    outcome = 100;
  }
  if (pay >= 0) {
    // A raise by a seat that owes more than it holds arrives here with the full debt, so it is cut
    // to the seat's chips before anything is booked.
    pay = std::min(pay, c);
    ::pay(s, kPokerPot, pay, cmLargest);
    p.bet.pot += pay;
    r.setsum += pay;
    if (r.setsum > p.bet.poteinsatz) p.bet.poteinsatz = r.setsum;
    p.bet.rminimum = std::max(p.bet.rminimum, r.setsum - p.bet.poteinsatz);
    pokerCheckStakes();
  }
  if (s == 1 && code == kAnsRaise) humanRaiseComment(amount);
  // Called for every decision, also a fold, because it frees the remembered situation; until then
  // pokerRecordSituation takes no new one.
  pokerRecordOutcome(s, std::min(outcome, 100));
  g.subPhase = 4;
  if (pokerRoundOver()) g.subPhase = 8;
}

}  // namespace

// The computer hands still in the hand at the showdown slide from their seats
// to where they lie open, faces up; a hand won uncontested stays hidden. The
// developer's fast simulation holds the seat piles still, and with his open
// cards the hands show where they lie, so nothing slides then.
void pokerSlideShownHands() {
  if (pokerInHandCount() < 2 || tableLink().fastSimulation() || sceneEnv().devOpenCards) return;
  for (int s = 2; s <= pokerPlayers(); ++s) {
    if (!pokerInHand(s)) continue;
    TPlacement open{};
    getseatpos(0, s, open);
    startslide(open, s, 200.0f);
  }
}

// Looks at all seats, the player's own included; step 9 of boardAndShowdown asks again on each
// call until this is true.
bool pokerNoPileSliding() {
  for (int s = 1; s <= pokerPlayers(); ++s)
    if (pileAt(s).slide.active) return false;
  return true;
}

// A hand runs from phase 0 through 2 (first game only) and 1 to 4. Within phase 4 the sub-phases
// pass control: 8 board and showdown, 4 next turn, 3 waiting for an answer, 6 with step 99 the
// result.
void pokerMainStep() {
  TGameState& g = gs();
  ++g.phaseStepCount;
  ++g.coreStepCount;
  pokerTrace("abc[" + std::to_string(g.stepState) + "]");
  switch (g.phase) {
    case 0: newHand(); break;
    case 2: startingChips(); break;
    case 1:
      if (g.stepState == -1) blindSeats();
      else if (g.stepState == -2) postBlinds();
      else dealHoleCards();
      break;
    case 4:
      if (P().seat(std::clamp<int>(g.akspieler, 1, kPokerMaxSeats)).setsum < 0)
        messageBox("ACHTUNG! Fehler: Negative SetSum.a bei Spieler " + std::to_string(g.akspieler));
      if (g.subPhase == 6 && g.stepState == 99) {
        cg.setPlayState(2);
        pokerBuildResult();
      } else if (g.subPhase == 4) {
        nextTurn();
      } else if (g.subPhase == 3) {
        // Without an answer nothing changes, and the same seat is looked at again on the next
        // call.
        if (g.getBlender.kind == dkAnswer) applyDecision();
      } else if (g.subPhase == 8) {
        boardAndShowdown();
      }
      break;
    default: break;
  }
  pokerRefreshPanel();
}
