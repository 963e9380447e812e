// The score sheet's contents and the shared result texts: names, points,
// places, winner sentences, the money rows and the end-of-match message.
#include <gtest/gtest.h>

#include <optional>

#include "core/gamemodule.h"
#include "core/resulttexts.h"
#include "core/scoresheet.h"
#include "core/tests/corefixture.h"
#include "framework/dialogmodel.h"
#include "platform/text.h"

namespace {

class ScoreTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    resetResultTextHooks();
    resetScoreSheetHooks();
    coreServices().shell.fragment = [](std::string_view key) { return "<" + std::string(key) + ">"; };
    const char* names[] = {"Anna", "Bert", "Cleo", "Dora", "Emil", "Fritz"};
    for (int s = 1; s <= 6; ++s) cg.seatName(s) = names[s - 1];
    setKind(gkWar, 3);
  }
  void TearDown() override {
    resetResultTextHooks();
    resetScoreSheetHooks();
    resetCore();
  }
  void setKind(int kind, int players) {
    cg.header.gameKind = uint8_t(kind);
    playerCount = players;
  }
  // Cells of row r (0 = head row) of a list with `columns` cells a row.
  static std::vector<std::string> row(const std::vector<std::string>& cells, int columns, int r) {
    return {cells.begin() + r * columns, cells.begin() + (r + 1) * columns};
  }
};

TEST_F(ScoreTextTest, PlaceAndPointsTexts) {
  EXPECT_EQ(placeText(1), "<f_1st>");
  EXPECT_EQ(placeText(3), "<f_3rd>");
  EXPECT_EQ(placeText(11), "11<f_xth>");
  EXPECT_EQ(placeText(0), "0<f_xth>");
  EXPECT_EQ(placeText(-2), "-2<f_xth>");

  struct Case {
    int kind;
    int32_t points;
    bool showZero, plus;
    std::string text;
  } cases[] = {
      {gkTolb, 0, false, false, ""},     {gkTolb, 0, true, false, "0"},     {gkTolb, 5, false, false, "+5"},
      {gkTolb, -5, false, false, "-5"},  {gkWar, 0, false, false, "0"},     {gkSchnapsen, 0, false, false, "0"},
      {gkWar, 5, false, false, "5"},     {gkPoker, 0, true, false, ""},     {gkPoker, -250, false, false, "- 250 $"},
      {gkPoker, 250, false, false, "+ 250 $"},
  };
  for (const Case& c : cases) {
    setKind(c.kind, 3);
    EXPECT_EQ(pointsText(c.points, c.showZero, c.plus), c.text) << c.kind << " " << c.points;
  }
  setKind(gkRomme, 3);
  resultTextHooks().ginRummy = [] { return true; };
  EXPECT_EQ(pointsText(7, false, false), "7");
  EXPECT_EQ(pointsText(7, false, true), "+7");
  EXPECT_EQ(pointsText(0, false, true), "0");
}

TEST_F(ScoreTextTest, NamesAreShortenedToTwoFullStops) {
  // The stand-in width is one unit a character: shortened names fit 107 / 11.5, so 9 characters.
  EXPECT_EQ(playerName(1, true), "Anna");  // fits: unchanged, no full stop
  cg.seatName(2) = "Maximilian Sommerfeld";
  EXPECT_EQ(playerName(2, false), "Maximilian Sommerfeld");
  const std::string cut = playerName(2, true);
  EXPECT_EQ(cut, "Maximili..");
  cg.seatName(3) = "Hans-Jo Meierhofer";  // the cut ends on a blank, which is removed
  EXPECT_EQ(playerName(3, true), "Hans-Jo..");
  EXPECT_EQ(playerName(1, true, "Ersatz"), "Ersatz");
  EXPECT_EQ(playerName(7, false), "<f_dialog_spieler>7");
}

TEST_F(ScoreTextTest, WinnerSentences) {
  TGameResult r;
  r.winner = 2;
  r.points[1] = 3, r.points[2] = 10, r.points[3] = 4;
  EXPECT_EQ(winnerText(r), "Bert <f_resultmessage_gewinnt>");
  r.points[3] = 10;
  EXPECT_EQ(winnerText(r), "Bert <f_resultmessage_und> Cleo <f_resultmessage_gewinnen>");
  setKind(gkWar, 5);
  r.points[1] = 10, r.points[4] = 10, r.points[5] = 10;
  EXPECT_EQ(winnerText(r), "Bert, Anna, Cleo <f_resultmessage_und> Dora <f_resultmessage_gewinnen>");
  EXPECT_EQ(joinWinners("A", "B", "C", ""), "A, B <f_resultmessage_und> C <f_resultmessage_gewinnen>");
}

TEST_F(ScoreTextTest, EndOfMatchMessage) {
  setKind(gkHearts, 4);
  const int32_t totals[] = {30, 12, 40, 12};
  for (int p = 1; p <= 4; ++p) cg.gs.totalAt(p) = cg.gs.balanceAt(p) = totals[p - 1];
  const std::string text = gameResultText();
  EXPECT_EQ(text.rfind("Bert<f_dialog_und>Dora<f_dialog_gewinnen><f_dialog_spielgewinn2>.", 0), 0u) << text;
  EXPECT_NE(text.find("\rCleo: +40<f_dialog_punkte>"), std::string::npos);

  setKind(gkCanasta, 2);
  cg.gs.totalAt(1) = 5000, cg.gs.totalAt(2) = 7000;
  EXPECT_EQ(gameResultText().rfind("Bert<f_dialog_gewinnt>", 0), 0u);

  setKind(gkPoker, 4);
  EXPECT_NE(gameResultText().find("<f_dialog_highscoreliste_na>"), std::string::npos);
}

TEST_F(ScoreTextTest, RingShowsGames201To250After250Games) {
  setKind(gkTolb, 3);
  for (int g = 1; g <= 250; ++g) {
    for (int p = 1; p <= 3; ++p) setScoreEntry(cg.gs, g, p, g * 10 + p);
    setScoreDescription(cg.gs, g, "Spiel " + std::to_string(g));
  }
  cg.gs.gamesPlayed = 250;
  EXPECT_EQ(firstShownGame(250), 201);
  EXPECT_EQ(firstShownGame(200), 1);
  EXPECT_EQ(firstShownGame(201), 201);
  EXPECT_EQ(firstShownGame(0), 1);
  EXPECT_EQ(scoreDescription(cg.gs, 49), "Spiel 250");  // game 250 overwrote game 49 (row 49)
  EXPECT_EQ(scoreDescription(cg.gs, 50), "Spiel 50");
  EXPECT_EQ(scoreText(cg.gs, 250, -1), "250");
  EXPECT_EQ(scoreText(cg.gs, 250, 0), "Spiel 250");

  const TScoreLists lists = buildScoreLists();
  ASSERT_EQ(lists.scoreColumns, 5);
  // Head, 50 games, one empty row.
  ASSERT_EQ(lists.scoreCells.size(), size_t(5 * 52));
  EXPECT_EQ(row(lists.scoreCells, 5, 0), (std::vector<std::string>{"!", "!Anna", "!^Bert", "!Cleo", "!"}));
  EXPECT_EQ(row(lists.scoreCells, 5, 1), (std::vector<std::string>{"!201.", "!+2011", "!+2012", "!+2013", "Spiel 201"}));
  EXPECT_EQ(row(lists.scoreCells, 5, 50), (std::vector<std::string>{"!250.", "!+2501", "!+2502", "!+2503", "Spiel 250"}));
  EXPECT_EQ(row(lists.scoreCells, 5, 51), std::vector<std::string>(5, ""));
}

// The score dialog as the application builds it: element 2 is the button.
struct ScoreDialogFixture {
  TFXLDialogModel m;
  int d = 0;
  std::vector<std::pair<int, int>> clicks;
  int afterLayouts = 0;
  double aspect = 1.0;
  ScoreDialogFixture() {
    m.textWidth = [](std::string_view s) { return float(s.size()); };
    d = m.addDialog(100, 100, 300, 300, 1, "Spielliste", 1, 0, "", 1.0f);
    TScoreDialog& sd = scoreDialog();
    sd.model = &m;
    sd.dialog = d;
    const int button = m.addElement(ekButton, 10, 10, "Weiter", 100, 30, 0.0f, 1.0f);
    EXPECT_EQ(button, 2);
    sd.scoreList = m.addElement(ekScrollList, 0, 0, "", 650, 203, 6.0f, 1.0f);
    sd.totalsList = m.addElement(ekScrollList, 0, 340, "", 650, 58, 7.0f, 1.0f);
    sd.statusLabel = m.addElement(ekLabel, 0, 401, "", 300, 2, 0.0f, 1.0f);
    sd.afterLayout = [this] { ++afterLayouts; };
    sd.clickElement = [this](int dialog, int element) { clicks.emplace_back(dialog, element); };
    sd.aspectFactor = [this] { return aspect; };
  }
  ~ScoreDialogFixture() { resetScoreDialog(); }
  TScoreDialog& sd() { return scoreDialog(); }
  TFXLElement& el(int e) { return m.element(d, e); }
};

TEST_F(ScoreTextTest, ScoreListGoesIntoTheDialogScrolledToItsEnd) {
  setKind(gkDoppelkopf, 4);
  for (int g = 1; g <= 30; ++g) setScoreEntry(cg.gs, g, 2, g);
  cg.gs.gamesPlayed = 30;
  ScoreDialogFixture f;
  f.m.selectDialog(f.d);
  f.m.addstring(f.sd().scoreList, "alt", 0);  // emptied first
  showScoreList();

  const TFXLElement& list = f.el(f.sd().scoreList);
  EXPECT_EQ(list.pressPos, 6);
  EXPECT_EQ(f.el(f.sd().totalsList).pressPos, 7);
  EXPECT_EQ(list.Stringscount, 6 * 32);  // head, 30 games, the empty row
  EXPECT_EQ(f.m.getItem(f.d, f.sd().scoreList, 1), "!");
  EXPECT_EQ(f.m.getItem(f.d, f.sd().scoreList, 6 * 30 + 3), "!+30");  // game 30, player 2
  EXPECT_EQ(f.m.getItem(f.d, f.sd().totalsList, 7 * 2 + 1), "");     // money row: its first cell is empty
  ASSERT_LT(list.rows, list.rowCount);
  EXPECT_EQ(list.TopIndex, list.rowCount - list.rows);
  // The scroll elements follow: the list's second and third members are pressed.
  ASSERT_GE(list.memberCount, 3);
  EXPECT_EQ(f.clicks, (std::vector<std::pair<int, int>>{{f.d, list.members[1]}, {f.d, list.members[2]}}));
  // The status label: its caption, a little left of the middle.
  EXPECT_EQ(f.m.readCaption(f.d, f.sd().statusLabel), "!");
  EXPECT_EQ(f.el(f.sd().statusLabel).baseX, 340);  // 760 / 2 - 40

  // A short list is not scrolled.
  cg.gs.gamesPlayed = 2;
  showScoreList();
  EXPECT_EQ(f.el(f.sd().scoreList).TopIndex, 0);
}

TEST_F(ScoreTextTest, EveryGameOverRefillsTheBoundDialog) {
  setKind(gkHearts, 4);
  TGameModule hearts;
  hearts.matchOver = [](const TGameResult&) { return cg.gs.gamesPlayed >= 2; };
  hearts.statusLine = [](const TGameResult&, std::string& t) { t = "Stand"; };
  registerGameModule(gkHearts, hearts);
  ScoreDialogFixture f;
  TGameResult r;
  r.winner = 2;
  r.points[1] = 5, r.points[2] = 0, r.points[3] = 13, r.points[4] = 8;
  cg.gameOver(r, 0);
  cg.gameOver(r, 0);
  // Emptied before each fill: head, two games and the empty row, not twice that.
  EXPECT_EQ(f.el(f.sd().scoreList).Stringscount, 6 * 4);
  EXPECT_EQ(f.m.getItem(f.d, f.sd().scoreList, 6 * 2 + 5), "!+8");  // game 2, player 4
  EXPECT_EQ(f.el(f.sd().totalsList).Stringscount, 7 * 3);            // head, totals, closing: no money row
  EXPECT_EQ(f.m.readCaption(f.d, 2), "<f_dialog_ende>");
  EXPECT_EQ(f.m.readCaption(f.d, f.sd().statusLabel), "!Stand");
}

TEST_F(ScoreTextTest, LayoutsSetTheDialogGeometry) {
  ScoreDialogFixture f;
  scoreLayoutStandings(f.sd());
  const TFXLDialog& dlg = f.m.dialog(f.d);
  EXPECT_EQ(dlg.x, 100);  // the standings leave x alone
  EXPECT_EQ(dlg.baseX, 170);
  EXPECT_EQ(dlg.y, 95);
  EXPECT_EQ(dlg.width, 460);
  EXPECT_EQ(dlg.baseWidth, 460);
  EXPECT_EQ(dlg.height, 420);
  EXPECT_EQ(f.el(f.sd().scoreList).width, 395);
  EXPECT_EQ(f.el(f.sd().scoreList).height, 190);
  EXPECT_EQ(f.el(f.sd().scoreList).picture, -7);
  EXPECT_EQ(f.el(f.sd().scoreList).pressPos, 4);
  EXPECT_FALSE(f.el(f.sd().totalsList).visible);
  EXPECT_EQ(f.el(f.sd().statusLabel).y, 320);
  EXPECT_EQ(f.el(2).x, 132);
  EXPECT_EQ(f.el(2).baseX, 132);
  EXPECT_EQ(f.el(2).y, 360);
  EXPECT_EQ(f.afterLayouts, 1);

  scoreLayoutFull(f.sd());
  EXPECT_EQ(dlg.x, 80);
  EXPECT_EQ(dlg.baseX, 80);
  EXPECT_EQ(dlg.y, 50);
  EXPECT_EQ(dlg.width, 760);
  EXPECT_EQ(dlg.height, 500);
  EXPECT_EQ(f.el(f.sd().scoreList).width, 650);
  EXPECT_EQ(f.el(f.sd().scoreList).baseWidth, 650);
  EXPECT_EQ(f.el(f.sd().scoreList).height, 203);
  EXPECT_EQ(f.el(f.sd().scoreList).picture, 0);
  EXPECT_TRUE(f.el(f.sd().totalsList).visible);
  EXPECT_EQ(f.el(f.sd().totalsList).y, 340);
  EXPECT_EQ(f.el(f.sd().totalsList).height, 58);
  EXPECT_EQ(f.el(f.sd().statusLabel).y, 401);
  EXPECT_EQ(f.el(2).x, 245);
  EXPECT_EQ(f.el(2).y, 440);
  EXPECT_EQ(f.afterLayouts, 2);

  // On a 16:9 screen (aspect factor 4/3) the label's base and position differ.
  f.aspect = 4.0 / 3.0;
  setScoreStatus(f.sd(), "Stand");
  EXPECT_EQ(f.el(f.sd().statusLabel).baseX, 467);  // round(4/3 * 380 - 40)
  EXPECT_EQ(f.el(f.sd().statusLabel).x, 350);      // round(467 * 3/4)
  EXPECT_EQ(f.m.readCaption(f.d, f.sd().statusLabel), "!Stand");
}

TEST_F(ScoreTextTest, TotalsAndMoneyRows) {
  // Zero points: an empty score cell but "0" in the totals.
  setKind(gkTolb, 3);
  cg.gs.gamesPlayed = 1;
  setScoreEntry(cg.gs, 1, 1, 0);
  cg.gs.totalAt(1) = 0, cg.gs.totalAt(2) = 10, cg.gs.totalAt(3) = -10;
  cg.gs.balanceAt(1) = 300, cg.gs.balanceAt(2) = -120, cg.gs.balanceAt(3) = -180;
  scoreSheetHooks().tolbTariffChoice = [] { return 2; };  // 1/4 ct per point
  TScoreLists l = buildScoreLists();
  EXPECT_EQ(row(l.scoreCells, 5, 1)[1], "!");
  ASSERT_EQ(l.totalsColumns, 6);
  EXPECT_EQ(row(l.totalsCells, 6, 0), (std::vector<std::string>{"!", "!Anna", "!^Bert", "!Cleo", "!", "!"}));
  EXPECT_EQ(row(l.totalsCells, 6, 1), (std::vector<std::string>{"", "!0", "!+10", "!-10", "!", "<f_dialog_summe>"}));
  const std::string euro = kt::cp("€");
  EXPECT_EQ(row(l.totalsCells, 6, 2), (std::vector<std::string>{"", "!0.75 " + euro, "! -0.30 " + euro, "!  -0.45 " + euro,
                                                                "!", "<f_dialog_gewinn> [1/4 ct pro Punkt]"}));
  EXPECT_EQ(row(l.totalsCells, 6, 3), std::vector<std::string>(6, ""));
  EXPECT_EQ(l.totalsCells.size(), size_t(6 * 4));

  // Tolb without money: the settlement values as points.
  scoreSheetHooks().tolbTariffChoice = [] { return 0; };
  l = buildScoreLists();
  EXPECT_EQ(row(l.totalsCells, 6, 2), (std::vector<std::string>{"", "!+300", "!-120", "!-180", "!", "<f_dialog_gewinnverlust>"}));

  // Schafkopf: tariff 0 has no money row; tariff 5 ct writes the totals as settlement.
  setKind(gkSchafkopf, 4);
  for (int p = 1; p <= 4; ++p) cg.gs.totalAt(p) = p * 11 - 25;
  l = buildScoreLists();
  EXPECT_EQ(l.totalsCells.size(), size_t(7 * 3));
  scoreSheetHooks().schafkopfTariff = [] { return 5; };
  l = buildScoreLists();
  EXPECT_EQ(cg.gs.balanceAt(1), -14);
  EXPECT_EQ(row(l.totalsCells, 7, 2)[1], "!-0.70 " + euro);
  EXPECT_EQ(row(l.totalsCells, 7, 2)[6], "<f_dialog_gewinn> [5 ct/Pkt]");

  // Six players: the label before the closing "!".
  setKind(gkDoppelkopf, 6);
  l = buildScoreLists();
  EXPECT_EQ(row(l.totalsCells, 9, 1)[7], "<f_dialog_summe>");
  EXPECT_EQ(row(l.totalsCells, 9, 1)[8], "!");

  // No money row in Hearts.
  setKind(gkHearts, 4);
  EXPECT_EQ(buildScoreLists().totalsCells.size(), size_t(7 * 3));
}

// Where every seat scores each round, a 0 is a value of its own and is shown;
// in Tolb a blank says the seat had no part in the game.
TEST_F(ScoreTextTest, ARoundRowShowsTheZerosOfTheGamesWhereEverySeatScores) {
  struct Case {
    int kind;
    std::vector<std::string> row;
  } cases[] = {
      {gkHearts, {"!1.", "!+26", "!0", "!0", "!0", ""}},
      {gkMauMau, {"!1.", "!+26", "!0", "!0", "!0", ""}},
      {gkTolb, {"!1.", "!+26", "!", "!", "!", ""}},
  };
  for (const Case& c : cases) {
    setKind(c.kind, 4);
    cg.gs.gamesPlayed = 1;
    setScoreEntry(cg.gs, 1, 1, 26);
    for (int p = 2; p <= 4; ++p) setScoreEntry(cg.gs, 1, p, 0);
    EXPECT_EQ(row(buildScoreLists().scoreCells, 6, 1), c.row) << "game kind " << c.kind;
  }
}

TEST_F(ScoreTextTest, DescriptionsBreakAtBlanksIntoSpareRows) {
  // The stand-in width is one unit a character: a column holds 20 characters.
  setKind(gkTolb, 3);
  cg.gs.gamesPlayed = 1;
  setScoreDescription(cg.gs, 1, "Grand Hand gewonnen mit Schneider angesagt");  // 42 wide: two spare rows
  TScoreLists l = buildScoreLists();
  ASSERT_EQ(l.scoreCells.size(), size_t(5 * 5));  // head, game 1, empty row, two spare rows
  EXPECT_EQ(row(l.scoreCells, 5, 1), (std::vector<std::string>{"!1.", "!", "!", "!", "Grand Hand gewonnen"}));
  EXPECT_EQ(row(l.scoreCells, 5, 2), (std::vector<std::string>{"", "", "", "", "mit Schneider"}));
  EXPECT_EQ(row(l.scoreCells, 5, 3), (std::vector<std::string>{"", "", "", "", "angesagt"}));
  EXPECT_EQ(row(l.scoreCells, 5, 4), std::vector<std::string>(5, ""));

  // The next game is short, but the rows below still leave room for the one before.
  cg.gs.gamesPlayed = 2;
  setScoreDescription(cg.gs, 2, "Null");
  l = buildScoreLists();
  EXPECT_EQ(l.scoreCells.size(), size_t(5 * 5));  // head, two games, empty row, one spare row
  EXPECT_EQ(row(l.scoreCells, 5, 1)[4], "Grand Hand gewonnen mit Schneider angesagt");  // only the current game breaks
  EXPECT_EQ(row(l.scoreCells, 5, 2)[4], "Null");

  // A word wider than the column breaks before the character that overflows.
  cg.gs.gamesPlayed = 3;
  setScoreDescription(cg.gs, 1, "");
  setScoreDescription(cg.gs, 2, "");
  setScoreDescription(cg.gs, 3, "Donaudampfschifffahrtsgesellschaft");  // 34
  l = buildScoreLists();
  ASSERT_EQ(l.scoreCells.size(), size_t(5 * 6));
  EXPECT_EQ(row(l.scoreCells, 5, 3)[4], "Donaudampfschifffahr");
  EXPECT_EQ(row(l.scoreCells, 5, 4)[4], "tsgesellschaft");

  // Every game breaks its description at its own column's width: Schafkopf's
  // four seats leave it a column of 68 screen units (5.9 characters) less than Tolb's three.
  setKind(gkSchafkopf, 4);
  l = buildScoreLists();
  ASSERT_EQ(l.scoreCells.size(), size_t(6 * 7));
  EXPECT_EQ(row(l.scoreCells, 6, 3)[5], "Donaudampfschi");
  EXPECT_EQ(row(l.scoreCells, 6, 4)[5], "fffahrtsgesell");
  EXPECT_EQ(row(l.scoreCells, 6, 5)[5], "schaft");
}

class StandingsTest : public ScoreTextTest {
 protected:
  void SetUp() override {
    ScoreTextTest::SetUp();
    coreServices().shell.fragment = [](std::string_view key) {
      if (key == "f_dialog_spiellisterunden1") return std::string("Runde % von %");
      if (key == "f_dialog_spiellisterunde1") return std::string("Runde % von einer");
      return "<" + std::string(key) + ">";
    };
    TStandingsHooks& h = standingsHooks();
    h.chipTotal = [this](int s) { return money[s]; };
    h.storeMoney = [this](int s, int32_t v) { stored[s] = v; };
    h.isLiveSeat = [this](int s) { return live[s]; };
    h.outMark = [this](int s) { return out[s]; };
    h.storedPoints = [](int s) { return s * 10; };
    h.bigBlind = [] { return 20; };
    h.minimumStake = [] { return 5; };
    h.setHumanFinalPlace = [this](int p) { humanPlace = p; };
    module.finalPlace = [this](int s) { return finalPlaces[s]; };
    module.dealerSeat = [] { return 0; };
    install();
    setKind(gkPoker, 4);
  }
  void install() {
    registerGameModule(gkPoker, module);
    registerGameModule(gkBlackjack, module);
  }
  int32_t money[7] = {0, 500, 300, 500, 100, 0, 0};
  int32_t stored[7] = {};
  bool live[7] = {false, true, true, true, true, true, true};
  int32_t out[7] = {};
  int finalPlaces[7] = {};
  int humanPlace = 0;
  TGameModule module;
};

TEST_F(StandingsTest, EqualMoneySharesAPlaceAndTheNextTakesItsPosition) {
  TGameResult r;
  r.points[1] = 40, r.points[2] = -25;
  const TScoreLists l = buildStandings(&r);
  ASSERT_EQ(l.scoreColumns, 4);
  ASSERT_EQ(l.scoreCells.size(), size_t(4 * 7));  // head, empty row, four seats, closing row
  EXPECT_EQ(row(l.scoreCells, 4, 0),
            (std::vector<std::string>{"!<f_dialog_platz>", "<*Name>", "!<f_spiel>", "!<f_cash>"}));
  EXPECT_EQ(row(l.scoreCells, 4, 1), std::vector<std::string>(4, ""));
  EXPECT_EQ(row(l.scoreCells, 4, 2), (std::vector<std::string>{"!1.", "Anna", "!+ 40 $", "!500 $"}));
  EXPECT_EQ(row(l.scoreCells, 4, 3), (std::vector<std::string>{"!1.", "Cleo", "!", "!500 $"}));
  EXPECT_EQ(row(l.scoreCells, 4, 4), (std::vector<std::string>{"!3.", "Bert", "!- 25 $", "!300 $"}));
  EXPECT_EQ(row(l.scoreCells, 4, 5), (std::vector<std::string>{"!4.", "Dora", "!", "!100 $"}));
  EXPECT_EQ(row(l.scoreCells, 4, 6), std::vector<std::string>(4, ""));
  EXPECT_EQ(l.scoreSubCaption, "29");  // seat 1 in row 2, nobody out
  EXPECT_EQ(humanPlace, 1);
  EXPECT_EQ(stored[3], 500);
  // Without a result the seat records' points show.
  EXPECT_EQ(row(buildStandings(nullptr).scoreCells, 4, 4)[2], "!+ 20 $");
}

TEST_F(StandingsTest, SeatsOutAndNetworkSeatsThatDropped) {
  // Seat 4 has gone broke in fourth place; seat 2 cannot pay the big blind.
  money[2] = 10, money[4] = 0, out[4] = 1, finalPlaces[4] = 4;
  TScoreLists l = buildStandings(nullptr);
  EXPECT_EQ(row(l.scoreCells, 4, 4), (std::vector<std::string>{"!3.", "Bert", "!+ 20 $", "!<f_ausgeschieden>"}));
  EXPECT_EQ(row(l.scoreCells, 4, 5), (std::vector<std::string>{"!4.", "Dora", "!+ 40 $", "!<f_ausgeschieden>"}));
  EXPECT_EQ(l.scoreSubCaption, "24");

  // A dropped network seat goes after the live ones whatever its money; the
  // seats that are not live order by their final places.
  live[1] = false, finalPlaces[1] = 2;
  live[4] = false;
  money[1] = 900;
  l = buildStandings(nullptr);
  EXPECT_EQ(row(l.scoreCells, 4, 2)[1], "Cleo");
  EXPECT_EQ(row(l.scoreCells, 4, 3)[1], "Bert");
  EXPECT_EQ(row(l.scoreCells, 4, 4)[1], "Anna");
  EXPECT_EQ(row(l.scoreCells, 4, 5)[1], "Dora");
  EXPECT_EQ(row(l.scoreCells, 4, 4)[3], "!<f_ausgeschieden>");  // not live: out of the game
  EXPECT_EQ(l.scoreSubCaption, "43");

  // Blackjack: the bank sorts last and has no row.
  setKind(gkBlackjack, 4);
  live[1] = true, live[4] = true, out[4] = 0;
  money[1] = 50, money[2] = 80, money[3] = 3, money[4] = 999;
  module.dealerSeat = [] { return 4; };
  install();
  standingsHooks().blackjackSeated = [](int s) { return s != 2; };
  l = buildStandings(nullptr);
  ASSERT_EQ(l.scoreCells.size(), size_t(4 * 6));
  EXPECT_EQ(stored[4], -1);
  EXPECT_EQ(row(l.scoreCells, 4, 2), (std::vector<std::string>{"!1.", "Bert", "!+ 20 $", "!<f_ausgeschieden>"}));
  EXPECT_EQ(row(l.scoreCells, 4, 3), (std::vector<std::string>{"!2.", "Anna", "!+ 10 $", "!50 $"}));
  EXPECT_EQ(row(l.scoreCells, 4, 4)[3], "!<f_ausgeschieden>");  // below the minimum stake
  EXPECT_EQ(humanPlace, 2);
}

TEST_F(StandingsTest, StatusTexts) {
  TStandingsHooks& h = standingsHooks();
  cg.gs.gamesPlayed = 6;
  struct Case {
    int kind;
    int32_t limit, interval;
    bool broke;
    std::string status;
  } cases[] = {
      {gkPoker, 30, 0, false, "Runde 6 von 30\r"},
      {gkPoker, 1, 0, false, "Runde 6 von einer\r"},
      {gkPoker, 201, 0, false, "6<f_dialog_spielegespielt>\r"},
      {gkPoker, 0, 0, false, "6<f_dialog_spielegespielt>\r"},  // no limit, not "6 von 0"
      {gkPoker, 30, 3, false, "Runde 6 von 30\r" + kt::cp("Blinds wurden erhöht auf ") + "20 $ (B), 10 $ (S)."},
      {gkPoker, 30, 4, false, "Runde 6 von 30\r"},
      {gkBlackjack, 30, 3, true, "Runde 6 von 30 <f_dealerpleite>\r"},
      {gkPoker, 30, 0, true, "Runde 6 von 30\r"},  // only Blackjack has a bank
  };
  for (const Case& c : cases) {
    setKind(c.kind, 4);
    h.roundsLimit = [&] { return c.limit; };
    h.blindRaiseInterval = [&] { return c.interval; };
    h.bankBroke = [&] { return c.broke; };
    EXPECT_EQ(buildStandings(nullptr).status, c.status) << c.kind << " " << c.limit;
  }
  cg.gs.gamesPlayed = 1;
  h.roundsLimit = [] { return 500; };
  EXPECT_EQ(buildStandings(nullptr).status, "1<f_dialog_spielgespielt>\r");
}

TEST_F(StandingsTest, ScoreDialogAfterAChipGame) {
  ScoreDialogFixture f;
  cg.gs.gamesPlayed = 4;
  TGameResult r;
  r.points[3] = 70;
  fillScoreDialogAfterGame(r, true, "Statuszeile");
  EXPECT_EQ(f.m.dialog(f.d).height, 420);  // the standings layout
  EXPECT_EQ(f.el(f.sd().scoreList).pressPos, 4);
  EXPECT_EQ(f.m.getItem(f.d, f.sd().scoreList, 4 * 3 + 3), "!+ 70 $");  // Cleo, second row of seats
  EXPECT_EQ(f.m.readSubCaption(f.d, f.sd().scoreList), "29");
  EXPECT_EQ(f.m.readCaption(f.d, 2), "<f_dialog_ende>");
  EXPECT_EQ(f.m.readCaption(f.d, f.sd().statusLabel), "!4<f_dialog_spielegespielt>\r");

  // Any other game: the full layout, the lists and the status line.
  setKind(gkHearts, 4);
  fillScoreDialogAfterGame(r, false, "Statuszeile");
  EXPECT_EQ(f.m.dialog(f.d).height, 500);
  EXPECT_EQ(f.el(f.sd().scoreList).pressPos, 6);
  EXPECT_EQ(f.m.readCaption(f.d, 2), "<f_dialog_weiter>");
  EXPECT_EQ(f.m.readCaption(f.d, f.sd().statusLabel), "!Statuszeile");
}

// Schnapsen and Sechsundsechzig write no status line of their own: after their
// deal the label must not keep the line of the game played before.
TEST_F(ScoreTextTest, SchnapsenScoreDialogKeepsNoStatusOfTheLastGame) {
  ScoreDialogFixture f;
  setKind(gkTolb, 3);
  fillScoreDialogAfterGame(TGameResult{}, false, "1 Spiel von 36 gespielt.");
  ASSERT_EQ(f.m.readCaption(f.d, f.sd().statusLabel), "!1 Spiel von 36 gespielt.");

  setKind(gkSchnapsen, 2);
  fillScoreDialogAfterGame(TGameResult{}, false, "");
  EXPECT_EQ(f.m.readCaption(f.d, f.sd().statusLabel), "!");
  EXPECT_EQ(f.m.readCaption(f.d, 2), "<f_dialog_weiter>");
}

TEST_F(ScoreTextTest, GinBonusRowsAtTheEndOfTheMatch) {
  setKind(gkRomme, 2);
  resultTextHooks().ginRummy = [] { return true; };
  scoreSheetHooks().ginBonusPoints = [](int p, int k) { return (p == 1 && k == 2) ? 100 : 0; };
  scoreSheetHooks().ginBonusName = [](int k) { return "Bonus" + std::to_string(k); };
  cg.gs.totalAt(1) = 80, cg.gs.totalAt(2) = 20;
  TScoreLists l = buildScoreLists();
  EXPECT_EQ(l.scoreCells.size(), size_t(4 * 2));  // head and empty row: the match goes on
  EXPECT_EQ(cg.gs.balanceAt(1), 80);
  cg.gs.matchEnded = 1;
  l = buildScoreLists();
  EXPECT_EQ(row(l.scoreCells, 4, 1), (std::vector<std::string>{"", "!+100", "", "+ Bonus2"}));
  EXPECT_EQ(cg.gs.balanceAt(1), 180);
  EXPECT_EQ(row(l.totalsCells, 5, 2)[4], "<f_dialog_gewinnverlust>Bonus0");
}

// Self-play fills no dialog: the lists' texts are skipped, but the settlement
// they carry must land in the balances exactly as a shown dialog leaves it.
TEST_F(ScoreTextTest, WithoutADialogTheSettlementIsTheShownDialogs) {
  resultTextHooks().ginRummy = [] { return true; };
  // Bonus kind 1 earned by nobody (a negative value only), kind 2 by player 1.
  scoreSheetHooks().ginBonusPoints = [](int p, int k) { return k == 1 ? -7 : (p == 1 && k == 2) ? 100 : 0; };
  scoreSheetHooks().schafkopfTariff = [] { return 5; };
  const struct {
    int kind, players;
    bool ended;
  } cases[] = {{gkRomme, 2, false}, {gkRomme, 2, true}, {gkSchafkopf, 4, false}, {gkTolb, 3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    setKind(c.kind, c.players);
    cg.gs.matchEnded = c.ended ? 1 : 0;
    int32_t shown[7] = {};
    for (const bool withDialog : {true, false}) {
      for (int p = 1; p <= c.players; ++p) cg.gs.totalAt(p) = 10 * p - 25, cg.gs.balanceAt(p) = 999;
      std::optional<ScoreDialogFixture> f;
      if (withDialog) f.emplace();
      ASSERT_EQ(scoreDialog().model != nullptr, withDialog);
      fillScoreDialogAfterGame(TGameResult{}, c.ended, "");
      for (int p = 1; p <= c.players; ++p) {
        if (withDialog) shown[p] = cg.gs.balanceAt(p);
        else EXPECT_EQ(cg.gs.balanceAt(p), shown[p]) << p;
      }
    }
  }
  // The shown values themselves: Gin Rummy's totals plus the earned bonus, the others untouched.
  EXPECT_EQ(cg.gs.balanceAt(1), 999);
  setKind(gkRomme, 2);
  fillScoreDialogAfterGame(TGameResult{}, true, "");
  EXPECT_EQ(cg.gs.balanceAt(1), -15 + 100);
  EXPECT_EQ(cg.gs.balanceAt(2), -5);
}

}  // namespace
