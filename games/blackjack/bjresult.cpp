// Results, the end of a match, the players who drop out, the highscore entry
// and the texts of a hand.
#include <algorithm>
#include <sstream>

#include "core/cardnames.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/chips.h"
#include "core/coreservices.h"
#include "core/highscores.h"
#include "core/piles.h"
#include "core/resulttexts.h"
#include "games/blackjack/blackjack.h"

namespace {

TBlackjackState& bj() { return bjState(); }
int players() { return std::clamp<int>(playerCount, 1, kBjMaxSeats); }

std::string frag(std::string_view key) {
  const auto& f = coreServices().shell.fragment;
  return f ? f(key) : std::string(key);
}

// Both copies of a seat's record.
template <typename F>
void forBothCopies(int seat, F change) {
  change(bj().seat(seat));
  change(bettingSeat(cg.gs, seat));
}

}  // namespace

void blackjackBuildResult() {
  TGameResult r;
  r.notCounted = 0;
  r.winner = 0;
  const int dealer = bjDealerSeat();
  int32_t dealerWon = 0;
  // Only seats that took part in this game count; the dealer takes the rest,
  // so the game adds up to zero.
  for (int s = 1; s <= players(); ++s) {
    if (s == dealer) continue;
    const TBettingSeat& seat = bj().seat(s);
    const int32_t won = seat.status != 0 ? seat.won : 0;
    r.points[s] = won;
    dealerWon -= won;
  }
  if (dealer >= 1 && dealer <= kBjMaxSeats) {
    r.points[dealer] = dealerWon;
    bj().seat(dealer).won = dealerWon;
    bettingSeat(cg.gs, dealer).won = dealerWon;
  }
  cg.gameOver(r, 0);
}

bool blackjackMatchOver() {
  for (int s = 1; s <= players(); ++s) forBothCopies(s, [&](TBettingSeat& r) { r.reach = chipTotal(s); });
  const auto& dev = coreServices().shell.devSwitchW;
  const bool humanBroke = chipTotal(1) < bj().minStake && !(dev && dev());
  const bool broke = blackjackBankBroke();
  // A broke bank has no chips left on its stacks.
  if (broke) emptyBankStacks();
  return cg.gs.gamesPlayed >= bj().roundsLimit || humanBroke || broke;
}

void blackjackRankEliminated(bool final) {
  const int dealer = bjDealerSeat();
  int below = 0;
  for (int s = 1; s <= players(); ++s)
    if (chipTotal(s) < bj().minStake && bettingSeat(cg.gs, s).status != 0) ++below;
  const int place = blackjackSeatedCount() + 1 - below;
  for (int s = 1; s <= players(); ++s) {
    if (s == dealer || chipTotal(s) >= bj().minStake) continue;
    const bool seated = bettingSeat(cg.gs, s).status != 0;
    if (seated) forBothCopies(s, [&](TBettingSeat& r) { r.finalPlace = place; });
    if (!final) {
      if (seated) forBothCopies(s, [&](TBettingSeat& r) { r.eliminatedAt = cg.gs.gamesPlayed; });
      forBothCopies(s, [](TBettingSeat& r) { r.status = 0; });
    }
  }
}

int blackjackActivePlayers() {
  int n = blackjackSeatedCount();
  for (int s = 2; s <= players(); ++s)
    if (blackjackSeated(s) && (chipTotal(s) < bj().minStake || s == bjDealerSeat())) --n;
  return n;
}

int blackjackLowestSkill() {
  int lowest = 3;
  for (int s = 2; s <= players(); ++s) lowest = std::min<int>(lowest, cg.gs.seatOptions[s].skill);
  return std::clamp(lowest, 1, 3);
}

void blackjackHighscoreEntry(std::string& out) {
  out.clear();
  const int32_t money = bettingSeat(cg.gs, 1).reach;
  const int32_t value = std::max(0, money * (isCentMode() ? 2 : 25));
  const int kind = bjVariant() ? gkSiebzehnUndVier : gkBlackjack;
  const int place = insertHighscore(kind, blackjackLowestSkill(), value, false, playerShortName(1).substr(0, 100));
  if (place < 1) return;
  out = frag("f_dialog_hs_habenplatz") + placeText(place) + frag("f_dialog_hs_platz");
  saveHighscores();
}

std::string blackjackHandText(int pile) {
  if (blackjackNatural(pile)) return frag("f_blackjack_blackjack");
  return std::to_string(blackjackHandValue(pile, -1)) + frag("f_dialog_punkte");
}

void blackjackSetupView() {
  cg.prepareTable();
  for (int pile = 1; pile <= kPileCount; ++pile) pileAt(-pile).homePlacement = pileAt(pile).homePlacement;
  // A hidden card is drawn anew whenever the view is set up, so a saved game
  // does not tell what lies face down. The player's own cards stay: "17 und 4"
  // deals them face down too, and the player has seen them and plays on them.
  TSpieler& shoe = pileAt(kBjShoePile);
  piletohand(shoe);
  for (int s = 2; s <= players(); ++s) {
    TSpieler& hand = pileAt(s);
    if (hand.count < 2 || blackjackCardFaceUp(s, 2) || shoe.hand.anz < 1) continue;
    const TCard hidden = pileCardAt(hand, 2).code;
    const TCard drawn = handtakerandom(shoe.hand);
    handaddk(shoe.hand, hidden);
    pileCardAt(hand, 2).code = TCard{drawn.t, drawn.f, 2};
    pileCardAt(pileAt(-s), 2).code = pileCardAt(hand, 2).code;
    piletohand(hand);
  }
  handtopile(shoe);
  shuffleshoe();
}

std::string blackjackDealSummary() {
  std::ostringstream line;
  line << "dealer " << bjDealerSeat() << " " << bj().dealerValue;
  for (int s = 1; s <= players(); ++s) {
    if (s == bjDealerSeat()) continue;
    const TBettingSeat& r = bj().seat(s);
    if (r.status == 0) {
      line << "; " << s << " out";
      continue;
    }
    line << "; " << s << " stake " << r.setsum << (r.allIn ? " doubled" : "") << " won " << r.won;
  }
  return line.str();
}
