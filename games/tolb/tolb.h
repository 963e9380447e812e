#pragma once
// Tolb: the three-player bidding game with a two-card widow ("Tolb"), Jacks
// as the top trumps, suit games, Grand and Null, and the house rules Rum,
// Spitze, Kontra up to Hirsch, Bock and Ramsch rounds. This header holds the
// hooks the game core calls to start a game and set up its view, and the
// small routines the main step and the computer player share.
//
// Rules: tolbrules.h; Bock and Ramsch: tolbbock.h; options: tolboptions.h;
// table hooks: tolbhooks.h; state: tolbstate.h and tolbenv.h.
#include <cstdint>

// NewGame hook: the next game of the match, or the first of a new match.
void tolbNewGame(bool newMatch);
// SetupView hook.
void tolbSetupView();
// Fills the shared card order: the jacks above everything (clubs first), then
// the suits clubs, spades, hearts, diamonds by rank code.
void tolbCardOrder();
// Refills the bid table from the match's Grand base.
void tolbResetBidTable();
// Seat + 1 and seat - 1 within 1..3; -1 stands for the seat on turn.
int32_t tolbNextSeat(int32_t seat);
int32_t tolbPrevSeat(int32_t seat);
// Copies the three hand piles to the saved-hand piles 4, 5 and 6.
void tolbSaveHands(bool clearBids);
// Registers Tolb's hooks in the game-module table and points the card layer's
// Tolb questions at this module (once at start).
void registerTolbModule();
