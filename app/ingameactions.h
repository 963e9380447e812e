#pragma once
// The answers the local player gives in the in-game dialog, the score list
// between games and at the end of a match, and the network notice that leads
// to it. Also what the game object shows through the window: the answer
// buttons of a question, the result box and the score list.
#include <cstdint>
#include <vector>

class Tglapp;
struct TQuestionBlock;

// The in-game dialog's buttons that show `count` answers, in answer order;
// empty for a count outside 1..8.
std::vector<int32_t> answerButtons(int32_t count);

// Shows the buttons of the open question in the in-game dialog.
void showAnswerButtons(Tglapp& app, const TQuestionBlock& q, bool keepHidden, bool refreshOnly);

// Places the shown answer row again once the hand has landed anew or the
// window has changed its size, so that it stays clear of the hand.
void keepAnswerRowClearOfHand(Tglapp& app);

// Installs the handlers of the in-game dialog, the score list and the
// network notice, and points the game object's display hooks at this window.
void installIngameActions(Tglapp& app);
// Points the game object's score list at this window's dialog once it is
// built, and lets go of it before the window goes.
void bindScoreList(Tglapp& app);
void unbindScoreList(Tglapp& app);
