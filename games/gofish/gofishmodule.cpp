#include "core/ai.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "games/gofish/gofish.h"

void registerGoFishModule() {
  TGameModule m;
  m.name = "Go Fish";
  m.newGame = [](bool newMatch) { gofishNewGame(newMatch); };
  m.setupView = [](int) { gofishCardOrder(); };
  m.mainStep = [](TGameState&) { gofishMainStep(); };
  m.createAI = [] { return gofishCreateAI(); };
  m.buildResult = [] { gofishBuildResult(); };
  m.resultText = [](const TGameResult& r, std::string& text) { gofishResultText(r, text); };
  m.statusLine = [](const TGameResult&, std::string& text) { gofishStatusLine(text); };
  m.matchOver = [](const TGameResult&) { return gofishMatchOver(); };
  m.highscoreEntry = [](std::string& text) { gofishHighscoreEntry(text); };
  // Pile 14 copies the card last laid on the table pile.
  m.copyPile = [](int pile) { return pile == 14; };
  m.dealSummary = [] {
    std::string s = "start seat " + std::to_string(cg.gs.startSeat) + ", books";
    for (int seat = 1; seat <= playerCount; ++seat) s += " " + std::to_string(gofishBooks(seat));
    return s + ", stock " + std::to_string(pileAt(kGoFishStock).count);
  };
  m.questions.build = [](TQuestionBlock& q, int question) { return gofishBuildQuestion(q, question); };
  registerGameModule(gkGoFish, std::move(m));
}
