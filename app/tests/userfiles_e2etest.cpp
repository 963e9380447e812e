// The real program with a damaged file in the user's folder: start and exit
// leave the highscores and every other user file as they were, and the
// damaged file is set aside with a line in the error log.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>

#include "app/tests/damagedhome.h"

namespace {

using damagedhome::DamagedUserFiles;
using e2e::readFile;
namespace fs = std::filesystem;

TEST_F(DamagedUserFiles, ADamagedTextTableIsSetAsideAndNothingElseChanges) {
  struct Case {
    const char* table;
    std::string (*damage)(const std::string& text);
    const char* logged;  // what the log line says after the table's name
  } cases[] = {
      // A number field that is not a number, and a message number "-x".
      {"fragments.txt",
       [](const std::string& t) {
         const size_t key = t.find('#');
         const size_t number = t.find('#', key + 1);
         return t.substr(0, key + 1) + "x" + t.substr(number);
       },
       "entry 1: the number field is not a number"},
      {"messages.txt",
       [](const std::string& t) {
         const size_t kind = t.find('#');
         const size_t number = t.find('#', kind + 1);
         return t.substr(0, kind + 1) + "-x" + t.substr(number);
       },
       "entry 1: the number field is not a number"},
      // Sound entries, but not every one the program asks for: one left out,
      // the table cut after half its lines, an empty file.
      {"fragments.txt", [](const std::string& t) { return t.substr(t.find("\r\n") + 2); },
       "the entry \"f_dialog_ok\" is missing"},
      {"messages.txt", [](const std::string& t) { return t.substr(t.find("\r\n") + 2); },
       "the entry \"1\" is missing"},
      {"fragments.txt", [](const std::string& t) { return t.substr(0, t.find("\r\n", t.size() / 2) + 2); },
       "the entry \""},
      {"messages.txt", [](const std::string&) { return std::string(); }, "the entry \"1\" is missing"},
  };
  // A first start makes the folder; the program's own highscores are changed
  // so that a reset to the defaults would show.
  ASSERT_EQ(run("200"), 0) << readFile(home / "run.out");
  std::string scores = readFile(user / "hs.dat");
  ASSERT_EQ(scores.size(), 127680u);
  scores[9] = 'Z';
  std::ofstream(user / "hs.dat", std::ios::binary | std::ios::trunc) << scores;
  ASSERT_EQ(run("5"), 0) << readFile(home / "run.out");

  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const std::string shipped = readFile(user / c.table);
    ASSERT_FALSE(shipped.empty());
    const std::string damaged = c.damage(shipped);
    ASSERT_NE(damaged, shipped);
    std::ofstream(user / c.table, std::ios::binary | std::ios::trunc) << damaged;
    std::map<std::string, std::string> before = userFiles();
    before.erase(c.table);
    const std::string logBefore = readFile(user / "errors.txt");

    ASSERT_EQ(run("5"), 0) << readFile(home / "run.out");

    std::map<std::string, std::string> after = userFiles();
    EXPECT_TRUE(after[c.table] == shipped) << "the default did not take its place";
    EXPECT_TRUE(readFile(user / (std::string(c.table) + ".bad")) == damaged) << "the damaged table was not set aside";
    after.erase(c.table);
    EXPECT_TRUE(readFile(user / "hs.dat") == scores) << "the highscores changed";
    for (const auto& [name, bytes] : before) EXPECT_TRUE(after[name] == bytes) << name << " changed";
    EXPECT_EQ(after.size(), before.size());
    const std::string log = readFile(user / "errors.txt").substr(logBefore.size());
    EXPECT_NE(log.find(std::string(c.table) + ": " + c.logged), std::string::npos) << log;
    EXPECT_NE(log.find(std::string("; set aside as ") + c.table + ".bad"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    fs::remove(user / (std::string(c.table) + ".bad"));
  }
}

}  // namespace
