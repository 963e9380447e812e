#pragma once
// The end of a Tolb game: the result record, its sentence and score-sheet
// description, and the texts the game core asks for around it.
//
// The scoring follows the program's own house rules where they differ from the
// published ones: Schwarz reached in a Hand game adds one more to the
// multiplier, and the overbid check values the game by its dealt cards and
// the declared level only (a Schwarz reached in play does not rescue a bid).
// A declarer who gives up loses the game even when his Augen would win it.
//
// How Tolb fills the game core's result record: `winner` is the declarer (in a
// Ramsch the loser), `extra1` the majority flag (the declarer has more than 60
// Augen; 0 in a Ramsch), `extra2` the declarer's Augen, `sheetText` the
// score-sheet description and `resultText` the result sentence.
#include <cstdint>
#include <functional>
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

// The game tallies of the debug display: 1 Null games won, 2 Null games lost,
// 3 suit and Grand games won, 4 suit and Grand games lost. Counted by every
// result sentence; cleared at a new match.
int32_t& tolbTally(int which);
void tolbClearTallies();

// Runs as a finished game's result is about to be built, before anything of
// the game is changed (whole-game tests read the finished game here).
std::function<void()>& tolbBeforeResult();
