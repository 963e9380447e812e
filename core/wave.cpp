#include "core/wave.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace {

uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

bool readBytes(std::istream& s, void* out, std::streamsize n) {
  s.read(static_cast<char*>(out), n);
  return s.gcount() == n;
}

bool fail(TWaveInfo& info, uint8_t status) {
  info.status = status;
  info.stream.reset();
  return false;
}

// Chunks are searched only in the head of the file.
constexpr std::streamoff kHeaderLimit = 2048;

}  // namespace

bool ReadWaveFile(const std::string& file, TWaveInfo& info) {
  auto f = std::make_unique<std::ifstream>(file, std::ios::binary);
  if (!f->is_open()) {
    info = TWaveInfo{};
    info.status = wsCannotOpen;
    return false;
  }
  return ReadWaveStream(std::move(f), info);
}

bool ReadWaveStream(std::unique_ptr<std::istream> stream, TWaveInfo& info) {
  info = TWaveInfo{};
  info.stream = std::move(stream);
  if (!info.stream) return fail(info, wsNoStream);
  std::istream& s = *info.stream;
  s.seekg(0, std::ios::end);
  const std::streamoff fileSize = s.tellg();
  s.seekg(0, std::ios::beg);
  if (fileSize <= 0) return fail(info, wsNoStream);

  uint8_t head[8];
  if (!readBytes(s, head, 8) || std::memcmp(head, "RIFF", 4) != 0) return fail(info, wsNotRiff);
  if (static_cast<std::streamoff>(le32(head + 4)) + 8 != fileSize) return fail(info, wsBadFormat);
  if (!readBytes(s, head, 4) || std::memcmp(head, "WAVE", 4) != 0) return fail(info, wsNotWave);

  bool haveFormat = false, haveData = false, haveFrames = false;
  while (s.tellg() < kHeaderLimit) {
    if (!readBytes(s, head, 8)) break;
    const uint32_t size = le32(head + 4);
    const std::streamoff body = s.tellg();
    if (std::memcmp(head, "data", 4) == 0) {
      // The size is kept as declared (a reader finds a short file at its end),
      // but one beyond 2 GB is no sound of ours and has no int32 value.
      if (size > uint32_t(INT32_MAX)) return fail(info, wsBadFormat);
      info.dataSize = static_cast<int32_t>(size);
      info.dataOffset = static_cast<int32_t>(body);
      haveData = true;
      break;
    }
    if (std::memcmp(head, "fmt ", 4) == 0 && !haveFormat) {
      if (!readBytes(s, &info.format, std::min<uint32_t>(size, sizeof(TWaveFormatEx)))) break;
      haveFormat = true;
    } else if (std::memcmp(head, "fact", 4) == 0 && !haveFrames && info.format.formatTag == 2) {
      uint8_t n[4];
      if (!readBytes(s, n, 4)) break;
      info.frameCount = static_cast<int32_t>(le32(n));
      haveFrames = true;
    }
    // Chunks are padded to even sizes.
    s.seekg(body + static_cast<std::streamoff>(size) + (size & 1));
    if (!s) break;
  }

  switch (info.format.formatTag) {
    case 1: {
      const uint32_t bytesPerFrame =
          info.format.samplesPerSec ? info.format.avgBytesPerSec / info.format.samplesPerSec : 0;
      // A PCM file without a data chunk or with a zero rate cannot be played.
      if (!haveData || bytesPerFrame == 0) return fail(info, wsBadFormat);
      info.frameCount = static_cast<int32_t>(static_cast<uint32_t>(info.dataSize) / bytesPerFrame);
      info.status = wsOk;
      s.clear();
      s.seekg(info.dataOffset);
      return true;
    }
    case 2:
      return fail(info, wsAdpcmRefused);
    default:
      // Tag 0 means no format chunk was found: refused like an unknown tag.
      return fail(info, wsBadFormat);
  }
}

int32_t ReadWaveData(TWaveInfo& info, int32_t count, void* buffer) {
  if (!info.stream) {
    info.status = wsNoStream;
    return -1;
  }
  std::istream& s = *info.stream;
  s.clear();
  const std::streamoff pos = s.tellg();
  const std::streamoff end = static_cast<std::streamoff>(info.dataOffset) + info.dataSize;
  if (pos < 0 || pos >= end || count <= 0) return 0;
  const std::streamsize n = std::min<std::streamoff>(count, end - pos);
  s.read(static_cast<char*>(buffer), n);
  return static_cast<int32_t>(s.gcount());
}

bool CloseWave(TWaveInfo& info) {
  const bool wasOpen = info.stream != nullptr;
  info.stream.reset();
  return wasOpen;
}
