// The meld search: every combination of new melds and lay-offs a seat can
// make from its hand in one turn, collected depth first in the move buffer.
#include <algorithm>

#include "core/cards.h"
#include "core/central.h"
#include "core/melds.h"
#include "core/piles.h"
#include "framework/messagebox.h"
#include "games/romme/romme.h"

bool& rommeEvaluatingRemainder();
const char* rommeOverflowText();

namespace {

// Holds the moves of the latest search. The next one starts again at count 0, so what is needed
// longer has to be copied.
TZugbuffer g_buffer;
// Jokers are held back below 19; fitCard and mayLayOff both test this limit.
int32_t g_urgency = 0;

// The melds on the table as the search sees them (1..20 seat 1's side,
// 21..60 the others), changed in place and put back while it recurses.
struct TSearchMeld {
  THand cards;
  int owner = 0;
};
TSearchMeld g_melds[kMeldCount + 1];
int g_ownCount = 0, g_otherCount = 0;
int g_maxDepth = 0;
int g_seat = 0;
bool g_seatHasMelds = false;

// Removes one card at most, and leaves the hand unchanged when nothing matches.
void removeCard(THand& hand, TCard card) {
  for (int i = 1; i <= hand.anz; ++i)
    if (exactCard(handAt(hand, i), card)) {
      handdelat(hand, i);
      return;
    }
}

// A first step starts an entry of its own; a later step copies the parent's entry and extends it,
// so the shorter sequence remains as a move too. The parent counts from 1, with 0 for none. The
// result is false when the buffer is full.
bool appendEntry(const TRommeMoveElement& e, int parent) {
  TZugbuffer& b = g_buffer;
  if (b.count >= kZugbufferSize) return false;
  TRommeEntry& n = b.entries[b.count];
  ++b.count;
  if (parent == 0) {
    n = TRommeEntry{};
    n.elements[0] = e;
    n.extraCount = 0;
    n.totalPoints = e.points;
    n.totalCards = e.kind == 0 ? e.count : 1;
    return true;
  }
  n = b.entries[parent - 1];
  // Element 0 and eight more fill an entry. Depth starts at 0, so a search with a maximum depth of
  // 8 just uses them up.
  if (n.extraCount >= 8) {
    messageBox(rommeOverflowText(), 0);
    return true;
  }
  ++n.extraCount;
  n.elements[n.extraCount] = e;
  n.totalPoints += e.points;
  n.totalCards += e.kind == 0 ? e.count : 1;
  return true;
}

// Passes strict, so outside Gin Rummy a seat without a meld on the table gets false whatever the
// cards are.
bool validMeld(const THand& cards) { return isset(cards, g_seat, true, false); }

// A natural card can only join a meld that has a card of its rank or its suit.
bool mayFit(const THand& meld, TCard card) {
  // A cheap test that spares most unsuitable cards the full check. A joker passes because it has
  // no rank or suit to compare.
  if (rommeIsJoker(card)) return true;
  for (int i = 1; i <= meld.anz; ++i) {
    const TCard m = handAt(meld, i);
    if (!rommeIsJoker(m) && (m.t == card.t || m.f == card.f)) return true;
  }
  return false;
}

// Kind 1 puts the card in front, 2 behind, and any other in place of the joker; without a joker
// that last kind returns the meld unchanged.
THand arrangement(const THand& meld, TCard card, int kind) {
  THand out = meld;
  if (kind == 1) {
    handinsertk(out, card, 1);
  } else if (kind == 2) {
    handaddk(out, card);
  } else {
    const int j = handfindrank(out, rkJoker);
    if (j) handAt(out, j) = card;
  }
  return out;
}

int fitCard(const THand& meld, TCard card, int handCount) {
  // A joker stays in the hand while more than two cards are held and the urgency is at most 18,
  // provided that other seats' melds are open to lay-offs.
  if (rommeIsJoker(card) && g_urgency <= 18 && handCount > 2 && rommeLayOffAnyMeld()) return 0;
  if (!g_seatHasMelds || !mayFit(meld, card)) return 0;
  if (validMeld(arrangement(meld, card, 1))) return 1;
  if (validMeld(arrangement(meld, card, 2))) return 2;
  if (!rommeIsJoker(card) && handfindrank(meld, rkJoker) && validMeld(arrangement(meld, card, 3))) return 3;
  return 0;
}

bool mayLayOff(int owner, TCard card, int handCount) {
  const TRommeState& r = rommeState();
  // The seat's own melds are open without further conditions. On others a joker is refused
  // outright with positive scoring; with penalty scoring it is refused only while more than two
  // cards are held and the urgency is below 19.
  if (owner == g_seat) return true;
  if (!rommeLayOffAnyMeld()) return false;
  if (rommeIsJoker(card) && (handCount > 2 || r.positiveScoring) && (g_urgency < 19 || r.positiveScoring))
    return false;
  return true;
}

void recursivecalc(THand& hand, int depth, int parent, bool singleLevel);

void tryLayOffs(THand& hand, int depth, int parent, bool singleLevel) {
  // Returns false when the buffer is full, which ends the loops over the melds as well.
  auto visit = [&](int m) {
    TSearchMeld& meld = g_melds[m];
    if (meld.cards.anz == 0) return true;
    for (int i = 1; i <= hand.anz; ++i) {
      if (g_buffer.count >= kZugbufferSize) return false;
      const TCard card = handAt(hand, i);
      if (!mayLayOff(meld.owner, card, hand.anz)) continue;
      const int fit = fitCard(meld.cards, card, hand.anz);
      if (fit == 0 || (fit == 3 && rommeIsJoker(card))) continue;
      THand single;
      single.anz = 0;
      handaddk(single, card);
      if (!rommeRemainderAllowed(hand, single)) continue;
      // The arrangement worth most.
      THand best;
      best.anz = 0;
      // Front and back add the same points, so the front wins a tie. With a joker worth 20, adding
      // a Seven brings 5 while swapping it in costs 15, so the swap is taken when neither end
      // fits.
      int bestPoints = -1, bestKind = 0;
      for (int kind = 1; kind <= 3; ++kind) {
        if (kind == 3 && !handfindrank(meld.cards, rkJoker)) continue;
        const THand a = arrangement(meld.cards, card, kind);
        if (!validMeld(a)) continue;
        const int p = rommeHandPoints(a);
        if (p > bestPoints) {
          best = a;
          bestPoints = p;
          bestKind = kind;
        }
      }
      if (bestPoints < 0) {
        messageBox("ki-Fehler anlegen", 0);
        continue;
      }
      TRommeMoveElement e;
      e.kind = 1;
      e.count = 1;
      e.cards[0] = card;
      e.targetMeld = static_cast<int16_t>(m);
      e.front = bestKind == 1 ? 1 : 0;
      e.points = bestPoints - rommeHandPoints(meld.cards);
      if (!appendEntry(e, parent)) return false;
      if (singleLevel) continue;
      // The count after appending is the new entry's number from 1, which is what the next level
      // needs as its parent.
      const int entry = g_buffer.count;
      // The deeper levels change the meld and the hand in place, so both are put back before the
      // next card is tried.
      const THand savedMeld = meld.cards;
      const THand savedHand = hand;
      TCard joker{};
      if (bestKind == 3) joker = handAt(meld.cards, handfindrank(meld.cards, rkJoker));
      meld.cards = best;
      if (bestKind == 3) {
        // The joker set free takes the place of the card played and can be used at the next level.
        // It never had a position in this hand, so its nr is cleared.
        joker.nr = 0;
        handAt(hand, i) = joker;
      } else {
        handdelat(hand, i);
      }
      recursivecalc(hand, depth + 1, entry, false);
      hand = savedHand;
      meld.cards = savedMeld;
    }
    return true;
  };
  // A single-level pass goes over all slots instead of relying on the counters; visit skips the
  // empty ones.
  const int others = singleLevel ? kMeldCount - kOwnMelds : g_otherCount;
  for (int m = kOwnMelds + 1; m <= kOwnMelds + others; ++m)
    if (!visit(m)) return;
  const int own = singleLevel ? kOwnMelds : g_ownCount;
  for (int m = 1; m <= own; ++m)
    if (!visit(m)) return;
}

void addMeldCandidate(THand& hand, const THand& cards, int depth, int parent, bool singleLevel) {
  if (cards.anz <= 2 || g_buffer.count >= kZugbufferSize) return;
  // The first-meld minimum is asked at depth 0 only. A seat without melds gets deeper only after
  // laying one, since fitCard refuses its lay-offs.
  if (!isset(cards, g_seat, false, depth > 0)) return;
  if (!rommeRemainderAllowed(hand, cards)) return;
  TRommeMoveElement e;
  e.kind = 0;
  e.count = static_cast<int16_t>(std::min<int>(cards.anz, 20));
  for (int i = 0; i < e.count; ++i) e.cards[i] = cards.k[i];
  e.points = rommeHandPoints(cards);
  if (!appendEntry(e, parent) || singleLevel) return;
  const int entry = g_buffer.count;
  const THand savedHand = hand;
  for (int i = 1; i <= cards.anz; ++i) removeCard(hand, handAt(cards, i));
  // The new meld lies on the seat's side.
  const bool own = g_seat == 1;
  int& counter = own ? g_ownCount : g_otherCount;
  const int limit = own ? kOwnMelds : kMeldCount - kOwnMelds;
  // With no free slot on this side the move stays in the buffer, but it is not followed any
  // further.
  if (counter < limit) {
    ++counter;
    TSearchMeld& m = g_melds[own ? counter : kOwnMelds + counter];
    m.cards = cards;
    m.owner = g_seat;
    const bool hadMelds = g_seatHasMelds;
    // fitCard reads this flag. It is put back afterwards, so that the next candidate starts from
    // the state before this meld.
    g_seatHasMelds = true;
    recursivecalc(hand, depth + 1, entry, false);
    g_seatHasMelds = hadMelds;
    m.cards.anz = 0;
    --counter;
  }
  hand = savedHand;
}

void tryNewMelds(THand& hand, int depth, int parent, bool singleLevel) {
  const TRommeState& r = rommeState();
  const int jokerAt = handfindrank(hand, rkJoker);
  for (int i = 1; i <= hand.anz; ++i) {
    if (g_buffer.count >= kZugbufferSize) return;
    const TCard c = handAt(hand, i);
    if (c.t == 0) {
      messageBox("error recursivecalc.cardtyp=0", 0);
      continue;
    }
    if (rommeIsJoker(c)) continue;
    // The set, once per rank: c with one card of every other suit (every copy
    // when sets may hold equal cards), with and without a joker.
    bool firstOfRank = true;
    for (int j = 1; j < i; ++j) firstOfRank = firstOfRank && handAt(hand, j).t != c.t;
    if (firstOfRank) {
      THand set;
      set.anz = 0;
      handaddk(set, c);
      for (int j = i + 1; j <= hand.anz; ++j) {
        const TCard d = handAt(hand, j);
        if (d.t != c.t) continue;
        bool suitTaken = false;
        for (int k = 1; k <= set.anz; ++k) suitTaken = suitTaken || handAt(set, k).f == d.f;
        if (!suitTaken || r.duplicatesInSets) handaddk(set, d);
      }
      addMeldCandidate(hand, set, depth, parent, singleLevel);
      if (jokerAt && set.anz >= 2) {
        THand withJoker = set;
        handaddk(withJoker, handAt(hand, jokerAt));
        addMeldCandidate(hand, withJoker, depth, parent, singleLevel);
      }
    }
    // The runs up and down from c, the joker filling one missing card.
    for (int dir = 0; dir < 2; ++dir) {
      THand run;
      run.anz = 0;
      handaddk(run, c);
      bool jokerUsed = false;
      int rank = c.t;
      for (;;) {
        const int next = dir == 0 ? rommeRankAbove(rank) : rommeRankBelow(rank);
        // Going up, the Ace ends the run, and going down it may be the last card: Three, Two, Ace
        // is allowed, but the King below it is not.
        if (!r.roundTheCorner && ((dir == 0 && next == rkTwo) || (dir == 1 && next == rkKing))) break;
        if (run.anz >= 14) break;
        int at = 0;
        for (int j = 1; j <= hand.anz && !at; ++j)
          if (handAt(hand, j).t == next && handAt(hand, j).f == c.f) at = j;
        TCard add{};
        if (at) {
          add = handAt(hand, at);
        } else if (jokerAt && !jokerUsed) {
          // From a Seven with Eight, Ten and a joker in hand, the joker takes the place of the
          // Nine. The Ten is held, so the run goes on to Seven, Eight, joker, Ten and stops at the
          // missing Jack.
          add = handAt(hand, jokerAt);
          jokerUsed = true;
        } else {
          break;
        }
        if (dir == 0) handaddk(run, add);
        else handinsertk(run, add, 1);
        rank = next;
        if (!at) {
          // The joker stands for this rank; the run goes on only with the next card.
          const int after = dir == 0 ? rommeRankAbove(rank) : rommeRankBelow(rank);
          bool held = false;
          for (int j = 1; j <= hand.anz && !held; ++j) held = handAt(hand, j).t == after && handAt(hand, j).f == c.f;
          if (!held) break;
        }
      }
      // Offers the run as far as it reaches from c and not its shorter parts.
      if (run.anz >= 3) addMeldCandidate(hand, run, depth, parent, singleLevel);
    }
  }
}

void recursivecalc(THand& hand, int depth, int parent, bool singleLevel) {
  // Depth 0 is the first move, so a maximum of 0 still gives single moves. Both limits are tested
  // before anything is added.
  if (depth > g_maxDepth || g_buffer.count >= kZugbufferSize) return;
  tryLayOffs(hand, depth, parent, singleLevel);
  tryNewMelds(hand, depth, parent, singleLevel);
}

// Copies the table's melds into g_melds, so the search can change them freely without touching
// k12. All slots are emptied first, which removes leftovers from the search before.
void startSearch(int maxDepth) {
  g_buffer.count = 0;
  g_maxDepth = maxDepth;
  g_seat = cg.gs.akspieler;
  g_seatHasMelds = rommeSeatHasMelds(g_seat);
  g_ownCount = k12.ownCount;
  g_otherCount = k12.otherCount;
  for (int m = 1; m <= kMeldCount; ++m) {
    g_melds[m].cards.anz = 0;
    g_melds[m].owner = 0;
    if (!k12.inUse(m)) continue;
    k12.meldHand(m, g_melds[m].cards);
    g_melds[m].owner = k12.slot(m).owner;
  }
}

// Gives the cards their position as nr, so a move in the buffer tells which cards of the hand it
// uses.
THand numbered(const THand& hand) {
  THand h = hand;
  for (int i = 1; i <= h.anz; ++i) handAt(h, i).nr = static_cast<uint16_t>(i);
  return h;
}

}  // namespace

// The literal is split because the "b" after \xdc would otherwise be read as another hex digit of
// the escape.
const char* rommeOverflowText() { return "Romm\xe9: \xdc" "berlauf Zugbuffer.next[..]"; }

TZugbuffer& zugbuffer() { return g_buffer; }
int32_t& rommeUrgency() { return g_urgency; }

void rommeSearch(const THand& hand, int maxDepth) {
  startSearch(maxDepth);
  THand h = numbered(hand);
  recursivecalc(h, 0, 0, false);
}

// Lists every single lay-off and new meld without following any of them.
void rommeSingleMoves(const THand& hand) {
  startSearch(0);
  THand h = numbered(hand);
  recursivecalc(h, 0, 0, true);
}

// Sets the seat variables that fitCard reads, so it must not be called while a search is running.
int rommeFitCard(const THand& meld, TCard card) {
  g_seat = cg.gs.akspieler;
  g_seatHasMelds = rommeSeatHasMelds(g_seat);
  return fitCard(meld, card, pileAt(g_seat).count);
}

bool rommeMayLayOffCard(int meldOwner, TCard card) {
  g_seat = cg.gs.akspieler;
  return mayLayOff(meldOwner, card, pileAt(g_seat).count);
}

// Puts into bestRemainder the cheapest hand that remains after any sequence found, having first
// dropped the card at position if there is one. The search result in the buffer is overwritten.
void ginBestRemainder(int position) {
  TRommeState& r = rommeState();
  bool& evaluating = rommeEvaluatingRemainder();
  evaluating = true;
  TSpieler& pile = pileAt(cg.gs.akspieler);
  piletohand(pile);
  THand hand = numbered(pile.hand);
  if (position >= 1 && position <= hand.anz) handdelat(hand, position);
  // The whole hand is the starting value and stays when no meld or lay-off is possible.
  r.bestRemainder = hand;
  rommeSearch(hand, 8);
  // rommeSearch numbered the hand afresh: positions refer to the shortened hand.
  const THand base = numbered(hand);
  for (int e = 0; e < g_buffer.count; ++e) {
    const TRommeEntry& entry = g_buffer.entries[e];
    THand rest = base;
    // Takes out the cards of all steps. A lay-off has a count of 1, so both kinds of step go
    // through the same loop.
    for (int k = 0; k <= entry.extraCount; ++k) {
      const TRommeMoveElement& el = entry.elements[k];
      for (int c = 0; c < el.count; ++c) removeCard(rest, el.cards[c]);
    }
    if (rommeHandPoints(rest) < rommeHandPoints(r.bestRemainder)) r.bestRemainder = rest;
  }
  // Has to be switched off again, or Rommé's search would go on allowing moves that leave no card
  // to discard.
  evaluating = false;
}
