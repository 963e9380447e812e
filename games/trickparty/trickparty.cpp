/*
 * Tracks which seats each view takes to be partners, and works out how likely an unseen card lies
 * with a given seat. TTrickKnowledge::build prepares a working copy for one seat; the chance
 * methods read that copy, so build has to run first and again when the seat, the trick or the
 * hands change. Nearly all chances go through holdChance. guessParties joins the two halves: it
 * rebuilds the knowledge from several seats' eyes, turns a played card into evidence in the views,
 * and lets guessView turn evidence into guesses.
 */
#include "games/trickparty/trickparty.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/cards.h"

// ---- Party beliefs ----------------------------------------------------------------------

namespace {

// The parties are two against two, so two seats of one party settle the rest. Declarer, unknown,
// declarer, unknown becomes declarer, other, declarer, other; with at most one seat known on each
// side the row stays as it is.
void deduceRow(int32_t row[4]) {
  int tens = 0, elevens = 0;
  for (int i = 0; i < 4; ++i) {
    tens += row[i] == kPartyDeclarer;
    elevens += row[i] == kPartyOther;
  }
  int32_t fill = 0;
  if (tens >= 2) fill = kPartyOther;
  else if (elevens >= 2) fill = kPartyDeclarer;
  if (fill == 0) return;
  for (int i = 0; i < 4; ++i)
    if (row[i] == kPartyUnknown) row[i] = fill;
}

}  // namespace

// Belief and guess are completed separately, so a pair of mere guesses can't turn an open belief
// into an established one.
void partyDeduce(TPartyView& v) {
  deduceRow(v.belief);
  deduceRow(v.guess);
}

// A soloist from 1 to 4 settles both rows at once, one seat against three; any other value leaves
// the four seats open. Old scores and evidence are wiped either way, so nothing carries over from
// the deal before.
void partySetupView(TPartyView& v, int soloist, int32_t gameType) {
  for (int s = 1; s <= 4; ++s) beliefOf(v, s) = kPartyUnknown;
  std::memset(v.partyScore, 0, sizeof v.partyScore);
  std::memset(v.partyEvidence, 0, sizeof v.partyEvidence);
  if (soloist >= 1 && soloist <= 4) {
    for (int s = 1; s <= 4; ++s) beliefOf(v, s) = guessOf(v, s) = s == soloist ? kPartyDeclarer : kPartyOther;
  } else {
    for (int s = 1; s <= 4; ++s) guessOf(v, s) = beliefOf(v, s);
  }
  v.gameType = gameType;
  v.revealed = 0;
}

// Writes what the whole table learns, hence the loop over all five views, with view 0 as the
// public one. With partiesKnown and a valid soloist, the other three seats become the other party,
// which also overrides value when seat isn't the soloist. With deduce false, open seats stay open
// even after two seats of one party are set.
void partySetSeat(TPartyView views[5], int seat, int32_t value, bool partiesKnown, int soloist, bool deduce) {
  if (seat < 1 || seat > 4) return;
  for (int i = 0; i <= 4; ++i) {
    TPartyView& v = views[i];
    beliefOf(v, seat) = guessOf(v, seat) = value;
    if (partiesKnown && soloist >= 1 && soloist <= 4)
      for (int s = 1; s <= 4; ++s)
        if (s != soloist) beliefOf(v, s) = guessOf(v, s) = kPartyOther;
    if (deduce) partyDeduce(v);
  }
}

// Touches just the seat's own view: a player knows his party from his cards, while the public view
// 0 and the other seats must not learn it here.
void partySetOwn(TPartyView views[5], int seat, int32_t value) {
  if (seat < 1 || seat > 4) return;
  TPartyView& v = views[seat];
  beliefOf(v, seat) = guessOf(v, seat) = value;
  partyDeduce(v);
}

// An established belief takes precedence, so an outdated guess can't hide it; the guess counts
// while the belief is unknown.
int32_t partyOf(const TPartyView views[5], int seat, int view) {
  const TPartyView& v = views[view];
  const int32_t b = beliefOf(v, seat);
  return b == kPartyUnknown ? guessOf(v, seat) : b;
}

// ---- Rounding ---------------------------------------------------------------------------------

float roundTwo(float q) { return std::nearbyint(q * 100.0f) / 100.0f; }

// Under the default rounding mode ties go to the even number: 38.5 gives 38 and 39.5 gives 40.
int32_t roundHalfEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

// ---- The working copy ---------------------------------------------------------------------------

int TTrickKnowledge::cardClass(TCard card) const { return game_.isTrump(card) ? kClassTrump : card.f; }

// Trumps count under kClassTrump alone, so asking for a suit leaves out the trumps of that suit.
int TTrickKnowledge::countClass(const THand& list, int cls) const {
  int n = 0;
  for (int i = 1; i <= list.anz; ++i) n += cardClass(handAt(list, i)) == cls;
  return n;
}

namespace {

bool holdsCard(const THand& h, TCard c) {
  for (int i = 1; i <= h.anz; ++i)
    if (sameCard(handAt(h, i), c)) return true;
  return false;
}

// Removes the first match and stops, as the indexes shift after the deletion. A card that isn't in
// the list changes nothing.
void dropCard(THand& h, TCard c) {
  for (int i = 1; i <= h.anz; ++i)
    if (sameCard(handAt(h, i), c)) {
      handdelat(h, i);
      return;
    }
}

// A full list silently drops the card instead of writing past the capacity.
void appendCard(THand& h, TCard c) {
  if (h.anz < kHandCapacity) handaddk(h, c);
}

}  // namespace

// Sets up the knowledge as the seat who sees it; 0 stands for the seat on turn. The steps build on
// each other: unseen cards first, then what each seat may hold, then the cards that can lie with
// one seat only, and last the uncertain rest that holdChance deals out.
void TTrickKnowledge::build(int who) {
  TTrickPartyGame& g = game_;
  if (who == 0) who = g.seatOnTurn();
  seat = std::clamp(who, 1, 4);
  solo = g.solo();
  myHand = g.seatHand(seat);
  legal = g.playable();
  holdsTopQueen = holdsCard(legal, makecard(rkQueen, 1));
  myPartyPublic = g.firstBelief(seat, 0) != kPartyUnknown;
  if (solo) {
    holdsTopQueen = false;
    myPartyPublic = true;
  }
  trickCount = g.trick().anz;
  // Assumes seat plays next. With one card on the table, seat 3 gets 3 + 3 - 1 = 5, which wraps to
  // seat 1: seats 4 and 1 follow, and 1 plays last.
  lastSeat = seat + 3 - trickCount;
  while (lastSeat > 4) lastSeat -= 4;
  while (lastSeat < 1) lastSeat += 4;

  partnerKnown = partnerBelieved = 0;
  partnerKnownLast = partnerBelievedLast = false;
  if (solo) {
    if (partners(seat, lastSeat, seat)) {
      partnerKnownLast = partnerBelievedLast = true;
      for (int i = 1; i <= 4; ++i)
        if (i != seat && partners(seat, i, seat)) partnerKnown = partnerBelieved = i;
    }
  } else {
    // If several seats match, the highest one stays, and the flag for the last seat is rewritten
    // along with it so that both speak of the same seat.
    const int32_t mine = g.firstBelief(seat, seat);
    for (int i = 1; i <= 4; ++i)
      if (i != seat && g.firstBelief(i, seat) == mine) {
        partnerKnown = i;
        partnerKnownLast = i == lastSeat;
      }
    const int32_t believed = g.partyOf(seat, seat);
    for (int i = 1; i <= 4; ++i)
      if (i != seat && g.partyOf(i, seat) == believed) {
        partnerBelieved = i;
        partnerBelievedLast = i == lastSeat;
      }
  }

  // Voids and known cards are taken over from the game's memory. Everything deduced below goes
  // into this copy, so one seat's deductions don't leak into the memory that other seats' builds
  // start from.
  work = g.memory();
  handclear(work.playedCards);
  handclear(work.unknownCards);
  for (int s = 1; s <= 4; ++s) {
    const THand won = g.wonCards(s);
    for (int i = 1; i <= won.anz; ++i) appendCard(work.playedCards, handAt(won, i));
  }
  // The other three hands are pooled, as a player knows which cards are missing but not who holds
  // them. From here on, just the sizes of those hands are used, not their contents.
  for (int s = 1; s <= 4; ++s) {
    if (s == seat) continue;
    const THand h = g.seatHand(s);
    for (int i = 1; i <= h.anz; ++i) appendCard(work.unknownCards, handAt(h, i));
  }
  // A seat may hold any unseen card of a class it hasn't been shown void in.
  for (int s = 1; s <= 4; ++s) {
    if (s == seat) continue;
    TAiSeatMemory& m = seatMemory(work, s);
    handclear(m.possible);
    for (int i = 1; i <= work.unknownCards.anz; ++i) {
      const TCard c = handAt(work.unknownCards, i);
      if (!voidOf(m, cardClass(c))) appendCard(m.possible, c);
    }
  }
  // A class that a single other seat can still hold must lie there completely. If seat 1 looks and
  // seats 2 and 4 are void in class 2, the unseen cards of class 2 become known cards of seat 3.
  for (int c : {1, 2, 3, 4, kClassTrump}) {
    for (int s = 1; s <= 4; ++s) {
      TAiSeatMemory& m = seatMemory(work, s);
      if (s == seat) {
        // The seat's own hand is certain, so its void flags come from the hand and replace
        // whatever the memory said.
        m.known = myHand;
        voidOf(m, c) = countClass(myHand, c) == 0;
        continue;
      }
      if (voidOf(m, c)) continue;
      bool onlyHere = true;
      for (int t = 1; t <= 4; ++t)
        if (t != s && t != seat && !voidOf(seatMemory(work, t), c)) onlyHere = false;
      if (!onlyHere) continue;
      // The hand size caps the known cards; more of them than cards held would leave the seat
      // without free places for the wrong reason.
      const int held = g.seatHand(s).anz;
      for (int i = 1; i <= m.possible.anz; ++i) {
        const TCard card = handAt(m.possible, i);
        if (cardClass(card) == c && !holdsCard(m.known, card) && m.known.anz < held) appendCard(m.known, card);
      }
    }
  }
  // When the game promises that the soloist holds a trump and one to four trumps are unseen, one
  // of them is booked as known. The loop looks at the first unseen trump and then breaks, even if
  // that card was known already.
  if (g.soloistHoldsATrump()) {
    const int trumps = countClass(work.unknownCards, kClassTrump);
    for (int s = 1; s <= 4; ++s) {
      if (s == seat || s != g.soloist() || trumps < 1 || trumps > 4) continue;
      TAiSeatMemory& m = seatMemory(work, s);
      if (voidOf(m, kClassTrump)) continue;
      for (int i = 1; i <= work.unknownCards.anz; ++i) {
        const TCard c = handAt(work.unknownCards, i);
        if (cardClass(c) != kClassTrump) continue;
        if (!holdsCard(m.known, c) && m.known.anz < g.seatHand(s).anz) appendCard(m.known, c);
        break;
      }
    }
  }
  // What is pinned to a seat leaves the pool. holdChance pairs this pool with freePlaces, which
  // leaves out the same known cards; if one side still counted them, the odds would be off.
  work.uncertainCards = work.unknownCards;
  for (int s = 1; s <= 4; ++s) {
    if (s == seat) continue;
    TAiSeatMemory& m = seatMemory(work, s);
    m.possibleUncertain = m.possible;
    for (int i = 1; i <= m.known.anz; ++i) {
      dropCard(m.possibleUncertain, handAt(m.known, i));
      dropCard(work.uncertainCards, handAt(m.known, i));
    }
  }
}

// Kind 5 asks for one exact order value, kind 4 for King, Ten or Ace. For above and below, -1
// means unset; a set value merely switches the test on, since the comparison is made with the
// reference card. If both are set, above decides.
bool TTrickKnowledge::matches(TCard card, const TAiCriterion& k) const {
  if (k.kind == 5) return game_.orderValue(card) == k.above;
  if ((k.kind == 1 || k.kind == 4) && k.cardClass > 0 && cardClass(card) != k.cardClass) return false;
  if (k.kind == 4) return card.t == rkKing || card.t == rkTen || card.t == rkAce;
  if (k.above != -1) {
    if (k.byPoints) return game_.cardPoints(card) > game_.cardPoints(k.reference);
    return game_.ranksAbove(card, k.reference);
  }
  if (k.below != -1) {
    if (k.byPoints) return game_.cardPoints(card) < game_.cardPoints(k.reference);
    return game_.orderValue(card) < game_.orderValue(k.reference);
  }
  return true;
}

int TTrickKnowledge::countMatches(const THand& list, const TAiCriterion& k) const {
  int n = 0;
  for (int i = 1; i <= list.anz; ++i) n += matches(handAt(list, i), k);
  return n;
}

// The places in a hand whose cards aren't pinned down: five cards with two known leave three. The
// floor of 0 covers a known list longer than the hand.
int TTrickKnowledge::freePlaces(int s) const {
  return std::max(0, game_.seatHand(s).anz - seatMemory(work, s).known.anz);
}

// The chance that seat a holds at least one matching card (mode 1) or none (other modes).
// Uncertain cards are taken as equally likely in any free place. With alsoVoidIn set, the result
// is multiplied by the chance that the seat is void in that class, as if the two were independent.
// A seat outside 1 to 4 holds nothing, so it answers 0 or 1.
float TTrickKnowledge::holdChance(int a, const TAiCriterion& k, int mode) const {
  if (a < 1 || a > 4) return mode == 1 ? 0.0f : 1.0f;
  float f = 1.0f;
  if (k.alsoVoidIn > 0) {
    TAiCriterion k2 = k;
    k2.kind = 1;
    k2.cardClass = k.alsoVoidIn;
    k2.alsoVoidIn = 0;
    // For kind 5, above is an exact order value; left in place, it would act as a lower bound in
    // the question about the void.
    if (k.kind == 5) k2.above = k2.below = -1;
    f = holdChance(a, k2, 0);
  }
  const TAiSeatMemory& ma = seatMemory(work, a);
  const bool classed = k.kind == 1 && k.cardClass > 0;
  int freeA = freePlaces(a);
  if (classed && voidOf(ma, k.cardClass)) freeA = 0;
  int freeOthers = 0;
  for (int s = 1; s <= 4; ++s) {
    // The asking seat's cards aren't in the pool, so its places don't count. A seat void in the
    // asked class can't take such a card either, and counting its places would make the chance for
    // seat a too small.
    if (s == a || s == seat) continue;
    if (classed && voidOf(seatMemory(work, s), k.cardClass)) continue;
    freeOthers += freePlaces(s);
  }
  const int n = countMatches(work.uncertainCards, k);
  const bool knownMatch = countMatches(ma.known, k) > 0;
  float r;
  if (freeA == 0) {
    // No free place: what the seat holds is known, so the answer is certain.
    r = mode == 1 ? 0.0f : 1.0f;
  } else {
    // The matching cards are placed one by one, each missing seat a. With 2 free places at a, 4
    // elsewhere and 2 matching cards, none lands at a with 4/6 * 3/5 = 0.4, so a holds one with
    // 0.6.
    float x = static_cast<float>(freeOthers), total = static_cast<float>(freeA + freeOthers);
    r = 1.0f;
    for (int i = 0; i < n; ++i) {
      // The other seats have run out of places while matching cards remain, so at least one must
      // lie with seat a.
      if (x <= 0.0f || total <= 0.0f) {
        r = 0.0f;
        break;
      }
      r = r * x / total;
      total -= 1.0f;
      x -= 1.0f;
    }
    if (mode == 1) r = 1.0f - r;
  }
  if (mode == 1) {
    // A known matching card settles the question, whatever the odds for the uncertain ones are.
    if (knownMatch) r = 1.0f;
  } else {
    if (knownMatch) r = 0.0f;
    else if (countMatches(ma.possibleUncertain, k) == 0) r = 1.0f;
  }
  return std::clamp(r * f, 0.0f, 1.0f);
}

// Looks at the card's own class alone; a plain card being trumped is the business of chanceRuff.
float TTrickKnowledge::chanceAbove(int s, TCard card) const {
  TAiCriterion k;
  k.cardClass = cardClass(card);
  k.above = game_.orderValue(card);
  k.reference = card;
  return holdChance(s, k, 1);
}

float TTrickKnowledge::chanceBelow(int s, TCard card) const {
  TAiCriterion k;
  k.cardClass = cardClass(card);
  k.below = game_.orderValue(card);
  k.reference = card;
  return holdChance(s, k, 1);
}

// Certain when the seat has no free place and no known card of the class, or when no card it may
// still hold belongs to the class.
float TTrickKnowledge::chanceVoid(int s, int cls) const {
  TAiCriterion k;
  k.cardClass = cls;
  return holdChance(s, k, 0);
}

float TTrickKnowledge::chanceHolds(int s, int cls) const {
  TAiCriterion k;
  k.cardClass = cls;
  return holdChance(s, k, 1);
}

// Being void in the led class and holding cls are multiplied: 0.4 for the void and 0.5 for a trump
// give 0.2.
float TTrickKnowledge::chanceRuff(int s, int voidClass, int cls) const {
  TAiCriterion k;
  k.cardClass = cls;
  k.alsoVoidIn = voidClass;
  return holdChance(s, k, 1);
}

namespace {

// Cards of the class (of any class but the card's own: kind 6) counted by
// their points against the card's.
TAiCriterion byPointsAgainst(TCard card, int own, int cls) {
  TAiCriterion k;
  if (cls == own) k.cardClass = own;
  else k.kind = 6;
  k.byPoints = true;
  k.reference = card;
  return k;
}

}  // namespace

float TTrickKnowledge::chanceMorePoints(int s, TCard card, int cls) const {
  TAiCriterion k = byPointsAgainst(card, cardClass(card), cls);
  // A card worth 0 points still switches the test on, as just -1 means unset.
  k.above = game_.cardPoints(card);
  return holdChance(s, k, 1);
}

float TTrickKnowledge::chanceFewerPoints(int s, TCard card, int cls) const {
  TAiCriterion k = byPointsAgainst(card, cardClass(card), cls);
  k.below = game_.cardPoints(card);
  return holdChance(s, k, 1);
}

// The strict comparison keeps the card itself out of the result.
THand TTrickKnowledge::higherSameClass(TCard card, const THand& list) const {
  THand out{};
  const int cls = cardClass(card);
  for (int i = 1; i <= list.anz; ++i) {
    const TCard c = handAt(list, i);
    if (cardClass(c) == cls && game_.orderValue(c) > game_.orderValue(card)) handaddk(out, c);
  }
  return out;
}

float TTrickKnowledge::averageUnknownPoints() const {
  const THand& u = work.unknownCards;
  // With no unseen cards left the average is 0, which avoids a division by zero.
  if (u.anz == 0) return 0.0f;
  int sum = 0;
  for (int i = 1; i <= u.anz; ++i) sum += game_.cardPoints(handAt(u, i));
  return static_cast<float>(sum) / static_cast<float>(u.anz);
}

// Without sameClass the raw order values are compared across the classes, so the result depends on
// how the game ranks classes against each other.
int TTrickKnowledge::countBelow(TCard card, const THand& list, bool sameClass) const {
  int n = 0;
  for (int i = 1; i <= list.anz; ++i) {
    const TCard c = handAt(list, i);
    if (sameClass && cardClass(c) != cardClass(card)) continue;
    n += game_.orderValue(c) < game_.orderValue(card);
  }
  return n;
}

int TTrickKnowledge::countAbove(TCard card, const THand& list, bool sameClass) const {
  int n = 0;
  for (int i = 1; i <= list.anz; ++i) {
    const TCard c = handAt(list, i);
    if (sameClass && cardClass(c) != cardClass(card)) continue;
    n += game_.orderValue(c) > game_.orderValue(card);
  }
  return n;
}

// In a solo the soloist stands against each other seat, and the remaining three are never
// opponents of one another. Otherwise the answer depends on the view's own picture of the parties:
// two seats it places alike aren't opponents. solo comes from the last build.
bool TTrickKnowledge::opponents(int a, int b, int view) {
  if (view == -1) view = game_.seatOnTurn();
  view = std::clamp(view, 0, 4);
  if (solo) {
    const int s = game_.soloist();
    return a != b && (a == s || b == s);
  }
  return game_.partyOf(a, view) != game_.partyOf(b, view);
}

// Estimates whether the side's card holds the trick: the chance that nobody trumps it times the
// chance that nobody has a higher card of its class. A higher card known to lie with the known
// partner takes the card's place first. Without a known partner the other three seats all count
// against it.
float TTrickKnowledge::winChance(TCard card) const {
  TCard c = card;
  if (partnerKnown > 0) {
    THand higher = higherSameClass(c, seatMemory(work, partnerKnown).known);
    if (higher.anz > 0) {
      int best = 1;
      for (int i = 2; i <= higher.anz; ++i)
        if (game_.orderValue(handAt(higher, i)) > game_.orderValue(handAt(higher, best))) best = i;
      c = handAt(higher, best);
    }
  }
  float u = 1.0f;
  if (!game_.isTrump(c)) {
    for (int i = 1; i <= 4; ++i) {
      if (i == seat || i == partnerKnown) continue;
      const float q = voidOf(seatMemory(work, i), cardClass(c)) ? chanceHolds(i, kClassTrump)
                                                                 : chanceRuff(i, cardClass(c), kClassTrump);
      // Ruff chances of 0.25 and 0.5 leave 0.75 * 0.5 = 0.375.
      u *= 1.0f - roundTwo(q);
    }
  }
  float h = 1.0f;
  if (partnerKnown > 0) {
    for (int i = 1; i <= 4; ++i)
      if (i != seat && i != partnerKnown) h *= 1.0f - chanceAbove(i, c);
  } else if (countAbove(c, work.unknownCards, true) > 0) {
    // Without a known partner no odds are taken: a single higher unseen card of the class counts
    // as a lost trick.
    h = 0.0f;
  }
  return u * h;
}

// Writes to the game's lasting memory, not to a working copy, so later builds start with these
// voids. The card's nr tells the seat that played it; values outside 1 to 4 are passed over.
void TTrickKnowledge::learnFromTrick(TTrickPartyGame& game) {
  const THand& t = game.trick();
  if (t.anz == 0) return;
  TAiMemory& m = game.memory();
  auto cls = [&](TCard c) { return game.isTrump(c) ? kClassTrump : int(c.f); };
  const int led = cls(handAt(t, 1));
  for (int i = 2; i <= t.anz; ++i) {
    const TCard c = handAt(t, i);
    if (cls(c) != led && c.nr >= 1 && c.nr <= 4) voidOf(seatMemory(m, c.nr), led) = 1;
  }
  // A card on the table is no longer in the hand. Left in known, it would take up a place in
  // freePlaces and count as a certain match.
  for (int i = 1; i <= t.anz; ++i) {
    const TCard c = handAt(t, i);
    if (c.nr >= 1 && c.nr <= 4) dropCard(seatMemory(m, c.nr).known, c);
  }
}

// ---- Guessing hidden parties ----------------------------------------------------------------

int32_t evidenceWeight(float p) {
  // The bounds fall, so the first one below p gives the weight. The comparison is strict: p = 0.7
  // misses its own row and gets 20 from the next.
  static const struct {
    float bound;
    int32_t weight;
  } rows[] = {{0.975f, 120}, {0.95f, 100}, {0.925f, 90}, {0.9f, 80},   {0.875f, 72}, {0.85f, 65}, {0.825f, 58},
              {0.8f, 52},    {0.775f, 45}, {0.75f, 38},  {0.725f, 32}, {0.7f, 26},   {0.675f, 20}, {0.65f, 15},
              {0.625f, 10},  {0.6f, 5},    {0.575f, 3},  {0.55f, 2},   {0.525f, 1}};
  for (const auto& r : rows)
    if (p > r.bound) return r.weight;
  return 0;
}

// The same ranks as kind 4 in matches.
bool isRichCard(TCard card) { return card.t == rkKing || card.t == rkTen || card.t == rkAce; }

namespace {

int nextOf(int s) { return s >= 4 ? 1 : s + 1; }

// A seat placed on one side; fixed marks a belief, which no score may push out, while an unfixed
// entry is a guess made in this pass.
struct ListEntry {
  int seat;
  bool fixed;
};

// Sorts the open seats for one view: one place beside the viewer, two on the other side.
// Established beliefs take their places first, then each open seat is scored from the evidence and
// placed, and may push out a weaker guess.
void guessView(TTrickPartyGame& g, int v) {
  TPartyView* views = g.views();
  TPartyView& view = views[v];
  const int32_t own = g.partyOf(v, v);
  const int32_t other = own == kPartyDeclarer ? kPartyOther : kPartyDeclarer;
  ListEntry ownList[1] = {{0, false}};
  int ownCount = 0;
  ListEntry otherList[2] = {{0, false}, {0, false}};
  int otherCount = 0;
  for (int s = 1; s <= 4; ++s) {
    if (s == v) continue;
    const int32_t b = beliefOf(view, s);
    if (b == own && ownCount < 1) ownList[ownCount++] = {s, true};
    else if (b == other && otherCount < 2) otherList[otherCount++] = {s, true};
  }
  for (int s = 1; s <= 4; ++s) {
    if (s == v || beliefOf(views[0], s) != kPartyUnknown) continue;
    // A seat this view already knows keeps its place.
    if (beliefOf(view, s) != kPartyUnknown) continue;
    // Evidence towards the viewer weighs 3.5 times. Evidence towards the viewer's side adds,
    // towards any other seat it subtracts, even if that seat's party is still open.
    int32_t score = roundHalfEven(evidenceOf(view, s, v) * 3.5);
    for (int t = 1; t <= 4; ++t) {
      if (t == v || t == s) continue;
      score += g.partyOf(t, v) == own ? evidenceOf(view, s, t) : -evidenceOf(view, s, t);
    }
    scoreOf(view, s) = score;
    // An open seat needs a clear score, a guessed one merely the sign. Evidence 20 towards the
    // viewer and 45 towards an opponent give 70 - 45 = 25: too little for an open seat, enough for
    // one already guessed.
    const int32_t threshold = guessOf(view, s) == kPartyUnknown ? 40 : 0;
    if (score > threshold) {
      if (ownCount == 0) {
        ownList[ownCount++] = {s, false};
        guessOf(view, s) = own;
      } else if (ownList[0].seat != s && !ownList[0].fixed && score > scoreOf(view, ownList[0].seat)) {
        guessOf(view, ownList[0].seat) = kPartyUnknown;
        ownList[0] = {s, false};
        guessOf(view, s) = own;
      }
    } else if (score < -threshold) {
      bool listed = false;
      for (int i = 0; i < otherCount; ++i) listed = listed || otherList[i].seat == s;
      if (listed) continue;
      if (otherCount < 2) {
        otherList[otherCount++] = {s, false};
        guessOf(view, s) = other;
      } else {
        // Both opposing places are taken. The first guess with a less negative score gives way and
        // its seat becomes open again.
        for (int i = 0; i < otherCount; ++i) {
          const ListEntry e = otherList[i];
          if (!e.fixed && scoreOf(view, e.seat) > score) {
            guessOf(view, e.seat) = kPartyUnknown;
            otherList[i] = {s, false};
            guessOf(view, s) = other;
            break;
          }
        }
      }
    }
  }
  // Too many seats on one side: the weakest guess goes.
  int owns = 0, others = 0;
  // Counted afresh, because a guess from an earlier round can survive the loop without being in
  // either list, for instance at a score of 0.
  for (int s = 1; s <= 4; ++s) {
    if (s == v) continue;
    owns += g.partyOf(s, v) == own;
    others += g.partyOf(s, v) == other;
  }
  // The viewer has one partner, so a second one is too many; the lowest score speaks least for
  // partnership and is reopened. Seats that are publicly known are spared.
  if (owns >= 2) {
    int pick = 0;
    for (int s = 1; s <= 4; ++s)
      if (s != v && g.partyOf(s, v) == own && beliefOf(views[0], s) == kPartyUnknown &&
          (pick == 0 || scoreOf(view, s) < scoreOf(view, pick)))
        pick = s;
    if (pick > 0) guessOf(view, pick) = kPartyUnknown;
  }
  // On the other side the highest score is the weakest guess, so the comparison is turned round.
  if (others >= 3) {
    int pick = 0;
    for (int s = 1; s <= 4; ++s)
      if (s != v && g.partyOf(s, v) == other && beliefOf(views[0], s) == kPartyUnknown &&
          (pick == 0 || scoreOf(view, s) > scoreOf(view, pick)))
        pick = s;
    if (pick > 0) guessOf(view, pick) = kPartyUnknown;
  }
  g.partiesChanged();
}

}  // namespace

// Call it while c is still in the hand of seat a and not yet in the trick, since the steps add c
// themselves and weigh what else a could have played. k ends up built for another seat when
// evidence is gathered, so build it again before using it further. A lead gives no evidence, but
// the clean-up and the guesses still run.
void guessParties(TTrickKnowledge& k, int a, TCard c) {
  TTrickPartyGame& g = k.game();
  TPartyView* views = g.views();
  if (a < 1 || a > 4) return;
  // 1. Established seats carry their belief as guess.
  for (int v = 0; v <= 4; ++v)
    for (int s = 1; s <= 4; ++s) guessOf(views[v], s) = g.partyOf(s, v);
  const THand& trick = g.trick();
  if (trick.anz > 0) {
    // 2.-3. Who is expected to take the trick with c on it.
    THand t = trick;
    TCard played = c;
    // The seat is stamped on the copy so that the trick's winner can turn out to be a.
    played.nr = static_cast<uint16_t>(a);
    handaddk(t, played);
    const TCard led = handAt(t, 1);
    const TCard best = g.winningCard(t);
    const int w = g.trickWinner(t);
    const int q1 = nextOf(a), q2 = nextOf(q1);
    k.build(a);
    // Cards on the table before c: 1 leaves two seats to play, 2 leaves one, 3 leaves none and the
    // winner is certain.
    const int before = k.trickCount;
    const int ledClass = k.cardClass(led);
    int taker = w;
    float x = 0.0f;
    if (before == 1) {
      const float a1 = k.chanceAbove(q1, best), a2 = k.chanceAbove(q2, best);
      float keep, y1, y2;
      if (g.isTrump(best)) {
        // A trump is beaten just by a higher trump; a plain card, below, by a higher card of its
        // class or by a ruff.
        keep = (1 - a1) * (1 - a2);
        y1 = a1;
        y2 = a2;
      } else {
        const float r1 = k.chanceRuff(q1, ledClass, kClassTrump), r2 = k.chanceRuff(q2, ledClass, kClassTrump);
        keep = (1 - r1) * (1 - a1) * (1 - r2) * (1 - a2);
        y1 = 1 - (1 - r1) * (1 - a1);
        y2 = 1 - (1 - r2) * (1 - a2);
      }
      // The taker needs more than an even chance. With both chances at 0.4, keep is 0.36 and
      // neither follower passes 0.5, so x is 0 and the card yields no evidence.
      if (keep > 0.5f) taker = w, x = keep;
      else if (y1 > 0.5f) taker = q1, x = y1;
      else if (y2 > 0.5f) taker = q2, x = y2;
      else taker = w, x = 0.0f;
    } else if (before == 2) {
      float y;
      // If the trick is already ruffed, the next seat must be void in the led class and hold a
      // higher card of the winning class.
      if (k.cardClass(best) != ledClass) y = k.chanceVoid(q1, ledClass) * k.chanceAbove(q1, best);
      else y = 1 - (1 - k.chanceAbove(q1, best)) * (1 - k.chanceRuff(q1, ledClass, kClassTrump));
      if (y > 0.5f) taker = q1, x = y;
      else taker = w, x = 1 - y;
    } else {
      taker = w;
      x = 1.0f;
    }
    // 4. Points given to another seat's trick count as evidence in every other view.
    if (taker != a && isRichCard(c)) {
      for (int v = 1; v <= 4; ++v) {
        if (v == a) continue;
        // Each view judges with its own unseen cards whether a had a cheaper choice, so the same
        // card can weigh differently from view to view.
        k.build(v);
        const float p = k.chanceFewerPoints(a, c, ledClass);
        // The doubt about the taker lowers the weight: p = 0.9 and x = 0.8 give 0.72, which adds
        // 26.
        evidenceOf(views[v], a, taker) += evidenceWeight(p * x);
      }
    }
  }
  // 5. Evidence that the public parties contradict goes.
  for (int s = 1; s <= 4; ++s)
    for (int t = 1; t <= 4; ++t) {
      const int32_t bs = beliefOf(views[0], s), bt = beliefOf(views[0], t);
      if (bs == kPartyUnknown || bt == kPartyUnknown) continue;
      for (int v = 1; v <= 4; ++v) {
        int32_t& st = evidenceOf(views[v], s, t);
        int32_t& ts = evidenceOf(views[v], t, s);
        // Publicly known partners keep no negative evidence between them, and known opponents no
        // positive, so old misreadings don't distort the scores of the seats still open.
        if (bs == bt) {
          st = std::max(st, 0);
          ts = std::max(ts, 0);
        } else {
          st = std::min(st, 0);
          ts = std::min(ts, 0);
        }
      }
    }
  // 6. The guesses of every seat's view.
  for (int v = 1; v <= 4; ++v) guessView(g, v);
}
