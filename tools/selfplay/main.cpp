// selfplay: whole games with every seat a computer player, headless.
// See core/headless.h for the arguments, the output and the exit codes.
#include <iostream>
#include <string>
#include <vector>

#include "app/builtgames.h"
#include "core/headless.h"
#include "table/headlesstable.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return kt::runSelfplay(args, std::cout, std::cerr, installBuiltGames, useInstantTable);
}
