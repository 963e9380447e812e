#pragma once
// A window test's own world without a display: a fresh user folder
// (XDG_DATA_HOME pointed at a temporary folder holding "kartentisch"), the
// test's virtual clock, no sound and empty dialog ids. leaveHome puts the old
// folder setting, the real clock and the sound back and removes the
// temporary folder. The window starts as the Tolb edition, whose menus most
// tests walk; a test of another edition sets productEdition after enterHome.
// TOwnWindow adds the program's main window there, and
// clickAsMouse clicks the way the mouse can.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/appentry.h"
#include "app/builtgames.h"
#include "app/dialogids.h"
#include "app/glapp.h"
#include "app/mainwindow.h"
#include "app/nametables.h"
#include "app/shellruntime.h"
#include "framework/builtindialogs.h"
#include "framework/msgbox.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "table/tablehooks.h"
#include "table/tablewiring.h"

struct TOwnHome {
  std::filesystem::path root, user;  // user: root's "kartentisch"
  std::string oldXdg;
  kt::VirtualClock clock{100000};

  // `prefix` names the temporary folder.
  void enterHome(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    root = mkdtemp(tmpl.data());
    if (const char* old = std::getenv("XDG_DATA_HOME")) oldXdg = old;
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    user = root / "kartentisch";
    std::filesystem::create_directories(user);
    kt::setClock(&clock);
    kt::setAudioBackend(&kt::nullAudio());
    clearDialogIds();
    setUserFoldersUsable(true);
    productEdition = TEdition{gkTolb, TGameGrid::none};
  }
  void leaveHome() {
    kt::setClock(nullptr);
    kt::setAudioBackend(nullptr);
    clearDialogIds();
    productEdition = TEdition{};
    if (root.empty()) return;  // the home was never entered
    if (oldXdg.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    std::filesystem::remove_all(root);
  }
};

// The program's main window without a display, with the running program's
// services (or a test's own kind of them), in its own home.
template <class Services = TShellRuntime>
struct TOwnWindow : TOwnHome {
  kt::NullPlatform platform{&clock, 16};
  Services svc;
  std::unique_ptr<Tglapp> app;

  // A window through its start: the framework's dialogs, the message boxes
  // answered by `responder` if one is given, the init event, and with
  // `messageButtons` the boxes' buttons, as the frame loop's start adds them.
  Tglapp& startWindow(TFXLMessageResponder responder = nullptr, bool messageButtons = false) {
    // Only the process's first window plugs in the game modules and the
    // table's wiring; an earlier test may have reset them since.
    installBuiltGames();
    wireTableToGameObject();
    app = std::make_unique<TMainWindow>(&platform, svc);
    app->buildFramework();
    if (responder) app->dialogs.boxes.responder = std::move(responder);
    app->FormMouseWheelDown(kEventShift, evInit, evInit);
    if (messageButtons) addMessageButtons(app->dialogs.model, app->dialogs.ids);
    return *app;
  }
  // The home and the started window at once; with `instantFlights` every
  // card flight lands at once until leaveWindow.
  Tglapp& enterWindow(const std::string& prefix, bool instantFlights) {
    enterHome(prefix);
    startWindow();
    tableLink().instantFlights = instantFlights;
    return *app;
  }
  // The next frame, `ms` later on the test's clock.
  void frame(int ms = 16) {
    clock.advance(ms);
    app->FormMouseWheelDown(kEventShift, evFrame, evFrame);
  }
  void leaveWindow() {
    app.reset();
    tableLink().instantFlights = false;
    leaveHome();
  }
};

// A click as the mouse makes it: only on a shown, visible, enabled element.
inline void clickAsMouse(Tglapp& app, int32_t d, int32_t e) {
  ASSERT_GT(d, 0);
  ASSERT_GT(e, 0);
  ASSERT_TRUE(app.dialog(d).shown) << "dialog " << d << " is not shown";
  ASSERT_TRUE(app.element(d, e).visible) << "element " << d << "/" << e << " is hidden";
  ASSERT_TRUE(app.element(d, e).enabled) << "element " << d << "/" << e << " is disabled";
  app.clickElement(d, e);
}
