// RIFF/WAVE: the input is a sound file; its header is read and its data
// chunk read to the end in blocks, as the sound container streams it.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TWaveInfo info;
  auto stream = std::make_unique<std::istringstream>(std::string(reinterpret_cast<const char*>(data), size));
  if (!ReadWaveStream(std::move(stream), info)) return 0;
  if (info.dataSize < 0 || info.dataOffset < 0 || info.frameCount < 0) __builtin_trap();
  std::vector<uint8_t> block(4096);
  int64_t total = 0;
  for (int32_t n; (n = ReadWaveData(info, int32_t(block.size()), block.data())) > 0;) {
    if (n > int32_t(block.size())) __builtin_trap();
    total += n;
  }
  if (total > info.dataSize) __builtin_trap();
  CloseWave(info);
  return 0;
}
