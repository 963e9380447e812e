/*
 * Connects War to the game core: the layout, table hooks and info panel are registered first, then
 * a module record made of small lambdas is handed over under gkWar. The lambdas keep no state of
 * their own; they pass calls on to the war functions and drop arguments that War does not use.
 */
#include "core/gamemodule.h"
#include "core/infopanel.h"
#include "core/tutorialrules.h"
#include "games/war/war.h"
#include "games/war/warlayout.h"

void registerWarModule() {
  warRegisterLayout();
  warRegisterTableHooks();
  registerKindPanel(gkWar, warUpdatePanel);
  TGameModule m;
  m.name = "War";
  m.newGame = [](bool newMatch) { warNewGame(newMatch); };
  setTutorialRules(gkWar, [] {
    // The default rules (no jokers, three wars win); the player's own choices stay on his page.
    TWarOptionsPage& page = warOptionsPage();
    const TWarOptionsPage own = page;
    page = TWarOptionsPage{};
    warReadOptions();
    page = own;
  });
  m.setupView = [](int) { warSetupView(); };
  m.mainStep = [](TGameState&) { warMainStep(); };
  m.buildResult = [] { warBuildResult(); };
  m.resultText = [](const TGameResult& r, std::string& text) { warResultText(r, text); };
  m.statusLine = [](const TGameResult&, std::string& text) { warStatusLine(text); };
  m.matchOver = [](const TGameResult&) { return warMatchOver(); };
  m.highscoreEntry = [](std::string& text) { warHighscoreEntry(text); };
  m.dealSummary = [] { return warDealSummary(); };
  // Each seat's plate tells the wars it has won.
  m.plateText = [](int seat) {
    std::string text;
    // Other seats get an empty text. The check has to come first, because warPanelText looks up
    // the wars won by seat number.
    if (seat == 1 || seat == 2) warPanelText(seat, text);
    return text;
  };
  m.questions.build = [](TQuestionBlock& q, int question) { return warBuildQuestion(q, question); };
  m.refusedClickText = [](int kind, int, int slot) { return warRefusedClickText(kind, slot); };
  registerGameModule(gkWar, std::move(m));
}
