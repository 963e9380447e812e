/*
 * Turns scores and seats into the sentences shown when a deal or a match ends. What depends on the
 * running game or on text measurement comes through one shared set of hooks, which starts with
 * simple defaults and can be replaced member by member. Names pass through playerName and numbers
 * through pointsText, so shortening and signs follow one rule per game. gameResultText picks the
 * winners from the match totals or settlement values already in cg.gs, so it must run after the
 * deal has been counted; showGameResult then puts the text on screen.
 */
#include "core/resulttexts.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/central.h"
#include "core/coreservices.h"
#include "platform/text.h"

namespace {

// Sets every hook, because calling an empty std::function throws.
TResultTextHooks standInHooks() {
  TResultTextHooks h;
  h.textWidth = [](std::string_view text) { return double(text.size()); };
  h.moneyText = [](int32_t amount) {
    // Widened to 64 bits first, since the absolute value of the smallest int32_t does not fit in
    // 32 bits.
    return (amount < 0 ? "- " : "") + std::to_string(std::abs(int64_t(amount))) + " $";
  };
  h.ginRummy = [] { return false; };
  h.rommePlusPoints = [] { return true; };
  h.schnapsenBummerl = [](int) { return 0; };
  h.jassTargetPoints = [] { return 0; };
  h.blackjackFinalMoney = [] { return 0; };
  h.humanFinalPlace = [] { return 1; };
  h.lowestSkill = [] { return 1; };
  h.netName = [](int seat) { return cg.seatName(seat).str(); };
  return h;
}

std::string frag(std::string_view key) { return coreServices().shell.fragment(key); }

// Each "%" of a fragment text takes the next value in turn.
template <typename... Values>
std::string fillIn(std::string text, const Values&... values) {
  return fillPercents(std::move(text), {std::string(values)...});
}

bool chipKind(int kind) { return kind == gkPoker || kind == gkBlackjack; }

}  // namespace

TResultTextHooks& resultTextHooks() {
  static TResultTextHooks hooks = standInHooks();
  return hooks;
}
// Assigns into the same object, so references handed out by resultTextHooks() stay valid.
void resetResultTextHooks() { resultTextHooks() = standInHooks(); }

// The name is chosen in rising priority: the numbered fallback, the seat's name for players 1 to
// 6, then a non-empty override. The width limits matter only when shorten is set.
std::string playerName(int player, bool shorten, const std::string& override, bool narrow, int width) {
  std::string text = frag("f_dialog_spieler") + std::to_string(player);
  if (player >= 1 && player <= 6)
    text = netPlay().active() ? resultTextHooks().netName(player) : cg.seatName(player).str();
  if (!override.empty()) text = override;

  const int kind = cg.gameKind();
  int base = kind == gkPoker ? 120 : kind == gkBlackjack ? 85 : 125;
  if (shorten && base > 88) base = 88;
  // With shorten set, the base is at most 88, which gives 107; Blackjack's 85 gives 104.
  double limit = std::nearbyint(base * 1.22);
  if (narrow) limit = 85;
  // Any positive width selects 195 and overrules narrow; the number passed is not used itself.
  if (width > 0) limit = 195;

  if (!shorten) return text;
  bool cut = false;
  // Each pass removes the dot set by the pass before and one more character, then sets the dot
  // again. With the default width of one unit per character, a 17-letter name measures 195.5
  // against 195; two passes leave 15 letters and a dot, 184 wide.
  while (text.size() > 1 && resultTextHooks().textWidth(text) * 11.5 > limit) {
    if (text.back() == '.') text.pop_back();
    if (!text.empty()) text.pop_back();
    text += '.';
    cut = true;
  }
  if (cut) {
    // Drops a blank left before the dot, so "Anna ." ends as "Anna.." once the second dot is
    // added. That second dot is not measured.
    if (text.size() >= 2 && text[text.size() - 2] == ' ') text.erase(text.size() - 2, 1);
    text += '.';
  }
  return text;
}

std::string playerShortName(int player) { return playerName(player, true, {}, false, 160); }

std::string pointsText(int32_t points, bool showZero, bool plus) {
  const int kind = cg.gameKind();
  const std::string number = std::to_string(points);
  // Gin Rummy alone heeds plus, and it ignores showZero: a zero is written as "0".
  if (kind == gkRomme && resultTextHooks().ginRummy()) return (plus && points > 0 ? "+" : "") + number;
  if (kind == gkSchnapsen || kind == gkWar) return number;
  if (chipKind(kind)) {
    // Chip games leave a zero empty even when showZero is set.
    if (points == 0) return {};
    return (points > 0 ? "+ " : "") + resultTextHooks().moneyText(points);
  }
  if (points == 0 && !showZero) return {};
  return (points > 0 ? "+" : "") + number;
}

std::string fillPercents(std::string text, std::initializer_list<std::string> values) {
  size_t from = 0;
  for (const std::string& v : values) {
    const size_t at = text.find('%', from);
    if (at == std::string::npos) break;
    text.replace(at, 1, v);
    // Searching resumes behind the inserted value, so a "%" inside a name or amount is not taken
    // for the next placeholder. Surplus values are ignored and surplus "%" stay.
    from = at + v.size();
  }
  return text;
}

std::string pointsWord(int32_t points) {
  return frag(points == 1 || points == -1 ? "f_dialog_punkt" : "f_dialog_punkte");
}

std::string placeText(int place) {
  switch (place) {
    case 1: return frag("f_1st");
    case 2: return frag("f_2nd");
    case 3: return frag("f_3rd");
    default: return std::to_string(place) + frag("f_xth");
  }
}

// The first empty name from the second on ends the list, so names must be filled without gaps.
std::string joinWinners(const std::string& first, const std::string& second, const std::string& third,
                        const std::string& fourth) {
  const std::string und = " " + frag("f_resultmessage_und") + " ";
  const std::string gewinnen = " " + frag("f_resultmessage_gewinnen");
  if (second.empty()) return first + " " + frag("f_resultmessage_gewinnt");
  if (third.empty()) return first + und + second + gewinnen;
  if (fourth.empty()) return first + ", " + second + und + third + gewinnen;
  return first + ", " + second + ", " + third + und + fourth + gewinnen;
}

std::string winnerText(const TGameResult& result) {
  std::string names[4];
  int n = 0;
  // Clamped because it indexes points, whose players lie at 1 to 6.
  const int w = std::clamp(result.winner, 1, 6);
  names[n++] = playerShortName(w);
  // Players level with the winner follow in seat order, up to four names in all; unused entries
  // stay empty for joinWinners.
  for (int p = 1; p <= std::min(playerCount, 6) && n < 4; ++p)
    if (p != w && result.points[p] == result.points[w]) names[n++] = playerShortName(p);
  return joinWinners(names[0], names[1], names[2], names[3]);
}

std::string gameResultText() {
  const TGameState& gs = cg.gs;
  const TResultTextHooks& h = resultTextHooks();
  const int kind = cg.gameKind();
  const int n = std::clamp(playerCount, 1, 6);
  const bool gin = kind == gkRomme && h.ginRummy();
  const bool byTotals = kind == gkCanasta || (kind == gkRomme && !gin);
  auto figure = [&](int p) { return byTotals ? gs.totalAt(p) : gs.balanceAt(p); };

  const bool lower = kind == gkHearts;
  // The comparison is strict, so starting at -1 lets a figure of 0 win. Rommé without plus points
  // compares totals that may be negative and starts far lower.
  int64_t start = lower ? 99999999 : -1;
  if (kind == gkRomme && !gin && !h.rommePlusPoints()) start = -999999999;
  int64_t best = start;
  int first = 0;
  for (int p = 1; p <= n; ++p)
    if (lower ? figure(p) < best : figure(p) > best) best = figure(p), first = p;
  // If no figure beat the start value, player 1 is taken, so first is a valid seat from here on.
  if (!first) first = 1, best = figure(1);
  std::vector<int> winners{first};
  // Starting behind first is enough: it is the lowest seat with the best figure.
  for (int p = first + 1; p <= n; ++p)
    if (figure(p) == best) winners.push_back(p);

  std::string text;
  if (winners.size() == 1) {
    text = playerShortName(first) + frag("f_dialog_gewinnt");
  } else {
    for (size_t i = 0; i < winners.size(); ++i) {
      if (i > 0) text += i + 1 == winners.size() ? frag("f_dialog_und") : ", ";
      text += playerShortName(winners[i]);
    }
    text += frag("f_dialog_gewinnen");
  }
  const std::string bestText = pointsText(int32_t(best), true);
  if (byTotals) {
    text += fillIn(frag("f_dialog_spielpunkte"), bestText) + ".";
    text += "\r\r" + frag(kt::cp("f_dialog_punktestände"));
    for (int p = 1; p <= n; ++p) text += "\r" + playerShortName(p) + ": " + pointsText(gs.totalAt(p), true) + pointsWord(gs.totalAt(p));
  } else if (kind == gkSchnapsen) {
    text += " die Partie mit " + bestText + " Bummerl.\r";
    for (int p = 1; p <= 2; ++p) text += "\r" + playerShortName(p) + ": " + pointsText(h.schnapsenBummerl(p), true) + " Bummerl";
  } else if (kind == gkJass) {
    // Without a second seat on the best figure, the partner opposite is named: seat 1 gives 3,
    // seat 4 gives 2.
    const int second = winners.size() > 1 ? winners[1] : (first + 2 - 1) % 4 + 1;
    text = playerShortName(first) + frag("f_dialog_und") + playerShortName(second) + " haben zuerst " +
           std::to_string(h.jassTargetPoints()) + " Punkte erreicht und gewinnen die Partie.";
    text += "\r\rGesamtpunkte: ";
    // Seats 1 and 3 form one row, 2 and 4 the other; each row shows the balance of its lower seat.
    for (int j = 1; j <= 2; ++j)
      text += "\r" + playerShortName(j) + frag("f_dialog_und") + playerShortName(j + 2) + ": " +
              std::to_string(gs.balanceAt(j)) + pointsWord(gs.balanceAt(j));
  } else if (!chipKind(kind)) {
    text += (lower ? fillIn(frag("f_dialog_spielgewinn2"), bestText) : fillIn(frag("f_dialog_spielgewinn"), bestText)) + ".";
    text += "\r\r" + frag("f_dialog_gewinnverlust") + ": ";
    for (int p = 1; p <= n; ++p) text += "\r" + playerShortName(p) + ": " + pointsText(gs.balanceAt(p), true) + pointsWord(gs.balanceAt(p));
  }
  // Replaces the winner sentence built above; the skill line below is still appended.
  if (kind == gkBlackjack)
    text = fillIn(frag("f_blackjack_result"), h.moneyText(h.blackjackFinalMoney()), placeText(h.humanFinalPlace()));
  if (chipKind(kind) && (n == 6 || kind == gkBlackjack)) {
    const std::string skills[] = {kt::cp("*Anfänger"), "*Normal", "*Profi"};
    // The skill is clamped to 1 to 3 before it becomes an index from 0 to 2.
    text += "\r\r" + frag("*Schwierigkeit") + ": " + frag(skills[std::clamp(h.lowestSkill(), 1, 3) - 1]);
  } else if (kind == gkPoker) {
    text += "\r\r" + frag("f_dialog_highscoreliste_na");
  }
  return text;
}

void showGameResult() {
  const std::string text = gameResultText();
  TShellHooks& shell = coreServices().shell;
  shell.hideHintPanels();
  const int kind = cg.gameKind();
  // The same four games keep their turn markers here as in TCG::gameOver.
  if (kind != gkTolb && kind != gkDoppelkopf && kind != gkSchafkopf && kind != gkJass) shell.hideTurnMarkers();
  shell.showResult(text, 0, -78);
}
