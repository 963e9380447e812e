// Speed of headless Tolb self-play: whole matches of three computer players
// on the headless driver with the instant table, as `selfplay --game tolb`
// plays them (seeds 1, 2, ...; every seat at skill 2). Reports whole deals
// per second of this thread's processor time and what 1,000 matches take on
// one core at that rate. Run it from the build folder (it reads build/data).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/builtgames.h"
#include "core/coreservices.h"
#include "core/headless.h"
#include "games/tolb/tolbenv.h"
#include "platform/paths.h"
#include "table/headlesstable.h"

namespace {

// Programs in build/bench read the data folder beside them unless told otherwise.
void useBuildData() {
  if (const char* env = std::getenv("KARTENTISCH_DATA"); env && *env) return;
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) kt::setDataDir(exe.parent_path().parent_path() / "data");
}

void BM_TolbSelfplayDeals(benchmark::State& state) {
  useBuildData();
  installBuiltGames();
  tolbEnv().seatSkillChoice = [](int seat) { return coreServices().shell.skillChoice(gkTolb, seat); };
  kt::HeadlessDriver driver;
  useUnseenTable(driver);
  kt::DriverOptions o;
  o.kind = gkTolb;
  uint64_t seed = 1;
  int64_t deals = 0, matches = 0, errors = 0;
  for (auto _ : state) {
    o.seed = seed++;
    const kt::GameReport r = driver.playMatch(o);
    deals += r.deals;
    ++matches;
    errors += r.errors.empty() ? 0 : 1;
    benchmark::DoNotOptimize(r.stateHash);
  }
  state.SetItemsProcessed(deals);
  state.counters["deals/s"] = benchmark::Counter(double(deals), benchmark::Counter::kIsRate);
  // Processor seconds per thousand matches: the time over the matches played, times 1,000.
  state.counters["s/1000matches"] =
      benchmark::Counter(double(matches) / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["errors"] = double(errors);
}
BENCHMARK(BM_TolbSelfplayDeals)->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace
