#pragma once
// What the card layer asks of the game being played. The hand, pile and order
// routines must not include any game's headers, so every question they put to
// a game (is this card a trump, what lies in the Tolb trick, how many decks
// make the shoe) goes through this table of function pointers.
//
// A game registers its answers for its own kind (registerKindCardHooks); the
// default members of the table ask the hooks of the kind being played (a
// variant asks its base game's), so no game's registration changes what
// another game's questions answer. Until a game registers, the kind's answers
// are those of "no game running". A member may still be set directly (tests).
#include <cstdint>

#include "core/cardtypes.h"
#include "core/gamekinds.h"

// One game's answers; a member left null gives the neutral answer.
struct TKindCardHooks {
  int (*phase)() = nullptr;              // the game's own phase byte, when it keeps one
  bool (*isTrump)(TCard card) = nullptr;  // a trump list of the game's own
  int (*trumpType)() = nullptr;          // the Tolb-style game type istrump reads
  const THand* (*trick)() = nullptr;      // the cards of the current trick in play order
  int32_t (*cardPoints)(int rank) = nullptr;
  bool (*wheelAllowed)() = nullptr;      // an Ace may count low in a straight
  int (*deckCount)() = nullptr;          // decks the shoe is built from
};

// Registers a kind's answers (a variant kind registers for its base game).
void registerKindCardHooks(int kind, const TKindCardHooks& hooks);
// The answers of the kind being played (its base game's for a variant).
const TKindCardHooks& playedKindCardHooks();

struct TCardHooks {
  // The kind byte of the game object (default: the byte set by setCurrentGameKind).
  uint8_t (*gameKind)();
  // The game state's phase byte, for games that keep no phase of their own.
  int (*gamePhase)();
  // The phase of the game being played (TPhase); playablecards ignores the trick in phase 9.
  int (*phase)();
  // Trump tests of the two games that decide trumps by a list of their own.
  bool (*doppelkopfIsTrump)(TCard card);
  bool (*schafkopfIsTrump)(TCard card);
  // Game type of the current Tolb game (1..4 suit games, 10 Null, 11 Grand,
  // 12 Ramsch, anything else: no trumps). Every game without its own trump
  // test answers istrump by this value.
  int (*tolbGameType)();
  // The cards of the current Tolb trick in play order; nullptr when none.
  const THand* (*tolbTrick)();
  // Tolb card points by rank code 1..15.
  int32_t (*cardPoints)(int rank);
  // Poker: whether an Ace may count low in a straight.
  bool (*pokerWheelAllowed)();
  // The settings' naming set of card and suit names, 1..5 (0 is read as 1).
  int (*namingSet)();
  // Number of decks the shoe is built from (the Blackjack deck count).
  int (*deckCount)();
};

// The one hook table; its members are never null.
namespace cardhooks_detail {
extern TCardHooks table;
}  // namespace cardhooks_detail
inline TCardHooks& cardHooks() { return cardhooks_detail::table; }
// Puts every hook back to its default and forgets every kind's answers (tests,
// and the end of a game module's life).
void resetCardHooks();

// The current game kind. The game object will own this byte; until it installs
// its own gameKind hook, setCurrentGameKind feeds the default hook.
inline uint8_t currentGameKind() { return cardHooks().gameKind(); }
void setCurrentGameKind(uint8_t kind);
// tolbGameType for the given current kind: the default hook's answer without
// asking the kind again (istrump runs for every card the players weigh).
int tolbGameTypeOf(uint8_t kind);
