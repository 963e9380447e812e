#pragma once
// The headless game driver: whole games of the real TCG with every seat
// decided by a computer player (or seat 1 by a script), no window, no sound
// device, a virtual clock that advances per frame, card moves landing at
// once and message boxes answered by a responder. Tests and the self-play
// tool drive games only through it, so a game found broken by one is broken
// in the other too.
//
// What counts as an error ends the game it happens in:
//  - a text through the message routine beginning "ACHTUNG!" or "ATTENTION!",
//    an error box, or an "ATTENTION!" diagnostic of the core;
//  - the watchdog: no decision applied and no card landed for too many frames;
//  - a failed invariant after a landing or a frame (cards conserved over the
//    piles, seat on turn and answer count in range, each game's own checks);
//  - a scripted decision that is refused, or a script that ran out;
//  - an exception out of the game logic.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/cardtypes.h"
#include "core/gamekinds.h"
#include "platform/clock.h"
#include "platform/platform.h"

namespace kt {

// ---- Game names ---------------------------------------------------------------------
// The internal names and table sizes come from the table of game kinds.
using ::defaultPlayers;
using ::gameInternalName;
using ::gameKindByName;

// ---- Game-specific invariants -------------------------------------------------------
// A check returns an empty text when the state is sound, else what is wrong.
using GameInvariant = std::function<std::string()>;
// Each game registers its own checks; the driver runs them after every landing
// and every frame of that game.
void registerGameInvariant(int kind, std::string name, GameInvariant check);
void clearGameInvariants(int kind);

// ---- One match ----------------------------------------------------------------------

struct ScriptedDecision {
  int kind = 0;  // TDecisionKind
  int a = 0;
  int b = 0;
  bool hasSelection = false;
  THand selection{};
};

struct DriverOptions {
  int kind = 0;                 // TGameKind as chosen (variants included)
  int players = 0;              // 0: defaultPlayers(kind)
  int skills[7] = {0, 2, 2, 2, 2, 2, 2};  // seats 1..6, 1..3
  uint64_t seed = 1;
  uint32_t frameMs = 100;       // virtual time per frame
  int watchdogFrames = 3000;    // frames without progress before the game counts as stuck
  int maxDeals = 5000;          // a match that needs more deals has gone wrong
  // Seat 1: a computer player, or the script (then the computer when
  // scriptThenComputer, else the end of the script is an error).
  bool seat1Computer = true;
  std::vector<ScriptedDecision> script;
  bool scriptThenComputer = false;
  // After every saveEvery accepted decisions (0: never) the game is saved
  // into saveFolder, loaded back and saved again; the two saves must be equal
  // byte for byte, and the match plays on from the loaded game.
  int saveEvery = 0;
  std::string saveFolder;
  // The hash of gs at the end (GameReport::stateHash); a match that ends in an
  // error is always hashed. It reads the whole record byte by byte, which
  // a long run that prints no result lines does not need.
  bool hashState = true;
};

struct GameReport {
  uint64_t seed = 0;
  bool ended = false;           // the match ended without an error
  int deals = 0;                // deals started
  int frames = 0;
  int decisions = 0;            // accepted decisions
  int landings = 0;             // card landings
  int32_t totals[7] = {};       // match totals of players 1..6
  uint64_t stateHash = 0;       // of gs at the end (0 when not asked for)
  int saves = 0;                // save-load round trips made
  int savesInPhase[16] = {};    // of them, by the game's phase
  std::vector<std::string> messages;  // every message-box text, in order
  std::vector<std::string> errors;    // the first error ends the game
  // "seed=S deals=D decisions=N landings=L totals=a,b,c state=H" plus the error.
  std::string resultLine() const;
};

class HeadlessDriver {
 public:
  // Installs the virtual clock, the null audio backend, the message
  // responder and the driver's shell hooks; the destructor puts back what was
  // there. Install the game modules first: the driver chains the shell hooks
  // they set.
  HeadlessDriver();
  ~HeadlessDriver();
  HeadlessDriver(const HeadlessDriver&) = delete;
  HeadlessDriver& operator=(const HeadlessDriver&) = delete;

  // Completes the card moves of one frame and returns how many landed. The
  // default completes the awaited landing through TCG.cardDone; a table
  // model with instant animation replaces it.
  using LandingHook = std::function<int()>;
  void setLandingHook(LandingHook hook) { landing_ = std::move(hook); }
  static int landAwaitedCard();
  // Runs the landing hook once (drivers with a loop of their own call it every frame).
  int landCards() { return landing_(); }

  // Answers of the responder to yes/no boxes (6 yes, 7 no); OK boxes get 1.
  void setYesNoAnswer(int answer) { yesNo_ = answer; }

  // Plays one match from a fresh game object; every random draw from the seed.
  GameReport playMatch(const DriverOptions& options);

  VirtualClock& clock() { return clock_; }
  NullPlatform& platform() { return platform_; }

  // A readable dump of the game state for error reports.
  static std::string describeState();

  // Saves the running game into `folder`, loads it back and saves it again.
  // The empty text when both saves are equal byte for byte, else what went wrong.
  static std::string saveRoundTrip(const std::string& folder);

 private:
  struct Hooks;
  void fail(const std::string& text);

  VirtualClock clock_;
  NullPlatform platform_;
  LandingHook landing_;
  int yesNo_ = 6;
  GameReport* report_ = nullptr;  // the match in progress
  Hooks* saved_ = nullptr;
  bool scoreDialogOpen_ = false;
};

// ---- The self-play tool -------------------------------------------------------------
// selfplay --game NAME [--games N] [--seed S] [--skill 1|2|3] [--skills A,B,C]
//          [--players P] [--save-every N [--save-dir D]] [--jobs N] [--verbose]
// --save-every saves, loads back and compares the game every N decisions (in
// D, by default a fresh folder in the temporary folder).
// Prints one line per error; with --verbose a line per deal ("game G deal D:
// the game's summary; points ...; totals ...") and each game's result line; last
// "selfplay: NAME games=N deals=D errors=E seconds=T". Returns 0 when E is 0,
// 1 when a game had an error, 2 when the run is refused (bad arguments, or a
// game whose module is not built). `install` registers the game modules.
// --jobs N (default `defaultJobs`) plays the games in N forked processes,
// each a run of consecutive seeds, and prints what one process prints.
int runSelfplay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const std::function<void()>& install, const std::function<void(HeadlessDriver&)>& prepare = {},
                int defaultJobs = 1);

}  // namespace kt
