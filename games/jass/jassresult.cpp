// Jass's options, result, match end, status line, score table, highscore and module.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/infopanel.h"
#include "core/highscores.h"
#include "core/limittext.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/resulttexts.h"
#include "core/scoresheet.h"
#include "core/tutorialrules.h"
#include "games/jass/jass.h"
#include "games/jass/jasslayout.h"
#include "platform/text.h"

namespace {
// Connects the Jass rules to the program: options flow from the page into the game region, and
// finished games flow into result texts, the score table and the highscore list.
// registerJassModule hands these functions to the core as callbacks. Points of the running game
// come from jassTeamPoints, while the match end, status line and table use only the totals in
// cg.gs. Partners receive equal points, so seats 1 and 2 can stand for their teams.
TJassState& st() { return jassRegion(); }
std::string nameOf(int seat) { return playerShortName(seat); }
}  // namespace

int32_t jassParseLimit(const std::string& text) { return leadingLimit(text); }

// Copies the page into the region, where the rules read it; a later change on the page has no
// effect until this runs again.
void jassReadOptions() {
  TJassState& s = st();
  const TJassOptionsPage& page = jassOptionsPage();
  playerCount = 4;
  cg.header.savedPlayerCount = 4;
  s.roundsLimit = jassParseLimit(page.roundsText);
  s.targetPoints = page.targetText == "Keine Grenze" ? 0 : jassParseLimit(page.targetText);
  // Both ways of having no target end as 0, the one value that the target tests treat as
  // unlimited.
  if (s.targetPoints == 99999) s.targetPoints = 0;
  s.reserved8 = 0;
  s.withWeis = page.weis ? 1 : 0;
  s.withStoeck = page.stoeck ? 1 : 0;
  // countTrick picks its row of counting steps by this number, so it must stay within 1..3.
  s.countingOrder = std::clamp(page.countingOrder, 1, 3);
  s.obenabeAllowed = page.obenabe ? 1 : 0;
  s.undenufeAllowed = page.undenufe ? 1 : 0;
  s.slalomAllowed = page.slalom ? 1 : 0;
}

// Must run while the match totals still lack this game: jassTargetReached and jassTeamTotal add
// the game's points to them.
void jassBuildResult() {
  TJassState& s = st();
  TGameResult result;
  const int32_t p1 = jassTeamPoints(1), p2 = jassTeamPoints(2);
  result.points[1] = result.points[3] = p1;
  result.points[2] = result.points[4] = p2;
  const int kind = s.gameKind;
  // Without a settled kind, such as -1 after a new game, the sheet text stays empty.
  if ((kind >= 1 && kind <= 4) || kind == kJassObenabe || kind == kJassUndenufe || kind == kJassSlalomOben ||
      kind == kJassSlalomUnden)
    result.sheetText = jassKindName(kind) + " gespielt";
  if (jassTargetReached()) {
    const int team = jassTeamTotal(1) > jassTeamTotal(2) ? 1 : 2;
    const int first = team == 1 ? 1 : 2, partner = team == 1 ? 3 : 4;
    // A team has room for three notes, so the count is held to 0..3 before it is used as an index.
    const int n = std::clamp<int>(teamAt(s.teamNoteCount, team), 0, 3);
    std::string notes;
    if (n > 0) {
      notes = "(mit Punkten aus " + s.teamNotes[team - 1][0].str();
      // Joins the middle notes with commas and the last with "und": three notes read "a, b und c",
      // two "a und b", and one stands alone.
      for (int i = 2; i < n; ++i) notes += ", " + s.teamNotes[team - 1][i - 1].str();
      if (n > 1) notes += " und " + s.teamNotes[team - 1][n - 1].str();
      notes += ") ";
    }
    result.resultText = nameOf(first) + " und " + nameOf(partner) + " erreichen " + notes + "zuerst " +
                        std::to_string(s.targetPoints) + " Punkte und gewinnen die Partie.";
  } else {
    // Only the team that took the last trick gets the addition about the 5 points; the other
    // sentence ends with a full stop.
    auto ending = [&](int a, int b) {
      return s.lastTrickWinner == a || s.lastTrickWinner == b ? kt::cp(" (5 Punkte für den letzten Stich).") : std::string(".");
    };
    result.resultText = nameOf(1) + " und " + nameOf(3) + " erhalten " + std::to_string(p1) + " Punkte" + ending(1, 3) + "\r" +
                        nameOf(2) + " und " + nameOf(4) + " erhalten " + std::to_string(p2) + " Punkte" + ending(2, 4);
  }
  cg.gameOver(result, 0);
}

// The round limit ends the match even when a target is set and not yet reached. The target is
// compared with booked totals, so the finished game must be in them already.
bool jassMatchOver() {
  const TJassState& s = st();
  if (cg.gs.gamesPlayed >= s.roundsLimit) return true;
  if (s.targetPoints <= 0) return false;
  for (int p = 1; p <= 4; ++p)
    if (cg.gs.totalAt(p) >= s.targetPoints) return true;
  return false;
}

// Shows the highest total of any seat against the target, for instance "3 Runden gespielt, 640 von
// 1000 Punkten erreicht"; without a target "unbegrenzt" takes the number's place.
void jassStatusLine(std::string& text) {
  const TJassState& s = st();
  const int n = cg.gs.gamesPlayed;
  int32_t best = 0;
  for (int p = 1; p <= 4; ++p) best = std::max(best, cg.gs.totalAt(p));
  text = std::to_string(n) + (n == 1 ? " Runde gespielt, " : " Runden gespielt, ") + std::to_string(best) + " von " +
         (s.targetPoints == 0 ? std::string("unbegrenzt") : std::to_string(s.targetPoints)) + " Punkten erreicht";
}

void jassScoreTable(bool matchOver) {
  TGameState& g = cg.gs;
  // The totals row below is built from the balance, so it is first set to the points.
  for (int p = 1; p <= 4; ++p) g.balanceAt(p) = g.totalAt(p);
  // The list's first column reaches past its left edge and stays empty; each
  // team's column is followed by an empty one, which gives a team's two names
  // the room of two columns: both heads stand on one line, above the list.
  TScoreLists lists;
  lists.scoreColumns = 6;
  lists.totalsColumns = 6;
  const std::string teams[2] = {nameOf(1) + "+" + nameOf(3), nameOf(2) + "+" + nameOf(4)};
  // Six cells, one per column. Each row added later must also have six, or the cells after it slip
  // into wrong columns.
  const std::vector<std::string> header = {"!", "!^" + teams[0], "!", "!^" + teams[1], "!", "!"};
  lists.scoreCells = header;
  const int games = std::min<int>(g.gamesPlayed, 200);
  for (int game = 1; game <= games; ++game) {
    // Seat 1 supplies the first team's points and seat 2 the second's.
    lists.scoreCells.insert(lists.scoreCells.end(),
                            {"!", "!" + pointsText(scorePoints(g, game, 1), true), "!",
                             "!" + pointsText(scorePoints(g, game, 2), true), "!", scoreDescription(g, game)});
  }
  // The last row is drawn on the list's lower edge: an empty one ends each list.
  lists.scoreCells.insert(lists.scoreCells.end(), 6, "!");
  lists.totalsCells = header;
  lists.totalsCells.insert(lists.totalsCells.end(), {"!", "!" + std::to_string(g.balanceAt(1)), "!",
                                                     "!" + std::to_string(g.balanceAt(2)), "!", "Gesamtpunkte"});
  lists.totalsCells.insert(lists.totalsCells.end(), 6, "!");
  (void)matchOver;
  TScoreDialog& d = scoreDialog();
  putScoreLists(d, lists);
  scrollScoreListToEnd(d);
}

// Enters the lead of seat 1's team over seat 2's, so 1040 to 860 enters 180. A draw or a loss
// leaves the text empty and touches no list.
void jassHighscoreEntry(std::string& text) {
  text.clear();
  const int32_t value = cg.gs.totalAt(1) - cg.gs.totalAt(2);
  if (value <= 0) return;
  // The category follows the skill of seat 2, an opponent of seat 1; a value other than 2 or 3
  // falls into category 1.
  const int skill = cg.gs.seatOptions[2].skill;
  const int category = skill == 2 ? 2 : skill == 3 ? 3 : 1;
  const std::string name = nameOf(1) + " (Endstand " + std::to_string(cg.gs.totalAt(1)) + " : " +
                           std::to_string(cg.gs.totalAt(2)) + " Punkte)";
  const int place = insertHighscore(gkJass, category, value, false, name.substr(0, 100));
  // Below 1 there is no place to report, so the text stays empty and nothing is saved.
  if (place < 1) return;
  text = "Sie haben den " + std::to_string(place) + ". Platz in der Highscoreliste erreicht.";
  saveHighscores();
}

void registerJassModule() {
  jassRegisterLayout();
  registerKindPanel(gkJass, jassUpdatePanel);
  TGameModule m;
  m.name = "Jass";
  m.newGame = [](bool newMatch) { jassNewGame(newMatch); };
  setTutorialRules(gkJass, [] {
    // The default rules; the player's own choices stay on his page.
    TJassOptionsPage& page = jassOptionsPage();
    // jassReadOptions reads only the shared page, so the page is swapped for the defaults during
    // the call and then put back.
    const TJassOptionsPage own = page;
    page = TJassOptionsPage{};
    jassReadOptions();
    page = own;
  });
  m.setupView = [](int) { jassSetupView(); };
  m.mainStep = [](TGameState&) { jassMainStep(); };
  m.computerMove = [] { jassComputerMove(); };
  m.buildResult = [] { jassBuildResult(); };
  m.resultText = [](const TGameResult& r, std::string& text) { text = r.resultText; };
  m.statusLine = [](const TGameResult&, std::string& text) { jassStatusLine(text); };
  m.matchOver = [](const TGameResult&) { return jassMatchOver(); };
  m.scoreTable = [](bool over) { jassScoreTable(over); };
  m.highscoreEntry = [](std::string& text) { jassHighscoreEntry(text); };
  // The bounds come first because the slot is used to read the pile. jassIsLegal then compares
  // just the card with the legal cards of the seat on turn.
  m.legalCard = [](int pile, int slot) {
    if (pile < 1 || pile > 4 || slot < 1 || slot > pileAt(pile).count) return false;
    return jassIsLegal(pileCardAt(pileAt(pile), slot).code);
  };
  m.mayPlayOn = [](TCard played, TCard onto) { return jassMayFollow(played, onto); };
  m.refusedCardText = [](int pile, int slot) {
    // Only the seat on turn gets a reason; other piles and empty slots give an empty text.
    if (pile != cg.gs.akspieler || slot < 1 || slot > pileAt(pile).count) return std::string();
    return jassRefusedCardText(pileCardAt(pileAt(pile), slot).code);
  };
  // The game-kind question is answered by chance, on average after twenty calls.
  m.maxIdleComputerSteps = 2000;
  // Pile 14 copies the card last played onto the trick.
  m.copyPile = [](int pile) { return pile == 14; };
  m.dealSummary = [] {
    const TJassState& s = jassRegion();
    return "dealer " + std::to_string(cg.gs.startSeat) + ", chooser " + std::to_string(s.trumpChooser) + ", " +
           jassKindName(s.gameKind) + ", teams " + std::to_string(jassTeamPoints(1)) + ":" + std::to_string(jassTeamPoints(2));
  };
  m.questions.build = [](TQuestionBlock& q, int question) {
    TJassQuestionView v;
    const TJassState& s = jassRegion();
    v.obenabe = s.obenabeAllowed != 0;
    v.undenufe = s.undenufeAllowed != 0;
    v.slalom = s.slalomAllowed != 0;
    // At most eight options are taken from the region; jassBuildQuestion shortens the list to
    // five.
    for (int i = 0; i < std::min<int>(s.weisOptionCount, 8); ++i)
      v.announcements.emplace_back(s.weisOptionCaptions[i].str(), s.weisOptionCodes[i]);
    return jassBuildQuestion(q, question, v);
  };
  registerGameModule(gkJass, std::move(m));
}
