// Go Fish's rules and main step.
#include <algorithm>
#include <cctype>
#include <string>

#include "core/ai.h"
#include "core/awaitcard.h"
#include "core/cardorder.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/heldcards.h"
#include "core/limittext.h"
#include "core/piles.h"
#include "core/speech.h"
#include "games/gofish/gofish.h"
#include "platform/rng.h"
#include "table/animation.h"
#include "table/cardops.h"
#include "table/movequeue.h"

namespace {

// subPhase values of the play phase.
constexpr uint8_t kSubTurn = 2, kSubAnswered = 3, kSubAsk = 4, kSubOver = 6, kSubAction = 8;
// gameOver sets this together with kSubOver, and gofishMainStep tests for both before it builds
// the result.
constexpr int32_t kGameOverState = 99;
// stepState values of the turn's actions.
constexpr int32_t kAnswer = 10, kHandOver = 11, kFish = 12, kTake = 13, kSayBook = 14, kLayBook = 15,
                  kBooks = 16, kTurnEnds = 17;
// stepMode: how the asker's turn went.
constexpr int32_t kWentFishing = 1, kGotCards = 2;

TGameState& gs() { return cg.gs; }
TGoFishRegion& region() { return gofishRegion(); }
int countOf(int p) { return pileAt(p).count; }
// The clamp keeps the count at 1 or more, so wrap does not divide by zero.
int players() { return std::clamp<int>(playerCount, 1, 6); }
// Brings any seat number back into 1..players(), below as well as above. With four seats, 5
// becomes 1, and 0 becomes (-1 + 4) % 4 + 1 = 4; the inner addition is needed because % keeps the
// sign in C++.
int wrap(int seat) { return ((seat - 1) % players() + players()) % players() + 1; }

// Tells the computer players what happened, if an AI is registered. The numbers are not always
// piles: an ask by seat 3 arrives as from 103, a "go fish" names the answering seat twice with
// kGoFishNoCardSuit, and a new game sends -1 to -1.
void notice(int from, int to, TCard card) {
  if (TAbstractCardAIImpl* ai = getCardAIByType(gkGoFish)) ai->karte_bewegt(from, to, card);
}

std::string rankName(int rank) { return coreServices().shell.rankName(rank); }

bool allHandsEmpty() {
  for (int s = 1; s <= players(); ++s)
    if (countOf(s) > 0) return false;
  return true;
}

bool noOtherCards() {
  for (int s = 1; s <= players(); ++s)
    if (s != gs().akspieler && countOf(s) > 0) return false;
  return true;
}

int holds(int seat, int rank) {
  int n = 0;
  for (int i = 1; i <= countOf(seat); ++i) n += pileCardAt(pileAt(seat), i).code.t == rank;
  return n;
}

// Cards leave a hand from any slot; the holes close when the awaited card lands.
void flyCards(int from, const THand& cards, int to) {
  // Cards land on top of the target pile in order, each starting 0.1 after the one before. Slots
  // 3, 5 and 6 flying to an empty table take places 1, 2 and 3, and the wait is set on slot 3, the
  // lowest that moved.
  int base = countOf(to), lowest = 0;
  for (int i = 1; i <= cards.anz; ++i) {
    const int slot = handAt(cards, i).nr;
    if (movecard(from, slot, to, ++base, true, 2, mkDeal, 0.1f * (i - 1), -1, 0))
      lowest = lowest == 0 ? slot : std::min(lowest, slot);
  }
  if (lowest > 0) awaitCard(from, lowest);
}

void gameOver() {
  gs().stepState = kGameOverState;
  gs().subPhase = kSubOver;
}

// Takes at most what the stock holds, and does nothing when it is empty. The wait is set on the
// lowest card drawn: 7 from a stock of 20 wait on slot 14.
void draw(int seat, int n) {
  const int top = countOf(kGoFishStock);
  n = std::min(n, top);
  if (n <= 0) return;
  gethand(seat, n, 0, 0, kGoFishStock, 0);
  awaitCard(kGoFishStock, top - n + 1);
}

// Normally one seat is dealt per call, with stepState counting the seats served. The deal begins
// beside the start seat and ends on it, so that seat also opens play: with four seats, counting up
// from 3, the order is 4, 1, 2, 3. The quick deal serves all seats at once and leaves akspieler on
// the start seat.
void dealStep() {
  TGameState& g = gs();
  const TGoFishRegion& r = region();
  const int n = players();
  if (g.quickDeal == 1) {
    awaitCard(kGoFishStock, dealAllHands(kGoFishStock, n, r.gfHandSize, g.playDirection == 2));
    g.stepState = n;
  } else {
    g.akspieler = g.playDirection == 2 ? gofishPrevSeat(1) : gofishNextSeat(1);
    ++g.stepState;
    draw(g.akspieler, r.gfHandSize);
  }
  if (g.stepState >= n) {
    g.phase = phPlay;
    g.stepState = 0;
    g.subPhase = kSubTurn;
  }
}

// Opens a turn. A seat with cards starts a fresh ask; clearing the old rank and seat here matters
// because answeredStep keeps either one between questions. A seat without cards ends the game,
// passes, or refills, depending on gfEmptyEnds and gfRefill.
void turnStep() {
  TGameState& g = gs();
  TGoFishRegion& r = region();
  if (countOf(g.akspieler) > 0) {
    g.stepState = 0;
    r.gfAskedRank = 0;
    r.gfAskedSeat = 0;
    handclear(r.gfSelection);
    g.subPhase = kSubAsk;
    return;
  }
  if (r.gfEmptyEnds || (r.gfRefill == 0 && allHandsEmpty())) {
    gameOver();
    return;
  }
  if (r.gfRefill == 0 || countOf(kGoFishStock) == 0) {
    // Passing cannot go round forever: if every hand is empty, either the test above or the
    // empty-stock check in gofishMainStep ends the game.
    g.akspieler = gofishNextSeat(1);
  } else if (r.gfRefill == 1) {
    draw(g.akspieler, 1);
    g.akspieler = gofishNextSeat(1);
  } else {
    draw(g.akspieler, r.gfHandSize);  // and keeps the turn
  }
}

// Runs once a decision is in. Rank and seat may come in either order and in separate decisions, so
// an incomplete ask goes back to kSubAsk, not kSubTurn, which would wipe the half already chosen.
void answeredStep() {
  TGameState& g = gs();
  TGoFishRegion& r = region();
  const TGetBlender& b = g.getBlender;
  const int question = g.q.question;
  if (question == kGoFishDraw || question == kGoFishDrawNothing) {
    g.stepState = kFish;
    g.subPhase = kSubAction;
    return;
  }
  if (b.kind == dkPlayCard) {
    const int seat = g.akspieler;
    if (b.res_ii >= 1 && b.res_ii <= countOf(seat)) r.gfAskedRank = pileCardAt(pileAt(seat), b.res_ii).code.t;
  } else if (b.kind == dkAnswer) {
    if (question == kGoFishAsk) {
      // The cards the player holds up in the window are the selection; a
      // selection handed in with the decision stands when none is held up.
      if (g.akspieler == 1) {
        const THand held = heldUpCards(1);
        if (held.anz > 0) g.q.bl.selhand = held;
      }
      if (g.akspieler == 1 && g.q.bl.selhand.anz > 0) {
        r.gfSelection = g.q.bl.selhand;
        const TCard first = handAt(r.gfSelection, 1);
        // The selection may no longer match the hand, so its rank counts only if the player still
        // holds such a card.
        if (holds(1, first.t) > 0) r.gfAskedRank = first.t;
      }
      r.gfAskedSeat = b.res_ii;
    } else if (question == kGoFishGoFish) {
      hideKeptBubble(r.gfAsker);  // the asker's question stood until the player answered
      notice(r.gfAskedSeat, r.gfAskedSeat, TCard{static_cast<uint8_t>(r.gfAskedRank), kGoFishNoCardSuit, 0});
      // The chance comes from the cosmetic random source, apart from the game's own, which picks
      // the start seat.
      if (kt::cosmeticRandom().unit() < 0.08) speak("Excuse", g.akspieler, 24, false);
      speak(coreServices().shell.fragment("f_say_gofish"), g.akspieler, 25, false);
      // The turn returns to the asker before the draw question is put, as both the question and
      // the fishing step act on akspieler.
      g.akspieler = r.gfAsker;
      cg.askHuman(kGoFishDraw);
      return;
    } else if (question == kGoFishHandOver || question == kGoFishHandOverMany) {
      hideKeptBubble(r.gfAsker);
      g.stepState = kHandOver;
      g.subPhase = kSubAction;
      return;
    }
  }
  if (question != kGoFishAsk) return;
  // A seat without cards, or the asker itself, cannot be asked.
  const int asked = r.gfAskedSeat;
  if (asked >= 1 && (asked > players() || asked == g.akspieler || countOf(asked) == 0)) r.gfAskedSeat = 0;
  // A seat may ask only for a rank it holds itself.
  if (r.gfAskedRank >= 1 && holds(g.akspieler, r.gfAskedRank) == 0) r.gfAskedRank = 0;
  if (r.gfAskedRank < 1 || r.gfAskedSeat < 1) {
    g.subPhase = kSubAsk;
    return;
  }
  // Asked, the player still sees who wants which rank while he answers; the
  // words go with his answer.
  speak(rankName(r.gfAskedRank), g.akspieler, 23, r.gfAskedSeat == 1);
  notice(100 + g.akspieler, r.gfAskedSeat, TCard{static_cast<uint8_t>(r.gfAskedRank), 0, 0});
  // From here akspieler is the seat that must answer; gfAsker remembers whose turn it really is.
  g.akspieler = r.gfAskedSeat;
  g.subPhase = kSubAction;
  g.stepState = kAnswer;
}

// Carries out an ask one step per call, so that cards can land in between. A held rank goes
// kAnswer, kHandOver, kTake, and a missing one goes through the draw question to kFish; both meet
// at kBooks. That loops through kSayBook and kLayBook until no book is left, then kTurnEnds
// decides who plays on.
void actionStep() {
  TGameState& g = gs();
  TGoFishRegion& r = region();
  switch (g.stepState) {
    case kAnswer:
      // The hand itself decides which answer is offered, so no seat can deny a rank it holds.
      if (holds(g.akspieler, r.gfAskedRank) > 0) {
        if (g.akspieler == 1) {
          for (int i = 1; i <= countOf(1); ++i)
            if (pileCardAt(pileAt(1), i).code.t == r.gfAskedRank) startflip(1, 1, i);
        }
        cg.askHuman(kGoFishHandOver);
      } else {
        cg.askHuman(kGoFishGoFish);
      }
      return;
    case kHandOver: {
      const int seat = g.akspieler;
      THand give{};
      for (int i = 1; i <= countOf(seat); ++i) {
        TCard c = pileCardAt(pileAt(seat), i).code;
        if (c.t != r.gfAskedRank) continue;
        // The slot is stored in nr because flyCards lifts each card by it.
        c.nr = static_cast<uint16_t>(i);
        handaddk(give, c);
      }
      g.q.bl.selhand = give;
      flyCards(seat, give, kGoFishTable);
      g.stepState = kTake;
      return;
    }
    case kTake: {
      const int n = countOf(kGoFishTable);
      if (n > 0) {
        gethand(r.gfAsker, n, 0, 0, kGoFishTable, 0);
        awaitCard(kGoFishTable, 1);
      }
      g.stepState = kBooks;
      g.stepMode = kGotCards;
      g.akspieler = r.gfAsker;
      return;
    }
    case kFish:
      draw(g.akspieler, 1);
      g.stepState = kBooks;
      g.stepMode = kWentFishing;
      return;
    case kBooks:
      r.gfBookRank = gofishFindBook();
      if (r.gfBookRank > 0) {
        // A book counts as success even after fishing: a seat that draws its fourth seven lays the
        // book and keeps the turn.
        g.stepMode = kGotCards;
        g.stepState = kSayBook;
      } else {
        g.stepState = kTurnEnds;
      }
      return;
    case kSayBook:
      speak(rankName(r.gfBookRank), g.akspieler, 1, false);
      g.stepState = kLayBook;
      return;
    case kLayBook:
      g.q.bl.selhand = r.gfBookCards;
      flyCards(g.akspieler, r.gfBookCards, gofishBookPile(g.akspieler));
      g.stepState = kBooks;
      return;
    case kTurnEnds:
      g.subPhase = kSubTurn;
      // After kGotCards akspieler stays, and the same seat asks again.
      if (g.stepMode == kWentFishing) g.akspieler = gofishNextSeat(1);
      return;
    default: return;
  }
}

bool stockAndHandsEmpty() { return countOf(kGoFishStock) == 0 && allHandsEmpty(); }

}  // namespace

// The region lies in the game state as raw bytes; the record is packed, so
// it may be laid over them as it stands.
static_assert(sizeof(TGoFishRegion) == kGoFishRegionSize && alignof(TGoFishRegion) == 1);
// Nothing is copied: writes through this reference change the game state directly.
TGoFishRegion& gofishRegion() { return *reinterpret_cast<TGoFishRegion*>(cg.gs.gofish); }

TGoFishOptionsPage& gofishOptionsPage() {
  static TGoFishOptionsPage page;
  return page;
}

int32_t gofishParseLimit(const std::string& text) { return limitBeforeBlank(text); }

// The order matters: the player count must be set before the hand size is capped, and the capped
// size before gfRefill copies it. Six hands of nine would need 54 cards, so nine becomes eight.
// page.players counts the opponents, so 2 gives three seats; below 1 the current count stays. As a
// hand has at least five cards, a full refill cannot be mistaken for gfRefill 1.
void gofishReadOptions() {
  TGoFishRegion& r = region();
  const TGoFishOptionsPage& page = gofishOptionsPage();
  const TMatchLimits limits =
      checkedMatchLimits(gofishParseLimit(page.roundsText), gofishParseLimit(page.pointsText), page.roundsChecked);
  r.gfRoundsLimit = limits.rounds;
  r.gfPointsLimit = limits.points;
  if (page.players >= 1) {
    playerCount = std::clamp(page.players + 1, 2, 6);
    cg.header.savedPlayerCount = playerCount;
  }
  // Six seats get at most eight cards each: 52 cards must serve every hand.
  r.gfHandSize = std::clamp(gofishParseLimit(page.handSizeText), 5, 9);
  if (players() >= 6) r.gfHandSize = std::min(r.gfHandSize, 8);
  r.gfPairs = page.pairs ? 1 : 0;
  r.gfSpreadDraw = page.spreadDraw ? 1 : 0;
  r.gfBookSize = r.gfPairs ? 2 : 4;
  r.gfEmptyEnds = page.emptyHand == 4 ? 1 : 0;
  r.gfRefill = page.emptyHand == 2 ? 1 : page.emptyHand == 3 ? r.gfHandSize : 0;
}

// Higher ranks get smaller order values, four apart, and k separates the suits within a rank. The
// ten's 17 puts it between nine and jack; an ace gets 36 + k and a king 40 + k.
void gofishCardOrder() {
  for (int rank = 1; rank <= 14; ++rank) {
    int d = 0;
    switch (rank) {
      case rkSeven: d = 14; break;
      case rkEight: d = 15; break;
      case rkNine: d = 16; break;
      case rkJack: d = 18; break;
      case rkQueen: d = 19; break;
      case rkKing: d = 20; break;
      case rkTen: d = 17; break;
      case rkAce: d = 21; break;
      case rkJoker: d = 22; break;
      default: d = rank; break;  // Two..Six
    }
    for (int suit = 1; suit <= 4; ++suit) {
      const int k = suit == sfClubs ? 4 : suit - 1;
      cardorder.at(suit, rank) = cardorder0.at(suit, rank) = (30 - d) * 4 + k;
    }
  }
}

int gofishNextSeat(int steps) {
  const int dir = region().gfDirection == 1 ? 1 : -1;
  return wrap(gs().akspieler + dir * steps);
}

int gofishPrevSeat(int steps) {
  const int dir = region().gfDirection == 2 ? 1 : -1;
  return wrap(gs().akspieler + dir * steps);
}

// Takes a seat, or from 14 up a pile number. Division drops an incomplete book: 9 cards are 2
// books of four.
int gofishBooks(int seat) {
  const int p = seat < 14 ? gofishBookPile(seat) : seat;
  if (p < 1 || p > kPileCount) return 0;
  return countOf(p) / (region().gfPairs ? 2 : 4);
}

// Finds the first complete rank in slot order for the seat on turn and leaves its cards in
// gfBookCards, or returns 0 with that hand cleared. Only one book is taken: with pairs and sevens
// in slots 2, 4 and 5, slots 2 and 4 go and the third seven stays.
int gofishFindBook() {
  TGoFishRegion& r = region();
  r.gfBookSize = r.gfPairs ? 2 : 4;
  handclear(r.gfBookCards);
  const int seat = gs().akspieler;
  const TSpieler& hand = pileAt(seat);
  for (int i = 1; i <= hand.count; ++i) {
    const int rank = pileCardAt(hand, i).code.t;
    if (rank == 0 || holds(seat, rank) < r.gfBookSize) continue;
    for (int j = 1; j <= hand.count && r.gfBookCards.anz < r.gfBookSize; ++j) {
      TCard c = pileCardAt(hand, j).code;
      if (c.t != rank) continue;
      c.nr = static_cast<uint16_t>(j);
      handaddk(r.gfBookCards, c);
    }
    return rank;
  }
  return 0;
}

void gofishNewGame(bool newMatch) {
  TGameState& g = gs();
  TGoFishRegion& r = region();
  if (newMatch) {
    r.gfDirection = 1;
    gofishCardOrder();
    gofishReadOptions();
  }
  cg.resetTable();
  for (int p = 1; p <= kPileCount; ++p) {
    pileAt(p).count = 0;
    piletohand(pileAt(p));
  }
  r.gfBookRank = 0;
  g.stepMode = 0;
  cg.build52Deck();
  if (newMatch) g.gamesPlayed = 0;
  g.stepState = 0;
  if (newMatch) {
    g.startSeat = g.akspieler = kt::gameRandom().between(1, players());
  } else {
    // gofishNextSeat counts from akspieler, so the old start seat must be put there first; each
    // later game then opens one seat further on.
    g.akspieler = g.startSeat;
    g.startSeat = g.akspieler = gofishNextSeat(1);
  }
  notice(-1, -1, TCard{});
}

// Advances the game by one step per call: phNotStarted leads to the deal, and the deal to play. In
// play, kSubTurn opens a turn, kSubAsk puts the question, kSubAnswered reads the decision and
// kSubAction moves the cards before returning to kSubTurn. State between calls lives in subPhase,
// stepState, stepMode and the region, so a step must set its successor before it returns.
void gofishMainStep() {
  TGameState& g = gs();
  ++g.phaseStepCount;
  ++g.coreStepCount;
  if (g.phase == phPlay) {
    for (int p = 1; p <= players(); ++p) piletohand(pileAt(p));
    piletohand(pileAt(kGoFishStock));
    piletohand(pileAt(kGoFishTable));
  }
  switch (g.phase) {
    case phNotStarted:
      g.phase = phDeal;
      g.stepState = 0;
      return;
    case phDeal:
      if (g.stepState < players()) dealStep();
      return;
    case phPlay: break;
    default: return;
  }
  // The second half lets a game already marked as over pass through; without it this branch would
  // return each time and kSubOver would not build the result.
  if (stockAndHandsEmpty() && !(g.stepState == kGameOverState && g.subPhase == kSubOver)) {
    gameOver();
    return;
  }
  switch (g.subPhase) {
    case kSubTurn: turnStep(); break;
    case kSubAsk:
      // With no cards in any other hand there is nobody to ask, so the seat goes straight to
      // drawing.
      if (noOtherCards()) {
        cg.askHuman(kGoFishDraw);
      } else {
        ++g.stepState;
        // Recorded now because akspieler moves to the asked seat while it answers.
        region().gfAsker = g.akspieler;
        cg.askHuman(kGoFishAsk);
      }
      break;
    case kSubAnswered: answeredStep(); break;
    case kSubAction:
      if (g.stepState != kGameOverState) actionStep();
      break;
    case kSubOver:
      if (g.stepState == kGameOverState) {
        cg.setPlayState(2);
        gofishBuildResult();
      }
      break;
    case 0: ++g.stepState; break;
    default: break;
  }
}
