// The tutorial script reader and the engine's step logic, on small scripts and
// a game object set by hand (the whole Tolb tutorial runs in tutorial_gametest).
#include "app/tutorial.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/dialogelements.h"
#include "core/bettingseat.h"
#include "core/central.h"
#include "core/piles.h"
#include "core/savegame.h"

namespace fs = std::filesystem;

namespace {

// The fields of a parsed step that the tests compare. The defaulted equality lets a whole script
// be checked with one comparison of vectors.
struct Step {
  int kind, p1, p2;
  std::string text;
  bool operator==(const Step&) const = default;
};
// GoogleTest finds this operator through the argument's namespace, so a mismatch prints as
// {2,1,3,"Hallo"} and not as raw bytes.
std::ostream& operator<<(std::ostream& o, const Step& s) {
  return o << "{" << s.kind << "," << s.p1 << "," << s.p2 << ",\"" << s.text << "\"}";
}

// Runs the script reader and keeps kind, parameters and text. Its log lines are collected only
// when a vector is passed; otherwise they are dropped.
std::vector<Step> parse(std::string_view script, std::vector<std::string>* log = nullptr) {
  std::vector<Step> out;
  for (const tTutAbschnitt& s : tutParseScript(script, [&](const std::string& l) { if (log) log->push_back(l); }))
    out.push_back({s.kind, s.p1, s.p2, s.text});
  return out;
}

constexpr int A = kTutAbsent;

// A header is the kind digit and up to two parameter digits, closed by '#'; the text runs to the
// next '#'. In "205#u#" the kind is 2, the 0 leaves the first parameter absent and the second is
// 5.
TEST(TutorialScript, FieldsHeadersCommentsAndParameters) {
  struct Case {
    const char* name;
    std::string script;
    std::vector<Step> steps;
  } cases[] = {
      {"two parameters", "213#Hallo#", {{2, 1, 3, "Hallo"}}},
      {"a digit 0 leaves a parameter absent", "20#t#205#u#", {{2, A, A, "t"}, {2, A, 5, "u"}}},
      {"one parameter, then the next header", "25#a#213#b#", {{2, 5, A, "a"}, {2, 1, 3, "b"}}},
      {"line breaks and words before the digit", "\r\nStep 5#k03#\r\n0#I. Kapitel#", {{5, A, A, "k03"}, {0, A, A, "I. Kapitel"}}},
      {"a comment runs to its carriage return, the line feed stays",
       "2#eins / zwei\r\ndrei#", {{2, A, A, "eins \ndrei"}}},
      {"a comment also ends at a bare line feed, which stays", "2#eins / zwei\ndrei#", {{2, A, A, "eins \ndrei"}}},
      {"a comment in a header hides its digits", "/ 7 Kopf\r\n4#Box#", {{4, A, A, "Box"}}},
      {"bars are dropped", "2#a|b||c#", {{2, A, A, "abc"}}},
      {"the last text may end with the file", "2#Ende", {{2, A, A, "Ende"}}},
      {"a header at the end has an empty text", "2#a#3", {{2, A, A, "a"}, {3, A, A, ""}}},
      {"blanks after the last text are no step", "2#a#\r\n", {{2, A, A, "a"}}},
      {"every kind", "0#a#1#b#2#c#3#d#4#e#5#f#6#g#7#h#8#i#9#j#",
       {{0, A, A, "a"}, {1, A, A, "b"}, {2, A, A, "c"}, {3, A, A, "d"}, {4, A, A, "e"},
        {5, A, A, "f"}, {6, A, A, "g"}, {7, A, A, "h"}, {8, A, A, "i"}, {9, A, A, "j"}}},
  };
  // Odd but valid scripts must also parse silently: a missing last '#', an empty last text or
  // trailing blanks give no log line.
  for (const Case& c : cases) {
    std::vector<std::string> log;
    EXPECT_EQ(parse(c.script, &log), c.steps) << c.name;
    EXPECT_TRUE(log.empty()) << c.name;
  }
}

// The header "xx" has no digit, so it is dropped together with its text "verloren", and reading
// goes on at the header 3. Skipping the header alone would take the text for the next header and
// shift everything after it.
TEST(TutorialScript, BrokenHeadersAndLongScriptsAreRefusedWithOneLogLine) {
  std::vector<std::string> log;
  EXPECT_EQ(parse("2#a#xx#verloren#3#b#", &log), (std::vector<Step>{{2, A, A, "a"}, {3, A, A, "b"}}));
  EXPECT_EQ(log.size(), 1u);

  // The 400 steps s0 to s399 exceed the capacity. The reader keeps the first ones, up to s350,
  // which makes 351 steps, and reports the cut once, not once per lost step.
  std::string longScript;
  for (int i = 0; i < 400; ++i) longScript += "2#s" + std::to_string(i) + "#";
  log.clear();
  const std::vector<Step> steps = parse(longScript, &log);
  ASSERT_EQ(steps.size(), size_t(kTutStepCapacity));
  EXPECT_EQ(steps.back().text, "s350");
  EXPECT_EQ(log.size(), 1u);
}

// The code joins a phase and a step state into one number, as wait steps write it: phase 4 with
// state 4 is 3004. The base is not a plain multiple of the phase (3 gives 2500, 4 gives 3000, 10
// gives 9000), and phase 11 has no code, hence -1.
TEST(TutorialScript, StateCodesAndCardLists) {
  EXPECT_EQ(tutStateCode(0, 7), 7);
  EXPECT_EQ(tutStateCode(3, 1), 2501);
  EXPECT_EQ(tutStateCode(4, 4), 3004);
  EXPECT_EQ(tutStateCode(10, 0), 9000);
  EXPECT_EQ(tutStateCode(11, 0), -1);

  // Three characters make a card, one for the suit and two for the rank: 108, 414 and 205.
  const std::vector<TTutCard> cards = tutParseCards("108414205xy");
  ASSERT_EQ(cards.size(), 3u);  // the two characters left over are no card
  EXPECT_EQ(cards[0].suit, 1);
  EXPECT_EQ(cards[0].rank, 8);   // Ace of clubs
  EXPECT_EQ(cards[1].suit, 4);
  EXPECT_EQ(cards[1].rank, 14);  // a Joker
  EXPECT_EQ(cards[2].rank, 5);
}

// ---- The engine --------------------------------------------------------------------------------

struct RecordingHost : TTutorialHost {
  fs::path help, user;
  std::vector<std::string> calls, errors, logLines, messages;
  std::string panelText;
  std::vector<std::tuple<int, int, int>> decisions;
  int newGames = 0;
  // Counts the call and marks a game as running, but deals nothing, so whatever the table holds
  // afterwards was put there by the engine or the test.
  void startNewGame() override {
    ++newGames;
    playState = 1;
  }
  // Only records the decision. The game state stays as it was, so a test must itself clear
  // decisionPending or advance stepState to play the game's part.
  bool decide(int kind, int a, int b) override {
    decisions.emplace_back(kind, a, b);
    return true;
  }
  void setPanelText(const std::string& t) override { panelText = t; }
  void message(const std::string& t) override { messages.push_back(t); }
  void error(const std::string& t) override { errors.push_back(t); }
  void log(const std::string& l) override { logLines.push_back(l); }
  // Returns the key in angle brackets, so an expanded text shows which fragment was asked for
  // without needing the real wording.
  std::string fragment(std::string_view key) override { return "<" + std::string(key) + ">"; }
  fs::path helpFolder() override { return help; }
  fs::path userFolder() override { return user; }
};

class TutorialEngine : public ::testing::Test {
 protected:
  // The engine works on global state (cg, pileTable, playState), so it is reset before every test;
  // otherwise results would depend on the order of the tests.
  void SetUp() override {
    cg.clear();
    cg.header.gameKind = gkTolb;
    for (TSpieler& p : pileTable) p = TSpieler{};
    playState = 0;
    // One folder per test process: ctest runs these tests side by side.
    const fs::path root = fs::path(::testing::TempDir()) / ("tutorial_test_" + std::to_string(::getpid()));
    // Leftovers must go first: the menu keeps a script copy it finds in the user folder, so an old
    // one would hide the script a test writes.
    fs::remove_all(root);
    host.help = root / "help";
    host.user = root / "user";
    fs::create_directories(host.help);
    fs::create_directories(host.user);
    // The host is set after the assignment, which replaces the whole object and with it any host
    // set earlier.
    t = TTutorial{};
    t.setHost(&host);
    tutNextButton = 4;
    tutBackButton = 5;
    // The code becomes the extension of the snapshot files, which is why the expected error
    // messages name files such as tut3.tlz.
    saveGameHooks().gameCode = [](int) { return std::string("tlz"); };
  }
  void TearDown() override {
    resetSaveGameHooks();
    cg.clear();
    playState = 0;
    // The error_code overload keeps a failed deletion from throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(host.help.parent_path(), ec);
  }
  // Binary mode keeps line ends as written. The temporary stream closes at the end of the
  // statement, so the file is complete before the engine reads it.
  void writeScript(const std::string& text) { std::ofstream(host.help / "tolbt.txt", std::ios::binary) << text; }
  // Loads steps without a file. The count is kept beside the vector and must match it; tutCur is
  // left alone, so tests set it themselves.
  void use(const std::string& script) {
    t.tutSteps = tutParseScript(script, {});
    t.tutStepCount = int(t.tutSteps.size());
  }
  RecordingHost host;
  TTutorial t;
};

TEST_F(TutorialEngine, ChapterLookupsAndPlaceholders) {
  use("0#Start hier#2#I. Das Austeilen %nErst mischt %3.#2#II. Reizen#");
  EXPECT_EQ(t.tutFindStep("I."), 2);
  EXPECT_EQ(t.tutFindStep("V."), 0);
  // The caption ends at the first %n, and the blank before it is cut off.
  EXPECT_EQ(t.tutStepText("I."), "I. Das Austeilen");
  EXPECT_EQ(t.tutStepText("II."), "II. Reizen");
  EXPECT_EQ(t.tutStepText("IV."), "");

  cg.seatName(1).set("Anna");
  cg.seatName(2).set("Bert");
  cg.seatVoices[2] = 5;  // a male voice
  cg.seatVoices[1] = 1;
  cg.gs.akspieler = 1;
  playerCount = 3;
  // With no seat given, %a names the seat in akspieler, here 1. Unknown placeholders such as %q
  // stay in the text unchanged.
  EXPECT_EQ(t.tutExpandText("%2 und %a:%n sieh %b%% %q", kTutAbsent), "Bert und Anna:\rsieh <f_b>%% %q");
  // The seat passed in wins over akspieler, which is still 1.
  EXPECT_EQ(t.tutExpandText("%a sagt %c", 2), "Bert sagt <f_f>");
}

// A met condition returns false, which holds the game, and shows the buttons. The code "03" is met
// by stepState 3 in phase 0, but also by subPhase 2 while stepState is 0; subPhase 5 does not meet
// it.
TEST_F(TutorialEngine, WaitConditionsHoldTheGameAndShowTheButtons) {
  use("1#a2#1#3004#1#03#");
  struct Case {
    int step, akspieler, phase, stepState, subPhase;
    bool held;
  } cases[] = {
      {0, 2, 0, 0, 0, true},  {0, 3, 0, 0, 0, false},
      {1, 1, 4, 4, 0, true},  {1, 1, 4, 5, 0, false},
      {2, 1, 0, 0, 2, true},  {2, 1, 0, 3, 0, true},  {2, 1, 0, 0, 5, false},
  };
  for (const Case& c : cases) {
    t.tutCur = c.step;
    cg.gs.akspieler = c.akspieler;
    cg.gs.phase = uint8_t(c.phase);
    cg.gs.stepState = c.stepState;
    cg.gs.subPhase = uint8_t(c.subPhase);
    EXPECT_EQ(t.tutCheckStep(), !c.held) << c.step << " " << c.akspieler << " " << c.stepState;
    EXPECT_EQ(t.nextShown, c.held);
  }
  // Cards in flight hide the buttons of a met condition.
  t.tutCur = 0;
  // The condition "a2" is met, so the game stays held, but the player cannot go on until the cards
  // have landed.
  cg.gs.akspieler = 2;
  cg.gs.cardsMoving = 3;
  EXPECT_FALSE(t.tutCheckStep());
  EXPECT_FALSE(t.nextShown);
}

TEST_F(TutorialEngine, MovesAreAppliedWhenAskedAndEndWhenTheGameMovesOn) {
  struct Case {
    const char* text;
    std::tuple<int, int, int> decision;
  } cases[] = {
      {"k07", {dkPlayCard, 0, 7}},
      {"s12", {dkTakeCard, 12, 4}},  // the top card, whatever the count
      {"b2", {dkAnswer, 0, 32}},
      {"5", {dkAnswer, 60, 33}},
      {"6", {dkAnswer, 1, 34}},
      {"m0305", {dkAnswer, 0, 31}},
      {"x0307", {dkTakeCard, 0, 7}},
  };
  pileAt(12).count = 4;
  TSpieler& hand = pileAt(1);
  // The card at position i gets rank i, so the rank of a selected card tells its position.
  for (int i = 1; i <= 6; ++i) pileCardAt(hand, i).code = TCard{uint8_t(i), 1, 0};
  hand.count = 6;
  for (const Case& c : cases) {
    use(std::string("5#") + c.text + "#6##");
    host.decisions.clear();
    cg.gs.q.optionCount = 4;
    // Distinct codes 31 to 34 reveal which option a move chose: "b2" must give 32, "5" the third
    // option's 33 and "6" the fourth's 34.
    for (int i = 1; i <= 4; ++i) cg.gs.q.codeAt(i) = int16_t(30 + i);
    cg.gs.akspieler = 1;
    cg.gs.phase = 4;
    cg.gs.stepState = 1;
    // Cleared so that the move of the previous case does not count as already under way.
    cg.gs.tutMoveSeat = 0;
    t.tutCur = 0;
    cg.gs.decisionPending = 0;
    EXPECT_TRUE(t.tutCheckStep()) << c.text;  // not asked yet: the game runs
    EXPECT_TRUE(host.decisions.empty()) << c.text;
    cg.gs.decisionPending = kDecisionAwaited;
    EXPECT_TRUE(t.tutCheckStep()) << c.text;  // applied; the seat still moves
    ASSERT_EQ(host.decisions.size(), 1u) << c.text;
    EXPECT_EQ(host.decisions[0], c.decision) << c.text;
    cg.gs.decisionPending = 0;
    cg.gs.stepState = 2;
    EXPECT_FALSE(t.tutCheckStep()) << c.text;  // the game moved on: the next step
    EXPECT_EQ(t.tutCur, 1) << c.text;
  }
  // A move that leaves seat and state as they were ends when the game asks anew.
  use("5#k02#6##");
  cg.gs.tutMoveSeat = 0;
  t.tutCur = 0;
  cg.gs.decisionPending = kDecisionAwaited;
  EXPECT_TRUE(t.tutCheckStep());
  EXPECT_TRUE(t.tutCheckStep());  // still the same question: not taken yet
  EXPECT_EQ(t.tutCur, 0);
  cg.gs.decisionPending = 0;
  // This call lets the engine see that the question is gone. Without it the next awaited decision
  // would look like the same question, and the step would not end.
  EXPECT_TRUE(t.tutCheckStep());
  cg.gs.decisionPending = kDecisionAwaited;
  EXPECT_FALSE(t.tutCheckStep());
  EXPECT_EQ(t.tutCur, 1);
  // The selection of "m" and "x": positions 3 and 5, then position 3 only.
  EXPECT_EQ(cg.gs.q.bl.selhand.anz, 1);
  // "x0307" ran after "m0305", so a single card here shows that its selection replaced the older
  // one and was not added to it.
  EXPECT_EQ(handAt(cg.gs.q.bl.selhand, 1).t, 3);
}

TEST_F(TutorialEngine, TableStepsClampAndRefuseWhatDoesNotFit) {
  TSpieler& deck = pileAt(11);
  deck.count = 2;
  // The deck has room for two cards and the list names three: 108 goes to slot 2, 207 to slot 1,
  // and 301 is left out.
  use("31#108207301#8#Ohne Platz#89#Auch nicht#82#Bert, der Zweite, mit einem langen Namen#");
  t.tutCur = 0;
  t.tutDoStep();
  EXPECT_EQ(deck.count, 2);
  EXPECT_EQ(pileCardAt(deck, 2).code.t, 8);  // the first card of the list lies on top
  EXPECT_EQ(pileCardAt(deck, 2).code.f, 1);
  EXPECT_EQ(pileCardAt(deck, 1).code.t, 7);
  for (int step = 1; step <= 3; ++step) {
    t.tutCur = step;
    t.tutDoStep();
  }
  EXPECT_EQ(host.logLines.size(), 3u);  // the deck's overflow, two labels without a seat
  // Seat 2's label is at index 1 and is cut to 32 characters.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(cg.gs.tutLabels[i].str(), i == 1 ? "Bert, der Zweite, mit einem lang" : "");
}

// A preset game: the player count it asks for, an empty deck and centre, the
// chips to be reset on going back, no labels, no seat that has acted, and a
// fresh game whose first seat is 5.
TEST_F(TutorialEngine, APresetGameStartsAFreshTable) {
  // The starting values differ from the expected ones, so a reset that does not happen shows up as
  // a failure.
  playerCount = 4;
  for (int seat = 1; seat <= 6; ++seat) bettingSeat(cg.gs, seat).lastAction = 3;
  pileAt(11).count = 5;
  pileAt(12).count = 2;
  cg.gs.tutLabels[3].set("Bert");
  cg.gs.gamesPlayed = 7;
  use("7#5#");
  t.tutCur = 0;
  t.tutDoStep();
  EXPECT_EQ(t.tutPlayerCount, 5);
  EXPECT_EQ(pileAt(11).count + pileAt(12).count, 0);
  EXPECT_EQ(cg.gs.tutChipReset, 1);
  EXPECT_EQ(cg.gs.tutLabels[3].str(), "");
  // Only seats 1 to 4 are reset, following the playerCount of 4 set above and not the 5 the step
  // asks for; seats 5 and 6 keep their 3.
  for (int seat = 1; seat <= 6; ++seat) EXPECT_EQ(bettingSeat(cg.gs, seat).lastAction, seat <= 4 ? 11 : 3) << seat;
  EXPECT_EQ(host.newGames, 1);
  EXPECT_EQ(cg.gs.gamesPlayed, 0);
  EXPECT_EQ(cg.gs.akspieler, 5);
}

// At steps 4 and 5 the text "zwei" (step 3) is still current, so going back leads to "eins" at 1.
// At step 6 its checkpoint is passed and "zwei" itself is the target. Nothing precedes "eins": the
// chapter header is no target, so the result is -1.
TEST_F(TutorialEngine, GoingBackFindsThePreviousTextAndKeepsTheTableWithoutASnapshot) {
  use("0#I.#2#eins#6##2#zwei#1#a1#6##5#k01#");
  struct Case {
    int from, target;
  } cases[] = {{6, 3}, {5, 1}, {4, 1}, {3, 1}, {2, -1}, {1, -1}};
  for (const Case& c : cases) {
    t.tutCur = c.from;
    EXPECT_EQ(t.backTarget(), c.target) << c.from;
  }
  // No snapshot: the framework's message; the position and the table stay.
  t.tutCur = 6;
  // A marker value: it would change if a failed step back had touched the table.
  cg.gs.phase = 4;
  EXPECT_FALSE(t.tutBack());
  EXPECT_EQ(t.tutCur, 6);
  EXPECT_EQ(cg.gs.phase, 4);
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_EQ(host.errors[0], "Error: File tut3.tlz is missing.");
}

// No script is written here. Both ways in must fail with an error of their own, before a game
// starts or the tutorial counts as running.
TEST_F(TutorialEngine, MissingScriptStartsNothing) {
  EXPECT_FALSE(t.tutStart());
  EXPECT_FALSE(t.enterChapter(1));
  EXPECT_EQ(cg.gs.tutorialRunning, 0);
  EXPECT_EQ(host.newGames, 0);
  EXPECT_EQ(host.errors.size(), 2u);
}

TEST_F(TutorialEngine, MenuChaptersAndTheirEntries) {
  // Chapters I, II and IV: III is missing, so two chapters count.
  writeScript("0#I. Austeilen#2#a#0#II. Reizen %nmehr#2#b#6##8#x#8#y#0#IV. Spielen#2#c#6##8#z#");
  const TTutorial::TChapters c = t.prepareMenu();
  EXPECT_TRUE(fs::exists(host.user / "tolbt.txt"));
  EXPECT_EQ(c.captions[0], "I. Austeilen");
  EXPECT_EQ(c.captions[1], "II. Reizen");
  EXPECT_EQ(c.captions[3], "IV. Spielen");
  EXPECT_EQ((std::vector<bool>(c.shown, c.shown + 5)), (std::vector<bool>{true, true, false, true, false}));
  EXPECT_EQ(t.tutChapterCount, 2);

  // The user's copy is kept even when the shipped script changes.
  writeScript("0#I. Anders#");
  // This call reads the copy the first one left in the user folder. The chapter entries below
  // therefore still use the longer script.
  EXPECT_EQ(t.prepareMenu().captions[0], "I. Austeilen");

  ASSERT_TRUE(t.enterChapter(2));
  EXPECT_EQ(t.tutCur, 2);
  EXPECT_EQ(cg.gs.tutorialRunning, 1);
  EXPECT_EQ(host.newGames, 1);
  // Chapter IV's table needs its snapshot: without it nothing starts again.
  EXPECT_FALSE(t.enterChapter(4));
  EXPECT_EQ(host.newGames, 1);
  // Chapter IV's header is step 7 and its first text step 8, which gives the snapshot's number.
  EXPECT_EQ(host.errors.back(), "Error: File tut8.tlz is missing.");
}

}  // namespace
