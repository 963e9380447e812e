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

// Hooks used by several rows.
auto mauMau(int32_t& counter, uint8_t& drawRule, uint8_t* called, int32_t& last, bool legal) {
  return [&counter, &drawRule, called, &last, legal] {
    counter = 0;
    mod(gkMauMau).questions.maumau = [&counter, &drawRule, called, &last] {
      TMauMauQuestionView v;
      v.drawCounter = &counter;
      v.drawRule = &drawRule;
      v.skipRule = &drawRule;
      v.lastCardCalled = called;
      v.lastSpecialQuestion = &last;
      return v;
    };
    mod(gkMauMau).questions.maumauHasLegalCard = [legal](int) { return legal; };
  };
}
int32_t mmCounter = 0, mmLast = 0;
uint8_t mmRule = 0, mmCalled[6] = {};


std::function<void()> gofish(int held) {
  return [held] {
    mod(gkGoFish).questions.gofish = [held] {
      TGoFishQuestionView v;
      v.askedRankHeld = held;
      v.pairRankName = "Dame";
      return v;
    };
  };
}
const QCase kCases[] = {
    // Mau-Mau
    {"mm31", gkMauMau, 31, mauMau(mmCounter, mmRule, mmCalled, mmLast, false), 0, 1, 1,
     {{"![f_dialog_draw]2[f_dialog_ziehen]", 31}}, 31},
    {"mm31lastcard", gkMauMau, 31, two(mauMau(mmCounter, mmRule, mmCalled, mmLast, true), handOf(1, 2)), 0, 1, 1,
     {{"![f_dialog_draw]2[f_dialog_ziehen]", 31}, {A("f_saylastcard"), 56}}, 31},
    {"mm32", gkMauMau, 32, mauMau(mmCounter, mmRule, mmCalled, mmLast, false), 0, 1, 1, {{A("f_dialog_aussetzen"), 32}}, 32},
    {"mm33", gkMauMau, 33, nullptr, 0, 0, 1, kSuitsSp, 33},
    {"mm35", gkMauMau, 35, [] { cg.gs.computerQuestion.takeAllowed = 1; }, 1, 1, 1, {{A("f_dialog_weiter"), 37}}, 37},
    {"mm36", gkMauMau, 36, nullptr, 0, 1, 0, {}, 36},
    {"mm37pass", gkMauMau, 37, two(mauMau(mmCounter, mmRule, mmCalled, mmLast, false), handOf(11, 0)), 0, 1, 1,
     {{A("f_ginrummy_pass"), 43}}, 43},
    {"mm37draw", gkMauMau, 37, mauMau(mmCounter, mmRule, mmCalled, mmLast, false), 1, 1, 0, {}, 37},
    {"mm37lastcard", gkMauMau, 37, two(mauMau(mmCounter, mmRule, mmCalled, mmLast, true), handOf(1, 2)), 1, 1, 1,
     {{A("f_saylastcard"), 56}}, 37},
    {"mmOther", gkMauMau, 34, nullptr, 1, 1, 0, {}, 9999, 11, 0, 0},
    // Schafkopf
    {"sk44", gkSchafkopf, 44, nullptr, 0, 0, 1, {{B("f_tolb_kontra"), 1}, {B("f_tolb_keinkontra"), -1}}, 44},
    {"sk47", gkSchafkopf, 47, nullptr, 0, 1, 0, {}, 47},
    {"sk90", gkSchafkopf, 90, nullptr, 0, 0, 1, {{"!Rufspiel", 90}, {"!Solo", 88}, {"!Passen", 43}}, 90},
    {"sk91", gkSchafkopf, 91, nullptr, 0, 0, 1, kSuits, 91},
    {"sk92all", gkSchafkopf, 92,
     [] {
       mod(gkSchafkopf).questions.schafkopf = [] {
         TSchafkopfQuestionView v;
         v.allowTout = v.allowFarbgeier = v.allowFarbwenz = v.allowBettel = v.allowSie = true;
         return v;
       };
       setPile(1, {{4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {5, 1, 0}, {5, 2, 0}, {5, 3, 0}, {5, 4, 0}});
     },
     0, 0, 1,
     {{"!Sie", 1}, {"!Farbsolo", 2}, {"!Wenz", 3}, {"!Geier", 4}, {"!Farbwenz", 5}, {"!Farbgeier", 6}, {"!Bettel", 7},
      {"!Rufspiel", 8}},
     92},
    {"sk92rules", gkSchafkopf, 92,
     [] {
       mod(gkSchafkopf).questions.schafkopf = [] {
         TSchafkopfQuestionView v;
         v.passenFirst = true;
         return v;
       };
     },
     0, 0, 1, {{"!Passen", 43}, {"!Farbsolo", 2}, {"!Wenz", 3}, {"!Geier", 4}}, 92},
    {"sk93", gkSchafkopf, 93, nullptr, 0, 0, 1, {{"!Spielen", 93}, {A("f_dialog_weiter"), 37}}, 93},
    {"sk93declared", gkSchafkopf, 93,
     [] {
       mod(gkSchafkopf).questions.schafkopf = [] {
         TSchafkopfQuestionView v;
         v.declarers = 1;
         v.firstDeclarer = 3;
         return v;
       };
     },
     0, 0, 1, {{"!Auch spielen", 93}, {A("f_dialog_weiter"), 37}}, 93, -1, -1, -1, "S3 will spielen"},
    {"sk94", gkSchafkopf, 94, nullptr, 0, 0, 1, {{"!Tout", 94}, {"!Normal", 95}}, 94},
    {"sk97", gkSchafkopf, 97, nullptr, 0, 0, 1, {{A("f_tolb_spielansagen"), 96}, {A("f_tolb_passen"), 43}}, 97},
    // Doppelkopf
    {"dk47", gkDoppelkopf, 47,
     [] {
       mod(gkDoppelkopf).questions.doppelkopf = [] {
         TDoppelkopfQuestionView v;
         v.canAnnounce = true;
         v.announcement = "Re";
         return v;
       };
     },
     0, 1, 1, {{"!Re", 0}}, 47},
    {"dk47none", gkDoppelkopf, 47, nullptr, 0, 1, 0, {}, 47},
    {"dk66", gkDoppelkopf, 66, nullptr, 0, 0, 1, {{A("f_tolb_gesund"), 66}, {A("f_tolb_vorbehalt"), 84}}, 66},
    {"dk84", gkDoppelkopf, 84,
     [] {
       mod(gkDoppelkopf).questions.doppelkopf = [] {
         TDoppelkopfQuestionView v;
         v.hochzeitPossible = true;
         return v;
       };
     },
     0, 0, 1, {{"!Solo", 86}, {"!Hochzeit", 87}}, 84},
    {"dk88combined", gkDoppelkopf, 88,
     [] {
       mod(gkDoppelkopf).questions.doppelkopf = [] {
         TDoppelkopfQuestionView v;
         v.combinedSolo = true;
         v.soloWord8Short = "Kombi";
         v.soloWord6 = "Buben";
         v.soloWord5 = "Damen";
         return v;
       };
     },
     0, 0, 1, join(L{{"!Kombi", 8}, {"!Buben", 6}, {"!Damen", 5}}, kSuits, L{{"!Fleischlos", 7}}), 88},
    {"dk89", gkDoppelkopf, 89,
     [] {
       mod(gkDoppelkopf).questions.doppelkopf = [] {
         TDoppelkopfQuestionView v;
         v.announcement = "Kontra";
         return v;
       };
     },
     0, 0, 1, {{"!Kontra", 89}, {"!Keine Ansage", 0}}, 89},
    // Schwimmen
    {"sw69", gkSchwimmen, 69, nullptr, 0, 0, 1, {{"!Neue Karten", 69}, {"!Behalten", 0}}, 69},
    {"sw70", gkSchwimmen, 70, nullptr, 0, 1, 1, {{"!Schieben", 72}, {"!Klopfen", 71}}, 70},
    {"sw75", gkSchwimmen, 75, nullptr, 1, 0, 0, {}, 75, 12},
    {"sw76", gkSchwimmen, 76, nullptr, 0, 1, 1, {{"!Schieben", 72}, {"!Klopfen", 71}, {"!Alle tauschen", 77}}, 70},
    // Go Fish
    {"gf118", gkGoFish, 118, two(handOf(2, 3), handOf(4, 2)), 0, 1, 1, {{"![f_gofish_frage] S2", 2}, {"![f_gofish_frage] S4", 4}},
     118, -1, -1, 1},
    {"gf119", gkGoFish, 119, nullptr, 0, 0, 1, {{A("f_say_gofish"), 119}}, 119},
    {"gf120one", gkGoFish, 120, gofish(1), 0, 0, 1, {{A("f_gofish_givecard"), 120}}, 120},
    {"gf120many", gkGoFish, 120, gofish(2), 0, 0, 1, {{A("f_gofish_givecards"), 120}}, 123},
    {"gf120computer", gkGoFish, 120, two(gofish(2), seatOnTurn(2)), 0, 0, 1, {{A("f_gofish_givecards"), 120}}, 120},
    {"gf121", gkGoFish, 121, nullptr, 1, 0, 1, {{A("f_gofish_drawcard"), 121}}, 121},
    {"gf121empty", gkGoFish, 121, handOf(11, 0), 1, 0, 1, {{A("f_dialog_weiter"), 121}}, 124},
    {"gf123", gkGoFish, 123,
     [] {
       gofish(1)();
       coreServices().shell.fragment = [](std::string_view key) {
         return key == "f_oldmaid_ablegen" ? std::string("Ablegen: %") : key == "f_gofish_paircomplete" ? std::string("% komplett") : std::string();
       };
     },
     0, 0, 1, {{"!Ablegen: Dame komplett", 123}}, 123},
    // Old Maid
    {"om122", gkOldMaid, 122, nullptr, 0, 1, 0, {}, 122},
    {"om122choosing", gkOldMaid, 122, [] { mod(gkOldMaid).questions.oldmaidChoosing = [] { return true; }; }, 0, 1, 0, {}, 121},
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

// After another player declared a Wenz: the games up to the Wenz become Tout
// forms, those without a Tout form go, the games above the Wenz stay as they are.
TEST_F(QuestionState, SchafkopfGameChoiceAfterAWenz) {
  cg.header.gameKind = gkSchafkopf;
  setPile(1, {{4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {5, 1, 0}, {5, 2, 0}, {5, 3, 0}, {5, 4, 0}});
  mod(gkSchafkopf).questions.schafkopf = [] {
    TSchafkopfQuestionView v;
    v.allowTout = v.allowFarbgeier = v.allowFarbwenz = v.allowBettel = v.allowSie = true;
    v.declarers = 2;
    // Ranks from the top of the list: Sie 8, Farbsolo 7, Wenz 6, Geier 5, Farbwenz 4, Farbgeier 3, Bettel 2,
    // Rufspiel 1; a Tout form ranks 10 higher. The highest declaration is the Wenz.
    v.highestRank = 6;
    v.bidRank = [](int code, bool tout) {
      static const int rank[] = {0, 8, 7, 6, 5, 4, 3, 2, 1};
      const bool hasTout = code >= 2 && code <= 6;
      return rank[code] + (tout && hasTout ? 10 : 0);
    };
    return v;
  };
  cg.buildQuestion(92);
  const TQuestionBlock& q = cg.gs.q;
  ASSERT_EQ(q.optionCount, 6);
  const char* expected[] = {"!Sie", "!Farbsolo", "!Wenz-Tout", "!Geier-Tout", "!Farbwenz-Tout", "!Farbgeier-Tout"};
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(q.optionCaption[i].str(), expected[i - 1]);
}

TEST_F(QuestionState, SchafkopfCalledAceOnlyForSuitsHeldWithoutTheirAce) {
  cg.header.gameKind = gkSchafkopf;
  // Clubs without the ace, spades with the ace, hearts, no diamonds.
  setPile(1, {{1, 1, 0}, {8, 2, 0}, {2, 2, 0}, {3, 3, 0}});
  mod(gkSchafkopf).questions.schafkopf = [] {
    TSchafkopfQuestionView v;
    v.seatPlaysRufspiel = true;
    return v;
  };
  cg.buildQuestion(91);
  ASSERT_EQ(cg.gs.q.optionCount, 1);
  EXPECT_EQ(cg.gs.q.codeAt(1), 1);
}

TEST_F(QuestionState, MauMauCountersFollowTheQuestions) {
  cg.header.gameKind = gkMauMau;
  int32_t counter = 0, last = 0;
  uint8_t rule = 0, called[6] = {};
  mauMau(counter, rule, called, last, false)();
  setPile(1, cards(5));
  cg.buildQuestion(31);
  EXPECT_EQ(counter, 1);  // rises from 0 even without its rule
  EXPECT_EQ(last, 31);
  cg.buildQuestion(31);
  EXPECT_EQ(counter, 1);  // without the rule it stays
  rule = 1;
  cg.buildQuestion(31);
  EXPECT_EQ(counter, 2);
  EXPECT_EQ(cg.gs.q.optionCaption[1].str(), "!4");  // 2 x counter, fragments empty here
  // A seat that called its last card and can play keeps the counter where it is.
  called[0] = 1;
  setPile(1, cards(2));
  mod(gkMauMau).questions.maumauHasLegalCard = [](int) { return true; };
  cg.buildQuestion(31);
  EXPECT_EQ(counter, 2);
  // Any other code clears the counter and the last special question, and keeps the question.
  cg.buildQuestion(34);
  EXPECT_EQ(counter, 0);
  EXPECT_EQ(last, 0);
  EXPECT_EQ(cg.gs.q.question, 31);
}

TEST_F(QuestionState, AComputerSeatGetsACopyAndNoButtons) {
  cg.header.gameKind = gkSchwimmen;
  int shown = 0;
  coreServices().shell.showAnswerButtons = [&shown](const TQuestionBlock&, bool, bool) { ++shown; };
  cg.setSeatKind(1, skLocal);
  cg.setSeatKind(2, skComputer);
  cg.gs.akspieler = 2;
  cg.askHuman(70);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(cg.gs.computerQuestionSeat, 2);
  EXPECT_EQ(std::memcmp(&cg.gs.computerQuestion, &cg.gs.q, sizeof(TQuestionBlock)), 0);
  EXPECT_EQ(cg.gs.decisionPending, kDecisionAwaited);
  EXPECT_EQ(cg.gs.subPhase, kSubPhaseAsking);

  aStatus = 0;
  cg.gs.akspieler = 1;
  cg.askHuman(70);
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
  cg.buildQuestion(37);  // take from the stock or play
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
  // Rommé and Canasta choose cards by selection: the hand buttons stay off while a card may be played.
  cg.gs.akspieler = 1;
  for (int kind : {gkRomme, gkCanasta}) {
    cg.header.gameKind = static_cast<uint8_t>(kind);
    mod(kind).questions.build = buildMeldQuestion;
    cg.buildQuestion(125);
    b = cardButtons();
    EXPECT_EQ(cg.gs.q.playAllowed, 1);
    for (int i = 1; i <= 48; ++i) EXPECT_FALSE(b.enabled[i]);
    for (int i = 51; i <= 54; ++i) EXPECT_TRUE(b.enabled[i]);  // the meld pile may be taken from
  }
  cg.header.gameKind = gkPoker;
  mod(gkPoker).seatOut = [](int seat) { return seat == 3; };
  b = cardButtons();
  EXPECT_TRUE(b.pokerSeats);
  EXPECT_TRUE(b.seatShown[2]);
  EXPECT_FALSE(b.seatShown[3]);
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
