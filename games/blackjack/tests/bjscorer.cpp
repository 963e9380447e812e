/*
 * Settles hands from their bare card codes and compares the outcome with what the running game
 * reports. While a game is played, an invariant copies the hands off the piles; when the game
 * ends, each betting seat's copy is scored against the dealer's and checked against its points and
 * the change in its chips. Chip totals carry over from one game's end to the next, so the watcher
 * has to see a match from its first deal.
 */
#include "games/blackjack/tests/bjscorer.h"

#include <algorithm>

#include "core/bettingseat.h"
#include "core/chips.h"
#include "core/headless.h"
#include "core/piles.h"
#include "games/blackjack/blackjack.h"

namespace bjtest {

// Blackjack counts an ace as 1 first and then lifts one ace by 10 if that fits: ace and six make
// 7, then 17. A second ace never can be lifted, as two elevens are 22.
int scoreValue(const std::vector<TCard>& cards, bool variant) {
  int aces = 0, sum = 0;
  for (const TCard& c : cards) {
    if (c.t == 8) ++aces;
    if (variant) {
      static const int v[9] = {0, 7, 8, 9, 2, 3, 4, 10, 11};
      sum += c.t <= 8 ? v[c.t] : 0;
    } else {
      static const int v[14] = {0, 7, 8, 9, 10, 10, 10, 10, 1, 2, 3, 4, 5, 6};
      sum += c.t <= 13 ? v[c.t] : 0;
    }
  }
  // Two aces add up to 22 here, which scoreSeat would take for a bust, hence the 21.
  if (variant) return cards.size() == 2 && aces == 2 ? 21 : sum;
  return aces > 0 && sum + 10 <= 21 ? sum + 10 : sum;
}

int32_t scoreSeat(const std::vector<TCard>& seat, int32_t stake, const std::vector<TCard>& dealer,
                  const ScorerRules& rules) {
  const int mine = scoreValue(seat, rules.variant);
  if (mine > 21) return -stake;  // bust loses before the dealer plays
  const bool natural = !rules.variant && seat.size() == 2 && mine == 21;
  const bool dealerNatural = !rules.variant && dealer.size() == 2 && scoreValue(dealer, false) == 21;
  const int theirs = scoreValue(dealer, rules.variant);
  // A natural ranks as 22: it beats a 21 of three cards and ties with another natural.
  const int g = mine + (natural ? 1 : 0);
  const int h = theirs > 21 ? 0 : theirs + (dealerNatural ? 1 : 0);
  if (h == 0 || g > h) {
    // Halving comes first, so an odd stake rounds down: 5 pays 2 * 3 = 6.
    if (natural) return stake / 2 * 3;
    const bool twoAces = rules.variant && seat.size() == 2 && seat[0].t == 8 && seat[1].t == 8;
    return twoAces && rules.twoAcesDouble ? 2 * stake : stake;
  }
  // In the variant a tie falls through to the loss below.
  if (g == h && !rules.variant) return 0;
  return -stake;
}

MatchWatcher::MatchWatcher() {
  TGameObserver o;
  o.dealStarted = [this](bool newMatch) {
    for (auto& c : cards_) c.clear();
    if (newMatch) money_.fill(bjState().startMoney);
  };
  o.gameOver = [this](const TGameResult& r, bool) { gameOver(r); };
  observer_ = cg.observe(std::move(o));
  blackjackRegisterInvariants();
  // Serves as a hook during play: the empty string reports no fault. It is registered after the
  // game's own invariants, since registering those again drops it.
  kt::registerGameInvariant(gkBlackjack, "scorer snapshot", [this] {
    snapshot();
    return std::string();
  });
}

MatchWatcher::~MatchWatcher() {
  cg.unobserve(observer_);
  blackjackRegisterInvariants();  // drops the snapshot, which points at this watcher
}

// The cards of every hand as they lie before they go back under the shoe.
void MatchWatcher::snapshot() {
  if (cg.gs.phase != kBjPhasePlay) return;
  for (int s = 1; s <= std::min<int>(playerCount, 6); ++s) {
    const TSpieler& p = pileAt(s);
    // A copy is replaced only by a hand at least as long, so cards leaving the pile can't shorten
    // it.
    if (p.count == 0 || int(cards_[s].size()) > p.count) continue;
    cards_[s].clear();
    for (int i = 1; i <= p.count; ++i) cards_[s].push_back(pileCardAt(p, i).code);
  }
}

void MatchWatcher::gameOver(const TGameResult& r) {
  ++games;
  const TBlackjackState& b = bjState();
  const int dealer = b.dealer;
  ScorerRules rules;
  rules.variant = b.siebzehnUndVier != 0;
  rules.twoAcesDouble = b.twoAcesDouble != 0;
  int64_t sum = 0;
  const std::string game = "game " + std::to_string(games) + ": ";
  for (int s = 1; s <= std::min<int>(playerCount, 6); ++s) {
    // Added before the dealer is skipped, because the sum reaches zero only with the dealer's
    // share.
    sum += r.points[s];
    if (s == dealer) continue;
    const TBettingSeat& seat = bettingSeat(cg.gs, s);
    if (seat.status == 0) {
      if (r.points[s] != 0) faults.push_back(game + "seat out of the match scored " + std::to_string(r.points[s]));
      continue;
    }
    const int32_t expected = scoreSeat(cards_[s], seat.setsum, cards_[dealer], rules);
    ++hands;
    ++played[size_t(s)];
    won[size_t(s)] += r.points[s];
    if (expected != r.points[s])
      faults.push_back(game + "seat " + std::to_string(s) + " scored " + std::to_string(r.points[s]) + ", the rules say " +
                       std::to_string(expected) + " (stake " + std::to_string(seat.setsum) + ")");
    if (chipTotal(s) - money_[size_t(s)] != r.points[s])
      faults.push_back(game + "seat " + std::to_string(s) + " money moved by " +
                       std::to_string(chipTotal(s) - money_[size_t(s)]) + ", scored " + std::to_string(r.points[s]));
  }
  // Refreshed after the comparisons, as the baseline for the next game.
  for (int s = 1; s <= 6; ++s) money_[size_t(s)] = chipTotal(s);
  if (sum != 0) faults.push_back(game + "results add up to " + std::to_string(sum));
  if (faults.size() > 20) faults.resize(20);
}

}  // namespace bjtest
