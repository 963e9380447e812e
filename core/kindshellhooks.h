#pragma once
// What the main window asks of a single game beyond the module's roles: the
// start-up of its computer player, the count of chosen cards the click toggle
// reads, a slice of a search while the human ponders, and Tolb's give-up
// proposal, and the hand sorted as a hovered answer would have it. A game registers the members it has for its kind; the window
// never includes a game's own headers for them.
#include <functional>

struct TKindShellHooks {
  std::function<void()> aiInit;         // once at start-up
  std::function<int()> selectedCount;   // chosen cards of the seat on turn
  std::function<void()> ponderStep;     // one slice of a search the hovered card started
  std::function<int()> giveUpSeat;      // 0 none, +s proposed, -s agreed
  std::function<bool()> giveUpVote;     // the other defender must agree
  std::function<void()> clearGiveUp;
  std::function<void(int question, int code)> previewAnswer;  // seat 1's hand as the answer sorts it
};

// Variants share their base kind's hooks.
void registerKindShellHooks(int kind, TKindShellHooks hooks);
// Empty hooks for a kind without any; an empty member means "nothing".
const TKindShellHooks& kindShellHooks(int kind);
