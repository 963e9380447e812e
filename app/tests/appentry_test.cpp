// Program entry: the end-at-once arguments, the user folders and the default files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/appentry.h"
#include "platform/rng.h"
#include "testsupport/xsession.h"

namespace {

namespace fs = std::filesystem;

using e2e::readFile;

// Checks the program's start-up steps against real files in a throwaway folder tree and against
// the shared random generator. The fixture only works out paths below a fresh temporary root:
// program stands for the shipped files, user and saves for the player's folders, and neither
// exists until a test or the called code makes it. Tests first lay out shipped files with
// source(), then run the install or folder preparation and compare the returned report with what
// is on disk. The argument and seeding tests need no folders.
class Folders : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place and returns that same
    // buffer.
    char tmpl[] = "/tmp/kt-entry-XXXXXX";
    root = mkdtemp(tmpl);
    program = root / "program";
    user = root / "home" / ".local" / "share" / "kartentisch";
    saves = user / "saves";
  }
  void TearDown() override { fs::remove_all(root); }
  // Creates the parent folders first, since ofstream makes none. The temporary stream closes at
  // the end of the statement, so the text is on disk when the tested code reads it.
  void source(const std::string& rel, const std::string& text) {
    fs::create_directories((program / rel).parent_path());
    std::ofstream(program / rel) << text;
  }
  fs::path root, program, user, saves;
};

// The match is case-sensitive and covers the whole word; later arguments neither trigger it nor
// prevent it, and an empty list is false.
TEST(EntryArguments, OnlyTheExactFirstArgument) {
  using V = std::vector<std::string>;
  EXPECT_TRUE(isEndAtOnceArgument(V{"/install"}));
  EXPECT_TRUE(isEndAtOnceArgument(V{"/uninstall", "x"}));
  EXPECT_FALSE(isEndAtOnceArgument(V{"/INSTALL"}));
  EXPECT_FALSE(isEndAtOnceArgument(V{"/installx"}));
  EXPECT_FALSE(isEndAtOnceArgument(V{"--headless", "/install"}));
  EXPECT_FALSE(isEndAtOnceArgument(V{}));
}

// The Exec line names the program as desktop entries quote: inside double
// quotes ", `, $ and \ are escaped and the entry's own escaping doubles the
// backslashes; % is doubled. The other lines stay as they are.
TEST(EntryArguments, DesktopEntryNamesTheProgramQuoted) {
  const std::string entry = "[Desktop Entry]\nName=Kartentisch\nExec=kartentisch\nIcon=kartentisch\n";
  // The expected lines are raw strings, the paths are not: a\\b holds one backslash, which quoting
  // makes two and the entry's own escaping four.
  const struct {
    const char* path;
    const char* exec;
  } rows[] = {
      {"/opt/kt/bin/kartentisch", R"(Exec="/opt/kt/bin/kartentisch")"},
      {"/home/a b/kartentisch", R"(Exec="/home/a b/kartentisch")"},
      {"/x/$HOME/\"q\"/`t`/kartentisch", R"(Exec="/x/\\$HOME/\\"q\\"/\\`t\\`/kartentisch")"},
      {"/x/a\\b/100%/kartentisch", R"(Exec="/x/a\\\\b/100%%/kartentisch")"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(desktopEntryFor(entry, r.path),
              "[Desktop Entry]\nName=Kartentisch\n" + std::string(r.exec) + "\nIcon=kartentisch\n")
        << r.path;
}

// An empty result means success, any other text a failure. The program path given here is never
// created, so installing must not depend on it.
TEST_F(Folders, InstallForUserNeedsTheShippedEntry) {
  // A data folder without the entry installs nothing.
  EXPECT_NE(installForUser(root / "kartentisch", program / "data", root / "xdg"), "");
  EXPECT_FALSE(fs::exists(root / "xdg" / "applications" / "kartentisch.desktop"));
  source("data/desktop/kartentisch.desktop", "[Desktop Entry]\nExec=kartentisch\n");
  source("data/desktop/kartentisch.png", "png");
  EXPECT_EQ(installForUser(root / "kartentisch", program / "data", root / "xdg"), "");
  EXPECT_EQ(readFile(root / "xdg" / "applications" / "kartentisch.desktop"),
            "[Desktop Entry]\nExec=\"" + (root / "kartentisch").string() + "\"\n");
  EXPECT_EQ(readFile(root / "xdg" / "icons" / "hicolor" / "256x256" / "apps" / "kartentisch.png"), "png");
}

TEST_F(Folders, FirstStartCopiesTheDefaultsThatExist) {
  source("data/help/namecheck.txt", "Anna#");
  source("data/pfp.txt", "pfp");
  source("errors.txt", "");
  source("data/settings/hs.dat", "hs");
  const TUserFolderReport r = prepareUserFolders(program, user, saves);
  ASSERT_TRUE(r.usable) << r.error;
  EXPECT_TRUE(fs::is_directory(saves));
  // The comparison covers order as well as names. Sources from different subfolders land directly
  // in the user folder, and the empty errors.txt still counts as copied.
  EXPECT_EQ(r.copied, (std::vector<std::string>{"\\namecheck.txt", "\\pfp.txt", "\\errors.txt", "\\hs.dat"}));
  EXPECT_EQ(readFile(user / "namecheck.txt"), "Anna#");
  // Defaults with no shipped source are skipped without making the folders unusable.
  EXPECT_FALSE(fs::exists(user / "brain.txt"));
  EXPECT_FALSE(fs::exists(user / "fxlopt.dco"));
}

TEST_F(Folders, LaterStartKeepsTheUsersFiles) {
  source("data/settings/hs.dat", "shipped");
  ASSERT_TRUE(prepareUserFolders(program, user, saves).usable);
  std::ofstream(user / "hs.dat") << "mine";
  // The file's presence decides, not its content; copied lists only what this call copied.
  const TUserFolderReport again = prepareUserFolders(program, user, saves);
  EXPECT_TRUE(again.copied.empty());
  EXPECT_EQ(readFile(user / "hs.dat"), "mine");
  // Deleting it restores the shipped file next time.
  fs::remove(user / "hs.dat");
  EXPECT_EQ(prepareUserFolders(program, user, saves).copied, std::vector<std::string>{"\\hs.dat"});
  EXPECT_EQ(readFile(user / "hs.dat"), "shipped");
}

TEST_F(Folders, UnusableHomeGivesOneErrorAndCopiesNothing) {
  source("data/pfp.txt", "pfp");
  // A file where the home folder should be: nothing can be made below it.
  fs::create_directories(root / "blocked");
  // A regular file in the path makes creating folders below it fail whatever the user's
  // permissions.
  std::ofstream(root / "blocked" / "home") << "x";
  const fs::path badUser = root / "blocked" / "home" / "kartentisch";
  const TUserFolderReport r = prepareUserFolders(program, badUser, badUser / "saves");
  EXPECT_FALSE(r.usable);
  EXPECT_NE(r.error.find("Speicherordner"), std::string::npos);
  EXPECT_TRUE(r.copied.empty());
  EXPECT_FALSE(checkErrorLog(badUser));
}

TEST_F(Folders, ErrorLogIsCreatedAndKept) {
  fs::create_directories(user);
  EXPECT_TRUE(checkErrorLog(user));
  EXPECT_TRUE(fs::exists(user / "errors.txt"));
  std::ofstream(user / "errors.txt") << "old line\n";
  // The second check must leave existing text in place, so the log may not be truncated when
  // opened.
  EXPECT_TRUE(checkErrorLog(user));
  EXPECT_EQ(readFile(user / "errors.txt"), "old line\n");
}

// Every window start deals anew; a given seed deals the same cards again.
TEST(Seeding, TheWindowDealsAnewAndAGivenSeedRepeats) {
  // A null text means no seed was given; seed is not compared when fromClock is set.
  struct Case {
    const char* text;
    bool headless;
    bool fromClock;
    uint64_t seed;
  };
  // Text must be a number as a whole: "4x" does not yield 4 but falls back to 1 when headless, or
  // to a changing seed with a window.
  for (const Case& c : {Case{"42", false, false, 42}, Case{"42", true, false, 42}, Case{nullptr, true, false, 1},
                        Case{"", true, false, 1}, Case{"4x", true, false, 1}, Case{"-3", true, false, 1},
                        Case{nullptr, false, true, 0}, Case{"junk", false, true, 0}}) {
    // Starts each case from a known seed, so a call that left the generator untouched would fail
    // the 42 and clock cases.
    kt::seedRandom(1);
    const uint64_t seed = seedTheDeals(c.text, c.headless);
    EXPECT_EQ(seed, kt::gameRandom().seed());
    if (c.fromClock) {
      EXPECT_NE(seed, 1u) << (c.text ? c.text : "unset");
    } else {
      EXPECT_EQ(seed, c.seed) << (c.text ? c.text : "unset");
    }
  }
  const uint64_t first = seedTheDeals(nullptr, false);
  EXPECT_NE(seedTheDeals(nullptr, false), first);
  // The generator is shared by the whole process, so it is left at a fixed seed for tests that run
  // later.
  kt::seedRandom(1);
}

}  // namespace
