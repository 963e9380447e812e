// selfplay: whole games with every seat a computer player, headless.
// See core/headless.h for the arguments, the output and the exit codes.
#include <iostream>
#include <string>
#include <vector>

#include "app/builtgames.h"
#include "core/coreservices.h"
#include "core/gamestate.h"
#include "core/headless.h"
#include "games/tolb/tolbenv.h"
#include "table/headlesstable.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Each seat plays Tolb with the character of the skill it was given.
  tolbEnv().seatSkillChoice = [](int seat) { return coreServices().shell.skillChoice(gkTolb, seat); };
  return kt::runSelfplay(args, std::cout, std::cerr, installBuiltGames, useInstantTable);
}
