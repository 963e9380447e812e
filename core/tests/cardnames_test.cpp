/*
 * Checks how cards are named under the naming sets, how the deck builders fill pile 11, and how
 * shuffling rearranges a pile. The fixture installs hooks that read two file-level variables, so a
 * test changes the naming set or the number of decks by plain assignment, even halfway through.
 * Name tables and piles are global state, which the fixture fills or clears before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "core/cardnames.h"
#include "core/tests/cardfixture.h"
#include "platform/rng.h"
#include "platform/text.h"

using namespace cardtest;

namespace {

// These stand at file scope because the hook lambdas capture nothing.
int g_set = 1;
int g_decks = 1;

class CardNames : public CardTest {
 protected:
  // The base SetUp resets the hooks, so it has to run before the two hooks are installed.
  void SetUp() override {
    CardTest::SetUp();
    cardHooks().namingSet = [] { return g_set; };
    cardHooks().deckCount = [] { return g_decks; };
    g_set = 1;
    g_decks = 1;
    // A few names of sets 1 and 2 as the application fills them.
    const std::string fr[] = {"", "7", "8", "9", "Bube", "Dame", "König", "10", "As"};
    // The index is the rank code, not the playing order: 4 is the Jack, 7 the Ten and 8 the Ace.
    // Entry 0 stays empty.
    const std::string de[] = {"", "7", "8", "9", "Unter", "Ober", "König", "Zehn", "Sau"};
    for (int r = 0; r <= 8; ++r) rankNames[1][r] = kt::cp(fr[r]), rankNames[2][r] = kt::cp(de[r]);
    const std::string frSuits[] = {"", "Kreuz", "Pik", "Herz", "Karo"};
    const std::string deSuits[] = {"", "Eichel", "Grün", "Herz", "Schellen"};
    for (int s = 0; s <= 4; ++s) gameTypeNames[1][s] = kt::cp(frSuits[s]), gameTypeNames[2][s] = kt::cp(deSuits[s]);
    for (int p = 1; p <= kPileCount; ++p) pileAt(p) = TSpieler{};
  }
  static std::string chars(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s += static_cast<char>(c);
    return s;
  }
};

TEST_F(CardNames, NamesFollowTheNamingSet) {
  struct Case {
    int set;
    const char* card;
    std::string name, rank, label;
  };
  // A label is a suit symbol byte, a blank and a shortened rank name. The symbol is 151 plus the
  // suit in set 1 and 155 plus the suit in set 2, so hearts (3) give 154 or 158. "Zehn" is cut to
  // two letters, and "10" keeps both digits.
  const Case cases[] = {
      {1, "HQ", "Herz Dame", "Dame", chars({154, ' ', 'D'})},
      {2, "HQ", "Herz Ober", "Ober", chars({158, ' ', 'O'})},
      {1, "C10", "Kreuz 10", "10", chars({152, ' ', '1', '0'})},
      {2, "C10", "Eichel Zehn", "Zehn", chars({156, ' ', 'Z', 'e'})},
      {2, "SK", "Grün König", "König", chars({157, ' ', 'K'})},
      {0, "DA", "Karo As", "As", chars({155, ' ', 'A'})},  // 0 is read as set 1
      {7, "DA", "Karo As", "As", chars({155, ' ', 'A'})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.set) + c.card);
    g_set = c.set;
    std::string out;
    cardname(card(c.card), out);
    EXPECT_EQ(out, kt::cp(c.name));
    rankname(card(c.card).t, out);
    EXPECT_EQ(out, kt::cp(c.rank));
    cardlabel(card(c.card), out);
    EXPECT_EQ(out, c.label);  // symbol bytes as they are
    // The short name always takes the rank names of set 1.
    cardshortname(card(c.card), out);
    // Only the first character of the rank name is used, so C10 becomes "1" followed by byte 152,
    // and HQ starts with "D" even under set 2.
    EXPECT_EQ(out, std::string(1, rankNames[1][card(c.card).t][0]) + char(151 + card(c.card).f));
    const TCard k = card(c.card);
    std::string out2;
    cardshortname2(TCard16{k.t, k.f}, out2);
    EXPECT_EQ(out2, out);
  }
  std::string out;
  EXPECT_THROW(rankname(21, out), std::out_of_range);
}

TEST_F(CardNames, DeckBuildersFillPile11InDeckRankSuitOrder) {
  TSpieler& shoe = pileAt(11);
  // Marker values that the builder must leave alone; they are checked again after the build.
  pileCardAt(shoe, 1).place.cardId = 77;
  pileCardAt(shoe, 1).code.nr = 9;
  EXPECT_EQ(builddeck52(), 52);
  EXPECT_EQ(shoe.count, 0);  // the caller stores the count
  struct Pos {
    int i;
    const char* card;
  };
  // Suits change fastest, then ranks by code: position 5 is the first card of the second rank, and
  // 32 the last suit of rank code 8. The Two has code 9, so it follows the Ace at 33.
  for (const Pos p : {Pos{1, "C7"}, Pos{2, "S7"}, Pos{5, "C8"}, Pos{32, "DA"}, Pos{33, "C2"}, Pos{52, "D6"}})
    EXPECT_EQ(text(pileCardAt(shoe, p.i).code), p.card) << p.i;
  EXPECT_EQ(pileCardAt(shoe, 1).place.cardId, 77);  // only rank and suit are written
  EXPECT_EQ(pileCardAt(shoe, 1).code.nr, 9);

  // Three decks give 3 * 52 = 156 cards, and the second deck starts at 53.
  g_decks = 3;
  EXPECT_EQ(builddeck52(), 156);
  EXPECT_EQ(text(pileCardAt(shoe, 53).code), "C7");
  EXPECT_EQ(text(pileCardAt(shoe, 156).code), "D6");
  g_decks = 5;
  EXPECT_EQ(builddeck32(), 160);
  EXPECT_EQ(text(pileCardAt(shoe, 160).code), "DA");

  // A shoe larger than a pile is refused before anything is written.
  const TSpieler before = shoe;
  // Four decks of 52 would need 208 cards and six of 32 would need 192. The memory comparison
  // below shows that the throw comes before the first write.
  g_decks = 4;
  EXPECT_THROW(builddeck52(), std::out_of_range);
  g_decks = 6;
  EXPECT_THROW(builddeck32(), std::out_of_range);
  EXPECT_EQ(std::memcmp(&before, &shoe, sizeof shoe), 0);
  g_decks = 0;
  EXPECT_EQ(builddeck52(), 0);
}

TEST_F(CardNames, ShuffleShoeMovesOnlyTheCodes) {
  TSpieler& shoe = pileAt(11);
  g_decks = 2;
  shoe.count = builddeck52();
  for (int i = 1; i <= shoe.count; ++i) {
    // Each position gets its own id and index, so a shuffle that moved whole records instead of
    // codes would show up.
    pileCardAt(shoe, i).place.cardId = 1100 + i;
    pileCardAt(shoe, i).anim.toIndex = i;
  }
  const TSpieler before = shoe;
  kt::seedRandom(3);
  shuffleshoe();
  TSpieler first = shoe;
  // The unshuffled pile is put back, because the same seed repeats the result only from the same
  // starting order.
  shoe = before;
  kt::seedRandom(3);
  shuffleshoe();
  EXPECT_EQ(std::memcmp(&first, &shoe, sizeof shoe), 0);  // replays from the seed

  EXPECT_EQ(shoe.count, 104);
  std::vector<int> codes, origCodes;
  int moved = 0;
  for (int i = 1; i <= 104; ++i) {
    const TPileCard& c = pileCardAt(shoe, i);
    EXPECT_EQ(c.place.cardId, 1100 + i);
    EXPECT_EQ(c.anim.toIndex, i);
    // The slot number tells where the card was before the shuffle.
    const TPileCard& was = pileCardAt(before, c.code.nr);
    EXPECT_TRUE(sameCard(c.code, was.code));
    codes.push_back(c.code.nr);
    if (c.code.nr != i) ++moved;
  }
  // Sorted, the slot numbers must be exactly 1..104, which proves that no card was lost or
  // doubled.
  std::sort(codes.begin(), codes.end());
  for (int i = 1; i <= 104; ++i) EXPECT_EQ(codes[i - 1], i);
  EXPECT_GT(moved, 80);

  TSpieler& empty = pileAt(13);
  const TSpieler emptyBefore = empty;
  shufflepile(empty);
  EXPECT_EQ(std::memcmp(&emptyBefore.k, &empty.k, sizeof empty.k), 0);
  EXPECT_EQ(empty.count, 0);
}

}  // namespace
