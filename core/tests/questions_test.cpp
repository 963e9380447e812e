// The question catalogue as a table: for each question code (and the game
// state that selects its variant) the request flags, the answers with their
// codes, and the code stored in `question`.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/questions.h"
#include "core/tests/corefixture.h"
#include "core/tests/questioncatalogue.h"

namespace {

using namespace questiontest;

class Catalogue : public ::testing::TestWithParam<QCase> {
 protected:
  void SetUp() override { catalogueSetUp(); }
};

TEST_P(Catalogue, FlagsAnswersAndStoredCode) { expectCatalogueRow(GetParam()); }

// The shared answers every game gets besides its own: Kontra and Re, going
// on, finishing or all in; any other code keeps the question where it was.
const std::function<void()> kontra = [] { mod(gkSchafkopf).questions.build = buildKontraQuestion; };

const QCase kCases[] = {
    {"kontra44", gkSchafkopf, 44, kontra, 0, 0, 1, {{B("f_tolb_kontra"), 1}, {B("f_tolb_keinkontra"), -1}}, 44},
    {"re63", gkSchafkopf, 63, kontra, 0, 0, 1, {{B("f_tolb_re"), 2}, {B("f_tolb_keinre"), -1}}, 63},
    {"goOn37", gkHearts, 37, nullptr, 0, 1, 1, {{A("f_dialog_weiter"), 37}}, 37},
    {"allIn100", gkPoker, 100, nullptr, 0, 0, 1, {{B("f_dialog_fertig"), 37}, {"!All In", 77}}, 100},
    {"mmOther", gkMauMau, 34, nullptr, 1, 1, 0, {}, 9999, 11, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(AllCodes, Catalogue, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<QCase>& info) { return std::string(info.param.name); });

// ---- Answer lists and filters ----------------------------------------------------------

TEST(AnswerList, SetOptionsCountsUpToTheFirstGapAndRemoveOptionCloses) {
  alignas(8) TQuestionBlock q{};
  q.optionCaption[0].set("alt");
  setOptions(q, {{"!a", 1}, {"!b", 2}, {"", 3}, {"!d", 4}});
  EXPECT_EQ(q.optionCount, 2);
  EXPECT_EQ(q.answerAllowed, 1);
  EXPECT_TRUE(q.optionCaption[0].empty());
  setOptions(q, {{"", 5}});
  EXPECT_EQ(q.optionCount, 1);  // entry 1 always counts

  setOptions(q, {{"!a", 1}, {"!b", 2}, {"!c", 3}});
  removeOption(q, 1);
  ASSERT_EQ(q.optionCount, 2);
  EXPECT_EQ(q.optionCaption[1].str(), "!b");
  EXPECT_EQ(q.codeAt(1), 2);
  EXPECT_EQ(q.optionCaption[2].str(), "!c");
  EXPECT_EQ(q.codeAt(2), 3);
  removeOption(q, 5);  // outside the list: nothing
  EXPECT_EQ(q.optionCount, 2);
}

class QuestionState : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    playerCount = 4;
    cg.gs.akspieler = 1;
  }
};

TEST_F(QuestionState, AComputerSeatGetsACopyAndNoButtons) {
  cg.header.gameKind = gkHearts;
  int shown = 0;
  coreServices().shell.showAnswerButtons = [&shown](const TQuestionBlock&, bool, bool) { ++shown; };
  cg.setSeatKind(1, skLocal);
  cg.setSeatKind(2, skComputer);
  cg.gs.akspieler = 2;
  cg.askHuman(37);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(cg.gs.computerQuestionSeat, 2);
  EXPECT_EQ(std::memcmp(&cg.gs.computerQuestion, &cg.gs.q, sizeof(TQuestionBlock)), 0);
  EXPECT_EQ(cg.gs.decisionPending, kDecisionAwaited);
  EXPECT_EQ(cg.gs.subPhase, kSubPhaseAsking);

  aStatus = 0;
  cg.gs.akspieler = 1;
  cg.askHuman(37);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(aStatus, asWaitCard);
}

}  // namespace

namespace {

TEST_F(QuestionState, CardButtonsFollowTheQuestion) {
  setPile(1, cards(5));
  setPile(11, cards(3));
  setPile(12, cards(1));
  cg.header.gameKind = gkMauMau;
  mod(gkMauMau).legalCard = [](int, int slot) { return slot != 2; };
  cg.buildQuestion(34);  // a code nobody builds: take from the stock or play
  TCardButtons b = cardButtons();
  EXPECT_TRUE(b.enabled[49]);
  EXPECT_FALSE(b.enabled[51]);
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(b.enabled[i]);
  EXPECT_FALSE(b.enabled[6]);
  EXPECT_FALSE(b.playable[2]);
  EXPECT_TRUE(b.playable[3]);
  // Not on turn: nothing.
  cg.gs.akspieler = 2;
  b = cardButtons();
  EXPECT_FALSE(b.enabled[49] || b.enabled[1]);
  // A game that chooses cards by selection: the hand buttons stay off while a card may be played.
  cg.gs.akspieler = 1;
  for (int kind : {gkRomme, gkCanasta}) {
    cg.header.gameKind = static_cast<uint8_t>(kind);
    mod(kind).questions.build = buildMeldQuestion;
    mod(kind).questions.cardsBySelection = true;
    cg.buildQuestion(125);
    b = cardButtons();
    EXPECT_EQ(cg.gs.q.playAllowed, 1);
    for (int i = 1; i <= 48; ++i) EXPECT_FALSE(b.enabled[i]);
    for (int i = 51; i <= 54; ++i) EXPECT_TRUE(b.enabled[i]);  // the meld pile may be taken from
  }
  // A game with buttons of its own: the shared ones do not follow.
  cg.header.gameKind = gkPoker;
  mod(gkPoker).questions.cardButtons = [](TCardButtons& own) {
    own.pokerSeats = true;
    own.seatShown[2] = true;
    return true;
  };
  b = cardButtons();
  EXPECT_TRUE(b.pokerSeats);
  EXPECT_TRUE(b.seatShown[2]);
  EXPECT_FALSE(b.enabled[51]);
}

TEST_F(QuestionState, SeatVoicesOutsideTheirRangeReadFour) {
  cg.header.gameKind = gkHearts;
  playerCount = 3;
  cg.gs.setupAt(2).voice = 9;
  cg.gs.setupAt(3).voice = 5;
  cg.enterView();
  EXPECT_EQ(cg.seatVoices[2], 4);
  EXPECT_EQ(cg.seatVoices[3], 5);
}

}  // namespace
