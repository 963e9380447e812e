#pragma once
// The pre-flop table and the betting words.
//
// "pfp.txt" holds, for two hole cards by their ranks, whether they are suited
// and the number of players in the hand, the chance that the hand wins before
// any community card is seen. We store each hand's equity: its chance to win
// plus each split shared among the tied hands, against random hands on a
// random board (tools/pfpgen writes the file).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/cardtypes.h"

#pragma pack(push, 1)
// The whole content of "pfp.txt", no header: chance b / 255 by
// [firstRank 1..13][secondRank 1..13][suited 0..1][players 2..7], last index
// fastest. Both orders of two ranks have their own entries; suited pairs are
// never read.
struct TPreflopTable {
  uint8_t chance[13][13][2][6];
};
#pragma pack(pop)
static_assert(sizeof(TPreflopTable) == 2028);

// 1-based ranks (pokerRank: 1 Two .. 13 Ace) and players 2..7, as the file counts them.
inline uint8_t& preflopAt(TPreflopTable& t, int firstRank, int secondRank, int suited, int players) {
  return t.chance[firstRank - 1][secondRank - 1][suited][players - 2];
}
inline uint8_t preflopAt(const TPreflopTable& t, int firstRank, int secondRank, int suited, int players) {
  return t.chance[firstRank - 1][secondRank - 1][suited][players - 2];
}

// The table in use, filled once at start; all zero until a file was read.
extern TPreflopTable preflopTable;

// Reads folder/data/pfp.txt when it exists, else the user's copy
// folder/pfp.txt (a damaged copy is set aside as "pfp.txt.bad" and the shipped
// table read). A missing file or one of the wrong size is logged and leaves
// the table as it was (every pre-flop chance is then 0); the result tells
// whether it was read.
bool loadPreflopTable(const std::filesystem::path& folder);
// Takes a whole table from its bytes; the empty text then, else the reason
// (the table in use is unchanged).
std::string readPreflopTable(std::string_view bytes);

// Chance 0..1 of the two cards (card1's rank first) with players 2..7 in the
// hand. Cards without a poker rank or players outside 2..7 are reported and
// give 0.
float preflopChance(const TCard& card1, const TCard& card2, int players);

// The betting word of a code (0..4 buttons, 5..10 seat labels, else empty),
// in cp1252. betMade: a bet was made in this round; setsum and poteinsatz of
// the seat on turn decide between call and check.
std::string pokerActionWord(int code, bool germanTerms, bool betMade, int32_t setsum, int32_t poteinsatz);
