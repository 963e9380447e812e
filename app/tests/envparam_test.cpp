// Timing tables, per-game factors, fast play, card scale and the param.txt reader.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/envparam.h"
#include "app/nametables.h"
#include "core/cardhooks.h"

namespace {

// Levels count from 1 and the arrays from 0, hence level - 1. Developer mode changes levels 1, 5
// and 6 only: slower at the bottom (2 for 6), faster at the top (50 for 35, and 10000000 for 50).
TEST(Timing, SpeedLevels) {
  const int32_t normal[] = {6, 12, 19, 26, 35, 50};
  const int32_t developer[] = {2, 12, 19, 26, 50, 10000000};
  for (int level = 1; level <= 6; ++level) {
    EXPECT_EQ(cardSpeedForLevel(level, false), normal[level - 1]) << level;
    EXPECT_EQ(cardSpeedForLevel(level, true), developer[level - 1]) << level;
  }
}

TEST(Timing, PaceWithGameFactors) {
  struct Row {
    int kind, pace;
    bool developer;
    int32_t pause, delay;
  };
  // The Tolb rows serve as the yardstick. Jass at pace 1 has 900 x 1.5 = 1350 and 2800 x 2 = 5600,
  // so a game may stretch pause and delay by different factors. In these rows the developer flag
  // shows only at pace 6, where both waits drop to 0.
  const Row rows[] = {
      {gkTolb, 1, false, 900, 2800},       {gkTolb, 6, false, 20, 50},
      {gkTolb, 6, true, 0, 0},             {gkTolb, 3, true, 420, 950},
      {gkJass, 1, false, 1350, 5600},      {gkGoFish, 2, false, 900, 3400},
      {gkBlackjack, 3, false, 630, 1425},  {gkSchwimmen, 5, false, 90, 200},
      // Poker: x1.65 at pace 4 first, then always x1.45, each product rounded.
      {gkPoker, 4, false, 431, 1483},      {gkPoker, 1, false, 1305, 4060},
      {gkCanasta, 2, false, 600, 1700},
  };
  for (const Row& r : rows) {
    TEnvParam env;
    env.pace = r.pace;
    env.speedLevel = 3;
    deriveTiming(env, r.kind, r.developer);
    EXPECT_EQ(env.pause, r.pause) << r.kind << "/" << r.pace;
    EXPECT_EQ(env.delay, r.delay) << r.kind << "/" << r.pace;
  }
}

// applyFastForward changes what deriveTiming has put into env, so it runs second. Deriving again
// for the second case starts from fresh values; otherwise the capped 50 would be sped up once
// more.
TEST(Timing, FastForward) {
  TEnvParam env;
  env.speedLevel = 6;
  env.pace = 3;
  deriveTiming(env, gkTolb, false);
  applyFastForward(env);
  EXPECT_EQ(env.cardSpeed, 50);  // 92.5 capped
  EXPECT_EQ(env.pause, 10);
  EXPECT_EQ(env.delay, 263);     // 950 / 4 + 25 = 262.5
  env.speedLevel = 2;
  env.pace = 6;
  deriveTiming(env, gkTolb, false);
  applyFastForward(env);
  // Level 2 gives 12. The ratio behind 92.5 / 50, 1.85, makes that 22.2, kept as 22 and well below
  // the cap.
  EXPECT_EQ(env.cardSpeed, 22);
  EXPECT_EQ(env.pause, 20);      // pace 6 keeps its waits
  EXPECT_EQ(env.delay, 50);
}

// The numbers beside the checks are speedLevel + pace, with 5 more for dealMode 1: 4 + 3 = 7, then
// 12. The second argument sets how much is needed: 8 is enough for 0 but not for 2, while 12 is
// enough for 2 as well.
TEST(Timing, FastPlay) {
  TEnvParam env;
  env.speedLevel = 4;
  env.pace = 3;
  env.dealMode = 2;
  EXPECT_FALSE(isFastPlay(env, 1));  // 7
  env.dealMode = 1;
  EXPECT_TRUE(isFastPlay(env, 1));   // 12
  EXPECT_TRUE(isFastPlay(env, 2));
  env.speedLevel = 3;
  env.dealMode = 2;
  env.pace = 5;
  EXPECT_TRUE(isFastPlay(env, 0));   // 8
  EXPECT_FALSE(isFastPlay(env, 2));
}

TEST(CardScale, CanastaLowersTheSize) {
  struct Row {
    int size;
    TCameraMode mode;
    int pile, other, own, result;
  };
  // A high pile alone does not shrink the cards: at 140 with 27 and 9 the size stays 3, while own
  // = 10 or other = 28 brings it down to 1. The result is an upper limit, so size 2 at pile 120
  // stays 2 and size 1 is not raised. From the side the step to 2 comes after 105 and by 110.
  const Row rows[] = {
      {3, cmTop, 120, 0, 10, 2}, {3, cmTop, 140, 0, 10, 1}, {2, cmTop, 140, 28, 0, 1},
      {3, cmTop, 140, 27, 9, 3}, {1, cmTop, 140, 0, 10, 1}, {2, cmTop, 120, 0, 10, 2},
      {3, cmSide, 110, 0, 10, 2}, {3, cmSide, 105, 0, 10, 3}, {2, cmSide, 150, 30, 0, 2},
  };
  for (const Row& r : rows)
    EXPECT_EQ(canastaCardSize(r.size, r.mode, r.pile, r.other, r.own), r.result)
        << r.size << " " << r.mode << " " << r.pile;
}

TEST(CardScale, PerGameFactors) {
  struct Row {
    int kind, size;
    TCameraMode mode;
    float base;  // before the big-card enlargement
  };
  // Sizes 3, 2 and 1 stand for 1.0, 0.85 and 0.7, multiplied by the game's own factor: Tolb at
  // size 2 has 0.85 x 0.96.
  const Row rows[] = {
      {gkMauMau, 3, cmSide, 0.98f * 0.9f}, {gkTolb, 2, cmSide, 0.85f * 0.96f},
      {gkRomme, 1, cmSide, 0.7f * 0.8f},  {gkCanasta, 3, cmSide, 0.7f},
      {gkDoppelkopf, 3, cmTop, 0.9f * 0.95f}, {gkWar, 3, cmSide, 1.06f},
      {gkSchnapsen, 3, cmSide, 1.0f},      {gkSiebzehnUndVier, 2, cmSide, 0.85f},
      {gkOldMaid, 3, cmSide, 0.9f},
  };
  for (const Row& r : rows) {
    float chips = 0;
    const float scale = cardScaleFor(r.kind, r.size, r.mode, chips);
    // The chip scale comes back through the reference argument and follows the base without the
    // 1.18. Canasta's 0.7 gives 0.46 x 0.7 + 0.46 = 0.782.
    EXPECT_NEAR(chips, 0.46f * r.base + 0.46f, 1e-5) << r.kind;
    EXPECT_NEAR(scale, r.base * 1.18f, 1e-5) << r.kind;
  }
  // Seen from above, Tolb gets a further 1.08, which Doppelkopf's cmTop row does not have.
  float chips = 0;
  EXPECT_NEAR(cardScaleFor(gkTolb, 3, cmTop, chips), 0.96f * 1.18f * 1.08f, 1e-5);
}

constexpr const char* kFullFile =
    "rund=03\nreflection=45\ntbreite=02\nthoehe=03\nkbreite=12\nbbreite=04\nbhoehe=05\nblight=60\n"
    "wbreite=06\nwhoehe=07\nwlight=70\ngray=35\ntransparenz=10\nref_weg=01\n";

TEST(TableParams, ReadsAllFourteenKeys) {
  int bad = 0;
  const TTableParams p = parseTableParams(kFullFile, &bad);
  EXPECT_EQ(bad, 0);
  const int32_t expected[] = {3, 45, 2, 3, 12, 4, 5, 60, 6, 7, 70, 35, 10, 1};
  // Same order as the keys in kFullFile, so a failing index points to its key.
  const int32_t got[] = {p.rund,   p.reflection, p.tbreite, p.thoehe, p.kbreite, p.bbreite, p.bhoehe,
                         p.blight, p.wbreite,    p.whoehe,  p.wlight, p.gray,    p.transparenz, p.ref_weg};
  for (int i = 0; i < 14; ++i) EXPECT_EQ(got[i], expected[i]) << i;
}

// bad counts the keys left at their default, whether missing or unreadable: two good ones of
// fourteen leave 12. "08" must read as decimal 8, not as a broken octal number.
TEST(TableParams, TolerantOfOrderSpacingAndBadValues) {
  const TTableParams d = defaultTableParams();
  struct Row {
    const char* text;
    int32_t rund, gray, reflection;
    int bad;
  };
  const Row rows[] = {
      // Any order, CRLF, blanks around "=".
      {"gray = 12\r\nrund=05\r\n", 5, 12, d.reflection, 12},
      // rund beyond the seven shapes, a letter, three digits: each keeps its default.
      {"rund=07 gray=x1 reflection=123", d.rund, d.gray, d.reflection, 14},
      // One digit is taken; a longer name that ends in a key is another name.
      {"rund=4 xgray=11 reflection=08", 4, d.gray, 8, 12},
      {"", d.rund, d.gray, d.reflection, 14},
  };
  for (const Row& r : rows) {
    int bad = 0;
    const TTableParams p = parseTableParams(r.text, &bad);
    EXPECT_EQ(p.rund, r.rund) << r.text;
    EXPECT_EQ(p.gray, r.gray) << r.text;
    EXPECT_EQ(p.reflection, r.reflection) << r.text;
    EXPECT_EQ(bad, r.bad) << r.text;
  }
}

TEST(TableParams, MissingFileGivesDefaultsAndStoreMarksLoaded) {
  // Starts as true so that the false below can only come from the reader.
  bool found = true;
  const TTableParams p = readTableParams("/nonexistent/param.txt", &found);
  EXPECT_FALSE(found);
  EXPECT_EQ(p.rund, defaultTableParams().rund);

  // Named after the process: tests of other runs may write theirs at the same time.
  const auto file = std::filesystem::temp_directory_path() / ("kt-param-test-" + std::to_string(::getpid()) + ".txt");
  // The unnamed stream closes at the end of this statement, so the text is on disk before it is
  // read back.
  std::ofstream(file) << kFullFile;
  TEnvParam env;
  storeTableParams(env, readTableParams(file, &found));
  std::filesystem::remove(file);
  EXPECT_TRUE(found);
  EXPECT_EQ(env.paramsLoaded, 1);
  EXPECT_EQ(env.rund, 3);
  EXPECT_EQ(env.ref_weg, 1);
  EXPECT_EQ(env.kbreite, 12);
}

}  // namespace

namespace {

TEST(MaumauCardList, RankNamesOfTheNamingSetInOptionOrder) {
  // Each name becomes the part of its key after the last underscore, so the lists can be checked
  // without language files. This must come first, since maumauCardListEntries takes only a set
  // number and finds the names already stored.
  fillNamingSets([](std::string_view key) { return std::string(key.substr(key.rfind('_') + 1)); });
  // There is no entry for 8, so 9 follows 7 and the Jack stands at index 9. The caller's text for
  // "none" closes the list.
  const std::vector<std::string> german = maumauCardListEntries(5, "keine");
  EXPECT_EQ(german, (std::vector<std::string>{"Ace", "2", "3", "4", "5", "6", "7", "9", "10", "Jack", "Queen",
                                              "King", "keine"}));
  EXPECT_EQ(maumauCardListEntries(0, "-")[0], "as");  // set 0 reads as 1
  EXPECT_EQ(maumauCardListEntries(1, "-")[9], "bube");
}

}  // namespace
