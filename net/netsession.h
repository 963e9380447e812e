#pragma once
// A network game on this machine: the direct-play object joined to the game
// object. While a match runs the core's network object is direct play, Tolb
// reads the seats, versions and rule rows from it, and every deal is the
// acting host's deck. The program keeps one session (`netSession`); tests may
// make their own.
#include <functional>
#include <memory>
#include <string>

#include "net/netz.h"

class TNetPlay;

class TNetSession {
 public:
  TNetSession();
  ~TNetSession();
  TNetSession(const TNetSession&) = delete;
  TNetSession& operator=(const TNetSession&) = delete;

  TNetz net;
  // Net events for the dialogs, after the session has acted on them.
  std::function<void(int code, const std::string& text)> onEvent;
  // The match begins (the host after its countdown, a client on the host's
  // start): the settings become the game's options and the first deal starts.
  void beginMatch();
  // Back to play alone: the null network object and Tolb's own services.
  void endMatch();
  bool matchRunning() const { return running_; }
  // The game core's network object while a match runs (its result dialog).
  TNetPlay& play() { return *play_; }
  // Every frame and inside waits: the sockets, liveness and timers, then a
  // match the host has started begins here, outside the record's handler.
  void tick();

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
  std::shared_ptr<TNetPlay> play_;
  bool running_ = false;
  bool beginPending_ = false;
};

TNetSession& netSession();

// Writes the settings of `n` into the game object when a match begins: the
// game's own options, the player count, and per seat its kind (the own seat
// local, other people remote, the rest computer players) and its name.
void applyNetOptions(TNetz& n);
