#include "table/tablewiring.h"

#include <algorithm>
#include <functional>

#include "core/ai.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/heldcards.h"
#include "core/piles.h"
#include "table/animation.h"
#include "table/cardops.h"
#include "table/layout.h"
#include "table/movequeue.h"
#include "table/tablehooks.h"

namespace {

// Where a card record lies among the piles. The rules ask about the card where
// it is, not where its last flight started: a loaded game's cards never flew,
// and a sorted hand's cards changed places since.
bool locateCard(const TPileCard& card, int& pile, int& slot) {
  const std::less<const TPileCard*> before;
  for (int p = 1; p <= kPileCount; ++p) {
    const TSpieler& s = pileAt(p);
    const int n = std::min<int>(s.count, kPileCapacity);
    if (n < 1 || before(&card, s.k) || !before(&card, s.k + n)) continue;
    pile = p;
    slot = static_cast<int>(&card - s.k) + 1;
    return true;
  }
  return false;
}

}  // namespace

void wireTableToGameObject() {
  TTableLink& L = tableLink();
  L.playerCount = [] { return int(playerCount); };
  L.phase = [] { return int(cg.gs.phase); };
  L.stepState = [] { return int(cg.gs.stepState); };
  L.subPhase = [] { return int(cg.gs.subPhase); };
  L.akspieler = [] { return int(cg.gs.akspieler); };
  L.playAllowed = [] { return cg.gs.q.playAllowed != 0; };
  L.multiSelect = [] { return cg.gs.q.multiSelect != 0; };
  L.takeAllowed = [] { return cg.gs.q.takeAllowed != 0; };
  L.takeFrom = [] { return int(cg.gs.q.takeFrom); };
  L.takeFrom2 = [] { return int(cg.gs.q.takeFrom2); };
  L.tutorialRunning = [] { return cg.gs.tutorialRunning != 0; };
  L.meldMode = [] { return cg.gs.meldView != 0; };
  L.selhand = []() -> THand& { return cg.gs.q.bl.selhand; };
  L.setWait = [](int pile, int index, int moving) {
    cg.gs.awaitedPile = static_cast<int16_t>(pile);
    cg.gs.awaitedIndex = static_cast<int16_t>(index);
    cg.gs.cardsMoving = static_cast<uint8_t>(moving);
  };
  L.waitPile = [] { return int(cg.gs.awaitedPile); };
  L.waitIndex = [] { return int(cg.gs.awaitedIndex); };
  L.cardsMoving = [] { return int(cg.gs.cardsMoving); };
  L.setAStatus = [](uint8_t s) { aStatus = s; };
  L.cardDone = [](int fromPile, int /*toPile*/, int fromIndex, int /*toIndex*/, int /*kind*/) {
    cg.cardDone(fromPile, fromIndex);
  };
  // The computer player of the kind being played hears of every card that
  // changed piles.
  L.karteBewegt = [](int fromPile, int toPile, TCard card) {
    if (TAbstractCardAIImpl* ai = getCardAIByType(cg.gameKind())) ai->karte_bewegt(fromPile, toPile, card);
  };
  // The games' rule hooks through their modules.
  L.legalCard = [](uint8_t kind, const TPileCard& card) {
    TGameModule* m = gameModule(kind);
    if (!m || !m->legalCard) return true;
    int pile = card.anim.fromPile, slot = card.anim.fromIndex;
    locateCard(card, pile, slot);
    return m->legalCard(pile, slot);
  };
  L.mayPlayOn = [](uint8_t kind, TCard a, TCard b, bool) {
    TGameModule* m = gameModule(kind);
    return !m || !m->mayPlayOn || m->mayPlayOn(a, b);
  };
  L.isHandOpen = [](int pile, bool force) {
    TGameModule* m = gameModule(cg.gameKind());
    return m && m->handOpen && m->handOpen(pile, force);
  };

  TCoreServices& core = coreServices();
  core.table.layoutTable = [](int fresh) { layouttable(fresh != 0); };
  core.table.isHandOpen = [](int pile, bool force) { return tableLink().isHandOpen(pile, force); };
  core.table.placeTrickInPlay = [] { placeTrickInPlay(); };
  core.table.cardsInFlight = [] { return moveCount != 0; };
  core.table.putDownHeldCards = [](int seat) {
    if (seat < 1 || seat > kPileCount) return;
    const THand held = heldUpCards(seat);
    for (int i = 1; i <= held.anz; ++i) startflip(1, seat, handAt(held, i).nr);
  };
  core.table.placeSeatPile = [](int seat) {
    if (seat >= 1 && seat <= kPileCount) getseatpos(0, seat, pileAt(seat).homePlacement);
  };
  // The table reset drops every queued move with the motion of the cards.
  auto motion = core.piles.clearMotion;
  core.piles.clearMotion = [motion] {
    if (motion) motion();
    clearMoveQueue();
  };
}
