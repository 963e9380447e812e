// The score lists as the window draws them at 640 x 480 and 1920 x 1080:
// the lists Jass and Schnapsen fill themselves and the one every other game
// shares, shown with Tolb's. Each cell is drawn alone and its ink found, so
// that no cell lies on another (team names ran together, a seat's value into
// the description), none reaches past its list's sides (a header left of the
// list, the game number left of it on a wide screen) and no row below the
// header leaves its box (the last row drawn on the lower edge, over the next
// list or the status line). The dialog stays on the screen and off the
// buttons at its edge, each list and the status line on the dialog's face
// clear of its rim, and
// Tolb's newest description is broken where the font fills its column.
// Kept as screenshots/scorelist_<game>_<w>x<h>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/glapp.h"
#include "app/tests/shellscreen.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/results.h"
#include "core/scorecolumns.h"
#include "core/scoresheet.h"
#include "framework/fonts.h"
#include "platform/text.h"
#include "games/schnapsen/schnapsen.h"
#include "games/schnapsen/schnapsenstate.h"

namespace {

using Box = InkBox;

std::string shown(std::string t) {
  while (!t.empty() && (t[0] == '!' || t[0] == '^')) t.erase(0, 1);
  return t.find_first_not_of(' ') == std::string::npos ? std::string() : t;
}

struct Cell {
  std::string text;
  int row, col;
  Box ink;
};

// Each shown cell of one list of the shown score dialog with its ink, each
// drawn alone; `frame`: the list's box.
std::vector<Cell> drawnCells(ShellScreen& s, int list, Box& frame) {
  TFXLDialogModel& m = s.model();
  const int d = scoreListDlg;
  const TFXLElement& el = m.element(d, list);
  const int cols = std::max<int>(1, el.pressPos), count = el.Stringscount;
  std::vector<std::string> texts(size_t(count) + 1);
  for (int i = 1; i <= count; ++i) texts[size_t(i)] = m.getItem(d, list, i);
  for (int i = 1; i <= count; ++i) m.setItem(d, list, i, "");
  const kt::Image bare = s.draw();
  const TFXLElement kept = el;
  m.setVisibleNow(d, list, false);
  frame = inkBetween(bare, s.draw());
  m.element(d, list) = kept;
  std::vector<Cell> cells;
  for (int i = 1; i <= count; ++i) {
    if (shown(texts[size_t(i)]).empty()) continue;
    m.setItem(d, list, i, texts[size_t(i)]);
    cells.push_back({shown(texts[size_t(i)]), (i - 1) / cols, (i - 1) % cols + 1, inkBetween(s.draw(), bare)});
    m.setItem(d, list, i, "");
  }
  for (int i = 1; i <= count; ++i) m.setItem(d, list, i, texts[size_t(i)]);
  s.draw();
  return cells;
}

// The faults of one list of the shown score dialog, one line each.
std::vector<std::string> cellFaults(ShellScreen& s, int list, const char* name) {
  std::vector<std::string> faults;
  Box frame;
  const std::vector<Cell> cells = drawnCells(s, list, frame);
  if (frame.empty()) {
    faults.push_back(std::string(name) + ": no box drawn");
    return faults;
  }
  for (size_t a = 0; a < cells.size(); ++a) {
    const Cell& c = cells[a];
    const std::string at = std::string(name) + " row " + std::to_string(c.row) + " column " + std::to_string(c.col) +
                           " \"" + c.text + "\" at " + c.ink.str() + ", box " + frame.str();
    if (c.ink.empty()) {
      faults.push_back(at + ": not drawn");
      continue;
    }
    if (c.ink.x0 < frame.x0 || c.ink.x1 > frame.x1) faults.push_back(at + ": past the box's side");
    if (c.row > 0 && (c.ink.y0 < frame.y0 || c.ink.y1 > frame.y1)) faults.push_back(at + ": outside the box");
    if (c.row == 0 && c.ink.y1 > frame.y0 + 2) faults.push_back(at + ": a header inside the box");
    for (size_t b = a + 1; b < cells.size(); ++b)
      if (!cells[b].ink.empty() && c.ink.overlaps(cells[b].ink))
        faults.push_back(at + ": on \"" + cells[b].text + "\" at " + cells[b].ink.str());
  }
  return faults;
}

struct Size {
  int w, h;
};

class GameScoreLists : public ::testing::TestWithParam<Size> {
 protected:
  // A match of `games` games, each scored by `scoreGame`; then the dialog
  // filled as the result routine fills it.
  // `r`: the last game's result, as the chip games' standings show it.
  static void fill(int kind, int players, const char* const* names, int games,
                   const std::function<void(int game)>& scoreGame, const TGameResult& r = {}) {
    cg.header.gameKind = uint8_t(kind);
    playerCount = players;
    for (int s = 1; s <= players; ++s) cg.seatName(s).set(names[s]);
    cg.gs.gamesPlayed = games;
    for (int g = 1; g <= games; ++g) scoreGame(g);
    clearScoreDialogLists(scoreDialog(), playerCount + 2, playerCount + 3);
    fillScoreDialogAfterGame(r, false, "3 Runden gespielt, 412 von 1000 Punkten erreicht");
    if (gameModule(kind)->scoreTable) gameModule(kind)->scoreTable(false);
  }

  static void check(ShellScreen& screen, const std::string& game) {
    screen.showOnly(scoreListDlg);
    screen.draw();
    screen.save("scorelist_" + game);
    const std::string at = game + " " + std::to_string(screen.width) + "x" + std::to_string(screen.height) + " ";
    for (const std::string& f : cellFaults(screen, scoreSheetListId, "game list")) ADD_FAILURE() << at << f;
    for (const std::string& f : cellFaults(screen, scoreTotalsListId, "totals")) ADD_FAILURE() << at << f;
    // The status line under the lists and the title (element 1, which lay
    // across the top rim) stand on the dialog's face like every other text.
    const std::string status = std::to_string(scoreNoteId) + " ";
    for (const std::string& f : textsOffTheirPanel(screen, scoreListDlg, 10)) {
      if (f.compare(0, status.size(), status) == 0) ADD_FAILURE() << at << "status line " << f;
      if (f.compare(0, 2, "1 ") == 0) ADD_FAILURE() << at << "title " << f;
    }
    cg.header.gameKind = gkNone;
  }
};

TEST_P(GameScoreLists, JassTeamsRowsAndTotalsEachInTheirPlace) {
  ShellScreen screen(GetParam().w, GetParam().h);
  if (!screen.ok()) GTEST_SKIP() << "no display";
  ASSERT_NE(gameModule(gkJass), nullptr);
  const char* names[] = {"", "Spieler", "Erika", "Karl", "Birgit"};
  const int points[][2] = {{0, 0}, {97, 60}, {0, 257}, {315, 0}};
  cg.gs.totalAt(1) = 412, cg.gs.totalAt(2) = 317;
  fill(gkJass, 4, names, 3, [&](int g) {
    setScoreEntry(cg.gs, g, 1, points[g][0]);
    setScoreEntry(cg.gs, g, 2, points[g][1]);
    setScoreDescription(cg.gs, g, "Spieler und Karl erhalten 97 Punkte.");
  });
  screen.showOnly(scoreListDlg);
  screen.draw();
  // Both lists: the two teams head their columns on one line (the second
  // team's name stood a line above the first's), each over its own values.
  for (int list : {scoreSheetListId, scoreTotalsListId}) {
    Box frame;
    std::vector<Cell> heads, values;
    for (const Cell& c : drawnCells(screen, list, frame))
      (c.row == 0 ? heads : values).push_back(c);
    ASSERT_EQ(heads.size(), 2u) << "list " << list;
    EXPECT_NEAR(heads[0].ink.y0, heads[1].ink.y0, 2) << "list " << list << ": the teams " << heads[0].ink.str()
                                                     << " and " << heads[1].ink.str() << " stand on two lines";
    for (const Cell& v : values) {
      if (v.col != heads[0].col && v.col != heads[1].col) continue;
      const Box& head = (v.col == heads[0].col ? heads[0] : heads[1]).ink;
      EXPECT_TRUE(v.ink.x0 >= head.x0 && v.ink.x1 <= head.x1)
          << "list " << list << ": \"" << v.text << "\" at " << v.ink.str() << " not under its team at " << head.str();
    }
  }
  check(screen, "jass");
}

TEST_P(GameScoreLists, SchnapsenSeatsCountdownsAndBummerlEachInTheirPlace) {
  ShellScreen screen(GetParam().w, GetParam().h);
  if (!screen.ok()) GTEST_SKIP() << "no display";
  ASSERT_NE(gameModule(gkSchnapsen), nullptr);
  TSchnapsenRegion& r = schnapsenRegion();
  r.pointsPerBummerl = 7;
  bummerlOf(r, 1) = 0, bummerlOf(r, 2) = 1;
  const char* names[] = {"", "Spieler", "Waltraud"};
  // Seat 2 wins a Bummerl in game 2; game 3 starts the next.
  const int points[][2] = {{0, 0}, {7, 4}, {7, 0}, {5, 7}};
  fill(gkSchnapsen, 2, names, 3, [&](int g) {
    setScoreEntry(cg.gs, g, 1, points[g][0]);
    setScoreEntry(cg.gs, g, 2, points[g][1]);
    setScoreDescription(cg.gs, g, kt::cp(g == 2 ? "Waltraud erhält 3 Punkte und erhält ein Bummerl." : "Spieler erhält 2 Punkte."));
  });
  screen.showOnly(scoreListDlg);
  screen.draw();
  // Both lists: the seats' names head their columns on one line, and every
  // row of values says what it is (the rows that start a Bummerl read "7 7"
  // with nothing beside them).
  for (int list : {scoreSheetListId, scoreTotalsListId}) {
    Box frame;
    const std::vector<Cell> cells = drawnCells(screen, list, frame);
    const int cols = screen.model().element(scoreListDlg, list).pressPos;
    std::vector<Box> heads;
    std::vector<int> labelled;
    std::set<int> valued;
    for (const Cell& c : cells) {
      if (c.row == 0) heads.push_back(c.ink);
      else if (c.col == cols) labelled.push_back(c.row);
      else valued.insert(c.row);
    }
    ASSERT_EQ(heads.size(), 2u) << "list " << list;
    EXPECT_NEAR(heads[0].y0, heads[1].y0, 2) << "list " << list << ": the heads " << heads[0].str() << " and "
                                             << heads[1].str() << " stand on two lines";
    for (int row : valued)
      EXPECT_NE(std::find(labelled.begin(), labelled.end(), row), labelled.end())
          << "list " << list << ": row " << row << " has values and no label";
  }
  check(screen, "schnapsen");
  bummerlOf(r, 2) = 0;
}

// Hearts counts what each seat took in a deal, lower is better: a seat that
// took nothing has 0 in its cell, drawn, not a blank like a missing value.
TEST_P(GameScoreLists, HeartsShowsTheZeroOfASeatThatTookNothing) {
  ShellScreen screen(GetParam().w, GetParam().h);
  if (!screen.ok()) GTEST_SKIP() << "no display";
  const char* names[] = {"", "Spieler", "Dagmar", "Georg", "Zita"};
  const int points[][4] = {{0, 0, 0, 0}, {0, 21, 1, 4}, {26, 0, 0, 0}};
  fill(gkHearts, 4, names, 2, [&](int g) {
    for (int p = 1; p <= 4; ++p) setScoreEntry(cg.gs, g, p, points[g][p - 1]);
  });
  screen.showOnly(scoreListDlg);
  screen.draw();
  Box frame;
  std::vector<std::string> rows(3);
  for (const Cell& c : drawnCells(screen, scoreSheetListId, frame))
    if (c.row >= 1 && c.row <= 2 && c.col >= 2 && c.col <= 5) rows[size_t(c.row)] += c.text + " ";
  EXPECT_EQ(rows[1], "0 +21 +1 +4 ");
  EXPECT_EQ(rows[2], "+26 0 0 0 ");
  check(screen, "hearts");
}

// The box a list draws, its cells emptied.
Box listBox(ShellScreen& s, int list) {
  TFXLDialogModel& m = s.model();
  const int d = scoreListDlg;
  const TFXLElement kept = m.element(d, list);
  std::vector<std::string> texts;
  for (int i = 1; i <= kept.Stringscount; ++i) texts.push_back(m.getItem(d, list, i));
  for (int i = 1; i <= kept.Stringscount; ++i) m.setItem(d, list, i, "");
  const kt::Image bare = s.draw();
  m.setVisibleNow(d, list, false);
  const Box box = inkBetween(bare, s.draw());
  m.element(d, list) = kept;
  for (int i = 1; i <= kept.Stringscount; ++i) m.setItem(d, list, i, texts[size_t(i - 1)]);
  s.draw();
  return box;
}

// Each list must lie on the dialog's face, some pixels clear of its rim: on
// the row through a list's middle, the pixels left and right of the list up
// to the rim are the face's.
std::vector<std::string> listsOffTheFace(ShellScreen& s, int minFace) {
  std::vector<std::string> faults;
  for (int list : {scoreSheetListId, scoreTotalsListId}) {
    if (!s.model().element(scoreListDlg, list).visible) continue;
    const Box box = listBox(s, list);
    const kt::Image& shown = s.frame;
    const int y = (box.y0 + box.y1) / 2;
    // The rim is brown; the face cream, the felt green.
    const auto rim = [&](int x) {
      const uint8_t* p = shown.pixel(x, y);
      return p[0] < 170 && p[0] - p[2] >= 40;
    };
    int left = 0, right = 0;
    for (int x = box.x0 - 1; x >= 0 && !rim(x); --x) ++left;
    for (int x = box.x1 + 1; x < shown.width && !rim(x); ++x) ++right;
    const std::string at = "list " + std::to_string(list) + " at " + box.str();
    if (left < minFace || left > box.x0 - 2) faults.push_back(at + ": " + std::to_string(left) + " px of face on its left");
    if (right < minFace || right > shown.width - box.x1 - 3)
      faults.push_back(at + ": " + std::to_string(right) + " px of face on its right");
  }
  return faults;
}

// The dialog within the screen and clear of the buttons at its edges.
std::vector<std::string> dialogOffTheBars(ShellScreen& s) {
  std::vector<std::string> faults;
  const TFXLDialogModel& m = s.model();
  const TFXLDialog& dl = m.dialog(scoreListDlg);
  if (dl.x < 0 || dl.x + dl.width > 807) faults.push_back("the dialog leaves the screen");
  for (int bar : {int(ingameBarDlg), s.app->dialogs.ids.windowPanel}) {
    if (bar < 1 || bar > m.count() || !m.dialog(bar).shown) continue;
    const TFXLDialog& b = m.dialog(bar);
    for (int e = 1; e <= b.elementCount; ++e) {
      const TFXLElement& el = b.el(e);
      if (!el.visible || el.width <= 0) continue;
      const int x0 = b.x + el.x, y0 = b.y + el.y;
      if (x0 < dl.x + dl.width && dl.x < x0 + el.width && y0 < dl.y + dl.height && dl.y < y0 + el.height)
        faults.push_back("the dialog lies under \"" + m.readCaption(bar, e) + "\" at " + std::to_string(x0) + "," +
                         std::to_string(y0));
    }
  }
  return faults;
}

// The lines the newest Tolb description is broken into, its own row first.
std::vector<std::string> newestDescriptionLines(TFXLDialogModel& m) {
  const int cols = m.element(scoreListDlg, scoreSheetListId).pressPos;
  std::vector<std::string> lines;
  for (int row = int(cg.gs.gamesPlayed);; ++row) {
    const int cell = (row + 1) * cols;
    if (cell > m.element(scoreListDlg, scoreSheetListId).Stringscount) break;
    const std::string t = m.getItem(scoreListDlg, scoreSheetListId, cell);
    if (t.empty()) break;
    lines.push_back(t);
  }
  return lines;
}

TEST_P(GameScoreLists, TolbPlacesAndDescriptionsEachInTheirPlace) {
  ShellScreen screen(GetParam().w, GetParam().h);
  if (!screen.ok()) GTEST_SKIP() << "no display";
  ASSERT_NE(gameModule(gkTolb), nullptr);
  const char* names[] = {"", "Spieler", "Waltraud", "Friedrich"};
  const auto fillWith = [&](const char* description) {
    fill(gkTolb, 3, names, 2, [&](int g) {
      setScoreEntry(cg.gs, g, 1, 23 * g);
      setScoreEntry(cg.gs, g, 2, -46);
      setScoreDescription(cg.gs, g, description);
    });
    screen.showOnly(scoreListDlg);
    screen.draw();
  };
  TFXLDialogModel& m = screen.model();
  const int cols = 5;
  ASSERT_TRUE(scoreColumnWidth() && scoreCellTextWidth());
  const auto measure = [](const std::string& t) { return scoreCellTextWidth()(t); };

  // A description the older row shows whole on one line stands so in the
  // newest row too, and the older row is drawn whole wherever the newest
  // stands on one line: the fill measures the column the drawing gives it.
  const std::string text = "Waltraud spielt Pik und verliert mit 48 Augen.";
  fillWith(text.c_str());
  ASSERT_EQ(m.getItem(scoreListDlg, scoreSheetListId, 2 * cols), text);  // the older row
  // What one row of the description column holds, the dialog fitted to the window.
  const double unit = scoreColumnWidth()(cols);
  EXPECT_LE(measure(text), unit);
  EXPECT_EQ(newestDescriptionLines(m), std::vector<std::string>{text});
  std::vector<std::string> cut;
  screen.app->graphics->textDrawn = [&](std::string_view drawn, const TTextLayout& layout) {
    const std::string& shown = layout.shownText;
    if (shown.size() >= 2 && shown.compare(shown.size() - 2, 2, "..") == 0 &&
        (drawn.size() < 2 || drawn.substr(drawn.size() - 2) != ".."))
      cut.push_back(std::string(drawn) + " -> " + shown);
  };
  screen.draw();
  screen.app->graphics->textDrawn = nullptr;
  EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);

  // A longer one is broken only where its next word would not fit the
  // column, and each line fits it: the newest row's first line is what the
  // older row shows before its "..".
  const std::string longer = "Friedrich spielt Grand Hand mit Schneider angesagt und gewinnt mit 96 Augen.";
  fillWith(longer.c_str());
  const std::vector<std::string> lines = newestDescriptionLines(m);
  ASSERT_GE(lines.size(), 2u);
  std::string olderShows;
  screen.app->graphics->textDrawn = [&](std::string_view drawn, const TTextLayout& layout) {
    if (drawn == longer) olderShows = layout.shownText;
  };
  screen.draw();
  screen.app->graphics->textDrawn = nullptr;
  ASSERT_GT(olderShows.size(), 3u);
  ASSERT_EQ(olderShows.substr(olderShows.size() - 2), "..");
  EXPECT_EQ(lines[0] + " ", olderShows.substr(0, olderShows.size() - 2));
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(measure(lines[i]), unit) << "\"" << lines[i] << "\" wider than the column";
    if (i + 1 == lines.size()) break;
    const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
    EXPECT_GT(measure(lines[i] + " " + next), unit)
        << "\"" << lines[i] + "\" broken before \"" << next << "\" with room to spare";
  }
  for (const std::string& f : dialogOffTheBars(screen)) ADD_FAILURE() << f;
  for (const std::string& f : listsOffTheFace(screen, screen.width / 100)) ADD_FAILURE() << f;
  check(screen, "tolb");
}

// Schafkopf's list, four seats wide, leaves its description a narrower
// column than Tolb's: the newest description is broken over the rows below
// its game and every line of it is drawn whole, none cut to "..".
TEST_P(GameScoreLists, SchafkopfNewestDescriptionIsReadWhole) {
  ShellScreen screen(GetParam().w, GetParam().h);
  if (!screen.ok()) GTEST_SKIP() << "no display";
  const char* names[] = {"", "Spieler", "Waltraud", "Friedrich", "Sabine"};
  const std::string said = "Waltraud spielt ein Herz-Solo mit zwei Laufenden und gewinnt mit 78 Augen.";
  fill(gkSchafkopf, 4, names, 2, [&](int g) {
    for (int p = 1; p <= 4; ++p) setScoreEntry(cg.gs, g, p, p == 2 ? 60 : -20);
    setScoreDescription(cg.gs, g, g == 2 ? said : "Ramsch");
  });
  screen.showOnly(scoreListDlg);
  TFXLDialogModel& m = screen.model();
  const int cols = m.element(scoreListDlg, scoreSheetListId).pressPos;
  ASSERT_EQ(cols, 6);
  // Game 2's row is the list's third (after the head and game 1); its
  // description goes on in the rows below.
  std::string joined;
  for (int row = 2; (row + 1) * cols <= m.element(scoreListDlg, scoreSheetListId).Stringscount; ++row) {
    const std::string line = m.getItem(scoreListDlg, scoreSheetListId, (row + 1) * cols);
    if (line.empty()) break;
    joined += (joined.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(joined, said);
  std::vector<std::string> cut;
  screen.app->graphics->textDrawn = [&](std::string_view text, const TTextLayout& layout) {
    const std::string& shown = layout.shownText;
    if (shown.size() >= 2 && shown.compare(shown.size() - 2, 2, "..") == 0 &&
        (text.size() < 2 || text.substr(text.size() - 2) != ".."))
      cut.push_back(std::string(text) + " -> " + shown);
  };
  screen.draw();
  screen.app->graphics->textDrawn = nullptr;
  EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
  check(screen, "schafkopf");
}

// The chip games' standings (place, name, last game, money): on a wide
// screen the place ran into the name ("PlNatze", "1Spieler") and the last
// game's money into "Ausgeschieden".
TEST_P(GameScoreLists, StandingsPlacesNamesAndMoneyEachInTheirPlace) {
  ShellScreen screen(GetParam().w, GetParam().h);
  if (!screen.ok()) GTEST_SKIP() << "no display";
  const char* names[] = {"", "Spieler", "Sabine", "Bank", "Waltraud"};
  TGameResult r;
  r.points[1] = -50, r.points[2] = 10000;
  fill(gkBlackjack, 4, names, 1, [](int) {}, r);
  screen.showOnly(scoreListDlg);
  screen.draw();
  screen.save("scorelist_standings_cells");
  const std::string at = std::to_string(screen.width) + "x" + std::to_string(screen.height) + " ";
  for (const std::string& f : cellFaults(screen, scoreSheetListId, "standings")) ADD_FAILURE() << at << f;
  // The heads stand apart as columns do, not as two words of one line:
  // "Platz" stood a narrow space before "Name".
  Box frame;
  std::vector<Cell> heads;
  for (const Cell& c : drawnCells(screen, scoreSheetListId, frame))
    if (c.row == 0 && !c.ink.empty()) heads.push_back(c);
  ASSERT_GE(heads.size(), 4u) << at << "the standings' heads are not drawn";
  for (size_t i = 0; i + 1 < heads.size(); ++i) {
    const Box &a = heads[i].ink, &b = heads[i + 1].ink;
    EXPECT_GE(b.x0 - a.x1, a.y1 - a.y0) << at << "\"" << heads[i].text << "\" at " << a.str() << " and \""
                                        << heads[i + 1].text << "\" at " << b.str() << " stand closer than a letter's height";
  }
  cg.header.gameKind = gkNone;
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, GameScoreLists, ::testing::Values(Size{640, 480}, Size{1920, 1080}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
