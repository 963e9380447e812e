#pragma once
// Go Fish's computer players: the memory of what every seat is believed to
// hold, the seat players of three strengths and the game's ICardAI object.
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/ai.h"
#include "core/cardtypes.h"

constexpr int kGoFishMemorySeats = 7;
constexpr int kGoFishRanks = 13;

// Believed cards per seat 1..7 and rank 1..13, seat-major; -100000 added when
// a seat must never be asked for that rank again. Saved as these 364 bytes,
// little-endian.
struct TGoFishMemory {
  int32_t counts[kGoFishMemorySeats][kGoFishRanks] = {};
  int32_t& at(int seat, int rank) { return counts[seat - 1][rank - 1]; }
  int32_t at(int seat, int rank) const { return counts[seat - 1][rank - 1]; }
  void toBytes(uint8_t* out) const {
    for (int i = 0; i < kGoFishMemorySeats * kGoFishRanks; ++i) {
      const uint32_t v = static_cast<uint32_t>(counts[i / kGoFishRanks][i % kGoFishRanks]);
      for (int b = 0; b < 4; ++b) out[4 * i + b] = static_cast<uint8_t>(v >> (8 * b));
    }
  }
  void fromBytes(const uint8_t* in) {
    for (int i = 0; i < kGoFishMemorySeats * kGoFishRanks; ++i) {
      uint32_t v = 0;
      for (int b = 0; b < 4; ++b) v |= uint32_t(in[4 * i + b]) << (8 * b);
      counts[i / kGoFishRanks][i % kGoFishRanks] = static_cast<int32_t>(v);
    }
  }
};
static_assert(sizeof(TGoFishMemory) == 364);

// The rank with the highest count; a random one among equals.
int fishChooseRank(const std::array<int, 14>& counts);
// Moves `seat` to any other seat holding cards that is believed to hold more of the rank.
void fishChooseSeat(const TGoFishMemory& memory, int rank, int& seat);

class TFishPlayer : public TAIPlayer {
 public:
  TFishPlayer(int seat, int level);
  void getTypeName(std::string& text) const override;
  // Answers the seat's question through TCG.applyDecision.
  virtual void decide(const TGoFishMemory& memory, bool beginner);
  void decideForLevel(const TGoFishMemory& memory) { decide(memory, level_ == 0); }
  std::array<int, 14> countRanks() const;
  int slotForRank(int rank) const;

 private:
  int level_;  // 0 beginner, 1 normal
};

class TFishProPlayer final : public TFishPlayer {
 public:
  explicit TFishProPlayer(int seat);
  void getTypeName(std::string& text) const override;
  void decide(const TGoFishMemory& memory, bool beginner) override;

 private:
  int32_t counter_ = 0;
};

class TGoFishAI final : public TAbstractCardAIImpl {
 public:
  TGoFishAI();
  void cleanup() override;
  void karte_bewegt(int from, int to, TCard card) override;
  bool saveToFile(const std::string& fileName) override;
  bool loadFromFile(const std::string& fileName) override;
  void play() override;
  const TGoFishMemory& memory() const { return memory_; }
  TGoFishMemory& memory() { return memory_; }

 private:
  std::vector<std::unique_ptr<TFishPlayer>> players_;
  TGoFishMemory memory_;
};
