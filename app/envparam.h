#pragma once
// The table settings the player chooses in the display options ("Anzeige")
// plus the geometry values of the chosen table, in one record every table
// routine reads by field name. Only the shell's loadenv and its helpers write
// it; the mappings below are pure so the headless runs and tests share them.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "table/tablehooks.h"  // TCameraMode, shared with the table model

struct TEnvParam {
  int32_t namingSet = 1;      // 1 French, 2 German, 3 tournament, 4 Saxon, 5 Prussian
  int32_t room = 1;           // 1..10
  int32_t cardBack = 1;       // 1..10
  int32_t cardSize = 3;       // 1 "Mini", 2 "Klein", 3 "Groß"
  float chipScale = 0;        // 0.46 x card scale + 0.46
  int32_t speedLevel = 3;     // 1..6
  int32_t pace = 3;           // 1..6 (7 minus the display-time entry)
  int32_t dealMode = 2;       // 1 all at once, 2 one by one
  int32_t playDirection = 0;
  int32_t commentSwitch = 3;
  int32_t speechMode = 3;     // 1 off, 2 comments only, 3 on
  int32_t pause = 0;          // ms after a step
  int32_t cardSpeed = 0;
  int32_t delay = 0;          // ms before computer moves and between deals
  int32_t table = 1;          // 1..10
  int32_t operatingAid = 1;
  // The table's geometry and look (param.txt).
  int32_t rund = 0, reflection = 0, ref_weg = 0, tbreite = 0, thoehe = 0, kbreite = 0, bbreite = 0,
          bhoehe = 0, wbreite = 0, whoehe = 0, wlight = 0, blight = 0, gray = 0, transparenz = 0;
  std::string tablePath;      // "\<detail>\env<table>" below "\data\bilder"
  std::string roomPath;
  uint8_t autoHints = 0;
  uint8_t paramsLoaded = 0;
  TCameraMode cameraMode = cmSide;
};

extern TEnvParam envparam;
// The fast-forward switch (the local player's moves are played automatically).
extern uint8_t fastForwardOn;

// Speed level 1..6 to the card flight speed; the developer mode changes 1, 5, 6.
int32_t cardSpeedForLevel(int32_t level, bool developerMode);
// Pace 1..6 to the pause and delay in milliseconds, before the game's factors.
void pacingForPace(int32_t pace, bool developerMode, int32_t& pause, int32_t& delay);
// The per-game factors on pause and delay, each product rounded.
void applyGameTiming(int32_t gameKind, int32_t pace, int32_t& pause, int32_t& delay);
// speedLevel and pace to cardSpeed, pause and delay with the game's factors.
void deriveTiming(TEnvParam& env, int32_t gameKind, bool developerMode);
// Fast forward: faster cards (at most 50) and, unless pace is above 5, short waits.
void applyFastForward(TEnvParam& env);

// The card size Canasta lowers to while many melds lie on the table.
int32_t canastaCardSize(int32_t cardSize, TCameraMode mode, int32_t tablePileCount, int32_t otherMelds,
                        int32_t ownMelds);
// The card scale of a game at a card size, and the chip scale taken from it
// before the big-card enlargement.
float cardScaleFor(int32_t gameKind, int32_t cardSize, TCameraMode mode, float& chipScale);

// speedLevel + pace (+5 when dealing all at once) against 8 (level below 2) or 11.
bool isFastPlay(const TEnvParam& env, int32_t level);
inline bool isFastPlay(int32_t level) { return isFastPlay(envparam, level); }
inline bool isViewMode1() { return envparam.cameraMode == cmTop; }
inline bool isViewMode2() { return envparam.cameraMode == cmSide; }
inline bool bigCardsOn() { return true; }

// The entries of a Mau-Mau special-card list: the naming set's rank names of
// the twelve card types in option order (ace, two to seven, nine, ten, jack,
// queen, king; the eight has none), then the text of "*Keine".
std::vector<std::string> maumauCardListEntries(int32_t namingSet, const std::string& none);

// The fourteen values of a table's param.txt.
struct TTableParams {
  int32_t rund, reflection, tbreite, thoehe, kbreite, bbreite, bhoehe, blight, wbreite, whoehe, wlight, gray,
      transparenz, ref_weg;
};
// The values used for a key that is missing or out of range.
TTableParams defaultTableParams();
// Reads "key=NN" pairs in any order; whitespace around the value is allowed,
// unknown names are skipped. A value that is missing, not a number or out of
// its range keeps the key's default; `bad` counts those keys.
TTableParams parseTableParams(std::string_view text, int* bad = nullptr);
// The table folder's param.txt; a missing file gives the defaults.
TTableParams readTableParams(const std::filesystem::path& file, bool* found = nullptr);
void storeTableParams(TEnvParam& env, const TTableParams& p);
