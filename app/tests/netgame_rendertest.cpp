// The net game dialog of a host with two players joined over 127.0.0.1 and a
// few chat lines, drawn in the program's window and kept as
// screenshots/netgame_host_<w>x<h>.png: the seat rows name the host and both
// clients, the chat list shows the lines, and the start button waits until
// everyone is ready.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "app/dialogids.h"
#include "app/netactions.h"
#include "app/netdialogs.h"
#include "app/tests/shellscreen.h"
#include "core/central.h"
#include "net/netsession.h"

namespace {

struct Client {
  explicit Client(const std::string& name) {
    net.ownName = name;
    net.bindAddress = "127.0.0.1";
    net.port = 0;
  }
  TNetz net;
};

TEST(NetGameDialog, AHostWithTwoJoinedSeatsAndTheChat) {
  ShellScreen s(1024, 768);
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  TNetz& host = netSession().net;
  host.bindAddress = "127.0.0.1";
  host.port = 0;
  s.services->setCaption(netGameDlg, netPlayerNameEdit, "Hanna");
  s.services->setCaption(netHostDlg, netHostNameEdit, "Hannas Spiel");
  ASSERT_TRUE(startNetGame(*s.app));
  EXPECT_TRUE(s.services->isDialogShown(netGameDlg));

  Client carl("Carl"), dora("Dora");
  const auto pump = [&](const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      s.app->runFrame(false);
      carl.net.tick();
      dora.net.tick();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  };
  for (Client* c : {&carl, &dora}) {
    ASSERT_TRUE(c->net.connect(host.listeningPort(), "127.0.0.1", false));
    ASSERT_TRUE(pump([c] { return c->net.role >= nrSeatTable && c->net.ownSeat >= 2; })) << c->net.ownName;
    c->net.pushPlayerInfo(false, 0);
  }
  ASSERT_TRUE(pump([&] { return host.seats[2].name == "Carl" && host.seats[3].name == "Dora"; }));
  carl.net.sendChat("Hallo zusammen!");
  dora.net.sendChat("Viel Glück allen.");
  ASSERT_TRUE(pump([&] { return s.services->listRowCount(netGameDlg, netChatList) >= 2; }));
  updateSeatTable(*s.app, false, false);

  EXPECT_EQ(s.services->getCaption(netGameDlg, netSeatNameIds[1]).rfind("Host: Hanna", 0), 0u);
  EXPECT_EQ(s.services->getCaption(netGameDlg, netSeatNameIds[2]).rfind("Client: Carl", 0), 0u);
  EXPECT_EQ(s.services->getCaption(netGameDlg, netSeatNameIds[3]).rfind("Client: Dora", 0), 0u);
  // Only the host removes players, and never itself.
  EXPECT_FALSE(s.services->isVisible(netGameDlg, netSeatRemoveIds[1]));
  EXPECT_TRUE(s.services->isVisible(netGameDlg, netSeatRemoveIds[2]));
  // Nobody has said ready yet.
  EXPECT_TRUE(s.services->isVisible(netGameDlg, netGameStartBtn));
  EXPECT_FALSE(s.model().element(netGameDlg, netGameStartBtn).enabled);

  s.showOnly(netGameDlg);
  s.draw();
  s.save("netgame_host");
  const TFXLDialog& dl = s.model().dialog(netGameDlg);
  EXPECT_FALSE(ShellScreen::isFelt(s.at(dl.x + dl.width / 2.0, dl.y + dl.height / 2.0)));

  s.services->closeHost();
  carl.net.closeClient();
  dora.net.closeClient();
}

}  // namespace
