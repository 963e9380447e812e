// The GL selection picker and the CPU picker over the scene's draw list find
// the same card everywhere on a dealt Tolb table: at the middle of the visible
// part of every card, and nothing over the empty cloth.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/scenedemo.h"
#include "table/sceneenv.h"
#include "table/tablehooks.h"
#include "table/tests/scenewindow.h"

namespace {

class PickingRender : public SceneWindow {
 protected:
  static void SetUpTestSuite() { dealt = dealTolbSceneTable(11); }
  void TearDown() override { close(); }

  TSceneEnv setEnv(int camera) {
    TSceneEnv& env = freshSceneEnv(camera);
    const int set = tableSetWithShape(1);
    if (set > 0) art->loadTable(set, env);
    env.rund = 1;
    relayTolbSceneTable(camera);
    return env;
  }

  static bool dealt;
};

bool PickingRender::dealt = false;

TEST_F(PickingRender, GlAndCpuPickersAgreeOnEveryCard) {
  ASSERT_TRUE(dealt);
  if (!open(1024, 768)) GTEST_SKIP() << "no display";
  int totalChecked = 0;
  for (int camera : {cmStandard, cmTop, cmSide}) {
    SCOPED_TRACE("camera " + std::to_string(camera));
    const TSceneEnv env = setEnv(camera);
    TCpuPicker cpu;
    TGlPicker gl;

    // Every named card of the pick pass, compared where it is the pick.
    const TDrawList list = pickPassList(env);
    const std::set<int32_t> names = cardPickNames(list);
    ASSERT_GE(names.size(), 12u);  // ten hand cards and the widow
    const int checked = static_cast<int>(pickersAgreeOnCards(env, cpu, gl, list, names, 24).size());
    // In the standard view at 4:3 the hand lies mostly below the window's edge.
    EXPECT_GE(checked, camera == cmStandard ? 3 : 11);
    totalChecked += checked;

    EXPECT_GT(pickersAgreeOnGrid(env, cpu, gl, 32), 100);
  }
  EXPECT_GE(totalChecked, 25);
}

}  // namespace
