// The card under the pointer and the hover lifts in the running program: the
// scene's pickers over the table model, and the lifts of the card selection
// started on the table's cards.
#include <algorithm>
#include <string>
#include <vector>

#include "app/dialogids.h"
#include "app/glapp.h"
#include "app/scenelink.h"
#include "app/shellruntime.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/heldcards.h"
#include "core/melds.h"
#include "core/piles.h"
#include "core/sound.h"
#include "framework/graphicsglue.h"
#include "games/gofish/gofish.h"
#include "table/animation.h"
#include "table/chipview.h"
#include "table/tablehooks.h"

TPickResult TShellRuntime::pickcards(int x, int y) {
  if (!app_) return {};
  const TGameView g = view();
  const TQuestionBlock& q = cg.gs.q;
  TPickRequest rq;
  rq.x = x;
  rq.y = y;
  rq.width = app_->drawWidth;
  rq.height = app_->drawHeight;
  // Only the local human on turn, asked for a card or an answer, picks.
  rq.allowed = g.akspieler == 1 && ::aStatus == asWaitCard && (q.takeAllowed || q.playAllowed || q.answerAllowed);
  rq.oldMaid = g.gameKind == gkOldMaid;
  const TSceneEnv& env = currentSceneEnv(*app_, g);
  rq.choice = pickChoiceFor(env, false);
  rq.keepHoverWithoutHit = glapp && ipanelDlg != 0 && glapp->heldDialog == ipanelDlg;
  // The window picks on the CPU as well: Mesa's selection mode keeps a few
  // kilobytes of every pick's primitives, so a long evening grew by hundreds
  // of megabytes. Both pickers find the same cards (the render tests compare them).
  ::pickcards(cpuPicker_, env, rq, pickState);
  if (rq.allowed) {
    if (pickState.hits > 0 && glapp) glapp->heldDialog = 0;
    // The chip stacks learn what the pointer is over (nothing without a hit).
    chipAnimation().setHover(pickState.chipHover, false);
  }
  return {pickState.hover, pickState.centrePile, pickState.centreSlot};
}

void TShellRuntime::selectionInput(TSelInput& in) {
  const TQuestionBlock& q = cg.gs.q;
  in.takeAllowed = q.takeAllowed != 0;
  in.handCount = pileAt(1).count;
  in.playable = [this](int slot) { return isplayable(slot); };
  in.stockCount = pileAt(11).count;
  in.tableCount = pileAt(12).count;
}

namespace {

// The cards the player holds up become the game's selection, which its
// answers (passing, laying out) read.
void refreshSelection(const TQuestionBlock& q) {
  const int kind = cg.gameKind();
  if (cg.gs.akspieler != 1 || (q.takeFrom != 12 && !(kind == gkHearts && q.multiSelect))) return;
  const TGameModule* m = gameModule(kind);
  if (kind == gkHearts) {
    cg.gs.q.bl.selhand = heldUpCards(1);
    if (m && m->questions.heartsCheckPassSelection) m->questions.heartsCheckPassSelection();
  } else if (kind == gkRomme) {
    cg.gs.q.bl.selhand = heldUpCards(1);
    if (m && m->questions.updateSelection) m->questions.updateSelection();
  } else if (kind == gkCanasta && !cg.gs.canastaPresetSelection) {
    cg.gs.q.bl.selhand = heldUpCards(1);
  }
}

}  // namespace

void TShellRuntime::checkupdownmoves(bool) {
  if (!glapp) return;
  const TQuestionBlock& q = cg.gs.q;
  if (::aStatus == asWaitCard) refreshSelection(q);
  // Go Fish: the card held up to ask with drops once the ask has gone out.
  // No card moves between the ask and "Geh angeln!", so the table never
  // stops waiting in between, and the card would stay up while the player
  // draws and into the next ask, where it blocks choosing another rank.
  if (cg.gameKind() == gkGoFish) {
    const bool asking = cg.gs.akspieler == 1 && q.question == kGoFishAsk;
    if (asking && q.multiSelect) gofishAskHeld_ = true;
    if (!asking && gofishAskHeld_) {
      gofishAskHeld_ = false;
      TSpieler& hand = pileAt(1);
      for (int s = 1; s <= hand.count && s <= kPileCapacity; ++s) {
        const TCardAnim& a = pileCardAt(hand, s).anim;
        if (a.moving && a.flightMode == 1 && a.animKind != 1) ::startflip(1, 1, s);
      }
    }
  } else {
    gofishAskHeld_ = false;
  }
  TLiftInput in;
  in.waitingForCard = ::aStatus == asWaitCard;
  in.multiSelect = q.multiSelect != 0;
  in.oldMaid = cg.gameKind() == gkOldMaid;
  in.pickSeat = cg.pickSeat();
  in.takeFrom = q.takeFrom;
  in.takeFrom2 = q.takeFrom2;
  in.operatingAid = envparam.operatingAid;
  in.count = [](int pile) { return pile >= 1 && pile <= kPileCount ? static_cast<int>(pileAt(pile).count) : 0; };
  in.moving = [](int pile, int slot) {
    if (pile < 1 || pile > kPileCount) return false;
    TSpieler& p = pileAt(pile);
    return slot >= 1 && slot <= p.count && pileCardAt(p, slot).anim.moving != 0;
  };
  in.playable = [this](int slot) { return isplayable(slot); };
  in.mayDrawFrom = [](int pile) {
    const TGameModule* m = gameModule(cg.gameKind());
    return m && m->refusedCardText && pile >= 1 && pile <= kPileCount && pileAt(pile).count > 0 &&
           m->refusedCardText(pile, 1).empty();
  };
  in.hearts = cg.gameKind() == gkHearts;
  in.meldLayout = cg.gs.meldView != 0;
  in.meldOf = [](int slot) {
    TSpieler& p = pileAt(12);
    return slot >= 1 && slot <= p.count ? static_cast<int>(pileCardAt(p, slot).place.hi) : 0;
  };
  in.meldSlots = [](int meld) {
    std::vector<int> slots;
    if (meld < 1 || meld > kMeldCount) return slots;
    for (int place = 1; place <= std::min<int>(k12.slot(meld).count, 64); ++place)
      if (k12.entry(meld, place) > 0) slots.push_back(k12.entry(meld, place));
    return slots;
  };
  const int seat = in.pickSeat;
  in.hoverLifted = [seat] {
    std::vector<int> slots;
    TSpieler& p = pileAt(seat);
    for (int s = 1; s <= p.count; ++s) {
      const TCardAnim& a = pileCardAt(p, s).anim;
      if (a.moving && a.flightMode == 1) slots.push_back(s);
    }
    return slots;
  };
  TLiftPicks picks;
  picks.hover = glapp->pickHover;
  picks.centrePile = glapp->pickCentrePile;
  picks.centreSlot = glapp->pickCentreSlot;
  picks.prevCentrePile = pickState.prevCentrePile;
  picks.prevCentreSlot = pickState.prevCentreSlot;
  int& prevHover = tableLink().pickPrevHover();
  const std::vector<TLiftAction> lifts = hoverLifts(in, picks, prevHover);
  glapp->pickHover = picks.hover;
  // The hover is let go while the table is busy; the card that comes to lie
  // under a resting pointer is picked again once the table waits.
  if (!in.waitingForCard) glapp->selState.lastKey = {};
  for (const TLiftAction& a : lifts) {
    if (a.kind == TLiftAction::sound) {
      if (soundContainer) soundContainer->playeffect(a.effect, a.pile, a.slot);
    } else {
      ::startflip(a.kind == TLiftAction::raise ? 0 : 1, a.pile, a.slot);
      if (a.kind == TLiftAction::raise && a.pile == 1) startPlayReport("lift slot=" + std::to_string(a.slot));
    }
  }
}
