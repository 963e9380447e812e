// The network session joined to the game object: a host alone at a Canasta
// table with two computer seats, its match started and its deals run.
#include <gtest/gtest.h>

#include "app/builtgames.h"
#include "core/tests/corefixture.h"
#include "games/canasta/canasta.h"
#include "net/netgame.h"
#include "net/netsession.h"
#include "platform/clock.h"

namespace {

class SessionTable : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    installBuiltGames();
    kt::setClock(&clock);
    // The single game's level choice, which the table's seats must not take.
    coreServices().shell.skillChoice = [](int, int) { return int(skillNormal); };
    TNetz& n = session.net;
    n.ownName = "Hanna";
    n.bindAddress = "127.0.0.1";
    n.port = 0;
    useNetGame(n, gkCanasta);
    n.playerCount = 3;
    for (int s = 4; s <= 8; ++s) n.seats[s].status = ssBeyond;
    ASSERT_TRUE(n.host(1, false));
    n.role = nrSeatTable;
    n.seats[2].status = ssComputer;
    n.seats[3].status = ssComputer;
    n.settings.rows[1] = 2;  // "3 Spieler"
    n.settings.rows[3] = 1;  // "2500 Punkte"
    n.settings.seatChoice[2] = skillBeginner;
    n.settings.seatChoice[3] = skillPro;
    n.pushGameInfo();
  }
  void TearDown() override {
    session.endMatch();
    session.net.closeHost();
    kt::setClock(nullptr);
    resetCore();
  }
  kt::VirtualClock clock{1000};
  TNetSession session;
};

TEST_F(SessionTable, ComputerSeatsKeepTheTablesSkillInEveryDeal) {
  session.beginMatch();
  ASSERT_TRUE(session.matchRunning());
  EXPECT_EQ(canastaState().pointsLimit, 2500);
  for (int deal = 1; deal <= 2; ++deal) {
    EXPECT_EQ(cg.gs.seatOptions[2].skill, skillBeginner) << "deal " << deal;
    EXPECT_EQ(cg.gs.seatOptions[3].skill, skillPro) << "deal " << deal;
    cg.resetTable();
  }
  // Back alone, the single game's choice counts again.
  session.endMatch();
  EXPECT_EQ(coreServices().shell.skillChoice(gkCanasta, 2), skillNormal);
}

}  // namespace
