#include "core/speech.h"

#include <cmath>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/sound.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/rng.h"
#include "platform/text.h"

TOpponentNames opponentNames;

namespace {

constexpr int kGameTolb = 1;
constexpr int kGameBlackjack = 9;
constexpr int kGameWar = 15;

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// "x.wav" -> "x_.wav": the questioning form of a word's sample.
std::string questioningForm(const std::string& path) {
  if (path.size() < 4) return path;
  return path.substr(0, path.size() - 4) + "_" + path.substr(path.size() - 4);
}

void queue(const std::string& path, std::string& bubbleText, int seat, int code) {
  if (soundContainer) soundContainer->queuespeech(path, bubbleText, seat, code);
}

std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : text) {
    if (c == sep) {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  return parts;
}

// The sound folders are program data that do not change while the program
// runs, and every spoken phrase asks for several samples: each folder is
// listed once, and the questions are answered from the lists. The answer for
// each name as the game spells it is kept too, so a name asked again costs a
// hash lookup rather than a path built anew.
class TSoundFileIndex {
 public:
  // The sample found for a text in a voice, once it was looked for: a
  // phrase names the same few samples all through a game, and each search
  // builds up to three names and paths.
  bool knownSample(const std::string& key, std::string& path) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = samples_.find(key);
    if (it == samples_.end()) return false;
    path = it->second;
    return true;
  }
  void keepSample(std::string key, const std::string& path) {
    const std::lock_guard<std::mutex> lock(mutex_);
    samples_.try_emplace(std::move(key), path);
  }

  bool containsName(const std::string& windowsPath) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (auto it = answers_.find(windowsPath); it != answers_.end()) return it->second;
    }
    const std::filesystem::path path = soundRealPath(windowsPath);
    // Only plain names are answered from a folder's list.
    const std::string name = path.filename().string();
    bool found;
    if (name.empty() || name == "." || name == "..") {
      std::error_code ec;
      found = std::filesystem::is_regular_file(path, ec);
    } else {
      found = contains(path);
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    answers_.emplace(windowsPath, found);
    return found;
  }

 private:
  bool contains(const std::filesystem::path& file) {
    // The music thread asks too.
    const std::lock_guard<std::mutex> lock(mutex_);
    std::string folder = file.parent_path().string();
    auto it = folders_.find(folder);
    if (it == folders_.end()) it = folders_.emplace(std::move(folder), list(file.parent_path())).first;
    return it->second.count(file.filename().string()) > 0;
  }

 private:
  static std::unordered_set<std::string> list(const std::filesystem::path& folder) {
    std::unordered_set<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator i(folder, ec), end; !ec && i != end; i.increment(ec)) {
      std::error_code kindError;
      if (i->is_regular_file(kindError)) names.insert(i->path().filename().string());
    }
    return names;
  }

 public:
  void clear() {
    const std::lock_guard<std::mutex> lock(mutex_);
    folders_.clear();
    answers_.clear();
    samples_.clear();
  }

 private:
  std::mutex mutex_;
  std::unordered_map<std::string, std::unordered_set<std::string>> folders_;
  std::unordered_map<std::string, bool> answers_;
  std::unordered_map<std::string, std::string> samples_;
};

TSoundFileIndex& soundFileIndex() {
  static TSoundFileIndex index;
  return index;
}

// The comment families speak a sample by its name ("IchGewinn"); where a
// phrase is only the placeholder, the bubble shows the words of that sample.
std::string wordsOf(const std::string& text) {
  if (text == "IchGewinn") return "Ich gewinne!";
  return text;
}

// The search depends on the text, the seat's voice and whether Blackjack
// spells the names; the entries live as long as the folder lists they were
// found in.
std::string sampleOf(const std::string& text, int seat) {
  const int voice = seatVoice(seat);
  std::string key = text;
  key += '\0';
  key += std::to_string(voice);
  key += soundHost.gameKind == kGameBlackjack ? 'b' : '-';
  TSoundFileIndex& index = soundFileIndex();
  std::string name, path;
  if (index.knownSample(key, path)) return path;
  findspeechfile(name, text, seat, path);
  index.keepSample(std::move(key), path);
  return path;
}

// The element of seat 0's bubble: a pause that shows nothing.
constexpr int16_t kSilentPauseElement = -1;

// How long a bubble stays: the pace delay, shorter while poker runs fast.
int32_t bubbleDuration() {
  if (soundHost.pokerFastForward && soundHost.pokerFastFactor > 0)
    return static_cast<int32_t>(std::nearbyint(soundHost.paceDelay * (1.0 / soundHost.pokerFastFactor)));
  return soundHost.paceDelay;
}

}  // namespace

void soundFilesChanged() { soundFileIndex().clear(); }

bool soundFileExists(const std::string& windowsPath) { return soundFileIndex().containsName(windowsPath); }

std::string soundRealPath(const std::string& windowsPath) {
  return kt::dataPath(kt::cp1252ToUtf8(windowsPath)).string();
}

void speechname(const std::string& text, int mode, int loose, std::string& name) {
  name.clear();
  const bool blackjack = soundHost.gameKind == kGameBlackjack;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (loose && blackjack && c == '\'') continue;
    if (loose && !blackjack) {
      if (c == '!') continue;
      if (c == '?' && i == n - 1 && i > 0 && (text[i - 1] == ' ' || text[i - 1] == '%')) continue;
      if ((c == ' ' || c == ',') && i < 3 && text[0] == '%') continue;
    }
    if (mode && (c == '!' || c == '"' || c == ',')) continue;
    switch (c) {
      case ' ': case '\'': case '-': case '.': case '?': name += '_'; break;
      case '%': case ',': break;
      case 0xC4: case 0xE4: name += "ae"; break;  // Ä ä
      case 0xD6: case 0xF6: name += "oe"; break;  // Ö ö
      case 0xDC: case 0xFC: name += "ue"; break;  // Ü ü
      case 0xE9: name += 'e'; break;              // é
      default: name += static_cast<char>(c);
    }
  }
}

std::string speechname(const std::string& text, int mode, int loose) {
  std::string name;
  speechname(text, mode, loose, name);
  return name;
}

std::string voiceSampleFile(const std::string& name, int voice) {
  const std::string v = std::to_string(voice);
  const std::string path = "\\data\\sound\\" + v + "\\" + name + ".wav";
  if (soundFileExists(path)) return path;
  return "\\data\\sound\\s" + v + "\\" + name + ".wav";
}

void speechfile(const std::string& name, int seat, std::string& path) { path = voiceSampleFile(name, seatVoice(seat)); }

void findspeechfile(std::string& name, const std::string& text, int seat, std::string& path) {
  static constexpr int forms[3][2] = {{0, 0}, {1, 0}, {0, 1}};
  for (const auto& f : forms) {
    speechname(text, f[0], f[1], name);
    speechfile(name, seat, path);
    if (soundFileExists(path)) return;
  }
}

void speak(std::string text, int seat, int kind, bool keep) {
  const bool addBid = kind == skHoldBid;
  if (addBid) kind = 15;
  std::string bubbleText;
  bool deferred = false;

  if (kind >= 1) {
    if (speechqueue(0) != 0) {
      deferred = true;
      bubbleText = text;
    }
    std::string path = sampleOf(text, seat);
    switch (kind) {
      case skSample:
        queue(path, bubbleText, seat, 0);
        break;
      case skWords:
        for (const std::string& word : split(text, ' '))
          if (!word.empty()) queue(sampleOf(word, seat), bubbleText, seat, 0);
        break;
      case skParts: {
        std::vector<std::string> parts = split(text, '-');
        for (size_t i = 0; i < parts.size(); ++i) {
          std::string part = parts[i];
          if (part == "Solo" || part == "Wenz" || part == "Geier") part = "_" + part;
          if (i == 0 && parts.size() > 1) part += "_";
          queue(sampleOf(part, seat), bubbleText, seat, 0);
        }
        break;
      }
      case skSolo:
        if (soundFileExists(path)) {
          queue(path, bubbleText, seat, 0);
        } else if (endsWith(text, "solo")) {
          queue(sampleOf(text.substr(0, text.size() - 4) + "_", seat), bubbleText, seat, 0);
          queue(sampleOf("_solo", seat), bubbleText, seat, 0);
        }
        break;
      default:
        if (kind < 10) break;
        {
          std::string variant;
          if (scReader) scReader->pickvariant(kind, seatVoice(seat), variant);
          if (soundHost.gameKind == kGameWar && !variant.empty() && variant[0] == 'X' && variant.size() <= 4) {
            // A silent turn in War: no bubble and nothing queued.
            deferred = true;
            text.clear();
            break;
          }
          // A sample's name is no question to ask.
          if (variant == "%?" && wordsOf(text) != text) variant = "%";
          const std::string path2 = sampleOf(variant, seat);
          if (kind == 23 && endsWith(variant, "%?")) path = questioningForm(path);
          // Fill "%" with the text and queue the parts in spoken order; a
          // placeholder variant names no sample and is never queued.
          const bool ownSample = !isPlaceholderVariant(variant);
          const size_t pct = variant.find('%');
          std::string filled;
          if (pct == std::string::npos) {
            filled = variant;
            if (deferred) bubbleText = filled;
            if (ownSample) queue(path2, bubbleText, seat, kind);
          } else if (variant == "%?") {
            filled = text + "?";
            if (deferred) bubbleText = filled;
            queue(questioningForm(path), bubbleText, seat, kind);
          } else {
            filled = variant.substr(0, pct) + wordsOf(text) + variant.substr(pct + 1);
            if (deferred) bubbleText = filled;
            if (pct == 0) {
              queue(path, bubbleText, seat, kind);
              if (ownSample) queue(path2, bubbleText, seat, 0);
            } else {
              if (ownSample) queue(path2, bubbleText, seat, 0);
              queue(path, bubbleText, seat, kind);
            }
          }
          text = filled;
          if (addBid) {
            const std::string number = std::to_string(soundHost.tolbBidValue);
            std::string bis = "Bis " + number;
            queue(sampleOf(number, seat), bis, seat, 0);
          }
        }
        break;
    }
  }

  text = "?" + text;
  if (deferred || soundHost.simulationMode || seat < 0 || seat >= kBubbleSeats) return;

  // Show the bubble.
  const int dlg = soundHost.ipanelDlg;
  const int el = soundHost.seatLabelIds[seat];
  TSpeechBubble& b = soundHost.speechBubbles[seat];
  // Seat 0 has no bubble to show: its pause (a finished trick left to be
  // read) holds the game for a bubble's time on any table whose seats show
  // bubbles. A headless table has none and does not wait.
  if (seat == 0 && el == 0) {
    if (dlg == 0 || soundHost.seatLabelIds[1] == 0) return;
    soundHost.bubbleState[0] = 3;
    b.shownAt = static_cast<int32_t>(kt::getTickCount());
    b.duration = bubbleDuration();
    b.dialog = static_cast<int16_t>(dlg);
    b.element = kSilentPauseElement;
    return;
  }
  // A seat without a bubble element (a headless table) shows nothing, so
  // nothing waits for its bubble to expire.
  if (el == 0) return;
  const auto setCaption = [&](int d, int e, const std::string& t) {
    if (soundHost.setCaption) soundHost.setCaption(d, e, t);
  };
  const auto setVisible = [&](int d, int e, bool v) {
    if (soundHost.setVisible) soundHost.setVisible(d, e, v);
  };
  setCaption(dlg, el, text);
  setVisible(dlg, el, true);
  if (soundHost.bubbleState[seat] != 0 && b.dialog != 0 && b.element != 0) {
    setVisible(b.dialog, b.element, false);
    setCaption(dlg, el, text);
    setVisible(dlg, el, true);
  }
  soundHost.bubbleState[seat] = 3;
  b.shownAt = static_cast<int32_t>(kt::getTickCount());
  b.duration = bubbleDuration();
  b.dialog = static_cast<int16_t>(dlg);
  b.element = keep ? 0 : static_cast<int16_t>(el);
  if (soundHost.statusText && ((soundHost.gameKind == kGameBlackjack && seat >= 1 && seat <= 6) ||
                               (soundHost.gameKind == kGameTolb && seat >= 1 && seat <= 3)))
    soundHost.statusText(seat, text.substr(0, 150));
}

void expireSpeechBubbles() {
  const uint32_t now = kt::getTickCount();
  for (int seat = 0; seat < kBubbleSeats; ++seat) {
    TSpeechBubble& b = soundHost.speechBubbles[seat];
    if (soundHost.bubbleState[seat] == 0 || b.element == 0) continue;
    if (now - static_cast<uint32_t>(b.shownAt) < static_cast<uint32_t>(b.duration)) continue;
    if (seat >= 1 && speechqueue(seat) != 0) continue;
    if (b.element > 0 && soundHost.setVisible) soundHost.setVisible(b.dialog, b.element, false);
    soundHost.bubbleState[seat] = 0;
  }
}

void hideKeptBubble(int seat) {
  if (seat < 0 || seat >= kBubbleSeats || soundHost.bubbleState[seat] == 0) return;
  const TSpeechBubble& b = soundHost.speechBubbles[seat];
  if (b.element != 0) return;
  // A kept bubble stores no element of its own: it is the seat's bubble element.
  if (soundHost.setVisible) soundHost.setVisible(b.dialog, soundHost.seatLabelIds[seat], false);
  soundHost.bubbleState[seat] = 0;
}

void randomopponent(int seat, TOpponentInfo& info) {
  info = TOpponentInfo{};
  const int count = std::max(1, opponentNames.count);
  int i = kt::cosmeticRandom().below(count);
  const bool female = soundHost.isFemaleVoice ? soundHost.isFemaleVoice(seat) : seat % 2 == 0;
  if (!female) i += 30;
  const std::string& name = opponentNames.names[i];
  const size_t len = std::min<size_t>(name.size(), 255);
  info.name[0] = static_cast<uint8_t>(len);
  std::copy_n(name.begin(), len, info.name + 1);
  info.female = female ? 1 : 0;
  if (soundHost.gameKind == kGameTolb && (seat == 2 || seat == 3) && soundHost.tolbCharacter) {
    TOpponentInfo character{};
    if (soundHost.tolbCharacter(seat, character)) {
      std::copy_n(character.name, sizeof info.name, info.name);
      info.female = character.female;
    }
  }
  info.voice = static_cast<uint8_t>(info.female ? 1 + kt::cosmeticRandom().below(3) : 3 + kt::cosmeticRandom().below(3));
}

void aitrace(const std::string&, int, int) {}
