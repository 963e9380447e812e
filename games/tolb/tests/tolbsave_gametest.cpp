// Tolb matches saved, loaded back and compared at every decision of every
// phase (bidding, widow, Kontra and pushing included) play on exactly as
// without the saves. The slow label runs a thousand matches.
#include <gtest/gtest.h>

#include <string>

#include "core/gamestate.h"
#include "games/tolb/tests/tolbsaveplay.h"

TEST(TolbSaves, EveryDecisionSavedAndLoadedBackPlaysOnAlike) {
  const tolbsave::Summary s = tolbsave::playSavedMatches(30, 1);
  for (const std::string& f : s.failures) ADD_FAILURE() << f;
  // Play 4, bidding 6, widow 7, Kontra 8 and pushing 9 (no decision falls
  // at a game's end, phase 5: saves there are the unit tests' part).
  for (int phase : {4, 6, 7, 8, 9}) EXPECT_GT(s.savesInPhase[phase], 0) << "phase " << phase;
  RecordProperty("matches", s.matches);
  RecordProperty("saves", s.saves);
  for (int phase : {4, 6, 7, 8, 9}) RecordProperty("phase" + std::to_string(phase), s.savesInPhase[phase]);
}
