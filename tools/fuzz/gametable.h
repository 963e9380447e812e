#pragma once
// Shared by the fuzz targets that load saved games: one headless table for
// the process (the built games, the instant table, an info panel whose image
// travels with a save, computer players at every seat) and the saved games
// made on it.
#include <cstdint>
#include <vector>

namespace kt {
class HeadlessDriver;
}

namespace ktfuzz {

// Made on the first call (inside the sandbox).
kt::HeadlessDriver& gameTable();

// A fresh match of the kind from the seed, as the headless driver starts one
// (Tolb at three seats, every other game at its usual table size).
void startGame(int kind, uint64_t seed);
// Frames of the running game: the computer players decide, cards land at
// once, the score dialog is closed when it opens; stops after the match.
void playFrames(int frames);

// Saves the running game as "name" and returns its record, dialog image and
// memory as one block; traps when the save fails.
std::vector<uint8_t> saveRunningGame(const char* name);

}  // namespace ktfuzz
