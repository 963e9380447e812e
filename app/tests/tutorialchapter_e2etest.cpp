// The Tolb tutorial's first chapter as a new player meets it: entered from
// the tutorial menu, "Weiter" clicked with real X input at every stop. At
// each stop the panel's text and the table are held against the table the
// step restores when the player steps back to it (its snapshot): the same
// cards in the same piles, the hands' and the widow's cards drawn inside the
// window, and the places the texts name, with a look at the pixels there.
// Once, after the deal, "Zurück" must bring back the table before it. Pictures: screenshots/tutorial_ch1_stepNN.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/tests/walkwindow.h"
#include "app/tutorial.h"
#include "app/tutorialheadless.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "core/savegame.h"
#include "platform/paths.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using walk::Laid;
using walk::Report;

// The cards of piles 1..20 as a snapshot holds them (suit * 100 + rank, slot 1 first).
using Piles = std::map<int, std::vector<int>>;

Piles snapshotPiles(int step) {
  const fs::path user = fs::temp_directory_path() / ("kt-tutch1-" + std::to_string(::getpid()));
  Piles piles;
  {
    TTutorialHeadless h(gkTolb, kt::dataDir() / "help", user);
    const bool loaded = loadGameFrom(saveGameFiles(kt::dataDir() / "help" / ("tut" + std::to_string(step)), gkTolb));
    for (int p = 1; loaded && p <= 20; ++p)
      for (int i = 1; i <= pileAt(p).count; ++i) {
        const TCard c = pileCardAt(pileAt(p), i).code;
        piles[p].push_back(c.f * 100 + c.t);
      }
  }
  std::error_code ec;
  fs::remove_all(user, ec);
  return piles;
}

Piles shownPiles(const Report& r) {
  Piles piles;
  for (const auto& [p, cards] : r.table)
    for (const Laid& c : cards) piles[p].push_back(c.suit * 100 + c.rank);
  return piles;
}

std::string describe(const Piles& piles) {
  std::ostringstream s;
  for (const auto& [p, cards] : piles) {
    s << " pile " << p << ":";
    for (int c : cards) s << " " << c;
  }
  return s.str();
}

// One stop of the chapter: the step it waits at and what it showed.
struct Stop {
  int step = -1, kind = -1;
  int textStep = -1;      // the text or message on show
  int snapshotStep = -1;  // the text whose snapshot lays down the table held here
  std::string text;       // the panel's text, or the message box's
  bool message = false;
  Report report;
  Piles expected;
  kt::Image picture;
};

// The two ways to the tutorial: the Tolb edition's start menu, and the
// collection's game grid with Tolb chosen, then the same start menu.
enum class Start { edition, collection };

class TutorialChapter : public walk::WalkWindow, public ::testing::WithParamInterface<Start> {
 protected:
  // The edition's way on the smallest screen, the grid's on a wide one.
  TutorialChapter()
      : WalkWindow(GetParam() == Start::edition ? "tutorial_ch1_" : "tutorial_ch1_grid_",
                   GetParam() == Start::edition ? 640 : 1920, GetParam() == Start::edition ? 480 : 1080) {}

  // The panel's text label without its colour code: the longest caption.
  static std::string shownText(const Report& r, const std::string& dialog) {
    const walk::Dialog* d = r.dialog(dialog);
    if (!d) return {};
    std::string longest;
    for (const auto& [e, el] : d->elements)
      if (el.caption.size() > longest.size()) longest = el.caption;
    if (longest.size() >= 2 && longest[0] == '\x19') longest.erase(0, 2);
    return longest;
  }
};

// The cards of a pile that are drawn inside the window.
std::vector<Laid> drawn(const Report& r, int pile) {
  std::vector<Laid> out;
  const auto it = r.table.find(pile);
  if (it == r.table.end()) return out;
  for (const Laid& c : it->second)
    if (c.x >= 0) out.push_back(c);
  return out;
}

// The cloth: clearly green.
bool cloth(const uint8_t* p) { return p[1] > p[0] + 25 && p[1] > p[2] + 10; }

// Around a card's middle: the share of pixels that are cloth, or that differ
// from the same place in another picture of the table.
template <typename Test>
double shareAround(const kt::Image& img, const Laid& c, Test test) {
  int hits = 0, all = 0;
  for (int y = c.y - 4; y <= c.y + 4; ++y)
    for (int x = c.x - 4; x <= c.x + 4; ++x) {
      if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
      ++all;
      hits += test(x, y);
    }
  return all ? double(hits) / all : 0.0;
}

// A card's back is drawn around its middle: hardly any cloth shows there.
bool backAt(const kt::Image& img, const Laid& c) {
  return shareAround(img, c, [&](int x, int y) { return cloth(img.pixel(x, y)); }) < 0.25;
}

// A card is drawn around its middle where the bare table looked otherwise
// (its face may be green in places: the picture of the table decides).
bool cardAt(const kt::Image& img, const kt::Image& bare, const Laid& c) {
  if (bare.width != img.width || bare.height != img.height) return false;
  // At the middle and a little above and below it: a face's picture may
  // match the cloth in one place, not in three.
  for (int dy : {0, -img.height / 25, img.height / 25}) {
    Laid at = c;
    at.y += dy;
    if (shareAround(img, at, [&](int x, int y) {
          const uint8_t *p = img.pixel(x, y), *q = bare.pixel(x, y);
          return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
        }) > 0.5)
      return true;
  }
  return false;
}

// The text a step shows begins as the script writes it, up to its first placeholder.
std::string scriptedStart(const std::string& text) {
  std::string t = text.substr(0, std::min(text.find('%'), size_t(40)));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

TEST_P(TutorialChapter, ChapterOneShowsWhatEachTextTalksAbout) {
  // The script as the program reads it, to know which step is which.
  std::vector<tTutAbschnitt> steps;
  {
    TTutorialHeadless probe(gkTolb, kt::dataDir() / "help", home.path() / "probe");
    ASSERT_TRUE(tutorial().tutLoadScript(kt::dataDir() / "help" / tutScriptName(gkTolb)));
    steps = tutorial().tutSteps;
  }
  const int count = int(steps.size());
  const auto shows = [&](int i) { return steps[size_t(i)].kind == tsText || steps[size_t(i)].kind == tsMessage; };
  int chapterTwo = -1;
  for (int i = 0; i < count && chapterTwo < 0; ++i)
    if (steps[size_t(i)].text.rfind("II.", 0) == 0) chapterTwo = i;
  ASSERT_GT(chapterTwo, 0);

  if (GetParam() == Start::edition) {
    start("tutorial", {"--edition", "tolb"});
    ASSERT_FALSE(HasFatalFailure());
  } else {
    start("tutorial");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(topIs("mainMenu", 60s)) << tail();
    ASSERT_TRUE(until([](const Report& r) { return r.gameButtons.count(gkTolb) > 0; }, 10s)) << tail();
    click("mainMenu", report().gameButtons.at(gkTolb));
    ASSERT_FALSE(HasFatalFailure());
  }
  ASSERT_TRUE(topIs("startMenu", 60s)) << tail();
  click("startMenu", "Extras");
  ASSERT_TRUE(topIs("extras"));
  click("extras", "Tutorial");
  ASSERT_TRUE(topIs("tutorial")) << tail();
  click("tutorial", "I.");
  ASSERT_FALSE(HasFatalFailure());

  std::vector<Stop> stops;
  bool reachedChapterTwo = false, wentBack = false;
  int backFrom = 0;  // the stops before going back
  for (int guard = 0; guard < 40 && !reachedChapterTwo; ++guard) {
    // Held: the panel offers "Weiter", or a message box waits.
    ASSERT_TRUE(until(
        [](const Report& r) {
          return (r.tutorial.next && r.element("tutorialPanel", "Weiter") > 0) || r.top() == "message";
        },
        60s))
        << tail();
    Stop s;
    s.message = report().top() == "message";
    s.step = report().tutorial.step;
    if (s.step >= chapterTwo) {
      reachedChapterTwo = true;
      break;
    }
    ASSERT_GE(s.step, 0);
    ASSERT_LT(s.step, count);
    s.kind = steps[size_t(s.step)].kind;
    for (int i = s.step; i >= 0 && s.textStep < 0; --i)
      if (shows(i)) s.textStep = i;
    // A checkpoint holds the table its text was written for; a wait holds
    // the table the game reached, which the next text describes.
    s.snapshotStep = s.textStep;
    if (s.kind == tsWaitFor)
      for (int i = s.step + 1; i < count; ++i)
        if (shows(i)) {
          s.snapshotStep = i;
          break;
        }
    s.expected = snapshotPiles(s.snapshotStep);
    EXPECT_FALSE(s.expected.empty()) << "no snapshot for step " << s.snapshotStep;
    // The table at rest as the snapshot lays it down (it may take a frame or two to be reported).
    until([&s](const Report& r) { return shownPiles(r) == s.expected; }, 10s);
    s.report = report();
    s.text = shownText(s.report, s.message ? "message" : "tutorialPanel");
    pointAway();
    char name[32];
    std::snprintf(name, sizeof name, "step%02d", s.step);
    shot(name);
    s.picture = program.grab(0, 0, report().width, report().height);
    stops.push_back(std::move(s));
    const Stop& held = stops.back();
    // Once, after the deal: "Zurück" brings back the table before it, and
    // the deal comes again.
    if (!wentBack && steps[size_t(held.textStep)].text.find("Deine zehn Karten") != std::string::npos) {
      wentBack = true;
      backFrom = int(stops.size());
      click("tutorialPanel", "Zur");
      ASSERT_FALSE(HasFatalFailure());
      const int step = held.step;
      ASSERT_TRUE(until([step](const Report& r) { return r.tutorial.step != step; }, 20s)) << tail();
      continue;
    }
    if (held.message) {
      const int ok = messageButton(report());
      ASSERT_GT(ok, 0) << tail();
      click("message", ok);
      ASSERT_FALSE(HasFatalFailure());
      ASSERT_TRUE(until([](const Report& r) { return r.top() != "message"; }, 20s)) << tail();
    } else {
      click("tutorialPanel", "Weiter");
      ASSERT_FALSE(HasFatalFailure());
      const int step = held.step;
      ASSERT_TRUE(until([step](const Report& r) { return r.tutorial.step != step || r.top() == "message"; }, 20s))
          << tail();
    }
  }
  ASSERT_TRUE(reachedChapterTwo) << tail();
  ASSERT_GE(stops.size(), 5u);

  const int w = stops.front().report.width, h = stops.front().report.height;
  // The first stop: the welcome over a table with only the deck at its side.
  const kt::Image& bare = stops.front().picture;
  EXPECT_TRUE(drawn(stops.front().report, 1).empty());
  const auto stopAt = [&](const std::string& words) -> const Stop* {
    for (const Stop& s : stops)
      if (steps[size_t(s.textStep)].text.find(words) != std::string::npos) return &s;
    return nullptr;
  };
  // Every stop: its text as the script has it, and the table the step restores.
  for (const Stop& s : stops) {
    SCOPED_TRACE("stop at step " + std::to_string(s.step) + " (text " + std::to_string(s.textStep) + ")");
    EXPECT_EQ(s.text.rfind(scriptedStart(steps[size_t(s.textStep)].text), 0), 0u) << s.text;
    EXPECT_EQ(shownPiles(s.report), s.expected)
        << "shown:" << describe(shownPiles(s.report)) << "\nsnapshot:" << describe(s.expected);
    // Every card a hand or the widow holds is drawn where it can be seen.
    for (int pile : {1, 11}) {
      if (s.expected.count(pile) && s.expected.at(pile).size() <= 12) {
        EXPECT_EQ(drawn(s.report, pile).size(), s.expected.at(pile).size()) << "pile " << pile;
      }
    }
  }

  // "Hier siehst du die Kreuz-Karten": the eight clubs in a row, Ace first,
  // above the panel, and nothing else on the table.
  const Stop* clubs = stopAt("Kreuz-Karten");
  ASSERT_NE(clubs, nullptr);
  {
    const std::vector<Laid> row = drawn(clubs->report, 1);
    ASSERT_EQ(row.size(), 8u);
    EXPECT_EQ(clubs->report.table.size(), 1u) << describe(shownPiles(clubs->report));
    for (size_t i = 0; i < row.size(); ++i) {
      EXPECT_EQ(row[i].suit, 1);
      EXPECT_LT(row[i].y, h * 2 / 3) << "card " << i + 1 << " under the panel";
      EXPECT_TRUE(cardAt(clubs->picture, bare, row[i])) << "no card drawn at " << row[i].x << " " << row[i].y;
      if (i > 0) {
        EXPECT_GT(row[i].x, row[i - 1].x);
      }
    }
    // The whole row inside the window, each card's corners too.
    for (const Laid& c : row) {
      EXPECT_TRUE(c.x0 >= 0 && c.y0 >= 0 && c.x1 < w && c.y1 < h)
          << "card " << c.rank << " reaches past the window: (" << c.x0 << "," << c.y0 << ")-(" << c.x1 << "," << c.y1
          << ") in " << w << "x" << h;
    }
    EXPECT_EQ(row.front().rank, 8);  // the Ace
    EXPECT_GT(row.back().x - row.front().x, w / 2) << "the row spreads across the table";
  }

  // "Deine zehn Karten liegen vor dir, die beiden verdeckten Karten links …":
  // ten cards along the bottom, the two of the widow left of the middle and
  // above the hand, the opponents' ten each at the far side.
  const Stop* dealt = stopAt("Deine zehn Karten");
  ASSERT_NE(dealt, nullptr);
  {
    const std::vector<Laid> hand = drawn(dealt->report, 1), widow = drawn(dealt->report, 11);
    ASSERT_EQ(hand.size(), 10u);
    ASSERT_EQ(widow.size(), 2u);
    int lowestHand = h;
    for (const Laid& c : hand) {
      EXPECT_GT(c.y, h / 2) << "a hand card in the upper half";
      lowestHand = std::min(lowestHand, c.y);
    }
    // The panel covers the hand's lower half: the cards show above their middles.
    for (Laid c : hand) {
      c.y -= h / 14;
      EXPECT_TRUE(cardAt(dealt->picture, bare, c)) << "no hand card at " << c.x << " " << c.y;
    }
    EXPECT_GT(hand.back().x - hand.front().x, w / 3) << "the hand is spread";
    for (const Laid& c : widow) {
      EXPECT_LT(c.x, w / 2);
      EXPECT_LT(c.y, lowestHand);
      EXPECT_TRUE(backAt(dealt->picture, c)) << "no widow card drawn at " << c.x << " " << c.y;
    }
    for (int seat : {2, 3}) {
      const std::vector<Laid> cards = drawn(dealt->report, seat);
      ASSERT_FALSE(cards.empty()) << "seat " << seat << " shows no card";
      EXPECT_EQ(dealt->report.table.at(seat).size(), 10u);
      EXPECT_LT(cards.front().y, h / 2) << "seat " << seat;
    }
    // The two opponents sit left and right.
    EXPECT_LT(drawn(dealt->report, 2).front().x, w / 2);
    EXPECT_GT(drawn(dealt->report, 3).front().x, w / 2);
  }

  // Back from the dealt table: the text before the deal over the stacked
  // deck (its table is checked above with every stop), then the deal again.
  ASSERT_TRUE(wentBack);
  ASSERT_LT(backFrom, int(stops.size()));
  const Stop& back = stops[size_t(backFrom)];
  EXPECT_LT(back.textStep, dealt->textStep);
  EXPECT_TRUE(drawn(back.report, 1).empty());
  EXPECT_EQ(back.report.table.count(11) ? back.report.table.at(11).size() : 0u, 32u);
  EXPECT_NE(std::find_if(stops.begin() + backFrom, stops.end(),
                         [&](const Stop& s) { return s.textStep == dealt->textStep; }),
            stops.end())
      << "the deal did not come again";

  // The chapter ends with a word of its own before chapter II begins.
  const Stop& last = stops.back();
  EXPECT_GT(last.textStep, dealt->textStep);
  EXPECT_NE(steps[size_t(last.textStep)].text.find("Kapitel II"), std::string::npos) << last.text;
}

INSTANTIATE_TEST_SUITE_P(Starts, TutorialChapter, ::testing::Values(Start::edition, Start::collection),
                         [](const ::testing::TestParamInfo<Start>& i) {
                           return std::string(i.param == Start::edition ? "TolbEdition" : "CollectionGrid");
                         });

// The last chapter to its end, entered from the tutorial menu: after the
// game's own result box the score list shows with the closing text on the
// panel and a button to go on, and the last message ends the tutorial.
// Pictures: screenshots/tutorial_ch5_*.png.
class TutorialLastChapter : public walk::WalkWindow {
 protected:
  TutorialLastChapter() : WalkWindow("tutorial_ch5_") {}
};

TEST_F(TutorialLastChapter, ShowsTheScoreListAndTheLastTextAndEnds) {
  start("tutorial", {"--edition", "tolb"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(topIs("startMenu", 60s)) << tail();
  click("startMenu", "Extras");
  ASSERT_TRUE(topIs("extras"));
  click("extras", "Tutorial");
  ASSERT_TRUE(topIs("tutorial")) << tail();
  click("tutorial", "V.");
  ASSERT_FALSE(HasFatalFailure());

  const auto held = [](const Report& r) {
    return (r.tutorial.next && r.element("tutorialPanel", "Weiter") > 0) || r.top() == "message";
  };
  const auto longest = [](const walk::Dialog* d) {
    std::string text;
    if (d)
      for (const auto& [e, el] : d->elements)
        if (el.caption.size() > text.size()) text = el.caption;
    return text;
  };
  bool result = false, heldAfterResult = false, scoreShown = false, ended = false;
  int hints = 0;
  std::string lastMessage;
  for (int guard = 0; guard < 30 && !ended; ++guard) {
    if (!until(held, 60s)) break;
    const Report r = report();
    if (r.top() == "message") {
      lastMessage = longest(r.dialog("message"));
      const bool last = lastMessage.find("Viel Spa") != std::string::npos;
      if (lastMessage.find("gewinnt") != std::string::npos) {
        result = true;
        shot("result");
      }
      if (lastMessage.find("Das Ergebnis steht") != std::string::npos) shot("lasttext");
      click("message", messageButton(r));
      ASSERT_FALSE(HasFatalFailure());
      if (last) {
        // The tutorial is over: the game has ended, its panel and the sheet are gone.
        ended = until([](const Report& q) {
          return q.value(walk::kPlayState) == 0 && q.top() != "message" && !q.dialog("tutorialPanel") &&
                 !q.dialog("scoreList");
        }, 30s);
        shot("ended");
      } else {
        // Gone, or the next message in its place.
        ASSERT_TRUE(until([&](const Report& q) {
          return q.top() != "message" || longest(q.dialog("message")) != lastMessage;
        }, 20s)) << tail();
      }
      continue;
    }
    if (result && !heldAfterResult) {
      // After the result box the next deal waits: the sheet is on top, the
      // panel's buttons below it, and a hint over them or over the side
      // bar's icons fits its few words.
      heldAfterResult = true;
      scoreShown = r.top() == "scoreList";
      pointAway();
      shot("held");
      // One name, one button: the sheet's own "Zurück" beside the panel's
      // would leave the player guessing which one leads back.
      std::map<std::string, std::vector<std::string>> buttons;
      for (const auto& [id, d] : report().dialogs)
        for (const auto& [e, el] : d.elements) {
          std::string name = el.caption;
          name.erase(0, std::min(name.size(), name.find_first_not_of("!^ ")));
          if (el.kind == 0 && std::count_if(name.begin(), name.end(), ::isalpha) >= 2)
            buttons[name].push_back(d.name);
        }
      for (const auto& [name, where] : buttons)
        EXPECT_EQ(where.size(), 1u) << "\"" << name << "\" on " << where.size() << " buttons, in "
                                    << ::testing::PrintToString(where);
      std::vector<std::pair<std::string, std::pair<int, int>>> spots;
      for (const char* caption : {"Weiter", "Zur"}) {
        const int e = report().element("tutorialPanel", caption);
        if (e <= 0) continue;
        const walk::Element el = report().dialog("tutorialPanel")->elements.at(e);
        spots.push_back({caption, {px(el.x + el.w / 2), py(el.y + el.h / 2)}});
      }
      // The side bar's icons along the right edge.
      const int w = report().width, h = report().height;
      for (int y : {55, 80, 260}) spots.push_back({"bar" + std::to_string(y), {w * 702 / 720, h * y / 576}});
      for (const auto& [caption, at] : spots) {
        pointTo(at.first, at.second);
        ASSERT_FALSE(HasFatalFailure());
        if (!until([](const Report& q) { return q.dialog("hint") != nullptr; }, 4s)) continue;
        const walk::Dialog* hint = report().dialog("hint");
        shot("hint_" + caption);
        EXPECT_LT(hint->box.w, 807 / 2) << caption;
        EXPECT_LT(hint->box.h, 607 / 4) << caption;
        ++hints;
      }
      pointAway();
    }
    const int step = r.tutorial.step;
    click("tutorialPanel", "Weiter");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(until([step](const Report& q) { return q.tutorial.step != step || q.top() == "message"; }, 20s))
        << tail();
  }
  std::printf("hints seen over the panel's buttons: %d\n", hints);
  EXPECT_TRUE(result) << tail();
  EXPECT_TRUE(heldAfterResult) << "no button after the result box\n" << tail();
  EXPECT_TRUE(scoreShown) << "no score list with the last text\n" << tail();
  EXPECT_TRUE(ended) << "last message: " << lastMessage << "\n" << tail();
}

}  // namespace
