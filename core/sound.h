#pragma once
// The sound owner: effects placed by where a card lies on the table, speech
// samples placed by seat and queued so phrases never overlap, volume settings,
// chance comments of the computer seats, and the background music's state
// (played by the music thread, see core/music.h). One global object, created
// by the main window; the speech-code reader knows each voice's recorded phrases.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/isgsound.h"

class TMediaPlayer;
class TMPThread;

// Effect codes of TSoundContainer::playeffect.
enum TSoundEffect : int32_t {
  seUp = 1, seDown = 2, seOver = 3,
  seLeg = 10, seSel = 11, seZieh = 12, seSel2 = 13, seX = 14, seSel3 = 15, seX2 = 16,
  seApplaus = 17, seApplausHigh = 18, seCLeg = 20, seZieh2 = 21, seELeg = 30, seZieh3 = 31, sePoch = 32,
};

// The sample name of an effect code; empty for codes that play nothing.
std::string effectSampleName(int code);
// Every effect sample name, for the data manifest.
const std::vector<std::string>& effectSampleNames();

// Volume step 1..6 (1 loudest, 6 off) as a percentage.
int32_t volumelevel(int32_t step);
// Attenuation in hundredths of a decibel of a volume 0..100 (and above).
int32_t attenuationOf(int32_t volume);
// Effect placement from a card's table position: factor 0..100 and pan -100..100.
void effectPlacement(int pile, double x, double z, int32_t& factor, int32_t& pan);
// A card's horizontal position (its pile's plus its offset in the pile) and its pile's depth.
bool cardPlaceOnTable(int pile, int card, double& x, double& z);
// Pan of a seat's speech: seats 2..playerCount spread from -100 (left) to +100.
int32_t speechPan(int seat, int playerCount);
// The byte margin of the speech busy test.
int32_t speechMargin(int pace, bool phrasesWaiting);

constexpr int kSoundSlots = 10;
constexpr int kSpeechQueueSize = 5;

struct TSoundSlot {
  std::unique_ptr<TISGSoundFileSample> sample;
  uint8_t speech = 0;
  int32_t seat = 0;
};

struct TQueuedPhrase {
  std::string file;
  std::string text;
  int32_t seat = 0;
};

class TSoundContainer {
 public:
  TSoundContainer();
  ~TSoundContainer();
  TSoundContainer(const TSoundContainer&) = delete;
  TSoundContainer& operator=(const TSoundContainer&) = delete;

  void playeffect(int32_t code, int32_t pile, int32_t card);
  bool playsample(const std::string& name, int32_t seat, const std::string& text, int32_t volume, int32_t pan,
                  bool isSpeech);
  void playspeech(const std::string& file, int32_t seat);
  void queuespeech(const std::string& file, std::string& text, int32_t seat, int32_t code);

  void applyvolumes(bool toPlayer);
  void setvolume(int32_t value, int32_t which, bool toPlayer);
  void setmcivolume(TMediaPlayer& player, int32_t level);

  // Music (core/music.cpp).
  void playmusic(const std::string& name, int32_t from, int32_t to, uint8_t mode);
  void nexttrack();
  void selectmusic(bool force);
  void setmusicname(const std::string& name);
  void pausemusic();
  void resumemusic();
  void resumemusic2();
  bool musicallowed();
  // Music notices (a missing track) are shown on the main thread; the frame step calls this.
  void showMusicMessages();
  TMPThread& musicThread() { return *thread_; }
  void startMusicThread();
  void stopMusicThread();

  // Slots 1..10.
  TSoundSlot& slot(int i) { return slots_.at(static_cast<size_t>(i - 1)); }
  int32_t slotCounter() const { return slotCounter_; }
  int32_t lastSlot() const { return lastSlot_; }
  const std::string& lastFile() const { return lastFile_; }
  int queueCount() const { return queueCount_; }
  const TQueuedPhrase& queued(int i) const { return queue_.at(static_cast<size_t>(i - 1)); }
  TQueuedPhrase popPhrase();
  bool noDevice() const { return noDevice_ != 0; }
  TISGSound* device() { return device_.get(); }

  std::atomic<int32_t> musicVolume{0};   // 0..52
  std::atomic<int32_t> effectVolume{100};
  std::atomic<int32_t> speechVolume{100};
  int32_t lastComment[7] = {};          // seats 1..6

  // Music state; the music thread reads and writes it.
  std::string wantedTrack;
  std::atomic<int32_t> trackGroup{1};
  std::atomic<int32_t> trackNumber{1};
  std::atomic<uint8_t> busy{0};
  std::atomic<uint8_t> opened{0};
  std::atomic<uint8_t> musicStopped{0};
  std::atomic<uint8_t> noPlayer{0};
  std::unique_ptr<TMediaPlayer> player;
  std::string chosenTrack;  // the title chosen in the options ("xx" mixed)
  std::mutex musicMutex;    // guards the texts above and the pending notice
  std::string pendingMusicNotice;  // a missing track's file, for message 40

 private:
  std::unique_ptr<TISGSound> device_;
  std::array<TSoundSlot, kSoundSlots> slots_;
  int32_t slotCounter_ = 0;
  int32_t lastSlot_ = 0;
  std::string lastFile_;
  std::array<TQueuedPhrase, kSpeechQueueSize> queue_;
  int queueCount_ = 0;
  uint8_t noDevice_ = 0;
  std::unique_ptr<TMPThread> thread_;
};

extern TSoundContainer* soundContainer;

// 3 while speech is busy (for `seat`, or any seat when 0), else 0; idle and
// called with 0, it starts the next queued phrase and returns 3.
uint8_t speechqueue(int32_t seat);
// A computer seat's spoken comment by chance; true when something was said.
bool comment(int32_t seat, uint8_t family, int32_t levelA, int32_t levelB, int32_t importance);
// Codes whose variants are neither counted nor checked.
bool codeunused(int32_t code);
// A variant that names no sample: empty, starting with "X", "%?" or one character.
bool isPlaceholderVariant(const std::string& variant);

constexpr int kFirstSpeechCode = 10;
constexpr int kLastSpeechCode = 43;
constexpr int kVoices = 6;
constexpr int kVariants = 20;

class TSCReader {
 public:
  TSCReader();  // reads every voice's "codes.txt"
  void pickvariant(int32_t code, int32_t voice, std::string& name);
  int32_t count(int voice, int code) const { return at(voice, code).count; }
  const std::string& variant(int voice, int code, int i) const { return at(voice, code).names.at(i - 1); }
  // Variant files that were missing at start (real paths); logged once.
  const std::vector<std::string>& missingFiles() const { return missing_; }

  // Parses one voice's file text (fields ended by "#").
  void parseVoice(int voice, const std::string& text);

 private:
  struct Entry {
    int32_t count = 0;
    std::array<std::string, kVariants> names;
    uint8_t lastUsed = 0;
  };
  Entry& at(int voice, int code) { return codes_.at(voice - 1).at(code - kFirstSpeechCode); }
  const Entry& at(int voice, int code) const { return codes_.at(voice - 1).at(code - kFirstSpeechCode); }
  std::array<std::array<Entry, kLastSpeechCode - kFirstSpeechCode + 1>, kVoices> codes_;
  std::vector<std::string> missing_;
};

extern TSCReader* scReader;

// Writes a line to the program's log (the terminal for now).
void soundLog(const std::string& cp1252Text);
