/*
 * Moves the human's stake up and down, tells the panel which controls to offer, and packs the
 * chosen stake into the answer's amount and back. Legal limits come from blackjackClampBet, and
 * the result is kept in the shared Blackjack record.
 */
#include "games/blackjack/bjstake.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/central.h"
#include "core/chips.h"
#include "core/questions.h"
#include "games/blackjack/blackjack.h"

namespace {
constexpr int kZeroStakeAmount = -1;
}  // namespace

int32_t blackjackStepStake(TBjStakeButton button) {
  static const int32_t steps[2][4] = {{2, -2, 20, -20}, {1, -1, 5, -5}};
  TBlackjackState& b = bjState();
  if (button < bsbSmallUp || button > bsbDown) return b.stake;
  // The sum is formed in 64 bits so that a step from a very large stake cannot overflow. The
  // columns follow the order of TBjStakeButton.
  const int64_t wanted = int64_t(b.stake) + steps[bjVariant() ? 1 : 0][button];
  const int32_t stake = blackjackClampBet(static_cast<int32_t>(
      std::clamp<int64_t>(wanted, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
  if (stake >= 0) {
    b.stake = stake;
    b.defaultStake = stake;
  }
  return b.stake;
}

std::string blackjackStakeCaption() {
  return "!" + questionText("f_dialog_bet") + moneyText(bjState().stake) + questionText("f_dialog_setzen");
}

TBjStakeButtons blackjackStakeButtons() {
  const TGameState& g = cg.gs;
  const TBlackjackState& b = bjState();
  TBjStakeButtons r;
  r.visible = g.q.answerAllowed && g.akspieler == 1 && g.q.question == kBjQuestionStake && g.phase == kBjPhaseStakes;
  if (!r.visible) return r;
  const int32_t most = std::min(b.maxStake, chipTotal(1));
  // Room for a single unit is enough, because the clamp shortens the step: from 28 with a limit of
  // 30, "+" gives 30.
  r.upEnabled = b.stake < most;
  r.downEnabled = b.minStake < b.stake;
  return r;
}

int blackjackStakeAmount(int32_t stake) {
  // Within the decision's range; no seat holds that much before the bank breaks.
  return stake > 0 ? int(std::min<int32_t>(stake, std::numeric_limits<int16_t>::max())) : kZeroStakeAmount;
}

int32_t blackjackStakeOfAmount(int amount, int32_t proposed) {
  // Reverses blackjackStakeAmount: 40 returns as 40, and -1 as a stake of 0.
  if (amount == 0) return proposed;
  return amount > 0 ? amount : 0;
}
