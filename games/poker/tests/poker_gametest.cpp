// Whole poker matches on the headless driver at every betting limit and
// table size, every hand checked against the scorer written from the rules;
// the money invariants of the module are checked by the driver after every
// frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>


#include "app/builtgames.h"
#include "core/chips.h"
#include "core/coreservices.h"
#include "core/gamekinds.h"
#include "core/headless.h"
#include "core/infopanel.h"
#include "core/tests/corefixture.h"
#include "games/poker/poker.h"
#include "games/poker/pokereval.h"
#include "games/poker/pokeroptions.h"
#include "games/poker/tests/pokerscorer.h"
#include "platform/text.h"
#include "table/headlesstable.h"
#include "testsupport/chipreload.h"

namespace {

class PokerGame : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    installBuiltGames();
  }
  void TearDown() override {
    pokerStandInPage() = TPokerStandInPage();
    resetCore();
  }
};

struct MatchCase {
  const char* name;
  int variant;  // option entry: 1 split limit, 2 pot limit, 3 no limit
  int players;
  int skills[5];
  int seeds;
};

TEST_F(PokerGame, WholeMatchesAgreeWithTheRules) {
  const MatchCase cases[] = {
      {"no limit, six seats", 3, 6, {2, 2, 2, 2, 2}, 12},
      {"pot limit, six seats, mixed", 2, 6, {1, 3, 2, 1, 3}, 12},
      {"split limit, six seats", 1, 6, {3, 3, 3, 3, 3}, 8},
      {"no limit, heads-up", 3, 2, {1, 1, 1, 1, 1}, 20},
      {"pot limit, three seats", 2, 3, {3, 2, 1, 2, 2}, 15},
      {"split limit, four seats", 1, 4, {2, 1, 3, 2, 2}, 10},
      {"no limit, five seats", 3, 5, {3, 1, 2, 3, 1}, 10},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    pokerStandInPage().tops[poeVariant] = c.variant;
    kt::HeadlessDriver driver;
    useInstantTable(driver);
    pokertest::MatchWatcher watch;
    kt::DriverOptions o;
    o.kind = gkPoker;
    o.players = c.players;
    for (int s = 2; s <= 6; ++s) o.skills[s] = c.skills[s - 2];
    for (int seed = 1; seed <= c.seeds; ++seed) {
      o.seed = uint64_t(seed);
      const kt::GameReport r = driver.playMatch(o);
      ASSERT_TRUE(r.ended && r.errors.empty()) << r.resultLine();
    }
    EXPECT_TRUE(watch.faults.empty()) << watch.faults.front();
    EXPECT_GT(watch.showdowns, 0);
    std::printf("%s: %d hands, %d showdowns\n", c.name, watch.hands, watch.showdowns);
  }
}

// Saved mid-match and loaded into a program that has just started, the
// table keeps every chip where it was, and the money and the seats' starting
// chips keep adding up as the match plays on.
TEST_F(PokerGame, MatchesPlayOnFromGamesLoadedAfresh) {
  pokerStandInPage().tops[poeVariant] = 3;
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  kt::DriverOptions o;
  o.kind = gkPoker;
  o.players = 4;
  playMatchesLoadedAfresh(driver, o, "kt_pokerreload_");
}

// The poker panel's labels: whenever a seat is asked, they show the pot and
// the stake to match as the betting ledger has them.
TEST_F(PokerGame, PanelShowsThePotAndTheStake) {
  resetInfoPanelService();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  int checks = 0;
  std::set<std::string> pots, stakes;
  std::string fault;
  kt::registerGameInvariant(runningKind(gkPoker), "pokerpanel", [&]() -> std::string {
    if (!fault.empty() || cg.gs.decisionPending != kDecisionAwaited) return {};
    ++checks;
    const TPokerState& p = pokerState();
    const TInfoPanelView& v = infoPanelView();
    const std::string pot = "Pot: " + moneyText(p.bet.pot), stake = "Einsatz: " + moneyText(p.bet.poteinsatz);
    if (v.pokerLabel[1] != pot || v.pokerLabel[2] != stake)
      fault = "labels \"" + v.pokerLabel[1] + "\" / \"" + v.pokerLabel[2] + "\", ledger \"" + pot + "\" / \"" +
              stake + "\"";
    pots.insert(v.pokerLabel[1]);
    stakes.insert(v.pokerLabel[2]);
    return fault;
  });
  kt::DriverOptions o;
  o.kind = gkPoker;
  o.players = 4;
  for (uint64_t seed = 1; seed <= 2; ++seed) {
    o.seed = seed;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty()) << r.resultLine();
  }
  kt::clearGameInvariants(runningKind(gkPoker));
  resetInfoPanelService();
  EXPECT_GT(checks, 20);
  // The labels moved with the betting, not just once.
  EXPECT_GT(pots.size(), 3u);
  EXPECT_GT(stakes.size(), 2u);
}

// What a seat's status label must read, worked out from the seat's record
// and the words of the table: the last action, its amount after a raise or a
// bet, the hand's name once it is shown.
std::string expectedSeatLabel(int s, bool german, int abbreviations, int inHand, int32_t bigBlind) {
  const TBettingSeat& r = pokerState().seat(s);
  if (inHand == 1 && r.status == 1) return "Gewinnt";
  const auto w = [german](const char* de, const char* en) { return german ? kt::cp(de) : std::string(en); };
  switch (r.lastAction) {
    case paCalled: return w("Geht mit", "Called");
    case paAllIn: return w("Alles gesetzt", "All-In");
    case paChecked: return w("Weiter", "Checked");
    case paRaised: return w("Erhöht um ", "Raised ") + (r.setsum != 0 ? moneyText(r.lastAmount) : "");
    case paBet: return w("Setzt ", "Bet ") + (r.setsum != 0 ? moneyText(r.lastAmount) : "");
    case paFolded:
      return r.bubbleText.str().empty() || r.bubbleText.str() == "leer" ? "" : w("Passt", "Folded");
    case paHandOver: {
      if (chipTotal(s) < bigBlind && !r.wins) return "Ausgeschieden";
      if (s != 1 && !(r.status == 1 && inHand >= 2)) return "";
      THand64 cards;
      pokerHandCards(s, cards);
      pokerEvalResult e;
      pokerEvaluate(cards, true, e);
      return pokerHandName(e, german, abbreviations);
    }
    default: return "";
  }
}

// The seats' status labels on the info panel: whenever the panel is
// refreshed, each seat in the match shows what its record says at that
// moment, and the label is visible exactly when it has a text.
TEST_F(PokerGame, SeatLabelsFollowTheBetting) {
  struct LabelCase {
    const char* name;
    bool english;
    int players;
    int variant;
    uint64_t seeds;
  };
  const LabelCase cases[] = {
      {"German terms, four seats, no limit", false, 4, 3, 2},
      {"English terms, six seats, split limit", true, 6, 1, 1},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.name);
    resetInfoPanelService();
    pokerStandInPage().setChecked(poeEnglishTerms, c.english);
    pokerStandInPage().tops[poeVariant] = c.variant;
    kt::HeadlessDriver driver;
    useInstantTable(driver);
    int checks = 0, handNames = 0, refreshes = 0;
    std::set<std::string> seen;
    std::vector<std::string> faults;
    // The program's texts are German, whatever words the table uses.
    coreServices().shell.fragment = [](std::string_view key) {
      return key == "f_ausgeschieden" ? std::string("Ausgeschieden") : std::string();
    };
    const auto record = infoPanel().seatLabel;
    infoPanel().seatLabel = [&](int s, const std::string& text, bool visible) {
      record(s, text, visible);
      const TPokerState& p = pokerState();
      const TBettingSeat& r = p.seat(s);
      if (s == 1) ++refreshes;
      const std::string want =
          expectedSeatLabel(s, p.table.germanTerms != 0, p.table.abbreviations, pokerInHandCount(), p.bet.bigBlind);
      ++checks;
      if (r.lastAction == paHandOver && !want.empty()) ++handNames;
      seen.insert(want);
      if (text != want || visible != !want.empty() || r.label.str() != want)
        faults.push_back("seat " + std::to_string(s) + " action " + std::to_string(r.lastAction) + ": phase " + std::to_string(cg.gs.phase) + " step " + std::to_string(cg.gs.stepState) + " label \"" +
                         text + "\" (shown " + std::to_string(visible) + "), wanted \"" + want + "\"");
    };
    kt::DriverOptions o;
    o.kind = gkPoker;
    o.players = c.players;
    for (uint64_t seed = 1; seed <= c.seeds; ++seed) {
      o.seed = seed;
      const kt::GameReport r = driver.playMatch(o);
      ASSERT_TRUE(r.errors.empty()) << r.resultLine();
    }
    ASSERT_TRUE(faults.empty()) << faults.size() << " faults, first: " << faults.front();
    EXPECT_GT(refreshes, 100);
    EXPECT_GT(checks, 4 * refreshes / 2);
    EXPECT_GT(handNames, 5) << "hands named at the showdown";
    // Every kind of action came up, not just calls.
    EXPECT_GT(seen.size(), 10u);
  }
  resetInfoPanelService();
}

// The seat on turn carries the turn marker of the info panel. Whoever shows
// it, the marker of a seat that has had its turn goes when the next seat is
// asked, and once the hands are laid down none is left standing. (A pot won
// uncontested lays no hands down; the game's end clears the markers then.)
TEST_F(PokerGame, TheTurnMarkerLeavesWithTheTurnAndAtTheShowdown) {
  resetInfoPanelService();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  int asked = 0, showdowns = 0;
  std::string fault;
  kt::registerGameInvariant(runningKind(gkPoker), "turnmarker", [&]() -> std::string {
    if (!fault.empty() || cg.gs.phase != 4) return {};
    const std::string shown = infoPanelView().shownSeats();
    if (cg.gs.decisionPending == kDecisionAwaited) {
      const std::string onTurn = std::to_string(cg.gs.akspieler);
      if (!shown.empty() && shown != onTurn) fault = "seat " + onTurn + " asked, markers shown at " + shown;
      // The marker comes up at the seat asked, as a panel would show it.
      infoPanel().seatMarker(cg.gs.akspieler, ppTurn, true);
      ++asked;
    } else if (cg.gs.subPhase == 8 && cg.gs.stepState >= 9 && cg.gs.stepState <= 13 && pokerInHandCount() >= 2) {
      if (!shown.empty()) fault = "showdown step " + std::to_string(cg.gs.stepState) + ", markers shown at " + shown;
      ++showdowns;
    }
    return fault;
  });
  kt::DriverOptions o;
  o.kind = gkPoker;
  for (int players : {3, 6}) {
    o.players = players;
    o.seed = uint64_t(players);
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty()) << r.resultLine();
  }
  kt::clearGameInvariants(runningKind(gkPoker));
  resetInfoPanelService();
  EXPECT_TRUE(fault.empty()) << fault;
  EXPECT_GT(asked, 50);
  EXPECT_GT(showdowns, 5);
}

}  // namespace
