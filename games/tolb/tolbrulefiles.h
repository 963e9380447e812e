#pragma once
// The computer player's rule files: "buben.txt" (jacks), "karten.txt" (card
// values) and "kartenf.txt" (a hand's values for a trump suit). Each holds up
// to 20 weighted cards behind a free header that ends at "|data|":
//
//   free text ... |data|
//   #1(4,1)20#      entry 1: rank 4 (Jack), suit 1 (clubs), weight 20
//
// Suit 0 matches any card of the rank, suit 5 a card of the evaluated trump
// suit. Only entries numbered 1 count. A file that is missing, has no
// "|data|", more than 20 entries, a field that is not a number or a value out
// of range is refused as a whole: one log line, and the built-in weights of
// that file are used instead.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/cardtypes.h"

constexpr int kRuleFileEntries = 20;
constexpr int kRuleFileSlots = 10;

// One cached file (entries 1..count).
struct TRuleFileSlot {
  int8_t suit[kRuleFileEntries] = {};
  int8_t rank[kRuleFileEntries] = {};
  int8_t weight[kRuleFileEntries] = {};
  int32_t count = 0;
  bool loaded = false;
  // The file as it was when read (path, size, modification time), so that
  // an evaluation round reads it again only when it changed.
  std::string file;
  int64_t fileSize = -1;
  int64_t fileTime = 0;
};

// Slots 1..10: 1 "buben.txt", 2 "karten.txt", 3 "kartenf.txt"; 4..10 unused.
TRuleFileSlot& ruleFileSlot(int slot);
// Empties slots 1..3, so that the next evaluation round reads the files again.
void tolbClearRuleFileCache();
// Empties those of slots 1..3 whose file changed since it was read (each
// evaluation round calls this). The files themselves are looked at no more
// often than once per kRuleFileCheckInterval; a moved user folder is seen at
// once.
void tolbRefreshRuleFileCache();
constexpr int64_t kRuleFileCheckInterval = 1000;  // milliseconds

// The summed weights of the file's entries that match the hand; loads the
// slot on first use (from the user data folder, copied there from the shipped
// file when missing).
int32_t ruleFileValue(const std::string& fileName, const THand& hand, int32_t trumpSuit, int32_t slot);

// Reads a rule file's text into a slot; false with the reason when refused
// (the slot is then empty).
bool parseRuleFile(std::string_view text, TRuleFileSlot& out, std::string& error);
// The built-in text of a rule file (empty for an unknown name).
std::string_view builtInRuleFile(std::string_view fileName);

// Where the shipped copy of a rule file lies; tests and tools replace it.
std::function<std::string(const std::string& fileName)>& tolbShippedRuleFile();
// The clock of that interval (milliseconds, steady); tests replace it.
std::function<int64_t()>& tolbRuleFileClock();
