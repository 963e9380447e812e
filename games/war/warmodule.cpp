#include "core/gamemodule.h"
#include "core/infopanel.h"
#include "core/seatpanels.h"
#include "core/tutorialrules.h"
#include "games/war/war.h"
#include "games/war/warlayout.h"

namespace {

// Each seat's name plate tells the wars it has won.
void warsLabel(int seat, TSeatLabelView& view) {
  if (seat < 1 || seat > 2) return;
  warPanelText(seat, view.bubbleText);
  view.bubbleShown = true;
}

}  // namespace

void registerWarModule() {
  warRegisterLayout();
  warRegisterTableHooks();
  registerKindSeatLabel(gkWar, warsLabel);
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
  m.questions.build = [](TQuestionBlock& q, int question) { return warBuildQuestion(q, question); };
  registerGameModule(gkWar, std::move(m));
}
