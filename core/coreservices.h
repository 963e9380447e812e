#pragma once
// What the game core needs from its neighbours: the piles and the table scene,
// the application shell's settings and dialogs, sound, and the network object.
//
// Each need is one small hook with a neutral stand-in, so the core runs
// headless and in tests before (and without) the real subsystems. The real
// subsystems install their routines at start; tests install fakes.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/cardtypes.h"
#include "core/gamestate.h"

// ---- Piles 1..20 (the card layer) ---------------------------------------------------
// Only card codes, counts and seats cross this line; placement and animation
// stay with the piles. Pile numbers outside 1..20 and -1..-20 read as empty.
struct TPileAccess {
  std::function<int(int pile)> count;
  std::function<TCard(int pile, int slot)> card;          // slot 1-based
  std::function<void(int pile, int slot)> deleteAt;       // removes a slot, later cards move up
  std::function<void(int pile, const THand& cards)> setCards;  // codes and count (real and shadow pile)
  std::function<int(int pile)> seat;
  std::function<void(int pile, int seat)> setSeat;
  std::function<void(int pile)> shuffle;                  // shufflepile
  std::function<void()> clearMotion;                      // slide bytes of piles, moving bytes of cards
};

// ---- Table scene ---------------------------------------------------------------------
struct TTableHooks {
  std::function<void(int flag)> layoutTable;
  std::function<bool(int pile, bool force)> isHandOpen;   // ishandopen
  std::function<void(int seat)> placeSeatPile;            // getseatpos for an open seat pile
  std::function<void()> clearPick;                        // current pick becomes the previous one
  std::function<void(int flag)> checkUpDownMoves;
  std::function<void(int seat)> putDownHeldCards;         // the cards the seat's player holds up go down
  std::function<void()> beforeMainStep;                   // meld rebuild and lift reset while melds show
  std::function<void(bool secondFaceUp)> placeDealerCards;  // Blackjack dealer seat
  std::function<void()> placeTrickInPlay;                   // the table pile's trick, by the seats that played it
  std::function<bool()> cardsInFlight;                      // a queued card has not landed on its pile yet
};

// ---- Application shell, dialogs and sound ------------------------------------------

// The info panel's card buttons as the question leaves them: 1..48 the local
// player's hand cards, 49..54 the draw piles; in Poker the seat buttons instead.
struct TCardButtons {
  bool enabled[55] = {};
  bool playable[55] = {};
  bool pokerSeats = false;
  bool seatShown[7] = {};  // Poker: seats 1..6
};
struct TShellHooks {
  // Settings (envparam).
  std::function<int()> pauseBeforeDecision;   // ms compared with stepElapsed
  std::function<int()> paceDelay;             // ms a speech bubble shows
  std::function<int()> cardSizeSetting;       // 1 "Mini"
  std::function<int16_t()> displaySettingCopy;
  std::function<int16_t()> playDirectionChoice;  // "Richtung": 1 or 2
  std::function<void(int16_t direction)> restorePlayDirection;
  // Options dialogs of a game kind.
  std::function<bool(int kind)> ownFemaleChoice;
  std::function<std::string(int kind)> playerNameChoice;
  std::function<int(int kind, int seat)> skillChoice;     // 1..4
  std::function<bool(int kind, int element)> limitOwnerChecked;
  // Opponents and voices.
  std::function<TOpponentInfo(int seat)> randomOpponent;
  std::function<int()> assignOwnVoice;
  std::function<int(const std::string& name, int seat)> assignVoice;
  std::function<std::string()> blackjackDealerName;
  // Tutorial.
  std::function<bool()> tutCheckStep;
  std::function<void()> tutSetPlayers;
  std::function<void(int kind)> tutFixOptions;
  // Game names: entry `to` of the three name tables takes entry `from`.
  std::function<void(int to, int from)> copyGameNames;
  // Frame and developer switches of the framework.
  std::function<bool()> framePause;
  std::function<bool()> simulationMode;
  std::function<bool()> keepRunning;
  std::function<bool()> devSwitchW;
  // Sound and speech.
  std::function<void(int effect)> playEffect;
  std::function<bool()> speechQueue;          // serves the queue; true while speech plays
  std::function<void()> expireBubbles;        // bubbles whose time ran out and whose seat is silent
  // Statistics and chip animation.
  std::function<void()> statClear;
  std::function<void()> chipAnimationReset;
  std::function<bool()> chipAnimationIdle;    // tAnimationHandler.startMoves
  // Dialogs of the game.
  std::function<void()> resetInfoPanel;
  std::function<void(const TQuestionBlock& q, bool keepHidden, bool refreshOnly)> showAnswerButtons;
  std::function<void()> hideIngameDialog;
  // Answer button 1..8 of the open question takes clicks or is greyed out
  // (a selection the game would refuse).
  std::function<void(int answer, bool enabled)> enableAnswer;
  // The line above the answers (what a selection still lacks); hidden while empty.
  std::function<void(const std::string& text)> setQuestionLine;
  // Why a card the player clicked was not played, on the question line; shown
  // even while the question has no answers, until a decision is taken.
  std::function<void(const std::string& text)> tellRefusal;
  std::function<void(const TCardButtons& buttons)> refreshCardButtons;
  std::function<void()> showContextHint;
  std::function<void()> prepareGameBar;
  std::function<void()> reloadEnvironment;    // Tglapp.qjladen, Tglapp.loadenv (0, 1), setksize
  std::function<void()> closeBoardDialogs;    // network question: menus closed so the table shows
  std::function<void()> hideTurnMarkers;
  std::function<void()> hideHintPanels;
  std::function<void(int playState)> gameBarForPlayState;  // hint text of the game bar's first button
  std::function<void(bool visible)> showIngameBar;
  // A Tolb game ended while the message box waits: the invalid-card notice
  // is confirmed and the give-away question answered no.
  std::function<void()> answerTolbMessage;
  // Score dialog and end of game.
  std::function<void(int columnsScore, int columnsTotals)> clearScoreLists;
  std::function<void(bool standings, bool matchOver, const std::string& status)> fillScoreDialog;
  std::function<void(int mode)> showScoreList;
  std::function<void(const std::string& text, int kind, int placement)> showResult;
  std::function<void()> skipNextFrame;
  std::function<void()> openScoreDialog;
  std::function<void()> hideScoreDialog;
  // The score list stays on show to be read, with a button that only closes it.
  std::function<void()> scoreListInView;
  std::function<void()> showGameResult;       // end-of-match message
  std::function<void(const std::string& caption, const std::string& text)> congratulate;
  // Texts.
  std::function<std::string(std::string_view key)> fragment;
  std::function<std::string(int suit)> suitName;
  std::function<std::string(int rank)> rankName;
  std::function<std::string(int seat, bool shorten)> playerName;
  // Trace output of the computer players; shows nothing in this program.
  std::function<void(const std::string& text)> logTrace;
  // Diagnostics ("ATTENTION!" texts that must not stop the game).
  std::function<void(const std::string& text)> logAttention;
};

// ---- Network object ---------------------------------------------------------------
struct TNetMove {
  int wireKind = 0;
  int value = 0;
  int slot = 0;
  std::string handText;
};

class INetPlay {
 public:
  virtual ~INetPlay() = default;
  virtual bool active() const { return false; }   // netActive
  virtual bool busy() const { return active(); }  // netBusy
  virtual bool isActingHost() const { return true; }
  virtual bool moveTimerRunning() const { return false; }
  virtual void startMoveTimer(int /*ms*/) {}
  virtual void stopMoveTimer() {}
  virtual int moveTimerStep(int /*announce*/) { return 0; }
  virtual bool hasMove() const { return false; }
  virtual bool takeMove(TNetMove& /*out*/) { return false; }
  // The move `takeMove` would give, left in the queue.
  virtual bool peekMove(TNetMove& /*out*/) const { return false; }
  virtual bool holdMove() const { return false; }
  virtual void sortMoverHand(bool /*keep*/) {}
  virtual bool decodeHand(const std::string& /*text*/, THand& /*out*/) { return false; }
  virtual void sendDecision(int /*kind*/, int /*a*/, int /*b*/) {}
  virtual bool isSeatDropped(int /*seat*/, bool /*skipSelf*/, bool /*needSilence*/) const { return false; }
  virtual bool isTransferLocked() const { return false; }
  virtual int tolbCounter() const { return 0; }
  // Tolb's take-back counter: cleared at the start of a game, one per card taken back.
  virtual void resetTolbCounter() {}
  virtual void countTolbTakeBack() {}
  // Before a deal of a network game every machine meets and the deck comes from
  // the acting host; alone `buildDeck` prepares it at once.
  virtual void nextDeal(bool /*force*/, const std::function<void()>& buildDeck) { buildDeck(); }
  // The game's seat of a seat number of the network table (the own seat is 1).
  virtual int globalToLocal(int seat) const { return seat; }
  virtual void matchHasEnded() {}
  virtual void setOwnPhase(int /*phase*/) {}
  virtual void pushState(bool /*flag*/) {}
  virtual bool autoContinue() const { return false; }
  virtual void setAutoContinue() {}
  virtual bool localSeatDropped() const { return false; }
  virtual bool humansInPlay() const { return true; }
  virtual bool chatPanelShown() const { return false; }
  virtual void showResultDialog(const std::string& /*text*/) {}
  virtual void continueResultDialog() {}  // the activation of the result dialog's button
  virtual void runModalUntilClosed() {}
};

// Wire kind 0 is decision kind 7; 1..7 are kinds 0..6.
inline int wireToDecision(int wireKind) { return wireKind == 0 ? 7 : wireKind - 1; }
inline int decisionToWire(int kind) { return kind == 7 ? 0 : kind + 1; }

struct TCoreServices {
  TPileAccess piles;
  TTableHooks table;
  TShellHooks shell;
  std::shared_ptr<INetPlay> net;
};

// The services in use. The piles are the card layer's pile tables; every other
// hook starts with a neutral stand-in. Inline: the game object and the table
// ask for them several times a frame, and a guarded static cost a call each.
namespace coreservices_detail {
extern std::atomic<TCoreServices*> made;
TCoreServices& make();
}  // namespace coreservices_detail
inline TCoreServices& coreServices() {
  if (TCoreServices* s = coreservices_detail::made.load(std::memory_order_acquire)) [[likely]] return *s;
  return coreservices_detail::make();
}
// Puts every hook back to its stand-in (tests call it in their fixtures).
void resetCoreServices();
INetPlay& netPlay();
