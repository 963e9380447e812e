#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "framework/builtindialogs.h"
#include "framework/dialoglayout.h"
#include "framework/messagebox.h"
#include "framework/msgbox.h"
#include "framework/relayout.h"
#include "framework/tests/fxltesthelp.h"
#include "framework/texttables.h"

using fxltest::TempDir;
using fxltest::writeFile;

namespace {

// The framework's dialogs with loaded fixture tables and a headless frame loop:
// each frame runs whatever the test put into onFrame.
struct Box {
  TempDir dir;
  TFXLDialogModel m;
  TFXLTextTables texts;
  TFXLFrameworkIds ids;
  TFXLScreenShape shape;
  TFXLMessageBoxes boxes{m, texts, ids, shape};
  int frames = 0;
  std::function<void(int frame)> onFrame;
  bool closing = false;

  explicit Box(bool withButtons = true) {
    writeFile(dir / "d/fragments.txt",
              "f_dialog_ok#1#OK#OK\r\nf_dialog_ja#2#Ja#Yes\r\nf_dialog_nein#3#Nein#No");
    writeFile(dir / "d/messages.txt",
              "mb_yesno#12#Frage an %1#Soll %1 mit %2 und %3/%4 spielen?#Q#Q\r\n"
              "mb_ok#13#Hinweis#Alles gut#N#N");
    texts.setFolders(dir / "u", dir / "d");
    texts.setLanguage("deutsch", 1);
    texts.loadFragments();
    texts.loadMessages();
    m.textWidth = [](std::string_view s) { return 0.5f * float(s.size()); };
    buildMessageDialogs(m, texts, "kartentisch", ids);
    buildFrameworkMenus(m, ids, {}, {{640, 480}});
    m.baseDialog = ids.windowPanel;
    if (withButtons) addMessageButtons(m, ids);
    relayout(m, shape, true, -1, false, ids.messageDialog);
    m.runFrame = [this] {
      ++frames;
      // a copy: a frame may put the next step into onFrame
      if (auto step = onFrame) step(frames);
      return frames < 500;
    };
    m.isClosing = [this] { return closing; };
  }
  const TFXLElement& el(int e) { return m.element(ids.messageDialog, e); }
  TFXLDialog& dlg() { return m.dialog(ids.messageDialog); }
};

}  // namespace

TEST(MessageBox, BeforeTheBoxExistsThePlatformBoxAnswers) {
  Box b(false);
  std::string seen;
  b.boxes.platformBox = [&](std::string_view text, std::string_view) {
    seen = std::string(text);
    return 1;
  };
  EXPECT_EQ(b.boxes.messageBox("Noch kein Fenster", "", 4), 1);
  EXPECT_EQ(seen, "Noch kein Fenster");
  EXPECT_EQ(b.frames, 0);
}

TEST(MessageBox, YesNoBoxWaitsRunningFramesUntilAClick) {
  Box b;
  for (auto [button, want] : {std::pair{&TFXLFrameworkIds::msgButtonLeft, 6},
                              std::pair{&TFXLFrameworkIds::msgButtonRight, 7}}) {
    b.frames = 0;
    b.onFrame = [&, button = button](int frame) {
      if (frame == 3) b.boxes.elementClicked(b.ids.*button);
    };
    EXPECT_EQ(b.boxes.messageBox("Wirklich?", "Frage", 4), want);
    EXPECT_EQ(b.frames, 3);  // the table kept moving while the box waited
    EXPECT_FALSE(b.dlg().shown);
    EXPECT_EQ(b.m.modalActive, 0);
  }
  EXPECT_TRUE(b.el(b.ids.msgButtonLeft).visible);
  EXPECT_TRUE(b.el(b.ids.msgButtonRight).visible);
  EXPECT_FALSE(b.el(b.ids.msgButtonCenter).visible);
  EXPECT_EQ(b.m.readCaption(b.ids.messageDialog, b.ids.msgButtonLeft), "!Ja");
  EXPECT_EQ(b.m.readCaption(b.ids.messageDialog, b.ids.msgButtonRight), "!Nein");
  EXPECT_EQ(b.m.readCaption(b.ids.messageDialog, 1), "Frage");
  EXPECT_EQ(b.m.readCaption(b.ids.messageDialog, b.ids.messageText), "Wirklich?");
  EXPECT_EQ(b.m.topDialog, b.ids.windowPanel);
}

TEST(MessageBox, OkBoxesAndTheirButtonCaption) {
  Box b;
  b.onFrame = [&](int) { b.boxes.elementClicked(b.ids.msgButtonCenter); };
  EXPECT_EQ(b.boxes.messageBox("Weiter geht's", "", 0, "Weiter"), 1);
  EXPECT_EQ(b.m.readCaption(b.ids.messageDialog, b.ids.msgButtonCenter), "Weiter");  // no heading look
  EXPECT_FALSE(b.el(b.ids.msgButtonLeft).visible);
  EXPECT_EQ(b.boxes.messageBox("Lizenz", "", 2, "Weiter"), 1);
  EXPECT_EQ(b.m.readCaption(b.ids.messageDialog, b.ids.msgButtonCenter), "!OK");
  // any element of the box closes it; a non-button leaves the box's default answer
  b.onFrame = [&](int) { b.boxes.elementClicked(b.ids.messageText); };
  EXPECT_EQ(b.boxes.messageBox("Wirklich?", "", 4), 7);
}

TEST(MessageBox, ScriptedResponderAnswersByMessageIdDuringAFrameLoop) {
  Box b;
  TFXLScriptedResponder script;
  script.byId[12] = 6;
  b.boxes.responder = std::ref(script);
  // asked from inside a running frame, as the game step would
  int answer12 = 0, answer13 = 0, direct = 0;
  int outerFrames = 0;
  while (outerFrames < 3) {
    ++outerFrames;
    if (outerFrames == 1) answer12 = b.boxes.showMessage(12, "Anna", "Ben", "C", "D");
    if (outerFrames == 2) answer13 = b.boxes.showMessage(13);
    if (outerFrames == 3) direct = b.boxes.messageBox("Ohne Nummer", "", 4);
  }
  EXPECT_EQ(answer12, 6);
  EXPECT_EQ(answer13, 1);
  EXPECT_EQ(direct, 7);  // the default answer of a yes/no box
  ASSERT_EQ(script.asked.size(), 3u);
  EXPECT_EQ(script.asked[0].id, 12);
  EXPECT_EQ(script.asked[0].caption, "Frage an Anna");
  EXPECT_EQ(script.asked[0].text, "Soll Anna mit Ben und C/D spielen?");
  EXPECT_EQ(script.asked[1].id, 13);
  EXPECT_EQ(script.asked[2].id, -1);
  script.defaultAnswer = 6;
  EXPECT_EQ(b.boxes.messageBox("Noch einmal", "", 4), 6);
  EXPECT_EQ(b.frames, 4);  // each wait ran a frame before its answer
}

TEST(MessageBox, AWaitEndedWithoutAClickGivesTheBoxsOwnDefault) {
  Box b;
  b.onFrame = [&](int) { b.boxes.elementClicked(b.ids.msgButtonLeft); };
  ASSERT_EQ(b.boxes.messageBox("Ja?", "", 4), 6);
  // a network event clears modalActive: "no", not the last box's "yes"
  b.onFrame = [&](int frame) {
    if (frame == 3) b.m.modalActive = 0;
  };
  EXPECT_EQ(b.boxes.messageBox("Nochmal?", "", 4), 7);
  EXPECT_FALSE(b.dlg().shown);
  // the program closing ends an OK box with OK
  b.onFrame = [&](int) { b.closing = true; };
  EXPECT_EQ(b.boxes.messageBox("Tschüss", "", 0), 1);
  b.closing = false;
  // headless with no frame and no responder: the box cannot block
  b.m.runFrame = nullptr;
  EXPECT_EQ(b.boxes.messageBox("Niemand da?", "", 4), 7);
}

TEST(MessageBox, NestedBoxesKeepTheirOwnTextsAndAnswers) {
  Box b;
  int inner = 0;
  b.onFrame = [&](int frame) {
    if (frame == 2) {
      // the inner box is answered with OK on its own frames
      b.onFrame = [&](int) { b.boxes.elementClicked(b.ids.msgButtonCenter); };
      inner = b.boxes.messageBox("Innen", "Zwei", 0);
      // back in the outer box: its texts and buttons are there again
      EXPECT_TRUE(b.dlg().shown);
      EXPECT_EQ(b.m.readCaption(b.ids.messageDialog, b.ids.messageText), "Aussen");
      EXPECT_EQ(b.m.readCaption(b.ids.messageDialog, 1), "Eins");
      EXPECT_TRUE(b.el(b.ids.msgButtonLeft).visible);
      EXPECT_EQ(b.boxes.messageResult, 7);
      b.onFrame = [&](int) { b.boxes.elementClicked(b.ids.msgButtonLeft); };
    }
  };
  const int outer = b.boxes.messageBox("Aussen", "Eins", 4);
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(outer, 6);
  EXPECT_EQ(b.boxes.depth(), 0);
  EXPECT_FALSE(b.dlg().shown);
  EXPECT_EQ(b.m.modalActive, 0);
}

TEST(MessageBox, GeometryByPlacementAndLineCount) {
  Box b;
  b.onFrame = [&](int) { b.boxes.elementClicked(b.ids.msgButtonCenter); };
  const int ok = b.ids.msgButtonCenter;
  // one line: dialog 180 high at 210, centred on a 4:3 screen
  b.boxes.messageBox("kurz", "", 0);
  EXPECT_EQ(b.dlg().height, 180);
  EXPECT_EQ(b.dlg().y, 210);
  EXPECT_EQ(b.el(ok).y, 115);
  EXPECT_EQ(b.dlg().width, 552);
  EXPECT_EQ(b.dlg().x, 121);
  EXPECT_EQ(b.el(b.ids.messageText).y, 60);
  // 200 characters without a blank: the label draws 66, 66, 66 and 2, so
  // three more lines
  b.boxes.messageBox(std::string(200, 'x'), "", 0);
  EXPECT_EQ(b.dlg().height, 261);
  EXPECT_EQ(b.dlg().y, 170);
  EXPECT_EQ(b.el(ok).y, 196);
  // kind 1 sits lower
  b.boxes.messageBox("kurz", "", 1);
  EXPECT_EQ(b.dlg().height, 150);
  EXPECT_EQ(b.dlg().y, 450);
  EXPECT_EQ(b.el(ok).y, 97);
  EXPECT_EQ(b.el(b.ids.messageText).y, 50);
  // the low box: right-docked at the bottom, title emptied
  b.boxes.messageBox("kurz", "Titel", 0, "", 100);
  EXPECT_EQ(b.dlg().height, 120);
  EXPECT_EQ(b.dlg().y, 480);
  EXPECT_EQ(b.el(ok).y, 57);
  EXPECT_EQ(b.el(b.ids.messageText).y, 15);
  EXPECT_EQ(b.dlg().width, 386);
  EXPECT_EQ(b.dlg().x, 807 - 386);
  EXPECT_EQ(b.m.readCaption(b.ids.messageDialog, 1), "");
  // -77: broken by measured width; a long word breaks at most 64 back, "@" breaks too
  b.boxes.messageBox(std::string(100, 'w'), "", 0, "", -77);
  std::string shown = b.m.readCaption(b.ids.messageDialog, b.ids.messageText);
  ASSERT_EQ(shown.size(), 100u);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\r'), 1);
  EXPECT_EQ(b.dlg().height, fxlRound(22.57 + 20) + 150);
  EXPECT_EQ(b.dlg().y, 600 - b.dlg().height);
  b.boxes.messageBox("eins@zwei@drei", "", 0, "", -78);
  EXPECT_EQ(b.m.readCaption(b.ids.messageDialog, b.ids.messageText), "eins\rzwei\rdrei");
  const std::string sentence = "ein langer Satz mit vielen kurzen Worten der nicht in eine Zeile passt";
  b.boxes.messageBox(sentence, "", 0, "", -77);
  shown = b.m.readCaption(b.ids.messageDialog, b.ids.messageText);
  ASSERT_EQ(std::count(shown.begin(), shown.end(), '\r'), 1);
  std::replace(shown.begin(), shown.end(), '\r', ' ');
  EXPECT_EQ(shown, sentence);  // broken at a blank, which became the line break
}

// The text label breaks a line of 63 characters or more (in a 5:4 window) again at a blank of
// its own: the box's breaks keep every line shorter, and the box is as tall
// as the lines drawn, also where the measured width would allow longer lines.
TEST(MessageBox, TheLabelDrawsTheLinesTheBoxCounted) {
  Box b;
  b.m.textWidth = [](std::string_view s) { return 0.3f * float(s.size()); };  // narrow letters
  b.m.textSizeFactor = 1.19f;  // as in a 5:4 window
  b.onFrame = [&](int) { b.boxes.elementClicked(b.ids.msgButtonCenter); };
  b.boxes.messageBox("kurz", "", 0, "", -78);
  const int n = fxlRound(b.el(b.ids.messageText).baseWidth / 1.22);
  ASSERT_EQ(n, 63);
  const std::string result =
      "Emil und Gisela gewinnen mit 109 Augen.\r\n\r\n"
      "Kreuz-Rufspiel (gewonnen) 1 - Schneider 2 - Laufende 7 - Kontra 14 - Re 28";
  const std::string spaced = "Team 2 (Doris und Birgit): 2980 Punkte (Hand -20, Ausgelegt 900, Canastas 1900, "
                             "Rote Dreier 100, Ausmachen 100) und noch ein paar Worte mehr, die auch noch folgen";
  struct Case {
    std::string text;
    int placement, lines;  // lines drawn
  };
  for (const Case& c : {Case{result, -78, 4}, Case{result, -77, 4}, Case{spaced, -78, 3}, Case{spaced, 0, 3}}) {
    b.boxes.messageBox(c.text, "", 0, "", c.placement);
    const std::string shown = b.m.readCaption(b.ids.messageDialog, b.ids.messageText);
    const std::string at = std::to_string(c.placement) + ": " + shown;
    EXPECT_EQ(labelLineCount(shown, n), c.lines) << at;
    // No line is left with a word or two of the line before.
    for (std::string_view rest = shown; !rest.empty();) {
      const TLabelLine line = nextLabelLine(rest, n);
      const bool blank = line.line.find_first_not_of("\r\n ") == std::string_view::npos;
      if (line.taken < rest.size() && !blank) {
        EXPECT_GE(line.line.size(), 20u) << at;
      }
      rest.remove_prefix(line.taken);
    }
    const int L = c.lines - 1;
    const int height = c.placement == -77 ? fxlRound(22.57 * L + 20) + 150 : fxlRound(26.84 * L + 30) + 150;
    EXPECT_EQ(b.dlg().height, height) << at;
  }
}

TEST(MessageBox, ErrorAndTextDialogs) {
  Box b;
  b.boxes.showException(std::string(200, 'e'), "Fehler");
  const TFXLDialog& err = b.m.dialog(b.ids.errorDialog);
  EXPECT_EQ(err.height, 228);
  EXPECT_EQ(err.y, 186);
  EXPECT_EQ(b.m.element(b.ids.errorDialog, b.ids.errorOk).y, 22 * 4 + 95);
  EXPECT_EQ(b.m.readCaption(b.ids.errorDialog, 1), "Fehler");
  EXPECT_EQ(b.m.readCaption(b.ids.errorDialog, b.ids.errorText), std::string(200, 'e'));
  EXPECT_EQ(b.m.topDialog, b.ids.errorDialog);
  EXPECT_EQ(b.frames, 0);  // no waiting
  b.boxes.showError("kurz");
  EXPECT_EQ(b.m.readCaption(b.ids.errorDialog, 1), "Fehler");

  const int app = b.m.addDialog(0, 0, 300, 200, 1, "Ergebnis", 1, 0, "", 1.0f);
  const int text = b.m.addDefaultElement(ekLabel, 0, 0, "");
  const int button = b.m.addDefaultElement(ekButton, 0, 0, "OK");
  b.boxes.appMessageDialog = app;
  EXPECT_EQ(b.boxes.showTextDialog(app, text, std::string(100, 'a') + "\rEnde", false), 0);
  // 100 characters at 42 a line and a line break: three breaks
  EXPECT_EQ(b.m.dialog(app).height, fxlRound(26.84 * 3 + 115));
  EXPECT_EQ(b.m.dialog(app).y, fxlRound(484 - 26.84 * 3));
  EXPECT_EQ(b.m.element(app, text).y, 23);
  EXPECT_EQ(b.m.element(app, button).y, fxlRound(26.84 * 3 + 57));
  EXPECT_EQ(b.m.element(app, button).baseX, 180);
  EXPECT_EQ(b.m.topDialog, app);
}

TEST(MessageBox, TheFrameworksMessageRouteUsesTheBox) {
  Box b;
  TFXLScriptedResponder script;
  b.boxes.responder = std::ref(script);
  {
    b.boxes.installAsMessageRoute();
    EXPECT_EQ(messageBox("ACHTUNG! handaddk: Hand voll", 0), 1);
    EXPECT_EQ(messageBox("Weiter?", 4), 7);
  }
  ASSERT_EQ(script.asked.size(), 2u);
  EXPECT_EQ(script.asked[0].text, "ACHTUNG! handaddk: Hand voll");
  // a caption given to the route becomes the box's title
  EXPECT_EQ(messageBox("Falsch bedient", 0, "Karte"), 1);
  EXPECT_EQ(script.asked.back().caption, "Karte");
  EXPECT_EQ(b.m.readCaption(b.ids.messageDialog, 1), "Karte");
  {
    Box other;
    other.boxes.installAsMessageRoute();
  }
  // the destroyed box handed the route back: this must not reach a dead object
  EXPECT_EQ(messageBox("ACHTUNG! danach", 0), 1);
}

TEST(MessageBox, ARouteReplacedByAnotherHandlerIsLeftAlone) {
  int seen = 0;
  {
    Box b;
    b.boxes.installAsMessageRoute();
    setMessageBoxHandler([&](std::string_view, int) { return ++seen, 6; });
  }
  EXPECT_EQ(messageBox("noch da?", 4), 6);  // the test's handler survived the box
  EXPECT_EQ(seen, 1);
  setMessageBoxHandler(nullptr);
}

// Each box shows its own title: one without a caption shows the title the box
// was built with, not the one the box before it left; a box asked while
// another waits gives the outer one its title back.
TEST(MessageBox, ABoxWithoutACaptionShowsTheBoxsOwnTitle) {
  Box b;
  std::vector<std::string> titles;
  b.onFrame = [&](int) {
    titles.push_back(b.m.readCaption(b.ids.messageDialog, 1));
    b.boxes.elementClicked(b.ids.msgButtonCenter);
  };
  b.boxes.messageBox("Wirklich?", "Schenken", 4);
  b.boxes.messageBox("Hinweis", "", 0);
  EXPECT_EQ(titles, (std::vector<std::string>{"Schenken", "kartentisch"}));
  titles.clear();
  b.frames = 0;
  b.onFrame = [&](int frame) {
    titles.push_back(b.m.readCaption(b.ids.messageDialog, 1));
    if (frame == 1) b.boxes.messageBox("Innen", "", 0);
    else b.boxes.elementClicked(b.ids.msgButtonCenter);
  };
  b.boxes.messageBox("Wirklich?", "Schenken", 4);
  EXPECT_EQ(titles, (std::vector<std::string>{"Schenken", "kartentisch", "Schenken"}));
}
