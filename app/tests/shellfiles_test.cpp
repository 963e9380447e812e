// The developer's test saves: numbering, the previous test's files and the
// leftover dialog snapshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/shellfiles.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own empty directory, so numbering starts at 1 and no save of another test
// counts.
class TestSaves : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so the template has to be a writable array.
    char tmpl[] = "/tmp/kt-testsave-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(dir); }
  void touch(const std::string& name, const std::string& text = "x") { std::ofstream(dir / name) << text; }
  // A save that writes the game file the way the core does.
  TTestSave save() {
    // The callback gets the base name without extension, adds ".tlz" itself and keeps the name for
    // checks.
    return writeTestSave(dir, "tlz", [this](const std::string& name) {
      touch(name + ".tlz");
      saved = name;
      return true;
    });
  }
  fs::path dir;
  std::string saved;
};

TEST_F(TestSaves, NumbersCountUpAndReuseAGap) {
  EXPECT_EQ(nextTestSaveNumber(dir, "tlz"), 1);
  EXPECT_EQ(save().number, 1);
  const TTestSave second = save();
  EXPECT_EQ(second.number, 2);
  EXPECT_EQ(saved, "autosave2");
  EXPECT_EQ(second.path, dir / "autosave2.tlz");
  EXPECT_TRUE(second.written);
  EXPECT_EQ(save().number, 3);
  fs::remove(dir / "autosave2.tlz");
  // With 1 and 3 still on disk, the lowest free number is 2, not 4.
  EXPECT_EQ(save().number, 2);
  // Other games' saves do not count.
  touch("autosave4.can");
  EXPECT_EQ(nextTestSaveNumber(dir, "tlz"), 4);
  EXPECT_EQ(nextTestSaveNumber(dir, "can"), 1);
}

TEST_F(TestSaves, PreviousTestFilesGoAndALeftoverSnapshotMovesAside) {
  touch("test.tlz");
  touch("test._tlz", "old");
  touch("autosave1._tlz", "leftover");
  // This save takes number 1, so the snapshot lying under autosave1 is the one moved to test._tlz.
  save();
  EXPECT_FALSE(fs::exists(dir / "test.tlz"));
  EXPECT_FALSE(fs::exists(dir / "autosave1._tlz"));
  std::ifstream in(dir / "test._tlz");
  std::string text;
  in >> text;
  // Reading "leftover" proves that the move replaced the "old" content.
  EXPECT_EQ(text, "leftover");
}

TEST_F(TestSaves, AFailedSaveIsReported) {
  const TTestSave r = writeTestSave(dir, "tlz", [](const std::string&) { return false; });
  EXPECT_FALSE(r.written);
  // The number is filled in even when the callback returns false.
  EXPECT_EQ(r.number, 1);
}

}  // namespace
