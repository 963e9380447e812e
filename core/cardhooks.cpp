/*
 * Answers the card layer's questions by looking up the hooks registered for the kind being played.
 * The default table entries go through playedKindCardHooks, which asks the gameKind hook and
 * indexes g_kindHooks; a null member there gives a neutral answer. Replacing an entry of the table
 * bypasses that lookup for its question.
 */
#include "core/cardhooks.h"

#include <array>

namespace {

uint8_t g_gameKind = gkNone;
std::array<TKindCardHooks, kGameKindCount> g_kindHooks{};

const TKindCardHooks& played() { return playedKindCardHooks(); }

uint8_t defaultGameKind() { return g_gameKind; }
int defaultGamePhase() { return 0; }
int kindPhase() {
  const auto& k = played();
  return k.phase ? k.phase() : cardHooks().gamePhase();
}
bool kindIsTrump(TCard card) {
  const auto& k = played();
  return k.isTrump ? k.isTrump(card) : false;
}
int kindTrumpType() {
  const auto& k = played();
  return k.trumpType ? k.trumpType() : 0;
}
const THand* kindTrick() {
  const auto& k = played();
  return k.trick ? k.trick() : nullptr;
}
int32_t kindCardPoints(int rank) {
  const auto& k = played();
  return k.cardPoints ? k.cardPoints(rank) : 0;
}
bool kindWheelAllowed() {
  const auto& k = played();
  return k.wheelAllowed ? k.wheelAllowed() : true;
}
int kindDeckCount() {
  const auto& k = played();
  return k.deckCount ? k.deckCount() : 1;
}
int defaultNamingSet() { return 1; }

constexpr TCardHooks kDefaults = {
    defaultGameKind, defaultGamePhase, kindPhase,        kindIsTrump,      kindIsTrump,      kindTrumpType,
    kindTrick,       kindCardPoints,   kindWheelAllowed, defaultNamingSet, kindDeckCount,
};

}  // namespace

namespace cardhooks_detail {
// Initialised at compile time, so code that runs during static start-up already finds working
// hooks.
constinit TCardHooks table = kDefaults;
}  // namespace cardhooks_detail

// Every kind that runs as the registered one gets its hooks, so the trump
// test (thousands of times per deal) finds them without asking for the base game.
void registerKindCardHooks(int kind, const TKindCardHooks& hooks) {
  // A kind outside the table is ignored without any message.
  if (kind < 0 || kind >= kGameKindCount) return;
  const int base = runningKind(kind);
  for (int k = 0; k < kGameKindCount; ++k)
    if (runningKind(k) == base) g_kindHooks[size_t(k)] = hooks;
}

namespace {
const TKindCardHooks& kindCardHooks(int kind) {
  // An unknown kind gets this record of null members, so callers can test members without checking
  // the kind first.
  static const TKindCardHooks kNone{};
  return kind >= 0 && kind < kGameKindCount ? g_kindHooks[size_t(kind)] : kNone;
}
}  // namespace

const TKindCardHooks& playedKindCardHooks() { return kindCardHooks(currentGameKind()); }

int tolbGameTypeOf(uint8_t kind) {
  // A replaced tolbGameType hook takes precedence, and kind is then not used.
  if (cardHooks().tolbGameType != kindTrumpType) return cardHooks().tolbGameType();
  const auto& k = kindCardHooks(kind);
  return k.trumpType ? k.trumpType() : 0;
}

void resetCardHooks() {
  cardHooks() = kDefaults;
  // The byte set by setCurrentGameKind is not reset here.
  g_kindHooks = {};
}

void setCurrentGameKind(uint8_t kind) { g_gameKind = kind; }
