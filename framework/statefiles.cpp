#include "framework/statefiles.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "framework/fxllog.h"
#include "platform/paths.h"
#include "platform/userfiles.h"

namespace fs = std::filesystem;

namespace {

constexpr char kEscape = '\x01';

void putEscaped(std::string& out, std::string_view s) {
  for (char c : s) {
    switch (c) {
      case '|': out += kEscape; out += 'p'; break;
      case '<': out += kEscape; out += 'l'; break;
      case '>': out += kEscape; out += 'g'; break;
      case kEscape: out += kEscape; out += kEscape; break;
      default: out += c;
    }
  }
}

// Reads the fields of a state file.
class StateReader {
 public:
  explicit StateReader(std::string_view t) : t_(t) {}
  bool atEnd() const { return p_ >= t_.size(); }
  void skipPast(char c) {
    while (p_ < t_.size() && t_[p_] != c) ++p_;
    if (p_ < t_.size()) ++p_;
  }
  // A field up to its terminator; false when the file ended first.
  bool field(char term, std::string& out) {
    out.clear();
    while (p_ < t_.size()) {
      char c = t_[p_++];
      if (c == term) return true;
      if (c == kEscape && p_ < t_.size()) {
        const char e = t_[p_++];
        c = e == 'p' ? '|' : e == 'l' ? '<' : e == 'g' ? '>' : e;
      }
      out += c;
    }
    return false;
  }

 private:
  std::string_view t_;
  size_t p_ = 0;
};

std::optional<int> decimal(const std::string& s) {
  int v = 0;
  const char* first = s.data();
  const char* last = first + s.size();
  if (first != last && *first == '+') ++first;
  const auto [ptr, ec] = std::from_chars(first, last, v);
  if (s.empty() || ec != std::errc() || ptr != last) return std::nullopt;
  return v;
}

std::string bareName(const fs::path& p) {
  // Names may come Windows-style ("\data\settings\di_9.dco").
  const std::string s = p.string();
  const size_t at = s.find_last_of("\\/");
  return at == std::string::npos ? s : s.substr(at + 1);
}

}  // namespace

std::optional<TFXLColor> parseColor(std::string_view text) {
  std::string t(text.substr(0, 8));
  while (t.size() < 8) t += '0';
  float part[4];
  for (int i = 0; i < 4; ++i) {
    const std::optional<int> v = decimal(t.substr(size_t(2 * i), 2));
    if (!v || *v < 0) return std::nullopt;
    part[i] = float(*v) / 99.0f;
  }
  return TFXLColor{part[0], part[1], part[2], part[3]};
}

TFXLStateFiles::TFXLStateFiles(TFXLDialogModel& model, TFXLFrameworkIds& ids) : m_(model), ids_(ids) {}

void TFXLStateFiles::setFolders(fs::path userDir, fs::path dataDir) {
  userDir_ = std::move(userDir);
  dataDir_ = std::move(dataDir);
  foldersSet_ = true;
}

fs::path TFXLStateFiles::userPath(const fs::path& fileName) const {
  return (foldersSet_ ? userDir_ : kt::userDataDir()) / bareName(fileName);
}

fs::path TFXLStateFiles::settingsPath(int dialog) const {
  const fs::path data = foldersSet_ ? dataDir_ : kt::dataDir();
  return data / "settings" / ("di_" + std::to_string(dialog) + ".dco");
}

fs::path TFXLStateFiles::frameworkPath(const char* name) const {
  const fs::path data = foldersSet_ ? dataDir_ : kt::dataDir();
  std::error_code ec;
  if (fs::exists(data / "flexel" / "fxlopt.dco", ec)) return data / "flexel" / name;
  return data.parent_path() / name;  // the program folder
}

// ---------------------------------------------------------------------------
// State files

std::string TFXLStateFiles::stateText(int dialog) const {
  const TFXLDialog& dl = m_.dialog(dialog);
  std::string out = "*|" + std::to_string(dialog) + "|";
  for (int e = 1; e <= dl.elementCount; ++e) {
    const TFXLElement& el = dl.el(e);
    out += ">|" + std::to_string(e) + "|";
    out += el.enabled ? "1|" : "0|";
    out += el.visible ? "1|" : "0|";
    // An edit field's whole text is kept, also one longer than the caption field.
    putEscaped(out, el.kind == ekEdit ? m_.readCaption(dialog, e) : el.caption.str());
    out += "|";
    out += el.checked ? "1|" : "0|";
    out += el.activeFlag ? "1|" : "0|";
    out += std::to_string(el.SelIndex) + "|" + std::to_string(el.TopIndex) + "|";
    const int n = el.Stringscount > 0 ? el.Stringscount : 0;
    out += std::to_string(el.Stringscount) + "|";
    for (int i = 1; i <= n; ++i) {
      putEscaped(out, m_.getItem(dialog, e, i));
      out += "<";
    }
    out += "|";
  }
  return out;
}

namespace {

// Pairs the records of a state file with the dialog's elements. A file of
// the dialog's own layout is read by position. One written while the dialog
// had rows more or fewer (another edition builds its own game's voice row
// into its options dialog) is matched by the longest common run of captions,
// the earliest element winning among equal ones, so that the rows after an
// inserted block keep their own state; between two matched captions the
// remaining records pair by position (an edit field keeps its typed text).
std::vector<int> matchRecords(const std::vector<std::string>& file, const std::vector<std::string>& dialog) {
  const size_t n = file.size(), m = dialog.size();
  std::vector<int> target(n, 0);
  if (n == m) {
    for (size_t i = 0; i < n; ++i) target[i] = int(i) + 1;
    return target;
  }
  // common[i][j]: the longest common run of file[i..] and dialog[j..].
  std::vector<uint16_t> common((n + 1) * (m + 1), 0);
  const auto at = [&](size_t i, size_t j) -> uint16_t& { return common[i * (m + 1) + j]; };
  for (size_t i = n; i-- > 0;)
    for (size_t j = m; j-- > 0;)
      at(i, j) = file[i] == dialog[j] ? uint16_t(at(i + 1, j + 1) + 1) : std::max(at(i + 1, j), at(i, j + 1));
  size_t i = 0, j = 0, gapI = 0, gapJ = 0;
  const auto pairGap = [&](size_t endI, size_t endJ) {
    for (size_t a = gapI, b = gapJ; a < endI && b < endJ; ++a, ++b) target[a] = int(b) + 1;
  };
  while (i < n && j < m) {
    if (file[i] == dialog[j] && at(i, j) == at(i + 1, j + 1) + 1) {
      pairGap(i, j);
      target[i] = int(j) + 1;
      gapI = ++i;
      gapJ = ++j;
    } else if (at(i + 1, j) >= at(i, j + 1)) {
      ++i;
    } else {
      ++j;
    }
  }
  pairGap(n, m);
  return target;
}

}  // namespace

std::string TFXLStateFiles::readStateText(int dialog, std::string_view text, int page) {
  TFXLDialog& dl = m_.dialog(dialog);
  struct Entry {
    std::string f[8];
    int sel, top;
    bool complete;
  };
  std::vector<Entry> read;
  // A state file is written whole: one that does not begin as ours or ends
  // inside a record (cut off) is refused, not taken in part.
  if (text.substr(0, 2) != "*|") return "it does not begin as a dialog state file";
  StateReader r(text);
  r.skipPast('>');
  r.skipPast('|');
  // The number field of a record is ignored: records are matched below.
  for (int e = 1; e <= kMaxElements && !r.atEnd(); ++e) {
    Entry en{{}, 0, 0, true};
    for (std::string& s : en.f) en.complete = r.field('|', s) && en.complete;
    std::string n;
    bool whole = en.complete && r.field('|', n);
    const std::optional<int> listed = decimal(n);
    if (whole && (!listed || *listed < -1 || *listed > 32767))
      return "element " + std::to_string(e) + " has a bad number";
    const int entries = listed.value_or(0);
    std::string entry;
    for (int i = 0; i < entries && whole; ++i) whole = r.field('<', entry);
    whole = whole && r.field('|', entry);
    if (!whole) return "the file ends inside element " + std::to_string(e);
    {
      const std::optional<int> sel = decimal(en.f[6]);
      const std::optional<int> top = decimal(en.f[7]);
      const bool inRange = sel && top && *sel >= -32768 && *sel <= 32767 && *top >= -32768 && *top <= 32767;
      bool flagsOk = true;
      for (int flag : {1, 2, 4, 5}) flagsOk = flagsOk && (en.f[flag] == "0" || en.f[flag] == "1");
      // A damaged number means the file is not ours as a whole: none of it is used.
      if (!inRange || !flagsOk) return "element " + std::to_string(e) + " has a bad number";
      en.sel = *sel;
      en.top = *top;
    }
    read.push_back(std::move(en));
    r.skipPast('>');
    r.skipPast('|');
  }
  std::vector<std::string> fileCaptions, dialogCaptions;
  for (const Entry& en : read) fileCaptions.push_back(en.f[3]);
  for (int e = 1; e <= dl.elementCount; ++e)
    dialogCaptions.push_back(dl.el(e).kind == ekEdit ? m_.readCaption(dialog, e) : dl.el(e).caption.str());
  // A file of this dialog's own rows that stops early was cut off at the end
  // of a record; another edition's file differs in its rows, not only in its end.
  if (fileCaptions.size() < dialogCaptions.size() &&
      std::equal(fileCaptions.begin(), fileCaptions.end(), dialogCaptions.begin()))
    return "the file ends after element " + std::to_string(fileCaptions.size()) + " of " +
           std::to_string(dialogCaptions.size());
  const std::vector<int> target = matchRecords(fileCaptions, dialogCaptions);
  for (size_t k = 0; k < read.size(); ++k) {
    const Entry& en = read[k];
    if (!en.complete || target[k] < 1) continue;
    TFXLElement& el = dl.el(target[k]);
    if (page != 0 && el.value != page) continue;
    el.enabled = en.f[1] == "1";
    el.visible = en.f[2] == "1";
    if (el.kind == ekEdit) m_.setCaption(dialog, target[k], en.f[3]);
    el.checked = en.f[4] == "1";
    el.SelIndex = int16_t(en.sel);
    if (el.kind != ekLabel) el.TopIndex = int16_t(en.top);
  }
  return {};
}

void TFXLStateFiles::saveDialogState(int dialog, const fs::path& fileName) {
  const fs::path user = foldersSet_ ? userDir_ : kt::userDataDir();
  std::error_code ec;
  // The program's data folder holds the shipped defaults and is never written:
  // without a user folder the state simply is not kept.
  if (!fs::is_directory(user, ec)) return;
  const fs::path target = userPath(fileName);
  // Something else in the file's place (a folder) goes aside like a damaged file.
  if ((fs::exists(target, ec) || fs::is_symlink(target, ec)) && !fs::is_regular_file(target, ec))
    kt::setAsideUserFile(target, "not a regular file");
  // Written beside the old file and renamed over it, so a crash never leaves
  // half a file. One that cannot be written (a folder in its place, a full
  // disk) is logged and the others, and the highscores after them, still go.
  if (!kt::writeUserFile(target, stateText(dialog)))
    kt::logUserFileLine(target.filename().string() + ": cannot be written, the dialog's state is not kept");
}

void TFXLStateFiles::loadDialogState(int dialog, const fs::path& fileName, int page) {
  // Missing: the shipped default is copied in first; a damaged one is set aside.
  kt::loadUserFile(userPath(fileName), fileName,
                   [&](std::string_view text) { return readStateText(dialog, text, page); });
}

void TFXLStateFiles::saveDialogStates() {
  const fs::path user = foldersSet_ ? userDir_ : kt::userDataDir();
  std::error_code ec;
  const fs::path indexes = user / "indexes.txt";
  if ((fs::exists(indexes, ec) || fs::is_symlink(indexes, ec)) && !fs::is_regular_file(indexes, ec))
    kt::setAsideUserFile(indexes, "not a regular file");
  fs::remove(indexes, ec);
  std::ofstream(indexes, std::ios::binary | std::ios::trunc);
  for (int d = ids_.graphicsDialog + 1; d <= m_.count(); ++d) {
    if (m_.dialog(d).title == "Letzter Stich" && playingTolb && playingTolb()) continue;
    saveDialogState(d, settingsPath(d));
  }
}

void TFXLStateFiles::loadDialogStates() {
  for (int d = ids_.graphicsDialog + 1; d <= m_.count(); ++d) {
    const TFXLDialog& dl = m_.dialog(d);
    const std::string title = dl.title.str();
    const bool mainOne = mainDialog > 0 ? d == mainDialog : !programTitle.empty() && title == programTitle;
    if (title == "Internetspiel" || mainOne) continue;
    if (!title.empty() && title.front() == '#') continue;
    loadDialogState(d, settingsPath(d), 0);
  }
}

void TFXLStateFiles::saveFrameworkDialogs() {
  if (ids_.optionsDialog >= 1) saveDialogState(ids_.optionsDialog, frameworkPath("fxlopt.dco"));
  if (ids_.graphicsDialog >= 1) saveDialogState(ids_.graphicsDialog, frameworkPath("fxlgraph.dco"));
}

void TFXLStateFiles::loadFrameworkDialogs() {
  if (ids_.optionsDialog >= 1) loadDialogState(ids_.optionsDialog, frameworkPath("fxlopt.dco"), 0);
  if (ids_.graphicsDialog >= 1) loadDialogState(ids_.graphicsDialog, frameworkPath("fxlgraph.dco"), 0);
}

// ---------------------------------------------------------------------------
// Raw dialog image

void TFXLStateFiles::saveDialogImage(int dialog, const fs::path& fileName) const {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("dialog image cannot be written: " + fileName.string());
  out.write(reinterpret_cast<const char*>(&m_.dialog(dialog)), sizeof(TFXLDialog));
  if (!out) throw std::runtime_error("dialog image not written whole: " + fileName.string());
}

void TFXLStateFiles::loadDialogImage(int dialog, const fs::path& fileName) {
  TFXLDialog& target = m_.dialog(dialog);
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw std::runtime_error("dialog image missing: " + fileName.string());
  auto image = std::make_unique<TFXLDialog>();
  in.read(reinterpret_cast<char*>(image.get()), sizeof(TFXLDialog));
  if (in.gcount() != std::streamsize(sizeof(TFXLDialog)))
    throw std::runtime_error("dialog image shorter than 66424 bytes: " + fileName.string());
  // Counts and ids index fixed arrays; a foreign or damaged image must not reach them.
  if (const std::string why = dialogImageProblem(*image, m_.count()); !why.empty())
    throw std::runtime_error("dialog image with a " + why + ": " + fileName.string());
  target = *image;
}

// ---------------------------------------------------------------------------
// The option record

TFXLColor TFXLStateFiles::colorOf(int e, std::string_view fallback) {
  const std::string text = m_.getCaption(ids_.optionsDialog, e, false);
  if (std::optional<TFXLColor> c = parseColor(text)) return *c;
  fxlLog("options: colour \"" + text + "\" is not a colour, default used");
  return *parseColor(fallback);
}

int TFXLStateFiles::intOf(int e, int fallback) {
  const std::string text = m_.getCaption(ids_.optionsDialog, e, true);
  if (std::optional<int> v = decimal(text)) return *v;
  fxlLog("options: \"" + text + "\" is not a number, default used");
  return fallback;
}

void TFXLStateFiles::applyOptions(bool fromDialogs) {
  using namespace fxlopt;
  TFXLOptions& o = appopt;
  const int od = ids_.optionsDialog, gd = ids_.graphicsDialog;
  if (od < 1 || gd < 1) return;
  // 1. options dialog
  o.rotationSpeeds[0] = intOf(rotation1, 550);
  o.rotationSpeeds[1] = intOf(rotation2, 200);
  o.rotationSpeeds[2] = intOf(rotation3, 50);
  o.fontName = m_.readCaption(od, fontName);
  o.textColor = colorOf(textColor, "99999999");
  o.highlightTextColor = colorOf(highlightTextColor, "99999999");
  o.disabledTextColor = colorOf(disabledTextColor, "99999999");
  o.inactiveDialogColor = colorOf(borderColor1, "00354570");
  o.dialogColor = colorOf(borderColor2, "00003380");
  o.borderColor3 = colorOf(fxlopt::borderColor3, "00354570");
  o.borderColor4 = colorOf(fxlopt::borderColor4, "00003380");
  o.elementBackColor = colorOf(fxlopt::elementBackColor, "00003380");
  o.windowStyle = m_.getTopIndex(od, fxlopt::windowStyle);
  o.highlightStyle = m_.getTopIndex(od, fxlopt::highlightStyle);
  o.symbolWidthFactor = 1.1f;
  // 2. effects
  o.effectShadows = m_.isChecked(gd, gShadows);
  o.effectReflection = m_.isChecked(gd, gReflection);
  if (effectsUnavailable) m_.setChecked(gd, gSoftShadows, false);
  o.effectSoftShadows = m_.isChecked(gd, gSoftShadows);
  m_.setEnabled(gd, gSoftShadows, o.effectShadows && !effectsUnavailable);
  // 3. display, detail and sound
  o.fullscreenOn = m_.isChecked(gd, gFullscreen);
  o.windowSizeIndex = m_.getTopIndex(gd, gWindowSizeList);
  const int mode = m_.getTopIndex(gd, ids_.i_g_lbfull >= 1 ? ids_.i_g_lbfull : gFullscreenList);
  o.resolutionIndex = mode > 0 ? mode - 1 : 0;
  o.textureQuality = 2;
  const int detail = m_.getTopIndex(gd, gDetail);
  const bool capped = detail > 5;
  o.detailLevel = capped ? 5 : detail;
  auto step = [](int entry) { return std::clamp(7 - entry, 1, 6); };
  o.speechVolumeStep = step(m_.getTopIndex(gd, gSpeechVolume));
  o.effectsVolumeStep = step(m_.getTopIndex(gd, gEffectsVolume));
  o.musicVolumeStep = step(m_.getTopIndex(gd, gMusicVolume));
  o.musicTitle = m_.getTopIndex(gd, gMusicTitle);
  // 4. keys of what needs a display change or a sound change
  o.displayKey = o.textureQuality + 2 * o.windowSizeIndex + 10 * o.resolutionIndex;
  if (o.fullscreenOn) o.displayKey *= 2;
  o.soundKey = o.speechVolumeStep * 10 + o.musicVolumeStep + o.effectsVolumeStep * 100;
  // 5. the apply button
  bool differs = o.displayKey != o.appliedDisplayKey || o.musicTitle != o.appliedMusicTitle ||
                 o.soundKey != o.appliedSoundKey;
  if (!o.fullscreenOn) {
    const std::string size = m_.getItem(gd, gWindowSizeList, o.windowSizeIndex);
    const std::optional<int> w = decimal(size.substr(0, size.find(' ')));
    if (w && *w != o.windowWidth) differs = true;
  }
  m_.setEnabled(gd, gApply, differs);
  // 6. applied values
  if (fromDialogs) {
    o.appliedDisplayKey = o.displayKey;
    o.appliedMusicTitle = o.musicTitle;
    o.appliedSoundKey = o.soundKey;
    o.appliedSpeechStep = o.speechVolumeStep;
    o.appliedEffectsStep = o.effectsVolumeStep;
    o.appliedMusicStep = o.musicVolumeStep;
  }
  // 7. effects detail
  o.effectsDetail = capped ? 3 : 2;
  o.effectsDetailLow = o.effectsDetail <= 1;
  o.effectsDetailMid = o.effectsDetail <= 2;
  // 8. the GL state again while running
  if (isRunning && isRunning() && probeGL) probeGL();
  // 9.
  o.textureQuality = 2;
}

void TFXLStateFiles::restoreWindowOptions() {
  using namespace fxlopt;
  loadFrameworkDialogs();
  const int od = ids_.optionsDialog;
  auto number = [&](int e, int fallback) {
    return decimal(m_.getCaption(od, e, true)).value_or(fallback);
  };
  appopt.windowWidth = number(windowWidth, 640);
  appopt.windowHeight = number(windowHeight, 480);
  appopt.windowLeft = std::max(0, number(windowLeft, 0));
  appopt.windowTop = std::max(0, number(windowTop, 0));
  if (placeWindow) placeWindow(appopt.windowWidth, appopt.windowHeight, appopt.windowLeft, appopt.windowTop);
  applyOptions(true);
}

void TFXLStateFiles::showGraphicsPage() {
  using namespace fxlopt;
  const int gd = ids_.graphicsDialog;
  m_.selectPage(gd, gTabFrame, 1);
  if (m_.dialog(gd).elementCount >= 1) m_.setCaption(gd, 1, "Grafik");
  m_.openDialog(gd);
  for (int e : {gWindowed, gFullscreen}) m_.setVisible(gd, e, true);
  for (int e : {ids_.i_g_lbfull, int(gWindowSizeList)}) {
    m_.setVisible(gd, e, true);
    m_.showMembers(gd, e, true);
  }
}

void TFXLStateFiles::showSoundPage() {
  using namespace fxlopt;
  const int gd = ids_.graphicsDialog;
  m_.selectPage(gd, gTabFrame, 2);
  if (m_.dialog(gd).elementCount >= 1) m_.setCaption(gd, 1, "Sound");
  m_.openDialog(gd);
  for (int e : {gWindowed, gFullscreen}) m_.setVisible(gd, e, false);
  for (int e : {ids_.i_g_lbfull, int(gWindowSizeList)}) {
    m_.setVisible(gd, e, false);
    m_.showMembers(gd, e, false);
  }
}

bool TFXLStateFiles::softShadowsOn() const {
  return appopt.effectShadows && appopt.effectSoftShadows && !effectsUnavailable;
}
