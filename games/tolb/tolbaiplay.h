#pragma once
// The computer player's choice of the card to play to a trick.
//
// The seat guesses the two other hands from the cards it cannot see; with the
// probability of its character value wahrs it reasons on that guess, otherwise
// several rules read the real hands (the computer opponents are allowed to
// peek, as their character says). Some rules always read the real hands or
// the hands as dealt. Leading in suit games and Grand goes by four lead rules
// per suit; leading in Null and Ramsch looks for a safe low card; following
// weighs winning the trick against throwing off the cheapest card.
//
// Every path ends in a card the seat holds and may play: should a rule ever
// come up with anything else, the first legal card is played and the slip is
// written to the log.
#include <cstdint>

#include "core/piles.h"

// The card the seat of `pile` plays (works on a copy of the pile). countdown
// is the contract's trick countdown: 2 leading, 1 second hand, 0 third hand.
// flag has no effect. The card comes as the seat's hand lists it (with its
// slot number); an empty hand gives the empty card code.
TCard spielta(const TSpieler& pile, int32_t countdown, bool flag);

// The lead in Null and Ramsch for `seat` with legal cards L and the hands a
// and b taken for the next seat and the one after. The empty card code (rank
// 0) means no choice. flag has no effect.
TCard nullLead(const THand& L, const THand& a, const THand& b, bool flag, int32_t seat, int32_t partner,
               int32_t declarer);

// The neighbours of a card in the order the computer player walks: plain
// cards by rank code (the Jack skipped outside Null and Ramsch), the jacks
// by suit, the trump suit above the Seven up to the Jack of diamonds. A card
// at the top or the bottom of its walk gives itself back, except the trump
// Seven, below which there is no card (the empty card code).
TCard nextHigherCard(TCard card);
TCard nextLowerCard(TCard card);

// Cards that follow the card led to the current trick: the whole hand when
// none follows or nothing is led (followCardsOf, seatLegalCards), nothing
// when none follows (seatFollowCards). The first argument of followCardsOf
// has no effect.
void followCardsOf(int32_t ignored, const THand& hand, THand& out);
void seatLegalCards(int32_t seat, THand& out);
void seatFollowCards(int32_t seat, THand& out);

// True when the seat reasons on its guess of the other hands this time: its
// wahrs is not 0 and above a fresh random percentage.
bool guessChance(int32_t seat);
