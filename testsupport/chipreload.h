#pragma once
// A chip game's match saved and loaded back now and then while the headless
// driver plays it, each load into a chip ledger wiped as at program start, so
// the game's own money checks run on the loaded table as the match plays on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "core/central.h"
#include "core/chips.h"
#include "core/headless.h"
#include "core/savegame.h"

// Registers the reload as a check of the kind, run after every `checks`-th
// check of the driver; it fails when a load moved a chip. The result counts
// the loads made.
inline std::shared_ptr<int> reloadChipGameEvery(int kind, int checks, const std::filesystem::path& folder) {
  auto loads = std::make_shared<int>(0);
  auto calls = std::make_shared<int>(0);
  kt::registerGameInvariant(kind, "reloaded", [=]() -> std::string {
    if (++*calls % checks != 0) return {};
    std::array<std::array<int, kChipTypes>, kChipOwners + 1> before{};
    for (int owner = 1; owner <= kChipOwners; ++owner)
      for (int t = 0; t < kChipTypes; ++t) before[owner][t] = chipCount(owner, t);
    const TSaveGameFiles files = saveGameFiles(folder / "reload", cg.gameKind());
    if (saveGameTo(files, "reload", true)) return "save failed";
    const int32_t asked = questionTick;  // the load takes no time
    resetAllChips();
    if (!loadGameFrom(files)) return "load failed";
    questionTick = asked;
    ++*loads;
    for (int owner = 1; owner <= kChipOwners; ++owner)
      for (int t = 0; t < kChipTypes; ++t)
        if (chipCount(owner, t) != before[owner][t])
          return "owner " + std::to_string(owner) + " holds " + std::to_string(chipCount(owner, t)) + " chips of type " +
                 std::to_string(t) + " after the load, " + std::to_string(before[owner][t]) + " before";
    return {};
  });
  return loads;
}

// Plays seeded matches with `o`, at least three and until six loads were
// made (how many checks a match runs depends on how the seats play), while
// the reload above runs every 97th check, saving into a temporary folder
// named from `tag`: every match ends without a fault.
inline void playMatchesLoadedAfresh(kt::HeadlessDriver& driver, kt::DriverOptions o, const std::string& tag) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / (tag + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto loads = reloadChipGameEvery(o.kind, 97, folder);
  for (uint64_t seed = 1; seed <= 20 && (seed <= 3 || *loads < 6); ++seed) {
    o.seed = seed;
    const kt::GameReport r = driver.playMatch(o);
    EXPECT_TRUE(r.ended && r.errors.empty()) << r.resultLine();
  }
  EXPECT_GE(*loads, 6);
  std::filesystem::remove_all(folder);
}
