// pokerbrain: writes the poker opponent model's shipped table ("brain.txt")
// by self-play. Computer seats of mixed skill play whole matches at three to
// six seats with learning on in the mode that keeps every decision of the
// seats that won a share of the pot, until the table holds the wanted number
// of entries. The seed is fixed, so the output is the same on every run.
//
//   pokerbrain OUTPUT [ENTRIES]   (default 4000 entries)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/builtgames.h"
#include "core/headless.h"
#include "games/poker/poker.h"
#include "games/poker/pokermodel.h"
#include "games/poker/pokeroptions.h"
#include "table/headlesstable.h"
#include "platform/paths.h"

int main(int argc, char** argv) {
  // Never the user's own files: see ToolFolders.
  const kt::ToolFolders folders("pokerbrain", argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: pokerbrain OUTPUT [ENTRIES]\n");
    return 2;
  }
  const int wanted = argc >= 3 ? std::atoi(argv[2]) : 4000;
  installBuiltGames();
  TPokerModel& model = pokerModel();
  model.clearClusters();
  model.clearSamples();
  model.enabled = 1;
  model.mode = 1;
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  kt::DriverOptions o;
  o.kind = gkPoker;
  uint64_t seed = 1;
  while (model.table.count < wanted && seed < 100000) {
    // Every limit, every table size and every mix of skills takes its turn:
    // the situations a seat meets depend on how many play.
    pokerStandInPage().tops[poeVariant] = int(seed % 3) + 1;
    o.players = 3 + int(seed / 3 % 4);
    for (int s = 2; s <= 6; ++s) o.skills[s] = 1 + int((seed + s) % 3);
    o.seed = seed++;
    const kt::GameReport r = driver.playMatch(o);
    if (!r.ended || !r.errors.empty()) {
      std::fprintf(stderr, "pokerbrain: %s\n", r.resultLine().c_str());
      return 1;
    }
  }
  model.enabled = 0;
  if (model.table.count > wanted) model.table.count = wanted;
  // Entries beyond the count are written as zeros.
  for (int i = model.table.count; i < kClusterCapacity; ++i) model.table.entries[i] = TClusterEntry{};
  if (!model.saveToFile(argv[1])) {
    std::fprintf(stderr, "pokerbrain: cannot write %s\n", argv[1]);
    return 1;
  }
  std::printf("pokerbrain: %d entries from %llu matches\n", model.table.count, static_cast<unsigned long long>(seed - 1));
  return 0;
}
