// Speed of the poker computer player's decisions at a six-seat table: before
// the flop (the rules), after it with an empty learned table (the fallback)
// and with a full one (the nearest of 10,000 entries). Reports decisions per
// second; the slowest case bounds the time of one decision.
#include <benchmark/benchmark.h>

#include "core/cardhooks.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/chips.h"
#include "core/piles.h"
#include "games/poker/poker.h"
#include "games/poker/pokerai.h"
#include "games/poker/pokereval.h"
#include "games/poker/pokermodel.h"
#include "games/poker/preflop.h"
#include "platform/paths.h"
#include "platform/rng.h"
#include "testsupport/chiptable.h"

namespace {

// A six-seat hand is built directly in the game state at the wanted stage, and `pokerDecide` is
// then timed on it while the deciding seat goes round the table. The timed loop only asks for
// decisions and never carries them out, so it keeps working on the same position. The learned
// table belongs to the shared model, so each run sets its size before timing and empties it
// afterwards.
void deal(int boardCards) {
  clearChipTable(gkPoker);
  pokerCardOrder();
  // The benchmark library may call a benchmark function several times, so a successful load is
  // kept for the whole process; a failed one is tried again.
  static bool loaded = false;
  if (!loaded) loaded = loadPreflopTable(kt::dataDir());
  playerCount = 6;
  TPokerState& p = pokerState();
  p.table.walkDirection = 1;
  p.table.startingChips = 200;
  // Board cards map to stages as 0 to 1, 3 to 3, 4 to 5 and 5 to 7.
  p.table.handStage = boardCards == 0 ? 1 : boardCards == 3 ? 3 : boardCards == 4 ? 5 : 7;
  p.bet.bigBlind = 4;
  p.bet.rminimum = 4;
  p.bet.poteinsatz = 8;
  // The pot matches the seats' stakes set below: six times 4.
  p.bet.pot = 24;
  p.bet.maxRaise = kPokerNoLimitRaise;
  pokerNewDeck();
  TSpieler& stock = pileAt(kPokerStock);
  // Cards are taken from the end of the stock's list downwards. The index is shared by the hands
  // and the board, so no card is dealt twice: twelve go to the seats and up to five to the board.
  int next = stock.count;
  for (int s = 1; s <= 6; ++s) {
    TSpieler& hand = pileAt(s);
    hand.hand.anz = 0;
    handaddk(hand.hand, handAt(stock.hand, next--));
    handaddk(hand.hand, handAt(stock.hand, next--));
    handtopile(hand);
    p.seat(s).status = 1;
    p.seat(s).setsum = 4;
    p.seat(s).mayRaise = p.seat(s).mayCall = p.seat(s).mayAllIn = 1;
    moveChips(kChipBank, s, 200, cmLargest);
  }
  TSpieler& board = pileAt(kPokerBoard);
  board.hand.anz = 0;
  for (int i = 0; i < boardCards; ++i) handaddk(board.hand, handAt(stock.hand, next--));
  handtopile(board);
  // Seats 2 to 6 get skills 3, 1, 2, 3 and 1, so the rate is an average over mixed skills.
  for (int s = 2; s <= 6; ++s) cg.gs.seatOptions[s].skill = 1 + s % 3;
  cg.gs.phase = 4;
  cg.gs.stepMode = 2;
}

void run(benchmark::State& state, int boardCards, bool fullTable) {
  // Seeding comes before the deal so that random draws in it start from the same point in every
  // run.
  kt::seedRandom(7);
  deal(boardCards);
  TPokerModel& model = pokerModel();
  model.table.count = 0;
  if (fullTable) {
    // The entries come from a stream of their own, so filling the table does not shift the random
    // numbers the decisions draw.
    kt::RandomStream rng(3);
    for (int i = 0; i < kClusterCapacity - 1; ++i) {
      TClusterEntry& e = model.table.entries[i];
      e.situation.blendChance = uint8_t(rng.below(256));
      e.situation.winChanceInHand = uint8_t(rng.below(256));
      e.situation.winChanceSeated = uint8_t(rng.below(256));
      e.situation.potBB = int16_t(rng.below(60));
      e.situation.toCallBB = int16_t(rng.below(20));
      e.situation.stageCode = uint8_t(13 + rng.below(4));
      e.situation.comfort = uint8_t(rng.below(256));
      e.outcome = int16_t(rng.below(8) - 2);
    }
    // The count is what makes the entries part of the table, and it stays one below the capacity.
    model.table.count = kClusterCapacity - 1;
  }
  int seat = 2;
  for (auto _ : state) {
    // The seat on turn has to follow the seat that is asked.
    cg.gs.akspieler = seat;
    const TPokerDecision d = pokerDecide(seat);
    benchmark::DoNotOptimize(d.amount);
    // Seats run 2 to 6, then 1, so seat 1 is timed as well.
    seat = seat % 6 + 1;
  }
  model.table.count = 0;
  // The library divides this count by the measured time to give the rate.
  state.counters["decisions/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PokerDecisionPreflop(benchmark::State& state) { run(state, 0, false); }
void BM_PokerDecisionFlopFallback(benchmark::State& state) { run(state, 3, false); }
void BM_PokerDecisionTurnFallback(benchmark::State& state) { run(state, 4, false); }
void BM_PokerDecisionRiverFullTable(benchmark::State& state) { run(state, 5, true); }
void BM_PokerDecisionFlopFullTable(benchmark::State& state) { run(state, 3, true); }
BENCHMARK(BM_PokerDecisionPreflop);
BENCHMARK(BM_PokerDecisionFlopFallback);
BENCHMARK(BM_PokerDecisionTurnFallback);
BENCHMARK(BM_PokerDecisionFlopFullTable);
BENCHMARK(BM_PokerDecisionRiverFullTable);

}  // namespace

BENCHMARK_MAIN();
