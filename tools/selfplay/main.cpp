// selfplay: whole games with every seat a computer player, headless.
// See core/headless.h for the arguments, the output and the exit codes.
#include <algorithm>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "app/builtgames.h"
#include "core/coreservices.h"
#include "core/gamestate.h"
#include "core/headless.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbhooks.h"
#include "table/headlesstable.h"
#include "platform/paths.h"

int main(int argc, char** argv) {
  // Never the user's own files: see ToolFolders.
  const kt::ToolFolders folders("selfplay", argc, argv);
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Each seat plays Tolb with the character of the skill it was given.
  tolbEnv().seatSkillChoice = [](int seat) { return coreServices().shell.skillChoice(gkTolb, seat); };
  // No panel shows Tolb's seat and game markers, which the main step sets every frame.
  tolbPanel().showTypeMarker = nullptr;
  tolbPanel().seatMarker = nullptr;
  // The matches are spread over every core unless --jobs says otherwise.
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  return kt::runSelfplay(args, std::cout, std::cerr, installBuiltGames, useUnseenTable, cores);
}
