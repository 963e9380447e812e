#pragma once
// What the card layer asks of the game being played. The hand, pile and order
// routines must not include any game's headers, so every question they put to
// a game (is this card a trump, what lies in the Tolb trick, how many decks
// make the shoe) goes through this table of function pointers. The game-module
// registration fills it; until a game registers, the defaults below answer as
// "no game running".
#include <cstdint>

#include "core/cardtypes.h"

// Game kinds as stored in the game object's kind byte.
namespace gamekind {
inline constexpr uint8_t maumau = 0;
inline constexpr uint8_t tolb = 1;
inline constexpr uint8_t schwimmen = 2;
inline constexpr uint8_t romme = 3;
inline constexpr uint8_t canasta = 4;
inline constexpr uint8_t doppelkopf = 5;
inline constexpr uint8_t schafkopf = 6;
inline constexpr uint8_t schnapsen = 7;
inline constexpr uint8_t poker = 8;
inline constexpr uint8_t blackjack = 9;
inline constexpr uint8_t sechsundsechzig = 10;
inline constexpr uint8_t siebzehnundvier = 11;
inline constexpr uint8_t jass = 12;
inline constexpr uint8_t hearts = 13;
inline constexpr uint8_t ginrummy = 14;
inline constexpr uint8_t war = 15;
inline constexpr uint8_t gofish = 16;
inline constexpr uint8_t oldmaid = 17;
inline constexpr uint8_t none = 18;
}  // namespace gamekind

struct TCardHooks {
  // The kind byte of the game object (default: the byte set by setCurrentGameKind).
  uint8_t (*gameKind)();
  // The game state's phase (TPhase); playablecards ignores the trick in phase 9.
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
TCardHooks& cardHooks();
// Puts every hook back to its default (tests, and the end of a game module's life).
void resetCardHooks();

// The current game kind. The game object will own this byte; until it installs
// its own gameKind hook, setCurrentGameKind feeds the default hook.
inline uint8_t currentGameKind() { return cardHooks().gameKind(); }
void setCurrentGameKind(uint8_t kind);
