// Cost of one animtick over a full table of 110 cards: four hands of 15, a
// deck of 40 and 10 cards on the table pile. It must stay far below a frame.
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/cardhooks.h"
#include "core/piles.h"
#include "platform/clock.h"
#include "table/animation.h"
#include "table/layout.h"
#include "table/movequeue.h"
#include "table/tablehooks.h"

namespace {

kt::VirtualClock benchClock;

void setUpTable(bool flying) {
  resetTableLink();
  kt::setClock(&benchClock);
  setCurrentGameKind(gkHearts);
  tableDefaults().playerCount = 4;
  moveCount = 0;
  landedMoves.count = 0;
  for (int p = 1; p <= kPileCount; ++p) {
    std::memset(static_cast<void*>(&pileAt(p)), 0, sizeof(TSpieler));
    std::memset(static_cast<void*>(&pileAt(-p)), 0, sizeof(TSpieler));
    pileAt(p).role = p;
  }
  auto fill = [](int pile, int n) {
    TSpieler& s = pileAt(pile);
    s.count = n;
    for (int i = 1; i <= n; ++i) pileCardAt(s, i).code = TCard{uint8_t(1 + i % 8), uint8_t(1 + i % 4), 0};
  };
  for (int seat = 1; seat <= 4; ++seat) fill(seat, 15);
  fill(11, 40);
  fill(12, 10);
  layouttable(false);
  if (!flying) return;
  // Every card of the hands flies to the table pile along a styled path, and
  // the deck is shuffled in place; the speed is so low that none lands.
  tableDefaults().cardSpeed = 0.0001f;
  int slot = 11;
  for (int seat = 1; seat <= 4; ++seat)
    for (int i = 1; i <= 15; ++i) movecard(seat, i, 12, slot++, true, 2, mkDeal, 0, 0, 0);
  for (int i = 1; i <= 40; ++i) movecard(11, i, 11, i, false, 5, mkShift, 0, 0, 0);
  for (int i = 1; i <= 10; ++i) movecard(12, i, 7, i, true, 2, mkCollect, 0, 0, 0);
}

void BM_AnimtickResting(benchmark::State& state) {
  setUpTable(false);
  for (auto _ : state) {
    benchClock.advance(16);
    animtick();
  }
}
BENCHMARK(BM_AnimtickResting);

void BM_AnimtickAllFlying(benchmark::State& state) {
  setUpTable(true);
  for (auto _ : state) {
    benchClock.advance(16);
    animtick();
  }
  state.counters["queued"] = moveCount;
}
BENCHMARK(BM_AnimtickAllFlying);

}  // namespace
