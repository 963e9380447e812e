// The result of a network game waits in the program's window for "Weiter"
// while its connection goes away. The program ("Carl") has joined a table
// that a net of the test's own hosts on 127.0.0.1; the host closes while the
// box waits. At a relayed table nobody can take the host's place: the loss
// is told over the box, the wait ends and the program is back at the game
// menu. At a table on the local network the program takes the host's place,
// and the result goes on waiting for its player. A socket error during the
// game ends the match.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/dialogids.h"
#include "app/tests/shellscreen.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "net/netgame.h"
#include "net/netplay.h"
#include "net/netsession.h"

namespace {

enum How { kRelayedHostGone, kLocalHostGone, kSocketError };

struct Loss {
  const char* name;
  How how;
};

class NetResultLoss : public ::testing::TestWithParam<Loss> {};

TEST_P(NetResultLoss, TheResultWaitsOnlyWhileTheGameGoesOn) {
  const Loss& c = GetParam();
  ShellScreen s(1024, 768);
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  Tglapp& app = *s.app;

  TNetz host;
  host.ownName = "Hanna";
  host.bindAddress = "127.0.0.1";
  host.port = 0;
  useNetGame(host, gkTolb);
  ASSERT_TRUE(host.host(1, false));

  TNetSession& session = netSession();
  TNetz& n = session.net;
  n.bindAddress = "127.0.0.1";
  n.port = 0;
  n.ownName = "Carl";
  useNetGame(n, gkTolb);
  ASSERT_TRUE(n.connect(host.listeningPort(), "127.0.0.1", false));
  // A guard against a hang only: on a busy machine the frames come slowly.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!(n.role >= nrSeatTable && n.ownSeat >= 2 && host.seats[n.ownSeat].status == ssRemote) &&
         std::chrono::steady_clock::now() < end) {
    app.runFrame(false);
    host.tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_GE(n.ownSeat, 2) << "not seated";
  // The match runs; the result of its first game shows.
  n.role = host.role = nrPlaying;
  n.applyPlayerCount();
  host.applyPlayerCount();
  n.relayGame = c.how == kRelayedHostGone;
  cg.setPlayState(1);

  const std::string result = "Hanna gewinnt mit 85 Augen.";
  std::vector<TFXLMessageRequest> asked;
  int frames = 0;
  const int gone = 10, clicked = 400;
  app.dialogs.boxes.responder = [&](const TFXLMessageRequest& r) {
    if (r.text != result) {
      asked.push_back(r);
      return 1;
    }
    ++frames;
    // The transport reports a socket error as net event 14.
    if (frames == gone && c.how == kSocketError) n.hooks.event(14, "");
    else if (frames == gone) host.closeHost();
    // A player who reads long enough clicks "Weiter".
    return frames >= clicked ? 1 : 0;
  };
  TNetPlay& play = session.play();
  play.showResultDialog(result);
  app.dialogs.boxes.responder = nullptr;

  const TFXLDialogModel& m = s.model();
  EXPECT_FALSE(m.dialog(app.dialogs.ids.messageDialog).shown);
  if (c.how == kRelayedHostGone) {
    EXPECT_LT(frames, clicked) << "the result still waited for the player";
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, app.getFragment("f_1s"));
    EXPECT_EQ(playState, 0);
    EXPECT_EQ(m.topDialog, gameStartMenuDlg);
    EXPECT_FALSE(session.matchRunning());
  } else if (c.how == kSocketError) {
    // Told, then the match ends through the score list: the end-of-match
    // result, and the game's start menu.
    EXPECT_LT(frames, clicked) << "the result still waited for the player";
    ASSERT_GE(asked.size(), 1u);
    EXPECT_EQ(asked[0].id, 32);
    EXPECT_TRUE(n.brokenOff);
    EXPECT_EQ(n.seats[1].status, ssDropped);
    EXPECT_EQ(playState, 0);
    EXPECT_EQ(m.topDialog, gameStartMenuDlg);
    EXPECT_FALSE(m.dialog(scoreListDlg).shown);
  } else {
    EXPECT_EQ(frames, clicked) << "the result stopped waiting for the player";
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(n.hostFlag) << "nobody took the host's place";
    EXPECT_EQ(playState, 1);
  }
  n.closeHost();
  n.closeClient();
  session.endMatch();
}

INSTANTIATE_TEST_SUITE_P(Tables, NetResultLoss,
                         ::testing::Values(Loss{"RelayedHostGone", kRelayedHostGone},
                                           Loss{"LocalHostGone", kLocalHostGone}, Loss{"SocketError", kSocketError}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
