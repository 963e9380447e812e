#pragma once
// TNetz: the direct-play object of a network game. One host and up to seven
// clients at a table of up to eight seats; records of 244 bytes routed by
// their route byte; the host relays its clients' records; one dispatcher acts
// on every record; a move queue hands the other players' decisions to the game
// core. Also the control layer (joining, seats, versions, liveness, the
// substitute host), the synchronisation before a deal, the move time limit,
// chat bubbles and the protocol panel. Everything runs on the main thread:
// `tick` (every frame) and every wait poll the sockets.
//
// The game and the dialogs are reached only through `TNetzHooks`, so the
// object runs, and is tested, without a game object.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/netmsg.h"
#include "net/netsettings.h"
#include "net/netsocket.h"

enum TNetzRole : int32_t { nrNone = 0, nrSeatTable = 1, nrPlaying = 2 };

enum TSeatStatus : uint8_t {
  ssComputer = 0,
  ssRemote = 1,
  ssHost = 2,
  ssOpen = 3,
  ssDropped = 4,
  ssBeyond = 5,
};

constexpr uint16_t kNetzPort = 1234;
// The name the net dialog offers every player. A player who kept it is called
// after the seat granted to him, so that the machines of one table differ.
constexpr const char* kNetzDefaultName = "Spieler 1";

struct TNetzSeat {
  uint8_t status = ssOpen;
  std::string name;     // at most 20 characters
  std::string address;  // at most 20 characters
  std::string chat[6];  // newest first, 64 characters each
  int32_t chatTimer[6] = {};
  int32_t chatCount = 0;
  int32_t bubbleState = 0;
  int32_t skill = 0;
  uint8_t ready = 0;
  uint8_t substitute = 0;
  int32_t reportedPhase = -1;
  uint8_t reportedReady = 0;
  TNetConnPtr conn;
  std::string checksum;  // at most 32 characters
  uint32_t lastActivity = 0;
};

// Records waiting with the connection each came from.
struct TNetzMsgQueue {
  struct Entry {
    TNetzMsg msg;
    TNetConnPtr conn;
  };
  std::deque<Entry> items;
  size_t limit = 40;
};

// What the direct-play object needs of the game and of the dialogs. Every hook
// may stay empty; the stand-in answers are given beside each.
struct TNetzHooks {
  // Net events for the dialog layer (1 joined, 2 seat table changed, 3 closed,
  // 4 match begins, 5 countdown, 7 host lost in a game, 11 pile, 14 socket
  // error, 25..27 move timer).
  std::function<void(int code, const std::string& text)> event;
  // A network notice: code and the fragment key of its text; `box` false when
  // the text goes to the net dialog's status line.
  std::function<void(int code, const std::string& key, bool box)> notice;
  std::function<void(const std::string& text, const std::string& caption)> messageBox;
  std::function<void(const std::string& text)> plainMessage;
  std::function<void(const std::string& line)> showChatLine;   // chat window
  // Messages of the message table: 29 the settings checksums disagree (on a
  // client), 30 with the number of differences and the list of checksums (on the host).
  std::function<void(int number, int count, const std::string& text)> message;
  std::function<int()> gamesPlayed;
  // The table is reset for the deal after the meeting.
  std::function<void()> resetTable;
  // The own seat was removed; `close` asks to close the connection, `banned`
  // when a server removed the player.
  std::function<void(const std::string& text, bool close, bool banned)> kicked;
  // A pile sent by the acting host (pile number and pile text).
  std::function<void(int pile, const std::string& text)> applyPile;
  std::function<void(const std::string& line)> protocol;       // protocol log (tests read it)
  std::function<int()> seatOnTurn;                              // local seat, 0 when none
  std::function<int()> gamePhase;                               // phase of the game state (5 over)
  std::function<bool()> asksQuestion;                           // the game asks (sub-phase 3)
  std::function<bool()> tutorial;
  std::function<int()> ownFigure;
  std::function<void(int localSeat, int figure)> setFigure;
  // Tolb in its phase 8 with the rule value that stops "kick131" moves.
  std::function<bool()> kick131Applies;
  // Deal synchronisation: the settings checksum, the deck of the next deal and its pile text.
  std::function<std::string()> checksum;
  std::function<void()> prepareDeck;
  std::function<std::string(int pile)> pileText;
  std::function<bool(int localSeat)> seatOut;    // the seat is out of the match
  // Draws one frame (waits run it); stand-in: nothing.
  std::function<void()> runFrame;
  std::function<bool()> closing;
  // The match begins on the acting host after the start countdown.
  std::function<void()> beginNetMatch;
  // Speed settings of a relayed game: the own speed level, display-time
  // level, dealing level and poker fast-forward setting that each keep-alive
  // carries, and the settings a relay server sends to be adopted (the whole
  // record's seat bytes: 3..6 the levels, 7 = 1 derive the values from them).
  std::function<std::array<uint8_t, 4>()> ownSpeed;
  std::function<void(const uint8_t seatBytes[9])> adoptSpeed;
  // The lobby's direct connection failed (the lobby goes back to where it was).
  std::function<void()> lobbyConnectFailed;
};

class TNetz {
 public:
  TNetz();
  ~TNetz();
  TNetz(const TNetz&) = delete;
  TNetz& operator=(const TNetz&) = delete;

  TNetzHooks hooks;

  // ---- Transport -------------------------------------------------------------
  bool connect(uint16_t port, const std::string& host, bool keepCache);
  bool host(int ownSeat, bool keepCache);
  void closeClient();
  void closeHost();
  bool send(TNetzMsg m, const TNetConnPtr& conn = nullptr);
  bool sendDecision(int kind, int value, int cardIndex, const std::string& handText = {});
  int collectRecord(TNetzMsg& out, const TNetConnPtr& conn);
  void dispatch(const TNetzMsg& m, const TNetConnPtr& conn);
  // A whole record as read from a connection: its marks first, then `dispatch`.
  void receive(const TNetzMsg& m, const TNetConnPtr& conn);
  bool queuePut(TNetzMsgQueue& q, const TNetzMsg& m, const TNetConnPtr& conn);
  TNetzMsg queueTake(TNetzMsgQueue& q);
  // A move waits that is next in the match's order (or carries no place).
  bool hasMove() const;
  // The oldest move; a move stamped with a seat that is not on turn is dropped
  // (false) so that nobody moves for another seat.
  bool takeMove(TNetzMsg& out);
  bool flushQueue(TNetzMsgQueue& q);
  // A received decision: dropped when this machine has it already, else put
  // into the move queue in the match's order. False when the queue is full.
  bool queueMove(const TNetzMsg& m, const TNetConnPtr& conn);
  bool knownMove(const TNetzMsg& m) const;
  // After a hand-over the decisions the lost host may not have passed on go
  // out again: the new host sends all it remembers to a rejoined seat, a
  // rejoined client its own; the receivers drop those they have.
  void resendMoves(const TNetConnPtr& conn);
  // A match begins: its decisions count from 1.
  void resetMoveSerials();
  void log(const std::string& text);
  TNetzMsg initMsg() const { return initNetzMsg(ownSeat, ownName); }
  // Runs the sockets' ready handlers (every frame and inside waits).
  void poll();
  // The port the host listens on (the ephemeral one when `port` is 0).
  uint16_t listeningPort() const { return transport_->listenPort(); }

  // ---- Control ---------------------------------------------------------------
  bool sendJoinRequest(int wantedSeat, bool rejoin);
  int assignSeat(int wantedSeat, bool rejoin);
  bool sendGreeting(const TNetConnPtr& conn);
  bool pushGameInfo();
  bool pushPlayerInfo(bool toOne, int seat);
  bool pushGameStart(int value);
  bool pushDisconnect(int seat);
  bool pushBlock();
  bool kickSeat(int seat);
  bool sendKeepAlive();
  bool ensureSubstitute();
  std::string substituteSeat(bool asNumber) const;
  bool startTransferLock(int kind, int ms);
  bool endTransferLock(int kind);
  int transferLockKind() const { return lock.active ? lock.kind : 0; }
  bool isTransferLocked() const { return lock.active && (hostFlag || clientFlag) && !brokenOff; }
  bool startCountdown(int value, int ms);
  void resetSeats();
  void tick();
  void notice(int code);
  bool isActingHost() const;
  int hostSeat() const;
  // The seat acting as host of a relayed game: the lowest seat 1..7 held by a
  // player, else 8.
  int relayActingSeat() const;
  bool isHumanSeat(int localSeat) const;
  bool isSeatDropped(int localSeat, bool skipSelf, bool needSilence) const;
  std::string stripTag(const std::string& name) const;
  bool allReady() const;
  void openAllSeats();
  int countOpenSeats() const;
  bool active() const { return hostFlag || clientFlag; }
  // A client takes over the host's settings text (false: refused, nothing changed).
  bool applyGameInfo(const std::string& text, int senderSeat);
  // When the match begins: the seats up to the first one beyond the table.
  void applyPlayerCount();
  // The host's start action: starts the countdown, or cancels a running one.
  void startAction();

  // ---- Seats (local numbering with the own seat as 1) ------------------------
  int globalToLocal(int seat) const;
  int localToGlobal(int seat) const;
  bool busy() const { return role >= nrSeatTable && active(); }
  bool markSeatDropped(int seat);
  void markAllDropped();

  // ---- Synchronisation before a deal -------------------------------------------
  bool pushState(bool ready);
  bool pushStack(int pile);
  void syncRound(int mode);
  void storeSyncState(const TNetzMsg& m);
  void checkSyncState();
  void resetSyncPhases();
  // Before a deal of Tolb or Canasta: meet the other machines (or, alone,
  // prepare the deck), then compare the settings checksums.
  void netNextDeal(bool force);
  // On the host from the second game on: the number of machines whose
  // checksum differs from its own; any difference blocks the game everywhere.
  int compareChecksums();

  // ---- Move time limit, chat, protocol panel -------------------------------------
  void startMoveTimer(int ms);
  float moveTimeLeft() const;
  int moveTimerStep(bool announce);
  bool pushTimeLimit(int seat, int tenths);
  void queueTimeLimit(int localSeat, int tenths);
  bool takeTimeLimit(int& seat, int& tenths);
  bool hasTimeLimit() const { return !timeLimits.empty(); }
  void clearTimeLimits() { timeLimits.clear(); }
  bool sendChat(const std::string& line);
  void addChatLine(const std::string& line, int seat);
  std::string chatText(int seat) const;
  void ageChat(int weight);
  void setStatus(const std::string& text);
  std::string statusText();

  // ---- State -------------------------------------------------------------------
  TNetzRole role = nrNone;
  bool hostFlag = false, clientFlag = false, connected = false, expectedDisconnect = false, brokenOff = false;
  bool internetGame = false;
  // Every player is a client of a relay server: no machine hosts, the lowest
  // seated player acts as host (settings, countdown, deck, computer seats).
  bool relayGame = false;
  bool privateGame = false;
  // The relay server's mode (the last digit of its entry's port number):
  // relays of modes 3 and 7 exchange no speed settings.
  int32_t relayServerMode = 0;
  bool exchangesSpeed() const { return relayGame && relayServerMode % 10 != 3 && relayServerMode % 10 != 7; }
  // The speed settings the relay server sent last (its record's seat bytes);
  // they hold at this table until it is left.
  uint8_t relaySpeed[9] = {};
  bool relaySpeedSet = false;
  int32_t ownSeat = 1;
  int32_t playerCount = 8;
  int32_t remoteSeats = 0;
  std::string ownName;  // at most 32 characters
  std::string gameCode = "tolba";
  int languageColumn = 1;
  int32_t gameKind = 1;  // Tolb; the "kick131" rule looks at it
  // Listening address and port: the whole machine on port 1234; tests bind
  // 127.0.0.1 and an ephemeral port.
  std::string bindAddress = "0.0.0.0";
  uint16_t port = kNetzPort;
  TNetzSeat seats[9];  // 1..8
  int32_t versions[9] = {};
  TNetzMsgQueue moves, cache;
  // Decisions of the match applied or made here, and the last ones remembered.
  uint32_t moveSerial = 0;
  std::deque<TNetzMsg> moveLog;
  int32_t gameId = 0, roomId = 0;
  bool banned = false;
  TNetSettings settings;  // the net dialog's rows, the host's game name, the parsed copy
  int32_t pacing = 3;
  uint8_t readyBox = 0;

  struct Lock {
    bool active = false;
    int kind = 0;
    uint32_t start = 0;
    int32_t duration = 0;
  } lock;
  struct Countdown {
    bool active = false;
    int value = 0;
    uint32_t start = 0;
    int32_t duration = 0;
    int shownSeconds = -1;  // -1 hidden
  } countdown;

  // Synchronisation.
  int32_t phase = 0;
  int32_t synced = 0;
  bool syncing = false;
  std::string ownChecksum;
  // Deals of the running match this machine has met the others for, and the
  // deck the last one was dealt from. A state or deck record names the deal
  // it is about in seatBytes[0] (`dealMark`), so that a machine that lost its
  // host between two deals can be handed the deal the others already play.
  int32_t dealsSynced = 0;
  std::string dealDeck;
  static uint8_t dealMark(int deal) { return deal <= 0 ? 0 : static_cast<uint8_t>((deal - 1) % 255 + 1); }

  // Move timer.
  struct MoveTimer {
    bool running = false;
    bool fromLevel = false;
    int32_t step = 0;
    uint32_t start = 0;
    int32_t limit = 0;
    int32_t shownStep = 0;
  } timer;
  int32_t timeLimitLevel = 1;
  bool outOfMatch = false;
  std::deque<std::pair<int, int>> timeLimits;
  uint32_t chatMark = 0;

  std::string lastStatus, panelText;
  uint32_t frame = 0;

 private:
  void onAccept(const TNetConnPtr& c);
  void onConnect(const TNetConnPtr& c, bool ok);
  void onData(const TNetConnPtr& c);
  // A move that finds the move queue full stops the reading of its connection:
  // it and what follows wait in the connection's bytes until the game has
  // taken moves, so that nothing is lost and the order holds.
  bool moveMustWait(const TNetConnPtr& c) const;
  void resumeWaiting();
  void dropConnection(const TNetConnPtr& c);
  void onClosed(const TNetConnPtr& c, int error);
  void hostClientGone(const TNetConnPtr& c, int error);
  void clientLostHost(int error);
  // The lost host's place goes to the substitute every machine chose alike:
  // this machine hosts, or connects to it; with nobody left it plays on alone.
  void handOver();
  // The substitute could not be reached: the next one takes over.
  void substituteUnreachable();
  // A seat waits before the deal this machine already plays: it gets that deal's deck.
  void offerDeal(int seat);
  void handleJoinRequest(const TNetzMsg& m, const TNetConnPtr& conn);
  void handleJoinResponse(const TNetzMsg& m);
  void handlePlayerInfo(const TNetzMsg& m);
  bool relayFromClient(TNetzMsg& m, const TNetConnPtr& conn);
  void serverNotice(const TNetzMsg& m, TNetzMarks marks);
  void transferLockTick();
  void liveness();
  void countdownTick();
  int seatOfConnection(const TNetConnPtr& c) const;
  bool sendOn(const TNetConnPtr& c, const TNetzMsg& m);
  bool sendNow(const TNetzMsg& m, const TNetConnPtr& conn);
  int localSeatOnTurn() const { return hooks.seatOnTurn ? hooks.seatOnTurn() : 0; }
  void remember(const TNetzMsg& m);
  void dropDoneMoves();
  static constexpr size_t kRememberedMoves = 64;
  // Bytes a connection may hold unread while its moves wait: far beyond any
  // burst of a game, short of letting a flooding peer exhaust memory.
  static constexpr size_t kHeldBytesLimit = 1024 * kNetzMsgSize;
  std::vector<std::weak_ptr<TNetConn>> waiting_;

  std::unique_ptr<TNetTransport> transport_;
  TNetConnPtr clientConn_;
  // A client connecting holds everything but its join request until the host grants a seat.
  bool joinPending_ = false;
  bool reconnecting_ = false;
  int substituteTried_ = 0;  // the seat a hand-over connects to
  // A deck another machine dealt the awaited deal from, taken while waiting.
  bool deckOffered_ = false;
  std::string offeredDeck_;
  uint32_t lastServerNotice_ = 0;
  bool anyServerNotice_ = false;
};
