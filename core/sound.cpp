/*
 * Plays the sound effects and the players' speech, sets the volumes and chooses among spoken
 * variants. Effects and speech both end in playsample, which finds the file, picks a numbered
 * variant and loads it into the next of nine rotating slots. Phrases that have to wait sit in a
 * queue; speechqueue inspects the slots and starts the next one when the current phrase is nearly
 * over. comment decides whether a seat reacts and passes the words to speak, while TSCReader keeps
 * the variants of each voice and speech code, read from codes.txt.
 */
#include "core/sound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/music.h"
#include "core/piles.h"
#include "core/soundhost.h"
#include "core/speech.h"
#include "framework/messagebox.h"
#include "platform/rng.h"
#include "platform/text.h"

TSoundContainer* soundContainer = nullptr;
TSCReader* scReader = nullptr;

namespace {
// Rounds halves to the even neighbour, as every formula of the sound code does.
int32_t roundEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

constexpr int kGameBlackjack = 9;
}  // namespace

// Expects CP1252 text, where an umlaut is a single byte such as \xFC, and converts it to UTF-8 for
// stderr.
void soundLog(const std::string& text) { std::fprintf(stderr, "%s\n", kt::cp1252ToUtf8(text).c_str()); }

// ---- tables

std::string effectSampleName(int code) {
  switch (code) {
    case 1: return "up";
    case 2: return "down";
    case 3: return "over";
    case 10: return "_leg";
    case 11: case 13: case 15: return "_sel";
    case 12: case 21: case 31: return "_zieh";
    case 14: case 16: return "_x";
    case 17: return "applaus";
    case 18: return "applaushigh";
    case 20: return "_cleg";
    case 30: return "_eleg";
    case 32: return "poch";
    default: return "";
  }
}

// The distinct results of effectSampleName, where several codes share a name such as "_sel". A
// name added there has to be added here too.
const std::vector<std::string>& effectSampleNames() {
  static const std::vector<std::string> names = {"up",      "down",        "over",  "_leg",  "_sel", "_zieh",
                                                 "_x",      "applaus",     "applaushigh", "_cleg", "_eleg", "poch"};
  return names;
}

int32_t volumelevel(int32_t step) {
  if (step <= 1) return 100;
  switch (step) {
    case 2: return 80;
    case 3: return 56;
    case 4: return 40;
    case 5: return 24;
    default: return 0;
  }
}

// Expects a volume in percent: 56 gives -430. Even 0 gives only -1250 and not silence, which is
// why playsample returns before playing when the volume is 0 or less.
int32_t attenuationOf(int32_t v) {
  if (v >= 90) return 0;
  if (v >= 85) return -50;
  if (v >= 80) return -100;
  if (v >= 75) return -150;
  if (v >= 70) return -200;
  if (v >= 65) return -280;
  if (v >= 60) return -360;
  if (v >= 55) return -430;
  if (v >= 50) return -500;
  if (v >= 40) return -650;
  if (v >= 30) return -800;
  if (v >= 20) return -950;
  if (v >= 10) return -1100;
  return -1250;
}

// x = 650 is the centre and z = 0 or more is full volume. A card at x = 930, z = -500 gets factor
// 80 and pan 50; on pile 1 the pan triples to 150 and is clamped to 100.
void effectPlacement(int pile, double x, double z, int32_t& factor, int32_t& pan) {
  factor = std::clamp(roundEven(100 + z / 25), 0, 100);
  pan = roundEven((x - 650) / 5.6);
  // The human's own hand is close: its sounds spread wider.
  if (std::abs(pile) == 1) pan *= 3;
  pan = std::clamp(pan, -100, 100);
}

bool cardPlaceOnTable(int pile, int card, double& x, double& z) {
  const int p = std::abs(pile);
  if (p < 1 || p > kPileCount || card < 1 || card > kPileCapacity) return false;
  const TSpieler& s = pileAt(p);
  x = s.shownPlacement.x + pileCardAt(s, card).place.pos.x;
  z = s.shownPlacement.z;
  return true;
}

// Spreads seats 2..playerCount evenly from left to right: with four players seats 2, 3 and 4 get
// -100, 0 and 100. Fewer than three players return early, since two would divide by zero.
int32_t speechPan(int seat, int playerCount) {
  if (playerCount < 3 || seat == 1) return 0;
  const double p = static_cast<double>(2 * seat - playerCount - 2) / (playerCount - 2) * 100;
  return std::clamp(roundEven(p), -100, 100);
}

// Ten times the remainder at which a running phrase counts as finished; speechqueue divides it by
// 10. A larger value lets the next phrase start earlier.
int32_t speechMargin(int pace, bool phrasesWaiting) {
  if (phrasesWaiting) {
    if (pace <= 1) return 11000;
    if (pace == 2) return 12000;
    if (pace == 3) return 13000;
    return 15000;
  }
  if (pace <= 1) return 11000;
  if (pace == 2) return 15000;
  if (pace == 3) return 20000;
  if (pace == 4) return 30000;
  return 40000;
}

bool codeunused(int32_t code) {
  return code == 10 || code == 11 || (code >= 20 && code <= 26) || (code >= 39 && code <= 41);
}

bool isPlaceholderVariant(const std::string& v) {
  return v.size() <= 1 || v[0] == 'X' || v == "%?";
}

// ---- the container

TSoundContainer::TSoundContainer() {
  device_ = std::make_unique<TISGSound>();
  // A missing interface and a refused cooperative level both end in noDevice_, which later calls
  // test instead of failing. The music thread is created last because it receives this object and
  // the fields above must be set by then.
  if (device_->hasInterface()) {
    try {
      device_->SetCooperativeLevel(0);
    } catch (const EISGError&) {
      noDevice_ = 1;
    }
  } else {
    noDevice_ = 1;
  }
  // Music goes through the same mixer: without a device there is no player.
  player = std::make_unique<TMediaPlayer>();
  noPlayer = noDevice_;
  trackGroup = 1;
  trackNumber = 1;
  thread_ = std::make_unique<TMPThread>(*this);
}

// The samples were created on the device, so they are released here in the body, before the
// members, the device among them, are destroyed.
TSoundContainer::~TSoundContainer() {
  stopMusicThread();
  for (auto& s : slots_) s.sample.reset();
}

// Codes 1..3 play centred at the set volume. Others are placed by their card if pile and card are
// at least 1: setting 80 and factor 80 give volume 64. Without a known place the sound stays
// centred with factor 100.
void TSoundContainer::playeffect(int32_t code, int32_t pile, int32_t card) {
  // Effects need the sample device only; the music player has no say here.
  if (noDevice_ || effectVolume < 1 || soundHost.simulationMode) return;
  const std::string name = effectSampleName(code);
  if (name.empty()) return;
  if (code <= 3) {
    playsample(name, 0, "", effectVolume, 0, false);
    return;
  }
  int32_t factor = 100, pan = 0;
  double x = 0, z = 0;
  if (pile >= 1 && card >= 1 &&
      (soundHost.cardPlace ? soundHost.cardPlace(pile, card, x, z) : cardPlaceOnTable(pile, card, x, z)))
    effectPlacement(pile, x, z, factor, pan);
  // The setting and the distance both scale the volume (percent of percent).
  playsample(name, 0, "", roundEven(effectVolume * factor / 100.0), pan, false);
}

// False means only that no file was found. A found file gives true even if nothing is heard, for
// example without a device, at volume 0 or after a failed load.
bool TSoundContainer::playsample(const std::string& name, int32_t seat, const std::string&, int32_t volume,
                                 int32_t pan, bool isSpeech) {
  // 1. Which file.
  std::string file;
  std::vector<std::string> candidates = {name};
  // "x_.wav", the questioning form of a word, falls back to "x.wav".
  if (name.size() >= 5 && name[name.size() - 5] == '_')
    candidates.push_back(name.substr(0, name.size() - 5) + name.substr(name.size() - 4));
  candidates.push_back("\\data\\sound\\" + name + ".ogg");
  candidates.push_back("\\data\\sound\\" + name + ".wav");
  for (const std::string& c : candidates)
    if (soundFileExists(c)) {
      file = c;
      break;
    }
  if (file.empty()) return false;

  // 2. Numbered variants x2.wav, x3.wav ... beside x.wav.
  if (file.size() > 4) {
    const std::string b = file.substr(0, file.size() - 4), e = file.substr(file.size() - 4);
    // m counts the files from x2 upwards and stops at the first gap. With x2 and x3 present m is
    // 2: r = 0 keeps x.wav, r = 1 takes x2 and r = 2 takes x3.
    int m = 0;
    while (soundFileExists(b + std::to_string(m + 2) + e)) ++m;
    if (m >= 1) {
      const int r = kt::cosmeticRandom().between(0, m);
      if (r >= 1) file = b + std::to_string(r + 1) + e;
    }
  }

  // 3. Only with a device and while the program runs.
  if (noDevice_ || soundHost.isClosing) return true;

  // 4. The next slot; slot 10 is never used.
  slotCounter_ = slotCounter_ + 1 > 9 ? 1 : slotCounter_ + 1;
  TSoundSlot& s = slot(slotCounter_);
  lastSlot_ = slotCounter_;
  lastFile_ = file;
  try {
    // Whatever the slot still holds is dropped, even if it is playing, so a sound can be cut off
    // by the ninth one started after it.
    s.sample.reset();
  } catch (...) {
  }
  try {
    s.sample = std::make_unique<TISGSoundFileSample>(*device_, 12, true, soundRealPath(file));
  } catch (const std::exception&) {
    s.sample.reset();
  }
  if (!s.sample || !s.sample->hasBuffer()) {
    s.speech = 0;
    return true;
  }
  s.sample->setChannel(slotCounter_ - 1);

  // 5.-7. Volume, pan, play once.
  if (volume <= 0) return true;
  try {
    s.sample->SetVol(attenuationOf(volume));
    s.sample->SetPan(pan * 12);
    s.sample->Play(false);
  } catch (const EISGError&) {
    s.speech = 0;
    s.seat = 0;
    return true;
  }
  s.seat = seat > 0 ? seat : 0;
  s.speech = isSpeech ? 1 : 0;
  return true;
}

// Setting 80 gives 80 * 1.05 + 5 = 89, seat 1 gets 84, and a seat panned fully to one side 94. The
// formula would still give 5 at setting 0, so the early return is what keeps switched-off speech
// silent.
void TSoundContainer::playspeech(const std::string& file, int32_t seat) {
  if (soundHost.simulationMode) return;
  // Speech switched off ("Aus") stays silent.
  if (speechVolume <= 0) return;
  int32_t v = roundEven(speechVolume * 1.05 + 5);
  const int32_t pan = speechPan(seat, soundHost.playerCount);
  if (seat == 1) v = std::max(0, v - 5);
  playsample(file, seat, "", v + roundEven(std::abs(pan) * 0.05), pan, true);
}

// Amount 3 or more queues any code, amount 2 only the listed ranges, less than 2 nothing. On
// success text is cleared, which tells the caller that the phrase was taken; on refusal, also when
// the queue is full, it is left unchanged.
void TSoundContainer::queuespeech(const std::string& file, std::string& text, int32_t seat, int32_t code) {
  if (queueCount_ >= kSpeechQueueSize || noDevice_) return;
  if (soundHost.speechAmount < 3) {
    const bool qualifies = soundHost.gameKind == kGameBlackjack ? (code >= 27 && code <= 33) || code == 39
                                                                 : code >= 27 && code <= 41;
    if (soundHost.speechAmount != 2 || !qualifies) return;
  }
  queue_[static_cast<size_t>(queueCount_)] = TQueuedPhrase{file, text, seat};
  ++queueCount_;
  text.clear();
}

// Needs at least one waiting phrase; speechqueue checks the count first. The rest move up one
// place, so the oldest phrase is always at index 0.
TQueuedPhrase TSoundContainer::popPhrase() {
  TQueuedPhrase first = std::move(queue_[0]);
  for (int i = 1; i < queueCount_; ++i) queue_[static_cast<size_t>(i - 1)] = std::move(queue_[static_cast<size_t>(i)]);
  --queueCount_;
  queue_[static_cast<size_t>(queueCount_)] = TQueuedPhrase{};
  return first;
}

// Speech and effect volumes are assigned directly because setvolume does nothing without a player.
// During tutorial narration the music uses step 2 whatever the setting: (80 - 10) * 0.58 rounds to
// 41. A silent step gives -6, raised to 0.
void TSoundContainer::applyvolumes(bool toPlayer) {
  const bool narration = soundHost.tutorialRunning && soundHost.narrationPlaying;
  speechVolume = volumelevel(soundHost.speechStep);
  effectVolume = volumelevel(soundHost.effectStep);
  const int32_t musicStep = narration ? 2 : soundHost.musicStep.load();
  const int32_t mv = std::max(0, roundEven((volumelevel(musicStep) - 10) * 0.58));
  setvolume(mv, 1, toPlayer);
}

// which selects the target: 0 all, 1 music, 2 speech, 3 effects. The music level is not set on the
// player here but left as a request for the music thread, scaled by ten, so 41 becomes 410.
void TSoundContainer::setvolume(int32_t value, int32_t which, bool toPlayer) {
  if (noPlayer) return;
  if (which == 0 || which == 1) {
    musicVolume = value;
    if (toPlayer) thread_->volumeRequest = value * 10;
  }
  if (which == 0 || which == 3) effectVolume = value;
  if (which == 0 || which == 2) speechVolume = value;
}

void TSoundContainer::setmcivolume(TMediaPlayer& p, int32_t level) { p.setVolume(level); }

// ---- the queue and comments

uint8_t speechqueue(int32_t seat) {
  // Returns 3 while speech is running or has just been started from the queue, otherwise 0. A seat
  // other than 0 only asks about that seat's speech; seat 0 asks about all and also takes the next
  // phrase from the queue.
  TSoundContainer* sc = soundContainer;
  if (!sc || sc->noDevice()) return 0;
  const int32_t margin = speechMargin(soundHost.pace, sc->queueCount() > 0);
  bool busy = false;
  for (int i = 1; i <= kSoundSlots && !busy; ++i) {
    TSoundSlot& s = sc->slot(i);
    if (!s.sample || !s.sample->hasBuffer() || s.speech != 1) continue;
    if (seat != 0 && s.seat != seat) continue;
    try {
      if (!s.sample->GetPlayStatus()) continue;
      const uint32_t pos = s.sample->GetCursorPos();
      // With a margin of 11000 the slot is busy while more than 1100 units of the sample remain. A
      // slot whose query throws counts as not busy, so a broken sample cannot block the queue.
      if (static_cast<int64_t>(s.sample->size()) - pos > margin / 10) busy = true;
    } catch (const EISGError&) {
    }
  }
  if (busy) return 3;
  if (seat != 0 || sc->queueCount() == 0) return 0;
  TQueuedPhrase p = sc->popPhrase();
  sc->playspeech(p.file, p.seat);
  if (!p.text.empty()) speak(p.text, p.seat, 0, false);
  return 3;
}

bool comment(int32_t seat, uint8_t family, int32_t levelA, int32_t levelB, int32_t importance) {
  // levelB = 0 means a single level and not a range, so it must not be swapped to the front.
  if (levelB != 0 && levelB < levelA) std::swap(levelA, levelB);
  if (soundHost.commentSwitch == 1 || soundHost.tutorialRunning) return false;
  // The higher the importance, the lower the bar: 50 needs a roll above 0.8, 100 one above 0.1.
  // The roll comes before the once-per-move check, so a lost roll does not use up the move's
  // comment.
  const double r = kt::cosmeticRandom().unit();
  const double threshold = importance < 60   ? 0.8
                           : importance < 80 ? 0.75
                           : importance < 90 ? 0.65
                           : importance < 95 ? 0.45
                           : importance < 100 ? 0.3
                                              : 0.1;
  if (!(r > threshold)) return false;
  if (seat == 1) return false;
  if (soundHost.networkGame && soundHost.isSeatDropped && soundHost.isSeatDropped(seat)) return false;
  const int g = soundHost.gameKind;
  if ((g == 0 || g == 3 || g == 4 || g == 5) && soundContainer) {
    // One comment per move and seat on turn.
    int32_t& last = soundContainer->lastComment[std::clamp(soundHost.akspieler, 0, 6)];
    // The entry belongs to the seat on turn, not to the commenting seat. Until turnCounter
    // changes, the first comment to get this far therefore silences those of all other seats as
    // well.
    const bool same = last == soundHost.turnCounter;
    last = soundHost.turnCounter;
    if (same) return false;
  }
  if (soundHost.simulationMode) return false;
  switch (family) {
    case 1: speak("Canasta", seat, 1, false); return true;
    case 3: speak("IchGewinn", seat, levelA, false); return true;
    case 2:
      if (levelA <= 1) speak("KontraReDu", seat, 34, false);
      else if (levelA == 2) speak("KontraReIhr", seat, 35, false);
      else return false;
      return true;
    case 4:
    case 5: speak("Comment", seat, levelA, false); return true;
    case 0: {
      if (levelA == 0) return false;
      // Levels 2 and 4 draw h from 2..4 and lead to speech codes 32..34.
      const int h = levelB == 0 || levelB == levelA ? levelA : kt::cosmeticRandom().between(levelA, levelB);
      speak("Emotion", seat, 30 + h, false);
      return true;
    }
    default: return false;
  }
}

// ---- speech codes

TSCReader::TSCReader() {
  for (int voice = 1; voice <= kVoices; ++voice) {
    const std::string winPath = "\\data\\sound\\" + std::to_string(voice) + "\\codes.txt";
    std::ifstream f(soundRealPath(winPath), std::ios::binary);
    if (!f) {
      messageBox("SCReader.Create: Datei " + soundRealPath(winPath) + " dont exist!");
      continue;
    }
    // Lines are joined with CR LF: a line break belongs to the next field.
    std::string text, line;
    while (std::getline(f, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      text += line + "\r\n";
    }
    parseVoice(voice, text);
  }
  if (!missing_.empty())
    soundLog("Sprachausgabe: " + std::to_string(missing_.size()) + " Sprachdateien fehlen, zuerst " +
             missing_.front());
}

// Codes are matched by position, not by their label. Each takes a label, then variants up to an
// empty field: "label#a#b##" yields a and b, and the next field is the label of the next code.
// When the text ends early, the remaining codes get no variants.
void TSCReader::parseVoice(int voice, const std::string& text) {
  size_t pos = 0;
  const auto nextField = [&]() {
    if (pos >= text.size()) return std::string();
    const size_t end = text.find('#', pos);
    std::string field = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? text.size() : end + 1;
    return field;
  };
  // A field that is only a line break counts as empty.
  const auto trimmed = [](std::string s) {
    while (!s.empty() && (s.front() == '\r' || s.front() == '\n')) s.erase(s.begin());
    return s;
  };
  for (int code = kFirstSpeechCode; code <= kLastSpeechCode; ++code) {
    Entry& e = at(voice, code);
    e = Entry{};
    nextField();  // the label
    int n = 0;
    for (int i = 1; i <= kVariants; ++i) {
      const std::string field = trimmed(nextField());
      if (field.empty()) break;
      e.names[static_cast<size_t>(i - 1)] = field.substr(0, 64);
      n = i;
    }
    // An unused code gets count 0 only after its fields have been read; skipping them would shift
    // all later codes.
    e.count = codeunused(code) ? 0 : std::min(n, kVariants - 1);
    if (codeunused(code)) continue;
    for (int i = 1; i <= e.count; ++i) {
      const std::string& v = e.names[static_cast<size_t>(i - 1)];
      if (isPlaceholderVariant(v)) continue;
      // One existing file among the three forms of the name is enough; if all are absent, the
      // plain form is recorded as missing.
      const std::string path = voiceSampleFile(speechname(v, 0, 0), voice);
      if (!soundFileExists(path) && !soundFileExists(voiceSampleFile(speechname(v, 1, 0), voice)) &&
          !soundFileExists(voiceSampleFile(speechname(v, 0, 1), voice)))
        missing_.push_back(path);
    }
  }
}

void TSCReader::pickvariant(int32_t code, int32_t voice, std::string& name) {
  if (voice < 1 || voice > kVoices) {
    soundLog("Ung" + std::string(1, '\xFC') + "ltige Stimme " + std::to_string(voice) + " (Sprachcode " +
             std::to_string(code) + "), Stimme 4 verwendet");
    voice = 4;
  }
  if (code < kFirstSpeechCode || code > kLastSpeechCode) {
    name.clear();
    return;
  }
  Entry& e = at(voice, code);
  int n = e.count;
  // In fast play these codes are held to their first variant.
  const bool firstOnly = soundHost.isFastPlay && (((code == 10 || code == 14 || code == 19) && soundHost.isFastPlay(0)) ||
                                                  (code == 15 && soundHost.isFastPlay(2)));
  if (firstOnly) n = std::min(n, 1);
  int r = n >= 1 ? kt::cosmeticRandom().between(1, n) : 1;
  // Avoids saying the same variant twice in a row by moving on to the next: with n = 3 a repeated
  // 3 becomes 3 % 3 + 1 = 1.
  if (n >= 2 && r == e.lastUsed) r = r % n + 1;
  // With no counted variants this still selects the first name, which is empty if none was read.
  if (n < 2) r = 1;
  e.lastUsed = static_cast<uint8_t>(r);
  name = e.names[static_cast<size_t>(r - 1)];
}
