#pragma once
// THTTPServer: the client of a lobby server. It fetches the server list,
// takes the first lobby that accepts the player, lists its rooms and a room's
// games, announces the own game and keeps the lists fresh while the lobby is
// open. Each request runs on a worker thread of its own with a state object of
// its own, while the main thread keeps drawing frames until the reply is in;
// a reply that arrives after its request gave up lands in that request's own
// state and is never read. Requests go by HTTP, or as records to a relay
// server (server entries of kind 3).
//
// Dialogs are reached only through `TLobbyHooks`, so the client runs, and is
// tested, without a window.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/lobbyparse.h"

// What the lobby dialog shows: a caption line, the list's lines ("|"
// separates columns) and three buttons (1 enter or join, 2 open a game,
// 3 refresh).
struct TLobbyView {
  std::string caption;
  std::vector<std::string> lines;
  bool listEnabled = true;
  std::string button[4];
  bool buttonShown[4] = {false, true, true, true};
  bool buttonEnabled[4] = {false, true, true, true};
  bool reset = false;  // first line selected, list scrolled to the top
};

struct TLobbyHooks {
  // One frame of the program (waits run it); stand-in: a short sleep.
  std::function<void()> runFrame;
  // Text of a fragment key; stand-in: the key itself.
  std::function<std::string(const std::string& key)> fragment;
  // The lobby wait panel.
  std::function<void(const std::string& text)> showStatus;
  std::function<void()> hideStatus;
  // A message of the message table (27 connection failed, 28 no lobby
  // reachable, 39 banned); the answer 1, 6 (yes) or 7 (no).
  std::function<int(int number)> message;
  // A message box with the caption; `yesNo` asks. The answer as above.
  std::function<int(const std::string& text, const std::string& caption, bool yesNo)> messageBox;
  // The reply-id diagnostic.
  std::function<void(const std::string& text)> diagnostic;
  std::function<void(const TLobbyView& view)> showLobby;
  std::function<void(bool hideOnly)> closeLobby;
  // The host dialog opened with the welcome line; `nextServer`: entries remain.
  std::function<void(const std::string& welcomeLine, bool nextServer)> showWelcome;
  // The application continues as if the user chose to open a game.
  std::function<void()> hostGame;
  // Connects to a listed game's host (the join dialog's "Verbinden").
  std::function<void(const std::string& host)> joinHost;
  // TCP probe of a listed host: its game line, empty when it did not answer.
  std::function<std::string(const std::string& host, int ms)> probe;
  // Opens an address with the desktop (https only; asked for before).
  std::function<void(const std::string& url)> openUrl;
  std::function<void(const std::string& name)> helpText;
  // Network notice (11: the game lacks the option value the server requires).
  std::function<void(int code)> notice;
  // The net game dialog closes.
  std::function<void()> closeNetDialog;
};

// One request's own state. The worker writes `reply` and then sets `done`
// or `error`; nothing else is shared.
// The HTTP library, opened on the first HTTP request rather than at the start.
inline constexpr const char* kCurlLibrary = "libcurl.so.4";

struct TLobbyRequest {
  uint32_t id = 0;
  std::string url;
  bool relay = false;
  std::string relayHost;
  int relayPort = 0;
  std::string playerName, gameCode, sourceAddress;
  int limitMs = 0;
  std::atomic<bool> done{false}, error{false}, cancel{false}, finished{false};
  std::string reply;
  std::string httpLibrary;  // the HTTP library that carries it (kCurlLibrary)
  std::string failure;      // set with `error` when the request could not be made at all
};

// Carries one request: HTTP GET, or a lobby exchange with a relay. Runs on the
// worker thread; returns with the reply and `done` or `error` set.
void fetchLobbyRequest(TLobbyRequest& r);

// Why `library` cannot carry requests (it cannot be opened or lacks a call
// they make); empty when it can.
std::string curlLibraryFailure(const std::string& library);

class THTTPServer {
 public:
  THTTPServer();
  ~THTTPServer();
  THTTPServer(const THTTPServer&) = delete;
  THTTPServer& operator=(const THTTPServer&) = delete;

  TLobbyHooks hooks;

  // The first command-line argument: "serverlist:<url>" names the server
  // list, "server:<host>" a single relay server.
  void useArgument(const std::string& arg);

  struct Reply {
    std::string text;
    bool done = false, error = false;
  };
  // The only way a request is made. Channel 1 the user's actions, 2 the
  // periodic refreshes, 3 the closing request (never held back).
  Reply request(const std::string& url, int expectedId, const std::string& statusText, int channel);

  // ---- Choosing a server -----------------------------------------------------
  void connect() { openLobby(1); }
  void openLobby(int mode);
  bool tryServer(const std::string& address, int kind);
  std::string getPublicAddress(const std::string& statusText);

  // ---- Rooms, games, navigation ------------------------------------------------
  void tick();
  void getRoomList(bool periodic);
  void getGameList(bool periodic);
  void showRooms(bool reset);
  void showList(bool reset);
  void lobbyButton(int button);
  void enterRoom(int index);
  void createGame();
  void announce(bool periodic);
  void refreshAddress(bool periodic);
  void joinGame(const std::string& host);
  void back();
  void disconnect(bool hideOnly, const std::string& text = {});
  void connectFailed();
  // The list line the user selected (1-based, 0 none).
  void selectLine(int line) { selected_ = line; }

  bool isIdle() const;
  bool isActive() const { return state != lsNotConnected && state != lsError; }
  bool isRelayServer() const { return kind == 3; }
  std::string stateName() const { return lobbyStateName(state); }
  std::string urlSuffix() const { return lobbySuffix(language, gameCode); }

  // ---- State ---------------------------------------------------------------------
  std::string serverListAddress;
  bool singleServer = false;
  std::string address, title, letters;
  int32_t kind = 0, refreshSeconds = 0, port = 0, serverMode = 0;
  std::string welcome;
  int32_t roomId = 0;
  std::string roomName;
  TLobbyTable servers, rooms, games;
  std::vector<std::string> gameLines;  // the game list as shown
  int state = lsNotConnected, previousState = lsNotConnected;
  bool hosting = false;
  bool banned = false;
  int nextServer = 0;
  bool nextServerShown = false;
  uint32_t refreshTick = 0;

  // What the lobby needs of the network object and the dialogs.
  std::string playerName;
  std::string gameCode = "tolba";
  int language = 1;
  int gameKind = 1;
  std::string password;  // the host dialog's password while its private box is ticked
  bool isPrivateGame() const { return !password.empty(); }

  // Limits, in milliseconds.
  int httpLimitMs = 60000;
  int relayLimitMs = 10050;
  int channelWaitMs = 30000;
  // Source address of HTTP requests (tests announce games from 127.0.0.2 and on).
  std::string sourceAddress;
  // The HTTP library requests go through (tests name one that is missing).
  std::string httpLibrary = kCurlLibrary;

  // Counters for the status panel.
  int32_t waiting = 0, running = 0, nested = 0, threadsFinished = 0, requestsFinished = 0;
  int32_t lastReplyDiscarded = 0;

 private:
  std::string fragment(const std::string& key) const;
  void frame();
  void status(const std::string& text);
  void unstatus();
  std::string gameListParam() const;
  void reapWorkers(bool all);

  int busy_[4] = {};
  int selected_ = 0;
  uint32_t nextId_ = 0;
  struct Worker {
    std::shared_ptr<TLobbyRequest> req;
    std::thread thread;
  };
  std::vector<Worker> workers_;
};
