// Schwimmen's computer player. It plays with open cards: it reads every hand
// and the stock as they lie, weighs each exchange by the value it brings the
// seat against what the next seat and the others still to play could make of
// the cards it leaves on the table, and keeps a short history of its moves so
// that it does not exchange the same cards back and forth.
#include <algorithm>

#include "core/cards.h"
#include "core/central.h"
#include "core/piles.h"
#include "games/schwimmen/schwimmen.h"
#include "platform/rng.h"

namespace {

int players() { return std::clamp<int>(playerCount, 1, 6); }

constexpr int32_t kLongGameSteps = 1500;

THand handOf(int pile) {
  THand h{};
  const TSpieler& p = pileAt(pile);
  for (int i = 1; i <= p.count; ++i)
    if (pileCardAt(p, i).code.t != 0) handaddk(h, pileCardAt(p, i).code);
  return h;
}

int32_t value(const THand& h) { return schwimmenHandListValue(h); }

// The best value `seat` could reach by exchanging one of its cards for one of `table`.
int32_t bestExchange(int seat, const THand& table, int32_t start) {
  const THand own = handOf(seat);
  // The start value is a floor that the result never falls below. schwimmenEvaluateSwaps passes
  // the value of the cards left on the table for the next seat, and the running best for the
  // others, so one number gathers the best over several seats.
  int32_t best = start;
  for (int t = 1; t <= table.anz; ++t)
    for (int c = 1; c <= own.anz; ++c) {
      THand h = own;
      handAt(h, c) = handAt(table, t);
      best = std::max(best, value(h));
    }
  return best;
}

// An exchange under test, with the value it brings and what later seats could reach from the cards
// it leaves. In positive scoring adjusted() takes off a penalty only when another seat could do
// better: v 270 against a nextBest of 300 gives 115, against 285 it gives 255. The others count
// only if the next seat cannot beat v.
struct Candidate {
  TSchwimmenMove move{};
  int32_t v = 0, nextBest = 0, othersBest = 0;
  int32_t adjusted() const {
    if (!schwimmenRegion().positiveScoring) return v;
    int32_t a = v;
    if (v < nextBest) {
      if (nextBest >= 300) a -= 155;
      else if (nextBest >= 290) a -= 45;
      else if (nextBest >= 280) a -= 15;
    } else if (v < othersBest) {
      if (othersBest >= 305) a -= 25;
      else if (othersBest >= 300) a -= 5;
    }
    return a;
  }
};

// Skill 3 weighs the penalties, the other levels the bare value. At skill 1 or less, a first draw
// under 0.2 leaves the choice to a second draw, whatever the values are. The strict comparison
// keeps the earlier candidate on a tie.
bool betterMove(const Candidate& c, const Candidate& b) {
  const int skill = cg.gs.seatOptions[std::clamp<int>(cg.gs.akspieler, 1, 6)].skill;
  if (skill == 3) return c.adjusted() > b.adjusted();
  if (skill <= 1) {
    kt::RandomStream& rnd = kt::gameRandom();
    if (rnd.unit() < 0.2) return rnd.unit() > 0.5;
  }
  return c.v > b.v;
}

TSchwimmenSeatPlan& planOf(int seat) { return schwimmenRegion().seatPlans[std::clamp(seat, 0, 6)]; }

void answer(int code) { cg.applyDecision(dkAnswer, 0, code); }

}  // namespace

bool schwimmenStillToPlay(int seat) {
  const TSchwimmenRegion& r = schwimmenRegion();
  if (!r.knocked) return true;
  const int on = cg.gs.akspieler;
  return seat > on || seat < on - r.turnsSinceKnock;
}

bool schwimmenFindThirtyOne(TSchwimmenMove& move) {
  move = TSchwimmenMove{};
  const THand own = handOf(cg.gs.akspieler), table = handOf(kSchwimmenTable);
  if (schwimmenRegion().swapAllAllowed && table.anz == 3 && value(table) == 310) {
    move.moveKind = 2;
    move.ownSlot = 0;
    return true;
  }
  // The search does not stop at the first hit: a later pair overwrites an earlier one, so the
  // highest own slot wins, then the highest table slot.
  for (int p = 1; p <= own.anz; ++p)
    for (int q = 1; q <= table.anz; ++q) {
      THand h = own;
      handAt(h, p) = handAt(table, q);
      if (value(h) != 310) continue;
      move.moveKind = 1;
      move.ownSlot = p;
      move.tableSlot = q;
      move.ownCard = handAt(own, p);
      move.tableCard = handAt(table, q);
    }
  return move.moveKind != 0;
}

void schwimmenEvaluateSwaps(TSchwimmenMove& move) {
  const TSchwimmenRegion& r = schwimmenRegion();
  const int s = cg.gs.akspieler;
  const int next = schwimmenNextSeat(-1);
  const THand own = handOf(s), table = handOf(kSchwimmenTable);
  move = TSchwimmenMove{};
  Candidate best;
  best.v = value(own);
  // Here k is -1 to leave the cards alone, 0 to swap all three, or the own slot to give for table
  // slot j.
  auto consider = [&](int k, int j) {
    THand hand = own, left = table;
    if (k == 0) {
      hand = table;
      left = own;
    } else if (k >= 1) {
      handAt(hand, k) = handAt(table, j);
      handAt(left, j) = handAt(own, k);
    }
    Candidate c;
    c.v = value(hand);
    c.nextBest = value(left);
    if (next != s && schwimmenStillToPlay(next)) c.nextBest = bestExchange(next, left, c.nextBest);
    for (int o = 1; o <= players(); ++o)
      if (o != s && o != next && schwimmenStillToPlay(o)) c.othersBest = bestExchange(o, left, c.othersBest);
    const int kind = k == -1 ? 0 : k == 0 ? 2 : 1;
    // The key lets schwimmenComputerMove recognise a repeated exchange. A table card with t 3 for
    // an own card with t 5 and f 2 gives 10000 + 303 + 5002 = 15305, and 15338 after one pass, so
    // a changed pass count makes the same exchange count as new.
    int32_t key = kind * 10000 + handAt(table, j).t * 101 + 33 * r.passesInRow;
    if (k >= 1) key += handAt(own, k).t * 1000 + handAt(own, k).f;
    c.move = TSchwimmenMove{k, j, k >= 1 ? handAt(own, k) : TCard{}, handAt(table, j), kind, key, c.adjusted()};
    if (!betterMove(c, best)) return;
    move = c.move;
    if (r.positiveScoring && value(own) >= 290) move.moveKind = 0;  // a seat holding 29 keeps its hand
    best = c;
  };
  if (table.anz < 3 || own.anz < 3) return;
  if (r.swapAllAllowed) {
    consider(-1, 1);
    consider(0, 1);
  }
  for (int k = 1; k <= 3; ++k)
    for (int j = 1; j <= 3; ++j) consider(k, j);
}

void schwimmenComputerMove() {
  TGameState& g = cg.gs;
  const int s = g.akspieler;
  const TSchwimmenRegion& r = schwimmenRegion();
  switch (g.q.question) {
    case kSchwimmenDealerQuestion: {
      const TSpieler& stock = pileAt(kSchwimmenStock);
      THand top{};
      for (int i = stock.count; i >= 1 && i > stock.count - 3; --i) handaddk(top, pileCardAt(stock, i).code);
      answer(value(top) > value(handOf(s)) ? kSchwimmenNewCards : kSchwimmenKeep);
      return;
    }
    case kSchwimmenTakeQuestion: {
      // An exchange takes two questions: the turn question chose the own card and left the plan,
      // and here the planned table card is looked up by its code. Slot 1 is the fallback if it is
      // not found.
      const int slot = handfindk(handOf(kSchwimmenTable), planOf(s).move.tableCard);
      cg.applyDecision(dkTakeCard, 0, slot > 0 ? slot : 1);
      return;
    }
    case kSchwimmenTurnQuestion: break;
    default: return;
  }
  TSchwimmenSeatPlan& plan = planOf(s);
  TSchwimmenMove move;
  // Two seats can swap the same cards round and round in a cycle longer than
  // the move history: after so many steps without a knock, a seat knocks.
  if (!r.knocked && g.coreStepCount > kLongGameSteps && !schwimmenFindThirtyOne(move)) {
    answer(kSchwimmenKnock);
    return;
  }
  if (schwimmenFindThirtyOne(move)) {
    plan.move = move;
    if (move.moveKind == 2) answer(kSchwimmenSwapAll);
    else cg.applyDecision(dkPlayCard, 0, move.ownSlot);
    return;
  }
  schwimmenEvaluateSwaps(move);
  // Only the moves two and three turns back are compared, as slot 0 still holds the last one:
  // after A then B, a second A is dropped. The key is recorded below even when the move is
  // dropped.
  if (move.moveKey != 0 && (move.moveKey == plan.keyHistory[1] || move.moveKey == plan.keyHistory[2])) move.moveKind = 0;
  plan.keyHistory[2] = plan.keyHistory[1];
  plan.keyHistory[1] = plan.keyHistory[0];
  plan.keyHistory[0] = move.moveKey;
  plan.move = move;
  const int32_t now = value(handOf(s));
  if (move.moveKind == 2) {
    answer(kSchwimmenSwapAll);
  } else if (move.moveKind == 1) {
    const int32_t gain = move.moveValue - now;
    if (move.tableSlot == r.lastDiscardPos) {
      if (gain >= 30 && move.moveValue >= 250) schwimmenComment(1, s, move.moveValue);
    } else {
      THand one{};
      handsetk(move.tableCard, one);
      if (value(one) >= 100 && gain >= 30 && move.moveValue >= 260) schwimmenComment(1, s, move.moveValue - 30);
    }
    cg.applyDecision(dkPlayCard, 0, move.ownSlot);
  } else {
    // Without an exchange a hand of 29 or more knocks, unless somebody already has; then, or with
    // less, the seat passes.
    answer(!r.knocked && now >= 290 ? kSchwimmenKnock : kSchwimmenPass);
  }
}
