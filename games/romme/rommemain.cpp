// Rommé's and Gin Rummy's main step: deal, turn up, draw, lay out, lay off,
// knock and discard, one step per call.
#include <algorithm>
#include <string>
#include <utility>

#include "core/awaitcard.h"
#include "core/cardorder.h"
#include "core/cardnames.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamekinds.h"
#include "core/melds.h"
#include "core/piles.h"
#include "core/refusalnote.h"
#include "core/resulttexts.h"
#include "core/speech.h"
#include "framework/messagebox.h"
#include "games/romme/ginoptions.h"
#include "games/romme/romme.h"
#include "games/romme/rommeoptions.h"
#include "platform/rng.h"
#include "platform/text.h"
#include "table/animation.h"
#include "table/cardactions.h"
#include "table/cardops.h"
#include "table/layout.h"
#include "table/movequeue.h"

namespace {

// Lies between the deal and play, and is entered again from playStep when the stock has run out.
constexpr uint8_t kPhaseTurnUp = 3;

// Steps of phase 4.
enum : int32_t {
  // The stAsk steps put a question, and the step set with it reads the answer from getBlender on a
  // later call. An answer that does not fit the rules mostly sends the state back to the question.
  stAskDraw = 0, stDraw = 1, stAskTurn = 2, stAction = 3, stMelded = 4, stAskDiscard = 5, stDiscard = 6,
  stNextSeat = 7, stKnockDiscard = 9, stOver = 10, stTakenBack = 20,
};

TGameState& gs() { return cg.gs; }
TRommeState& st() { return rommeState(); }

std::string frag(std::string_view key) {
  const auto& f = coreServices().shell.fragment;
  return f ? f(key) : std::string();
}

void say(const std::string& text, int seat) { speak(text, seat, 0, false); }

// Empties the held-up cards first, so that a selection made for the last question is not taken as
// an answer to this one.
void ask(int question) {
  gs().q.bl.selhand.anz = 0;
  cg.askHuman(question);
}

// The reference leads into the pile itself and is refilled from the pile on each call. Copy the
// hand if it must outlast a later move or be altered.
THand& handOf(int seat) {
  TSpieler& p = pileAt(seat);
  piletohand(p);
  return p.hand;
}

bool localHuman(int seat) { return seat == 1 && cg.seatKind(1) == skLocal; }

// What the player was just refused, for the question line (display only).
TRefusalNote& refusal() {
  static TRefusalNote note;
  return note;
}

// The turn question comes back after a refusal of the local player: the line says why.
void refuse(int seat, std::string why) {
  // Refusals for other seats are dropped. The note is stored with the cards held up at that
  // moment, and rommeUpdateSelection asks for it with the current selection.
  if (localHuman(seat)) refusal().set(std::move(why), gs().q.bl.selhand);
}

// A deadwood of 0 is a real result, so -1 marks a slot as not worked out. turnQuestion calls this
// each time because the hand may have changed since the last question.
void clearDeadwoodCache() {
  for (TRommeDeadwoodSlot& s : st().discardDeadwood) s.value = -1;
  st().cachedHandCount() = 0;
}

// Takes the top card of a pile into the seat's hand.
void drawFrom(int seat, int pile) {
  const int top = pileAt(pile).count;
  if (top < 1 || !gethand(seat, 1, 0, 0.0f, pile, 0)) return;
  awaitCard(pile, top);
}

void discard(int seat, int position) {
  amove(seat, position, kRommeDiscard, 0, 1, caMove);
}

// The lowest deadwood the seat can keep after one discard (Gin, before a knock).
int32_t ginKnockDeadwood(int seat) {
  // Starts from the whole hand and then tries leaving out each card in turn, keeping the lowest
  // value. If a hand has 14 points of deadwood and leaving out one card brings it to 6, the result
  // is 6, which passes a limit of 10.
  const THand& hand = handOf(seat);
  int32_t best = ginExactDeadwood(hand);
  for (int i = 1; i <= hand.anz; ++i) best = std::min(best, ginExactDeadwoodWithout(hand, i));
  return best;
}

void showHandsAndSayPoints() {
  // The seat that discarded last is passed over, and with positive scoring nobody calls out
  // points.
  for (int seat = 1; seat <= rommeSeatCount(); ++seat)
    if (!st().positiveScoring && seat != gs().lastDiscarder)
      say(std::to_string(rommePilePoints(seat)) + pointsWord(rommePilePoints(seat)), seat);
}

// ---- Phases -----------------------------------------------------------------------------

void dealStep() {
  // Serves one seat per call, with stepState counting the seats served. The step to the next seat
  // comes before the cards, so the start seat is served last. With two seats and start seat 1,
  // seat 2 gets its hand, then seat 1, and the closing call moves on to seat 2, which opens the
  // play.
  TGameState& g = gs();
  const int seats = rommeSeatCount();
  if (g.stepState >= seats) {
    g.akspieler = rommeNextSeat(g.akspieler);
    g.stepState = 0;
    g.phase = kPhaseTurnUp;
    g.phaseStepCount = 0;
    return;
  }
  g.akspieler = rommeNextSeat(g.akspieler);
  ++g.stepState;
  const int n = st().handSize;
  const int top = pileAt(kRommeStock).count;
  // Waits for the lowest slot of the packet: with 52 cards in the stock and a hand of 10 that is
  // slot 43. A stock with fewer than n cards gives out nothing.
  if (top >= n && gethand(g.akspieler, n, 0, 0.0f, kRommeStock, 0)) awaitCard(kRommeStock, top - n + 1);
}

void turnUpStep() {
  TGameState& g = gs();
  // playStep sets two passes when the discards go back into the stock. The first call takes the
  // count to 1, the second to 0 and shuffles, and the third goes on to turn up a card.
  if (g.shufflePasses >= 1) {
    // The passes only show the shuffle; the stock is shuffled once they end.
    --g.shufflePasses;
    if (g.shufflePasses == 0) {
      TSpieler& stock = pileAt(kRommeStock);
      shufflepile(stock);
      coreServices().piles.setCards(kRommeStock, stock.hand);
    }
    return;
  }
  if (g.stepState == 0) {
    const int top = pileAt(kRommeStock).count;
    if (top >= 1) {
      // The card is read while it still lies on the stock. With the Oklahoma rule its points
      // replace the limit of 10 set in rommeNewGame, so a card worth 4 allows a knock with at most
      // 4.
      const TCard up = pileCardAt(pileAt(kRommeStock), top).code;
      if (rommeGin() && st().oklahoma) st().knockLimit = rommeCardPoints(up);
      // Play begins once the card lies on the discard pile: the first seat
      // is offered it (or draws) only then.
      if (movecardmark(kRommeStock, top, kRommeDiscard, pileAt(kRommeDiscard).count + 1, true, 2, mkDeal, 0.0f, 0))
        awaitCard(kRommeStock, top);
    }
    // Set even when no card could be turned up, so the next call goes on to play.
    g.stepState = 1;
    return;
  }
  // The seat at turn is left as it is: after a reshuffle, the seat that found the stock empty is
  // the one asked to draw.
  g.stepState = stAskDraw;
  g.phase = phPlay;
  g.phaseStepCount = 0;
  g.playCounter = 0;
}

void drawStep() {
  TGameState& g = gs();
  TRommeState& r = st();
  // Works on a copy of the answer, so later changes to getBlender do not reach the tests below.
  const TGetBlender b = g.getBlender;
  const int seat = g.akspieler;
  // While fewer than two passes are counted, the up card can only be taken or passed, and a click
  // on the stock just brings the question back. After the second pass the turn is with the first
  // seat again and the normal draw below applies.
  if (rommeGin() && r.upcardPasses < 2) {
    if ((b.kind == dkAnswer && (b.res_ii == 77 || b.res_ii == kAnswerUpcard)) ||
        (b.kind == dkTakeCard && b.res_i == kRommeDiscard)) {
      drawFrom(seat, kRommeDiscard);
    } else if (b.kind == dkAnswer && b.res_ii == kAnswerPass) {
      ++r.upcardPasses;
      say(frag("f_ginrummy_passe"), seat);
      g.akspieler = rommeNextSeat(seat);
      g.stepState = stAskDraw;
      return;
    } else {
      g.stepState = stAskDraw;
      return;
    }
  } else if (b.kind == dkTakeCard && b.res_i == kRommeDiscard && pileAt(kRommeDiscard).count > 0) {
    const int top = pileAt(kRommeDiscard).count;
    TCard taken = pileCardAt(pileAt(kRommeDiscard), top).code;
    // For this remembered card nr is a flag: 1 if the hand already held an equal card, else 0. The
    // count must come before drawFrom, or the new card would be counted as its own twin.
    taken.nr = handcountk(handOf(seat), taken) > 0 ? 1 : 0;
    drawFrom(seat, kRommeDiscard);
    if (!rommeGin()) r.cfdiscard = taken;
  } else if (b.kind == dkAnswer && (b.res_i == 70 || b.res_i == 71)) {
    messageBox("error, wrong KI input", 0);
  } else {
    // Whatever is left counts as a draw from the stock, including a click on an empty discard
    // pile. The remembered discard is cleared, so the bar on throwing back a card just taken does
    // not carry over.
    drawFrom(seat, kRommeStock);
    r.cfdiscard = TCard{};
  }
  // Counted after the draw, so an untouched Rommé hand of 13 gives 14. playStep uses it to tell
  // how the hand was won.
  g.turnStartCount = pileAt(seat).count;
  ++g.playCounter;
  g.stepMode = 0;
  g.stepState = stAskTurn;
}

// Each return to stAskTurn comes through here, so a turn can hold several questions. Between the
// knock and the knocker's discard the question is 80, and its answer goes to knockDiscardStep.
// Otherwise Rommé asks 79, and Gin asks 71 before a knock and 125 after it.
void turnQuestion() {
  TGameState& g = gs();
  TRommeState& r = st();
  r.turnActions = 0;
  clearDeadwoodCache();
  if (rommeGin() && r.knocked && !r.knockerDiscarded) {
    ask(80);
    g.stepState = stKnockDiscard;
  } else {
    ask(rommeGin() ? (r.knocked ? 125 : 71) : 79);
    g.stepState = stAction;
  }
  ++g.stepMode;
}

void endHand() {
  // The other hands turn face up where the player can read the points they
  // are charged: lying open at their seats, their faces looked away.
  for (int seat = 2; seat <= rommeSeatCount(); ++seat) {
    TPlacement open{};
    getseatpos(0, seat, open);
    startslide(open, seat, 200.0f);
  }
  showHandsAndSayPoints();
  // The result is built on the next call, when playStep finds stOver.
  gs().stepState = stOver;
}

// Sorts the answer by kind: a button, a card thrown, or a click on the melds to lay off. The order
// of the tests matters, since the same button code means different things before the knock, for
// the knocker and for the other seat. What none of them accepts ends at the turn question again.
void actionStep() {
  TGameState& g = gs();
  TRommeState& r = st();
  const TGetBlender b = g.getBlender;
  const int seat = g.akspieler;
  ++r.turnActions;
  const bool gin = rommeGin();
  // discardStep sends a drawn-out Gin hand here with noGame set and no question asked. The flag
  // must therefore be tested whatever the answer's kind, and it ends the hand before the old
  // answer code is used.
  if (b.kind == dkAnswer || r.noGame) {
    const int code = b.res_ii;
    // Once the knocker is done, the other seat may lay out, lay off or start over. A different
    // button ends the hand.
    if (r.noGame || (gin && r.knocked && r.opponentLaysOff && code != kAnswerLayOut && code != kAnswerStartOver)) {
      endHand();
      return;
    }
    if (gin && code == kAnswerKnock && !r.knocked) {
      // A knock the hand cannot back up is not taken.
      if (r.upcardPasses >= 2 && ginKnockDeadwood(seat) <= r.knockLimit) {
        r.knocked = 1;
        r.knocker = seat;
        say(frag("f_ginrummy_klopft"), seat);
      }
      // Leads to question 80 if the knock was taken, because the knocker has not discarded yet,
      // and back to 71 if it was not.
      g.stepState = stAskTurn;
      return;
    }
    if (code == kAnswerStartOver) {
      g.stepState = stAskTurn;
      return;
    }
    if (code == kAnswerLayOut) {
      THand arranged;
      rommeArrangeSelection(g.q.bl.selhand, seat, arranged);
      // In Gin nothing is laid out before the knocker has discarded.
      const bool mayLay = !gin || r.knockerDiscarded;
      if (mayLay && isset(arranged, seat, false, false) && rommeRemainderAllowed(handOf(seat), arranged)) {
        // Both selections are stored before amove, whose arguments here name no card of the hand.
        r.arrangedSelection = arranged;
        g.q.bl.selhand = arranged;
        amove(seat, 0, kRommeMeldPile, 0, 0, caLayMelds);
        g.stepState = stMelded;
      } else {
        refuse(seat, kt::cp("Keine gültige Meldung."));
        g.stepState = stAskTurn;
      }
      return;
    }
    if (gin && r.knocked) {
      // The knocker is done once its hand keeps no more than the limit.
      if (seat == r.knocker && rommePilePoints(seat) > r.knockLimit) {
        g.stepState = stAskTurn;
        return;
      }
      // Said before the turn passes on, while seat still means the knocker whose hand is empty.
      if (pileAt(seat).count == 0) say(frag("f_ginrummy_saygin"), seat);
      g.akspieler = rommeNextSeat(seat);
      r.opponentLaysOff = 1;
      g.stepState = stAskTurn;
      return;
    }
    THand arranged;
    rommeArrangeSelection(g.q.bl.selhand, seat, arranged);
    // Cards are held up freely while laying out, but the one thrown with
    // "Fertig" may not be the card just taken from the discard pile.
    const bool mayThrow = arranged.anz == 1 && (gin ? ginLegalDiscard(seat, handAt(arranged, 1).nr)
                                                    : rommeMayDiscard(seat, handAt(arranged, 1).nr));
    if (mayThrow) {
      // nr is the card's position in the hand. It is written to the real getBlender and not to the
      // copy b, because discardStep reads the answer from there on the next call.
      g.getBlender.res_ii = static_cast<int16_t>(handAt(arranged, 1).nr);
      g.getBlender.kind = dkPlayCard;
      g.stepState = stDiscard;
      return;
    }
    // Held up cards are no discard: one card, not the card just taken up.
    if (arranged.anz > 1) refuse(seat, kt::cp("Zum Ablegen genau eine Karte wählen."));
    else if (arranged.anz == 1) refuse(seat, kt::cp("Diese Karte darf jetzt nicht abgelegt werden."));
    // A local player with cards held up gets the turn question again, where the refusal can be
    // shown. With no card chosen, or for another kind of player, the plain discard question
    // follows.
    g.stepState = (localHuman(seat) && arranged.anz > 0) ? stAskTurn : stAskDiscard;
    return;
  }
  // In Gin a card can be thrown directly until someone knocks. In Rommé the throw goes through the
  // answer branch above, so a played card only brings the question back.
  if (b.kind == dkPlayCard && gin && !r.knocked) {
    g.stepState = stDiscard;
    return;
  }
  if (b.kind == dkTakeCard && b.res_i == kRommeMeldPile) {
    const THand sel = g.q.bl.selhand;
    const int slot = b.res_ii;
    const bool mayLay = !gin || r.knockerDiscarded;
    // The slot comes from the answer and must lie within the meld pile before it is used to look
    // up a card.
    if (mayLay && slot >= 1 && slot <= pileAt(kRommeMeldPile).count && sel.anz > 0) {
      // The place of a card on the meld pile carries its meld's number in hi, and that number is
      // the index into k12.
      const int meld = pileCardAt(pileAt(kRommeMeldPile), slot).place.hi;
      if (k12.canLayOff(sel, meld)) {
        if (gin && k12.slot(meld).owner != seat)
          for (int i = 1; i <= sel.anz; ++i) {
            TCard c = handAt(handOf(seat), handAt(sel, i).nr);
            c.nr = static_cast<uint16_t>(meld);
            handaddk(r.layoffsOnOpponent, c);
          }
        amove(seat, 0, kRommeMeldPile, slot, 0, caLayOff);
        g.stepState = stMelded;
        return;
      }
    }
    // A Gin Rummy hand whose options keep others off the knocker's melds
    // says so: the cards may well fit.
    const int meld = slot >= 1 && slot <= pileAt(kRommeMeldPile).count ? pileCardAt(pileAt(kRommeMeldPile), slot).place.hi : 0;
    // A slot outside the pile gives meld 0 and so owner 0, which leads to the general refusal at
    // the end.
    const int owner = meld >= 1 && k12.inUse(meld) ? k12.slot(meld).owner : 0;
    const bool knockersMeld = gin && owner >= 1 && owner != seat && !rommeLayOffAnyMeld();
    // The first reason that applies is shown, so the tests run from no cards chosen, over too
    // early, to cards that do not fit.
    if (sel.anz == 0) refuse(seat, kt::cp("Erst die Karten wählen, die angelegt werden sollen."));
    else if (!mayLay) refuse(seat, kt::cp("Angelegt wird erst nach dem Klopfen."));
    else if (knockersMeld && pileAt(owner).count == 0) refuse(seat, kt::cp("An eine Gin-Hand darf nicht angelegt werden."));
    else if (knockersMeld) refuse(seat, kt::cp("An die Hand des Klopfers darf nicht angelegt werden."));
    else refuse(seat, kt::cp("Diese Karten passen nicht an diese Meldung."));
  }
  g.stepState = stAskTurn;
}

void discardStep() {
  TGameState& g = gs();
  TRommeState& r = st();
  const TGetBlender b = g.getBlender;
  const int seat = g.akspieler;
  const int pos = b.res_ii;
  // The position is checked again here, since the answer may come from the discard question or
  // from actionStep. Position 0, or 12 in a hand of 11, brings the discard question back and
  // leaves the hand alone.
  if (b.kind != dkPlayCard || pos < 1 || pos > pileAt(seat).count || !rommeLegalCard(seat, pos)) {
    g.stepState = stAskDiscard;
    return;
  }
  // Taking the up card leaves the pass count at 0 or 1. Adding 2 makes it 2 or 3, and either ends
  // the up-card stage for the rest of the hand.
  if (rommeGin() && r.upcardPasses < 2) r.upcardPasses += 2;
  discard(seat, pos);
  g.stepState = stNextSeat;
  // A Gin hand with no knock stops when two cards are left in the stock. stAction replaces the
  // step to the next seat, and noGame makes actionStep end the hand.
  if (rommeGin() && !r.knocked && pileAt(kRommeStock).count <= 2) {
    r.noGame = 1;
    g.stepState = stAction;
  }
}

// Unlike discardStep, this leaves the turn with the same seat: the knocker must still lay out its
// melds. An unfit card leaves knockerDiscarded at 0, so turnQuestion asks for the discard again.
void knockDiscardStep() {
  TGameState& g = gs();
  TRommeState& r = st();
  const TGetBlender b = g.getBlender;
  const int seat = g.akspieler;
  const int pos = b.res_ii;
  if (b.kind != dkPlayCard || pos < 1 || pos > pileAt(seat).count || !ginLegalDiscard(seat, pos)) {
    g.stepState = stAskTurn;
    return;
  }
  r.knockerDiscarded = 1;
  if (r.upcardPasses < 2) r.upcardPasses += 2;
  discard(seat, pos);
  g.stepState = stAskTurn;
}

void playStep() {
  TGameState& g = gs();
  TRommeState& r = st();
  // Tested only before a draw. It also comes ahead of the test for an emptied hand, so a win with
  // an empty stock is noticed after the new stock has been made.
  if (g.stepState == stAskDraw && pileAt(kRommeStock).count == 0) {
    // The discard pile becomes the new stock, shuffled, and a new card is turned up.
    const int n = pileAt(kRommeDiscard).count;
    if (n > 0) amove(kRommeDiscard, n, kRommeStock, n, n, caMove);
    g.shufflePasses = 2;
    // stepState is still stAskDraw, which is 0, the value turnUpStep needs to turn up a card after
    // the shuffle.
    g.phase = kPhaseTurnUp;
    g.phaseStepCount = 0;
    return;
  }
  // A Rommé hand is won at the next seat's draw, because lastDiscarder is set only when the turn
  // passes on. At that point an empty hand at that seat means it has gone out.
  if (!rommeGin() && g.stepState == stAskDraw && g.lastDiscarder >= 1 && g.lastDiscarder <= rommeSeatCount() &&
      pileAt(g.lastDiscarder).count == 0) {
    // A winner who drew with 13 cards untouched counted 14 and gets the second text. One who had
    // laid out ten cards earlier counted 4 and gets the first.
    say(frag(g.turnStartCount < 13 ? "f_romme_romme" : "f_romme_rommehand"), g.lastDiscarder);
    endHand();
    return;
  }
  switch (g.stepState) {
    case stAskDraw:
      ask(78);
      g.stepState = stDraw;
      break;
    case stDraw: drawStep(); break;
    case stAskTurn: turnQuestion(); break;
    case stAction: actionStep(); break;
    case stMelded:
    case stTakenBack:
      // The meld table is read anew from the cards on the call after the move, before the next
      // question can refer to it.
      k12.rebuildFromCards();
      g.stepState = stAskTurn;
      break;
    case stAskDiscard:
      ask(80);
      g.stepState = stDiscard;
      break;
    case stDiscard: discardStep(); break;
    case stNextSeat:
      // A refusal belongs to the turn it was given in.
      refusal().clear();
      g.lastDiscarder = g.akspieler;
      r.cfdiscard = TCard{};
      g.akspieler = rommeNextSeat(g.akspieler);
      g.stepState = stAskDraw;
      break;
    case stKnockDiscard: knockDiscardStep(); break;
    case stOver:
      cg.setPlayState(2);
      rommeBuildResult();
      break;
    default: g.stepState = stAskDraw; break;
  }
}

}  // namespace

// Both branches set the same fields, so no rule of the other game stays behind. The options pages
// are read after this, as their choices would otherwise be overwritten.
void rommeDefaultOptions(bool gin) {
  TRommeState& r = st();
  r.ginFlag = gin ? 1 : 0;
  r.sortByRank = 0;
  if (gin) {
    // In rommeNewGame a firstDealer of 1 names no seat and means a random dealer, and a nextDealer
    // of 5 passes the deal on to the next seat.
    r.firstDealer = 1;
    r.nextDealer = 5;
    r.positiveScoring = 0;
    r.listLength = 99999;
    r.targetPoints = 100;
    r.firstMeldMinimum = 0;
    r.deckCount = 1;
    r.jokerPoints = 0;
    r.roundTheCorner = 0;
    r.duplicatesInSets = 0;
    r.layOffOnOthers = 1;
    r.handSize = 10;
    r.oklahoma = 0;
    r.layOffOnKnocker = 1;
    r.layOffOnGinHand = 0;
  } else {
    r.firstDealer = 1;
    r.nextDealer = 5;
    r.positiveScoring = 0;
    r.listLength = 3;
    r.targetPoints = 0;
    r.firstMeldMinimum = 40;
    r.deckCount = 2;
    r.jokerPoints = 20;
    r.roundTheCorner = 0;
    r.duplicatesInSets = 0;
    r.layOffOnOthers = 1;
    r.handSize = 13;
    r.oklahoma = 0;
    r.layOffOnKnocker = 0;
    r.layOffOnGinHand = 0;
  }
}

// Prepares one hand and leaves the phase at phNotStarted, from where rommeMainStep starts the
// deal. Options are read only for a new match, so its later hands keep the rules it began with.
void rommeNewGame(bool newMatch) {
  TGameState& g = gs();
  TRommeState& r = st();
  const bool gin = g.menuGameKind == gkGinRummy;
  if (newMatch) {
    rommeDefaultOptions(gin);
    if (gin) ginReadOptions();
    else rommeReadOptions();
  }
  r.ginFlag = gin ? 1 : 0;
  // A deck too small for the table is never dealt.
  if (!gin && rommeSeatCount() >= 4 && r.deckCount < 2) r.deckCount = 2;
  cg.resetTable();
  g.meldView = 1;
  for (int pile : {kRommeStock, kRommeMeldPile, kRommeDiscard, 14}) coreServices().piles.setCards(pile, THand{});
  rommeCardOrder();
  rommeBuildDeck();
  const int seats = rommeSeatCount();
  // Gin draws between seats 1 and 2. Rommé leaves seat 1 out: with four seats the draw gives 2, 3
  // or 4.
  auto randomDealer = [&] { return gin ? kt::gameRandom().between(1, 2) : 2 + kt::gameRandom().below(seats - 1); };
  if (newMatch || r.nextDealer == 7) {
    g.lastDiscarder = 1;
    // firstDealer is one higher than the seat it names: 2 is seat 1 and 4 is seat 3. A value
    // naming a seat beyond the table, such as 5 with three seats, falls back to a random dealer.
    g.startSeat = r.firstDealer >= 2 && r.firstDealer - 1 <= seats ? r.firstDealer - 1 : randomDealer();
  } else {
    switch (r.nextDealer) {
      case 1: g.startSeat = randomDealer(); break;
      // The deal goes to the seat that was at turn when the last hand ended, kept within the seats
      // in play.
      case 2: g.startSeat = std::clamp<int>(g.akspieler, 1, seats); break;
      case 3:
      case 4: {
        // 3 looks for the highest score and 4 for the lowest. Only a strictly better score
        // replaces the pick, so a tie goes to the lower seat: with 30, 50 and 50 points, 3 gives
        // seat 2 and 4 gives seat 1.
        int pick = 1;
        for (int s = 2; s <= seats; ++s) {
          const int32_t v = g.scorePoints[s][g.gamesPlayed % kScoreRows], best = g.scorePoints[pick][g.gamesPlayed % kScoreRows];
          if (r.nextDealer == 3 ? v > best : v < best) pick = s;
        }
        g.startSeat = pick;
        break;
      }
      case 6: g.startSeat = rommePrevSeat(g.startSeat); break;
      default: g.startSeat = rommeNextSeat(g.startSeat); break;
    }
  }
  // dealStep moves on before it deals, so this seat is the dealer and is served last.
  g.akspieler = g.startSeat;
  r.knocked = r.knockerDiscarded = 0;
  r.cfdiscard = TCard{};
  r.knockLimit = 10;
  r.knocker = 0;
  r.opponentLaysOff = r.noGame = 0;
  r.upcardPasses = 0;
  r.layoffsOnOpponent.anz = 0;
  r.arrangedSelection.anz = 0;
  for (THand& h : r.keepMarks) h.anz = 0;
  clearDeadwoodCache();
  g.phase = phNotStarted;
  g.stepState = 0;
}

void rommeSetupView() {
  cg.prepareTable();
  rommeCardOrder();
}

// Runs a single step of the current phase per call. The steps change the phase themselves, and the
// new one takes effect on the next call.
void rommeMainStep() {
  TGameState& g = gs();
  ++g.phaseStepCount;
  ++g.coreStepCount;
  switch (g.phase) {
    case phNotStarted:
      g.phase = phDeal;
      g.stepState = 0;
      break;
    case phDeal: dealStep(); break;
    case kPhaseTurnUp: turnUpStep(); break;
    case phPlay: playStep(); break;
    default: break;
  }
}

// Sets the buttons and the question line from the cards seat 1 holds up. It changes no cards on
// the table, and what it offers is tested again in actionStep when the answer comes.
void rommeUpdateSelection() {
  TGameState& g = gs();
  if (g.akspieler != 1 || !localHuman(1)) return;
  TRommeState& r = st();
  rommeArrangeSelection(g.q.bl.selhand, 1, r.arrangedSelection);
  const TShellHooks& shell = coreServices().shell;
  const bool gin = rommeGin();
  const bool upcard = gin && r.upcardPasses < 2;
  const int question = g.q.question;
  if (gin && question == 71) {
    // A knock the hand cannot back up is not offered; the line says how far off it is.
    const int32_t deadwood = ginKnockDeadwood(1);
    shell.enableAnswer(1, deadwood <= r.knockLimit);
    shell.setQuestionLine(std::to_string(deadwood) + " " + frag(kt::cp("f_ginrummy_restpunktemöglich")) + " " +
                          fillPercents(frag("f_ginrummy_needed"), {std::to_string(r.knockLimit)}));
    return;
  }
  if (question != 79 && question != 125) return;
  const THand& sel = r.arrangedSelection;
  const bool ok = rommeRemainderAllowed(handOf(1), sel);
  const bool meld = ok && sel.anz > 0 && isset(sel, 1, false, false);
  // Question 125 puts "start over" before the lay-out and done buttons.
  const int layOut = question == 125 ? 2 : 1;
  if (question == 125) shell.enableAnswer(1, rommeSeatHasMelds(1) || r.layoffsOnOpponent.anz > 0);
  // Before a knock "Fertig" is open just when the selection is no meld, so a meld cannot be thrown
  // by mistake. With question 79 a valid meld opens button 1 and closes button 2.
  bool done = !meld || upcard;
  // The knocker may finish at or under the limit, while the other seat may finish with any
  // deadwood.
  if (gin && r.knockerDiscarded && !upcard) done = rommePilePoints(1) <= r.knockLimit || r.opponentLaysOff;
  shell.enableAnswer(layOut, meld || upcard);
  shell.enableAnswer(layOut + 1, done);

  // Why the buttons refuse: the first meld's points still missing, a
  // selection that is no meld, the deadwood the knocker must get under.
  std::string line;
  if (gin && r.knockerDiscarded && !r.opponentLaysOff && !upcard) {
    line = frag("f_ginrummy_restpunkte") + ": " + std::to_string(rommePilePoints(1)) + " " +
           fillPercents(frag("f_ginrummy_needed"), {std::to_string(r.knockLimit)});
  } else if (sel.anz >= 2 && !upcard && !(ok && isset(sel, 1, false, true))) {
    // After a knock "Fertig" throws no card: only the meld is wrong.
    line = gin && r.knocked ? kt::cp("Keine gültige Meldung.")
                            : kt::cp("Keine gültige Meldung. Zum Ablegen genau eine Karte wählen.");
  } else if (!gin && !rommeSeatHasMelds(1) && r.firstMeldMinimum > 0) {
    // Cards that form no meld count as 0. With a minimum of 40 and a meld worth 27, the line gives
    // 27 and then 40.
    const int32_t points = sel.anz > 0 && isset(sel, 1, false, true) ? rommeHandPoints(sel) : 0;
    line = std::to_string(points) + frag("f_dialog_von") + std::to_string(r.firstMeldMinimum) +
           frag("f_romme_mindestpunktzahl");
  }
  // Comes last so that a refusal takes the place of the other lines while its cards are still held
  // up.
  if (const std::string& note = refusal().forSelection(g.q.bl.selhand); !note.empty()) line = note;
  shell.setQuestionLine(line);
}

std::string ginKnockPlate(int seat) {
  const TRommeState& r = st();
  if (!rommeGin() || !r.knocked || seat != r.knocker || gs().phase != phPlay || gs().stepState == stOver) return {};
  // The knocker's hand can become empty while it is still laying out, so the gin text waits until
  // the turn has passed to the other seat.
  const bool gin = r.opponentLaysOff && pileAt(seat).count == 0;
  return frag(gin ? "f_ginrummy_saygin" : "f_ginrummy_klopft");
}

// An empty text means that the card may be thrown. In Gin a text can come only between the knock
// and the knocker's discard.
std::string rommeRefusedDiscardText(int seat, int position) {
  const TRommeState& r = st();
  if (!rommeGin()) {
    if (rommeMayDiscard(seat, position)) return {};
    return kt::cp("Die eben vom Ablagestapel genommene Karte dürfen Sie nicht gleich wieder ablegen.");
  }
  if (!r.knocked || r.knockerDiscarded || ginLegalDiscard(seat, position)) return {};
  // Worded as the knock's own line: the deadwood left and the limit.
  const int32_t left = ginExactDeadwoodWithout(handOf(seat), position);
  return kt::cp("Ohne diese Karte blieben ") + std::to_string(left) + " " + frag("f_ginrummy_restpunkte") + " " +
         fillPercents(frag("f_ginrummy_needed"), {std::to_string(r.knockLimit)}) + ".";
}

namespace {

// The refusal depends on the question now open, not on the step. An empty text means there is
// nothing to say about the click.
std::string clickRefusal(int kind, int pile) {
  const int question = gs().q.question;
  const bool drawing = question == 77 || question == 78;
  if (kind == dkPlayCard && question == 77) return kt::cp("Nehmen Sie zuerst die offene Karte, oder passen Sie.");
  if (kind == dkPlayCard && question == 78)
    return kt::cp("Nehmen Sie zuerst eine Karte vom verdeckten Stapel oder die oberste Karte des Ablagestapels.");
  if (kind != dkTakeCard) return {};
  // Gin's first up-card: the stock is drawn from only once both have passed.
  if (question == 77 && pile == kRommeStock)
    return kt::cp("Nehmen Sie die offene Karte, oder passen Sie: Vom verdeckten Stapel wird erst danach gezogen.");
  if (!drawing && (pile == kRommeStock || pile == kRommeDiscard))
    return kt::cp("Sie haben in diesem Zug schon eine Karte genommen.");
  if (pile == kRommeMeldPile && (question == 70 || question == 71 || question == 80))
    return kt::cp("Legen Sie jetzt eine Karte auf den Ablagestapel.");
  return {};
}

}  // namespace

std::string rommeRefusedClickText(int kind, int pile, int) {
  std::string why = clickRefusal(kind, pile);
  // The lay-out questions write their own line every frame: the refusal
  // stays there as the turn's note until other cards are held up.
  const int question = gs().q.question;
  if (!why.empty() && (question == 79 || question == 125)) refuse(gs().akspieler, why);
  return why;
}

// The other hands lie open from the deal's end through its result box, whose
// points they show; the result turns the phase to its end.
bool rommeHandOpen(int seat) {
  // The step alone is not enough, because other phases use stepState for counts of their own.
  return seat != 1 && gs().stepState == stOver && (gs().phase == phPlay || gs().phase == phGameOver);
}
