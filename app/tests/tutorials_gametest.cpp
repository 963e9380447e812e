// Chapter I of every game's tutorial as a player meets it: headless through
// the engine, pressing "Weiter" whenever it waits and going back once (the
// table comes back from the snapshot the build made). Every scripted move
// must be one the game takes, no text may keep a placeholder, and at the end
// the table holds the same cards as the deal it began with. Tolb's tutorial
// has its own, longer test (it lays a card row that is no deal).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/tests/kindname.h"
#include "app/tutorial.h"
#include "app/tutorialheadless.h"
#include "core/central.h"
#include "core/chips.h"
#include "core/gamekinds.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "games/blackjack/bjoptions.h"
#include "games/gofish/gofish.h"
#include "games/jass/jass.h"
#include "games/oldmaid/oldmaid.h"
#include "games/poker/poker.h"
#include "games/poker/pokeroptions.h"
#include "games/schnapsen/schnapsen.h"
#include "platform/paths.h"
#include "testsupport/xsession.h"

namespace fs = std::filesystem;

namespace {

struct ScriptedGame {
  std::string name;
  int kind = 0;
};

// The games whose script is in the source tree (the list must not depend on
// the data folder a test run happens to see).
std::vector<ScriptedGame> scriptedGames() {
  std::vector<ScriptedGame> list;
  for (const TGameKindInfo& g : gameKinds())
    if (g.kind != gkTolb && fs::exists(fs::path(KT_SOURCE_DIR) / "data" / "help" / tutScriptName(g.kind)))
      list.push_back({std::string(g.internalName), g.kind});
  return list;
}

// Every card on the table, as suit and rank, in order (piles that only show
// copies of cards lying elsewhere are left out).
std::vector<int> tableCards() {
  std::vector<int> cards;
  const TGameModule* m = gameModule(cg.gameKind());
  for (int pile = 1; pile <= kPileCount; ++pile) {
    if (m && m->copyPile && m->copyPile(pile)) continue;
    const TSpieler& p = pileAt(pile);
    for (int i = 1; i <= p.count; ++i) {
      const TCard c = pileCardAt(p, i).code;
      cards.push_back(c.f * 100 + c.t);
    }
  }
  std::sort(cards.begin(), cards.end());
  return cards;
}

// Every chip owner's money (all zero outside the chip games).
std::vector<int32_t> money() {
  std::vector<int32_t> m;
  for (int owner = 1; owner <= kChipOwners; ++owner) m.push_back(chipTotal(owner));
  return m;
}

// A placeholder the expansion did not know ("%x") or a seat it could not name.
bool keepsPlaceholder(const std::string& text) {
  const size_t pct = text.find('%');
  return pct != std::string::npos && pct + 1 < text.size();
}

class ChapterOne : public ::testing::TestWithParam<ScriptedGame> {};

TEST_P(ChapterOne, PlaysToItsEndGoingBackOnce) {
  const ScriptedGame& g = GetParam();
  // A user folder of this run alone: another test run on the machine (another
  // build folder) may play the same chapter at the same time.
  const e2e::TempFolder scratch("kt-tutorials");
  const fs::path user = scratch.path() / ("tutorials_" + g.name);
  TTutorialHeadless h(g.kind, kt::dataDir() / "help", user);
  TTutorial& t = tutorial();
  ASSERT_TRUE(t.tutStart()) << (h.errors.empty() ? "" : h.errors.front());
  const std::vector<int> dealt = tableCards();
  const int chapterTwo = t.tutFindStep("II.") - 1;
  const int end = chapterTwo > 0 ? chapterTwo : t.tutStepCount;

  std::map<int, std::string> textAt;
  int lastText = -1, holds = 0, backFrom = -1, backTo = -1;
  // The money as each text first began: going back to it brings that back.
  std::map<int, std::vector<int32_t>> moneyAt;
  h.onStep = [&](int step, const tTutAbschnitt& s) {
    if (s.kind == tsText) lastText = step;
    if (s.kind == tsText && !moneyAt.count(step)) moneyAt[step] = money();
  };
  std::vector<std::string> problems;
  while (h.running() && t.tutCur < end) {
    if (!h.runUntilHeld()) {
      if (h.running()) problems.push_back("stuck at step " + std::to_string(t.tutCur));
      break;
    }
    ++holds;
    if (lastText >= 0) textAt[lastText] = h.panelText;
    if (keepsPlaceholder(h.panelText)) problems.push_back("step " + std::to_string(lastText) + ": " + h.panelText);
    const int target = t.backTarget();
    if (backTo < 0 && target >= 0 && textAt.count(target)) {
      // Once, as soon as there is a text to go back to: the table and the
      // text of that step come back, and the script plays on from there.
      backFrom = t.tutCur, backTo = target;
      h.pressBack();
      EXPECT_EQ(t.tutCur, target);
      EXPECT_EQ(h.panelText, textAt[target]);
      EXPECT_EQ(tableCards(), dealt) << "the restored table";
      EXPECT_EQ(money(), moneyAt[target]) << "the restored chips";
      continue;
    }
    h.pressNext();
  }
  for (const auto* list : {&h.errors, &h.logLines, &h.gameLog}) problems.insert(problems.end(), list->begin(), list->end());
  for (const std::string& m : h.messages)
    if (keepsPlaceholder(m)) problems.push_back("message: " + m);

  EXPECT_EQ(problems, std::vector<std::string>{});
  EXPECT_TRUE(!h.running() || t.tutCur >= end) << "ends at step " << t.tutCur;
  EXPECT_GE(backTo, 0) << "never went back";
  EXPECT_GT(backFrom, backTo);
  EXPECT_GE(holds, 3);
  // The cards of the stacked deal are all still there, none twice.
  EXPECT_EQ(tableCards(), dealt);
}

// In the chip games the money moves with the script: going back from the
// last text, after stakes or blinds are placed, brings back every owner's
// money as it was when that text began, and the script plays on to its end.
class ChipChapterOne : public ::testing::TestWithParam<int> {};

TEST_P(ChipChapterOne, GoingBackLateRestoresTheMoney) {
  const int kind = GetParam();
  const e2e::TempFolder scratch("kt-tutorials");
  const fs::path user = scratch.path() / ("chips_" + std::string(gameInternalName(kind)));
  TTutorialHeadless h(kind, kt::dataDir() / "help", user);
  TTutorial& t = tutorial();
  ASSERT_TRUE(t.tutStart());
  std::map<int, std::vector<int32_t>> moneyAt;
  h.onStep = [&](int step, const tTutAbschnitt& s) {
    if (s.kind == tsText && !moneyAt.count(step)) moneyAt[step] = money();
  };
  bool wentBack = false;
  while (h.running() && h.runUntilHeld()) {
    const int target = t.backTarget();
    // Held after the last text, when the stakes are down: go back once.
    const bool last = [&] {
      for (int i = t.tutCur + 1; i < t.tutStepCount; ++i)
        if (t.tutSteps[i].kind == tsText) return false;
      return true;
    }();
    if (!wentBack && last && target >= 0) {
      wentBack = true;
      ASSERT_TRUE(moneyAt.count(target));
      const std::vector<int32_t> want = moneyAt[target];
      ASSERT_NE(want[kChipPot - 1] + want[betBoxOwner(1) - 1] + want[betBoxOwner(2) - 1], 0)
          << "no stake is down at the text gone back to";
      ASSERT_TRUE(t.tutBack());
      EXPECT_EQ(money(), want);
      continue;
    }
    h.pressNext();
  }
  EXPECT_TRUE(wentBack);
  EXPECT_FALSE(h.running()) << "stops at step " << t.tutCur;
  for (const auto* list : {&h.errors, &h.logLines, &h.gameLog}) EXPECT_EQ(*list, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Tutorials, ChipChapterOne, ::testing::Values(gkPoker, gkBlackjack, gkSiebzehnUndVier),
                         kindName);

// The player's own rules for his games must not reach a tutorial: its script
// answers questions whose options those rules decide. Each case spoils the
// rules the script relies on, plays chapter I through, and checks that the
// player's choices are still his afterwards.
struct OwnRules {
  const char* name;
  int kind;
  std::function<void()> spoil;
  std::function<bool()> stillSpoilt;
};

class OwnRulesStayOut : public ::testing::TestWithParam<OwnRules> {};

TEST_P(OwnRulesStayOut, ChapterOnePlaysAsWritten) {
  const OwnRules& r = GetParam();
  const e2e::TempFolder scratch("kt-tutorials");
  const fs::path user = scratch.path() / (std::string("ownrules_") + r.name);
  TTutorialHeadless h(r.kind, kt::dataDir() / "help", user);
  r.spoil();
  TTutorial& t = tutorial();
  ASSERT_TRUE(t.tutStart());
  const int chapterTwo = t.tutFindStep("II.") - 1;
  const int end = chapterTwo > 0 ? chapterTwo : t.tutStepCount;
  while (h.running() && t.tutCur < end && h.runUntilHeld()) h.pressNext();
  std::vector<std::string> problems;
  for (const auto* list : {&h.errors, &h.logLines, &h.gameLog}) problems.insert(problems.end(), list->begin(), list->end());
  EXPECT_EQ(problems, std::vector<std::string>{});
  EXPECT_TRUE(!h.running() || t.tutCur >= end) << "stops at step " << t.tutCur;
  EXPECT_TRUE(r.stillSpoilt()) << "the player's own rules were changed";
}

const TSchnapsenOptionsPage kSchnapsenPage{};
const TJassOptionsPage kJassPage{};
const TGoFishOptionsPage kGoFishPage{};
const TOldMaidOptionsPage kOldMaidPage{};

INSTANTIATE_TEST_SUITE_P(
    Tutorials, OwnRulesStayOut,
    ::testing::Values(OwnRules{"sechsundsechzig", gkSechsundsechzig,
                               [] {
                                 // Without closing the exchange would be the first answer, not the second.
                                 TSchnapsenOptionsPage& p = schnapsenOptionsPage(true);
                                 p.closing = false;
                                 p.pointsText = "11 Punkte";
                               },
                               [] {
                                 TSchnapsenOptionsPage& p = schnapsenOptionsPage(true);
                                 const bool spoilt = !p.closing && p.pointsText == "11 Punkte";
                                 p = kSchnapsenPage;
                                 return spoilt;
                               }},
                      OwnRules{"jass", gkJass,
                               [] {
                                 // Without the trumpless kinds "Schieben" would not be the eighth answer.
                                 TJassOptionsPage& p = jassOptionsPage();
                                 p.obenabe = p.slalom = false;
                                 p.targetText = "500 Punkte";
                               },
                               [] {
                                 TJassOptionsPage& p = jassOptionsPage();
                                 const bool spoilt = !p.obenabe && !p.slalom && p.targetText == "500 Punkte";
                                 p = kJassPage;
                                 return spoilt;
                               }},
                      OwnRules{"gofish", gkGoFish,
                               [] {
                                 // Five cards each for six, books of two: no hand of the script would be dealt.
                                 TGoFishOptionsPage& p = gofishOptionsPage();
                                 p.players = 5;
                                 p.handSizeText = "5 Karten";
                                 p.pairs = true;
                               },
                               [] {
                                 TGoFishOptionsPage& p = gofishOptionsPage();
                                 const bool spoilt = p.players == 5 && p.handSizeText == "5 Karten" && p.pairs;
                                 p = kGoFishPage;
                                 return spoilt;
                               }},
                      OwnRules{"oldmaid", gkOldMaid,
                               [] {
                                 // A joker deck for two, drawing from a chosen seat: the stacked deal would not fit.
                                 TOldMaidOptionsPage& p = oldmaidOptionsPage();
                                 p.players = 1;
                                 p.oldMaidCard = 2;
                                 p.drawFrom = 2;
                               },
                               [] {
                                 TOldMaidOptionsPage& p = oldmaidOptionsPage();
                                 const bool spoilt = p.players == 1 && p.oldMaidCard == 2 && p.drawFrom == 2;
                                 p = kOldMaidPage;
                                 return spoilt;
                               }},
                      OwnRules{"poker", gkPoker,
                               [] {
                                 // Six players in dollars: the stacked deal would reach other seats.
                                 // The English action words are his to keep.
                                 pokerStandInPage().tops[poePlayers] = 5;
                                 pokerStandInPage().tops[poeCurrency] = 3;
                                 pokerStandInPage().checks[poeEnglishTerms] = true;
                               },
                               [] {
                                 TPokerStandInPage& p = pokerStandInPage();
                                 const bool spoilt = p.tops[poePlayers] == 5 && p.tops[poeCurrency] == 3 &&
                                                     pokerState().table.germanTerms == 0;
                                 p = TPokerStandInPage{};
                                 return spoilt;
                               }},
                      OwnRules{"blackjack", gkBlackjack,
                               [] {
                                 // Three players with other stakes: the deal would reach other seats.
                                 auto& p = dynamic_cast<TBlackjackStandInPage&>(blackjackOptionsPage(false));
                                 p.players = 2;
                                 p.tops[boeMinStake] = 5;
                               },
                               [] {
                                 auto& p = dynamic_cast<TBlackjackStandInPage&>(blackjackOptionsPage(false));
                                 const bool spoilt = p.players == 2 && p.tops[boeMinStake] == 5;
                                 p = TBlackjackStandInPage(false);
                                 return spoilt;
                               }},
                      OwnRules{"siebzehnundvier", gkSiebzehnUndVier,
                               [] {
                                 auto& p = dynamic_cast<TBlackjackStandInPage&>(blackjackOptionsPage(true));
                                 p.players = 4;
                                 p.tops[boeDecks] = 1;
                               },
                               [] {
                                 auto& p = dynamic_cast<TBlackjackStandInPage&>(blackjackOptionsPage(true));
                                 const bool spoilt = p.players == 4 && p.tops[boeDecks] == 1;
                                 p = TBlackjackStandInPage(true);
                                 return spoilt;
                               }}),
    [](const ::testing::TestParamInfo<OwnRules>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Tutorials, ChapterOne, ::testing::ValuesIn(scriptedGames()),
                         [](const ::testing::TestParamInfo<ScriptedGame>& info) {
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return std::isdigit(static_cast<unsigned char>(n[0])) ? "g" + n : n;
                         });

}  // namespace
