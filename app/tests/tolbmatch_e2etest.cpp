// A Tolb match in the real window under Xvfb, played with real X input only
// (xdotool: pointer moves, clicks, keys). From a first start with an empty
// user folder: the Tolb options from the menus, a rule changed, a game
// started, every bid passed with the answer buttons, every card of the
// human seat played by pointing at it on the table and clicking, the result
// and the score list, the next game; the match saved under a name, the
// program ended, started again, the match loaded and its deal played to the
// end. The saved files are read back; each step leaves a screenshot in
// screenshots/match_NN_*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/walkwindow.h"
#include "core/gamekinds.h"
#include "core/gamestate.h"
#include "core/scoresheet.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace walk;
using e2e::readFile;

// A saved game's record as the program wrote it.
struct SavedMatch {
  std::unique_ptr<TGameState> gs = std::make_unique<TGameState>();
  int kind = -1;  // the record's first byte
  bool read = false;
};
SavedMatch readSaved(const fs::path& file) {
  SavedMatch m;
  const std::string bytes = readFile(file);
  if (bytes.size() != kSaveGameSize) return m;
  std::memcpy(static_cast<void*>(m.gs.get()), bytes.data() + kSaveGsOffset, sizeof(TGameState));
  m.kind = static_cast<uint8_t>(bytes[offsetof(TCGHeader, gameKind)]);
  m.read = true;
  return m;
}

class TolbMatch : public WalkWindow {
 protected:
  TolbMatch() : WalkWindow("match_") {}

  void step(const std::string& name) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d_", ++shots_);
    shot(number + name);
    // Where a slow walk spends its time.
    std::printf("[walk] %5.1f s  %s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count(), name.c_str());
    std::fflush(stdout);
  }

  // The local player is asked something the walk can do now.
  static bool ready(const Report& r) { return r.top() == "message" || r.top() == "scoreList" || asked(r); }

  // Answers, passes and plays until the deal's result is shown and taken;
  // returns with the score list on top. `played`: the local player's cards.
  void playDeal(const std::string& label, int& played) {
    played = 0;
    bool resultSeen = false, cardShot = false;
    int answered = 0;
    const int gamesBefore = report().value(kGamesPlayed);
    for (int guard = 0; guard < 200; ++guard) {
      pointAway();
      ASSERT_FALSE(HasFatalFailure());
      ASSERT_TRUE(until(ready, 240s)) << "nothing to do for the local player\n" << tail();
      const Report r = report();
      if (r.top() == "scoreList") break;
      if (r.top() == "message") {
        // The result, in a box with one button.
        step(label + "_result");
        std::string text;
        for (const auto& [e, el] : r.dialog("message")->elements) text += el.caption + " ";
        EXPECT_NE(text.find("Spielergebnis"), std::string::npos) << text;
        // Every card of the local player was played, unless no game was
        // played at all or a lost Null game ended sooner.
        if (played > 0 && text.find("Null") == std::string::npos) {
          EXPECT_EQ(r.value(kHand), 0) << text;
        }
        resultSeen = true;
        const int ok = messageButton(r);
        ASSERT_GT(ok, 0) << "the box has no button\n" << tail();
        click("message", ok);
        ASSERT_TRUE(until([](const Report& n) { return n.top() != "message"; }, 30s)) << tail();
        continue;
      }
      Turn turn = kAnswered;
      takeTurn(turn, [&](bool card) {
        if (!card && answered == 0) step(label + "_question");
        if (card && !cardShot) step(label + "_card_pointed");
        cardShot = cardShot || card;
      });
      ASSERT_FALSE(HasFatalFailure());
      if (turn == kCardPlayed) {
        ++cardsPlayed;
        ++played;
      } else {
        if (turn == kBidPassed) ++passes;
        ++answered;
      }
    }
    ASSERT_TRUE(topIs("scoreList")) << tail();
    EXPECT_TRUE(resultSeen) << "no result before the score list";
    EXPECT_EQ(report().value(kGamesPlayed), gamesBefore + 1);
    step(label + "_score_list");
  }

  // Deals until the local player played cards in one: a deal every seat
  // passed is counted without a card played.
  void playDeals(const std::string& label) {
    int played = 0;
    for (int deal = 1; deal <= 4; ++deal) {
      if (deal > 1) {
        click("scoreList", "Weiter");
        ASSERT_TRUE(until([](const Report& r) { return r.top() != "scoreList" && r.value(kPlayState) == 1; }, 30s));
      }
      playDeal(deal == 1 ? label : label + "_" + std::to_string(deal), played);
      ASSERT_FALSE(HasFatalFailure());
      if (played > 0) return;
    }
    FAIL() << "four deals without a card of the local player";
  }

  // Escape, "Speichern", the name typed over the one offered, "OK".
  void saveAs(const std::string& name) {
    key("Escape");
    ASSERT_TRUE(topIs("gameMenu")) << tail();
    step("game_menu");
    click("gameMenu", "Speichern");
    ASSERT_TRUE(topIs("save")) << tail();
    const int edit = [&] {
      for (const auto& [e, el] : report().dialog("save")->elements)
        if (el.kind == 12) return e;
      return 0;
    }();
    ASSERT_GT(edit, 0);
    click("save", edit);
    std::string erase = "End";
    for (int i = 0; i < 12; ++i) erase += " BackSpace";
    key(erase);
    type(name);
    ASSERT_TRUE(until([&](const Report& r) { return r.element("save", name) == edit; }, 20s))
        << "the name field does not read " << name << "\n" << tail();
    step("save_named");
    click("save", "OK");
    // A notice that the game was saved, answered like a person would.
    ASSERT_TRUE(until([](const Report& r) { return r.top() == "message" || r.top() == "save"; }, 30s));
    const fs::path file = savedFolder() / (name + ".tlz");
    ASSERT_TRUE(e2e::waitUntil([&] { return fs::exists(file); }, 30s)) << file;
    if (report().top() == "message") {
      step("saved_notice");
      click("message", messageButton(report()));
      ASSERT_TRUE(topIs("save"));
    }
    step("saved");
  }

  fs::path savedFolder() const { return home.path() / "kartentisch" / "saves"; }

  int shots_ = 0, passes = 0, cardsPlayed = 0;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

TEST_F(TolbMatch, AMatchPlayedSavedAndLoadedWithThePointer) {
  start("first", {"--edition", "tolb"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(topIs("startMenu", 60s)) << readFile(err);
  step("start_menu");

  hurryTheTable();
  ASSERT_FALSE(HasFatalFailure());

  // "Neues Spiel", "Einzelspiel": the Tolb options; a rule: 72 games to the list.
  click("startMenu", "Neues Spiel");
  ASSERT_TRUE(topIs("gameMode"));
  click("gameMode", "Einzelspiel");
  ASSERT_TRUE(topIs("tolbOptions"));
  const int list72 = report().element("tolbOptions", "24 Runden");
  ASSERT_GT(list72, 0) << tail();
  ASSERT_EQ(report().checked("tolbOptions", list72), 0);
  click("tolbOptions", list72);
  ASSERT_TRUE(until([list72](const Report& r) { return r.checked("tolbOptions", list72) == 1; }, 10s));
  step("rule_changed");

  // "Starten": the first deal, played to its end.
  click("tolbOptions", "Starten");
  ASSERT_TRUE(until([](const Report& r) { return r.value(kPlayState) == 1; }, 30s)) << tail();
  playDeals("game1");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_GT(passes, 0) << "no bid was passed with the buttons";
  {
    // The score list counts against the changed list length.
    bool seventyTwo = false;
    for (const auto& [e, el] : report().dialog("scoreList")->elements)
      seventyTwo = seventyTwo || el.caption.find("72") != std::string::npos;
    EXPECT_TRUE(seventyTwo) << "the score list does not count to 72 games\n" << tail();
  }

  // "Weiter": the next game is dealt; the match is saved while it waits.
  click("scoreList", "Weiter");
  ASSERT_TRUE(until([](const Report& r) { return r.top() != "scoreList" && r.value(kPlayState) == 1; }, 30s));
  ASSERT_TRUE(until(ready, 240s)) << tail();
  step("game2_dealt");
  saveAs("Partie");
  ASSERT_FALSE(HasFatalFailure());
  {
    // The game and the info panel's image (Tolb's computer players keep no memory file).
    std::string files;
    for (const auto& f : fs::directory_iterator(savedFolder())) files += f.path().filename().string() + " ";
    for (const char* code : {".tlz", "._tlz"})
      EXPECT_TRUE(fs::exists(savedFolder() / (std::string("Partie") + code))) << code << " among " << files;
  }
  const int gamesAtSave = report().value(kGamesPlayed);
  ASSERT_GE(gamesAtSave, 1);
  const SavedMatch first = readSaved(savedFolder() / "Partie.tlz");
  ASSERT_TRUE(first.read);
  EXPECT_EQ(first.kind, gkTolb);
  EXPECT_EQ(first.gs->gamesPlayed, gamesAtSave);
  EXPECT_FALSE(scoreDescription(*first.gs, gamesAtSave).empty()) << "the last game is on the saved score sheet";

  // "Zurück", "Spiel beenden", "Programm beenden".
  click("save", "Zur");
  ASSERT_TRUE(topIs("gameMenu"));
  click("gameMenu", "Spiel beenden");
  ASSERT_TRUE(topIs("startMenu"));
  step("back_in_the_menu");
  click("startMenu", 2);
  ASSERT_EQ(program.ended(60s), 0) << readFile(err);

  // Started again: "Spiel laden", the name, "OK".
  start("second", {"--edition", "tolb"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(topIs("startMenu", 60s));
  click("startMenu", "Spiel laden");
  ASSERT_TRUE(topIs("load"));
  const Dialog load = *report().dialog("load");
  int list = 0;
  for (const auto& [e, el] : load.elements)
    if (el.kind == 13) list = e;
  ASSERT_GT(list, 0) << tail();
  const Element rows = load.elements.at(list);
  // The first row of the list.
  pointTo(px(rows.x + 40), py(rows.y + 10));
  ASSERT_FALSE(HasFatalFailure());
  clickHere();
  ASSERT_TRUE(until([list](const Report& r) { return r.caption("load", list) == "Partie"; }, 20s))
      << tail();
  step("load_list");
  click("load", "OK");
  ASSERT_TRUE(until([](const Report& r) { return r.value(kPlayState) == 1 && r.top() != "load"; }, 30s)) << tail();
  EXPECT_EQ(report().value(kGamesPlayed), gamesAtSave);
  ASSERT_TRUE(until(ready, 120s)) << "the loaded game asks nothing of the local player\n" << tail();
  step("loaded");

  // The loaded deal to its end (and the next ones while no card is played).
  const int cardsBefore = cardsPlayed;
  playDeals("game2");
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_GT(cardsPlayed, cardsBefore) << "no card was played after the load";
  const int gamesAtEnd = report().value(kGamesPlayed);
  EXPECT_GT(gamesAtEnd, gamesAtSave);

  // Saved again: the score sheet carries the games as saved before and the new ones.
  click("scoreList", "Weiter");
  ASSERT_TRUE(until([](const Report& r) { return r.top() != "scoreList" && r.value(kPlayState) == 1; }, 30s));
  saveAs("Partie 2");
  ASSERT_FALSE(HasFatalFailure());
  const SavedMatch second = readSaved(savedFolder() / "Partie 2.tlz");
  ASSERT_TRUE(second.read);
  EXPECT_EQ(second.gs->gamesPlayed, gamesAtEnd);
  for (int game = 1; game <= gamesAtSave; ++game) {
    EXPECT_EQ(scoreDescription(*second.gs, game), scoreDescription(*first.gs, game)) << game;
    for (int seat = 1; seat <= 3; ++seat)
      EXPECT_EQ(scorePoints(*second.gs, game, seat), scorePoints(*first.gs, game, seat)) << game << " " << seat;
  }
  EXPECT_FALSE(scoreDescription(*second.gs, gamesAtEnd).empty()) << "the loaded deal is on the score sheet";
  program.stop();
}

}  // namespace
