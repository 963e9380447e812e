// Two real program windows at one Tolb network table, each on an X server of
// its own with an empty user folder, both driven by real X input (xdotool).
// The first hosts through the network dialogs: a table for two people and a
// computer seat set to "Profi". The second joins it by the address typed into
// "Teilnehmen". Both keep the offered name, get ready, the host starts; then
// both windows play a whole deal by clicks, every bid passed, and their walk
// reports must agree: the names at the seats, the cards of every trick and
// the totals of the result. Screenshots go to screenshots/twowindows_*.png;
// those of the case whose host program is killed in the middle of the deal
// to screenshots/hostkilled_*.png.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/tests/walkwindow.h"
#include "net/tests/freeport.h"

namespace {

using namespace std::chrono_literals;
using namespace walk;

constexpr int kValueList = 17, kEditField = 12;
constexpr int kTrickPile = 12, kLastTrickPile = 17;  // Tolb's trick and last trick

class TwoWindows : public ::testing::Test {
 protected:
  explicit TwoWindows(const std::string& tag = "twowindows_") : host{tag + "host_"}, guest{tag + "guest_"} {}
  void SetUp() override {
    host.setUp();
    if (IsSkipped() || HasFatalFailure()) return;
    guest.setUp();
    if (IsSkipped() || HasFatalFailure()) return;
    port = nettest::freePort();
    ASSERT_GT(port, 0) << "no free port";
  }
  void TearDown() override {
    guest.tearDown();
    host.tearDown();
  }

  void startBoth() {
    const std::vector<std::string> args{"--edition", "tolb", "--net-port", std::to_string(port)};
    host.start("host", args);
    ASSERT_FALSE(HasFatalFailure());
    guest.start("guest", args);
    ASSERT_FALSE(HasFatalFailure());
    for (Walker* w : {&host, &guest}) {
      ASSERT_TRUE(w->topIs("startMenu", 60s)) << e2e::readFile(w->err);
      w->hurryTheTable();
      ASSERT_FALSE(HasFatalFailure());
    }
  }

  // "Neues Spiel", "Netzwerkspiel": the network menu.
  static void toNetMenu(Walker& w) {
    w.click("startMenu", "Neues Spiel");
    ASSERT_TRUE(w.topIs("gameMode")) << w.tail();
    w.click("gameMode", "Netzwerkspiel");
    ASSERT_TRUE(w.topIs("netMenu")) << w.tail();
  }

  // The value lists of the seat table, top down (seat 2 first: the own seat has none).
  static std::vector<int> seatLists(const Report& r) {
    std::vector<std::pair<int, int>> lists;
    const Dialog* d = r.dialog("netGame");
    if (!d) return {};
    for (const auto& [e, el] : d->elements)
      if (el.kind == kValueList && el.x < 150 && (el.caption == "Frei" || el.caption == "Computer"))
        lists.emplace_back(el.y, e);
    std::sort(lists.begin(), lists.end());
    std::vector<int> out;
    for (const auto& l : lists) out.push_back(l.second);
    return out;
  }

  // The captions of the seat table's name labels.
  static std::string seatLabels(const Report& r) {
    std::string out;
    const Dialog* d = r.dialog("netGame");
    if (!d) return out;
    for (const auto& [e, el] : d->elements)
      if (el.caption.rfind("Host: ", 0) == 0 || el.caption.rfind("Client: ", 0) == 0) out += el.caption + "|";
    return out;
  }

  static bool ticked(const Report& r, const std::string& caption) {
    const int e = r.element("netGame", caption);
    return e > 0 && r.checked("netGame", e) == 1;
  }

  // Each seat's total by the player's name, as one machine sees the table.
  static std::map<std::string, int> totals(const Report& r) {
    std::map<std::string, int> out;
    for (const auto& [s, seat] : r.seats) out[seat.name] = seat.total;
    return out;
  }
  static std::string pile(const Report& r, int p) {
    const auto it = r.tableCards.find(p);
    return it == r.tableCards.end() ? std::string() : it->second;
  }
  // The cards of the last trick: its pile keeps empty places (rank 0) after them.
  static std::string trickOf(const std::string& cards) {
    std::string out;
    size_t at = 0;
    for (size_t end; at < cards.size(); at = end + 1) {
      end = cards.find(' ', at);
      if (end == std::string::npos) end = cards.size();
      const std::string card = cards.substr(at, end - at);
      if (card.size() > 2 && card.substr(card.size() - 2) != ".0") out += (out.empty() ? "" : " ") + card;
    }
    return out;
  }
  static std::string messageText(const Report& r) {
    std::string text;
    if (const Dialog* d = r.dialog("message"))
      for (const auto& [e, el] : d->elements) text += el.caption + " ";
    return text;
  }

  std::string both() const { return "host:\n" + host.tail() + "\nguest:\n" + guest.tail(); }

  void shot(Walker& w, const std::string& name) {
    w.shot(name);
    std::printf("[two windows] %5.1f s  %s%s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count(),
                w.picturePrefix().c_str(), name.c_str());
    std::fflush(stdout);
  }

  void seatBothAndStart();
  // The result box waits for its player: still on top a while later (and
  // faded in by then, for its picture).
  void resultWaits(Walker& w) {
    const auto end = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < end) {
      ASSERT_EQ(w.report().top(), "message") << w.picturePrefix() << "the result box went by itself\n" << w.tail();
      std::this_thread::sleep_for(50ms);
    }
    shot(w, "04_result");
  }
  // Plays every turn the windows `ws` are asked, until each shows the
  // deal's result or `stop` holds. While both windows play, every trick
  // under way and every finished one must be the same in both.
  // `limit` only ends a deal that hangs: two programs drawing on a slow
  // machine take a couple of minutes for a deal.
  void play(const std::vector<Walker*>& ws, const std::function<bool()>& stop, std::chrono::seconds limit);

  Walker host, guest;
  uint16_t port = 0;
  std::map<Walker*, bool> resultShown;
  std::map<Walker*, std::string> resultText, otherMessages;
  std::map<Walker*, bool> trickShot;
  int cards = 0, tricksCompared = 0, tricksUnderWay = 0;
  std::string lastTrick, trickShotName = "03_trick_under_way";
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

void TwoWindows::seatBothAndStart() {
  startBoth();
  ASSERT_FALSE(HasFatalFailure());

  // The host: "Einleiten", the game's name as offered, "OK": the seat table.
  toNetMenu(host);
  ASSERT_FALSE(HasFatalFailure());
  host.click("netMenu", "Einleiten");
  ASSERT_TRUE(host.topIs("netHost")) << host.tail();
  const std::string gameName = "Spieler 1s Spiel";
  ASSERT_GT(host.report().element("netHost", gameName), 0) << host.tail();
  host.click("netHost", "OK");
  ASSERT_TRUE(host.topIs("netGame")) << host.tail();
  // Seat 3 becomes a computer player of the highest strength.
  std::vector<int> lists = seatLists(host.report());
  ASSERT_EQ(lists.size(), 2u) << host.tail();
  const int seat3 = lists[1];
  host.click("netGame", seat3);
  ASSERT_TRUE(host.until([seat3](const Report& r) { return r.caption("netGame", seat3) == "Computer"; }, 10s))
      << host.tail();
  const int skill = seat3 + 2;  // the strength's list, its arrows after it
  ASSERT_EQ(host.report().caption("netGame", skill), "Normal") << host.tail();
  host.chooseValue("netGame", skill, skill + 2, "Profi");
  ASSERT_FALSE(HasFatalFailure());

  // The joiner: "Teilnehmen", the host's address typed, "Verbinden".
  toNetMenu(guest);
  ASSERT_FALSE(HasFatalFailure());
  guest.click("netMenu", "Teilnehmen");
  ASSERT_TRUE(guest.topIs("netJoin")) << guest.tail();
  int edit = 0;
  for (const auto& [e, el] : guest.report().dialog("netJoin")->elements)
    if (el.kind == kEditField) edit = e;
  ASSERT_GT(edit, 0) << guest.tail();
  guest.click("netJoin", edit);
  guest.type("127.0.0.1");
  ASSERT_TRUE(guest.until([edit](const Report& r) { return r.caption("netJoin", edit) == "127.0.0.1"; }, 20s))
      << guest.tail();
  guest.click("netJoin", "Verbinden");
  ASSERT_TRUE(guest.topIs("netGame")) << guest.tail();

  // Both see both players, under names of their own; the joiner sees the
  // host's game name, its rules and the computer seat's strength.
  const auto seated = [](const Report& r) {
    return seatLabels(r).find("Host: Spieler 1") != std::string::npos &&
           seatLabels(r).find("Client: Spieler 2") != std::string::npos;
  };
  ASSERT_TRUE(host.until(seated, 20s)) << seatLabels(host.report()) << host.tail();
  ASSERT_TRUE(guest.until(seated, 20s)) << seatLabels(guest.report()) << guest.tail();
  {
    const Report r = guest.report();
    EXPECT_EQ(r.caption("netGame", 1), gameName);
    EXPECT_EQ(r.caption("netGame", r.element("netGame", "Spieler 2")), "Spieler 2");
    int rules = 0;
    for (const auto& [e, el] : r.dialog("netGame")->elements)
      if (el.kind == kValueList && el.x > 400) {
        ++rules;
        EXPECT_FALSE(el.caption.empty()) << "rule row " << e << " is empty";
        EXPECT_FALSE(el.enabled) << "the joiner may change rule row " << e;
        EXPECT_EQ(el.caption, host.report().caption("netGame", e)) << "rule row " << e;
      }
    EXPECT_GE(rules, 6) << guest.tail();
    EXPECT_EQ(r.caption("netGame", seat3), "Computer");
    EXPECT_EQ(r.caption("netGame", skill), "Profi");
  }

  // Both get ready; the host's start button wakes.
  guest.click("netGame", "Bereit zum Start");
  ASSERT_TRUE(guest.until([](const Report& r) { return ticked(r, "Bereit zum Start"); }, 10s)) << guest.tail();
  host.click("netGame", "Bereit zum Start");
  ASSERT_TRUE(host.until([](const Report& r) { return ticked(r, "Bereit zum Start"); }, 10s)) << host.tail();
  const int startButton = host.report().element("netGame", "Start");
  ASSERT_GT(startButton, 0) << host.tail();
  ASSERT_TRUE(host.until([&](const Report& r) { return r.dialog("netGame")->elements.at(startButton).enabled; }, 20s))
      << "the start button stays grey\n" << host.tail();
  host.pointAway();
  guest.pointAway();
  ASSERT_FALSE(HasFatalFailure());
  shot(host, "01_waiting_with_joiner");
  shot(guest, "01_joined_before_start");

  // "Start": the countdown in both dialogs, then the table in both windows;
  // the host's dialog goes with the match as the joiner's does.
  host.click("netGame", startButton);
  // Off the button, whose hint would lie over the dialog.
  host.pointAway();
  ASSERT_FALSE(HasFatalFailure());
  const auto counting = [](const Report& r) {
    const Dialog* d = r.dialog("netGame");
    if (!d) return false;
    for (const auto& [e, el] : d->elements)
      if (el.caption.rfind("Das Spiel beginnt in", 0) == 0) return true;
    return false;
  };
  const auto playing = [](const Report& r) { return r.value(kPlayState) == 1 && r.top() != "netGame"; };
  ASSERT_TRUE(host.until([&](const Report& r) { return counting(r) || playing(r); }, 10s))
      << "no countdown on the host\n" << host.tail();
  // From the countdown on; each window is polled in turn, so either is seen
  // within a poll of its start.
  const auto clicked = std::chrono::steady_clock::now();
  std::map<Walker*, double> began;
  ASSERT_TRUE(e2e::waitUntil(
      [&] {
        for (Walker* w : {&host, &guest})
          if (!began.count(w) && playing(w->report()))
            began[w] = std::chrono::duration<double>(std::chrono::steady_clock::now() - clicked).count();
        return began.size() == 2;
      },
      30s))
      << (began.count(&host) ? "" : "the host's dialog stays over the game\n") << both();
  std::printf("[two windows] the match began %.1f s after the countdown showed for the host, %.1f s for the joiner\n",
              began[&host], began[&guest]);
  EXPECT_LT(std::abs(began[&host] - began[&guest]), 3.0) << "the host's dialog stays over the game";

  // The first deal: ten cards in each hand, at rest.
  for (Walker* w : {&host, &guest}) {
    ASSERT_TRUE(w->until([](const Report& r) { return r.value(kHand) == 10 && r.handKnown(); }, 60s))
        << w->picturePrefix() << (w->program.running() ? "running\n" : "ended\n") << w->tail() << "\n"
        << e2e::readFile(w->err);
    shot(*w, "02_dealt");
  }
  // Both machines name the same players at the table.
  ASSERT_TRUE(host.until([](const Report& r) { return r.seats.size() == 3; }, 10s)) << host.tail();
  ASSERT_TRUE(guest.until([](const Report& r) { return r.seats.size() == 3; }, 10s)) << guest.tail();
  EXPECT_EQ(host.report().seats.at(1).name, "Spieler 1");
  EXPECT_EQ(guest.report().seats.at(1).name, "Spieler 2");
  {
    const auto h = totals(host.report()), g = totals(guest.report());
    EXPECT_EQ(h, g);
    EXPECT_EQ(h.size(), 3u);
  }
}

void TwoWindows::play(const std::vector<Walker*>& ws, const std::function<bool()>& stop, std::chrono::seconds limit) {
  const bool both = ws.size() == 2;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  const auto done = [&] {
    for (Walker* w : ws)
      if (!resultShown[w]) return false;
    return true;
  };
  while (!done() && !(stop && stop())) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the deal did not end\n" << this->both();
    bool acted = false;
    for (Walker* w : ws) {
      const Report r = w->report();
      ASSERT_TRUE(r.value(kPlayState) == 1 || resultShown[w]) << w->picturePrefix() << "left the game\n" << w->tail();
      if (r.top() == "message" && !resultShown[w]) {
        const std::string text = messageText(r);
        if (text.find("Spielergebnis") != std::string::npos) {
          resultShown[w] = true;
          resultText[w] = text;
        } else {
          otherMessages[w] += text + "\n";
          shot(*w, "message");
          w->click("message", Walker::messageButton(r));
          ASSERT_FALSE(HasFatalFailure());
          acted = true;
        }
        continue;
      }
      if (resultShown[w] || !Walker::asked(r)) continue;
      Walker::Turn turn = Walker::kAnswered;
      Walker& other = w == &host ? guest : host;
      w->takeTurn(turn, [&](bool card) {
        const std::string trick = pile(w->report(), kTrickPile);
        if (!card || trick.empty()) return;
        // A trick under way as the player points at a card; the other
        // window, waiting for this card, shows the same cards in it.
        if (both) {
          EXPECT_TRUE(other.until([&](const Report& o) { return pile(o, kTrickPile) == trick; }, 20s))
              << "the trick differs: " << w->picturePrefix() << trick << ", the other "
              << pile(other.report(), kTrickPile);
          ++tricksUnderWay;
        }
        if (!trickShot[w]) {
          shot(*w, trickShotName);
          trickShot[w] = true;
        }
      });
      ASSERT_FALSE(HasFatalFailure()) << this->both();
      if (turn == Walker::kCardPlayed) {
        ++cards;
        w->pointAway();
        ASSERT_FALSE(HasFatalFailure());
      }
      acted = true;
    }
    // A trick just finished: the other window shows the same one.
    const std::string last = trickOf(pile(host.report(), kLastTrickPile));
    if (both && std::count(last.begin(), last.end(), ' ') == 2 && last != lastTrick) {
      lastTrick = last;
      EXPECT_TRUE(guest.until(
          [&](const Report& r) { return trickOf(pile(r, kLastTrickPile)) == last || r.top() == "message"; }, 20s))
          << "the last trick differs: host " << last << ", guest " << trickOf(pile(guest.report(), kLastTrickPile));
      ++tricksCompared;
    }
    if (!acted) std::this_thread::sleep_for(40ms);
  }
}

TEST_F(TwoWindows, AHostAndAJoinerPlayADealAtOneTable) {
  seatBothAndStart();
  ASSERT_FALSE(HasFatalFailure());
  play({&host, &guest}, nullptr, 400s);
  ASSERT_FALSE(HasFatalFailure());
  std::printf("[two windows] %d cards clicked, %d tricks under way and %d finished compared\n", cards, tricksUnderWay,
              tricksCompared);
  EXPECT_GE(cards, 2) << "no trick was played by the two players";
  EXPECT_GE(tricksCompared, 1);
  EXPECT_GE(tricksUnderWay, 1);
  EXPECT_TRUE(trickShot[&host] && trickShot[&guest]);

  // The same result and the same totals, told by each machine from its seats.
  const Report h = host.report(), g = guest.report();
  EXPECT_EQ(totals(h), totals(g)) << resultText[&host] << "\n" << resultText[&guest];
  for (const auto& [name, total] : totals(h)) std::printf("[two windows] %s: %d\n", name.c_str(), total);
  EXPECT_EQ(h.value(kGamesPlayed), g.value(kGamesPlayed));
  std::printf("[two windows] host: %s\n[two windows] guest: %s\n", resultText[&host].c_str(),
              resultText[&guest].c_str());
  EXPECT_EQ(otherMessages[&host] + otherMessages[&guest], "");
  resultWaits(host);
  resultWaits(guest);
}

// The host's program is killed in the middle of the deal: the joiner's
// machine takes over as host, a computer plays the lost player's seat, and
// the joiner's window plays the deal to its result.
class HostKilled : public TwoWindows {
 protected:
  HostKilled() : TwoWindows("hostkilled_") {}
};

TEST_F(HostKilled, TheJoinerPlaysTheDealToItsResult) {
  seatBothAndStart();
  ASSERT_FALSE(HasFatalFailure());
  play({&host, &guest}, [&] { return cards >= 4; }, 300s);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_GE(cards, 4) << "the deal ended before the host was killed";
  const int handBefore = guest.report().value(kHand);
  ASSERT_EQ(kill(host.program.pid, SIGKILL), 0);
  std::printf("[two windows] host killed after %d cards, the joiner holding %d\n", cards, handBefore);
  trickShot[&guest] = false;
  trickShotName = "05_trick_after_the_host_was_lost";
  play({&guest}, nullptr, 400s);
  ASSERT_FALSE(HasFatalFailure());
  std::printf("[two windows] guest: %s\n", resultText[&guest].c_str());
  resultWaits(guest);
  EXPECT_LT(guest.report().value(kHand), handBefore) << "the joiner played no card after the host was lost";
  EXPECT_EQ(otherMessages[&guest], "");
  // The lost player is still at the table, played by the computer.
  EXPECT_EQ(guest.report().seats.size(), 3u);
  std::string names;
  for (const auto& [s, seat] : guest.report().seats) names += seat.name + "|";
  EXPECT_NE(names.find("Spieler 1"), std::string::npos) << names;
}

}  // namespace
