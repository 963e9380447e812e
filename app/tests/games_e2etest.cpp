// Every game in the real window under Xvfb, one case per game, driven only by
// real X input (xdotool). From a first start with an empty user folder: the
// game picked in the main menu's game grid, the table hurried in the display
// options, the game's options opened and a match started, and one whole deal
// played by clicks on cards, piles and answer buttons until its result and
// the score list show. The local player makes the decisions the game asks
// for: answers, bids and bets taken in turn so that each offered answer is
// clicked, cards selected before an answer, cards played, piles taken from,
// cards drawn from a neighbour's hand. Each case keeps the grid, the options,
// the dealt table, its first question and card, the result and the score
// list in screenshots/game_<name>_*.png.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/tests/kindname.h"
#include "app/tests/walkwindow.h"
#include "core/gamekinds.h"

namespace {

using namespace std::chrono_literals;
using namespace walk;

std::vector<int> everyKind() {
  std::vector<int> kinds;
  for (const TGameKindInfo& g : gameKinds()) kinds.push_back(g.kind);
  return kinds;
}

std::string shotPrefix(int kind) {
  std::string n(gameInternalName(kind));
  for (char& c : n)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return "game_" + n + "_";
}

// A report's state a decision must change: the game line, the question, the
// hand with its selection, the dialogs on top.
std::string stateKey(const Report& r) {
  std::string k = r.top();
  for (int v : r.game) k += " " + std::to_string(v);
  k += " a" + std::to_string(r.ask.waiting) + std::to_string(r.ask.multiSelect) + std::to_string(r.ask.take) + " " +
       std::to_string(r.ask.answers) + " h" + std::to_string(r.handCount);
  for (const Card& c : r.cards) k += c.lifted ? "^" : ".";
  if (const Dialog* in = r.dialog("ingame"))
    for (const auto& [e, el] : in->elements) k += " " + std::to_string(e) + (el.enabled ? "+" : "-") + el.caption;
  return k;
}

class GameCase : public WalkWindow, public ::testing::WithParamInterface<int> {
 protected:
  GameCase() : WalkWindow(shotPrefix(GetParam())) {}

  int kind() const { return GetParam(); }
  int base() const { return runningKind(GetParam()); }

  void note(const std::string& decision) {
    decisions_.push_back(decision);
    std::printf("[game] %5.1f s    %s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count(), decision.c_str());
    std::fflush(stdout);
  }

  void step(const std::string& name) {
    shot(name);
    std::printf("[game] %5.1f s  %s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count(), name.c_str());
    std::fflush(stdout);
  }

  // The answer buttons shown now, answer 1 first, and those that can be clicked.
  std::vector<int> shownAnswers(const Report& r, bool enabledOnly) const {
    std::vector<int> out;
    const Dialog* in = r.dialog("ingame");
    // A question that takes no answer may leave the last one's row reported.
    if (!in || r.ask.answers <= 0 || r.value(kAnswers) != 1) return out;
    for (int e : r.ask.answerElements) {
      const auto el = in->elements.find(e);
      if (el != in->elements.end() && (!enabledOnly || el->second.enabled)) out.push_back(e);
    }
    return out;
  }

  // The table waits for the local player and shows everything a decision needs.
  bool decidable(const Report& r) const {
    if (r.value(kPlayState) != 1 || r.value(kSeat) != 1 || !r.ask.waiting || !r.handKnown()) return false;
    if (!shownAnswers(r, true).empty()) return true;
    if (r.ask.multiSelect) return true;
    // A playable card the pointer cannot reach is played with the keys.
    for (const Card& c : r.cards)
      if (r.value(kPlay) == 1 && c.playable) return true;
    for (const auto& [p, s] : r.piles)
      if (s.x >= 0) return true;
    return false;
  }
  bool ready(const Report& r) const {
    return r.top() == "message" || (r.top() == "scoreList") || decidable(r);
  }

  // Points at a place until the frame's picking finds `picked` there, then clicks.
  void clickCardAt(int x, int y, const std::function<bool(const Report&)>& picked, const std::string& what) {
    pointTo(x, y);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(until(picked, 20s)) << what << " at " << x << " " << y << " is not picked under the pointer\n"
                                    << tail();
    clickHere();
  }
  void clickHand(int slot) {
    const Card c = report().cards[size_t(slot - 1)];
    clickCardAt(c.x, c.y, [slot](const Report& r) { return r.hover == slot; }, "hand card " + std::to_string(slot));
  }
  void clickPile(int pile) {
    const PileSpot s = report().piles.at(pile);
    // The local seat's own pile (War) is picked as a hand card.
    clickCardAt(
        s.x, s.y,
        [pile, s](const Report& r) { return r.hoverPile == pile || (pile == 1 && r.hover == s.slot); },
        "pile " + std::to_string(pile));
  }
  // Tab walks the focus mark over the hand until it rests on a playable card,
  // Return plays it: the way to a card that lies hidden under others.
  void playCardByKeys() {
    pointAway();
    ASSERT_FALSE(HasFatalFailure());
    int chosen = 0;
    for (int i = 0; i < 60 && chosen == 0; ++i) {
      key("Tab");
      if (until([](const Report& n) {
                  return n.hover > 0 && n.handKnown() && n.hover <= int(n.cards.size()) &&
                         n.cards[size_t(n.hover - 1)].playable;
                },
                600ms))
        chosen = report().hover;
    }
    ASSERT_GT(chosen, 0) << "no Tab rested on a playable hand card\n" << tail();
    ++cards_;
    ++keyCards_;
    note("play card " + std::to_string(chosen) + " by keys");
    key("Return");
  }

  void answer(int e) {
    const std::string caption = report().caption("ingame", e);
    if (answers_++ == 0) step("question");
    ++answered_[caption];
    note("answer \"" + caption + "\"");
    click("ingame", e);
  }

  // While cards of the hand are chosen for Hearts' pass or Go Fish's ask, no
  // answer button and no question line lies over a card where a click would
  // pick it.
  void expectHandFree(const Report& r) {
    const bool choosing = (base() == gkHearts && r.ask.multiSelect) ||
                          (base() == gkGoFish && r.value(kQuestion) == 118 && r.ask.waiting);
    const Dialog* in = r.dialog("ingame");
    if (!choosing || !in) return;
    for (const auto& [e, el] : in->elements) {
      // The report may still show the last question's row for a moment.
      if (base() == gkGoFish && el.caption.find("Frage an") == std::string::npos) continue;
      for (size_t s = 0; s < r.cards.size(); ++s) {
        const Card& c = r.cards[s];
        const bool over = c.x >= 0 && c.x >= px(el.x) && c.x < px(el.x + el.w) && c.y >= py(el.y) &&
                          c.y < py(el.y + el.h);
        EXPECT_FALSE(over) << "\"" << el.caption << "\" lies over hand card " << s + 1;
      }
    }
  }

  // One decision, as the headless walk of the games makes it, with the
  // answers taken in turn. False when nothing can be done yet.
  bool decide() {
    const Report r = report();
    expectHandFree(r);
    const std::vector<int> open = shownAnswers(r, true);
    const bool answers = !shownAnswers(r, false).empty();
    int lifted = 0;
    for (const Card& c : r.cards) lifted += c.lifted;
    // Go Fish: once a card is chosen (its rank), the seat is asked for it.
    if (base() == gkGoFish && (lifted > 0 || chosenIn_ == r.value(kQuestion)) && !open.empty()) {
      chosenIn_ = -1;
      answer(open.front());
      return true;
    }
    if (r.ask.multiSelect) {
      const int wanted = base() == gkHearts ? 3 : base() == gkGoFish ? 1 : 0;
      if (lifted < wanted) {
        for (size_t s = 0; s < r.cards.size(); ++s)
          if (!r.cards[s].lifted && r.cards[s].x >= 0) {
            if (selected_ == 0) step("selecting");
            ++selected_;
            note("select card " + std::to_string(s + 1));
            chosenIn_ = r.value(kQuestion);
            clickHand(int(s) + 1);
            return true;
          }
        ADD_FAILURE() << "no card to select\n" << tail();
        return false;
      }
      if (open.empty()) return false;
      // Rommé and Canasta: nothing laid out, the turn goes on to the discard.
      answer(base() == gkRomme || base() == gkCanasta ? open.back() : open.front());
      return true;
    }
    if (r.ask.drawFrom >= 2 && r.piles.count(r.ask.drawFrom) && r.piles.at(r.ask.drawFrom).x >= 0) {
      // Old Maid draws from the seat before in the play order: the hint
      // sends the player to the right (at the first draw every seat holds cards).
      if (base() == gkOldMaid && takes_ == 0) {
        EXPECT_GT(r.piles.at(r.ask.drawFrom).x, r.width / 2) << "seat " << r.ask.drawFrom << " is not on the right";
      }
      ++takes_;
      note("draw from seat " + std::to_string(r.ask.drawFrom));
      clickPile(r.ask.drawFrom);
      return true;
    }
    std::vector<int> playable;
    bool unreachable = false;  // a playable card no point of which the pointer can pick
    if (r.value(kPlay) == 1)
      for (size_t s = 0; s < r.cards.size(); ++s)
        if (r.cards[s].playable) {
          if (r.cards[s].x >= 0) playable.push_back(int(s) + 1);
          else unreachable = true;
        }
    if (playable.empty() && unreachable && (open.empty() || rng_() % 4 != 0)) {
      playCardByKeys();
      return true;
    }
    if (!playable.empty() && !(answers && !open.empty() && rng_() % 4 == 0)) {
      const int slot = playable[rng_() % playable.size()];
      if (cards_ == 0) {
        pointTo(r.cards[size_t(slot - 1)].x, r.cards[size_t(slot - 1)].y);
        step("card_pointed");
      }
      ++cards_;
      note("play card " + std::to_string(slot));
      clickHand(slot);
      return true;
    }
    if (r.ask.take && !(answers && !open.empty() && rng_() % 2 == 0))
      for (int pile : {r.ask.takeFrom, r.ask.takeFrom2})
        if (r.piles.count(pile) && r.piles.at(pile).x >= 0) {
          ++takes_;
          note("take from pile " + std::to_string(pile));
          clickPile(pile);
          return true;
        }
    if (!open.empty()) {
      // The answer clicked least so far, the first of those on a tie.
      int best = open.front();
      for (int e : open)
        if (answered_[r.caption("ingame", e)] < answered_[r.caption("ingame", best)]) best = e;
      answer(best);
      return true;
    }
    return false;
  }

  // Decides until the deal's result was shown and the score list is on top.
  void playDeal(const std::string& label) {
    bool resultSeen = false, dealtShot = false;
    const int gamesBefore = report().value(kGamesPlayed);
    for (int guard = 0; guard < 1500; ++guard) {
      pointAway();
      ASSERT_FALSE(HasFatalFailure());
      ASSERT_TRUE(until([this](const Report& r) { return ready(r); }, 240s))
          << "nothing to do for the local player\n" << tail();
      const Report r = report();
      if (r.top() == "scoreList") break;
      if (r.top() == "message") {
        std::string text;
        for (const auto& [e, el] : r.dialog("message")->elements) text += el.caption + " ";
        const bool result = text.find("Spielergebnis") != std::string::npos;
        if (result) step(label + "result");
        resultSeen = resultSeen || result;
        const int ok = messageButton(r);
        ASSERT_GT(ok, 0) << "the box has no button\n" << tail();
        note("box \"" + text + "\"");
        click("message", ok);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(until([](const Report& n) { return n.top() != "message"; }, 30s)) << tail();
        continue;
      }
      if (!dealtShot) {
        step(label + "dealt");
        dealtShot = true;
      }
      const std::string before = stateKey(report());
      ASSERT_TRUE(decide()) << "nothing the player can click\n" << tail();
      ASSERT_FALSE(HasFatalFailure());
      ASSERT_TRUE(until([&before](const Report& n) { return stateKey(n) != before; }, 30s))
          << "the " << decisions_.back() << " was not taken\n" << tail();
    }
    ASSERT_TRUE(topIs("scoreList")) << tail();
    // Blackjack settles on the table; every other game shows its result in a box first.
    if (base() != gkBlackjack) {
      EXPECT_TRUE(resultSeen) << "no result before the score list";
    }
    EXPECT_EQ(report().value(kGamesPlayed), gamesBefore + 1);
    step(label + "score_list");
  }

  std::mt19937 rng_{static_cast<unsigned>(GetParam()) + 7u};
  std::map<std::string, int> answered_;
  std::vector<std::string> decisions_;
  int cards_ = 0, selected_ = 0, takes_ = 0;
  int keyCards_ = 0;  // cards played with the keys, the pointer finding no part of them
  int chosenIn_ = -1;  // the question a card was chosen in
  int answers_ = 0;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

TEST_P(GameCase, PickedInTheGridAndADealPlayedToTheScoreList) {
  start("game");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(topIs("mainMenu", 60s)) << "the program opens without its game grid\n" << tail();
  ASSERT_TRUE(until([this](const Report& r) { return r.gameButtons.count(kind()) > 0; }, 10s))
      << "the grid has no button for " << gameInternalName(kind()) << "\n" << tail();
  step("grid");
  click("mainMenu", report().gameButtons.at(kind()));
  ASSERT_TRUE(topIs("startMenu")) << tail();
  hurryTheTable();
  ASSERT_FALSE(HasFatalFailure());

  click("startMenu", "Neues Spiel");
  ASSERT_TRUE(topIs("gameMode")) << tail();
  click("gameMode", "Einzelspiel");
  const std::string options = kind() == gkTolb ? "tolbOptions" : "options";
  ASSERT_TRUE(topIs(options)) << tail();
  step("options");
  const int start = [&] {
    for (const auto& [e, el] : report().dialog(options)->elements)
      if (el.caption.find("Starten") != std::string::npos) return e;
    return 0;
  }();
  ASSERT_GT(start, 0) << "the options have no start button\n" << tail();
  click(options, start);
  ASSERT_TRUE(until([](const Report& r) { return r.value(kPlayState) == 1; }, 30s)) << tail();

  // A deal may end before the local player is asked (a computer seat holds
  // 31 at once in Schwimmen): "Weiter" deals the next one.
  playDeal("");
  ASSERT_FALSE(HasFatalFailure());
  for (int deal = 2; deal <= 4 && answered_.empty() && cards_ == 0 && takes_ == 0; ++deal) {
    click("scoreList", "Weiter");
    ASSERT_TRUE(until([](const Report& r) { return r.top() != "scoreList" && r.value(kPlayState) == 1; }, 30s));
    playDeal("deal" + std::to_string(deal) + "_");
    ASSERT_FALSE(HasFatalFailure());
  }
  EXPECT_FALSE(answered_.empty() && cards_ == 0 && takes_ == 0) << "the local player was never asked";
  // Betting games are answered with buttons only; every other game plays cards from the table.
  if (base() != gkBlackjack && base() != gkPoker) {
    EXPECT_GT(cards_ + takes_, 0) << "no card was played or taken";
  }
  bool listed = false;
  for (const auto& [e, el] : report().dialog("scoreList")->elements) listed = listed || !el.caption.empty();
  EXPECT_TRUE(listed) << "the score list is empty";

  std::string made;
  for (const auto& [caption, n] : answered_) made += " \"" + caption + "\" x" + std::to_string(n);
  std::printf("[game] %s: %d cards (%d by keys), %d selected, %d taken; answers:%s\n",
              std::string(gameInternalName(kind())).c_str(), cards_, keyCards_, selected_, takes_, made.c_str());
  program.stop();
}

INSTANTIATE_TEST_SUITE_P(Games, GameCase, ::testing::ValuesIn(everyKind()), kindName);

}  // namespace
