// Searching a help file for a word: one chapter of 1, 4 and 10 MB of
// German-looking prose, searched for a word that occurs every few hundred
// bytes and for one made of a long run of a single letter (the worst case
// for a matcher that restarts after every partial match).
#include <benchmark/benchmark.h>

#include <string>

#include "core/helptexts.h"

namespace {

std::string prose(size_t bytes) {
  const std::string sentence =
      "Der Spieler links vom Geber spielt aus, und wer die hoechste Karte der "
      "ausgespielten Farbe legt, nimmt den Stich. Trumpf sticht jede Farbe. ";
  std::string text;
  text.reserve(bytes + sentence.size());
  while (text.size() < bytes) text += sentence;
  text.resize(bytes);
  return text;
}

void BM_CountWord(benchmark::State& state) {
  const std::string text = prose(size_t(state.range(0)) << 20);
  int32_t hits = 0;
  for (auto _ : state) benchmark::DoNotOptimize(hits = countWord("stich", text));
  state.counters["hits"] = hits;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_CountWord)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_CountWordSelfSimilar(benchmark::State& state) {
  const std::string text(size_t(state.range(0)) << 20, 'a');
  const std::string word = std::string(999, 'a') + "b";
  for (auto _ : state) benchmark::DoNotOptimize(countWord(word, text));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_CountWordSelfSimilar)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
