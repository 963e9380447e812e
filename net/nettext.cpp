/*
 * Converts hands and piles to compact text and back, and supplies the small conversions network
 * play needs for checksums, seat numbers, game codes and ports. Card texts start with a
 * three-digit count, followed by two bytes a card for hands and one for piles. Decoders check the
 * text before changing their target, so a bad text leaves it as it was.
 */
#include "net/nettext.h"

#include <algorithm>

#include "core/piles.h"

namespace {

std::string countText(int n) {
  std::string t = std::to_string(n);
  while (t.size() < 3) t.insert(t.begin(), '0');
  return t;
}

// The leading count of a hand or pile text. No hand holds 1,000 cards, so it
// is always three digits; card codes may look like digits behind it.
bool readCount(std::string_view text, size_t step, int capacity, int& count, size_t& start) {
  if (text.size() < 3) return false;
  const size_t digits = 3;
  long n = 0;
  for (size_t i = 0; i < digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    n = n * 10 + (text[i] - '0');
  }
  // The text must hold the cards it announces: "002" with step 2 needs four more bytes. Surplus
  // bytes are accepted and ignored.
  if (n > capacity || (text.size() - digits) < static_cast<size_t>(n) * step) return false;
  count = static_cast<int>(n);
  start = digits;
  return true;
}

bool cardOfCode(unsigned char code, uint8_t& rank, uint8_t& suit) {
  // Reverses codeOf: 37 is 2 * 15 + 7, suit 2 and rank 7. Valid codes run from 16 to 74 without
  // the multiples of 15. Both outputs are written even when the code is refused.
  rank = static_cast<uint8_t>(code % 15);
  suit = static_cast<uint8_t>(code / 15);
  return rank >= 1 && rank <= 14 && suit >= 1 && suit <= 4;
}

char codeOf(const TCard& c) { return static_cast<char>(c.f * 15 + c.t); }

}  // namespace

std::string encodeHand(const THand& hand) {
  const int n = std::clamp<int>(hand.anz, 0, kHandCapacity);
  std::string t = countText(n);
  for (int i = 1; i <= n; ++i) {
    t += codeOf(handAt(hand, i));
    // Only the low byte travels, so numbers above 255 do not come back unchanged.
    t += static_cast<char>(handAt(hand, i).nr & 0xFF);
  }
  return t;
}

bool decodeHand(std::string_view text, THand& out) {
  int n = 0;
  size_t p = 0;
  if (!readCount(text, 2, kHandCapacity, n, p)) return false;
  // Starts from the old hand: cards beyond the new count keep their former content.
  THand h = out;
  for (int i = 1; i <= n; ++i, p += 2) {
    TCard& c = handAt(h, i);
    if (!cardOfCode(static_cast<unsigned char>(text[p]), c.t, c.f)) return false;
    c.nr = static_cast<unsigned char>(text[p + 1]);
  }
  h.anz = static_cast<int16_t>(n);
  out = h;
  return true;
}

std::string encodeStack(const TSpieler& pile) {
  const int n = std::clamp<int>(pile.count, 0, kPileCapacity);
  std::string t = countText(n);
  for (int i = 1; i <= n; ++i) t += codeOf(pileCardAt(pile, i).code);
  return t;
}

bool decodeStack(TSpieler& pile, std::string_view text) {
  int n = 0;
  size_t p = 0;
  if (!readCount(text, 1, kPileCapacity, n, p)) return false;
  // A first pass checks the codes because the second writes directly into the pile.
  for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
    uint8_t r, s;
    if (!cardOfCode(static_cast<unsigned char>(text[p + i]), r, s)) return false;
  }
  pile.count = n;
  for (int i = 1; i <= n; ++i) {
    TCard& c = pileCardAt(pile, i).code;
    cardOfCode(static_cast<unsigned char>(text[p + static_cast<size_t>(i - 1)]), c.t, c.f);
  }
  return true;
}

// Game count 12, turn 3, dealer 2 and totals 50 and -10 give "12_32_50-10". checkSyncState
// compares the start up to the first underscore, so the game count must stay in front.
std::string netChecksumText(int gamesPlayed, int globalOnTurn, int tolbDealer, const std::vector<int>& totals) {
  std::string t = std::to_string(gamesPlayed) + "_" + std::to_string(globalOnTurn);
  if (tolbDealer > 0) t += std::to_string(tolbDealer);
  t += "_";
  for (int v : totals) t += std::to_string(v);
  return t;
}

int globalToLocalSeat(int seat, int own, int count) {
  if (count < 1) return seat;
  // The own seat becomes 1. With own 3 of 4, global seat 1 gives -1, then 3 after wrapping. One
  // correction suffices while both seats lie in 1..count.
  int local = seat - own + 1;
  if (local < 1) local += count;
  if (local > count) local -= count;
  return local;
}

int localToGlobalSeat(int seat, int own, int count) {
  if (count < 1) return seat;
  // Inverse of globalToLocalSeat: local 3 with own 3 of 4 gives 5, which wraps to 1.
  int global = seat + own - 1;
  if (global < 1) global += count;
  if (global > count) global -= count;
  return global;
}

std::string netGameCode(std::string_view internalName) {
  // The code has exactly five characters: longer names are cut, and "ab" becomes "abaaa".
  std::string code(internalName.substr(0, 5));
  while (code.size() < 5) code += 'a';
  return code;
}

int udpPort(bool hosting, bool peer) {
  // `peer` swaps the two ports, so one side's own port is the other side's peer port.
  if (peer) return hosting ? 1235 : 1234;
  return hosting ? 1234 : 1235;
}
