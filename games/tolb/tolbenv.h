#pragma once
// Where Tolb meets the rest of the program: its region of the game state, its
// module state, the few shared game-state fields it reads and writes, and the
// services of the framework, the table, the shell and the network it calls.
//
// Everything here is reached through small accessors so that the rules run
// headless and in tests: the services default to "nothing shown, no network
// game, no tutorial", and tests replace single members of tolbEnv().
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/piles.h"
#include "games/tolb/tolbstate.h"

// ---- State -----------------------------------------------------------------

// Tolb's fields of the game state and the module-state image (saved as is).
TTolbRegion& tolbRegion();
TTolbImage& tolbState();

// The two records every Tolb routine reads through (the module pointers).
TTolbGame& tolbGame();
TTolbContract& tolbContract();
inline TTolbOptions& tolbOptions() { return tolbRegion().options; }
inline TTolbBidTable& tolbBidTable() { return tolbRegion().bidTable; }
// Points the module pointers at the region (new match and view set-up).
void tolbBindRecords();

// Module state that saved games do not carry.
struct TTolbTransient {
  int32_t giveUpSeat = 0;    // +s proposed giving up, -s the second defender agreed
  int32_t wrongPlaySeat = 0; // seat that did not follow suit
  int32_t bidStepIndex = 0;  // bid-table index shown by the bid stepper
  uint8_t aiBusy = 0;        // the computer player's busy flag
};
TTolbTransient& tolbTransient();

// ---- Shared game-state fields ------------------------------------------------

uint8_t& tolbPhase();          // TPhase
int32_t& tolbGamesPlayed();    // games of the match already counted
int32_t& tolbAkspieler();      // seat on turn
int32_t& tolbPlayerCount();    // players of the game object and the table
int32_t& tolbStepCounter();    // stage of the game: 0 deal, 2 bidding, 3 widow, 4 play
// Per-seat option values: 0 the skill (TSkill), 3..9 the character values.
int32_t& tolbSeatValue(int seat, int value);
// The opponent record of seat 2 or 3, kept in the per-seat options slot seat + 3.
struct TTolbOpponentChoice {
  int32_t& fixedCharacter;  // 0 when "Zufällig" is checked
  int32_t& character;       // entry of the character list
  int32_t& risk;            // 1 "Zufällige Auswahl" .. 6 "Sehr risikobereit"
  TPString<100>& name;
};
TTolbOpponentChoice tolbOpponent(int seat);

// Character values in the per-seat options, in this order from value 3 on.
enum TTolbCharacter : int { tcReizen = 3, tcReizenr, tcWahrs, tcWahr0, tcKont, tcWafe, tcKrafe };

// Puts the region, the module state and the shared fields back to zero (tests).
void tolbClearState();

// ---- Services ----------------------------------------------------------------

struct TTolbEnv {
  // Framework: the text of a fragment key (empty for an unknown key), the
  // error dialog, a trace line of the error log.
  std::function<std::string(std::string_view key)> fragment;
  std::function<void(const std::string& text)> showError;
  std::function<void(const std::string& text)> logLine;
  // Shell and game object.
  std::function<bool()> tutorialRunning;
  std::function<int32_t()> playState;
  std::function<std::string()> userDataDir;        // the user data folder
  std::function<std::string()> shippedCharacters;  // the shipped copy of "ch.txt"
  // Network.
  std::function<bool()> netActive;
  std::function<bool()> isRelayGame;
  std::function<int(int seat)> netSeatStatus;    // TSeatStatus: 0 computer
  std::function<int32_t(int seat)> netSeatVersion;
  std::function<int(int row)> netOptionRow;      // chosen entry (1-based) of a network option row
  std::function<bool()> netRow4Shown;
  std::function<int(int seat)> globalToLocalSeat;
  std::function<void(int weight)> ageChat;
  // Game core and table (called by the new game and the view set-up).
  std::function<void()> resetTable;
  std::function<void()> prepareTable;
  std::function<void(bool newMatch)> netNextDeal;
  std::function<void()> clearPickState;
  // The game object is asking the human for a card (the table's isplayable gate).
  std::function<bool()> askingForCard;
  // A computer seat's chance-based comment (seat, family, importance, a, b).
  std::function<void(int seat, int family, int importance, int a, int b)> comment;
  // The resting place of a card that a seat played into the trick.
  std::function<TPlacement(int seat, int count)> trickspot;
  // The fade level of the "Letzter Stich" dialog.
  std::function<float()> lastTrickDialogFade;
  // The skill whose character a seat plays with at a new match. Unset: the
  // options page's one skill choice for all three seats. The self-play tools
  // set it to give each seat the character of its own skill.
  std::function<int(int seat)> seatSkillChoice;
};
TTolbEnv& tolbEnv();
// Back to the defaults (tests).
void resetTolbEnv();

// The text of a fragment key with each "%" filled in turn from the arguments.
std::string tolbText(std::string_view key, std::string_view s1 = {}, std::string_view s2 = {});
