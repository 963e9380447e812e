/*
 * Turns the poker state into what the player sees and points at: seat labels, pot lines, raise
 * controls and card highlights. A refresh words each seat's last action and may also rewrite that
 * action in the state. The raise functions share the same bet fields, so buttons, steps and range
 * follow one set of limits. Mouse positions are converted to a grid and matched to seats;
 * pokerSeatUnderMouse stores the seat found, and pokerCardHighlight works from that stored seat,
 * so it is only as fresh as the last such lookup.
 */
#include "games/poker/pokerpanel.h"

#include <algorithm>
#include <cmath>

#include "core/central.h"
#include "core/chips.h"
#include "core/coreservices.h"
#include "core/infopanel.h"
#include "games/poker/poker.h"
#include "games/poker/pokereval.h"
#include "games/poker/preflop.h"
#include "table/sceneenv.h"

namespace {
TPokerState& P() { return pokerState(); }

// Uses the stake of the seat in akspieler, even when the label being written belongs to another
// seat.
std::string word(int code) {
  const TPokerState& p = P();
  const int s = std::clamp<int>(cg.gs.akspieler, 1, kPokerMaxSeats);
  return pokerActionWord(code, p.table.germanTerms != 0, p.table.betMade != 0, p.seat(s).setsum, p.bet.poteinsatz);
}

// 0 means no seat; the value stays until the next lookup with useLast false.
int g_lastSeatUnderMouse = 0;

// Without a fragment service the key itself becomes the text.
std::string frag(std::string_view key) {
  const auto& f = coreServices().shell.fragment;
  return f ? f(key) : std::string(key);
}
}  // namespace

// The shown hands stay open while the hand's result is on the table. With
// the developer's open cards every hand lies face up already: nothing is
// shown down then.
bool pokerShowsDown(int seat) {
  return seat != 1 && pokerInHand(seat) && cg.gs.stepState > 8 && (cg.gs.phase == 4 || cg.gs.phase == 5) &&
         !sceneEnv().devOpenCards;
}

// With fewer than two seats left in the hand there is nothing to compare, so an uncontested
// winner's cards stay closed.
bool pokerHandOpen(int seat) { return pokerShowsDown(seat) && pokerInHandCount() >= 2; }

std::string pokerPanelPotLine() { return "Pot: " + moneyText(P().bet.pot); }
std::string pokerPanelStakeLine() { return "Einsatz: " + moneyText(P().bet.poteinsatz); }

void pokerRefreshPanel() {
  TPokerState& p = P();
  panelShowCleared();
  if (infoPanel().pokerLabel) {
    infoPanel().pokerLabel(1, pokerPanelPotLine());
    infoPanel().pokerLabel(2, pokerPanelStakeLine());
  }
  const int inHand = pokerInHandCount();
  for (int s = 1; s <= pokerPlayers(); ++s) {
    TBettingSeat& r = p.seat(s);
    if (r.status != 1 && r.status != 2) continue;
    std::string t;
    // The last seat left in the hand has its action overwritten in the state, not just in the
    // label.
    if (inHand == 1 && r.status == 1) {
      r.lastAction = paWinsUncontested;
      t = "Gewinnt";
    } else {
      switch (r.lastAction) {
        // A blind gets no text in this pass. If it took the seat's last chips, the action becomes
        // all-in and the next refresh words it.
        case paBlind:
          if (chipTotal(s) == 0) r.lastAction = paAllIn;
          break;
        case paCalled: t = word(6); break;
        case paAllIn: t = word(9); break;
        case paChecked: t = word(7); break;
        case paRaised: t = word(5) + " "; break;
        case paBet: t = word(10) + " "; break;
        case paFolded:
          if (!r.bubbleText.str().empty() && r.bubbleText.str() != "leer") t = word(8);
          break;
        case paHandOver:
          // Only the own hand or one lying open is named, so the label gives no hidden cards away.
          if (s == 1 || pokerHandOpen(s)) {
            THand64 cards;
            pokerHandCards(s, cards);
            pokerEvalResult e;
            pokerEvaluate(cards, true, e);
            t = pokerHandName(e, p.table.germanTerms != 0, p.table.abbreviations);
          }
          // Replaces the hand's name: with a big blind of 10, a seat that has 8 chips left and did
          // not win is shown as out.
          if (chipTotal(s) < p.bet.bigBlind && !r.wins) t = frag("f_ausgeschieden");
          break;
        default: break;
      }
      if ((r.lastAction == paRaised || r.lastAction == paBet) && !t.empty() && r.setsum != 0)
        t += moneyText(r.lastAmount);
    }
    // Has to come before the new text is set, or the old label would be lost.
    r.previousLabel = r.label;
    r.label.set(t.substr(0, 150));
    // The label element doubles as the seat's speech bubble: one on show
    // keeps it until it expires.
    if (cg.gs.bubbleState[s] != kBubbleShown && infoPanel().seatLabel)
      infoPanel().seatLabel(s, r.label.str(), !r.label.str().empty());
  }
}

TPokerBetButtons pokerBetButtons() {
  TPokerBetButtons b;
  const TPokerState& p = P();
  b.visible = !p.table.splitLimitFlag;
  const int s = cg.gs.akspieler;
  // Without a valid seat to move, the plus and minus flags keep their defaults.
  if (s < 1 || s > pokerPlayers()) return b;
  const TBettingSeat& r = p.seat(s);
  const int32_t reach = chipTotal(s);
  const int32_t owe = p.bet.poteinsatz - r.setsum;
  // Short of the call no raise is offered: nothing to step.
  if (owe > 0 && reach <= owe) b.visible = false;
  if (r.mayRaise) {
    // The comparison is strict: owing 20 with a raise of 40 and 60 chips disables plus, while 61
    // chips allow it if maxRaise is not yet reached.
    b.plusEnabled = owe + p.bet.raiseAmount < reach && p.bet.raiseAmount < p.bet.maxRaise;
    b.minusEnabled = p.bet.rminimum < p.bet.raiseAmount;
  }
  return b;
}

int32_t pokerStepRaise(TPokerRaiseButton button) {
  TPokerState& p = P();
  const int s = cg.gs.akspieler;
  if (s < 1 || s > pokerPlayers()) return p.bet.raiseAmount;
  // At least 1, so the full steps still move the amount when the big blind is zero.
  const int32_t unit = std::max(1, p.bet.bigBlind);
  int32_t r = p.bet.raiseAmount;
  switch (button) {
    // A full step is two big blinds: with a blind of 4, a raise of 10 becomes 18 unless maxRaise
    // is lower.
    case prbPlus: r = std::min(r + 2 * unit, p.bet.maxRaise); break;
    case prbMinus: r = std::min(r - 2 * unit, p.bet.maxRaise); break;
    case prbHalfUp: r += unit / 2; break;
    case prbHalfDown: r -= unit / 2; break;
  }
  // The order matters: the minimum is applied first and the seat's chips last, so the chips win.
  // With rminimum 20, 50 chips and 35 to call, the result is 15.
  r = std::max(r, p.bet.rminimum);
  r = std::min(r, chipTotal(s) - (p.bet.poteinsatz - p.seat(s).setsum));
  p.bet.raiseAmount = r;
  return r;
}

TPokerRaiseRange pokerRaiseRange() {
  const TPokerState& p = P();
  TPokerRaiseRange r;
  r.least = p.bet.rminimum;
  r.unit = std::max(1, p.bet.bigBlind);
  const int s = cg.gs.akspieler;
  // Without a valid seat, most keeps its default.
  if (s >= 1 && s <= pokerPlayers())
    r.most = std::min(p.bet.maxRaise, chipTotal(s) - (p.bet.poteinsatz - p.seat(s).setsum));
  return r;
}

int32_t pokerOfferedRaise() { return P().bet.raiseAmount; }

std::string pokerRaiseCaption() { return "!" + word(0) + " " + moneyText(P().bet.raiseAmount); }

int pokerSeatAtGrid(int gx, int gy, int players) {
  static const int pts[7][6][2] = {
      {}, {},
      {{34, 5}},
      {{14, 8}, {53, 9}},
      {{11, 10}, {34, 5}, {56, 10}},
      {{9, 10}, {26, 5}, {42, 5}, {58, 11}},
      {{9, 10}, {21, 6}, {34, 4}, {46, 6}, {58, 11}},
  };
  // Only rows 2 to 6 of the table hold positions, so the count is forced into that range before
  // indexing.
  players = std::clamp(players, 2, 6);
  int found = 0;
  for (int seat = 1; seat <= players; ++seat) {
    // During phase 4, seats that are out of the hand cannot be hit.
    if (cg.gs.phase == 4 && !pokerInHand(seat)) continue;
    const int x = seat == 1 ? 30 : pts[players][seat - 2][0];
    const int y = seat == 1 ? 32 : pts[players][seat - 2][1];
    // Compares squared distances: six cells away (36) hits, seven (49) misses. Where two circles
    // overlap, the higher seat number wins.
    if ((gx - x) * (gx - x) + (gy - y) * (gy - y) <= 40) found = seat;
  }
  return found;
}

int pokerSeatAtChips(int gx, int gy, int players) {
  static const int pts[7][5][2] = {
      {}, {},
      {{34, 9}},
      {{16, 13}, {51, 14}},
      {{14, 14}, {34, 9}, {52, 15}},
      {{12, 15}, {26, 10}, {41, 10}, {54, 16}},
      {{12, 15}, {23, 10}, {34, 9}, {44, 11}, {54, 16}},
  };
  players = std::clamp(players, 2, 6);
  int found = 0;
  // Starts at seat 2, so the own chips are never reported. The radius is a little wider than for
  // the seats: seven cells (49) hit, eight (64) miss.
  for (int seat = 2; seat <= players; ++seat) {
    const int x = pts[players][seat - 2][0], y = pts[players][seat - 2][1];
    if ((gx - x) * (gx - x) + (gy - y) * (gy - y) <= 60) found = seat;
  }
  return found;
}

void pokerGridOfMouse(double mx, double my, double left, double top, double width, double height, double aspect,
                      int& gx, int& gy) {
  // Stretches x about the middle of the width before scaling. At an aspect of 4:3 the factor is 1,
  // so mx 500 with left 0 and width 1000 gives column 32. Width and height must not be zero.
  gx = static_cast<int>(std::lround(((mx - width / 2) * (aspect * 3 / 4) + width / 2 - left) / width / 1.25 * 80));
  gy = static_cast<int>(std::lround((my - top) / height / 1.33 * 60));
}

TPokerViewHooks& pokerViewHooks() {
  static TPokerViewHooks hooks;
  return hooks;
}

float seatHighlightValue(int seat) {
  // Numbers outside 1 to 6 answer 1, which lets such piles pass the pile test in
  // pokerCardHighlight; seats without a hook answer 0.
  if (seat < 1 || seat > 6) return 1.0f;
  const auto& h = pokerViewHooks().highlight;
  return h ? h(seat) : 0.0f;
}

int pokerSeatUnderMouse(bool useLast, int gx, int gy) {
  if (!useLast) g_lastSeatUnderMouse = pokerSeatAtGrid(gx, gy, pokerPlayers());
  return g_lastSeatUnderMouse;
}

float pokerCardHighlight(int pile, int index) {
  const int s = g_lastSeatUnderMouse;
  if (s <= 0 || s > pokerPlayers() || seatHighlightValue(pile) <= 0) return 0;
  // A computer seat's best cards would give its hidden hand away.
  if (s != 1 && !pokerHandOpen(s)) return 0;
  if (pokerViewHooks().dialogOpen && pokerViewHooks().dialogOpen()) return 0;
  if (pokerInHandCount() < 2 || playState == 2) return 0;
  const TBettingSeat& r = P().seat(s);
  // bestCards holds the two hand cards at 0 and 1 and the board at 2 to 6, so board card 3 reads
  // entry 4.
  const bool best = (pile == s && index >= 1 && index <= 2 && r.bestCards[index - 1]) ||
                    (pile == kPokerBoard && index >= 1 && index <= 5 && r.bestCards[index + 1]);
  // The strength comes from the seat under the mouse, so its board cards glow as strongly as its
  // own.
  return best ? seatHighlightValue(s) : 0;
}
