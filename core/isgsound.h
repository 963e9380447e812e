#pragma once
// The sampled-sound library: a device, buffers with volume and pan in
// hundredths of a decibel, and samples filled from ".wav" files. It keeps the
// buffer model of the sound API it was written for (lock, unlock, write cursor,
// play status) and maps each buffer onto a channel of the platform's mixer.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio.h"

// Result codes of the buffer calls (the values of the original sound API).
constexpr int32_t DS_OK = 0;
constexpr int32_t DSERR_UNSUPPORTED = static_cast<int32_t>(0x80004001);
constexpr int32_t DSERR_GENERIC = static_cast<int32_t>(0x80004005);
constexpr int32_t DSERR_OUTOFMEMORY = static_cast<int32_t>(0x8007000E);
constexpr int32_t DSERR_INVALIDPARAM = static_cast<int32_t>(0x80070057);
constexpr int32_t DSERR_INVALIDCALL = static_cast<int32_t>(0x88780032);
constexpr int32_t DSERR_BADFORMAT = static_cast<int32_t>(0x88780064);
constexpr int32_t DSERR_NODRIVER = static_cast<int32_t>(0x88780078);

// The text of a result code, used in every error message.
const char* DSErrorText(int32_t result);

class TISGObject {
 public:
  virtual ~TISGObject() = default;
  virtual const char* className() const { return "TISGObject"; }
};

class EISGError : public std::runtime_error {
 public:
  EISGError(const std::string& where, int32_t code, const std::string& text)
      : std::runtime_error(where + text), code_(code) {}
  int32_t code() const { return code_; }

 private:
  int32_t code_;
};

class EISGSoundError : public EISGError {
 public:
  EISGSoundError(const std::string& where, int32_t code) : EISGError(where, code, DSErrorText(code)) {}
  // A message of its own ("A TISGSoundBuffer cannot be created", "File not Found: x").
  explicit EISGSoundError(const std::string& message) : EISGError(message, DS_OK, "") {}
};

// Raises EISGSoundError "<class>.<method>:\r<text>" when result is not 0.
void DSCheck(const TISGObject& object, const char* methodName, int32_t result);

class TISGSoundObject : public TISGObject {
 public:
  const char* className() const override { return "TISGSoundObject"; }
};

using TGUID = std::array<uint8_t, 16>;
bool SameGUID(const TGUID& a, const TGUID& b);

// Cooperative level by index: 0 exclusive (3), 1 normal (1), 2 priority (2), 3 write primary (4).
int cooperativeLevel(int index);
// Lock flags by mode 0..3.
int lockFlags(int mode);
// Buffer capability flags from the option bits (1 global focus, 2 frequency,
// 4 pan, 8 volume, 16 3D) and the static switch.
uint32_t bufferFlags(int options, bool isStatic);

// The device. Without a sound device the interface stays empty and nothing raises.
class TISGSound : public TISGSoundObject {
 public:
  explicit TISGSound(const TGUID& deviceGuid = TGUID{});
  ~TISGSound() override;
  const char* className() const override { return "TISGSound"; }
  bool hasInterface() const { return interface_; }
  void SetCooperativeLevel(int index);
  int cooperativeIndex() const { return coopIndex_; }

 private:
  bool interface_ = false;
  int coopIndex_ = 0;
};

class TISGSoundBuffer : public TISGSoundObject {
 public:
  // Only descendants make buffers; constructing this class itself raises.
  explicit TISGSoundBuffer(TISGSound& device);
  ~TISGSoundBuffer() override;
  TISGSoundBuffer(const TISGSoundBuffer&) = delete;
  TISGSoundBuffer& operator=(const TISGSoundBuffer&) = delete;
  const char* className() const override { return "TISGSoundBuffer"; }

  // Makes the buffer: PCM format, size in bytes, option bits, static switch.
  void Create(const kt::PcmFormat& format, uint32_t size, int options, bool isStatic);
  bool hasBuffer() const { return created_; }

  // Locks `size` bytes from `offset` (a ring: the part past the end is region 2).
  void Lock(uint32_t offset, uint32_t size, int mode);
  void Unlock();
  uint8_t* region1() const { return region1_; }
  uint32_t region1Size() const { return region1Size_; }
  uint8_t* region2() const { return region2_; }
  uint32_t region2Size() const { return region2Size_; }

  uint32_t GetCursorPos();  // the write position (bytes)
  bool GetPlayStatus();     // true while playing
  void SetVol(int volume);  // clamped to -10000..0
  void SetPan(int pan);     // clamped to -10000..10000
  void Play(bool loop);
  void Stop();
  int volume() const { return volume_; }
  int pan() const { return pan_; }
  uint32_t size() const { return size_; }
  const kt::PcmFormat& format() const { return format_; }
  uint32_t lastPlayPos() const { return playPos_; }
  uint32_t lastWritePos() const { return writePos_; }

  // The mixer channel this buffer plays on (-1: any free one).
  void setChannel(int channel) { channel_ = channel; }

 protected:
  struct Descendant {};
  TISGSoundBuffer(TISGSound& device, Descendant);
  void dropBuffer();
  TISGSound& device_;

 private:
  void releaseSound();
  kt::PcmFormat format_;
  std::vector<uint8_t> data_;
  uint32_t size_ = 0;
  uint32_t flags_ = 0;
  bool created_ = false;
  bool locked_ = false;
  uint8_t* region1_ = nullptr;
  uint8_t* region2_ = nullptr;
  uint32_t region1Size_ = 0, region2Size_ = 0;
  uint32_t writePos_ = 0, playPos_ = 0;
  int volume_ = 0, pan_ = 0;
  int channel_ = -1;
  int playingOn_ = -1;
  uint32_t sound_ = 0;  // the mixer's copy, made at play time
};

// A buffer filled from a ".wav" file. A file the reader refuses leaves the
// object without a buffer; playing it then raises.
class TISGSoundSample : public TISGSoundBuffer {
 public:
  // `file` is a real path (UTF-8).
  TISGSoundSample(TISGSound& device, int options, bool isStatic, const std::string& file);
  const char* className() const override { return "TISGSoundSample"; }
};

class TISGSoundFileSample : public TISGSoundSample {
 public:
  using TISGSoundSample::TISGSoundSample;
  const char* className() const override { return "TISGSoundFileSample"; }
};
