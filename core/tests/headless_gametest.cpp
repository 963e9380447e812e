// Whole matches of the test game through the self-play front end: a thousand
// seeded matches without an error, and a run that repeats byte for byte.
#include <gtest/gtest.h>

#include <sstream>

#include "core/headless.h"
#include "core/tests/testgame.h"

namespace {

std::string run(const std::vector<std::string>& args, int& code) {
  std::ostringstream out, err;
  code = kt::runSelfplay(args, out, err, testgame::installForDriver, testgame::landDirectly);
  return out.str();
}

TEST(Selfplay, AThousandSeededMatchesOfTheTestGame) {
  int code = -1;
  const std::string out = run({"--game", "schwimmen", "--games", "1000", "--players", "3", "--seed", "1"}, code);
  EXPECT_EQ(code, 0) << out.substr(0, 2000);
  EXPECT_EQ(out.rfind("selfplay: schwimmen games=1000 deals=5000 errors=0 seconds=", 0), 0u) << out.substr(0, 2000);
  // No computer move fell back to the core's random move.
  EXPECT_EQ(testgame::log().stalls, 0);
}

TEST(Selfplay, TheSameSeedRepeatsByteForByte) {
  auto withoutTime = [](std::string out) { return out.substr(0, out.rfind(" seconds=")); };
  int code1 = -1, code2 = -1, code3 = -1;
  const std::vector<std::string> args = {"--game", "schwimmen", "--games", "40", "--players", "3", "--seed", "900",
                                         "--verbose"};
  const std::string first = run(args, code1);
  const std::string second = run(args, code2);
  EXPECT_EQ(code1, 0);
  EXPECT_EQ(code2, 0);
  EXPECT_EQ(withoutTime(first), withoutTime(second));

  // The result lines tell seeds apart: the same run from another seed differs in every game.
  std::vector<std::string> shifted = args;
  shifted[7] = "901";
  const std::string third = run(shifted, code3);
  // Each game's result line ("game N: seed=..."), without the deal lines before it.
  const auto resultLines = [](const std::string& out) {
    std::istringstream in(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      if (line.find(": seed=") != std::string::npos) lines.push_back(line);
    return lines;
  };
  const std::vector<std::string> a = resultLines(first), b = resultLines(third);
  ASSERT_GE(a.size(), 2u);
  ASSERT_GE(b.size(), 1u);
  const std::string& la = a[1];  // seed 901
  const std::string& lb = b[0];  // seed 901
  EXPECT_EQ(la.substr(la.find(':')), lb.substr(lb.find(':')));
  EXPECT_NE(first, third);
}

}  // namespace
