// Tolb's cards on the table: narrower sheets, the opponents' open hands turned toward the player in the top
// view, the widow shown open once the game is over, the trick seen from both
// sides in the side view, and a fainter mirror.
#include "games/tolb/tolbcarddraw.h"

#include <algorithm>
#include <cstdlib>

#include "core/gamekinds.h"
#include "table/cardmesh.h"
#include "table/kindcarddraw.h"
#include "table/tablehooks.h"

namespace {

// The deck and the skat stock, the trick and the last trick.
constexpr int kDeck = 11, kTrick = 12, kMeldPile = 14, kStock = 15, kLastTrick = 17;

void sheetSize(float& width, float& height) {
  width *= 0.9f;
  if (tableLink().namingSet() >= 4) {
    width *= 0.92f;
    height *= 0.97f;
  }
}

bool handOpen(int pile) {
  const auto& open = tableLink().isHandOpen;
  return open && open(pile, false);
}

// The open hands of the two opponents face the player in the top view; a
// card of theirs on its way to the trick turns back as it goes.
bool seatCardTurn(const TSceneEnv& env, int pile, const TCardAnim& an, bool flying, float& degrees) {
  if (env.cameraMode != cmTop || (pile != 2 && pile != 3) || !handOpen(pile)) return false;
  degrees = flying && an.toPile == kTrick ? -162 * (1 - an.progress) : 198;
  return true;
}

// The mirror keeps the faces of cards going between the deck and the stock,
// and of a seat's card pushed into the skat, hidden.
bool mirrorHidesFlight(int pile, const TCardAnim& an) {
  const int to = std::abs(an.toPile);
  return (pile == kDeck && to == kStock) || (pile == kStock && to == kDeck) ||
         (pile >= 1 && pile <= 10 && to == kDeck);
}

// The widow's cards go between the deck and the stock face down, but their
// arc lifts them high enough for the eye to see under them: their faces stay
// hidden on the way.
bool widowFlight(int pile, const TCardAnim& an) {
  const int to = std::abs(an.toPile);
  return (pile == kDeck && to == kStock) || (pile == kStock && to == kDeck);
}

bool openHandKeepsOrder(const TSceneEnv& env) { return env.cameraMode == cmTop; }

// The widow lies open when the game is over.
bool deckShowsFaces(const TSpieler& deck) {
  const TTableLink& L = tableLink();
  return deck.count == 2 && (L.phase() == 5 || (L.stepState() == 99 && L.phase() == 4));
}

bool sweepLeavesOut(int pile) { return pile == kMeldPile || pile == kLastTrick; }

float shadeDepth(const TSceneEnv& env, float alpha) { return env.tutorialRunning ? 1 : alpha * 8 * 0.16f - 0.22f; }

// The mirror shows Tolb's cards faintly, the trick fading up its cards, the
// widow's first card a little brighter.
float mirrorShade(const TCardDrawState& st, float v, float value) {
  const TCardAnim& an = st.record.anim;
  if (st.pile != kTrick && !(an.moving && an.toPile == kTrick)) return std::min(0.3f, value * 0.8f);
  const float h = v * 0.18f;
  const TSpieler& deck = pileAt(kDeck);
  const bool widow = deck.count >= 1 && pileCardAt(deck, 1).code.t == st.record.code.t &&
                     pileCardAt(deck, 1).code.f == st.record.code.f;
  return widow ? std::min(0.2f - h, value * 0.3f - v * 0.28f) : std::min(0.13f - h, value * 0.22f - v * 0.28f);
}

// The Saxon and Prussian pictures leave a wider margin.
bool faceRect(int namingSet, float& s0, float& s1, float& t0, float& t1) {
  if (namingSet < 4) return false;
  s0 = 0.1365f;
  s1 = 0.8725f;
  t0 = 0.015f;
  t1 = 0.985f;
  return true;
}

}  // namespace

void tolbRegisterCardDraw() {
  registerKindCardDraw(gkTolb, {.sheetSize = sheetSize,
                                .seatCardTurn = seatCardTurn,
                                .deckFlightsUnturned = true,
                                .mirrorHidesFlight = mirrorHidesFlight,
                                .flightHidesFace = widowFlight,
                                .sideViewTrickOpen = true,
                                .openHandKeepsOrder = openHandKeepsOrder,
                                .deckShowsFaces = deckShowsFaces,
                                .wholeHandShadows = true,
                                .sweepLeavesOut = sweepLeavesOut,
                                .shadeDepth = shadeDepth,
                                .deepTrickShade = true,
                                .mirrorShade = mirrorShade,
                                .minStripSegments = 4,
                                .faceRect = faceRect});
}
