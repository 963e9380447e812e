// Saves cut off by SIGKILL at random moments: a game of each family with its
// companions, and the highscores. A child process plays and saves over and
// over; before each rename of the file under watch it tells the parent what
// it is about to put in place. After the kill the file must load, and as the
// last version put in place or the one being written, never anything else.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/headless.h"
#include "core/highscores.h"
#include "core/savegame.h"
#include "core/tests/corefixture.h"
#include "core/userfile.h"
#include "platform/fileio.h"
#include "platform/rng.h"
#include "table/headlesstable.h"

namespace fs = std::filesystem;

namespace {

uint64_t hashOf(const std::vector<uint8_t>& b) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t c : b) h = (h ^ c) * 1099511628211ull;
  return h;
}

uint64_t fileHash(const fs::path& p) {
  std::vector<uint8_t> b;
  return kt::readWholeFile(p, b) ? hashOf(b) : 0;
}

struct KillFigures {
  int kills = 0, asOld = 0, asNew = 0, lost = 0;
};

// Forks `work` (which never returns), announcing through a pipe the hash of
// every temporary of `watched` before its rename; kills it at a random moment
// after its first announcement and checks with `loads` (run in a fresh
// child) that the file loads as one of the last two versions.
void killLoop(const fs::path& watched, int rounds, uint64_t seed, const std::function<void()>& work,
              const std::function<bool()>& loads, KillFigures& figures) {
  kt::RandomStream random(seed);
  uint64_t committed = fileHash(watched);
  for (int round = 0; round < rounds; ++round) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      const fs::path temp = kt::userFileTemp(watched);
      kt::setUserFileBeforeRename([temp, fd = pipeFds[1]](const fs::path& t) {
        if (t == temp) {
          const uint64_t h = fileHash(t);
          if (::write(fd, &h, sizeof h) != sizeof h) ::_exit(3);
        }
        ::usleep(300);  // a slow disk, so kills land between the renames too
        return true;
      });
      work();
      ::_exit(0);
    }
    ::close(pipeFds[1]);
    uint64_t announced[2] = {committed, committed}, h = 0;
    // The first announcement: the child is saving from now on.
    if (::read(pipeFds[0], &h, sizeof h) == sizeof h) announced[1] = h;
    ::usleep(useconds_t(random.below(40000)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    while (::read(pipeFds[0], &h, sizeof h) == sizeof h) {
      announced[0] = announced[1];
      announced[1] = h;
    }
    ::close(pipeFds[0]);
    ++figures.kills;
    kt::removeStaleTemporaries(watched.parent_path());

    const pid_t checker = ::fork();
    ASSERT_GE(checker, 0);
    if (checker == 0) ::_exit(loads() ? 0 : 1);
    ::waitpid(checker, &status, 0);
    const bool loaded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    committed = fileHash(watched);
    if (!loaded || (committed != announced[0] && committed != announced[1])) {
      ++figures.lost;
      ADD_FAILURE() << watched.filename() << " round " << round << (loaded ? ": an unknown version" : ": refused");
    } else {
      (committed == announced[1] ? figures.asNew : figures.asOld) += 1;
    }
  }
}

class SaveKill : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kt_savekill_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "kartentisch");
    ::setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    resetCore();
    installBuiltGames();
  }
  void TearDown() override {
    fs::remove_all(dir_);
    resetCore();
  }
  fs::path dir_;
};

TEST_F(SaveKill, EverySaveLoadsAsTheOldOrTheNewVersion) {
  // A game of each family; Go Fish keeps its computer player's memory beside the save.
  const char* games[] = {"tolb", "doppelkopf", "canasta", "poker", "gofish"};
  KillFigures all;
  for (const char* name : games) {
    SCOPED_TRACE(name);
    const int kind = kt::gameKindByName(name);
    ASSERT_GE(kind, 0);
    const fs::path folder = dir_ / name;
    fs::create_directories(folder);
    const TSaveGameFiles files = saveGameFiles(folder / "roundtrip1", kind);
    const auto play = [&] {
      kt::HeadlessDriver driver;
      useInstantTable(driver);
      kt::DriverOptions o;
      o.kind = kind;
      o.saveEvery = 1;
      o.saveFolder = folder.string();
      for (uint64_t seed = 1;; ++seed) {
        o.seed = seed;
        driver.playMatch(o);
      }
    };
    const auto loads = [&] {
      kt::HeadlessDriver driver;
      useInstantTable(driver);
      playerCount = kt::defaultPlayers(kind);
      for (int seat = 1; seat <= playerCount; ++seat) cg.setSeatKind(seat, skComputer);
      cg.setPlayState(1);
      return cg.newGame(kind, 0, false) && loadGameFrom(files);
    };
    KillFigures f;
    killLoop(files.game, 40, 53 + uint64_t(kind), play, loads, f);
    std::printf("%-10s kills %d, loaded as the old save %d, as the new %d, lost %d\n", name, f.kills, f.asOld, f.asNew,
                f.lost);
    all.kills += f.kills;
    all.asOld += f.asOld;
    all.asNew += f.asNew;
    all.lost += f.lost;
  }

  // The highscores, written after every game's result.
  ASSERT_TRUE(loadHighscores());
  const auto writeScores = [] {
    loadHighscores();
    for (int32_t n = 1;; ++n) {
      insertHighscore(gkWar, 1, 1000 + n % 500, false, "Runde " + std::to_string(n));
      saveHighscores();
    }
  };
  const auto scoresLoad = [] {
    // A refused file would be set aside and replaced: that counts as lost.
    const fs::path bad = highscoreFile().string() + ".bad";
    return loadHighscores() && !fs::exists(bad);
  };
  KillFigures f;
  killLoop(highscoreFile(), 40, 99, writeScores, scoresLoad, f);
  std::printf("%-10s kills %d, loaded as the old file %d, as the new %d, lost %d\n", "hs.dat", f.kills, f.asOld,
              f.asNew, f.lost);
  all.kills += f.kills;
  all.asOld += f.asOld;
  all.asNew += f.asNew;
  all.lost += f.lost;

  EXPECT_GE(all.kills, 200);
  EXPECT_EQ(all.lost, 0);
  std::printf("all: kills %d, old %d, new %d, lost %d\n", all.kills, all.asOld, all.asNew, all.lost);
  RecordProperty("kills", all.kills);
  RecordProperty("lost", all.lost);
}

}  // namespace
