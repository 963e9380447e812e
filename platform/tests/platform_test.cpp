#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/rng.h"
#include "platform/text.h"

using namespace kt;

TEST(Random, SameSeedSameSequenceAndStreamsIndependent) {
  seedRandom(42);
  int a[8];
  for (int& v : a) v = gameRandom().below(52);
  seedRandom(42);
  for (int i = 0; i < 3; ++i) cosmeticRandom().below(10);  // cosmetic draws must not disturb the game
  for (int v : a) EXPECT_EQ(v, gameRandom().below(52));
}

TEST(Random, BelowStaysInRangeAndCoversIt) {
  RandomStream r(7);
  int seen[6] = {};
  for (int i = 0; i < 6000; ++i) {
    const int v = r.below(6);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 6);
    ++seen[v];
  }
  for (int s : seen) EXPECT_GT(s, 800);
  EXPECT_EQ(r.below(1), 0);
  EXPECT_EQ(r.below(0), 0);
}

// Skipping draws must leave the stream exactly where making them would: on
// both sides of the length where the walk turns into a jump, and for a jump
// length met a second time (its images then come from the store).
TEST(Random, DiscardEndsWhereTheDrawsWouldHave) {
  for (const uint64_t seed : {uint64_t{1}, uint64_t{0xC05E71C5C05E71C5ull}})
    for (const uint64_t n : {0, 1, 2047, 2048, 4980, 4980, 70001}) {
      RandomStream drawn(seed), skipped(seed);
      drawn.next64();
      skipped.next64();
      for (uint64_t i = 0; i < n; ++i) drawn.next64();
      skipped.discard(n);
      for (int i = 0; i < 4; ++i) ASSERT_EQ(skipped.next64(), drawn.next64()) << "seed " << seed << ", n " << n;
    }
}

TEST(Text, Cp1252RoundTripsGermanAndSpecials) {
  const std::string utf8 = "Zurück Spaß Ä € „x“ …";
  const std::string c = cp(utf8);
  EXPECT_EQ(c.size(), 21u);
  EXPECT_EQ(static_cast<unsigned char>(c[3]), 0xFC);  // ü
  EXPECT_EQ(static_cast<unsigned char>(c[14]), 0x80);  // €
  EXPECT_EQ(cp1252ToUtf8(c), utf8);
  EXPECT_EQ(cp("日"), "?");
}

TEST(Text, UpperCaseMapsTheCp1252LowerCaseLetters) {
  struct Case {
    const char *lower, *upper;
  };
  const Case cases[] = {
      {"zurück", "ZURÜCK"},
      {"öl über äpfel", "ÖL ÜBER ÄPFEL"},
      {"àéîõùýþ", "ÀÉÎÕÙÝÞ"},
      {"šœžÿ", "ŠŒŽŸ"},
      {"häßlich", "HÄßLICH"},              // ß has no capital in cp1252
      {"1,5 × 2 ÷ 3 µ", "1,5 × 2 ÷ 3 µ"},  // no letters to change
      {"ÄÖÜ ABC", "ÄÖÜ ABC"},
  };
  for (const Case& c : cases) EXPECT_EQ(upperCp1252(cp(c.lower)), cp(c.upper)) << c.lower;
}

TEST(Paths, WindowsNamesBecomeDataPaths) {
  setDataDir("/d");
  EXPECT_EQ(dataPath("\\data\\flexel\\f.cwi"), fs::path("/d/flexel/f.cwi"));
  EXPECT_EQ(dataPath("data\\local\\fragments.txt"), fs::path("/d/local/fragments.txt"));
  EXPECT_EQ(dataPath("sound\\1\\codes.txt"), fs::path("/d/sound/1/codes.txt"));
  EXPECT_EQ(fromWindowsName("a\\\\b\\"), fs::path("a/b"));
}

TEST(Clock, VirtualClockAdvancesOnSleepAndWraps) {
  VirtualClock vc(0xFFFFFFF0u);
  setClock(&vc);
  const uint32_t t0 = getTickCount();
  sleepMs(0x20);
  EXPECT_EQ(getTickCount() - t0, 0x20u);  // uint32 arithmetic across the wrap
  setClock(nullptr);
}
