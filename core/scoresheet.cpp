#include "core/scoresheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/resulttexts.h"
#include "core/scorecolumns.h"
#include "framework/dialogmodel.h"
#include "platform/text.h"

namespace {

TScoreSheetHooks standInHooks() {
  TScoreSheetHooks h;
  h.schafkopfTariff = [] { return 0; };
  h.tolbTariffChoice = [] { return 0; };
  h.ginBonusPoints = [](int, int) { return 0; };
  h.ginBonusName = [](int) { return std::string(); };
  return h;
}

TStandingsHooks standInStandings() {
  TStandingsHooks h;
  h.chipTotal = [](int) { return 0; };
  h.storeMoney = [](int, int32_t) {};
  h.isLiveSeat = [](int) { return true; };
  h.outMark = [](int) { return 0; };
  h.storedPoints = [](int) { return 0; };
  h.blackjackSeated = [](int) { return true; };
  h.bigBlind = [] { return 0; };
  h.minimumStake = [] { return 0; };
  h.roundsLimit = [] { return 99999; };
  h.blindRaiseInterval = [] { return 0; };
  h.bankBroke = [] { return false; };
  h.setHumanFinalPlace = [](int) {};
  return h;
}

std::string frag(std::string_view key) { return coreServices().shell.fragment(key); }

// Names in the head rows: even players begin with "!^" so neighbours do not collide.
std::string headName(int p) { return (p % 2 == 0 ? "!^" : "!") + playerName(p, true); }

bool chipGame(int kind) { return kind == gkPoker || kind == gkBlackjack; }

int listPlayers() { return std::clamp<int>(playerCount, 1, kMaxPlayers); }

double textWidth(const std::string& text) { return resultTextHooks().textWidth(text); }

}  // namespace

// ---- The ring ----------------------------------------------------------------------

int scoreRow(int game) { return ((game % kScoreRows) + kScoreRows) % kScoreRows; }

void setScoreEntry(TGameState& gs, int game, int column, int32_t points) {
  if (column >= 1 && column <= kMaxPlayers) gs.scorePoints[column][scoreRow(game)] = points;
}

void setScoreDescription(TGameState& gs, int game, const std::string& text) {
  gs.scoreDescriptions[scoreRow(game)].set(text.substr(0, 200));
}

int32_t scorePoints(const TGameState& gs, int game, int player) {
  return player >= 0 && player <= kMaxPlayers ? gs.scorePoints[player][scoreRow(game)] : 0;
}

std::string scoreDescription(const TGameState& gs, int game) { return gs.scoreDescriptions[scoreRow(game)].str(); }

std::string scoreText(const TGameState& gs, int game, int column) {
  return column == -1 ? std::to_string(game) : scoreDescription(gs, game);
}

// ---- Hooks -------------------------------------------------------------------------

TScoreSheetHooks& scoreSheetHooks() {
  static TScoreSheetHooks hooks = standInHooks();
  return hooks;
}
TStandingsHooks& standingsHooks() {
  static TStandingsHooks hooks = standInStandings();
  return hooks;
}
void resetScoreSheetHooks() {
  scoreSheetHooks() = standInHooks();
  standingsHooks() = standInStandings();
}

// ---- Cells -------------------------------------------------------------------------

int firstShownGame(int gamesPlayed) { return std::max(1, gamesPlayed - gamesPlayed % kScoreRows); }

std::string moneyCellText(double cents) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f ", std::nearbyint(cents) / 100.0);
  return text + kt::cp("€");
}

void settleListBalances() {
  TGameState& gs = cg.gs;
  const TScoreSheetHooks& h = scoreSheetHooks();
  const int kind = cg.gameKind();
  const int n = listPlayers();
  if (kind == gkRomme && resultTextHooks().ginRummy()) {
    for (int p = 1; p <= n; ++p) gs.balanceAt(p) = gs.totalAt(p);
    if (gs.matchEnded)
      for (int k = 1; k <= 3; ++k) {
        // A bonus kind neither player earned has no row, and adds nothing.
        if (h.ginBonusPoints(1, k) <= 0 && h.ginBonusPoints(2, k) <= 0) continue;
        for (int p = 1; p <= n; ++p) gs.balanceAt(p) += h.ginBonusPoints(p, k);
      }
  } else if (kind == gkSchafkopf && h.schafkopfTariff() != 0) {
    for (int p = 1; p <= n; ++p) gs.balanceAt(p) = gs.totalAt(p);
  }
}

TScoreLists buildScoreLists() {
  settleListBalances();
  TGameState& gs = cg.gs;
  const TScoreSheetHooks& h = scoreSheetHooks();
  const int kind = cg.gameKind();
  const int n = listPlayers();
  const bool gin = kind == gkRomme && resultTextHooks().ginRummy();
  TScoreLists out;
  out.scoreColumns = n + 2;
  out.totalsColumns = n + 3;
  auto& s = out.scoreCells;
  auto& t = out.totalsCells;

  // Score list.
  s.push_back("!");
  for (int p = 1; p <= n; ++p) s.push_back(headName(p));
  s.push_back("!");
  out.firstGame = firstShownGame(gs.gamesPlayed);
  for (int g = out.firstGame; g <= gs.gamesPlayed; ++g) {
    s.push_back("!" + scoreText(gs, g, -1) + ".");
    // In Hearts a deal's 0 is a seat's best result, in Mau-Mau what the
    // winner or a seat with nothing to pay scores: every seat scores each
    // round, and a blank cell would read as a value missing.
    const bool zeros = kind == gkHearts || kind == gkMauMau;
    for (int p = 1; p <= n; ++p) s.push_back("!" + pointsText(scorePoints(gs, g, p), zeros));
    s.push_back(scoreDescription(gs, g));
  }
  if (gin && gs.matchEnded)
    for (int k = 1; k <= 3; ++k) {
      if (h.ginBonusPoints(1, k) <= 0 && h.ginBonusPoints(2, k) <= 0) continue;
      s.push_back("");
      for (int p = 1; p <= n; ++p) {
        const int32_t bonus = h.ginBonusPoints(p, k);
        s.push_back(bonus == 0 ? "" : "!" + pointsText(bonus, false, true));
      }
      s.push_back("+ " + h.ginBonusName(k));
    }
  s.insert(s.end(), size_t(n + 2), "");
  // A description wider than its column is broken over the rows below
  // rather than cut to "..": the last game's must be read whole. Gin Rummy's
  // bonus rows follow the games and keep theirs.
  if (!gin) wrapDescription(out, descriptionWidth(kind, out.scoreColumns, n));

  // Totals list.
  t.push_back("!");
  for (int p = 1; p <= n; ++p) t.push_back(headName(p));
  t.push_back("!");
  t.push_back("!");
  t.push_back("");
  for (int p = 1; p <= n; ++p) t.push_back("!" + pointsText(gs.totalAt(p), true));
  if (n < 6) t.push_back("!");
  t.push_back(frag("f_dialog_summe"));
  if (n == 6) t.push_back("!");

  const bool noMoneyRow = kind == gkMauMau || kind == gkCanasta || kind == gkPoker || kind == gkBlackjack ||
                          kind == gkHearts || kind == gkWar || kind == gkGoFish || kind == gkOldMaid ||
                          (kind == gkSchafkopf && h.schafkopfTariff() == 0);
  if (!noMoneyRow) {
    const int tolbChoice = kind == gkTolb ? h.tolbTariffChoice() : 0;
    std::string label;
    t.push_back("");
    for (int p = 1; p <= n; ++p) {
      if (kind == gkSchafkopf) {
        const int tariff = h.schafkopfTariff();
        t.push_back("!" + moneyCellText(double(gs.balanceAt(p)) * tariff));
        label = "[" + std::to_string(tariff) + " ct/Pkt]";
      } else if (tolbChoice >= 1 && tolbChoice <= 4) {
        static const int divisors[] = {10, 4, 2, 1};
        static const char* const labels[] = {"[1/10 ct pro Punkt]", "[1/4 ct pro Punkt]", "[1/2 ct pro Punkt]",
                                             "[1 ct pro Punkt]"};
        const std::string lead = p == 1 ? "!" : p == 2 ? "! " : "!  ";
        t.push_back(lead + moneyCellText(std::nearbyint(double(gs.balanceAt(p)) / divisors[tolbChoice - 1])));
        label = labels[tolbChoice - 1];
      } else {
        t.push_back("!" + pointsText(gs.balanceAt(p), true));
      }
    }
    if (n < 6) t.push_back("!");
    if (gin)
      t.push_back(frag("f_dialog_gewinnverlust") + h.ginBonusName(0));
    else if (!label.empty())
      t.push_back(frag("f_dialog_gewinn") + " " + label);
    else
      t.push_back(frag("f_dialog_gewinnverlust"));
    if (n == 6) t.push_back("!");
  }
  t.insert(t.end(), size_t(n + 3), "");
  return out;
}

double descriptionWidth(int kind, int columns, int players) {
  // The list draws its columns 68 screen units apart (60 in the games that
  // seat five or six), 11.5 screen units to a text unit; Tolb's five columns
  // leave the description its 20.592.
  const bool narrow = (kind == gkMauMau || kind == gkSchwimmen || kind == gkRomme || kind == gkCanasta) && players >= 5;
  const int column = narrow ? 60 : 68;
  return kTolbDescriptionWidth - ((columns - 1) * column - 4 * 68) / 11.5;
}

void wrapDescription(TScoreLists& lists, double designUnit) {
  const TGameState& gs = cg.gs;
  const int g = gs.gamesPlayed;
  const int cols = lists.scoreColumns;
  if (cols < 1 || g < 1 || g < lists.firstGame || designUnit < 1) return;
  const auto description = [&](int game) { return game >= 1 ? scoreDescription(gs, game) : std::string(); };
  const auto& cellWidth = scoreCellTextWidth();
  const auto textWidth = [&](const std::string& text) { return cellWidth ? cellWidth(text) : ::textWidth(text); };
  const auto& columnWidth = scoreColumnWidth();
  const double shown = columnWidth ? columnWidth(cols) : 0.0;
  // Too narrow a column (a window not yet laid out) keeps the design width.
  const double unit = shown >= designUnit / 2 ? shown : designUnit;

  // Room for the current description and for what the two before it needed.
  double w = std::max({textWidth(description(g)), textWidth(description(g - 1)) - unit,
                       textWidth(description(g - 2)) - 2 * unit});
  auto& cells = lists.scoreCells;
  while (w > unit) {
    cells.insert(cells.end(), size_t(cols), "");
    w -= unit;
  }

  // The row in hand starts as the current game's (head row is row 0).
  size_t row = size_t(g - lists.firstGame + 1);
  const auto cell = [&](size_t r) -> std::string& {
    // Long words may need a row more than the widths promised.
    while ((r + 1) * size_t(cols) > cells.size()) cells.insert(cells.end(), size_t(cols), "");
    return cells[(r + 1) * size_t(cols) - 1];
  };
  std::string rest = cell(row);
  for (;;) {
    size_t lastBlank = std::string::npos, cut = std::string::npos, next = 0;
    for (size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] == ' ') lastBlank = i;
      if (textWidth(rest.substr(0, i + 1)) <= unit) continue;
      if (lastBlank != std::string::npos) {
        cut = lastBlank;
        next = lastBlank + 1;
      } else {
        // A word wider than the column: it is broken before the character
        // that overflows (one character always stays, so the walk ends).
        cut = std::max<size_t>(i, 1);
        next = cut;
      }
      break;
    }
    if (cut == std::string::npos) {
      cell(row) = rest;
      return;
    }
    cell(row) = rest.substr(0, cut);
    rest = rest.substr(next);
    ++row;
  }
}

TScoreLists buildStandings(const TGameResult* result) {
  const TStandingsHooks& h = standingsHooks();
  const int kind = cg.gameKind();
  TGameModule* m = gameModule(kind);
  const int n = listPlayers();
  const bool blackjack = kind == gkBlackjack;
  const int dealer = blackjack && m && m->dealerSeat ? m->dealerSeat() : 0;
  const auto finalPlace = [&](int seat) { return m && m->finalPlace ? m->finalPlace(seat) : 0; };

  // 1. Money; the bank sorts last.
  int32_t money[kMaxPlayers + 1] = {};
  for (int s = 1; s <= n; ++s) {
    money[s] = s == dealer ? -1 : h.chipTotal(s);
    h.storeMoney(s, money[s]);
  }
  // 2. Stable neighbour swaps: live seats first by money, then the others by final place.
  int order[kMaxPlayers + 1] = {};
  bool live[kMaxPlayers + 1] = {};
  for (int s = 1; s <= n; ++s) order[s] = s, live[s] = h.isLiveSeat(s);
  const auto before = [&](int a, int b) {
    if (live[a] != live[b]) return live[a];
    if (live[a]) return money[a] > money[b];
    return finalPlace(a) < finalPlace(b);
  };
  for (int pass = 1; pass < n; ++pass)
    for (int i = 1; i < n; ++i)
      if (before(order[i + 1], order[i])) std::swap(order[i], order[i + 1]);

  TScoreLists out;
  out.standings = true;
  out.scoreColumns = 4;
  out.firstGame = firstShownGame(cg.gs.gamesPlayed);
  auto& c = out.scoreCells;
  // 3. Head row and an empty row.
  c.insert(c.end(), {"!" + frag("f_dialog_platz"), frag("*Name"), "!" + frag("f_spiel"), "!" + frag("f_cash")});
  c.insert(c.end(), 4, "");

  // 4. One row a seat; equal money shares a place.
  int place = 1, seat1Row = 0, firstOutRow = 9;
  bool anyOut = false;
  for (int i = 1; i <= n; ++i) {
    const int s = order[i];
    if (s == dealer) continue;
    if (i > 1 && money[s] < money[order[i - 1]]) place = i;
    int shown = place;
    if (h.outMark(s) > 0) shown = std::max(shown, finalPlace(s));
    if (s == 1) {
      h.setHumanFinalPlace(shown);
      seat1Row = i + 1;
    }
    const int32_t points = result ? result->points[s] : h.storedPoints(s);
    const bool plays = blackjack ? h.blackjackSeated(s) && money[s] >= h.minimumStake()
                                 : live[s] && money[s] >= h.bigBlind();
    c.push_back("!" + std::to_string(shown) + ".");
    c.push_back(playerName(s, true));
    c.push_back("!" + pointsText(points, false, false));
    if (plays) {
      c.push_back("!" + resultTextHooks().moneyText(money[s]));
    } else {
      c.push_back("!" + frag("f_ausgeschieden"));
      if (!anyOut) firstOutRow = i + 1, anyOut = true;
    }
  }
  // 5. Closing row; the renderer dims the rows from the first seat out on.
  c.insert(c.end(), 4, "");
  out.scoreSubCaption = std::to_string(seat1Row) + std::to_string(firstOutRow);

  // 6. Status text.
  const int32_t games = cg.gs.gamesPlayed;
  const int32_t limit = h.roundsLimit();
  std::string status;
  // No limit (0, as in Poker) counts the games alone.
  if (limit >= 1 && limit <= 200)
    status = fillPercents(frag(limit == 1 ? "f_dialog_spiellisterunde1" : "f_dialog_spiellisterunden1"),
                          {std::to_string(games), std::to_string(limit)}) +
             "\r";
  else
    status = std::to_string(games) + frag(games == 1 ? "f_dialog_spielgespielt" : "f_dialog_spielegespielt") + "\r";
  if (blackjack && h.bankBroke()) {
    status.pop_back();
    status += " " + frag("f_dealerpleite") + "\r";
  }
  const int32_t interval = h.blindRaiseInterval();
  if (kind == gkPoker && games > 0 && interval > 0 && games % interval == 0) {
    const int32_t big = h.bigBlind();
    status += kt::cp("Blinds wurden erhöht auf ") + resultTextHooks().moneyText(big) + " (B), " +
              resultTextHooks().moneyText(big / 2) + " (S).";
  }
  out.status = status;
  return out;
}

// ---- The score dialog --------------------------------------------------------------

std::function<double(std::string_view text)>& scoreCellTextWidth() {
  static std::function<double(std::string_view text)> width;
  return width;
}

std::function<double(int column)>& scoreColumnWidth() {
  static std::function<double(int column)> width;
  return width;
}

TScoreDialog& scoreDialog() {
  static TScoreDialog d;
  return d;
}
void resetScoreDialog() { scoreDialog() = TScoreDialog(); }

namespace {

void afterLayout(TScoreDialog& d) {
  if (d.afterLayout) d.afterLayout();
}

}  // namespace

void scoreLayoutFull(TScoreDialog& d) {
  if (!d.model) return;
  TFXLDialogModel& m = *d.model;
  TFXLDialog& dlg = m.dialog(d.dialog);
  dlg.x = 80, dlg.baseX = 80, dlg.y = 50;
  dlg.width = 760, dlg.baseWidth = 760, dlg.height = 500;
  // Both lists stand in the middle of the wide dialog: at the built x they
  // would lie on the dialog's left rim.
  TFXLElement& list = m.element(d.dialog, d.scoreList);
  list.x = 55, list.baseX = 55;
  list.width = 650, list.baseWidth = 650, list.height = 203, list.picture = 0;
  TFXLElement& totals = m.element(d.dialog, d.totalsList);
  totals.x = 55, totals.baseX = 55;
  totals.width = 650, totals.baseWidth = 650, totals.y = 340, totals.height = 58;
  m.setVisible(d.dialog, d.totalsList, true);
  m.element(d.dialog, d.statusLabel).y = 401;
  TFXLElement& button = m.element(d.dialog, 2);
  button.x = 245, button.baseX = 245, button.y = 440;
  afterLayout(d);
}

void scoreLayoutStandings(TScoreDialog& d) {
  if (!d.model) return;
  TFXLDialogModel& m = *d.model;
  TFXLDialog& dlg = m.dialog(d.dialog);
  dlg.baseX = 170, dlg.y = 95;  // x itself stays where it is
  dlg.width = 460, dlg.baseWidth = 460, dlg.height = 420;
  TFXLElement& list = m.element(d.dialog, d.scoreList);
  list.x = 30, list.baseX = 30;
  list.width = 395, list.baseWidth = 395, list.height = 190, list.picture = -7, list.pressPos = 4;
  m.setVisible(d.dialog, d.totalsList, false);
  m.element(d.dialog, d.statusLabel).y = 320;
  // The button stands in the middle, as far inside the lower rim as the full
  // list's does: lower, it sat across the rim of the shorter panel.
  TFXLElement& button = m.element(d.dialog, 2);
  button.x = 132, button.baseX = 132, button.y = 360;
  afterLayout(d);
}

void setScoreStatus(TScoreDialog& d, const std::string& text) {
  if (!d.model) return;
  TFXLDialogModel& m = *d.model;
  const double aspect = d.aspectFactor ? d.aspectFactor() : 1.0;
  TFXLElement& label = m.element(d.dialog, d.statusLabel);
  label.baseX = int32_t(std::nearbyint(aspect * m.dialog(d.dialog).width / 2 - 40));
  label.x = int16_t(std::nearbyint(label.baseX / aspect));
  m.setCaption(d.dialog, d.statusLabel, "!" + text);
}

void clearScoreDialogLists(TScoreDialog& d, int scoreColumns, int totalsColumns) {
  if (!d.model) return;
  TFXLDialogModel& m = *d.model;
  m.clearList(d.dialog, d.scoreList, true);
  m.clearList(d.dialog, d.totalsList, true);
  m.element(d.dialog, d.scoreList).pressPos = int16_t(scoreColumns);
  m.element(d.dialog, d.totalsList).pressPos = int16_t(totalsColumns);
}

void putScoreLists(TScoreDialog& d, const TScoreLists& lists) {
  if (!d.model) return;
  TFXLDialogModel& m = *d.model;
  m.element(d.dialog, d.scoreList).pressPos = int16_t(lists.scoreColumns);
  if (!lists.standings) m.element(d.dialog, d.totalsList).pressPos = int16_t(lists.totalsColumns);
  m.selectDialog(d.dialog);
  for (const std::string& cell : lists.scoreCells) m.addstring(d.scoreList, cell, 0);
  for (const std::string& cell : lists.totalsCells) m.addstring(d.totalsList, cell, 0);
  if (lists.standings) m.setSubCaption(d.dialog, d.scoreList, lists.scoreSubCaption);
}

void scrollScoreListToEnd(TScoreDialog& d) {
  if (!d.model) return;
  TFXLElement& list = d.model->element(d.dialog, d.scoreList);
  list.TopIndex = list.rows < list.rowCount ? int16_t(list.rowCount - list.rows) : int16_t(0);
  // Its scroll elements (members 2 and 3) follow when pressed.
  if (d.clickElement)
    for (int k = 1; k <= 2 && k < list.memberCount; ++k) d.clickElement(d.dialog, list.members[k]);
}

namespace {

// The fill shared by the menu and the end of a game. Returns the status text
// of the standings (empty for the other games).
std::string fillFor(TScoreDialog& d, const TGameResult* result, bool afterGame) {
  const int kind = cg.gameKind();
  // The tutorial hides the button while its panel leads; every other showing has it.
  if (d.model) d.model->setVisibleNow(d.dialog, 2, true);
  TGameModule* m = gameModule(kind);
  if (chipGame(kind)) {
    const TScoreLists lists = buildStandings(result);
    scoreLayoutStandings(d);
    putScoreLists(d, lists);
    scrollScoreListToEnd(d);
    setScoreStatus(d, lists.status);
    return lists.status;
  }
  if (kind == gkSchnapsen || kind == gkJass) {
    scoreLayoutFull(d);
    // In the end-of-game fill the game module's table follows (TCG.gameOver calls it).
    // Schnapsen's table is told the match goes on; Jass's reads the match's state.
    if (!afterGame && m && m->scoreTable) m->scoreTable(kind == gkJass && cg.gs.matchEnded != 0);
    if (!afterGame) scrollScoreListToEnd(d);
    return {};
  }
  scoreLayoutFull(d);
  // Without a dialog (self-play) the lists' texts would be built for nothing
  // shown, once a deal; the settlement they carry is kept.
  if (d.model) putScoreLists(d, buildScoreLists());
  else settleListBalances();
  scrollScoreListToEnd(d);
  return {};
}

}  // namespace

void showScoreList() {
  TScoreDialog& d = scoreDialog();
  const int kind = cg.gameKind();
  const int n = listPlayers();
  clearScoreDialogLists(d, n + 2, n + 3);
  if (d.model) d.model->element(d.dialog, d.scoreList).picture = 0;
  if (kind == gkJass && d.model) d.model->setCaption(d.dialog, d.statusLabel, "");
  const std::string status = fillFor(d, nullptr, false);
  if (kind != gkTolb && !chipGame(kind)) setScoreStatus(d, status);
}

void fillScoreDialogAfterGame(const TGameResult& result, bool matchOver, const std::string& status) {
  TScoreDialog& d = scoreDialog();
  const int kind = cg.gameKind();
  if (kind == gkJass && d.model) d.model->setCaption(d.dialog, d.statusLabel, status);
  fillFor(d, &result, true);
  if (!d.model) return;
  d.model->setCaption(d.dialog, 2, frag(matchOver ? "f_dialog_ende" : "f_dialog_weiter"));
  // Jass's status line is long; left where the layout put the label it began
  // on the dialog's rim, so it is centred like every other game's. Schnapsen's
  // line is empty, which also clears what the game before it left there.
  if (!chipGame(kind)) setScoreStatus(d, status);
}
