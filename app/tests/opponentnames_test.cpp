// Opponent names: the built-in tables and the female-name test with its
// endings and the name list file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/opponentnames.h"
#include "platform/text.h"

namespace {

namespace fs = std::filesystem;

TEST(Setnames, FillsBothHalvesAndTheSurnames) {
  Setnames();
  EXPECT_EQ(firstNameCount, 30);
  EXPECT_EQ(surnameCount, 21);
  for (int i = 0; i < 60; ++i) EXPECT_TRUE(!firstNames[i].empty() && firstNames[i].size() <= 10) << firstNames[i];
  for (const auto& n : surnames) EXPECT_TRUE(!n.empty() && n.size() <= 10) << n;
  // Both halves are told apart by the name test's own rules where they can be.
  EXPECT_TRUE(checkmaedel(firstNames[0], "/nonexistent", "/nonexistent"));
  EXPECT_FALSE(checkmaedel(firstNames[30], "/nonexistent", "/nonexistent"));
}

// The computer seats' random names come from the very table the shell fills.
TEST(Setnames, RandomOpponentsAreNamedFromTheFilledTable) {
  Setnames();
  for (int seat = 2; seat <= 6; ++seat) {
    TOpponentInfo o{};
    randomopponent(seat, o);
    const std::string name(reinterpret_cast<const char*>(o.name + 1), o.name[0]);
    const auto* first = std::begin(firstNames);
    const auto* at = std::find(first, first + 60, name);
    ASSERT_NE(at, first + 60) << "seat " << seat << " drew \"" << name << "\"";
    EXPECT_EQ(at - first < 30, o.female == 1) << name;
  }
}

class NameList : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kt-names-XXXXXX";
    root = mkdtemp(tmpl);
    user = root / "user";
    program = root / "program";
    fs::create_directories(user);
    fs::create_directories(program / "data" / "help");
  }
  void TearDown() override { fs::remove_all(root); }
  bool female(const std::string& name) { return checkmaedel(kt::cp(name), user, program); }
  fs::path root, user, program;
};

TEST_F(NameList, EndingsCountWithoutTheList) {
  // No list anywhere: only the endings decide.
  for (const char* n : {"Anna", "Betty", "Marie", "Sabine", "Heike", "Alice", "Babette", "Linde", "Michelle",
                        "hanna"})
    EXPECT_TRUE(female(n)) << n;
  for (const char* n : {"Peter", "Karin", "Ruth", ""}) EXPECT_FALSE(female(n)) << n;
  EXPECT_FALSE(fs::exists(user / "namecheck.txt"));
}

TEST_F(NameList, ListEntriesAreCopiedOnceAndComparedWithoutCase) {
  // Every character between two "#" is part of the entry.
  std::ofstream(program / "data" / "help" / "namecheck.txt") << kt::cp("Karin#RUTH#Jörg\n#Dörte#");
  EXPECT_TRUE(female("karin"));
  EXPECT_TRUE(female("Ruth"));
  EXPECT_FALSE(female("Peter"));
  EXPECT_FALSE(female("Jörg"));  // the entry holds a line break
  EXPECT_TRUE(female("DÖRTE"));  // upper case of the cp1252 letters too
  EXPECT_TRUE(fs::exists(user / "namecheck.txt"));
  // The user's copy is the one read from now on.
  std::ofstream(user / "namecheck.txt") << "Peter#";
  EXPECT_TRUE(female("Peter"));
  EXPECT_FALSE(female("Karin"));
}

TEST_F(NameList, DoubleNamesAreFemaleWhenEitherPartIs) {
  EXPECT_TRUE(female("Hans-Maria"));
  EXPECT_TRUE(female("Anna-Peter"));
  EXPECT_FALSE(female("Hans-Peter"));
  EXPECT_TRUE(female("Ulf-Ulrike"));
}

TEST(Voices, ChosenEntriesAndDrawsByName) {
  kt::RandomStream r(7);
  EXPECT_EQ(femaleVoiceCount(1), 3);
  EXPECT_EQ(femaleVoiceCount(6), 2);
  EXPECT_EQ(maleVoiceCount(6), 2);
  for (int i = 0; i < 50; ++i) {
    // "Zufällig": the name decides; three of each, or two and two shifted past voice 3.
    const int f3 = pickVoice(1, true, 1, r), m3 = pickVoice(1, false, 1, r);
    EXPECT_TRUE(f3 >= 1 && f3 <= 3) << f3;
    EXPECT_TRUE(m3 >= 4 && m3 <= 6) << m3;
    const int f2 = pickVoice(1, true, 6, r), m2 = pickVoice(1, false, 6, r);
    EXPECT_TRUE(f2 >= 1 && f2 <= 2) << f2;
    EXPECT_TRUE(m2 >= 4 && m2 <= 5) << m2;
    // The player's own list in the Schafkopf edition: a chosen third entry draws a male voice.
    const int own = pickOwnVoice(3, true, 6, r);
    EXPECT_TRUE(own >= 4 && own <= 5) << own;
  }
  struct Row {
    int entry, voiceGame, voice, ownVoice;
  };
  for (const Row& row : {Row{2, 1, 1, 1}, Row{4, 1, 3, 3}, Row{7, 1, 6, 6}, Row{2, 6, 1, 1}, Row{3, 6, 3, 0},
                         Row{5, 6, 5, 0}}) {
    EXPECT_EQ(pickVoice(row.entry, true, row.voiceGame, r), row.voice) << row.entry << " " << row.voiceGame;
    if (row.ownVoice) {
      EXPECT_EQ(pickOwnVoice(row.entry, false, row.voiceGame, r), row.ownVoice) << row.entry;
    }
  }
}

}  // namespace

namespace {

TEST(VoicePreview, ChangedVoicesSayTheGamesWordAtMostEveryThreeHundredMs) {
  struct Sample {
    int voiceGame, gameKind, value;
    const char* path;
  };
  for (const Sample& s : {Sample{1, 1, 2, "2\\18"}, Sample{18, 5, 4, "4\\Gesund"}, Sample{5, 1, 3, "s3\\18"},
                          Sample{18, 6, 3, "4\\Weiter"}, Sample{18, 6, 2, "2\\Weiter"}, Sample{6, 6, 3, "4\\Weiter"},
                          Sample{18, 3, 1, "1\\Romme"}, Sample{18, 0, 1, ""}})
    EXPECT_EQ(voicePreviewSample(s.voiceGame, s.gameKind, s.value), s.path) << s.voiceGame << " " << s.gameKind;

  TVoicePreview p;
  EXPECT_EQ(p.step(2, 3, true, 1000, 1, 1), "3\\18");
  EXPECT_EQ(p.step(2, 3, true, 2000, 1, 1), "");      // unchanged
  EXPECT_EQ(p.step(2, 4, true, 2200, 1, 1), "4\\18");  // changed, 1.2 s later
  EXPECT_EQ(p.step(3, 5, true, 2400, 1, 1), "");      // within 300 ms of the last change
  EXPECT_EQ(p.step(3, 5, true, 3000, 1, 1), "");      // already noted for seat 3
  EXPECT_EQ(p.step(2, 0, true, 4000, 1, 1), "");      // "Zufällig" is never spoken
  EXPECT_EQ(p.step(2, 1, false, 5000, 1, 1), "");     // the options dialog is not on top
  EXPECT_EQ(p.step(2, 2, true, 6000, 1, 1), "2\\18");
}

}  // namespace
