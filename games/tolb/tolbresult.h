#pragma once
// The end of a Tolb game: the result record, its sentence and score-sheet
// description, and the texts the game core asks for around it.
#include <string>

struct TGameResult;

// Completes the trick piles, fills the result and hands it to the game object.
void tolbBuildResult();
// Fills the value, the points and both texts of a result.
void tolbResultSentence(TGameResult& result);
// The game core's hooks around the result.
void tolbResultText(const TGameResult& result, std::string& text);
void tolbStatusLine(std::string& text);
bool tolbMatchOver();
void tolbHighscoreEntry(std::string& text);
// The short declaration shown and spoken at the start of play.
void tolbDeclarationText(std::string& text);
