// A thousand Tolb matches saved and loaded back at every decision.
#include <gtest/gtest.h>

#include <string>

#include "games/tolb/tests/tolbsaveplay.h"

TEST(TolbSaves, AThousandMatchesSavedAtEveryDecision) {
  const tolbsave::Summary s = tolbsave::playSavedMatches(1000, 10001);
  for (const std::string& f : s.failures) ADD_FAILURE() << f;
  for (int phase : {4, 6, 7, 8, 9}) EXPECT_GT(s.savesInPhase[phase], 0) << "phase " << phase;
  RecordProperty("saves", s.saves);
  for (int phase : {4, 6, 7, 8, 9}) RecordProperty("phase" + std::to_string(phase), s.savesInPhase[phase]);
}
