// The main window over the running program's services: the framework's real
// dialog model numbers the dialogs, closing writes their state files into the
// user folder and the next start reads them back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/appentry.h"
#include "app/dialogids.h"
#include "app/glapp.h"
#include "app/shellruntime.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

class Runtime : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kt-runtime-XXXXXX";
    root = mkdtemp(tmpl);
    if (const char* old = std::getenv("XDG_DATA_HOME")) oldXdg = old;
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    user = root / "kartentisch";
    fs::create_directories(user);
    kt::setClock(&clock);
    kt::setAudioBackend(&kt::nullAudio());
    clearDialogIds();
    setUserFoldersUsable(true);
  }
  void TearDown() override {
    app.reset();
    kt::setClock(nullptr);
    kt::setAudioBackend(nullptr);
    clearDialogIds();
    if (oldXdg.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    fs::remove_all(root);
  }
  // A window through its start: the framework's dialogs, then the init event.
  // The display options get one check box, as their builder will add.
  Tglapp& start() {
    app = std::make_unique<Tglapp>(&platform, svc);
    app->buildDialogContent = [this](const std::string& name, int32_t id) {
      if (name == "displayOptions") checkBox = app->addElement(ekCheckBox, 40, 80, "Tipps", 200, 20, 0, 1);
      (void)id;
    };
    app->buildFramework();
    app->FormMouseWheelDown(kEventShift, evInit, evInit);
    return *app;
  }
  void close() { app.reset(); }

  fs::path root, user;
  std::string oldXdg;
  kt::VirtualClock clock{100000};
  kt::NullPlatform platform{&clock, 16};
  TShellRuntime svc;
  std::unique_ptr<Tglapp> app;
  int32_t checkBox = 0;
};

TEST_F(Runtime, DialogsFollowTheFrameworksInCreationOrder) {
  Tglapp& a = start();
  const TFXLFrameworkIds& ids = a.dialogs.ids;
  EXPECT_EQ(di_fxlgrafik, ids.graphicsDialog);
  EXPECT_EQ(ingameBarDlg, ids.firstPanel);
  // The first half is numbered without a gap, the spare options dialog first.
  const int32_t firstHalf[] = {spareOptionsDlg, fpsPanelDlg, ipanelDlg, helpPanelDlg, gameStartMenuDlg,
                               highscoreDlg, helpDlg, tolbSortMenuDlg, tolbKontraDlg, tolbBockRamschDlg,
                               tolbMoneyDlg, optionsDlgIds[1], optionsDlgIds[0], displayOptionsDlg,
                               optionsMenuDlg, gameMenuDlg, mainMenuDlg, suitPanelDlg, ingameDlg, textPanelDlg,
                               buttonPanelDlg, debugPanelDlg, saveDlg, loadDlg, scoreListDlg};
  EXPECT_GT(spareOptionsDlg, ids.graphicsDialog);
  for (size_t i = 0; i < std::size(firstHalf); ++i) EXPECT_EQ(firstHalf[i], spareOptionsDlg + int32_t(i)) << i;
  EXPECT_EQ(a.dialog(mainMenuDlg).title.str(), "Tolb");
  EXPECT_EQ(a.dialog(displayOptionsDlg).title.str(), "Anzeige");
  EXPECT_EQ(a.dialog(ingameDlg).title.str(), "#ingamedialog");
  // The menu look of the options dialogs.
  EXPECT_EQ(a.dialog(displayOptionsDlg).style, 10);
  EXPECT_FLOAT_EQ(a.element(displayOptionsDlg, 1).scale, 1.8f);
  // The last dialog of the second half closes the numbering.
  EXPECT_EQ(lastTrickDlg, a.dialogs.model.count());
}

TEST_F(Runtime, ClosingWritesTheDialogStatesAndTheNextStartReadsThem) {
  start();
  const int32_t d = displayOptionsDlg;
  ASSERT_GT(checkBox, 0);
  app->setChecked(d, checkBox, true);
  close();
  const fs::path file = user / ("di_" + std::to_string(d) + ".dco");
  ASSERT_TRUE(fs::exists(file));
  const std::string text = readFile(file);
  EXPECT_EQ(text.rfind("*|" + std::to_string(d) + "|", 0), 0u) << text;
  EXPECT_NE(text.find("Tipps|1|"), std::string::npos) << text;  // caption, then checked
  // Every application dialog has its file.
  EXPECT_TRUE(fs::exists(user / ("di_" + std::to_string(spareOptionsDlg) + ".dco")));
  EXPECT_TRUE(fs::exists(user / ("di_" + std::to_string(mainMenuDlg) + ".dco")));

  clearDialogIds();
  start();
  EXPECT_EQ(displayOptionsDlg, d);
  EXPECT_TRUE(app->isChecked(d, checkBox));
}

TEST_F(Runtime, NoStatesAreWrittenWithoutAUsableUserFolder) {
  start();
  const int32_t d = displayOptionsDlg;
  setUserFoldersUsable(false);
  close();
  EXPECT_FALSE(fs::exists(user / ("di_" + std::to_string(d) + ".dco")));
}

TEST_F(Runtime, HoverOverAnAnswerButtonAsksForThePreview) {
  start();
  answerNoId = 3;
  svc.log.clear();
  ASSERT_TRUE(app->onElementOver);
  app->onElementOver(ingameDlg, answerNoId);
  app->onElementOver(ingameDlg, 4);          // no answer button
  app->onElementOver(mainMenuDlg, answerNoId);  // another dialog
  EXPECT_EQ(svc.log, std::vector<std::string>{"previewAnswer 2"});
}

TEST_F(Runtime, TheGameObjectsVoicesFollowTheNamesWithoutClashing) {
  start();
  const int oldCount = playerCount;
  playerCount = 3;
  nameOf(cg.gs.setupAt(1)).set("Peter");
  const int own = coreServices().shell.assignOwnVoice();
  EXPECT_TRUE(own >= 4 && own <= 6) << own;
  EXPECT_EQ(cg.seatVoices[1], own);
  const int anna = coreServices().shell.assignVoice("Anna", 2);
  const int otto = coreServices().shell.assignVoice("Otto", 3);
  EXPECT_TRUE(anna >= 1 && anna <= 3) << anna;
  EXPECT_TRUE(otto >= 4 && otto <= 6 && otto != own) << otto;
  EXPECT_EQ(cg.gs.setupAt(3).voice, otto);
  playerCount = oldCount;
}

TEST_F(Runtime, TestSavesAreWrittenAndCountedInTheSavesFolder) {
  fs::create_directories(kt::savedGamesDir());
  start();
  cg.header.gameKind = 18;
  svc.dotestsave(false);  // no game, no code: nothing to save
  EXPECT_TRUE(fs::is_empty(kt::savedGamesDir()));
  cg.header.gameKind = 1;
  svc.dotestsave(false);
  svc.dotestsave(false);
  EXPECT_TRUE(fs::exists(kt::savedGamesDir() / "autosave1.tlz"));
  EXPECT_TRUE(fs::exists(kt::savedGamesDir() / "autosave2.tlz"));
  EXPECT_TRUE(fs::exists(kt::savedGamesDir() / "autosave2._tlz"));  // with its dialog snapshot
  cg.header.gameKind = 0;
}

}  // namespace

// Games fill a fragment's "%" themselves, so the core's text hook must hand
// the stored text over with its placeholders; the shell's own lookups drop
// the unfilled ones.
TEST_F(Runtime, TheCoresFragmentHookKeepsThePlaceholders) {
  start();
  ASSERT_TRUE(coreServices().shell.fragment);
  EXPECT_EQ(coreServices().shell.fragment("f_tolb_spielegespielt"), " Spiele von % gespielt.");
  EXPECT_EQ(svc.getFragment("f_tolb_spielegespielt"), " Spiele von  gespielt.");
  EXPECT_EQ(coreServices().shell.fragment("f_no_such_key"), "");
}
