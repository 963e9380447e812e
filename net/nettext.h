#pragma once
// Texts in which hands, piles and settings checksums travel inside records,
// and the numbering of seats: the network counts seats as the host does
// (global 1..8); the game counts them with the own seat as 1 (local).
#include <string>
#include <string_view>
#include <vector>

#include "core/cardtypes.h"

struct TSpieler;

// Count in at least three digits, then per card chr(suit * 15 + rank) and the
// low byte of the card's slot.
std::string encodeHand(const THand& hand);
// False, leaving `out` untouched, when the count is not a number, exceeds what
// the text holds or the capacity, or a card code is no card.
bool decodeHand(std::string_view text, THand& out);

// Count in at least three digits, then chr(suit * 15 + rank) per card.
std::string encodeStack(const TSpieler& pile);
// Sets the pile's count and each card's rank and suit; the other card data
// stay. False, changing nothing, on a text that is no pile.
bool decodeStack(TSpieler& pile, std::string_view text);

// Settings checksum: games played, "_", the global seat on turn (for Tolb
// followed by the dealer's), "_", then the totals of global seats 1..count.
std::string netChecksumText(int gamesPlayed, int globalOnTurn, int tolbDealer, const std::vector<int>& totals);

// Seat numbering around the own global seat, wrapping within the player count.
int globalToLocalSeat(int seat, int own, int count);
int localToGlobalSeat(int seat, int own, int count);

// The first five characters of a game's internal name, padded with "a".
std::string netGameCode(std::string_view internalName);
// UDP port of the own side (1234 hosting, else 1235), or of the other side with `peer`.
int udpPort(bool hosting, bool peer);
