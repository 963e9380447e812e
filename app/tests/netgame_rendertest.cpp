// The net game dialog of a host with two players joined over 127.0.0.1 and a
// few chat lines, drawn in the program's window and kept as
// screenshots/netgame_host_<w>x<h>.png: the seat rows name the host and both
// clients, the chat list shows the lines, and the start button waits until
// everyone is ready.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/dialogids.h"
#include "app/netactions.h"
#include "app/netdialogs.h"
#include "app/tests/hostedtable.h"
#include "app/tests/shellscreen.h"
#include "core/central.h"
#include "net/netgame.h"
#include "net/netsettings.h"
#include "net/netsession.h"
#include "platform/text.h"

namespace {

TEST(NetGameDialog, AHostWithTwoJoinedSeatsAndTheChat) {
  ShellScreen s(1024, 768);
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  TNetz& host = hostAsHanna(s);
  s.services->setCaption(netHostDlg, netHostNameEdit, "Hannas Spiel");
  ASSERT_TRUE(startNetGame(*s.app));
  EXPECT_TRUE(s.services->isDialogShown(netGameDlg));

  TableGuest carl("Carl"), dora("Dora");
  const auto pump = [&](const std::function<bool()>& done) { return pumpTable(s, {&carl, &dora}, done); };
  ASSERT_NO_FATAL_FAILURE(joinTable(s, host, {&carl, &dora}));
  // Lines of two machines come over two connections, and the host passes
  // them on as they reach it: the second is sent once the first is shown.
  carl.net.sendChat("Hallo zusammen!");
  ASSERT_TRUE(pump([&] { return s.services->listRowCount(netGameDlg, netChatList) >= 1; }));
  // Another machine's program sends its texts as it keeps them (cp1252).
  dora.net.sendChat(kt::cp("Viel Glück allen."));
  ASSERT_TRUE(pump([&] { return s.services->listRowCount(netGameDlg, netChatList) >= 2; }));
  updateSeatTable(*s.app, false, false);

  EXPECT_EQ(s.services->getCaption(netGameDlg, netSeatNameIds[1]).rfind("Host: Hanna", 0), 0u);
  EXPECT_EQ(s.services->getCaption(netGameDlg, netSeatNameIds[2]).rfind("Client: Carl", 0), 0u);
  EXPECT_EQ(s.services->getCaption(netGameDlg, netSeatNameIds[3]).rfind("Client: Dora", 0), 0u);
  // A seat taken by a player shows its name alone: the seat's kind and skill
  // lists are gone together with the boxes and arrows that draw them, as are
  // the rows beyond Tolb's three seats.
  const TFXLDialogModel& m = s.model();
  for (int seat : {1, 2, 3, 4, 8}) {
    EXPECT_FALSE(m.element(netGameDlg, netSeatKindIds[seat] + 1).visible) << "seat " << seat;
    for (int e = 0; e <= 3; ++e)
      EXPECT_FALSE(m.element(netGameDlg, netSeatSkillIds[seat] + e).visible) << "seat " << seat << " element " << e;
  }
  // Tolb's rule rows stand one place up, each list with its arrows and value
  // box; the first row, with nothing to choose, would lie on the frame's title.
  EXPECT_FALSE(m.element(netGameDlg, netRuleIds[1] + 3).visible);
  EXPECT_FALSE(m.element(netGameDlg, netRuleIds[1] - 1).visible);
  for (int r = 2; r <= 8; ++r)
    for (int e = 1; e <= 3; ++e) {
      EXPECT_TRUE(m.element(netGameDlg, netRuleIds[r] + e).visible) << "row " << r;
      EXPECT_EQ(m.element(netGameDlg, netRuleIds[r] + e).y, m.element(netGameDlg, netRuleIds[r]).y) << "row " << r;
    }
  EXPECT_LT(m.element(netGameDlg, netRuleIds[7]).y, m.element(netGameDlg, netRuleIds[8]).y);
  // Both chat lines show, the text as sent.
  EXPECT_EQ(m.element(netGameDlg, netChatList).TopIndex, 0);
  EXPECT_EQ(s.model().getListString(netGameDlg, netChatList, 1), "Carl: Hallo zusammen!");
  EXPECT_EQ(s.model().getListString(netGameDlg, netChatList, 2), kt::cp("Dora: Viel Glück allen."));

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
  // The note below the seats ends inside the players' frame: right of the
  // frame's edge its rows hold no more dark ink than rows without text.
  const auto dark = [&](int x, int y) {
    const uint8_t* p = s.frame.pixel(x, y);
    return p[0] < 110 && p[1] < 100 && p[2] < 90;
  };
  const int emptyRow = int(s.py(dl.y + 230));
  int edge = int(s.px(dl.x + 150));
  while (edge < s.frame.width - 40) {
    const uint8_t* p = s.frame.pixel(edge, emptyRow);
    if (p[0] + p[1] + p[2] < 3 * 140) break;
    ++edge;
  }
  const auto inkRightOfEdge = [&](int y0) {
    int ink = 0;
    for (int y = int(s.py(dl.y + y0)); y < int(s.py(dl.y + y0 + 60)); ++y)
      for (int x = edge + 4; x < edge + 24; ++x) ink += dark(x, y);
    return ink;
  };
  EXPECT_LE(inkRightOfEdge(282), inkRightOfEdge(200)) << "the note runs out of its frame at x " << edge;
  // The box beside the name shows the own figure's glyph in dark ink.
  const TFXLElement& figure = s.model().element(netGameDlg, netFigureList + 1);
  int figureInk = 0;
  for (int y = int(s.py(dl.y + figure.y)); y < int(s.py(dl.y + figure.y + figure.height)); ++y)
    for (int x = int(s.px(dl.x + figure.x)); x < int(s.px(dl.x + figure.x + figure.width)); ++x) figureInk += dark(x, y);
  EXPECT_GT(figureInk, 20) << "no figure glyph beside the name";

  s.services->closeHost();
  carl.net.closeClient();
  dora.net.closeClient();
}

// The same dialog on a joiner who kept the offered name: the host's game name
// is its title, its rule rows show the host's choices, a computer seat shows
// the strength the host gave it, and the player is numbered by the seat.
// Kept as screenshots/netgame_joiner_1024x768.png.
TEST(NetGameDialog, AJoinerSeesTheHostsTable) {
  ShellScreen s(1024, 768);
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  TableGuest hanna("Hanna");
  useNetGame(hanna.net, gkTolb);
  hanna.net.playerCount = 3;
  for (int seat = 4; seat <= 8; ++seat) hanna.net.seats[seat].status = ssBeyond;
  ASSERT_TRUE(hanna.net.host(1, false));
  hanna.net.role = nrSeatTable;
  hanna.net.seats[3].status = ssComputer;
  hanna.net.settings.seatChoice[3] = 3;  // "Profi"
  hanna.net.settings.gameName = "Hannas Spiel";
  for (int r = 1; r <= 8; ++r) hanna.net.settings.rows[r] = 1;
  hanna.net.settings.rows[3] = 2;

  TNetz& own = netSession().net;
  useNetGame(own, gkTolb);
  own.ownName = kNetzDefaultName;
  s.services->setCaption(netGameDlg, netPlayerNameEdit, kNetzDefaultName);
  ASSERT_TRUE(own.connect(hanna.net.listeningPort(), "127.0.0.1", false));
  ASSERT_TRUE(pumpTable(s, {&hanna}, [&] { return s.services->isDialogShown(netGameDlg) && own.ownSeat == 2; }));
  hanna.net.pushGameInfo();
  ASSERT_TRUE(pumpTable(s, {&hanna}, [&] {
    return s.services->getCaption(netGameDlg, 1) == "Hannas Spiel" && hanna.net.seats[2].name == "Spieler 2";
  })) << s.services->getCaption(netGameDlg, 1);

  EXPECT_EQ(s.services->getCaption(netGameDlg, netPlayerNameEdit), "Spieler 2");
  EXPECT_EQ(s.services->getCaption(netGameDlg, netSeatNameIds[1]).rfind("Host: Hanna", 0), 0u);
  // Every rule row that has choices is filled, and shows the host's choice.
  for (int r = 2; r <= 8; ++r) {
    const int count = netOptionCount(gkTolb, r);
    EXPECT_EQ(s.services->listRowCount(netGameDlg, netRuleIds[r]), count) << "row " << r;
    if (count > 0) {
      EXPECT_EQ(s.services->getTopIndex(netGameDlg, netRuleIds[r]), r == 3 ? 2 : 1) << "row " << r;
    }
  }
  EXPECT_TRUE(s.services->isVisible(netGameDlg, netSeatSkillIds[3]));
  EXPECT_EQ(s.services->getTopIndex(netGameDlg, netSeatSkillIds[3]), 3);
  // Only the host starts the match.
  EXPECT_FALSE(s.services->isVisible(netGameDlg, netGameStartBtn));

  s.showOnly(netGameDlg);
  s.draw();
  s.save("netgame_joiner");
  own.closeClient();
  hanna.net.closeHost();
}

}  // namespace
