#include "core/scoresheet.h"

#include <cmath>
#include <cstdio>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/resulttexts.h"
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

std::string frag(std::string_view key) { return coreServices().shell.fragment(key); }

// Names in the head rows: even players begin with "!^" so neighbours do not collide.
std::string headName(int p) { return (p % 2 == 0 ? "!^" : "!") + playerName(p, true); }

}  // namespace

TScoreSheetHooks& scoreSheetHooks() {
  static TScoreSheetHooks hooks = standInHooks();
  return hooks;
}
void resetScoreSheetHooks() { scoreSheetHooks() = standInHooks(); }

int firstShownGame(int gamesPlayed) { return std::max(1, gamesPlayed - gamesPlayed % kScoreRows); }

std::string moneyCellText(double cents) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f ", std::nearbyint(cents) / 100.0);
  return text + kt::cp("€");
}

TScoreLists buildScoreLists() {
  TGameState& gs = cg.gs;
  const TScoreSheetHooks& h = scoreSheetHooks();
  const int kind = cg.gameKind();
  const int n = std::clamp(playerCount, 1, kMaxPlayers);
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
    s.push_back("!" + std::to_string(g) + ".");
    for (int p = 1; p <= n; ++p) s.push_back("!" + pointsText(scorePoints(gs, g, p), false));
    s.push_back(scoreDescription(gs, g));
  }
  if (gin) {
    for (int p = 1; p <= n; ++p) gs.balanceAt(p) = gs.totalAt(p);
    if (gs.matchEnded)
      for (int k = 1; k <= 3; ++k) {
        if (h.ginBonusPoints(1, k) <= 0 && h.ginBonusPoints(2, k) <= 0) continue;
        s.push_back("");
        for (int p = 1; p <= n; ++p) {
          const int32_t bonus = h.ginBonusPoints(p, k);
          s.push_back(bonus == 0 ? "" : "!" + pointsText(bonus, false, true));
          gs.balanceAt(p) += bonus;
        }
        s.push_back("+ " + h.ginBonusName(k));
      }
  }
  s.insert(s.end(), size_t(n + 2), "");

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
        gs.balanceAt(p) = gs.totalAt(p);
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

void fillScoreDialog(TFXLDialogModel& model, int dialog, int scoreList, int totalsList, const TScoreLists& lists) {
  model.clearList(dialog, scoreList, true);
  model.clearList(dialog, totalsList, true);
  model.element(dialog, scoreList).pressPos = int16_t(lists.scoreColumns);
  model.element(dialog, totalsList).pressPos = int16_t(lists.totalsColumns);
  model.selectDialog(dialog);
  for (const std::string& cell : lists.scoreCells) model.addstring(scoreList, cell, 0);
  for (const std::string& cell : lists.totalsCells) model.addstring(totalsList, cell, 0);
  // Scrolled to the last rows.
  TFXLElement& list = model.element(dialog, scoreList);
  list.TopIndex = list.rows < list.rowCount ? int16_t(list.rowCount - list.rows) : int16_t(0);
}
