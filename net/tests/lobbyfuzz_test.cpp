// A seeded mutation loop over the lobby reply fixtures, in the default run:
// random, truncated and damaged replies never crash a parser or break a limit.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "net/tests/lobbyfuzz.h"

namespace {

// Binary mode keeps line ends as stored. The directory order is not fixed, so the same random
// numbers may pick other files on another machine.
std::vector<std::string> seeds(const char* name) {
  std::vector<std::string> all;
  const std::filesystem::path dir = std::filesystem::path(KT_SOURCE_DIR) / "net/fuzz/corpus" / name;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    all.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return all;
}

void feed(const std::string& s) { lobbyfuzz::feed(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }

TEST(LobbyFuzz, TruncatedAndMutatedRepliesNeverCrash) {
  const auto fixtures = seeds("lobbyreply");
  // Guards against a missing corpus, which would also make the modulo below divide by zero.
  ASSERT_GE(fixtures.size(), 8u);
  for (const std::string& f : fixtures)
    for (size_t n = 0; n <= f.size(); ++n) feed(f.substr(0, n));

  // The fixed seed repeats the sequence of random numbers, but the clock decides how far a run
  // gets.
  std::mt19937 rng(20261213);
  // Mostly separators, digits and signs, so that an edit tends to hit the structure of a reply.
  const std::string alphabet = "|#!*~:&=?%0123456789-+ \r\nabzAZ\xe4\xff";
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  int inputs = 0;
  while (std::chrono::steady_clock::now() < end) {
    std::string s = fixtures[rng() % fixtures.size()];
    const int edits = 1 + int(rng() % 8);
    for (int e = 0; e < edits; ++e) {
      // An empty string gives position 0. Inserting and resizing work there; replacing and erasing
      // need a byte and are skipped.
      const size_t at = s.empty() ? 0 : rng() % s.size();
      switch (rng() % 5) {
        case 0: if (!s.empty()) s[at] = alphabet[rng() % alphabet.size()]; break;
        case 1: s.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
        case 2: if (!s.empty()) s.erase(at, 1 + rng() % 4); break;
        case 3: s.insert(at, s.substr(0, rng() % (s.size() + 1))); break;  // repeated records
        default: s.resize(at); break;
      }
    }
    feed(s);
    // Pure noise of 0 to 299 bytes, not derived from a fixture.
    std::string noise(rng() % 300, '\0');
    for (char& c : noise) c = static_cast<char>(rng());
    feed(noise);
    inputs += 2;
  }
  // A run that hardly got through its loop must not pass.
  EXPECT_GT(inputs, 1000);
}

}  // namespace
