#pragma once
// Card codes and the routines on hand lists that every game, computer player,
// the table scene and the game object use. All are free functions on plain
// records: a hand passed by reference is changed in place, a hand passed by
// value (or as const&, where no other argument can alias it) is left alone.
// None of them allocates. Positions are 1-based.
//
// "Same card": equal rank and suit. "Exact": also equal slot number nr.
// Find routines return the last matching position, 0 when nothing matches.
//
// Suit filters and suit counts take suit 6 as "the trumps of the current game",
// asked through istrump, which in turn asks the game through core/cardhooks.h.
//
// Misuse that the game logic cannot report sensibly (an index outside a list,
// a list too long for the target of a conversion) is a range error: the
// routine throws std::out_of_range before it changes anything.
#include <cstdint>
#include <string_view>

#include "core/cardtypes.h"

// Rank codes (byte t), one table for all games.
enum TCardRank : uint8_t {
  rkSeven = 1, rkEight = 2, rkNine = 3, rkJack = 4, rkQueen = 5, rkKing = 6, rkTen = 7, rkAce = 8,
  rkTwo = 9, rkThree = 10, rkFour = 11, rkFive = 12, rkSix = 13, rkJoker = 14,
};

// Suit codes (byte f); sfTrumps stands for the current game's trumps in filters.
enum TCardSuit : uint8_t { sfClubs = 1, sfSpades = 2, sfHearts = 3, sfDiamonds = 4, sfTrumps = 6 };

inline bool sameCard(TCard a, TCard b) { return a.t == b.t && a.f == b.f; }
inline bool exactCard(TCard a, TCard b) { return a.t == b.t && a.f == b.f && a.nr == b.nr; }
inline bool sameCard(TCard16 a, TCard16 b) { return a.t == b.t && a.f == b.f; }

// Throws the range error described above, naming the routine.
[[noreturn]] void cardRangeError(const char* routine);

// --- Card codes --------------------------------------------------------------
TCard makecard(int rank, int suit);
TCard compacttocard(TCard16 card16);
bool iscardcode(TCard card);
bool istrump(TCard card);
bool istrumpdef(TCard card, bool def);

// --- Add: append behind the last card; a full list shows
// "ACHTUNG! handaddk: Fehler bei Bereichsüberprüfung" and stores nothing.
void handaddk(THand& hand, TCard card);
void handaddk64(THand64& hand64, TCard card);
void handaddk25(THand25& hand25, TCard card);
void handaddk25w(THand25& hand25, TCard16 card16);

// --- Remove ---------------------------------------------------------------
void handdelk(THand& hand, TCard card);
void hand64delk(THand64& hand64, TCard card);
void hand25delk(THand25& hand25, TCard16 card16);
void handdelallk(THand& hand, TCard card);
void handdelrank(THand& hand, int rank);
void handsubhand(THand& hand, THand other);
void handsubhand1(THand& hand, THand other);

// Removes and returns the card at index (1..count); later cards move down.
TCard handdelat(THand& hand, int index);
TCard hand64delat(THand64& hand64, int index);
TCard16 hand25delat(THand25& hand25, int index);

// --- Clear and reset --------------------------------------------------------
void handclear(THand& hand);  // count 0; marks 0 except while Canasta is played
void handreset(THand& hand);  // count 0; rank and suit of the first ten entries 0
void hand64clear(THand64& hand64);
void hand64reset(THand64& hand64);
void hand25reset(THand25& hand25);
void handsetk(TCard card, THand& hand);

// --- Find -------------------------------------------------------------------
int handfindk(const THand& hand, TCard card);
int hand64findk(const THand64& hand64, TCard card);
int handfindk2(const THand& hand, TCard card, TCard other);
int handlastk(const THand& hand, TCard card);
int handfindrank(const THand& hand, int rank);

// --- Count ------------------------------------------------------------------
int handcountk(const THand& hand, TCard card);
int handcountk2(const THand& hand, TCard card);
int handcountrank(const THand& hand, int rank);
int hand64countrank(const THand64& hand64, int rank);
int hand64countrank2(const THand64& hand64, int rank);
int handcountsuitnt(const THand& hand, int suit);
int hand64countsuit(const THand64& hand64, int suit);
int hand64countsuit2(const THand64& hand64, int suit);
int handcountsuit(const THand& hand, int suit);
int32_t handpoints(const THand& hand);

// --- Membership -------------------------------------------------------------
bool handhasexact(const THand& hand, TCard card);
bool handhask(const THand& hand, TCard card);
bool hand64hask(const THand64& hand64, TCard card);
bool handhasrank(const THand& hand, int rank);
bool hand64hasrank(const THand64& hand64, int rank);

// --- Suit and rank filters --------------------------------------------------
int handkeepsuit(THand& hand, int suit);
int hand64keepsuit(THand64& hand64, int suit);
int handdropsuit(THand& hand, int suit);
int handfollowsuit(THand hand, int suit, THand& out);
void handfilterrank(THand hand, int rank, THand& out);
void handtakerank(THand& hand, int rank, THand& out);
void playablecards(const THand& hand, THand& out);
void handsplit(THand hand, int mode, std::string_view suitText, bool takeSelected, THand& out);

// --- Combine ----------------------------------------------------------------
void handaddhand(THand& hand, THand other);
void hand64addhand(THand64& dst, THand64 src);
void hand64append(THand64& dst, THand64 src);

// --- Conversions (the flag byte always travels) -----------------------------
void handto64(THand hand, THand64& out64);
void hand64tohand(THand64 hand64, THand& out);
void handto25(THand hand, THand25& out25);
void hand25tohand(THand25 hand25, THand& out);

// --- Utility ----------------------------------------------------------------
void handinsertk(THand& hand, TCard card, int position);
void handrenumber(THand& hand);
void xassignfromto(THand hsrc, THand& hdst);
TCard handtakerandom(THand& hand);
void handshuffle(THand& hand);
void swapcards(TCard& a, TCard& b);
