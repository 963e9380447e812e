// Every built game, variants included, ships its help book (rules, scoring,
// options and keys under four top headings) and a hint for every question it
// puts to seat 1: a few seeded matches on the headless driver collect the
// questions actually asked.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "core/helptexts.h"
#include "core/tests/corefixture.h"
#include "table/headlesstable.h"

namespace {

constexpr int kMatches = 4;

bool loadHelp(const std::string& name, THelpContainer& into) {
  std::ifstream in(std::string(KT_SOURCE_DIR) + "/data/help/" + name + ".txt", std::ios::binary);
  if (!in) return false;
  std::string text, line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text += line + "\r\n";
  }
  return into.loadText(name, text);
}

std::vector<int> builtKinds() {
  resetCore();
  installBuiltGames();
  std::vector<int> kinds;
  for (const TGameKindInfo& g : gameKinds())
    if (gameModule(g.kind)) kinds.push_back(g.kind);
  resetCore();
  return kinds;
}

class HelpFiles : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    resetCore();
    installBuiltGames();
  }
  void TearDown() override { resetCore(); }
};

TEST_P(HelpFiles, BookAndAHintForEveryQuestion) {
  const int kind = GetParam();
  const std::string name(gameInternalName(kind));

  auto book = std::make_unique<THelpContainer>();
  ASSERT_TRUE(loadHelp(name, *book)) << name << ".txt";
  int headings = 0;
  for (int i = 1; i <= book->chapterCount; ++i) headings += book->chapters[i].level == 2;
  EXPECT_GE(headings, 4) << name << ".txt: rules, scoring, options and keys";

  auto hints = std::make_unique<THelpContainer>();
  ASSERT_TRUE(loadHelp(name + "i", *hints)) << name << "i.txt";

  std::set<int> asked;
  kt::registerGameInvariant(kind, "questions to seat 1", [&asked] {
    if (cg.gs.decisionPending == kDecisionAwaited && cg.gs.akspieler == 1) asked.insert(cg.gs.q.question);
    return std::string();
  });
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  for (uint64_t seed = 1; seed <= kMatches; ++seed) {
    kt::DriverOptions o;
    o.kind = kind;
    o.seed = seed;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty()) << r.resultLine();
  }
  kt::clearGameInvariants(kind);  // the check above points at this test's list
  EXPECT_FALSE(asked.empty());
  for (int question : asked) EXPECT_NE(hints->getChapter(question).id, 0) << name << "i.txt lacks question " << question;
}

INSTANTIATE_TEST_SUITE_P(Built, HelpFiles, ::testing::ValuesIn(builtKinds()),
                         [](const auto& info) { return std::string(gameInternalName(info.param)); });

}  // namespace
