// A game change leaves nothing of the last game on the new table: the points
// a seat said at the end of a deal stay shown until replaced, and they must
// not stand on the next game's table. Played in one window from game to game
// as the player changes them; the labels layer is drawn alone and read back.
// The first table after each change is kept as screenshots/gamechange_<game>.png.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dialogbuild.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/tablelabels.h"
#include "app/tests/tableshot.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/infopanel.h"
#include "core/speech.h"
#include "platform/screenshot.h"
#include "table/sceneenv.h"

namespace {

class GameChangeWindow : public ::testing::Test, protected TTableWindow {
 protected:
  void SetUp() override {
    if (!openTable("kt-gamechange")) GTEST_SKIP() << "no display";
  }
  void TearDown() override { closeTable(); }
};

// The seats' plates and bubbles drawn alone over black: the pixels they cover.
int platePixels(const TMainWindow& app) {
  const TSceneEnv& env = sceneEnv();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(sceneProjection(env).m.data());
  glDisable(GL_DEPTH_TEST);
  for (int seat = 1; seat <= env.seatCount; ++seat) nameplate(env, seat, false);
  const kt::Image img = readBack(app);
  int n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = img.pixel(x, y);
      n += p[0] + p[1] + p[2] > 60;
    }
  return n;
}

void startGame(TMainWindow& app, int kind) {
  selectGame(app, kind, 0, app.dialogBuildHooks());
  app.svc.closeDialog(gameStartMenuDlg);
  app.svc.closeDialog(mainMenuDlg);
  app.clickElement(optionsDlgIds[kind], 2);
}

TEST_F(GameChangeWindow, NoLabelOfTheLastGameStandsOnTheNext) {
  // Hearts and Mau-Mau say every seat's points at the end of a deal.
  const std::vector<int> chain = {gkHearts, gkCanasta, gkRomme, gkBlackjack, gkMauMau, gkWar};
  struct Seen {
    int kind = 0;
    int before = 0, after = -1;
    std::vector<std::string> leftCaptions;
  };
  std::vector<Seen> seen;
  size_t at = 0;
  int stage = 0, wait = 0;
  const std::string said = "21 Punkte";
  runFrames(*window, 120000, [&](int n) {
    if (n < 3) return false;
    if (n == 3) {
      startGame(*window, chain[0]);
      return false;
    }
    closeScoreList(*window);
    const bool running = playState == 1 && cg.gameKind() == runningKind(chain[at]) && cg.gs.phase != phNotStarted;
    switch (stage) {
      case 0:  // the game runs: its seats say their points as a deal's end makes them
        if (!running || ++wait < 10) return false;
        for (int seat = 1; seat <= std::min<int>(playerCount, 4); ++seat) speak(said, seat, 0, true);
        infoPanel().typeMarker(ppHearts);  // a trump tile as Schnapsen or Tolb leave it
        infoPanel().text(1, "Spieler + Dieter: 53", true);  // the parties' points as Jass leaves them
        infoPanel().entry(1, ppKontra, true);  // the announcements as Doppelkopf leaves them
        infoPanel().entry(2, ppRe, true);
        stage = 1, wait = 0;
        return false;
      case 1: {  // shown in full, then the next game chosen
        if (++wait < 40) return false;
        Seen s;
        s.kind = chain[at];
        s.before = platePixels(*window);
        seen.push_back(s);
        if (++at == chain.size()) return true;
        startGame(*window, chain[at]);
        stage = 2, wait = 0;
        return false;
      }
      default:  // the next game's first table
        if (!running) return ++wait > 3000;
        kt::writePng(kt::screenshotDir() / ("gamechange_" + std::string(gameInternalName(chain[at])) + ".png"),
                     readBack(*window));
        seen.back().after = platePixels(*window);
        for (int seat = 1; seat <= 10; ++seat)
          if (seatLabelIds[seat] && window->isShown(ipanelDlg, seatLabelIds[seat]) &&
              window->readCaption(ipanelDlg, seatLabelIds[seat]).find(said) != std::string::npos)
            seen.back().leftCaptions.push_back("seat " + std::to_string(seat));
        for (int32_t el : {ipanelIconIds[1], ipanelIconIds[2], ipanelIconIds[3], ipanelIconIds[4], ipanelIconIds[5],
                           ipanelFPicIds[1], ipanelFPicIds[2], ipanelFPicIds[3]})
          if (el > 0 && window->isShown(ipanelDlg, el)) seen.back().leftCaptions.push_back("the type tile");
        if (ipanelTextLineId > 0 && window->isShown(ipanelDlg, ipanelTextLineId))
          seen.back().leftCaptions.push_back("the points line");
        for (int n = 1; n <= kPanelEntries; ++n)
          if (window->isShown(ipanelDlg, n)) seen.back().leftCaptions.push_back("an announcement entry");
        stage = 0, wait = 0;
        return false;
    }
  });
  ASSERT_EQ(seen.size(), chain.size()) << "the chain of games stopped";
  for (size_t i = 0; i + 1 < seen.size(); ++i) {
    SCOPED_TRACE(std::string(gameInternalName(seen[i].kind)) + " to " + std::string(gameInternalName(seen[i + 1].kind)));
    EXPECT_GT(seen[i].before, 200) << "the planted points were not drawn";
    EXPECT_EQ(seen[i].after, 0);
    EXPECT_TRUE(seen[i].leftCaptions.empty()) << ::testing::PrintToString(seen[i].leftCaptions);
  }
}

}  // namespace
