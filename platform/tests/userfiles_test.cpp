// The rule for the user's files: a file that cannot be read as a whole is set
// aside with one log line and the shipped default takes its place.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fileio.h"
#include "platform/instance.h"
#include "platform/userfiles.h"

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void writeText(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

int lineCount(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

class UserFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::path(::testing::TempDir()) / ("kt_userfiles_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "user");
    kt::setUserFileLog(dir / "user" / "errors.txt");
    writeText(dir / "shipped" / "t.txt", "default");
  }
  void TearDown() override {
    kt::setUserFileLog({});
    fs::remove_all(dir);
  }
  // Accepts texts that start with "ok".
  kt::UserFileResult load() {
    return kt::loadUserFile(dir / "user" / "t.txt", dir / "shipped" / "t.txt", [this](std::string_view b) {
      if (b.substr(0, 2) == "ok" || b == "default") {
        taken = std::string(b);
        return std::string();
      }
      return std::string("not ok\x01");
    });
  }
  std::string log() const { return readText(dir / "user" / "errors.txt"); }

  fs::path dir;
  std::string taken;
};

TEST_F(UserFiles, MissingFileIsCopiedFromTheDefaultAndAGoodOneIsRead) {
  EXPECT_EQ(load(), kt::UserFileResult::defaulted);
  EXPECT_EQ(taken, "default");
  EXPECT_EQ(readText(dir / "user" / "t.txt"), "default");
  writeText(dir / "user" / "t.txt", "ok mine");
  EXPECT_EQ(load(), kt::UserFileResult::loaded);
  EXPECT_EQ(taken, "ok mine");
  EXPECT_FALSE(fs::exists(dir / "user" / "errors.txt"));
}

TEST_F(UserFiles, ABadFileIsSetAsideWithOneLineAndOnlyTheLastBadCopyIsKept) {
  writeText(dir / "user" / "other.txt", "untouched");
  for (const char* bad : {"first bad", "second bad"}) {
    writeText(dir / "user" / "t.txt", bad);
    EXPECT_EQ(load(), kt::UserFileResult::defaulted);
    EXPECT_EQ(taken, "default");
    EXPECT_EQ(readText(dir / "user" / "t.txt.bad"), bad);
    EXPECT_EQ(readText(dir / "user" / "t.txt"), "default");
  }
  const std::string text = log();
  EXPECT_EQ(lineCount(text), 2);
  EXPECT_NE(text.find("t.txt: not ok\\x01; set aside as t.txt.bad"), std::string::npos) << text;
  EXPECT_EQ(readText(dir / "user" / "other.txt"), "untouched");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "user"), fs::directory_iterator{}), 4);
}

TEST_F(UserFiles, UnreadableOversizedAndUndefaultedFiles) {
  // A folder in the file's place is set aside like a damaged file.
  fs::create_directories(dir / "user" / "t.txt" / "inner");
  EXPECT_EQ(load(), kt::UserFileResult::defaulted);
  EXPECT_TRUE(fs::is_directory(dir / "user" / "t.txt.bad" / "inner"));
  EXPECT_NE(log().find("not a regular file"), std::string::npos);

  // Too large to be ours: refused unread.
  writeText(dir / "user" / "t.txt", "ok" + std::string(100, 'x'));
  EXPECT_EQ(kt::loadUserFile(dir / "user" / "t.txt", dir / "shipped" / "t.txt",
                             [](std::string_view) { return std::string(); }, 50),
            kt::UserFileResult::defaulted);
  EXPECT_NE(log().find("larger than 50 bytes"), std::string::npos);

  // No default: the bad file still goes, nothing takes its place.
  fs::remove(dir / "shipped" / "t.txt");
  writeText(dir / "user" / "t.txt", "bad");
  EXPECT_EQ(load(), kt::UserFileResult::missing);
  EXPECT_FALSE(fs::exists(dir / "user" / "t.txt"));
  EXPECT_EQ(load(), kt::UserFileResult::missing);

  // A shipped default that is refused is not copied into the user's folder.
  writeText(dir / "shipped" / "t.txt", "broken default");
  EXPECT_EQ(load(), kt::UserFileResult::missing);
  EXPECT_FALSE(fs::exists(dir / "user" / "t.txt"));
  EXPECT_NE(log().find("the shipped default is refused"), std::string::npos);
}

// Programs started together on a fresh folder each find the default missing
// and copy it in: none may read another's half-written copy and set it aside.
// A large default keeps the copy slow enough for the others to look in.
TEST_F(UserFiles, ProgramsStartedTogetherNeverSetAsideAHalfCopiedDefault) {
  const std::string whole = "ok" + std::string(8 << 20, 'x');
  writeText(dir / "shipped" / "t.txt", whole);
  for (int round = 0; round < 4; ++round) {
    fs::remove(dir / "user" / "t.txt");
    std::vector<pid_t> children;
    for (int i = 0; i < 6; ++i) {
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        const kt::UserFileResult r = kt::loadUserFile(
            dir / "user" / "t.txt", dir / "shipped" / "t.txt",
            [&](std::string_view b) { return b.size() == whole.size() ? std::string() : std::string("cut short"); },
            16 << 20);
        ::_exit(r == kt::UserFileResult::missing ? 1 : 0);
      }
      children.push_back(child);
    }
    for (const pid_t child : children) {
      int status = 0;
      ::waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
    EXPECT_FALSE(fs::exists(dir / "user" / "t.txt.bad")) << "round " << round << ": " << log();
    EXPECT_EQ(fs::file_size(dir / "user" / "t.txt"), whole.size());
  }
  for (const auto& entry : fs::directory_iterator(dir / "user"))
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path().filename() << " left behind";
}

// A file the user may not read goes the way of a damaged one. Root reads
// whatever the permissions say, so the load runs in a child that has given
// its rights up for those of "nobody".
TEST_F(UserFiles, AFileWithoutReadPermissionIsSetAsideLikeADamagedOne) {
  writeText(dir / "user" / "t.txt", "ok but locked");
  fs::permissions(dir / "user", fs::perms::all);
  fs::permissions(dir / "user" / "t.txt", fs::perms::none);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    const kt::UserFileResult r = load();
    ::_exit(r == kt::UserFileResult::defaulted && taken == "default" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 3) << "cannot give up root's rights";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the shipped default was not taken";
  EXPECT_TRUE(fs::exists(dir / "user" / "t.txt.bad"));
  EXPECT_EQ(readText(dir / "user" / "t.txt"), "default");
  const std::string text = log();
  EXPECT_EQ(lineCount(text), 1) << text;
  EXPECT_NE(text.find("t.txt: cannot be read"), std::string::npos) << text;
}

TEST_F(UserFiles, WholeFilesAreReadOnlyWhenTheyAreFilesOfASoundSize) {
  std::vector<uint8_t> bytes;
  // A folder: its reported end is no size to ask memory for.
  fs::create_directories(dir / "folder");
  EXPECT_FALSE(kt::readWholeFile(dir / "folder", bytes));
  // Sparse and huge: refused from its size, before a byte is read.
  writeText(dir / "huge", "x");
  fs::resize_file(dir / "huge", std::uintmax_t(3) << 30);
  EXPECT_FALSE(kt::readWholeFile(dir / "huge", bytes));
  EXPECT_FALSE(kt::readWholeFile(dir / "huge", bytes, 1000));
  writeText(dir / "small", "abc");
  EXPECT_FALSE(kt::readWholeFile(dir / "small", bytes, 2));
  ASSERT_TRUE(kt::readWholeFile(dir / "small", bytes, 3));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abc");
  EXPECT_FALSE(kt::readWholeFile(dir / "missing", bytes));

  // The mapped read keeps the same rules, and a named pipe in a picture's
  // place is refused at once instead of waiting for a writer.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  for (const char* name : {"folder", "huge", "missing", "pipe"}) EXPECT_FALSE(kt::MappedFile(dir / name).ok()) << name;
  EXPECT_FALSE(kt::MappedFile(dir / "small", 2).ok());
  const kt::MappedFile small(dir / "small", 3);
  ASSERT_TRUE(small.ok());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(small.data()), small.size()), "abc");
  writeText(dir / "empty", "");
  const kt::MappedFile empty(dir / "empty");
  EXPECT_TRUE(empty.ok());
  EXPECT_EQ(empty.size(), 0u);
}

TEST_F(UserFiles, StaleTemporariesGoAndAnInterruptedWriteKeepsTheOldFile) {
  writeText(dir / "user" / "a.dat", "old");
  kt::setUserFileBeforeRename([](const fs::path&) { return false; });
  EXPECT_FALSE(kt::writeUserFile(dir / "user" / "a.dat", std::string_view("new")));
  kt::setUserFileBeforeRename(nullptr);
  EXPECT_EQ(readText(dir / "user" / "a.dat"), "old");
  EXPECT_TRUE(fs::exists(dir / "user" / "a.dat.tmp"));
  writeText(dir / "user" / "b.xtlz.tmp", "half");
  fs::create_directories(dir / "user" / "folder.tmp");  // not a file: left alone
  EXPECT_EQ(kt::removeStaleTemporaries(dir / "user"), 2);
  EXPECT_FALSE(fs::exists(dir / "user" / "a.dat.tmp"));
  EXPECT_TRUE(fs::exists(dir / "user" / "folder.tmp"));
  EXPECT_EQ(readText(dir / "user" / "a.dat"), "old");
  EXPECT_TRUE(kt::writeUserFile(dir / "user" / "a.dat", std::string_view("new")));
  EXPECT_EQ(readText(dir / "user" / "a.dat"), "new");
}

TEST_F(UserFiles, AFolderInPlaceOfTheLockFileDoesNotTurnTheProtectionOff) {
  fs::create_directories(dir / "user" / "kartentisch.lock" / "x");
  kt::InstanceLock first, second;
  EXPECT_TRUE(first.acquire(dir / "user"));
  EXPECT_TRUE(first.held());
  EXPECT_FALSE(second.acquire(dir / "user"));  // the second start is detected
  EXPECT_TRUE(fs::is_directory(dir / "user" / "kartentisch.lock.bad"));
  EXPECT_NE(log().find("kartentisch.lock: not a lock file; set aside"), std::string::npos) << log();
}

}  // namespace
