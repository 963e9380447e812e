// A seeded mutation loop over the record fixtures, in the default run: every
// damaged record must be dropped without a crash or a change of state.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "net/tests/recordfuzz.h"

namespace {

std::vector<std::vector<uint8_t>> fixtures() {
  std::vector<std::vector<uint8_t>> all;
  const std::filesystem::path dir = std::filesystem::path(KT_SOURCE_DIR) / "net/fuzz/corpus/netrecord";
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    all.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return all;
}

TEST(RecordFuzz, MutatedRecordsNeverCrashOrChangeStateWhenRefused) {
  const auto seeds = fixtures();
  ASSERT_GE(seeds.size(), 20u);
  std::mt19937 rng(20261212);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int inputs = 0;
  while (std::chrono::steady_clock::now() < end) {
    netfuzz::Machines machines;
    for (int k = 0; k < 40; ++k, ++inputs) {
      std::vector<uint8_t> data = seeds[rng() % seeds.size()];
      const int edits = 1 + int(rng() % 6);
      for (int e = 0; e < edits; ++e) {
        const size_t at = rng() % data.size();
        switch (rng() % 4) {
          case 0: data[at] ^= uint8_t(1u << (rng() % 8)); break;
          case 1: data[at] = uint8_t(rng()); break;
          // Fields that index or count: seat bytes, numbers, string lengths.
          case 2: data[8 + rng() % 28] = uint8_t(rng() % 12); break;
          default: data[rng() % 2 ? 36 : 221] = uint8_t(rng()); break;
        }
      }
      netfuzz::feed(machines, data.data(), data.size());
    }
  }
  EXPECT_GT(inputs, 100);
}

}  // namespace
