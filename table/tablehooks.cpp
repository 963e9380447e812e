#include "table/tablehooks.h"

#include <cstdio>

#include "core/cardhooks.h"
#include "core/melds.h"
#include "core/sound.h"
#include "table/movequeue.h"

namespace {

TTableDefaults g_defaults;
TTableLink g_link;

TTableDefaults& d() { return g_defaults; }

// The game object's card-done handler as the stand-in runs it: the awaited
// card has landed, so the emptied slots of its pile close up and the wait ends.
void defaultCardDone(int fromPile, int /*toPile*/, int fromIndex, int /*toIndex*/, int /*kind*/) {
  // Both pile and slot must match the awaited ones; the landing of another card leaves the wait
  // and the pile as they are.
  if (fromPile != d().waitPile || fromIndex != d().waitIndex) return;
  const int p = d().waitPile;
  // Pile numbers run from -kPileCount to kPileCount without 0. Outside that range nothing is
  // closed up, but the wait below is still cleared.
  if (p != 0 && p >= -kPileCount && p <= kPileCount) {
    TSpieler& pile = pileAt(p);
    // Closes gaps in place and keeps the order. w never runs ahead of i, so no unread card is
    // overwritten: slots 7, 0, 9 become 7, 9 and count drops from 3 to 2. Slots past the new count
    // keep their old contents.
    int w = 0;
    for (int i = 1; i <= pile.count && i <= kPileCapacity; ++i) {
      if (pileCardAt(pile, i).code.t == 0) continue;
      ++w;
      if (w != i) pileCardAt(pile, w) = pileCardAt(pile, i);
    }
    pile.count = w;
  }
  d().waitPile = 0;
  d().waitIndex = 0;
  d().cardsMoving = 0;
}

// Five hooks stay empty here: legalCard, mayPlayOn, anyCardSelectable, schnapsenPointsText and
// jassPilePointsText. Calling an empty std::function throws, so test these before use.
TTableLink makeDefaults() {
  TTableLink l;
  l.playerCount = [] { return d().playerCount; };
  l.phase = [] { return int(d().phase); };
  l.stepState = [] { return d().stepState; };
  l.subPhase = [] { return int(d().subPhase); };
  l.akspieler = [] { return d().akspieler; };
  l.playAllowed = [] { return d().playAllowed; };
  l.multiSelect = [] { return d().multiSelect; };
  l.takeAllowed = [] { return d().takeAllowed; };
  l.takeFrom = [] { return d().takeFrom; };
  l.takeFrom2 = [] { return d().takeFrom2; };
  l.tutorialRunning = [] { return d().tutorialRunning; };
  l.meldMode = [] { return d().meldMode; };
  l.ginFlag = [] { return d().ginFlag; };
  // The return type is spelled out because a lambda would otherwise return by value, not a
  // reference into the record that callers can write through.
  l.selhand = []() -> THand& { return d().selhand; };
  l.trickCount = [] { return int(d().trickList.anz); };
  l.trickCounter = [] { return d().trickCounter; };
  l.blackjackDeckCount = [] { return d().blackjackDeckCount; };
  l.siebzehnUndVier = [] { return d().siebzehnUndVier; };
  l.canastaPacks = [] { return d().canastaPacks; };
  l.dealerSeat = [] { return d().dealerSeat; };
  l.marriageShown = [] { return d().marriageShown; };
  l.maumauTableCard = [] { return d().maumauTableCard; };
  l.maumauWishedSuit = [] { return d().maumauWishedSuit; };

  l.setWait = [](int pile, int index, int moving) {
    d().waitPile = static_cast<int16_t>(pile);
    d().waitIndex = static_cast<int16_t>(index);
    d().cardsMoving = static_cast<uint8_t>(moving);
  };
  l.waitPile = [] { return int(d().waitPile); };
  l.waitIndex = [] { return int(d().waitIndex); };
  l.cardsMoving = [] { return int(d().cardsMoving); };
  // The destination comes before the source here, the reverse of cardDone. The card is packed into
  // one integer: t 3, f 2, nr 5 gives 3 + 512 + 327680 = 328195.
  l.setLastMove = [](TCard c, int tp, int ti, int fp, int fi) {
    d().lastMove[0] = packCard(c);
    d().lastMove[1] = tp, d().lastMove[2] = ti, d().lastMove[3] = fp, d().lastMove[4] = fi;
  };
  l.setAStatus = [](uint8_t s) { d().aStatus = s; };
  l.spinAngle = []() -> float& { return d().spinAngle; };
  l.rommeMarkedCard = []() -> TCard& { return d().rommeMarked; };
  l.rommeMarkedSlot = []() -> int16_t& { return d().rommeMarkedSlot; };
  l.setSchwimmenSortedPlace = [](int p) { d().schwimmenSortedPlace = p; };
  l.cardDone = defaultCardDone;

  l.cameraMode = [] { return d().cameraMode; };
  l.cardSpeed = [] { return d().cardSpeed; };
  l.frameRate = [] { return d().frameRate; };
  // The limit lies slightly above 4:3 (1.3333), so the default window does not count as wide,
  // while 1.6 does.
  l.wideScreen = [] { return d().windowAspect > 1.3433333f; };  // iswidescreen
  l.windowAspect = [] { return d().windowAspect; };
  l.netActive = [] { return d().netActive; };
  l.namingSet = [] { return d().namingSet; };
  // w indexes the array directly and must be 0 to 2.
  l.slider = [](int w) { return d().sliders[w]; };
  l.checkBox4 = [] { return d().checkBox4; };
  l.fastSimulation = [] { return d().fastSimulation; };
  l.pokerTableHold = [] { return d().pokerTableHold; };
  l.pokerFast = [] { return false; };
  l.pokerFastFactor = [] { return 1.0f; };

  l.playEffect = [](int effect, int pile, int slot) {
    // Without a sound container the effect is silently dropped.
    if (soundContainer) soundContainer->playeffect(effect, pile, slot);
  };
  l.karteBewegt = [](int, int, TCard) {};
  l.bjCountCard = [](int, int, int, int, TCard, bool, int) {};
  l.chipTick = [] {};
  l.pickHover = []() -> int& { return d().pickHover; };
  l.pickPrevHover = []() -> int& { return d().pickPrevHover; };
  l.clearPickResults = [] {};
  l.setHandButton = [](int, bool) {};
  l.logError = [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); };

  l.maumauCardRole = [](TCard) { return 0; };
  l.isHandOpen = [](int, bool) { return false; };
  l.heartsPassAcross = [] { return false; };
  l.schnapsenMarriage = [](int, int) {};

  l.blackjackCardFaceUp = [](int, int) { return true; };
  l.warCardFaceUp = [](int, int) { return true; };
  l.schnapsenCardFaceUp = [](int, int) { return false; };
  l.blackjackSeatOffset = [](int) { return 0; };
  l.blackjackLayoutTable = [](int) {};
  l.oldmaidHandLayout = [](TSpieler&, bool, float) {};
  l.warHandLayout = [](TSpieler&, bool, float) {};
  l.schnapsenLayoutTable = [] {};
  l.gofishLayoutTable = [] {};
  l.oldmaidLayoutTable = [] {};
  l.warLayoutTable = [](int, int) {};
  l.tutCardRow = [] {};
  l.trickSpot = [](uint8_t, int, TCardPlacement&) {};
  return l;
}

// Objects in one source file are constructed in order of declaration, so this must stay below
// g_defaults and g_link: its constructor assigns to g_link.
struct Init {
  Init() {
    g_link = makeDefaults();
    installTableMeldHooks();
  }
} g_init;

}  // namespace

TTableDefaults& tableDefaults() { return g_defaults; }
TTableLink& tableLink() { return g_link; }

// Drops every installed hook and also sets instantFlights and placementsUnseen back to false. The
// record is assigned in place, so references handed out earlier stay valid but see the start
// values.
void resetTableLink() {
  g_defaults = TTableDefaults{};
  g_link = makeDefaults();
  installTableMeldHooks();
}

void installTableMeldHooks() {
  TMeldHooks& h = meldHooks();
  h.akspieler = [] { return tableLink().akspieler(); };
  h.ginFlag = [] { return tableLink().ginFlag(); };
  h.cameraMode = [] { return tableLink().cameraMode(); };
  h.windowAspect = [] { return tableLink().windowAspect(); };
  h.tutorialRunning = [] { return tableLink().tutorialRunning(); };
  h.meldView = [] { return currentGameKind() == gkCanasta && tlCamSide(); };
  // Lists the queued moves bound for the meld pile. out needs room for max entries; skipped moves
  // use none of it. The place comes from the target slot, the card code and progress from the
  // source slot, where the card's animation is kept.
  h.flights = [](TMeldFlight* out, int max) {
    int n = 0;
    const TSpieler& meldPile = pileAt(kMeldPile);
    for (int j = 1; j <= moveCount && n < max; ++j) {
      const TMoveQueueEntry& e = queueAt(j);
      if (e.toPile != kMeldPile || e.toIndex < 1 || e.toIndex > kPileCapacity) continue;
      if (e.fromPile == 0 || e.fromPile < -kPileCount || e.fromPile > kPileCount) continue;
      if (e.fromIndex < 1 || e.fromIndex > kPileCapacity) continue;
      const TPileCard& src = pileCardAt(pileAt(e.fromPile), e.fromIndex);
      const TPileCard& dst = pileCardAt(meldPile, e.toIndex);
      out[n++] = TMeldFlight{dst.place.hi, dst.place.slot, src.code, src.anim.progress};
    }
    return n;
  };
  // pile and slot name where the flight started, not where it is heading.
  h.redirectFlight = [](int pile, int slot, int newTarget) {
    if (pile == 0 || pile < -kPileCount || pile > kPileCount || slot < 1 || slot > kPileCapacity) return;
    TCardAnim& a = pileCardAt(pileAt(pile), slot).anim;
    // A card that is not moving, or whose queue entry is outside 1 to moveCount, has no flight to
    // redirect.
    if (!a.moving || a.queueEntry < 1 || a.queueEntry > moveCount) return;
    // The target is held in both the animation and the queue entry, and they must agree: flights
    // reads the queue, so changing the animation alone would leave it reporting the old slot.
    a.toIndex = newTarget;
    queueAt(a.queueEntry).toIndex = newTarget;
  };
}

void tableLog(const std::string& text) { tableLink().logError(text); }
