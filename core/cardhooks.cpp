#include "core/cardhooks.h"

namespace {

uint8_t g_gameKind = gamekind::none;

uint8_t defaultGameKind() { return g_gameKind; }
int defaultPhase() { return 0; }
bool defaultNoTrump(TCard) { return false; }
int defaultTolbGameType() { return 0; }
const THand* defaultTolbTrick() { return nullptr; }
int32_t defaultCardPoints(int) { return 0; }
bool defaultWheelAllowed() { return true; }
int defaultNamingSet() { return 1; }
int defaultDeckCount() { return 1; }

constexpr TCardHooks kDefaults = {
    defaultGameKind,  defaultPhase,      defaultNoTrump,      defaultNoTrump,   defaultTolbGameType,
    defaultTolbTrick, defaultCardPoints, defaultWheelAllowed, defaultNamingSet, defaultDeckCount,
};

TCardHooks g_hooks = kDefaults;

}  // namespace

TCardHooks& cardHooks() { return g_hooks; }

void resetCardHooks() { g_hooks = kDefaults; }

void setCurrentGameKind(uint8_t kind) { g_gameKind = kind; }
