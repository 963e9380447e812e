#include "games/tolb/tolbresult.h"

#include "core/central.h"
#include "core/results.h"

// Placeholders until the scoring lands: the game ends uncounted.
void tolbBuildResult() {
  TGameResult result;
  tolbResultSentence(result);
  cg.gameOver(result, 0);
}
void tolbResultSentence(TGameResult& result) { result.notCounted = 1; }
void tolbResultText(const TGameResult&, std::string& text) { text.clear(); }
void tolbStatusLine(std::string& text) { text.clear(); }
bool tolbMatchOver() { return false; }
void tolbHighscoreEntry(std::string& text) { text.clear(); }
void tolbDeclarationText(std::string& text) { text.clear(); }
