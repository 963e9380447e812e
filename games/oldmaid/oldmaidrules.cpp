// Old Maid's rules and main step.
#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "core/ai.h"
#include "core/awaitcard.h"
#include "core/cardnames.h"
#include "core/cardorder.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/limittext.h"
#include "core/piles.h"
#include "core/speech.h"
#include "games/oldmaid/oldmaid.h"
#include "platform/rng.h"
#include "table/animation.h"
#include "table/cardops.h"
#include "table/layout.h"
#include "table/movequeue.h"

namespace {

// subPhase values of the play phase.
constexpr uint8_t kSubFirstRound = 1, kSubDraw = 2, kSubAnswered = 3, kSubPairs = 4, kSubOver = 6, kSubDrawn = 8;
// Also tested as a plain 99 in oldmaidUpdatePanel, so the two values have to stay equal.
constexpr int32_t kGameOverState = 99;

TGameState& gs() { return cg.gs; }
TOldMaidRegion& region() { return oldmaidRegion(); }
int countOf(int p) { return pileAt(p).count; }
// Never below 1, so the divisions in wrap and dealStep cannot divide by zero, and never above 6,
// so a seat number fits the seven entries of g_lastPair.
int players() { return std::clamp<int>(playerCount, 1, 6); }

// A card leaves a hand from any slot: the hole it leaves is closed when the
// awaited card of that pile lands.
bool fly(int from, int slot, int to, int toSlot, float delay) {
  return movecard(from, slot, to, toSlot, true, 2, mkDeal, delay, -1, 0);
}

// A pair laid from a hand is no draw out of another's hand: it goes straight
// to the table, without the draw's swing, which carried the left and the top
// seat's cards above the window.
bool layDown(int from, int slot, int toSlot, float delay) {
  return movecard(from, slot, kOldMaidTable, toSlot, false, 2, mkDeal, delay, -1, 0);
}

// After cards left hands from any slot, or one came in at the end, every
// hand is fanned again for its own count: the cards kept where they lay
// would stay the first slots of the old, wider fan.
void relayHands() {
  for (int p = 1; p <= players(); ++p)
    if (countOf(p) > 0) gethand(p, 0, 0, 0, p, 0);
}

// The remainder of a negative number is negative in C++, hence the second addition: with four
// players seat 0 becomes 4, and seat 5 becomes 1.
int wrap(int seat) { return ((seat - 1) % players() + players()) % players() + 1; }

// The rank of the pair each seat laid down last, shown on its plate until the
// seat's next draw or a draw from its hand (0: none). Only shown, not saved.
std::array<int, 7> g_lastPair{};

void dealStep() {
  TGameState& g = gs();
  TOldMaidRegion& r = region();
  const int n = players();
  // The cards left over go one each to the lowest seats: 49 cards for three seats give 17, 16 and
  // 16, and 53 for six give 9 to seats 1 to 5 and 8 to seat 6.
  auto share = [&](int seat) { return r.omDeckSize / n + (r.omDeckSize % n >= seat ? 1 : 0); };
  const bool reverse = g.playDirection == 2;
  if (g.quickDeal == 1) {
    int offset = 0;
    for (int i = 1; i <= n; ++i) {
      const int seat = reverse ? n + 1 - i : i;
      gethand(seat, share(seat), offset, 0.25f * (i - 1), kOldMaidDeck, 0);
      // Since all hands are taken from the deck in one step, each seat has to skip the cards
      // already promised to the seats before it.
      offset += share(seat);
    }
    awaitCard(kOldMaidDeck, 1);
    g.stepState = n;
  } else {
    // The turn moves on before the cards are dealt, so the start seat is served last. After n
    // steps the turn has gone round once and is back at the start seat, which then opens the first
    // round.
    g.akspieler = reverse ? oldmaidPrevSeat(1) : oldmaidNextSeat(1);
    ++g.stepState;
    const int cards = share(g.akspieler);
    const int top = countOf(kOldMaidDeck);
    gethand(g.akspieler, cards, 0, 0, kOldMaidDeck, 0);
    // Waits for the lowest slot of this share: with 49 cards in the deck and 17 to deal, that is
    // slot 33.
    awaitCard(kOldMaidDeck, top - cards + 1);
  }
  if (g.stepState >= n) {
    g.phase = phPlay;
    g.subPhase = kSubFirstRound;
    g.stepState = 0;
    g.stepMode = 0;
  }
}

void markPair() {
  // Only the human's pair is marked. The nr of each card is the hand slot that oldmaidFindPair
  // stored there, not a number of the card itself.
  if (gs().akspieler != 1) return;
  const THand& pair = region().omPairSelection;
  for (int i = 1; i <= pair.anz; ++i) startflip(0, 1, handAt(pair, i).nr);
}

void gameOver() {
  TGameState& g = gs();
  // pairsStep is not entered again after this: the next main step sees kSubOver and builds the
  // result.
  g.stepState = kGameOverState;
  g.subPhase = kSubOver;
  const int seat = g.akspieler;
  if (seat > 1) {
    TPlacement open{};
    getseatpos(0, seat, open);
    startslide(open, seat, 200.0f);
  }
}

// Lays down pairs for the seat on turn, one stage per call. State 0 searches and asks, 11 waits
// for the answer, 1 speaks the rank, 2 lays the pair on the table and 3 carries it to the seat's
// pair pile. State 3 leads back to 0 with the same seat, so several pairs go down one after
// another. stepMode counts the seats that are finished.
void pairsStep() {
  TGameState& g = gs();
  TOldMaidRegion& r = region();
  const int n = players();
  const int seat = g.akspieler;
  switch (g.stepState) {
    case 0:
      // Ends the first round once every seat has had its search; omFirstRound tells the rounds
      // apart, because an answer changes subPhase from kSubFirstRound to kSubPairs.
      if (g.stepMode >= n) {
        r.omFirstRound = 0;
        g.subPhase = kSubDraw;
        return;
      }
      if (const int rank = oldmaidFindPair(); rank > 0) {
        r.omPairRank = rank;
        markPair();
        cg.askHuman(kOldMaidPairQuestion);
        // No case handles 11, so further steps do nothing until answeredStep sets the state to 1.
        g.stepState = 11;
        return;
      }
      ++g.stepMode;
      // The turn passes to the next seat still holding cards. A seat that has just laid down a
      // pair outside the first round and still has cards keeps it, and so draws again.
      if (!r.omKeepTurn) {
        for (int i = 0; i < n; ++i) {
          g.akspieler = oldmaidNextSeat(1);
          if (countOf(g.akspieler) > 0) break;
        }
      }
      r.omKeepTurn = 0;
      // This comes after the turn has moved, so a single remaining card is found with the seat on
      // turn. With more cards left the function returns 0, which matches no seat.
      if (oldmaidCardsLeftTo() == g.akspieler) {
        gameOver();
        return;
      }
      g.subPhase = r.omFirstRound ? kSubPairs : kSubDraw;
      return;
    case 1:
      speak(coreServices().shell.rankName(r.omPairRank), seat, 1, false);
      if (seat >= 1 && seat <= 6) g_lastPair[size_t(seat)] = r.omPairRank;
      g.stepState = 2;
      return;
    case 2: {
      // The pair is laid onto the table pile first.
      g.q.bl.selhand = r.omPairSelection;
      const THand pair = r.omPairSelection;
      int base = countOf(kOldMaidTable), lowest = 0;
      for (int i = 1; i <= pair.anz; ++i) {
        const int slot = handAt(pair, i).nr;
        if (layDown(seat, slot, ++base, 0.1f * (i - 1))) lowest = lowest == 0 ? slot : std::min(lowest, slot);
      }
      // The cards leave from slots such as 3 and 9; the lower one, 3, is awaited. If no card could
      // be moved there is nothing to wait for.
      if (lowest > 0) awaitCard(seat, lowest);
      g.stepState = 3;
      return;
    }
    case 3: {
      relayHands();
      const int target = oldmaidPairPile(seat);
      const int base = countOf(target);
      const int cards = countOf(kOldMaidTable);
      // The pile is taken from the top: of two cards slot 2 leaves at once and slot 1 after 0.3,
      // so slot 1 is the last and the one to await.
      for (int k = cards, i = 1; k >= 1; --k, ++i) fly(kOldMaidTable, k, target, base + i, 0.3f * (i - 1));
      if (cards > 0) awaitCard(kOldMaidTable, 1);
      if (!r.omFirstRound) r.omKeepTurn = countOf(seat) > 0 ? 1 : 0;
      g.stepState = 0;
      return;
    }
    default: return;
  }
}

bool validSource(int source, int slot) {
  return source >= 1 && source <= players() && source != gs().akspieler && slot >= 1 && slot <= countOf(source);
}

void answeredStep() {
  TGameState& g = gs();
  TOldMaidRegion& r = region();
  const TGetBlender& b = g.getBlender;
  if (b.kind == dkPlayCard) {
    // When the source is fixed, only the slot of the click is used and its pile is ignored. The
    // slot is then checked against the hand really drawn from.
    const int source = r.omChooseSource ? b.res_i : oldmaidDrawFrom();
    if (!validSource(source, b.res_ii)) {
      g.subPhase = kSubDraw;  // asked again
      return;
    }
    const int seat = g.akspieler;
    if (seat >= 1 && seat <= 6) g_lastPair[size_t(seat)] = 0;
    g_lastPair[size_t(source)] = 0;
    // The drawn card goes behind the last card of the hand, which is why the kSubDrawn step waits
    // for the last slot.
    fly(source, b.res_ii, seat, countOf(seat) + 1, 0);
    awaitCard(source, b.res_ii);
    g.stepState = 2;
    g.subPhase = kSubDrawn;
  } else if (b.kind == dkAnswer) {
    g.stepState = 1;
    g.subPhase = kSubPairs;
  }
}

}  // namespace

// The region lies in the game state as raw bytes; the record is packed, so
// it may be laid over them as it stands.
static_assert(sizeof(TOldMaidRegion) == kOldMaidRegionSize && alignof(TOldMaidRegion) == 1);
TOldMaidRegion& oldmaidRegion() { return *reinterpret_cast<TOldMaidRegion*>(cg.gs.oldmaid); }

TOldMaidOptionsPage& oldmaidOptionsPage() {
  static TOldMaidOptionsPage page;
  return page;
}

int32_t oldmaidParseLimit(const std::string& text) { return limitBeforeBlank(text); }

void oldmaidReadOptions() {
  TOldMaidRegion& r = region();
  const TOldMaidOptionsPage& page = oldmaidOptionsPage();
  const TMatchLimits limits =
      checkedMatchLimits(oldmaidParseLimit(page.roundsText), oldmaidParseLimit(page.pointsText), page.roundsChecked);
  r.omRoundsLimit = limits.rounds;
  r.omPointsLimit = limits.points;
  if (page.players >= 1) {
    // The page counts opponents, so the human is added: 2 means three seats. The result is kept
    // between 2 and 6.
    playerCount = std::clamp(page.players + 1, 2, 6);
    cg.header.savedPlayerCount = playerCount;
  }
  r.omColourPairs = page.colourPairs ? 1 : 0;
  r.omOldMaidCard = page.oldMaidCard == 2 ? 2 : 1;
  r.omChooseSource = page.drawFrom == 2 ? 1 : 0;
}

void oldmaidCardOrder() {
  // The steps of 100 keep the suits apart, as ranks end at 14: suit 1 takes 401 to 414 and suit 4
  // takes 101 to 114.
  for (int suit = 1; suit <= 4; ++suit)
    for (int rank = 1; rank <= 14; ++rank) cardorder.at(suit, rank) = 500 - 100 * suit + rank;
}

int oldmaidLastPair(int seat) { return seat >= 1 && seat <= 6 ? g_lastPair[size_t(seat)] : 0; }

int oldmaidNextSeat(int steps) {
  const int dir = region().omDirection == 1 ? 1 : -1;
  return wrap(gs().akspieler + dir * steps);
}

int oldmaidPrevSeat(int steps) {
  const int dir = region().omDirection == 2 ? 1 : -1;
  return wrap(gs().akspieler + dir * steps);
}

// Walks back from the seat on turn and skips empty hands, never reaching that seat itself. If all
// others are empty it still names the previous seat, and validSource then turns the draw down
// because no slot fits.
int oldmaidDrawFrom() {
  for (int step = 1; step < players(); ++step) {
    const int seat = oldmaidPrevSeat(step);
    if (countOf(seat) > 0) return seat;
  }
  return oldmaidPrevSeat(1);
}

// Returns the rank of the first pair in hand order, or 0, and leaves its two cards in
// omPairSelection. The selection is cleared at the start of each call, so a search without success
// also drops the former pair.
int oldmaidFindPair() {
  TOldMaidRegion& r = region();
  const TSpieler& hand = pileAt(gs().akspieler);
  handclear(r.omPairSelection);
  auto colourOf = [](int suit) { return suit <= 2 ? 1 : 2; };
  for (int i = 1; i <= hand.count; ++i) {
    const TCard first = pileCardAt(hand, i).code;
    // Empty entries and the joker never form a pair.
    if (first.t == 0 || first.t == rkJoker) continue;
    int picked[2] = {}, n = 0;
    if (r.omColourPairs) {
      // A pair is two black or two red cards: the black pair first.
      for (int colour = 1; colour <= 2 && n < 2; ++colour) {
        // Starts again for each colour, so that one black and one red card are not taken together:
        // with one black and two red sevens the black pass ends at 1 and the red pass finds both.
        n = 0;
        for (int j = 1; j <= hand.count && n < 2; ++j) {
          const TCard c = pileCardAt(hand, j).code;
          if (c.t == first.t && colourOf(c.f) == colour) picked[n++] = j;
        }
      }
    } else {
      for (int j = 1; j <= hand.count && n < 2; ++j)
        if (pileCardAt(hand, j).code.t == first.t) picked[n++] = j;
    }
    if (n < 2) continue;
    for (int k : picked) {
      TCard c = pileCardAt(hand, k).code;
      // The slot replaces the card's own number in the copy; markPair and pairsStep rely on it to
      // find the card in the hand.
      c.nr = static_cast<uint16_t>(k);
      handaddk(r.omPairSelection, c);
    }
    return first.t;
  }
  return 0;
}

int oldmaidCardsLeftTo() {
  int total = 0, holder = 0;
  for (int seat = 1; seat <= players(); ++seat) {
    total += countOf(seat);
    if (countOf(seat) > 0) holder = seat;
  }
  return total == 1 ? holder : 0;
}

bool oldmaidOthersEmpty() {
  for (int seat = 1; seat <= players(); ++seat)
    if (seat != gs().akspieler && countOf(seat) > 0) return false;
  return true;
}

// Nothing for an empty hand and -1 for the seat left with the last card.
int oldmaidPenalty(int seat) { return -countOf(seat); }

void oldmaidNewGame(bool newMatch) {
  TGameState& g = gs();
  TOldMaidRegion& r = region();
  if (newMatch) {
    r.omDirection = 1;
    oldmaidCardOrder();
    // May change playerCount, so it has to run before the start seat is drawn from the number of
    // players.
    oldmaidReadOptions();
  }
  cg.resetTable();
  g_lastPair.fill(0);
  for (int p = 1; p <= kPileCount; ++p) {
    pileAt(p).count = 0;
    piletohand(pileAt(p));
  }
  g.stepMode = 0;
  r.omPairRank = 0;
  handclear(r.omPairSelection);
  r.omKeepTurn = 0;
  cg.build52Deck();
  if (newMatch) g.gamesPlayed = 0;
  g.stepState = 0;
  r.omFirstRound = 1;
  TSpieler& deck = pileAt(kOldMaidDeck);
  // The cards are removed or added in the hand list, so the pile is copied there first and written
  // back before it is shuffled.
  piletohand(deck);
  if (r.omOldMaidCard == 1) {
    for (int suit : {sfClubs, sfHearts, sfDiamonds}) handdelk(deck.hand, makecard(rkQueen, suit));
    // 52 less three queens; 24 pairs use 48 cards and one queen is left over. With the joker 26
    // pairs leave it as the 53rd card.
    r.omDeckSize = 49;
  } else {
    handaddk(deck.hand, makecard(rkJoker, sfClubs));
    r.omDeckSize = 53;
  }
  handtopile(deck);
  shufflepile(deck);
  if (newMatch) {
    g.startSeat = g.akspieler = kt::gameRandom().between(1, players());
  } else {
    // oldmaidNextSeat counts from the seat on turn, which is still the last game's loser; it is
    // set to the old start seat first so that the start moves on by one.
    g.akspieler = g.startSeat;
    g.startSeat = g.akspieler = oldmaidNextSeat(1);
  }
}

void oldmaidMainStep() {
  TGameState& g = gs();
  ++g.phaseStepCount;
  ++g.coreStepCount;
  if (g.phase == phPlay) {
    for (int p = 1; p <= players(); ++p) piletohand(pileAt(p));
    piletohand(pileAt(kOldMaidDeck));
    piletohand(pileAt(kOldMaidTable));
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
  switch (g.subPhase) {
    case kSubFirstRound:
    case kSubPairs: pairsStep(); break;
    case kSubDraw:
      // With nobody to draw from, the question would have no valid answer; the pair step is
      // entered instead, and it ends the game when a single card is left.
      if (oldmaidOthersEmpty()) {
        g.subPhase = kSubPairs;
        g.stepState = 0;
        g.stepMode = players() - 1;
      } else {
        cg.askHuman(kOldMaidDrawQuestion);
      }
      break;
    case kSubAnswered: answeredStep(); break;
    case kSubDrawn:
      if (g.stepState == 2) {
        // The hands close up before the turn goes on: a question asked while
        // they still slide would leave them sliding under it.
        relayHands();
        if (countOf(g.akspieler) > 0) awaitCard(g.akspieler, countOf(g.akspieler));
        g.subPhase = kSubPairs;
        g.stepState = 0;
        // One below the seat count, so that pairsStep still searches the hand that has just drawn.
        // With the full count it would go straight on to the next draw and pass over a completed
        // pair.
        g.stepMode = players() - 1;
      }
      break;
    case kSubOver:
      cg.setPlayState(2);
      oldmaidBuildResult();
      break;
    default: break;
  }
}
