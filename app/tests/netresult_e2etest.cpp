// A Tolb network game in the real window under Xvfb: the program joins a table
// that a headless netmatch machine hosts on 127.0.0.1, where a second netmatch
// machine takes the other seat. The walk plays the human seat with real X input;
// when the first result shows in the message box, neither other machine deals
// the next game until the box's "Weiter" is clicked, and the hint of the last
// question has left the top of the window. The waiting box is kept as
// screenshots/netresult_result_waits.png.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/tests/walkwindow.h"
#include "net/netz.h"
#include "net/tests/serverproc.h"
#include "platform/screenshot.h"

namespace {

using namespace std::chrono_literals;
using namespace walk;

class NetResult : public WalkWindow {
 protected:
  NetResult() : WalkWindow("netresult_") {}

  // What a machine printed so far.
  static void drain(nettest::ServerProcess& m, std::string& text) {
    for (std::string line; !(line = m.readLine(20)).empty();) text += line + "\n";
  }
  void drainAll() {
    drain(host, hostText);
    drain(dora, doraText);
  }
  bool dealt(int deal) const {
    const std::string mark = "deal " + std::to_string(deal) + " at ";
    return hostText.find(mark) != std::string::npos && doraText.find(mark) != std::string::npos;
  }
  std::string machines() const { return "host:\n" + hostText + "dora:\n" + doraText; }
  // The share of light (panel-coloured) pixels in a part of the window.
  double lightShare(int x0, int y0, int x1, int y1) {
    const kt::Image img = program.grab(x0, y0, x1 - x0, y1 - y0);
    if (img.width <= 0 || img.height <= 0) return 1.0;
    int light = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const uint8_t* p = img.pixel(x, y);
        if (p[0] > 190 && p[1] > 180 && p[2] > 150) ++light;
      }
    return double(light) / (img.width * img.height);
  }

  // The program joins on the port it always uses, so the host takes that one.
  // Both machines keep real time: on a faster clock they would drop the
  // player as silent while the walk points at a card.
  nettest::ServerProcess host{"netmatch",
                              {"--game", "tolb", "--host", "--port", std::to_string(kNetzPort), "--name", "Hanna",
                               "--games", "2", "--seed", "11", "--speed", "1", "--limit-seconds", "900"}};
  nettest::ServerProcess dora{"netmatch",
                              {"--game", "tolb", "--join", std::to_string(kNetzPort), "--name", "Dora", "--seed", "13",
                               "--speed", "1", "--limit-seconds", "900"}};
  std::string hostText, doraText;
};

TEST_F(NetResult, TheNextDealWaitsUntilThePlayerContinuesTheResult) {
  ASSERT_EQ(host.firstLine(), "port=" + std::to_string(kNetzPort)) << "the port is taken";
  doraText = dora.firstLine() + "\n";
  start("net", {"--edition", "tolb"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(topIs("startMenu", 60s)) << e2e::readFile(err);

  // "Neues Spiel", "Netzwerkspiel", "Teilnehmen", the host's address, "Verbinden".
  click("startMenu", "Neues Spiel");
  ASSERT_TRUE(topIs("gameMode"));
  click("gameMode", "Netzwerkspiel");
  ASSERT_TRUE(topIs("netMenu")) << tail();
  click("netMenu", "Teilnehmen");
  ASSERT_TRUE(topIs("netJoin")) << tail();
  const int edit = [&] {
    for (const auto& [e, el] : report().dialog("netJoin")->elements)
      if (el.kind == 12) return e;
    return 0;
  }();
  ASSERT_GT(edit, 0) << tail();
  click("netJoin", edit);
  type("127.0.0.1");
  ASSERT_TRUE(until([&](const Report& r) { return r.caption("netJoin", edit) == "127.0.0.1"; }, 20s)) << tail();
  click("netJoin", "Verbinden");

  // The host deals once both seats are taken; the walk plays the human seat
  // until the first result shows.
  ASSERT_TRUE(until([](const Report& r) { return r.value(kPlayState) == 1; }, 60s)) << tail() << machines();
  for (int guard = 0; guard < 200 && report().top() != "message"; ++guard) {
    pointAway();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(until([](const Report& r) { return r.top() == "message" || asked(r); }, 120s) || (shot("stalled"), false))
        << "nothing to do for the local player\n" << tail() << [&] {
             drainAll();
             return machines();
           }();
    if (report().top() == "message") break;
    Turn turn = kAnswered;
    takeTurn(turn);
    ASSERT_FALSE(HasFatalFailure());
  }
  ASSERT_EQ(report().top(), "message") << tail();
  std::string text;
  for (const auto& [e, el] : report().dialog("message")->elements) text += el.caption + " ";
  EXPECT_NE(text.find("Spielergebnis"), std::string::npos) << text;
  const int weiter = messageButton(report());
  ASSERT_GT(weiter, 0) << text;
  EXPECT_NE(report().caption("message", weiter).find("Weiter"), std::string::npos) << text;

  // The hint for the card just played is gone with the question: where its
  // light panel lay at the top, the table shows.
  shot("result_waits");
  EXPECT_LT(lightShare(px(130), py(30), px(560), py(95)), 0.05) << "the hint still shows over the result";

  // The box stays open, and the others wait for it.
  drainAll();
  ASSERT_TRUE(dealt(1)) << machines();
  const auto waited = std::chrono::steady_clock::now() + 2s;
  while (std::chrono::steady_clock::now() < waited) drainAll();
  EXPECT_FALSE(hostText.find("deal 2 ") != std::string::npos || doraText.find("deal 2 ") != std::string::npos)
      << "the next game was dealt while the result waited\n" << machines();
  ASSERT_EQ(report().top(), "message") << "the result box closed by itself\n" << tail();

  // "Weiter", clicked: the next game is dealt on every machine.
  click("message", weiter);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(e2e::waitUntil(
      [&] {
        drainAll();
        return dealt(2);
      },
      60s))
      << machines() << tail();
  EXPECT_NE(report().top(), "message") << tail();
}

}  // namespace
