// The card-location chances against a brute-force count of every deal of the
// unseen cards, the party beliefs' deduction and the guessing's weights.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "core/cards.h"
#include "games/trickparty/trickparty.h"

namespace {

// A small game: hearts and the Ober are trumps, suits ranked by a fixed table.
class FakeGame final : public TTrickPartyGame {
 public:
  THand hands[5]{};
  THand won[5]{};
  THand trickCards{};
  THand legal{};
  TAiMemory mem{};
  TPartyView pv[5]{};
  int onTurn = 1;
  bool isSolo = false;
  int soloSeat = 0;

  bool isTrump(TCard c) const override { return c.f == 3 || c.t == rkQueen; }
  int cardPoints(TCard c) const override {
    static const int p[9] = {0, 0, 0, 0, 2, 3, 4, 10, 11};
    return p[c.t];
  }
  int32_t orderValue(TCard c) const override { return (isTrump(c) ? 100 : 0) + (c.t == rkQueen ? 50 : 0) + c.t * 5 + c.f; }
  THand seatHand(int s) const override { return hands[s]; }
  THand wonCards(int s) const override { return won[s]; }
  const THand& trick() const override { return trickCards; }
  const THand& playable() const override { return legal; }
  TAiMemory& memory() override { return mem; }
  TPartyView* views() override { return pv; }
  int seatOnTurn() const override { return onTurn; }
  bool solo() const override { return isSolo; }
  int soloist() const override { return soloSeat; }
  int trickWinner(const THand& t) const override { return t.anz ? handAt(t, 1).nr : 0; }
  TCard winningCard(const THand& t) const override { return t.anz ? handAt(t, 1) : TCard{}; }
  void partiesChanged() override {
    for (auto& v : pv) partyDeduce(v);
  }
};

THand handOf(std::initializer_list<TCard> cards) {
  THand h{};
  for (TCard c : cards) handaddk(h, c);
  return h;
}

void openViews(FakeGame& g) {
  for (auto& v : g.pv) partySetupView(v, 0, 8);
}

// The share of the deals of seats 2..4's cards (sizes kept, voids respected)
// in which `seat` holds a card the predicate accepts.
double bruteForce(const FakeGame& g, const TTrickKnowledge& k, int seat, const std::function<bool(TCard)>& match) {
  std::vector<TCard> cards;
  std::vector<int> size(5, 0);
  for (int s = 2; s <= 4; ++s) {
    size[s] = g.hands[s].anz;
    for (int i = 1; i <= g.hands[s].anz; ++i) cards.push_back(handAt(g.hands[s], i));
  }
  long total = 0, hits = 0;
  std::vector<int> owner(cards.size(), 0), filled(5, 0);
  std::function<void(size_t)> deal = [&](size_t i) {
    if (i == cards.size()) {
      ++total;
      for (size_t j = 0; j < cards.size(); ++j)
        if (owner[j] == seat && match(cards[j])) {
          ++hits;
          return;
        }
      return;
    }
    for (int s = 2; s <= 4; ++s) {
      if (filled[s] >= size[s] || voidOf(seatMemory(g.mem, s), k.cardClass(cards[i]))) continue;
      owner[i] = s;
      ++filled[s];
      deal(i + 1);
      --filled[s];
    }
  };
  deal(0);
  return total ? double(hits) / double(total) : 0.0;
}

TEST(CardChances, AgreeWithEveryDealOfTheUnseenCards) {
  std::mt19937 rng(7);
  int checked = 0;
  for (int round = 0; checked < 200; ++round) {
    FakeGame g;
    openViews(g);
    std::vector<TCard> deck;
    for (int r = 1; r <= 8; ++r)
      for (int s = 1; s <= 4; ++s) deck.push_back(makecard(r, s));
    std::shuffle(deck.begin(), deck.end(), rng);
    size_t at = 0;
    for (int s = 1; s <= 4; ++s) {
      const int n = 1 + int(rng() % 3);
      for (int i = 0; i < n; ++i) handaddk(g.hands[s], deck[at++]);
    }
    TTrickKnowledge k(g);
    // The asked class; seats without a card of it may be known void in it.
    const int cls = std::vector<int>{1, 2, 4, 6}[rng() % 4];
    const int kind = rng() % 3;  // 0 class, 1 class above a card, 2 any card worth more points
    if (kind != 2)
      for (int s = 2; s <= 4; ++s)
        if (k.countClass(g.hands[s], cls) == 0 && rng() % 2) voidOf(seatMemory(g.mem, s), cls) = 1;
    k.build(1);
    TAiCriterion crit;
    const TCard ref = deck[at % deck.size()];
    if (kind == 0) {
      crit.cardClass = cls;
    } else if (kind == 1) {
      crit.cardClass = cls;
      crit.above = g.orderValue(ref);
      crit.reference = ref;
    } else {
      crit.kind = 6;
      crit.above = g.cardPoints(ref);
      crit.byPoints = true;
      crit.reference = ref;
    }
    const int seat = 2 + int(rng() % 3);
    const double expected = bruteForce(g, k, seat, [&](TCard c) { return k.matches(c, crit); });
    const float one = k.holdChance(seat, crit, 1), none = k.holdChance(seat, crit, 0);
    ASSERT_NEAR(one, expected, 1e-4) << "round " << round << " seat " << seat << " kind " << kind;
    ASSERT_NEAR(none, 1.0 - expected, 1e-4) << "round " << round << " seat " << seat << " kind " << kind;
    ASSERT_FALSE(std::isnan(one) || std::isnan(none));
    ++checked;
  }
}

TEST(CardChances, EdgeCases) {
  FakeGame g;
  openViews(g);
  // Seats 2 and 3 hold three cards each, seat 4 none; two clubs are unseen.
  g.hands[1] = handOf({makecard(rkSeven, 4)});
  g.hands[2] = handOf({makecard(rkSeven, 1), makecard(rkSeven, 2), makecard(rkEight, 2)});
  g.hands[3] = handOf({makecard(rkEight, 1), makecard(rkNine, 2), makecard(rkTen, 2)});
  TTrickKnowledge k(g);
  k.build(1);
  EXPECT_NEAR(k.chanceHolds(2, 1), 1.0f - (3.0f / 6.0f) * (2.0f / 5.0f), 1e-6);
  // No unseen card of the class: none held, and a seat with no cards is sure to hold none.
  EXPECT_FLOAT_EQ(k.chanceHolds(2, 4), 0.0f);
  EXPECT_FLOAT_EQ(k.chanceVoid(2, 4), 1.0f);
  EXPECT_FLOAT_EQ(k.chanceHolds(4, 1), 0.0f);
  EXPECT_FLOAT_EQ(k.chanceVoid(4, 1), 1.0f);
  // Seats 3 and 4 void in clubs: both clubs are seat 2's, known to all.
  voidOf(seatMemory(g.mem, 3), 1) = 1;
  voidOf(seatMemory(g.mem, 4), 1) = 1;
  k.build(1);
  EXPECT_FLOAT_EQ(k.chanceHolds(3, 1), 0.0f);
  EXPECT_FLOAT_EQ(k.chanceVoid(3, 1), 1.0f);
  EXPECT_FLOAT_EQ(k.chanceHolds(2, 1), 1.0f);
  EXPECT_FLOAT_EQ(k.chanceVoid(2, 1), 0.0f);
  EXPECT_EQ(seatMemory(k.work, 2).known.anz, 2);
  // A seat whose every card is known: exact answers for any set.
  voidOf(seatMemory(g.mem, 3), 2) = 1;
  g.hands[2] = handOf({makecard(rkSeven, 1), makecard(rkEight, 1)});
  g.hands[3] = handOf({makecard(rkNine, 4)});
  k.build(1);
  EXPECT_FLOAT_EQ(k.chanceHolds(2, 2), 0.0f);
  EXPECT_FLOAT_EQ(k.chanceVoid(2, 2), 1.0f);
  EXPECT_FLOAT_EQ(k.chanceHolds(2, 1), 1.0f);
}

TEST(CardChances, TheTrickShowsVoidsFromTheNextCardOn) {
  FakeGame g;
  openViews(g);
  auto played = [](int rank, int suit, int seat) {
    TCard c = makecard(rank, suit);
    c.nr = static_cast<uint16_t>(seat);
    return c;
  };
  g.trickCards = handOf({played(rkAce, 1, 1), played(rkSeven, 2, 2)});
  TTrickKnowledge::learnFromTrick(g);
  EXPECT_EQ(voidOf(seatMemory(g.mem, 2), 1), 1);
  EXPECT_EQ(voidOf(seatMemory(g.mem, 1), 1), 0);
  // A trump on a club lead: void in clubs, not in trumps.
  g.trickCards = handOf({played(rkAce, 1, 1), played(rkSeven, 2, 2), played(rkSeven, 3, 3)});
  TTrickKnowledge::learnFromTrick(g);
  EXPECT_EQ(voidOf(seatMemory(g.mem, 3), 1), 1);
  EXPECT_EQ(voidOf(seatMemory(g.mem, 3), kClassTrump), 0);
}

TEST(PartyBeliefs, DeductionAndSeats) {
  TPartyView views[5];
  for (auto& v : views) partySetupView(v, 0, 8);
  // The partner shows himself: with the declarer, two of one party fix the others.
  partySetSeat(views, 1, kPartyDeclarer, false, 1);
  partySetSeat(views, 3, kPartyDeclarer, false, 1);
  for (const auto& v : views) {
    EXPECT_EQ(beliefOf(v, 2), kPartyOther);
    EXPECT_EQ(beliefOf(v, 4), kPartyOther);
  }
  // Known parties: setting the soloist makes every other seat the other party.
  for (auto& v : views) partySetupView(v, 0, 2);
  partySetSeat(views, 2, kPartyDeclarer, true, 2);
  EXPECT_EQ(partyOf(views, 4, 0), kPartyOther);
  // A seat's own view only.
  for (auto& v : views) partySetupView(v, 0, 8);
  partySetOwn(views, 3, kPartyOther);
  EXPECT_EQ(beliefOf(views[3], 3), kPartyOther);
  EXPECT_EQ(beliefOf(views[0], 3), kPartyUnknown);
  // A guess answers while the belief is open.
  guessOf(views[2], 4) = kPartyDeclarer;
  EXPECT_EQ(partyOf(views, 4, 2), kPartyDeclarer);
}

TEST(PartyGuessing, WeightsAndRichCards) {
  const struct {
    float p;
    int32_t w;
  } cases[] = {{0.99f, 120}, {0.96f, 100}, {0.8f, 45}, {0.601f, 5}, {0.53f, 1}, {0.525f, 0}, {0.1f, 0}};
  for (const auto& c : cases) EXPECT_EQ(evidenceWeight(c.p), c.w) << c.p;
  EXPECT_TRUE(isRichCard(makecard(rkKing, 1)));
  EXPECT_TRUE(isRichCard(makecard(rkAce, 4)));
  EXPECT_FALSE(isRichCard(makecard(rkQueen, 2)));
  EXPECT_FLOAT_EQ(roundTwo(0.125f), 0.12f);
  EXPECT_EQ(roundHalfEven(38.5), 38);
  EXPECT_EQ(roundHalfEven(42.0), 42);
}

// The last card of a trick gives a certain taker: a view sure that the seat
// held a cheaper card adds the full weight towards the taker.
TEST(PartyGuessing, PointsGivenToTheTakerCountInTheOtherViews) {
  FakeGame g;
  openViews(g);
  auto played = [](int rank, int suit, int seat) {
    TCard c = makecard(rank, suit);
    c.nr = static_cast<uint16_t>(seat);
    return c;
  };
  // Seat 4 plays last; the fake's trick goes to its first card (seat 1).
  g.trickCards = handOf({played(rkSeven, 1, 1), played(rkEight, 1, 2), played(rkNine, 1, 3)});
  g.hands[4] = handOf({makecard(rkAce, 1), makecard(rkSeven, 1)});
  g.onTurn = 4;
  TTrickKnowledge k(g);
  guessParties(k, 4, makecard(rkAce, 1));
  // Seats 2 and 3 see only seat 4's two cards unseen: it surely held the cheaper Seven of clubs.
  EXPECT_EQ(evidenceOf(g.pv[2], 4, 1), 120);
  EXPECT_EQ(evidenceOf(g.pv[3], 4, 1), 120);
  EXPECT_EQ(evidenceOf(g.pv[4], 4, 1), 0);
  // A poor card gives nothing.
  FakeGame h;
  openViews(h);
  h.trickCards = g.trickCards;
  h.hands[4] = handOf({makecard(rkEight, 3), makecard(rkSeven, 2)});
  TTrickKnowledge k2(h);
  guessParties(k2, 4, makecard(rkSeven, 2));
  EXPECT_EQ(evidenceOf(h.pv[2], 4, 1), 0);
}

}  // namespace
