/*
 * Lays out one flat block of bytes holding the options of a Canasta match and the progress of the
 * round and turn being played. Small records build up into it: planned actions form a move, and
 * the state embeds two whole moves beside a list of cards laid this turn. Because the block is
 * saved as it stands, field order, widths and padding are part of its meaning, and the
 * compile-time checks stop the build when one of them shifts. The inline functions at the end turn
 * numbers counted from 1 into array indexes, so callers need not subtract 1 themselves.
 */
#pragma once
// Canasta's region of the saved game state. Part of the saved-game format:
// packed, little-endian, every offset asserted. Data only; the routines live
// in canasta*.cpp.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/cardtypes.h"

#pragma pack(push, 1)

// Both capacities are part of the layout: raising either one moves every later field of the state
// and trips the asserts.
constexpr int kCanastaMoveEntries = 60;
constexpr int kCanastaHistorySize = 166;

// One action of a planned move: lay the cards out as a new meld (target 0)
// or lay them off onto meld `target`.
struct TCanastaMoveEntry {
  THand64 cards;    // 0    in the order they are laid
  int16_t target;   // 260
  // The bonus alone is value minus points. Both are 16 bits wide, so a single action can hold at
  // most 32767.
  int16_t points;   // 262  card points of the cards
  int16_t value;    // 264  card points plus canasta or red-three bonus
};
// 260 bytes of cards plus three 2-byte numbers give 266. Without the packing, four-byte alignment
// would round this up to 268 and shift each following entry.
static_assert(sizeof(TCanastaMoveEntry) == 266);
static_assert(offsetof(TCanastaMoveEntry, target) == 260 && offsetof(TCanastaMoveEntry, points) == 262 &&
              offsetof(TCanastaMoveEntry, value) == 264);

// A planned move of up to 60 actions, executed in order 1..count.
struct TCanastaMove {
  int32_t count;                                   // 0     0: no move
  TCanastaMoveEntry entries[kCanastaMoveEntries];  // 4
  // The totals are 32 bits wide because sixty 16-bit entries can add up to far more than 32767.
  // The offset is 4 + 60 * 266 = 15964.
  int32_t totalPoints;                             // 15964
  int32_t totalValue;                              // 15968

  // Takes i from 1, so at(1) is entries[0]. The check is against the capacity of 60, not against
  // count, so an index beyond count passes and reaches an entry that is not part of the move.
  // Under NDEBUG the assert does nothing, and callers must keep the range themselves.
  TCanastaMoveEntry& at(int i) { assert(i >= 1 && i <= kCanastaMoveEntries); return entries[i - 1]; }
  const TCanastaMoveEntry& at(int i) const { assert(i >= 1 && i <= kCanastaMoveEntries); return entries[i - 1]; }
};
static_assert(sizeof(TCanastaMove) == 15972);
static_assert(offsetof(TCanastaMove, entries) == 4 && offsetof(TCanastaMove, totalPoints) == 15964 &&
              offsetof(TCanastaMove, totalValue) == 15968);

// A card laid this turn: its meld and its place in that meld.
struct TCanastaHistoryEntry {
  uint8_t meld;
  uint8_t place;
};
static_assert(sizeof(TCanastaHistoryEntry) == 2);

struct TCanastaState {
  // Options (read at a new match).
  int32_t firstDealerChoice;        // 0     1 random, 2..7 players 1..6
  int32_t nextDealerChoice;         // 4     1..7
  int32_t roundsLimit;              // 8     99999 none
  // The two limits mark "none" differently: 99999 is still a number to compare with, while 0 here
  // has to be tested for before any score is compared with it.
  int32_t pointsLimit;              // 12    0 none
  int32_t reserved16;               // 16
  int32_t packs;                    // 20    1..3
  uint8_t teamPlay;                 // 24
  uint8_t negativeWithoutCanasta;   // 25
  uint8_t wildCanastas;             // 26
  // Packing to one byte means the compiler inserts no gaps, so each gap is a named field. Dropping
  // this one would move cardsPerHand from 28 to 27.
  uint8_t pad27;                    // 27
  int32_t cardsPerHand;             // 28
  uint8_t redThreesAlwaysPositive;  // 32
  uint8_t pad33[3];                 // 33
  int32_t goOutBonus;               // 36
  int32_t concealedGoOutBonus;      // 40
  int32_t mixedCanastaBonus;        // 44
  int32_t naturalCanastaBonus;      // 48
  int32_t wildCanastaBonus;         // 52
  int32_t redThreeBonus;            // 56
  int32_t fourRedThreesBonus;       // 60
  int32_t jokerPoints;              // 64
  int32_t drawCount;                // 68    1 or 2
  int32_t startCards;               // 72    0: by the player count
  uint8_t pileAlwaysFrozen;         // 76
  uint8_t pad77;                    // 77
  // Play.
  THand selhand;                    // 78    cards laid now; nr = hand position
  // Zero can stand for nobody because seats start at 1.
  int32_t wentOutSeat;              // 872   0: nobody
  uint8_t concealedOut;             // 876
  uint8_t pileFrozen;               // 877
  uint8_t pad878[2];                // 878
  // Maps a seat to its side. With four players in teams the test table fills in (seat - 1) % 2 +
  // 1, so seats 1 and 3 are side 1 and seats 2 and 4 are side 2. Without teams each seat is its
  // own side, which is why the arrays kept by side also have six places.
  int32_t teamOf[6];                // 880   seats 1..6
  uint8_t meldedThisTurn[6];        // 904   seats
  uint8_t hasCanasta[6];            // 910   sides
  uint8_t hasMeldedBefore[6];       // 916   seats
  uint8_t firstMeldDone[6];         // 922   sides
  uint8_t multizugActive;           // 928
  uint8_t pad929[3];                // 929
  // Two complete moves are stored, this one and maxMove, at 15972 bytes each. They make up 31944
  // of the 33284 bytes.
  TCanastaMove multizug;            // 932
  int32_t multizugStep;             // 16904
  // 166 entries of 2 bytes take 332 bytes, which puts historyCount at 16908 + 332 = 17240.
  TCanastaHistoryEntry history[kCanastaHistorySize];  // 16908
  int32_t historyCount;             // 17240
  // The test table's turn start stores 0 here when the seat needs no first meld.
  int32_t firstMeldMinimum;         // 17244
  TCard forcedCard;                 // 17248
  TCard forcedCardSaved;            // 17252
  uint8_t turnSlot[2];              // 17256 cleared at every turn start
  TCard spielmit2zwang;             // 17258
  TCard turnCard;                   // 17262 cleared at every turn start
  TCard discardTopSeen;             // 17266
  uint8_t pad17270[2];              // 17270
  int32_t takeMode;                 // 17272 0 not, 1 frozen, 2 first meld pending, 3 melded
  uint8_t autolegen;                // 17276
  uint8_t tookPile;                 // 17277
  uint8_t pad17278[2];              // 17278
  int32_t pointsThisTurn;           // 17280
  // Matches maxMove.totalPoints when a turn starts in the test table, so it has to be set after
  // the move is worked out.
  int32_t maxMovePoints;            // 17284
  TCanastaMove maxMove;             // 17288
  uint8_t holdsPairOfTop;           // 33260
  uint8_t pad33261[3];              // 33261
  // The test table starts this at -1 and copies maxMovePoints into it only if the seat holds a
  // pair of the top discard and has more than two cards in hand or the discard pile has more than
  // one. Zero is therefore a real result, distinct from -1.
  int32_t maxMovePointsWithTop;     // 33264
  uint8_t redThreeReplace;          // 33268
  uint8_t pad33269[3];              // 33269
  int32_t redThreeCount;            // 33272
  int32_t multizugKind;             // 33276 1 going out, 2 first meld, 3 other melds
  int32_t drawSource;               // 33280 11 stock, 13 discard pile
};

static_assert(sizeof(TCanastaState) == 33284);
static_assert(offsetof(TCanastaState, nextDealerChoice) == 4 && offsetof(TCanastaState, roundsLimit) == 8);
static_assert(offsetof(TCanastaState, pointsLimit) == 12 && offsetof(TCanastaState, packs) == 20);
static_assert(offsetof(TCanastaState, teamPlay) == 24 && offsetof(TCanastaState, negativeWithoutCanasta) == 25);
static_assert(offsetof(TCanastaState, wildCanastas) == 26 && offsetof(TCanastaState, cardsPerHand) == 28);
static_assert(offsetof(TCanastaState, redThreesAlwaysPositive) == 32 && offsetof(TCanastaState, goOutBonus) == 36);
static_assert(offsetof(TCanastaState, concealedGoOutBonus) == 40 && offsetof(TCanastaState, mixedCanastaBonus) == 44);
static_assert(offsetof(TCanastaState, naturalCanastaBonus) == 48 && offsetof(TCanastaState, wildCanastaBonus) == 52);
static_assert(offsetof(TCanastaState, redThreeBonus) == 56 && offsetof(TCanastaState, fourRedThreesBonus) == 60);
static_assert(offsetof(TCanastaState, jokerPoints) == 64 && offsetof(TCanastaState, drawCount) == 68);
static_assert(offsetof(TCanastaState, startCards) == 72 && offsetof(TCanastaState, pileAlwaysFrozen) == 76);
static_assert(offsetof(TCanastaState, selhand) == 78 && offsetof(TCanastaState, wentOutSeat) == 872);
static_assert(offsetof(TCanastaState, concealedOut) == 876 && offsetof(TCanastaState, pileFrozen) == 877);
static_assert(offsetof(TCanastaState, teamOf) == 880 && offsetof(TCanastaState, meldedThisTurn) == 904);
static_assert(offsetof(TCanastaState, hasCanasta) == 910 && offsetof(TCanastaState, hasMeldedBefore) == 916);
static_assert(offsetof(TCanastaState, firstMeldDone) == 922 && offsetof(TCanastaState, multizugActive) == 928);
static_assert(offsetof(TCanastaState, multizug) == 932 && offsetof(TCanastaState, multizugStep) == 16904);
static_assert(offsetof(TCanastaState, history) == 16908 && offsetof(TCanastaState, historyCount) == 17240);
static_assert(offsetof(TCanastaState, firstMeldMinimum) == 17244 && offsetof(TCanastaState, forcedCard) == 17248);
static_assert(offsetof(TCanastaState, forcedCardSaved) == 17252 && offsetof(TCanastaState, turnSlot) == 17256);
static_assert(offsetof(TCanastaState, spielmit2zwang) == 17258 && offsetof(TCanastaState, turnCard) == 17262);
static_assert(offsetof(TCanastaState, discardTopSeen) == 17266 && offsetof(TCanastaState, takeMode) == 17272);
static_assert(offsetof(TCanastaState, autolegen) == 17276 && offsetof(TCanastaState, tookPile) == 17277);
static_assert(offsetof(TCanastaState, pointsThisTurn) == 17280 && offsetof(TCanastaState, maxMovePoints) == 17284);
static_assert(offsetof(TCanastaState, maxMove) == 17288 && offsetof(TCanastaState, holdsPairOfTop) == 33260);
static_assert(offsetof(TCanastaState, maxMovePointsWithTop) == 33264 && offsetof(TCanastaState, redThreeReplace) == 33268);
static_assert(offsetof(TCanastaState, redThreeCount) == 33272 && offsetof(TCanastaState, multizugKind) == 33276);
static_assert(offsetof(TCanastaState, drawSource) == 33280);

#pragma pack(pop)

// Allows the state to be copied as raw bytes. A member such as std::string, with its own copying
// or destruction, would fail here.
static_assert(std::is_trivially_copyable_v<TCanastaState>);

// Seats and sides are counted from 1.
inline int32_t& teamOfSeat(TCanastaState& s, int seat) { assert(seat >= 1 && seat <= 6); return s.teamOf[seat - 1]; }
inline uint8_t& meldedThisTurnOf(TCanastaState& s, int seat) { assert(seat >= 1 && seat <= 6); return s.meldedThisTurn[seat - 1]; }
// Takes a side, not a seat, and the assert cannot tell them apart since both run from 1 to 6.
// Starting from a seat, go through teamOfSeat first: in a four-player team game seat 3 gives side
// 1.
inline uint8_t& hasCanastaOf(TCanastaState& s, int side) { assert(side >= 1 && side <= 6); return s.hasCanasta[side - 1]; }
inline uint8_t& hasMeldedBeforeOf(TCanastaState& s, int seat) { assert(seat >= 1 && seat <= 6); return s.hasMeldedBefore[seat - 1]; }
inline uint8_t& firstMeldDoneOf(TCanastaState& s, int side) { assert(side >= 1 && side <= 6); return s.firstMeldDone[side - 1]; }
// Like the other accessors, returns a reference into the state, so assigning to it changes the
// saved data. It does not touch historyCount, which the caller must keep in step.
inline TCanastaHistoryEntry& historyAt(TCanastaState& s, int i) {
  assert(i >= 1 && i <= kCanastaHistorySize);
  return s.history[i - 1];
}
