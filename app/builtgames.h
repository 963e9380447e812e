#pragma once
// Registers the module of every game that is built into this program. The
// program calls it at start and the self-play tool before it plays; a game
// whose module is missing here is refused by both.
void installBuiltGames();
