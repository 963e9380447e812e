// The score lists that Jass and Schnapsen fill themselves, as the window
// draws them at 640 x 480 and 1920 x 1080: each cell is drawn alone and its
// ink found, so that no cell lies on another (team names ran together, a
// seat's value into the description), none reaches past its list's sides
// (a header left of the list) and no row below the header leaves its box
// (the last row drawn on the lower edge, over the next list or the status
// line). Kept as screenshots/scorelist_<game>_<w>x<h>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/tests/shellscreen.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/results.h"
#include "core/scoresheet.h"
#include "platform/text.h"
#include "games/schnapsen/schnapsen.h"
#include "games/schnapsen/schnapsenstate.h"

namespace {

struct Box {
  int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
  bool empty() const { return x1 < 0; }
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  std::string str() const {
    return "(" + std::to_string(x0) + "," + std::to_string(y0) + ")-(" + std::to_string(x1) + "," +
           std::to_string(y1) + ")";
  }
};

// Where two frames differ.
Box inkBox(const kt::Image& a, const kt::Image& b) {
  Box box;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const uint8_t *p = a.pixel(x, y), *q = b.pixel(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 60) continue;
      box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
      box.x1 = std::max(box.x1, x), box.y1 = std::max(box.y1, y);
    }
  return box;
}

std::string shown(std::string t) {
  while (!t.empty() && (t[0] == '!' || t[0] == '^')) t.erase(0, 1);
  return t.find_first_not_of(' ') == std::string::npos ? std::string() : t;
}

struct Cell {
  std::string text;
  int row, col;
  Box ink;
};

// The faults of one list of the shown score dialog, one line each.
std::vector<std::string> cellFaults(ShellScreen& s, int list, const char* name) {
  std::vector<std::string> faults;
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
  const Box frame = inkBox(bare, s.draw());
  m.element(d, list) = kept;
  if (frame.empty()) {
    faults.push_back(std::string(name) + ": no box drawn");
    return faults;
  }
  std::vector<Cell> cells;
  for (int i = 1; i <= count; ++i) {
    if (shown(texts[size_t(i)]).empty()) continue;
    m.setItem(d, list, i, texts[size_t(i)]);
    cells.push_back({shown(texts[size_t(i)]), (i - 1) / cols, (i - 1) % cols + 1, inkBox(s.draw(), bare)});
    m.setItem(d, list, i, "");
  }
  for (int i = 1; i <= count; ++i) m.setItem(d, list, i, texts[size_t(i)]);
  s.draw();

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
  static void fill(int kind, int players, const char* const* names, int games,
                   const std::function<void(int game)>& scoreGame) {
    cg.header.gameKind = uint8_t(kind);
    playerCount = players;
    for (int s = 1; s <= players; ++s) cg.seatName(s).set(names[s]);
    cg.gs.gamesPlayed = games;
    for (int g = 1; g <= games; ++g) scoreGame(g);
    TGameResult r;
    clearScoreDialogLists(scoreDialog(), playerCount + 2, playerCount + 3);
    fillScoreDialogAfterGame(r, false, "3 Runden gespielt, 412 von 1000 Punkten erreicht");
    gameModule(kind)->scoreTable(false);
  }

  static void check(ShellScreen& screen, const std::string& game) {
    screen.showOnly(scoreListDlg);
    screen.draw();
    screen.save("scorelist_" + game);
    const std::string at = game + " " + std::to_string(screen.width) + "x" + std::to_string(screen.height) + " ";
    for (const std::string& f : cellFaults(screen, scoreSheetListId, "game list")) ADD_FAILURE() << at << f;
    for (const std::string& f : cellFaults(screen, scoreTotalsListId, "totals")) ADD_FAILURE() << at << f;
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
  check(screen, "schnapsen");
  bummerlOf(r, 2) = 0;
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, GameScoreLists, ::testing::Values(Size{640, 480}, Size{1920, 1080}),
                         [](const ::testing::TestParamInfo<Size>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
