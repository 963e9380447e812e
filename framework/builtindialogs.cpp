/*
 * Builds the framework's own dialogs in the dialog model: the error dialog and message box first,
 * then the panels and the two option dialogs. New elements go to the model's current build dialog,
 * so the helpers take no dialog number, and a function that returns to an older dialog must select
 * it first. Element numbers follow from the order of the calls; the trailing numbers note them,
 * and they must agree with the fxlopt constants in the header. The numbers needed later leave
 * through TFXLFrameworkIds, which fillFullscreenModes and addMessageButtons read, so both need the
 * earlier builders to have run.
 */
#include "framework/builtindialogs.h"

#include <cmath>

#include "framework/texttables.h"
#include "platform/text.h"

namespace {

// The callers here drop the returned number, but each call still uses one up: removing or moving a
// label shifts the number of every element listed after it.
int label(TFXLDialogModel& m, int x, int y, std::string_view caption) {
  return m.addDefaultElement(ekLabel, x, y, caption);
}

// An edit field: cls is the character class (0 any, 1 digits), maxLen its length.
int edit(TFXLDialogModel& m, int x, int y, std::string_view caption, int width, int cls, int maxLen) {
  // An edit field has no height of its own: the character class travels in addElement's height
  // argument and the maximum length in its float param.
  return m.addElement(ekEdit, x, y, caption, width, cls, float(maxLen), 1.0f);
}

// A value list: a choice list stepped by two arrows, one entry shown.
int valueList(TFXLDialogModel& m, int x, int y, std::initializer_list<std::string_view> entries,
              int width = 150, float param = 0.0f) {
  // Both option dialogs raise deferChildren before their first list. Without that the arrows would
  // take the numbers right after the list, and the next listed element would no longer match its
  // constant.
  const int e = m.addElement(ekChoiceList, x, y, "HorList2", width, 20, param, 1.0f);
  for (std::string_view s : entries) m.addstring(e, s, 0);
  return e;
}

// The caption comes last here but before the size in addElement.
int frame(TFXLDialogModel& m, int x, int y, int w, int h, std::string_view caption) {
  return m.addElement(ekFrame, x, y, caption, w, h, 0.0f, 1.0f);
}

// A paged member of the build dialog's tab frame.
void onPage(TFXLDialogModel& m, int tab, int e, int page) {
  // Joins the element to the tab frame's group and stores the page number in the element's value.
  // It writes to the current build dialog, so that must still be the dialog to which both tab and
  // e belong.
  m.addToGroup(tab, e);
  m.element(m.buildDialog, e).value = int16_t(page);
}

int iconButton(TFXLDialogModel& m, int x, int y, int w, int h, std::string_view caption) {
  // A picture element of style 8 with an empty second text and zeros for amount, margin and both
  // list indexes; addMessageButtons makes the same style but fills in those four numbers.
  return m.addPictureEx(ekPicture, x, y, w, h, 8, caption, "", 0, 0, 0, 0, 1.0f);
}

// Creates elements 2 to 67 strictly in the order of the trailing numbers, which is not the order
// on screen. A new element belongs after 67, or every constant behind it in fxlopt has to move
// too.
void buildOptionsDialog(TFXLDialogModel& m, TFXLFrameworkIds& ids) {
  ids.optionsDialog = m.addDialog(50, 50, 700, 500, 1, "FlexelComponents - Einstellungen", 1, 0, "", 1.0f);
  m.deferChildren = true;
  const int tab = m.addElement(ekTabFrame, 10, 80, "Schrift/Border", 290, 250, 220.0f, 1.0f);  // 2
  label(m, 10, 90, "Font (Charwidth):");           // 3
  // assignPage names no element: it concerns the one created just before, so each call must stay
  // directly behind its element. An element without such a call belongs to neither page.
  m.assignPage(1, 1);
  label(m, 10, 120, "Schrift (normal) RGBA:");     // 4
  m.assignPage(1, 1);
  label(m, 10, 150, "Schrift (fokus) RGBA:");      // 5
  m.assignPage(1, 1);
  label(m, 10, 180, "Schrift (disabled) RGBA:");   // 6
  m.assignPage(1, 1);
  // Sits on the same spot as label 3, (10, 90). That works because 3 is on page 1 and 7 on page 2;
  // the edit fields of the two pages share places in the same way.
  label(m, 10, 90, "Border 1 (oben) RGBA:");       // 7
  m.assignPage(1, 2);
  label(m, 10, 120, "Border 2 (def) RGBA:");       // 8
  m.assignPage(1, 2);
  // No page for the folder label and its field 17: the tab frame ends at y = 80 + 250 = 330, and
  // these two lie below it at 340 and 345.
  label(m, 10, 340, "Flexel-Ordner:");             // 9
  label(m, 10, 210, "Schriftabstand %:");          // 10
  m.assignPage(1, 1);
  edit(m, 160, 95, "Arial", 120, 0, 128);          // 11
  m.assignPage(1, 1);
  // Eight characters of class 1, two digits for each of the four RGBA channels; the other colour
  // fields use the same length and class.
  edit(m, 200, 125, "99999999", 89, 1, 8);         // 12
  m.assignPage(1, 1);
  edit(m, 200, 155, "99999999", 89, 1, 8);         // 13
  m.assignPage(1, 1);
  edit(m, 200, 185, "99999999", 89, 1, 8);         // 14
  m.assignPage(1, 1);
  edit(m, 200, 95, "00354570", 89, 1, 8);          // 15
  m.assignPage(1, 2);
  edit(m, 200, 125, "00003380", 89, 1, 8);         // 16
  m.assignPage(1, 2);
  edit(m, 160, 345, "data\\flexel\\", 120, 0, 128);  // 17
  edit(m, 160, 215, "100", 80, 1, 3);              // 18
  m.assignPage(1, 1);
  frame(m, 5, 372, 285, 108, "Infos");             // 19, inside the panel, round its labels
  label(m, 10, 420, kFpsCaption);                  // 20
  // Captions with an umlaut go through kt::cp in this file, while plain ASCII captions are passed
  // as they are.
  label(m, 110, 420, kt::cp("Auflösung:"));        // 21
  label(m, 110, 450, "Position:");                 // 22
  label(m, 200, 420, "640");                       // 23
  label(m, 240, 420, "480");                       // 24
  label(m, 190, 450, "0");                         // 25
  label(m, 220, 450, "0");                         // 26
  label(m, 510, 420, "Version 4.0");               // 27
  label(m, 510, 440, "");                          // 28
  label(m, 510, 460, "");                          // 29
  // The value that stands beside the FPS caption of label 20. It is created ten numbers later, and
  // fxlopt::fpsValue relies on that 30.
  label(m, 50, 420, "0");                          // 30
  frame(m, 310, 50, 200, 440, "OpenGL");           // 31, round all seven rows
  const char* glLabels[] = {"GL_CULL_FACE:", "GL_DEPTH_TEST:", "GL_COL.MATERIAL:", "GL_BLEND:",
                            "GL_MATERIAL:",  "Stenciltest:",   "16 Bit Test:"};
  // Captions at y = 80, 140, ... 440; the lists 39 to 45 follow 30 units below each, at 110 to
  // 470. The last list ends at 470 + 20 = 490, exactly where the frame (50 + 440) ends.
  for (int i = 0; i < 7; ++i) label(m, 310, 80 + 60 * i, glLabels[i]);  // 32..38
  valueList(m, 320, 110, {"Enabled", "Disabled"}, 150, 0.02f);          // 39
  valueList(m, 320, 170, {"Enabled", "Disabled"});                      // 40
  // The lists 41 and 43 name "Disabled" first, whereas the on/off lists name "Enabled" first, so
  // the same entry index does not mean the same state in all seven.
  valueList(m, 320, 230, {"Disabled", "GL_EMISSION", "GL_AMBIENT", "GL_DIFFUSE", "GL_SPECULAR",
                          "GL_AMBIENT&D."});                            // 41
  valueList(m, 320, 290, {"Enabled", "Disabled"});                      // 42
  valueList(m, 320, 350, {"Disabled", "GL_EMISSION", "GL_AMBIENT", "GL_DIFFUSE", "GL_SPECULAR",
                          "GL_AMBIENT&D.", "GL_SHININESS", "GL_COLOR_INDEXES"});  // 43
  valueList(m, 320, 410, {"Enabled", "Disabled"});                      // 44
  valueList(m, 320, 470, {"Enabled", "Disabled"});                      // 45
  frame(m, 540, 180, 140, 215, "Einstellungen");                        // 46, below "Sonstige"
  m.addElement(ekButton, 540, 220, "Aktualisieren", 140, 36, 0.02f, 1.0f);  // 47
  m.addElement(ekButton, 540, 265, "Grafikoptionen", 140, 36, 0.0f, 1.0f);  // 48
  m.addElement(ekButton, 540, 310, "GLInfo", 140, 36, 0.0f, 1.0f);          // 49
  m.addElement(ekButton, 540, 355, kt::cp("Zurück"), 140, 36, 0.0f, 1.0f);  // 50
  frame(m, 540, 50, 140, 110, "Sonstige");                              // 51
  label(m, 528, 85, "Drehgeschw.");                                     // 52
  m.assignPage(1, 2);
  // Fields 40 wide at x = 546, 588 and 630, which leaves gaps of 2 and ends at 670, inside the
  // frame that reaches to 680. They take class 0, not digits only, with at most three characters.
  for (int i = 0; i < 3; ++i) {                                         // 53..55
    edit(m, 546 + 42 * i, 120, i == 0 ? "550" : i == 1 ? "200" : "50", 40, 0, 3);
    m.assignPage(1, 2);
  }
  const char* borderLabels[] = {"Border 3 (unten) RGBA:", "Border 4 (weg) RGBA:", "Elem-Backgr. RGBA:",
                                "Windowstyle:", "Highlight:"};
  // Rows at y = 150, 180, 210, 240 and 270. The first three belong to the colour fields 61 to 63,
  // the last two to the lists 64 and 65.
  for (int i = 0; i < 5; ++i) {                                         // 56..60
    label(m, 10, 150 + 30 * i, borderLabels[i]);
    m.assignPage(1, 2);
  }
  edit(m, 200, 155, "00354570", 89, 1, 8);                              // 61
  m.assignPage(1, 2);
  edit(m, 200, 185, "00003380", 89, 1, 8);                              // 62
  m.assignPage(1, 2);
  edit(m, 200, 215, "00003380", 89, 1, 8);                              // 63
  m.assignPage(1, 2);
  valueList(m, 120, 246, {"Default", "Rounded", "Curved", "Texture"});  // 64
  m.assignPage(1, 2);
  valueList(m, 120, 276, {"Shining", "Shining+Turning", "Spiegel", "Schatten"});  // 65
  m.assignPage(1, 2);
  iconButton(m, 15, 44, 135, 40, "Schrift");                            // 66, side by side
  iconButton(m, 155, 44, 135, 40, "Border");                            // 67
  m.deferChildren = false;
  // Only now do the seven OpenGL lists and the two border lists get their arrows and pictures,
  // numbered behind 67.
  m.addDeferredChildren();
  (void)tab;
}

// Creates elements 2 to 32 first and sorts them into groups and pages afterwards, using the
// returned numbers. Two pages share the dialog, graphics as page 1 and sound as page 2, so their
// frames may cover the same area.
void buildGraphicsDialog(TFXLDialogModel& m, TFXLFrameworkIds& ids,
                         const std::vector<TFXLDisplayMode>& modes,
                         const std::vector<TFXLDisplayMode>& windowSizes) {
  ids.graphicsDialog = m.addStandardDialog(1, "Grafik/Sound");
  m.deferChildren = true;
  iconButton(m, 260, 474, 140, 40, kt::cp("Zurück"));                   // 2
  // The number is kept in ids because fillFullscreenModes empties and refills this list later.
  ids.i_g_lbfull = m.addElement(ekChoiceList, 266, 137, "", 195, 146, 0.0f, 1.0f);  // 3
  // A mode of 1024 x 768 with 32 bits reads "1024 x 768, 32" here; fillFullscreenModes later
  // writes "1024 x 768, 32 Bit". No modes leave the list empty.
  for (const TFXLDisplayMode& mode : modes)
    m.addstring(ids.i_g_lbfull,
                std::to_string(mode.width) + " x " + std::to_string(mode.height) + ", " +
                    std::to_string(mode.bits),
                0);
  const int modeFrame = frame(m, 110, 56, 420, 120, "Bildschirmmodus");  // 4
  const int windowed = m.addDefaultElement(ekCheckBox, 146, 102, "Fenster");    // 5
  const int fullscreen = m.addDefaultElement(ekCheckBox, 146, 137, "Vollbild");  // 6
  const int group = m.addDefaultElement(ekOptionGroup, 0, 0, "Bildschirmmodus");  // 7
  const int sizes = m.addElement(ekChoiceList, 266, 102, "", 195, 98, 0.0f, 1.0f);  // 8
  for (const TFXLDisplayMode& s : windowSizes) m.addstring(sizes, windowSizeText(s.width, s.height), 0);
  const int apply = iconButton(m, 160, 428, 325, 40, kt::cp("Änderungen übernehmen"));  // 9
  // The apply button starts disabled.
  m.setEnabled(ids.graphicsDialog, apply, false);
  frame(m, 110, 190, 420, 222, "Grafikdetail");                         // 10
  // Four rows 33 units apart.
  label(m, 126, 257, "Texturgenauigkeit");                              // 11
  valueList(m, 280, 262, {"Niedriges Detail", "Standard", "Hohes Detail"}, 180);  // 12
  // The second pair created is the top row on screen (y = 224), above the texture row at 257. The
  // numbers 11 to 14 follow the calls, so sorting the code by position would swap gTextureQuality
  // and gDetail.
  label(m, 126, 224, "3D - Detailstufe");                               // 13
  valueList(m, 280, 229, {"Sehr niedrig", "Niedrig", "Standard", "Hoch", "Sehr hoch", "Extrem hoch"},
            180);                                                       // 14
  label(m, 126, 290, "Effekte (nur 32 Bit)");                           // 15
  valueList(m, 280, 295, {"Keine", "Reflektion", "Schatten", "Alle"}, 180);  // 16
  label(m, 126, 323, "Effekte Detail");                                 // 17
  valueList(m, 280, 328, {"Niedrig", "Standard", "Hoch"}, 180);         // 18
  const int volumeFrame = frame(m, 110, 170, 400, 150, kt::cp("Lautstärke"));  // 19
  // Each step adds 20%, so the fourth entry is 60%. The array behind a named initializer_list
  // lives as long as the list, so all three volume lists can read it.
  const std::initializer_list<std::string_view> volumes = {"Aus", "Ein (20%)", "Ein (40%)",
                                                           "Ein (60%)", "Ein (80%)", "Ein (100%)"};
  label(m, 116, 205, "Sprachausgabe");                                  // 20
  valueList(m, 300, 210, volumes);                                      // 21
  label(m, 116, 240, "Soundeffekte");                                   // 22
  valueList(m, 300, 245, volumes);                                      // 23
  label(m, 116, 275, "Musik");                                          // 24
  valueList(m, 300, 280, volumes);                                      // 25
  label(m, 116, 110, "Musiktitel");                                     // 26
  valueList(m, 230, 115, {"Gemischt", "Musiktitel 1", "Musiktitel 2", "Musiktitel 3", "Musiktitel 4",
                          "Musiktitel 5"},
            220);                                                       // 27
  frame(m, 110, 70, 400, 85, "Musik");                                  // 28
  // Created after the elements of both pages so that it gets number 29; this is why the pages are
  // assigned further down and not beside each element.
  const int tab = m.addElement(ekTabFrame, 10, 80, "Grafik/Sound", -1, -1, 220.0f, 1.0f);  // 29
  // The options menu picks the page: the tab frame draws no panel of its own.
  m.element(ids.graphicsDialog, tab).width = 0;
  m.element(ids.graphicsDialog, tab).height = 0;
  // The effect boxes have rows of their own under the effect lists.
  const int shadows = m.addDefaultElement(ekCheckBox, 140, 358, "Schatteneffekt");   // 30
  const int mirror = m.addDefaultElement(ekCheckBox, 140, 388, "Spiegelung");        // 31
  const int soft = m.addDefaultElement(ekCheckBox, 310, 358, "Weiche Schatten");     // 32

  // The screen-mode boxes form an option group; each box enables its list.
  m.addToGroup(group, windowed);
  m.addToGroup(group, fullscreen);
  m.addToGroup(windowed, sizes);
  m.addToGroup(fullscreen, ids.i_g_lbfull);
  // Pages: the graphics page up to the volume frame (the screen-mode boxes and
  // their lists stay outside), the sound page from there to the tab frame.
  for (int e = 2; e < volumeFrame; ++e) {
    // These four are skipped by number, since their kinds would pass the test below. The buttons 2
    // and 9 drop out by kind, being pictures. What remains for page 1 is 4, 7 and 10 to 18.
    if (e == ids.i_g_lbfull || e == windowed || e == fullscreen || e == sizes) continue;
    const int k = m.element(ids.graphicsDialog, e).kind;
    if (k == ekLabel || k == ekCheckBox || k == ekOptionGroup || k == ekChoiceList || k == ekFrame)
      onPage(m, tab, e, 1);
  }
  // Elements 19 to 28, with no exceptions: anything created between the volume frame and the tab
  // frame lands on the sound page.
  for (int e = volumeFrame; e < tab; ++e) onPage(m, tab, e, 2);
  // The effect boxes are plain boxes, not option boxes: they carry no picture.
  for (int e : {shadows, mirror, soft}) {
    // The boxes 30 to 32 have numbers above the tab frame's, so neither loop reaches them and they
    // need their own assignment.
    onPage(m, tab, e, 1);
    m.element(ids.graphicsDialog, e).picture = -1;
  }
  (void)modeFrame;
  m.deferChildren = false;
  m.addDeferredChildren();
}

}  // namespace

std::string windowSizeText(int width, int height) {
  std::string s = std::to_string(width) + " x " + std::to_string(height);
  // A height of zero or less yields ratio 0, which matches neither case, instead of a division by
  // zero.
  const double r = height > 0 ? double(width) / height : 0.0;
  if (std::fabs(r - 1.6) <= 0.01) s += " (16:10)";
  else if (std::fabs(r - 16.0 / 9.0) <= 0.01) s += " (16:9)";
  return s;
}

// Each addElement lands in the dialog added just before it, so the calls for the two dialogs must
// not be mixed. The message box gets only its text here; addMessageButtons supplies its buttons.
void buildMessageDialogs(TFXLDialogModel& m, const TFXLTextTables& texts, std::string_view programName,
                         TFXLFrameworkIds& ids) {
  // The copy is needed because operator+ joins std::string with std::string, not with a
  // string_view.
  const std::string name(programName);
  // With the fragment still empty, the title is just a space and the program name.
  ids.errorDialog = m.addDialog(100, 200, 600, 190, 1, texts.getFragment("f_errorin") + " " + name, 1, 0,
                                "", 1.0f);
  ids.errorText = m.addElement(ekLabel, 20, 45, texts.getFragment("f_unknownerror"), 47, 2, 0.0f, 1.0f);
  ids.errorOk = m.addElement(ekButton, 240, 140, "!OK", 120, 32, 0.0f, 1.0f);
  ids.messageDialog = m.addDialog(100, 200, 600, 190, 1, name, 0, 10, "", 1.8f);
  ids.messageText = m.addElement(ekLabel, 20, 60, "Messagetext", 77, 2, 0.0f, 1.0f);
}

// The order of the addDialog calls fixes the dialog numbers, with the options dialog before the
// graphics dialog at the end. The window panel's pictures and labels must come before those two
// builders, which make another dialog current.
void buildFrameworkMenus(TFXLDialogModel& m, TFXLFrameworkIds& ids,
                         const std::vector<TFXLDisplayMode>& modes,
                         const std::vector<TFXLDisplayMode>& windowSizes) {
  ids.firstPanel = m.addDialog(0, 0, 0, 0, 0, "#firstpanel", 0, 0, "", 1.0f);
  ids.hintDialog = m.addDialog(4, 6, 680, 160, 0, "", 1, 0, "", 1.0f);
  ids.hintText = m.addElement(ekLabel, 4, 2, "Hilfetext", 80, 2, 0.0f, 1.0f);
  ids.windowPanel = m.addDialog(0, 0, 0, 0, 0, "", 1, 0, "", 1.0f);
  m.setDialogShown(ids.windowPanel, 1);
  const int close = m.addPicture(ekPicture, 850, 3, 39, 39, 3, "");
  m.setEnabled(ids.windowPanel, close, false);
  m.addPicture(ekPicture, 768, 42, 39, 39, 6, "");   // minimise
  m.addPicture(ekPicture, 768, 81, 39, 39, 4, "");   // move handle
  m.addPicture(ekPicture, 768, 565, 39, 39, 5, "");  // resize handle
  // Caption and value share one label here, "FPS: 0", unlike the separate labels 20 and 30 of the
  // options dialog. This one and the developer label below are hidden at once.
  ids.fpsLabel = m.addDefaultElement(ekLabel, 692, 29, std::string(kFpsCaption) + " 0");
  m.setVisibleNow(ids.windowPanel, ids.fpsLabel, false);
  ids.devLabel = m.addElement(ekLabel, 2, 2, "", -1, -1, 0.0f, 0.7f);
  m.setVisibleNow(ids.windowPanel, ids.devLabel, false);
  buildOptionsDialog(m, ids);
  buildGraphicsDialog(m, ids, modes, windowSizes);
}

// Can run while another dialog is being built: it switches the build dialog to the graphics dialog
// for the refill and then back.
void fillFullscreenModes(TFXLDialogModel& m, const TFXLFrameworkIds& ids,
                         const std::vector<TFXLDisplayMode>& modes) {
  const int saved = m.buildDialog;
  // addstring takes no dialog number, so without this the modes would go to an element of whatever
  // dialog was current.
  m.selectDialog(ids.graphicsDialog);
  m.clearList(ids.graphicsDialog, ids.i_g_lbfull, false);
  for (const TFXLDisplayMode& mode : modes)
    m.addstring(ids.i_g_lbfull,
                std::to_string(mode.width) + " x " + std::to_string(mode.height) + ", " +
                    std::to_string(mode.bits) + " Bit",
                0);
  // A saved number below 1 means there was no dialog to return to; the graphics dialog then stays
  // selected.
  if (saved >= 1) m.selectDialog(saved);
}

// Adds to a dialog made much earlier, so it selects the message box and restores the build dialog
// as fillFullscreenModes does.
void addMessageButtons(TFXLDialogModel& m, TFXLFrameworkIds& ids) {
  const int saved = m.buildDialog;
  m.selectDialog(ids.messageDialog);
  // Centre is created before left and right and so has the lowest number of the three. Code should
  // use the ids and not infer a button's number from its place.
  ids.msgButtonCenter = m.addPictureEx(ekPicture, 215, 135, 120, 40, 8, "!Center", "", 45, 40, 20, 5, 1.3f);
  ids.msgButtonLeft = m.addPictureEx(ekPicture, 175, 135, 120, 40, 8, "!Left", "", 45, 40, 20, 5, 1.3f);
  ids.msgButtonRight = m.addPictureEx(ekPicture, 355, 135, 120, 40, 8, "!Right", "", 45, 40, 20, 5, 1.3f);
  if (saved >= 1) m.selectDialog(saved);
}
