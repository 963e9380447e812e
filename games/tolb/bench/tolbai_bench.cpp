// Speed of the Tolb computer player's decisions: the evaluation of a deal
// (three hands against each other and the widow) and the bidding answers
// that read it. Reports decisions per second.
#include <benchmark/benchmark.h>

#include <filesystem>

#include <unistd.h>

#include "core/cardhooks.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/piles.h"
#include "games/tolb/tolbai.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbeval.h"
#include "games/tolb/tolbhooks.h"
#include "games/tolb/tolbrules.h"
#include "platform/rng.h"

namespace {

void setUp() {
  static bool done = false;
  if (done) return;
  done = true;
  setCurrentGameKind(gkTolb);
  tolbClearState();
  tolbInstallCardHooks();
  // Named after the process: two benchmark runs may copy the rule files at once.
  const auto dir = std::filesystem::temp_directory_path() / ("kt_tolbai_bench_" + std::to_string(::getpid()));
  tolbEnv().userDataDir = [dir] { return dir.string(); };
  tolbRegion().dealer = 3;
  tolbBuildBidTable(24);
  kt::seedRandom(7);
}


void BM_TolbEvaluateAll(benchmark::State& state) {
  setUp();
  for (auto _ : state) {
    tolbDealAtOnce();
    tolbEvaluateAll();
    benchmark::DoNotOptimize(pileAt(1).hand.eval[0]);
  }
  state.counters["evaluations/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TolbEvaluateAll);

// One bid answer per iteration on an evaluated deal.
void BM_TolbBidDecision(benchmark::State& state) {
  setUp();
  tolbDealAtOnce();
  tolbEvaluateAll();
  int index = 1;
  for (auto _ : state) {
    TQuestionBlock& q = cg.gs.q;
    q.question = 48;
    q.answerAllowed = 1;
    q.optionCount = 2;
    q.codeAt(1) = 41;
    q.codeAt(2) = 43;
    tolbAkspieler() = index % 3 + 1;
    tolbBidTable().nextIndex = index % 20 + 1;
    tolbAiStep();
    benchmark::DoNotOptimize(cg.gs.getBlender.res_ii);
    ++index;
  }
  state.counters["decisions/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TolbBidDecision);

// Laying away two cards of a twelve-card hand.
void BM_TolbLayAway(benchmark::State& state) {
  setUp();
  tolbDealAtOnce();
  tolbEvaluateAll();
  TSpieler& p = pileAt(1);
  handaddk(p.hand, handAt(pileAt(kTolbWidowPile).hand, 1));
  handaddk(p.hand, handAt(pileAt(kTolbWidowPile).hand, 2));
  THand cards;
  for (auto _ : state) {
    tolbChooseLayAway(1, true, cards);
    benchmark::DoNotOptimize(cards.anz);
  }
  state.counters["decisions/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TolbLayAway);

}  // namespace
