// The Tolb tutorial as a player meets it: headless, from chapter I to its end,
// pressing "Weiter" whenever it waits and going back once in every chapter
// (the table comes back from its snapshot and the script plays on from
// there), and entered at each chapter from the tutorial menu. The script and
// the snapshots are the ones the build put into the data folder.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

#include "app/tutorial.h"
#include "app/tutorialheadless.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/infopanel.h"
#include "core/piles.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kChapters[5] = {"I.", "II.", "III.", "IV.", "V."};

struct TutorialRun {
  bool finished = false;
  int holds = 0;
  int backs[6] = {};                      // by chapter
  std::map<int, std::string> textAt;      // text step -> what the panel showed
  std::vector<std::string> problems;      // errors, log lines, the game's complaints
  int32_t total1 = 0;                     // the player's total after the deal
};

// Each test runs in its own process, and two of them may run at once: the
// folder carries the process id so that one run never clears another's saves.
fs::path userFolder(const std::string& name) {
  const fs::path p = fs::path(::testing::TempDir()) / ("tutorial_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(p);
  return p;
}

int chapterOf(int step, const int (&starts)[6]) {
  int c = 1;
  for (int i = 1; i <= 5; ++i)
    if (starts[i] >= 0 && step >= starts[i]) c = i;
  return c;
}

void collectProblems(const TTutorialHeadless& h, TutorialRun& r) {
  for (const auto* list : {&h.errors, &h.logLines, &h.gameLog})
    for (const std::string& s : *list) r.problems.push_back(s);
}

// Presses "Weiter" until the tutorial ends; with goBack, steps back once per chapter.
void playToEnd(TTutorialHeadless& h, TutorialRun& r, bool goBack) {
  TTutorial& t = tutorial();
  int starts[6] = {-1, -1, -1, -1, -1, -1};
  for (int c = 1; c <= 5; ++c) starts[c] = t.tutFindStep(kChapters[c - 1]) - 1;
  int lastText = -1;
  h.onStep = [&](int step, const tTutAbschnitt& s) {
    if (s.kind == tsText) lastText = step;
  };
  for (int guard = 0; guard < 400 && h.running(); ++guard) {
    if (!h.runUntilHeld()) {
      if (h.running()) r.problems.push_back("stuck at step " + std::to_string(t.tutCur));
      break;
    }
    ++r.holds;
    // A button the player cannot see ends the tutorial there.
    if (!h.panelShown) r.problems.push_back("held without the panel at step " + std::to_string(t.tutCur));
    if (lastText >= 0) r.textAt[lastText] = h.panelText;
    if (cg.gs.phase == 1 && cg.gs.stepState == 0) r.total1 = cg.gs.totalAt(1);
    const int chapter = chapterOf(t.tutCur, starts);
    const int target = t.backTarget();
    if (goBack && r.backs[chapter] == 0 && target > starts[chapter] && r.textAt.count(target)) {
      ++r.backs[chapter];
      h.pressBack();
      if (t.tutCur != target) r.problems.push_back("back from chapter " + std::to_string(chapter) + " went elsewhere");
      if (h.panelText != r.textAt[target]) r.problems.push_back("back shows another text at " + std::to_string(target));
      continue;
    }
    h.pressNext();
  }
  r.finished = !h.running();
  collectProblems(h, r);
}

class TolbTutorial : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    full_ = new TutorialRun;
    TTutorialHeadless h(gkTolb, kt::dataDir() / "help", userFolder("full"));
    if (!tutorial().tutStart()) {
      full_->problems.push_back("the tutorial did not start");
      return;
    }
    playToEnd(h, *full_, true);
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    for (const char* name : {"full", "chapter1", "chapter2", "chapter3", "chapter4", "chapter5"})
      fs::remove_all(userFolder(name), ec);
    delete full_;
    full_ = nullptr;
  }
  static TutorialRun* full_;
};
TutorialRun* TolbTutorial::full_ = nullptr;

TEST_F(TolbTutorial, RunsFromChapterOneToItsEndGoingBackInEveryChapter) {
  const TutorialRun& r = *full_;
  EXPECT_TRUE(r.finished);
  EXPECT_EQ(r.problems, std::vector<std::string>{});
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(r.backs[c], 1) << "chapter " << c;
  // The deal the script plays is the one its texts tell of: every trick to
  // the player, Kreuz with two, Schneider and Schwarz: 60.
  EXPECT_EQ(r.total1, 60);
  EXPECT_GT(r.holds, 30);
  EXPECT_EQ(cg.gs.tutorialRunning, 0);
}

// A text the script moves past in the same frame is never read: between a
// text and the next one the script waits for the player or lets the game
// play (a checkpoint, a wait, a move).
TEST_F(TolbTutorial, EveryTextStaysLongEnoughToBeRead) {
  const TTutorial& t = tutorial();
  std::vector<int> passed;
  for (int i = 0; i < t.tutStepCount; ++i) {
    if (t.tutSteps[size_t(i)].kind != tsText) continue;
    bool stays = false;
    for (int j = i + 1; j < t.tutStepCount && !stays; ++j) {
      const int kind = t.tutSteps[size_t(j)].kind;
      if (kind == tsText || kind == tsMessage) break;
      stays = kind == tsWaitFor || kind == tsMove || kind == tsCheckpoint;
    }
    if (!stays) passed.push_back(i);
  }
  EXPECT_EQ(passed, std::vector<int>{});
}

TEST_F(TolbTutorial, EveryChapterStartsFromTheMenuAndPlaysOn) {
  for (int c = 1; c <= 5; ++c) {
    SCOPED_TRACE("chapter " + std::to_string(c));
    TTutorialHeadless h(gkTolb, kt::dataDir() / "help", userFolder("chapter" + std::to_string(c)));
    const TTutorial::TChapters menu = tutorial().prepareMenu();
    EXPECT_EQ(tutorial().tutChapterCount, 5);
    ASSERT_TRUE(menu.shown[c - 1]);
    EXPECT_EQ(menu.captions[c - 1].substr(0, std::string(kChapters[c - 1]).size()), kChapters[c - 1]);
    ASSERT_TRUE(tutorial().enterChapter(c));
    ASSERT_TRUE(h.runUntilHeld());
    // The chapter's first text, as the whole run showed it.
    const int marker = tutorial().tutFindStep(kChapters[c - 1]) - 1;
    int first = marker + 1;
    while (first < tutorial().tutStepCount && tutorial().tutSteps[first].kind != tsText) ++first;
    ASSERT_TRUE(full_->textAt.count(first));
    EXPECT_EQ(h.panelText, full_->textAt.at(first));
    TutorialRun r;
    playToEnd(h, r, false);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.problems, std::vector<std::string>{});
  }
}

}  // namespace

namespace {

// A program that goes straight to the tutorial has seated nobody: the
// tutorial seats the table its script was written for, and the deal reaches
// every seat's hand.
TEST(TutorialTable, StartSeatsTheScriptsPlayersWhenNobodyIsSeated) {
  TTutorialHeadless h(gkTolb, kt::dataDir() / "help", userFolder("seated"));
  playerCount = 0;
  ASSERT_TRUE(tutorial().tutStart());
  EXPECT_EQ(playerCount, 3);
  // Up to the text after the deal.
  const int dealt = tutorial().tutFindStep("Die Karten sind verteilt") - 1;
  ASSERT_GT(dealt, 0);
  for (int guard = 0; guard < 20 && tutorial().tutCur <= dealt; ++guard) {
    ASSERT_TRUE(h.runUntilHeld());
    if (tutorial().tutCur <= dealt) h.pressNext();
  }
  for (int seat = 1; seat <= 3; ++seat) EXPECT_EQ(pileAt(seat).count, 10) << "seat " << seat;
  EXPECT_EQ(pileAt(11).count, 2);
  fs::remove_all(userFolder("seated"));
}

// Going back restores the table the snapshot holds, the info panel's turn
// markers with it: nothing of the later state (the seat that was asked to
// bid after the deal) stays on the table before the deal.
TEST(TutorialTable, GoingBackBringsBackTheTurnMarkersOfTheFirstVisit) {
  TTutorialHeadless h(gkTolb, kt::dataDir() / "help", userFolder("markers"));
  ASSERT_TRUE(tutorial().tutStart());
  const int dealt = tutorial().tutFindStep("Die Karten sind verteilt") - 1;
  ASSERT_GT(dealt, 0);
  // The panel's text -> the markers when it was first held.
  std::map<std::string, std::array<bool, kPanelSeats + 1>> seen;
  for (int guard = 0; guard < 40 && tutorial().tutCur < dealt; ++guard) {
    ASSERT_TRUE(h.runUntilHeld());
    seen.emplace(h.panelText, infoPanelView().markerShown);
    if (tutorial().tutCur < dealt) h.pressNext();
  }
  ASSERT_GE(tutorial().tutCur, dealt);
  for (int turn = 0; turn < 2; ++turn) {
    h.pressBack();
    ASSERT_TRUE(h.runUntilHeld());
    const int at = tutorial().tutCur;
    ASSERT_TRUE(seen.count(h.panelText)) << "back at step " << at << " with a text never shown before";
    for (int seat = 1; seat <= 3; ++seat)
      EXPECT_EQ(infoPanelView().markerShown[size_t(seat)], seen.at(h.panelText)[size_t(seat)])
          << "seat " << seat << " at step " << at;
  }
  fs::remove_all(userFolder("markers"));
}

}  // namespace
