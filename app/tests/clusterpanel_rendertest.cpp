// The opponent model's panel in a running poker game: the developer mode and
// its key Shift+4 show it, its buttons switch the learning and the frame step
// writes the model's state into its three lines. Kept as
// screenshots/clusterpanel_<w>x<h>.png.
#include <gtest/gtest.h>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/tests/shellscreen.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "games/poker/pokermodel.h"

namespace {

TEST(ClusterPanel, ShownInDeveloperModeAndSwitchesTheLearning) {
  ShellScreen s(1024, 768);
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  // A window without focus skips its frames five seconds after the start;
  // a slow deal must not leave the panel's lines unwritten.
  s.drawEveryFrame();
  ASSERT_TRUE(s.deal(gkPoker, 4, 2)) << "no deal";
  TPokerModel& model = pokerModel();
  model.enabled = 0;
  model.mode = 0;
  model.forgetAfterHand = 0;

  // Hidden in normal play, and with the developer mode alone.
  s.app->runFrame(false);
  EXPECT_FALSE(s.model().dialog(clusterPanelDlg).shown);
  s.app->display.developerMode = 1;
  s.app->runFrame(false);
  EXPECT_FALSE(s.model().dialog(clusterPanelDlg).shown);
  s.app->input.devSwitch4 = 1;
  s.app->runFrame(false);
  ASSERT_TRUE(s.model().dialog(clusterPanelDlg).shown);
  EXPECT_EQ(s.model().readCaption(clusterPanelDlg, clusterStateLabel), "");

  // Two presses of "!on" from off: the third mode; "!pon" adds "playing".
  s.app->clickElement(clusterPanelDlg, clusterOnBtn);
  s.app->clickElement(clusterPanelDlg, clusterOnBtn);
  s.app->clickElement(clusterPanelDlg, clusterPonBtn);
  EXPECT_EQ(model.enabled, 1);
  EXPECT_EQ(model.mode, 3);
  s.app->runFrame(false);
  EXPECT_EQ(s.model().readCaption(clusterPanelDlg, clusterStateLabel), "learn.mensch.win, playing");
  EXPECT_EQ(s.model().readCaption(clusterPanelDlg, clusterInLabel), ".in:" + std::to_string(model.sampleCount));
  EXPECT_EQ(s.model().readCaption(clusterPanelDlg, clusterBrainLabel),
            ".brain:" + std::to_string(model.table.count));

  s.showOnly(clusterPanelDlg);
  s.draw();
  s.save("clusterpanel");
  for (const std::string& f : layoutFaults(s.model(), clusterPanelDlg)) ADD_FAILURE() << f;
  // The panel stands at the lower left: its buttons leave ink over the felt.
  const TFXLDialog& d = s.model().dialog(clusterPanelDlg);
  for (int32_t e : {clusterOnBtn, clusterOffBtn, clusterResetBtn, clusterPonBtn, clusterPoffBtn, clusterSaveBtn}) {
    const TFXLElement& b = d.el(e);
    int ink = 0;
    for (double y = d.y + b.y + 2; y < d.y + b.y + b.height - 2; y += 1)
      for (double x = d.x + b.x + 2; x < d.x + b.x + b.width - 2; x += 1) ink += !ShellScreen::isFelt(s.at(x, y));
    EXPECT_GT(ink, 20) << "button " << e << " not drawn";
  }

  // "!off" ends the learning; the developer key hides the panel again.
  s.app->clickElement(clusterPanelDlg, clusterOffBtn);
  EXPECT_EQ(model.enabled, 0);
  EXPECT_EQ(model.mode, 0);
  s.app->input.devSwitch4 = 0;
  s.app->runFrame(false);
  EXPECT_FALSE(s.model().dialog(clusterPanelDlg).shown);
  model.forgetAfterHand = 0;
}

}  // namespace
