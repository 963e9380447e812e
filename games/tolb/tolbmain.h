#pragma once
// Tolb's main step: one call advances the game by one step (deal, Ramsch
// pushing round, bidding, widow and declaration, Kontra, the ten tricks) and
// returns; questions and card moves are awaited through the game object.
#include <cstdint>
#include <string>

// The MainStep hook.
void tolbMainStep();
// Checks the early ends before a seat leads (or while a give-up or a wrong
// card is pending); true when the game is over.
bool tolbEarlyEnd(int32_t seat);
// A give-up proposal needs the other defender's agreement.
bool tolbGiveUpVote();
// The proposal as the seat labels show it; empty when there is none.
void tolbGiveUpText(std::string& text);
