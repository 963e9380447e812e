#include "games/tolb/tolbmain.h"

#include <algorithm>
#include <string>

#include "core/awaitcard.h"
#include "core/cardorder.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "core/speech.h"
#include "framework/messagebox.h"
#include "games/tolb/tolb.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbeval.h"
#include "games/tolb/tolbhooks.h"
#include "games/tolb/tolboptions.h"
#include "games/tolb/tolbresult.h"
#include "games/tolb/tolbrules.h"
#include "platform/rng.h"
#include "platform/text.h"
#include "table/animation.h"
#include "table/cardops.h"
#include "table/movequeue.h"

namespace {

// Phases of the step (gs.phase).
constexpr uint8_t kPhaseStart = 0, kPhaseDeal = 1, kPhasePlay = 4, kPhaseKontra = 8, kPhaseBidding = 6,
                  kPhaseWidow = 7, kPhasePushing = 9;
// gs.subPhase during play.
constexpr uint8_t kSubAnswered = 1, kSubAsking = 3, kSubNextSeat = 4, kSubTakeTrick = 6, kSubTrickFull = 7;
// Answer codes of the Tolb questions.
constexpr int kBid = 41, kHold = 42, kPass = 43, kHandGame = 45, kRum = 46, kTakeWidow = 51, kRedeal = 52,
              kDone = 53, kNoGame = 14, kSpitzeOn = 61, kPlayOn = 66, kGrandHand = 84,
              kJungfrau = 68, kDecline = -1;

TGameState& gs() { return cg.gs; }
TGetBlender& blender() { return cg.gs.getBlender; }
TTolbRegion& region() { return tolbRegion(); }
TTolbImage& state() { return tolbState(); }
bool netGame() { return tolbEnv().netActive(); }

// Asks the seat on turn (the human's buttons or the computer's copy).
void ask(int question) { cg.askHuman(question); }

void markHandled() { blender().kind = kTolbHandled; }

// A new phase starts its own step count.
void enterPhase(uint8_t phase) {
  gs().phase = phase;
  gs().phaseStepCount = 0;
}

void say(const std::string& text, int seat, int kind) { speak(text, seat, kind, false); }

std::string seatName(int seat) {
  const auto& name = coreServices().shell.playerName;
  return name ? name(seat, false) : cg.seatName(seat).str();
}

void refreshHand(int pile) { piletohand(pileAt(pile)); }

// The flap of the widow's second card, as every card laid on pile 11 shows it.
void turnWidowCard(int slot) { pileCardAt(pileAt(kTolbWidowPile), slot).place.pos.a3 = 50.0f; }

bool validGameType(int32_t type) { return (type >= tgClubs && type <= tgDiamonds) || type == tgNull || type == tgGrand; }

bool kontraPhaseAllowed() {
  const TTolbOptions& o = tolbOptions();
  if (!o.kontraOn) return false;
  // A network Ramsch has no Kontra unless an older peer still expects it.
  return !tolbGame().ramsch || !netGame() || (tolbEnv().isRelayGame() && !netPeersAtLeast133());
}

// ---- Bid table ------------------------------------------------------------------

int32_t bidAt(int index) {
  const TTolbBidTable& t = tolbBidTable();
  return index >= 1 && index <= t.count ? bidValue(t, index) : 0;
}

// Raises the bid index until its value exceeds the current bid; false when
// no higher bid is left in the table.
bool raiseBidIndex() {
  TTolbBidTable& t = tolbBidTable();
  if (t.nextIndex < 1) t.nextIndex = 1;
  while (t.nextIndex <= t.count && bidValue(t, t.nextIndex) <= region().currentBid) ++t.nextIndex;
  return t.nextIndex <= t.count;
}

bool bidStepOn() {
  TGameModule* m = gameModule(gkTolb);
  return m && m->questions.tolbBidStepOn && m->questions.tolbBidStepOn();
}

bool holdStepOn() {
  TGameModule* m = gameModule(gkTolb);
  return m && m->questions.tolbHoldStepOn && m->questions.tolbHoldStepOn();
}

// ---- Card moves -------------------------------------------------------------------

// Takes the top `count` cards of a pile into a seat's hand and waits for them.
void takeCards(int seat, int fromPile, int count) {
  const int top = pileAt(fromPile).count;
  if (top < count || !gethand(seat, count, 0, 0.0f, fromPile, 0)) return;
  awaitCard(fromPile, top - count + 1);
}

// Turns the widow up from pile 11 onto the table pile 12 and waits for it.
void revealWidow(int mode) {
  if (mode == 0) {
    tolbGame().widowShown = 1;
    gs().seatCounter = 0;
  }
  TSpieler& widow = pileAt(kTolbWidowPile);
  const int n = widow.count;
  const int base = pileAt(kTolbTrickPile).count;
  for (int k = n; k >= 1; --k) movecard(kTolbWidowPile, k, kTolbTrickPile, base + n - k + 1, true, 3, mkReveal, 0.0f, 0, 0);
  if (n > 0) awaitCard(kTolbWidowPile, 1);
}

// Lays the card of a hand slot away onto the widow pile and waits for it.
void layAway(int seat, int slot) {
  const int target = pileAt(kTolbWidowPile).count + 1;
  if (playcard(seat, slot, kTolbWidowPile, target) == 0) return;
  if (target == 2) turnWidowCard(2);
  awaitCard(seat, slot);
}

// Takes a laid-away card back from the widow pile. The two cards lie as a
// heap, so the chosen one is brought to the top first and the pile stays dense.
void takeBack(int seat, int slot) {
  TSpieler& widow = pileAt(kTolbWidowPile);
  const int top = widow.count;
  if (slot < 1 || slot > top) return;
  if (slot != top) std::swap(pileCardAt(widow, slot).code, pileCardAt(widow, top).code);
  piletohand(widow);
  if (gethand(seat, 1, 0, 0.0f, kTolbWidowPile, top)) awaitCard(kTolbWidowPile, top);
}

// Whether a card decision names a card of the seat's hand that may go now.
bool usableSlot(int seat, int slot) {
  const TSpieler& pile = pileAt(seat);
  return slot >= 1 && slot <= pile.count && tolbLegalCard(pileCardAt(pile, slot).code);
}

int firstLegalSlot(int seat) {
  refreshHand(seat);
  for (int i = 1; i <= pileAt(seat).count; ++i)
    if (usableSlot(seat, i)) return i;
  return 0;
}

// Lay-away (declarer) or push (Ramsch) round: the two cards go onto pile 11.
// Returns true when the seat said "Fertig" with two cards laid away.
bool layAwayStep(int seat, int32_t orderType) {
  TGetBlender& b = blender();
  switch (b.kind) {
    case dkTakeCard:
      // A take-back comes from the widow pile only; a network game counts them.
      markHandled();
      if (b.res_i == kTolbWidowPile) {
        takeBack(seat, b.res_ii);
        if (netGame()) netPlay().countTolbTakeBack();
      }
      return false;
    case dkPlayCard:
      markHandled();
      if (pileAt(kTolbWidowPile).count < 2 && usableSlot(seat, b.res_ii)) layAway(seat, b.res_ii);
      return false;
    case dkAnswer:
      // "Fertig" counts only with exactly two cards laid away; anything else asks again.
      markHandled();
      if (gs().q.question == kDone && b.res_ii == kDone && pileAt(kTolbWidowPile).count == 2) return true;
      break;
    default:
      break;
  }
  refreshHand(seat);
  refreshHand(kTolbWidowPile);
  tolbSetRankOrder(orderType);
  ask(pileAt(kTolbWidowPile).count == 2 ? kDone : 54);
  return false;
}

// ---- Phase 0 and 1: start and deal ---------------------------------------------------

void startGame() {
  // The fast-forward mode and a give-up of the last game end with it.
  fastForward = 0;
  tolbTransient().giveUpSeat = 0;
  tolbTransient().wrongPlaySeat = 0;
  enterPhase(kPhaseDeal);
  gs().akspieler = gs().tutorialRunning ? 3 : region().dealer;
  gs().stepState = 0;
  tolbStepCounter() = 0;
  handclear(state().playedCards);
  if (netGame()) netPlay().resetTolbCounter();
}

int dealNextSeat(int seat) { return gs().playDirection == 2 ? tolbPrevSeat(seat) : tolbNextSeat(seat); }

void startBidding() {
  TTolbRegion& r = region();
  TTolbGame& g = tolbGame();
  g.ramsch = 0;
  tolbEvaluateAll();
  enterPhase(kPhaseBidding);
  tolbSaveHands(true);
  tolbStepCounter() = 2;
  gs().stepState = 0;
  tolbBidTable().nextIndex = 0;
  r.bidThird = hinterhandSeat();
  r.bidHolder = vorhandSeat();
  r.bidder = mittelhandSeat();
  r.currentBid = 1;
  r.bidderAsked = 1;
  gs().akspieler = r.bidder;
  raiseBidIndex();
  if (netGame()) tolbEnv().ageChat(1);
  ask(48);
}

void startRamsch(bool push) {
  TTolbGame& g = tolbGame();
  g.ramsch = 1;
  g.pushRamsch = push ? 1 : 0;
  g.gameType = tolbContract().orderType = tgRamsch;
  gs().seatCounter = 0;
  tolbEvaluateAll();
  enterPhase(kPhasePushing);
  tolbClearBidLabels();
}

void dealStep() {
  TTolbGame& g = tolbGame();
  // 1.-3. One packet per step, or every hand at once with the quick deal.
  if (gs().stepState < 11) {
    if (gs().stepState != 4) gs().akspieler = dealNextSeat(gs().akspieler);
    const int step = ++gs().stepState;
    if (gs().quickDeal == 1 && !netGame()) {
      const int top = pileAt(kTolbWidowPile).count;
      for (int s = 1; s <= 3; ++s) {
        const int seat = gs().playDirection == 2 ? 4 - s : s;
        gethand(seat, 10, 10 * (s - 1), 0.3f * float(s - 1), kTolbWidowPile, 0);
      }
      if (top >= 30) awaitCard(kTolbWidowPile, top - 29);
      if (top >= 32) turnWidowCard(2);
      gs().stepState = 12;
      return;
    }
    const int top = pileAt(kTolbWidowPile).count;
    if (step == 4) {
      if (gethand(kTolbDealWidowPile, 2, 0, 0.0f, kTolbWidowPile, 0)) awaitCard(kTolbWidowPile, top - 1);
    } else if (step == 11) {
      // The widow comes back onto pile 11, the second card of pile 15 first.
      movecard(kTolbDealWidowPile, 2, kTolbWidowPile, 1, true, 2, mkDeal, 0.0f, 0, 0);
      movecard(kTolbDealWidowPile, 1, kTolbWidowPile, 2, true, 2, mkDeal, 0.5f, 0, 0);
      turnWidowCard(1);
      awaitCard(kTolbDealWidowPile, 1);
    } else {
      const int n = (step >= 5 && step <= 7) ? 4 : 3;
      takeCards(gs().akspieler, kTolbWidowPile, n);
    }
    return;
  }
  // 4. The deal has landed: a Ramsch, or the bidding.
  for (int p : {1, 2, 3, kTolbWidowPile}) refreshHand(p);
  const TTolbOptions& o = tolbOptions();
  if (region().specialGame.str() == "R" || o.ramschRounds >= 1000) {
    g.pushCount = 0;
    gs().stepState = 0;
    startRamsch(true);
    gs().akspieler = netPeersAtLeast141(true) ? vorhandSeat() : hinterhandSeat();
    return;
  }
  startBidding();
}

// ---- Phase 6: bidding ---------------------------------------------------------------

// The seat on turn becomes the declarer.
void startDeclaring() {
  TTolbGame& g = tolbGame();
  const int seat = gs().akspieler;
  tolbClearBidLabels();
  g.spitzeLost = 0;
  g.spitze = 0;
  state().earlyLoss = 0;
  // Hand and the announced level are this game's answers, never the last game's.
  g.hand = 0;
  g.level = tlNormal;
  tolbContract().orderType = tolbHandGameType(pileAt(seat).hand);
  tolbContract().declarer = g.declarer = seat;
  enterPhase(kPhaseWidow);
  gs().stepState = 0;
  ask(tolbOptions().withRum ? 60 : 50);
}

void handleBid() {
  TTolbRegion& r = region();
  TTolbBidTable& t = tolbBidTable();
  TGetBlender& b = blender();
  const int seat = gs().akspieler;
  switch (b.res_ii) {
    case kRedeal:
      b.res_ii = 0;
      cg.newGame(gs().menuGameKind, 1, false);
      return;
    case kBid: {
      // The stepper's choice counts when it names a bid the seat may say.
      if (bidStepOn() && b.res_i >= t.nextIndex && b.res_i <= t.count) t.nextIndex = b.res_i;
      r.currentBid = bidAt(t.nextIndex);
      bidOf(tolbGame(), seat) = r.currentBid;
      if (gs().stepState == 2) {
        startDeclaring();
        say(std::to_string(r.currentBid), seat, 19);
      } else {
        say(std::to_string(r.currentBid), seat, r.currentBid < 36 ? 14 : 19);
      }
      return;
    }
    case kHold: {
      const bool stepped = holdStepOn() && b.res_i > t.nextIndex && b.res_i <= t.count;
      if (stepped) {
        t.nextIndex = b.res_i;
        r.currentBid = bidAt(t.nextIndex);
      }
      bidOf(tolbGame(), seat) = r.currentBid;
      say(std::to_string(r.currentBid), seat, stepped ? skHoldBid : 15);
      b.res_ii = 0;
      return;
    }
    case kPass:
      say(tolbText("f_tolb_passe"), seat, gs().q.question == 49 ? 17 : r.currentBid < 18 ? 18 : 16);
      return;
    default:
      return;
  }
}

// After all three passed: a Ramsch by the house rule, else the game is passed in.
void allPassed() {
  TTolbGame& g = tolbGame();
  const TTolbOptions& o = tolbOptions();
  if (o.bockRamschOn && o.ramschIfNoBid) {
    gs().stepState = 7;
    startRamsch(false);
    gs().akspieler = hinterhandSeat();
    return;
  }
  tolbSetHandGameType(pileAt(gs().akspieler).hand, tgAllPassed);
  g.gameType = tolbContract().orderType = tgAllPassed;
  enterPhase(kPhaseWidow);
  gs().stepState = 4;
}

void chooseBidQuestion() {
  TTolbRegion& r = region();
  TGetBlender& b = blender();
  // A bidder with no higher bid left can only pass: that is settled at once.
  for (int round = 0; round < 4; ++round) {
    // 1. Somebody passed.
    if (b.res_ii == kPass) {
      b.res_ii = 0;
      const int passed = gs().akspieler;
      switch (gs().stepState) {
        case 0:
          gs().stepState = 1;
          r.bidder = r.bidThird;
          while (r.bidHolder == passed || r.bidHolder == r.bidder) r.bidHolder = tolbNextSeat(r.bidHolder);
          raiseBidIndex();
          break;
        case 1:
          if (r.currentBid == 1) {
            gs().stepState = 2;
            r.bidder = r.bidHolder;
            gs().akspieler = 0;
          } else {
            gs().akspieler = passed == r.bidHolder ? r.bidder : r.bidHolder;
            startDeclaring();
            return;
          }
          break;
        default:
          allPassed();
          return;
      }
    }
    // 2. The next question of the bidding.
    if (netGame()) tolbEnv().ageChat(1);
    if (r.bidder != gs().akspieler) {
      r.bidderAsked = 1;
      gs().akspieler = r.bidder;
      if (!raiseBidIndex()) {
        b.res_ii = kPass;
        continue;
      }
      ask(48);
    } else {
      r.bidderAsked = 0;
      gs().akspieler = r.bidHolder;
      ask(49);
    }
    return;
  }
}

void biddingStep() {
  if (gs().phaseStepCount % 2 == 1) handleBid();
  else chooseBidQuestion();
}

// ---- Phase 9: the Ramsch pushing round -------------------------------------------------

void pushingStep() {
  TTolbGame& g = tolbGame();
  TGetBlender& b = blender();
  const int seat = gs().akspieler;
  switch (gs().stepState) {
    case 0:
      if (tolbOptions().ramschGrandHand) {
        ask(66);
        gs().stepState = 1;
        ++gs().seatCounter;
      } else {
        gs().seatCounter = 0;
        gs().stepState = 2;
      }
      return;
    case 1:
      if (b.res_ii == kGrandHand) {
        // Grand Hand instead of the Ramsch: the seat declares at once.
        g.pushRamsch = 0;
        g.ramsch = 0;
        tolbSetHandGameType(pileAt(seat).hand, tgGrand);
        tolbContract().orderType = g.gameType = tgGrand;
        g.hand = 1;
        tolbContract().declarer = g.declarer = seat;
        tolbSetRankOrder(tgGrand);
        region().currentBid = 0;
        enterPhase(kPhaseWidow);
        gs().stepState = 3;
        tolbStepCounter() = 4;
        bidOf(g, seat) = g.bidReached = tolbOptions().grand20 ? 60 : 72;
        markHandled();
        return;
      }
      if (b.res_ii == kPlayOn) {
        say("Weiter", seat, 1);
        gs().akspieler = tolbNextSeat(seat);
        gs().stepState = 0;
        if (gs().seatCounter >= 3) {
          gs().seatCounter = 0;
          gs().stepState = 2;
        }
      } else {
        ask(66);
      }
      return;
    case 2:
      ask(67);
      gs().stepState = 3;
      ++gs().seatCounter;
      b.res_ii = 0;
      return;
    case 3:
      if (b.res_ii == kTakeWidow && seat == 1 && pileAt(kTolbWidowPile).count > 0 && pileAt(kTolbTrickPile).count == 0) {
        revealWidow(2);
        say(tolbText("f_tolb_nimmttolbauf"), seat, 0);
        return;
      }
      if (b.res_ii == kHandGame) {
        ++g.pushCount;
        say(tolbText("f_tolb_schiebt"), seat, 12);
        gs().stepState = 5;
        markHandled();
      } else if (b.res_ii == kTakeWidow) {
        const bool fromWidow = pileAt(kTolbTrickPile).count == 0;
        if (fromWidow) say(tolbText("f_tolb_nimmttolbauf"), seat, 0);
        takeCards(seat, fromWidow ? kTolbWidowPile : kTolbTrickPile, 2);
        gs().stepState = 4;
        gs().subPhase = 0;
        markHandled();
      } else {
        ask(67);
      }
      return;
    case 4:
      if (layAwayStep(seat, tolbContract().orderType)) gs().stepState = 5;
      return;
    case 5:
      if (gs().q.question != kJungfrau) {
        if (tolbOptions().jungfrauAllowed) ask(kJungfrau);
        else gs().stepState = 6;
        return;
      }
      if (b.kind == dkAnswer && b.res_ii == kJungfrau) {
        say(tolbText("f_tolb_jungfrau"), seat, 1);
        jungfrauSaidOf(g, seat) = 1;
      }
      markHandled();
      gs().stepState = 6;
      return;
    case 6:
      gs().akspieler = tolbNextSeat(seat);
      gs().stepState = gs().seatCounter >= 3 ? 7 : 2;
      return;
    case 7:
    default:
      // Every seat has had the widow: the Ramsch is played from the Vorhand.
      g.hand = 0;
      g.level = tlNormal;
      tolbContract().declarer = g.declarer = 1;
      tolbSetHandGameType(pileAt(1).hand, tgRamsch);
      g.gameType = tolbContract().orderType = tgRamsch;
      gs().akspieler = vorhandSeat();
      b.res_ii = 0;
      markHandled();
      enterPhase(kPhaseWidow);
      gs().stepState = 11;
      tolbStepCounter() = 4;
      return;
  }
}

// ---- Phase 7: widow and declaration ------------------------------------------------------

void endWithoutPlay() {
  if (!netGame()) cg.setPlayState(2);
  tolbBuildResult();
}

// The open hand of a computer declarer lies on the table, nearer the middle.
void showOuvertHand(int seat) {
  TPlacement open = pileAt(seat).homePlacement;
  open.y += seat == 1 ? 0.0f : 120.0f;
  startslide(open, seat, 200.0f);
}

void startPlay() {
  TTolbGame& g = tolbGame();
  TTolbContract& c = tolbContract();
  TTolbImage& s = state();
  if (g.level == tlOuvert && g.declarer != 1 && g.declarer >= 1 && g.declarer <= 3) showOuvertHand(g.declarer);
  for (int p : {kTolbWidowPile, 1, 2, 3}) refreshHand(p);
  s.widowCards = pileAt(kTolbWidowPile).hand;
  tolbSaveHands(false);
  tolbSetRankOrder(c.orderType);
  setsortweights(c.orderType);
  TSpieler& own = pileAt(1);
  handsort(own.hand, c.orderType);
  handtopile(own);
  tolbShowGameType();
  std::string declaration;
  tolbDeclarationText(declaration);
  say(declaration, g.declarer, 4);

  enterPhase(kPhasePlay);
  gs().subPhase = kSubNextSeat;
  gs().stepState = 0;
  c.trickCountdown = 2;
  s.trickBySeat.anz = 3;
  for (int seat = 1; seat <= 3; ++seat) handAt(s.trickBySeat, seat) = TCard{};
  handclear(s.trickList);
  handclear(s.declarerWon);
  handclear(s.defendersWon);
  handclear(s.playedCards);
  for (THand& won : s.seatWon) handclear(won);
  gs().akspieler = c.leader = vorhandSeat();
  // Kontra before the first trick.
  if (tolbOptions().kontraAfterDeclaration && kontraPhaseAllowed()) {
    gs().stepState = 0;
    enterPhase(kPhaseKontra);
  }
}

// Answers of the declaration questions (55, 53, 56, 57); false for others.
bool declarationAnswer() {
  TTolbGame& g = tolbGame();
  TTolbContract& c = tolbContract();
  TGetBlender& b = blender();
  const int seat = g.declarer;
  switch (gs().q.question) {
    case 55:
      markHandled();
      tolbStepCounter() = 4;
      if (b.res_ii == kNoGame) {
        // A game not declared is valued by the game the hand was judged for
        // (Grand when there is none), never by an empty type.
        const int32_t judged = validGameType(c.orderType) ? c.orderType : tolbHandGameType(pileAt(seat).hand);
        g.overbidGameType = validGameType(judged) ? judged : tgGrand;
        tolbSetHandGameType(pileAt(seat).hand, tgNone);
        g.gameType = c.orderType = tgNone;
        gs().stepState = 4;
        return true;
      }
      if (!validGameType(b.res_ii)) {
        ask(55);
        return true;
      }
      g.gameType = c.orderType = b.res_ii;
      // The player sees his hand in the declared game's order while he
      // announces, as he will in play.
      if (seat == 1) {
        TSpieler& own = pileAt(1);
        piletohand(own);
        handsort(own.hand, g.gameType);
        handtopile(own);
      }
      gs().stepState = (g.hand || g.gameType == tgNull) ? 3 : 10;
      return true;
    case kDone:
      markHandled();
      if (pileAt(kTolbWidowPile).count != 2) {
        ask(54);
        return true;
      }
      refreshHand(kTolbWidowPile);
      refreshHand(seat);
      state().widowCards = pileAt(kTolbWidowPile).hand;
      tolbSaveHands(false);
      ask(55);
      return true;
    case 56:
    case 57:
      markHandled();
      switch (b.res_ii) {
        case 2: g.level = tlSchneiderAnnounced; break;
        case 3: g.level = tlSchwarzAnnounced; break;
        case 4: g.level = tlOuvert; break;
        default: g.level = tlNormal; break;
      }
      if (g.level == tlOuvert) {
        TSpieler& open = pileAt(seat);
        piletohand(open);
        handsort(open.hand, g.gameType);
        handtopile(open);
      }
      gs().stepState = 10;
      return true;
    default:
      return false;
  }
}

void widowStep() {
  TTolbGame& g = tolbGame();
  TGetBlender& b = blender();
  const int seat = g.declarer;
  if (b.kind == dkAnswer && declarationAnswer()) return;
  switch (gs().stepState) {
    case 0:
      // The widow answer (question 50, or 60 with Rum).
      tolbStepCounter() = 3;
      g.bidReached = region().currentBid;
      if (b.kind != dkAnswer) {
        ask(tolbOptions().withRum ? 60 : 50);
        return;
      }
      if (b.res_ii == kRum) {
        markHandled();
        // The widow is taken up after it is shown: no Hand game, and nothing
        // announced that only a Hand game may announce (a Null game is asked again).
        g.hand = 0;
        g.level = tlNormal;
        revealWidow(0);
        gs().stepState = 5;
      } else if (b.res_ii == kTakeWidow && seat == 1 && pileAt(kTolbWidowPile).count > 0 &&
                 pileAt(kTolbTrickPile).count == 0) {
        // The human sees the widow turned up before it comes into the hand.
        g.hand = 0;
        revealWidow(2);
        say(tolbText("f_tolb_nimmttolbauf"), seat, 0);
      } else if (b.res_ii == kTakeWidow) {
        markHandled();
        g.hand = 0;
        const bool fromWidow = pileAt(kTolbTrickPile).count == 0;
        if (fromWidow) say(tolbText("f_tolb_nimmttolbauf"), seat, 0);
        takeCards(seat, fromWidow ? kTolbWidowPile : kTolbTrickPile, 2);
        gs().stepState = 1;
      } else if (b.res_ii == kHandGame) {
        markHandled();
        g.hand = 1;
        gs().stepState = 2;
      } else {
        markHandled();
        ask(tolbOptions().withRum ? 60 : 50);
      }
      return;
    case 5:
      // Rum: the widow lies open for three steps, then the declarer takes it.
      if (++gs().seatCounter == 1) say(tolbText("f_tolb_rumsag"), seat, 1);
      if (gs().seatCounter >= 4) {
        takeCards(seat, kTolbTrickPile, std::min(2, int(pileAt(kTolbTrickPile).count)));
        b.res_ii = kTakeWidow;
        markHandled();
        gs().stepState = 1;
      }
      return;
    case 1:
      // "Fertig" (question 53) reaches declarationAnswer above.
      layAwayStep(seat, tolbHandGameType(pileAt(seat).hand));
      gs().phaseStepCount = 0;
      return;
    case 2:
      // Hand: the untouched widow counts as laid away.
      gs().q.question = kDone;
      b.kind = dkAnswer;
      b.res_ii = kDone;
      return;
    case 3:
      ask(g.gameType == tgNull ? 57 : 56);
      return;
    case 10:
      if (b.kind == dkAnswer && gs().q.question == 59) {
        markHandled();
        g.spitze = b.res_ii == kSpitzeOn ? 1 : 0;
        gs().stepState = 11;
        return;
      }
      {
        const bool grandOk = netPeersAtLeast141(true);
        const bool allowed = g.gameType != tgNull && (grandOk || g.gameType != tgGrand);
        if (tolbOptions().withSpitze && allowed) {
          ask(59);
        } else {
          g.spitze = 0;
          gs().stepState = 11;
        }
      }
      return;
    case 11:
      startPlay();
      return;
    case 4:
    default:
      endWithoutPlay();
      return;
  }
}

// ---- Phase 8: Kontra levels ---------------------------------------------------------------

void kontraStep() {
  TTolbGame& g = tolbGame();
  TTolbRegion& r = region();
  TGetBlender& b = blender();
  const TTolbOptions& o = tolbOptions();
  switch (gs().stepState) {
    case 0:
      r.kontraSecondAsked = 0;
      gs().akspieler = g.declarer;
      r.kontraDefender = tolbNextSeat(g.declarer);
      b.res_ii = 0;
      gs().stepState = 1;
      return;
    case 1:
      if (b.res_ii != kDecline) {
        if (b.res_ii >= 1 && b.res_ii <= 4) {
          g.kontra = b.res_ii;
          if (gs().akspieler != 1) tolbTrickRemark(3, gs().akspieler, g.kontra);
          say(kontraText(g.kontra), gs().akspieler, 1);
        }
        gs().stepState = 2;
      } else if (g.kontra == 1 || g.kontra == 3 || g.kontra == 4 || r.kontraSecondAsked) {
        gs().stepState = 10;
      } else {
        r.kontraSecondAsked = 1;
        r.kontraDefender = tolbNextSeat(gs().akspieler);
        gs().stepState = 2;
      }
      markHandled();
      return;
    case 2: {
      int question = 0;
      if (g.kontra == 0 && (o.kontraOnly || o.kontraRe || o.kontraAll)) question = 44;
      else if (g.kontra == 1 && (o.kontraRe || o.kontraAll)) question = 63;
      else if (g.kontra == 2 && o.kontraAll) question = 64;
      else if (g.kontra == 3 && o.kontraAll) question = 65;
      if (question == 0) {
        gs().stepState = 10;
        return;
      }
      gs().akspieler = g.kontra % 2 == 1 ? g.declarer : r.kontraDefender;
      ask(question);
      gs().stepState = 1;
      return;
    }
    case 10:
    default:
      enterPhase(kPhasePlay);
      gs().subPhase = kSubNextSeat;
      gs().stepState = 0;
      gs().akspieler = o.kontraAfterDeclaration ? vorhandSeat() : region().trickLeader;
      return;
  }
}

// ---- Phase 4: play ------------------------------------------------------------------------

void endGame() {
  const int wrong = tolbTransient().wrongPlaySeat;
  if (netGame()) {
    if (const auto& net = coreServices().net) net->startMoveTimer(0);
  }
  // The title tells the shell's move time limit which box this is.
  const std::string invalidCard = kt::cp("Ungültige Karte");
  if (wrong == 1) {
    messageBox(kt::cp("Sie haben die falsche Farbe bedient, das Spiel wird vorzeitig beendet."), 0, invalidCard);
  } else if (wrong >= 2 && wrong <= 3) {
    messageBox(seatName(wrong) + kt::cp(" hat die falsche Farbe bedient, das Spiel wird vorzeitig beendet."), 0,
               invalidCard);
  }
  if (!netGame()) cg.setPlayState(2);
  tolbBuildResult();
}

void askForCard() {
  TTolbTransient& t = tolbTransient();
  const int seat = gs().akspieler;
  // 1. Before a new trick, and while a give-up or a wrong card is pending.
  const bool newTrick = state().playedCards.anz > 0 && tolbContract().trickCountdown == 2;
  if ((newTrick || t.giveUpSeat != 0 || t.wrongPlaySeat != 0) && tolbEarlyEnd(seat)) {
    endGame();
    return;
  }
  // 2. The seat plays a card.
  if (pileAt(seat).count > 0) {
    if (netGame()) tolbEnv().ageChat(1);
    tolbShowGameType();
    ask(58);
    if (seat == 1 && pileAt(1).count != pileAt(1).hand.anz) {
      refreshHand(1);
      tolbHandButtons();
    }
    return;
  }
  // 3. Ten tricks played.
  state().earlyLoss = 0;
  if (!netGame()) cg.setPlayState(2);
  tolbBuildResult();
}

void giveUp() {
  TTolbTransient& t = tolbTransient();
  const int seat = gs().akspieler;
  markHandled();
  if (t.giveUpSeat == 0) {
    t.giveUpSeat = seat;
  } else if (t.giveUpSeat > 0 && tolbGiveUpVote()) {
    // Only the other defender completes the vote.
    const int declarer = tolbGame().declarer;
    if (seat != t.giveUpSeat && seat != declarer) t.giveUpSeat = -seat;
  }
  gs().subPhase = kSubNextSeat;
}

void playChosenCard() {
  TTolbTransient& t = tolbTransient();
  TTolbImage& s = state();
  TTolbContract& c = tolbContract();
  TGetBlender& b = blender();
  const int seat = gs().akspieler;
  markHandled();
  int slot = b.res_ii;
  if (b.res_i == kTolbWrongCardSignal && slot >= 1 && slot <= pileAt(seat).count) {
    t.wrongPlaySeat = seat;
  } else if (!usableSlot(seat, slot)) {
    // A card the seat does not hold or may not play never stalls the game:
    // the first legal card goes instead.
    tolbEnv().logLine("tolbMainStep: Sitz " + std::to_string(seat) + " spielt die Karte an Platz " +
                      std::to_string(slot) + ", die er nicht spielen kann; die erste erlaubte Karte geht.");
    slot = firstLegalSlot(seat);
    if (slot == 0) {
      gs().subPhase = kSubNextSeat;
      return;
    }
  }
  tolbPanel().allCardButtons(true);
  const int flew = playcard(seat, slot, -1, 0);
  if (flew == 0) {
    gs().subPhase = kSubNextSeat;
    return;
  }
  b.res_ii = static_cast<int16_t>(flew);
  awaitCard(seat, flew);
  --c.trickCountdown;
  ++gs().stepState;
  TCard card = pileCardAt(pileAt(seat), flew).code;
  refreshHand(seat);
  card.nr = static_cast<uint16_t>(seat);
  handaddk(s.trickList, card);
  handAt(s.trickBySeat, seat) = card;
  if (t.wrongPlaySeat != 0) {
    gs().subPhase = kSubNextSeat;
  } else if (s.trickList.anz < 3) {
    if (s.trickList.anz == 1) region().trickLeader = seat;
    gs().akspieler = tolbNextSeat(seat);
    gs().subPhase = kSubNextSeat;
  } else {
    gs().subPhase = kSubTrickFull;
  }
}

void takeTrick() {
  TTolbGame& g = tolbGame();
  TTolbContract& c = tolbContract();
  TTolbImage& s = state();
  // 1. The winner leads next.
  const int winner = tolbTrickWinner(s.trickBySeat, region().trickLeader);
  gs().akspieler = region().trickLeader = winner;
  // 2. A remark on a rich trick.
  const int augen = augenSum(s.trickList);
  kt::RandomStream& chance = kt::cosmeticRandom();
  if (chance.unit() < 0.5) {
    tolbTrickRemark(1, winner, augen);
  } else if (winner != g.declarer) {
    tolbTrickRemark(2, g.declarer, augen);
  } else {
    tolbTrickRemark(2, chance.unit() < 0.5 ? tolbPrevSeat(winner) : tolbNextSeat(winner), augen);
  }
  // 3. The cards to the winner's side.
  handaddhand(winner == g.declarer ? s.declarerWon : s.defendersWon, s.trickList);
  handaddhand(s.seatWon[winner - 1], s.trickList);
  handaddhand(s.playedCards, s.trickList);
  // 4. The last trick for its display.
  TSpieler& trick = pileAt(kTolbTrickPile);
  TSpieler& last = pileAt(kTolbLastTrickPile);
  last.homePlacement = trick.homePlacement;
  last.count = 6;
  for (int k = 1; k <= 3; ++k) {
    pileCardAt(last, k) = pileCardAt(trick, k);
    pileCardAt(last, k).anim.moving = 0;
    TPileCard& marker = pileCardAt(last, 3 + k);
    marker = TPileCard{};
    marker.code.f = static_cast<uint8_t>(handAt(s.trickList, k).nr);
  }
  piletohand(last);
  c.leader = winner;
  c.trickCountdown = 2;
  gs().subPhase = kSubNextSeat;
  gs().stepState = 0;
  s.lastTrick = s.trickBySeat;
  for (int seat = 1; seat <= 3; ++seat) handAt(s.trickBySeat, seat) = TCard{};
  handclear(s.trickList);
  // 5. The cards fly to the winner's trick pile.
  const int wonPile = kTolbTrickWonPile + winner - 1;
  const int base = pileAt(wonPile).count;
  for (int k = 1; k <= trick.count && k <= 3; ++k)
    movecard(kTolbTrickPile, k, wonPile, base + k, true, 2, mkCollect, 0.0f, 0, 0);
  awaitCard(kTolbTrickPile, std::min(3, int(trick.count)));
  // 6. Kontra after the first trick.
  const TTolbOptions& o = tolbOptions();
  if (s.playedCards.anz == 3 && !o.kontraAfterDeclaration && kontraPhaseAllowed()) {
    gs().stepState = 0;
    enterPhase(kPhaseKontra);
  }
}

void playStep() {
  // The hand lists follow the cards that have landed.
  for (int seat = 1; seat <= 3; ++seat) refreshHand(seat);
  if (gs().subPhase == kSubAsking) gs().subPhase = kSubAnswered;
  switch (gs().subPhase) {
    case kSubNextSeat:
      askForCard();
      return;
    case kSubAnswered:
      if (blender().kind != dkPlayCard) {
        // Not a card: the seat is asked again.
        markHandled();
        gs().subPhase = kSubNextSeat;
        return;
      }
      if (blender().res_i == kTolbGiveUpSignal) giveUp();
      else playChosenCard();
      return;
    case kSubTrickFull:
      speak("warten..", 0, 0, false);
      gs().subPhase = kSubTakeTrick;
      return;
    case kSubTakeTrick:
      takeTrick();
      return;
    default:
      gs().subPhase = kSubNextSeat;
      return;
  }
}

}  // namespace

// ---- The hooks ----------------------------------------------------------------------------

void tolbMainStep() {
  ++gs().phaseStepCount;
  ++gs().coreStepCount;
  switch (gs().phase) {
    case kPhaseStart: startGame(); break;
    case kPhaseDeal: dealStep(); break;
    case kPhaseBidding: biddingStep(); break;
    case kPhasePushing: pushingStep(); break;
    case kPhaseWidow: widowStep(); break;
    case kPhaseKontra: kontraStep(); break;
    case kPhasePlay: playStep(); break;
    default: break;
  }
  tolbUpdatePanel();
}

bool tolbEarlyEnd(int32_t seat) {
  TTolbGame& g = tolbGame();
  TTolbContract& c = tolbContract();
  TTolbImage& s = state();
  const TTolbTransient& t = tolbTransient();
  // The trick rules judge the trick just completed: they run when a new
  // trick begins, never before the first trick or in the middle of one.
  const bool trickDone = s.playedCards.anz >= 3 && c.trickCountdown == 2;
  int lastWinner = 0;
  if (trickDone) {
    // 1. Spitze: its card fell before the last trick, or the declarer lost the last trick.
    if (g.spitze) {
      TCard spitzeCard{};
      if (c.orderType == tgGrand && netPeersAtLeast141(true)) spitzeCard = makecard(rkJack, sfDiamonds);
      if (c.orderType >= tgClubs && c.orderType <= tgDiamonds) spitzeCard = makecard(rkSeven, c.orderType);
      bool fell = false;
      for (int i = 1; i <= s.lastTrick.anz; ++i) fell = fell || (spitzeCard.t != 0 && sameCard(handAt(s.lastTrick, i), spitzeCard));
      const bool lastTrick = pileAt(1).count == 0;
      if (fell && !(lastTrick && region().trickLeader == g.declarer)) g.spitzeLost = 1;
    }
    // 2. The last trick's winner has now won a trick.
    lastWinner = c.leader;
    if (lastWinner >= 1 && lastWinner <= 3) {
      noTrickYetOf(g, lastWinner) = 0;
      if (jungfrauSaidOf(g, lastWinner)) g.jungfrauBrokenBy = lastWinner;
    }
    c.leader = seat;
  }
  // 3. The end code; the last rule that matches wins.
  int code = 0;
  if (seat >= 1 && seat <= 3 && pileAt(seat).count == 0) code = 1;
  if (trickDone) {
    const bool nullGame = c.orderType == tgNull || g.gameType == tgNull;
    if (lastWinner != g.declarer && (g.level == tlSchwarzAnnounced || g.level == tlOuvert) && !nullGame &&
        t.giveUpSeat <= 0)
      code = 2;
    if (lastWinner == g.declarer && nullGame) code = 3;
    if (g.ramsch && lastWinner >= 1 && lastWinner <= 3 && jungfrauSaidOf(g, lastWinner)) code = 4;
    if (g.spitzeLost) code = 5;
  }
  if ((t.giveUpSeat > 0 && !tolbGiveUpVote()) || t.giveUpSeat < 0) code = 6;
  if (t.wrongPlaySeat != 0) code = 7;
  if (code == 0) return false;
  // 4. Which ends count as lost for the declarer.
  s.earlyLoss = code >= 2 && code <= 5 ? 1 : 0;
  if (g.gameType == tgNull) {
    if (t.wrongPlaySeat != 0) s.earlyLoss = g.declarer == t.wrongPlaySeat ? 1 : 0;
    else if (t.giveUpSeat > 0) s.earlyLoss = g.declarer == t.giveUpSeat ? 1 : 0;
    else if (t.giveUpSeat < 0) s.earlyLoss = 0;
  }
  return true;
}

bool tolbGiveUpVote() {
  const TTolbTransient& t = tolbTransient();
  const TTolbGame& g = tolbGame();
  if (!tolbEnv().netActive() || g.ramsch || t.giveUpSeat == 0) return false;
  if (std::abs(t.giveUpSeat) == g.declarer) return false;
  for (int seat = 1; seat <= 3; ++seat) {
    if (seat == g.declarer) continue;
    const int status = tolbEnv().netSeatStatus(seat);
    if (status != 1 && status != 2) return false;
  }
  return true;
}

void tolbGiveUpText(std::string& text) {
  text.clear();
  const TTolbTransient& t = tolbTransient();
  if (t.giveUpSeat == 0 || !tolbGiveUpVote()) return;
  const int declarer = tolbGame().declarer;
  if (t.giveUpSeat == 1) {
    const int other = declarer == 3 ? 2 : 3;
    text = kt::cp("!Sie möchten schenken. ") + seatName(other) + " hat noch nicht geschenkt.";
    return;
  }
  text = "!" + seatName(std::abs(t.giveUpSeat)) + kt::cp(" möchte schenken.");
  if (gs().akspieler == 1 && declarer != 1) text += kt::cp(" Wenn Sie einverstanden sind, schenken Sie auch.");
}
