// Schwimmen's result, texts, match end, highscore, questions and module.
#include <algorithm>
#include <string>
#include <vector>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/infopanel.h"
#include "core/highscores.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/resulttexts.h"
#include "core/tutorialrules.h"
#include "games/schwimmen/schwimmen.h"
#include "games/schwimmen/schwimmenlayout.h"
#include "platform/text.h"

namespace {

// Joins the names with commas and puts " und " before the last, so three seats read "A, B und C"
// and a single seat gives its bare name.
std::string names(const std::vector<int>& seats) {
  std::string s;
  for (size_t i = 0; i < seats.size(); ++i) {
    if (i > 0) s += i + 1 == seats.size() ? " und " : ", ";
    s += playerShortName(seats[i]);
  }
  return s;
}

// Negative scoring lowers the totals, so they are negated: totals of -3 and -1 give 3, the largest
// loss. Starting from 0 keeps the result from going below zero. The status line and the points
// limit both rely on this number.
int32_t bestTotal() {
  const bool positive = schwimmenRegion().positiveScoring;
  int32_t best = 0;
  for (int p = 1; p <= playerCount; ++p) best = std::max(best, positive ? cg.gs.totalAt(p) : -cg.gs.totalAt(p));
  return best;
}

}  // namespace

void schwimmenBuildResult() {
  // The lower bound starts above 310, the best a hand can be worth, so the first seat's hand
  // replaces it.
  int32_t lo = 500, hi = 0;
  for (int s = 1; s <= playerCount; ++s) {
    lo = std::min(lo, schwimmenHandValue(s));
    hi = std::max(hi, schwimmenHandValue(s));
  }
  // A second pass is needed because the extremes are known only now. Seats that tie are all
  // listed, and each of them gets the point or the loss.
  std::vector<int> lows, highs;
  for (int s = 1; s <= playerCount; ++s) {
    if (schwimmenHandValue(s) == lo) lows.push_back(s);
    if (schwimmenHandValue(s) == hi) highs.push_back(s);
  }
  TGameResult result;
  result.winner = 1;
  if (schwimmenRegion().positiveScoring) {
    for (int s : highs) result.points[s] = 1;
    result.resultText = names(highs) + (highs.size() > 1 ? std::string(" gewinnen mit ") : coreServices().shell.fragment("f_dialog_gewinntmit")) +
                        schwimmenValueText(hi) + " Augen.";
    result.sheetText = schwimmenValueText(hi) + " Augen";
  } else {
    for (int s : lows) result.points[s] = -1;
    result.resultText = names(lows) + (lows.size() > 1 ? " verlieren mit " : " verliert mit ") + schwimmenValueText(lo) + " Augen.";
    result.sheetText = schwimmenValueText(lo) + " Augen";
  }
  cg.gameOver(result, 0);
}

void schwimmenResultText(const TGameResult& result, std::string& text) { text = result.resultText; }

void schwimmenStatusLine(std::string& text) {
  const TSchwimmenRegion& r = schwimmenRegion();
  // 99999 is the mark for no limit on rounds, 0 for none on points.
  const std::string rounds = r.roundsLimit == 99999 ? "unbegrenzt" : std::to_string(r.roundsLimit);
  const std::string points = r.pointsLimit == 0 ? "unbegrenzt" : std::to_string(r.pointsLimit);
  text = std::to_string(cg.gs.gamesPlayed) + " von " + rounds + " Runden gespielt, " + std::to_string(bestTotal()) + " von " +
         points + " max. Punkten erreicht";
}

// The rounds test has no special case for 99999, which is simply a very high count. A points limit
// of 0 has to be skipped, as bestTotal() is at least 0 and would end the match at once. With
// negative scoring and a limit of 5, the match ends when a seat stands at -5.
bool schwimmenMatchOver() {
  const TSchwimmenRegion& r = schwimmenRegion();
  if (cg.gs.gamesPlayed >= r.roundsLimit) return true;
  return r.pointsLimit > 0 && bestTotal() >= r.pointsLimit;
}

void schwimmenHighscoreEntry(std::string& text) {
  text.clear();
  // Ten games or fewer go to category 1, eleven or more to category 2.
  const int category = cg.gs.gamesPlayed > 10 ? 2 : 1;
  const int place = insertHighscore(gkSchwimmen, category, cg.gs.balanceAt(1), false, playerShortName(1).substr(0, 100));
  // Without a place the text stays empty and nothing is saved.
  if (place < 1) return;
  text = highscorePlaceText(gkSchwimmen, place);
  saveHighscores();
}

// The other seats' hands lie open from the showdown's count until the next
// deal, so they stay in sight while the result is read.
bool schwimmenHandOpen(int pile) {
  return pile != 1 && (cg.gs.phase == phPlay || cg.gs.phase == phGameOver) && cg.gs.stepState == 31;
}

// The tests run in order: a refused take from the stock gets its answer whatever the question is,
// while the later ones depend on the question on show. An empty string means there is nothing to
// say.
std::string schwimmenRefusedClickText(int kind, int pile, int) {
  const int question = cg.gs.q.question;
  if (kind == dkTakeCard && pile == kSchwimmenStock)
    return kt::cp("Vom Stapel wird nicht genommen: Getauscht wird nur mit der Mitte.");
  if (kind == dkTakeCard && question == kSchwimmenTurnQuestion)
    return kt::cp("Klicken Sie zuerst eine Ihrer Karten an, um sie gegen eine Karte der Mitte zu tauschen.");
  if (kind == dkPlayCard && question == kSchwimmenTakeQuestion)
    return kt::cp("Klicken Sie jetzt die Karte der Mitte an, die Sie nehmen wollen.");
  if (kind == dkPlayCard && question == kSchwimmenDealerQuestion)
    return kt::cp("Klicken Sie auf \"Behalten\" oder \"Neue Karten\".");
  return {};
}

bool schwimmenBuildQuestion(TQuestionBlock& q, int question) {
  const TSchwimmenRegion& r = schwimmenRegion();
  switch (question) {
    case kSchwimmenDealerQuestion:
      q.takeAllowed = 0;
      q.playAllowed = 0;
      setOptions(q, {{"!Neue Karten", kSchwimmenNewCards}, {"!Behalten", kSchwimmenKeep}});
      q.question = kSchwimmenDealerQuestion;
      return true;
    case kSchwimmenTurnQuestion:
    case kSchwimmenTurnAllQuestion: {
      q.takeAllowed = 0;
      q.playAllowed = 1;
      // Once somebody has knocked, nobody knocks again.
      const bool all = question == kSchwimmenTurnAllQuestion;
      if (r.knocked && all) setOptions(q, {{"!Schieben", kSchwimmenPass}, {"!Alle tauschen", kSchwimmenSwapAll}});
      else if (r.knocked) setOptions(q, {{"!Schieben", kSchwimmenPass}});
      else if (all) setOptions(q, {{"!Schieben", kSchwimmenPass}, {"!Klopfen", kSchwimmenKnock}, {"!Alle tauschen", kSchwimmenSwapAll}});
      else setOptions(q, {{"!Schieben", kSchwimmenPass}, {"!Klopfen", kSchwimmenKnock}});
      // Both turn questions are stored as 70, so schwimmenComputerMove and
      // schwimmenRefusedClickText need to test only that number; whether all cards may be swapped
      // shows only in the options.
      q.question = kSchwimmenTurnQuestion;
      return true;
    }
    case kSchwimmenTakeQuestion:
      // The card must come from the table, so the answers are switched off and the option count is
      // cleared: once a card to give is chosen, neither passing nor knocking is offered.
      q.takeAllowed = 1;
      q.playAllowed = 0;
      q.answerAllowed = 0;
      q.optionCount = 0;
      q.takeFrom = kSchwimmenTable;
      q.question = kSchwimmenTakeQuestion;
      return true;
    default: return false;
  }
}

void registerSchwimmenModule() {
  schwimmenRegisterLayout();
  registerKindPanel(gkSchwimmen, schwimmenUpdatePanel);
  TGameModule m;
  m.name = "Schwimmen";
  m.newGame = [](bool newMatch) { schwimmenNewGame(newMatch); };
  setTutorialRules(gkSchwimmen, [] {
    // The default rules for four, seat 1 dealing; the player's own choices stay on his page.
    TSchwimmenOptionsPage& page = schwimmenOptionsPage();
    // The copy must be made before the page is reset, since page is a reference to the shared one.
    // schwimmenReadOptions() has to run between the reset and the restore to pick up the
    // tutorial's settings: three opponents make four seats, and firstDealer 2 is seat 1.
    const TSchwimmenOptionsPage own = page;
    page = TSchwimmenOptionsPage{};
    page.firstDealer = 2;
    page.players = 3;
    schwimmenReadOptions();
    page = own;
  });
  m.setupView = [](int) { schwimmenCardOrder(); };
  m.mainStep = [](TGameState&) { schwimmenMainStep(); };
  m.computerMove = [] { schwimmenComputerMove(); };
  m.buildResult = [] { schwimmenBuildResult(); };
  m.resultText = [](const TGameResult& r, std::string& text) { schwimmenResultText(r, text); };
  m.statusLine = [](const TGameResult&, std::string& text) { schwimmenStatusLine(text); };
  m.matchOver = [](const TGameResult&) { return schwimmenMatchOver(); };
  m.highscoreEntry = [](std::string& text) { schwimmenHighscoreEntry(text); };
  m.handOpen = [](int pile, bool) { return schwimmenHandOpen(pile); };
  m.refusedClickText = [](int kind, int pile, int slot) { return schwimmenRefusedClickText(kind, pile, slot); };
  // Pile 14 copies the card last laid on the table pile.
  m.copyPile = [](int pile) { return pile == 14; };
  m.dealSummary = [] {
    std::string s = "dealer " + std::to_string(cg.gs.startSeat) + ", hands";
    for (int seat = 1; seat <= playerCount; ++seat) s += " " + schwimmenValueText(schwimmenHandValue(seat));
    return s + (schwimmenRegion().knocked ? ", knocked" : "");
  };
  m.questions.build = [](TQuestionBlock& q, int question) { return schwimmenBuildQuestion(q, question); };
  // The module is moved away here, so its hooks must be set before this line.
  registerGameModule(gkSchwimmen, std::move(m));
}
