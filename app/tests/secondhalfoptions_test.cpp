// The options dialogs of Schnapsen, Sechsundsechzig, Blackjack, "17 und 4",
// Jass, Hearts, Go Fish, Old Maid, War and Gin Rummy: the element numbers the
// option readers address, the lists they read, and that a change in a dialog
// reaches the game at a new match while "Standardregeln" brings the standard back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/builtgames.h"
#include "app/dialogbuild.h"
#include "app/dialogdefaults.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/secondhalfoptions.h"
#include "core/cardhooks.h"
#include "core/central.h"
#include "core/tests/corefixture.h"
#include "framework/dialogcalls.h"
#include "games/blackjack/blackjack.h"
#include "games/blackjack/bjoptions.h"
#include "games/gofish/gofish.h"
#include "games/hearts/hearts.h"
#include "games/jass/jass.h"
#include "games/oldmaid/oldmaid.h"
#include "games/romme/romme.h"
#include "games/schnapsen/schnapsen.h"
#include "games/war/war.h"
#include "platform/text.h"

namespace {

namespace fs = std::filesystem;
using kt::cp;

// The texts come from the source tree through KT_SOURCE_DIR, so the suite does not depend on the
// directory it is started from.
const fs::path kTexts = fs::path(KT_SOURCE_DIR) / "data" / "local";

// The dialogs are built once and shared by the whole suite, while the core is reset around each
// test. A box or list entry changed by one test therefore still stands in the next, so each test
// first sets or restores the controls its checks depend on.
class SecondHalfOptions : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The lists are filled in the currency of the running game: none.
    resetCore();
    ui = std::make_unique<TFXLDialogCalls>();
    // The build fills the global dialog and element ids that the tests and the option readers use,
    // so it has to come before anything that addresses a dialog by id.
    buildDialogsWithoutWindow(*ui, kTexts);
    applyDialogDefaults(*ui);
    // Only names ending in the eight characters "_def.dco" are kept. The size check comes first
    // because size() is unsigned: for a shorter name, size() - 8 would wrap round and substr would
    // throw. For a name of 12 characters the comparison starts at position 4.
    for (const TDefaultStateFile& f : defaultStateFiles(*ui))
      if (f.name.size() > 8 && f.name.substr(f.name.size() - 8) == "_def.dco") standard.push_back(f);
  }
  // The ids are globals and outlive the dialogs, so they are cleared along with them; otherwise a
  // later suite in the same program would find numbers of dialogs that are gone.
  static void TearDownTestSuite() {
    ui.reset();
    standard.clear();
    clearDialogIds();
  }
  void SetUp() override {
    resetCore();
    installBuiltGames();
    // Blackjack reads its options through this bound pointer during newGame. It does not own the
    // dialogs.
    bindBlackjackPages(ui.get());
  }
  // The binding is dropped after each test, so no pointer to the dialogs is left when
  // TearDownTestSuite destroys them.
  void TearDown() override {
    bindBlackjackPages(nullptr);
    resetCore();
  }
  // Captions are held in Windows-1252, where "€" is a single byte. They are converted to UTF-8 so
  // that they compare equal to the literals in this source.
  static std::string caption(int32_t d, int32_t e) { return kt::cp1252ToUtf8(ui->readCaption(d, e)); }
  // Entries count from 1: the first is 1 and the last is entries(d, e).
  static std::string item(int32_t d, int32_t e, int i) { return kt::cp1252ToUtf8(ui->getItem(d, e, i)); }
  static int entries(int32_t d, int32_t e) { return ui->element(d, e).Stringscount; }
  // What "Standardregeln" does: the dialog reloads its standard-rules file.
  static void standardRules(int kind) {
    // The file is found by its dialog number, not by its name. An ASSERT in this helper leaves
    // only the helper; the calling test is marked failed but runs on.
    const int32_t d = optionsDlgIds[kind];
    for (const TDefaultStateFile& f : standard)
      if (f.dialog == d) {
        ASSERT_EQ(ui->dialogs.files.readStateText(d, f.text, 2), "") << f.name;
        return;
      }
    // A game without a standard-rules file fails here. Returning quietly would leave the changed
    // options in place and let the later checks compare against the wrong state.
    FAIL() << "no standard rules for dialog " << d;
  }
  // The page is read before the match starts, because the new match is what takes the options
  // over. As in standardRules, a failed ASSERT ends only this helper.
  static void startMatch(int kind) {
    readSecondHalfOptionPage(*ui, kind);
    ASSERT_TRUE(cg.newGame(kind, 0, false)) << kind;
  }

  static std::unique_ptr<TFXLDialogCalls> ui;
  // Filled once after the build and only read afterwards; each entry carries its dialog number and
  // the text to load.
  static std::vector<TDefaultStateFile> standard;
};
std::unique_ptr<TFXLDialogCalls> SecondHalfOptions::ui;
std::vector<TDefaultStateFile> SecondHalfOptions::standard;

// Each row pairs the address of a global id with the number it must hold. The numbers are places
// within the dialog, so a change to the build that moves a control shows up here as a mismatch for
// that control.
TEST_F(SecondHalfOptions, ElementNumbersTheReadersAddress) {
  struct Row {
    int game;
    std::vector<std::pair<const int32_t*, int>> ids;
  };
  const Row rows[] = {
      {gkSchnapsen, {{&schnapsenOptTarget, 5}, {&schnapsenOptPointsPerBummerl, 10}, {&schnapsenOptCloseTalon, 14},
                     {&schnapsenOptTrumpSwap, 15}, {&stdRulesButtonIds[gkSchnapsen], 3}}},
      {gkSechsundsechzig, {{&sechsundsechzigOptTarget, 5}, {&sechsundsechzigOptPointsPerBummerl, 10},
                           {&sechsundsechzigOptCloseTalon, 14}, {&sechsundsechzigOptTrumpSwap, 15}}},
      {gkBlackjack, {{&blackjackOptDecks, 5}, {&blackjackOptStartMoney, 10}, {&blackjackOptCurrency, 15},
                     {&blackjackOptMinBet, 20}, {&blackjackOptMaxBet, 25}, {&blackjackOptSecondCard, 30},
                     {&blackjackOptSoft17, 34}, {&blackjackOptShuffle, 35}, {&blackjackOptDouble, 36},
                     {&blackjackOptRounds, 38}}},
      {gkSiebzehnUndVier, {{&siebzehnOptDecks, 5}, {&siebzehnOptStartMoney, 10}, {&siebzehnOptCurrency, 15},
                           {&siebzehnOptMinBet, 20}, {&siebzehnOptMaxBet, 25}, {&siebzehnOptDealerChange, 30},
                           {&siebzehnOptTwoAces, 34}, {&siebzehnOptShuffle, 35}, {&siebzehnOptRounds, 37}}},
      {gkJass, {{&jassOptRounds, 5}, {&jassOptTarget, 10}, {&jassOptWeis, 15}, {&jassOptStoeck, 16},
                {&jassOptOrder, 18}, {&jassOptObenabe, 23}, {&jassOptUndenufe, 24}, {&jassOptSlalom, 25}}},
      {gkHearts, {{&heartsOptRounds, 5}, {&heartsOptTarget, 10}, {&heartsOptShootSun, 14}}},
      {gkGoFish, {{&gofishOptRounds, 5}, {&gofishOptTarget, 10}, {&gofishOptHandSize, 15}, {&gofishOptPairs, 19},
                  {&gofishOptPool, 20}, {&gofishOptEmptyHand, 22}}},
      {gkOldMaid, {{&oldmaidOptRounds, 5}, {&oldmaidOptTarget, 10}, {&oldmaidOptSuitPairs, 14},
                   {&oldmaidOptMaidCard, 16}, {&oldmaidOptDrawFrom, 21}}},
      {gkWar, {{&warOptRounds, 5}, {&warOptTarget, 10}, {&warOptJokerWar, 14}}},
      {gkGinRummy, {{&ginOptRounds, 5}, {&ginOptTarget, 10}, {&ginOptSortBy, 15}, {&ginOptOklahoma, 19},
                    {&ginOptLayOffKnock, 20}, {&ginOptLayOffGin, 21}}},
  };
  for (const Row& row : rows) {
    const int32_t d = optionsDlgIds[row.game];
    ASSERT_GT(d, 0) << row.game;
    // Asked of every game here, although only the Schnapsen row lists the button itself.
    EXPECT_EQ(stdRulesButtonIds[row.game], 3) << row.game;
    EXPECT_EQ(caption(d, 2), "Spiel Starten") << row.game;
    for (auto [id, number] : row.ids) EXPECT_EQ(*id, number) << "game " << row.game << " element " << number;
    // The layout routine finds the rounds and points lists.
    const bool family = row.game >= gkHearts && row.game <= gkOldMaid;
    // The family is chosen by the numeric range of the game kinds, so renumbering them changes
    // which games are checked. In these dialogs the check boxes 4 and 9 stand directly before the
    // lists 5 and 10, which is why a test may reach the box of the rounds list as its id minus
    // one.
    if (family) {
      EXPECT_EQ(getRundenElem(row.game), 5) << row.game;
      EXPECT_EQ(getPunkteElem(row.game), 10) << row.game;
      EXPECT_EQ(ui->element(d, 4).kind, ekCheckBox) << row.game;
      EXPECT_EQ(ui->element(d, 9).kind, ekCheckBox) << row.game;
    }
  }
  // For the two Schnapsen games the "rounds" list is the Bummerl target and the "points" list is
  // the points per Bummerl.
  EXPECT_EQ(getRundenElem(gkSchnapsen), schnapsenOptTarget);
  EXPECT_EQ(getPunkteElem(gkSechsundsechzig), sechsundsechzigOptPointsPerBummerl);
  EXPECT_EQ(getRundenElem(gkBlackjack), blackjackOptRounds);
  // 0 means that the dialog has no points list.
  EXPECT_EQ(getPunkteElem(gkBlackjack), 0);
  EXPECT_EQ(getRundenElem(gkSiebzehnUndVier), siebzehnOptRounds);
  EXPECT_EQ(getRundenElem(gkJass), jassOptRounds);
  EXPECT_EQ(getPunkteElem(gkJass), jassOptTarget);
  // The dialogs follow each other in this order.
  const int order[] = {gkSchnapsen, gkBlackjack, gkSiebzehnUndVier, gkSechsundsechzig, gkJass,
                       gkHearts,    gkGoFish,    gkOldMaid,         gkWar,             gkGinRummy};
  // Starts at 1 because each dialog is compared with the one before it: Blackjack must be
  // Schnapsen's number plus 1, Gin Rummy that number plus 9. The bound 10 is the length of the
  // list above and has to grow with it.
  for (int i = 1; i < 10; ++i) EXPECT_EQ(optionsDlgIds[order[i]], optionsDlgIds[order[i - 1]] + 1) << i;
}

// The equal layout matters beyond looks: Sechsundsechzig's dialog is read with Schnapsen's element
// ids, so an element added to only one of the two would make the reader address the wrong control.
TEST_F(SecondHalfOptions, SchnapsenAndSechsundsechzigDifferOnlyInTheExchangeCard) {
  const int32_t a = optionsDlgIds[gkSchnapsen], b = optionsDlgIds[gkSechsundsechzig];
  // Must hold before the loop, which uses the same element number in both dialogs.
  ASSERT_EQ(ui->dialog(a).elementCount, ui->dialog(b).elementCount);
  // Element 1 is left out. Element 15, the exchange box, must match in kind only; its two captions
  // are compared one by one below.
  for (int e = 2; e <= ui->dialog(a).elementCount; ++e) {
    EXPECT_EQ(ui->element(a, e).kind, ui->element(b, e).kind) << e;
    if (e != 15) {
      EXPECT_EQ(caption(a, e), caption(b, e)) << e;
    }
  }
  // The comparison is exact, so the two spaces at the end belong to the caption.
  EXPECT_EQ(caption(a, 15), "Tauschen der Atout-Karte (Trumpfkarte) mit Atout-Bube erlaubt  ");
  EXPECT_EQ(caption(b, 15), "Tauschen der Atout-Karte (Trumpfkarte) mit Atout-Neun erlaubt  ");
}

// Count, first and last entry together pin down a list's range; what lies between is checked only
// for a few lists.
TEST_F(SecondHalfOptions, ListsOfferTheirEntries) {
  struct Row {
    int game;
    const int32_t* list;
    int count;
    const char* first;
    const char* last;
  };
  const Row rows[] = {
      {gkSchnapsen, &schnapsenOptTarget, 16, "1 Bummerl", "Keine Grenze"},
      {gkSchnapsen, &schnapsenOptPointsPerBummerl, 2, "7 Punkte", "11 Punkte"},
      {gkBlackjack, &blackjackOptStartMoney, 4, "2500 €", "20000 €"},  // 100 .. 800 units as the table pays them
      {gkSiebzehnUndVier, &siebzehnOptStartMoney, 4, "2500 €", "20000 €"},
      {gkBlackjack, &blackjackOptMinBet, 6, "0 €", "250 €"},
      {gkBlackjack, &blackjackOptMaxBet, 6, "250 €", "Unbegrenzt"},
      {gkSiebzehnUndVier, &siebzehnOptMinBet, 5, "25 €", "250 €"},
      {gkSiebzehnUndVier, &siebzehnOptMaxBet, 5, "250 €", "1250 €"},
      {gkSiebzehnUndVier, &siebzehnOptDecks, 3, "1 Satz (32 Karten)", "3 Sätze (96 Karten)"},
      {gkBlackjack, &blackjackOptRounds, 16, "1 Runde", "Keine Grenze"},
      {gkJass, &jassOptRounds, 16, "1 Runde", "Keine Grenze"},
      {gkJass, &jassOptTarget, 9, "500 Punkte", "Keine Grenze"},
      {gkHearts, &heartsOptTarget, 15, "80 Punkte", "Keine Grenze"},
      {gkGoFish, &gofishOptHandSize, 5, "5 Karten", "9 Karten"},
      {gkGoFish, &gofishOptEmptyHand, 4, "Nicht nachziehen", "Spiel ist beendet"},
      {gkOldMaid, &oldmaidOptMaidCard, 2, "Pik Dame", "Joker"},
      {gkWar, &warOptTarget, 10, "10 Punkte", "Keine Grenze"},
      {gkGinRummy, &ginOptTarget, 11, "20 Punkte", "Keine Grenze"},
  };
  for (const Row& r : rows) {
    const int32_t d = optionsDlgIds[r.game];
    // An ASSERT, because the last entry is then fetched by this count.
    ASSERT_EQ(entries(d, *r.list), r.count) << r.game << " " << *r.list;
    EXPECT_EQ(item(d, *r.list, 1), r.first) << r.game << " " << *r.list;
    EXPECT_EQ(item(d, *r.list, r.count), r.last) << r.game << " " << *r.list;
  }
  // In Jass's list of 16 the last entry is "Keine Grenze", so entry 15 is the highest number of
  // rounds that can be chosen.
  EXPECT_EQ(item(optionsDlgIds[gkJass], jassOptRounds, 15), "200 Runden");
  EXPECT_EQ(item(optionsDlgIds[gkHearts], heartsOptRounds, 15), "100 Runden");
  // The suit words became the font's suit glyphs.
  const std::string pairs = ui->readCaption(optionsDlgIds[gkOldMaid], oldmaidOptSuitPairs);
  // The caption is checked as raw bytes, without the UTF-8 conversion. The placeholder word must
  // be gone, and the glyph bytes 20 and 21 must stand joined by a plus sign.
  EXPECT_EQ(pairs.find("s_kreuz"), std::string::npos);
  EXPECT_NE(pairs.find(std::string{char(20), '+', char(21)}), std::string::npos) << pairs;
}

TEST_F(SecondHalfOptions, WarsMatchEndFrameLiesBeyondTheLayoutOnTheRulesPage) {
  const int32_t d = optionsDlgIds[gkWar];
  // The frame is addressed as the element directly before its first box, so the two must stay
  // neighbours in the build.
  const int32_t frame = warOptWin3 - 1;
  EXPECT_GT(frame, tabRulesIds[gkWar]);
  EXPECT_EQ(ui->element(d, frame).kind, ekFrame);
  EXPECT_EQ(caption(d, frame), "Spielgewinn bei");
  // The owners form a chain: each box belongs to this frame, and the frame belongs to the tab
  // frame, with value 2 as its page.
  EXPECT_EQ(ui->element(d, frame).value, 2);
  EXPECT_EQ(ui->element(d, frame).owner, tabFrameIds[gkWar]);
  const int32_t boxes[] = {warOptWin3, warOptWin6, warOptWin9, warOptWinAll};
  // The four boxes follow the frame without a gap, in the order 3, 6, 9, all.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(boxes[i], frame + 1 + i);
    EXPECT_EQ(ui->element(d, boxes[i]).owner, frame) << i;
  }
  // The last box is also the dialog's last element, so nothing may be added behind it without
  // changing this test.
  EXPECT_EQ(ui->dialog(d).elementCount, warOptWinAll);
}

// A change in each dialog reaches the game at a new match; "Standardregeln"
// brings the standard rules of the rules page back and leaves the general
// page (match length, players) as chosen.
TEST_F(SecondHalfOptions, AChangedOptionReachesTheGameAndStandardRulesRestoreIt) {
  // One option's round trip: change sets it in dialog d, and read fetches the value from the
  // running game's state once the match has started.
  struct Case {
    int kind;
    std::function<void(int32_t d)> change;
    std::function<int()> read;
    int changed, standard;  // standard: -2 when the general page keeps the change
  };
  // -1 could not serve as this mark, because it is a real standard value: the dealer change of "17
  // und 4" has it.
  constexpr int kKept = -2;
  // The expected numbers are the game's values, not the places in the lists. Entry 7 of the Hearts
  // target list gives 200 points, entry 6 of Old Maid's rounds gives 10, and entry 3 of the dealer
  // change gives 5.
  const Case cases[] = {
      {gkSchnapsen, [](int32_t d) { ui->setTopIndex(d, schnapsenOptTarget, 3); },
       [] { return int(schnapsenRegion().bummerlLimit); }, 3, kKept},
      {gkSchnapsen, [](int32_t d) { ui->setChecked(d, schnapsenOptCloseTalon, false); },
       [] { return int(schnapsenRegion().closingAllowed); }, 0, 1},
      // Sechsundsechzig is read with the Schnapsen ids from its own dialog.
      {gkSechsundsechzig, [](int32_t d) { ui->setTopIndex(d, schnapsenOptPointsPerBummerl, 2); },
       [] { return int(schnapsenRegion().pointsPerBummerl); }, 11, kKept},
      {gkSechsundsechzig, [](int32_t d) { ui->setChecked(d, schnapsenOptTrumpSwap, false); },
       [] { return int(schnapsenRegion().exchangeAllowed); }, 0, 1},
      {gkBlackjack, [](int32_t d) { ui->setTopIndex(d, blackjackOptDecks, 3); },
       [] { return int(bjState().deckCount); }, 3, 2},
      {gkBlackjack, [](int32_t d) { ui->setChecked(d, blackjackOptDouble, false); },
       [] { return int(bjState().doubleAllowed); }, 0, 1},
      {gkBlackjack, [](int32_t d) { ui->setTopIndex(d, blackjackOptRounds, 1); },
       [] { return int(bjState().roundsLimit); }, 1, kKept},
      {gkSiebzehnUndVier, [](int32_t d) { ui->setTopIndex(d, siebzehnOptDealerChange, 3); },
       [] { return int(bjState().dealerChange); }, 5, -1},
      {gkSiebzehnUndVier, [](int32_t d) { ui->setTopIndex(d, siebzehnOptRounds, 2); },
       [] { return int(bjState().roundsLimit); }, 2, kKept},
      {gkJass, [](int32_t d) { ui->setTopIndex(d, jassOptTarget, 1); },
       [] { return int(jassRegion().targetPoints); }, 500, kKept},
      {gkJass, [](int32_t d) { ui->setChecked(d, jassOptSlalom, false); },
       [] { return int(jassRegion().slalomAllowed); }, 0, 1},
      {gkJass, [](int32_t d) { ui->setTopIndex(d, jassOptOrder, 3); },
       [] { return int(jassRegion().countingOrder); }, 3, 1},
      {gkHearts, [](int32_t d) { ui->setChecked(d, heartsOptShootSun, true); },
       [] { return int(heartsRegion().sonneRule); }, 1, 0},
      {gkHearts, [](int32_t d) { ui->setTopIndex(d, heartsOptTarget, 7); },
       [] { return int(heartsRegion().pointsLimit); }, 200, kKept},
      {gkGoFish, [](int32_t d) { ui->setTopIndex(d, gofishOptHandSize, 1); },
       [] { return int(gofishRegion().gfHandSize); }, 5, 7},
      {gkGoFish, [](int32_t d) { ui->setTopIndex(d, gofishOptEmptyHand, 4); },
       [] { return int(gofishRegion().gfEmptyEnds); }, 1, 0},
      {gkGoFish, [](int32_t d) { ui->setTopIndex(d, playerCountListIds[gkGoFish], 1); },
       [] { return int(playerCount); }, 2, kKept},
      {gkOldMaid, [](int32_t d) { ui->setTopIndex(d, oldmaidOptMaidCard, 2); },
       [] { return int(oldmaidRegion().omOldMaidCard); }, 2, 1},
      {gkOldMaid, [](int32_t d) { ui->setTopIndex(d, oldmaidOptRounds, 6); },
       [] { return int(oldmaidRegion().omRoundsLimit); }, 10, kKept},
      {gkWar, [](int32_t d) { ui->setChecked(d, warOptWin3, false), ui->setChecked(d, warOptWin9, true); },
       [] { return int(warRegion().warsLimit); }, 9, 3},
      {gkWar, [](int32_t d) { ui->setChecked(d, warOptJokerWar, true); },
       [] { return int(warRegion().warJokers); }, 1, 0},
      {gkGinRummy, [](int32_t d) { ui->setChecked(d, ginOptOklahoma, true); },
       [] { return int(rommeState().oklahoma); }, 1, 0},
      {gkGinRummy, [](int32_t d) { ui->setChecked(d, ginOptLayOffGin, true); },
       [] { return int(rommeState().layOffOnGinHand); }, 1, 0},
      {gkGinRummy, [](int32_t d) { ui->setTopIndex(d, ginOptTarget, 10); },
       [] { return int(rommeState().targetPoints); }, 1000, kKept},
      // "Bis Punktzahl" instead of "Rundenzahl": the rounds no longer limit.
      {gkWar, [](int32_t d) { ui->setChecked(d, warOptRounds - 1, false); },
       [] { return int(warRegion().roundsLimit); }, 99999, kKept},
  };
  // Several cases share one dialog, and the standard rules do not undo the general page. A change
  // marked kKept therefore stays in force for that game's later cases: once Blackjack is set to 1
  // round, it keeps that limit.
  for (const Case& c : cases) {
    SCOPED_TRACE("game " + std::to_string(c.kind));
    const int32_t d = optionsDlgIds[c.kind];
    // Puts the rules page into a known state, whatever an earlier case or test left there.
    standardRules(c.kind);
    c.change(d);
    startMatch(c.kind);
    EXPECT_EQ(c.read(), c.changed);
    standardRules(c.kind);
    startMatch(c.kind);
    // Blackjack's decks, for example, read 3 after the change and 2 after the standard rules,
    // while its rounds read 1 both times.
    EXPECT_EQ(c.read(), c.standard == kKept ? c.changed : c.standard);
  }
}

TEST_F(SecondHalfOptions, BlackjackReadsItsDialogThroughItsPage) {
  bindBlackjackPages(ui.get());
  const int32_t d = optionsDlgIds[gkBlackjack];
  standardRules(gkBlackjack);
  ui->setTopIndex(d, blackjackOptSecondCard, 3);
  ui->setChecked(d, blackjackOptSoft17, false);
  // Set explicitly, because the standard rules leave the number of players as it was.
  ui->setTopIndex(d, playerCountListIds[gkBlackjack], 1);
  // newGame is called without readSecondHalfOptionPage, so the values below can only have come
  // through the bound page.
  ASSERT_TRUE(cg.newGame(gkBlackjack, 0, false));
  // Entry 3 of the second-card list leaves both cards closed, the dealer's and the player's.
  EXPECT_EQ(bjState().dealerCardOpen, 0);
  EXPECT_EQ(bjState().playerCardOpen, 0);
  // The box and the flag run opposite ways: unchecking the box makes the dealer draw on ace and
  // six.
  EXPECT_EQ(bjState().dealerHitsAceSix, 1);
  EXPECT_EQ(playerCount, 2);  // one player and the bank
}

// The option-change hooks: Jass's counting order is offered while Weis or
// Stöck is played; Go Fish fits six hands of at most eight cards and keeps
// its pool box hidden; the stake lists follow the chosen currency.
TEST_F(SecondHalfOptions, OptionChangeHooksKeepTheDialogsConsistent) {
  const TDialogBuildHooks hooks;
  const int32_t jass = optionsDlgIds[gkJass];
  struct JassRow {
    bool weis, stoeck, offered;
  };
  for (JassRow r : {JassRow{true, true, true}, JassRow{true, false, true}, JassRow{false, true, true},
                    JassRow{false, false, false}}) {
    ui->setChecked(jass, jassOptWeis, r.weis);
    ui->setChecked(jass, jassOptStoeck, r.stoeck);
    // Only Weis is named as the changed element, though both boxes were set. The hook has to look
    // at both, as the row with Weis off and Stöck on shows.
    secondHalfOptionsChanged(*ui, gkJass, jassOptWeis, hooks);
    // With the order list at element 18 this covers 17 to 21, so the elements around the list must
    // be switched together with it.
    for (int32_t e = jassOptOrder - 1; e <= jassOptOrder + 3; ++e)
      EXPECT_EQ(ui->isEnabled(jass, e), r.offered) << r.weis << r.stoeck << " element " << e;
  }

  const int32_t fish = optionsDlgIds[gkGoFish];
  struct FishRow {
    int players, handSize, after;
  };
  // The rows hold list entries, not amounts: player entry 5 is six players, and hand entries 1 to
  // 5 are 5 to 9 cards. In the first row six hands of nine would need 54 cards, so the entry drops
  // to 4, which is eight cards each or 48 in all. Five players may keep nine cards, 45 in all, and
  // a smaller choice is left alone.
  for (FishRow r : {FishRow{5, 5, 4}, FishRow{5, 4, 4}, FishRow{4, 5, 5}, FishRow{1, 5, 5}}) {
    ui->setTopIndex(fish, playerCountListIds[gkGoFish], r.players);
    ui->setTopIndex(fish, gofishOptHandSize, r.handSize);
    // Element 0 names no particular control; the hand size must be brought into range all the
    // same.
    secondHalfOptionsChanged(*ui, gkGoFish, 0, hooks);
    EXPECT_EQ(ui->getTopIndex(fish, gofishOptHandSize), r.after) << r.players << " " << r.handSize;
  }
  EXPECT_FALSE(ui->element(fish, gofishOptPool).visible);

  const int32_t bj = optionsDlgIds[gkBlackjack];
  ui->setTopIndex(bj, blackjackOptCurrency, 1);  // euro coins
  secondHalfOptionsChanged(*ui, gkBlackjack, blackjackOptCurrency, hooks);
  // The amounts keep their worth in units, at 25 € in the large currency and 2 ct in coins: 50 €
  // is 2 units and becomes 4 ct, and 250 € is 10 units and becomes 20 ct.
  EXPECT_EQ(item(bj, blackjackOptMinBet, 2), "4 ct");
  EXPECT_EQ(item(bj, blackjackOptMaxBet, 1), "20 ct");
  EXPECT_EQ(item(bj, blackjackOptStartMoney, 2), "4,00 €");
  ui->setTopIndex(bj, blackjackOptCurrency, 2);
  secondHalfOptionsChanged(*ui, gkBlackjack, blackjackOptCurrency, hooks);
  EXPECT_EQ(item(bj, blackjackOptMinBet, 2), "50 €");
  // The count is checked again after two refills: each must replace the old entries, not add to
  // them.
  EXPECT_EQ(entries(bj, blackjackOptMaxBet), 6);

  // After a match of "17 und 4" Blackjack's page still offers its own stakes.
  startMatch(gkSiebzehnUndVier);
  // Both games keep their state in bjState, so the match just started could influence the lists.
  // The stakes of "17 und 4" begin at 25 € and have five entries, while Blackjack's begin at 0 €
  // and have six, so entries 3 and 6 show which list was filled in.
  secondHalfOptionsChanged(*ui, gkBlackjack, 0, hooks);
  EXPECT_EQ(item(bj, blackjackOptMinBet, 3), "100 €");
  EXPECT_EQ(item(bj, blackjackOptMinBet, 6), "250 €");
  EXPECT_EQ(item(bj, blackjackOptMaxBet, 5), "2000 €");
}

}  // namespace
