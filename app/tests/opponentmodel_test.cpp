// The poker opponent model's table in the user's folder: read when the shell
// makes the model, written back when it frees it if the table changed, through
// a temporary file so an interrupted write keeps the previous table; the
// shipped table in the data folder is never written.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/shellcore.h"
#include "games/poker/pokermodel.h"
#include "platform/paths.h"
#include "platform/userfiles.h"
#include "testsupport/xsession.h"

namespace {

namespace fs = std::filesystem;

using e2e::readFile;

// A table of `count` entries whose outcomes are 1, 2, ...
std::string tableBytes(int count) {
  auto t = std::make_unique<TClusterTable>();
  for (int i = 0; i < count; ++i) t->entries[i].outcome = int16_t(i + 1);
  t->count = count;
  return std::string(reinterpret_cast<const char*>(t.get()), sizeof *t);
}

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << bytes;
}

int32_t countIn(const std::string& bytes) {
  int32_t n = -1;
  if (bytes.size() == sizeof(TClusterTable)) std::memcpy(&n, bytes.data() + offsetof(TClusterTable, count), sizeof n);
  return n;
}

class OpponentModelFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kt-brain-XXXXXX";
    root = mkdtemp(tmpl);
    if (const char* old = std::getenv("XDG_DATA_HOME")) oldXdg = old, hadXdg = true;
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    user = kt::userDataDir();
    fs::create_directories(user);
    oldData = kt::dataDir();
    fs::create_directories(root / "data");
    kt::setDataDir(root / "data");
    writeFile(root / "data" / "brain.txt", tableBytes(5));
    saved = std::make_unique<TClusterTable>(pokerModel().table);
  }
  void TearDown() override {
    kt::setUserFileBeforeRename({});
    pokerModel().table = *saved;
    kt::setDataDir(oldData);
    if (hadXdg) setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    fs::remove_all(root);
  }
  // Opens the model as the shell does at start, lets `learn` change it, and frees it.
  void run(const std::function<void(TClusterTable&)>& learn) {
    TShellCore core;
    core.create(TSharedObject::opponentModel);
    if (learn) learn(pokerModel().table);
    core.destroy(TSharedObject::opponentModel);
  }
  void shippedUntouched() { EXPECT_EQ(readFile(root / "data" / "brain.txt"), tableBytes(5)); }

  fs::path root, user, oldData;
  std::string oldXdg;
  bool hadXdg = false;
  std::unique_ptr<TClusterTable> saved;
};

const auto learnOne = [](TClusterTable& t) {
  t.entries[t.count].outcome = 42;
  ++t.count;
};

TEST_F(OpponentModelFile, WhatWasLearnedGoesBackToTheUsersTable) {
  writeFile(user / "brain.txt", tableBytes(2));
  int32_t countSeen = -1;
  run([&](TClusterTable& t) {
    countSeen = t.count;
    learnOne(t);
  });
  EXPECT_EQ(countSeen, 2);  // the user's table was read, not the shipped one
  const std::string after = readFile(user / "brain.txt");
  ASSERT_EQ(after.size(), sizeof(TClusterTable));
  EXPECT_EQ(countIn(after), 3);
  EXPECT_FALSE(fs::exists(kt::userFileTemp(user / "brain.txt")));
  shippedUntouched();
}

TEST_F(OpponentModelFile, AnInterruptedWriteKeepsThePreviousTable) {
  writeFile(user / "brain.txt", tableBytes(2));
  kt::setUserFileBeforeRename([](const fs::path&) { return false; });
  run(learnOne);
  EXPECT_EQ(readFile(user / "brain.txt"), tableBytes(2));
  shippedUntouched();
}

TEST_F(OpponentModelFile, AnUnchangedTableWritesNothing) {
  // No table of the user's: the model keeps what it holds and, learning
  // nothing, leaves the folder as it was.
  run({});
  EXPECT_FALSE(fs::exists(user / "brain.txt"));
  shippedUntouched();
}

}  // namespace
