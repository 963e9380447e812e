#include "core/gamemodule.h"
#include "games/war/war.h"

void registerWarModule() {
  warRegisterTableHooks();
  TGameModule m;
  m.name = "War";
  m.newGame = [](bool newMatch) { warNewGame(newMatch); };
  m.setupView = [](int) { warSetupView(); };
  m.mainStep = [](TGameState&) { warMainStep(); };
  m.buildResult = [] { warBuildResult(); };
  m.resultText = [](const TGameResult& r, std::string& text) { warResultText(r, text); };
  m.statusLine = [](const TGameResult&, std::string& text) { warStatusLine(text); };
  m.matchOver = [](const TGameResult&) { return warMatchOver(); };
  m.highscoreEntry = [](std::string& text) { warHighscoreEntry(text); };
  m.dealSummary = [] { return warDealSummary(); };
  registerGameModule(gkWar, std::move(m));
}
