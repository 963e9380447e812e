// Mau-Mau's card roles, legal test, deck, questions and main step.
#include <algorithm>
#include <cctype>
#include <string>

#include "core/awaitcard.h"
#include "core/cardnames.h"
#include "core/cardorder.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/limittext.h"
#include "core/piles.h"
#include "core/speech.h"
#include "core/resulttexts.h"
#include "core/sound.h"
#include "games/maumau/maumau.h"
#include "platform/rng.h"
#include "platform/text.h"
#include "table/animation.h"
#include "table/cardops.h"
#include "table/layout.h"
#include "table/movequeue.h"

namespace {

// subPhase values of the play phase.
constexpr uint8_t kSubDrawn = 0, kSubLaid = 1, kSubAnswered = 3, kSubAsk = 4, kSubPenaltyDrawn = 5;
// stepState values.
constexpr int32_t kFresh = 0, kTurnKept = 1, kAfterDraw = 2, kMauForgotten = 98, kDealOver = 99;

TGameState& gs() { return cg.gs; }
TMauMauRegion& region() { return maumauRegion(); }
int countOf(int p) { return pileAt(p).count; }
int players() { return std::clamp<int>(playerCount, 2, 6); }
std::string frag(std::string_view key) { return coreServices().shell.fragment(key); }
std::string cap(std::string_view key) { return "!" + frag(key); }
// Counts passes in a row: layCard sets it back to 0, and when it reaches the number of players the
// deal ends without a winner.
int32_t& passCounter() { return gs().playCounter; }
int32_t& turnCounter() { return gs().seatCounter; }

// The seat is clamped, so a number outside 1 to 6 reaches the first or last entry and not the
// memory beside the array.
uint8_t& mauSaid(int seat) { return region().mauSaid[std::clamp(seat, 1, 6) - 1]; }

// Keeps the card whose role has yet to act on a seat. An empty card means that there is no effect
// left to ask about.
void setLastLaid(TCard c) {
  gs().maumauLastRank = c.t;
  gs().maumauLastSuit = c.f;
}
int lastLaidRole() {
  // -1 says that no card is remembered, unlike 0, which is a remembered card without a role.
  if (gs().maumauLastRank == 0) return -1;
  return maumauCardRole(TCard{gs().maumauLastRank, gs().maumauLastSuit, 0});
}

void passTurn() {
  gs().akspieler = maumauNextSeat(1);
  ++turnCounter();
}

// Pile 14 shows the card to match.
void copyTopCard() {
  THand h{};
  if (countOf(kMauMauDiscard) > 0) handaddk(h, pileCardAt(pileAt(kMauMauDiscard), countOf(kMauMauDiscard)).code);
  coreServices().piles.setCards(kMauMauTopCopy, h);
}

std::string fillOne(const std::string& text, int n) { return fillPercents(text, {std::to_string(n)}); }

// Deals one hand per call, with stepState counting the hands dealt, or all hands at once with
// quickDeal. When stepState has reached the number of players, the next call turns up the first
// card and opens the play. Six hands of seven take 42 cards, so even one pack of 52 leaves a card
// to turn up.
void dealStep() {
  TGameState& g = gs();
  TMauMauRegion& r = region();
  const int n = players();
  if (g.stepState >= n) {
    g.phase = phPlay;
    g.coreStepCount = 0;
    g.stepState = kFresh;
    // The turned-up card is treated as if the seat that started the deal had laid it. After one
    // hand for each seat akspieler is back at that seat, so playStep applies the card's role and
    // passes the turn on from there.
    g.subPhase = kSubLaid;
    const int top = countOf(kMauMauDeck);
    if (top > 0 && movecard(kMauMauDeck, top, kMauMauDiscard, countOf(kMauMauDiscard) + 1, true, 3, mkReveal, 0.1f, 0, 0))
      awaitCard(kMauMauDeck, top);
    r.wishedSuit = 0;
    // The direction is 1 or 2, and 3 minus it swaps the two. It must turn before playStep passes
    // the first turn.
    if (top > 0 && maumauCardRole(pileCardAt(pileAt(kMauMauDeck), top).code) == kRoleReverse) r.direction = 3 - r.direction;
    return;
  }
  const int top = countOf(kMauMauDeck);
  const int size = std::clamp<int>(r.handSize, 1, 7);
  if (g.quickDeal == 1) {
    awaitCard(kMauMauDeck, dealAllHands(kMauMauDeck, n, size, g.playDirection == 2));
    g.stepState = n;
  } else {
    g.akspieler = g.playDirection == 2 ? maumauPrevSeat(1) : maumauNextSeat(1);
    ++g.stepState;
    gethand(g.akspieler, size, 0, 0, kMauMauDeck, 0);
    // The hand comes off the top, so this is the lowest slot it takes: with 52 cards and a hand of
    // 5 the slots are 52 down to 48.
    awaitCard(kMauMauDeck, top - size + 1);
  }
}

void endOfDeal() {
  TGameState& g = gs();
  // A deal that ends through passes leaves cards in this hand. The winner is then 0, and each seat
  // calls out its points.
  const int winner = countOf(g.akspieler) == 0 ? g.akspieler : 0;
  // The other hands turn face up where the player can read them.
  for (int s = 2; s <= players(); ++s) {
    TPlacement open{};
    getseatpos(0, s, open);
    startslide(open, s, 200.0f);
  }
  for (int s = 1; s <= players(); ++s)
    speak(s == winner ? frag("f_dialog_gewinner") : std::to_string(maumauHandPoints(s)) + pointsWord(maumauHandPoints(s)), s, 0, true);
  // The result is not built here: the next playStep sees this state and does it.
  g.stepState = kDealOver;
}

// The penalty count rises when a draw or skip question is put afresh: every
// time with stacking, else only from nothing.
void raisePenalty(bool stacked) {
  int32_t& count = region().penaltyCount;
  // Two draw cards in a row raise the count to 2 with stacking, which costs four cards. Without
  // stacking it stays at 1 and costs two.
  if (stacked || count == 0) ++count;
}

// A computer seat's feelings about the question it is put.
void speakComment(int question) {
  const TGameState& g = gs();
  const TMauMauRegion& r = region();
  const int seat = g.akspieler;
  // Seat 1 is the player's own and does not comment. After a draw the seat has already had its say
  // on this turn.
  if (seat == 1 || g.stepState >= kAfterDraw || question == kRoleWish || (question >= 35 && question <= 38)) return;
  const int legal = maumauLegalCount(seat);
  // With at least 1 here, the indices into the importance tables below cannot fall under 0.
  const int count = std::max<int>(1, r.penaltyCount);
  const TCard top = maumauTopCard();
  const bool wildTop = maumauCardRole(top) == kRoleWish;
  if (question == kRoleSkip && legal == 0) {
    comment(seat, 0, -2, -1, 80);
  } else if (question == kRoleDraw && legal == 0) {
    static const int importance[4] = {80, 90, 95, 100};
    comment(seat, 0, -std::min(count, 3), 0, importance[std::min(count, 4) - 1]);
  } else if (wildTop && legal == 0) {
    comment(seat, 0, -1, 0, 80);
  } else if (wildTop) {
    int aces = 0, wishedCards = 0;
    bool wishedAce = false;
    for (int i = 1; i <= countOf(seat); ++i) {
      const TCard c = pileCardAt(pileAt(seat), i).code;
      aces += c.t == rkAce;
      wishedCards += c.f == r.wishedSuit;
      wishedAce = wishedAce || (c.t == rkAce && c.f == r.wishedSuit);
    }
    // The strongest comment needs the ace of the wished suit with a second card of that suit, or
    // two aces of whatever suit.
    if ((wishedAce && wishedCards >= 2) || aces >= 2) comment(seat, 0, 3, 0, 100);
    else comment(seat, 0, 1, 2, 90);
  } else if (question == kRoleDraw) {
    static const int importance[3] = {40, 50, 60};
    comment(seat, 0, std::min(count, 3), 0, importance[std::min(count, 3) - 1]);
  } else if (question == kRoleSkip) {
    comment(seat, 0, 1, 0, 40);
  } else if (maumauCardRole(top) == kRoleReverse && legal > 0) {
    comment(seat, 0, 1, 2, 80);
  }
}

// Picks the question for the seat on turn: a repeated one first, then the one after a draw, then
// the one the last laid card calls for. The wish comes before the draw penalty, that before the
// further card, and the skip comes last.
void askStep() {
  TGameState& g = gs();
  TMauMauRegion& r = region();
  int question;
  if (r.reask < 0) {
    // Asked again after the "Mau": the same question, the count as it was.
    question = -r.reask;
    r.reask = 0;
  } else if (g.stepState >= kAfterDraw) {
    question = kMauMauAfterDraw;
  } else {
    const int role = lastLaidRole();
    const bool skipLaid = role == kRoleSkip;
    question = kMauMauTurnQuestion;
    if (role == kRoleWish) {
      question = kRoleWish;
    } else if (role == kRoleDraw || maumauMauMissing()) {
      // A missing "Mau" is charged through the same question as a draw card. Starting from a count
      // of 0 it costs two cards.
      question = kRoleDraw;
      raisePenalty(r.stackedDraws);
      r.penaltyRole = kRoleDraw;
    } else if (role == kRoleAgain && g.coreStepCount > 2) {
      // coreStepCount restarts at 0 when play opens. If nothing has to wait, step 1 records the
      // turned-up card and step 2 asks, so an opening card of this role brings the plain turn
      // question.
      question = kRoleAgain;
    } else if (skipLaid || (r.penaltyRole == kRoleSkip && r.penaltyCount > 0)) {
      question = kRoleSkip;
      // A pending skip is put to the next seat without a new card, and then the count must not
      // rise. Two stacked skips make 2: the first seat sits out and leaves 1, the second leaves 0.
      if (skipLaid) raisePenalty(r.stackedSkips);
      r.penaltyRole = kRoleSkip;
    }
    // The effect has now become a question. If the card stayed remembered, it would act again the
    // next time a seat is asked.
    if (question != kMauMauTurnQuestion) setLastLaid(TCard{});
    g.stepState = kTurnKept;
  }
  // The question must stand in g.q before it is copied and before speakComment runs, because the
  // count of legal cards there depends on it.
  cg.askHuman(question);
  g.computerQuestion = g.q;  // the record the simulated legal test reads
  speakComment(question);
}

// Draws two cards per penalty count, or as many as the deck holds. A seat that drew for a draw
// card keeps its turn and is asked anew; one that forgot "Mau" has already laid its card, so the
// turn passes on.
void takePenalty() {
  TGameState& g = gs();
  TMauMauRegion& r = region();
  const int seat = g.akspieler;
  if (!maumauReshuffle(2 * r.penaltyCount)) return;  // asked to wait: the answer stays pending
  const int n = std::min<int>(2 * r.penaltyCount, countOf(kMauMauDeck));
  speak(fillOne(frag(n == 0 ? "f_maumau_zerokarte" : n == 1 ? "f_maumau_ziehtkarte" : "f_maumau_ziehtkarten"), n), seat, 0,
        false);
  const bool forgotten = maumauMauMissing();
  if (n == 0) {
    g.subPhase = kSubAsk;
    g.stepState = kFresh;
    // Nothing was drawn, so the seat still holds one card. Without this mark the "Mau" would still
    // be missing and the penalty would be asked for again.
    if (forgotten) mauSaid(seat) = 1;
  } else {
    const int top = countOf(kMauMauDeck);
    gethand(seat, n, 0, 0, kMauMauDeck, 0);
    awaitCard(kMauMauDeck, top - n + 1);
    g.subPhase = kSubPenaltyDrawn;
    // The hand has grown, so an earlier announcement no longer holds.
    mauSaid(seat) = 0;
    if (forgotten) {
      const TCard topCard = maumauTopCard();
      // The forgotten "Mau" interrupted a wish card before its suit was named. Remembering the
      // card again makes askStep put the wish to the same seat, so the turn must not pass yet.
      if (maumauCardRole(topCard) == kRoleWish && r.wishedSuit == 0) setLastLaid(topCard);
      else passTurn();
    }
  }
  r.penaltyCount = 0;
  if (r.reask > 0) {
    // The penalty of a card laid with the forgotten "Mau" acts on the next seat.
    r.penaltyCount = r.reask - 1;
    r.reask = 0;
    setLastLaid(maumauTopCard());
  }
}

// Moves the card to the discard pile; its role is applied later by playStep, except for the
// direction, which turns here so that the next turn already passes the new way.
void layCard(int seat, int slot) {
  TGameState& g = gs();
  TMauMauRegion& r = region();
  const int held = countOf(seat);
  if (held == 2 && mauSaid(seat)) speak(frag("f_maumau_mausagen"), seat, 0, false);
  if (held == 1) speak(frag("f_maumau_maumausagen"), seat, 0, false);
  passCounter() = 0;
  // The card is read before the move, while the slot surely still holds it.
  const TCard card = pileCardAt(pileAt(seat), slot).code;
  if (!movecard(seat, slot, kMauMauDiscard, countOf(kMauMauDiscard) + 1, true, 2, mkDeal, 0, -1, 0)) {
    g.subPhase = kSubAsk;
    return;
  }
  awaitCard(seat, slot);
  g.subPhase = kSubLaid;
  // A wish ends with the next card laid. If that card is itself a wish card, its seat is asked for
  // a new suit.
  r.wishedSuit = 0;
  if (maumauCardRole(card) == kRoleReverse) r.direction = 3 - r.direction;
}

// Carries out the decision held in getBlender for the seat on turn. Each branch either sets the
// sub-phase that follows or returns with the state untouched, so that the same answer is handled
// again on a later step.
void answeredStep() {
  TGameState& g = gs();
  TMauMauRegion& r = region();
  const TGetBlender& b = g.getBlender;
  const int seat = g.akspieler;
  const int question = g.q.question;
  // A decision the question did not allow is asked for again.
  auto askAgain = [&] {
    // The sign tells two uses of reask apart: below 0 it is a question to repeat, above 0 a
    // penalty count held back during a forgotten "Mau".
    r.reask = -question;
    g.subPhase = kSubAsk;
  };
  if (b.kind == dkAnswer) {
    switch (b.res_ii) {
      case kMauMauSayMau:
        // The announcement does not use up the turn: the same question comes back, and the seat
        // can then lay its card.
        mauSaid(seat) = 1;
        askAgain();
        return;
      case kMauMauGoOn:
      case kMauMauAfterDraw:
        passTurn();
        g.subPhase = kSubAsk;
        g.stepState = kFresh;
        return;
      case kMauMauPass:
        speak(frag("f_ginrummy_passe"), seat, 0, false);
        ++passCounter();
        passTurn();
        g.subPhase = kSubAsk;
        g.stepState = kFresh;
        return;
      case kRoleDraw: takePenalty(); return;
      case kRoleSkip:
        speak(frag("f_maumau_setztaus"), seat, 0, false);
        passTurn();
        // Each seat that sits out uses up one skip; what is left goes to the next seat.
        if (r.penaltyCount > 0) --r.penaltyCount;
        g.subPhase = kSubAsk;
        g.stepState = kFresh;
        return;
      default:
        // The codes 1 to 4 are suits just under the wish question. Elsewhere they lead to the
        // question being repeated.
        if (question == kRoleWish && b.res_ii >= 1 && b.res_ii <= 4) {
          r.wishedSuit = b.res_ii;
          r.wisher = static_cast<uint8_t>(seat);
          speak(gameTypeNames[1][std::clamp<int>(b.res_ii, 1, 4)], seat, 0, false);
          passTurn();
          g.subPhase = kSubAsk;
          g.stepState = kFresh;
          return;
        }
        askAgain();
        return;
    }
  }
  if (b.kind == dkTakeCard && g.q.takeAllowed) {
    if (!maumauReshuffle(1)) return;  // the answer stays pending while the deck is refilled
    // The count is taken after maumauReshuffle, which may have refilled the deck.
    const int top = countOf(kMauMauDeck);
    if (top == 0) {
      askAgain();
      return;
    }
    gethand(seat, 1, 0, 0, kMauMauDeck, 0);
    awaitCard(kMauMauDeck, top);
    mauSaid(seat) = 0;
    // From here playStep moves on to the question after a draw, where the seat may still lay a
    // card or go on.
    g.subPhase = kSubDrawn;
    return;
  }
  // The slot is tested here once more, whoever chose it, and a card that does not fit brings the
  // question back.
  if (b.kind == dkPlayCard && maumauLegalCard(seat, b.res_ii)) {
    layCard(seat, b.res_ii);
    return;
  }
  askAgain();
}

// Makes one small move through the play per call. The order of the tests matters: a wait for the
// deck comes first, then a forgotten "Mau", the end of the deal, and last the sub-phase.
void playStep() {
  TGameState& g = gs();
  TMauMauRegion& r = region();
  copyTopCard();
  if (!maumauReshuffle(1)) return;
  if (g.stepState == kMauForgotten) {
    speak(frag("f_maumau_maumauvergessen"), g.akspieler, 0, false);
    g.subPhase = kSubAsk;
    g.stepState = kFresh;
    const int role = maumauCardRole(maumauTopCard());
    // The laid card's own draw or skip is counted here and put aside in reask, so the seat first
    // pays for the "Mau" alone. takePenalty then hands the rest to the next seat.
    if (role == kRoleDraw || role == kRoleSkip) ++r.penaltyCount;
    r.reask = r.penaltyCount;
    r.penaltyCount = 0;
    return;
  }
  if (g.stepState == kDealOver) {
    cg.setPlayState(2);
    maumauBuildResult();
    return;
  }
  // In the two excluded sub-phases the penalty is already being asked or answered, and starting it
  // again would never let it finish.
  if (maumauMauMissing() && g.subPhase != kSubAsk && g.subPhase != kSubAnswered) {
    g.stepState = kMauForgotten;
    return;
  }
  // This stands before the turn passes on, so akspieler is still the seat that laid. A last card
  // therefore wins at once, and its role has no further effect.
  if (passCounter() >= players() || countOf(g.akspieler) == 0) {
    endOfDeal();
    return;
  }
  switch (g.subPhase) {
    case kSubPenaltyDrawn:
      g.subPhase = kSubAsk;
      g.stepState = kFresh;
      return;
    case kSubDrawn:
      g.subPhase = kSubAsk;
      g.stepState = kAfterDraw;
      return;
    case kSubLaid: {
      const TCard top = maumauTopCard();
      setLastLaid(top);
      const int role = maumauCardRole(top);
      // These two roles keep the turn with the seat that laid the card: it must name a suit or may
      // lay again.
      if (role == kRoleWish || role == kRoleAgain) {
        g.stepState = kTurnKept;
      } else {
        passTurn();
        g.stepState = kFresh;
      }
      g.subPhase = kSubAsk;
      return;
    }
    case kSubAsk: askStep(); return;
    case kSubAnswered: answeredStep(); return;
    default: return;
  }
}

}  // namespace

// The region lies in the game state as raw bytes; the record is packed, so
// it may be laid over them as it stands.
static_assert(sizeof(TMauMauRegion) == kMauMauRegionSize && alignof(TMauMauRegion) == 1);
TMauMauRegion& maumauRegion() { return *reinterpret_cast<TMauMauRegion*>(cg.gs.maumau); }

// One page for the whole program run, shared by those who edit it and by maumauReadOptions, which
// copies it into the rules in force.
TMauMauOptionsPage& maumauOptionsPage() {
  static TMauMauOptionsPage page;
  return page;
}

// Turns a position in the choice list into a rank. The Eight stands last, out of its order, so
// position 7 is the Seven, 8 the Nine and 13 the Eight. Other positions give -1.
int maumauTypeRank(int choice) {
  static const int ranks[14] = {0, rkAce, rkTwo, rkThree, rkFour, rkFive, rkSix, rkSeven, rkNine, rkTen, rkJack, rkQueen, rkKing, rkEight};
  return choice >= 1 && choice <= 13 ? ranks[choice] : -1;
}

// The roles are numbered in a row from kRoleDraw, in the order of roleRanks. Should two entries
// hold the same rank, the later one wins; maumauDistinctRoles keeps the choices apart.
int maumauCardRole(TCard card) {
  if (card.t == 0) return 0;
  const TMauMauRegion& r = region();
  int role = 0;
  for (int i = 0; i < 5; ++i)
    if (r.roleRanks[i] == card.t) role = kRoleDraw + i;
  return role;
}

// The points hang on the rank and not on the role chosen for it: an Eight costs 50 even when
// another rank is the wish card.
int maumauCardPoints(TCard card) {
  switch (card.t) {
    case rkKing:
    case rkQueen:
    case rkJack:
    case rkTen: return 10;
    case rkNine: return 9;
    case rkEight: return 50;
    case rkSeven: return 7;
    case rkAce: return 1;
    case rkTwo: return 2;
    case rkThree: return 3;
    case rkFour: return 4;
    case rkFive: return 5;
    case rkSix: return 6;
    default: return 0;
  }
}

// An Eight, a King and an Ace in hand make 50 + 10 + 1 = 61.
int maumauHandPoints(int pile) {
  int n = 0;
  const TSpieler& p = pileAt(pile);
  for (int i = 1; i <= p.count; ++i) n += maumauCardPoints(pileCardAt(p, i).code);
  return n;
}

void maumauBuildDeck() {
  THand deck{};
  const int packs = std::clamp<int>(region().packs, 1, 2);
  for (int pack = 1; pack <= packs; ++pack)
    for (int suit = 1; suit <= 4; ++suit)
      for (int rank = rkSeven; rank <= rkAce; ++rank) handaddk(deck, makecard(rank, suit));
  // The small cards are added once, even with two packs. The invariant on the number of cards
  // counts on this.
  for (int suit = 1; suit <= 4; ++suit)
    for (int rank = rkTwo; rank <= rkSix; ++rank) handaddk(deck, makecard(rank, suit));
  coreServices().piles.setCards(kMauMauDeck, deck);
  piletohand(pileAt(kMauMauDeck));
  shufflepile(pileAt(kMauMauDeck));
}

// Fills the table of sort values, which must be done again whenever sortByRank changes.
void maumauCardOrder() {
  const bool byRank = region().sortByRank != 0;
  for (int suit = 1; suit <= 4; ++suit)
    for (int rank = 1; rank <= 14; ++rank) {
      int base = 48;
      switch (rank) {
        case rkSeven: base = 31; break;
        case rkEight: base = 32; break;
        case rkNine: base = 33; break;
        case rkTen: base = 37; break;
        case rkJack: base = 44; break;
        case rkQueen: base = 45; break;
        case rkKing: base = 46; break;
        default: break;
      }
      // By rank, the rank weighs 100 and the suit merely separates equals: rank 3 gives 304 in
      // suit 1 and 303 in suit 2. By suit, the suits lie 100 apart and the base orders within
      // them: the King of suit 1 gets 446, the Seven of suit 2 gets 331.
      cardorder.at(suit, rank) = byRank ? 100 * rank - suit + 5 : 500 - 100 * suit + base;
    }
}

void maumauSetVariant(int crazyEights) {
  TMauMauRegion& r = region();
  // Both sides are reduced to true or false, so different non-zero values count as the same
  // variant and the hand is not sorted for nothing.
  if ((r.sortByRank != 0) == (crazyEights != 0)) return;
  r.sortByRank = crazyEights != 0 ? 1 : 0;
  maumauCardOrder();
  // Sorted as a new hand is sorted when dealt.
  TSpieler& hand = pileAt(1);
  sortpile(hand, 1, 0, false);
  piletohand(hand);
}

int32_t maumauParseLimit(const std::string& text) { return limitBeforeBlank(text); }

namespace {
// Adding the player count between the two remainders keeps seats below 1 in range, as the
// remainder of a negative number is negative. With four players, 0 becomes 4, -1 becomes 3 and 5
// becomes 1.
int wrapSeat(int seat) { return ((seat - 1) % players() + players()) % players() + 1; }
}  // namespace

// Both neighbours are counted along the current direction of play, so in direction 2 the next seat
// has the lower number.
int maumauNextSeat(int steps) { return wrapSeat(gs().akspieler + (region().direction == 2 ? -steps : steps)); }
int maumauPrevSeat(int steps) { return wrapSeat(gs().akspieler + (region().direction == 2 ? steps : -steps)); }

TCard maumauTopCard() {
  const TSpieler& p = pileAt(kMauMauDiscard);
  return p.count > 0 ? pileCardAt(p, p.count).code : TCard{};
}

// True from the moment the second-to-last card has left the hand of the seat on turn without an
// announcement. It blocks laying and leads askStep to the draw penalty.
bool maumauMauMissing() {
  const int seat = gs().akspieler;
  return region().mauRule && seat >= 1 && seat <= players() && countOf(seat) == 1 && !mauSaid(seat);
}

// Decides whether a card fits the top card under the question now open. With simulate set it reads
// the question kept for the computer and does not insist on a named suit.
bool maumauMayPlayOn(TCard card, TCard top, bool simulate) {
  const TMauMauRegion& r = region();
  const bool wildTop = maumauCardRole(top) == kRoleWish;
  const bool wild = maumauCardRole(card) == kRoleWish;
  const int follow = wildTop && r.wishedSuit != 0 ? r.wishedSuit : top.f;
  bool ok = card.t == top.t || card.f == follow || wild;
  // On a wish card the equal rank no longer counts. With suit 3 wished, a card of suit 3 fits
  // unless it is a wish card itself; that one needs wildOnWild, whatever its suit.
  if (wildTop) ok = (card.f == follow && !wild) || (wild && r.wildOnWild);
  const TQuestionBlock& q = simulate ? gs().computerQuestion : gs().q;
  if (q.answerAllowed) {
    // A pending penalty can be countered just by a card of the same role; the card must also fit
    // by the tests above.
    if (q.question == kRoleDraw) ok = ok && maumauCardRole(card) == kRoleDraw;
    if (q.question == kRoleSkip) ok = ok && maumauCardRole(card) == kRoleSkip;
  }
  ok = ok && q.playAllowed;
  // Until the suit is named nothing may be laid on a wish card.
  if (!simulate && wildTop) ok = ok && r.wishedSuit != 0;
  return ok && !maumauMauMissing();
}

// Checks pile and slot itself, so callers may pass numbers out of range. It does not ask whether
// the pile is on turn; maumauRefusedCardText tests that on its own.
bool maumauLegalCard(int pile, int slot) {
  if (gs().phase != phPlay || pile < 1 || pile > players() || slot < 1 || slot > countOf(pile)) return false;
  const TCard c = pileCardAt(pileAt(pile), slot).code;
  return c.t != 0 && maumauMayPlayOn(c, maumauTopCard(), false);
}

std::string maumauRefusedCardText(int pile, int slot) {
  if (pile != gs().akspieler || maumauLegalCard(pile, slot) || gs().phase != phPlay || slot < 1 || slot > countOf(pile))
    return {};
  const TMauMauRegion& r = region();
  const TQuestionBlock& q = gs().q;
  // The reasons follow in order of weight: a missing "Mau" blocks every card, a pending penalty
  // nearly every one, and just then do suit and rank matter.
  if (maumauMauMissing()) return kt::cp("Sie haben nicht \"Mau\" gesagt und müssen erst die Strafkarten ziehen.");
  if (q.answerAllowed && q.question == kRoleDraw)
    return kt::cp("Sie müssen die Strafkarten ziehen, außer Sie legen selbst eine Karte \"2 Ziehen\".");
  if (q.answerAllowed && q.question == kRoleSkip)
    return kt::cp("Sie müssen aussetzen, außer Sie legen selbst eine Karte \"Aussetzen\".");
  const TCard card = pileCardAt(pileAt(pile), slot).code, top = maumauTopCard();
  if (maumauCardRole(top) == kRoleWish && r.wishedSuit >= 1 && r.wishedSuit <= 4) {
    if (maumauCardRole(card) != kRoleWish) return kt::cp("Gewünscht ist ") + gameTypeNames[1][r.wishedSuit] + ".";
    std::string rank = coreServices().shell.rankName(card.t);
    return rank + " auf " + rank + kt::cp(" ist nicht erlaubt.");
  }
  return kt::cp("Diese Karte passt weder in Farbe noch Wert auf die oberste Karte.");
}

// The count holds for the question open in g.q and changes with it.
int maumauLegalCount(int seat) {
  int n = 0;
  for (int i = 1; i <= countOf(seat); ++i) n += maumauLegalCard(seat, i);
  return n;
}

std::string maumauWishLabel(int choice) {
  const int rank = maumauTypeRank(choice);
  if (rank < 1) return frag("f_maumauoption2");
  const std::string name = rankNames[1][rank];
  return name + frag("f_maumauoption1") + name;
}

// Moves the changed choice on until no other role has it. Entry 13 may be held more than once.
// With 1 taken and the changed entry also at 1, stepping down reaches 0, turns back to 1 and then
// climbs to 2.
void maumauDistinctRoles(int (&choice)[5], int changed, bool down) {
  if (changed < 0 || changed > 4) return;
  for (int guard = 0; guard < 14; ++guard) {
    bool clash = false;
    for (int i = 0; i < 5; ++i)
      clash = clash || (i != changed && choice[i] == choice[changed] && choice[changed] != 13);
    if (!clash) return;
    int& c = choice[changed];
    if (down) {
      --c;
      if (c < 1) down = false, c = 1;
    } else {
      ++c;
      if (c > 13) c = 1;
    }
  }
}

void maumauReadOptions() {
  TMauMauRegion& r = region();
  const TMauMauOptionsPage& page = maumauOptionsPage();
  for (int i = 0; i < 5; ++i) {
    const int c = page.roleChoice[i];
    // The wish list's last entry is the Eight; on the others it is "Keine".
    r.roleRanks[i] = (c >= 1 && c <= 12) || (i == 2 && c == 13) ? maumauTypeRank(c) : -1;
  }
  r.dealerChoice = std::clamp(page.dealer, 1, 7);
  r.packs = std::clamp(page.packs, 1, 2);
  if (page.players >= 1) {
    // The page counts from one less: entry 1 means two players and 5 means six. An entry below 1
    // keeps the present number.
    playerCount = std::clamp(page.players + 1, 2, 6);
    cg.header.savedPlayerCount = playerCount;
  }
  // Choice 1 draws the dealer and choice k names seat k - 1. With four players 5 is the last valid
  // one, so 6 falls back to the draw. The player count must be settled before this.
  if (r.dealerChoice > players() + 1) r.dealerChoice = 1;
  r.handSize = std::clamp(page.handSize, 3, 7);
  r.positiveScoring = page.positive ? 1 : 0;
  r.wildOnWild = page.wildOnWild ? 1 : 0;
  r.stackedDraws = page.stackedDraws ? 1 : 0;
  r.stackedSkips = page.stackedSkips ? 1 : 0;
  r.sortByRank = page.sortByRank ? 1 : 0;
  r.reshuffle = page.reshuffle ? 1 : 0;
  r.mauRule = page.mauRule ? 1 : 0;
  const TMatchLimits limits =
      checkedMatchLimits(maumauParseLimit(page.roundsText), maumauParseLimit(page.pointsText), page.roundsChecked);
  r.roundsLimit = limits.rounds;
  r.pointsLimit = limits.points;
}

// Fills the record with what the seat on turn may do and the answers it is offered. It returns
// false for a question it does not know.
bool maumauBuildQuestion(TQuestionBlock& q, int question) {
  const TMauMauRegion& r = region();
  const int seat = gs().akspieler;
  const bool legal = maumauLegalCount(seat) > 0;
  // "Mau" is offered to a seat about to lay its second-to-last card.
  const bool offerMau = countOf(seat) == 2 && !mauSaid(seat);
  q.playAllowed = 1;
  q.takeAllowed = 0;
  q.question = question;
  switch (question) {
    case kRoleDraw: {
      // The text names the cards to draw, so the count must have been raised before the question
      // is built.
      const std::string draw = "!" + frag("f_dialog_draw") + std::to_string(2 * r.penaltyCount) + frag("f_dialog_ziehen");
      if (offerMau) setOptions(q, {{draw, kRoleDraw}, {cap("f_saylastcard"), kMauMauSayMau}});
      else setOptions(q, {{draw, kRoleDraw}});
      return true;
    }
    case kRoleSkip:
      if (offerMau) setOptions(q, {{cap("f_dialog_aussetzen"), kRoleSkip}, {cap("f_saylastcard"), kMauMauSayMau}});
      else setOptions(q, {{cap("f_dialog_aussetzen"), kRoleSkip}});
      return true;
    case kRoleWish:
      // The suit has to be named first; no card can be laid in between.
      q.playAllowed = 0;
      setOptions(q, {{"!" + gameTypeNames[1][1], 1}, {"!" + gameTypeNames[1][2], 2}, {"!" + gameTypeNames[1][3], 3},
                     {"!" + gameTypeNames[1][4], 4}});
      return true;
    case kRoleAgain:
    case kMauMauAfterDraw: {
      const int goOn = question == kRoleAgain ? kMauMauGoOn : kMauMauAfterDraw;
      // "Mau" is offered here just when a card can follow it, as going on would leave two cards in
      // hand.
      if (offerMau && legal) setOptions(q, {{cap("f_dialog_weiter"), goOn}, {cap("f_saylastcard"), kMauMauSayMau}});
      else setOptions(q, {{cap("f_dialog_weiter"), goOn}});
      return true;
    }
    case kMauMauTurnQuestion:
      q.takeAllowed = countOf(kMauMauDeck) > 0 ? 1 : 0;
      // A pass is open just to a seat that can neither draw nor lay. The question takes its own
      // code, so the computer player answers it and does not look for a card.
      if (!q.takeAllowed && !legal) {
        setOptions(q, {{cap("f_ginrummy_pass"), kMauMauPass}});
        q.question = kMauMauPass;
      } else if (offerMau && legal) {
        setOptions(q, {{cap("f_saylastcard"), kMauMauSayMau}});
      } else {
        // There is nothing to answer: the seat lays a card or takes one from the deck.
        q.answerAllowed = 0;
        q.optionCount = 0;
      }
      return true;
    default: return false;
  }
}

// Returns true when the caller may go on. On false the caller has to return and leave its state
// alone, so that the same step comes round again once the cards have settled.
bool maumauReshuffle(int needed) {
  TGameState& g = gs();
  TMauMauRegion& r = region();
  // After a refill the next two calls are used up here, the second of them shuffling the deck. The
  // step itself goes on with a later call.
  if (g.shufflePasses > 0) {
    if (--g.shufflePasses == 0) shufflepile(pileAt(kMauMauDeck));
    return false;
  }
  const int deck = countOf(kMauMauDeck), discard = countOf(kMauMauDiscard);
  if (!r.reshuffle || deck + discard <= 2) return true;
  // Only cards under the top card can go back: with none, the deck gives what it has.
  if (deck < needed && discard > 1) {
    // The top discard stays, since it is the card to match. With an empty deck and five discards,
    // slots 1 to 4 move to deck slots 1 to 4, each starting a little after the one before.
    for (int i = 1; i < discard; ++i)
      movecard(kMauMauDiscard, i, kMauMauDeck, deck + i, true, 2, mkDeal, 0.2f * (i - 1), -1, 0);
    awaitCard(kMauMauDiscard, 1);
    g.shufflePasses = 2;
    return false;
  }
  // If the deck is still too small here, callers make do with what it holds, so they count it
  // again themselves.
  return g.cardsMoving == 0;
}

void maumauNewGame(bool newMatch) {
  TGameState& g = gs();
  TMauMauRegion& r = region();
  r.penaltyCount = 0;
  r.penaltyRole = 0;
  r.reask = 0;
  passCounter() = 0;
  turnCounter() = 0;
  g.q.question = 1;
  g.q.takeAllowed = 0;
  // The options come before the card order, the deck and the dealer, which depend on the sorting,
  // the packs and the player count read here.
  if (newMatch) maumauReadOptions();
  cg.resetTable();
  for (int p = 1; p <= kPileCount; ++p) {
    pileAt(p).count = 0;
    piletohand(pileAt(p));
  }
  maumauCardOrder();
  maumauBuildDeck();
  r.direction = 1;
  r.wishedSuit = 0;
  for (uint8_t& said : r.mauSaid) said = 0;
  setLastLaid(TCard{});
  g.shufflePasses = 0;
  if (newMatch) {
    // Seat 1 is never drawn to deal.
    const int n = players();
    // A dealer choice of 3 means seat 2. For the draw with four players, below(3) gives 0 to 2 and
    // so seats 2 to 4.
    g.startSeat = r.dealerChoice > 1 ? std::min<int>(r.dealerChoice - 1, n) : 2 + kt::gameRandom().below(n - 1);
    g.akspieler = g.startSeat;
  }
  // Within a match the deal starts from the seat on turn when the last one ended. The seat is
  // replaced if it does not exist at this table.
  if (g.akspieler < 1 || g.akspieler > players()) g.akspieler = 1;
  g.stepState = 0;
}

// Runs one step of the game per call: the first opens the deal, dealStep opens the play, and
// playStep carries it to the result.
void maumauMainStep() {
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
    case 3:
      g.akspieler = maumauNextSeat(1);
      g.phase = phPlay;
      g.coreStepCount = 0;
      g.stepState = 0;
      g.subPhase = kSubAsk;
      break;
    case phPlay:
      for (int p = 1; p <= players(); ++p) piletohand(pileAt(p));
      playStep();
      break;
    default: break;
  }
}
