#include "app/netshell.h"

#include <string>

#include "net/netsession.h"

bool TNetShell::netHosting() { return netSession().net.hostFlag; }
bool TNetShell::netClient() { return netSession().net.clientFlag; }
bool TNetShell::netConnecting() { return netSession().net.clientFlag && !netSession().net.connected; }
int TNetShell::netState() { return netSession().net.role; }

void TNetShell::closeHost() {
  TNetSession& s = netSession();
  s.net.closeHost();
  s.endMatch();
}

void TNetShell::closeClient() {
  TNetSession& s = netSession();
  s.net.closeClient();
  s.endMatch();
}

void TNetShell::netTick() { netSession().tick(); }

bool TNetShell::peersAtLeast(int version, bool orNoNet) {
  const TNetz& n = netSession().net;
  if (!n.active()) return orNoNet;
  for (int s = 1; s <= kNetzSeats; ++s) {
    if (s == n.ownSeat) continue;
    if ((n.seats[s].status == ssRemote || n.seats[s].status == ssHost) && n.versions[s] < version) return false;
  }
  return true;
}

void TNetShell::sendChat(std::string_view text) { netSession().net.sendChat(std::string(text)); }
