#pragma once
// Joining a game of a relay server: every player, the one who announced the
// game included, is a client of the relay's game port (the lobby entry's own
// port) and names the game and room the lobby listed.
#include <string>

class TNetz;
class THTTPServer;

// The relay's number of a listed game (the entry's name): digits only, 1 or
// more; 0 when the text is no such number.
int relayGameNumber(const std::string& listed);

// Opens the connection through the lobby's relay server. `listed` is the
// game's entry name from the game list, empty for the game this player
// announced itself. False when the entry names no game or the connection
// cannot be opened; the game fields keep their values then.
bool connectRelayed(TNetz& n, const THTTPServer& lobby, const std::string& listed);
