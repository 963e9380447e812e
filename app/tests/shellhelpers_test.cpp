// Shell helpers: the text filter, the element-table lookups, the bid stepping,
// enabling an options dialog, swapping cards and leaving a network game.
#include <gtest/gtest.h>

#include "app/dialogids.h"
#include "app/shellhelpers.h"
#include "app/shellservices.h"
#include "core/cardhooks.h"
#include "core/cards.h"
#include "core/piles.h"
#include "platform/text.h"

namespace {

// The n after a found word goes with it: "Buben" becomes "Unter", not "Untern". The result tells
// whether anything was replaced, so a second run over the same text returns false.
TEST(ReplaceWord, DropsAPluralN) {
  std::string t = "Buben und Damen, ein Bube";
  EXPECT_TRUE(replaceWord(t, "Bube", "Unter"));
  EXPECT_EQ(t, "Unter und Damen, ein Unter");
  EXPECT_FALSE(replaceWord(t, "Bube", "Unter"));
  // A replacement holding the word does not loop.
  std::string s = "Pik und Pik";
  // The search has to go on behind the inserted text, or the "Pik" in "Pik-As" would match again
  // without end.
  EXPECT_TRUE(replaceWord(s, "Pik", "Pik-As"));
  EXPECT_EQ(s, "Pik-As und Pik-As");
}

TEST(FilterText, PokerAndGermanSuitedDecks) {
  const std::string c = kt::cp("Höchste Karte");
  struct Row {
    uint8_t kind;
    int set;
    bool german;
    std::string in, out;
  };
  // Codes above 127 need the cast to char. Each suit becomes a one-character string that replaces
  // just the suit word, so the space or comma after it stays.
  const std::string club(1, char(152)), heart(1, char(154)), diamond(1, char(155));
  // "@call2" contains "@call", so the longer mark has to be handled first or a stray "2" would
  // remain. For gkTolb, sets 2 and 4 rename the cards while 1 and 3 leave the text alone;
  // gkCanasta keeps its text even with set 2.
  const Row rows[] = {
      {gkPoker, 1, false, "Kreuz Dame, Herz,", club + " Dame, " + heart + ","},
      {gkPoker, 1, false, "Karo.", diamond + "."},
      {gkPoker, 1, false, "@call2 @call @straight2 @straight Four Of A Kind",
       "Mitgehen Call " + kt::cp("Straße") + " Straight Four Of A Kind"},
      {gkPoker, 1, true, "@call2 @call @allin", "Call Mitgehen Alles setzen"},
      {gkPoker, 1, true, "Two Pairs (Drilling) High Card",
       "Zwei Paare (Three Of A Kind) " + c},
      {gkPoker, 1, true, "Four Of A Kind", "Poker"},
      {gkTolb, 2, false, "Kreuz Bube, Pik Dame, Karo", "Eichel Unter, " + kt::cp("Grün") + " Ober, Schellen"},
      {gkTolb, 4, false, "Buben und Damen", "Unter und Ober"},
      {gkTolb, 1, false, "Kreuz Bube", "Kreuz Bube"},
      {gkTolb, 3, false, "Kreuz Bube", "Kreuz Bube"},
      {gkCanasta, 2, false, "Kreuz Bube", "Kreuz Bube"},
  };
  for (const Row& r : rows) EXPECT_EQ(filtertext(r.in, r.kind, r.set, r.german), r.out) << r.in;
}

TEST(ElementTables, Lookups) {
  int32_t table[19];
  // The entries run from 100 at index 0 to 280 at index 18, so 130 sits at index 3.
  for (int i = 0; i < 19; ++i) table[i] = 100 + 10 * i;
  EXPECT_TRUE(isinga(150, table));
  EXPECT_FALSE(isinga(151, table));
  EXPECT_EQ(getga(130, table), 3);
  // 181 and 182 equal no entry; they lie one and two above the 180 at index 8 and still give
  // gkPoker. 183 is already too far.
  EXPECT_EQ(getga(181, table), gkPoker);
  EXPECT_EQ(getga(182, table), gkPoker);
  EXPECT_EQ(getga(183, table), 18);
  // 18 is the answer for an unknown id, below the table as well as between entries. It is also the
  // last index, so the result alone does not show a miss.
  EXPECT_EQ(getga(5, table), 18);
  // A later entry equal to the id wins over the poker variants.
  table[12] = 181;
  EXPECT_EQ(getga(181, table), 12);
}

TEST(AnswerPosition, EveryButtonRowCountsFromOne) {
  // The ids are globals shared by the tests, so they are reset before and after use.
  clearDialogIds();
  answerContinueId = 2;
  answerYesId = 3;
  answerNoId = 4;
  answerQueryId = 40;
  // The rows get consecutive ids without gaps: 5 to 7, 8 to 11, 12 to 16, 17 to 22 and 23 to 29.
  // An off-by-one at a row's end would therefore land in the next row.
  for (int i = 0; i < 3; ++i) answerThreeIds[i] = 5 + i;
  for (int i = 0; i < 4; ++i) answerSuitIds[i] = 8 + i;
  for (int i = 0; i < 5; ++i) answerFiveIds[i] = 12 + i;
  for (int i = 0; i < 6; ++i) answerSixIds[i] = 17 + i;
  for (int i = 0; i < 7; ++i) answerGameTypeIds[i] = 23 + i;
  // Each pair is an element id and its expected position. 11 is the last of the suit row 8 to 11
  // and gives 4; 40 is a single button with the fixed position 8.
  const std::pair<int32_t, int32_t> rows[] = {
      {2, 1}, {3, 1}, {4, 2}, {5, 1}, {7, 3}, {11, 4}, {16, 5}, {22, 6}, {23, 1}, {29, 7}, {40, 8},
      {30, 0}, {1, 0}, {0, 0},  // not an answer button; 0 is no element
  };
  for (const auto& [element, position] : rows) EXPECT_EQ(answerPosition(element), position) << element;
  clearDialogIds();
  // Buttons of a dialog not built yet (id 0) match nothing.
  EXPECT_EQ(answerPosition(0), 0);
  // 3 was the yes button until the ids were cleared.
  EXPECT_EQ(answerPosition(3), 0);
}

// The dialog ids live in globals and are cleared on both sides of a test, while s is new for each
// one and keeps captions, visibility and the call log for checking.
class HelperServices : public ::testing::Test {
 protected:
  void SetUp() override {
    clearDialogIds();
    ingameDlg = 20;
    answerYesId = 5;
    bidUpId = 6;
    bidDownId = 7;
    s.fragments = {{"f_tolb_bid", "B"}, {"f_tolb_halten", "H"}, {"f_tolb_reizen", "R"}};
    // 18, 20, 22 ... 130 at indexes 1..57, lowest allowed index 3.
    for (int i = 1; i <= 57; ++i) s.bids.values[i] = 16 + 2 * i;
    // The length counts the unused index 0, so the last valid index is 57.
    s.bids.length = 58;
    s.bids.lowest = 3;
  }
  void TearDown() override { clearDialogIds(); }
  TShellServices s;
};

TEST_F(HelperServices, BidStepClampsAndCaptions) {
  s.game.question = 48;
  // shownBid is an index into the bid values, not the bid itself: index 10 holds 16 + 2 * 10 = 36.
  shownBid = 10;
  // A step of 0 keeps the index and just refreshes the caption and the two buttons.
  bidStep(s, 0);
  EXPECT_EQ(shownBid, 10);
  EXPECT_EQ(s.getCaption(20, 5), "! B36R");
  EXPECT_TRUE(s.isVisible(20, 7));
  EXPECT_TRUE(s.isVisible(20, 6));
  // 10 - 20 would be -10, so the index stops at the lowest allowed one, 3, and the "-" button
  // disappears.
  bidStep(s, -20);
  EXPECT_EQ(shownBid, 3);
  EXPECT_FALSE(s.isVisible(20, 7));
  // Values above 120 are never offered: index 52 holds 120.
  bidStep(s, 200);
  EXPECT_EQ(shownBid, 52);
  EXPECT_EQ(s.getCaption(20, 5), "! B120R");
  // Question 49 ends the caption with the "H" fragment instead of "R". At index 3 it shows plain
  // 22; one step up, at 24, "Bis" is put in front.
  s.game.question = 49;
  shownBid = 3;
  bidStep(s, 0);
  EXPECT_EQ(s.getCaption(20, 5), "! B22H");
  bidStep(s, 1);
  EXPECT_EQ(s.getCaption(20, 5), "! Bis B24H");
  // At the last index the "+" is hidden.
  for (int i = 1; i <= 57; ++i) s.bids.values[i] = 18;
  // With all values at 18 the 120 limit no longer applies, so 4 + 100 is stopped by the table's
  // end at 57.
  bidStep(s, 100);
  EXPECT_EQ(shownBid, 57);
  EXPECT_FALSE(s.isVisible(20, 6));
}

TEST_F(HelperServices, EndisSkipsMarkedBackAndTailElements) {
  const int d = 30;
  // Registering d as the gkRomme options dialog is what brings rommeOptSortBy into play for it.
  optionsDlgIds[gkRomme] = d;
  rommeOptSortBy = 8;
  s.dialogs[d].count = 9;
  // All elements start disabled, so an enabled one afterwards can only come from endis.
  for (int e = 1; e <= 9; ++e) s.setEnabled(d, e, false);
  // The value 777 marks an element to be hidden. It is made visible first, so that the check below
  // means something.
  s.el(d, 3).value = 777;
  s.setVisible(d, 3, true);
  // The back button is recognised by its caption, which has to be in the converted encoding to
  // match.
  s.setCaption(d, 4, kt::cp("Zurück"));
  endis(s, d);
  EXPECT_TRUE(s.el(d, 1).enabled);
  EXPECT_TRUE(s.el(d, 2).enabled);
  EXPECT_FALSE(s.el(d, 3).visible);
  EXPECT_FALSE(s.el(d, 4).enabled);
  // 6 is the last element before the tail, which starts at 8 - 1 = 7.
  EXPECT_TRUE(s.el(d, 6).enabled);
  EXPECT_FALSE(s.el(d, 7).enabled);  // from rommeOptSortBy - 1 on
  EXPECT_FALSE(s.el(d, 9).enabled);
}

TEST_F(HelperServices, NetworkTestsAndLeaving) {
  EXPECT_FALSE(netActive(s));
  // A connection still being set up counts as busy but not yet as active.
  s.connecting = true;
  EXPECT_FALSE(netActive(s));
  EXPECT_TRUE(netBusy(s));
  ipanelDlg = 11;
  textPanelDlg = 12;
  s.setDialogShown(11, true);
  s.setDialogShown(12, true);
  uint8_t modal = 1;
  // modal is passed by reference and reset to 0. Both panels are hidden even though there is no
  // game to close.
  leaveNetGame(s, modal);
  EXPECT_EQ(modal, 0);
  EXPECT_FALSE(s.isDialogShown(11));
  EXPECT_FALSE(s.isDialogShown(12));
  EXPECT_TRUE(s.log.empty());  // no network game to close
  s.client = true;
  leaveNetGame(s, modal);
  EXPECT_EQ(s.log, std::vector<std::string>{"closeClient"});
}

TEST_F(HelperServices, LastTrickDialog) {
  lastTrickDlg = 66;
  s.setDialogShown(20, true);
  s.setTopDialog(66);
  showIngameBar(s, true);
  EXPECT_TRUE(s.isDialogShown(66));
  // Hiding the bar also takes the last trick dialog away and leaves the in-game dialog 20 on top.
  showIngameBar(s, false);
  EXPECT_FALSE(s.isDialogShown(66));
  EXPECT_EQ(s.topDialog(), 20);
}

TEST(Ktausch, SwapsTwoCardsBetweenHands) {
  // The piles are global, so they are emptied here and again at the end.
  for (int seat = 1; seat <= 3; ++seat) pileAt(seat).count = 0;
  const auto put = [](int seat, std::initializer_list<std::pair<int, int>> cards) {
    TSpieler& p = pileAt(seat);
    p.count = 0;
    for (auto [t, f] : cards) {
      // Cards count from 1: the count is raised first and then used as the index of the new card.
      TPileCard& c = pileCardAt(p, ++p.count);
      c.code = TCard{};
      c.code.t = uint8_t(t);
      c.code.f = uint8_t(f);
    }
  };
  put(1, {{1, 1}, {8, 3}});
  put(2, {{4, 2}});
  put(3, {{5, 4}});
  TCard a{}, b{};
  a.t = 8, a.f = 3;
  b.t = 5, b.f = 4;
  // Each card takes the other's slot: (8,3) was second in hand 1, so (5,4) is now second there.
  ktausch(3, a, b);
  EXPECT_EQ(pileCardAt(pileAt(1), 2).code.t, 5);
  EXPECT_EQ(pileCardAt(pileAt(1), 2).code.f, 4);
  EXPECT_EQ(pileCardAt(pileAt(3), 1).code.t, 8);
  // A card nobody holds changes nothing.
  TCard missing{};
  missing.t = 2, missing.f = 2;
  // a now lies in hand 3 and could be found, so both cards must be located before either slot is
  // written.
  ktausch(3, a, missing);
  EXPECT_EQ(pileCardAt(pileAt(1), 2).code.t, 5);
  EXPECT_EQ(pileCardAt(pileAt(2), 1).code.t, 4);
  for (int seat = 1; seat <= 3; ++seat) pileAt(seat).count = 0;
}

}  // namespace
