#pragma once
// The rules a game's tutorial script was written for. The script plays every
// move of a stacked deal, so while a tutorial runs the game resets its options
// to its defaults with a fixed first seat, whatever the player chose for his
// own games. A game registers its reset with its module; the tutorial engine
// applies it whenever the table is reset for a deal.
#include <functional>

void setTutorialRules(int gameKind, std::function<void()> rules);
// False when the game registered none.
bool applyTutorialRules(int gameKind);
