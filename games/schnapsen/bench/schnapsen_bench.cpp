// Speed of the Schnapsen computer player: a whole search from a fresh deal
// with the node budget of self-play (decisions/s), the search in real time
// as the window runs it, sliced across frames, with the longest slice in
// milliseconds (target: under 50), and whole matches of Schnapsen and
// Sechsundsechzig as `selfplay` plays them, in processor milliseconds per
// deal with the slowest call of the computer player.
#include <benchmark/benchmark.h>

#include <ctime>

#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/piles.h"
#include "games/schnapsen/schnapsen.h"
#include "games/schnapsen/schnapsensearch.h"
#include "platform/rng.h"
#include "testsupport/decisionbench.h"

namespace {

void deal(kt::RandomStream& rng, bool deck24) {
  cg.header.gameKind = gkSchnapsen;
  playerCount = 2;
  TSchnapsenRegion& r = schnapsenRegion();
  r = TSchnapsenRegion{};
  r.deck24 = deck24 ? 1 : 0;
  r.closingAllowed = r.exchangeAllowed = 1;
  cg.gs.seatOptions[2].skill = 3;
  THand deck{};
  for (int rank = deck24 ? rkNine : rkJack; rank <= rkAce; ++rank)
    for (int suit = 1; suit <= 4; ++suit) handaddk(deck, makecard(rank, suit));
  for (int i = deck.anz; i > 1; --i) std::swap(handAt(deck, i), handAt(deck, 1 + rng.below(i)));
  const int n = deck24 ? 6 : 5;
  auto put = [&](int pile, int from, int count) {
    THand h{};
    for (int i = 0; i < count; ++i) handaddk(h, handAt(deck, from + i));
    coreServices().piles.setCards(pile, h);
  };
  put(1, 1, n);
  put(2, n + 1, n);
  put(kSnpTrump, 2 * n + 1, 1);
  put(kSnpTalon, 2 * n + 2, deck.anz - 2 * n - 1);
  for (int p : {7, 8, kSnpTrick}) put(p, 1, 0);
  r.trumpSuit = pileCardAt(pileAt(kSnpTrump), 1).code.f;
  cg.gs.akspieler = 2;
}

void search(int mode, benchmark::State& state) {
  schnapsenSearchSettings().mode = mode;
  kt::RandomStream rng(5);
  baumLongestSliceMs() = 0;
  int64_t nodes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    deal(rng, state.range(0) != 0);
    state.ResumeTiming();
    baumBuilder().timeBudget = 200;
    baumStart(state.range(0) != 0 ? 8 : 10);
    while (!baumSlice()) {
    }
    nodes += baumBuilder().statProcessed;
    benchmark::DoNotOptimize(baumBestChild());
  }
  state.counters["decisions/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["nodes/s"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsRate);
  state.counters["longestSliceMs"] = baumLongestSliceMs();
  schnapsenSearchSettings() = TSchnapsenSearchSettings{};
}

void BM_SchnapsenSelfplayDecision(benchmark::State& state) { search(2, state); }
BENCHMARK(BM_SchnapsenSelfplayDecision)->Arg(0)->Arg(1);

void BM_SchnapsenRealTimeDecision(benchmark::State& state) { search(1, state); }
BENCHMARK(BM_SchnapsenRealTimeDecision)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Whole matches on the headless driver (seeds 1, 2, ...), every seat a
// computer player at the skill self-play gives it.
void BM_SchnapsenWholeMatches(benchmark::State& state) {
  for (int k = 0; k < kGameKindCount; ++k) unregisterGameModule(k);
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  // Sechsundsechzig is played by the Schnapsen module.
  TGameModule* m = gameModule(gkSchnapsen);
  const auto decide = m->computerMove;
  double slowestUs = 0;
  m->computerMove = [&] { slowestUs = std::max(slowestUs, threadMicros(decide)); };
  kt::DriverOptions o;
  o.kind = static_cast<int>(state.range(0));
  uint64_t seed = 1;
  int64_t deals = 0;
  const std::clock_t cpuStart = std::clock();
  for (auto _ : state) {
    o.seed = seed++;
    deals += driver.playMatch(o).deals;
  }
  const double cpuMs = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  m->computerMove = decide;
  state.counters["deals"] = double(deals);
  state.counters["cpu_ms/deal"] = deals > 0 ? cpuMs / double(deals) : 0;
  state.counters["slowest_call_us"] = slowestUs;
}
BENCHMARK(BM_SchnapsenWholeMatches)->Arg(gkSchnapsen)->Arg(gkSechsundsechzig)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
