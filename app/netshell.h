#pragma once
// The shell's network services backed by the program's network session and
// lobby: the host and client flags, the per-frame tick, the lobby's refresh
// and buttons, the chat panel, and the version checks.
#include "app/dialogservices.h"
#include "app/netservices.h"

class TNetShell : public virtual TNetServices, public virtual TDialogServices {
 public:
  TNetShell() = default;
  // The concerns are shared bases, never copied.
  TNetShell(const TNetShell&) = delete;
  TNetShell& operator=(const TNetShell&) = delete;

  bool netHosting() override;
  bool netClient() override;
  bool netConnecting() override;
  int netState() override;
  void closeHost() override;
  void closeClient() override;
  void netTick() override;
  bool lobbyActive() override;
  void lobbyTick() override;
  void lobbyButton(int button) override;
  bool peersAtLeast(int version, bool orNoNet) override;
  int serverSLimit() override;
  void sendChat(std::string_view text) override;
  void chatInput(int action) override;
};
