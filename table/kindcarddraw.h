#pragma once
// What the card drawing asks of the game being played where one game draws
// its cards differently: how large a sheet is, which flights hide a face in
// the mirror, which piles a sweep leaves out, how a card is shaded. A game
// registers its answers for its own kind (a variant's are its base game's);
// a member left null or false gives the common drawing, so no game's answers
// change another game's table.
#include <cstdint>

#include "core/cardtypes.h"
#include "core/piles.h"
#include "table/sceneenv.h"

struct TCardDrawState;

// A card of a lay-off on its way to a meld, as the lay-off plan places it.
struct TLayoffFlight {
  TCard card{};
  int place = 0;          // its place in the meld once laid off
  int oldEnd = 0;         // the meld's last place before the lay-off
  int markedPlace = 0;    // the place a card takes in a joker's stead; 0: no joker taken back
  int orderedPlaces = 0;  // places the plan gives the meld's cards that stay
  int rank = 1;           // 1 for the laid-off card with the lowest place, 2 the next...
};

// How far a laid-off card climbs for its place: half a step for each line it
// lies beyond (the meld's old end, the joker's place, the places of the cards
// that stay), and a tenth more per laid-off card before it, so that cards
// laid together do not cross.
float layoffPlaceLift(const TLayoffFlight& f);

struct TKindCardDraw {
  // ---- Where and how large ----
  // A sheet's size after the common scaling by the card scale.
  void (*sheetSize)(float& width, float& height) = nullptr;
  // The sheets of one pile drawn smaller or larger (1 unchanged); a card on
  // its way between two piles changes its size as it flies.
  float (*pileSheetScale)(int pile) = nullptr;
  // A turn about the sheet's vertical axis (degrees) after the back side's
  // turn, for a seat's card the game shows turned (flying: drawn on its way);
  // false: none.
  bool (*seatCardTurn)(const TSceneEnv& env, int pile, const TCardAnim& an, bool flying, float& degrees) = nullptr;

  // ---- Which sides and pictures ----
  // Cards flying to the deck or the second stock keep their picture unturned.
  bool deckFlightsUnturned = false;
  // Reflection pass: this flying card shows its hidden face in the mirror.
  bool (*mirrorHidesFlight)(int pile, const TCardAnim& an) = nullptr;
  // Every pass: this flying card shows its hidden face, should its face turn
  // to the eye on the way (a card the rules keep hidden).
  bool (*flightHidesFace)(int pile, const TCardAnim& an) = nullptr;
  // Side view: the trick's cards (pile 12, or on their way there) show their
  // faces, and both sides in the mirror.
  bool sideViewTrickOpen = false;
  // A seat's open hand keeps its drawing order in this view.
  bool (*openHandKeepsOrder)(const TSceneEnv& env) = nullptr;
  // The deck's cards show their faces where they lie (a widow after the game).
  bool (*deckShowsFaces)(const TSpieler& deck) = nullptr;
  // The shadow pass draws every card of a long hand of another seat.
  bool wholeHandShadows = false;
  // A centre pile the first sweep leaves out (the game draws it elsewhere).
  bool (*sweepLeavesOut)(int pile) = nullptr;
  // Every seat's hand takes a pick, not only the one picked from: a click
  // on a hand the player may not take from reaches the game, which says why.
  bool everyHandPicked = false;
  // Every card of every centre pile takes a pick, not only the piles the
  // question takes from and their outer cards: a click on a card the player
  // may not take yet reaches the game, which says why (Schwimmen's middle
  // before a card of the hand is chosen).
  bool everyCentrePilePicked = false;

  // Whether two seats play as partners, whose melds are dimmed alike; null:
  // each seat alone.
  bool (*partners)(int seatA, int seatB) = nullptr;

  // Laid-off cards climb over the melds by their places in the meld, and the
  // meld's cards rise as they slide aside for them; null: the small rises of
  // the common drawing. The lift of a laid-off card in flight; `from` is the
  // share of its flight (0..1) before the climb begins.
  float (*layoffLift)(const TLayoffFlight& f, float& from) = nullptr;

  // How strongly a card is highlighted (0 none): it sways, on the table
  // pile it also rises, and it is drawn even where a card rests on it.
  float (*cardHighlight)(int pile, int index) = nullptr;

  // ---- The sheet ----
  // The factor d of the ordinary shading from the card's opacity (1 when null).
  float (*shadeDepth)(const TSceneEnv& env, float alpha) = nullptr;
  // The trick's cards take the deeper gradient of the trick games.
  bool deepTrickShade = false;
  // The mirror image's opacity from the common value.
  float (*mirrorShade)(const TCardDrawState& st, float v, float value) = nullptr;
  // The fewest segments of a sheet's middle strip.
  int minStripSegments = 0;
  // The part of a face picture a sheet shows, by the card picture set; false: the common part.
  bool (*faceRect)(int namingSet, float& s0, float& s1, float& t0, float& t1) = nullptr;
};

// Registers a kind's answers (a variant kind registers for its base game).
void registerKindCardDraw(int kind, const TKindCardDraw& draw);
// The answers of the kind drawn (its base game's for a variant); the common
// drawing's for a kind without any.
const TKindCardDraw& kindCardDraw(int kind);
