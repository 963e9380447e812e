#pragma once
// The game-state record `gs` and the saved header of the game object.
//
// Both are stored raw in saved games, so their layout is a file format:
// packed, little-endian, every padding byte spelled out, every known offset
// asserted below. Offsets in this file are gs offsets; the saved-game file
// puts gs at file offset 17,784 (file offset = gs offset + 17,784). Offsets
// counted in the whole game object, as some games' field tables give them,
// are gs offset + 18,436.
//
// Who owns which byte range of gs (keep this table current; nothing may overlap):
//
//   gs offset        size   owner        contents
//   0 .. 46,747     46,748  core         match block, score sheet, totals, flow block, tutorial, bubbles
//   46,748          1,564   core         question block `q`
//   48,312          1,564   core         `computerQuestion` (copy of `q` for computer seats)
//   49,876             80   Mau-Mau      region (77 bytes + pad)                       [placed here, no given offset]
//   49,956              2   Mau-Mau      last laid card rank, suit                     [placed here]
//   49,960             18   core/War/..  small shared fields without a given offset    [placed here]
//   50,568          4,024   Hearts       region
//   54,592          1,642   Go Fish      region
//   56,236            840   Old Maid     region
//   57,076          1,312   War          region                                        [placed here]
//   58,424            706   Tolb         fields (705 + pad)                            [placed here]
//   59,130         11,374   Tolb         module-state image
//   70,504            368   Schwimmen    region
//   70,872          8,824   Rommé/Gin    region                                        [placed here]
//   79,696         33,284   Canasta      region                                        [placed here]
//   112,980        16,788   Doppelkopf   region (trick slots at +8 and +802)
//   129,768        17,236   Schafkopf    region (trick slots at +16 and +810)
//   147,004         3,372   Poker        region
//   150,376            92   Schnapsen    region (also Sechsundsechzig)
//   150,468         3,472   Blackjack    region (also "17 und 4")
//   153,944        10,296   Jass         region
//   164,248        18,824   meld         container image (slots, counters, four hands)
//   183,084 ..    19,408    core         seat of the computer question, menu kind, seat options,
//                                        per-seat hand lists, deal settings, seat set-ups
//
// "[placed here]": no Part gives the offset; the place fills a gap without
// touching a given byte and is asserted so that a later move is deliberate.
// Unnamed bytes are kept as `reservedNNNNN` members: zero in a fresh game,
// written back unchanged after a load. A game's own issue replaces its
// `uint8_t region[N]` with its data-only region record of the same size.
//
// Reserved gaps no Part assigns (gs ranges): 1..3, 9..11, 16..19, 46,049..46,055,
// 46,080..46,083, 46,109..46,111, 46,116..46,119, 46,133..46,135, 46,144..46,151,
// 46,461..46,477, 46,716..46,719, 46,722..46,733, 46,738..46,747, 49,958..49,959,
// 49,978..50,567, 56,234..56,235, 58,388..58,423, 153,940..153,943,
// 164,240..164,247, 183,072..183,083, 183,089..183,195, 198,636..200,935,
// 202,490..202,491.
#include <cstddef>
#include <cstdint>

#include "core/cardtypes.h"
#include "core/gamekinds.h"
#include "core/pstring.h"
#include "core/soundhost.h"  // TSpeechBubble, TOpponentInfo
#include "games/romme/rommestate.h"
#include "games/tolb/tolbstate.h"

// ---- Enumerations stored in gs --------------------------------------------------


// TPhase: 0 not started, 1 set-up and deal, 4 play, 5 game over; the others are the games' own.
enum TPhase : uint8_t { phNotStarted = 0, phDeal = 1, phPlay = 4, phGameOver = 5 };
// The highest phase any game uses (Tolb's bidding, widow, Kontra and pushing are 6..9).
constexpr int kLastGamePhase = 9;

// TSeatKind: byte 672 of a seat's pile image.
enum TSeatKind : uint8_t { skLocal = 0, skComputer = 1, skRemote = 2 };

// TSkill: first field of seatOptions.
enum TSkill : int32_t { skillBeginner = 1, skillNormal = 2, skillPro = 3, skillRandom = 4 };

// TDecisionKind: what a decision does; a and b fit int16.
enum TDecisionKind : uint8_t {
  dkPlayCard = 0,   // a: 0 (Old Maid: the seat holding the card), b: hand slot 1-based
  dkSelection = 1,  // replaces bl.selhand; never ends the wait
  dkAnswer = 2,     // a: an amount or 0, b: the answer code
  dkTakeCard = 3,   // a: the pile, b: slot 1-based
  dkGameEvent = 4,  // a: the game's own value
  dkUnused5 = 5,    // never accepted
  dkChipBet = 6,    // a: chip action, b: chip value
  dkNetNone = 7,    // never accepted (wire kind 0)
};

// Values of `decisionPending` and `cardsMoving` while the step waits.
constexpr uint8_t kDecisionAwaited = 2;
constexpr uint8_t kCardAwaited = 3;
constexpr uint8_t kBubbleShown = 3;
constexpr uint8_t kSubPhaseAsking = 3;
constexpr int32_t kStepStateShown = 99;  // game over with hands shown

#pragma pack(push, 1)

// ---- Records inside gs ------------------------------------------------------------

// Per-seat options read from the options dialogs. Only the skill's place is
// fixed by the file format; the rest follows the Tolb opponent records.
struct TSeatOptions {
  int32_t skill;         // 0   TSkill (seat 1 always 3)
  int32_t randomLevel;   // 4   1: the skill was drawn from "Zufällig"
  int32_t values[13];    // 8   value n at values[n - 2] (3..9 Tolb character values)
  TPString<100> name;    // 60
  uint8_t pad161[3];     // 161
};
static_assert(sizeof(TSeatOptions) == 164 && offsetof(TSeatOptions, name) == 60);

struct TGetBlender {  // the last accepted decision
  int16_t res_i;      // 0  argument a
  int16_t res_ii;     // 2  argument b
  uint8_t kind;       // 4  TDecisionKind
  uint8_t pad5;       // 5
};
static_assert(sizeof(TGetBlender) == 6 && offsetof(TGetBlender, kind) == 4);

struct TSelection {
  THand selhand;  // the local player's selection
};

// The current question: request flags, answers and the stored question code.
// Copied whole into computerQuestion when a seat other than the local player is asked.
struct TQuestionBlock {
  uint8_t takeAllowed;               // 0   kind 3 allowed from takeFrom / takeFrom2
  uint8_t playAllowed;               // 1   kind 0 allowed
  uint8_t unusedFlag;                // 2   cleared with the flags, carries nothing
  uint8_t answerAllowed;             // 3   kind 2 expected
  int32_t takeFrom;                  // 4   11 stock, 12 table/meld, 13 discard, or a seat pile
  int32_t takeFrom2;                 // 8
  uint8_t multiSelect;               // 12  cards are selected before the answer
  uint8_t pad13[3];                  // 13
  int32_t optionCount;               // 16  0..8
  TSelection bl;                     // 20
  TPString<80> optionCaption[9];     // 814  [0] question text, [1..8] answers
  uint8_t pad1543;                   // 1543
  int16_t optionCode[8];             // 1544 answers 1..8 (use codeAt)
  int32_t question;                  // 1560 TQuestionCode

  // Answers are counted from 1, as the catalogue numbers them.
  int16_t& codeAt(int i) { return optionCode[i - 1]; }
  int16_t codeAt(int i) const { return optionCode[i - 1]; }
};
static_assert(sizeof(TQuestionBlock) == 1564);
static_assert(offsetof(TQuestionBlock, takeFrom) == 4 && offsetof(TQuestionBlock, multiSelect) == 12 &&
              offsetof(TQuestionBlock, optionCount) == 16 && offsetof(TQuestionBlock, bl) == 20 &&
              offsetof(TQuestionBlock, optionCaption) == 814 && offsetof(TQuestionBlock, optionCode) == 1544 &&
              offsetof(TQuestionBlock, question) == 1560);

// ---- Region sizes (the games' data-only headers must match them) ------------------
constexpr size_t kMauMauRegionSize = 80;
constexpr size_t kHeartsRegionSize = 4024;
constexpr size_t kGoFishRegionSize = 1642;
constexpr size_t kOldMaidRegionSize = 840;
constexpr size_t kWarRegionSize = 1312;
constexpr size_t kTolbFieldsSize = 706;
constexpr size_t kTolbImageSize = 11374;
constexpr size_t kSchwimmenRegionSize = 368;
constexpr size_t kRommeRegionSize = sizeof(TRommeState);
constexpr size_t kCanastaRegionSize = 33284;
constexpr size_t kDoppelkopfRegionSize = 16788;
constexpr size_t kSchafkopfRegionSize = 17236;
constexpr size_t kPokerRegionSize = 3372;
constexpr size_t kSchnapsenRegionSize = 92;
constexpr size_t kBlackjackRegionSize = 3472;
constexpr size_t kJassRegionSize = 10296;
constexpr size_t kMeldSlotsSize = 60 * 260;
constexpr size_t kMeldCountersSize = 48;

constexpr int kScoreRows = 201;   // the score sheet keeps the last 201 games
constexpr int kMaxPlayers = 6;    // players 1..6 in results and totals
constexpr int kMaxSeats = 8;      // seats 1..8 at the table

// ---- The game-state record --------------------------------------------------------

struct TGameState {
  // Match block.
  uint8_t matchEnded;                         // 0      MatchOver's answer for the last counted game
  uint8_t reserved1[3];                       // 1
  float cardScale;                            // 4      1.0, 0.8 with "Mini" cards
  uint8_t meldView;                           // 8      melds laid out on the table
  uint8_t reserved9[3];                       // 9
  int32_t gamesPlayed;                        // 12     counted games of the match
  uint8_t reserved16[4];                      // 16
  int32_t scorePoints[7][kScoreRows];         // 20     [player 0..6][row 0..200]
  TPString<200> scoreDescriptions[kScoreRows];  // 5648 row descriptions
  uint8_t reserved46049[7];                   // 46049
  int32_t matchTotals[kMaxPlayers];           // 46056  players 1..6 (use totalAt)
  uint8_t reserved46080[4];                   // 46080
  int32_t balance[kMaxPlayers];               // 46084  players 1..6 (use balanceAt)

  // Game-flow block.
  uint8_t phase;                              // 46108  TPhase
  uint8_t reserved46109[3];                   // 46109
  int32_t stepState;                          // 46112  the main step's own state; 99 = over, hands shown
  uint8_t reserved46116[4];                   // 46116
  int32_t stepMode;                           // 46120  a second step value whose use is the game's
  int32_t playCounter;                        // 46124  [placed here]
  int32_t seatCounter;                        // 46128  [placed here]
  uint8_t subPhase;                           // 46132  3 = the seat on turn is asked
  uint8_t reserved46133[3];                   // 46133
  int32_t phaseStepCount;                     // 46136  main-step counter 1 [placed here]
  int32_t coreStepCount;                      // 46140  main-step counter 2 [placed here]
  uint8_t reserved46144[8];                   // 46144
  int32_t lastMainStepTick;                   // 46152
  int32_t stepElapsed;                        // 46156  ms since the last main step
  int32_t akspieler;                          // 46160  seat on turn, 1 = local player
  int32_t startSeat;                          // 46164  seat that opens the hand (the dealer)

  // Tutorial block.
  int32_t tutMoveSeat;                        // 46168
  int32_t tutMark1;                           // 46172
  int32_t tutMark2;                           // 46176
  int32_t tutMoveStepState;                   // 46180
  uint8_t tutMoveSubPhase;                    // 46184
  uint8_t tutMovePhase;                       // 46185
  uint8_t tutChipReset;                       // 46186
  TPString<32> tutLabels[8];                  // 46187
  uint8_t tutorialRunning;                    // 46451

  int32_t lastDiscarder;                      // 46452  [placed here]
  int32_t turnStartCount;                     // 46456  [placed here]
  uint8_t decisionPending;                    // 46460  2 while a decision is awaited
  uint8_t reserved46461[17];                  // 46461
  TGetBlender getBlender;                     // 46478  last accepted decision
  uint8_t bubblePending;                      // 46484
  uint8_t bubbleState[11];                    // 46485  seats 0..10, 3 while shown
  TSpeechBubble speechBubbles[11];            // 46496
  uint8_t reserved46716[4];                   // 46716
  uint8_t cardsMoving;                        // 46720  3 while a card move is awaited
  uint8_t speechBusy;                         // 46721
  uint8_t reserved46722[12];                  // 46722
  int16_t awaitedPile;                        // 46734
  int16_t awaitedIndex;                       // 46736
  uint8_t reserved46738[10];                  // 46738
  TQuestionBlock q;                           // 46748  the current question
  TQuestionBlock computerQuestion;            // 48312

  // Small regions and shared fields without a given offset.
  uint8_t maumau[kMauMauRegionSize];          // 49876
  uint8_t maumauLastRank;                     // 49956
  uint8_t maumauLastSuit;                     // 49957
  uint8_t reserved49958[2];                   // 49958
  int32_t matchNoticeCount;                   // 49960
  int32_t warRoundCounter;                    // 49964
  int32_t warLastCommentRound;                // 49968
  float effectAngle;                          // 49972
  uint8_t canastaPresetSelection;             // 49976
  uint8_t pokerTableHold;                     // 49977
  uint8_t reserved49978[590];                 // 49978

  // Game regions.
  uint8_t hearts[kHeartsRegionSize];          // 50568
  uint8_t gofish[kGoFishRegionSize];          // 54592
  uint8_t reserved56234[2];                   // 56234
  uint8_t oldmaid[kOldMaidRegionSize];        // 56236
  uint8_t war[kWarRegionSize];                // 57076
  uint8_t reserved58388[36];                  // 58388
  TTolbRegion tolb;                           // 58424
  TTolbImage tolbImage;                       // 59130
  uint8_t schwimmen[kSchwimmenRegionSize];    // 70504
  TRommeState romme;                          // 70872
  uint8_t canasta[kCanastaRegionSize];        // 79696
  uint8_t dk[kDoppelkopfRegionSize];          // 112980
  uint8_t sk[kSchafkopfRegionSize];           // 129768
  uint8_t poker[kPokerRegionSize];            // 147004
  uint8_t schnapsen[kSchnapsenRegionSize];    // 150376
  uint8_t blackjack[kBlackjackRegionSize];    // 150468
  uint8_t reserved153940[4];                  // 153940
  uint8_t jass[kJassRegionSize];              // 153944
  uint8_t reserved164240[8];                  // 164240

  // Meld container image (copied in before a save, out after a load).
  uint8_t meldSlots[kMeldSlotsSize];          // 164248
  uint8_t meldCounters[kMeldCountersSize];    // 179848
  THand meldHands[4];                         // 179896

  // Menu and seat block.
  uint8_t reserved183072[12];                 // 183072
  int32_t computerQuestionSeat;               // 183084 seat of computerQuestion; also the panel seat
  uint8_t menuGameKind;                       // 183088 as chosen (10, 11, 14 stay)
  uint8_t reserved183089[107];                // 183089
  TSeatOptions seatOptions[7];                // 183196 seats 0..6
  THand aiKnownCards[6];                      // 184344 seats 1..6 (use seatHand)
  THand aiDiscardedCards[6];                  // 189108
  THand aiDrawnCards[6];                      // 193872
  uint8_t reserved198636[2300];               // 198636
  int16_t quickDeal;                          // 200936 setting copy taken at each deal
  int16_t playDirection;                      // 200938 1 clockwise, 2 counter-clockwise
  int16_t shufflePasses;                      // 200940 cleared at each deal
  TOpponentInfo seatSetups[6];                // 200942 seats 1..6 (use setupAt)
  uint8_t reserved202490[2];                  // 202490

  // Players and seats are counted from 1.
  int32_t& totalAt(int p) { return matchTotals[p - 1]; }
  int32_t totalAt(int p) const { return matchTotals[p - 1]; }
  int32_t& balanceAt(int p) { return balance[p - 1]; }
  int32_t balanceAt(int p) const { return balance[p - 1]; }
  TOpponentInfo& setupAt(int seat) { return seatSetups[seat - 1]; }
  const TOpponentInfo& setupAt(int seat) const { return seatSetups[seat - 1]; }
  static THand& seatHand(THand (&lists)[6], int seat) { return lists[seat - 1]; }
};

// The saved header of the game object: pile images and a few values.
struct TSeatImage {
  TCard codes[kHandCapacity];  // 0    cards 1..count
  int32_t count;               // 664
  int32_t seat;                // 668  seat or role of the pile
  uint8_t seatKind;            // 672  TSeatKind (images 1..8)
  uint8_t unused673[3];        // 673
};
static_assert(sizeof(TSeatImage) == 676 && offsetof(TSeatImage, count) == 664 &&
              offsetof(TSeatImage, seat) == 668 && offsetof(TSeatImage, seatKind) == 672);

struct TCGHeader {
  uint8_t gameKind;                // 0      TGameKind being played
  uint8_t reserved1[3];            // 1
  TSeatImage seatImages[21];       // 4      images of piles 1..20 (entry 0 unused)
  uint8_t uninterpreted[3564];     // 14200  written and read back as it stands
  uint8_t savedInputState;         // 17764  copy of aStatus
  uint8_t reserved17765[3];        // 17765
  int32_t savedPlayerCount;        // 17768  copy of playerCount
  int32_t companionCheck;          // 17772  check value of the companion files; 0 none
  int32_t pickKey;                 // 17776
  int32_t lastPickKey;             // 17780
};

#pragma pack(pop)

// An opponent's name is a length-prefixed string of up to 255 characters.
static_assert(sizeof(TOpponentInfo::name) == sizeof(TPString<255>));
inline TPString<255>& nameOf(TOpponentInfo& o) { return *reinterpret_cast<TPString<255>*>(o.name); }
inline const TPString<255>& nameOf(const TOpponentInfo& o) { return *reinterpret_cast<const TPString<255>*>(o.name); }

static_assert(sizeof(TCGHeader) == 17784 && offsetof(TCGHeader, seatImages) == 4 &&
              offsetof(TCGHeader, savedInputState) == 17764 && offsetof(TCGHeader, savedPlayerCount) == 17768 &&
              offsetof(TCGHeader, pickKey) == 17776 && offsetof(TCGHeader, lastPickKey) == 17780);

// Every offset of gs known to the file format. A failing line means a field moved.
static_assert(sizeof(TTolbRegion) == kTolbFieldsSize && sizeof(TTolbImage) == kTolbImageSize);
#define GS_AT(field, off) static_assert(offsetof(TGameState, field) == (off), #field)
static_assert(sizeof(TGameState) == 202492);
GS_AT(matchEnded, 0);
GS_AT(cardScale, 4);
GS_AT(meldView, 8);
GS_AT(gamesPlayed, 12);
GS_AT(scorePoints, 20);
GS_AT(scoreDescriptions, 5648);
GS_AT(matchTotals, 46056);
GS_AT(balance, 46084);
GS_AT(phase, 46108);
GS_AT(stepState, 46112);
GS_AT(stepMode, 46120);
GS_AT(playCounter, 46124);
GS_AT(seatCounter, 46128);
GS_AT(subPhase, 46132);
GS_AT(phaseStepCount, 46136);
GS_AT(coreStepCount, 46140);
GS_AT(lastMainStepTick, 46152);
GS_AT(stepElapsed, 46156);
GS_AT(akspieler, 46160);
GS_AT(startSeat, 46164);
GS_AT(tutMoveSeat, 46168);
GS_AT(tutLabels, 46187);
GS_AT(tutorialRunning, 46451);
GS_AT(lastDiscarder, 46452);
GS_AT(turnStartCount, 46456);
GS_AT(decisionPending, 46460);
GS_AT(getBlender, 46478);
GS_AT(getBlender.res_ii, 46480);
GS_AT(getBlender.kind, 46482);
GS_AT(bubblePending, 46484);
GS_AT(bubbleState, 46485);
GS_AT(speechBubbles, 46496);
GS_AT(cardsMoving, 46720);
GS_AT(speechBusy, 46721);
GS_AT(awaitedPile, 46734);
GS_AT(awaitedIndex, 46736);
GS_AT(q, 46748);
GS_AT(q.takeAllowed, 46748);
GS_AT(q.playAllowed, 46749);
GS_AT(q.answerAllowed, 46751);
GS_AT(q.takeFrom, 46752);
GS_AT(q.takeFrom2, 46756);
GS_AT(q.multiSelect, 46760);
GS_AT(q.optionCount, 46764);
GS_AT(q.bl.selhand, 46768);
GS_AT(q.optionCaption, 47562);
GS_AT(q.optionCode, 48292);
GS_AT(q.question, 48308);
GS_AT(computerQuestion, 48312);
GS_AT(maumau, 49876);
GS_AT(maumauLastRank, 49956);
GS_AT(matchNoticeCount, 49960);
GS_AT(warRoundCounter, 49964);
GS_AT(effectAngle, 49972);
GS_AT(canastaPresetSelection, 49976);
GS_AT(pokerTableHold, 49977);
GS_AT(hearts, 50568);
GS_AT(gofish, 54592);
GS_AT(oldmaid, 56236);
GS_AT(war, 57076);
GS_AT(tolb, 58424);
GS_AT(tolbImage, 59130);
GS_AT(schwimmen, 70504);
GS_AT(romme, 70872);
GS_AT(canasta, 79696);
GS_AT(dk, 112980);
GS_AT(sk, 129768);
GS_AT(poker, 147004);
GS_AT(schnapsen, 150376);
GS_AT(blackjack, 150468);
GS_AT(jass, 153944);
GS_AT(meldSlots, 164248);
GS_AT(meldCounters, 179848);
GS_AT(meldHands, 179896);
GS_AT(computerQuestionSeat, 183084);
GS_AT(menuGameKind, 183088);
GS_AT(seatOptions, 183196);
GS_AT(aiKnownCards, 184344);
GS_AT(aiDiscardedCards, 189108);
GS_AT(aiDrawnCards, 193872);
GS_AT(quickDeal, 200936);
GS_AT(playDirection, 200938);
GS_AT(shufflePasses, 200940);
GS_AT(seatSetups, 200942);
#undef GS_AT

// Trick slots of the two trick games lie at fixed places inside their regions.
constexpr size_t kDoppelkopfTrickSlot1 = 8, kDoppelkopfTrickSlot2 = 802;
constexpr size_t kSchafkopfTrickSlot1 = 16, kSchafkopfTrickSlot2 = 810;
static_assert(offsetof(TGameState, dk) + kDoppelkopfTrickSlot1 == 130772 - 17784);
static_assert(offsetof(TGameState, dk) + kDoppelkopfTrickSlot2 == 131566 - 17784);
static_assert(offsetof(TGameState, sk) + kSchafkopfTrickSlot1 == 147568 - 17784);
static_assert(offsetof(TGameState, sk) + kSchafkopfTrickSlot2 == 148362 - 17784);

// The saved-game file: header, gs, chip snapshot.
constexpr size_t kSaveGsOffset = 17784;
constexpr size_t kSaveChipsOffset = 220276;
constexpr size_t kSaveGameSize = 220532;
static_assert(kSaveGsOffset == sizeof(TCGHeader) && kSaveChipsOffset == kSaveGsOffset + sizeof(TGameState) &&
              kSaveGameSize == kSaveChipsOffset + 256);
