// The options dialogs of Mau-Mau, Schwimmen, Rommé, Canasta, Doppelkopf,
// Schafkopf and Poker as the games see them: a choice changed in the dialog
// reaches the game's rules at a new match, the standard rules restore the
// shipped choices, and the dialogs keep themselves consistent while the
// player changes them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/dialogdefaults.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/gameoptionsdialogs.h"
#include "core/cardhooks.h"
#include "core/central.h"
#include "framework/dialogcalls.h"
#include "games/canasta/canasta.h"
#include "games/doppelkopf/doppelkopf.h"
#include "games/maumau/maumau.h"
#include "games/poker/pokeroptions.h"
#include "games/schafkopf/schafkopf.h"
#include "games/romme/romme.h"
#include "games/romme/rommeoptions.h"
#include "games/schwimmen/schwimmen.h"
#include "platform/text.h"

namespace {

namespace fs = std::filesystem;
using kt::cp;

// Text files for building the dialogs are taken from the source tree, so the build has to define
// KT_SOURCE_DIR as a path string.
const fs::path kTexts = fs::path(KT_SOURCE_DIR) / "data" / "local";

// One set of dialogs serves all tests of this fixture, so a choice left behind by one test is what
// the next one finds. standardRules reloads page 2 and leaves the general page alone; tests that
// change the general page therefore put it back by hand at their end.
class GameOptions : public ::testing::Test {
 protected:
  // Runs once before the first test. The dialogs must be built before the defaults can be applied
  // to them, and the state files are collected last because defaultStateFiles is asked about the
  // finished dialogs.
  static void SetUpTestSuite() {
    ui = std::make_unique<TFXLDialogCalls>();
    buildDialogsWithoutWindow(*ui, kTexts);
    applyDialogDefaults(*ui);
    // Sorts the state texts by file name suffix and keys them by dialog number. "_def2.dco" does
    // not end in "_def.dco", so the two branches cannot take each other's files; names with
    // neither ending are skipped.
    for (const TDefaultStateFile& f : defaultStateFiles(*ui))
      if (f.name.ends_with("_def.dco")) standard[f.dialog] = f.text;
      else if (f.name.ends_with("_def2.dco")) second[f.dialog] = f.text;
  }
  // The dialog numbers live outside the fixture, so dropping the dialogs does not clear them and
  // they need a call of their own.
  static void TearDownTestSuite() {
    ui.reset();
    clearDialogIds();
  }
  // The dialogs as opened before a match: an earlier test may have left one running.
  void SetUp() override { playState = 0; }
  // The "Standardregeln" button's reload of a dialog.
  static void standardRules(int kind) {
    // kind picks the game, while the state texts are keyed by the dialog number looked up here.
    const int32_t d = optionsDlgIds[kind];
    // A failing ASSERT leaves just this helper, and the calling test runs on. It still has to come
    // before the reload, because standard[d] would silently insert an empty text for a dialog that
    // has none.
    ASSERT_TRUE(standard.count(d)) << kind;
    // The last argument selects the page to reload: 2 is the rules page. The Canasta test passes 3
    // for its scoring page and 0 to take in the general page as well.
    reloadOptionsDialog(*ui, d, standard[d], 2);
    // The handler gets the button's own number as the changed element, as it would after a click,
    // with the reloaded choices already in place.
    gameOptionsChanged(*ui, kind, stdRulesButtonIds[kind], false);
  }
  // List entries count from 1, so in a list of 13 entries the last one is 13.
  static int top(int kind, int32_t e) { return ui->getTopIndex(optionsDlgIds[kind], e); }
  // Sets the entry and nothing more. Tests that want the dialog to react to the choice call
  // gameOptionsChanged themselves afterwards.
  static void choose(int kind, int32_t e, int entry) { ui->setTopIndex(optionsDlgIds[kind], e, entry); }
  static void tick(int kind, int32_t e, bool on) { ui->setChecked(optionsDlgIds[kind], e, on); }

  // Owned here from SetUpTestSuite to TearDownTestSuite; the helpers dereference it without a
  // check.
  static std::unique_ptr<TFXLDialogCalls> ui;
  // State file texts by dialog number: standard holds those for the rules reset, second those used
  // for Canasta's scoring page.
  static std::map<int32_t, std::string> standard, second;
};
std::unique_ptr<TFXLDialogCalls> GameOptions::ui;
std::map<int32_t, std::string> GameOptions::standard, GameOptions::second;

// ---------------------------------------------------------------------------
// Mau-Mau

TEST_F(GameOptions, MauMauElementNumbers) {
  const int32_t d = optionsDlgIds[gkMauMau];
  EXPECT_EQ(d, optionsDlgIds[gkTolb] + 1);
  // On the left the number an element was given when the dialog was built, on the right the number
  // expected. The last rows check that getRundenElem and getPunkteElem lead to the same lists as
  // the ids above, 25 and 30.
  const std::pair<int32_t, int32_t> ids[] = {
      {stdRulesButtonIds[gkMauMau], 3}, {maumauDealerListId, 5},       {maumauDeckListId, 10},
      {maumauHandSizeListId, 15},       {maumauScoringListId, 20},     {maumauRoundsListId, 25},
      {maumauPointsListId, 30},         {maumauSpecialCardListIds[0], 35}, {maumauSpecialCardListIds[1], 40},
      {maumauSpecialCardListIds[2], 45}, {maumauSpecialCardListIds[3], 50}, {maumauSpecialCardListIds[4], 55},
      {maumauStackDrawListId, 60},      {maumauStackSkipListId, 65},   {maumauJackOnJackId, 69},
      {maumauSortListId, 71},           {maumauReshuffleId, 75},       {maumauLastCardId, 76},
      {getRundenElem(gkMauMau), 25},    {getPunkteElem(gkMauMau), 30}, {tabFrameIds[gkMauMau], 77}};
  for (auto [got, want] : ids) EXPECT_EQ(got, want);
  // A list's label is the element just before it: 34 belongs to the list at 35, 54 to the one at
  // 55.
  EXPECT_EQ(ui->readCaption(d, 34), "Karte \"2 Ziehen\"");
  // The literal holds an umlaut and goes through cp() to match the encoding of the captions; the
  // plain ASCII one above needs no conversion.
  EXPECT_EQ(ui->readCaption(d, 54), cp("Karte \"Farbe wählen\""));
  EXPECT_EQ(ui->getItem(d, maumauRoundsListId, 15), "100 Runden");
  // The rank lists: twelve ranks and "Keine".
  EXPECT_EQ(ui->dialog(d).el(maumauSpecialCardListIds[0]).Stringscount, 13);
  EXPECT_EQ(ui->getItem(d, maumauSpecialCardListIds[0], 13), "Keine");
  // Rounds and points on the general page, the rules on the second.
  EXPECT_EQ(ui->element(d, 25).value, 1);
  // The value of an element is the page it is on: 1 for the general page, 2 for the rules.
  EXPECT_EQ(ui->element(d, 29).value, 1);
  EXPECT_EQ(ui->element(d, maumauDealerListId).value, 2);
  EXPECT_EQ(ui->element(d, maumauLastCardId).value, 2);
  // Elements are numbered from 1, so the element count is also the number of the last element.
  EXPECT_EQ(ui->readCaption(d, ui->dialog(d).elementCount), "Sortieren nach");
}

// Reads the game's region three times: with the standard rules, after the player's changes, and
// after a reset. The last reading has to match the first except for what belongs to the general
// page.
TEST_F(GameOptions, MauMauChoicesReachTheGameAndTheStandardRulesRestoreThem) {
  standardRules(gkMauMau);
  // Choices travel in two steps. readGameOptionsPage reads the dialog, then maumauReadOptions,
  // which is given no dialog, carries them on into the game's region; swapping the two would hand
  // the game the previous choices.
  readGameOptionsPage(*ui, gkMauMau);
  maumauReadOptions();
  // Has to be a copy: the later reads overwrite the game's region, and these values are needed
  // again for the comparison at the end.
  const TMauMauRegion standardRegion = maumauRegion();
  EXPECT_EQ(standardRegion.handSize, 5);
  // roleRanks holds the game's own rank codes and not list entries: the Jack is entry 10 of the
  // list but code 4 here.
  EXPECT_EQ(standardRegion.roleRanks[0], 1);  // Seven draws two
  EXPECT_EQ(standardRegion.roleRanks[1], 8);  // Ace skips
  // The order of roles differs from the order of the lists. Wishing a suit is role 2, while its
  // list is the fifth, maumauSpecialCardListIds[4].
  EXPECT_EQ(standardRegion.roleRanks[2], 2);  // the Eight wishes
  EXPECT_EQ(standardRegion.roleRanks[3], 3);  // Nine reverses
  // -1 marks a role that no card holds.
  EXPECT_EQ(standardRegion.roleRanks[4], -1);
  EXPECT_EQ(standardRegion.roundsLimit, 10);
  EXPECT_EQ(standardRegion.pointsLimit, 0);
  EXPECT_EQ(standardRegion.stackedDraws, 1);
  EXPECT_EQ(playerCount, 4);

  choose(gkMauMau, maumauHandSizeListId, 5);       // "7 Karten"
  choose(gkMauMau, maumauDeckListId, 2);
  // Entry 1 stands for positive scoring and entry 2 for the opposite, so choosing 2 is read back
  // as positiveScoring 0.
  choose(gkMauMau, maumauScoringListId, 2);
  choose(gkMauMau, maumauSpecialCardListIds[0], 10);  // Jack draws two
  // The list counts from 1 and the field from 0: entry 1 is read as stackedDraws 0. The sort list
  // below works alike, entry 2 giving sortByRank 1.
  choose(gkMauMau, maumauStackDrawListId, 1);
  choose(gkMauMau, maumauSortListId, 2);
  // The player count list starts at two players, so entry n means n + 1 players. Entry 1 is a
  // table of two, entry 3 a table of four.
  choose(gkMauMau, playerCountListIds[gkMauMau], 1);  // two players
  tick(gkMauMau, maumauLastCardId, false);
  tick(gkMauMau, roundsCheckIds[gkMauMau], false);
  choose(gkMauMau, maumauPointsListId, 3);          // "200 Punkte"
  readGameOptionsPage(*ui, gkMauMau);
  maumauReadOptions();
  const TMauMauRegion& r = maumauRegion();
  EXPECT_EQ(r.handSize, 7);
  EXPECT_EQ(r.packs, 2);
  EXPECT_EQ(r.positiveScoring, 0);
  EXPECT_EQ(r.roleRanks[0], 4);
  EXPECT_EQ(r.stackedDraws, 0);
  EXPECT_EQ(r.sortByRank, 1);
  EXPECT_EQ(r.mauRule, 0);
  EXPECT_EQ(r.pointsLimit, 200);
  // 99999 is what the region holds when the rounds box is unticked, in place of a real limit.
  EXPECT_EQ(r.roundsLimit, 99999);
  EXPECT_EQ(playerCount, 2);

  // The standard rules restore the rules page; the general page keeps the
  // table and the game length the player chose.
  standardRules(gkMauMau);
  readGameOptionsPage(*ui, gkMauMau);
  maumauReadOptions();
  // A copy again, since two of its fields are changed before the comparison and the game's region
  // should stay as read.
  TMauMauRegion now = maumauRegion();
  EXPECT_EQ(now.pointsLimit, 200);
  EXPECT_EQ(playerCount, 2);
  // The game length survives the reset, so both limits still carry the player's choice. They are
  // replaced by the standard values to leave just the rules to compare.
  now.roundsLimit = standardRegion.roundsLimit;
  now.pointsLimit = standardRegion.pointsLimit;
  // Compares the whole region byte by byte, which covers fields this test does not name and any
  // added later. Padding counts too, and so would a field that changes between two reads for
  // another reason.
  EXPECT_EQ(std::memcmp(&now, &standardRegion, sizeof now), 0);
  // Back to the rounds limit and four players for the tests that follow, as standardRules does not
  // reset these.
  tick(gkMauMau, roundsCheckIds[gkMauMau], true);
  tick(gkMauMau, pointsCheckIds[gkMauMau], false);
  choose(gkMauMau, playerCountListIds[gkMauMau], 3);
}

TEST_F(GameOptions, StandardRulesKeepTheRulesPageShown) {
  for (int kind : {gkMauMau, gkSchwimmen, gkRomme, gkCanasta, gkDoppelkopf, gkSchafkopf, gkPoker}) {
    const int32_t d = optionsDlgIds[kind];
    // Opens the rules page first, so the check can tell whether the reload jumps back to the
    // general page.
    ui->selectPage(d, tabFrameIds[kind], 2);
    standardRules(kind);
    // Visibility shows which page is open: the button is on the rules page, the name field is
    // hidden while that page is shown.
    EXPECT_TRUE(ui->element(d, stdRulesButtonIds[kind]).visible) << kind;
    EXPECT_FALSE(ui->element(d, nameEditIds[kind]).visible) << kind;
    ui->selectPage(d, tabFrameIds[kind], 1);
  }
}

TEST_F(GameOptions, MauMauKeepsTheDialogConsistent) {
  standardRules(gkMauMau);
  const int32_t d = optionsDlgIds[gkMauMau];
  const int32_t draw = maumauSpecialCardListIds[0], skip = maumauSpecialCardListIds[1];
  // A rank another role holds moves on in the direction of the click.
  struct {
    // The list the player clicks in, the entry it shows right after the click, the direction of
    // the click and the entry the handler should settle on. down means towards smaller entry
    // numbers.
    int32_t list;
    int shown;
    bool down;
    int expect;
  } roles[] = {
      {skip, 7, false, 9},  // the Seven draws and the Nine reverses: on to the Ten
      {skip, 7, true, 6},   // down to the Six
      {draw, 1, true, 2},   // the Ace skips: turning at the bottom, up to the Two
      {draw, 13, false, 13},  // "Keine" may be shared
  };
  // First case traced: entry 7 is the Seven, held by the draw role; entry 8 is the Nine, held by
  // the reverse role; entry 9, the Ten, is free. The Eight has no entry in this list, which is why
  // twelve ranks are enough. Downwards from 7, entry 6 is free at once.
  for (const auto& c : roles) {
    // Resets the roles before each case, because a rank left in a list by the case before would
    // count as taken and shift the result.
    standardRules(gkMauMau);
    ui->setTopIndex(d, c.list, c.shown);
    gameOptionsChanged(*ui, gkMauMau, c.list, c.down);
    EXPECT_EQ(ui->getTopIndex(d, c.list), c.expect) << c.list << " " << c.shown << " " << c.down;
  }
  // Stacking a role needs a card for it.
  standardRules(gkMauMau);
  EXPECT_TRUE(ui->isEnabled(d, maumauStackDrawListId));
  // Entry 13 is "Keine", so after this no card draws two and there is nothing to stack.
  ui->setTopIndex(d, draw, 13);
  gameOptionsChanged(*ui, gkMauMau, draw, false);
  EXPECT_FALSE(ui->isEnabled(d, maumauStackDrawListId));
  // The label in front of the list is greyed out together with it. The skip role still has its
  // card, so its list stays enabled.
  EXPECT_FALSE(ui->isEnabled(d, maumauStackDrawListId - 1));
  EXPECT_TRUE(ui->isEnabled(d, maumauStackSkipListId));
  // One game-length limit at a time.
  ui->setChecked(d, pointsCheckIds[gkMauMau], true);
  // Unticking the other box is the handler's work; it must be called after the box is set, as it
  // judges the state it finds.
  gameOptionsChanged(*ui, gkMauMau, pointsCheckIds[gkMauMau], false);
  EXPECT_FALSE(ui->isChecked(d, roundsCheckIds[gkMauMau]));
  ui->setChecked(d, roundsCheckIds[gkMauMau], true);
  gameOptionsChanged(*ui, gkMauMau, roundsCheckIds[gkMauMau], false);
  EXPECT_FALSE(ui->isChecked(d, pointsCheckIds[gkMauMau]));
  ui->setTopIndex(d, playerCountListIds[gkMauMau], 3);
}

// ---------------------------------------------------------------------------
// Schwimmen and Rommé

TEST_F(GameOptions, SchwimmenAndRommeElementNumbers) {
  EXPECT_EQ(optionsDlgIds[gkSchwimmen], scoreListDlg + 1);
  EXPECT_EQ(optionsDlgIds[gkRomme], scoreListDlg + 2);
  // In both dialogs the box that switches a game-length list sits directly before it: 14 and 19 in
  // Schwimmen for the lists 15 and 20.
  const std::pair<int32_t, int32_t> ids[] = {
      {stdRulesButtonIds[gkSchwimmen], 3}, {schwimmenOptDealer, 5},  {schwimmenOptScoring, 10},
      {schwimmenOptRounds, 15},            {schwimmenOptTarget, 20}, {schwimmenOptTriple, 24},
      {schwimmenOptSwapAll, 25},           {tabFrameIds[gkSchwimmen], 26},
      {roundsCheckIds[gkSchwimmen], 14},   {pointsCheckIds[gkSchwimmen], 19},
      {stdRulesButtonIds[gkRomme], 3},     {rommeOptDealer, 5},      {rommeOptNextDealer, 10},
      {rommeOptDecks, 15},                 {rommeOptScoring, 20},    {rommeOptRounds, 25},
      {rommeOptTarget, 30},                {rommeOptJokerValue, 35}, {rommeOptFirstMeld, 40},
      {rommeOptAroundCorner, 44},          {rommeOptDoubleSuits, 45}, {rommeOptLayOffOthers, 46},
      {rommeOptSortBy, 48},                {tabFrameIds[gkRomme], 52}};
  for (auto [got, want] : ids) EXPECT_EQ(got, want);
  // The box in front of each game-length list switches it.
  EXPECT_EQ(roundsCheckIds[gkRomme], 24);
  EXPECT_EQ(pointsCheckIds[gkRomme], 29);
  EXPECT_EQ(ui->getItem(optionsDlgIds[gkRomme], rommeOptTarget, 15), "Keine Grenze");
}

TEST_F(GameOptions, SchwimmenChoicesReachTheGameAndTheStandardRulesRestoreThem) {
  // The lambda's return type is deduced without a reference, so each call yields a copy of the
  // region. r keeps its old values until it is assigned again. No capture is needed because ui is
  // static.
  const auto read = [] {
    readGameOptionsPage(*ui, gkSchwimmen);
    schwimmenReadOptions();
    return schwimmenRegion();
  };
  standardRules(gkSchwimmen);
  TSchwimmenRegion r = read();
  EXPECT_EQ(playerCount, 4);
  EXPECT_EQ(r.firstDealerChoice, 1);
  EXPECT_EQ(r.threeOfAKind, 1);
  EXPECT_EQ(r.swapAllAllowed, 1);
  EXPECT_EQ(r.positiveScoring, 1);
  EXPECT_EQ(r.roundsLimit, 10);
  EXPECT_EQ(r.pointsLimit, 0);
  choose(gkSchwimmen, playerCountListIds[gkSchwimmen], 2);  // "3 Spieler"
  // Entry 1 of a dealer list is "Zufall", so player n is entry n + 1. The region keeps the entry
  // itself, hence 3 for player 2.
  choose(gkSchwimmen, schwimmenOptDealer, 3);               // "Spieler 2"
  choose(gkSchwimmen, schwimmenOptScoring, 2);
  choose(gkSchwimmen, schwimmenOptRounds, 3);               // "3 Runden"
  // Sets the points box without calling the handler, so the rounds box stays ticked and both
  // limits, 3 rounds and 10 points, are read.
  tick(gkSchwimmen, pointsCheckIds[gkSchwimmen], true);
  choose(gkSchwimmen, schwimmenOptTarget, 3);               // "10 Punkte"
  tick(gkSchwimmen, schwimmenOptTriple, false);
  tick(gkSchwimmen, schwimmenOptSwapAll, false);
  r = read();
  EXPECT_EQ(playerCount, 3);
  EXPECT_EQ(r.firstDealerChoice, 3);
  EXPECT_EQ(r.threeOfAKind, 0);
  EXPECT_EQ(r.swapAllAllowed, 0);
  EXPECT_EQ(r.positiveScoring, 0);
  EXPECT_EQ(r.roundsLimit, 3);
  EXPECT_EQ(r.pointsLimit, 10);
  // An unchecked box switches its limit off.
  tick(gkSchwimmen, roundsCheckIds[gkSchwimmen], false);
  EXPECT_EQ(read().roundsLimit, 99999);
  standardRules(gkSchwimmen);
  r = read();
  EXPECT_EQ(r.threeOfAKind, 1);
  EXPECT_EQ(r.swapAllAllowed, 1);
  EXPECT_EQ(r.positiveScoring, 1);
  EXPECT_EQ(r.firstDealerChoice, 1);
  // The limits, the rounds entry and the player count are on the general page and are put back by
  // hand, entry 3 being four players.
  tick(gkSchwimmen, roundsCheckIds[gkSchwimmen], true);
  tick(gkSchwimmen, pointsCheckIds[gkSchwimmen], false);
  choose(gkSchwimmen, schwimmenOptRounds, 6);
  choose(gkSchwimmen, playerCountListIds[gkSchwimmen], 3);
}

TEST_F(GameOptions, RommeChoicesReachTheGame) {
  const auto read = [] {
    readGameOptionsPage(*ui, gkRomme);
    // The defaults go in first and the dialog's choices after them, so that the choices have the
    // last word.
    rommeDefaultOptions(false);
    rommeReadOptions();
    return rommeState();
  };
  standardRules(gkRomme);
  // Unlike in the Schwimmen test this is a reference to the game's state. The calls of read()
  // below ignore the returned copy and the new values show through r.
  const TRommeState& r = rommeState();
  read();
  EXPECT_EQ(r.deckCount, 2);
  EXPECT_EQ(r.jokerPoints, 20);
  EXPECT_EQ(r.firstMeldMinimum, 40);
  EXPECT_EQ(r.listLength, 3);
  EXPECT_EQ(r.targetPoints, 0);
  EXPECT_EQ(r.nextDealer, 5);
  EXPECT_EQ(r.layOffOnOthers, 1);
  EXPECT_EQ(r.positiveScoring, 0);
  choose(gkRomme, rommeOptDecks, 3);
  // Amounts are stored as values: entry 4 becomes 40 points, and entry 5 of the target list 500.
  // The next dealer, by contrast, is stored as the entry chosen.
  choose(gkRomme, rommeOptJokerValue, 4);   // "40 Punkte"
  choose(gkRomme, rommeOptFirstMeld, 1);    // "0 Punkte"
  choose(gkRomme, rommeOptNextDealer, 3);   // "Gewinner"
  choose(gkRomme, rommeOptScoring, 1);
  choose(gkRomme, rommeOptSortBy, 2);
  tick(gkRomme, rommeOptAroundCorner, true);
  tick(gkRomme, rommeOptDoubleSuits, true);
  tick(gkRomme, rommeOptLayOffOthers, false);
  tick(gkRomme, pointsCheckIds[gkRomme], true);
  choose(gkRomme, rommeOptTarget, 5);       // "500 Punkte"
  read();
  EXPECT_EQ(r.deckCount, 3);
  EXPECT_EQ(r.jokerPoints, 40);
  EXPECT_EQ(r.firstMeldMinimum, 0);
  EXPECT_EQ(r.nextDealer, 3);
  EXPECT_EQ(r.positiveScoring, 1);
  EXPECT_EQ(r.sortByRank, 1);
  EXPECT_EQ(r.roundTheCorner, 1);
  EXPECT_EQ(r.duplicatesInSets, 1);
  EXPECT_EQ(r.layOffOnOthers, 0);
  EXPECT_EQ(r.targetPoints, 500);
  EXPECT_EQ(r.listLength, 3);
  standardRules(gkRomme);
  read();
  EXPECT_EQ(r.deckCount, 2);
  EXPECT_EQ(r.jokerPoints, 20);
  EXPECT_EQ(r.roundTheCorner, 0);
  EXPECT_EQ(r.layOffOnOthers, 1);
  EXPECT_EQ(r.targetPoints, 500);  // the general page keeps the game length
  tick(gkRomme, pointsCheckIds[gkRomme], false);
}

// ---------------------------------------------------------------------------
// Canasta

TEST_F(GameOptions, CanastaElementNumbersAndPages) {
  const int32_t d = optionsDlgIds[gkCanasta];
  EXPECT_EQ(d, optionsDlgIds[gkRomme] + 1);
  const std::pair<int32_t, int32_t> ids[] = {
      {stdRulesButtonIds[gkCanasta], 3}, {resetButtonIds[gkCanasta], 4},  {canastaOptDealer, 6},
      {canastaOptNextDealer, 11},        {canastaOptDecks, 16},           {canastaOptRounds, 21},
      {canastaOptTarget, 26},            {canastaOptHandSize, 31},        {canastaOptDraw, 36},
      {canastaOptTeams, 40},             {canastaOptFrozenPile, 42},      {canastaOptNoCanastaMinus, 44},
      {canastaOptJokerEdit, 47},         {canastaOptGoOutBonus, 49},      {canastaOptWildCanasta, 61},
      {tabFrameIds[gkCanasta], 62},      {roundsCheckIds[gkCanasta], 20}, {pointsCheckIds[gkCanasta], 25}};
  for (auto [got, want] : ids) EXPECT_EQ(got, want);
  EXPECT_EQ(ui->readCaption(d, 43), "");
  EXPECT_EQ(ui->readCaption(d, canastaOptWildCanasta), "1000");
  EXPECT_EQ(ui->element(d, canastaOptJokerEdit).rows, 3);  // at most three digits
  // Team play on the general page, the rules on the second, the scoring
  // block and the second reset on the third; "Abrechnung" on none.
  EXPECT_EQ(ui->element(d, canastaOptTeams).value, 1);
  EXPECT_EQ(ui->element(d, canastaOptDecks).value, 2);
  EXPECT_EQ(ui->element(d, stdRulesButtonIds[gkCanasta]).value, 2);
  // The scoring block is one unbroken run of elements, 44 to 61, so a single loop can check the
  // page of all of them; a failure prints the element's number.
  for (int32_t e = canastaOptNoCanastaMinus; e <= canastaOptWildCanasta; ++e) EXPECT_EQ(ui->element(d, e).value, 3) << e;
  EXPECT_EQ(ui->element(d, resetButtonIds[gkCanasta]).value, 3);
  const int32_t last = ui->dialog(d).elementCount;
  EXPECT_EQ(ui->readCaption(d, last), "Abrechnung");
  // Page -1 keeps the element off all pages.
  EXPECT_EQ(ui->element(d, last).value, -1);
}

TEST_F(GameOptions, CanastaChoicesReachTheGameAndBothResetsRestoreTheirPages) {
  const int32_t d = optionsDlgIds[gkCanasta];
  const auto read = [] {
    readGameOptionsPage(*ui, gkCanasta);
    canastaReadOptions();
    return canastaState();
  };
  // The shipped dialog, general page included: other tests change it.
  ASSERT_TRUE(standard.count(d));
  // Page 0 reloads the general page too, which standardRules would leave as it was. The checks
  // below depend on it for the player count, team play and the two limits.
  reloadOptionsDialog(*ui, d, standard[d], 0);
  standardRules(gkCanasta);
  // s is a copy, so it has to be assigned anew after each change to the dialog.
  TCanastaState s = read();
  EXPECT_EQ(playerCount, 4);
  EXPECT_EQ(s.teamPlay, 1);
  EXPECT_EQ(s.packs, 2);
  EXPECT_EQ(s.roundsLimit, 99999);
  EXPECT_EQ(s.pointsLimit, 5000);
  EXPECT_EQ(s.jokerPoints, 50);
  EXPECT_EQ(s.wildCanastaBonus, 1000);
  choose(gkCanasta, canastaOptDecks, 3);
  choose(gkCanasta, canastaOptDraw, 2);
  choose(gkCanasta, canastaOptHandSize, 4);  // "10 Karten"
  tick(gkCanasta, canastaOptWildCanastas, true);
  tick(gkCanasta, canastaOptFrozenPile, true);
  tick(gkCanasta, canastaOptNoCanastaMinus, true);
  // Scoring values are edit fields: the number is typed as text and converted when the options are
  // read.
  ui->setCaption(d, canastaOptJokerEdit, "75");
  ui->setCaption(d, canastaOptNaturalCanasta, "600");
  s = read();
  EXPECT_EQ(s.packs, 3);
  EXPECT_EQ(s.drawCount, 2);
  EXPECT_EQ(s.startCards, 10);
  EXPECT_EQ(s.wildCanastas, 1);
  EXPECT_EQ(s.pileAlwaysFrozen, 1);
  EXPECT_EQ(s.negativeWithoutCanasta, 1);
  EXPECT_EQ(s.jokerPoints, 75);
  EXPECT_EQ(s.naturalCanastaBonus, 600);
  // "Zurücksetzen" on the rules page restores the rules, the one on the
  // scoring page the scoring.
  standardRules(gkCanasta);
  // Packs, drawing and wild canastas are back to standard, while the joker keeps its 75 points
  // because it is on page 3, which the rules reset does not touch.
  s = read();
  EXPECT_EQ(s.packs, 2);
  EXPECT_EQ(s.drawCount, 1);
  EXPECT_EQ(s.wildCanastas, 0);
  EXPECT_EQ(s.jokerPoints, 75);
  ASSERT_TRUE(second.count(d));
  // The scoring page has a state text of its own, reloaded with page 3.
  reloadOptionsDialog(*ui, d, second[d], 3);
  s = read();
  EXPECT_EQ(s.jokerPoints, 50);
  EXPECT_EQ(s.naturalCanastaBonus, 500);
  EXPECT_EQ(s.negativeWithoutCanasta, 0);
}

TEST_F(GameOptions, CanastaTeamsNeedFourOrSixPlayers) {
  const int32_t d = optionsDlgIds[gkCanasta], count = playerCountListIds[gkCanasta];
  const struct {
    int players;
    bool teamsOffered;
    // One pack is refused at each table size tried, and the list ends on two.
    int packs;  // after choosing one pack
  } cases[] = {{2, false, 2}, {3, false, 2}, {4, true, 2}, {5, false, 2}, {6, true, 2}};
  for (const auto& c : cases) {
    standardRules(gkCanasta);
    // Ticked beforehand, so that the check below shows the handler clearing it for two, three and
    // five players and leaving it for four and six.
    tick(gkCanasta, canastaOptTeams, true);
    ui->setTopIndex(d, count, c.players - 1);
    gameOptionsChanged(*ui, gkCanasta, count, false);
    EXPECT_EQ(ui->isEnabled(d, canastaOptTeams), c.teamsOffered) << c.players;
    EXPECT_EQ(ui->isChecked(d, canastaOptTeams), c.teamsOffered) << c.players;
    ui->setTopIndex(d, canastaOptDecks, 1);
    // The click goes down to one pack, yet the handler has to move up to two, as there is nothing
    // further down.
    gameOptionsChanged(*ui, gkCanasta, canastaOptDecks, true);
    EXPECT_EQ(ui->getTopIndex(d, canastaOptDecks), c.packs) << c.players;
  }
  // Four players and team play again; the handler runs last so that it sees both and brings the
  // dialog into line.
  ui->setTopIndex(d, count, 3);
  tick(gkCanasta, canastaOptTeams, true);
  gameOptionsChanged(*ui, gkCanasta, count, false);
}

// ---------------------------------------------------------------------------
// Doppelkopf, Schafkopf and Poker

TEST_F(GameOptions, TrickGamesAndPokerElementNumbers) {
  EXPECT_EQ(optionsDlgIds[gkDoppelkopf], optionsDlgIds[gkCanasta] + 1);
  EXPECT_EQ(optionsDlgIds[gkPoker], optionsDlgIds[gkSchafkopf] + 1);
  // For Poker the element numbers are compared with the poe constants, because the options page is
  // queried by those constants. If the two drifted apart, a choice would be looked up under
  // another element.
  const std::pair<int32_t, int32_t> ids[] = {
      {doppelkopfOptDealer, 5},       {doppelkopfOptRounds, 10},        {doppelkopfOptTarget, 15},
      {doppelkopfOptSecondDulle, 19}, {doppelkopfOptDoppelkopf, 23},    {doppelkopfOptSchwarz, 29},
      {doppelkopfOptSoloLead, 32},    {doppelkopfOptJackQueenSolo, 36}, {tabFrameIds[gkDoppelkopf], 37},
      {schafkopfOptDealer, 5},        {schafkopfOptTarget, 15},         {schafkopfOptSie, 24},
      {schafkopfOptRe, 27},           {schafkopfOptMoney, 29},          {schafkopfOptOwnAce, 34},
      {schafkopfOptSoloValue, 37},    {schafkopfOptLaufende, 41},       {tabFrameIds[gkSchafkopf], 42},
      {pokerOptStartMoney, poeStartingChips}, {pokerOptBlinds, poeBlinds}, {pokerOptBlindRaise, poeBlindInterval},
      {pokerOptCurrency, poeCurrency}, {pokerOptEnglishTerms, poeEnglishTerms},
      {pokerOptShortNames, poeAbbreviations}, {pokerOptFoldSpeed, poeFastSpeed}, {tabFrameIds[gkPoker], 31}};
  for (auto [got, want] : ids) EXPECT_EQ(got, want);
  EXPECT_EQ(getRundenElem(gkDoppelkopf), doppelkopfOptRounds);
  EXPECT_EQ(getPunkteElem(gkSchafkopf), schafkopfOptTarget);
  EXPECT_EQ(ui->getItem(optionsDlgIds[gkSchafkopf], schafkopfOptMoney, 1), "Ohne Geld");
  // The poker options from "Offizielle Pokerbegriffe" on are general.
  EXPECT_EQ(ui->element(optionsDlgIds[gkPoker], pokerOptFoldSpeed).value, 1);
  EXPECT_EQ(ui->element(optionsDlgIds[gkPoker], pokerOptBlinds).value, 2);
}

TEST_F(GameOptions, TrickGameAndPokerChoicesReachTheGames) {
  standardRules(gkDoppelkopf);
  tick(gkDoppelkopf, doppelkopfOptFox, false);
  tick(gkDoppelkopf, doppelkopfOptNo60, false);
  tick(gkDoppelkopf, doppelkopfOptJackQueenSolo, true);
  choose(gkDoppelkopf, doppelkopfOptSoloLead, 3);
  choose(gkDoppelkopf, doppelkopfOptRounds, 2);
  readGameOptionsPage(*ui, gkDoppelkopf);
  doppelkopfReadOptions();
  // A reference into the region, so the checks after the reset below see the newly read values
  // without fetching it again.
  const TDoppelkopfOptions& dk = doppelkopfRegion().options;
  EXPECT_EQ(dk.allowFox, 0);
  // Not touched by the test: it shows that switching off the fox leaves its neighbour alone.
  EXPECT_EQ(dk.allowKarlchen, 1);
  EXPECT_EQ(dk.allowJackQueenSolo, 1);
  EXPECT_EQ(dk.leadInSolo, 3);
  EXPECT_EQ(dk.roundsLimit, 2);
  standardRules(gkDoppelkopf);
  readGameOptionsPage(*ui, gkDoppelkopf);
  doppelkopfReadOptions();
  EXPECT_EQ(dk.allowFox, 1);
  EXPECT_EQ(dk.allowJackQueenSolo, 0);
  EXPECT_EQ(dk.leadInSolo, 2);

  standardRules(gkSchafkopf);
  tick(gkSchafkopf, schafkopfOptTout, false);
  tick(gkSchafkopf, schafkopfOptFarbwenz, true);
  // Both lists are turned into values: entry 4 gives a tariff of 5, and entry 3 of the solo list a
  // value of 5.
  choose(gkSchafkopf, schafkopfOptMoney, 4);      // "5 Cent / Punkt"
  choose(gkSchafkopf, schafkopfOptSoloValue, 3);  // "5 Punkte"
  readGameOptionsPage(*ui, gkSchafkopf);
  schafkopfReadOptions();
  const TSchafkopfOptions& sk = schafkopfRegion().options;
  EXPECT_EQ(sk.allowTout, 0);
  EXPECT_EQ(sk.allowFarbwenz, 1);
  EXPECT_EQ(sk.tariff, 5);
  EXPECT_EQ(sk.soloValue, 5);
  standardRules(gkSchafkopf);
  readGameOptionsPage(*ui, gkSchafkopf);
  schafkopfReadOptions();
  EXPECT_EQ(sk.allowTout, 1);
  EXPECT_EQ(sk.tariff, 0);
  EXPECT_EQ(sk.soloValue, 2);

  standardRules(gkPoker);
  choose(gkPoker, pokerOptStartMoney, 3);
  choose(gkPoker, pokerOptFoldSpeed, 2);
  tick(gkPoker, pokerOptEnglishTerms, true);
  readGameOptionsPage(*ui, gkPoker);
  // Poker is checked at the options page itself, with no further read step. The page is held by
  // reference and follows the second read below.
  TPokerOptionsPage& page = pokerOptionsPage();
  EXPECT_EQ(page.topIndex(poeStartingChips), 3);
  EXPECT_EQ(page.topIndex(poeFastSpeed), 2);
  EXPECT_TRUE(page.checked(poeEnglishTerms));
  // Entry 3 is four players. This relies on the tests before having left the general page that
  // way.
  EXPECT_EQ(page.topIndex(poePlayers), 3);
  standardRules(gkPoker);
  readGameOptionsPage(*ui, gkPoker);
  EXPECT_EQ(page.topIndex(poeStartingChips), 2);
  // English terms and fold speed are on the general page and outlast the reset, unlike the
  // starting chips, which went back to entry 2.
  tick(gkPoker, pokerOptEnglishTerms, false);
  choose(gkPoker, pokerOptFoldSpeed, 1);
}

// The money lists are written in the currency the page shows, whenever the
// page opens or a choice changes.
TEST_F(GameOptions, PokerMoneyListsFollowTheCurrency) {
  const int32_t d = optionsDlgIds[gkPoker];
  // The dollar texts are split after \x1a because a hex escape swallows all hex digits that
  // follow; joined, the digits of 2500 would become part of it. The amounts change with the
  // currency as well as the sign, and the big blind is twice the small one, as in 50 and 25.
  const struct {
    int currency;
    const char* firstChips;
    const char* lastChips;
    const char* firstBlinds;
  } cases[] = {{1, "2,00 \x80", "10,00 \x80", "4 ct (B), 2 ct (S)"},
               {2, "2500 \x80", "12500 \x80", "50 \x80 (B), 25 \x80 (S)"},
               {3, "$\x1a" "2500", "$\x1a" "12500", "$\x1a" "50 (B), $\x1a" "25 (S)"}};
  for (const auto& c : cases) {
    choose(gkPoker, pokerOptCurrency, c.currency);
    // Rewriting the money lists is the handler's work; choosing the currency alone would leave the
    // old texts.
    gameOptionsChanged(*ui, gkPoker, pokerOptCurrency, false);
    EXPECT_EQ(ui->getItem(d, pokerOptStartMoney, 1), c.firstChips) << c.currency;
    EXPECT_EQ(ui->getItem(d, pokerOptStartMoney, 3), c.lastChips) << c.currency;
    EXPECT_EQ(ui->getItem(d, pokerOptBlinds, 1), c.firstBlinds) << c.currency;
    // Still three entries after each change: the lists are rewritten in place and do not grow.
    EXPECT_EQ(ui->element(d, pokerOptStartMoney).Stringscount, 3);
    EXPECT_EQ(ui->element(d, pokerOptBlinds).Stringscount, 3);
  }
  standardRules(gkPoker);
}

TEST_F(GameOptions, TheCrazyEightsPresetFixesTheWildCardRules) {
  const int32_t mm = optionsDlgIds[gkMauMau], tolb = optionsDlgIds[gkTolb];
  const int32_t wish = maumauSpecialCardListIds[4], again = maumauSpecialCardListIds[3];
  // Moves both lists and the box away from what the preset sets, so the checks cannot pass on
  // values that were there before.
  choose(gkMauMau, wish, 2);
  choose(gkMauMau, again, 2);
  tick(gkMauMau, maumauJackOnJackId, false);
  makeAmericanSettings(*ui);
  EXPECT_EQ(top(gkMauMau, wish), 13);
  EXPECT_EQ(top(gkMauMau, again), ui->element(mm, again).Stringscount);  // the last entry, "Keine"
  EXPECT_TRUE(ui->isChecked(mm, maumauJackOnJackId));
  // Page 3 takes the fixed rules and their labels off the general page and the rules page, leaving
  // the player no way to change them there.
  for (int32_t e : {wish, wish - 1, again, again - 1, maumauJackOnJackId}) EXPECT_EQ(ui->element(mm, e).value, 3) << e;
  EXPECT_EQ(ui->element(tolb, tolbBockOptId).value, 2);
  EXPECT_EQ(ui->element(tolb, tolbBockOptId - 3).value, 2);
  // The game reads the fixed roles.
  readGameOptionsPage(*ui, gkMauMau);
  // roleChoice keeps the list entry, 13 for "Keine", and is indexed by role, so the wish list is
  // found at 2.
  EXPECT_EQ(maumauOptionsPage().roleChoice[2], 13);
  EXPECT_TRUE(maumauOptionsPage().wildOnWild);
  standardRules(gkMauMau);
}

// The dealer lists of every game offer six seats: a seat beyond the player
// count steps on in the click's direction and wraps to "Zufall".
TEST_F(GameOptions, TheDealerStaysWithinThePlayerCount) {
  const struct {
    int kind;
    int32_t* list;
  } games[] = {{gkMauMau, &maumauDealerListId},
               {gkSchwimmen, &schwimmenOptDealer},
               {gkRomme, &rommeOptDealer},
               {gkCanasta, &canastaOptDealer}};
  // Player n is entry n + 1, so the highest entry allowed is the player count plus one. With three
  // players, entry 5 going up passes 6 and 7, runs off the end and wraps to 1; entry 6 going down
  // stops at 4, player 3. With six players entry 7 is valid and stays, and "Zufall" fits any
  // table.
  const struct {
    int players, shown;
    bool down;
    int expect;
  } cases[] = {{3, 5, false, 1}, {3, 6, true, 4}, {2, 7, true, 3}, {6, 7, false, 7}, {4, 1, true, 1}};
  for (const auto& g : games)
    for (const auto& c : cases) {
      const int32_t d = optionsDlgIds[g.kind];
      ui->setTopIndex(d, playerCountListIds[g.kind], c.players - 1);
      ui->setTopIndex(d, *g.list, c.shown);
      gameOptionsChanged(*ui, g.kind, *g.list, c.down);
      EXPECT_EQ(ui->getTopIndex(d, *g.list), c.expect) << g.kind << ": " << c.players << " players, " << c.shown;
      // A smaller table moves a dealer beyond it on.
      ui->setTopIndex(d, playerCountListIds[g.kind], 1);
      // Now the player count is the element that changed. With two players the dealer must end at
      // entry 3 or below, wherever the case before left it, hence a bound and not an exact entry.
      gameOptionsChanged(*ui, g.kind, playerCountListIds[g.kind], true);
      EXPECT_LE(ui->getTopIndex(d, *g.list), 3) << g.kind;
      // Four players and a random dealer again, for the next case and for the tests after it.
      ui->setTopIndex(d, playerCountListIds[g.kind], 3);
      ui->setTopIndex(d, *g.list, 1);
    }
}

}  // namespace
