#pragma once
// Whole Tolb matches of computer players, saved, loaded back and compared at
// every decision, each played once more without saving: both must end alike.
#include <cstdint>
#include <string>
#include <vector>

namespace tolbsave {

struct Summary {
  int matches = 0;
  int saves = 0;
  int savesInPhase[16] = {};
  std::vector<std::string> failures;  // the first few only
};

// Plays `matches` short matches from `firstSeed` on, half of them with Kontra,
// half of them Ramsch with pushing.
Summary playSavedMatches(int matches, uint64_t firstSeed);

}  // namespace tolbsave
