#pragma once
// A window test's own world: a fresh user folder (XDG_DATA_HOME pointed at a
// temporary folder), empty dialog ids and the SDL platform. closeWindow puts
// the old folder setting back and removes the temporary one. The window
// starts as the Tolb edition unless the test sets productEdition.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/dialogids.h"
#include "app/appentry.h"
#include "app/nametables.h"
#include "platform/platform.h"

struct TWindowTestEnv {
  std::filesystem::path root;
  std::string oldXdg;
  std::unique_ptr<kt::Platform> platform;

  // `prefix` names the temporary folder; platform stays empty without a display.
  void openWindow(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    root = mkdtemp(tmpl.data());
    if (const char* old = std::getenv("XDG_DATA_HOME")) oldXdg = old;
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    std::filesystem::create_directories(root / "kartentisch");
    clearDialogIds();
    setUserFoldersUsable(true);
    // The Tolb edition, whose menus the window tests walk, unless a test sets another.
    productEdition = TEdition{gkTolb, TGameGrid::none};
    platform = kt::makeSdlPlatform();
  }
  void closeWindow() {
    platform.reset();
    clearDialogIds();
    productEdition = TEdition{};
    if (oldXdg.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    std::filesystem::remove_all(root);
  }
};
