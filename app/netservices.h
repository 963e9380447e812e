#pragma once
// What the shell uses of the network object and the lobby. Stand-in bodies
// answer "no network"; the network adapter overrides them.
#include <string_view>

#include "app/servicelog.h"

class TNetServices : public virtual TServiceLog {
 public:
  virtual bool netHosting();
  virtual bool netClient();
  virtual bool netConnecting();
  virtual int netState();
  virtual void closeHost();
  virtual void closeClient();
  virtual void netTick();
  virtual bool lobbyActive();
  virtual void lobbyTick();
  virtual void lobbyButton(int button);
  virtual bool peersAtLeast(int version, bool orNoNet);
  virtual int serverSLimit();        // relay lobby's pace floor, 0 none
  // A network game whose fourth rule row is shown, with the declarer on turn.
  virtual bool netRow4DeclarerOnTurn();
  virtual void sendChat(std::string_view text);
  virtual void chatInput(int action);       // 0 send, 1 open, 2 close

  // ---------------- stand-in state ----------------
  bool hosting = false, client = false, connecting = false;
  int state = 0;
  bool lobby = false;
  bool peersOk = true;
};
