#pragma once
// Reader for RIFF/WAVE files: validates the header, finds the format and the
// data chunk, and reads the PCM bytes. The status codes tell why a file was refused.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>

#pragma pack(push, 1)
// The first 18 bytes of a "fmt " chunk (WAVEFORMATEX).
struct TWaveFormatEx {
  uint16_t formatTag;       // 0: 1 PCM, 2 ADPCM
  uint16_t channels;        // 2
  uint32_t samplesPerSec;   // 4
  uint32_t avgBytesPerSec;  // 8
  uint16_t blockAlign;      // 12
  uint16_t bitsPerSample;   // 14
  uint16_t extraSize;       // 16
};
#pragma pack(pop)
static_assert(sizeof(TWaveFormatEx) == 18 && offsetof(TWaveFormatEx, avgBytesPerSec) == 8 &&
              offsetof(TWaveFormatEx, bitsPerSample) == 14);

enum TWaveStatus : uint8_t {
  wsOk = 0,
  wsNoStream = 1,       // no stream or an empty file
  wsCannotOpen = 2,
  wsNotRiff = 3,
  wsNotWave = 4,
  wsBadFormat = 5,      // size mismatch or unsupported format tag
  wsAdpcmRefused = 9,
};

struct TWaveInfo {
  std::unique_ptr<std::istream> stream;  // none when closed
  int32_t dataOffset = 0;   // position of the first byte of the "data" chunk
  int32_t dataSize = 0;
  int32_t frameCount = 0;
  uint8_t status = wsOk;
  TWaveFormatEx format{};
};

// Opens `file` (a real path, UTF-8) and reads its header; the stream stays open on success.
bool ReadWaveFile(const std::string& file, TWaveInfo& info);
// Reads the header from a stream (taken over; freed on failure).
bool ReadWaveStream(std::unique_ptr<std::istream> stream, TWaveInfo& info);
// Reads up to `count` data bytes, never past the data chunk; -1 without a stream.
int32_t ReadWaveData(TWaveInfo& info, int32_t count, void* buffer);
// Closes the stream; true when one was open.
bool CloseWave(TWaveInfo& info);
