// The info panel through seeded matches on the headless driver: whenever a
// seat is asked to decide, the turn markers the game's panel update left
// shown are the ones its rule names (mostly: the seat on turn, none once the
// deal is over). The panel service records what it would show.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamekinds.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "core/infopanel.h"
#include "core/tests/corefixture.h"
#include "games/doppelkopf/doppelkopf.h"
#include "games/doppelkopf/doppelkopfstate.h"
#include "games/schafkopf/schafkopf.h"
#include "games/schafkopf/schafkopfstate.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbstate.h"
#include "games/trickparty/trickpartystate.h"
#include "table/headlesstable.h"

namespace {

std::string seatText(int seat) { return seat >= 1 ? std::to_string(seat) : std::string(); }

bool over() { return cg.gs.stepState == 99 || cg.gs.phase == phGameOver; }
// Seats that are marked while the game runs.
std::string onTurnUnlessOver() { return seatText(over() ? 0 : cg.gs.akspieler); }
std::string onTurnInPlay() { return seatText(cg.gs.phase == phPlay ? cg.gs.akspieler : 0); }

struct PanelCase {
  const char* name;
  int kind;
  std::function<std::string()> expected;
};

std::string tolbMarked() {
  const int phase = tolbPhase();
  // Bidding and the widow: the seat on turn; in play the declarer, but not in a Ramsch.
  if (phase == 6 || phase == 7) return seatText(tolbAkspieler());
  const TTolbGame& g = tolbGame();
  if (phase == 4 && g.declarer >= 1 && g.declarer <= 3 && !g.ramsch && g.gameType != tgRamsch)
    return seatText(g.declarer);
  return {};
}

std::string mauMauMarked() { return seatText(cg.gs.phase == phPlay && cg.gs.stepState != 99 ? cg.gs.akspieler : 0); }

// Doppelkopf marks parties, not turns: every seat whose party seat 1 knows
// (or does not know yet) outside a solo; in a solo only the soloist's side.
std::string doppelkopfMarked() {
  const int type = doppelkopfRegion().gameType;
  const bool solo = type >= dgClubsSolo && type <= dgJackQueenSolo;
  std::string s;
  for (int seat = 1; seat <= 4; ++seat) {
    const int32_t known = doppelkopfBelief0(seat, 1);
    const bool marked = solo ? known == kPartyDeclarer
                             : known == kPartyUnknown || known == kPartyDeclarer || known == kPartyOther;
    if (marked) s += seatText(seat);
  }
  return s;
}

// Schafkopf: in play and doubling the Rufspiel parties seat 1 knows and the
// declarer of a game with its own picture; while bidding the seat competing
// for the top, the seat that wants to play and every seat not asked yet.
std::string schafkopfMarked() {
  const TSchafkopfRegion& r = schafkopfRegion();
  const bool bidding = cg.gs.phase == kSchafkopfBidding || cg.gs.phase == kSchafkopfDeclaring;
  const bool playing = cg.gs.phase == phPlay || cg.gs.phase == kSchafkopfDoubling;
  std::string s;
  for (int seat = 1; seat <= 4; ++seat) {
    bool marked;
    if (playing || (bidding && r.bidders >= 2 && seat == r.topSeat)) {
      const TSchafkopfGame& g = playing ? r.currentGame : r.topGame;
      const int32_t known = schafkopfBelief0(seat, 1);
      marked = (g.type == sgRufspiel && (known == kPartyDeclarer || known == kPartyOther)) ||
               (seat == r.topSeat && g.type != sgRufspiel && g.type != sgSolo && g.type != sgRamsch &&
                g.type != sgNone);
    } else {
      marked = (bidding && ((r.bidders == 1 && seat == r.firstBidder) || (r.bidders >= 2 && seat == r.secondBidder))) ||
               !r.seats[seat].hasSpoken || (cg.gs.phase == kSchafkopfDeclaring && seat == cg.gs.akspieler);
    }
    if (marked) s += seatText(seat);
  }
  return s;
}

const PanelCase kCases[] = {
    {"tolb", gkTolb, tolbMarked},
    {"hearts", gkHearts, onTurnUnlessOver},
    {"gofish", gkGoFish, onTurnUnlessOver},
    {"oldmaid", gkOldMaid, onTurnUnlessOver},
    {"war", gkWar, [] { return std::string(); }},  // both seats play at once
    {"schnapsen", gkSchnapsen, onTurnInPlay},
    {"jass", gkJass, onTurnInPlay},
    {"maumau", gkMauMau, mauMauMarked},
    {"canasta", gkCanasta, onTurnInPlay},
    {"romme", gkRomme, onTurnInPlay},
    {"blackjack", gkBlackjack, onTurnInPlay},
    {"doppelkopf", gkDoppelkopf, doppelkopfMarked},
    {"schafkopf", gkSchafkopf, schafkopfMarked},
};

class Panels : public ::testing::TestWithParam<PanelCase> {};

TEST_P(Panels, TheMarkerShownIsTheOneTheRuleNames) {
  const PanelCase& c = GetParam();
  resetCore();
  installBuiltGames();
  if (!gameModule(c.kind)) GTEST_SKIP() << c.name << " is not built";
  resetInfoPanelService();
  kt::HeadlessDriver driver;
  useInstantTable(driver);

  int checks = 0;
  std::string fault;
  kt::registerGameInvariant(runningKind(c.kind), "panel", [&]() -> std::string {
    if (!fault.empty() || cg.gs.decisionPending != kDecisionAwaited) return {};
    ++checks;
    const TInfoPanelView& v = infoPanelView();
    const std::string want = c.expected();
    if (v.shownSeats() != want)
      fault = "phase " + std::to_string(cg.gs.phase) + " seat on turn " + std::to_string(cg.gs.akspieler) +
              ": markers shown \"" + v.shownSeats() + "\", wanted \"" + want + "\"";
    return fault;
  });

  kt::DriverOptions o;
  o.kind = c.kind;
  for (uint64_t seed = 1; seed <= 3; ++seed) {
    o.seed = seed;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty()) << c.name << ": " << r.resultLine();
  }
  EXPECT_GT(checks, 20) << c.name;
  EXPECT_TRUE(infoPanelView().shown || c.kind == gkCanasta || c.kind == gkRomme) << c.name;
  kt::clearGameInvariants(runningKind(c.kind));
  resetInfoPanelService();
  resetCore();
}

INSTANTIATE_TEST_SUITE_P(Built, Panels, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PanelCase>& i) { return std::string(i.param.name); });

// Doppelkopf's entries carry the announcements: the Re party's word and each
// level it has reached, then the Kontra party's, at every decision.
std::string announcementMarks() {
  const TInfoPanelView& v = infoPanelView();
  std::string s;
  for (int n = 1; n <= kPanelEntries; ++n) {
    if (!v.entryShown[size_t(n)]) continue;
    switch (v.entryPicture[size_t(n)]) {
      case ppRe: s += "Re "; break;
      case ppKontra: s += "Ko "; break;
      case ppNo90: s += "90 "; break;
      case ppNo60: s += "60 "; break;
      case ppNo30: s += "30 "; break;
      case ppSchwarz: s += "0 "; break;
      default: s += "? "; break;
    }
  }
  return s;
}

std::string announcedLevels() {
  const char* words[] = {"", "", "90 ", "60 ", "30 ", "0 "};
  std::string s;
  for (bool kontra : {false, true}) {
    const int level = doppelkopfPartyLevel(kontra);
    if (level >= 1) s += kontra ? "Ko " : "Re ";
    for (int k = 2; k <= level; ++k) s += words[k];
  }
  return s;
}

TEST(DoppelkopfPanel, TheEntriesShowEachPartysAnnouncements) {
  resetCore();
  installBuiltGames();
  if (!gameModule(gkDoppelkopf)) GTEST_SKIP() << "doppelkopf is not built";
  resetInfoPanelService();
  kt::HeadlessDriver driver;
  useInstantTable(driver);

  int checks = 0, beyondTheWord = 0, both = 0;
  std::string fault;
  kt::registerGameInvariant(runningKind(gkDoppelkopf), "announcements", [&]() -> std::string {
    if (!fault.empty() || cg.gs.decisionPending != kDecisionAwaited) return {};
    ++checks;
    beyondTheWord += doppelkopfPartyLevel(false) >= 2 || doppelkopfPartyLevel(true) >= 2;
    both += doppelkopfPartyLevel(false) >= 1 && doppelkopfPartyLevel(true) >= 1;
    if (announcementMarks() != announcedLevels())
      fault = "phase " + std::to_string(cg.gs.phase) + ": entries \"" + announcementMarks() + "\", announced \"" +
              announcedLevels() + "\"";
    return fault;
  });
  kt::DriverOptions o;
  o.kind = gkDoppelkopf;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    o.seed = seed;
    const kt::GameReport r = driver.playMatch(o);
    ASSERT_TRUE(r.errors.empty()) << r.resultLine();
  }
  // The matches must reach the levels beyond Re and Kontra, and both parties announcing.
  EXPECT_GT(checks, 100);
  EXPECT_GT(beyondTheWord, 0);
  EXPECT_GT(both, 0);
  kt::clearGameInvariants(runningKind(gkDoppelkopf));
  resetInfoPanelService();
  resetCore();
}

// Both parties far up need more than the eight entries: each keeps its word
// and its highest level.
TEST(DoppelkopfPanel, PartiesThatDoNotFitShowTheirWordAndHighestLevel) {
  resetCore();
  resetInfoPanelService();
  TDoppelkopfSeat& game = doppelkopfRegion().seats[0];
  for (const auto& [re, kontra, shown] : {std::tuple{5, 3, "Re 90 60 30 0 Ko 90 60 "}, {5, 4, "Re 0 Ko 30 "},
                                          {0, 2, "Ko 90 "}, {0, 0, ""}}) {
    game.reLevel = re;
    game.kontraLevel = kontra;
    doppelkopfPanels();
    EXPECT_EQ(announcementMarks(), shown) << re << ":" << kontra;
  }
  resetInfoPanelService();
  resetCore();
}

// What of the deal's marks the table still shows, as one line.
std::string leftOf(int kind) {
  const TInfoPanelView& v = infoPanelView();
  std::string left;
  if (!v.shownSeats().empty()) left += " markers of " + v.shownSeats();
  for (int n = 1; n <= kPanelEntries; ++n)
    if (v.entryShown[size_t(n)]) left += " entry " + std::to_string(n);
  if (v.typeMarker != ppTurn) left += " game field " + std::to_string(v.typeMarker);
  for (int seat = 1; seat <= 4; ++seat)
    if (gameModule(kind)->seatBadges(seat).count > 0) left += " badges of " + std::to_string(seat);
  return left;
}

// The parties, announcements and declaration belong to the deal: once it is
// scored, the result and the score list show no seat marker, entry, game
// field or badge of it.
TEST(DealMarks, GoneOnceTheDealIsScored) {
  for (const int kind : {gkDoppelkopf, gkSchafkopf}) {
    resetCore();
    installBuiltGames();
    const TGameModule* m = gameModule(kind);
    if (!m) GTEST_SKIP() << kind << " is not built";
    resetInfoPanelService();
    kt::HeadlessDriver driver;
    useInstantTable(driver);
    int scored = 0;
    // The window's result box waits for the player: what it shows over is
    // the table as the result routine leaves it when the box opens.
    TShellHooks& sh = coreServices().shell;
    const auto showResult = sh.showResult;
    int results = 0;
    sh.showResult = [&](const std::string&, int, int) {
      ++results;
      if (const std::string left = leftOf(kind); !left.empty()) ADD_FAILURE() << kind << " under the result:" << left;
    };
    kt::registerGameInvariant(runningKind(kind), "deal marks", [&]() -> std::string {
      if (cg.gs.phase != phGameOver) return {};
      ++scored;
      return leftOf(kind);
    });
    kt::DriverOptions o;
    o.kind = kind;
    for (uint64_t seed = 1; seed <= 4; ++seed) {
      o.seed = seed;
      const kt::GameReport r = driver.playMatch(o);
      EXPECT_TRUE(r.errors.empty()) << kind << ": " << r.resultLine();
    }
    sh.showResult = showResult;
    EXPECT_GT(scored, 0) << kind;
    EXPECT_GT(results, 0) << kind;
    kt::clearGameInvariants(runningKind(kind));
  }
  resetInfoPanelService();
  resetCore();
}

TEST(KindPanels, AVariantRunsItsBaseGamesUpdate) {
  static int calls = 0;
  registerKindPanel(gkSchnapsen, [] { ++calls; });
  updateKindPanel(gkSechsundsechzig);
  updateKindPanel(gkSchnapsen);
  updateKindPanel(gkHearts);  // none registered here
  EXPECT_EQ(calls, 2);
  registerKindPanel(gkSchnapsen, nullptr);
}

}  // namespace
