/*
 * Pins down what the framework's dialog builders leave in the dialog model: numbers, kinds,
 * captions, tab pages and owners. The numbers matter beyond one run, because a state file names
 * dialogs and elements by number alone; an element inserted in the middle would send saved values
 * to its neighbours. The table and state tests build their dialogs through a small fixture, the
 * start-up test goes through TFXLDialogSystem, and the last test works on a bare model.
 */
#include <gtest/gtest.h>

#include "framework/builtindialogs.h"
#include "framework/dialogsystem.h"
#include "framework/statefiles.h"
#include "framework/tests/fxltesthelp.h"
#include "framework/texttables.h"
#include "platform/text.h"

namespace {

// Each instance owns a complete and separate set of dialogs, so two of them can stand for two runs
// of the program.
struct Framework {
  TFXLDialogModel m;
  TFXLTextTables texts;  // not loaded yet, as in the constructor
  TFXLFrameworkIds ids;
  Framework() {
    // Each byte counts 0.6 units, so the builders can measure text without a loaded font and get
    // the same sizes on every machine.
    m.textWidth = [](std::string_view s) { return 0.6f * float(s.size()); };
    buildMessageDialogs(m, texts, "kartentisch", ids);
    buildFrameworkMenus(m, ids, {{800, 600, 32}, {1024, 768, 32}},
                        {{640, 480}, {1280, 800}, {1280, 720}});
    // Runs last but adds to message dialog 2, behind its title and text, so the buttons become
    // elements 3, 4 and 5 there. The same ids object goes through all three builders, since later
    // ones need dialog numbers that earlier ones stored.
    addMessageButtons(m, ids);
  }
};

struct Expect {
  int id;
  int kind;
  std::string caption;
  int page;  // -1: not a member of the tab frame
};

// Looks up each wanted element by its number and reports that number on a mismatch. Elements
// absent from the table are not checked, so a table may leave gaps, as the options table does
// between 32 and 38.
void checkElements(const TFXLDialogModel& m, int d, int tab, const std::vector<Expect>& want) {
  for (const Expect& w : want) {
    const TFXLElement& e = m.element(d, w.id);
    EXPECT_EQ(e.kind, w.kind) << "element " << w.id;
    EXPECT_EQ(m.readCaption(d, w.id), w.caption) << "element " << w.id;
    if (w.page >= 0) {
      EXPECT_EQ(e.owner, tab) << "element " << w.id;
      EXPECT_EQ(e.value, w.page) << "element " << w.id;
    } else {
      // Being owned by the tab frame is still accepted with value 0; only a page number fails.
      // Rows with -1 therefore also cover elements that belong to something else, such as a check
      // box in an option group.
      EXPECT_NE(e.owner == tab && e.value != 0, true) << "element " << w.id << " must not be paged";
    }
  }
}

}  // namespace

TEST(FrameworkDialogs, DialogAndKeyElementIdsAreFixed) {
  Framework f;
  const TFXLFrameworkIds& i = f.ids;
  EXPECT_EQ(i.errorDialog, 1);
  EXPECT_EQ(i.errorText, 2);
  EXPECT_EQ(i.errorOk, 3);
  EXPECT_EQ(i.messageDialog, 2);
  EXPECT_EQ(i.messageText, 2);
  EXPECT_EQ(i.firstPanel, 3);
  EXPECT_EQ(i.hintDialog, 4);
  EXPECT_EQ(i.hintText, 1);
  EXPECT_EQ(i.windowPanel, 5);
  EXPECT_EQ(i.fpsLabel, 5);
  EXPECT_EQ(i.devLabel, 6);
  EXPECT_EQ(i.optionsDialog, 6);
  EXPECT_EQ(i.graphicsDialog, 7);
  EXPECT_EQ(i.i_g_lbfull, 3);
  EXPECT_EQ(i.msgButtonCenter, 3);
  EXPECT_EQ(i.msgButtonLeft, 4);
  EXPECT_EQ(i.msgButtonRight, 5);
  // A dialog added before one of these would shift the numbers after it, and state files already
  // written would no longer match.
  EXPECT_EQ(f.m.count(), 7);

  // error dialog: the fragments are still empty, so the title is " " + program name
  EXPECT_EQ(f.m.readCaption(1, 1), " kartentisch");
  EXPECT_EQ(f.m.readCaption(1, 2), "");
  EXPECT_EQ(f.m.readCaption(1, 3), "!OK");
  EXPECT_EQ(f.m.readCaption(2, 1), "kartentisch");
  EXPECT_EQ(f.m.readCaption(2, 2), "Messagetext");
  // The first panel has no elements but still uses up number 3, which is why the hint dialog is 4.
  EXPECT_EQ(f.m.dialog(3).elementCount, 0);
  EXPECT_EQ(f.m.dialog(3).title.str(), "#firstpanel");
  EXPECT_EQ(f.m.readCaption(4, 1), "Hilfetext");
  // window panel: shown at once; close disabled; the two status lines hidden
  const TFXLDialog& wp = f.m.dialog(5);
  EXPECT_TRUE(wp.shown);
  // Stops the test here if elements are absent, because the lines below reach elements 1 to 6
  // directly.
  ASSERT_EQ(wp.elementCount, 6);
  const int styles[] = {3, 6, 4, 5};
  for (int e = 1; e <= 4; ++e) {
    EXPECT_EQ(wp.el(e).kind, ekPicture);
    // Element numbers count from 1 and the array from 0: element 2 is compared with styles[1],
    // which is 6.
    EXPECT_EQ(wp.el(e).pictureStyle, styles[e - 1]);
  }
  EXPECT_FALSE(wp.el(1).enabled);
  EXPECT_FALSE(wp.el(5).visible);
  EXPECT_FALSE(wp.el(6).visible);
  EXPECT_FLOAT_EQ(wp.el(6).scale, 0.7f);
  // message buttons: icon buttons made plain buttons, answer slots in order
  for (int e : {3, 4, 5}) EXPECT_EQ(f.m.element(2, e).kind, ekButton);
  EXPECT_EQ(f.m.element(2, 3).x, 215 - 40);
  EXPECT_EQ(f.m.element(2, 5).x, 355 - 40);
}

TEST(FrameworkDialogs, OptionsDialogElementTable) {
  Framework f;
  const int d = f.ids.optionsDialog;
  const std::string ae = kt::cp("Auflösung:");
  // Icon buttons (picture style 8) are built as plain buttons.
  checkElements(f.m, d, 2,
                {{1, ekLabel, "FlexelComponents - Einstellungen", -1},
                 {2, ekTabFrame, "Schrift/Border", -1},
                 {3, ekLabel, "Font (Charwidth):", 1},
                 {4, ekLabel, "Schrift (normal) RGBA:", 1},
                 {5, ekLabel, "Schrift (fokus) RGBA:", 1},
                 {6, ekLabel, "Schrift (disabled) RGBA:", 1},
                 {7, ekLabel, "Border 1 (oben) RGBA:", 2},
                 {8, ekLabel, "Border 2 (def) RGBA:", 2},
                 {9, ekLabel, "Flexel-Ordner:", -1},
                 {10, ekLabel, "Schriftabstand %:", 1},
                 {11, ekEdit, "Arial", 1},
                 {12, ekEdit, "99999999", 1},
                 {13, ekEdit, "99999999", 1},
                 {14, ekEdit, "99999999", 1},
                 {15, ekEdit, "00354570", 2},
                 {16, ekEdit, "00003380", 2},
                 {17, ekEdit, "data\\flexel\\", -1},
                 {18, ekEdit, "100", 1},
                 {19, ekFrame, "Infos", -1},
                 {20, ekLabel, std::string(kFpsCaption), -1},
                 {21, ekLabel, ae, -1},
                 {22, ekLabel, "Position:", -1},
                 {23, ekLabel, "640", -1},
                 {24, ekLabel, "480", -1},
                 {25, ekLabel, "0", -1},
                 {26, ekLabel, "0", -1},
                 {27, ekLabel, "Version 4.0", -1},
                 {30, ekLabel, "0", -1},
                 {31, ekFrame, "OpenGL", -1},
                 {32, ekLabel, "GL_CULL_FACE:", -1},
                 {38, ekLabel, "16 Bit Test:", -1},
                 {39, ekChoiceList, "HorList2", -1},
                 {45, ekChoiceList, "HorList2", -1},
                 {46, ekFrame, "Einstellungen", -1},
                 {47, ekButton, "Aktualisieren", -1},
                 {48, ekButton, "Grafikoptionen", -1},
                 {49, ekButton, "GLInfo", -1},
                 {50, ekButton, kt::cp("Zurück"), -1},
                 {51, ekFrame, "Sonstige", -1},
                 {52, ekLabel, "Drehgeschw.", 2},
                 {53, ekEdit, "550", 2},
                 {54, ekEdit, "200", 2},
                 {55, ekEdit, "50", 2},
                 {56, ekLabel, "Border 3 (unten) RGBA:", 2},
                 {57, ekLabel, "Border 4 (weg) RGBA:", 2},
                 {58, ekLabel, "Elem-Backgr. RGBA:", 2},
                 {59, ekLabel, "Windowstyle:", 2},
                 {60, ekLabel, "Highlight:", 2},
                 {61, ekEdit, "00354570", 2},
                 {62, ekEdit, "00003380", 2},
                 {63, ekEdit, "00003380", 2},
                 {64, ekChoiceList, "HorList2", 2},
                 {65, ekChoiceList, "HorList2", 2},
                 {66, ekButton, "Schrift", -1},
                 {67, ekButton, "Border", -1}});
  EXPECT_EQ(f.m.element(d, 2).picture, 220);
  EXPECT_EQ(f.m.element(d, 12).picture, 1);  // digits only
  // Eight is the length of one RRGGBBAA colour text, such as the default 99999999, where each pair
  // 99 stands for 1.0.
  EXPECT_EQ(f.m.element(d, 12).rows, 8);
  EXPECT_EQ(f.m.element(d, 11).rows, 128);
  EXPECT_EQ(f.m.element(d, 41).Stringscount, 6);
  EXPECT_EQ(f.m.getItem(d, 43, 8), "GL_COLOR_INDEXES");
  EXPECT_EQ(f.m.getItem(d, 64, 4), "Texture");
  // the value lists' arrows and pictures follow the listed elements
  const TFXLElement& list = f.m.element(d, 39);
  ASSERT_EQ(list.memberCount, 3);
  // The parts of a list get numbers behind the last listed element, 67, so they do not disturb the
  // fixed numbers in the table.
  for (int i = 0; i < 3; ++i) EXPECT_GT(list.members[i], 67);
  EXPECT_EQ(f.m.readCaption(d, list.members[2]), "ListText");
  // Nine value lists with three parts each give 67 + 27 = 94 elements. Adding a list changes this
  // sum.
  EXPECT_EQ(f.m.dialog(d).elementCount, 67 + 9 * 3);
}

TEST(FrameworkDialogs, GraphicsDialogElementTable) {
  Framework f;
  const int d = f.ids.graphicsDialog;
  // The tab frame is element 29, behind many of its own members, so page membership cannot be told
  // from the order of the numbers. It is read from owner and value.
  checkElements(f.m, d, 29,
                {{1, ekLabel, "Grafik/Sound", -1},
                 {2, ekButton, kt::cp("Zurück"), -1},
                 {3, ekChoiceList, "", -1},
                 {4, ekFrame, "Bildschirmmodus", 1},
                 {5, ekCheckBox, "Fenster", -1},
                 {6, ekCheckBox, "Vollbild", -1},
                 {7, ekOptionGroup, "Bildschirmmodus", 1},
                 {8, ekChoiceList, "", -1},
                 {9, ekButton, kt::cp("Änderungen übernehmen"), -1},
                 {10, ekFrame, "Grafikdetail", 1},
                 {11, ekLabel, "Texturgenauigkeit", 1},
                 {12, ekChoiceList, "HorList2", 1},
                 {13, ekLabel, "3D - Detailstufe", 1},
                 {14, ekChoiceList, "HorList2", 1},
                 {15, ekLabel, "Effekte (nur 32 Bit)", 1},
                 {16, ekChoiceList, "HorList2", 1},
                 {17, ekLabel, "Effekte Detail", 1},
                 {18, ekChoiceList, "HorList2", 1},
                 {19, ekFrame, kt::cp("Lautstärke"), 2},
                 {20, ekLabel, "Sprachausgabe", 2},
                 {21, ekChoiceList, "HorList2", 2},
                 {22, ekLabel, "Soundeffekte", 2},
                 {23, ekChoiceList, "HorList2", 2},
                 {24, ekLabel, "Musik", 2},
                 {25, ekChoiceList, "HorList2", 2},
                 {26, ekLabel, "Musiktitel", 2},
                 {27, ekChoiceList, "HorList2", 2},
                 {28, ekFrame, "Musik", 2},
                 {29, ekTabFrame, "Grafik/Sound", -1},
                 {30, ekCheckBox, "Schatteneffekt", 1},
                 {31, ekCheckBox, "Spiegelung", 1},
                 {32, ekCheckBox, "Weiche Schatten", 1}});
  const TFXLDialogModel& m = f.m;
  EXPECT_FALSE(m.element(d, 9).enabled);
  // the option group holds the two screen-mode boxes, each box its list
  EXPECT_EQ(m.element(d, 7).memberCount, 2);
  // Ownership forms a chain: group 7 owns boxes 5 and 6, box 5 owns the window size list 8 and box
  // 6 the full-screen list 3. That is why these four have -1 in the table although the group
  // itself is on page 1.
  EXPECT_EQ(m.element(d, 5).owner, 7);
  EXPECT_EQ(m.element(d, 6).owner, 7);
  EXPECT_EQ(m.element(d, 8).owner, 5);
  EXPECT_EQ(m.element(d, 3).owner, 6);
  for (int e : {30, 31, 32}) EXPECT_EQ(m.element(d, e).picture, -1);  // plain boxes
  EXPECT_EQ(m.getItem(d, 3, 1), "800 x 600, 32");
  // List entries count from 1, so entry 2 is the fixture's second size. 1280 / 800 is 1.6, shown
  // as 16:10, and 1280 / 720 is about 1.78, shown as 16:9.
  EXPECT_EQ(m.getItem(d, 8, 2), "1280 x 800 (16:10)");
  EXPECT_EQ(m.getItem(d, 8, 3), "1280 x 720 (16:9)");
  EXPECT_EQ(m.getItem(d, 14, 6), "Extrem hoch");
  EXPECT_EQ(m.getItem(d, 21, 1), "Aus");
  EXPECT_EQ(m.getItem(d, 27, 6), "Musiktitel 5");
  // the full-screen list has a strip, the value lists their two arrows and picture
  EXPECT_EQ(m.element(d, 3).memberCount, 4);
  EXPECT_EQ(m.element(d, 12).memberCount, 3);

  TFXLFrameworkIds ids = f.ids;
  // Refilling replaces the entries instead of appending: the two modes from the build become one.
  // The new text also ends in "Bit", which the entries made by the builder lack.
  fillFullscreenModes(f.m, ids, {{1024, 768, 32}});
  EXPECT_EQ(f.m.element(d, 3).Stringscount, 1);
  EXPECT_EQ(f.m.getItem(d, 3, 1), "1024 x 768, 32 Bit");
}

TEST(FrameworkDialogs, StateWrittenByOneRunIsReadIntoTheSameElementsByTheNext) {
  // Only this text outlives the first run's block, so whatever the second run shows must have come
  // through it.
  std::string saved;
  {
    Framework run1;
    TFXLStateFiles files(run1.m, run1.ids);
    const int g = run1.ids.graphicsDialog;
    run1.m.setChecked(g, 30, true);
    run1.m.setTopIndex(g, 14, 6);
    run1.m.setCaption(run1.ids.optionsDialog, 53, "600");
    // The line break separates the two state texts and is searched for below. This works as long
    // as no caption or entry of the graphics dialog contains one.
    saved = files.stateText(g) + "\n" + files.stateText(run1.ids.optionsDialog);
  }
  // Freshly built, so edit field 53 holds its default 550 again until the state text is read.
  Framework run2;
  TFXLStateFiles files(run2.m, run2.ids);
  const size_t split = saved.find('\n');
  files.readStateText(run2.ids.graphicsDialog, saved.substr(0, split), 0);
  files.readStateText(run2.ids.optionsDialog, saved.substr(split + 1), 0);
  EXPECT_TRUE(run2.m.isChecked(run2.ids.graphicsDialog, 30));
  EXPECT_EQ(run2.m.getTopIndex(run2.ids.graphicsDialog, 14), 6);
  EXPECT_EQ(run2.m.readCaption(run2.ids.optionsDialog, 53), "600");
}

TEST(FrameworkDialogs, StartUpChoicesSetTheGraphicsDialog) {
  TFXLDialogSystem s;
  s.buildFrameworkDialogs("kartentisch", {{640, 480, 16}, {1024, 768, 32}}, {{640, 480}, {800, 600}, {1024, 768}});
  const int gd = s.ids.graphicsDialog;
  // The 1 comes back below as the resolution index and the 5 as the detail level.
  s.applyGraphicsChoice(1, true, false, 5, 2);
  EXPECT_TRUE(s.model.isChecked(gd, fxlopt::gFullscreen));
  EXPECT_FALSE(s.model.isChecked(gd, fxlopt::gWindowed));
  // Choosing a screen mode also switches the lists: the one under the checked box is enabled and
  // the other disabled, so only the list that counts can be used.
  EXPECT_TRUE(s.model.isEnabled(gd, s.ids.i_g_lbfull));
  EXPECT_FALSE(s.model.isEnabled(gd, fxlopt::gWindowSizeList));
  EXPECT_TRUE(s.model.isChecked(gd, fxlopt::gShadows));
  EXPECT_FALSE(s.model.isChecked(gd, fxlopt::gSoftShadows));
  // The choice so far exists only in the dialog's elements. This call carries it into appopt, so
  // it has to come before the checks on the option record.
  s.files.applyOptions(true);
  EXPECT_EQ(s.files.appopt.resolutionIndex, 1);
  EXPECT_EQ(s.files.appopt.detailLevel, 5);
  EXPECT_TRUE(s.files.appopt.fullscreenOn);

  // Starts from the full-screen choice made above, so the test shows that a safe start really
  // undoes it: window mode, size index 3, detail back from 5 to 3, shadows off.
  s.applySafeStart(true, 3);
  s.files.applyOptions(true);
  EXPECT_FALSE(s.files.appopt.fullscreenOn);
  EXPECT_EQ(s.files.appopt.windowSizeIndex, 3);
  EXPECT_EQ(s.files.appopt.detailLevel, 3);
  EXPECT_FALSE(s.files.appopt.effectShadows);
  EXPECT_TRUE(s.model.isEnabled(gd, fxlopt::gWindowSizeList));

  // The caption lives in the folder field of the options dialog, so the first value is that
  // field's built-in default, element 17 in the options table.
  EXPECT_EQ(s.folderCaption(), "data\\flexel\\");
  s.setFolderCaption("second");
  EXPECT_EQ(s.folderCaption(), "second");
}

TEST(FrameworkDialogs, StandardDialogKinds) {
  TFXLDialogModel m;
  // One unit per byte here, not 0.6, so the 21 characters of the long title measure 21 before
  // scaling.
  m.textWidth = [](std::string_view t) { return float(t.size()); };
  const int small = m.addStandardDialog(0, "Klein");
  const int big = m.addStandardDialog(2, "Gross");
  const int titled = m.addStandardDialog(3, "Ein sehr langer Titel");
  EXPECT_EQ(m.dialog(small).x, 300);
  EXPECT_EQ(m.dialog(small).width, 220);
  EXPECT_EQ(m.dialog(big).x, 85);
  EXPECT_EQ(m.dialog(big).height, 530);
  EXPECT_EQ(m.dialog(titled).style, 10);
  EXPECT_EQ(m.dialog(titled).border, 0);
  EXPECT_EQ(m.dialog(titled).returnTarget, 1);
  const TFXLElement& t = m.element(titled, 1);
  EXPECT_EQ(t.y, 0);
  EXPECT_EQ(t.baseWidth, 225);
  // 21 characters never fit 225 units: the scale ends just below 1.7
  EXPECT_LT(t.scale, 1.7f);
  // The lower bound, 1.67, shows that shrinking gives up almost at once when a title is too long.
  // Without such a stop the scale would keep falling towards an unreadable size.
  EXPECT_GE(t.scale, 1.7f - 0.03f);
}
