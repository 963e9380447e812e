// The game-name tables and the five naming sets, filled from a fragment
// source that answers "<key>" so every lookup shows which key it used.
#include <gtest/gtest.h>

#include "app/nametables.h"
#include "app/shellcore.h"
#include "core/coreservices.h"
#include "core/cardnames.h"
#include "platform/text.h"

namespace {

std::string keyed(std::string_view key) { return "<" + std::string(key) + ">"; }

TEST(GameNames, AllNineteenKinds) {
  fillGameNames(keyed);
  struct Row {
    int kind;
    const char *display, *internal, *code;
  };
  const Row rows[] = {
      {0, "<f_maumau_name>", "crazyeights", "crz"}, {1, "<f_tolb_name>", "tolb", "tlz"},
      {2, "Schwimmen", "schwimmen", "swi"},        {3, "<f_romme_name>", "rummy", "rum"},
      {4, "<f_canasta_name>", "canasta", "can"},    {5, "Doppelkopf", "doppelkopf", "dok"},
      {6, "Schafkopf", "schafkopf", "shk"},         {7, "Schnapsen", "schnapsen", "snp"},
      {8, "Texas Hold`em Poker", "poker", "pok"},   {9, "<f_blackjack_name>", "blackjack", "bjk"},
      {10, "Sechsundsechzig", "66", "66_"},         {11, "17 und 4", "17und4", "174"},
      {12, "Jass", "jass", "jas"},                  {13, "<f_hearts_name>", "hearts", "hts"},
      {14, "<f_ginrummy_name>", "ginrummy", "gin"}, {15, "<f_war_name>", "war", "war"},
      {16, "<f_gofish_name>", "gofish", "gof"},     {17, "<f_oldmaid_name>", "oldmaid", "oma"},
      {18, "", "", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    EXPECT_EQ(gameDisplayNames[r.kind], r.display);
    EXPECT_EQ(gameInternalNames[r.kind], r.internal);
    EXPECT_EQ(gameCodes[r.kind], r.code);
  }
}

TEST(GameNames, DisplayTextCutAtFifty) {
  fillGameNames([](std::string_view key) { return key == "f_tolb_name" ? std::string(80, 'x') : std::string("k"); });
  EXPECT_EQ(gameDisplayNames[1], std::string(50, 'x'));
  EXPECT_EQ(gameDisplayNames[0], "k");
}

// A variant runs as its base game under its own names (the core asks the
// shell to copy them), so the help book and hints are the variant's; the
// game's end puts the base games' names back.
TEST(GameNames, VariantsStandInTheirBaseGameWhileTheyRun) {
  fillGameNames(keyed);
  const TShellCore shell;  // binds the core's hooks to the name tables
  struct Row {
    int base, variant;
    const char *internal, *code;
  };
  const Row rows[] = {{gkBlackjack, gkSiebzehnUndVier, "17und4", "174"},
                      {gkSchnapsen, gkSechsundsechzig, "66", "66_"},
                      {gkRomme, gkGinRummy, "ginrummy", "gin"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.internal);
    coreServices().shell.copyGameNames(r.base, r.variant);
    EXPECT_EQ(gameInternalNames[r.base], r.internal);
    EXPECT_EQ(gameCodes[r.base], r.code);
    EXPECT_EQ(gameDisplayNames[r.base], gameDisplayNames[r.variant]);
  }
  resetGameNames(keyed);
  EXPECT_EQ(gameInternalNames[gkBlackjack], "blackjack");
  EXPECT_EQ(gameDisplayNames[gkBlackjack], "<f_blackjack_name>");
  EXPECT_EQ(gameInternalNames[gkSchnapsen], "schnapsen");
  EXPECT_EQ(gameCodes[gkRomme], "rum");
  EXPECT_EQ(gameInternalNames[gkSiebzehnUndVier], "17und4");  // the variants keep theirs
  resetCoreServices();
}

// Each edition name gives its game and exactly one grid flag (none for a
// single game); a flag left over from an earlier start never stays set.
TEST(ProductConfiguration, EachEditionSetsItsGameAndOneGridLayout) {
  struct Row {
    const char* name;
    int game, a, b, c, all;
  };
  const Row rows[] = {
      {"collection", 18, 0, 0, 0, 1}, {"ten", 18, 0, 0, 1, 0}, {"ten-a", 18, 1, 0, 0, 0}, {"six", 18, 0, 1, 0, 0},
      {"tolb", gkTolb, 0, 0, 0, 0},   {"66", gkSechsundsechzig, 0, 0, 0, 0}, {"crazyeights", gkMauMau, 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    const std::optional<TEdition> e = editionByName(r.name);
    ASSERT_TRUE(e) << r.name;
    productEdition = *e;
    gameLayoutA = gameLayoutB = gameLayoutC = gameLayoutAll = 1;
    setProductConfiguration();
    EXPECT_EQ(voicegame, r.game) << r.name;
    EXPECT_EQ(gameLayoutA, r.a) << r.name;
    EXPECT_EQ(gameLayoutB, r.b) << r.name;
    EXPECT_EQ(gameLayoutC, r.c) << r.name;
    EXPECT_EQ(gameLayoutAll, r.all) << r.name;
  }
  for (const char* bad : {"", "Tolb", "none", "collection ", "ten-b"}) EXPECT_FALSE(editionByName(bad)) << bad;
  // The default is the whole collection.
  EXPECT_EQ(TEdition{}, *editionByName("collection"));
  productEdition = TEdition{};
  setProductConfiguration();
}

TEST(NamingSets, SuitsRanksAndGameTypes) {
  fillNamingSets(keyed);
  const std::string franzKing = keyed(kt::cp("f_franz_könig"));
  // Suits: sets 1 and 3 French, 2, 4 and 5 German.
  EXPECT_EQ(gameTypeNames[1][1], "<f_franz_farbname_kreuz>");
  EXPECT_EQ(gameTypeNames[1][4], "<f_franz_farbname_karo>");
  EXPECT_EQ(gameTypeNames[3][2], "<f_franz_farbname_pik>");
  for (int set : {2, 4, 5}) {
    EXPECT_EQ(gameTypeNames[set][1], "<f_de_farbname_kreuz>") << set;
    EXPECT_EQ(gameTypeNames[set][3], "<f_de_farbname_herz>") << set;
  }
  // Game types only in sets 1..3.
  for (int set = 1; set <= 3; ++set) {
    EXPECT_EQ(gameTypeNames[set][0], kt::cp("Überreizt"));
    EXPECT_EQ(gameTypeNames[set][11], "Grand");
    EXPECT_EQ(gameTypeNames[set][19], "Slalom Undenufe");
    EXPECT_EQ(gameTypeNames[set][13], "");
  }
  EXPECT_EQ(gameTypeNames[4][11], "");
  EXPECT_EQ(gameTypeNames[5][12], "");

  // Ranks by code: 1 Seven .. 8 Ace, 9..13 Two..Six, 14 Joker.
  struct Row {
    int set, rank;
    std::string name;
  };
  const Row rows[] = {
      {1, 1, "7"}, {1, 7, "10"}, {1, 4, "<f_franz_bube>"}, {1, 6, franzKing}, {1, 8, "<f_franz_as>"},
      {1, 9, "2"}, {1, 13, "6"}, {1, 14, "<f_franz_joker>"}, {2, 5, "<f_de_dame>"}, {2, 14, "<f_de_joker>"},
      {3, 4, "<f_en_bube>"}, {3, 3, "9"}, {4, 1, "<f_plural_7>"}, {4, 7, "<f_plural_10>"},
      {4, 8, "<f_plural_as>"}, {4, 11, "<f_plural_4>"}, {4, 14, "<f_plural_joker>"}, {5, 4, "Jack"},
      {5, 5, "Queen"}, {5, 6, "King"}, {5, 8, "Ace"}, {5, 14, "Joker"}, {5, 2, "8"}, {1, 15, ""}, {1, 0, ""},
  };
  for (const Row& r : rows) EXPECT_EQ(rankNames[r.set][r.rank], r.name) << r.set << "/" << r.rank;
}

}  // namespace
