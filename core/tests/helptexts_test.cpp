// Help files: chapters, levels and parents, the endings a file may have,
// malformed heads, the word count and the search order; the statistics table
// and the poker counter.
#include <gtest/gtest.h>

#include <cctype>

#include "core/helptexts.h"
#include "core/scoresheet.h"
#include "core/statistics.h"
#include "core/tests/corefixture.h"
#include "framework/dialogmodel.h"
#include "platform/text.h"

namespace {

constexpr const char* kBook =
    "Hilfe#!!1#Regeln#Einleitung\r\n#!2#Karten#Die Karten#3#Mischen#AB AB mischen\r\n"
    "#4#Geben#ABAB geben\r\n#!5#Wertung##6#Punkte#ab ab AB\r\n";

TEST(HelpTexts, ChaptersLevelsAndParents) {
  THelpContainer c;
  ASSERT_TRUE(c.loadText("buch", kBook));
  EXPECT_EQ(c.title, "Hilfe");
  ASSERT_EQ(c.chapterCount, 6);
  EXPECT_EQ(c.contents.count, 6);
  EXPECT_EQ(c.chapters[1].level, 2);
  EXPECT_EQ(c.chapters[2].level, 1);
  EXPECT_EQ(c.chapters[3].level, 0);
  EXPECT_EQ(c.chapters[3].parent, "Karten");
  EXPECT_EQ(c.chapters[2].parent, "Karten");
  EXPECT_EQ(c.chapters[6].parent, "Wertung");
  EXPECT_EQ(c.chapters[6].text, "ab ab AB\r\n");
  EXPECT_EQ(c.contents.entries[4].chapter, 4);
  EXPECT_EQ(c.contents.entries[4].display, "Geben");
  EXPECT_EQ(c.getChapter(4).title, "Geben");
  const THelpChapter& none = c.getChapter(99);
  EXPECT_EQ(none.id, 0);
  EXPECT_EQ(none.title, "0");
  EXPECT_EQ(none.text, "0");
  EXPECT_EQ(c.contentsLines(), (std::vector<std::string>{"Regeln", "   Karten", "      Mischen", "      Geben", "   Wertung",
                                                         "      Punkte"}));
  EXPECT_EQ(c.firstPlainChapter(), 3);
}

TEST(HelpTexts, EndingsThatLoadAndHeadsThatDoNot) {
  THelpContainer c;
  // Ending with "#" and a line break, and with an empty last chapter: both load.
  EXPECT_TRUE(c.loadText("a", "T#1#Eins#Text eins#\r\n"));
  EXPECT_EQ(c.chapterCount, 1);
  EXPECT_TRUE(c.loadText("b", "T#1#Eins#Text eins#2#Leer#"));
  EXPECT_EQ(c.chapterCount, 2);
  EXPECT_EQ(c.chapters[2].text, "");
  EXPECT_TRUE(c.loadText("c", "T#1#Eins#Text#2"));
  EXPECT_EQ(c.chapterCount, 2);
  // Malformed heads fail and leave the container as it was.
  for (const char* bad : {"T#1#Eins#Text#\r\n2#Zwei#x", "T# !1#Eins#x", "T#1a#Eins#x", "T#!#Eins#x"}) {
    EXPECT_FALSE(c.loadText("d", bad)) << bad;
    EXPECT_EQ(c.fileName, "c");
    EXPECT_EQ(c.chapterCount, 2);
  }
  // 101 chapters are too many.
  std::string many = "T";
  for (int i = 1; i <= 101; ++i) many += "#" + std::to_string(i) + "#K#x";
  EXPECT_FALSE(c.loadText("e", many));
  // Exactly 100, with the blank tail, still load; a million fields are refused unsplit.
  std::string hundred = "T";
  for (int i = 1; i <= 100; ++i) hundred += "#" + std::to_string(i) + "#K#x";
  EXPECT_TRUE(c.loadText("f", hundred + "#\r\n"));
  EXPECT_EQ(c.chapterCount, 100);
  EXPECT_FALSE(c.loadText("g", "T" + std::string(1 << 20, '#')));
  EXPECT_EQ(c.chapterCount, 100);
}

// The word count by its plain definition: find, count, cut the text two
// characters behind the occurrence's end, search again.
int32_t countWordByCutting(const std::string& word, const std::string& text) {
  if (word.empty()) return 0;
  auto up = [](std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
  };
  const std::string w = up(word);
  std::string t = up(text);
  int32_t count = 0;
  for (size_t at = t.find(w); at != std::string::npos; at = t.find(w)) {
    ++count;
    if (at + w.size() + 1 >= t.size()) break;
    t = t.substr(at + w.size() + 1);
  }
  return count;
}

TEST(HelpTexts, WordCountAndSearch) {
  struct Case {
    const char* word;
    const char* text;
    int32_t count;
  };
  // Overlaps, self-similar words (where a one-pass matcher must fall back
  // to a shorter prefix), the skipped character and the text's ends.
  const Case cases[] = {
      {"AB", "ABAB", 1},        {"AB", "AB AB", 2},       {"ab", "xAbx aB", 2},
      {"AB", "", 0},            {"", "ABC", 0},           {"ABC", "AB", 0},
      {"A", "AAAA", 2},         {"A", "AAAAA", 3},        {"AA", "AAAAAAA", 2},
      {"AAB", "AAAB", 1},       {"AAB", "AAAAAB", 1},     {"ABAC", "ABABAC", 1},
      {"ABA", "ABABA", 1},      {"ABA", "ABAXABA", 2},    {"ABA", "ABA ABA", 2},
      {"ABAB", "ABABABAB", 1},  {"ABAB", "ABABXABAB", 2}, {"AABAA", "AABAABAABAA", 2},
      {"X", "X", 1},            {"XY", "xyXY", 1},        {"XY", "xy_xy_", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(countWord(c.word, c.text), c.count) << c.word << " in " << c.text;
    EXPECT_EQ(countWordByCutting(c.word, c.text), c.count) << c.word << " in " << c.text;
  }
  // Umlauts count alike in either case.
  EXPECT_EQ(countWord(kt::cp("zurück"), kt::cp("ZURÜCK, dann zurück")), 2);
  EXPECT_EQ(countWord(kt::cp("ÄRGER"), kt::cp("Ärger und ärger")), 2);
  // Many short texts over two letters against the definition.
  uint32_t x = 12345;
  auto next = [&x] { return x = x * 1103515245u + 12345u, (x >> 16) & 0x7fff; };
  for (int n = 0; n < 3000; ++n) {
    std::string word, text;
    for (uint32_t i = 0, len = 1 + next() % 4; i < len; ++i) word += "ab"[next() % 2];
    for (uint32_t i = 0, len = next() % 24; i < len; ++i) text += "aAbB "[next() % 5];
    ASSERT_EQ(countWord(word, text), countWordByCutting(word, text)) << word << " in " << text;
  }

  THelpContainer c;
  ASSERT_TRUE(c.loadText("buch", kBook));
  c.search("ab");
  // Headings never count; most hits first, ties in chapter order.
  ASSERT_EQ(c.searchResults.count, 3);
  EXPECT_EQ(c.searchResults.entries[1].display, "Punkte (3)");
  EXPECT_EQ(c.searchResults.entries[1].chapter, 6);
  EXPECT_EQ(c.searchResults.entries[2].display, "Mischen (2)");
  EXPECT_EQ(c.searchResults.entries[3].display, "Geben (1)");
  c.search("Regeln");
  EXPECT_EQ(c.searchResults.count, 0);
}

TEST(HelpTexts, HelpDialogListsContentsAndSearchResults) {
  resetCore();
  coreServices().shell.fragment = [](std::string_view key) { return "<" + std::string(key) + ">"; };
  TFXLDialogModel m;
  m.textWidth = [](std::string_view s) { return float(s.size()); };
  THelpDialog& d = helpDialog();
  d.model = &m;
  d.dialog = m.addDialog(0, 0, 700, 500, 1, "Hilfe", 1, 0, "", 1.0f);
  d.contentsList = m.addElement(ekList, 10, 40, "", 200, 300, 0.0f, 1.0f);
  d.resultsList = m.addElement(ekList, 10, 360, "", 200, 100, 0.0f, 1.0f);
  d.textElement = m.addElement(ekScrollText, 260, 40, "", 400, 400, 0.0f, 1.0f);
  std::vector<std::string> written;
  std::vector<int> clicked;
  d.writeHelpText = [&](int e, const std::string& title, const std::string& text, const std::string& parent) {
    written.push_back(std::to_string(e) + "|" + title + "|" + text + "|" + parent);
  };
  d.clickElement = [&](int, int e) { clicked.push_back(e); };

  THelpContainer c;
  ASSERT_TRUE(c.loadText("buch", kBook));
  m.selectDialog(d.dialog);
  m.addstring(d.contentsList, "alt", 0);
  c.showContents(d.textElement);
  ASSERT_EQ(m.element(d.dialog, d.contentsList).Stringscount, 6);
  EXPECT_EQ(m.getItem(d.dialog, d.contentsList, 1), "Regeln");
  EXPECT_EQ(m.getItem(d.dialog, d.contentsList, 3), "      Mischen");
  EXPECT_EQ(written, (std::vector<std::string>{std::to_string(d.textElement) + "|Mischen|AB AB mischen\r\n|Karten"}));

  // Results in hit order; the first is selected and pressed.
  c.search("ab");
  const TFXLElement& results = m.element(d.dialog, d.resultsList);
  ASSERT_EQ(results.Stringscount, 3);
  EXPECT_EQ(m.getItem(d.dialog, d.resultsList, 1), "Punkte (3)");
  EXPECT_EQ(m.getItem(d.dialog, d.resultsList, 3), "Geben (1)");
  EXPECT_EQ(results.SelIndex, 1);
  EXPECT_EQ(clicked, std::vector<int>{d.resultsList});

  // No result: the list is emptied and the text says so; nothing is pressed.
  written.clear();
  c.search("Zylinder");
  EXPECT_EQ(results.Stringscount, 0);
  EXPECT_EQ(clicked.size(), 1u);
  EXPECT_EQ(written, (std::vector<std::string>{std::to_string(d.textElement) + "||<f_keinethemen>|"}));
  resetHelpDialog();
  resetCore();
}

TEST(HelpTexts, ContextHintFollowsTheQuestion) {
  resetCore();
  resetHelpHooks();
  ASSERT_TRUE(hintContainer().loadText("spieli", "Hinweise#70#Frage#Spiel eine Karte"));
  int shownButton = -1, inner = 0;
  helpHooks().showHelpButton = [&](bool v) { shownButton = v; };
  helpHooks().showInnerHelp = [&] { ++inner; };
  cg.gs.akspieler = 1;
  cg.gs.q.question = 70;
  showContextHint();
  EXPECT_EQ(shownButton, 1);
  helpHooks().autoHints = [] { return true; };
  showContextHint();
  EXPECT_EQ(inner, 1);
  cg.gs.akspieler = 2;
  showContextHint();
  EXPECT_EQ(shownButton, 0);
  // The player asked something that has no hint: the last one goes.
  int panel = -1;
  helpHooks().showHintPanel = [&](bool v) { panel = v; };
  cg.gs.akspieler = 1;
  showContextHint();
  EXPECT_EQ(inner, 2);
  cg.gs.q.question = 71;
  showContextHint();
  EXPECT_EQ(inner, 2);
  EXPECT_EQ(panel, 0);
  EXPECT_EQ(shownButton, 0);
  resetHelpHooks();
  hintContainer() = THelpContainer();
  resetCore();
}

TEST(Statistics, TableAndPokerCounter) {
  statadd(3, 2, 5);
  EXPECT_FALSE(statadd(11, 0, 1));
  EXPECT_FALSE(statadd(0, -1, 1));
  statclear();
  for (const auto& row : statistics().table)
    for (int32_t v : row) EXPECT_EQ(v, 0);
  // statclick presses the score dialog's button.
  std::vector<std::pair<int, int>> clicks;
  statclick();  // no dialog bound: nothing to press
  scoreDialog().dialog = 32;
  scoreDialog().clickElement = [&](int d, int e) { clicks.emplace_back(d, e); };
  statclick();
  EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{32, 2}}));
  resetScoreDialog();

  playerCount = 6;
  TPokerCounter pc;
  pc.reset();
  EXPECT_EQ(pc.matches, 1);
  EXPECT_EQ(pc.rounds, 1);
  EXPECT_EQ(pc.matchLimit, 20);
  EXPECT_FALSE(pc.matchover());
  for (int m = 2; m <= 19; ++m) pc.nextmatch();
  EXPECT_FALSE(pc.matchover());
  pc.nextmatch();
  EXPECT_TRUE(pc.matchover());
  EXPECT_TRUE(pc.addpoints(1, 2));
  EXPECT_FALSE(pc.addpoints(7, 2));
  EXPECT_EQ(pc.points[1], 2);
  EXPECT_FLOAT_EQ(pc.factor(1, 9), 0.62f);   // Two
  EXPECT_FLOAT_EQ(pc.factor(3, 8), 1.49f);   // Ace
  EXPECT_FLOAT_EQ(pc.factor(2, 7), 1.16f);   // Ten
  EXPECT_FLOAT_EQ(pc.factor(2, 4), 1.23f);   // Jack
  // A counter nobody has reset (headless play) already holds the factors the
  // pro poker seats weight opponents' cards by.
  const TPokerCounter fresh;
  for (int column = 1; column <= 3; ++column)
    for (int rank = 1; rank <= 13; ++rank) EXPECT_EQ(fresh.factor(column, rank), pc.factor(column, rank));
  EXPECT_EQ(pc.resultText().substr(0, 24), "20 Matches, 1 Runden\n\rSp");
  playerCount = 0;
}

}  // namespace
