// Rommé and Gin Rummy rules: deck, card orders, points, sets and runs, the
// remainder rule and the legal discards.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/cardorder.h"
#include "core/cardnames.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/melds.h"
#include "core/piles.h"
#include "framework/messagebox.h"
#include "games/romme/romme.h"

namespace {

// Position of a rank in a run: Two 1 .. Ace 13; 0 for anything else.
int runPosition(int rank) {
  switch (rank) {
    case rkTwo: return 1;
    case rkThree: return 2;
    case rkFour: return 3;
    case rkFive: return 4;
    case rkSix: return 5;
    case rkSeven: return 6;
    case rkEight: return 7;
    case rkNine: return 8;
    case rkTen: return 9;
    case rkJack: return 10;
    case rkQueen: return 11;
    case rkKing: return 12;
    case rkAce: return 13;
    default: return 0;
  }
}

// The inverse of runPosition. Entry 0 is a filler, because position 0 means that the card has no
// place in a run.
constexpr int kRankByRunPosition[14] = {0, rkTwo, rkThree, rkFour, rkFive, rkSix, rkSeven, rkEight,
                                        rkNine, rkTen, rkJack, rkQueen, rkKing, rkAce};

bool validCard(TCard c) { return c.t >= 1 && c.t <= 14 && c.f >= 1 && c.f <= 4; }

// Set while the best remainder is evaluated: an empty hand is then allowed.
bool g_evaluatingRemainder = false;

}  // namespace

// Returns a reference so that ginBestRemainder can switch the flag on for its search and off
// again; rommeRemainderCountAllowed reads it.
bool& rommeEvaluatingRemainder() { return g_evaluatingRemainder; }

TRommeState& rommeState() { return cg.gs.romme; }
bool rommeGin() { return cg.gs.romme.ginFlag != 0; }
int rommeSeatCount() { return std::clamp<int>(playerCount, 1, 6); }

// ---- Deck and orders ---------------------------------------------------------------

void rommeBuildDeck() {
  // Gin Rummy plays with one pack of 52 and no jokers. A Rommé pack has 55 cards, so two packs
  // make 110; its three jokers carry suits 1 to 3 and can be told apart within the pack.
  const TRommeState& r = rommeState();
  THand deck;
  deck.anz = 0;
  const int packs = rommeGin() ? 1 : std::clamp<int>(r.deckCount, 1, 3);
  for (int p = 0; p < packs; ++p) {
    for (int suit = 1; suit <= 4; ++suit)
      for (int rank = 1; rank <= 13; ++rank) handaddk(deck, makecard(rank, suit));
    if (!rommeGin())
      for (int suit = 1; suit <= 3; ++suit) handaddk(deck, makecard(rkJoker, suit));
  }
  coreServices().piles.setCards(kRommeStock, deck);
  TSpieler& stock = pileAt(kRommeStock);
  shufflepile(stock);
  coreServices().piles.setCards(kRommeStock, stock.hand);
  k12.clear();
}

// Fills two tables: cardorder0 keeps suits together and is what getdif and the arranging code
// calculate with, while cardorder follows the chosen sort mode. Both depend on the Gin Rummy flag,
// so this has to run again when that flag changes.
void rommeCardOrder() {
  const bool gin = rommeGin();
  const bool byRank = rommeState().sortByRank != 0;
  for (int suit = 1; suit <= 4; ++suit)
    for (int rank = 1; rank <= 14; ++rank) {
      int run = 0, shown = 0;
      if (rank == rkJoker) {
        run = shown = 53;
      } else {
        const int pos = runPosition(rank);
        // A suit takes a block of 13 values: suit 4 runs from 1 for the Two to 13 for the Ace,
        // suit 1 from 40 to 52. The joker's 53 lies above them all.
        run = (4 - suit) * 13 + pos;
        // Gin Rummy's Ace is low: in suit 4 it gets -1 while the Two has 1. That is a difference
        // of 2, so getdif sets the step from Ace to Two itself.
        if (gin && rank == rkAce) run = (4 - suit) * 13 - 1;
        shown = run;
        if (byRank) {
          // By rank, the four suits of a rank lie side by side: the Twos take 0 to 3 and the
          // Threes 4 to 7. Gin Rummy's Aces go in front of them with -4 to -1.
          shown = (4 - suit) + 4 * (pos - 1);
          if (gin && rank == rkAce) shown = -suit;
        }
      }
      cardorder0.at(suit, rank) = run;
      cardorder.at(suit, rank) = shown;
    }
}

void rommeSetSortMode(bool byRank) {
  TRommeState& r = rommeState();
  // An unchanged mode returns at once, so the hand in pile 1 is not sorted again without need.
  if ((r.sortByRank != 0) == byRank) return;
  r.sortByRank = byRank ? 1 : 0;
  rommeCardOrder();
  // Sorted as a new hand is sorted when dealt.
  TSpieler& hand = pileAt(1);
  sortpile(hand, 1, 0, false);
  piletohand(hand);
}

// ---- Points ------------------------------------------------------------------------

int32_t rommeCardPoints(TCard card) {
  const bool gin = rommeGin();
  const int t = card.t;
  if (t == rkJoker) return gin ? 0 : rommeState().jokerPoints;
  if (t == rkTen || t == rkJack || t == rkQueen || t == rkKing) return 10;
  // The Ace's value does not depend on its place: in Rommé it counts 15 even at the low end of a
  // run.
  if (t == rkAce) return gin ? 1 : 15;
  const int pos = runPosition(t);
  // Positions 1 to 8 are Two to Nine. Gin Rummy counts the face value, so a Seven at position 6
  // gives 7, while Rommé gives 5 for any of them.
  if (pos >= 1 && pos <= 8) return gin ? pos + 1 : 5;
  return 0;
}

int32_t rommeHandPoints(const THand& hand) {
  int32_t sum = 0;
  for (int i = 1; i <= hand.anz; ++i) sum += rommeCardPoints(handAt(hand, i));
  return sum;
}

// p.hand is read only after piletohand has run on the pile; the other functions here that read a
// pile's hand keep the same order.
int32_t rommePilePoints(int pile) {
  TSpieler& p = pileAt(pile);
  piletohand(p);
  return rommeHandPoints(p.hand);
}

// seatMelds returns the seat's melds in the form of a hand: the nr of an entry is a meld number,
// which meldHand turns into that meld's cards.
int32_t rommeMeldPoints(int seat) {
  THand melds, cards;
  k12.seatMelds(seat, melds);
  int32_t sum = 0;
  for (int i = 1; i <= melds.anz; ++i) {
    k12.meldHand(handAt(melds, i).nr, cards);
    sum += rommeHandPoints(cards);
  }
  return sum;
}

bool rommeSeatHasMelds(int seat) {
  THand melds;
  k12.seatMelds(seat, melds);
  return melds.anz > 0;
}

// A plain sum that does not look for melds; ginExactDeadwood does that. While a discard is still
// to come, the dearest card is left out, so 10, 5 and 3 give 8. With full set, or once the knocker
// has discarded, all 18 count.
int32_t rommeDeadwood(const THand& hand, bool full) {
  const int32_t sum = rommeHandPoints(hand);
  if (full || rommeState().knockerDiscarded) return sum;
  int32_t highest = 0;
  for (int i = 1; i <= hand.anz; ++i) highest = std::max(highest, rommeCardPoints(handAt(hand, i)));
  return sum - highest;
}

bool rommeIsJoker(TCard card) { return card.t == rkJoker; }

// ---- Runs and sets -------------------------------------------------------------------

int32_t getdif(TCard a, TCard b, bool first) {
  if (!validCard(a) || !validCard(b)) {
    messageBox("error: no valid cards at romme.getdif", 0);
    return 0;
  }
  const bool corner = rommeState().roundTheCorner != 0;
  // The difference is a number of steps only within one suit: Five to Seven gives 2. Across suits
  // it misleads, since in Rommé the Ace of suit 4 at 13 and the Two of suit 3 at 14 look adjacent,
  // so callers compare the suits themselves.
  int32_t d = cardorder0.at(b.f, b.t) - cardorder0.at(a.f, a.t);
  // Rommé's Ace lies above the King, so Ace to Two would give -12. It counts as low at the start
  // of a run, or anywhere when runs may go round the corner. The two cases with distance 2 make
  // room for a joker, as in Ace, joker, Three.
  if (a.t == rkAce && b.t == rkTwo && (first || corner)) d = 1;
  if (a.t == rkAce && b.t == rkThree && (first || corner)) d = 2;
  if (a.t == rkKing && b.t == rkTwo && corner) d = 2;
  return d;
}

bool rommeSetHasDuplicate(const THand& cards) {
  for (int i = 1; i <= cards.anz; ++i)
    for (int j = i + 1; j <= cards.anz; ++j)
      if (sameCard(handAt(cards, i), handAt(cards, j))) return true;
  return false;
}

// Jokers fit any rank, so cards that are all jokers pass this test; isset sets the limits on
// jokers and on the smallest size.
bool rommeIsSetShape(const THand& cards) {
  int rank = 0;
  for (int i = 1; i <= cards.anz; ++i) {
    const TCard c = handAt(cards, i);
    if (rommeIsJoker(c)) continue;
    if (rank == 0) rank = c.t;
    else if (c.t != rank) return false;
  }
  // Without equal cards a set has one card per suit at most. The joker takes up one of the four
  // places, so four natural cards leave no room for it.
  return rommeState().duplicatesInSets || cards.anz <= 4;
}

bool rommeSameSuit(const THand& cards) {
  int suit = 0;
  for (int i = 1; i <= cards.anz; ++i) {
    const TCard c = handAt(cards, i);
    if (rommeIsJoker(c)) continue;
    if (suit == 0) suit = c.f;
    else if (c.f != suit) return false;
  }
  return true;
}

// Tests the cards in the order given and does not sort them: Six, Five, Seven fails. It does not
// look at suits either, so isset calls rommeSameSuit first.
bool rommeIsRunShape(const THand& cards) {
  const int n = cards.anz;
  if (n >= 100) {
    messageBox("getdif.outofrange error", 0);
    return false;
  }
  // In Gin Rummy the Ace is low only, so Queen, King, Ace is not a run.
  if (rommeGin() && n > 1 && handAt(cards, n).t == rkAce) return false;
  const bool corner = rommeState().roundTheCorner != 0;
  for (int i = 1; i <= n - 1; ++i) {
    const TCard a = handAt(cards, i), b = handAt(cards, i + 1);
    int32_t d = 0;
    bool jokerBetween = false;
    // A joker further inside the run was measured against both neighbours one step earlier, so its
    // own step to the next card simply passes.
    if (rommeIsJoker(a)) {
      // A joker in front of a Two would have to be an Ace below it.
      d = (i == 1 && b.t == rkTwo) ? 0 : 1;
    } else if (rommeIsJoker(b)) {
      if (i + 2 <= n) {
        // The joker stands for the one rank between its neighbours: they must be
        // exactly two apart, so no joker floats between adjacent ranks.
        d = getdif(a, handAt(cards, i + 2), i == 1);
        jokerBetween = true;
      } else {
        // A joker at the end stands for the next rank up. After an Ace there is such a rank only
        // when runs may go round the corner.
        d = (a.t != rkAce || corner) ? 1 : 0;
      }
    } else {
      d = getdif(a, b, i == 1);
    }
    const bool pass = jokerBetween ? d == 2 : d == 1;
    if (!pass) return false;
  }
  return true;
}

// Decides whether cards, in their given order, make a set or run that the seat may use. Player 0
// means the seat on turn. With free the first-meld rule is skipped, which Gin Rummy forces; strict
// without free refuses everything for a seat that has no meld on the table, however many points
// the cards have.
bool isset(const THand& cards, int player, bool strict, bool free) {
  const TRommeState& r = rommeState();
  if (rommeGin()) free = true;
  int jokers = 0;
  for (int i = 1; i <= cards.anz; ++i) jokers += rommeIsJoker(handAt(cards, i));
  if (jokers > 1 || cards.anz < 3) return false;
  const int seat = player == 0 ? cg.gs.akspieler : player;
  if (!free && !rommeSeatHasMelds(seat)) {
    // With a minimum of 40, three Kings at 30 are refused as a first meld, while three Aces at 45
    // are enough.
    if (rommeHandPoints(cards) < r.firstMeldMinimum || strict) return false;
  }
  // This comes before the shape tests and so holds for runs too, where a repeated card could turn
  // up after going round the corner.
  if (rommeSetHasDuplicate(cards) && !r.duplicatesInSets) return false;
  return (rommeSameSuit(cards) && rommeIsRunShape(cards)) || rommeIsSetShape(cards);
}

// ---- Arranging a selection -------------------------------------------------------------

void rommeArrangeSelection(const THand& selection, int seat, THand& out) {
  out.anz = 0;
  TSpieler& pile = pileAt(seat);
  piletohand(pile);
  THand group;
  group.anz = 0;
  // The nr of a selected card is its position in the seat's pile. Positions outside the pile and
  // repeated ones are dropped, and the cards put out carry the position again, so they can be
  // traced back to the pile.
  for (int i = 1; i <= selection.anz; ++i) {
    const int pos = handAt(selection, i).nr;
    if (pos < 1 || pos > pile.hand.anz) continue;
    bool dup = false;
    for (int j = 1; j <= group.anz; ++j) dup = dup || handAt(group, j).nr == pos;
    if (dup) continue;
    TCard c = handAt(pile.hand, pos);
    c.nr = static_cast<uint16_t>(pos);
    handaddk(group, c);
  }
  // Sorts by suit and then by run position, which gives a run its order at once. Equal cards stay
  // in the order they were selected.
  std::stable_sort(group.k, group.k + group.anz, [](TCard a, TCard b) {
    return cardorder0.at(a.f, a.t) < cardorder0.at(b.f, b.t);
  });
  // 2.-3.
  THand jokers, rest;
  jokers.anz = rest.anz = 0;
  for (int i = 1; i <= group.anz; ++i) handaddk(rommeIsJoker(handAt(group, i)) ? jokers : rest, handAt(group, i));
  // Two jokers cannot make a meld under isset, and a joker alone has nothing to stand beside, so
  // the sorted cards go back as they are.
  if (jokers.anz > 1 || rest.anz == 0) {
    out = group;
    return;
  }
  // 4. One Ace with a Two or a Three counts low.
  const int aces = handcountrank(rest, rkAce);
  // Rommé sorts the Ace behind the King. At position 1 getdif accepts it as the low end of the
  // run, so Two, Three, Ace becomes Ace, Two, Three.
  if (aces == 1 && (handhasrank(rest, rkTwo) || handhasrank(rest, rkThree))) {
    const int at = handfindrank(rest, rkAce);
    const TCard ace = handdelat(rest, at);
    handinsertk(rest, ace, 1);
  }
  // 5. Round the corner: start after the widest gap.
  const TRommeState& r = rommeState();
  if (r.roundTheCorner && (handhasrank(rest, rkTwo) || handhasrank(rest, rkThree)) &&
      (handhasrank(rest, rkKing) || handhasrank(rest, rkQueen))) {
    const int corner = int(handhasrank(rest, rkKing)) + int(handhasrank(rest, rkAce)) + int(handhasrank(rest, rkTwo));
    // King, Ace and Two must all be there to close the corner; a joker may stand in for one of
    // them.
    if (corner >= 3 - jokers.anz) {
      for (int i = 1; i < rest.anz; ++i) {
        const TCard a = handAt(rest, i), b = handAt(rest, i + 1);
        // Cuts at the first gap too wide for the joker to fill. Ace, Two, Queen, King has its gap
        // between Two and Queen, and swapping the two parts gives Queen, King, Ace, Two.
        if (cardorder0.at(b.f, b.t) - cardorder0.at(a.f, a.t) > jokers.anz + 1) {
          THand rotated;
          rotated.anz = 0;
          for (int j = i + 1; j <= rest.anz; ++j) handaddk(rotated, handAt(rest, j));
          for (int j = 1; j <= i; ++j) handaddk(rotated, handAt(rest, j));
          rest = rotated;
          break;
        }
      }
    }
  }
  // 6. The joker fills the first gap of two, else it goes behind (or in front
  // when only that makes a meld).
  if (jokers.anz == 1) {
    const TCard joker = handAt(jokers, 1);
    int at = 0;
    for (int i = 1; i < rest.anz && !at; ++i) {
      const TCard a = handAt(rest, i), b = handAt(rest, i + 1);
      // Seven, Eight, Ten has distance 2 between its second and third card, so the joker goes in
      // at position 3 and stands for the Nine.
      if (!rommeIsJoker(a) && !rommeIsJoker(b) && a.f == b.f && getdif(a, b, i == 1) == 2) at = i + 1;
    }
    if (at) {
      handinsertk(rest, joker, at);
    } else {
      THand back = rest;
      handaddk(back, joker);
      // Asked with free set, since the first-meld minimum must not influence where the joker goes.
      // Queen, King, Ace cannot take it behind unless runs go round the corner, so it moves to the
      // front. If neither end makes a meld, it stays behind.
      if (!isset(back, seat, false, true)) {
        THand front = rest;
        handinsertk(front, joker, 1);
        if (isset(front, seat, false, true)) back = front;
      }
      rest = back;
    }
  }
  out = rest;
}

// ---- Remainder and discards ----------------------------------------------------------

bool rommeRemainderCountAllowed(int remaining) {
  // A Rommé seat must keep a card to discard, so a meld that empties the hand is refused. Gin
  // Rummy allows an empty hand, and so does the search for the best remainder. A negative count
  // means more cards than the hand holds.
  if (remaining > 0) return true;
  if (remaining == 0) return rommeGin() || g_evaluatingRemainder;
  return false;
}

bool rommeRemainderAllowed(const THand& hand, const THand& cards) {
  if (!rommeRemainderCountAllowed(hand.anz - cards.anz)) return false;
  // A type of 0 means that no card from the discard pile is to be considered. The rule matters
  // only when one card is left, as that card would then have to be the discard.
  const TCard taken = rommeState().cfdiscard;
  if (taken.t == 0 || rommeGin()) return true;
  if (hand.anz - cards.anz != 1) return true;
  // The one card left may not be the card just taken from the discard pile.
  THand rest = hand;
  for (int i = 1; i <= cards.anz; ++i) {
    const TCard c = handAt(cards, i);
    // The exact copy goes first, so that of two equal cards the right one leaves the hand;
    // handfindk serves as the fallback.
    int at = 0;
    for (int j = 1; j <= rest.anz && !at; ++j)
      if (exactCard(handAt(rest, j), c)) at = j;
    if (!at) at = handfindk(rest, c);
    if (at) handdelat(rest, at);
  }
  if (rest.anz != 1) return true;
  return !(sameCard(handAt(rest, 1), taken) && !rommeTakenCardHasTwin());
}

// Here cfdiscard.nr is a mark and not a position: any value but 0 says that the seat already held
// an equal card.
bool rommeTakenCardHasTwin() {
  // Copies of one card are alike: when the seat held one before it took the
  // card from the discard pile, the copy it keeps or throws may be that one.
  return rommeState().cfdiscard.nr != 0;
}

// Restricts the discard only between the knock and the knocker's discard: the cards that stay must
// not exceed knockLimit once arranged in their best melds.
bool ginLegalDiscard(int seat, int position) {
  TRommeState& r = rommeState();
  if (!r.knocked || r.knockerDiscarded) return true;
  TSpieler& pile = pileAt(seat);
  piletohand(pile);
  // The last condition also protects the slot access below, which has room for kRommeDeadwoodSlots
  // positions.
  if (position < 1 || position > pile.hand.anz || position > kRommeDeadwoodSlots) return false;
  // The exact deadwood is costly to find, so it is kept per position. A value of -1 means not yet
  // calculated, and a changed card count resets all slots.
  if (r.cachedHandCount() != pile.hand.anz) {
    for (TRommeDeadwoodSlot& s : r.discardDeadwood) s.value = -1;
    r.cachedHandCount() = static_cast<int16_t>(pile.hand.anz);
  }
  TRommeDeadwoodSlot& slot = r.deadwoodAt(position);
  if (slot.value < 0) slot.value = static_cast<int16_t>(ginExactDeadwoodWithout(pile.hand, position));
  return slot.value <= r.knockLimit;
}

bool rommeLegalCard(int seat, int position) {
  if (rommeGin()) return ginLegalDiscard(seat, position);
  const TQuestionBlock& q = cg.gs.q;
  // While several cards may be marked for questions 79 or 125, the discard rule is not applied to
  // the single card.
  if (q.multiSelect && (q.question == 79 || q.question == 125)) return true;
  return rommeMayDiscard(seat, position);
}

// The card just taken from the discard pile may not be thrown straight back, unless the seat held
// an equal one before.
bool rommeMayDiscard(int seat, int position) {
  TSpieler& pile = pileAt(seat);
  piletohand(pile);
  if (position < 1 || position > pile.hand.anz) return false;
  const TCard taken = rommeState().cfdiscard;
  const TCard c = handAt(pile.hand, position);
  if (taken.t == 0 || !sameCard(c, taken)) return true;
  return rommeTakenCardHasTwin();
}

void rommeLegalDiscards(THand& out) {
  out.anz = 0;
  const int seat = cg.gs.akspieler;
  TSpieler& pile = pileAt(seat);
  piletohand(pile);
  // The loop works on a copy, because ginLegalDiscard runs piletohand on the same pile. The cards
  // put out carry their position in nr.
  const THand hand = pile.hand;
  for (int i = 1; i <= hand.anz; ++i) {
    bool legal;
    if (rommeGin()) {
      legal = ginLegalDiscard(seat, i);
    } else {
      const TCard taken = rommeState().cfdiscard;
      legal = taken.t == 0 || !sameCard(handAt(hand, i), taken) || rommeTakenCardHasTwin();
    }
    if (legal) {
      TCard c = handAt(hand, i);
      c.nr = static_cast<uint16_t>(i);
      handaddk(out, c);
    }
  }
}

// Gin Rummy separates two cases once the opponent lays off: a knocker with cards left in its pile
// falls under layOffOnKnocker, one with an empty pile under layOffOnGinHand. The range test on the
// knocker comes first because pileAt needs a valid seat.
bool rommeLayOffAnyMeld() {
  const TRommeState& r = rommeState();
  if (!rommeGin()) return r.layOffOnOthers != 0;
  if (!r.opponentLaysOff) return r.layOffOnKnocker != 0;
  const int knocker = r.knocker;
  const bool knockerHolds = knocker >= 1 && knocker <= 6 && pileAt(knocker).count > 0;
  return knockerHolds ? r.layOffOnKnocker != 0 : r.layOffOnGinHand != 0;
}

// The ranks form a ring, so the rank above the Ace is the Two; a joker gives 0. A caller that must
// not go round the corner has to stop there itself, as tryNewMelds does.
int rommeRankAbove(int rank) {
  const int pos = runPosition(rank);
  if (!pos) return 0;
  return kRankByRunPosition[pos == 13 ? 1 : pos + 1];
}

int rommeRankBelow(int rank) {
  const int pos = runPosition(rank);
  if (!pos) return 0;
  return kRankByRunPosition[pos == 1 ? 13 : pos - 1];
}

int rommeNextSeat(int seat) {
  // -1 stands for the seat on turn. Past the last seat the count starts again at 1.
  if (seat == -1) seat = cg.gs.akspieler;
  return seat >= rommeSeatCount() ? 1 : seat + 1;
}

int rommePrevSeat(int seat) {
  if (seat == -1) seat = cg.gs.akspieler;
  return seat <= 1 ? rommeSeatCount() : seat - 1;
}

// ---- Gin Rummy's exact deadwood -----------------------------------------------------

namespace {

// Every meld the cards can form (bit masks over positions 0..n-1).
std::vector<uint32_t> ginMelds(const TCard* cards, int n) {
  std::vector<uint32_t> melds;
  // Sets: three or four cards of one rank.
  for (int rank = 1; rank <= 13; ++rank) {
    std::vector<int> idx;
    for (int i = 0; i < n; ++i)
      if (cards[i].t == rank) idx.push_back(i);
    const int m = int(idx.size());
    // Runs through every subset of the cards of this rank. Four suits give four sets of three and
    // one of four; the smaller ones are needed because the fourth card may be worth more in a run.
    for (uint32_t sub = 0; sub < (1u << m); ++sub) {
      const int bits = __builtin_popcount(sub);
      if (bits < 3 || bits > 4) continue;
      uint32_t mask = 0;
      bool twoOfASuit = false;
      uint32_t suits = 0;
      for (int j = 0; j < m; ++j)
        if (sub & (1u << j)) {
          mask |= 1u << idx[j];
          const uint32_t s = 1u << cards[idx[j]].f;
          twoOfASuit = twoOfASuit || (suits & s);
          suits |= s;
        }
      if (!twoOfASuit) melds.push_back(mask);
    }
  }
  // Runs: three or more ranks in a row of one suit, the Ace low.
  for (int suit = 1; suit <= 4; ++suit) {
    int at[14];
    for (int v = 0; v < 14; ++v) at[v] = -1;
    for (int i = 0; i < n; ++i)
      if (cards[i].f == suit && cards[i].t != rkJoker) {
        const int v = cards[i].t == rkAce ? 1 : runPosition(cards[i].t) + 1;  // Ace 1, Two 2 .. King 13
        at[v] = i;
      }
    // The last possible start is the Jack at 11. All lengths are listed: Five to Eight gives
    // 5-6-7, 5-6-7-8 and 6-7-8, so that an end card can also go to a set.
    for (int lo = 1; lo <= 11; ++lo) {
      uint32_t mask = 0;
      for (int hi = lo; hi <= 13 && at[hi] >= 0; ++hi) {
        mask |= 1u << at[hi];
        if (hi - lo >= 2) melds.push_back(mask);
      }
    }
  }
  return melds;
}

// Finds the least deadwood by trying the melds over bit masks, in which a set bit is a card not
// yet placed. The tables have 2 to the power of n entries, so n must stay small; the callers cap
// it at 16, which means 65536 entries per table.
int32_t exactDeadwood(const TCard* cards, int n, std::vector<uint32_t>* bestMelds) {
  const std::vector<uint32_t> melds = ginMelds(cards, n);
  const uint32_t full = n >= 32 ? 0xFFFFFFFFu : (1u << n) - 1;
  std::vector<int32_t> memo(size_t(1) << n, -1);
  std::vector<int32_t> choice(size_t(1) << n, -1);
  // Deadwood of the cards in mask: the lowest card is either left over or
  // part of a meld that fits inside the mask.
  auto solve = [&](auto&& self, uint32_t mask) -> int32_t {
    if (mask == 0) return 0;
    if (memo[mask] >= 0) return memo[mask];
    const int low = __builtin_ctz(mask);
    // The first candidate leaves the lowest card over. With Five, Six, Seven of one suit and a
    // King that comes to 28, while taking the run leaves the King alone with 10.
    int32_t best = rommeCardPoints(cards[low]) + self(self, mask & ~(1u << low));
    int32_t pick = -1;
    for (size_t m = 0; m < melds.size(); ++m) {
      const uint32_t meld = melds[m];
      if (!(meld & (1u << low)) || (meld & ~mask)) continue;
      const int32_t v = self(self, mask & ~meld);
      // On a tie the earlier choice stays, and a pick of -1 means that the card is left over.
      if (v < best) {
        best = v;
        pick = int32_t(m);
      }
    }
    memo[mask] = best;
    choice[mask] = pick;
    return best;
  };
  const int32_t result = solve(solve, full);
  if (bestMelds) {
    bestMelds->clear();
    // Follows the stored choices down from the full hand. It looks at the same lowest card as
    // solve did, so choice is filled for each mask it reaches.
    for (uint32_t mask = full; mask;) {
      const int low = __builtin_ctz(mask);
      const int32_t pick = choice[mask];
      if (pick < 0) {
        mask &= ~(1u << low);
      } else {
        bestMelds->push_back(melds[size_t(pick)]);
        mask &= ~melds[size_t(pick)];
      }
    }
  }
  return result;
}

}  // namespace

int32_t ginExactDeadwood(const THand& hand) {
  // Cards beyond the sixteenth are not searched for melds and count in full. The array k starts at
  // 0 and handAt at 1, so n + 1 is the first card not yet counted.
  const int n = std::min<int>(hand.anz, 16);
  return exactDeadwood(hand.k, n, nullptr) + [&] {
    int32_t extra = 0;
    for (int i = n + 1; i <= hand.anz; ++i) extra += rommeCardPoints(handAt(hand, i));
    return extra;
  }();
}

// Works on a copy and leaves the caller's hand as it is. A position outside the hand removes
// nothing.
int32_t ginExactDeadwoodWithout(const THand& hand, int position) {
  THand h = hand;
  if (position >= 1 && position <= h.anz) handdelat(h, position);
  return ginExactDeadwood(h);
}

// Writes the melds of one best split and returns their number, at most maxMelds, for which the
// array needs room. Cards left over are not reported.
int ginBestPartition(const THand& hand, THand* melds, int maxMelds) {
  const int n = std::min<int>(hand.anz, 16);
  TCard cards[16];
  for (int i = 0; i < n; ++i) {
    cards[i] = hand.k[i];
    // The positions count from 1 in the hand passed in, so a caller can find the melded cards
    // there.
    cards[i].nr = static_cast<uint16_t>(i + 1);
  }
  std::vector<uint32_t> best;
  exactDeadwood(cards, n, &best);
  int count = 0;
  for (uint32_t mask : best) {
    if (count >= maxMelds) break;
    THand& m = melds[count++];
    m.anz = 0;
    for (int i = 0; i < n; ++i)
      if (mask & (1u << i)) handaddk(m, cards[i]);
    // Runs in order, lowest first (the Ace is low).
    std::stable_sort(m.k, m.k + m.anz, [](TCard a, TCard b) {
      const int va = a.t == rkAce ? 0 : runPosition(a.t), vb = b.t == rkAce ? 0 : runPosition(b.t);
      return va < vb;
    });
  }
  return count;
}
