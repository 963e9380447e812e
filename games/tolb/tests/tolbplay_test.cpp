// Whole deals played with random legal cards: every seat always has a legal
// card, a seat that can follow must follow, and the tricks hand out all 32
// cards and 120 Augen.
#include <gtest/gtest.h>

#include "core/cards.h"
#include "games/tolb/tests/tolbfixture.h"
#include "platform/rng.h"

namespace tolbtest {
namespace {

// Trump is decided first: a led trump asks for trump, and a card of the led suit that is itself
// trump in the current game does not follow a plain lead.
bool follows(TCard c, TCard led) { return istrump(led) ? istrump(c) : (c.f == led.f && !istrump(c)); }

class TolbPlay : public TolbTest, public ::testing::WithParamInterface<int> {};

TEST_P(TolbPlay, RandomLegalDealsKeepEveryCard) {
  const int type = GetParam();
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    kt::seedRandom(seed);
    play(type);
    tolbPhase() = 1;
    tolbBuildDeck();
    // Cards are dealt from a copy of the pile. After 3 x 10 draws from its front the copy holds
    // the two left over, which the sums at the end count as the widow.
    THand deck = pileAt(kTolbWidowPile).hand;
    for (int seat = 1; seat <= 3; ++seat) {
      THand& h = pileAt(seat).hand;
      h.anz = 0;
      for (int i = 0; i < 10; ++i) handaddk(h, handdelat(deck, 1));
    }
    tolbPhase() = 4;
    THand won[3] = {};
    int leader = vorhandSeat();
    for (int trick = 1; trick <= 10; ++trick) {
      THand& list = tolbState().trickList;
      THand& bySeat = tolbState().trickBySeat;
      list.anz = 0;
      // list keeps the order of play, so its first card is the one led. bySeat is indexed by seat,
      // and its count is set beforehand because the cards are assigned at 1 to 3, not appended.
      bySeat.anz = 3;
      int seat = leader;
      for (int n = 0; n < 3; ++n, seat = seat % 3 + 1) {
        THand& h = pileAt(seat).hand;
        THand legal{};
        bool canFollow = false;
        for (int i = 1; i <= h.anz; ++i) {
          const TCard c = handAt(h, i);
          // The leader finds list empty, so canFollow stays false and the follow check below is
          // skipped for him.
          if (list.anz > 0 && follows(c, handAt(list, 1))) canFollow = true;
          if (tolbLegalCard(c)) handaddk(legal, c);
        }
        ASSERT_GT(legal.anz, 0);
        for (int i = 1; canFollow && i <= legal.anz; ++i) ASSERT_TRUE(follows(handAt(legal, i), handAt(list, 1)));
        const TCard c = handAt(legal, kt::gameRandom().between(1, legal.anz));
        handdelk(h, c);
        handaddk(list, c);
        handAt(bySeat, seat) = c;
      }
      leader = tolbTrickWinner(bySeat, leader);
      for (int s = 1; s <= 3; ++s) handaddk(won[leader - 1], handAt(bySeat, s));
    }
    EXPECT_EQ(won[0].anz + won[1].anz + won[2].anz + deck.anz, 32);
    EXPECT_EQ(augenSum(won[0]) + augenSum(won[1]) + augenSum(won[2]) + augenSum(deck), 120);
  }
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(messages.texts.empty());
}

INSTANTIATE_TEST_SUITE_P(GameTypes, TolbPlay,
                         ::testing::Values(int(tgClubs), int(tgSpades), int(tgHearts), int(tgDiamonds), int(tgNull),
                                           int(tgGrand), int(tgRamsch)));

}  // namespace
}  // namespace tolbtest
