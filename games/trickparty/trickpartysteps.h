#pragma once
// The steps the two four-seat party games take alike: the deal's clean
// table, the play of a card into the trick and the trick's way to its winner,
// the rules of following, and the questions on the five party views. Each game
// keeps its own phases and calls these with its own piles and region.
#include <cstdint>
#include <string>

#include "core/cards.h"
#include "core/cardtypes.h"
#include "games/trickparty/trickpartystate.h"

// ---- Steps ----------------------------------------------------------------------------------

// A main step begins: the step counters move on. Before the first deal it
// turns the game to the deal and returns true (the game then clears its own
// deal's fields and the step ends).
bool trickStepBegins();

// ---- Deal ------------------------------------------------------------------------------------

// The game waits for the card in the pile's slot to land.
// Hands, won piles and the trick pile empty for a new deal.
void trickEmptyPiles(int trickPile);
// The computer players forget the last deal.
void trickForget(TAiMemory& ai);
// The dealer of a deal: by the option at a match's start (1: drawn, else the
// option's seat + 1), otherwise `next`, the seat after the last dealer.
int trickDealer(bool newMatch, int firstDealerOption, int next);

// A limit from the options page's text: its leading number (up to a blank),
// 99999 for no number or more than that.
int32_t trickParseLimit(const std::string& text);

// The Augen of a card (Ace 11, Ten 10, King 4, Ober/Queen 3, Unter/Jack 2) and of a hand.
int trickCardPoints(TCard card);
int trickHandPoints(const THand& hand);

// ---- The match -------------------------------------------------------------------------------

// "<games> von <rounds> Runden gespielt, <best total> von <points> max.
// Punkten erreicht"; 99999 rounds and 0 points stand for no limit.
std::string trickStatusLine(int32_t roundsLimit, int32_t pointsLimit);
// The match ends at its rounds, at the 200 games the score sheet holds, or
// when a seat's total reaches the points (0: no limit).
bool trickMatchOver(int32_t roundsLimit, int32_t pointsLimit);
// Enters the human seat's total in the game's highscores, by the games the
// match lasted; text names the place reached, empty for none.
void trickHighscoreEntry(int kind, std::string& text);

// ---- Piles -----------------------------------------------------------------------------------

// The cards of a pile as they lie, nr = place in the pile; empty places left out.
THand trickPileHand(int pile);
// The cards in the four hands together.
int trickCardsInHands();

// A region's trick and playable cards cleared for a deal, the trick's first place next.
template <class Region>
void trickClearForDeal(Region& r) {
  r.trickPos = 1;
  handclear(r.trickList);
  handclear(r.trickBySeat);
  handclear(r.playable);
}

// ---- Play ------------------------------------------------------------------------------------

// The card that landed last on the trick pile goes into the trick as the
// seat's card (in bySeat at the seat's place, in list in play order).
// False when the trick pile is empty.
bool trickLayCard(THand& bySeat, THand& list, int seat, int trickPile);
// The trick pile's cards fly to the won pile, last card first; the game waits for them.
void trickCollect(int trickPile, int wonPile);
// A region's trick, taken: cleared, and its cards collected to the won pile.
template <class Region>
void trickTakeIn(Region& r, int trickPile, int wonPile) {
  handclear(r.trickBySeat);
  handclear(r.trickList);
  r.trickPos = 1;
  trickCollect(trickPile, wonPile);
}

// The question goes to the seat on turn; no network answer is pending.
void trickAsk(int question);

// What a game adds to the play's steps. Empty hooks do nothing.
struct TTrickPlaySteps {
  int trickPile = 0;
  int cardQuestion = 0;
  int (*cardsInHands)() = nullptr;
  void (*computePlayable)(THand& out) = nullptr;
  bool (*isPlayable)(TCard card) = nullptr;
  int (*nextSeat)(int seat, int steps) = nullptr;
  void (*beforeAsk)() = nullptr;          // the card is about to be asked for
  void (*afterAsk)() = nullptr;           // the card was asked for
  void (*answered)(int seat) = nullptr;   // an answer came with the card request; the card is asked again
  void (*cardChosen)(TCard card) = nullptr;  // an allowed card, before it flies
  void (*cardLaid)(int seat) = nullptr;   // the card lies in the trick
  void (*takeTrick)() = nullptr;          // the full trick goes to its winner
  void (*trickTaken)() = nullptr;         // the trick's cards landed, the next trick is due
  void (*buildResult)() = nullptr;
};

// The region's fields the play's steps work on. trickPos is a copy (the
// region is packed): the steps write it back only where they moved it on, as
// a hook (taking the trick) may set the region's own.
struct TTrickPlayRegion {
  THand& playable;
  THand& trickList;
  THand& trickBySeat;
  int32_t trickPos;
};
// One step of the play by the game state's stepState: 1 ask for a card,
// 2 the answer, 3 the card landed, 555 the trick full, 4 the trick taken,
// 5 the next trick, 77 the deal's result.
void trickPlayStepOn(TTrickPlayRegion& r, const TTrickPlaySteps& steps);
template <class Region>
void trickPlayStep(Region& r, const TTrickPlaySteps& steps) {
  TTrickPlayRegion on{r.playable, r.trickList, r.trickBySeat, r.trickPos};
  const int32_t before = on.trickPos;
  trickPlayStepOn(on, steps);
  if (on.trickPos != before) r.trickPos = on.trickPos;
}

// ---- Rules of following ----------------------------------------------------------------------

// The card follows the led card: a trump on a trump, else the led suit without its trumps.
bool trickFollows(TCard card, TCard led, bool (*isTrump)(TCard));
// The first card of the trick once one lies there; an empty card before.
TCard trickLedCard(const THand& list, int trickPos);
// The card beats the best card so far: a higher trump, a trump on a plain
// card, or a higher card of the same plain suit (higher by prlwert).
bool trickBeats(TCard card, TCard best, bool (*isTrump)(TCard));
// The trick's place (1-based) of the card that takes it, by the game's beats.
int trickBestPosition(const THand& trick, bool (*beats)(TCard, TCard));
// The seat that takes the trick (0 for an empty trick): the seat `steps`
// after the leader by the game's nextSeat(seat, steps).
int trickWinnerSeat(const THand& trick, bool (*beats)(TCard, TCard), int (*nextSeat)(int, int));
// The card that takes the trick; an empty card for an empty trick.
TCard trickWinningCard(const THand& trick, bool (*beats)(TCard, TCard));
// The hand holds the card (same rank and suit).
bool trickHolds(const THand& hand, TCard card);

// ---- Questions on the party views ------------------------------------------------------------

// The belief of the seat in the view, or its guess; out of range a message
// naming the game and kPartyUnknown.
int32_t partyOfChecked(const TPartyView views[5], int seat, int view, const char* game);
// The belief alone, kPartyUnknown out of range.
int32_t partyBelief(const TPartyView views[5], int seat, int view);
// A seat's party is not yet known to all.
bool partyAnyOpen(const TPartyView views[5]);
