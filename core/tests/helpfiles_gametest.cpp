// Every built game, variants included, ships its help book (rules, scoring,
// options and keys under four top headings) and a hint for every question it
// puts to seat 1, read from the data folder as the program reads them: a few
// seeded matches on the headless driver collect the questions actually asked.
#include <gtest/gtest.h>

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
  void TearDown() override {
    kt::clearGameInvariants(GetParam());  // the question check points at `asked`
    resetCore();
  }
  std::set<int> asked;
};

TEST_P(HelpFiles, BookAndAHintForEveryQuestion) {
  const int kind = GetParam();
  const std::string name(gameInternalName(kind));

  auto book = std::make_unique<THelpContainer>();
  ASSERT_TRUE(book->loadFile(name)) << name << ".txt";
  int headings = 0;
  for (int i = 1; i <= book->chapterCount; ++i) headings += book->chapters[i].level == 2;
  EXPECT_GE(headings, 4) << name << ".txt: rules, scoring, options and keys";

  auto hints = std::make_unique<THelpContainer>();
  ASSERT_TRUE(hints->loadFile(name + "i")) << name << "i.txt";

  kt::registerGameInvariant(kind, "questions to seat 1", [this] {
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
  EXPECT_FALSE(asked.empty());
  for (int question : asked) EXPECT_NE(hints->getChapter(question).id, 0) << name << "i.txt lacks question " << question;
}

// Jass asks for the game kind with one question, whether the player may still
// push the choice to his partner or the partner has pushed it to him: the one
// hint must hold in both cases. It told him to push when he no longer could.
TEST(HelpFiles, JassChoiceHintHoldsAfterAPush) {
  resetCore();
  installBuiltGames();
  cg.header.gameKind = gkJass;
  auto hints = std::make_unique<THelpContainer>();
  ASSERT_TRUE(hints->loadFile("jassi"));
  for (const int asked : {110, 111}) {
    SCOPED_TRACE("question " + std::to_string(asked));
    cg.buildQuestion(asked);
    bool pushOffered = false;
    for (int i = 1; i <= cg.gs.q.optionCount; ++i) pushOffered |= cg.gs.q.codeAt(i) == 72;
    EXPECT_EQ(pushOffered, asked == 110);
    const THelpChapter& hint = hints->getChapter(cg.gs.q.question);
    ASSERT_NE(hint.id, 0) << "no hint for the stored question " << cg.gs.q.question;
    // Pushing is told as a choice only while no push was made: the case
    // after a push is named, where he must choose himself.
    EXPECT_NE(hint.text.find("geschoben"), std::string::npos) << hint.text;
  }
  resetCore();
}

// Poker is named after its betting variant once chosen; each name finds Poker's texts.
TEST(HelpFiles, PokerVariantsFindPokersTexts) {
  auto poker = std::make_unique<THelpContainer>();
  auto hints = std::make_unique<THelpContainer>();
  ASSERT_TRUE(poker->loadFile("poker"));
  ASSERT_TRUE(hints->loadFile("pokeri"));
  for (const char* variant : {"nlpoker", "plpoker", "slpoker"}) {
    auto book = std::make_unique<THelpContainer>();
    auto own = std::make_unique<THelpContainer>();
    ASSERT_TRUE(book->loadFile(variant)) << variant;
    ASSERT_TRUE(own->loadFile(std::string(variant) + "i")) << variant;
    EXPECT_EQ(book->chapterCount, poker->chapterCount) << variant;
    EXPECT_EQ(own->chapterCount, hints->chapterCount) << variant;
  }
}

INSTANTIATE_TEST_SUITE_P(Built, HelpFiles, ::testing::ValuesIn(builtKinds()),
                         [](const auto& info) { return std::string(gameInternalName(info.param)); });

}  // namespace
