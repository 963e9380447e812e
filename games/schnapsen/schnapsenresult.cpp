// Schnapsen's hand result, the Bummerl countdown, the score table, the
// highscore and the module.
#include <algorithm>
#include <string>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/infopanel.h"
#include "core/highscores.h"
#include "core/kindshellhooks.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/resulttexts.h"
#include "core/scoresheet.h"
#include "core/statistics.h"
#include "core/tutorialrules.h"
#include "games/schnapsen/schnapsen.h"
#include "games/schnapsen/schnapsensearch.h"
#include "games/schnapsen/schnapsenlayout.h"
#include "platform/text.h"

namespace {

TSchnapsenRegion& region() { return schnapsenRegion(); }
std::string nameOf(int seat) { return playerShortName(seat); }

}  // namespace

// Maps the loser's points to the worth of the hand: 0 gives 3, 1 to 32 gives 2, and 33 or more
// gives 1. With a closed talon the points frozen at closing are passed in instead of the final
// ones.
int schnapsenGamePoints(int32_t loserPoints) { return loserPoints <= 0 ? 3 : loserPoints <= 32 ? 2 : 1; }

// Works in three stages: settle the winner, rate the hand at 1 to 3 game points, then take these
// off the winner's total, which counts down to 0. cg.gameOver comes last because it is handed the
// filled result.
void schnapsenBuildResult() {
  TGameState& g = cg.gs;
  TSchnapsenRegion& r = region();
  // This default survives in one case, the last trick of the 24-card game: takeTrick has already
  // put the winner of that trick on turn. Each other path below assigns the winner itself.
  int winner = std::clamp<int>(g.akspieler, 1, 2);
  schnapsenUpdatePoints();
  std::string text1, text2;
  if (!r.closedByPlayer) {
    // takeTrick sets lastTrickSeat when the hands are played out. It stays 0 when the hand stopped
    // earlier, and then the higher score decides.
    if (r.lastTrickSeat > 0) {
      const int last = std::clamp<int>(r.lastTrickSeat, 1, 2);
      if (r.deck24) {
        // The ten must be added after schnapsenUpdatePoints, which assigns both scores afresh from
        // the won piles and would wipe them out.
        handScoreOf(r, last) += 10;
        text1 = nameOf(last) + kt::cp(" erhält zusätzlich 10 Augen für den letzten Stich.");
      } else {
        winner = last;
        text1 = nameOf(last) + " hat den letzten Stich erzielt.";
      }
    } else {
      winner = handScoreOf(r, 1) > handScoreOf(r, 2) ? 1 : 2;
      text1 = nameOf(winner) + " hat " + std::to_string(handScoreOf(r, winner)) + " Augen erzielt.";
    }
  } else {
    // With a talon closed by a player the closer's score alone decides: 66 wins, 65 loses,
    // whatever the other seat has collected.
    const int closer = std::clamp<int>(r.closer, 1, 2);
    if (handScoreOf(r, closer) >= 66) {
      winner = closer;
      text1 = nameOf(closer) + " hat mit " + std::to_string(handScoreOf(r, closer)) + " Augen gewonnen.";
    } else {
      winner = closer % 2 + 1;
      text1 = nameOf(closer) + " hat mit " + std::to_string(handScoreOf(r, closer)) + " Augen verloren.";
    }
  }
  const int loser = winner % 2 + 1;
  int n = 1;
  if (!r.closedByPlayer) {
    // The final score counts here: a loser with 20 gives the winner 2 points, one with 40 gives 1.
    n = schnapsenGamePoints(handScoreOf(r, loser));
    if (n == 3) text2 = nameOf(loser) + " hat 0 Augen.";
    else if (n == 2) text2 = nameOf(loser) + " hat weniger als 33 Augen.";
  } else if (winner == r.closer) {
    // The loser is rated by what he had when the talon was closed. If he had 20 then and reached
    // 40 later, the closer still gets 2.
    n = schnapsenGamePoints(closingPointsOf(r, loser));
    if (n == 3) text2 = nameOf(loser) + " hatte beim Sperren des Talons 0 Augen.";
    else if (n == 2) text2 = nameOf(loser) + " hatte beim Sperren des Talons weniger als 33 Augen.";
  } else {
    // A failed closer costs at least 2: the other seat gets 3 if it had nothing at closing,
    // otherwise 2.
    n = closingPointsOf(r, winner) <= 0 ? 3 : 2;
    if (n == 3) text2 = nameOf(winner) + " hatte beim Sperren des Talons 0 Augen.";
  }
  std::string text3 = nameOf(winner) + kt::cp(" erhält ") + std::to_string(n) + (n == 1 ? " Punkt." : " Punkte.");
  TGameResult result;
  result.winner = winner;
  if (text1.empty()) {
    result.resultText = text3;
  } else {
    result.resultText = text1;
    if (!text2.empty()) result.resultText += "\n\r" + text2;
    result.resultText += "\n\r\n\r" + text3;
  }
  statadd(winner, 1, n);
  // The total runs downwards: 5 left and a hand worth 2 leave 3, while 2 left and a hand worth 3
  // would give -1, which is held at 0 and earns a Bummerl. schnapsenNewGame starts the next
  // countdown when it finds a total of 0.
  int32_t c = g.totalAt(winner) - n;
  if (c <= 0) {
    c = 0;
    // Drops the closing full stop so that the sentence can go on. resultText was copied before
    // this, so the Bummerl is named in sheetText alone.
    text3.pop_back();
    text3 += kt::cp(" und erhält ein Bummerl.");
    ++bummerlOf(r, winner);
  }
  result.points[winner] = c;
  result.points[loser] = g.totalAt(loser);
  result.sheetText = text3;
  cg.gameOver(result, 0);
}

// Checking the winner of the hand is enough, because schnapsenBuildResult raises no other seat's
// Bummerl count.
bool schnapsenMatchOver(const TGameResult& result) {
  TSchnapsenRegion& r = region();
  const int w = std::clamp<int>(result.winner, 1, 2);
  return bummerlOf(r, w) >= r.bummerlLimit;
}

void schnapsenResultText(const TGameResult& result, std::string& text) { text = result.resultText; }

// Fills two lists cell by cell, row after row, so each row must push exactly as many cells as
// there are columns: 4 during a match, 6 once it is over. A row is an empty cell, the two seats
// and a description. A cell too many or too few would shift everything after it.
void schnapsenScoreTable(bool matchOver) {
  TGameState& g = cg.gs;
  TSchnapsenRegion& r = region();
  TScoreLists lists;
  const int extra = matchOver ? 1 : 0;
  // The list's first column reaches past its left edge and its columns are
  // narrow: the seats start in the second, both names head their columns on
  // one line (two names do not run into each other), and the description
  // hangs from its column's left.
  lists.scoreColumns = 2 * (1 + extra) + 2;
  lists.totalsColumns = lists.scoreColumns;
  auto seatCell = [&](std::vector<std::string>& cells, const std::string& text) {
    cells.push_back(text);
    // Once the match is over each seat takes two columns, so every seat cell is followed by an
    // empty one. The extra column per seat in scoreColumns matches this.
    if (matchOver) cells.push_back("!");
  };
  auto header = [&](std::vector<std::string>& cells) {
    cells.push_back("!");
    for (int s = 1; s <= 2; ++s) seatCell(cells, "!^" + nameOf(s));
    cells.push_back("!");
  };
  header(lists.scoreCells);
  const int games = std::min<int>(g.gamesPlayed, 200);
  auto startRow = [&](bool rule) {
    if (rule) {
      lists.scoreCells.push_back("!");
      for (int s = 1; s <= 2; ++s) seatCell(lists.scoreCells, "!----");
      lists.scoreCells.push_back("!----------");
    }
    lists.scoreCells.push_back("!");
    for (int s = 1; s <= 2; ++s) seatCell(lists.scoreCells, "!" + std::to_string(r.pointsPerBummerl));
    // Two bare numbers say nothing: the row is where a Bummerl's countdown starts.
    lists.scoreCells.push_back("Neues Bummerl");
  };
  // Lists the running totals after each hand and puts a start row before the first hand of every
  // countdown.
  for (int game = 1; game <= games; ++game) {
    bool fresh = game == 1;
    if (game > 1) {
      // No mark is stored for a new countdown, so it is read from the totals. Within one they can
      // only fall; after a restart the loser of the first hand still stands at the full start
      // value. Counting from 7, 0:4 followed by 5:7 shows both signs: a total rose and the larger
      // one is 7.
      bool rose = false;
      int32_t larger = 0;
      for (int s = 1; s <= 2; ++s) {
        rose = rose || scorePoints(g, game, s) > scorePoints(g, game - 1, s);
        larger = std::max(larger, scorePoints(g, game, s));
      }
      fresh = rose && larger == r.pointsPerBummerl;
    }
    if (fresh) startRow(game > 1);
    lists.scoreCells.push_back("!");
    for (int s = 1; s <= 2; ++s) seatCell(lists.scoreCells, "!" + pointsText(scorePoints(g, game, s), true));
    lists.scoreCells.push_back(scoreDescription(g, game));
  }
  // The last row is drawn on the list's lower edge: an empty one ends each list.
  for (int i = 0; i < lists.scoreColumns; ++i) lists.scoreCells.push_back("!");
  header(lists.totalsCells);
  lists.totalsCells.push_back("!");
  for (int s = 1; s <= 2; ++s) seatCell(lists.totalsCells, "!" + std::to_string(bummerlOf(r, s)));
  lists.totalsCells.push_back("Bummerl");
  for (int i = 0; i < lists.totalsColumns; ++i) lists.totalsCells.push_back("!");
  TScoreDialog& d = scoreDialog();
  putScoreLists(d, lists);
  scrollScoreListToEnd(d);
  // The balance shown for a seat is its Bummerl count, not its place in the countdown.
  for (int s = 1; s <= 2; ++s) g.balanceAt(s) = bummerlOf(r, s);
}

// Leaves the text empty unless seat 1 finished ahead and its entry landed among the first ten.
void schnapsenHighscoreEntry(std::string& text) {
  text.clear();
  TSchnapsenRegion& r = region();
  const int kind = r.deck24 ? gkSechsundsechzig : gkSchnapsen;
  // Longer matches are kept in lists of their own.
  const int category = r.bummerlLimit <= 3 ? 1 : r.bummerlLimit <= 12 ? 2 : 3;
  // The lead is what gets ranked: 3 Bummerl to 1 scores 2. A draw or a defeat ends here without an
  // entry.
  const int32_t score = bummerlOf(r, 1) - bummerlOf(r, 2);
  if (score <= 0) return;
  const std::string name = nameOf(1) + " (Endstand " + std::to_string(bummerlOf(r, 1)) + " : " +
                           std::to_string(bummerlOf(r, 2)) + " Bummerl)";
  const int place = insertHighscore(kind, category, score, false, name.substr(0, 100));
  // Any place outside 1 to 10 gets neither a message nor a save.
  if (place < 1 || place > 10) return;
  text = "Sie haben den " + std::to_string(place) + ". Platz in der Highscoreliste erreicht.";
  saveHighscores();
}

// Hooks the game into the program: layout, table hooks and panel first, then the tutorial rules,
// the module with its callbacks, and the shell hook for looking ahead. The lambdas hold no state;
// they read the region and cg anew on each call.
void registerSchnapsenModule() {
  schnapsenRegisterLayout();
  schnapsenRegisterTableHooks();
  registerKindPanel(gkSchnapsen, schnapsenUpdatePanel);
  TGameModule m;
  m.name = "Schnapsen";
  m.newGame = [](bool newMatch) { schnapsenNewGame(newMatch); };
  setTutorialRules(gkSchnapsen, [] {
    // The default rules of the variant that runs (closing and exchange on, so
    // the answers stand where the script expects them); the player's own
    // choices stay on his page.
    TSchnapsenOptionsPage& page = schnapsenOptionsPage(schnapsenRegion().deck24 != 0);
    // schnapsenReadOptions takes its values from the page itself, so the defaults are put there
    // for that one call. Without the copy the player's own choices would be lost.
    const TSchnapsenOptionsPage own = page;
    page = TSchnapsenOptionsPage{};
    schnapsenReadOptions();
    page = own;
  });
  m.setupView = [](int) { schnapsenSetupView(); };
  m.mainStep = [](TGameState&) { schnapsenMainStep(); };
  m.computerMove = [] { schnapsenComputerMove(); };
  m.buildResult = [] { schnapsenBuildResult(); };
  m.resultText = [](const TGameResult& r, std::string& text) { schnapsenResultText(r, text); };
  m.statusLine = [](const TGameResult&, std::string& text) { text.clear(); };
  m.matchOver = [](const TGameResult& r) { return schnapsenMatchOver(r); };
  m.scoreTable = [](bool over) { schnapsenScoreTable(over); };
  m.highscoreEntry = [](std::string& text) { schnapsenHighscoreEntry(text); };
  m.legalCard = [](int pile, int slot) {
    // The pile and slot are checked before the card is fetched, so only a filled slot of a seat's
    // hand reaches the rule.
    if (pile < 1 || pile > 2 || slot < 1 || slot > pileAt(pile).count) return false;
    return schnapsenLegalCard(pileCardAt(pileAt(pile), slot).code);
  };
  m.mayPlayOn = [](TCard played, TCard onto) { return schnapsenMayPlayOn(played, onto); };
  m.refusedCardText = [](int pile, int slot) {
    if (pile != cg.gs.akspieler || slot < 1 || slot > pileAt(pile).count) return std::string();
    return schnapsenRefusedCardText(pileCardAt(pileAt(pile), slot).code);
  };
  m.refusedClickText = [](int kind, int pile, int) { return schnapsenRefusedClickText(kind, pile); };
  // Only raises the flag. It is schnapsenNewGame that lowers it again when a new match of plain
  // Schnapsen begins.
  m.setVariantFlag = [] { schnapsenRegion().deck24 = 1; };
  m.variantActive = [] { return schnapsenRegion().deck24 != 0; };
  m.matchStartTotal = [] { return schnapsenRegion().pointsPerBummerl; };
  // The search decides over several frames.
  m.maxIdleComputerSteps = 2000;
  // Pile 14 copies the card last played onto the trick.
  m.copyPile = [](int pile) { return pile == 14; };
  m.dealSummary = [] {
    const TSchnapsenRegion& r = schnapsenRegion();
    std::string s = "dealer " + std::to_string(cg.gs.startSeat) + ", trump " + std::to_string(r.trumpSuit) + ", points " +
                    std::to_string(r.handScore[0]) + ":" + std::to_string(r.handScore[1]);
    if (r.closedByPlayer) s += ", closed by " + std::to_string(r.closer);
    return s + ", Bummerl " + std::to_string(r.bummerlWon[0]) + ":" + std::to_string(r.bummerlWon[1]);
  };
  m.questions.build = [](TQuestionBlock& q, int question) {
    // The view is handed over as a function, so the search of the hand for the exchange card runs
    // only when question 103 is really being built.
    return schnapsenBuildQuestion(q, question, [] {
      TSchnapsenQuestionView v;
      const TSchnapsenRegion& r = schnapsenRegion();
      v.talonOpen = r.talonClosed == 0;
      v.closingAllowed = r.closingAllowed != 0;
      v.exchangeAllowed = r.exchangeAllowed != 0;
      v.exchangeCard = schnapsenExchangeCard(cg.gs.akspieler);
      return v;
    });
  };
  // The card's hint tells the rules of the talon as it lies: shut (closed or
  // drawn empty), every card played to a trick must follow suit.
  m.questions.hintChapter = [](int question) {
    return question == 103 && schnapsenRegion().talonClosed ? kSchnapsenShutTalonHint : question;
  };
  registerGameModule(gkSchnapsen, std::move(m));

  TKindShellHooks shell;
  // While the human's pointer rests on a card the search looks ahead for it.
  shell.ponderStep = [] {
    // Each call advances the search by one more step; once it has finished, further calls do
    // nothing.
    if (schnapsenPonderActive() && !schnapsenSearchDone()) schnapsenComputerMove();
  };
  registerKindShellHooks(gkSchnapsen, std::move(shell));
}
