#include "app/netshell.h"

#include <string>

#include "app/dialogids.h"
#include "app/lobbyshell.h"
#include "app/netactions.h"
#include "app/netdialogs.h"
#include "net/netsession.h"
#include "net/netsettings.h"

bool TNetShell::netHosting() { return netSession().net.hostFlag; }
bool TNetShell::netClient() { return netSession().net.clientFlag; }
bool TNetShell::netConnecting() { return netSession().net.clientFlag && !netSession().net.connected; }
int TNetShell::netState() { return netSession().net.role; }

void TNetShell::closeHost() {
  TNetSession& s = netSession();
  lanSearch().stopListening();
  s.net.closeHost();
  s.endMatch();
}

void TNetShell::closeClient() {
  TNetSession& s = netSession();
  s.net.closeClient();
  s.endMatch();
}

void TNetShell::netTick() {
  netSession().tick();
  lanSearch().poll();
}

bool TNetShell::lobbyActive() { return lobbyServer().isActive(); }
void TNetShell::lobbyTick() {
  // The password of a private area is typed only while its box is ticked.
  if (netHostDlg && netHostPrivateCheck) {
    const bool privateArea = isChecked(netHostDlg, netHostPrivateCheck);
    setEnabled(netHostDlg, netHostPasswordLabel, privateArea);
    setEnabled(netHostDlg, netHostPasswordEdit, privateArea);
  }
  lobbyServer().tick();
}

void TNetShell::lobbyButton(int button) {
  THTTPServer& l = lobbyServer();
  // The marked line is handed over before the button, so the button works with the current
  // selection.
  if (lobbyDlg && lobbyList) l.selectLine(getSelIndex(lobbyDlg, lobbyList));
  l.lobbyButton(button);
}

// One remote or host seat below the wanted version is enough for false: versions 5 and 3 fail a
// check for 4. The own seat and other statuses do not count.
bool TNetShell::peersAtLeast(int version, bool orNoNet) {
  const TNetz& n = netSession().net;
  if (!n.active()) return orNoNet;
  for (int s = 1; s <= kNetzSeats; ++s) {
    if (s == n.ownSeat) continue;
    if ((n.seats[s].status == ssRemote || n.seats[s].status == ssHost) && n.versions[s] < version) return false;
  }
  return true;
}

// The leading :: reaches the free function, which this method's name would otherwise hide.
int TNetShell::serverSLimit() { return isRelayGame() ? ::serverSLimit(lobbyServer().letters) : 0; }

void TNetShell::sendChat(std::string_view text) { netSession().net.sendChat(std::string(text)); }

void TNetShell::chatInput(int action) {
  if (!chatPanelDlg) return;
  if (action == 0) {
    const std::string text = getCaption(chatPanelDlg, chatPanelEdit);
    if (!text.empty()) sendChat(text);
    // Cleared even when nothing was sent.
    setCaption(chatPanelDlg, chatPanelEdit, "");
  } else if (action == 1) {
    setFocus(chatPanelDlg, chatPanelEdit);
  } else if (isDialogShown(chatPanelDlg)) {
    closeDialog(chatPanelDlg);
  }
}
