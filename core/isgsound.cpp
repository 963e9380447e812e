/*
 * Sound bytes live in a buffer's own memory, and the mixer gets a copy of them when the buffer is
 * first played. Create sets up silent memory, Lock hands out pointers into it, Unlock discards the
 * outdated mixer copy, and Play makes a new one if needed. A sample runs the first three steps
 * from its constructor to load a file. Failures pass through DSCheck, which turns a result code
 * into an exception naming the class and method.
 */
#include "core/isgsound.h"

#include <algorithm>
#include <cstring>

#include "core/wave.h"
#include "framework/messagebox.h"

const char* DSErrorText(int32_t result) {
  // Failure codes have the top bit set and are negative as int32_t, so the switch compares them
  // unsigned to match the hexadecimal labels.
  switch (static_cast<uint32_t>(result)) {
    case 0: return "The request completed successfully.";
    case 0x80004001: return "The function called is not supported at this time.";
    case 0x80004002: return "The requested COM interface is not available.";
    case 0x80004005: return "An undetermined error occurred inside the DirectSound subsystem.";
    case 0x80040110: return "The object does not support aggregation.";
    case 0x8007000E:
      return "The DirectSound subsystem could not allocate sufficient memory to complete the callers request.";
    case 0x80070057: return "An invalid parameter was passed to the returning function.";
    case 0x8878000A:
      return "The request failed because resources, such as a priority level, were already in use by another caller.";
    case 0x8878001E: return "The control (volume, pan, and so forth) requested by the caller is not available.";
    case 0x88780032: return "This function is not valid for the current state of this object.";
    case 0x88780046: return "The caller does not have the priority level required for the function to succeed.";
    case 0x88780064: return "The specified wave format is not supported.";
    case 0x88780078: return "No sound driver is available for use.";
    case 0x88780082: return "The object is already initialized.";
    case 0x88780096: return "The buffer memory has been lost and must be restored.";
    case 0x887800A0: return "Another application has a higher priority level, preventing this call from succeeding.";
    case 0x887800AA:
      return "The IDirectSound::Initialize method has not been called or has not been called successfully before "
             "other methods were called.";
    default: return "Unrecognized Error";
  }
}

void DSCheck(const TISGObject& object, const char* methodName, int32_t result) {
  // While a constructor runs, className() resolves to that constructor's class, so a load failure
  // in a TISGSoundFileSample is reported as TISGSoundSample.
  if (result != DS_OK)
    throw EISGSoundError(std::string(object.className()) + "." + methodName + ":\r", result);
}

bool SameGUID(const TGUID& a, const TGUID& b) { return std::memcmp(a.data(), b.data(), a.size()) == 0; }

int cooperativeLevel(int index) {
  static constexpr int levels[4] = {3, 1, 2, 4};
  // An index out of range takes the nearest end: -1 gives 3 and 9 gives 4.
  return levels[std::clamp(index, 0, 3)];
}

int lockFlags(int mode) {
  static constexpr int flags[4] = {0, 1, 2, 3};
  return flags[std::clamp(mode, 0, 3)];
}

uint32_t bufferFlags(int options, bool isStatic) {
  // Options 12 (pan and volume) with the static switch give 0x40 | 0x80 | 2 = 0xC2.
  uint32_t f = 0;
  if (options & 1) f |= 0x8000;
  if (options & 2) f |= 0x20;
  if (options & 4) f |= 0x40;
  if (options & 8) f |= 0x80;
  if (options & 16) f |= 0x10;
  if (isStatic) f |= 2;
  return f;
}

// ---- device

TISGSound::TISGSound(const TGUID& deviceGuid) {
  // Only the default device exists here; another GUID finds nothing.
  interface_ = SameGUID(deviceGuid, TGUID{}) && kt::audio().openDevice();
}

TISGSound::~TISGSound() = default;

void TISGSound::SetCooperativeLevel(int index) {
  // The clamped index is kept even when the check below raises for a device without an interface.
  coopIndex_ = std::clamp(index, 0, 3);
  DSCheck(*this, "SetCooperativeLevel", interface_ ? DS_OK : static_cast<int32_t>(0x887800AA));
}

// ---- buffers

TISGSoundBuffer::TISGSoundBuffer(TISGSound& device) : device_(device) {
  throw EISGSoundError("A TISGSoundBuffer cannot be created");
}

TISGSoundBuffer::TISGSoundBuffer(TISGSound& device, Descendant) : device_(device) {}

TISGSoundBuffer::~TISGSoundBuffer() { releaseSound(); }

// Frees the mixer's copy but keeps the bytes in data_, so the next Play can make the copy again.
void TISGSoundBuffer::releaseSound() {
  if (sound_) kt::audio().freeSound(sound_);
  sound_ = 0;
  playingOn_ = -1;
}

void TISGSoundBuffer::dropBuffer() {
  releaseSound();
  data_.clear();
  size_ = 0;
  created_ = false;
}

void TISGSoundBuffer::Create(const kt::PcmFormat& format, uint32_t size, int options, bool isStatic) {
  releaseSound();
  // Cleared before the checks, so a Create that raises leaves the object without a usable buffer.
  created_ = false;
  format_ = format;
  flags_ = bufferFlags(options, isStatic);
  const bool validFormat = (format.bits == 8 || format.bits == 16) && format.channels >= 1 &&
                           format.channels <= 2 && format.rate > 0;
  // Checked before any memory is taken; a missing device is reported ahead of a bad format, and
  // that ahead of a zero size.
  DSCheck(*this, "Create", !device_.hasInterface() ? DSERR_NODRIVER
                           : !validFormat           ? DSERR_BADFORMAT
                           : size == 0              ? DSERR_INVALIDPARAM
                                                    : DS_OK);
  // Silence is the middle value 0x80 in unsigned 8-bit PCM and 0 in signed 16-bit PCM.
  data_.assign(size, format.bits == 8 ? 0x80 : 0);
  size_ = size;
  created_ = true;
}

void TISGSoundBuffer::Lock(uint32_t offset, uint32_t size, int mode) {
  // The offset passed in must be inside the buffer even when the mode replaces it below.
  DSCheck(*this, "Lock", !created_ || locked_ || offset >= size_ ? DSERR_INVALIDCALL : DS_OK);
  // The cursor may equal size_ at the very end, and the remainder wraps that to 0.
  if (lockFlags(mode) & 1) offset = GetCursorPos() % size_;
  if (lockFlags(mode) & 2) size = size_;
  size = std::min(size, size_);
  region1_ = data_.data() + offset;
  // In a buffer of 1000 bytes, locking 500 from offset 800 gives region 1 the 200 bytes up to the
  // end and region 2 the first 300 bytes.
  region1Size_ = std::min(size, size_ - offset);
  region2Size_ = size - region1Size_;
  region2_ = region2Size_ ? data_.data() : nullptr;
  locked_ = true;
}

void TISGSoundBuffer::Unlock() {
  // Unlocking a buffer that is not locked does nothing and raises nothing.
  if (!locked_) return;
  locked_ = false;
  region1_ = region2_ = nullptr;
  region1Size_ = region2Size_ = 0;
  // The mixer's copy is remade from the new bytes at the next play.
  releaseSound();
}

uint32_t TISGSoundBuffer::GetCursorPos() {
  DSCheck(*this, "GetCursorPos", created_ ? DS_OK : DSERR_INVALIDCALL);
  // A buffer that is not playing reports position 0, wherever it was stopped.
  playPos_ = GetPlayStatus() ? std::min(kt::audio().playedBytes(sound_, playingOn_), size_) : 0;
  writePos_ = playPos_;
  return writePos_;
}

bool TISGSoundBuffer::GetPlayStatus() {
  DSCheck(*this, "GetPlayStatus", created_ ? DS_OK : DSERR_INVALIDCALL);
  // sound_ is 0 before the first Play and again after Unlock, so a refilled buffer counts as not
  // playing.
  return sound_ && playingOn_ >= 0 && kt::audio().isPlaying(sound_, playingOn_);
}

void TISGSoundBuffer::SetVol(int volume) {
  DSCheck(*this, "SetVol", created_ ? DS_OK : DSERR_INVALIDCALL);
  volume_ = std::clamp(volume, -10000, 0);
  // Without a mixer copy the value is just stored, and Play passes it on.
  if (sound_) kt::audio().setVolumePan(sound_, playingOn_, volume_, pan_);
}

void TISGSoundBuffer::SetPan(int pan) {
  DSCheck(*this, "SetPan", created_ ? DS_OK : DSERR_INVALIDCALL);
  pan_ = std::clamp(pan, -10000, 10000);
  if (sound_) kt::audio().setVolumePan(sound_, playingOn_, volume_, pan_);
}

void TISGSoundBuffer::Play(bool loop) {
  // Refused while locked, since the bytes may be half written.
  DSCheck(*this, "Play", created_ && !locked_ ? DS_OK : DSERR_INVALIDCALL);
  // The copy is reused by later plays until Unlock, Create or dropBuffer releases it.
  if (!sound_) sound_ = kt::audio().createSound(format_, data_.data(), data_.size());
  DSCheck(*this, "Play", sound_ ? DS_OK : DSERR_GENERIC);
  playingOn_ = kt::audio().playSound(sound_, channel_, volume_, pan_, loop);
  DSCheck(*this, "Play", playingOn_ >= 0 ? DS_OK : DSERR_GENERIC);
}

void TISGSoundBuffer::Stop() {
  // The mixer copy stays, so playing again needs no new one; a buffer never played is ignored.
  if (sound_) kt::audio().stop(sound_, playingOn_);
}

// ---- samples

TISGSoundSample::TISGSoundSample(TISGSound& device, int options, bool isStatic, const std::string& file)
    : TISGSoundBuffer(device, Descendant{}) {
  TWaveInfo info;
  // The header is read once to learn whether the file is there at all.
  try {
    ReadWaveFile(file, info);
    CloseWave(info);
  } catch (const std::exception&) {
    throw EISGSoundError("File not Found: " + file);
  }
  // An exception above means "File not Found", while a false result here leaves the object without
  // a buffer.
  if (!ReadWaveFile(file, info)) return;
  // A data chunk that claims more than the file holds ends in "EOF" anyway:
  // found before its buffer is allocated, so a few bytes cannot ask for gigabytes.
  info.stream->seekg(0, std::ios::end);
  const std::streamoff fileSize = info.stream->tellg();
  // Measuring the file left the stream at its end, so it goes back to the first sample byte.
  info.stream->seekg(info.dataOffset);
  // In a file of 1000 bytes with its data at offset 44, a chunk may claim up to 956 bytes.
  if (static_cast<std::streamoff>(info.dataOffset) + info.dataSize > fileSize) {
    messageBox("EOF in file: " + file);
    CloseWave(info);
    return;
  }
  const kt::PcmFormat format{static_cast<int>(info.format.samplesPerSec), info.format.channels,
                             info.format.bitsPerSample};
  // Raises out of the constructor for a missing device, an unsupported format or an empty data
  // chunk.
  Create(format, static_cast<uint32_t>(info.dataSize), options, isStatic);
  // Offset 0 and the full length put the whole buffer in region 1, so a single read fills it.
  Lock(0, static_cast<uint32_t>(info.dataSize), 0);
  const int32_t got = ReadWaveData(info, static_cast<int32_t>(region1Size()), region1());
  if (got < static_cast<int32_t>(region1Size())) {
    messageBox("EOF in file: " + file);
    // Unlock comes first because dropBuffer does not reset locked_ or the region pointers.
    Unlock();
    dropBuffer();  // left without a buffer, as for a refused file
  } else {
    Unlock();
  }
  CloseWave(info);
}
