// War's rules and main step.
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
#include "core/sound.h"
#include "core/speech.h"
#include "games/war/war.h"
#include "platform/rng.h"
#include "table/cardops.h"
#include "table/movequeue.h"

namespace {

// subPhase values of the play phase.
constexpr uint8_t kSubTurn = 1, kSubAnswered = 3, kSubAsk = 4, kSubWar = 5, kSubCollected = 6, kSubShow = 7,
                  kSubCompare = 8;
// A stepState far outside the ordinary steps. Together with kSubCollected it tells the main step
// to end the game on its next call.
constexpr int32_t kGameOverState = 99;
constexpr int kShuffleSteps = 3;

TGameState& gs() { return cg.gs; }
TSpieler& pile(int n) { return pileAt(n); }
int countOf(int n) { return pileAt(n).count; }
// Cards on the war pile do not count: they are already played and cannot be turned again.
int cardsLeft(int seat) { return countOf(seat) + countOf(warWonPile(seat)); }

// Slots start at 1, so the count is also the top slot. The pile must not be empty.
TCard topCard(int p) { return pileCardAt(pile(p), countOf(p)).code; }

// Makes sure the seat's hand holds at least `needed` cards: an empty hand
// takes the won pile back and is shown being shuffled before it is played.
bool warDeal(int seat, int needed) {
  // The result is true only when the seat may play. On false the caller returns without changing
  // its own state, so the main step comes back here until the hand is ready. A refill takes one
  // call, the shuffle three more, and the fifth gives true.
  TWarRegion& r = warRegion();
  const int hand = seat, won = warWonPile(seat);
  if (countOf(hand) < needed) {
    const int n = countOf(won);
    if (n == 0) return false;
    const int base = countOf(hand);
    // The won pile moves top card first: with 6 won cards, slot 6 goes to base + 1 and slot 1 to
    // base + 6. Slot 1 is therefore the one to wait for.
    for (int i = 1; i <= n; ++i)
      movecard(won, n + 1 - i, hand, base + i, true, 3, mkKind16, 0.002f * i, 0, 0);
    awaitCard(won, 1);
    shuffleCountdownOf(r, seat) = kShuffleSteps;
    return false;
  }
  int32_t& countdown = shuffleCountdownOf(r, seat);
  if (countdown > 0) {
    const float rnd = static_cast<float>(kt::gameRandom().unit());
    // Drawn once per call, so all cards of the hand start their shuffling move at the same
    // progress.
    const float start = countdown == 1 ? 0.2f * rnd + 1.47f : 0.2f * rnd - 0.1f;
    const int n = countOf(hand);
    for (int i = 1; i <= n; ++i) {
      if (movecard(hand, i, hand, i, false, 5, mkPlain, 0, 0, 0)) pileCardAt(pile(hand), i).anim.progress = start;
    }
    if (n > 0) awaitCard(hand, n);
    // The order really changes only here, at the end of the last shown step. The call still
    // returns false, so no card is played before the next one.
    if (--countdown == 0) shufflepile(pile(hand));
    return false;
  }
  return true;
}

// A remark of the computer seat about a war, at most one every other round.
void warComment(int code, int importance) {
  TGameState& g = gs();
  // A last round of 0 means no remark yet. After a remark in round 4, round 5 stays silent and
  // round 6 may speak again.
  if (g.warRoundCounter - g.warLastCommentRound <= 1 && g.warLastCommentRound != 0) return;
  if (comment(2, 5, code, 0, importance)) g.warLastCommentRound = g.warRoundCounter;
}

void dealStep() {
  TGameState& g = gs();
  const int size = warDeckSize();
  // An odd card would go to seat 1. The decks of 52 and 54 give 26 and 27 cards each.
  auto share = [size](int seat) { return size / 2 + (size % 2 >= seat ? 1 : 0); };
  const bool reverse = g.playDirection == 2;
  if (g.quickDeal == 1) {
    int offset = 0;
    for (int i = 1; i <= 2; ++i) {
      const int seat = reverse ? 3 - i : i;
      gethand(seat, share(seat), offset, 0.25f * (i - 1), kWarDeck, 0);
      offset += share(seat);
    }
    awaitCard(kWarDeck, 1);
    g.stepState = 2;
  } else {
    g.akspieler = reverse ? warPrevSeat(1) : warNextSeat(1);
    ++g.stepState;
    const int n = share(g.akspieler);
    // The count is read before the hand is taken. Of 52 cards the first seat gets 26, so slot 52 -
    // 26 + 1 = 27 is the lowest one taken and the one to wait for.
    const int top = countOf(kWarDeck);
    gethand(g.akspieler, n, 0, 0, kWarDeck, 0);
    awaitCard(kWarDeck, top - n + 1);
  }
  if (g.stepState >= 2) {
    g.phase = phPlay;
    g.stepState = 0;
    g.subPhase = kSubAsk;
    g.akspieler = 1;
  }
}

// One seat turns its top card face up onto its war pile.
void turnStep() {
  TGameState& g = gs();
  const int seat = g.akspieler;
  // A seat with no card left turns nothing. Setting stepState to 2 makes compareStep decide at
  // once with what lies on the war piles.
  if (cardsLeft(seat) == 0) {
    g.subPhase = kSubCompare;
    g.stepState = 2;
    return;
  }
  if (!warDeal(seat, 1)) return;
  const int war = warWarPile(seat);
  const int slot = countOf(war) + 1;
  // Slots 1, 5, 9 and so on are face up by themselves. After a short war the turned card may land
  // on slot 3, so the slot is passed in to get its face-up flag before the move.
  warLayoutTable(war, slot);
  movecard(seat, countOf(seat), war, slot, true, 2, mkReveal, 0, 0, 0);
  awaitCard(seat, countOf(seat));
  ++g.stepState;
  g.subPhase = kSubCompare;
}

void compareStep() {
  TGameState& g = gs();
  TWarRegion& r = warRegion();
  if (g.stepState == 2) {
    // Must be set before warIsWar, which compares both war piles with this winner's pile.
    r.roundWinner = warRoundWinner();
    speak("", 0, 0, false);
    if (warIsWar()) {
      coreServices().shell.playEffect(32);
      // One card is the first tie, five a tie after a full war, nine a tie after two; the
      // importance rises from 40 to 90 to 95.
      const int held = countOf(warWarPile(1));
      warComment(41, held > 5 ? 95 : held >= 2 ? 90 : 40);
      g.subPhase = kSubWar;
      g.stepState = 0;
    } else {
      // The winner says so on his plate while the turned cards rest: a round
      // for the bubble's time, a fought war until its cards are collected.
      const bool fought = countOf(warWarPile(1)) > 1;
      speak(warRoundPlate(fought), r.roundWinner, 0, fought);
      if (fought)
        warComment(r.roundWinner == 2 ? 39 : 40, 3 * (countOf(warWarPile(1)) + countOf(warWarPile(2))) + 40);
      g.subPhase = kSubShow;
      g.stepState = 1;
    }
    return;
  }
  // Reached after the first of two turned cards, and again after a collected haul with stepState
  // 0. Both times the turn simply passes to the other seat.
  g.akspieler = warNextSeat(1);
  g.subPhase = kSubAsk;
}

// Each seat puts up to three cards face down; the next turned card decides.
void warStep() {
  TGameState& g = gs();
  if (g.stepState >= 2) {
    g.stepState = 0;
    g.subPhase = kSubAsk;
    return;
  }
  const int seat = g.akspieler;
  // Three cards go down and one must stay to be turned, hence four. A seat with fewer needs only
  // what it has: with two left, one goes down and one is kept by i < n.
  if (!warDeal(seat, std::min(4, cardsLeft(seat)))) return;
  warLayoutTable(0, 0);
  const int war = warWarPile(seat);
  const int n = countOf(seat), base = countOf(war);
  int last = 0;
  for (int i = 1; i <= 3 && i < n; ++i) {
    movecard(seat, n + 1 - i, war, base + i, true, 2, mkReveal, 0.2f * i, 0, 0);
    last = n + 1 - i;
  }
  if (last > 0) awaitCard(seat, last);
  ++g.stepState;
  g.akspieler = warNextSeat(1);
  if (g.stepState >= 2) {
    g.stepState = 0;
    g.subPhase = kSubAsk;
  }
}

void showStep() {
  TGameState& g = gs();
  TWarRegion& r = warRegion();
  const bool fought = countOf(warWarPile(1)) > 1 || countOf(warWarPile(2)) > 1;
  if (g.stepState == 1) {
    if (fought) {
      int lastPile = 0, lastSlot = 0;
      for (int seat = 1; seat <= 2; ++seat) {
        const int war = warWarPile(seat);
        for (int j = 1; j <= countOf(war); ++j) {
          // The cards move in place. The flags still tell face-up from face-down cards here,
          // because stepState is 1; once it is 2, warCardFaceUp reports every card as open.
          const TMoveKind kind = warCardFaceUp(war, j) ? mkParabola : mkHop;
          if (movecard(war, j, war, j, true, 6, kind, 0, 0, 0)) lastPile = war, lastSlot = j;
        }
      }
      if (lastPile) awaitCard(lastPile, lastSlot);
    }
    g.stepState = 2;
  } else if (g.stepState == 2) {
    if (fought) {
      // The confirm question is asked of seat 1, so the seat on turn is kept aside and put back by
      // the main step when the answer arrives.
      r.savedSeat = g.akspieler;
      g.akspieler = 1;
      cg.askHuman(kWarConfirmQuestion);
    } else {
      g.stepState = 3;
    }
  } else {
    // Collecting: both war piles, bottom first, onto the winner's won pile.
    for (int seat = 1; seat <= 2; ++seat) hideKeptBubble(seat);
    ++g.warRoundCounter;
    g.stepState = 0;
    // Has to be worked out before the moves below, since it reads the top cards of the war piles.
    r.roundWinner = warRoundWinner();
    const int target = warWonPile(r.roundWinner);
    int n = 0, lastPile = 0, lastSlot = 0;
    const int base = countOf(target);
    for (int seat = 1; seat <= 2; ++seat) {
      const int war = warWarPile(seat);
      for (int j = 1; j <= countOf(war); ++j) {
        // Runs on across both piles, so seat 2's cards land behind seat 1's. With 10 cards won and
        // 5 in each war pile, they take slots 11 to 15 and 16 to 20.
        ++n;
        if (movecard(war, j, target, base + n, true, 2, mkKind16, 0, 0, 0)) lastPile = war, lastSlot = j;
      }
    }
    r.warLastHaul = n;
    if (lastPile) awaitCard(lastPile, lastSlot);
    g.subPhase = kSubCollected;
  }
}

// A collected haul of more than one card from each seat was a won war: one,
// or as many as were fought in a row.
void countHaul() {
  TWarRegion& r = warRegion();
  if (r.warLastHaul > 2) {
    // One full war hauls 10 cards: 12 / 4 / 2 = 1. Two in a row haul 18, giving 2, and three haul
    // 26, giving 3. A short war of 4 cards gives 0 and is raised to 1.
    const int32_t o = (r.warLastHaul + 2) / 4 / 2;
    warsOf(r, r.roundWinner) += o < 2 ? 1 : o;
  }
}

void collectedStep() {
  // Seat 1 is made ready first, seat 2 only after it. The haul is counted once, because the sub
  // phase moves on in the same call.
  if (!(warDeal(1, 1) && warDeal(2, 1))) return;
  countHaul();
  gs().subPhase = kSubCompare;
}

void refreshPiles() {
  for (int p = 1; p <= 16; ++p) piletohand(pile(p));
}

}  // namespace

// The region lies in the game state as raw bytes; the record is packed, so
// it may be laid over them as it stands.
static_assert(sizeof(TWarRegion) == kWarRegionSize && alignof(TWarRegion) == 1);
TWarRegion& warRegion() { return *reinterpret_cast<TWarRegion*>(cg.gs.war); }

TWarOptionsPage& warOptionsPage() {
  static TWarOptionsPage page;
  return page;
}

int warDeckSize() { return warRegion().warJokers ? 54 : 52; }

int32_t warParseLimit(const std::string& text) { return limitBeforeLastBlank(text); }

void warReadOptions() {
  TWarRegion& r = warRegion();
  const TWarOptionsPage& page = warOptionsPage();
  const TMatchLimits limits =
      checkedMatchLimits(warParseLimit(page.roundsText), warParseLimit(page.pointsText), page.roundsChecked);
  r.roundsLimit = limits.rounds;
  r.pointsLimit = limits.points;
  playerCount = 2;
  cg.header.savedPlayerCount = 2;
  r.warJokers = page.jokers ? 1 : 0;
  // The highest ticked number wins. With none ticked the limit is 0, and only running out of cards
  // ends a game.
  r.warsLimit = page.win9 ? 9 : page.win6 ? 6 : page.win3 ? 3 : 0;
}

void warCardOrder() {
  // Two..Six, Seven, Eight, Nine, Ten, Jack, Queen, King, Ace, Joker.
  static const uint8_t ranks[] = {rkTwo, rkThree, rkFour, rkFive, rkSix, rkSeven, rkEight,
                                  rkNine, rkTen, rkJack, rkQueen, rkKing, rkAce, rkJoker};
  // Each suit gets the same values, from 9 for Two to 21 for Ace and 22 for Joker, so the suit
  // makes no difference.
  for (int suit = 1; suit <= 4; ++suit)
    for (int i = 0; i < 14; ++i) cardorder.at(suit, ranks[i]) = 9 + i;
}

int warNextSeat(int steps) {
  const int dir = warRegion().warDirection == 1 ? 1 : -1;
  // The second modulo is for negative values: from seat 1 backwards, -1 % 2 is -1 in C++, and
  // adding 2 brings it to 1, which is seat 2.
  return ((gs().akspieler - 1 + dir * steps) % 2 + 2) % 2 + 1;
}

int warPrevSeat(int steps) {
  const int dir = warRegion().warDirection == 1 ? -1 : 1;
  return ((gs().akspieler - 1 + dir * steps) % 2 + 2) % 2 + 1;
}

void warNewGame(bool newMatch) {
  TGameState& g = gs();
  TWarRegion& r = warRegion();
  for (auto& row : r.warFaceUp) std::fill(std::begin(row), std::end(row), uint8_t{1});
  if (newMatch) {
    g.warRoundCounter = 0;
    g.warLastCommentRound = 0;
    r.warDirection = 1;
    warCardOrder();
    warReadOptions();
  }
  cg.resetTable();
  for (int p = 1; p <= kPileCount; ++p) {
    pile(p).count = 0;
    piletohand(pile(p));
  }
  std::fill(std::begin(r.wars), std::end(r.wars), 0);
  std::fill(std::begin(r.shuffleCountdown), std::end(r.shuffleCountdown), 0);
  r.roundWinner = 0;
  r.savedSeat = 0;
  r.warLastHaul = 0;
  cg.build52Deck();
  if (r.warJokers) {
    TSpieler& deck = pile(kWarDeck);
    piletohand(deck);
    handaddk(deck.hand, makecard(rkJoker, sfClubs));
    handaddk(deck.hand, makecard(rkJoker, sfSpades));
    handtopile(deck);
    shufflepile(deck);
  }
  if (newMatch) g.gamesPlayed = 0;
  g.stepState = 0;
  if (newMatch) {
    g.startSeat = g.akspieler = kt::gameRandom().between(1, 2);
  } else {
    // warNextSeat counts from akspieler, so the last start seat is loaded first; the start then
    // alternates from game to game.
    g.akspieler = g.startSeat;
    g.startSeat = g.akspieler = warNextSeat(1);
  }
}

void warSetupView() {
  for (int p = 1; p <= kPileCount; ++p) pile(-p).homePlacement = pile(p).homePlacement;
  warCardOrder();
}

int warRoundWinner() {
  refreshPiles();
  const int a = warWarPile(1), b = warWarPile(2);
  // An empty war pile loses to a filled one, and two empty ones give seat 1. These checks also
  // keep topCard away from an empty pile.
  if (countOf(a) == 0) return countOf(b) > 0 ? 2 : 1;
  if (countOf(b) == 0) return 1;
  const TCard ca = topCard(a), cb = topCard(b);
  if (mehrwertn(cb, ca)) return 2;
  if (mehrwertn(ca, cb)) return 1;
  // Equal ranks: the fuller hand wins the tie (the won pile does not count).
  return countOf(2) > countOf(1) ? 2 : 1;
}

bool warCardsEqual(int pileA, int pileB) {
  if (countOf(pileA) == 0 || countOf(pileB) == 0) return false;
  const TCard a = topCard(pileA), b = topCard(pileB);
  // warIsWar also compares the winner's pile with itself. This test keeps that from being a tie,
  // while a joker has already counted as one above.
  if (warRegion().warJokers && (a.t == rkJoker || b.t == rkJoker)) return true;
  return pileA != pileB && a.t == b.t;
}

bool warIsWar() {
  if (countOf(warWarPile(1)) == 0) return false;
  const int winnerPile = warWarPile(warRegion().roundWinner);
  bool tied = false;
  for (int seat = 1; seat <= 2; ++seat) {
    if (!warCardsEqual(warWarPile(seat), winnerPile)) continue;
    // A tied seat with nothing left cannot fight, so there is no war and the round goes to
    // roundWinner.
    if (cardsLeft(seat) == 0) return false;
    tied = true;
  }
  return tied;
}

int warGameOverSeat() {
  const TWarRegion& r = warRegion();
  int over = 0;
  for (int seat = 1; seat <= 2; ++seat) {
    // A seat is out only when its war pile is empty too, so its last turned card is still compared
    // and collected first. The negative number marks running out, a positive one the wars limit.
    if (cardsLeft(seat) == 0 && countOf(warWarPile(seat)) == 0) over = -seat;
    if (r.warsLimit > 0 && warsOf(r, seat) >= r.warsLimit) over = seat;
  }
  return over;
}

void warMainStep() {
  TGameState& g = gs();
  ++g.phaseStepCount;
  ++g.coreStepCount;
  refreshPiles();
  switch (g.phase) {
    case phNotStarted:
      g.phase = phDeal;
      g.stepState = 0;
      break;
    case phDeal:
      if (g.stepState < 2) dealStep();
      break;
    case phPlay: {
      // Checked before any sub phase runs, so no further card is asked for. The first part of the
      // condition lets the closing call through; otherwise this branch would repeat and the game
      // would never end.
      if (!(g.subPhase == kSubCollected && g.stepState == kGameOverState) && warGameOverSeat() != 0) {
        // The war that took a seat's last cards still counts for its winner.
        if (g.subPhase == kSubCollected) countHaul();
        g.subPhase = kSubCollected;
        g.stepState = kGameOverState;
        break;
      }
      switch (g.subPhase) {
        case kSubAsk: cg.askHuman(kWarTurnQuestion); break;
        case kSubAnswered:
          // The question still held in g.q tells which answer came in: a confirmed war goes on to
          // the collecting step, the other one turns a card.
          if (g.q.question == kWarConfirmQuestion) {
            g.akspieler = warRegion().savedSeat;
            g.subPhase = kSubShow;
            g.stepState = 3;
          } else {
            g.subPhase = kSubTurn;
          }
          break;
        case kSubTurn: turnStep(); break;
        case kSubCompare: compareStep(); break;
        case kSubWar: warStep(); break;
        case kSubShow: showStep(); break;
        case kSubCollected:
          if (g.stepState == kGameOverState) {
            cg.setPlayState(2);
            warBuildResult();
          } else {
            collectedStep();
          }
          break;
        default: break;
      }
      break;
    }
    default: break;
  }
  // Writes back what refreshPiles read at the start. The cases above leave with break, not return,
  // so that this runs after each step.
  for (int p = 1; p <= 16; ++p) handtopile(pile(p));
}
