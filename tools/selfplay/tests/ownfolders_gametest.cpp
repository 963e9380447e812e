// Self-play works in folders of its own: the user's highscores and every
// other file of the user's folders stay as they were, byte for byte.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "core/highscores.h"
#include "core/tests/corefixture.h"
#include "testsupport/xsession.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> filesBelow(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    files[fs::relative(e.path(), root).string()] = e.is_regular_file() ? e2e::readFile(e.path()) : "<folder>";
  return files;
}

TEST(SelfplayFolders, TheUsersFilesAreNeitherReadNorWritten) {
  const fs::path home = fs::temp_directory_path() / ("kt_selfplay_home_" + std::to_string(::getpid()));
  fs::remove_all(home);
  fs::create_directories(home / "data" / "kartentisch");
  fs::create_directories(home / "cache" / "kartentisch");
  // The user's highscores with an entry of their own.
  ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  resetCore();
  resetHighscores(false);
  ASSERT_TRUE(loadHighscores());
  insertHighscore(gkTolb, 1, 4321, false, "Gepflanzt");
  ASSERT_TRUE(saveHighscores());
  resetCore();
  const auto before = filesBelow(home);

  const std::string env = "XDG_DATA_HOME=" + (home / "data").string() + " XDG_CACHE_HOME=" + (home / "cache").string();
  const std::string out = e2e::run(env + " " + KT_BUILD_DIR + "/selfplay --game tolb --games 2 2>&1");
  EXPECT_NE(out.find("errors=0"), std::string::npos) << out;
  EXPECT_TRUE(filesBelow(home) == before) << out;

  // Told to use a folder, it works there and keeps it.
  const fs::path own = home / "own";
  e2e::run(env + " " + KT_BUILD_DIR + "/selfplay --user-folder " + own.string() + " --game tolb --games 1 2>&1");
  EXPECT_TRUE(fs::is_directory(own / "data"));
  auto after = filesBelow(home);
  for (auto it = after.begin(); it != after.end();) it = it->first.rfind("own", 0) == 0 ? after.erase(it) : std::next(it);
  EXPECT_TRUE(after == before);
  fs::remove_all(home);
}

}  // namespace
