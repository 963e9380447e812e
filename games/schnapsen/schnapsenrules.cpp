// Schnapsen's rules and main step.
#include <algorithm>
#include <cctype>
#include <string>

#include "core/awaitcard.h"
#include "core/cardnames.h"
#include "core/cardorder.h"
#include "core/cardrefusal.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/limittext.h"
#include "core/piles.h"
#include "core/sound.h"
#include "core/speech.h"
#include "core/statistics.h"
#include "games/schnapsen/schnapsen.h"
#include "games/schnapsen/schnapsensearch.h"
#include "platform/rng.h"
#include "platform/text.h"
#include "table/cardops.h"
#include "table/movequeue.h"

namespace {

// stepState values of the deal and play.
constexpr int32_t kSlide = 77, kStartPlay = 78, kExchanged = 77, kHandOver = 99;
// subPhase values of the play.
constexpr uint8_t kSubDraw = 0, kSubPlay = 2, kSubAnswer = 3, kSubAsk = 4, kSubTrickDone = 6, kSubPause = 7;

TGameState& gs() { return cg.gs; }
TSchnapsenRegion& region() { return schnapsenRegion(); }
int countOf(int p) { return pileAt(p).count; }
TCard cardAt(int p, int i) { return pileCardAt(pileAt(p), i).code; }
int players() { return 2; }

// The talon's slots beside the trump card (x + 20, y + 350 from the deck's
// spot) or at the deck's spot, in the pile and its shadow alike. Set, not
// added: a table laid out again never pushes the talon further.
void layTalon(bool aside) {
  // All slots are set, not just the filled ones, so a card that joins the pile later, such as the
  // trump card in closeTalon, finds its place already shifted.
  for (int pile : {kSnpTalon, -kSnpTalon})
    for (int i = 1; i <= kPileCapacity; ++i) {
      TPlacement& p = pileCardAt(pileAt(pile), i).place.pos;
      p.x = aside ? 20.0f : 0.0f;
      p.y = aside ? 350.0f : 0.0f;
    }
}

// The pile's hand is a second record of its cards, so it is refreshed from the slots before the
// copy is returned.
THand handOf(int pile) {
  TSpieler& p = pileAt(pile);
  piletohand(p);
  return p.hand;
}

// Turns the talon's top card up onto the trump pile.
void turnTrump() {
  // An empty talon leaves the trump pile as it is, and dealStep then records trump suit 0.
  const int top = countOf(kSnpTalon);
  if (top < 1) return;
  if (movecard(kSnpTalon, top, kSnpTrump, countOf(kSnpTrump) + 1, true, 3, mkReveal, 0, 0, 0)) awaitCard(kSnpTalon, top);
}

// Deals nothing when the talon holds fewer cards than asked for. The wait is for the lowest slot
// of the packet: three cards from a talon of 20 leave slots 18 to 20, so slot 18 is awaited.
void dealPacket(int seat, int count) {
  const int top = countOf(kSnpTalon);
  if (top < count) return;
  if (gethand(seat, count, 0, 0, kSnpTalon, 0)) awaitCard(kSnpTalon, top - count + 1);
}

// Does one small piece of the deal per call and keeps its place in stepState. Values below 6 are
// the dealing, two for each of three passes; then come kSlide, which moves the talon aside, and
// kStartPlay, which opens the play.
void dealStep() {
  TGameState& g = gs();
  TSchnapsenRegion& r = region();
  const int handSize = r.deck24 ? 6 : 5;
  if (g.stepState < 3 * players()) {
    if (g.quickDeal == 1) {
      // The quick deal takes two calls: the first deals both hands at once and jumps to 4, the
      // second turns the trump and jumps to 6.
      if (g.stepState >= 2 * players()) {
        turnTrump();
        g.stepState = 3 * players();
        return;
      }
      awaitCard(kSnpTalon, dealAllHands(kSnpTalon, players(), handSize, g.playDirection == 2));
      g.stepState = 2 * players();
      return;
    }
    g.akspieler = g.playDirection == 2 ? schnapsenPrevSeat(1) : schnapsenNextSeat(1);
    ++g.stepState;
    // Steps 1 and 2 are pass 1, 3 and 4 pass 2, 5 and 6 pass 3. With hands of five the passes are
    // three cards each, the trump, two cards each; with hands of six they are three, three, the
    // trump.
    const int pass = (g.stepState - 1) / players() + 1;
    const bool trumpPass = r.deck24 ? pass == 3 : pass == 2;
    if (trumpPass) {
      turnTrump();
      // Turning the trump is one action in a pass made for two seats. Seat and counter are moved
      // on once more, so the next packet goes to the seat whose turn it would have been.
      g.akspieler = schnapsenNextSeat(1);
      ++g.stepState;
    } else {
      dealPacket(g.akspieler, r.deck24 || pass == 1 ? 3 : 2);
    }
    return;
  }
  if (g.stepState != kSlide && g.stepState != kStartPlay) {
    g.stepState = kSlide;
    return;
  }
  if (g.stepState == kSlide) {
    layTalon(true);
    g.stepState = kStartPlay;
    return;
  }
  g.phase = phPlay;
  // Read from the turned-up card, so it has to wait until the deal is finished. 0 stands for no
  // trump.
  r.trumpSuit = countOf(kSnpTrump) > 0 ? cardAt(kSnpTrump, 1).f : 0;
  g.coreStepCount = 0;
  g.stepState = 0;
  g.subPhase = kSubAsk;
  // schnapsenNextSeat counts from the seat on turn, so the dealer is put there first; the seat
  // after him then leads.
  g.akspieler = g.startSeat;
  g.akspieler = schnapsenNextSeat(1);
}

// Does nothing if the seat lacks the exchange card or no trump card lies there. Whether an
// exchange is allowed at this moment is checked by playStep before the call.
void exchangeTrump() {
  TSchnapsenRegion& r = region();
  const int seat = gs().akspieler;
  const int slot = schnapsenExchangeCard(seat);
  if (slot < 1 || countOf(kSnpTrump) < 1) return;
  TSpieler& hand = pileAt(seat);
  TSpieler& trump = pileAt(kSnpTrump);
  // Only the card codes change places, so no card flies and both piles keep their counts. The hand
  // records must be refreshed afterwards, since they still hold the old cards.
  std::swap(pileCardAt(hand, slot).code, pileCardAt(trump, 1).code);
  piletohand(hand);
  piletohand(trump);
  r.trumpSuit = pileCardAt(trump, 1).code.f;
  speak("Tausche", seat, 0, false);
}

void closeTalon() {
  TGameState& g = gs();
  TSchnapsenRegion& r = region();
  statadd(g.akspieler, 2, 1);
  // Both flags are needed: talonClosed brings in the strict rule and stops the drawing, while
  // closedByPlayer tells this case from a talon drawn empty and changes how the hand is scored.
  r.talonClosed = r.closedByPlayer = 1;
  r.closer = g.akspieler;
  // Scores are refreshed first so that the frozen copy includes the latest trick.
  // schnapsenBuildResult rates the hand by this copy, and later tricks do not alter it.
  schnapsenUpdatePoints();
  for (int s = 1; s <= 2; ++s) closingPointsOf(r, s) = handScoreOf(r, s);
  coreServices().shell.playEffect(32);
  // The trump card goes face down onto the talon, across it.
  if (countOf(kSnpTrump) > 0) {
    if (movecard(kSnpTrump, 1, kSnpTalon, countOf(kSnpTalon) + 1, true, 2, mkDeal, 0.18f, 0, 0)) awaitCard(kSnpTrump, 1);
  }
}

// The card decided for the seat on turn: marriage first, then its flight.
void playDecided() {
  TGameState& g = gs();
  TSchnapsenRegion& r = region();
  const int seat = g.akspieler;
  int slot = g.getBlender.res_ii;
  // The slot comes from the decision record and is checked anew on every call, as a marriage of
  // seat 2 brings this method back several times for the same card.
  if (slot < 1 || slot > countOf(seat) || !schnapsenLegalCard(cardAt(seat, slot))) {
    // A card the seat may not play never stalls the hand: it is asked again.
    g.subPhase = kSubAsk;
    g.stepMode = 0;
    return;
  }
  if (g.stepMode == 0) {
    g.stepMode = 1;
    // Only the lead can announce a marriage. stepMode is raised before the test, so the bonus is
    // credited once even though the method is entered again.
    if (countOf(kSnpTrick) == 0 && schnapsenMarriage(20, 0)) {
      const TCard played = cardAt(seat, slot);
      if (seat == 2) {
        // Seat 2's cards lie face down, so both cards of the pair are noted and
        // schnapsenCardFaceUp shows them. Seat 1 needs no showing, and its shownCard1 stays 0.
        r.shownCard1 = slot;
        for (int i = 1; i <= countOf(seat); ++i)
          if (i != slot && schnapsenMarriage(100 + i, played.f)) {
            r.shownCard2 = i;
            break;
          }
        // The search above overwrote marriagePartner, since each hit stores the partner of the
        // card it tested.
        schnapsenMarriage(20, 0);  // the partner of the played card again
      }
      const bool trumps = played.f == r.trumpSuit;
      marriageOf(r, seat) += trumps ? 40 : 20;
      speak(trumps ? "40" : "20", seat, 1, false);
    }
  }
  // Only a shown pair passes through here. stepMode goes from 1 to 2 and, on the next call, to 3,
  // so the card flies on the third call and the pair can be seen meanwhile.
  if (g.stepMode == 1 && r.shownCard1 >= 1) {
    g.stepMode = 2;
    return;
  }
  if (g.stepMode < 3 && r.shownCard1 >= 1) {
    speak("", seat, 0, false);
    ++g.stepMode;
    return;
  }
  // A seat with 30 points from tricks that announces 40 stands at 70, and the hand ends here.
  if (schnapsenUpdatePoints()) {
    // The marriage brought the seat to 66: the card is not played.
    g.stepState = kHandOver;
    return;
  }
  const int flew = playcard(seat, slot, kSnpTrick, 0);
  // 0 means that the card did not leave the hand, so the seat is asked again.
  if (flew == 0) {
    g.subPhase = kSubAsk;
    g.stepMode = 0;
    return;
  }
  g.getBlender.res_ii = static_cast<int16_t>(flew);
  awaitCard(seat, flew);
  g.subPhase = kSubPlay;
  g.stepMode = 0;
  g.getBlender.kind = 7;
  // Within a trick stepState counts the cards played: after the first the other seat is asked,
  // after the second the trick rests for a step. This relies on stepState being 0 when a trick
  // begins.
  ++g.stepState;
  if (g.stepState == 1) {
    g.akspieler = schnapsenNextSeat(1);
    g.subPhase = kSubAsk;
  } else {
    g.subPhase = kSubPause;
  }
}

// Settles a full trick: its winner gets both cards and is put on turn, then either a draw or the
// next lead follows. The seat on turn must still be the one that played second, because the winner
// is worked out from it.
void takeTrick() {
  TGameState& g = gs();
  TSchnapsenRegion& r = region();
  const int winner = schnapsenTableTrickWinner();
  if (winner < 1) {
    g.stepState = kHandOver;
    return;
  }
  g.akspieler = winner;
  // Both hands are equally long after a trick, so looking at seat 1 is enough to know that it was
  // the last.
  if (countOf(1) == 0) r.lastTrickSeat = winner;
  const int to = snpWonPile(winner);
  // The count is read once, before either card moves, so the two cards get different target slots.
  const int base = countOf(to);
  movecard(kSnpTrick, 2, to, base + 1, true, 2, mkCollect, 0.0f, 0, 0);
  movecard(kSnpTrick, 1, to, base + 2, true, 2, mkCollect, 0.1f, 0, 0);
  awaitCard(kSnpTrick, 1);
  if (r.talonClosed) {
    if (countOf(winner) > 0) {
      g.subPhase = kSubAsk;
      g.stepState = 0;
      ++g.stepMode;
    } else {
      g.stepState = kHandOver;
    }
  } else {
    g.subPhase = kSubDraw;
    g.stepState = 0;
  }
}

// The trick's winner draws first, then the other seat. From a talon of nine, four draws take two
// cards each and leave one; in the fifth the winner gets that card and the other seat the
// turned-up trump.
void drawCards() {
  TGameState& g = gs();
  TSchnapsenRegion& r = region();
  const int talon = countOf(kSnpTalon);
  // Fewer than two cards means this draw empties the talon, so the strict rule holds from the next
  // trick. closedByPlayer stays 0, and the hand is scored as an open one.
  if (talon < 2) r.talonClosed = 1;
  if (talon > 0) {
    const int winner = g.akspieler, other = schnapsenNextSeat(1);
    // Taken into the hand, not laid behind it: the hand is fanned anew for
    // its new count, or the drawn card lies on the last one and hides it.
    gethand(winner, 1, 0, 0, kSnpTalon, talon);
    if (talon == 1) {
      if (countOf(kSnpTrump) > 0) {
        gethand(other, 1, 0, 0.5f, kSnpTrump, 1);
        awaitCard(kSnpTrump, 1);
      } else {
        awaitCard(kSnpTalon, talon);
      }
    } else {
      gethand(other, 1, 0, 1.0f, kSnpTalon, talon - 1);
      awaitCard(kSnpTalon, talon - 1);
    }
  }
  // The hands as they will be once the cards land decide who goes on.
  const int held = countOf(g.akspieler) + (talon > 0 ? 1 : 0);
  if (held > 0) {
    g.subPhase = kSubAsk;
    g.stepState = 0;
    ++g.stepMode;
  } else {
    g.stepState = kHandOver;
  }
}

// Takes one step of the play per call, chosen by subPhase: ask, read the answer, play the card,
// pause, collect the trick, draw. A finished hand is caught before any of these and goes to
// schnapsenBuildResult.
void playStep() {
  TGameState& g = gs();
  TSchnapsenRegion& r = region();
  // Reaching 66 in a trick ends the hand here, before the next question; since this test waits for
  // kSubAsk, the draw after that trick still takes place. The step right after an exchange skips
  // the test, as swapping the trump card changes no score.
  if (g.stepState == kHandOver || (g.subPhase == kSubAsk && g.stepState != kExchanged && schnapsenUpdatePoints())) {
    cg.setPlayState(2);
    schnapsenBuildResult();
    return;
  }
  switch (g.subPhase) {
    case kSubAsk:
      // The marker must be cleared before a card is played, because playDecided counts the cards
      // of the trick in the same field.
      if (g.stepState == kExchanged) g.stepState = 0;
      // Without this the pair of an earlier marriage would stay face up, or other cards that have
      // moved into those slots would.
      r.shownCard1 = r.shownCard2 = 0;
      if (g.akspieler == 1) schnapsenSearchReset();
      cg.askHuman(kSnpQuestion);
      g.getBlender.kind = dkNetNone;
      return;
    case kSubAnswer: {
      const TGetBlender& b = g.getBlender;
      if (b.kind == dkAnswer && b.res_ii == kSnpExchange) {
        // The conditions are tested again here and not just when the question is built. Either way
        // the same seat is asked again, as an exchange does not use up its turn.
        if (countOf(kSnpTrick) == 0 && !r.talonClosed && r.exchangeAllowed) exchangeTrump();
        g.subPhase = kSubAsk;
        g.stepState = kExchanged;
      } else if (b.kind == dkAnswer && b.res_ii == kSnpClose) {
        g.subPhase = kSubAsk;
        // Closing keeps the lead too: the seat is asked for its card next, now under the strict
        // rule.
        if (countOf(kSnpTrick) == 0 && !r.talonClosed && r.closingAllowed) closeTalon();
      } else if (b.kind == dkPlayCard) {
        g.subPhase = kSubPlay;
        // takeTrick and drawCards leave stepMode at 1 or more, and playDecided looks for a
        // marriage only at 0.
        g.stepMode = 0;
      } else {
        g.subPhase = kSubAsk;
      }
      return;
    }
    case 1:
    case kSubPlay: playDecided(); return;
    case kSubPause:
      speak("warten..", 0, 0, false);
      g.subPhase = kSubTrickDone;
      return;
    case kSubTrickDone: takeTrick(); return;
    case kSubDraw: drawCards(); return;
    default: g.subPhase = kSubAsk; return;
  }
}

}  // namespace

// The region is laid over the raw bytes of cg.gs.schnapsen, so its size must match and it may not
// ask for alignment. A field added without adjusting kSchnapsenRegionSize stops the build.
static_assert(sizeof(TSchnapsenRegion) == kSchnapsenRegionSize && alignof(TSchnapsenRegion) == 1);
TSchnapsenRegion& schnapsenRegion() { return *reinterpret_cast<TSchnapsenRegion*>(cg.gs.schnapsen); }

// Each variant keeps its own page for as long as the program runs. A reference is returned, so
// callers change the stored page itself.
TSchnapsenOptionsPage& schnapsenOptionsPage(bool deck24) {
  static TSchnapsenOptionsPage pages[2];
  return pages[deck24 ? 1 : 0];
}

// One suit adds up to 30 and the four suits to 120. Ranks not listed, such as the Nine of the
// 24-card deck, count 0.
int32_t schnapsenCardPoints(int rank) {
  switch (rank) {
    case rkJack: return 2;
    case rkQueen: return 3;
    case rkKing: return 4;
    case rkTen: return 10;
    case rkAce: return 11;
    default: return 0;
  }
}

int32_t schnapsenPilePoints(int pile) {
  int32_t sum = 0;
  for (int i = 1; i <= countOf(pile); ++i) sum += schnapsenCardPoints(cardAt(pile, i).t);
  return sum;
}

void schnapsenCardOrder() {
  // The suit weighs in hundreds and the rank only up to 8, so cards group by suit first: suit 1
  // with rank 8 gives 408, suit 2 with rank 8 gives 308.
  for (int rank = 1; rank <= 8; ++rank)
    for (int suit = 1; suit <= 4; ++suit) cardorder.at(suit, rank) = (5 - suit) * 100 + rank;
}

void schnapsenBuildDeck() {
  const int lowest = region().deck24 ? rkNine : rkJack;
  THand deck{};
  for (int rank = lowest; rank <= rkAce; ++rank)
    for (int suit = 1; suit <= 4; ++suit) handaddk(deck, makecard(rank, suit));
  coreServices().piles.setCards(kSnpTalon, deck);
  shufflepile(pileAt(kSnpTalon));
  // The hand before may have left the talon slots shifted aside, so they go back to the deck's
  // spot for the new deal.
  layTalon(false);
}

int32_t schnapsenParseLimit(const std::string& text) { return limitBeforeLastBlank(text); }

namespace {
// Tests 1 to 6 compare the rank, and 7 to 12 make the same comparisons on the suit: test 9 becomes
// 3, suit at least value.
bool cardTest(TCard c, int test, int value) {
  const int x = test >= 7 ? c.f : c.t;
  switch (test >= 7 ? test - 6 : test) {
    case 1: return x == value;
    case 2: return x > value;
    case 3: return x >= value;
    case 4: return x < value;
    case 5: return x <= value;
    case 6: return x != value;
    default: return false;
  }
}
}  // namespace

// Returns the first matching slot, counted from 1, or -1. A test number outside 1 to 12 counts as
// not met. A negative combination uses the first test alone; 1 is both, 2 either, 3 exactly one, 4
// neither, 5 not both, and other values match nothing. Test 1 with a Queen, test 7 with suit 2 and
// combination 1 finds the Queen of suit 2.
int schnapsenFindCard(const THand& hand, int test1, int value1, int test2, int value2, int combination) {
  if (test1 > 12 || test1 < 1) test1 = 0;
  for (int i = 1; i <= hand.anz; ++i) {
    const TCard c = handAt(hand, i);
    const bool a = test1 > 0 && cardTest(c, test1, value1), b = test2 >= 1 && test2 <= 12 && cardTest(c, test2, value2);
    bool ok = false;
    if (combination < 0) ok = a;
    else if (combination == 1) ok = a && b;
    else if (combination == 2) ok = a || b;
    else if (combination == 3) ok = a != b;
    else if (combination == 4) ok = !a && !b;
    else if (combination == 5) ok = !(a && b);
    if (ok) return i;
  }
  return -1;
}

bool schnapsenHasCard(const THand& hand, int test1, int value1, int test2, int value2, int combination) {
  return schnapsenFindCard(hand, test1, value1, test2, value2, combination) >= 1;
}

// This is the lowest rank of the deck in use, the same one schnapsenBuildDeck starts from.
int schnapsenExchangeRank() { return region().deck24 ? rkNine : rkJack; }

// Returns the slot of the card that may be swapped for the trump card, or -1. It looks at the hand
// alone; callers check the options and the state of the talon.
int schnapsenExchangeCard(int seat) {
  if (seat < 1 || seat > 2) return -1;
  const THand h = handOf(seat);
  const TSchnapsenRegion& r = region();
  for (int i = 1; i <= h.anz; ++i)
    if (handAt(h, i).t == schnapsenExchangeRank() && handAt(h, i).f == r.trumpSuit && r.trumpSuit != 0) return i;
  return -1;
}

bool schnapsenMayFollow(TCard card, TCard led, const THand& hand, bool strict) {
  return schnapsenMayFollowIn(card, led, hand, strict, region().trumpSuit);
}

// Judges the card against the hand of the seat on turn. The strict rule applies once talonClosed
// is set, whether a player closed the talon or it ran out.
bool schnapsenFollows(TCard card, TCard led) {
  const int seat = gs().akspieler;
  if (seat < 1 || seat > 2) return false;
  return schnapsenMayFollow(card, led, handOf(seat), region().talonClosed != 0);
}

bool schnapsenLegalCard(TCard card) {
  // The lead is free, so the follow rules need a card on the trick.
  if (countOf(kSnpTrick) == 0) return true;
  return schnapsenFollows(card, cardAt(kSnpTrick, 1));
}

std::string schnapsenRefusedClickText(int kind, int pile) {
  if (kind != dkTakeCard) return {};
  const TSchnapsenRegion& r = schnapsenRegion();
  const int question = cg.gs.q.question;
  // The question numbers are those set by schnapsenBuildQuestion: 106 offers the exchange, 107 the
  // closing, 108 both.
  const bool exchangeOffered = question == 106 || question == 108;
  const bool closeOffered = question == 107 || question == 108;
  if (pile == kSnpTalon) {
    // Both seats draw by themselves after each trick.
    if (closeOffered)
      return kt::cp("Vom Talon wird nach jedem Stich von selbst gezogen. Zum Zudrehen klicken Sie auf \"Talon sperren\".");
    return kt::cp("Vom Talon wird nach jedem Stich von selbst gezogen. Spielen Sie eine Karte aus Ihrer Hand.");
  }
  if (pile != kSnpTrump) return {};
  if (exchangeOffered) return kt::cp("Zum Tauschen der Trumpfkarte klicken Sie auf \"Trumpf tauschen\".");
  // The reasons are tried in turn: wrong moment, forbidden by the options, and last the card
  // missing from the hand.
  if (r.talonClosed || pileAt(kSnpTrick).count != 0)
    return kt::cp("Die Trumpfkarte dürfen Sie nur tauschen, wenn Sie ausspielen und der Talon offen ist.");
  if (!r.exchangeAllowed) return kt::cp("Das Tauschen der Trumpfkarte ist nach den Spielregeln nicht erlaubt.");
  return r.deck24 ? kt::cp("Die Trumpfkarte dürfen Sie nur gegen die Trumpf-Neun tauschen, und die haben Sie nicht.")
                  : kt::cp("Die Trumpfkarte dürfen Sie nur gegen den Trumpf-Buben tauschen, und den haben Sie nicht.");
}

// Gives an empty text for a lead or a legal card. Otherwise it names why the strict rule holds and
// which duty the hand still has to meet.
std::string schnapsenRefusedCardText(TCard card) {
  const int seat = gs().akspieler;
  if (seat < 1 || seat > 2 || countOf(kSnpTrick) == 0 || schnapsenLegalCard(card)) return {};
  const TSchnapsenRegion& r = region();
  const TCard led = cardAt(kSnpTrick, 1);
  const std::string suit = coreServices().shell.suitName(led.f);
  // Free play ends with the talon: the line names why the rule is strict now.
  const std::string why = r.closedByPlayer ? "Der Talon ist gesperrt. " : "Der Talon ist aufgebraucht. ";
  switch (schnapsenFollowDuty(led, handOf(seat), r.trumpSuit)) {
    case TSchnapsenFollow::head: return why + mustPlayInsteadText(suit + " bedienen und den Stich machen");
    case TSchnapsenFollow::follow: return why + mustFollowText(led.f);
    case TSchnapsenFollow::trump: return why + mustPlayInsteadText("mit Trumpf stechen");
    case TSchnapsenFollow::any: break;
  }
  return {};
}

bool schnapsenMayPlayOn(TCard card, TCard led) { return gs().phase == phPlay && schnapsenFollows(card, led); }

// The second card wins by a higher rank in the led suit or by trumping a plain suit. A higher card
// of another plain suit loses, and the seat that led keeps the trick.
int schnapsenTrickWinner(TCard led, TCard second, int secondSeat, int trumpSuit) {
  const bool beats = (second.f == led.f && second.t > led.t) || (second.f == trumpSuit && led.f != trumpSuit);
  return beats ? secondSeat : secondSeat % 2 + 1;
}

// Returns 0 unless exactly two cards lie there. The seat on turn is taken as the one that played
// second, so call it before the turn moves on.
int schnapsenTableTrickWinner() {
  if (countOf(kSnpTrick) != 2) return 0;
  return schnapsenTrickWinner(cardAt(kSnpTrick, 1), cardAt(kSnpTrick, 2), gs().akspieler, region().trumpSuit);
}

// Recomputes both scores from the won piles and tells whether either seat has 66. It overwrites
// handScore, so anything added there by hand is lost at the next call.
bool schnapsenUpdatePoints() {
  TSchnapsenRegion& r = region();
  bool reached = false;
  for (int s = 1; s <= 2; ++s) {
    const int32_t cards = schnapsenPilePoints(snpWonPile(s));
    // A marriage counts only once the seat has card points: 20 announced before the first trick
    // scores 0, and after a trick worth 13 the score is 33.
    handScoreOf(r, s) = cards + (cards > 0 ? marriageOf(r, s) : 0);
    reached = reached || handScoreOf(r, s) >= 66;
  }
  return reached;
}

int32_t schnapsenPoints(int trickPile) {
  // The won piles 7 and 8 belong to seats 1 and 2, hence the 6 taken off below.
  if (trickPile != 7 && trickPile != 8) return 0;
  return schnapsenPilePoints(trickPile) + marriageOf(region(), trickPile - 6);
}

void schnapsenPointsText(int trickPile, std::string& text) {
  if (trickPile != 7 && trickPile != 8) {
    text.clear();
    return;
  }
  // Brackets mark a marriage still waiting for card points: "(20)" becomes "33" after a trick
  // worth 13.
  if (schnapsenPilePoints(trickPile) > 0) text = std::to_string(schnapsenPoints(trickPile));
  else text = "(" + std::to_string(marriageOf(region(), trickPile - 6)) + ")";
}

bool schnapsenCardFaceUp(int pile, int index) {
  const TSchnapsenRegion& r = region();
  // shownCard1 and shownCard2 are 0 when nothing is shown, so an index of 0 must be ruled out
  // first.
  return cg.gameKind() == gkSchnapsen && pile == 2 && index >= 1 && (index == r.shownCard1 || index == r.shownCard2);
}

// Counts n seats on from the seat on turn without changing it, and wraps at both ends: from seat 2
// one step gives 3, which becomes 1.
int schnapsenNextSeat(int n) {
  int s = region().seatDirection == 1 ? gs().akspieler + n : gs().akspieler - n;
  while (s > players()) s -= players();
  while (s < 1) s += players();
  return s;
}

int schnapsenPrevSeat(int n) {
  int s = region().seatDirection == 2 ? gs().akspieler + n : gs().akspieler - n;
  while (s > players()) s -= players();
  while (s < 1) s += players();
  return s;
}

// Tells whether a card has its King or Queen partner in the same hand. A mode above 100 names a
// slot of seat 2, so 103 is slot 3; otherwise the decided card of the seat on turn is tested,
// below 20 only for seat 1. Suit 0 accepts any suit. marriagePartner is written on a hit only, so
// read it just after a true result.
bool schnapsenMarriage(int mode, int suit) {
  TGameState& g = gs();
  TSchnapsenRegion& r = region();
  int seat = g.akspieler, slot = g.getBlender.res_ii;
  if (mode > 100) {
    seat = 2;
    slot = mode - 100;
  } else if (mode < 20 && seat != 1) {
    return false;
  }
  r.marriageCheckBusy = 1;
  bool found = false;
  if (countOf(kSnpTrick) == 0 && seat >= 1 && seat <= players() && slot >= 1 && slot <= countOf(seat)) {
    const TCard c = cardAt(seat, slot);
    const int partner = c.t == rkQueen ? rkKing : c.t == rkKing ? rkQueen : 0;
    if (partner != 0 && (suit == 0 || suit == c.f)) {
      for (int i = 1; i <= countOf(seat) && !found; ++i)
        if (cardAt(seat, i).t == partner && cardAt(seat, i).f == c.f) {
          r.marriagePartner = i;
          found = true;
        }
    }
  }
  r.marriageCheckBusy = 0;
  return found;
}

// Copies the page of the current variant into the region, so deck24 must be right before the call.
void schnapsenReadOptions() {
  TSchnapsenRegion& r = region();
  playerCount = 2;
  cg.header.savedPlayerCount = 2;
  const TSchnapsenOptionsPage& page = schnapsenOptionsPage(r.deck24 != 0);
  r.bummerlLimit = page.limitText == "Keine Grenze" ? 200 : schnapsenParseLimit(page.limitText);
  // At least 1, because schnapsenNewGame takes a total of 0 for a finished countdown.
  r.pointsPerBummerl = std::clamp(schnapsenParseLimit(page.pointsText), 1, 99);
  r.closingAllowed = page.closing ? 1 : 0;
  r.exchangeAllowed = page.exchange ? 1 : 0;
}

// Prepares one hand, and on a new match the options and Bummerl counts as well. The variant flag
// has to be settled before the options are read and the deck is built, since both depend on it.
void schnapsenNewGame(bool newMatch) {
  TGameState& g = gs();
  TSchnapsenRegion& r = region();
  schnapsenSearchReset();
  g.q.takeAllowed = 0;
  g.q.question = 1;
  r.trumpSuit = 0;
  r.talonClosed = r.closedByPlayer = r.marriageCheckBusy = 0;
  r.marriagePartner = r.shownCard1 = r.shownCard2 = r.lastTrickSeat = r.ponderSeat = r.ponderCard = 0;
  r.reserved52 = 0;
  for (int s = 1; s <= 2; ++s) marriageOf(r, s) = handScoreOf(r, s) = closingPointsOf(r, s) = 0;
  r.closer = 0;
  for (int p = 1; p <= 16; ++p) {
    pileAt(p).count = 0;
    // The hand records are emptied along with the counts, or they would still list the last hand's
    // cards.
    piletohand(pileAt(p));
  }
  if (newMatch) {
    // Plain Schnapsen after a Sechsundsechzig match must not keep its flag.
    if (g.menuGameKind == gkSchnapsen) r.deck24 = 0;
    else if (g.menuGameKind == gkSechsundsechzig) r.deck24 = 1;
    schnapsenReadOptions();
  }
  cg.resetTable();
  schnapsenCardOrder();
  schnapsenBuildDeck();
  r.seatDirection = 1;
  if (newMatch) {
    g.startSeat = 1 + kt::gameRandom().below(players());
    g.akspieler = g.startSeat;
    bummerlOf(r, 1) = bummerlOf(r, 2) = 0;
  } else {
    // The deal alternates from hand to hand; only a new match draws the dealer by lot.
    g.startSeat = g.startSeat % 2 + 1;
    g.akspieler = g.startSeat;
  }
  // One seat at 0 has earned its Bummerl, so both start again: from 0:4 to 7:7 if the countdown
  // starts at 7.
  if (g.totalAt(1) == 0 || g.totalAt(2) == 0) g.totalAt(1) = g.totalAt(2) = r.pointsPerBummerl;
  g.stepState = 0;
  g.subPhase = 0;
  g.stepMode = 0;
}

void schnapsenSetupView() {
  schnapsenCardOrder();
  TSchnapsenRegion& r = region();
  TSpieler& talon = pileAt(kSnpTalon);
  // A table laid out anew (a load into a program that has just started) has
  // the talon at the deck's spot: once dealt it lies beside the trump card.
  if (gs().phase == phPlay || (gs().phase == phDeal && gs().stepState == kStartPlay)) layTalon(true);
  // closeTalon put the trump card on top, so the last slot is the one to turn. The angle is added
  // to, which needs slots that have just been laid out.
  if (r.closedByPlayer && talon.count > 0) pileCardAt(talon, talon.count).place.pos.a3 += 90.0f;
}

// Advances the hand by a single step per call. Phases other than the three listed only count the
// step.
void schnapsenMainStep() {
  TGameState& g = gs();
  ++g.phaseStepCount;
  ++g.coreStepCount;
  switch (g.phase) {
    case phNotStarted:
      g.phase = phDeal;
      g.stepState = 0;
      g.coreStepCount = 0;
      break;
    case phDeal: dealStep(); break;
    case phPlay: playStep(); break;
    default: break;
  }
}
