// The analytic win-chance estimate: its draw chances, and whole positions
// worked out by hand from the category rules.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/statistics.h"
#include "games/poker/pokereval.h"
#include "games/poker/pokerwin.h"
#include "games/poker/pokerwkt.h"
#include "games/poker/tests/pokerhands.h"

namespace {

TEST(PokerAnalytic, DrawChances) {
  struct Row {
    const char* what;
    float got, want;
  } rows[] = {
      {"one of 9 in 2 of 47", drawAnyOf(9, 47, 2), 1 - (38.0f / 47) * (37.0f / 46)},
      {"one of 9 in 1 of 46", drawAnyOf(9, 46, 1), 9.0f / 46},
      {"both of 9 in 2 of 47", drawAtLeast(9, 47, 2, 2), (9.0f / 47) * (8.0f / 46)},
      {"at least 1 of 4 in 2 of 47", drawAtLeast(4, 47, 2, 1), 1 - (43.0f / 47) * (42.0f / 46)},
      {"2 needed, 1 draw", drawAtLeast(4, 46, 1, 2), 0},
      {"nothing needed", drawAtLeast(4, 46, 2, 0), 1},
      {"one of each of two ranks in 2", drawAnyOf(4, 47, 2, true, 3), (4.0f / 47) * (3.0f / 46)},
      {"one of each in 4",
       drawAnyOf(4, 47, 4, true, 3),
       (drawAnyOf(4, 47, 4) * drawAnyOf(3, 46, 3) + (4.0f / 47) * (3.0f / 46)) / 2},
      // Halved good count for both hole cards, plain for the board card.
      {"weighted any of", drawAnyOfWeighted(4, 46, 3, 0.5f), 1 - (44.0f / 46) * (43.0f / 45) * (40.0f / 44)},
      {"weight 1 is plain", drawAtLeastWeighted(5, 45, 4, 2, 1), drawAtLeast(5, 45, 4, 2)},
  };
  for (const Row& r : rows) EXPECT_NEAR(r.got, r.want, 1e-5f) << r.what;
}

TEST(PokerAnalytic, DeckSuitAndWeight) {
  const THand64 deck = fullDeck52();
  ASSERT_EQ(deck.anz, 52);
  EXPECT_EQ(pokerRank(handAt(deck, 1).t), 1);   // Two of suit 1 first
  EXPECT_EQ(pokerRank(handAt(deck, 13).t), 13);  // its Ace last
  EXPECT_EQ(handAt(deck, 14).f, 2);

  EXPECT_TRUE(flushStillPossible(hand("Ah Kh 2c"), 3, 3));
  EXPECT_FALSE(flushStillPossible(hand("Ah Kh 2c"), 3, 2));

  pokerCounter().reset();
  EXPECT_NEAR(opponentHoleWeight(hand("Ac"), 1), 0.8f * 1.38f + 0.2f, 1e-5f);
  EXPECT_NEAR(opponentHoleWeight(hand("Ac 2d"), 3), 0.8f * (1.49f + 0.50f) / 2 + 0.2f, 1e-5f);
  EXPECT_EQ(opponentHoleWeight(hand("Ac"), 0), 1.0f);
  EXPECT_EQ(opponentHoleWeight(hand(""), 2), 1.0f);
}

struct Position {
  TCard hole[2];
  THand64 board;
};

Position position(std::string_view holeCards, std::string_view boardCards) {
  Position p;
  const THand64 h = hand(holeCards);
  p.hole[0] = handAt(h, 1);
  p.hole[1] = handAt(h, 2);
  p.board = hand(boardCards);
  return p;
}

void categories(const Position& p, TCategoryResult out[11], float result[2], int players = 2) {
  TAnalyticOptions o;
  o.players[0] = o.players[1] = players;
  pokerAnalyticChances(p.hole, p.board, o, result, out);
}

// Made hands on the river: the seat's own category is certain, the ones above
// are out of reach, and a hand nobody can beat wins outright.
TEST(PokerAnalytic, MadeHandsOnTheRiver) {
  struct Case {
    const char* hole;
    const char* board;
    int category;
    bool unbeatable;
  } cases[] = {
      {"Ah Qh", "Kh 9h 4h 7c 2d", phcFlush, true},             // the ace-high flush
      {"Kh Qh", "Jh Th 9h 2c 3d", phcStraightFlush, true},     // no ace: never a royal flush
      {"Ah Kh", "Qh Jh Th 2c 3d", phcRoyalFlush, true},
      {"Ac 2d", "3s 4h 5c Kd Qs", phcStraight, false},          // the wheel, beaten by a six
      {"2c 2s", "2h Kd Kc 7s 8h", phcThreeOfAKind, false},      // no full house of three Twos
      {"Ac Ad", "As Kd Kc 7s 8h", phcFullHouse, false},
      {"7c 2d", "As Kd Qc 9s 4h", phcHighCard, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hole) + " / " + c.board);
    TCategoryResult cat[11];
    float r[2];
    categories(position(c.hole, c.board), cat, r);
    for (int k = 10; k > c.category; --k) EXPECT_EQ(cat[k].pCat, 0.0f) << "category " << k;
    EXPECT_FLOAT_EQ(cat[c.category].pCat, 1.0f);
    EXPECT_GE(r[0], 0.0f);
    EXPECT_LE(r[0], 1.0f);
    if (c.unbeatable) {
      EXPECT_FLOAT_EQ(r[0], 1.0f);
    }
  }
}

// A Queen-high flush on the river: of the opponents' flush candidates only
// the one holding the Ace of hearts beats it. The first candidate needs the
// two lowest hearts of the 45 unseen cards, (8/45)(7/44); of it and its six
// variants (2h replaced by another unseen heart) one beats the seat.
TEST(PokerAnalytic, OpponentsCountedWithoutTheSeat) {
  const Position p = position("Qh Jh", "Kh 9h 4h 7c 2d");
  const float beaten = (8.0f / 45) * (7.0f / 44) / 7;
  TCategoryResult cat[11];
  float r[2];
  categories(p, cat, r, 2);
  EXPECT_NEAR(r[0], 1 - beaten, 1e-6f);
  categories(p, cat, r, 4);
  EXPECT_NEAR(r[0], (1 - beaten) * (1 - beaten) * (1 - beaten), 1e-6f);
}

// Draws on the turn: one card to come from 46.
TEST(PokerAnalytic, DrawsOnTheTurn) {
  TCategoryResult cat[11];
  float r[2];
  // Four hearts: the first candidate needs one of the nine hearts left.
  categories(position("Ah 7h", "Kh 2h 9c 4s"), cat, r);
  EXPECT_NEAR(cat[phcFlush].pCat, 9.0f / 46, 1e-5f);
  EXPECT_GT(r[0], 0.0f);
  EXPECT_LT(r[0], 1.0f);

  // Open-ended on the turn: a Nine, or a Four; the card the first candidate
  // needs leaves the unseen cards for the second.
  categories(position("8c 7d", "6h 5s Kc 2d"), cat, r);
  EXPECT_NEAR(cat[phcStraight].pCat, 4.0f / 46 + 4.0f / 45, 2e-5f);
}

TEST(PokerAnalytic, StaysWithinBoundsAndBeforeTheFlopReadsTheTable) {
  const Position p = position("Ac Ad", "");
  EXPECT_EQ(pokerAnalyticWinChance(p.hole, p.board, 3), pokerWinChance(p.hole, p.board, 3));
  for (int players = 2; players <= 7; ++players) {
    TWinChances w;
    pokerAnalyticWinChances(p.hole, hand("As 7d 2c"), players, 7, 0, w);
    EXPECT_GE(w.inHand, w.seated);  // more opponents, no better chance
    EXPECT_LE(w.inHand, 1.0f);
    EXPECT_GE(w.seated, 0.0f);
  }
}

// The developer's trace on a position worked out by hand: trip Aces on the
// river (As Ad / Ah Kc 7d 4s 2c). Nothing above three of a kind can be made,
// so it is certain and the categories below it carry no weight. With no
// flush suit and no pair on the board an opponent beats it only with the
// wheel, a Five and a Three among 45 unseen cards: 12/1980. One opponent:
// 1 - 12/1980 = 99.39 %; three: (1 - 12/1980)^3 = 98.19 %.
TEST(PokerAnalytic, TraceOfTheCategories) {
  const Position p = position("As Ad", "Ah Kc 7d 4s 2c");
  const std::string none = "\n\r-, win: -";
  const auto trace = [&](const char* win, const char* total) {
    std::string t;
    for (int c = 10; c > phcThreeOfAKind; --c) t += none;
    t += std::string("\n\r100.000%, win: ") + win;
    for (int c = phcThreeOfAKind - 1; c >= 1; --c) t += none;
    return t + "\n\rSUMME: 100.000%, WINWK: " + total;
  };
  std::string text = "vorher";
  EXPECT_NEAR(pokerAnalyticWinChance(p.hole, p.board, 2, &text), 1 - 12.0f / 1980, 1e-6f);
  EXPECT_EQ(text, "vorher" + trace("99.390%", "99.390%"));
  text.clear();
  pokerAnalyticWinChance(p.hole, p.board, 4, &text);
  EXPECT_EQ(text, trace("98.190%", "98.190%"));

  // Before the flop the table answers and nothing is traced.
  text.clear();
  pokerAnalyticWinChance(p.hole, hand("Ah Kc"), 2, &text);
  EXPECT_EQ(text, "");
}

// While the estimate works the table keeps moving: after a category that
// took longer than half a frame a frame runs, never more than three in a row,
// and without a frame supplier nothing runs.
TEST(PokerAnalytic, KeepsFramesRunningWhileItWorks) {
  const Position p = position("Ah 7h", "Kh 2h 9c");
  TWinChanceFrames& f = winChanceFrames();
  double now = 0, work = 0;
  std::vector<double> frames;
  f.nowMs = [&] { return now += work; };
  f.frameRate = [] { return 50.0; };  // budget 10 ms
  f.runFrame = [&] {
    frames.push_back(now);
    now += 4;
  };
  struct Case {
    double work;
    size_t least, most;
  } cases[] = {{0, 0, 0}, {3, 1, 29}, {100, 30, 30}};
  TWinChances plain, kept;
  pokerAnalyticWinChances(p.hole, p.board, 3, 5, 0, plain, false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.work);
    work = c.work;
    now = 0;
    frames.clear();
    f.framesDrawn = false;
    pokerAnalyticForget();
    pokerAnalyticWinChances(p.hole, p.board, 3, 5, 0, kept, true);
    EXPECT_GE(frames.size(), c.least);
    EXPECT_LE(frames.size(), c.most);  // three at most after each of ten categories
    EXPECT_EQ(f.framesDrawn, !frames.empty());
    EXPECT_EQ(kept.inHand, plain.inHand);
    if (c.work == 3) {
      // Three clock readings per category at most: no gap grows beyond the
      // budget plus one category's readings and the frame itself.
      double last = 0;
      for (double at : frames) {
        EXPECT_LE(at - last, 10 + 3 * c.work + 4 + c.work);
        last = at;
      }
    }
  }
  f = TWinChanceFrames{};
  frames.clear();
  pokerAnalyticWinChances(p.hole, p.board, 3, 5, 0, kept, true);
  EXPECT_TRUE(frames.empty());
  EXPECT_FALSE(f.framesDrawn);
}

// A seat asks again in one betting round: the same inputs are answered from
// memory (no category runs, so no frame either), any changed input, the rank
// factors of the weight row included, is worked out afresh.
TEST(PokerAnalytic, AnswersTheSameQuestionFromMemory) {
  const Position p = position("Qs Js", "Ts 9d 2s");
  TWinChanceFrames& f = winChanceFrames();
  double now = 0;
  int frames = 0;
  f.nowMs = [&] { return now += 100; };  // every category overruns the budget
  f.frameRate = [] { return 50.0; };
  f.runFrame = [&] { ++frames; };
  pokerAnalyticForget();
  auto ask = [&](int inHand, int seated, int row, TWinChances& out) {
    frames = 0;
    pokerAnalyticWinChances(p.hole, p.board, inHand, seated, row, out, true);
    return frames;
  };
  TWinChances first, again, other, weighted, reweighted;
  EXPECT_GT(ask(3, 4, 0, first), 0);
  EXPECT_EQ(ask(3, 4, 0, again), 0);
  EXPECT_EQ(again.inHand, first.inHand);
  EXPECT_EQ(again.seated, first.seated);
  EXPECT_GT(ask(3, 5, 0, other), 0);
  EXPECT_LT(other.seated, first.seated);
  EXPECT_GT(ask(3, 4, 2, weighted), 0);
  TPokerCounter& counter = pokerCounter();
  const TPokerCounter saved = counter;
  for (float& x : counter.rankFactor[1]) x *= 2;
  EXPECT_GT(ask(3, 4, 2, reweighted), 0);
  EXPECT_NE(reweighted.inHand, weighted.inHand);
  counter = saved;
  EXPECT_EQ(ask(3, 4, 2, reweighted), 0);
  EXPECT_EQ(reweighted.inHand, weighted.inHand);
  f = TWinChanceFrames{};
}

}  // namespace
