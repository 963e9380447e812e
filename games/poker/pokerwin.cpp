/*
 * Works out how likely a seat is to win a showdown, in two independent ways: by playing out random
 * deals, and through the analytic engine of pokerwkt. Both ways take the pre-flop table while the
 * board has fewer than three cards. The seat functions at the end read the hole cards and the
 * board from the piles and pass them to the analytic way; getwkt3 can also weight the opponents'
 * cards and let the application draw frames while it works. Those frames come through one shared
 * set of callbacks, which has to be filled in before a long estimate if the table is to keep
 * moving.
 */
#include "games/poker/pokerwin.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/cards.h"
#include "core/central.h"
#include "core/percenttext.h"
#include "core/piles.h"
#include "games/poker/poker.h"
#include "games/poker/pokereval.h"
#include "games/poker/pokerseven.h"
#include "games/poker/pokerwkt.h"
#include "games/poker/preflop.h"
#include "platform/clock.h"
#include "platform/rng.h"

namespace {

bool pokerCard(const TCard& c) { return c.f >= 1 && c.f <= 4 && pokerRank(c.t) >= 1; }


// Both chances from one set of deals: each deal completes the board and gives
// `seatedOpp` opponents two cards; the first `handOpp` of them are the
// players in the hand.
void playOut(const TCard hole[2], const THand64& board, int handOpp, int seatedOpp, float& inHand, float& seated) {
  const TPokerSevenTables& t = pokerSevenTables();
  // Cards are held as bits, 16 to a suit with ranks 0..12 in the low 13, so a set of cards is one
  // number and membership one shift.
  uint64_t known = 0;
  known |= pokerCardBit(hole[0]) | pokerCardBit(hole[1]);
  uint64_t boardBits = 0;
  for (int i = 1; i <= board.anz; ++i)
    if (pokerCard(handAt(board, i))) boardBits |= pokerCardBit(handAt(board, i));
  known |= boardBits;
  int unseen[52];
  int u = 0;
  for (int suit = 0; suit < 4; ++suit)
    for (int r = 0; r < 13; ++r) {
      const int bit = 16 * suit + r;
      if (!(known >> bit & 1)) unseen[u++] = bit;
    }
  const int boardCount = __builtin_popcountll(boardBits);
  // Counted from the recognised cards and not from board.anz, so an entry that is no poker card is
  // dealt anew.
  const int toCome = std::max(0, 5 - boardCount);
  seatedOpp = std::clamp(seatedOpp, 0, 6);
  handOpp = std::clamp(handOpp, 0, seatedOpp);
  // On the flop against three opponents a deal needs 2 + 6 = 8 cards.
  const int need = toCome + 2 * seatedOpp;
  if (need > u) {
    inHand = seated = 0;
    return;
  }
  // The stream depends only on the cards, so the same position always gets the same estimate.
  kt::RandomStream rng(known * 0x9E3779B97F4A7C15ull + uint64_t(handOpp) * 131 + uint64_t(seatedOpp));
  double sumHand = 0, sumSeated = 0;
  // The array is not put back between deals. It always holds the same cards in some order, and a
  // partial shuffle from any order is equally random.
  for (int deal = 0; deal < kWinChanceDeals; ++deal) {
    // A partial shuffle draws the cards the deal needs.
    for (int i = 0; i < need; ++i) std::swap(unseen[i], unseen[i + rng.below(u - i)]);
    uint64_t full = boardBits;
    // The first toCome cards complete the board; the pairs behind them belong to the opponents.
    // With two to come, opponent 1 holds the cards at 4 and 5.
    for (int i = 0; i < toCome; ++i) full |= uint64_t{1} << unseen[i];
    const uint32_t own = pokerSevenCardValue(t, full | pokerCardBit(hole[0]) | pokerCardBit(hole[1]));
    int tiesHand = 0, tiesAll = 0;
    bool lostHand = false, lostAll = false;
    for (int o = 0; o < seatedOpp; ++o) {
      const uint64_t opp = full | uint64_t{1} << unseen[toCome + 2 * o] | uint64_t{1} << unseen[toCome + 2 * o + 1];
      const uint32_t v = pokerSevenCardValue(t, opp);
      // Losing to an opponent beyond handOpp spoils only the seated result, so one deal serves
      // both counts.
      if (v > own) {
        lostAll = true;
        if (o < handOpp) lostHand = true;
      } else if (v == own) {
        ++tiesAll;
        if (o < handOpp) ++tiesHand;
      }
    }
    // A tie is worth its share of the pot: level with two opponents and beaten by none, the deal
    // adds 1/3.
    if (!lostHand) sumHand += 1.0 / (1 + tiesHand);
    if (!lostAll) sumSeated += 1.0 / (1 + tiesAll);
  }
  inHand = static_cast<float>(sumHand / kWinChanceDeals);
  seated = static_cast<float>(sumSeated / kWinChanceDeals);
}

// Each pile's hand is refreshed before it is read, and a hole card that is not there becomes an
// empty TCard.
void seatCards(int seat, TCard hole[2], THand64& board) {
  TSpieler& hand = pileAt(seat);
  piletohand(hand);
  hole[0] = hand.hand.anz >= 1 ? handAt(hand.hand, 1) : TCard{};
  hole[1] = hand.hand.anz >= 2 ? handAt(hand.hand, 2) : TCard{};
  TSpieler& b = pileAt(12);
  piletohand(b);
  handto64(b.hand, board);
}

// Clears the result and holds the player counts to a table's; before the flop
// (or for cards that are no poker cards) the answer is final here.
bool answeredBeforeTheFlop(const TCard hole[2], const THand64& board, int& playersInHand, int& playersSeated,
                           TWinChances& out) {
  // Clearing first means that cards which cannot be judged leave a chance of 0 in the result.
  out = TWinChances{};
  if (!pokerCard(hole[0]) || !pokerCard(hole[1])) return true;
  // The counts are references, so the caller goes on with the clamped values when the answer is
  // false.
  playersInHand = std::clamp(playersInHand, 2, 7);
  playersSeated = std::clamp(playersSeated, 2, 7);
  if (board.anz >= 3) return false;
  out.inHand = preflopChance(hole[0], hole[1], playersInHand);
  out.seated = preflopChance(hole[0], hole[1], playersSeated);
  return true;
}

}  // namespace

// One run covers both counts as long as the players in the hand are no more than the seated ones:
// for 3 and 5 it deals four opponents and judges the first two apart. In the opposite case that
// run serves only the hand, and a second one is made for the smaller seated count.
void pokerWinChances(const TCard hole[2], const THand64& board, int playersInHand, int playersSeated, TWinChances& out) {
  if (answeredBeforeTheFlop(hole, board, playersInHand, playersSeated, out)) return;
  const int most = std::max(playersInHand, playersSeated);
  float a = 0, b = 0;
  playOut(hole, board, playersInHand - 1, most - 1, a, b);
  out.inHand = a;
  out.seated = playersSeated >= playersInHand ? b : a;
  if (playersSeated < playersInHand) {
    float c = 0, d = 0;
    playOut(hole, board, playersSeated - 1, playersSeated - 1, c, d);
    out.seated = c;
  }
}

float pokerWinChance(const TCard hole[2], const THand64& board, int players) {
  TWinChances r;
  pokerWinChances(hole, board, players, players, r);
  return r.inHand;
}

namespace {

std::string percentOf(float chance) { return percentText(std::lround(double(chance) * 10000), 10000, 3); }

// Per category the chance to end in it and to end in it and win, each
// weighted by the chance that no higher category was reached; "-" where
// nothing is left.
void traceCategories(const TCategoryResult per[11], float result, std::string& out) {
  // w is the chance that no higher category was reached. If category 10 has 0.1 and category 9 has
  // 0.2, the second line shows 0.9 x 0.2 = 0.18.
  float w = 1, sum = 0;
  for (int c = 10; c >= 1; --c) {
    const float reached = per[c].pCat * w, won = per[c].pWin[0] * w;
    out += "\n\r";
    out += reached > 0 ? percentOf(reached) : "-";
    out += ", win: ";
    out += won > 0 ? percentOf(won) : "-";
    sum += reached;
    w *= 1 - per[c].pCat;
  }
  out += "\n\rSUMME: " + percentOf(sum) + ", WINWK: " + percentOf(result);
}

}  // namespace

std::string winChanceDebugText;

// The trace stays untouched when the cards cannot be judged or the pre-flop table answers.
float pokerAnalyticWinChance(const TCard hole[2], const THand64& board, int players, std::string* trace) {
  if (!pokerCard(hole[0]) || !pokerCard(hole[1])) return 0;
  players = std::clamp(players, 2, 7);
  if (board.anz < 3) return preflopChance(hole[0], hole[1], players);
  TAnalyticOptions o;
  o.players[0] = o.players[1] = players;
  float r[2];
  TCategoryResult per[11];
  pokerAnalyticChances(hole, board, o, r, per);
  // Works for a repeated position too, since the engine keeps the category results along with its
  // answers.
  if (trace) traceCategories(per, r[0], *trace);
  return r[0];
}

TWinChanceFrames& winChanceFrames() {
  static TWinChanceFrames frames;
  return frames;
}

namespace {

double frameClock() {
  TWinChanceFrames& f = winChanceFrames();
  if (f.nowMs) return f.nowMs();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs frames between the categories so that no gap exceeds about half a frame
// plus one category's work.
class FrameKeeper {
 public:
  // The budget is half a frame in whole milliseconds: 8 at 60 frames per second, 10 at 50.
  FrameKeeper() : mark_(frameClock()) {
    const TWinChanceFrames& f = winChanceFrames();
    double fps = f.frameRate ? f.frameRate() : 0;
    // Written as a negation so that a NaN rate also falls back to 60.
    if (!(fps > 0)) fps = 60;
    budget_ = std::round(1000 / fps * 0.5);
  }
  void afterCategory() {
    TWinChanceFrames& f = winChanceFrames();
    if (!f.runFrame) return;
    for (int k = 0; k < 3; ++k) {
      const double start = frameClock();
      if (start - mark_ <= budget_) break;
      f.runFrame();
      // The mark moves on by one budget plus the time the frame took, not to the present, so a
      // delay is made up by further frames. With a budget of 8, a 20 ms wait and frames of 2 ms,
      // the backlog goes from 20 to 12 to 4 and two frames run.
      mark_ += budget_ + (frameClock() - start);
      f.framesDrawn = true;
    }
  }

 private:
  double mark_;
  double budget_ = 8;
};

}  // namespace

void pokerAnalyticWinChances(const TCard hole[2], const THand64& board, int playersInHand, int playersSeated,
                             int weightRow, TWinChances& out, bool keepFrames) {
  if (answeredBeforeTheFlop(hole, board, playersInHand, playersSeated, out)) return;
  TAnalyticOptions o;
  o.players[0] = playersInHand;
  o.players[1] = playersSeated;
  // Two counts also switch the engine to the mode in which weightRow has an effect.
  o.counts = 2;
  o.weightRow = weightRow;
  FrameKeeper keeper;
  // The callback refers to the local keeper, which lives until the estimate is done. An answer the
  // engine has kept from before returns without any category work, so no frame runs then.
  if (keepFrames) o.afterCategory = [&keeper] { keeper.afterCategory(); };
  float r[2];
  pokerAnalyticChances(hole, board, o, r);
  out.inHand = r[0];
  out.seated = r[1];
}

float getwkt2(int seat, int players, bool debug) {
  TCard hole[2];
  THand64 board;
  seatCards(seat, hole, board);
  return pokerAnalyticWinChance(hole, board, players, debug ? &winChanceDebugText : nullptr);
}

void getwkt3(int seat, int playersInHand, int playersSeated, TWinChances& out) {
  TCard hole[2];
  THand64 board;
  seatCards(seat, hole, board);
  // Pro seats weight the opponents' hole cards by what is held to this stage.
  const int state = cg.gs.stepState;
  // The range test must stay in front of the access to seatOptions.
  const bool pro = seat >= 0 && seat <= 6 && cg.gs.seatOptions[seat].skill >= 3;
  // Stages 2 and 3 give row 1, 4 and 5 row 2, 6 and 7 row 3; row 0 leaves the cards unweighted.
  const int row = pro && state >= 2 && state <= 7 ? state / 2 : 0;
  pokerAnalyticWinChances(hole, board, playersInHand, playersSeated, row, out, true);
}

std::string compareWinChances() {
  const int seat = cg.gs.akspieler;
  // The counts shown are the opponents; the estimates count the seat as well.
  const int inHand = std::max(1, pokerInHandCount() - 1), seated = std::max(1, pokerSeatedCount() - 1);
  const auto percent = [](float chance) { return percentText(std::lround(double(chance) * 10000), 10000, 2); };
  const auto line = [](const std::string& text) { return "\n\r" + text; };
  uint32_t start = kt::getTickCount();
  const float a = getwkt2(seat, inHand + 1), b = getwkt2(seat, seated + 1);
  std::string text = line("GETWKT2.1: " + std::to_string(inHand) + ": " + percent(a)) +
                     line("GETWKT2.2: " + std::to_string(seated) + ": " + percent(b)) +
                     line(std::to_string(kt::getTickCount() - start) + " ms");
  // This time includes the frames drawn during getwkt3, and for a pro seat its chances may differ
  // from those above because of the weighting.
  start = kt::getTickCount();
  TWinChances r;
  getwkt3(seat, inHand + 1, seated + 1, r);
  return text + line("GETWKT3.1: " + std::to_string(inHand) + ": " + percent(r.inHand)) +
         line("GETWKT3.2: " + std::to_string(seated) + ": " + percent(r.seated)) +
         line(std::to_string(kt::getTickCount() - start) + " ms");
}
