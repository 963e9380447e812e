// Hearts' card values, legal cards, scoring and main step.
#include <algorithm>
#include <cctype>
#include <string>

#include "core/awaitcard.h"
#include "core/cardorder.h"
#include "core/cardrefusal.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/heldcards.h"
#include "core/limittext.h"
#include "core/piles.h"
#include "core/resulttexts.h"
#include "core/speech.h"
#include "games/hearts/hearts.h"
#include "platform/text.h"
#include "table/cardops.h"
#include "table/movequeue.h"

namespace {

// subPhase values of the play phase.
constexpr uint8_t kSubPassing = 0, kSubAnswered = 3, kSubTurn = 4, kSubCollect = 5, kSubTrickDone = 6, kSubHandDone = 7,
                  kSubLanded = 8;
// Step state that marks the hand as over. The landed and trick-done sub-phases branch on it, and
// the open hands and the seat marker of the panel depend on it too.
constexpr int32_t kHandOver = 99;
constexpr int kPlayers = 4;

TGameState& gs() { return cg.gs; }
THeartsRegion& region() { return heartsRegion(); }
int countOf(int p) { return pileAt(p).count; }
std::string frag(std::string_view key) { return coreServices().shell.fragment(key); }

// Refreshes the pile's hand copy from its cards before returning it, so callers don't work on an
// outdated copy.
THand handOf(int pile) {
  TSpieler& p = pileAt(pile);
  piletohand(p);
  return p.hand;
}

// Flights leave holes behind; once every card has landed they are closed.
void closeHoles(int pile) {
  TPileAccess& piles = coreServices().piles;
  for (int i = 1; i <= piles.count(pile);) {
    // After a deletion the index stays put, because the next card has moved into this slot and may
    // be a hole as well.
    if (piles.card(pile, i).t == 0) piles.deleteAt(pile, i);
    else ++i;
  }
}

bool isHeart(TCard c) { return c.f == sfHearts; }

int holderOfTwoOfClubs() {
  for (int s = 1; s <= kPlayers; ++s) {
    const TSpieler& p = pileAt(s);
    for (int i = 1; i <= p.count; ++i)
      if (sameCard(pileCardAt(p, i).code, kTwoOfClubs)) return s;
  }
  // Falls back to seat 1 if no hand holds the card, so the caller always gets a valid seat.
  return 1;
}

// A pass is three distinct slots of the seat's hand whose cards match.
bool validPass(int seat, const THand& sel) {
  if (sel.anz != 3) return false;
  const TSpieler& p = pileAt(seat);
  for (int i = 1; i <= 3; ++i) {
    const TCard c = handAt(sel, i);
    // The slot range is tested first, since the card is then looked up by that slot.
    if (c.nr < 1 || c.nr > p.count || !sameCard(pileCardAt(p, c.nr).code, c) || c.t == 0) return false;
    for (int j = 1; j < i; ++j)
      if (handAt(sel, j).nr == c.nr) return false;
  }
  return true;
}

// Deals 13 cards to one seat per call, or all hands at once in a quick deal. The call that finds
// stepState at 4 deals nothing but prepares the play phase. Starting from seat 1, four steps bring
// akspieler back to seat 1, where passing begins.
void dealStep() {
  TGameState& g = gs();
  if (g.stepState >= kPlayers) {
    THeartsRegion& r = region();
    g.phase = phPlay;
    g.coreStepCount = 0;
    g.stepState = 0;
    g.subPhase = kSubPassing;
    handclear(r.trickCards);
    handclear(r.playedCards);
    r.cardsInTrick = 1;
    r.passOffset = heartsPassOffsetFor(g.gamesPlayed);
    return;
  }
  const int top = countOf(kHeartsDeck);
  if (g.quickDeal == 1) {
    awaitCard(kHeartsDeck, dealAllHands(kHeartsDeck, kPlayers, 13, g.playDirection == 2));
    g.stepState = kPlayers;
  } else {
    g.akspieler = g.playDirection == 2 ? heartsPrevSeat(1) : heartsNextSeat(1);
    ++g.stepState;
    gethand(g.akspieler, 13, 0, 0, kHeartsDeck, 0);
    // Waits for the lowest slot among the 13 top cards: with 52 in the deck they span slots 40 to
    // 52, and 52 - 12 = 40.
    awaitCard(kHeartsDeck, top - 12);
  }
}

// Counts its calls in stepState: 0 to 3 ask one seat each, 4 sends the chosen cards on, and 5
// closes the holes and starts the first trick. With offset 0 the first call goes straight to that
// last part.
void passingStep() {
  TGameState& g = gs();
  THeartsRegion& r = region();
  const int32_t s = g.stepState++;
  if (s > kPlayers || r.passOffset == 0) {
    // The passed cards waited on the trick piles and left holes there, which would otherwise still
    // count as slots when tricks are collected.
    for (int p = 7; p <= 10; ++p) closeHoles(p);
    g.akspieler = holderOfTwoOfClubs();
    g.stepState = 0;
    g.subPhase = kSubTurn;
    return;
  }
  if (s < kPlayers) {
    heartsLegalList(g.akspieler, 0, r.legalCards);
    cg.askHuman(kHeartsPassQuestion);
    // The buttons just shown follow the cards already held up.
    heartsCheckPassSelection();
    return;
  }
  // Everybody has chosen: the three cards of every seat go on to its neighbour.
  for (int i = 1; i <= kPlayers; ++i) {
    // Offset -1 passes to the next higher seat, 1 to the next lower, 2 across. From seat 4 with
    // offset -1: (4 - 1 + 1) % 4 + 1 = 1. Adding kPlayers before the second modulo keeps a
    // negative remainder out: seat 1 with offset 1 gives 4.
    const int to = ((i - 1 - r.passOffset) % kPlayers + kPlayers) % kPlayers + 1;
    gethand(to, countOf(heartsTrickPile(i)), 0, float(i), heartsTrickPile(i), 0);
  }
  awaitCard(heartsTrickPile(kPlayers), 1);
}

// Parks the three cards on the seat's own trick pile until all four seats have chosen, so no seat
// receives cards before it has picked its own. The selected slots stay valid through the loop
// because a departing card leaves a hole and the others don't move up.
void layPass(int seat) {
  THeartsRegion& r = region();
  const THand& sel = gs().q.bl.selhand;
  r.passCards = sel;
  const int to = heartsTrickPile(seat);
  int base = countOf(to), lowest = 0;
  for (int i = 1; i <= sel.anz; ++i) {
    const int slot = handAt(sel, i).nr;
    // Only cards that really took off count for the slot waited on; if none did, there is no wait.
    if (movecard(seat, slot, to, ++base, true, 2, mkDeal, 0.1f * (i - 1), -1, 0))
      lowest = lowest == 0 ? slot : std::min(lowest, slot);
  }
  if (lowest > 0) awaitCard(seat, lowest);
}

bool isLegalSlot(int seat, int slot) {
  if (slot < 1 || slot > countOf(seat)) return false;
  const TCard c = pileCardAt(pileAt(seat), slot).code;
  const THand& legal = region().legalCards;
  for (int i = 1; i <= legal.anz; ++i)
    if (sameCard(handAt(legal, i), c)) return true;
  return false;
}

// Checks and carries out the answer of the seat on turn, whether to the pass question or the card
// question. A refused answer changes no cards and leads back to the sub-phase that asks.
void answeredStep() {
  TGameState& g = gs();
  THeartsRegion& r = region();
  const TGetBlender& b = g.getBlender;
  const int seat = g.akspieler;
  const bool passing = g.q.question >= kHeartsPassLeftQuestion && g.q.question <= kHeartsPassQuestion;
  if (passing) {
    if (b.kind == dkAnswer && b.res_ii >= kHeartsPassLeftQuestion && b.res_ii <= kHeartsPassAnswer &&
        validPass(seat, g.q.bl.selhand)) {
      layPass(seat);
      g.akspieler = heartsNextSeat(1);
    } else {
      // passingStep has already counted this seat. If seat 1 was asked at step 0, the counter
      // stands at 1 and must return to 0, or one seat too few would be asked.
      --g.stepState;  // the same seat is asked again
    }
    g.subPhase = kSubPassing;
    return;
  }
  if (b.kind != dkPlayCard || !isLegalSlot(seat, b.res_ii)) {
    g.subPhase = kSubTurn;  // asked again
    return;
  }
  const int flew = playcard(seat, b.res_ii, kHeartsTrick, 0);
  if (flew == 0) {
    g.subPhase = kSubTurn;
    return;
  }
  g.getBlender.res_ii = static_cast<int16_t>(flew);
  awaitCard(seat, flew);
  g.subPhase = kSubLanded;
  // The card is read from the slot playcard reports, not from the one in the answer.
  TCard card = pileCardAt(pileAt(seat), flew).code;
  // From here on nr is the seat and no longer a hand slot. heartsTrickWinner returns this number,
  // and the check of the playing order reads the leader from it.
  card.nr = static_cast<uint16_t>(seat);
  handaddk(r.trickCards, card);
  handaddk(r.playedCards, card);
  if (sameCard(card, kQueenOfSpades)) coreServices().shell.playEffect(32);
  if (isHeart(card)) {
    // The effect belongs to the first heart of the hand only, so it has to come before the flag is
    // set. A discarded heart breaks hearts just as a led one does.
    if (!r.heartsBroken) coreServices().shell.playEffect(2);
    r.heartsBroken = 1;
  }
}

void endOfHand() {
  THeartsRegion& r = region();
  // Both seats must be stored before the loop, because heartsPointsText reads them for the
  // announcement.
  r.sonneSeat = heartsSonne();
  r.durchmarschSeat = heartsDurchmarsch();
  for (int i = 1; i <= kPlayers; ++i) {
    // The penalty cards are shown beside the seat as copies, the queen last.
    THand won = handOf(heartsTrickPile(i));
    sorthand(won, 1, 0, false);
    THand shown{};
    for (int k = 1; k <= won.anz; ++k)
      if (isHeart(handAt(won, k))) handaddk(shown, handAt(won, k));
    for (int k = 1; k <= won.anz; ++k)
      if (sameCard(handAt(won, k), kQueenOfSpades)) handaddk(shown, handAt(won, k));
    // The copies go to the piles with negative numbers; the won cards stay where they are, as the
    // result is still counted from them.
    coreServices().piles.setCards(-i, shown);
    speak(heartsPointsText(i), i, 0, true);
  }
}

// A trick runs through turn, answered and landed for each of its four cards, then trick done and
// collect. After the last trick, hand done sets stepState to 99 and returns to landed, which
// announces the points; trick done then builds the result.
void playStep() {
  TGameState& g = gs();
  THeartsRegion& r = region();
  const int seat = g.akspieler;
  switch (g.subPhase) {
    case kSubPassing: passingStep(); return;
    case kSubAnswered: answeredStep(); return;
    case kSubTurn:
      r.seatHand = handOf(seat);
      heartsLegalList(seat, 0, r.legalCards);
      cg.askHuman(kHeartsCardQuestion);
      return;
    case kSubLanded:
      if (g.stepState == kHandOver) {
        endOfHand();
        g.subPhase = kSubTrickDone;
      } else if (r.cardsInTrick >= kPlayers) {
        speak("", seat, 0, false);
        g.subPhase = kSubTrickDone;
      } else {
        ++r.cardsInTrick;
        g.subPhase = kSubTurn;
        g.stepState = 1;
        g.akspieler = heartsNextSeat(1);
      }
      return;
    case kSubTrickDone:
      if (g.stepState == kHandOver) {
        cg.setPlayState(2);
        heartsBuildResult();
        return;
      }
      // The winner must be stored before collecting, which clears trickCards but still needs to
      // know where the cards go. It also becomes the next leader.
      r.trickWinner = heartsTrickWinner(r.trickCards);
      g.akspieler = r.trickWinner;
      g.subPhase = kSubCollect;
      return;
    case kSubCollect: {
      closeHoles(kHeartsTrick);
      const int to = heartsTrickPile(r.trickWinner);
      const int base = countOf(to), n = countOf(kHeartsTrick);
      // Runs from the top slot down, so slot 1 is the last to leave and the wait below is set on
      // it. Adding base keeps the trick's order on top of the tricks won earlier.
      for (int t = n; t >= 1; --t) movecard(kHeartsTrick, t, to, base + t, true, 2, mkCollect, 0.1f * (t - 1), -1, 0);
      if (n > 0) awaitCard(kHeartsTrick, 1);
      ++r.trickNo;
      handclear(r.trickCards);
      // Seat 1 can stand for all seats: after a complete trick each has played the same number of
      // cards.
      if (countOf(1) > 0) {
        r.cardsInTrick = 1;
        g.stepState = 1;
        g.subPhase = kSubTurn;
      } else {
        g.subPhase = kSubHandDone;
      }
      return;
    }
    case kSubHandDone:
      g.stepState = kHandOver;
      g.subPhase = kSubLanded;
      return;
    default: return;
  }
}

// Rank value Two 2 .. Ace 14 by rank code (Seven, Eight, Nine, Jack, Queen, King, Ten, Ace, Two .. Six).
constexpr int kRankValue[15] = {0, 7, 8, 9, 11, 12, 13, 10, 14, 2, 3, 4, 5, 6, 15};

}  // namespace

// The region lies in the game state as raw bytes; the record is packed, so
// it may be laid over them as it stands.
static_assert(sizeof(THeartsRegion) == kHeartsRegionSize && alignof(THeartsRegion) == 1);
THeartsRegion& heartsRegion() { return *reinterpret_cast<THeartsRegion*>(cg.gs.hearts); }

THeartsOptionsPage& heartsOptionsPage() {
  static THeartsOptionsPage page;
  return page;
}

// Rank codes don't follow the order of the ranks, Seven being 1 and Two 9, so ranks must be
// compared through the table. Codes beyond it give 0.
int heartsRank(TCard card) { return card.t <= 14 ? kRankValue[card.t] : 0; }

int heartsPenalty(TCard card) {
  if (card.t == 0) return 0;
  if (isHeart(card)) return 1;
  return sameCard(card, kQueenOfSpades) ? 13 : 0;
}

int heartsPenaltyPoints(const THand& cards) {
  int n = 0;
  for (int i = 1; i <= cards.anz; ++i) n += heartsPenalty(handAt(cards, i));
  return n;
}

// Fills both sort tables with one block of 30 per suit. The rank part runs from 9 to 22, or from
// 16 down to 3 in cardorder0, so the suits never overlap. The Ace of clubs gets 14 + 7 + 120 = 141
// in cardorder and 25 - 21 + 120 = 124 in cardorder0, where higher ranks come first.
void heartsCardOrder() {
  // Suit weight: clubs 4, diamonds 3, spades 2, hearts 1.
  constexpr int weight[5] = {0, 4, 2, 1, 3};
  for (int suit = 1; suit <= 4; ++suit)
    for (int rank = 1; rank <= 14; ++rank) {
      const int v = kRankValue[rank] + 7;
      cardorder.at(suit, rank) = v + 30 * weight[suit];
      cardorder0.at(suit, rank) = (25 - v) + 30 * weight[suit];
    }
}

int32_t heartsParseLimit(const std::string& text) { return limitBeforeBlank(text); }

namespace {
// Brings any number, including zero and negatives, into 1 to 4: seat 5 becomes 1 and seat 0
// becomes 4.
int wrapSeat(int seat) { return ((seat - 1) % kPlayers + kPlayers) % kPlayers + 1; }
}  // namespace

// Counts from the seat on turn, without changing it; direction 2 reverses the way round.
int heartsNextSeat(int steps) {
  return wrapSeat(gs().akspieler + (region().heartsDirection == 2 ? -steps : steps));
}

int heartsPrevSeat(int steps) {
  return wrapSeat(gs().akspieler + (region().heartsDirection == 2 ? steps : -steps));
}

// A cycle of four hands: to the next higher seat, to the next lower, across, and no passing. The
// first hand of a match, with gamesPlayed 0, gives -1.
int heartsPassOffsetFor(int32_t gamesPlayed) {
  switch (((gamesPlayed % 4) + 4) % 4) {
    case 0: return -1;
    case 1: return 1;
    case 2: return 2;
    default: return 0;
  }
}

// Judges by seatHand, the copy taken when the seat's turn began. An empty led card lets any card
// through.
bool heartsFollowsSuit(TCard card, TCard led) {
  if (led.t == 0) return true;
  const THand& hand = region().seatHand;
  return card.f == led.f || handcountsuitnt(hand, led.f) == 0;
}

// Collects the playable cards in hand order. out is cleared first, so it must not be the same
// object as hand or trick. The rules are tried from strict to loose, and a wider one applies only
// when the stricter left nothing, so a hand with cards always gets at least one.
void heartsLegalFrom(const THand& hand, const THand& trick, int position, bool broken, THand& out) {
  handclear(out);
  auto keep = [&](auto pred) {
    for (int i = 1; i <= hand.anz; ++i)
      if (pred(handAt(hand, i))) handaddk(out, handAt(hand, i));
  };
  auto all = [](TCard) { return true; };
  if (position <= 1) {
    if (handcountk(hand, kTwoOfClubs) > 0) {
      keep([](TCard c) { return sameCard(c, kTwoOfClubs); });
      return;
    }
    if (!broken) keep([](TCard c) { return !isHeart(c); });
    if (out.anz == 0) keep(all);
    return;
  }
  const TCard led = trick.anz > 0 ? handAt(trick, 1) : TCard{};
  const bool holdsLed = led.t != 0 && handcountsuitnt(hand, led.f) > 0;
  auto follows = [&](TCard c) { return !holdsLed || c.f == led.f; };
  // A hand of 13 means this seat is still in the first trick, where penalty cards are held back. A
  // hand of nothing but penalty cards would leave the list empty, and the next line then admits
  // them.
  if (hand.anz == 13) keep([&](TCard c) { return follows(c) && heartsPenalty(c) == 0; });
  else keep(follows);
  if (out.anz == 0) keep(follows);
  if (out.anz == 0) keep(all);
}

// Works out the legal list afresh and then looks for the rule the card broke, in the order the
// rules apply. The last text needs no test: a card refused while following, though its suit is
// allowed, can only be a penalty card in the first trick.
std::string heartsRefusedCardText(TCard card) {
  const THeartsRegion& r = region();
  const THand hand = handOf(gs().akspieler);
  THand legal{};
  heartsLegalFrom(hand, r.trickCards, r.cardsInTrick, r.heartsBroken != 0, legal);
  if (handcountk(legal, card) > 0) return {};
  if (r.cardsInTrick <= 1) {
    if (handcountk(hand, kTwoOfClubs) > 0) return "Den ersten Stich spielen Sie mit der Kreuz Zwei aus.";
    return kt::cp("Herz dürfen Sie erst ausspielen, wenn schon ein Herz gefallen ist.");
  }
  const TCard led = r.trickCards.anz > 0 ? handAt(r.trickCards, 1) : TCard{};
  if (led.t != 0 && card.f != led.f && handcountsuitnt(hand, led.f) > 0) return mustFollowText(led.f);
  return kt::cp("Im ersten Stich dürfen Sie weder Herz noch die Pik Dame abwerfen.");
}

// Zero stands for the seat on turn and for the current position in the trick. The pile is sorted
// on the way, so slot numbers noted before the call may no longer fit. While passing, and outside
// the play phase, the whole hand is returned.
void heartsLegalList(int seat, int position, THand& out) {
  TGameState& g = gs();
  if (seat == 0) seat = g.akspieler;
  TSpieler& pile = pileAt(seat);
  sortpile0(pile, 1, 0, false);
  piletohand(pile);
  const THand& hand = pile.hand;
  if (g.subPhase == kSubPassing || g.phase != phPlay) {
    out = hand;
    return;
  }
  if (position == 0) position = region().cardsInTrick;
  heartsLegalFrom(hand, region().trickCards, position, region().heartsBroken != 0, out);
}

int heartsTrickWinner(const THand& trick) {
  if (trick.anz == 0) return 0;
  const TCard led = handAt(trick, 1);
  TCard best = led;
  for (int i = 2; i <= trick.anz; ++i) {
    const TCard c = handAt(trick, i);
    // Only cards of the led suit can win. If the Ten of diamonds is led, with 107 in cardorder,
    // the Ace of diamonds beats it with 111, while an Ace of spades is ignored.
    if (c.f == led.f && cardorder.at(c.f, c.t) > cardorder.at(best.f, best.t)) best = c;
  }
  return best.nr;
}

namespace {
// Adds the cards still in the seat's hand to those it has won; at the end of the hand the hand
// part is empty.
THand takenBy(int seat) {
  THand all = handOf(heartsTrickPile(seat));
  const THand rest = handOf(seat);
  for (int i = 1; i <= rest.anz; ++i) handaddk(all, handAt(rest, i));
  return all;
}
int cardsOf(const THand& h) {
  int n = 0;
  for (int i = 1; i <= h.anz; ++i) n += handAt(h, i).t != 0;
  return n;
}
}  // namespace

// Returns the seat that took all 52 cards, or 0. With the rule switched off it is always 0, and
// such a hand then counts as a Durchmarsch.
int heartsSonne() {
  if (!region().sonneRule) return 0;
  for (int s = 1; s <= kPlayers; ++s)
    if (cardsOf(takenBy(s)) == 52) return s;
  return 0;
}

int heartsDurchmarsch() {
  // Whoever holds all 52 cards also holds all 26 penalty points, so the Sonne has to be ruled out
  // first.
  if (heartsSonne() != 0) return 0;
  for (int s = 1; s <= kPlayers; ++s)
    if (heartsPenaltyPoints(takenBy(s)) == 26) return s;
  return 0;
}

// Counts from the piles at each call and not from the stored seats. The special cases turn the
// score round: the successful seat gets 0 and each other seat 52 or 26.
int32_t heartsHandPoints(int seat) {
  if (const int sun = heartsSonne(); sun != 0) return seat == sun ? 0 : 52;
  if (const int run = heartsDurchmarsch(); run != 0) return seat == run ? 0 : 26;
  return heartsPenaltyPoints(takenBy(seat));
}

std::string heartsPointsText(int seat) {
  const THeartsRegion& r = region();
  if (seat == r.durchmarschSeat) return frag("f_hearts_durchmarsch");
  if (seat == r.sonneSeat) return frag("f_hearts_sonne");
  return std::to_string(heartsHandPoints(seat)) + pointsWord(heartsHandPoints(seat));
}

void heartsReadOptions() {
  THeartsRegion& r = region();
  const THeartsOptionsPage& page = heartsOptionsPage();
  // The count is a global that the result, status and match-end loops run up to, so it must be set
  // before they are used.
  playerCount = kPlayers;
  cg.header.savedPlayerCount = kPlayers;
  const TMatchLimits limits =
      checkedMatchLimits(heartsParseLimit(page.roundsText), heartsParseLimit(page.pointsText), page.roundsChecked);
  r.roundsLimit = limits.rounds;
  r.pointsLimit = limits.points;
  r.sonneRule = page.sonne ? 1 : 0;
}

THand heartsSelectedCards() { return heldUpCards(1); }

// Acts only while seat 1, the local player, is on turn. Called by passingStep right after asking,
// it brings the button and the hint line into step with the cards already held up.
void heartsCheckPassSelection() {
  TGameState& g = gs();
  if (g.akspieler != 1) return;
  THeartsRegion& r = region();
  r.passCards = heartsSelectedCards();
  // The pass button takes exactly three cards; the line says what is missing.
  const bool three = r.passCards.anz == 3;
  const TShellHooks& shell = coreServices().shell;
  shell.enableAnswer(1, three);
  shell.setQuestionLine(three ? std::string() : shell.fragment("f_hearts_3waehlen"));
}

// Clears the table for the next hand. Direction, card order, options and the game count are set
// only for a new match, so totals and the passing cycle continue from hand to hand.
void heartsNewGame(bool newMatch) {
  TGameState& g = gs();
  THeartsRegion& r = region();
  if (newMatch) {
    r.heartsDirection = 1;
    heartsCardOrder();
    heartsReadOptions();
  }
  cg.resetTable();
  for (int p = 1; p <= 13; ++p) {
    pileAt(p).count = 0;
    piletohand(pileAt(p));
  }
  for (int s = 1; s <= kPlayers; ++s) pileAt(-s).count = 0;
  // The deck must be built after the loop above has emptied the piles.
  cg.build52Deck();
  if (newMatch) g.gamesPlayed = 0;
  g.stepState = 0;
  g.stepMode = 0;
  r.trickNo = 0;
  r.sonneSeat = 0;
  r.durchmarschSeat = 0;
  r.heartsBroken = 0;
  handclear(r.passCards);
  g.akspieler = 1;
}

// Does one small step per call and leaves the rest to the next one. The first call only switches
// to dealing; in phases other than these three just the counters advance.
void heartsMainStep() {
  TGameState& g = gs();
  ++g.phaseStepCount;
  ++g.coreStepCount;
  if (g.phase == phPlay)
    for (int p = 1; p <= kPlayers; ++p) piletohand(pileAt(p));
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
