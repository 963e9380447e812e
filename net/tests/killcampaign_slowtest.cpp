// The whole lost-machine campaign: 100 tries of every scenario. Its figures
// go to killcampaign.txt in the build folder, one table row per scenario.
#include "net/tests/killcampaign.h"

namespace {

class KillCampaign : public testing::TestWithParam<killcampaign::Scenario> {};

TEST_P(KillCampaign, SurvivorsEndTheMatchAlike) {
  killcampaign::check(GetParam(), killcampaign::envNumber("KT_KILL_TRIES", 100),
                      killcampaign::envNumber("KT_KILL_PARALLEL", 4), "killcampaign.txt");
}

INSTANTIATE_TEST_SUITE_P(Full, KillCampaign, testing::ValuesIn(killcampaign::scenarios()),
                         [](const testing::TestParamInfo<killcampaign::Scenario>& i) { return i.param.name; });

}  // namespace
