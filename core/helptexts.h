#pragma once
// Help texts: plain text files of chapters. One container holds the help
// book, another the hints of the game in play (one chapter per question code).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct THelpChapter {
  int32_t id = 0;
  std::string title;
  std::string text;
  int32_t level = 0;   // 2 top heading, 1 sub-heading, 0 plain chapter
  std::string parent;
};

struct THelpIndex {
  std::string display;
  std::string word;
  int32_t spare = 0;
  int32_t chapter = 0;  // contents: the chapter's id; search results: its position 1..100
  int32_t hits = 0;
};

struct THelpIndexList {
  THelpIndex entries[101];
  int32_t count = 0;
};

constexpr int kHelpChapters = 100;

class THelpContainer {
 public:
  THelpContainer();
  std::string title;
  std::string fileName;
  THelpChapter chapters[kHelpChapters + 1];
  int32_t chapterCount = 0;
  THelpIndexList contents;
  THelpIndexList searchResults;

  // Reads "\data\help\" + name + ".txt". False (container unchanged, reason in
  // the error log) when the file is missing or malformed.
  bool loadFile(const std::string& name);
  // Parses the joined text of a help file.
  bool loadText(const std::string& name, const std::string& text);
  bool reload();
  const THelpChapter& getChapter(int32_t id) const;
  // The contents list lines (indented by level) and the first plain chapter (0 when none).
  std::vector<std::string> contentsLines() const;
  int firstPlainChapter() const;
  // Fills searchResults, most hits first; plain chapters only. With the help
  // dialog bound, its search-result list shows them and the first is pressed.
  void search(const std::string& word);
  // Fills the help dialog's contents list (indented by level) and writes the
  // first plain chapter into textElement.
  void showContents(int textElement);
};

// Occurrences of word in text, ignoring case; occurrences count separately
// only when at least one character lies between them.
int32_t countWord(const std::string& word, const std::string& text);

// Hooks of the help and hint dialogs; the stand-ins do nothing.
struct THelpHooks {
  std::function<std::string(const std::string& text)> filterText;  // Tglapp.filtertext
  std::function<bool()> autoHints;                                 // the automatic-hints setting
  std::function<void()> showInnerHelp;                              // opens the hint window
  std::function<void(bool visible)> showHintPanel;
  std::function<void()> clearHintText;
  std::function<void(bool visible)> showHelpButton;                // "?" of the game bar
  std::function<void(int button, int width, int x)> placeIngameButton;  // buttons 1..4
  std::function<bool()> pokerGermanTerms;
  std::function<std::string(int kind)> internalName;               // hint file = name + "i"
  std::function<void()> beforeGameBar;  // fast forward off, the info panel element hidden
  std::function<void()> afterGameBar;   // qjladen, tutorial options, Tolb bid step
};
THelpHooks& helpHooks();
void resetHelpHooks();

// The help dialog "Hilfe" in the dialog model, bound by the application when
// it builds the dialog; unbound, the containers only fill their own lists.
class TFXLDialogModel;
struct THelpDialog {
  TFXLDialogModel* model = nullptr;
  int dialog = 0, contentsList = 0, resultsList = 0, textElement = 0;
  // Tglapp.writehelptext: a chapter into a text element of the dialog.
  std::function<void(int element, const std::string& title, const std::string& text, const std::string& parent)>
      writeHelpText;
  // Pressing an element as a mouse click does.
  std::function<void(int dialog, int element)> clickElement;
};
THelpDialog& helpDialog();
void resetHelpDialog();

THelpContainer& helpContainer();
THelpContainer& hintContainer();

void prepareGameBar(bool withHints);
void showContextHint();
// The hint chapter that describes the current question as things stand.
int contextHintChapter();
// The hint of a question that has been answered goes with it: its text is
// emptied, the hint panel and the help button are hidden.
void putAwayContextHint();
