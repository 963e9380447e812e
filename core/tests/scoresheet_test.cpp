// The score sheet's contents and the shared result texts: names, points,
// places, winner sentences, the money rows and the end-of-match message.
#include <gtest/gtest.h>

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

  const TScoreLists lists = buildScoreLists();
  ASSERT_EQ(lists.scoreColumns, 5);
  // Head, 50 games, one empty row.
  ASSERT_EQ(lists.scoreCells.size(), size_t(5 * 52));
  EXPECT_EQ(row(lists.scoreCells, 5, 0), (std::vector<std::string>{"!", "!Anna", "!^Bert", "!Cleo", "!"}));
  EXPECT_EQ(row(lists.scoreCells, 5, 1), (std::vector<std::string>{"!201.", "!+2011", "!+2012", "!+2013", "Spiel 201"}));
  EXPECT_EQ(row(lists.scoreCells, 5, 50), (std::vector<std::string>{"!250.", "!+2501", "!+2502", "!+2503", "Spiel 250"}));
  EXPECT_EQ(row(lists.scoreCells, 5, 51), std::vector<std::string>(5, ""));
}

TEST_F(ScoreTextTest, ListsGoIntoTheDialogModel) {
  setKind(gkDoppelkopf, 4);
  for (int g = 1; g <= 30; ++g) setScoreEntry(cg.gs, g, 2, g);
  cg.gs.gamesPlayed = 30;
  TFXLDialogModel m;
  m.textWidth = [](std::string_view s) { return float(s.size()); };
  const int d = m.addDialog(80, 50, 760, 500, 1, "", 1, 0, "", 1.0f);
  const int score = m.addElement(ekScrollList, 0, 0, "", 650, 203, 6.0f, 1.0f);
  const int totals = m.addElement(ekScrollList, 0, 340, "", 650, 58, 7.0f, 1.0f);
  m.addstring(score, "alt", 0);  // emptied first
  const TScoreLists lists = buildScoreLists();
  fillScoreDialog(m, d, score, totals, lists);
  EXPECT_EQ(m.element(d, score).pressPos, 6);
  EXPECT_EQ(m.element(d, totals).pressPos, 7);
  EXPECT_EQ(m.element(d, score).Stringscount, int(lists.scoreCells.size()));
  EXPECT_EQ(m.getItem(d, score, 1), "!");
  EXPECT_EQ(m.getItem(d, score, 6 * 30 + 3), "!+30");  // game 30, player 2
  EXPECT_EQ(m.getItem(d, totals, 7 * 2 + 1), "");     // money row: its first cell is empty
  const TFXLElement& l = m.element(d, score);
  EXPECT_EQ(l.TopIndex, l.rows < l.rowCount ? l.rowCount - l.rows : 0);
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

}  // namespace
