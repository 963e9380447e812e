// Highscore lists: the default tables and their file, the insertion rule,
// and files of the wrong size.
#include <gtest/gtest.h>
#include "platform/fileio.h"

#include <filesystem>
#include <fstream>

#include "core/highscores.h"
#include "core/tests/corefixture.h"
#include "core/userfile.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace {

class HighscoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kt_hs_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    oldHome_ = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    ::setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    resetCore();
    resetHighscoreHooks();
    coreServices().shell.fragment = [](std::string_view key) { return "<" + std::string(key) + ">"; };
  }
  void TearDown() override {
    if (oldHome_.empty())
      ::unsetenv("XDG_DATA_HOME");
    else
      ::setenv("XDG_DATA_HOME", oldHome_.c_str(), 1);
    fs::remove_all(dir_);
    resetHighscoreHooks();
    resetCore();
  }
  fs::path dir_;
  std::string oldHome_;
};

TEST_F(HighscoreTest, DefaultValuesFollowTheLineAndItsJitter) {
  struct Case {
    int kind, category, place;
    int32_t value;
  } cases[] = {
      {gkWar, 1, 1, 26},         // 25 + 123987 mod 2
      {gkWar, 1, 10, 1},         // 1 + 123987 mod 1
      {gkHearts, 1, 1, 43},      // spread 60: 40 + 123987 mod 8
      {gkHearts, 1, 2, 48},      // round(46.67) + 123987 mod 2
      {gkOldMaid, 1, 10, 2},     // spread 9: unchanged
      {gkMauMau, 1, 1, 405},     // spread 350: 400 + 3, rounded to 5
      {gkCanasta, 3, 1, 9020},   // spread 4000: 9000 + 19, rounded to 10
      {gkGinRummy, 1, 2, 101},   // round(100.0) + 123987 mod 2
  };
  for (const Case& c : cases)
    EXPECT_EQ(defaultHighscoreValue(c.kind, c.category, c.place), c.value) << c.kind << "/" << c.place;
  // Every default list descends (Hearts ascends) from place 1 to 10.
  for (int k = 0; k < kGameKindCount; ++k)
    for (int c = 1; c <= 3; ++c)
      for (int p = 1; p < 10; ++p) {
        const int32_t a = defaultHighscoreValue(k, c, p), b = defaultHighscoreValue(k, c, p + 1);
        if (k == gkHearts) EXPECT_LE(a, b) << k << "/" << c << "/" << p;
        else EXPECT_GE(a, b) << k << "/" << c << "/" << p;
        EXPECT_GT(b, 0);
      }
}

TEST_F(HighscoreTest, ResetFillsTenPlacesAndLeavesTenEmpty) {
  resetHighscores(false);
  for (int k : {gkMauMau, gkPoker, gkNone})
    for (int c = 1; c <= 3; ++c) {
      for (int p = 1; p <= 10; ++p) {
        const THighscoreEntry& e = highscoreAt(k, c, p);
        EXPECT_EQ(e.empty, 0);
        EXPECT_EQ(e.place, p);
        EXPECT_EQ(e.name.str(), defaultHighscoreName(p));
        EXPECT_EQ(e.score, defaultHighscoreValue(k, c, p));
        EXPECT_GE(e.name.len, 4);
        EXPECT_LE(e.name.len, 6);
      }
      for (int p = 11; p <= 20; ++p) {
        EXPECT_EQ(highscoreAt(k, c, p).empty, 1);
        EXPECT_EQ(highscoreAt(k, c, p).name.str(), "<f_highscore_leer>");
        EXPECT_EQ(highscoreAt(k, c, p).score, 0);
      }
    }
  // Asked and declined: nothing changes; asked and confirmed: only the current kind.
  highscoreAt(gkWar, 1, 1).score = 5;
  highscoreAt(gkHearts, 1, 1).score = 5;
  highscoreHooks().askReset = [] { return 7; };
  resetHighscores(true, gkWar);
  EXPECT_EQ(highscoreAt(gkWar, 1, 1).score, 5);
  int done = 0;
  highscoreHooks().askReset = [] { return 6; };
  highscoreHooks().resetDone = [&] { ++done; };
  resetHighscores(true, gkWar);
  EXPECT_EQ(highscoreAt(gkWar, 1, 1).score, 26);
  EXPECT_EQ(highscoreAt(gkHearts, 1, 1).score, 5);
  EXPECT_EQ(done, 1);
}

TEST_F(HighscoreTest, InsertionRule) {
  resetHighscores(false);
  // Equal to place 3: the new entry takes place 3, the old one moves to 4 keeping its place byte.
  const int32_t third = highscoreAt(gkMauMau, 1, 3).score;
  const int32_t tenth = highscoreAt(gkMauMau, 1, 10).score;
  const int32_t ninth = highscoreAt(gkMauMau, 1, 9).score;
  EXPECT_EQ(insertHighscore(gkMauMau, 1, third, false, "Tester"), 3);
  EXPECT_EQ(highscoreAt(gkMauMau, 1, 3).name.str(), "Tester");
  EXPECT_EQ(highscoreAt(gkMauMau, 1, 4).score, third);
  EXPECT_EQ(highscoreAt(gkMauMau, 1, 4).place, 3);
  EXPECT_EQ(highscoreAt(gkMauMau, 1, 10).score, ninth);  // the old tenth is gone
  EXPECT_NE(highscoreAt(gkMauMau, 1, 10).score, tenth);
  EXPECT_EQ(highscoreAt(gkMauMau, 1, 11).empty, 1);      // places beyond 10 are never touched
  // Too low, zero and negative scores never enter.
  EXPECT_EQ(insertHighscore(gkMauMau, 1, highscoreAt(gkMauMau, 1, 10).score - 1, false, "X"), 0);
  EXPECT_EQ(insertHighscore(gkGoFish, 1, 0, false, "X"), 0);
  EXPECT_EQ(insertHighscore(gkGoFish, 1, -5, false, "X"), 0);
  // Hearts: lower is better, and 0 counts.
  EXPECT_EQ(insertHighscore(gkHearts, 1, 0, true, "Null"), 1);
  EXPECT_EQ(insertHighscore(gkHearts, 1, 45, true, "Mitte"), 3);  // 0, 40-something, then 45
  EXPECT_EQ(insertHighscore(gkHearts, 1, 1000, true, "Hoch"), 0);
  EXPECT_EQ(insertHighscore(gkHearts, 1, -1, true, "Neg"), 0);
  // An empty list takes any Hearts score at place 1.
  for (int p = 1; p <= 20; ++p) highscoreAt(gkHearts, 2, p) = THighscoreEntry{uint8_t(p), {}, 0, {}, 1, {}};
  EXPECT_EQ(insertHighscore(gkHearts, 2, 77, true, "Leer"), 1);
  EXPECT_EQ(insertHighscore(gkHearts, 2, 99, true, "Zwei"), 2);
}

TEST_F(HighscoreTest, PlaceTexts) {
  EXPECT_EQ(highscorePlaceText(gkWar, 2), "<f_dialog_hs_habenplatz><f_2nd><f_dialog_hs_platz>");
  EXPECT_EQ(highscorePlaceText(gkPoker, 4), "Sie haben den 4. Platz in der Highscoreliste erreicht.");
}

TEST_F(HighscoreTest, FileIsCreatedRoundTripsAndBadSizesAreReplaced) {
  resetHighscores(false);
  // No file: written from the tables, 127,680 bytes.
  ASSERT_TRUE(loadHighscores());
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(kt::readWholeFile(highscoreFile(), bytes));
  ASSERT_EQ(bytes.size(), 127680u);
  EXPECT_EQ(std::memcmp(bytes.data(), cg.highscoreTables, 127680), 0);

  // Round trip: an entry survives save and load.
  insertHighscore(gkWar, 1, 1000, false, "Runde");
  ASSERT_TRUE(saveHighscores());
  cg.clear();
  ASSERT_TRUE(loadHighscores());
  EXPECT_EQ(highscoreAt(gkWar, 1, 1).name.str(), "Runde");
  EXPECT_EQ(highscoreAt(gkWar, 1, 1).score, 1000);

  // A short or long file is kept as hs.dat.bad, with a line in the log, and
  // replaced by the defaults.
  const fs::path log = highscoreFile().parent_path() / "errors.txt";
  kt::setUserFileLog(log);
  for (size_t size : {size_t(100), size_t(127681)}) {
    SCOPED_TRACE(size);
    std::ofstream(highscoreFile(), std::ios::binary | std::ios::trunc) << std::string(size, 'x');
    cg.clear();
    fs::remove(log);
    ASSERT_TRUE(loadHighscores());
    std::vector<uint8_t> line;
    ASSERT_TRUE(kt::readWholeFile(log, line));
    EXPECT_NE(std::string(line.begin(), line.end()).find("hs.dat: size " + std::to_string(size)), std::string::npos);
    EXPECT_EQ(fs::file_size(fs::path(highscoreFile().string() + ".bad")), size);
    EXPECT_EQ(fs::file_size(highscoreFile()), 127680u);
    EXPECT_EQ(highscoreAt(gkWar, 1, 1).score, 26);
    EXPECT_EQ(highscoreAt(gkWar, 1, 1).name.str(), defaultHighscoreName(1));
  }
  kt::setUserFileLog({});
}

TEST_F(HighscoreTest, WriteStoppedBeforeTheRenameKeepsThePreviousFile) {
  resetHighscores(false);
  ASSERT_TRUE(loadHighscores());
  ASSERT_TRUE(saveHighscores());
  std::vector<uint8_t> before;
  ASSERT_TRUE(kt::readWholeFile(highscoreFile(), before));
  insertHighscore(gkWar, 1, 5000, false, "Neu");
  kt::setUserFileBeforeRename([](const fs::path&) { return false; });  // the process dies here
  EXPECT_FALSE(saveHighscores());
  kt::setUserFileBeforeRename(nullptr);
  std::vector<uint8_t> after;
  ASSERT_TRUE(kt::readWholeFile(highscoreFile(), after));
  EXPECT_TRUE(after == before);
  cg.clear();
  ASSERT_TRUE(loadHighscores());
  EXPECT_EQ(highscoreAt(gkWar, 1, 1).name.str(), defaultHighscoreName(1));
}

TEST_F(HighscoreTest, ShippedDefaultFileIsTheResetTables) {
  // The build writes it with the program's own reset routine.
  std::vector<uint8_t> shipped;
  ASSERT_TRUE(kt::readWholeFile(kt::dataPath("\\data\\settings\\hs.dat"), shipped));
  ASSERT_EQ(shipped.size(), 127680u);
  coreServices().shell.fragment = [](std::string_view key) {
    return key == "f_highscore_leer" ? std::string("(leer)") : std::string();
  };
  resetHighscores(false);
  EXPECT_EQ(std::memcmp(shipped.data(), cg.highscoreTables, 127680), 0);
}

}  // namespace
