// The dialog layer inside the application object: built by the start-up,
// reached through the application's members, waiting in its frame loop.
#include <gtest/gtest.h>

#include "apptest_support.h"
#include "framework/messagebox.h"
#include "framework/tests/fxltesthelp.h"
#include "platform/paths.h"

using fxltest::writeFile;

TEST(DialogApp, StartUpBuildsTheFrameworkDialogsAndFitsThem) {
  HeadlessApp h;
  h.startWithoutTest();
  const TFXLFrameworkIds& ids = h.app.dialogs.ids;
  EXPECT_EQ(ids.graphicsDialog, 7);
  EXPECT_EQ(ids.msgButtonRight, 5);
  EXPECT_TRUE(h.app.dialogs.model.basesRemembered);
  // the message dialog was compressed to 92 % and centred on the 4:3 window
  EXPECT_EQ(h.app.dialog(ids.messageDialog).height, fxlRound(190 * 0.92));
  EXPECT_EQ(h.app.dialog(ids.optionsDialog).width, fxlRound(700 * 0.92));
  // the full-screen list holds the platform's modes
  EXPECT_EQ(h.app.element(ids.graphicsDialog, ids.i_g_lbfull).Stringscount,
            h.app.fullscr->resolutionscount());
  h.app.shutdown();
  EXPECT_TRUE(std::filesystem::exists(h.user.dir() / "fxlopt.dco"));
  EXPECT_TRUE(std::filesystem::exists(h.user.dir() / "fxlgraph.dco"));
}

TEST(DialogApp, ABoxAskedInAHeadlessFrameIsAnsweredByTheResponder) {
  HeadlessApp h;
  h.startWithoutTest();
  // The small tables stand for the shipped ones too: a user's table must hold
  // every entry of the shipped table to be taken.
  const std::filesystem::path shipped = h.user.dir() / "shipped";
  std::filesystem::create_directories(shipped);
  h.app.dialogs.texts.setFolders(h.user.dir(), shipped);
  for (const std::filesystem::path& dir : {h.user.dir(), shipped}) {
    writeFile(dir / "fragments.txt", "f_dialog_ja#1#Ja#Yes\r\nf_dialog_nein#2#Nein#No");
    writeFile(dir / "messages.txt", "mb_yesno#20#Neu#Neues Spiel?#New#New game?\r\nmb_ok#21#Info#Fertig#Info#Done");
  }
  h.app.setLanguage("deutsch", 1);
  h.app.loadFragments();
  h.app.loadMessages();
  EXPECT_EQ(h.app.getFragment("f_dialog_ja"), "Ja");

  TFXLScriptedResponder script;
  script.byId[20] = 6;
  h.app.dialogs.boxes.responder = std::ref(script);
  std::vector<int> answers;
  int nestedFrames = 0;
  h.app.eventHandler = [&](const TFXLEvent& e, uint8_t&) {
    if (e.x != evFrame) return;
    if (e.y == 0) {
      ++nestedFrames;  // the box's own frames
      return;
    }
    answers.push_back(h.app.showMessage(20));
    answers.push_back(h.app.showMessage(21));
    answers.push_back(h.app.messageBox("Wirklich beenden?", "", 4));
    answers.push_back(messageBox("ACHTUNG! unbekannte Karte", 0));  // the framework route
  };
  h.app.runFrame(false);
  EXPECT_EQ(answers, (std::vector<int>{6, 1, 7, 1}));
  EXPECT_EQ(nestedFrames, 4);
  ASSERT_EQ(script.asked.size(), 4u);
  EXPECT_EQ(script.asked[0].text, "Neues Spiel?");
  EXPECT_EQ(script.asked[3].text, "ACHTUNG! unbekannte Karte");
  EXPECT_FALSE(h.app.dialog(h.app.dialogs.ids.messageDialog).shown);
  EXPECT_EQ(h.app.modalActive(), 0);
}

TEST(DialogApp, FrameRateAndWindowSizeReachTheOptionsDialog) {
  HeadlessApp h;
  h.startWithoutTest();
  const TFXLFrameworkIds& ids = h.app.dialogs.ids;
  h.app.parts.showWindowSize(1280, 720);
  EXPECT_EQ(h.app.readCaption(ids.optionsDialog, fxlopt::windowWidth), "1280");
  EXPECT_EQ(h.app.readCaption(ids.optionsDialog, fxlopt::windowHeight), "720");
  h.app.parts.showFrameRate(59.5f, "", true);
  EXPECT_EQ(h.app.readCaption(ids.optionsDialog, fxlopt::fpsValue), "59.50");
  EXPECT_TRUE(h.app.element(ids.windowPanel, ids.fpsLabel).visible);
  EXPECT_EQ(h.app.element(ids.windowPanel, ids.fpsLabel).x, 620);
  // the first-start mark is written into the options dialog
  h.app.parts.writeFolderCaption("second");
  EXPECT_EQ(h.app.readCaption(ids.optionsDialog, fxlopt::frameworkFolder), "second");
  EXPECT_EQ(h.app.parts.readFolderCaption(), "second");
}

// A window shows its minimise and move buttons, a switched screen none; the
// resize handle (a bare amber disc) is shown in neither.
TEST(DialogApp, WindowButtonsFollowTheDisplayMode) {
  HeadlessApp h;
  h.startWithoutTest();
  const int wp = h.app.dialogs.ids.windowPanel;
  const auto shown = [&](int e) { return h.app.element(wp, e).visible; };
  EXPECT_TRUE(shown(2));
  EXPECT_TRUE(shown(3));
  EXPECT_FALSE(shown(4)) << "the resize handle shows in a window";
  h.app.fullscr->switched = 1;
  h.app.updateWindowButtons();
  EXPECT_FALSE(shown(2));
  EXPECT_FALSE(shown(3));
  EXPECT_FALSE(shown(4));
  h.app.fullscr->switched = 0;
  h.app.updateWindowButtons();
  EXPECT_TRUE(shown(2));
  EXPECT_TRUE(shown(3));
  EXPECT_FALSE(shown(4));
}

TEST(DialogApp, ShippedOptionDefaultsGiveAWindowedStartWithSound) {
  ASSERT_TRUE(std::filesystem::exists(kt::dataPath("\\data\\flexel\\fxlgraph.dco")))
      << "the build writes the option dialogs' defaults";
  HeadlessApp h;
  h.app.buildFramework();  // loads the option dialogs, copying the defaults
  EXPECT_TRUE(std::filesystem::exists(h.user.dir() / "fxlgraph.dco"));
  const TFXLOptions& o = h.app.appopt();
  EXPECT_FALSE(o.fullscreenOn);
  EXPECT_EQ(o.windowSizeIndex, 1);
  EXPECT_EQ(o.detailLevel, 3);
  EXPECT_EQ(o.speechVolumeStep, 1);
  EXPECT_EQ(o.effectsVolumeStep, 1);
  EXPECT_EQ(o.musicVolumeStep, 3);
  EXPECT_EQ(o.musicTitle, 1);
  EXPECT_EQ(h.app.display.fullScreen, 0);
  EXPECT_EQ(h.app.display.windowSizeEntry, 1);
  // no first-start mark is shipped: the application's own value decides
  EXPECT_EQ(h.app.parts.readFolderCaption(), h.app.folderCaption);
}
