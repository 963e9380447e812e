// Whole self-play matches of every game from fixed seeds end exactly as
// recorded: deals, decisions, landings, totals and the final game state.
// Work that makes the games faster must leave every line as it is; a change
// of play updates the record (recorded_results.txt) in the same commit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/xsession.h"

namespace {

constexpr int kMatches = 20;

// The recorded lines of one game: "<game> <match>: seed=...".
std::vector<std::string> recorded(const std::string& game) {
  std::ifstream in(std::filesystem::path(KT_SOURCE_DIR) / "tools/selfplay/tests/recorded_results.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (line.rfind(game + " ", 0) == 0) lines.push_back(line);
  return lines;
}

std::vector<std::string> played(const std::string& game) {
  const std::string out = e2e::run(std::string(KT_BUILD_DIR) + "/selfplay --game " + game + " --games " +
                                   std::to_string(kMatches) + " --seed 1 --jobs 1 --verbose 2>/dev/null");
  std::istringstream in(out);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("game ", 0) == 0 && line.find(": seed=") != std::string::npos)
      lines.push_back(game + " " + line.substr(5));
  return lines;
}

class RecordedResults : public ::testing::TestWithParam<const char*> {};

TEST_P(RecordedResults, FixedSeedsEndAsRecorded) {
  const std::string game = GetParam();
  const std::vector<std::string> want = recorded(game);
  ASSERT_EQ(want.size(), size_t{kMatches}) << "no record for " << game;
  const std::vector<std::string> got = played(game);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]);
}

INSTANTIATE_TEST_SUITE_P(EveryGame, RecordedResults,
                         ::testing::Values("crazyeights", "tolb", "schwimmen", "rummy", "canasta", "doppelkopf",
                                           "schafkopf", "schnapsen", "poker", "blackjack", "66", "17und4", "jass",
                                           "hearts", "ginrummy", "war", "gofish", "oldmaid"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
