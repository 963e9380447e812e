/*
 * Checks that the choices of a game's option table, given as numbers per row, become the rules of
 * Tolb and the options page of Canasta. The converters write into an object the caller passes in,
 * and both tests convert twice into the same one, so a value left over from the first conversion
 * would show in the second.
 */
#include <gtest/gtest.h>

#include "games/canasta/canasta.h"
#include "games/tolb/tolbstate.h"
#include "net/netoptions.h"

namespace {

// Rows count from 1: rows({3, 1}) sets rows[1] to 3 and rows[2] to 1, and rows[0] is not set here.
tUniRegelStruktur rows(std::initializer_list<int> choices) {
  tUniRegelStruktur r;
  int row = 1;
  for (int c : choices) r.rows[row++] = c;
  return r;
}

TEST(NetOptions, TolbRowsBecomeItsRules) {
  TTolbOptions o{};
  tUniRegelStruktur r = rows({1, 1, 4, 3, 1, 2, 1, 1});
  r.points = 12;
  netOptionsToTolb(r, true, false, o);
  EXPECT_EQ(o.listLength, 12);
  EXPECT_EQ(o.standardRules, 1);
  EXPECT_EQ(o.grandBase, 24);
  EXPECT_TRUE(o.kontraOn && o.kontraOnly && o.kontraRe && o.kontraAfterDeclaration);
  EXPECT_FALSE(o.kontraAll);
  // Bock rounds chosen, Ramsch rounds not.
  EXPECT_EQ(o.bockRounds, 2);
  EXPECT_EQ(o.ramschRounds, 0);
  EXPECT_TRUE(o.bockIf6060);
  EXPECT_TRUE(o.bockRamschOn);
  EXPECT_FALSE(o.pushJacks);

  // `o` still holds the first result, so kontraAll must turn true and bockRounds must fall from 2
  // to 0.
  netOptionsToTolb(rows({1, 1, 1, 4, 2, 1, 4, 4}), false, true, o);
  EXPECT_TRUE(o.kontraAll);
  EXPECT_TRUE(o.ramschIfNoBid);
  EXPECT_EQ(o.bockRounds, 0);
  EXPECT_EQ(o.ramschRounds, 3);  // every peer of version 142 or later
  EXPECT_TRUE(o.bockIfGrandHandWon && o.bockIfGrandHandLost);
  EXPECT_TRUE(o.pushJacks && o.widowToMostAugen);  // the Kontra row is hidden
  EXPECT_TRUE(o.grand20);
  EXPECT_EQ(o.grandBase, 20);
}

TEST(NetOptions, CanastaRowsBecomeItsOptionsPage) {
  TCanastaOptionsPage page;
  tUniRegelStruktur r = rows({3, 1, 6, 2, 3, 2, 4, 0});
  r.players = 4;
  netOptionsToCanasta(r, page);
  EXPECT_EQ(page.playersChoice, 3);
  EXPECT_EQ(page.pointsText, "10000 Punkte");
  EXPECT_EQ(page.roundsText, "Keine Grenze");
  EXPECT_EQ(page.nextDealerChoice, 5);
  EXPECT_EQ(page.packsChoice, 3);
  EXPECT_TRUE(page.teamPlay);
  EXPECT_TRUE(page.redThreesAlwaysPositive);
  EXPECT_FALSE(page.wildCanastas);
  netOptionsToCanasta(rows({1, 1, 9, 1, 1, 1, 1, 0}), page);
  EXPECT_EQ(page.pointsText, "5000 Punkte");  // outside the table: the default
  EXPECT_EQ(page.packsChoice, 2);
}

}  // namespace
