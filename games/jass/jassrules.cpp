// Jass's rules, card order and main step.
#include <algorithm>
#include <string>

#include "core/awaitcard.h"
#include "core/cardnames.h"
#include "core/cardorder.h"
#include "core/cardrefusal.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/piles.h"
#include "core/speech.h"
#include "games/jass/jass.h"
#include "platform/rng.h"
#include "platform/text.h"
#include "table/cardops.h"
#include "table/movequeue.h"

namespace {

// Runs a Jass game as a state machine that jassMainStep advances by one step per call: dealing,
// choosing the kind, then nine tricks. Within play, subPhase leads from the turn to the answer,
// the landed card and back to the next turn, or after four cards through counting and collecting.
// Progress lives in cg.gs and the region behind jassRegion(), so steps keep nothing of their own
// between calls. The rule functions with explicit arguments serve both these steps and the
// computer player's search.
constexpr int32_t kHandOver = 99;
constexpr uint8_t kSubAnswer = 3, kSubTurn = 4, kSubCollect = 5, kSubTrickDone = 6, kSubLanded = 8;
constexpr uint8_t kPhaseKind = 7;

TGameState& gs() { return cg.gs; }
TJassState& st() { return jassRegion(); }
int countOf(int p) { return pileAt(p).count; }

// Natural place of a rank: Six 0 .. Ace 8.
int naturalPlace(int rank) {
  switch (rank) {
    case kJassRankSix: return 0;
    case rkSeven: return 1;
    case rkEight: return 2;
    case rkNine: return 3;
    case rkTen: return 4;
    case rkJack: return 5;
    case rkQueen: return 6;
    case rkKing: return 7;
    case rkAce: return 8;
    default: return 0;
  }
}

// The hand is a copy of the pile, so it is refreshed after sorting to show the same order.
void sortSeatPile(int seat) {
  TSpieler& p = pileAt(seat);
  sortpile(p, 1, 0, false);
  piletohand(p);
}

// Gives nine cards to each seat, either all in one step or in twelve steps of three. stepState
// counts to 12, and the quick deal sets it there directly, so both ways end in the same closing
// part.
void dealStep() {
  TGameState& g = gs();
  TJassState& s = st();
  const int n = 4;
  if (g.quickDeal == 1 && g.stepState < n * 3) {
    const int top = countOf(kJassDeck);
    for (int i = 1; i <= n; ++i) {
      const int seat = g.playDirection == 1 ? (g.startSeat - 1 + i) % 4 + 1 : (g.startSeat + 3 - i) % 4 + 1;
      // Each seat's nine cards start (i - 1) * 9 places further into the deck: 0, 9, 18 and 27.
      gethand(seat, 9, (i - 1) * 9, 0.25f * (i - 1), kJassDeck, 0);
    }
    // Waits for the lowest card taken: with 36 cards that is 36 - 36 + 1 = 1.
    awaitCard(kJassDeck, top - 9 * n + 1);
    g.stepState = n * 3;
    return;
  }
  if (g.stepState < n * 3) {
    g.akspieler = g.playDirection == 2 ? jassPrevSeat(-1, 1) : jassNextSeat(-1, 1);
    ++g.stepState;
    const int top = countOf(kJassDeck);
    if (top >= 3 && gethand(g.akspieler, 3, 0, 0, kJassDeck, 0)) awaitCard(kJassDeck, top - 2);
    return;
  }
  g.stepState = 0;
  g.stepMode = 0;
  g.phase = kPhaseKind;
  g.subPhase = kSubTurn;
  g.akspieler = jassNextSeat(g.startSeat, 1);
  // Remembered apart from akspieler, because a push moves the turn to the partner while this seat
  // still leads the first trick.
  s.trumpChooser = g.akspieler;
}

// Asks for the kind on a turn and handles the reply on an answer. stepState is 0 for the first
// question and above 0 after a push, which selects the question without pushing.
void kindStep() {
  TGameState& g = gs();
  TJassState& s = st();
  const TGetBlender& b = g.getBlender;
  if (g.subPhase == kSubAnswer) {
    // Anything but an answer leads back to the turn, where the question is put again.
    if (b.kind != dkAnswer) {
      g.subPhase = kSubTurn;
      return;
    }
    const int a = b.res_ii;
    // Plain Slalom is not yet a playable kind: the direction is asked first, and its answer, 18 or
    // 19, comes back through this same branch.
    if (a == kJassSlalom) {
      cg.askHuman(kJassSlalomQuestion);
      // The used decision is cleared so that it is not read again as the reply to the new
      // question.
      g.getBlender.kind = dkNetNone;
      return;
    }
    if (a == kJassPush) {
      speak("Schiebt", g.akspieler, 12, false);
      // Two seats on is the partner.
      g.akspieler = jassNextSeat(-1, 2);
      ++g.stepState;
      g.subPhase = kSubTurn;
      return;
    }
    const bool valid = (a >= 1 && a <= 4) || a == kJassObenabe || a == kJassUndenufe || a == kJassSlalomOben ||
                       a == kJassSlalomUnden;
    if (!valid) {
      g.subPhase = kSubTurn;
      return;
    }
    speak(jassKindName(a), g.akspieler, 0, false);
    s.gameKind = a;
    jassPreviewSort(s.gameKind);
    g.phase = phPlay;
    g.stepState = 1;
    g.subPhase = kSubTurn;
    s.cardsInTrick = 1;
    handclear(s.trickCards);
    handclear(s.playedCards);
    g.akspieler = s.trumpChooser;
    return;
  }
  if (g.subPhase == kSubTurn && g.stepState == 0) {
    // Keeps the full nine-card hands, taken before the first card is played.
    for (int seat = 1; seat <= 4; ++seat) seatAt(s.dealtHands, seat) = jassHandOf(seat);
    cg.askHuman(kJassKindQuestion);
  } else {
    cg.askHuman(kJassKindNoPush);
  }
  g.getBlender.kind = dkNetNone;
}

// The order matters: the order table is set before sorting, the hand is copied after sorting, and
// legalCards is worked out from that copy before the question goes out, since the players' choices
// are checked against it.
void turnStep() {
  TGameState& g = gs();
  TJassState& s = st();
  const int seat = g.akspieler;
  jassSetPlayOrder(false);
  sortSeatPile(seat);
  s.seatHand = jassHandOf(seat);
  s.legalCards = jassLegalOf(s.seatHand, s.trickCards, s.gameKind, s.trickNo);
  // Only the first trick offers Weis; without any to announce, the question builder turns this
  // into a plain card question.
  if (s.trickNo == 0) {
    jassBuildWeisOptions();
    cg.askHuman(kJassWeisQuestion);
  } else {
    cg.askHuman(kJassCardQuestion);
  }
  g.getBlender.kind = dkNetNone;
  g.stepState = 2;
}

void answerStep() {
  TGameState& g = gs();
  TJassState& s = st();
  const TGetBlender& b = g.getBlender;
  const int seat = g.akspieler;
  if (b.kind == dkAnswer) {
    // A Weis announcement; then the card.
    if (s.trickNo == 0 && b.res_ii > 0 && s.weisAnnounced[seat - 1] == 0) {
      // An answer counts only if its code is among the options offered to this seat.
      bool offered = false;
      for (int i = 0; i < std::min<int>(s.weisOptionCount, 8); ++i) offered = offered || s.weisOptionCodes[i] == b.res_ii;
      if (offered) jassAnnounceWeis(seat, b.res_ii);
    }
    cg.askHuman(kJassCardQuestion);
    g.getBlender.kind = dkNetNone;
    return;
  }
  if (b.kind != dkPlayCard) {
    g.subPhase = kSubTurn;
    return;
  }
  const int slot = b.res_ii;
  if (slot < 1 || slot > countOf(seat) || !jassIsLegal(pileCardAt(pileAt(seat), slot).code)) {
    // A card the seat may not play never stalls the game: it is asked again.
    g.subPhase = kSubTurn;
    return;
  }
  TCard card = pileCardAt(pileAt(seat), slot).code;
  s.playedCard = card;
  // Runs while the card still lies in the seat's pile.
  jassStoeckCheck(seat, card);
  // The second order table follows the direction of the next trick, for the
  // hand display: the hand closes its gap in that order as the card leaves.
  const int next = s.trickNo + (s.cardsInTrick >= 4 ? 1 : 0);
  jassCardOrder(jassUndenufeTrick(s.gameKind, next), true, jassTrumpOf(s.gameKind) == 0);
  const int flew = playcard(seat, slot, kJassTrick, 0);
  // No card left the hand, so the trick stays as it was and the seat is asked again.
  if (flew == 0) {
    g.subPhase = kSubTurn;
    return;
  }
  g.getBlender.res_ii = static_cast<int16_t>(flew);
  awaitCard(seat, flew);
  g.stepState = 3;
  g.subPhase = kSubLanded;
  // The seat travels in nr; trickDone reads the winner from it.
  card.nr = static_cast<uint16_t>(seat);
  handaddk(s.trickCards, card);
  handaddk(s.playedCards, card);
}

// Counts in the chosen order and stops at the first count that reaches the target, so the order
// can decide the match. With a target of 1000, one team at 990 with 20 for Stöck wins under order
// 1, although the other at 985 takes a trick of 30; under order 3 the other team wins.
void countTrick() {
  TJassState& s = st();
  for (int step = 0; step < 3; ++step) {
    // 1 Stöck, Weis, Stich; 2 Stöck, Stich, Weis; 3 Stich, Stöck, Weis.
    static const int orders[3][3] = {{1, 2, 3}, {1, 3, 2}, {3, 1, 2}};
    const int what = orders[std::clamp(s.countingOrder, 1, 3) - 1][step];
    if (what == 1) jassCountStoeck();
    else if (what == 2) jassCountWeis();
    else jassCountStich();
    if (jassTargetReached()) {
      // Ends the game here, without collecting the trick.
      gs().stepState = kHandOver;
      return;
    }
  }
  gs().subPhase = kSubCollect;
}

void trickDone() {
  TGameState& g = gs();
  TJassState& s = st();
  // A tie among the Weis is settled first: step mode 77 makes playStep call jassWeisStep instead
  // of the trick steps.
  if (s.tiedCount > 0) {
    s.weisStep = 0;
    g.stepState = 0;
    g.stepMode = 77;
    return;
  }
  const int at = jassTrickWinnerAt(s.trickCards, s.gameKind, s.trickNo);
  const int winner = at >= 1 ? handAt(s.trickCards, at).nr : g.akspieler;
  s.trickWinner = winner;
  g.akspieler = winner;
  // Notes name what this trick's counting brought, so those of the trick before are dropped.
  s.teamNoteCount[0] = s.teamNoteCount[1] = 0;
  countTrick();
}

void collect() {
  TGameState& g = gs();
  TJassState& s = st();
  const int winner = std::clamp<int>(s.trickWinner, 1, 4);
  const int to = jassWonPile(winner);
  const int n = countOf(kJassTrick), base = countOf(to);
  // The top card leaves first and lands lowest: with 4 cards onto a pile of 8 they take places 9
  // to 12, each starting 0.1 later.
  for (int i = n; i >= 1; --i) movecard(kJassTrick, i, to, base + n - i + 1, true, 2, mkCollect, 0.1f * (n - i), 0, 0);
  // Card 1 starts last, so waiting for it covers the whole trick.
  if (n > 0) awaitCard(kJassTrick, 1);
  ++s.trickNo;
  handclear(s.trickCards);
  s.cardsInTrick = 1;
  g.subPhase = kSubTurn;
  g.stepState = 1;
  // Every seat plays one card per trick, so an empty hand at seat 1 means all are empty. The last
  // trick then earns its 5 points.
  if (countOf(1) == 0) {
    s.lastTrickWinner = winner;
    seatAt(s.lastTrickBonus, winner) += 5;
    g.stepState = kHandOver;
  }
}

void playStep() {
  TGameState& g = gs();
  TJassState& s = st();
  // The Weis steps and the end of the game take precedence over subPhase, which may still hold its
  // earlier value.
  if (g.stepMode == 77) {
    jassWeisStep();
    return;
  }
  if (g.stepState == kHandOver) {
    cg.setPlayState(2);
    jassBuildResult();
    return;
  }
  switch (g.subPhase) {
    case kSubTurn: turnStep(); return;
    case kSubAnswer: answerStep(); return;
    case kSubLanded:
      // cardsInTrick starts at 1 before the first card is played, so it reads 4 when the fourth
      // has landed.
      if (s.cardsInTrick >= 4) {
        g.subPhase = kSubTrickDone;
      } else {
        g.akspieler = jassNextSeat(-1, 1);
        ++s.cardsInTrick;
        g.subPhase = kSubTurn;
        g.stepState = 1;
      }
      return;
    case kSubTrickDone: trickDone(); return;
    case kSubCollect: collect(); return;
    default: g.subPhase = kSubTurn; return;
  }
}

}  // namespace

// The region is raw bytes inside the game state viewed as TJassState, so the size must match
// exactly and the type must not need alignment.
static_assert(sizeof(TJassState) == kJassRegionSize && alignof(TJassState) == 1);
TJassState& jassRegion() { return *reinterpret_cast<TJassState*>(cg.gs.jass); }

TJassOptionsPage& jassOptionsPage() {
  static TJassOptionsPage page;
  return page;
}

int jassTrumpOf(int kind) { return kind >= 1 && kind <= 4 ? kind : 0; }

// trickNo starts at 0, so Slalom Undenufe plays tricks 0, 2, 4 Six high and Slalom Obenabe tricks
// 1, 3, 5.
bool jassUndenufeTrick(int kind, int trickNo) {
  if (kind == kJassUndenufe) return true;
  if (kind == kJassSlalomUnden) return trickNo % 2 == 0;
  if (kind == kJassSlalomOben) return trickNo % 2 == 1;
  return false;
}

// Strength within a trick; a card without a valid suit gives 0. Trumps start at 1010 and plain
// cards end at 390, so any trump beats any plain card. The trump Jack has 60 + 3000 = 3060, the
// Nine 40 + 2000 = 2040 and the Ace 1090.
int32_t jassOrderValue(TCard card, bool undenufe, int trump) {
  if (card.f < 1 || card.f > 4) return 0;
  const int place = naturalPlace(card.t);
  // Obenabe: Six 10 .. Ace 90, the Ten between Nine and Jack by its natural place.
  static const int32_t oben[9] = {10, 20, 30, 40, 50, 60, 70, 80, 90};
  static const int32_t unten[9] = {90, 80, 70, 60, 50, 40, 30, 20, 10};
  const int32_t base = undenufe ? unten[place] : oben[place];
  if (!undenufe && trump >= 1 && card.f == trump) {
    int32_t v = base + 1000;
    if (card.t == rkJack) v += 2000;
    if (card.t == rkNine) v += 1000;
    return v;
  }
  // The suit part keeps suits apart for sorting; it says nothing about which plain suit wins.
  return base + (4 - card.f) * 100;
}

// Points follow the kind of the whole game, not the direction of a single trick. Each playable
// kind adds up to 152: with trump 62 + 3 * 30, without trump 4 * 38.
int32_t jassCardPoints(TCard card, int kind) {
  const int t = card.t;
  if (jassTrumpOf(kind) != 0 && card.f == kind) {
    switch (t) {
      case rkAce: return 11;
      case rkTen: return 10;
      case rkKing: return 4;
      case rkQueen: return 3;
      case rkJack: return 20;
      case rkNine: return 14;
      default: return 0;
    }
  }
  const bool unten = kind == kJassUndenufe || kind == kJassSlalomUnden;
  const bool noTrump = unten || kind == kJassObenabe || kind == kJassSlalomOben;
  switch (t) {
    case rkAce: return unten ? 0 : 11;
    case rkTen: return 10;
    case rkKing: return 4;
    case rkQueen: return 3;
    case rkJack: return 2;
    case rkEight: return noTrump ? 8 : 0;
    case kJassRankSix: return unten ? 11 : 0;
    default: return 0;
  }
}

int jassTrickWinnerAt(const THand& trick, int kind, int trickNo) {
  if (trick.anz < 1) return 0;
  const bool unten = jassUndenufeTrick(kind, trickNo);
  const int trump = unten ? 0 : jassTrumpOf(kind);
  const TCard led = handAt(trick, 1);
  int best = 1;
  for (int i = 2; i <= trick.anz; ++i) {
    const TCard c = handAt(trick, i), w = handAt(trick, best);
    // Only the led suit and trumps can win. Without this test an Ace of suit 1 with 390 would beat
    // a led Ace of suit 2 with 290.
    const bool candidate = led.f == trump && trump != 0 ? true : (c.f == led.f || (trump != 0 && c.f == trump));
    if (candidate && jassOrderValue(c, unten, trump) > jassOrderValue(w, unten, trump)) best = i;
  }
  return best;
}

// Checks the whole rule for one card: following a trump lead, following a plain suit or trumping
// it, and undertrumping.
bool jassMayFollowIn(TCard card, const THand& trick, const THand& hand, int kind, int trickNo) {
  if (trick.anz == 0) return true;
  const bool unten = jassUndenufeTrick(kind, trickNo);
  const int trump = unten ? 0 : jassTrumpOf(kind);
  const TCard led = handAt(trick, 1);
  if (trump != 0 && led.f == trump) {
    int trumps = 0;
    bool onlyJack = true;
    for (int i = 1; i <= hand.anz; ++i)
      if (handAt(hand, i).f == trump) {
        ++trumps;
        if (handAt(hand, i).t != rkJack) onlyJack = false;
      }
    // Whoever holds the Jack as the only trump need not give it up and may play any card.
    if (trumps == 0 || onlyJack) return true;
    return card.f == trump;
  }
  bool holdsSuit = false;
  for (int i = 1; i <= hand.anz; ++i) holdsSuit = holdsSuit || handAt(hand, i).f == led.f;
  // A trump is allowed even when the seat could follow the plain suit.
  if (holdsSuit && card.f != led.f && !(trump != 0 && card.f == trump)) return false;
  // No undertrumping a trump that is winning a plain trick.
  if (trump != 0 && card.f == trump) {
    const TCard w = handAt(trick, jassTrickWinnerAt(trick, kind, trickNo));
    // If the trump Jack with 3060 is winning, the trump Ace with 1090 is refused.
    if (w.f == trump && jassOrderValue(card, false, trump) < jassOrderValue(w, false, trump)) return false;
  }
  return true;
}

THand jassLegalOf(const THand& hand, const THand& trick, int kind, int trickNo) {
  THand legal{};
  for (int i = 1; i <= hand.anz; ++i)
    if (jassMayFollowIn(handAt(hand, i), trick, hand, kind, trickNo)) handaddk(legal, handAt(hand, i));
  // If the rule refuses every card, say a hand of low trumps against a higher one, all are
  // allowed, so a seat with cards can always play.
  return legal.anz > 0 ? legal : hand;
}

// Play runs downward through the seats, 1, 4, 3, 2: one step from seat 1 gives 0, which wraps to
// 4.
int jassNextSeat(int seat, int steps) {
  if (seat == -1) seat = gs().akspieler;
  int s = seat - steps;
  while (s < 1) s += 4;
  while (s > 4) s -= 4;
  return s;
}

int jassPrevSeat(int seat, int steps) {
  if (seat == -1) seat = gs().akspieler;
  int s = seat + steps;
  while (s < 1) s += 4;
  while (s > 4) s -= 4;
  return s;
}

// Seats 1 and 3 map to each other, as do 2 and 4: seat 4 gives 5 % 4 + 1 = 2.
int jassPartnerOf(int seat) { return (seat + 1) % 4 + 1; }
int jassTeamOf(int seat) { return seat == 1 || seat == 3 ? 1 : 2; }

// Fills one of the two shared order tables from jassOrderValue, so sorted hands and trick strength
// follow the same values.
void jassCardOrder(bool undenufe, bool second, bool noTrump) {
  TCardOrderTable& t = second ? cardorder0 : cardorder;
  const int trump = noTrump ? 0 : jassTrumpOf(st().gameKind);
  static const int ranks[9] = {kJassRankSix, rkSeven, rkEight, rkNine, rkTen, rkJack, rkQueen, rkKing, rkAce};
  for (int suit = 1; suit <= 4; ++suit)
    for (int rank : ranks) t.at(suit, rank) = jassOrderValue(makecard(rank, suit), undenufe, trump);
}

void jassSetPlayOrder(bool second) {
  const TJassState& s = st();
  jassCardOrder(jassUndenufeTrick(s.gameKind, s.trickNo), second, jassTrumpOf(s.gameKind) == 0);
}

int32_t jassPilePoints(int pile) {
  int32_t sum = 0;
  for (int i = 1; i <= countOf(pile); ++i) sum += jassCardPoints(pileCardAt(pileAt(pile), i).code, st().gameKind);
  return sum;
}

void jassPilePointsText(int pile, std::string& text) { text = std::to_string(jassPilePoints(pile)); }

// Refreshes the hand from the pile first and returns a copy, so callers may remove cards without
// touching the table.
THand jassHandOf(int seat) {
  TSpieler& p = pileAt(seat);
  piletohand(p);
  return p.hand;
}

// Looks the card up in the list from the last turn step or view setup, so the answer holds only
// for the seat and trick of that moment.
bool jassIsLegal(TCard card) {
  const TJassState& s = st();
  if (gs().phase != phPlay) return false;
  for (int i = 1; i <= s.legalCards.anz; ++i)
    if (sameCard(handAt(s.legalCards, i), card)) return true;
  return false;
}

// Goes through the follow rule again to name the part that refused the card; when neither
// following trump nor suit explains it, undertrumping remains.
std::string jassRefusedCardText(TCard card) {
  const TJassState& s = st();
  if (gs().phase != phPlay || s.trickCards.anz == 0 || jassIsLegal(card)) return {};
  const TCard led = handAt(s.trickCards, 1);
  const int trump = jassUndenufeTrick(s.gameKind, s.trickNo) ? 0 : jassTrumpOf(s.gameKind);
  if (trump != 0 && led.f == trump) return mustFollowText(0);
  bool holdsSuit = false;
  for (int i = 1; i <= s.seatHand.anz; ++i) holdsSuit = holdsSuit || handAt(s.seatHand, i).f == led.f;
  if (holdsSuit && card.f != led.f && card.f != trump) return mustFollowText(led.f);
  return kt::cp("Untertrumpfen ist nicht erlaubt.");
}

bool jassMayFollow(TCard card, TCard led) {
  const TJassState& s = st();
  if (gs().phase != phPlay) return false;
  THand trick = s.trickCards;
  // The given card counts as the lead only while the trick is empty; otherwise the real trick
  // decides.
  if (trick.anz == 0) {
    trick.anz = 1;
    handAt(trick, 1) = led;
  }
  return jassMayFollowIn(card, trick, s.seatHand, s.gameKind, s.trickNo);
}

// Only counted amounts are added. Pending Weis and Stöck stay out until their turn in the counting
// order.
int32_t jassSeatPoints(int seat) {
  TJassState& s = st();
  return seatAt(s.trickPoints, seat) + seatAt(s.weisCounted, seat) + seatAt(s.stoeckCounted, seat) +
         seatAt(s.lastTrickBonus, seat);
}

int32_t jassTeamPoints(int team) { return team == 1 ? jassSeatPoints(1) + jassSeatPoints(3) : jassSeatPoints(2) + jassSeatPoints(4); }

int32_t jassTeamTotal(int team) { return jassTeamPoints(team) + gs().totalAt(team == 1 ? 1 : 2); }

bool jassTargetReached() {
  const TJassState& s = st();
  return s.targetPoints > 0 && (jassTeamTotal(1) >= s.targetPoints || jassTeamTotal(2) >= s.targetPoints);
}

void jassAddTeamNote(int team, const std::string& text) {
  TJassState& s = st();
  int32_t& n = teamAt(s.teamNoteCount, team);
  // Further notes are dropped, as each team has room for three.
  if (n >= 3) return;
  ++n;
  s.teamNotes[team - 1][n - 1].set(text);
}

std::string jassKindName(int kind) {
  switch (kind) {
    case kJassObenabe: return "Obenabe";
    case kJassUndenufe: return "Undenufe";
    case kJassSlalomOben: return "Slalom Obenabe";
    case kJassSlalomUnden: return "Slalom Undenufe";
    default: break;
  }
  if (kind >= 1 && kind <= 4) {
    const std::string& name = gameTypeNames[currentNamingSet()][kind];
    if (!name.empty()) return name;
    static const char* suits[5] = {"", "Kreuz", "Pik", "Herz", "Karo"};
    return suits[kind];
  }
  return "";
}

// Also sets gameKind, not just the display. Plain Slalom is shown as Slalom Obenabe until its
// direction is known.
void jassPreviewSort(int kind) {
  TJassState& s = st();
  s.gameKind = kind == kJassSlalom ? kJassSlalomOben : kind;
  jassCardOrder(jassUndenufeTrick(s.gameKind, 0), false, jassTrumpOf(s.gameKind) == 0);
  sortSeatPile(1);
}

// Clears the region, builds and shuffles the deck and picks the dealer. Options are read only for
// a new match, so the limits stay fixed between its games.
void jassNewGame(bool newMatch) {
  TGameState& g = gs();
  TJassState& s = st();
  if (newMatch) jassReadOptions();
  cg.resetTable();
  for (int p = 1; p <= 13; ++p) {
    pileAt(p).count = 0;
    piletohand(pileAt(p));
  }
  for (int seat = 1; seat <= 4; ++seat) {
    seatAt(s.weisCounted, seat) = seatAt(s.trickPoints, seat) = seatAt(s.stoeckCounted, seat) = 0;
    seatAt(s.weisPending, seat) = seatAt(s.stoeckPending, seat) = seatAt(s.lastTrickBonus, seat) = 0;
    seatAt(s.weisAnnounced, seat) = seatAt(s.weisRank, seat) = 0;
    for (int suit = 1; suit <= 4; ++suit) stoeckAt(s, seat, suit) = 0;
    seatAt(s.dealtHands, seat).anz = 0;
    seatAt(s.weisHands, seat).anz = 0;
  }
  for (int team = 0; team < 2; ++team) {
    s.teamNoteCount[team] = 0;
    for (auto& note : s.teamNotes[team]) note.set("");
  }
  s.highestWeis = s.trickNo = s.weisStep = s.weisWinnerSeat = s.tiedCount = 0;
  s.cardsInTrick = s.trickWinner = s.lastTrickWinner = 0;
  s.weisOptionCount = 0;
  handclear(s.trickCards);
  handclear(s.playedCards);
  handclear(s.legalCards);
  // -1 is no kind: it has no trump and an empty name until the choice is made.
  s.gameKind = -1;
  jassCardOrder(false, false, true);
  THand deck{};
  for (int rank : {1, 2, 3, 4, 5, 6, 7, 8, kJassRankSix})
    for (int suit = 1; suit <= 4; ++suit) handaddk(deck, makecard(rank, suit));
  coreServices().piles.setCards(kJassDeck, deck);
  shufflepile(pileAt(kJassDeck));
  if (newMatch) {
    g.computerQuestionSeat = 1;
    // A new match draws the dealer by chance; afterwards the deal passes on by one seat.
    g.startSeat = 1 + kt::gameRandom().below(4);
  } else {
    g.startSeat = jassNextSeat(g.startSeat, 1);
  }
  g.akspieler = g.startSeat;
  g.stepState = 0;
  g.stepMode = 0;
  g.subPhase = 0;
}

// Rebuilds the order table, which lies outside the region, and works out the legal cards again
// from the stored hand and trick.
void jassSetupView() {
  jassSetPlayOrder(false);
  TJassState& s = st();
  if (gs().phase == phPlay) s.legalCards = jassLegalOf(s.seatHand, s.trickCards, s.gameKind, s.trickNo);
}

void jassMainStep() {
  TGameState& g = gs();
  ++g.phaseStepCount;
  ++g.coreStepCount;
  switch (g.phase) {
    case phNotStarted:
      g.phase = phDeal;
      g.stepState = 0;
      g.stepMode = 0;
      g.coreStepCount = 0;
      break;
    case phDeal: dealStep(); break;
    case kPhaseKind: kindStep(); break;
    case phPlay: playStep(); break;
    default: break;
  }
}
