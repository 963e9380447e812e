// Canasta's card rules: wild cards and threes, card points, valid melds and
// canastas, taking the discard pile, the first-meld minimum, sides and seats,
// the deck and the cards dealt.
#include <algorithm>
#include <string>

#include "core/cardnames.h"
#include "core/cardorder.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamekinds.h"
#include "core/melds.h"
#include "core/piles.h"
#include "framework/messagebox.h"
#include "games/canasta/canasta.h"
#include "platform/text.h"

namespace {

TCanastaState& st() { return canastaState(); }

// Hands are read from 1 to anz; each wild card adds true, that is 1, to the sum.
int wildCount(const THand& cards) {
  int w = 0;
  for (int i = 1; i <= cards.anz; ++i) w += canastaIsWild(handAt(cards, i));
  return w;
}

THand toHand(const THand64& h64) {
  THand h;
  hand64tohand(h64, h);
  return h;
}

// Twos and jokers are wild, so they count as no naturals here even when asked for by their own
// rank. A wild rank therefore can't pass as a natural pair in the tests below.
int naturalsOf(const THand& hand, int rank) {
  if (rank == rkTwo || rank == rkJoker) return 0;
  return handcountrank(hand, rank);
}

}  // namespace

// Views the storage inside cg.gs as the Canasta state without copying it, so whatever is written
// through the reference changes the game state itself.
TCanastaState& canastaState() { return *reinterpret_cast<TCanastaState*>(cg.gs.canasta); }

// Kept within 1 to 6, so the seat arithmetic below can't wrap at zero or divide by it.
int canastaSeatCount() { return std::clamp(playerCount, 1, 6); }

// An unknown seat gets the middle skill 2. Stored values are forced into 1 to 3, and the searches
// compare with 3 for the strong computer.
int canastaSkill(int seat) {
  if (seat < 1 || seat > 6) return 2;
  return std::clamp<int>(cg.gs.seatOptions[seat].skill, 1, 3);
}

void canastaAttention(const std::string& text) { messageBox(text, 0); }

// ---- Cards ---------------------------------------------------------------------------

bool canastaIsWild(TCard c) { return c.t == rkTwo || c.t == rkJoker; }
// Suits 3 and 4 are the red ones here and 1 and 2 the black ones. The two threes follow quite
// different rules, so rank alone never decides about a three.
bool red3(TCard c) { return c.t == rkThree && (c.f == 3 || c.f == 4); }
bool black3(TCard c) { return c.t == rkThree && (c.f == 1 || c.f == 2); }
bool canastaIsWildOrBlack3(TCard c) { return canastaIsWild(c) || black3(c); }

// The joker's worth is a setting in the state, while the other ranks are fixed. A card without a
// rank falls to default and counts 0.
int32_t canastaCardPointsOf(TCard c) {
  switch (c.t) {
    case rkEight: case rkNine: case rkJack: case rkQueen: case rkKing: case rkTen: return 10;
    case rkAce: case rkTwo: return 20;
    case rkJoker: return st().jokerPoints;
    case rkSeven: case rkThree: case rkFour: case rkFive: case rkSix: return 5;
    default: return 0;
  }
}

// Adds the single cards without any canasta bonus: two kings and a two give 10 + 10 + 20 = 40.
// Only the first card decides whether it is a red-three meld.
int32_t canastaCardPoints(const THand& cards) {
  // A meld of red threes has no card points: its value is the red-three bonus.
  if (cards.anz >= 1 && red3(handAt(cards, 1))) return 0;
  int32_t sum = 0;
  for (int i = 1; i <= cards.anz; ++i) sum += canastaCardPointsOf(handAt(cards, i));
  return sum;
}

int32_t canastaCardPoints(const THand64& cards) { return canastaCardPoints(toHand(cards)); }

// Returns 0 when the hand is empty or holds nothing but wild cards, so 0 can't be taken for a
// rank.
int canastaFirstNaturalRank(const THand& cards) {
  for (int i = 1; i <= cards.anz; ++i)
    if (!canastaIsWild(handAt(cards, i))) return handAt(cards, i).t;
  return 0;
}

// Compares the naturals with each other and passes over the wild cards. A hand of wild cards only
// has no natural to disagree and passes.
bool canastaSameRank(const THand& cards) {
  const int n = cards.anz, w = wildCount(cards);
  const int rank = canastaFirstNaturalRank(cards);
  for (int i = 1; i <= n; ++i)
    if (!canastaIsWild(handAt(cards, i)) && handAt(cards, i).t != rank) return false;
  // With wildCanastas on, a mixed meld needs more naturals than wild cards: three wild among seven
  // pass since 6 < 7, three among six fail since 6 < 6 is false.
  if (st().wildCanastas && w != n && !(2 * w < n)) return false;
  return true;
}

// Accepts four shapes: an ordinary meld, red threes, black threes and, when the setting allows it,
// wild cards only. The other meld tests build on this one.
bool ismeldung(const THand& cards) {
  const int n = cards.anz, w = wildCount(cards);
  bool valid = false;
  // An ordinary meld has at least two naturals and at most three wild cards. Two kings with three
  // twos pass this line, but with wildCanastas on canastaSameRank then refuses them, because 6 < 5
  // is false.
  if (n >= 3 && n - w >= 2 && w <= 3 && canastaFirstNaturalRank(cards) != rkThree) {
    valid = canastaSameRank(cards);
  } else if (w == 0 && n >= 1 && red3(handAt(cards, 1)) && red3(handAt(cards, n))) {
    // A single red three is already a meld, which is why this branch asks for one card where the
    // others ask for three.
    valid = canastaSameRank(cards);
  } else if (w == 0 && n >= 3 && black3(handAt(cards, 1)) && black3(handAt(cards, 2)) && black3(handAt(cards, n))) {
    valid = canastaSameRank(cards);
  }
  // A wild meld has no naturals, so the first branch can't accept it; it needs its own test and at
  // least three cards.
  if (st().wildCanastas && w >= 3 && w == n && canastaSameRank(cards)) valid = true;
  return valid;
}

bool ismeldung(const THand64& cards) { return ismeldung(toHand(cards)); }

// 0 stands for an invalid meld, so callers can test validity and rank with one call.
int canastaMeldRank(const THand& cards) {
  if (!ismeldung(cards)) return 0;
  // A meld of wild cards has no natural rank and would come out as 0, the answer for an invalid
  // meld. rkJoker keeps the two apart.
  if (st().wildCanastas && cards.anz > 0 && wildCount(cards) == cards.anz) return rkJoker;
  return canastaFirstNaturalRank(cards);
}

bool canastaIsCanastaHand(const THand& cards) { return cards.anz >= 7 && ismeldung(cards); }

namespace {

// The hand has at least seven cards once the first test is passed, so the wild-only and the
// natural case can't both apply.
int32_t canastaBonusOf(const THand& cards) {
  if (!canastaIsCanastaHand(cards)) return 0;
  const int w = wildCount(cards);
  if (w == cards.anz) return st().wildCanastaBonus;
  if (w == 0) return st().naturalCanastaBonus;
  return st().mixedCanastaBonus;
}

}  // namespace

// Mode 0 gives card points plus canasta bonus, mode 1 the card points alone and mode 3 the canasta
// bonus alone; in other modes only red threes have a value. Seven natural kings give 70 in mode 1
// and 70 plus naturalCanastaBonus in mode 0.
int32_t canastaMeldValue(const THand& cards, int mode) {
  if (cards.anz == 0) return 0;
  if (red3(handAt(cards, 1))) {
    if (mode == 1 || mode == 3) return 0;
    // Three red threes count three times redThreeBonus; from four on the one fixed bonus replaces
    // the product.
    return cards.anz < 4 ? cards.anz * st().redThreeBonus : st().fourRedThreesBonus;
  }
  int32_t v = (mode == 0 || mode == 1) ? canastaCardPoints(cards) : 0;
  if (mode == 0 || mode == 3) v += canastaBonusOf(cards);
  return v;
}

bool canastaIsCanasta(int meld) {
  if (!k12.inUse(meld)) return false;
  THand h;
  k12.meldHand(meld, h);
  return canastaIsCanastaHand(h);
}

// ---- Sides and melds -------------------------------------------------------------------

int canastaSide(int seat) {
  // The result serves as an index of the fields kept per side, so it must stay within 1 to 6 for a
  // bad seat too. Without team play each seat is a side of its own.
  if (seat < 1 || seat > 6) return 1;
  if (st().teamPlay) return std::clamp<int>(teamOfSeat(st(), seat), 1, 6);
  return seat;
}

// Fills out with one card per meld of the side: the card's nr is the meld number to hand to k12,
// not a place in a hand.
void canastaSideMelds(int seat, THand& out) { k12.teamMelds(seat, out); }

// Looks at the melds on the table only; a canasta that is merely planned doesn't count here.
bool canastaHasCanasta(int seat) {
  THand melds;
  canastaSideMelds(seat, melds);
  bool has = false;
  for (int i = 1; i <= melds.anz && !has; ++i) has = canastaIsCanasta(handAt(melds, i).nr);
  // The question also stores its answer in the state, so calling this is not free of side effects.
  if (seat >= 1 && seat <= 6) hasCanastaOf(st(), canastaSide(seat)) = has ? 1 : 0;
  return has;
}

int canastaRedThreeCount(int seat) {
  THand melds, cards;
  canastaSideMelds(seat, melds);
  int n = 0;
  for (int i = 1; i <= melds.anz; ++i) {
    k12.meldHand(handAt(melds, i).nr, cards);
    if (cards.anz > 0 && red3(handAt(cards, 1))) n += cards.anz;
  }
  return n;
}

// Returns the meld's number, or 0 if the side has none of this rank. If several match, the last
// one wins. Ask with rkJoker to find a meld of wild cards.
int canastaSideMeldForRank(int seat, int rank) {
  THand melds, cards;
  canastaSideMelds(seat, melds);
  int found = 0;
  for (int i = 1; i <= melds.anz; ++i) {
    k12.meldHand(handAt(melds, i).nr, cards);
    if (canastaMeldRank(cards) == rank) found = handAt(melds, i).nr;
  }
  return found;
}

bool canastaSideHasMeldForRank(int seat, int rank) { return canastaSideMeldForRank(seat, rank) != 0; }

// Threes are exempt because red threes on the table also have the rank rkThree; without this they
// would bar a meld of black threes.
bool canastaMeldForRankNoThree(int seat, int rank) {
  return rank != rkThree && canastaSideHasMeldForRank(seat, rank);
}

// Seats are partners only in Canasta with team play on. In any other case, or with a seat outside
// 1 to 6, only the same seat counts as the same team.
bool canastaSameTeam(int a, int b) {
  if (cg.gameKind() != gkCanasta || !st().teamPlay) return a == b;
  if (a < 1 || a > 6 || b < 1 || b > 6) return a == b;
  return teamOfSeat(st(), a) == teamOfSeat(st(), b);
}

bool canastaTeamMode() { return st().teamPlay != 0; }

// -1 stands for the seat whose turn it is. The last seat is followed by seat 1: with four seats, 4
// leads to 1.
int canastaNextSeat(int seat) {
  if (seat == -1) seat = cg.gs.akspieler;
  return seat >= canastaSeatCount() ? 1 : seat + 1;
}

int canastaPrevSeat(int seat) {
  if (seat == -1) seat = cg.gs.akspieler;
  return seat <= 1 ? canastaSeatCount() : seat - 1;
}

// The mark is kept per side, so in team play one partner's first meld serves both.
bool canastaNeedsFirstMeld(int seat) { return !firstMeldDoneOf(st(), canastaSide(seat)); }

// piletohand must run first, since p.hand is copied right after it. The renumbering touches the
// copy only, and the caller may change that copy freely.
THand canastaHandOf(int seat) {
  TSpieler& p = pileAt(seat);
  piletohand(p);
  THand h = p.hand;
  handrenumber(h);
  return h;
}

// Counts with handcountrank rather than naturalsOf, so two twos or two jokers are a pair here.
bool canastaHoldsPair(int seat, TCard card) {
  if (card.t == 0) return false;
  return handcountrank(canastaHandOf(seat), card.t) >= 2;
}

// The last card of the pile's hand is its top. An empty pile gives an empty card.
TCard canastaDiscardTop() {
  TSpieler& p = pileAt(kCanastaDiscard);
  piletohand(p);
  if (p.hand.anz < 1) return TCard{};
  return handAt(p.hand, p.hand.anz);
}

// ---- Cards for the computer seats' melds ------------------------------------------------

void canastaPickWithWilds(const THand& hand, int rank, int suit, THand& out) {
  out.anz = 0;
  // Aims at exactly three cards, naturals first and jokers before twos. With two kings, a joker
  // and two twos, naturals is 2, wildNeeded 1, jokersNeeded 1 and twosNeeded 0. If the hand has
  // too few, out stays shorter than three, so callers check it with ismeldung.
  int naturals = std::min(3, naturalsOf(hand, rank));
  const int wildNeeded = 3 - naturals;
  const int jokers = handcountrank(hand, rkJoker);
  int jokersNeeded = std::min(wildNeeded, jokers);
  int twosNeeded = wildNeeded - jokersNeeded;
  // Marks the cards taken for their suit, so that the second loop doesn't add them again.
  bool used[kHandCapacity + 1] = {};
  // With a suit given, naturals of that suit go in first. This way the card a caller has to use is
  // among the three.
  if (suit > 0)
    for (int i = 1; i <= hand.anz && naturals > 0; ++i)
      if (handAt(hand, i).t == rank && handAt(hand, i).f == suit) {
        handaddk(out, handAt(hand, i));
        used[i] = true;
        --naturals;
      }
  for (int i = 1; i <= hand.anz; ++i) {
    if (used[i]) continue;
    const TCard c = handAt(hand, i);
    if (c.t == rkJoker && jokersNeeded > 0) {
      handaddk(out, c);
      --jokersNeeded;
    } else if (c.t == rkTwo && twosNeeded > 0) {
      handaddk(out, c);
      --twosNeeded;
    } else if (!canastaIsWild(c) && c.t == rank && naturals > 0) {
      handaddk(out, c);
      --naturals;
    }
  }
}

// Takes every natural of the rank and fills up to seven with wild cards, jokers first: five
// naturals ask for two wild cards, eight for none. The result isn't checked: three naturals would
// take four wild cards, which ismeldung refuses, so callers test it with canastaIsCanastaHand.
void canastaPickCanasta(const THand& hand, int rank, THand& out) {
  out.anz = 0;
  const int naturals = naturalsOf(hand, rank);
  for (int i = 1; i <= hand.anz; ++i)
    if (!canastaIsWild(handAt(hand, i)) && handAt(hand, i).t == rank) handaddk(out, handAt(hand, i));
  int wild = std::max(0, 7 - naturals);
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 1; i <= hand.anz && wild > 0; ++i)
      if (handAt(hand, i).t == (pass == 0 ? rkJoker : rkTwo)) {
        handaddk(out, handAt(hand, i));
        --wild;
      }
}

// Offers one card of the hand for this meld, but only if meld and hand together could still reach
// a canasta. An empty card means that nothing should be laid.
TCard canastaMayLayOnMeld(const THand& meld, const THand& hand) {
  const int r = canastaMeldRank(meld);
  if (r == 0) return TCard{};
  const int handWild = wildCount(hand);
  bool possible = false;
  if (r == rkJoker) {
    // A wild meld grows by wild cards alone, so only those of the hand are counted.
    possible = handWild + meld.anz >= 7;
  } else {
    const int natMeld = meld.anz - wildCount(meld), natHand = naturalsOf(hand, r);
    // Seven cards with at most three wild ones need four naturals. A meld of three kings and a two
    // with a king and two wild cards in hand passes: 3 + 1 = 4 naturals and 4 + 1 + 2 = 7 cards.
    possible = natMeld + natHand >= 4 && meld.anz + natHand + handWild >= 7;
    if (r == rkThree)
      for (int i = 1; i <= meld.anz; ++i)
        if (red3(handAt(meld, i))) possible = false;
  }
  if (!possible) return TCard{};
  for (int i = hand.anz; i >= 1; --i)
    if (handAt(hand, i).t == r) return handAt(hand, i);
  // Naturals are offered at any size, wild cards only until the meld is a canasta.
  if (meld.anz < 7) {
    for (int i = 1; i <= hand.anz; ++i)
      if (handAt(hand, i).t == rkJoker) return handAt(hand, i);
    for (int i = 1; i <= hand.anz; ++i)
      if (handAt(hand, i).t == rkTwo) return handAt(hand, i);
  }
  return TCard{};
}

// ---- Bonuses, the pile and the first meld ----------------------------------------------

int32_t canastaGoOutBonusOf(int seat) {
  const TCanastaState& s = st();
  // A seat outside 1 to 6 in wentOutSeat means that there is no one to reward.
  if (cg.gameKind() != gkCanasta || s.wentOutSeat < 1 || s.wentOutSeat > 6) return 0;
  // In team play the bonus answers for both partners, so adding it up per seat would count it
  // twice for one side.
  const bool same = s.teamPlay ? canastaSide(seat) == canastaSide(s.wentOutSeat) : seat == s.wentOutSeat;
  if (!same) return 0;
  return s.concealedOut ? s.concealedGoOutBonus : s.goOutBonus;
}

// Each bound belongs to the higher step: 1499 asks for 50, 1500 for 90 and 3000 for 120.
int32_t canastaFirstMeldMinimumFor(int32_t total) {
  if (total < 0) return 15;
  if (total < 1500) return 50;
  if (total < 3000) return 90;
  return 120;
}

namespace {

// Tells whether the seat may lay k cards and still go on. A hand of 3 that lays 2 and gets nothing
// from the pile has 1 left and needs a canasta on the table; with one more card it has 2 and is
// free. A negative rest fails both tests.
bool keepsEnough(int seat, int k, int extra) {
  const int c = pileAt(seat).count - k + std::max(0, extra);
  if (c >= 2) return true;
  return (c == 0 || c == 1) && canastaHasCanasta(seat);
}

}  // namespace

bool canastaCanUseTop(int seat, TCard card, int extra) {
  if (card.t == 0 || pileAt(kCanastaDiscard).count == 0) return false;
  const THand hand = canastaHandOf(seat);
  const int naturals = naturalsOf(hand, card.t);
  // The top card makes the third card of the meld, so only two leave the hand.
  if (naturals >= 2 && keepsEnough(seat, 2, extra)) return true;
  if (naturals == 1 && wildCount(hand) >= 1 && keepsEnough(seat, 2, extra)) return true;
  THand melds, cards;
  canastaSideMelds(seat, melds);
  // The top card goes straight onto the meld, so the cards left are the hand and the rest of the
  // pile.
  const int count = hand.anz + extra;
  for (int i = 1; i <= melds.anz; ++i) {
    k12.meldHand(handAt(melds, i).nr, cards);
    if (cards.anz > 0 && red3(handAt(cards, 1))) continue;
    handaddk(cards, card);
    if (!ismeldung(cards)) continue;
    // One remaining card is enough if the side has a canasta or this very card completes one.
    if (count >= 2 || (count == 1 && (canastaHasCanasta(seat) || canastaIsCanastaHand(cards)))) return true;
  }
  return false;
}

// Decides for the seat at turn and records the outcome in the state. pileFrozen, takeMode and
// tookPile are written even when the answer is no. The point fields it reads must have been worked
// out before for this hand.
bool canastaMayTakeDiscard() {
  TCanastaState& s = st();
  const int seat = cg.gs.akspieler;
  TSpieler& pile = pileAt(kCanastaDiscard);
  piletohand(pile);
  bool frozen = s.pileAlwaysFrozen != 0;
  // One wild card anywhere in the pile freezes it, not just one on top.
  for (int i = 1; i <= pile.hand.anz; ++i) frozen = frozen || canastaIsWild(handAt(pile.hand, i));
  s.pileFrozen = frozen ? 1 : 0;
  s.takeMode = 0;
  s.tookPile = 0;
  if (seat < 1 || seat > canastaSeatCount() || pile.hand.anz == 0) return false;
  const TCard top = handAt(pile.hand, pile.hand.anz);
  if (canastaIsWildOrBlack3(top) || red3(top)) return false;
  // One card in the pile and one in the hand: taking it would bring no further cards, so it isn't
  // offered.
  if (pile.hand.anz == 1 && pileAt(seat).count == 1) return false;
  const int extra = pile.hand.anz - 1;
  bool allowed = false;
  if (frozen) {
    // If the points with the top card are not above 0, the minimum alone proves nothing, so
    // canastaCanUseTop has to find a use for the card.
    if (s.maxMovePointsWithTop >= s.firstMeldMinimum &&
        (s.maxMovePointsWithTop > 0 || canastaCanUseTop(seat, top, extra))) {
      // A frozen pile is taken with a natural pair of its top only.
      allowed = naturalsOf(canastaHandOf(seat), top.t) >= 2;
      // takeMode keeps the ground for taking: 1 for a frozen pile, 2 for a first meld, 3 for an
      // open pile after it.
      if (allowed) s.takeMode = 1;
    }
  } else if (canastaNeedsFirstMeld(seat)) {
    if (s.maxMovePoints >= s.firstMeldMinimum && s.maxMovePoints > 0 && canastaCanUseTop(seat, top, extra)) {
      allowed = true;
      s.takeMode = 2;
    }
  } else if (canastaCanUseTop(seat, top, extra)) {
    allowed = true;
    s.takeMode = 3;
  }
  if (allowed) s.discardTopSeen = top;
  return allowed;
}

namespace {

// Why the discard pile may not be taken, in the order the player checks it:
// a card on top that bars it, the natural pair a frozen pile asks for, the
// top card that could not be laid at once, the first meld's points.
std::string canastaDiscardRefusal(int seat) {
  // Works out frozen anew instead of reading s.pileFrozen and writes no state field of its own, so
  // asking for the text doesn't disturb the turn.
  const TCanastaState& s = st();
  TSpieler& pile = pileAt(kCanastaDiscard);
  piletohand(pile);
  if (pile.hand.anz == 0) return {};
  const TCard top = handAt(pile.hand, pile.hand.anz);
  if (canastaIsWildOrBlack3(top) || red3(top))
    return kt::cp("Eine wilde Karte oder schwarze Drei obenauf sperrt den Ablagestapel für diesen Zug.");
  bool frozen = s.pileAlwaysFrozen != 0;
  for (int i = 1; i <= pile.hand.anz; ++i) frozen = frozen || canastaIsWild(handAt(pile.hand, i));
  const THand hand = canastaHandOf(seat);
  if (frozen && naturalsOf(hand, top.t) < 2)
    return kt::cp("Der Ablagestapel ist eingefroren: Sie brauchen zwei natürliche Karten vom Rang der obersten Karte.");
  if (!frozen && !canastaCanUseTop(seat, top, pile.hand.anz - 1))
    return kt::cp("Den Ablagestapel dürfen Sie nur nehmen, wenn Sie seine oberste Karte sofort auslegen können.");
  if (canastaNeedsFirstMeld(seat))
    return kt::cp("Mit der obersten Karte erreichen Sie die ") + std::to_string(s.firstMeldMinimum) +
           kt::cp(" Punkte für die erste Meldung nicht.");
  return kt::cp("Den Ablagestapel dürfen Sie jetzt nicht nehmen.");
}

}  // namespace

// An empty text lets the click through. Only clicks that would draw a card are judged.
std::string canastaRefusedClickText(int kind, int pile) {
  const TQuestionBlock& q = cg.gs.q;
  if (kind != dkTakeCard) return {};
  if (q.question == kCanastaDrawQuestion) {
    // Every card of the table is picked: a click the game would take for the
    // stock must be turned away here.
    if (pile == kCanastaStock || (pile == kCanastaDiscard && q.takeFrom2 == kCanastaDiscard)) return {};
    if (pile == kCanastaDiscard) return canastaDiscardRefusal(cg.gs.akspieler);
    return q.takeFrom2 == kCanastaDiscard
               ? kt::cp("Ziehen Sie zuerst vom Stock, oder nehmen Sie den Ablagestapel.")
               : kt::cp("Ziehen Sie zuerst eine Karte vom Stock.");
  }
  if ((q.question == kCanastaMeldQuestion || q.question == kCanastaDiscardQuestion) &&
      (pile == kCanastaStock || pile == kCanastaDiscard))
    return kt::cp("Sie haben in diesem Zug schon gezogen.");
  return {};
}

// Names the first fault found, so the order of the tests decides what the player reads. Seat 0
// means the seat at turn.
TCanastaMeldFault canastaMeldFault(const THand& cards, int seat) {
  if (seat == 0) seat = cg.gs.akspieler;
  if (seat < 1 || seat > canastaSeatCount() || cards.anz == 0) return TCanastaMeldFault::noCards;
  if (!ismeldung(cards)) {
    const int n = cards.anz, w = wildCount(cards);
    const int rank = canastaFirstNaturalRank(cards);
    if (n < 3) return TCanastaMeldFault::tooFew;
    // Must come before the other rank tests, since threes with a wild card would otherwise be
    // reported under a more general fault.
    if (rank == rkThree && w > 0) return TCanastaMeldFault::wildThrees;
    if (!canastaSameRank(cards)) return TCanastaMeldFault::mixedRanks;
    if (w > 3 || n - w < 2) return TCanastaMeldFault::tooManyWilds;
    return TCanastaMeldFault::noMeld;
  }
  if (red3(handAt(cards, 1))) return TCanastaMeldFault::redThree;
  // left is the hand after the meld. Black threes pass only when at most one card stays, the one
  // to discard.
  const int left = pileAt(seat).count - cards.anz;
  if (black3(handAt(cards, 1)) && left > 1) return TCanastaMeldFault::blackThree;
  // A computer seat going out, or keeping a single card to discard, needs a
  // canasta of its side already laid (a seven-card meld it lays now is not
  // one yet). A person's selection is not held back by this. The seat's kind
  // decides, not its number: at a network table every machine is seat 1 of
  // its own view, and all must judge a meld alike.
  if (cg.seatKind(seat) == skComputer && left <= 1 && !canastaHasCanasta(seat))
    return TCanastaMeldFault::noDiscardLeft;
  if (canastaMeldForRankNoThree(seat, canastaMeldRank(cards))) return TCanastaMeldFault::rankLaid;
  // Every card must be a card of the hand, each taken once.
  bool used[kHandCapacity + 1] = {};
  const TSpieler& p = pileAt(seat);
  for (int i = 1; i <= cards.anz; ++i) {
    // nr must be the card's place in the seat's pile here. The card found there has to match, and
    // used refuses the same place twice.
    const int pos = handAt(cards, i).nr;
    if (pos < 1 || pos > p.count || used[pos] || !sameCard(pileCardAt(p, pos).code, handAt(cards, i)))
      return TCanastaMeldFault::notInHand;
    used[pos] = true;
  }
  return TCanastaMeldFault::none;
}

bool canastaSelectionValid(const THand& cards, int seat) {
  return canastaMeldFault(cards, seat) == TCanastaMeldFault::none;
}

std::string canastaMeldFaultText(TCanastaMeldFault fault) {
  switch (fault) {
    case TCanastaMeldFault::noCards: return kt::cp("Keine Karten gewählt.");
    case TCanastaMeldFault::tooFew: return kt::cp("Eine Meldung braucht mindestens drei Karten.");
    case TCanastaMeldFault::wildThrees: return kt::cp("Dreien werden ohne Joker und Zweien gemeldet.");
    case TCanastaMeldFault::mixedRanks: return kt::cp("Keine gültige Meldung: Karten verschiedener Werte.");
    case TCanastaMeldFault::tooManyWilds: return kt::cp("Zu viele Joker und Zweien für diese Meldung.");
    case TCanastaMeldFault::noMeld: return kt::cp("Keine gültige Meldung.");
    case TCanastaMeldFault::redThree: return kt::cp("Rote Dreien legt das Spiel selbst aus.");
    case TCanastaMeldFault::blackThree: return kt::cp("Schwarze Dreien dürfen nur beim Ausmachen gemeldet werden.");
    case TCanastaMeldFault::noDiscardLeft: return kt::cp("Ohne Canasta muss eine Karte zum Abwerfen bleiben.");
    case TCanastaMeldFault::rankLaid: return kt::cp("Diese Meldung liegt schon: die Karten dort anlegen.");
    case TCanastaMeldFault::notInHand: return kt::cp("Diese Karten sind nicht auf der Hand.");
    case TCanastaMeldFault::none: break;
  }
  return {};
}

// ---- Deck and deal ---------------------------------------------------------------------

int canastaCardsPerHand() {
  const TCanastaState& s = st();
  // A number set in the state goes before every rule below.
  if (s.startCards != 0) return s.startCards;
  if (cg.gs.tutorialRunning) return 13;
  const int players = canastaSeatCount();
  if (players == 2) return 15;
  if (players == 3) return 13;
  // Reached with one seat or with four to six.
  return s.packs == 2 ? 11 : 13;
}

void canastaCardOrder() {
  // place is indexed by rank, with entry 0 unused. Five numbers per place leave room for the four
  // suits: rank 9 gives 46 to 49 and rank 10 gives 51 to 54, so ranks never overlap.
  static const int place[15] = {0, 14, 15, 16, 18, 19, 20, 17, 21, 9, 10, 11, 12, 13, 22};
  for (int suit = 1; suit <= 4; ++suit)
    for (int rank = 1; rank <= 14; ++rank) {
      cardorder.at(suit, rank) = suit + 5 * place[rank];
      cardorder0.at(suit, rank) = suit + 5 * place[rank];
    }
}

// Each pack brings 52 cards and two jokers, so two packs make 108.
void canastaBuildDeck() {
  THand deck;
  deck.anz = 0;
  const int packs = std::clamp<int>(st().packs, 1, 3);
  for (int p = 0; p < packs; ++p) {
    for (int rank = 1; rank <= 13; ++rank)
      for (int suit = 1; suit <= 4; ++suit) handaddk(deck, makecard(rank, suit));
    handaddk(deck, makecard(rkJoker, 1));
    handaddk(deck, makecard(rkJoker, 2));
  }
  coreServices().piles.setCards(kCanastaStock, deck);
  TSpieler& stock = pileAt(kCanastaStock);
  shufflepile(stock);
  // The pile is set again from its shuffled hand, after which the old melds are cleared, as they
  // belong to cards of the previous deal.
  coreServices().piles.setCards(kCanastaStock, stock.hand);
  k12.clear();
}

// The counter's first round starts at 3. With four seats, 3 to 6 give round 1 and 7 gives round 2.
int canastaRoundOfPlay() { return (cg.gs.playCounter - 3) / std::max(1, canastaSeatCount()) + 1; }

void canastaRebuildMelds() {
  // The meld pile's records say which meld and place each card has; melds
  // emptied by a restart of the turn are always the last of their range.
  for (TMeldSlot& s : k12.slots) {
    // The old count is limited to the 64 places before it is used as a loop bound.
    const int n = std::clamp<int>(s.count, 0, 64);
    for (int i = 0; i < n; ++i) s.e[i].index = 0;
    s.count = 0;
  }
  const TSpieler& p = pileAt(kCanastaMeldPile);
  int own = 0, other = 0;
  for (int i = 1; i <= p.count && i <= kPileCapacity; ++i) {
    const TPileCard& r = pileCardAt(p, i);
    const int m = r.place.hi, pl = r.place.slot;
    // Records without a card, or with a meld or place out of range, are passed over before they
    // can index a slot.
    if (r.code.t == 0 || m < 1 || m > kMeldCount || pl < 1 || pl > 64) continue;
    k12.entry(m, pl) = static_cast<int16_t>(i);
    // The count is the highest place seen, so the order of the records in the pile doesn't matter.
    k12.slot(m).count = std::max<int16_t>(k12.slot(m).count, static_cast<int16_t>(pl));
    // Numbers up to kOwnMelds belong to the first range, those above it to the second. Both counts
    // hold the highest meld number used in their range.
    if (m <= kOwnMelds) own = std::max(own, m);
    else other = std::max(other, m - kOwnMelds);
  }
  k12.ownCount = own;
  k12.otherCount = other;
}
