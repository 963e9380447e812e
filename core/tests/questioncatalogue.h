#pragma once
// A row of the question catalogue as the tests check it: for a question code
// (and the game state that selects its variant) the request flags, the
// answers with their codes, and the code stored in `question`.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/tests/corefixture.h"

namespace questiontest {

// Texts echo their keys in brackets: "key" captions and "key°" spaced captions.
inline std::string A(const std::string& key) { return "![" + key + "]"; }
inline std::string B(const std::string& key) { return "! [" + key + "]"; }

using L = std::vector<std::pair<std::string, int>>;
inline const L kSuitsSp = {{"! Kreuz", 1}, {"! Pik", 2}, {"! Herz", 3}, {"! Karo", 4}};
inline const L kSuits = {{"!Kreuz", 1}, {"!Pik", 2}, {"!Herz", 3}, {"!Karo", 4}};
template <class... V>
L join(V... parts) {
  L all;
  (all.insert(all.end(), parts.begin(), parts.end()), ...);
  return all;
}

struct QCase {
  const char* name;
  int kind;
  int question;
  std::function<void()> setup;
  int T, P, A;
  L answers;  // checked when A is 1
  int stored;
  int takeFrom = -1, takeFrom2 = -1, multiSelect = -1;  // -1: not checked
  std::string entry0 = "";
};

// The module of a kind, registered empty where none is.
inline TGameModule& mod(int kind) {
  if (!gameModule(kind)) registerGameModule(kind, TGameModule{});
  return *gameModule(kind);
}

inline void setPile(int pile, std::vector<TCard> cards) {
  THand h{};
  for (const TCard& c : cards) handAt(h, ++h.anz) = c;
  coreServices().piles.setCards(pile, h);
}
// n cards of changing rank and suit.
inline std::vector<TCard> cards(int n) {
  std::vector<TCard> v;
  for (int i = 0; i < n; ++i) v.push_back(TCard{uint8_t(i % 8 + 1), uint8_t(i % 4 + 1), 0});
  return v;
}

// The table a row starts from: four players, seat 1 on turn with five cards,
// ten in the stock; texts echo their keys, names are "S<seat>".
inline void catalogueSetUp() {
  resetCore();
  coreServices().shell.fragment = [](std::string_view key) { return "[" + std::string(key) + "]"; };
  coreServices().shell.playerName = [](int seat, bool) { return "S" + std::to_string(seat); };
  playerCount = 4;
  cg.gs.akspieler = 1;
  setPile(1, cards(5));
  setPile(11, cards(10));
}

inline std::function<void()> two(std::function<void()> a, std::function<void()> b) {
  return [a, b] {
    a();
    b();
  };
}
inline std::function<void()> handOf(int pile, int n) { return [pile, n] { setPile(pile, cards(n)); }; }
inline std::function<void()> seatOnTurn(int seat) {
  return [seat] { cg.gs.akspieler = seat; };
}

// Builds the row's question for its game kind and checks the block.
inline void expectCatalogueRow(const QCase& c) {
  cg.header.gameKind = static_cast<uint8_t>(c.kind);
  cg.gs.q.question = 9999;  // shows whether the code was kept
  if (c.setup) c.setup();
  cg.buildQuestion(c.question);
  const TQuestionBlock& q = cg.gs.q;
  EXPECT_EQ(q.takeAllowed, c.T);
  EXPECT_EQ(q.playAllowed, c.P);
  EXPECT_EQ(q.answerAllowed, c.A);
  EXPECT_EQ(q.question, c.stored);
  if (c.takeFrom >= 0) {
    EXPECT_EQ(q.takeFrom, c.takeFrom);
  }
  if (c.takeFrom2 >= 0) {
    EXPECT_EQ(q.takeFrom2, c.takeFrom2);
  }
  if (c.multiSelect >= 0) {
    EXPECT_EQ(q.multiSelect, c.multiSelect);
  }
  if (c.A) {
    ASSERT_EQ(q.optionCount, int(c.answers.size()));
    for (int i = 1; i <= q.optionCount; ++i) {
      EXPECT_EQ(q.optionCaption[i].str(), c.answers[i - 1].first) << "answer " << i;
      EXPECT_EQ(q.codeAt(i), c.answers[i - 1].second) << "answer " << i;
    }
  }
  EXPECT_EQ(q.optionCaption[0].str(), c.entry0);
}

}  // namespace questiontest

// A game's catalogue test: each row of `cases` on the shared table of
// catalogueSetUp(); a row's setup registers the game's builder as it needs it.
#define KT_QUESTION_CATALOGUE(Suite, cases)                                                              \
  class Suite : public ::testing::TestWithParam<questiontest::QCase> {                                   \
   protected:                                                                                            \
    void SetUp() override { questiontest::catalogueSetUp(); }                                            \
  };                                                                                                     \
  TEST_P(Suite, FlagsAnswersAndStoredCode) { questiontest::expectCatalogueRow(GetParam()); }              \
  INSTANTIATE_TEST_SUITE_P(AllCodes, Suite, ::testing::ValuesIn(cases),                                  \
                           [](const ::testing::TestParamInfo<questiontest::QCase>& info) {               \
                             return std::string(info.param.name);                                        \
                           })
