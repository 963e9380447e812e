/*
 * Writes a WAV file in one forward pass, as every size in its 44-byte header follows from the
 * sample count.
 */
#pragma once
// Writes 16-bit PCM RIFF/WAVE files for the sound generators.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace kt::tools {

// Shifting gives the same order on any machine: 44100 (0xAC44) in two bytes goes out as 0x44,
// 0xAC.
inline void putLittleEndian(std::ofstream& f, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) f.put(static_cast<char>(v >> (8 * i)));
}

// samples are interleaved when channels is 2.
inline void writePcm16Wav(const std::filesystem::path& file, uint32_t rate, uint16_t channels,
                          const std::vector<int16_t>& samples) {
  std::ofstream f(file, std::ios::binary);
  const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  f.write("RIFF", 4);
  // Counts what follows this field: 100 samples are 200 bytes, which gives 236.
  putLittleEndian(f, 36 + bytes, 4);
  f.write("WAVEfmt ", 8);
  putLittleEndian(f, 16, 4);
  putLittleEndian(f, 1, 2);  // PCM
  putLittleEndian(f, channels, 2);
  putLittleEndian(f, rate, 4);
  // Bytes per second: 176400 for 44100 Hz stereo.
  putLittleEndian(f, rate * channels * 2, 4);
  putLittleEndian(f, channels * 2, 2);
  putLittleEndian(f, 16, 2);
  f.write("data", 4);
  putLittleEndian(f, bytes, 4);
  for (int16_t s : samples) putLittleEndian(f, static_cast<uint16_t>(s), 2);
}

}  // namespace kt::tools
