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

TGameModule& mod(int kind) {
  if (!gameModule(kind)) registerGameModule(kind, TGameModule{});
  return *gameModule(kind);
}

void setPile(int pile, std::vector<TCard> cards) {
  THand h{};
  for (const TCard& c : cards) handAt(h, ++h.anz) = c;
  coreServices().piles.setCards(pile, h);
}
std::vector<TCard> cards(int n) {
  std::vector<TCard> v;
  for (int i = 0; i < n; ++i) v.push_back(TCard{uint8_t(i % 8 + 1), uint8_t(i % 4 + 1), 0});
  return v;
}

class Catalogue : public ::testing::TestWithParam<QCase> {
 protected:
  void SetUp() override {
    resetCore();
    coreServices().shell.fragment = [](std::string_view key) { return "[" + std::string(key) + "]"; };
    coreServices().shell.playerName = [](int seat, bool) { return "S" + std::to_string(seat); };
    playerCount = 4;
    cg.gs.akspieler = 1;
    setPile(1, cards(5));
    setPile(11, cards(10));
  }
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

std::function<void()> two(std::function<void()> a, std::function<void()> b) {
  return [a, b] { a(); b(); };
}
std::function<void()> handOf(int pile, int n) { return [pile, n] { setPile(pile, cards(n)); }; }

std::function<void()> canasta(TCanastaQuestionView v) {
  return [v] { mod(gkCanasta).questions.canasta = [v] { return v; }; };
}
std::function<void()> schnapsen(TSchnapsenQuestionView v, int trickCards) {
  return [v, trickCards] {
    mod(gkSchnapsen).questions.schnapsen = [v] { return v; };
    setPile(12, cards(trickCards));
  };
}
std::function<void()> jass(TJassQuestionView v) {
  return [v] { mod(gkJass).questions.jass = [v] { return v; }; };
}
std::function<void()> poker(int32_t toCall) {
  return [toCall] {
    mod(gkPoker).questions.poker = [toCall] {
      TPokerQuestionView v;
      v.toCall = toCall;
      v.raiseAmount = 20;
      v.actionWord = [](int w) { return "W" + std::to_string(w); };
      v.moneyText = [](int32_t a) { return std::to_string(a) + " $"; };
      v.potText = "Pott";
      return v;
    };
  };
}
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
std::function<void()> gin(bool flag, int turn) {
  return [flag, turn] {
    mod(gkRomme).questions.rommeGin = [flag] { return flag; };
    mod(gkRomme).questions.rommeGinTurn = [turn] { return turn; };
  };
}
std::function<void()> seatOnTurn(int seat) {
  return [seat] { cg.gs.akspieler = seat; };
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
    // Rommé and Gin Rummy, Canasta
    {"ro71knock", gkRomme, 71, gin(true, 2), 0, 1, 1, {{A("f_ginrummy_klopfen"), 71}}, 71, 13, -1, 0},
    {"ro71early", gkRomme, 71, gin(true, 1), 0, 1, 0, {}, 70, 13, -1, 0},
    {"ro78gin", gkRomme, 78, gin(true, 0), 1, 0, 1, {{A("f_ginrummy_drawupcard"), 78}, {A("f_ginrummy_pass"), 43}}, 77, 13, 0},
    {"ro78", gkRomme, 78, gin(false, 0), 1, 0, 0, {}, 78, 11, 13},
    {"ro79", gkRomme, 79, nullptr, 1, 1, 1, {{A("f_romme_auslegen"), 79}, {A("f_romme_fertig"), 0}}, 79, 12, -1, 1},
    {"ro80", gkRomme, 80, nullptr, 0, 1, 0, {}, 80},
    {"ca81", gkCanasta, 81, canasta({.mayTakeDiscard = true}), 1, 0, 0, {}, 81, 11, 13},
    {"ca81closed", gkCanasta, 81, nullptr, 1, 0, 0, {}, 81, 11, 0},
    {"ca82finish", gkCanasta, 82, canasta({.minimum = 50, .sideHasCanasta = true}), 1, 1, 1,
     {{A("f_canasta_melden"), 82}, {A("f_canasta_neubeginnen"), 83}, {A("f_canasta_fertig"), 37}}, 82, 12, -1, 1,
     "!0[f_dialog_von]50[f_canasta_mindestpunkt]"},
    {"ca82mustlay", gkCanasta, 82, canasta({.secondFlag = true, .mustLay = TCard{8, 3, 0}}), 1, 1, 1,
     {{A("f_canasta_melden"), 82}, {A("f_canasta_neubeginnen"), 83}}, 82, 12, -1, 1,
     "! - [f_canasta_bitte_legen]Herz 8"},
    {"ca82short", gkCanasta, 82,
     canasta({.firstMeldFlag = true, .pointsLaid = 30, .minimum = 50, .needsFirstMeld = true}), 1, 1, 1,
     {{A("f_canasta_melden"), 82}, {A("f_canasta_neubeginnen"), 83}}, 82, 12, -1, 1,
     "!30[f_dialog_von]50[f_canasta_mindestpunkt]"},
    {"ca125", gkCanasta, 125, nullptr, 1, 1, 1,
     {{A("f_canasta_neubeginnen"), 83}, {A("f_romme_auslegen"), 79}, {A("f_romme_fertig"), 0}}, 125, 12, -1, 1},
    // Schwimmen
    {"sw69", gkSchwimmen, 69, nullptr, 0, 0, 1, {{"!Neue Karten", 69}, {"!Behalten", 0}}, 69},
    {"sw70", gkSchwimmen, 70, nullptr, 0, 1, 1, {{"!Schieben", 72}, {"!Klopfen", 71}}, 70},
    {"sw75", gkSchwimmen, 75, nullptr, 1, 0, 0, {}, 75, 12},
    {"sw76", gkSchwimmen, 76, nullptr, 0, 1, 1, {{"!Schieben", 72}, {"!Klopfen", 71}, {"!Alle tauschen", 77}}, 70},
    // Poker
    {"po98call", gkPoker, 98, poker(10), 0, 0, 1, {{"!W3", 43}, {"!W2 10 $", 99}, {"!W0 20 $", 100}, {"!W4", 101}}, 98},
    {"po98check", gkPoker, 98, poker(0), 0, 0, 1, {{"!W3", 43}, {"!W2", 42}, {"!W0 20 $", 100}, {"!W4", 101}}, 98},
    {"po102", gkPoker, 102, poker(0), 0, 0, 1, {{A("f_dialog_weiter"), 37}}, 102, -1, -1, -1, "Pott"},
    // Blackjack
    {"bj106", gkBlackjack, 106,
     [] { mod(gkBlackjack).questions.blackjack = [] { return TBlackjackQuestionView{"5 $", false}; }; }, 0, 0, 1,
     {{"![f_dialog_bet]5 $[f_dialog_setzen]", 0}}, 106},
    {"bj107double", gkBlackjack, 107,
     [] { mod(gkBlackjack).questions.blackjack = [] { return TBlackjackQuestionView{"", true}; }; }, 0, 0, 1,
     {{A("f_dialog_verdoppeln"), 109}, {A("f_dialog_karteziehen"), 75}, {A("f_dialog_keinekarte"), 37}}, 109},
    {"bj107", gkBlackjack, 107, nullptr, 0, 0, 1, {{A("f_dialog_karteziehen"), 75}, {A("f_dialog_keinekarte"), 37}}, 107},
    // Schnapsen
    {"sn103both", gkSchnapsen, 103, schnapsen({true, true, true, 3}, 0), 0, 1, 1,
     {{"! Talon sperren", 104}, {"! Trumpf tauschen", 105}}, 108},
    {"sn103exchange", gkSchnapsen, 103, schnapsen({true, false, true, 3}, 0), 0, 1, 1, {{"! Trumpf tauschen", 105}}, 106},
    {"sn103close", gkSchnapsen, 103, schnapsen({true, true, false, -1}, 0), 0, 1, 1, {{"! Talon sperren", 104}}, 107},
    {"sn103closed", gkSchnapsen, 103, schnapsen({false, true, true, 3}, 0), 0, 1, 0, {}, 103},
    {"sn103follows", gkSchnapsen, 103, schnapsen({true, true, true, 3}, 1), 0, 1, 0, {}, 103},
    // Jass
    {"ja110", gkJass, 110, jass({.obenabe = true}), 0, 0, 1, join(kSuitsSp, L{{"! Obenabe", 15}, {"! Schieben", 72}}), 110},
    {"ja111", gkJass, 111, jass({.undenufe = true, .slalom = true}), 0, 0, 1,
     join(kSuitsSp, L{{"! Undenufe", 16}, {"! Slalom", 17}}), 110},
    {"ja112", gkJass, 112, nullptr, 0, 0, 1, {{"!Slalom Obenabe", 18}, {"!Slalom Undenufe", 19}}, 112},
    {"ja113", gkJass, 113, jass({.announcements = {{"!Dreiblatt", 20}, {"!Vierblatt", 50}}}), 0, 1, 1,
     {{"!Dreiblatt", 20}, {"!Vierblatt", 50}}, 113},
    {"ja114", gkJass, 114, nullptr, 0, 1, 1, {{"!Kein Weis mehr", 0}}, 114},
    {"ja115", gkJass, 115, nullptr, 0, 1, 0, {}, 115},
    {"ja47", gkJass, 47, nullptr, 0, 1, 0, {}, 47},
    // Hearts
    {"he116right", gkHearts, 116, [] { mod(gkHearts).questions.heartsPassDirection = [] { return 2; }; }, 0, 1, 1,
     {{B("f_hearts_rechts"), 116}}, 115, 1, -1, 1},
    {"he116left", gkHearts, 116, nullptr, 0, 1, 1, {{B("f_hearts_links"), 116}}, 114, 1, -1, 1},
    {"he116computer", gkHearts, 116, seatOnTurn(3), 0, 1, 1, {{B("f_hearts_links"), 116}}, 116, 3, -1, 1},
    {"he117first", gkHearts, 117, handOf(1, 13), 0, 1, 0, {}, 118},
    {"he117", gkHearts, 117, nullptr, 0, 1, 0, {}, 117},
    // War
    {"wa37", gkWar, 37, nullptr, 0, 0, 1, {{A("f_dialog_weiter"), 37}}, 37},
    {"wa124", gkWar, 124, seatOnTurn(2), 1, 1, 1, {{A("f_gofish_drawcard"), 124}}, 124, 2},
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
