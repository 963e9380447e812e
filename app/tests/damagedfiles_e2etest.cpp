// Every file a start reads from the user's folder, each damaged in every way
// a disk or a user can: about two hundred and thirty short headless starts of
// the program, under a minute on a quiet machine, so it runs with the default
// tests.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "app/tests/damagedhome.h"

namespace {

using damagedhome::DamagedUserFiles;
using e2e::readFile;
namespace fs = std::filesystem;

// Every file a start reads from the user's folder, each damaged in every way
// a disk or a user can: the program starts and ends normally, the damaged
// file is set aside with one line in the log, nothing else changes. (A file
// without read permission is not among them: the tests run as root, whom
// permissions do not stop; the user-file rule's own test reads one as
// another user.)
TEST_F(DamagedUserFiles, EveryDamagedUserFileIsSetAsideAndNothingElseChanges) {
  ASSERT_EQ(run("200"), 0) << readFile(home / "run.out");
  // The poker opponents' table is read at start when there is one: an empty one.
  std::string brain(200024, '\0');
  std::ofstream(user / "brain.txt", std::ios::binary | std::ios::trunc) << brain;
  ASSERT_EQ(run("5"), 0) << readFile(home / "run.out");
  const std::map<std::string, std::string> sound = userFiles();

  struct Damage {
    const char* name;
    // Writes the damaged file; false when the damage does not apply to it.
    bool (*apply)(const fs::path& file, const std::string& bytes);
  } damages[] = {
      {"emptied",
       [](const fs::path& f, const std::string&) {
         std::ofstream(f, std::ios::binary | std::ios::trunc);
         return true;
       }},
      {"cut in half",
       [](const fs::path& f, const std::string& b) {
         std::ofstream(f, std::ios::binary | std::ios::trunc) << b.substr(0, b.size() / 2);
         return b.size() >= 2;
       }},
      {"made a folder",
       [](const fs::path& f, const std::string&) {
         fs::remove(f);
         fs::create_directories(f / "inside");
         return true;
       }},
      {"made huge",
       [](const fs::path& f, const std::string&) {
         // Sparse: 3 GB that take no room on the disk.
         std::ofstream(f, std::ios::binary | std::ios::trunc) << "x";
         fs::resize_file(f, std::uintmax_t(3) << 30);
         return true;
       }},
      {"one byte flipped",
       [](const fs::path& f, const std::string& b) {
         // Only files whose every byte has a checked meaning: the highscores
         // and the poker tables. In a text a flipped letter is just another text.
         const std::string name = f.filename().string();
         size_t at = 0;
         if (name == "hs.dat") at = 112 * 5 + 109;  // an entry's "empty" flag
         else if (name == "pfp.txt") at = 1000;
         else if (name == "brain.txt") at = 200023;  // the entry count's top byte
         else return false;
         std::string d = b;
         d[at] = char(d[at] ^ 0x40);
         std::ofstream(f, std::ios::binary | std::ios::trunc) << d;
         return true;
       }},
  };

  int cases = 0;
  std::string notReadHeadless;
  for (const auto& [name, bytes] : sound) {
    if (name.find('/') != std::string::npos) continue;  // saved games are read when loaded, not at start
    // The lock file, the index list and the states of the two dialogs a start
    // does not restore are made anew, never read: only a folder in their
    // place is damage.
    const bool contentRead =
        name != "kartentisch.lock" && name != "indexes.txt" && name != "di_10.dco" && name != "di_11.dco";
    // Copies a start leaves but does not read: the width table (the program's
    // own wins while it exists) and the name list (read when opponents are
    // named for a new game).
    if (name == "f.cwi" || name == "namecheck.txt") continue;
    for (const Damage& d : damages) {
      if (!contentRead && std::string(d.name) != "made a folder") continue;
      SCOPED_TRACE(name + " " + d.name);
      const fs::path file = user / name;
      if (!d.apply(file, bytes)) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        continue;
      }
      ++cases;
      const bool folder = fs::is_directory(file);
      const std::uintmax_t damagedSize = folder ? 0 : fs::file_size(file);
      const std::string damaged = folder || damagedSize > (1u << 20) ? std::string() : readFile(file);
      const std::string logBefore = readFile(user / "errors.txt");

      ASSERT_EQ(run("5"), 0) << readFile(home / "run.out");

      const fs::path bad = user / (name + ".bad");
      // The states of dialogs that only the window restores (a game's own
      // dialogs) are not read by a headless start: emptied, such a file is
      // written whole again at exit. Those are listed, not judged, here.
      if (name.rfind("di_", 0) == 0 && std::string(d.name) == "emptied" && !fs::exists(bad) &&
          readFile(user / "errors.txt").size() == logBefore.size()) {
        notReadHeadless += name + " ";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        break;
      }
      EXPECT_TRUE(fs::exists(bad)) << "not set aside";
      if (folder) {
        EXPECT_TRUE(fs::is_directory(bad / "inside"));
      } else if (fs::exists(bad)) {
        EXPECT_EQ(fs::file_size(bad), damagedSize);
        if (damagedSize <= (1u << 20)) {
          EXPECT_TRUE(readFile(bad) == damaged);
        }
      }
      const std::string log = readFile(user / "errors.txt").substr(logBefore.size());
      size_t lines = 0;
      for (size_t at = log.find('\n'); at != std::string::npos; at = log.find('\n', at + 1)) ++lines;
      EXPECT_EQ(lines, 1u) << log;
      EXPECT_NE(log.find(name + ": "), std::string::npos) << log;
      std::map<std::string, std::string> after = userFiles();
      for (const auto& [other, was] : sound) {
        if (other != name) {
          EXPECT_TRUE(after[other] == was) << other << " changed";
        }
      }
      // Back to the sound set for the next case.
      fs::remove_all(bad);
      fs::remove_all(file);
      std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
  }
  RecordProperty("cases", cases);
  RecordProperty("notReadHeadless", notReadHeadless);
  std::printf("cases %d; dialog states a headless start does not read: %s\n", cases, notReadHeadless.c_str());
}

}  // namespace
