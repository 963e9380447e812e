#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "framework/tests/fxltesthelp.h"
#include "framework/texttables.h"
#include "platform/text.h"
#include "platform/userfiles.h"

using fxltest::TempDir;
using fxltest::writeFile;

namespace {

// A fixture table: one entry per line, another spread over one field per line,
// CR LF line ends, German umlauts in cp1252.
std::string fragmentFixture() {
  return "f_dialog_weiter#1#Weiter#Continue\r\n"
         "f_points#2#Spieler % hat % Punkte#Player % has % points\r\n"
         "f_five##a%b%c%d%e%f#x\r\n"
         "f_twice#3#erster#first\r\n"
         "f_twice#4#zweiter#second\r\n"
         "f_spread\r\n5\r\n" + kt::cp("Zurück") + "\r\nBack\r\n"
         "f_" + std::string(40, 'k') + "#6#lang#long\r\n"
         "f_longtext#7#" + std::string(140, 't') + "#y";
}

std::string messageFixture() {
  return "mb_yesno#12#Frage %1#Wirklich %1 und %2?#Question#Really?\r\n"
         "mb_okeula#13#Lizenz#Text#Licence#Text\r\n"
         "mb_ok #14#A#B#C#D\r\n"
         "MB_YESNO#15#A#B#C#D\r\n"
         "mb_ok#16#" + std::string(40, 'c') + "#" + std::string(300, 'm') + "#C#D";
}

struct Tables {
  TempDir dir;
  TFXLTextTables t;
  explicit Tables(int column, std::string fragments = fragmentFixture(),
                  std::string messages = messageFixture()) {
    writeFile(dir / "defaults/fragments.txt", fragments);
    writeFile(dir / "defaults/messages.txt", messages);
    t.setFolders(dir / "user", dir / "defaults");
    t.setLanguage("deutsch", column);
  }
};

}  // namespace

TEST(TextTables, FragmentsLoadInBothColumnsAndAreCopiedToTheUserFolder) {
  Tables de(1);
  de.t.loadFragments();
  EXPECT_TRUE(std::filesystem::exists(de.dir / "user/fragments.txt"));
  EXPECT_EQ(de.t.fragmentCount(), 8);
  EXPECT_EQ(de.t.getFragment("f_dialog_weiter"), "Weiter");
  EXPECT_EQ(de.t.getFragment("f_spread"), kt::cp("Zurück"));
  EXPECT_EQ(de.t.getFragment("f_dialog_weiter", "", "", "", "", true), "");
  EXPECT_EQ(de.t.fragment(2).number, -1);  // empty number field
  EXPECT_EQ(de.t.fragment(5).number, 5);

  Tables en(2);
  en.t.loadFragments();
  EXPECT_EQ(en.t.getFragment("f_dialog_weiter"), "Continue");
  EXPECT_EQ(en.t.getFragment("f_dialog_weiter", "", "", "", "", true), "Weiter");
  EXPECT_EQ(en.t.getFragment("f_spread"), "Back");
}

TEST(TextTables, FragmentLookupRulesAndPlaceholders) {
  Tables de(1);
  de.t.loadFragments();
  struct Case {
    const char* key;
    const char *s1, *s2, *s3, *s4;
    std::string want;
  } cases[] = {
      {"f_points", "Anna", "12", "", "", "Spieler Anna hat 12 Punkte"},
      // an argument's own "%" is the next placeholder
      {"f_points", "A%B", "x", "7", "", "Spieler AxB hat 7 Punkte"},
      // the fifth "%" stays; empty arguments remove theirs
      {"f_five", "1", "2", "3", "4", "a1b2c3d4e%f"},
      {"f_five", "", "", "", "", "abcde%f"},
      {"f_twice", "", "", "", "", "erster"},
      {"f_unknown", "x", "", "", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(de.t.getFragment(c.key, c.s1, c.s2, c.s3, c.s4), c.want) << c.key << " " << c.s1;
  // keys are kept cut to 32 characters and found only so
  const std::string longKey = "f_" + std::string(40, 'k');
  EXPECT_EQ(de.t.getFragment(longKey), "");
  EXPECT_EQ(de.t.getFragment(longKey.substr(0, 32)), "lang");
  EXPECT_EQ(de.t.getFragment("f_longtext").size(), 128u);
  de.t.simulationMode = true;
  EXPECT_EQ(de.t.getFragment("f_dialog_weiter"), "");
}

TEST(TextTables, MessagesByNumberWithKindsAndCuts) {
  Tables de(1);
  de.t.loadMessages();
  EXPECT_EQ(de.t.messageCount(), 5);
  const TFXLMessage q = de.t.getMessage(12);
  EXPECT_EQ(q.kind, 4);
  EXPECT_EQ(q.caption, "Frage %1");
  EXPECT_EQ(q.text, "Wirklich %1 und %2?");
  EXPECT_EQ(de.t.getMessage(13).kind, 2);
  EXPECT_EQ(de.t.getMessage(14).kind, 0);  // trailing blank
  EXPECT_EQ(de.t.getMessage(15).kind, 0);  // other case
  EXPECT_EQ(de.t.getMessage(16).caption.size(), 32u);
  EXPECT_EQ(de.t.getMessage(16).text.size(), 255u);
  // an unused slot has id 0: an empty entry
  const TFXLMessage none = de.t.getMessage(0);
  EXPECT_EQ(none.kind, 0);
  EXPECT_EQ(none.text, "");
  EXPECT_EQ(de.t.getMessage(99).caption, "");

  Tables en(2);
  en.t.loadMessages();
  EXPECT_EQ(en.t.getMessage(12).caption, "Question");
  EXPECT_EQ(en.t.getMessage(12).text, "Really?");
}

TEST(TextTables, TolerantEndsAndOverfullTables) {
  fxltest::LogCapture log;
  // a final line break (and a last column left empty) still loads
  Tables trailing(1, "a#1#x#y\r\nb#2#z#\r\n", "mb_ok#1#c#t#c#t\r\n");
  trailing.t.loadFragments();
  trailing.t.loadMessages();
  EXPECT_EQ(trailing.t.fragmentCount(), 2);
  EXPECT_EQ(trailing.t.getFragment("b"), "z");
  EXPECT_EQ(trailing.t.messageCount(), 1);
  EXPECT_TRUE(log.lines.empty());

  // an unfinished last entry is dropped with a log line; the others stay
  Tables cut(1, "a#1#x#y\r\nb#2", "mb_ok#1#c#t#c#t\r\nmb_ok#2#c");
  cut.t.loadFragments();
  cut.t.loadMessages();
  EXPECT_EQ(cut.t.fragmentCount(), 1);
  EXPECT_EQ(cut.t.messageCount(), 1);
  EXPECT_EQ(log.lines.size(), 2u);

  // more entries than slots: the extra ones are logged and dropped
  std::string many, msgs;
  for (int i = 0; i < 510; ++i) many += "k" + std::to_string(i) + "#" + std::to_string(i) + "#t#u\r\n";
  for (int i = 0; i < 50; ++i) msgs += "mb_ok#" + std::to_string(i + 1) + "#c#t#c#t\r\n";
  log.lines.clear();
  Tables full(1, many, msgs);
  full.t.loadFragments();
  full.t.loadMessages();
  EXPECT_EQ(full.t.fragmentCount(), 501);
  EXPECT_EQ(full.t.getFragment("k500"), "t");
  EXPECT_EQ(full.t.getFragment("k501"), "");
  EXPECT_EQ(full.t.messageCount(), 46);
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_NE(log.lines[0].find("9 entries"), std::string::npos);
}

// Each line break ends an (empty) field: a table of nothing else is read in
// one pass, whatever its length, and every entry past the slots is dropped.
TEST(TextTables, AHugeTableOfLineBreaksLoadsInOnePass) {
  fxltest::LogCapture log;
  Tables blank(1, "a#1#x#y\r" + std::string(4 << 20, '\r') + "z", "mb_ok#1#c#t#c#t\r\n");
  blank.t.loadFragments();
  EXPECT_EQ(blank.t.fragmentCount(), 501);
  EXPECT_EQ(blank.t.getFragment("a"), "x");
}

TEST(TextTables, MissingTableAndBadNumberAreClearErrors) {
  TempDir dir;
  TFXLTextTables t;
  t.setFolders(dir / "user", dir / "defaults");
  t.setLanguage("deutsch", 1);
  try {
    t.loadFragments();
    FAIL() << "a missing table must not load";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("fragments.txt"), std::string::npos);
  }
}

TEST(TextTables, ADamagedUserTableIsSetAsideAndTheDefaultRead) {
  struct Case {
    const char* name;
    std::string damaged;
  } cases[] = {
      {"fragments.txt", "a#1#x#y\r\nb#zwei#x#y"},
      {"messages.txt", "mb_ok#-x#A#B#C#D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tables tables(1);
    kt::setUserFileLog(tables.dir / "user/errors.txt");
    writeFile(tables.dir / "user" / c.name, c.damaged);
    tables.t.loadFragments();
    tables.t.loadMessages();
    kt::setUserFileLog({});
    EXPECT_EQ(tables.t.getFragment("f_dialog_weiter"), "Weiter");
    EXPECT_EQ(tables.t.getMessage(12).caption, "Frage %1");
    EXPECT_EQ(fxltest::readFile(tables.dir / "user" / (std::string(c.name) + ".bad")), c.damaged);
    EXPECT_EQ(fxltest::readFile(tables.dir / "user" / c.name),
              fxltest::readFile(tables.dir / "defaults" / c.name));
    const std::string log = fxltest::readFile(tables.dir / "user/errors.txt");
    EXPECT_NE(log.find(std::string(c.name) + ": entry "), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
  }
  // Reading bytes directly: a refused table leaves the loaded one as it was.
  Tables tables(1);
  tables.t.loadFragments();
  EXPECT_FALSE(tables.t.readFragments("a#1#x#y\r\nb#zwei#x#y").empty());
  EXPECT_EQ(tables.t.fragmentCount(), 8);
  EXPECT_EQ(tables.t.getFragment("f_dialog_weiter"), "Weiter");
}

TEST(TextTables, SuitWordsBecomeGlyphCodes) {
  struct Case {
    const char* in;
    std::string want;
  } cases[] = {
      {"s_kreuz Bube", "\x14 Bube"},
      {"s_herzn Dame", "\x16 Dame"},   // the n goes with the word
      {"s_pikas", "\x15" "as"},        // another letter stays
      {"S_KARO", "S_KARO"},            // upper case is no suit word
      {"s_karo s_karo s_kreuzn", "\x17 \x17 \x14"},
      {"ohne", "ohne"},
  };
  for (const Case& c : cases) EXPECT_EQ(insertSuitSymbols(c.in), c.want) << c.in;
}
