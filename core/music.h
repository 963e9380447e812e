#pragma once
// Background music: a media player over the mixer's music stream, driven only
// from the music thread. The main thread raises request flags (atomics) which
// the thread serves a few at a time every 100 ms (30 ms while a tutorial runs).
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class TSoundContainer;

// The media player: a file name, open, play from/to (ms), pause, resume.
class TMediaPlayer {
 public:
  ~TMediaPlayer();
  std::string fileName;  // Windows-style, below the data folder
  bool Open();           // false when the file cannot be opened
  void Close();
  bool Play();           // from startPos to endPos (0: the end)
  void Pause();
  void Resume();
  bool playing();
  bool paused();
  uint32_t length();
  uint32_t position();
  void setVolume(int level);  // 0..1000
  bool isOpen() const { return open_; }
  const std::string& openedFile() const { return openedFile_; }
  uint32_t startPos = 0, endPos = 0;
  int volume = -1;  // the level last sent

 private:
  bool open_ = false;
  std::string openedFile_;
};

struct TMusicRequest {
  std::string name;
  int32_t from = 0, to = 0;
  uint8_t mode = 0;
};

class TMPThread {
 public:
  explicit TMPThread(TSoundContainer& owner);
  ~TMPThread();
  void start();
  void terminate();  // ends the loop and waits for it
  bool running() const { return thread_.joinable(); }

  void requestplay(const std::string& name, int32_t from, int32_t to, uint8_t mode);
  void requestplay2(const std::string& name, int32_t from, int32_t to, uint8_t mode);
  void requestreopen(const std::string& file);

  // One pass of request checks (2, or 3 while a tutorial runs); the loop body.
  void servePass();

  std::atomic<uint8_t> nextTrackRequest{0};
  std::atomic<uint8_t> stopAtEndCheck{0};
  std::atomic<uint8_t> playRequest1{0};
  std::atomic<uint8_t> playRequest2{0};
  std::atomic<uint8_t> closeRequest{0};
  std::atomic<uint8_t> createPlayerRequest{0};
  std::atomic<uint8_t> watching{0};
  std::atomic<uint8_t> pauseRequest{0};
  std::atomic<uint8_t> resumeRequest{0};
  std::atomic<uint8_t> reopenRequest{0};
  std::atomic<int32_t> volumeRequest{-1};
  std::atomic<uint8_t> finished{0};
  std::atomic<bool> terminated{false};

 private:
  void execute();
  bool serveOne();
  TSoundContainer& owner_;
  std::mutex payloadMutex_;  // guards the texts that travel with a request
  TMusicRequest play1_, play2_;
  std::string reopenFile_;
  std::thread thread_;
};

// "\data\music\" + group + number + ".ogg".
std::string musicfilename(int32_t group, int32_t number);
// Called on the music thread when watching sees the player stop.
void musicended(TSoundContainer& sc);
