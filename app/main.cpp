// Program entry. The application shell replaces the stand-in window below as
// it grows; the start-up order (user folders, single instance, window, frame
// loop) stays.
//
//   kartentisch [/1|/2|/3|/9] [--headless] [--frames N] [--trace-events]
//
// --headless runs the same start-up and frames with no display, GL or audio
// on a virtual clock; --frames N ends after N frames of the main loop;
// --trace-events prints every framework event as "event X Y".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/singleinstance.h"
#include "framework/fxlapp.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  bool headless = false, trace = false;
  int64_t frames = -1;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "/install") == 0 || std::strcmp(argv[i], "/uninstall") == 0) return 0;
    if (std::strcmp(argv[i], "--headless") == 0) {
      headless = true;
    } else if (std::strcmp(argv[i], "--trace-events") == 0) {
      trace = true;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::strtoll(argv[++i], nullptr, 10);
    } else {
      args.emplace_back(argv[i]);
    }
  }

  std::error_code ec;
  std::filesystem::create_directories(kt::userDataDir(), ec);
  std::filesystem::create_directories(kt::savedGamesDir(), ec);
  if (otherinstance()) return 0;

  std::unique_ptr<kt::Platform> platform;
  kt::VirtualClock virtualClock;
  if (headless) {
    kt::setClock(&virtualClock);
    platform = std::make_unique<kt::NullPlatform>(&virtualClock, 16);
  } else {
    platform = kt::makeSdlPlatform();
    if (!platform) {
      std::fprintf(stderr, "kartentisch: no display available (try --headless)\n");
      return 1;
    }
  }

  int exitCode = 0;
  {
    TFXLApplication app(platform.get());
    app.args = args;
    app.eventHandler = [trace](const TFXLEvent& e, uint8_t&) {
      if (trace) {
        std::printf("event %d %d\n", e.x, e.y);
        std::fflush(stdout);
      }
    };
    // A run limited by --frames is unattended: message boxes take their
    // default answer instead of waiting for a click nobody will make.
    if (frames >= 0) app.dialogs.boxes.responder = TFXLScriptedResponder{};
    app.formPaint(frames);
    if (app.appState != kAppClosing) exitCode = 1;
    app.shutdown();
  }
  kt::setClock(nullptr);
  return exitCode;
}
