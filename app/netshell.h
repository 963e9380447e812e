#pragma once
// The shell's network services backed by the program's network session: the
// host and client flags, the per-frame tick, chat, and the version checks.
#include "app/netservices.h"

class TNetShell : public virtual TNetServices {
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
  bool peersAtLeast(int version, bool orNoNet) override;
  void sendChat(std::string_view text) override;
};
