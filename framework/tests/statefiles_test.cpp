#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "framework/builtindialogs.h"
#include "framework/statefiles.h"
#include "platform/userfiles.h"
#include "framework/tests/fxltesthelp.h"
#include "framework/texttables.h"

using fxltest::readFile;
using fxltest::TempDir;
using fxltest::writeFile;

namespace {

// Six dialogs before the one under test, so it gets the number 7.
struct App {
  TempDir dir;
  TFXLDialogModel m;
  TFXLFrameworkIds ids;
  TFXLStateFiles files{m, ids};
  App() {
    files.setFolders(dir / "user", dir / "data");
    std::filesystem::create_directories(dir / "user");
    for (int i = 0; i < 6; ++i) m.addDialog(0, 0, 10, 10, 0, "#frei", 0, 0, "", 1.0f);
  }
};

// The example dialog: a checked check box "Ton" and nothing else.
int tonDialog(TFXLDialogModel& m) {
  const int d = m.addDialog(10, 10, 300, 200, 1, "", 1, 0, "", 1.0f);
  m.addDefaultElement(ekCheckBox, 20, 20, "Ton");
  return d;
}

// A dialog of several kinds, as an application builds it.
struct Mixed {
  int d, box, button, edit, label, choice, later;
};
Mixed mixedDialog(TFXLDialogModel& m) {
  Mixed x{};
  x.d = m.addDialog(10, 10, 400, 300, 1, "", 1, 0, "", 1.0f);
  x.box = m.addDefaultElement(ekCheckBox, 0, 0, "Ton");
  x.button = m.addDefaultElement(ekButton, 0, 0, "Knopf");
  x.edit = m.addDefaultElement(ekEdit, 0, 0, "Name");
  x.label = m.addElement(ekLabel, 0, 0, "Titel", -1, -1, 1.0f, 1.0f);
  x.choice = m.addElement(ekChoiceList, 0, 0, "HorList2", 150, 20, 0.0f, 1.0f);
  for (const char* s : {"eins", "zwei", "drei"}) m.addstring(x.choice, s, 0);
  x.later = m.addDefaultElement(ekCheckBox, 0, 0, "Danach");
  return x;
}

}  // namespace

TEST(StateFiles, TheExampleLineIsWrittenAndReadBackExactly) {
  App a;
  const int d = tonDialog(a.m);
  ASSERT_EQ(d, 7);
  a.m.setChecked(d, 1, true);
  a.files.saveDialogState(d, "\\data\\settings\\di_7.dco");
  EXPECT_EQ(readFile(a.dir / "user/di_7.dco"), "*|7|>|1|1|1|Ton|1|0|0|0|0||");

  App b;
  const int e = tonDialog(b.m);
  writeFile(b.dir / "user/di_7.dco", "*|7|>|1|1|1|Ton|1|0|0|0|0||");
  b.m.setEnabled(e, 1, false);
  b.files.loadDialogState(e, b.dir / "data/settings/di_7.dco", 0);
  EXPECT_TRUE(b.m.isChecked(e, 1));
  EXPECT_TRUE(b.m.isEnabled(e, 1));
  EXPECT_EQ(b.files.stateText(e), "*|7|>|1|1|1|Ton|1|0|0|0|0||");
}

TEST(StateFiles, RoundTripKeepsWhatTheUserChangedAndTheProgramsTexts) {
  App a;
  Mixed x = mixedDialog(a.m);
  a.m.setChecked(x.d, x.box, true);
  a.m.setCaption(x.d, x.button, "Vom Programm");
  a.m.setCaption(x.d, x.edit, "a|b<c>d\x01");  // typed characters the format uses itself
  a.m.setTopIndex(x.d, x.choice, 3);
  a.m.setTopIndex(x.d, x.label, 1);
  a.m.setChecked(x.d, x.later, true);
  a.m.setVisible(x.d, x.later, false);
  a.files.saveDialogState(x.d, "di_7.dco");

  App b;
  Mixed y = mixedDialog(b.m);
  b.m.setTopIndex(y.d, y.label, 0);
  b.m.clearList(y.d, y.choice, false);
  b.m.selectDialog(y.d);
  b.m.addstring(y.choice, "neu", 0);
  std::filesystem::copy_file(a.dir / "user/di_7.dco", b.dir / "user/di_7.dco");
  b.files.loadDialogState(y.d, "di_7.dco", 0);
  EXPECT_TRUE(b.m.isChecked(y.d, y.box));
  EXPECT_EQ(b.m.readCaption(y.d, y.button), "Knopf");       // other captions come from the program
  EXPECT_EQ(b.m.readCaption(y.d, y.edit), "a|b<c>d\x01");  // an edit field's text is restored
  EXPECT_EQ(b.m.element(y.d, y.choice).TopIndex, 3);
  EXPECT_EQ(b.m.element(y.d, y.choice).Stringscount, 1);  // entries come from the program
  EXPECT_EQ(b.m.getItem(y.d, y.choice, 1), "neu");
  EXPECT_EQ(b.m.element(y.d, y.label).TopIndex, 0);        // a label's TopIndex is not read
  EXPECT_TRUE(b.m.isChecked(y.d, y.later));                // later elements still line up
  EXPECT_FALSE(b.m.element(y.d, y.later).visible);
  // a long text typed into an edit field survives too
  a.m.setCaption(x.d, x.edit, std::string(60, 'z'));
  b.files.readStateText(y.d, a.files.stateText(x.d), 0);
  EXPECT_EQ(b.m.readCaption(y.d, y.edit), std::string(60, 'z'));
}

// An options page as two editions build it: one of them adds its own row
// (a list with its label) between the skill list and the player count.
struct Page {
  int d, name, skill, voice = 0, players, box;
};
Page optionsPage(TFXLDialogModel& m, bool voiceRow) {
  Page p{};
  p.d = m.addDialog(10, 10, 400, 300, 1, "", 1, 0, "", 1.0f);
  p.name = m.addDefaultElement(ekEdit, 0, 0, "Name");
  m.addDefaultElement(ekLabel, 0, 0, "Schwierigkeit");
  p.skill = m.addElement(ekChoiceList, 0, 0, "HorList2", 140, 22, 0.0f, 1.0f);
  for (const char* s : {"Anfänger", "Normal", "Profi"}) m.addstring(p.skill, s, 0);
  if (voiceRow) {
    p.voice = m.addElement(ekChoiceList, 0, 0, "HorList2", 165, 20, 0.0f, 1.0f);
    for (const char* s : {"Anna", "Bernd"}) m.addstring(p.voice, s, 0);
    m.addDefaultElement(ekLabel, 0, 0, "Spielerstimme");
  }
  m.addDefaultElement(ekLabel, 0, 0, "Spielerzahl");
  p.players = m.addElement(ekChoiceList, 0, 0, "HorList2", 140, 22, 0.0f, 1.0f);
  for (const char* s : {"2 Spieler", "3 Spieler", "4 Spieler"}) m.addstring(p.players, s, 0);
  p.box = m.addDefaultElement(ekCheckBox, 0, 0, "Zwei Asse");
  return p;
}

TEST(StateFiles, AFileOfAnotherEditionsLayoutKeepsEachRowsState) {
  for (const bool savedWithRow : {false, true}) {
    SCOPED_TRACE(savedWithRow ? "saved with the extra row" : "read into a page with the extra row");
    App a;
    const Page x = optionsPage(a.m, savedWithRow);
    a.m.setCaption(x.d, x.name, "Eva");
    a.m.setTopIndex(x.d, x.skill, 2);
    if (x.voice) a.m.setTopIndex(x.d, x.voice, 2);
    a.m.setTopIndex(x.d, x.players, 3);
    a.m.setChecked(x.d, x.box, true);
    a.m.setVisible(x.d, x.box, false);

    App b;
    const Page y = optionsPage(b.m, !savedWithRow);
    if (y.voice) b.m.setTopIndex(y.d, y.voice, 1);
    ASSERT_EQ(b.files.readStateText(y.d, a.files.stateText(x.d), 0), "");
    EXPECT_EQ(b.m.readCaption(y.d, y.name), "Eva");
    EXPECT_EQ(b.m.element(y.d, y.skill).TopIndex, 2);  // not handed to the row of the same look after it
    EXPECT_EQ(b.m.element(y.d, y.players).TopIndex, 3);
    EXPECT_TRUE(b.m.isChecked(y.d, y.box));
    EXPECT_FALSE(b.m.element(y.d, y.box).visible);
    if (y.voice) {
      EXPECT_EQ(b.m.element(y.d, y.voice).TopIndex, 1);  // a row the file does not know stays as built
      EXPECT_TRUE(b.m.element(y.d, y.voice).visible);
    }
  }
}

TEST(StateFiles, PageFilterBadNumbersAndShortFiles) {
  fxltest::LogCapture log;
  App a;
  const int d = a.m.addDialog(0, 0, 100, 100, 1, "", 0, 0, "", 1.0f);
  const int p1 = a.m.addDefaultElement(ekCheckBox, 0, 0, "a");
  const int p2 = a.m.addDefaultElement(ekCheckBox, 0, 0, "b");
  const int p3 = a.m.addDefaultElement(ekCheckBox, 0, 0, "c");
  a.m.element(d, p1).value = 1;
  a.m.element(d, p2).value = 2;
  const std::string all = "*|7|>|1|1|1|a|1|0|4|0|0||>|2|1|1|b|1|0|5|0|0||>|3|1|1|c|1|0|6|0|0||";
  a.files.readStateText(d, all, 2);
  EXPECT_FALSE(a.m.isChecked(d, p1));
  EXPECT_TRUE(a.m.isChecked(d, p2));
  EXPECT_EQ(a.m.element(d, p2).SelIndex, 5);
  EXPECT_FALSE(a.m.isChecked(d, p3));

  // a bad number anywhere refuses the whole text: nothing of it is used
  a.m.setChecked(d, p2, false);
  for (const char* bad : {"*|7|>|1|1|1|a|1|0|x4|0|0||>|2|1|1|b|1|0|5|0|0||>|3|0|1|c|1|0|6|0|0||",
                          "*|7|>|1|1|1|a|1|0|4|0|0||>|2|1|1|b|1|0|99999|0|0||>|3|0|1|c|1|0|6|0|0||"}) {
    EXPECT_NE(a.files.readStateText(d, bad, 0), "") << bad;
    EXPECT_FALSE(a.m.isChecked(d, p1));
    EXPECT_EQ(a.m.element(d, p1).SelIndex, 0);
    EXPECT_FALSE(a.m.isChecked(d, p2));
    EXPECT_FALSE(a.m.isChecked(d, p3));
    EXPECT_TRUE(a.m.isEnabled(d, p3));
  }
  EXPECT_TRUE(log.lines.empty());

  // a file that ends early (cut off) is refused whole: nothing of it is taken
  a.m.setChecked(d, p3, false);
  EXPECT_NE(a.files.readStateText(d, "*|7|>|1|1|1|a|1|0|0|0|0||>|2|1|1|b|1", 0), "");
  EXPECT_FALSE(a.m.isChecked(d, p1));
  EXPECT_FALSE(a.m.isChecked(d, p3));
  EXPECT_NE(a.files.readStateText(d, "", 0), "");
  // ... also where it was cut at the end of a record: the dialog's own rows, but too few
  for (const char* cut : {"*|7|", "*|7|>|1|1|1|a|1|0|0|0|0||", "*|7|>|1|1|1|a|1|0|0|0|0||>|2|1|1|b|1|0|0|0|0||"}) {
    EXPECT_NE(a.files.readStateText(d, cut, 0), "") << cut;
    EXPECT_FALSE(a.m.isChecked(d, p1)) << cut;
  }

  // missing everywhere: nothing changes; present as a default: copied and read
  a.m.setChecked(d, p1, true);
  a.files.loadDialogState(d, a.dir / "data/settings/di_7.dco", 0);
  EXPECT_TRUE(a.m.isChecked(d, p1));
  writeFile(a.dir / "data/settings/di_7.dco", "*|7|>|1|1|1|a|0|0|0|0|0||>|2|1|1|b|0|0|0|0|0||>|3|1|1|c|0|0|0|0|0||");
  a.files.loadDialogState(d, a.dir / "data/settings/di_7.dco", 0);
  EXPECT_FALSE(a.m.isChecked(d, p1));
  EXPECT_TRUE(std::filesystem::exists(a.dir / "user/di_7.dco"));

  // a damaged copy in the user folder is set aside with a line; the default is read
  kt::setUserFileLog(a.dir / "user/errors.txt");
  writeFile(a.dir / "user/di_7.dco", "*|7|>|1|1|1|a|1|0|\x01\xff|0|0||");
  a.m.setChecked(d, p1, true);
  a.files.loadDialogState(d, a.dir / "data/settings/di_7.dco", 0);
  kt::setUserFileLog({});
  EXPECT_FALSE(a.m.isChecked(d, p1));
  EXPECT_EQ(fxltest::readFile(a.dir / "user/di_7.dco.bad"), "*|7|>|1|1|1|a|1|0|\x01\xff|0|0||");
  const std::string line = fxltest::readFile(a.dir / "user/errors.txt");
  EXPECT_NE(line.find("di_7.dco: element 1 has a bad number; set aside"), std::string::npos) << line;
  EXPECT_EQ(line.find('\xff'), std::string::npos);  // no raw bytes of the file in the log
}

TEST(StateFiles, AllApplicationDialogsSavedAndRestoredByTheirRules) {
  App a;
  a.ids.graphicsDialog = 6;
  const int plain = a.m.addDialog(0, 0, 10, 10, 0, "Optionen", 0, 0, "", 1.0f);   // 7
  const int hidden = a.m.addDialog(0, 0, 10, 10, 0, "#intern", 0, 0, "", 1.0f);   // 8
  const int net = a.m.addDialog(0, 0, 10, 10, 0, "Internetspiel", 0, 0, "", 1.0f);  // 9
  const int trick = a.m.addDialog(0, 0, 10, 10, 0, "Letzter Stich", 0, 0, "", 1.0f);  // 10
  for (int d : {plain, hidden, net, trick}) {
    a.m.selectDialog(d);
    a.m.addDefaultElement(ekCheckBox, 0, 0, "x");
  }
  writeFile(a.dir / "user/indexes.txt", "alt");
  bool tolb = true;
  a.files.playingTolb = [&] { return tolb; };
  a.files.saveDialogStates();
  EXPECT_EQ(readFile(a.dir / "user/indexes.txt"), "");
  EXPECT_TRUE(std::filesystem::exists(a.dir / "user/di_7.dco"));
  EXPECT_TRUE(std::filesystem::exists(a.dir / "user/di_9.dco"));
  EXPECT_FALSE(std::filesystem::exists(a.dir / "user/di_10.dco"));
  EXPECT_FALSE(std::filesystem::exists(a.dir / "user/di_6.dco"));

  // element 1 of a titled dialog is its title; the box is element 2 there
  for (int d : {7, 8, 9, 10})
    writeFile(a.dir / "user" / ("di_" + std::to_string(d) + ".dco"),
              "*|" + std::to_string(d) + "|>|1|1|1|x|1|0|0|0|0||>|2|1|1|x|1|0|0|0|0||");
  a.files.loadDialogStates();
  EXPECT_TRUE(a.m.isChecked(plain, 2));
  EXPECT_TRUE(a.m.isChecked(trick, 2));
  EXPECT_FALSE(a.m.isChecked(hidden, 1));
  EXPECT_FALSE(a.m.isChecked(net, 2));
}

TEST(StateFiles, RawDialogImageRoundTripsByteForByte) {
  App a;
  Mixed x = mixedDialog(a.m);
  a.m.setChecked(x.d, x.box, true);
  a.m.element(x.d, x.box).fade.level = 0.25f;
  const auto file = a.dir / "image.bin";
  a.files.saveDialogImage(x.d, file);
  EXPECT_EQ(std::filesystem::file_size(file), 66424u);
  const std::string bytes = readFile(file);
  EXPECT_EQ(std::memcmp(bytes.data(), &a.m.dialog(x.d), sizeof(TFXLDialog)), 0);
  // element 1 starts at byte 32, its checked flag at 116 within it
  EXPECT_EQ(bytes[32 + 0], char(ekCheckBox));
  EXPECT_EQ(bytes[32 + 116], 1);

  App b;
  Mixed y = mixedDialog(b.m);
  b.files.loadDialogImage(y.d, file);
  EXPECT_EQ(std::memcmp(&b.m.dialog(y.d), bytes.data(), sizeof(TFXLDialog)), 0);
  EXPECT_TRUE(b.m.isChecked(y.d, y.box));

  writeFile(a.dir / "short.bin", bytes.substr(0, 1000));
  EXPECT_THROW(b.files.loadDialogImage(y.d, a.dir / "short.bin"), std::runtime_error);
  EXPECT_THROW(b.files.loadDialogImage(y.d, a.dir / "none.bin"), std::runtime_error);
  std::string broken = bytes;
  broken[66272] = char(200);  // elementCount beyond 180
  writeFile(a.dir / "broken.bin", broken);
  EXPECT_THROW(b.files.loadDialogImage(y.d, a.dir / "broken.bin"), std::runtime_error);
  EXPECT_TRUE(b.m.isChecked(y.d, y.box));  // untouched by the rejected images
}

namespace {
struct Options {
  TFXLDialogModel m;
  TFXLTextTables texts;
  TFXLFrameworkIds ids;
  TempDir dir;
  TFXLStateFiles files{m, ids};
  int od = 0, gd = 0;
  Options() {
    buildMessageDialogs(m, texts, "kartentisch", ids);
    buildFrameworkMenus(m, ids, {{800, 600, 32}}, {{640, 480}, {800, 600}, {1280, 800}});
    od = ids.optionsDialog;
    gd = ids.graphicsDialog;
    files.setFolders(dir / "user", dir / "data");
    std::filesystem::create_directories(dir / "user");
    m.setTopIndex(gd, fxlopt::gWindowSizeList, 1);
    m.setTopIndex(gd, fxlopt::gDetail, 3);
    for (int e : {fxlopt::gSpeechVolume, fxlopt::gEffectsVolume, fxlopt::gMusicVolume})
      m.setTopIndex(gd, e, 6);
  }
};
}  // namespace

TEST(StateFiles, OptionsFromTheTwoFrameworkDialogs) {
  fxltest::LogCapture log;
  Options o;
  o.files.applyOptions(true);
  const TFXLOptions& a = o.files.appopt;
  EXPECT_EQ(a.rotationSpeeds[0], 550);
  EXPECT_EQ(a.rotationSpeeds[1], 200);
  EXPECT_EQ(a.fontName, "Arial");
  EXPECT_FLOAT_EQ(a.textColor.r, 1.0f);
  EXPECT_NEAR(a.inactiveDialogColor.g, 0.3535f, 1e-4);
  EXPECT_NEAR(a.inactiveDialogColor.a, 0.7071f, 1e-4);
  EXPECT_EQ(a.detailLevel, 3);
  EXPECT_EQ(a.effectsDetail, 2);
  EXPECT_EQ(a.speechVolumeStep, 1);
  o.files.applyOptions(false);
  EXPECT_FALSE(o.m.isEnabled(o.gd, fxlopt::gApply));  // nothing differs from what is applied

  // "Extrem hoch" caps the detail; "Aus" silences speech; the apply button lights
  o.m.setTopIndex(o.gd, fxlopt::gDetail, 6);
  o.m.setTopIndex(o.gd, fxlopt::gSpeechVolume, 1);
  o.files.applyOptions(false);
  EXPECT_EQ(a.detailLevel, 5);
  EXPECT_EQ(a.effectsDetail, 3);
  EXPECT_EQ(a.speechVolumeStep, 6);
  EXPECT_TRUE(o.m.isEnabled(o.gd, fxlopt::gApply));
  o.files.applyOptions(true);
  o.files.applyOptions(false);
  EXPECT_FALSE(o.m.isEnabled(o.gd, fxlopt::gApply));

  // a colour that is not a colour falls back to that colour's default
  o.m.setCaption(o.od, fxlopt::borderColor2, "00ab3380");
  o.m.setCaption(o.od, fxlopt::rotation2, "x");
  o.files.applyOptions(false);
  EXPECT_FLOAT_EQ(a.dialogColor.b, 33.0f / 99.0f);
  EXPECT_FLOAT_EQ(a.dialogColor.a, 80.0f / 99.0f);
  EXPECT_EQ(a.rotationSpeeds[1], 200);
  EXPECT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(parseColor("5").value().r, 50.0f / 99.0f);
  EXPECT_FALSE(parseColor("zz").has_value());

  // soft shadows follow the shadow box and the effects' availability
  o.m.setChecked(o.gd, fxlopt::gSoftShadows, true);
  o.files.applyOptions(false);
  EXPECT_FALSE(o.m.isEnabled(o.gd, fxlopt::gSoftShadows));
  EXPECT_FALSE(o.files.softShadowsOn());
  o.m.setChecked(o.gd, fxlopt::gShadows, true);
  o.files.applyOptions(false);
  EXPECT_TRUE(o.m.isEnabled(o.gd, fxlopt::gSoftShadows));
  EXPECT_TRUE(o.files.softShadowsOn());
  o.files.effectsUnavailable = 1;
  o.files.applyOptions(false);
  EXPECT_FALSE(o.m.isChecked(o.gd, fxlopt::gSoftShadows));
  EXPECT_FALSE(o.files.softShadowsOn());
}

TEST(StateFiles, WindowOptionsComeFromTheBuiltLabels) {
  Options o;
  // the file holds other sizes, but labels are never restored from it
  o.files.saveFrameworkDialogs();
  const std::string saved = readFile(o.dir / "user/fxlopt.dco");
  std::string changed = saved;
  const size_t at = changed.find("|640|");
  ASSERT_NE(at, std::string::npos);
  changed.replace(at, 5, "|999|");
  writeFile(o.dir / "user/fxlopt.dco", changed);
  int placed[4] = {};
  o.files.placeWindow = [&](int w, int h, int l, int t) {
    placed[0] = w, placed[1] = h, placed[2] = l, placed[3] = t;
  };
  o.files.restoreWindowOptions();
  EXPECT_EQ(placed[0], 640);
  EXPECT_EQ(placed[1], 480);
  EXPECT_EQ(placed[2], 0);
  EXPECT_EQ(placed[3], 0);
}

TEST(StateFiles, GraphicsAndSoundPages) {
  Options o;
  o.m.baseDialog = o.ids.windowPanel;
  o.files.showSoundPage();
  EXPECT_EQ(o.m.topDialog, o.gd);
  EXPECT_EQ(o.m.readCaption(o.gd, 1), "Sound");
  EXPECT_TRUE(o.m.element(o.gd, 21).visible);
  EXPECT_FALSE(o.m.element(o.gd, 14).visible);
  EXPECT_FALSE(o.m.element(o.gd, fxlopt::gFullscreen).visible);
  EXPECT_FALSE(o.m.element(o.gd, fxlopt::gWindowSizeList).visible);
  o.files.showGraphicsPage();
  EXPECT_EQ(o.m.readCaption(o.gd, 1), "Grafik");
  EXPECT_TRUE(o.m.element(o.gd, 14).visible);
  EXPECT_FALSE(o.m.element(o.gd, 21).visible);
  EXPECT_TRUE(o.m.element(o.gd, fxlopt::gFullscreen).visible);
  const TFXLElement& sizes = o.m.element(o.gd, fxlopt::gWindowSizeList);
  EXPECT_TRUE(sizes.visible);
  EXPECT_TRUE(o.m.element(o.gd, sizes.members[0]).visible);  // the list's arrows too
}
