#pragma once
// Tolb's region of the saved game state and the image of its module state.
// Both are part of the saved-game format: packed, little-endian, every offset
// asserted. Data only; the routines live in tolb*.cpp.
//
// The bid table sits behind the five bidding fields (bidThird .. bidderAsked),
// not directly behind TTolbGame: the region keeps the full field order of the
// game state, which is the order saved games carry.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/cardtypes.h"
#include "core/pstring.h"

#pragma pack(push, 1)

// Game types (int32 where stored).
enum TTolbGameType : int32_t {
  tgNone = 0, tgClubs = 1, tgSpades = 2, tgHearts = 3, tgDiamonds = 4,
  tgNull = 10, tgGrand = 11, tgRamsch = 12, tgAllPassed = 100,
};
// Game levels (byte): 2, 4 and 5 are declared, 1 and 3 reached in play.
enum TTolbLevel : uint8_t {
  tlNormal = 0, tlSchneider = 1, tlSchneiderAnnounced = 2, tlSchwarz = 3, tlSchwarzAnnounced = 4, tlOuvert = 5,
};
// Doubling levels.
enum TTolbKontra : int32_t { tkNone = 0, tkKontra = 1, tkRe = 2, tkSup = 3, tkHirsch = 4 };

// The game record.
struct TTolbGame {
  int32_t bids[3];           // 0   seats 1..3 (bidOf), 0 before a seat bid
  int32_t bidReached;        // 12  the value the declarer's game must reach
  int32_t declarer;          // 16  seat 1..3; the loser of a Ramsch; 1 when all passed
  int32_t multiplier;        // 20
  int32_t gameType;          // 24  TTolbGameType
  int32_t overbidGameType;   // 28  declared type of an overbid game; the previous game's type
  int32_t spitze;            // 32  1 when Spitze was announced
  uint8_t level;             // 36  TTolbLevel
  uint8_t hand;              // 37  played without taking the widow
  uint8_t pad38[2];          // 38
  int32_t points;            // 40  signed points for the score sheet
  uint8_t won;               // 44  declarer won; in a Ramsch: Durchmarsch
  uint8_t pad45[3];          // 45
  int32_t declarerAugen;     // 48
  int32_t defenderAugen;     // 52
  uint8_t ramsch;            // 56
  uint8_t pushRamsch;        // 57  the Ramsch has a pushing round
  uint8_t noTrickYet[3];     // 58  seats 1..3
  uint8_t jungfrauSaid[3];   // 61  seats 1..3
  int32_t pushCount;         // 64
  int32_t jungfrauBrokenBy;  // 68
  int32_t kontra;            // 72  TTolbKontra
  uint8_t spitzeLost;        // 76
  uint8_t widowShown;        // 77  "Rum": the widow was shown to everybody
  uint8_t pad78[2];          // 78
};
static_assert(sizeof(TTolbGame) == 80);
static_assert(offsetof(TTolbGame, bidReached) == 12 && offsetof(TTolbGame, declarer) == 16);
static_assert(offsetof(TTolbGame, multiplier) == 20 && offsetof(TTolbGame, gameType) == 24);
static_assert(offsetof(TTolbGame, overbidGameType) == 28 && offsetof(TTolbGame, spitze) == 32);
static_assert(offsetof(TTolbGame, level) == 36 && offsetof(TTolbGame, hand) == 37);
static_assert(offsetof(TTolbGame, points) == 40 && offsetof(TTolbGame, won) == 44);
static_assert(offsetof(TTolbGame, declarerAugen) == 48 && offsetof(TTolbGame, defenderAugen) == 52);
static_assert(offsetof(TTolbGame, ramsch) == 56 && offsetof(TTolbGame, pushRamsch) == 57);
static_assert(offsetof(TTolbGame, noTrickYet) == 58 && offsetof(TTolbGame, jungfrauSaid) == 61);
static_assert(offsetof(TTolbGame, pushCount) == 64 && offsetof(TTolbGame, jungfrauBrokenBy) == 68);
static_assert(offsetof(TTolbGame, kontra) == 72 && offsetof(TTolbGame, spitzeLost) == 76);
static_assert(offsetof(TTolbGame, widowShown) == 77);

constexpr int kTolbBidCapacity = 100;

// The allowed bids, ascending, without duplicates; entries behind count are 0.
struct TTolbBidTable {
  int32_t values[kTolbBidCapacity];  // 0   indices 1..100 (bidValue)
  int32_t count;                     // 400
  int32_t nextIndex;                 // 404 next bid offered; 0 after a rebuild
};
static_assert(sizeof(TTolbBidTable) == 408);
static_assert(offsetof(TTolbBidTable, count) == 400 && offsetof(TTolbBidTable, nextIndex) == 404);

// The current contract: card order, trumps and the trick's progress.
struct TTolbContract {
  int32_t declarer;        // 0
  int32_t orderType;       // 4   game type by which order, sorting and trumps work
  int32_t leader;          // 8   winner of the last trick; the Vorhand before the first
  int32_t trickCountdown;  // 12  2 when a trick begins, minus 1 per card played
};
static_assert(sizeof(TTolbContract) == 16);
static_assert(offsetof(TTolbContract, orderType) == 4 && offsetof(TTolbContract, leader) == 8);
static_assert(offsetof(TTolbContract, trickCountdown) == 12);

// The house rules of the match.
struct TTolbOptions {
  uint8_t standardRules;           // 0
  uint8_t pad1[3];                 // 1
  int32_t scoring;                 // 4   1 standard, 2 tournament, 3 minus only, 4 plus only
  uint8_t ownLength;               // 8
  uint8_t pad9[3];                 // 9
  int32_t listLength;              // 12  games per match, 1..999
  int32_t firstDealer;             // 16  1..3, 0 at random
  uint8_t withRum;                 // 20
  uint8_t withSpitze;              // 21
  uint8_t grand20;                 // 22
  uint8_t pad23;                   // 23
  int32_t grandBase;               // 24  20 or 24
  uint8_t kontraOn;                // 28
  uint8_t kontraOnly;              // 29
  uint8_t kontraRe;                // 30
  uint8_t kontraAll;               // 31
  uint8_t kontraAfterDeclaration;  // 32
  uint8_t bockRamschOn;            // 33
  uint8_t pad34[2];                // 34
  int32_t bockRounds;              // 36  choice 1..5
  int32_t ramschRounds;            // 40  choice 1..5, + 1000: only Ramsch games
  uint8_t bockIfPassed;            // 44
  uint8_t bockIfKontraLost;        // 45
  uint8_t bockIfGrandHandWon;      // 46
  uint8_t bockIfGrandHandLost;     // 47
  uint8_t ramschIfNoBid;           // 48
  uint8_t bockIf6060;              // 49
  uint8_t bockIfOver100;           // 50
  uint8_t bockIfSchneider;         // 51
  uint8_t bockAtListEnd;           // 52
  uint8_t pushJacks;               // 53
  uint8_t jungfrauAllowed;         // 54
  uint8_t ramschGrandHand;         // 55
  uint8_t durchmarsch;             // 56
  uint8_t widowToMostAugen;        // 57
  uint8_t forMoney;                // 58
  uint8_t pad59;                   // 59
  int32_t moneyRate;               // 60  1..4
};
static_assert(sizeof(TTolbOptions) == 64);
static_assert(offsetof(TTolbOptions, scoring) == 4 && offsetof(TTolbOptions, ownLength) == 8);
static_assert(offsetof(TTolbOptions, listLength) == 12 && offsetof(TTolbOptions, firstDealer) == 16);
static_assert(offsetof(TTolbOptions, withRum) == 20 && offsetof(TTolbOptions, withSpitze) == 21);
static_assert(offsetof(TTolbOptions, grand20) == 22 && offsetof(TTolbOptions, grandBase) == 24);
static_assert(offsetof(TTolbOptions, kontraOn) == 28 && offsetof(TTolbOptions, kontraOnly) == 29);
static_assert(offsetof(TTolbOptions, kontraRe) == 30 && offsetof(TTolbOptions, kontraAll) == 31);
static_assert(offsetof(TTolbOptions, kontraAfterDeclaration) == 32 && offsetof(TTolbOptions, bockRamschOn) == 33);
static_assert(offsetof(TTolbOptions, bockRounds) == 36 && offsetof(TTolbOptions, ramschRounds) == 40);
static_assert(offsetof(TTolbOptions, bockIfPassed) == 44 && offsetof(TTolbOptions, bockIfKontraLost) == 45);
static_assert(offsetof(TTolbOptions, bockIfGrandHandWon) == 46 && offsetof(TTolbOptions, bockIfGrandHandLost) == 47);
static_assert(offsetof(TTolbOptions, ramschIfNoBid) == 48 && offsetof(TTolbOptions, bockIf6060) == 49);
static_assert(offsetof(TTolbOptions, bockIfOver100) == 50 && offsetof(TTolbOptions, bockIfSchneider) == 51);
static_assert(offsetof(TTolbOptions, bockAtListEnd) == 52 && offsetof(TTolbOptions, pushJacks) == 53);
static_assert(offsetof(TTolbOptions, jungfrauAllowed) == 54 && offsetof(TTolbOptions, ramschGrandHand) == 55);
static_assert(offsetof(TTolbOptions, durchmarsch) == 56 && offsetof(TTolbOptions, widowToMostAugen) == 57);
static_assert(offsetof(TTolbOptions, forMoney) == 58 && offsetof(TTolbOptions, moneyRate) == 60);

// Tolb's fields of the game state, 705 bytes and one byte that aligns the
// module-state image behind it.
struct TTolbRegion {
  int32_t dealer;               // 0   seat 1..3; the Hinterhand
  int32_t trickLeader;          // 4
  TTolbGame game;               // 8
  int32_t bidThird;             // 88
  int32_t bidHolder;            // 92
  int32_t bidder;               // 96
  int32_t currentBid;           // 100 1 before the first bid
  uint8_t bidderAsked;          // 104 1 while the bidder is asked
  uint8_t pad105[3];            // 105
  TTolbBidTable bidTable;       // 108
  TTolbContract contract;       // 516
  TTolbOptions options;         // 532
  int32_t kontraDefender;       // 596
  int32_t kontraSecondAsked;    // 600
  TPString<100> specialGame;  // 604 "B", "R" or empty
  uint8_t pad705;               // 705
};
static_assert(sizeof(TTolbRegion) == 706);
static_assert(offsetof(TTolbRegion, trickLeader) == 4 && offsetof(TTolbRegion, game) == 8);
static_assert(offsetof(TTolbRegion, bidThird) == 88 && offsetof(TTolbRegion, bidHolder) == 92);
static_assert(offsetof(TTolbRegion, bidder) == 96 && offsetof(TTolbRegion, currentBid) == 100);
static_assert(offsetof(TTolbRegion, bidderAsked) == 104 && offsetof(TTolbRegion, bidTable) == 108);
static_assert(offsetof(TTolbRegion, contract) == 516 && offsetof(TTolbRegion, options) == 532);
static_assert(offsetof(TTolbRegion, kontraDefender) == 596 && offsetof(TTolbRegion, kontraSecondAsked) == 600);
static_assert(offsetof(TTolbRegion, specialGame) == 604 && sizeof(TPString<100>) == 101);

constexpr int kBockRamschListCapacity = 255;

// The module state as saved games carry it: eight hand lists, the early-loss
// byte, the Bock/Ramsch list, one alignment byte and two arrays of three hands.
struct TTolbImage {
  THand trickBySeat;                          // 0
  THand trickList;                            // 794
  THand lastTrick;                            // 1588
  THand playedCards;                          // 2382
  THand declarerWon;                          // 3176
  THand defendersWon;                         // 3970
  THand widowCards;                           // 4764
  THand dealtWidow;                           // 5558
  uint8_t earlyLoss;                          // 6352
  TPString<kBockRamschListCapacity> bockRamschList;  // 6353
  uint8_t pad6609;                            // 6609
  THand seatWon[3];                           // 6610 seats 1..3
  THand dealtHands[3];                        // 8992 seats 1..3
};
static_assert(sizeof(TTolbImage) == 11374);
static_assert(offsetof(TTolbImage, earlyLoss) == 6352 && offsetof(TTolbImage, bockRamschList) == 6353);
static_assert(offsetof(TTolbImage, seatWon) == 6610 && offsetof(TTolbImage, dealtHands) == 8992);

#pragma pack(pop)

static_assert(std::is_trivially_copyable_v<TTolbRegion> && std::is_trivially_copyable_v<TTolbImage>);

// Seats and per-seat arrays are counted from 1.
inline int32_t& bidOf(TTolbGame& g, int seat) { assert(seat >= 1 && seat <= 3); return g.bids[seat - 1]; }
inline uint8_t& noTrickYetOf(TTolbGame& g, int seat) { assert(seat >= 1 && seat <= 3); return g.noTrickYet[seat - 1]; }
inline uint8_t& jungfrauSaidOf(TTolbGame& g, int seat) { assert(seat >= 1 && seat <= 3); return g.jungfrauSaid[seat - 1]; }
inline int32_t& bidValue(TTolbBidTable& t, int i) { assert(i >= 1 && i <= kTolbBidCapacity); return t.values[i - 1]; }
inline int32_t bidValue(const TTolbBidTable& t, int i) { assert(i >= 1 && i <= kTolbBidCapacity); return t.values[i - 1]; }
