#include "core/helptexts.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <fstream>
#include <memory>
#include <vector>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "framework/dialogmodel.h"
#include "framework/errorlog.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace {

THelpHooks standInHooks() {
  THelpHooks h;
  h.filterText = [](const std::string& text) { return text; };
  h.autoHints = [] { return false; };
  h.showInnerHelp = [] {};
  h.showHintPanel = [](bool) {};
  h.clearHintText = [] {};
  h.showHelpButton = [](bool) {};
  h.placeIngameButton = [](int, int, int) {};
  h.pokerGermanTerms = [] { return true; };
  h.internalName = [](int kind) { return "spiel" + std::to_string(kind); };
  h.beforeGameBar = [] {};
  h.afterGameBar = [] {};
  return h;
}

void logHelpError(const std::string& type, const std::string& message) {
  std::string userText;
  LogError(type, message, {}, kt::StackCapture{}, userText);
}

const THelpChapter& emptyChapter() {
  static const THelpChapter empty{0, "0", "0", 0, {}};
  return empty;
}

bool blankOnly(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; });
}

// "!!12": level 2, id 12. Blanks may stand between the marks and the number.
bool parseHead(const std::string& head, int32_t& level, int32_t& id) {
  size_t i = 0;
  while (i < head.size() && head[i] == '!') ++i;
  level = int32_t(i);
  while (i < head.size() && head[i] == ' ') ++i;
  const size_t digits = i;
  if (i < head.size() && head[i] == '-') ++i;
  while (i < head.size() && std::isdigit(static_cast<unsigned char>(head[i]))) ++i;
  if (i != head.size() || i == digits || (i == digits + 1 && head[digits] == '-')) return false;
  if (i - digits > 10) return false;
  const long long v = std::stoll(head.substr(digits));
  if (v < INT32_MIN || v > INT32_MAX) return false;
  id = int32_t(v);
  return true;
}

}  // namespace

THelpHooks& helpHooks() {
  static THelpHooks hooks = standInHooks();
  return hooks;
}
void resetHelpHooks() { helpHooks() = standInHooks(); }

THelpContainer::THelpContainer() { chapters[0] = emptyChapter(); }

bool THelpContainer::loadFile(const std::string& name) {
  const std::filesystem::path path = kt::dataPath("\\data\\help\\" + name + ".txt");
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    logHelpError("EInOutError", "Hilfedatei nicht gefunden: " + path.string());
    return false;
  }
  std::string text, line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text += line + "\r\n";
  }
  return loadText(name, text);
}

bool THelpContainer::loadText(const std::string& name, const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t hash = text.find('#', start);
    fields.push_back(helpHooks().filterText(text.substr(start, hash == std::string::npos ? std::string::npos : hash - start)));
    if (hash == std::string::npos) break;
    // The title, three fields a chapter and a blank tail: more can only be a
    // file of too many chapters, refused without splitting the rest.
    if (fields.size() > 3 * kHelpChapters + 2) {
      logHelpError("ERangeError", "Hilfedatei " + name + ": mehr als 100 Kapitel");
      return false;
    }
    start = hash + 1;
  }
  // A file that ends with "#" and a line break has a last field of blanks
  // only: nothing follows, so it is no chapter.
  if (fields.size() > 1 && blankOnly(fields.back())) fields.pop_back();

  auto loaded = std::make_unique<THelpContainer>();
  loaded->fileName = name;
  loaded->title = fields.front();
  std::string parent;
  for (size_t f = 1; f < fields.size(); f += 3) {
    THelpChapter c;
    if (!parseHead(fields[f], c.level, c.id)) {
      logHelpError("EConvertError", "Hilfedatei " + name + ": Kapitelkopf '" + fields[f] + "' ist keine Zahl");
      return false;
    }
    if (loaded->chapterCount >= kHelpChapters) {
      logHelpError("ERangeError", "Hilfedatei " + name + ": mehr als 100 Kapitel");
      return false;
    }
    // An empty last chapter may lack its title or its text.
    if (f + 1 < fields.size()) c.title = fields[f + 1];
    if (f + 2 < fields.size()) c.text = fields[f + 2];
    if (c.level > 0) parent = c.title;
    c.parent = parent;
    const int k = ++loaded->chapterCount;
    loaded->chapters[k] = c;
    loaded->contents.count = k;
    loaded->contents.entries[k] = THelpIndex{c.title, {}, 0, c.id, 0};
  }
  *this = std::move(*loaded);
  return true;
}

bool THelpContainer::reload() { return fileName.empty() || loadFile(fileName); }

const THelpChapter& THelpContainer::getChapter(int32_t id) const {
  for (int k = 1; k <= chapterCount; ++k)
    if (chapters[k].id == id) return chapters[k];
  return emptyChapter();
}

std::vector<std::string> THelpContainer::contentsLines() const {
  std::vector<std::string> lines;
  for (int k = 1; k <= chapterCount; ++k) {
    const THelpChapter& c = chapters[k];
    if (c.level == 2) lines.push_back(c.title);
    else if (c.level == 1) lines.push_back("   " + c.title);
    else if (c.level == 0) lines.push_back("      " + c.title);
  }
  return lines;
}

int THelpContainer::firstPlainChapter() const {
  for (int k = 1; k <= chapterCount; ++k)
    if (chapters[k].level == 0) return k;
  return 0;
}

void THelpContainer::search(const std::string& word) {
  searchResults.count = 0;
  for (int k = 1; k <= chapterCount && searchResults.count < 100; ++k) {
    const THelpChapter& c = chapters[k];
    if (c.level != 0) continue;
    const int32_t hits = countWord(word, c.title) + countWord(word, c.text);
    if (hits <= 0) continue;
    THelpIndex& r = searchResults.entries[++searchResults.count];
    r = THelpIndex{c.title + " (" + std::to_string(hits) + ")", word, 0, k, hits};
  }
  // Neighbour swaps, only when the later entry has more hits: ties keep chapter order.
  for (int pass = 1; pass < searchResults.count; ++pass)
    for (int i = 1; i < searchResults.count; ++i)
      if (searchResults.entries[i + 1].hits > searchResults.entries[i].hits)
        std::swap(searchResults.entries[i], searchResults.entries[i + 1]);

  THelpDialog& d = helpDialog();
  if (!d.model) return;
  TFXLDialogModel& m = *d.model;
  m.clearList(d.dialog, d.resultsList, true);
  m.selectDialog(d.dialog);
  for (int i = 1; i <= searchResults.count; ++i) m.addstring(d.resultsList, searchResults.entries[i].display, 0);
  if (searchResults.count > 0) {
    // Pressing the list shows the selected (first) result.
    m.setSelIndex(d.dialog, d.resultsList, 1);
    if (d.clickElement) d.clickElement(d.dialog, d.resultsList);
  } else if (d.writeHelpText) {
    d.writeHelpText(d.textElement, "", coreServices().shell.fragment("f_keinethemen"), "");
  }
}

void THelpContainer::showContents(int textElement) {
  THelpDialog& d = helpDialog();
  if (!d.model) return;
  TFXLDialogModel& m = *d.model;
  m.clearList(d.dialog, d.contentsList, true);
  m.clearList(d.dialog, textElement, true);
  m.selectDialog(d.dialog);
  for (const std::string& line : contentsLines()) m.addstring(d.contentsList, line, 0);
  if (const int k = firstPlainChapter(); k > 0 && d.writeHelpText)
    d.writeHelpText(textElement, chapters[k].title, chapters[k].text, chapters[k].parent);
}

int32_t countWord(const std::string& word, const std::string& text) {
  if (word.empty()) return 0;
  const std::string w = kt::upperCp1252(word);
  const std::string t = kt::upperCp1252(text);
  // One pass over the text (Knuth-Morris-Pratt), so a help file of megabytes
  // is searched in its length, not in its length squared. After an
  // occurrence the scan goes on one character past its end, matching afresh.
  const size_t m = w.size();
  std::vector<size_t> border(m, 0);
  for (size_t i = 1, k = 0; i < m; ++i) {
    while (k > 0 && w[i] != w[k]) k = border[k - 1];
    if (w[i] == w[k]) ++k;
    border[i] = k;
  }
  int32_t count = 0;
  for (size_t i = 0, k = 0; i < t.size(); ++i) {
    while (k > 0 && t[i] != w[k]) k = border[k - 1];
    if (t[i] == w[k]) ++k;
    if (k == m) {
      ++count;
      ++i;  // the character right after the occurrence never starts the next
      k = 0;
    }
  }
  return count;
}

THelpDialog& helpDialog() {
  static THelpDialog d;
  return d;
}
void resetHelpDialog() { helpDialog() = THelpDialog(); }

THelpContainer& helpContainer() {
  static auto* c = new THelpContainer();
  return *c;
}
THelpContainer& hintContainer() {
  static auto* c = new THelpContainer();
  return *c;
}

void prepareGameBar(bool withHints) {
  THelpHooks& h = helpHooks();
  h.beforeGameBar();
  const int kind = cg.gameKind();
  if (withHints) hintContainer().loadFile(h.internalName(kind) + "i");
  int widths[4] = {75, 75, 75, 75}, xs[4] = {0, 80, 160, 240};
  if (kind == gkPoker && h.pokerGermanTerms()) {
    const int w[4] = {80, 140, 130, 100}, x[4] = {20, 110, 260, 438};
    std::copy(w, w + 4, widths), std::copy(x, x + 4, xs);
  } else if (kind == gkPoker) {
    const int w[4] = {80, 110, 110, 80}, x[4] = {20, 110, 230, 390};
    std::copy(w, w + 4, widths), std::copy(x, x + 4, xs);
  } else if (kind == gkSchafkopf) {
    const int w[4] = {105, 105, 105, 105}, x[4] = {-80, 30, 140, 250};
    std::copy(w, w + 4, widths), std::copy(x, x + 4, xs);
  }
  for (int b = 1; b <= 4; ++b) h.placeIngameButton(b, widths[b - 1], xs[b - 1]);
  showContextHint();
  h.afterGameBar();
}

int contextHintChapter() {
  const int question = cg.gs.q.question;
  const TGameModule* m = gameModule(cg.gameKind());
  return m && m->questions.hintChapter ? m->questions.hintChapter(question) : question;
}

void putAwayContextHint() {
  THelpHooks& h = helpHooks();
  h.clearHintText();
  h.showHintPanel(false);
  h.showHelpButton(false);
}

void showContextHint() {
  THelpHooks& h = helpHooks();
  // A question without a hint of its own puts the last one away: it spoke
  // of a question answered before. So does the automatic play: it answers
  // the player's questions the moment they come, and a hint shown for each
  // flashed up and faded at every move.
  if (cg.gs.akspieler == 1 && !cg.gs.tutorialRunning && !fastForward &&
      hintContainer().getChapter(contextHintChapter()).id != 0) {
    if (h.autoHints()) {
      h.showInnerHelp();
    } else {
      h.showHintPanel(false);
      h.showHelpButton(true);
    }
    return;
  }
  putAwayContextHint();
}
