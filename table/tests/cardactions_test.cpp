/*
 * Drives the card moves of the table: a test picks a game, fills piles, calls a move function such
 * as amove, gethand or movecard, and checks both ends of the flight. Straight after the call it
 * looks at the move queue, the wait fields and the shadow piles; after runToRest it looks at what
 * the landed piles hold. Piles and slots count from 1, and a negative pile number is the shadow of
 * that seat's hand. Melds are tied together by the place fields of the cards on pile 12, from
 * which k12 can be rebuilt. The last tests need no flight and check the rule gate, the wished suit
 * and the rotation helpers.
 */
#include "table/tests/tablefixture.h"

#include <algorithm>
#include <set>

#include "core/cards.h"
#include "table/cardactions.h"
#include "table/cardops.h"
#include "table/picking.h"
#include "table/picknames.h"
#include "table/rules.h"

namespace tabletest {
namespace {


class CardActionTest : public TableTest {
 protected:
  // The meld check is part of the set-up because the lay-off tests rely on it: a card that fits
  // nowhere is turned down with isset(newh)=false in the log.
  void SetUp() override {
    TableTest::SetUp();
    meldHooks().isset = runOrSet;
  }
  // Fills the selected hand from slots of a pile. It copies the cards as they lie now, so the pile
  // has to be filled first; the count is set to 0, so a second call replaces the selection instead
  // of adding to it.
  void select(std::initializer_list<int> slots, int pile = 1) {
    THand& s = d().selhand;
    s.anz = 0;
    for (int slot : slots) {
      TCard c = pileCardAt(pileAt(pile), slot).code;
      // The copy remembers the slot it came from, since its place in the selection says nothing
      // about that: slots 1, 3 and 4 become three cards in a row.
      c.nr = static_cast<uint16_t>(slot);
      handaddk(s, c);
    }
  }
};

TEST_F(CardActionTest, ThirtyTwoCardDealLandsTenTenTenAndTheWidow) {
  game(gkTolb, 3);
  instant();
  layouttable(true);
  std::vector<TCard> cards;
  for (int s = 1; s <= 4; ++s)
    for (int r = 1; r <= 8; ++r) cards.push_back(card(r, s));
  std::rotate(cards.begin(), cards.begin() + 13, cards.end());  // not in order
  fill(11, cards);
  const int total = tableCards();
  // Three, four and three cards to each seat.
  for (int n : {3, 4, 3})
    for (int seat = 1; seat <= 3; ++seat) {
      // Read afresh for each take because the deck shrinks by n: the tops are 32, 29, 26, then 23,
      // 19, 15, then 11, 8, 5, which leaves two cards for the widow.
      const int top = pileAt(11).count;
      amove(11, top, seat, 0, n, caMove);
      // This holds for the takes of four as well, so the value is not the number of cards dealt.
      EXPECT_EQ(d().cardsMoving, 3);
      EXPECT_EQ(d().waitPile, 11);
      runToRest();
      EXPECT_EQ(tableCards(), total);
    }
  EXPECT_EQ(pileAt(1).count, 10);
  EXPECT_EQ(pileAt(2).count, 10);
  EXPECT_EQ(pileAt(3).count, 10);
  EXPECT_EQ(pileAt(11).count, 2);
  // Every card is somewhere, once.
  std::set<int> seen;
  // Rank times ten plus suit is a distinct key for each card, as the suits run from 1 to 4; insert
  // reports false when a key comes up twice.
  for (int p : {1, 2, 3, 11})
    for (const TCard& c : codes(p)) EXPECT_TRUE(seen.insert(c.t * 10 + c.f).second) << "duplicate card";
  EXPECT_EQ(seen.size(), 32u);
  // Seat 1 holds its cards sorted, highest first.
  const std::vector<TCard> h = codes(1);
  for (size_t i = 1; i < h.size(); ++i)
    EXPECT_GE(cardorder.at(h[i - 1].f, h[i - 1].t), cardorder.at(h[i].f, h[i].t)) << i;
  // Card ids: the seven cards held before the last take carry 50 + their
  // slot then, the three taken ones 550 + their place counted from the deck's top.
  std::multiset<int> ids;
  for (int i = 1; i <= 10; ++i) ids.insert(pileCardAt(pileAt(1), i).place.cardId);
  // The last take of seat 1 starts with 11 cards in the deck, hence 11, 10 and 9; its first two
  // takes had given it 3 + 4 = 7 cards.
  const std::multiset<int> want = {51, 52, 53, 54, 55, 56, 57, 550 + 11, 550 + 10, 550 + 9};
  EXPECT_EQ(ids, want);
  // The shadow piles show the final hands.
  EXPECT_EQ(pileAt(-1).count, 10);
  EXPECT_TRUE(log.empty()) << log[0];
}

// Two cards from slot 2 of the stock go to slot 5 of hand 3. Both indices count upwards, so the
// pairs are 2 to 5 and 3 to 6, and the wait is on the last card queued. Nothing is run to rest, as
// only the queue matters here.
TEST_F(CardActionTest, MoveFromTheStockIntoAHand) {
  game(gkMauMau, 4);
  instant();
  fill(13, deck(6));
  amove(13, 2, 3, 5, 2, caMove);
  ASSERT_EQ(moveCount, 2);
  EXPECT_EQ(queueAt(1).fromIndex, 2);
  EXPECT_EQ(queueAt(1).toPile, 3);
  EXPECT_EQ(queueAt(1).toIndex, 5);
  EXPECT_EQ(queueAt(2).fromIndex, 3);
  EXPECT_EQ(queueAt(2).toIndex, 6);
  EXPECT_EQ(d().waitPile, 13);
  EXPECT_EQ(d().waitIndex, 3);
}

// Seat 2 is asked for slot 3 each time, yet the slot that playcard returns may differ. The test
// wants at least two different slots over twelve fixed seeds, not any particular one, so it gives
// the same result on each run.
TEST_F(CardActionTest, PlayingFromAHiddenHandLeavesFromARandomSlot) {
  game(gkHearts, 4);
  instant();
  layouttable(true);
  fill(2, {card(1, 1), card(2, 1), card(3, 1), card(4, 1), card(5, 1)});
  std::set<int> from;
  for (int round = 0; round < 12; ++round) {
    kt::seedRandom(round + 1);
    // Hand, table pile and queue go back to the same state in each round, so the seed is the only
    // thing that changes.
    fill(2, {card(1, 1), card(2, 1), card(3, 1), card(4, 1), card(5, 1)});
    pileAt(12).count = 0;
    moveCount = 0;
    from.insert(playcard(2, 3, -1, 0));
  }
  EXPECT_GT(from.size(), 1u);
  // Seat 1 plays the card it chose.
  fill(1, {card(1, 2), card(2, 2), card(3, 2)});
  // The last round left its move in the queue; it is dropped before the next play.
  moveCount = 0;
  EXPECT_EQ(playcard(1, 2, -1, 0), 2);
}

TEST_F(CardActionTest, PlayedCardLandsAndTheHandClosesUp) {
  game(gkMauMau, 3);
  instant();
  layouttable(true);
  fill(1, {card(8, 1), card(6, 2), card(4, 3), card(2, 4)});
  amove(1, 2, 12, 0, 1, caPlay);
  // The shadow hand has already lost the card before the flight is run to its end; the real hand
  // is checked only after the landing.
  EXPECT_EQ(pileAt(-1).count, 3);
  runToRest();
  EXPECT_EQ(pileAt(1).count, 3);
  // Slot 2 held the Six that was played; the Four from slot 3 has moved down into it.
  EXPECT_EQ(pileCardAt(pileAt(1), 2).code.t, 4);
  EXPECT_EQ(pileAt(12).count, 1);
  EXPECT_EQ(pileCardAt(pileAt(12), 1).code.t, 6);
  EXPECT_EQ(d().cardsMoving, 0);
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices.back().from, 1);
  EXPECT_EQ(notices.back().to, 12);
}

TEST_F(CardActionTest, TakingFromAnotherHandClosesItsGapAndWaitsOnIt) {
  game(gkGoFish, 4);
  instant();
  layouttable(true);
  fill(1, {card(8, 1)});
  fill(3, {card(1, 1), card(2, 2), card(3, 3), card(4, 4)});
  // The shadow hand is made equal to the real one by hand, so that the count of 3 further down can
  // only come from gethand taking a card out.
  pileAt(-3) = pileAt(3);
  gethand(1, 1, 0, 0, 3, 2);
  EXPECT_EQ(d().waitPile, 3);
  // Card 2 is the one taken, but the wait is on slot 4, the last card of the old hand, because the
  // cards above the gap move too.
  EXPECT_EQ(d().waitIndex, 4);
  EXPECT_EQ(d().cardsMoving, 3);
  EXPECT_EQ(pileAt(-3).count, 3);
  runToRest();
  EXPECT_EQ(pileAt(3).count, 3);
  EXPECT_EQ(pileAt(1).count, 2);
  std::set<int> hand3;
  for (const TCard& c : codes(3)) hand3.insert(c.t);
  EXPECT_EQ(hand3, (std::set<int>{1, 3, 4}));
}

// The quick deal: seat by seat a run of the deck from its top, forwards from
// seat 1 or backwards from the last seat; the lowest slot dealt is returned.
TEST_F(CardActionTest, DealingAllHandsGivesEachSeatItsRunOfTheDeck) {
  for (bool backwards : {false, true}) {
    SCOPED_TRACE(backwards ? "backwards" : "forwards");
    game(gkHearts, 3);
    instant();
    layouttable(true);
    // Both directions run in the same fixture, so the hands of the first pass are emptied before
    // the second.
    for (int seat = 1; seat <= 3; ++seat) fill(seat, {});
    const std::vector<TCard> cards = deck(11);
    fill(11, cards);
    // Three seats with three cards each use slots 11 down to 3, and 11 - 9 + 1 = 3 is the lowest
    // slot dealt.
    EXPECT_EQ(dealAllHands(11, 3, 3, backwards), 3);
    runToRest();
    EXPECT_EQ(pileAt(11).count, 2);
    for (int i = 1; i <= 3; ++i) {
      // Dealing backwards, the first run goes to seat 3 and the last to seat 1.
      const int seat = backwards ? 4 - i : i;
      std::set<int> want, held;
      // The run of the i-th seat served: slots 11, 10, 9 for i = 1 and 5, 4, 3 for i = 3. Sets are
      // compared because the order within the hand is not the point here.
      for (int slot = 11 - 3 * (i - 1); slot > 11 - 3 * i; --slot) {
        const TCard c = cards[size_t(slot - 1)];
        want.insert(c.t * 10 + c.f);
      }
      for (const TCard& c : codes(seat)) held.insert(c.t * 10 + c.f);
      EXPECT_EQ(held, want) << "seat " << seat;
    }
  }
}

// The Five, Six and Seven of hearts lie in slots 1, 3 and 4 with other cards between them, so the
// test also shows that the meld gets places 1 to 3 without gaps, and that the two cards left close
// up in their old order.
TEST_F(CardActionTest, RommeMeldsOpenOneMeldWithPlacesOneToThree) {
  game(gkRomme, 3);
  instant();
  d().meldMode = true;
  layouttable(true);
  fill(1, {card(12, 3), card(6, 2), card(13, 3), card(1, 3), card(3, 1)});
  select({1, 3, 4});
  amove(1, 0, 12, 0, 3, caLayMelds);
  ASSERT_EQ(k12.ownCount, 1);
  EXPECT_EQ(k12.slot(1).owner, 1);
  // Checked before the flight ends: the meld number and the places are written to the table slots
  // when the move is queued.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(pileCardAt(pileAt(12), i).place.hi, 1);
    EXPECT_EQ(pileCardAt(pileAt(12), i).place.slot, i);
  }
  // The laid cards start 0.15 apart, the rest of the hand after 0.45.
  EXPECT_FLOAT_EQ(pileCardAt(pileAt(1), 1).anim.startDelay, 0);
  EXPECT_FLOAT_EQ(pileCardAt(pileAt(1), 3).anim.startDelay, 0.15f);
  EXPECT_FLOAT_EQ(pileCardAt(pileAt(1), 4).anim.startDelay, 0.30f);
  EXPECT_FLOAT_EQ(pileCardAt(pileAt(1), 2).anim.startDelay, 0.45f);
  EXPECT_FLOAT_EQ(pileCardAt(pileAt(1), 5).anim.startDelay, 0.45f);
  runToRest();
  EXPECT_EQ(pileAt(12).count, 3);
  EXPECT_EQ(pileAt(1).count, 2);
  EXPECT_EQ(pileCardAt(pileAt(1), 1).code.t, 6);
  EXPECT_EQ(pileCardAt(pileAt(1), 2).code.t, 3);
  // Rebuilding from the landed cards has to find the same meld again, which works only if the
  // landing kept their meld number and places.
  k12.rebuildFromCards();
  EXPECT_EQ(k12.slot(1).count, 3);
}

TEST_F(CardActionTest, GoFishBooksDoNotTouchTheTablePile) {
  game(gkGoFish, 3);
  instant();
  layouttable(true);
  fill(12, {card(5, 1)});
  // Slot 2 is the first one beyond the single table card, the slot a meld laid on pile 12 would
  // write to. Go Fish lays its books on pile 15, so this record must stay as it is.
  const TPileCard before = pileCardAt(pileAt(12), 2);
  fill(1, {card(2, 1), card(2, 2), card(2, 3), card(2, 4), card(7, 1)});
  fill(15, {card(4, 1), card(4, 2), card(4, 3), card(4, 4)});
  select({1, 2, 3, 4});
  amove(1, 0, 15, 0, 4, caLayMelds);
  EXPECT_EQ(pileCardAt(pileAt(12), 2).place.hi, before.place.hi);
  EXPECT_EQ(pileCardAt(pileAt(12), 2).place.slot, before.place.slot);
  EXPECT_TRUE(pileCardAt(pileAt(12), 2).code == before.code);
  runToRest();
  EXPECT_EQ(pileAt(15).count, 8) << "the second book lies on the first";
  EXPECT_EQ(pileCardAt(pileAt(15), 1).code.t, 4);
  EXPECT_EQ(pileAt(1).count, 1);
  EXPECT_EQ(pileAt(12).count, 1);
}

class RommeLayOffTest : public CardActionTest {
 protected:
  // The order matters: the cards must lie on the pile before they can carry the meld's number and
  // their places, and rebuildFromCards reads those fields, so it comes after the loop.
  void SetUp() override {
    CardActionTest::SetUp();
    game(gkRomme, 3);
    instant();
    d().meldMode = true;
    layouttable(true);
    // Seat 1's meld on the table: Five, Joker, Seven of hearts.
    fill(12, {card(12, 3), card(rkJoker, 1), card(1, 3)});
    const int meld = k12.newMeld(1, 3);
    for (int i = 1; i <= 3; ++i) {
      pileCardAt(pileAt(12), i).place.hi = meld;
      pileCardAt(pileAt(12), i).place.slot = i;
    }
    k12.rebuildFromCards();
    fill(1, {card(6, 2), card(13, 3), card(3, 1)});
  }
};

// The Six of hearts takes the place the joker stood for. Both sizes stay at three, as one card
// leaves the hand and one comes back; the pending lay-off is open while the cards fly and is
// cleared by the landing.
TEST_F(RommeLayOffTest, ACardReplacesTheJokerAndTheJokerReturnsToTheHand) {
  select({2});
  amove(1, 2, 12, 2, 1, caLayOff);
  EXPECT_TRUE(log.empty()) << log[0];
  EXPECT_EQ(k12.layoffPending, 1);
  EXPECT_EQ(k12.exchange, 1);
  // The Six flies to the joker's slot, the joker to slot 1 of the hand.
  bool sixToJoker = false, jokerHome = false;
  // The whole queue is searched, so the test does not depend on the order in which the two moves
  // were queued.
  for (int j = 1; j <= moveCount; ++j) {
    const TMoveQueueEntry& e = queueAt(j);
    sixToJoker |= e.fromPile == 1 && e.fromIndex == 2 && e.toPile == 12 && e.toIndex == 2;
    jokerHome |= e.fromPile == 12 && e.fromIndex == 2 && e.toPile == -1 && e.toIndex == 1;
  }
  EXPECT_TRUE(sixToJoker);
  EXPECT_TRUE(jokerHome);
  runToRest();
  const std::vector<TCard> hand = codes(1);
  ASSERT_EQ(hand.size(), 3u);
  EXPECT_EQ(hand[0].t, rkJoker);
  EXPECT_EQ(hand[1].t, 6);
  EXPECT_EQ(hand[2].t, 3);
  const std::vector<TCard> meld = codes(12);
  ASSERT_EQ(meld.size(), 3u);
  EXPECT_EQ(meld[0].t, 12);
  EXPECT_EQ(meld[1].t, 13);
  EXPECT_EQ(meld[2].t, 1);
  EXPECT_EQ(k12.layoffPending, 0);
  EXPECT_EQ(k12.slot(1).count, 3);
  // entry gives the pile slot of the meld's p-th card, and that card must name the same place p;
  // container and cards have to agree in both directions.
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(pileCardAt(pileAt(12), k12.entry(1, p)).place.slot, p);
}

TEST_F(RommeLayOffTest, ACardAtTheEndOfTheRun) {
  fill(1, {card(6, 2), card(2, 3), card(3, 1)});  // the Eight of hearts
  select({2});
  // The target index 1 only points at a card of the meld. The Eight still lands in slot 4, behind
  // the Seven.
  amove(1, 2, 12, 1, 1, caLayOff);
  runToRest();
  EXPECT_EQ(pileAt(12).count, 4);
  EXPECT_EQ(pileAt(1).count, 2);
  EXPECT_EQ(pileCardAt(pileAt(12), 4).place.hi, 1);
  EXPECT_EQ(pileCardAt(pileAt(12), 4).place.slot, 4);
  EXPECT_EQ(k12.slot(1).count, 4);
}

// A refused lay-off must leave no trace but its log line. Hand, table pile and meld container are
// copied first and then compared byte for byte, which also covers the slots beyond each count.
TEST_F(RommeLayOffTest, BadLayOffsChangeNothing) {
  const TSpieler hand = pileAt(1), meldPile = pileAt(12);
  const Tk12Container melds = k12;
  // An empty selection, then a card that fits nowhere.
  d().selhand.anz = 0;
  amove(1, 1, 12, 1, 1, caLayOff);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "ERROR at amtAnlegen(1->12.1): cg.gs.bl.selhand.anz=0");
  select({3});
  amove(1, 3, 12, 1, 1, caLayOff);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1], "ERROR at amtAnlegen(1->12.1): isset(newh)=false");
  EXPECT_EQ(moveCount, 0);
  EXPECT_EQ(d().cardsMoving, 0);
  EXPECT_EQ(std::memcmp(&hand, &pileAt(1), sizeof(TSpieler)), 0);
  EXPECT_EQ(std::memcmp(&meldPile, &pileAt(12), sizeof(TSpieler)), 0);
  EXPECT_EQ(std::memcmp(&melds, &k12, sizeof k12), 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(CardActionTest, GinRummyCardTakenOffAMeldLeavesIt) {
  game(gkRomme, 2);
  instant();
  d().meldMode = true;
  d().ginFlag = true;
  layouttable(true);
  fill(12, {card(1, 3), card(2, 3), card(3, 3), card(7, 3)});
  const int meld = k12.newMeld(2, 4);
  // The number is used literally below, so the test stops here if the first meld of seat 2 gets
  // another one.
  ASSERT_EQ(meld, 21);
  for (int i = 1; i <= 4; ++i) {
    pileCardAt(pileAt(12), i).place.hi = meld;
    pileCardAt(pileAt(12), i).place.slot = i;
  }
  k12.rebuildFromCards();
  fill(1, {card(8, 1)});
  gethand(1, 1, 0, 0, 12, 4);
  runToRest();
  EXPECT_EQ(pileAt(12).count, 3);
  EXPECT_EQ(pileAt(1).count, 2);
  // No rebuild is called after the take, so the container must have been brought up to date by the
  // move itself.
  EXPECT_EQ(k12.slot(21).count, 3);
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(pileCardAt(pileAt(12), k12.entry(21, p)).place.slot, p);
  // Slot 4 now lies beyond the count, and its meld number is cleared as well.
  EXPECT_EQ(pileCardAt(pileAt(12), 4).place.hi, 0);
}

TEST_F(CardActionTest, CanastaMeldPileAnswersThroughTheMeldContainer) {
  game(gkCanasta, 4);
  d().meldMode = true;
  fill(12, {card(1, 1), card(1, 2), card(1, 3), card(2, 1), card(2, 2), card(2, 3)});
  const int own = k12.newMeld(1, 3), other = k12.newMeld(2, 3);
  for (int i = 1; i <= 6; ++i) {
    pileCardAt(pileAt(12), i).place.hi = i <= 3 ? own : other;
    // Places start again in the second meld: cards 4, 5 and 6 get 1, 2 and 3.
    pileCardAt(pileAt(12), i).place.slot = (i - 1) % 3 + 1;
  }
  k12.rebuildFromCards();
  // The own melds lie nearer than the others'.
  EXPECT_TRUE(meldorder(1, 4));
  EXPECT_FALSE(meldorder(4, 1));
  EXPECT_TRUE(meldorder(1, 99)) << "no comparison: true";
  TPlacement where{};
  // Card 5 belongs to the second meld, so its height must be the one the container gives for that
  // meld.
  fxl_getplayerpos(12, 5, where);
  TPlacement meld{};
  k12.meldCardPlacement(other, false, 0, meld);
  EXPECT_FLOAT_EQ(where.z, meld.z);
  // A meld card's record takes its code and place from the container.
  TPileCard rec{};
  getcardrec(12, 6, 0, rec);
  EXPECT_EQ(rec.code.t, 2);
  EXPECT_EQ(rec.place.hi, other);
  EXPECT_EQ(rec.place.slot, 3);
  // The pointer over both melds: the later slot of the meld lying behind
  // does not win over the card of the meld in front, whichever hit comes
  // first (reported first, it used to win, and a click on the player's own
  // meld was turned down as another side's); a hand card beats both.
  TSceneEnv env;
  env.gameKind = gkCanasta;
  env.pickSeat = 1;
  auto hits = [](std::vector<int32_t> names) {
    // Apart from the name the hits are all alike, so only the names and their order can decide the
    // choice.
    std::vector<TPickHit> h;
    for (int32_t n : names) h.push_back(TPickHit{n, 0, 0, 1});
    return h;
  };
  EXPECT_EQ(choosePickName(hits({2401, 2404}), pickChoiceFor(env, false)), 2401);
  EXPECT_EQ(choosePickName(hits({2404, 2401}), pickChoiceFor(env, false)), 2401);
  EXPECT_EQ(choosePickName(hits({2401, 2404, 105}), pickChoiceFor(env, false)), 105);
  env.gameKind = gkRomme;
  EXPECT_EQ(choosePickName(hits({2401, 2404}), pickChoiceFor(env, false)), 2404) << "other games: highest name";
  // Every game whose hand is the human's: the hand card under the pointer
  // wins over a trick card lying behind the hand's top edge (it used to win
  // by its higher name, leaving a playable card that no click could reach).
  for (uint8_t kind : {gkSchnapsen, gkSechsundsechzig, gkDoppelkopf, gkSchafkopf, gkJass, gkHearts, gkTolb, gkMauMau,
                       gkRomme, gkPoker}) {
    env.gameKind = kind;
    EXPECT_EQ(choosePickName(hits({2201, 105}), pickChoiceFor(env, false)), 105) << int(kind);
  }
  // Old Maid picks from the other seats' hands: the lowest name, as before.
  env.gameKind = gkOldMaid;
  EXPECT_EQ(choosePickName(hits({2201, 304}), pickChoiceFor(env, false)), 304);
  EXPECT_EQ(choosePickName(hits({305, 304}), pickChoiceFor(env, false)), 304);
}

// Rommé's melds lie apart where the meld container puts them, each fanned so
// that its cards' corners show (they once lay in one heap on the table pile).
TEST_F(CardActionTest, RommeMeldsLieApartAndFanned) {
  game(gkRomme, 3);
  d().meldMode = true;
  fill(12, {card(1, 1), card(1, 2), card(1, 3), card(2, 1), card(2, 2), card(2, 3)});
  // Both melds belong to seat 1, so it is not a difference of owner that keeps them apart.
  const int first = k12.newMeld(1, 3), second = k12.newMeld(1, 3);
  ASSERT_NE(first, second);
  for (int i = 1; i <= 6; ++i) {
    pileCardAt(pileAt(12), i).place.hi = i <= 3 ? first : second;
    pileCardAt(pileAt(12), i).place.slot = (i - 1) % 3 + 1;
  }
  k12.rebuildFromCards();
  TPlacement a{}, b{}, expect{};
  fxl_getplayerpos(12, 1, a);
  // Card 4 is the first card of the second meld, which is why it is compared with the container's
  // placement for place 0.
  fxl_getplayerpos(12, 4, b);
  k12.meldCardPlacement(second, false, 0, expect);
  EXPECT_FLOAT_EQ(b.x, expect.x);
  EXPECT_GT(std::abs(b.x - a.x), 100) << "the two melds lie on one another";
  TPileCard one{}, two{};
  getcardrec(12, 1, 0, one);
  getcardrec(12, 2, 0, two);
  EXPECT_GT(two.place.pos.x - one.place.pos.x, 20) << "a meld's cards are not fanned";
  EXPECT_EQ(two.code.t, 1);
}

TEST_F(CardActionTest, RearrangeInsertsIntoTheTablePileInOrder) {
  game(gkSchwimmen, 3);
  instant();
  layouttable(true);
  fill(12, {card(8, 1), card(5, 1), card(2, 1)});
  fill(1, {card(6, 1), card(1, 2)});
  // The call passes 0 as target slot; the move finds the place itself. A Six between the Eight and
  // the Five belongs in slot 2, and the cards from there on shift up by one.
  amove(1, 1, 12, 0, 1, caRearrange);
  EXPECT_EQ(d().schwimmenSortedPlace, 2);
  runToRest();
  const std::vector<TCard> t = codes(12);
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].t, 8);
  EXPECT_EQ(t[1].t, 6);
  EXPECT_EQ(t[2].t, 5);
  EXPECT_EQ(t[3].t, 2);
}

TEST_F(CardActionTest, StaggerAndDrawActions) {
  game(gkMauMau, 3);
  instant();
  layouttable(true);
  fill(12, deck(4));
  amove(12, 4, 11, 1, 4, caStagger);
  EXPECT_EQ(d().waitPile, 12);
  // The four cards are taken from slot 4 downwards, so the wait is on slot 1, which starts 0.3
  // late.
  EXPECT_EQ(d().waitIndex, 1);
  EXPECT_FLOAT_EQ(pileCardAt(pileAt(12), 1).anim.startDelay, 0.3f);
  runToRest();
  EXPECT_EQ(pileAt(11).count, 4);
  EXPECT_EQ(pileAt(12).count, 0);
  fill(13, deck(5));
  amove(13, 5, 2, 0, 2, caDraw);
  // Drawing two cards from a stock of five takes slots 5 and 4, and the lower one is waited on.
  EXPECT_EQ(d().waitIndex, 4);
  runToRest();
  EXPECT_EQ(pileAt(2).count, 2);
  EXPECT_EQ(pileAt(13).count, 3);
}

// The table card is gathered away while the stock holds just one card. When it lands, the same
// frame must queue the turn of that stock card, without any call from the test.
TEST_F(CardActionTest, LastStockCardTurnsOverByItself) {
  game(gkMauMau, 3);
  layouttable(true);
  fill(12, {card(3, 1)});
  fill(13, {card(4, 2)});
  movecard(12, 1, 11, 1, true, 2, mkGather, 0, 0, 0);
  pileCardAt(pileAt(12), 1).anim.speed = 1e7f;  // lands in the first frame
  frame();
  EXPECT_EQ(pileAt(12).count, 0);
  EXPECT_EQ(moveCount, 1) << "the stock's last card is on its way";
  EXPECT_EQ(queueAt(1).fromPile, 13);
  EXPECT_EQ(queueAt(1).kind, mkStockTurn);
  runToRest();
  EXPECT_EQ(pileAt(12).count, 1);
  EXPECT_EQ(pileCardAt(pileAt(12), 1).code.t, 4);
}

TEST_F(CardActionTest, CollectedTrickKeepsTheCodesBeyondTheCount) {
  game(gkHearts, 4);
  instant();
  layouttable(true);
  fill(12, {card(1, 1), card(2, 1), card(3, 1), card(4, 1)});
  // Taken from the top down, so the order is reversed: slot 4 goes to slot 1 of the trick pile and
  // slot 1 to slot 4.
  for (int i = 4; i >= 1; --i) movecard(12, i, 8, 5 - i, true, 2, mkCollect, 0, 0, 0);
  runToRest();
  EXPECT_EQ(pileAt(12).count, 0);
  EXPECT_EQ(pileAt(8).count, 4);
  // The pile counts 0 cards, yet slot 2 still holds its old code; the landing must not wipe it.
  EXPECT_EQ(pileCardAt(pileAt(12), 2).code.t, 2);
}

TEST_F(CardActionTest, JassLandingWritesTheFlyingCard) {
  game(gkJass, 4);
  instant();
  layouttable(true);
  fill(1, {card(1, 1), card(5, 3), card(8, 2)});
  amove(1, 2, 12, 0, 1, caPlay);
  runToRest();
  ASSERT_EQ(pileAt(12).count, 1);
  // The hand closes up over slot 2, which then holds the card with rank 8 and suit 2. The table
  // must get the card that flew, not what lies in that slot later.
  EXPECT_EQ(pileCardAt(pileAt(12), 1).code.t, 5);
  EXPECT_EQ(pileCardAt(pileAt(12), 1).code.f, 3);
  EXPECT_EQ(pileAt(1).count, 2);
}

TEST_F(CardActionTest, MauMauHandButtonsAfterARearrangedHand) {
  game(gkMauMau, 3);
  instant();
  layouttable(true);
  d().playAllowed = true;
  d().maumauTableCard = card(4, 2);
  // A card may be played on the table card when it matches rank or suit.
  tableLink().mayPlayOn = [](uint8_t, TCard a, TCard b, bool) { return a.t == b.t || a.f == b.f; };
  std::vector<std::pair<int, bool>> buttons;
  tableLink().setHandButton = [&](int slot, bool on) { buttons.push_back({slot, on}); };
  fill(1, {card(1, 1), card(4, 3), card(6, 2)});
  // No card changes hands here; the call only lays seat 1's own hand out again, and the buttons
  // follow from that.
  gethand(1, 0, 0, 0, 1, 0);
  runToRest();
  // Sorted by slot, as the order of the calls is not fixed. A size of three also shows that no
  // slot was set twice.
  std::sort(buttons.begin(), buttons.end());
  ASSERT_EQ(buttons.size(), 3u);
  // Against the table card of rank 4 and suit 2, the first card matches in nothing, the second in
  // rank and the third in suit.
  EXPECT_FALSE(buttons[0].second);
  EXPECT_TRUE(buttons[1].second);
  EXPECT_TRUE(buttons[2].second);
}

TEST_F(CardActionTest, RuleDispatchAndItsGate) {
  TPileCard c{};
  c.code = card(3, 3);
  int asked = 0;
  // The hook counts its calls and always refuses, so a true answer from isplayable can only come
  // from a game that does not ask it.
  tableLink().legalCard = [&](uint8_t, const TPileCard&) { return ++asked, false; };
  for (uint8_t kind : {gkMauMau, gkTolb, gkHearts, gkBlackjack, gkPoker}) {
    setCurrentGameKind(kind);
    d().playAllowed = false;
    EXPECT_FALSE(isplayable(c));
    EXPECT_FALSE(mayplayon(c.code, c.code, false));
    EXPECT_TRUE(playgate());
    d().playAllowed = true;
    const bool hooked = kind != gkBlackjack && kind != gkPoker;
    EXPECT_EQ(isplayable(c), !hooked) << int(kind);
  }
  // Five games were tried with the gate closed and then open. Only Mau-Mau, Tolb and Hearts ask,
  // once each, so a closed gate must have answered without the hook.
  EXPECT_EQ(asked, 3);
  setCurrentGameKind(gkMauMau);
  EXPECT_FALSE(playgate());
}

TEST_F(CardActionTest, WishedSuitOnlyForTheWishCard) {
  fill(14, {card(4, 2)});
  d().maumauWishedSuit = 3;
  // A wish for suit 3 is set, but no card role is known yet, so the suit of the card itself
  // counts.
  EXPECT_EQ(wishsuit(), 2);
  tableLink().maumauCardRole = [](TCard c) { return c.t == 4 ? 33 : 0; };
  EXPECT_EQ(wishsuit(), 3);
}

TEST_F(CardActionTest, RotationHelpers) {
  // A rotation of 90 degrees about z, column order.
  const double m[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
  double v[3];
  mat3apply(m, v, 1, 0, 0);
  // The matrix also holds a translation of 5, 6, 7. A result of 0 and not 5 shows that only the
  // rotation part is applied.
  EXPECT_DOUBLE_EQ(v[0], 0);
  EXPECT_DOUBLE_EQ(v[1], 1);
  double inv[16];
  // A marker value, so that entries which mat3invert leaves alone can be told from those it
  // writes.
  for (double& x : inv) x = 42;
  mat3invert(m, inv);
  mat3apply(inv, v, 0, 1, 0);
  EXPECT_NEAR(v[0], 1, 1e-6);
  EXPECT_NEAR(v[1], 0, 1e-6);
  EXPECT_EQ(inv[12], 42) << "the translation is not written";
  // A singular part gives the identity instead of dividing by zero.
  const double flat[16] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  mat3invert(flat, inv);
  // These nine indices are the rotation part of the 4 by 4 matrix; 3, 7 and 11 are left out.
  for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10}) EXPECT_TRUE(std::isfinite(inv[i]));
  EXPECT_EQ(inv[5], 1);
}

}  // namespace
}  // namespace tabletest
