#pragma once
// The rule library of Tolb, the three-player bidding game with a two-card
// widow, Jacks as the top trumps, Null and Grand, played with 32 cards worth
// 120 card points (Augen). It holds the bid table, the seat roles, the card
// points, which card beats which (once as the rule of play, once as the order
// the computer player reasons with), the trick winner, matadors, the game
// multiplier, the hand filters and selectors the computer player is built
// from, the card check and the texts of doubling levels, ranks and levels.
//
// Cards: rank 1 Seven, 2 Eight, 3 Nine, 4 Jack, 5 Queen, 6 King, 7 Ten, 8 Ace;
// suit 1 clubs, 2 spades, 3 hearts, 4 diamonds. Trumps follow the contract's
// orderType through the card layer's istrump.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/cardtypes.h"
#include "games/tolb/tolbstate.h"

// ---- Module tables -----------------------------------------------------------

// Card points by rank code 1..15 (codes 9..15 are 0).
int32_t& cardpoints(int rank);
// The computer player's order within a suit by rank code 1..15.
int32_t& rankOrder(int rank);
// Base value by game type 1..20: suits 12/11/10/9, Null 23, Grand 20 or 24.
int32_t& gameBaseValue(int gameType);
// Texts: doubling levels 1..4, ranks 1..8, game levels 0..5.
const std::string& kontraText(int level);
const std::string& rankText(int rank);
const std::string& levelText(int level);

// ---- Tables and set-up ---------------------------------------------------------

void tolbBuildBidTable(int32_t grandBase);
void tolbInitTexts();
void tolbSetRankOrder(int32_t gameType);
// Called by tolbInitTexts for the hand evaluation's rule-file cache, when one
// is installed.
extern void (*tolbResetRuleCache)();

// ---- Seats ---------------------------------------------------------------------

int32_t hinterhandSeat();
int32_t vorhandSeat();
int32_t mittelhandSeat();

// ---- Comparisons ---------------------------------------------------------------

bool tolbBeats(TCard card, TCard best);
bool winsu(TCard card, TCard earlier);
bool winsu2(TCard card, TCard earlier);
// The seat that wins the trick held by seat in `trick` (entry s = seat s's card).
int32_t tolbTrickWinner(const THand& trick, int32_t leader);

// ---- Counting and values ---------------------------------------------------------

int32_t augenSum(const THand& hand);
int32_t tolbMatadors(const THand& hand, bool& with, int32_t gameType);
int32_t tolbMultiplier(const THand& hand);
int32_t tolbValueAtLeast(int32_t bid);
bool tolbPointsGame();
bool tolbIsNullOrRamsch();
int32_t countByRankOrder(const THand& hand, int32_t rank, bool below);

// ---- Hand builders ---------------------------------------------------------------

void loosehand(const THand& hand, TCard card, THand& out);
void winhand(const THand& hand, TCard card, THand& out);
// How many cards winhand would keep, without building the hand.
int winhandCount(const THand& hand, TCard card);
void beatenhand(const THand& hand, TCard card, THand& out);
// How many cards beatenhand would keep, without building the hand.
int beatenhandCount(const THand& hand, TCard card);
// The evaluation's trump contest: each trump among the first ten cards of h
// against the cards of h1 and of h2 that beat it, and each trump among their
// first ten against h's. True when either opponent's count tops h's.
bool tolbLosesTrumpContest(const THand& h, const THand& h1, const THand& h2);
void handjoin(const THand& a, const THand& b, THand& out);
void tolbUnseenCards(int32_t seat, const THand& a, const THand& b, THand& out);
bool tolbOpponentsHold(int32_t seat, TCard card);

// ---- Selectors (an empty hand gives the empty card code) ---------------------------

TCard lowestRankCard(const THand& hand);
TCard mostPointsCard(const THand& hand);
TCard strongestCard(const THand& hand);
TCard weakestCard(const THand& hand);
TCard cheapestWinner(const THand& hand, TCard card);

// ---- Check -----------------------------------------------------------------------

// Shows the construction error when card is no Tolb card. The check is
// inline: the computer player runs it for every card it compares.
void tolbCardError(TCard card, std::string_view tag);
inline void tolbCheckCard(TCard card, std::string_view tag) {
  if (card.t < 1 || card.t > 8 || card.f < 1 || card.f > 4) tolbCardError(card, tag);
}
