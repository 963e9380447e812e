#pragma once
// Card names for texts and table labels, the deck builders of the shoe, and
// the pile shuffle. Names come from two text tables the application fills at
// start-up, one row per naming set (1 French-suited, 2 German-suited,
// 3 tournament, 4 Saxon plurals, 5 English); the current set comes from the
// settings through the namingSet hook. Texts are cp1252 bytes.
#include <cstdint>
#include <string>

#include "core/cardtypes.h"
#include "core/piles.h"

constexpr int kNamingSets = 5;

// rankNames[set][rank code 0..20] and gameTypeNames[set][0..30] for sets 1..5
// (row 0 unused); gameTypeNames entries 1..4 are the suit names.
extern std::string rankNames[kNamingSets + 1][21];
extern std::string gameTypeNames[kNamingSets + 1][31];

// The naming set in use: the settings' value, 0 and anything outside 1..5 read as 1.
int currentNamingSet();

void rankname(int rank, std::string& out);
// Suit name, a blank, rank name: "Herz Dame".
void cardname(TCard card, std::string& out);
// First letter of the set-1 rank name and the suit symbol (character 151 + suit).
void cardshortname(TCard card, std::string& out);
void cardshortname2(TCard16 card16, std::string& out);
// Suit symbol (155 + suit for German suits, else 151 + suit), a blank, then the
// first letter of the rank name, the first two for the Ten.
void cardlabel(TCard card, std::string& out);

// Write the configured number of decks into pile 11's card records (deck by
// deck, rank by rank, suit by suit; rank and suit only) and return the number
// of cards. The pile's count is the caller's to set. More cards than a pile
// holds is a range error, raised before anything is written.
int32_t builddeck52();
int32_t builddeck32();
// Shuffles the codes of pile 11.
void shuffleshoe();
// Shuffles the codes of a pile; placement, card id, meld fields and animation
// stay at their positions.
void shufflepile(TSpieler& pile);
