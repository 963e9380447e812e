// The tutorial scripts ("<game>t.txt", the user's copy): the input is parsed
// as a script, then stands as the user's copy for a game and is played
// headless as a player meets it, pressing "Weiter" whenever it waits (and
// "Zurück" once, where there is a step to go back to).
//
// Input: one byte choosing the game (modulo the eighteen kinds), then the script.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/tutorial.h"
#include "app/tutorialheadless.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "tools/fuzz/fuzzsupport.h"

namespace fs = std::filesystem;

namespace {
constexpr int kHolds = 40;
constexpr int kFramesPerHold = 300;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ktfuzz::Input in(data, size);
  const int kind = gameKinds()[in.byte() % gameKinds().size()].kind;
  const std::string_view script = in.rest();

  const std::vector<tTutAbschnitt> steps = tutParseScript(script, [](const std::string&) {});
  if (steps.size() > size_t(kTutStepCapacity)) __builtin_trap();

  const fs::path help = ktfuzz::sandbox() / "help", user = ktfuzz::sandbox() / "tutorial";
  std::error_code ec;
  fs::remove_all(user, ec);
  fs::create_directories(user, ec);
  fs::create_directories(help, ec);
  ktfuzz::writeFile(user / tutScriptName(kind), script);
  {
    TTutorialHeadless h(kind, help, user);
    TTutorial& t = tutorial();
    if (t.tutStart()) {
      bool wentBack = false;
      for (int hold = 0; hold < kHolds && h.running() && h.runUntilHeld(kFramesPerHold); ++hold) {
        if (!wentBack && t.backTarget() >= 0) {
          wentBack = true;
          h.pressBack();
        } else {
          h.pressNext();
        }
      }
      if (h.running()) t.tutEnd();
    }
  }
  cg.setPlayState(0);
  return 0;
}
