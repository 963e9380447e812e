// Opponent names: the built-in tables and the female-name test with its
// endings and the name list file.
#include <gtest/gtest.h>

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
  for (const auto& n : firstNames) EXPECT_TRUE(!n.empty() && n.size() <= 10) << n;
  for (const auto& n : surnames) EXPECT_TRUE(!n.empty() && n.size() <= 10) << n;
  // Both halves are told apart by the name test's own rules where they can be.
  EXPECT_TRUE(checkmaedel(firstNames[0], "/nonexistent", "/nonexistent"));
  EXPECT_FALSE(checkmaedel(firstNames[30], "/nonexistent", "/nonexistent"));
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

}  // namespace
