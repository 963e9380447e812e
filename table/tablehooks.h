#pragma once
// What the table model needs from the game object, the settings, the frame
// loop, the sound and the games. The table scene moves cards for every game but
// must not include a game's headers, nor depend on the shape of the game
// object, so each need is one hook here.
//
// Every hook starts with a stand-in that reads or writes a plain record of
// values, tableDefaults(), so the model runs headless and in tests on its own:
// a test sets tableDefaults().phase = 4 and the move code sees phase 4. The
// game object and the application install their own routines at start:
//  - the game object: playerCount, phase, stepState, subPhase, akspieler, the
//    question block (playAllowed, takeAllowed, takeFrom, multiSelect,
//    bl.selhand), setWait/waitPile/waitIndex/cardsMoving (its awaited pile
//    and slot and cardsMoving), setLastMove, cardDone (Tglapp.carddone ->
//    TCG.cardDone), the rule and layout hooks of the games;
//  - the application: cameraMode and cardSpeed (envparam), frameRate and the
//    developer switches (TFXLApplication), karteBewegt (the computer player
//    found by Tglapp.getCardAIByType), the pick globals and the hand buttons.
// Headless runs set instantFlights.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/cardtypes.h"
#include "core/piles.h"

// Camera modes of the settings.
enum TCameraMode : int32_t { cmStandard = 0, cmTop = 1, cmSide = 2 };

// The values the stand-ins read and write.
struct TTableDefaults {
  // Game object.
  int32_t playerCount = 3;
  uint8_t phase = 0;
  int32_t stepState = 0;
  uint8_t subPhase = 0;
  int32_t akspieler = 1;
  bool playAllowed = false;
  bool multiSelect = false;
  bool takeAllowed = false;
  int32_t takeFrom = 0;
  int32_t takeFrom2 = 0;  // a second pile the human may take from (the stock and the discard)
  int16_t waitPile = 0;
  int16_t waitIndex = 0;
  uint8_t cardsMoving = 0;
  int32_t lastMove[5] = {};  // card code, toPile, toIndex, fromPile, fromIndex
  uint8_t aStatus = 0;
  THand selhand{};
  THand trickList{};
  float spinAngle = 0;
  bool tutorialRunning = false;
  bool meldMode = false;      // Canasta and Rommé: melds lie on the table pile
  bool ginFlag = false;       // Rommé runs as Gin Rummy
  TCard rommeMarked{};        // the card taken from the discard pile
  int16_t rommeMarkedSlot = 0;
  int32_t trickCounter = 1;   // Jass and Hearts
  int32_t schwimmenSortedPlace = 0;
  int32_t blackjackDeckCount = 1;
  bool siebzehnUndVier = false;
  int32_t canastaPacks = 2;
  int32_t dealerSeat = 0;
  bool marriageShown = false;  // Schnapsen
  TCard maumauTableCard{};
  int32_t maumauWishedSuit = 0;
  // Settings and frame.
  int32_t cameraMode = cmStandard;
  float cardSpeed = 26;
  float frameRate = 60;
  float windowAspect = 4.0f / 3.0f;
  bool netActive = false;
  int32_t namingSet = 1;
  int32_t sliders[3] = {50, 50, 50};  // the hidden developer sliders varx, vary, varz
  bool checkBox4 = false;
  bool fastSimulation = false;
  bool pokerTableHold = false;
  // Picking.
  int32_t pickHover = 0;
  int32_t pickPrevHover = 0;
};

TTableDefaults& tableDefaults();

// A landed flight as the frame step hands it on.
struct TLandedMove;

struct TTableLink {
  // ---- Game object: read ----
  std::function<int()> playerCount;
  std::function<int()> phase;
  std::function<int()> stepState;
  std::function<int()> subPhase;
  std::function<int()> akspieler;
  std::function<bool()> playAllowed;
  std::function<bool()> multiSelect;
  std::function<bool()> takeAllowed;
  std::function<int()> takeFrom;
  std::function<int()> takeFrom2;
  std::function<bool()> tutorialRunning;
  std::function<bool()> meldMode;
  std::function<bool()> ginFlag;
  std::function<THand&()> selhand;     // bl.selhand
  std::function<int()> trickCount;     // cards in the current trick list
  std::function<int()> trickCounter;   // Jass and Hearts trick-card counter
  std::function<int()> blackjackDeckCount;
  std::function<bool()> siebzehnUndVier;
  std::function<int()> canastaPacks;
  std::function<int()> dealerSeat;     // the seat the game records as dealer (Blackjack placecards)
  std::function<bool()> marriageShown;
  std::function<TCard()> maumauTableCard;
  std::function<int()> maumauWishedSuit;
  // ---- Game object: written ----
  std::function<void(int pile, int index, int cardsMoving)> setWait;
  std::function<int()> waitPile;
  std::function<int()> waitIndex;
  std::function<int()> cardsMoving;
  std::function<void(TCard card, int toPile, int toIndex, int fromPile, int fromIndex)> setLastMove;
  std::function<void(uint8_t status)> setAStatus;
  std::function<float&()> spinAngle;
  // Rommé's marked card (card and slot), read and cleared by the landing.
  std::function<TCard&()> rommeMarkedCard;
  std::function<int16_t&()> rommeMarkedSlot;
  std::function<void(int place)> setSchwimmenSortedPlace;
  // TCG.cardDone through Tglapp.carddone: one landed move handed to the game.
  std::function<void(int fromPile, int toPile, int fromIndex, int toIndex, int kind)> cardDone;

  // ---- Settings, window and frame loop ----
  std::function<int()> cameraMode;
  std::function<float()> cardSpeed;
  std::function<float()> frameRate;
  std::function<bool()> wideScreen;
  std::function<float()> windowAspect;
  std::function<bool()> netActive;
  std::function<int()> namingSet;
  std::function<int(int which)> slider;  // 0 varx, 1 vary, 2 varz
  std::function<bool()> checkBox4;
  std::function<bool()> fastSimulation;
  std::function<bool()> pokerTableHold;
  std::function<bool()> pokerFast;
  std::function<float()> pokerFastFactor;
  // Headless runs: every flight, shuffle and slide completes at once, landing
  // callbacks and the hand-off unchanged.
  bool instantFlights = false;
  // Runs that never draw the table (self-play): the layout leaves the card
  // records' placements alone and only uses up the cosmetic draws that
  // placing them takes, so that every later draw and the play stay the same.
  // Counts, roles and the piles' own places are set as always.
  bool placementsUnseen = false;

  // ---- Sound, computer players, picking, panels ----
  std::function<void(int effect, int pile, int slot)> playEffect;
  std::function<void(int fromPile, int toPile, TCard card)> karteBewegt;
  std::function<void(int fromPile, int fromIndex, int toPile, int toIndex, TCard card, bool faceUp, int mode)>
      bjCountCard;
  std::function<void()> chipTick;
  std::function<int&()> pickHover;
  std::function<int&()> pickPrevHover;
  std::function<void()> clearPickResults;  // the two pick results gethand clears
  std::function<void(int slot, bool on)> setHandButton;  // seat 1's card element in the in-game panel
  // Diagnostics that must not stop a deal: written to the error log.
  std::function<void(const std::string& text)> logError;

  // ---- Rule hooks of the games (empty: the game has none) ----
  std::function<bool(uint8_t kind, const TPileCard& card)> legalCard;
  std::function<bool(uint8_t kind, TCard a, TCard b, bool simulate)> mayPlayOn;
  std::function<bool(uint8_t kind)> anyCardSelectable;  // Tolb's play gate
  std::function<int(TCard card)> maumauCardRole;
  std::function<bool(int pile, bool force)> isHandOpen;  // ishandopen
  std::function<bool()> heartsPassAcross;
  std::function<void(int mode, int ranks)> schnapsenMarriage;

  // ---- Layout hooks of the games ----
  std::function<bool(int pile, int slot)> blackjackCardFaceUp;
  std::function<bool(int pile, int slot)> warCardFaceUp;
  std::function<bool(int pile, int slot)> schnapsenCardFaceUp;
  // The points shown on the top card of a trick pile; empty: the game shows none.
  std::function<void(int pile, std::string& text)> schnapsenPointsText;
  std::function<void(int pile, std::string& text)> jassPilePointsText;
  std::function<int(int seat)> blackjackSeatOffset;
  std::function<void(int pile)> blackjackLayoutTable;
  std::function<void(TSpieler& pile, bool alternate, float fanCount)> oldmaidHandLayout;
  std::function<void(TSpieler& pile, bool alternate, float fanCount)> warHandLayout;
  std::function<void()> schnapsenLayoutTable;
  std::function<void()> gofishLayoutTable;
  std::function<void()> oldmaidLayoutTable;
  std::function<void(int count, int index)> warLayoutTable;
  std::function<void()> tutCardRow;
  // The trick-spot hooks of Schnapsen, Go Fish, Old Maid and War: they adjust
  // the resting place of a card the seat plays.
  std::function<void(uint8_t kind, int seat, TCardPlacement& out)> trickSpot;
};

TTableLink& tableLink();
// Puts every hook back to its stand-in and tableDefaults() to its start values,
// and points the meld container's table questions at this link.
void resetTableLink();
void installTableMeldHooks();

// A card code as the 32-bit value stored in int32 fields (rank, suit, slot).
inline int32_t packCard(TCard c) { return int32_t(uint32_t(c.t) | uint32_t(c.f) << 8 | uint32_t(c.nr) << 16); }
inline TCard unpackCard(int32_t v) {
  const uint32_t u = uint32_t(v);
  return TCard{uint8_t(u & 0xff), uint8_t((u >> 8) & 0xff), uint16_t(u >> 16)};
}

// Shorthands used throughout the table model.
inline int tlPlayerCount() { return tableLink().playerCount(); }
inline bool tlCamTop() { return tableLink().cameraMode() == cmTop; }
// Whether the window showing the table is wider than 4:3 (as the window's
// own aspect says, also where no one set the wideScreen hook).
inline bool tlWideWindow() { return tableLink().windowAspect() > 1.3433333f; }
inline bool tlCamSide() { return tableLink().cameraMode() == cmSide; }
void tableLog(const std::string& text);
