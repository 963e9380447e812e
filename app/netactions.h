#pragma once
// What the network dialogs do: the game-mode menu's network entry, the network
// menu, hosting and joining a table on the local network, the net game dialog
// with its seats, rules, chat, start countdown and abort, and how the dialogs
// follow the events of the direct-play object.
#include <cstdint>
#include <functional>
#include <string>

class Tglapp;
struct TEnvParam;

void installNetActions(Tglapp& app);
void releaseNetActions(Tglapp& app);

// The game-mode menu's "Netzwerkspiel": the network menu opens.
void openNetMenu(Tglapp& app);

// Lays the net game dialog out from the direct-play object: the seat rows, the
// start button and the rule rows. `init` starts a fresh table; `asHost` on
// the machine that opened it.
void updateSeatTable(Tglapp& app, bool init, bool asHost);

// Opens a table on this machine (the host dialog's OK); false when the port
// cannot be opened (message 38).
bool startNetGame(Tglapp& app);

// The direct-play object's events as the dialogs show them.
void netEvent(Tglapp& app, int code, const std::string& text);

// Appends a line to the net game dialog's chat list, which scrolls to its end.
void showChatLine(Tglapp& app, const std::string& line);

// "f_netzwerkspiel", or "f_internetspiel" in an internet game.
std::string netCaption(Tglapp& app);

// The game-mode menu's "Internetspiel": the lobby connects.
void openInternetGame(Tglapp& app);

// A relayed internet game: every player is a client of the relay server.
bool isRelayGame();

// The speed settings a relay server sent for its game, over the environment's
// own: `levels` the speed, display-time and dealing levels, `derived` the card
// speed and the two pace delays, the relay's own for its levels when it asked
// for them. False, changing nothing, outside a relayed game or before the
// relay sent any.
bool relaySpeedOver(TEnvParam& env, int32_t gameKind, bool levels, bool derived);
