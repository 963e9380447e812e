// A short run of the lost-machine campaign: a few tries of every scenario
// that the default run holds.
#include "net/tests/killcampaign.h"

namespace {

class KillCampaign : public testing::TestWithParam<killcampaign::Scenario> {};

TEST_P(KillCampaign, SurvivorsEndTheMatchAlike) {
  killcampaign::check(GetParam(), killcampaign::envNumber("KT_KILL_TRIES", 2),
                      killcampaign::envNumber("KT_KILL_PARALLEL", 2), "killcampaign-short.txt");
}

INSTANTIATE_TEST_SUITE_P(Short, KillCampaign, testing::ValuesIn(killcampaign::shortScenarios()),
                         [](const testing::TestParamInfo<killcampaign::Scenario>& i) { return i.param.name; });

}  // namespace
