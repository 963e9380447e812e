// Program entry: the command-line actions, the user folders and their default
// files, the error log, the single instance, then the main window and its
// frame loop.
//
//   kartentisch [/1|/2|/3|/9] [--edition NAME] [--headless] [--frames N]
//               [--trace-events] [--show-dialog graphics|options|sample]
//               [--report-walk] [--net-port N] [--report-first-menu]
//
// --edition (or KARTENTISCH_EDITION) chooses what the program offers: the
// whole collection (the default), a smaller game grid ("ten", "ten-a",
// "six") or one game alone by its internal name ("tolb", "hearts", ...);
// --headless runs the same start-up and frames with no display, GL or audio
// on a virtual clock; --frames N ends after N frames of the main loop;
// --trace-events prints every framework event as "event X Y"; --show-dialog
// (for the end-to-end tests) opens a dialog after the start and reports what
// input does to it (app/testdialog.h); --report-walk prints the dialogs on top
// and the game's state as they change (app/walkreport.h); --net-port hosts
// and joins network games on another port than the usual one, so that the
// tests' tables do not meet a table of the machine or of a test beside them;
// --report-first-menu prints "first-menu-frame N C" when the first frame of
// the start screen has been drawn, N the monotonic clock in nanoseconds (the
// one std::chrono::steady_clock reads), so a starter can time the start alone,
// and C the processor time used so far (all threads) in microseconds.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/appentry.h"
#include "app/glapp.h"
#include "app/mainwindow.h"
#include "app/nametables.h"
#include "app/shellruntime.h"
#include "app/testdialog.h"
#include "app/walkreport.h"
#include "platform/audio.h"
#include "core/central.h"
#include "core/singleinstance.h"
#include "net/netsession.h"
#include "framework/messagebox.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/userfiles.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  bool headless = false, trace = false, walk = false, reportFirstMenu = false;
  int64_t frames = -1;
  std::string showDialog;
  std::vector<std::string> args;
  const char* editionText = std::getenv("KARTENTISCH_EDITION");
  // "/install" and "/uninstall" as the first argument end the program at once;
  // "/install" first puts the program into its user's desktop menu.
  if (isEndAtOnceArgument(std::vector<std::string>(argv + 1, argv + argc))) {
    if (std::strcmp(argv[1], "/install") == 0) {
      const std::string failed = installForUser(kt::executablePath(), kt::dataDir(), kt::xdgDataHome());
      if (!failed.empty()) std::fprintf(stderr, "kartentisch: /install: %s\n", failed.c_str());
    }
    return 0;
  }
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) {
      headless = true;
    } else if (std::strcmp(argv[i], "--trace-events") == 0) {
      trace = true;
    } else if (std::strcmp(argv[i], "--report-walk") == 0) {
      walk = true;
    } else if (std::strcmp(argv[i], "--report-first-menu") == 0) {
      reportFirstMenu = true;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::strtoll(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--net-port") == 0 && i + 1 < argc) {
      const long port = std::strtol(argv[++i], nullptr, 10);
      if (port < 1 || port > 65535) {
        std::fprintf(stderr, "kartentisch: no port \"%s\" for --net-port\n", argv[i]);
        return 2;
      }
      netSession().net.port = static_cast<uint16_t>(port);
    } else if (std::strcmp(argv[i], "--edition") == 0 && i + 1 < argc) {
      editionText = argv[++i];
    } else if (std::strcmp(argv[i], "--show-dialog") == 0 && i + 1 < argc) {
      showDialog = argv[++i];
      if (!TTestDialogSwitch::knownName(showDialog)) {
        std::fprintf(stderr, "kartentisch: unknown dialog \"%s\" for --show-dialog\n", showDialog.c_str());
        return 2;
      }
    } else {
      args.emplace_back(argv[i]);
    }
  }
  if (editionText && *editionText) {
    const std::optional<TEdition> edition = editionByName(editionText);
    if (!edition) {
      std::fprintf(stderr, "kartentisch: unknown edition \"%s\" (%s)\n", editionText, editionNames().c_str());
      return 2;
    }
    productEdition = *edition;
  }

  const TUserFolderReport folders =
      prepareUserFolders(kt::dataDir().parent_path(), kt::userDataDir(), kt::savedGamesDir());
  setUserFoldersUsable(folders.usable);
  if (!folders.usable) messageBox(folders.error);
  else checkErrorLog(kt::userDataDir());
  // A user file set aside is noted in the error log.
  if (folders.usable) kt::setUserFileLog(kt::userDataDir() / "errors.txt");
  if (folders.usable && otherinstance()) return 0;
  // Only the running copy may clear what an interrupted write left behind.
  if (folders.usable) {
    kt::removeStaleTemporaries(kt::userDataDir());
    kt::removeStaleTemporaries(kt::savedGamesDir());
  }

  std::unique_ptr<kt::Platform> platform;
  kt::VirtualClock virtualClock;
  if (headless) {
    kt::setClock(&virtualClock);
    kt::setAudioBackend(&kt::nullAudio());
    platform = std::make_unique<kt::NullPlatform>(&virtualClock, 16);
  } else {
    platform = kt::makeSdlPlatform();
    if (!platform) {
      std::fprintf(stderr, "kartentisch: no display available (try --headless)\n");
      return 1;
    }
  }
  seedTheDeals(std::getenv("KARTENTISCH_SEED"), headless);

  int exitCode = 0;
  {
    TShellRuntime services;
    TMainWindow app(platform.get(), services);
    app.args = args;
    if (trace) {
      app.eventHandler = [inner = app.eventHandler](const TFXLEvent& e, uint8_t& handled) {
        std::printf("event %d %d\n", e.x, e.y);
        std::fflush(stdout);
        inner(e, handled);
      };
    }
    TTestDialogSwitch testDialog(app, showDialog);
    if (!showDialog.empty()) testDialog.install();
    TWalkReport walkReport(app);
    if (walk) walkReport.install();
    if (reportFirstMenu) {
      // The dialogs are the last thing a frame draws; its swap follows at once.
      app.parts.drawDialogs = [&app, inner = app.parts.drawDialogs, reported = false]() mutable {
        if (inner) inner();
        if (reported || playState != 0 || app.appState != kAppRunning) return;
        reported = true;
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const long long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec +
                              usage.ru_stime.tv_usec;
        std::printf("first-menu-frame %lld %lld\n",
                    static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()), cpu);
        std::fflush(stdout);
      };
    }
    // A run limited by --frames is unattended: message boxes take their
    // default answer instead of waiting for a click nobody will make.
    if (frames >= 0) app.dialogs.boxes.responder = TFXLScriptedResponder{};
    // A frame that would show the last picture again is not drawn.
    app.drawOnlyChanges = 1;
    app.formPaint(frames);
    if (app.appState != kAppClosing) exitCode = 1;
    app.shutdown();
  }
  kt::setClock(nullptr);
  return exitCode;
}
