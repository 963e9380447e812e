#pragma once
// Walks every seven-card hand of a 52-card deck, one card per loop level, so
// the enumeration test and the benchmark time and count the same walk.
#include <bit>
#include <cstdint>

#include "core/cardtypes.h"
#include "games/poker/pokerseven.h"

template <class Fn>
void forEachSevenCardHand(const TCard (&deck)[52], Fn&& fn) {
  THand64 h;
  h.anz = 7;
  for (int a = 0; a < 52; ++a) {
    h.k[0] = deck[a];
    for (int b = a + 1; b < 52; ++b) {
      h.k[1] = deck[b];
      for (int c = b + 1; c < 52; ++c) {
        h.k[2] = deck[c];
        for (int d = c + 1; d < 52; ++d) {
          h.k[3] = deck[d];
          for (int e = d + 1; e < 52; ++e) {
            h.k[4] = deck[e];
            for (int f = e + 1; f < 52; ++f) {
              h.k[5] = deck[f];
              for (int g = f + 1; g < 52; ++g) {
                h.k[6] = deck[g];
                fn(static_cast<const THand64&>(h));
              }
            }
          }
        }
      }
    }
  }
}

// The same walk on card bit sets (card i: poker rank i / 4, suit i % 4), each
// hand valued by the rank-key route: the key's product is carried from loop
// level to loop level, and only when six cards hold four of one suit does the
// seventh card look for a flush. fn(cards, value).
template <class Fn>
void forEachSevenCardRankKeyValue(const TPokerSevenTables& t, Fn&& fn) {
  uint64_t bit[52];
  uint32_t hash[52];
  uint32_t suits[52];
  for (int i = 0; i < 52; ++i) {
    const int pos = 16 * (i % 4) + i / 4;
    bit[i] = uint64_t{1} << pos;
    hash[i] = t.cardHash[pos];
    suits[i] = 1u << (4 * (i % 4));  // one counting nibble per suit
  }
  for (int a = 0; a < 52; ++a) {
    for (int b = a + 1; b < 52; ++b) {
      const uint64_t mb = bit[a] | bit[b], hb = hash[a] + hash[b];
      const uint32_t sb = suits[a] + suits[b];
      for (int c = b + 1; c < 52; ++c) {
        const uint64_t mc = mb | bit[c], hc = hb + hash[c];
        const uint32_t sc = sb + suits[c];
        for (int d = c + 1; d < 52; ++d) {
          const uint64_t md = mc | bit[d], hd = hc + hash[d];
          const uint32_t sd = sc + suits[d];
          for (int e = d + 1; e < 52; ++e) {
            const uint64_t me = md | bit[e], he = hd + hash[e];
            const uint32_t se = sd + suits[e];
            for (int f = e + 1; f < 52; ++f) {
              const uint64_t mf = me | bit[f], hf = he + hash[f];
              const uint32_t sf = se + suits[f];
              if (((sf + 0x4444) & 0x8888) == 0) {
                for (int g = f + 1; g < 52; ++g) fn(mf | bit[g], pokerSevenHashValue(t, hf + hash[g]));
              } else {
                for (int g = f + 1; g < 52; ++g) {
                  const uint64_t m = mf | bit[g];
                  const uint32_t flush = (sf + suits[g] + 0x3333) & 0x8888;
                  fn(m, flush ? pokerSevenFlushValue(t, m, std::countr_zero(flush) / 4)
                              : pokerSevenHashValue(t, hf + hash[g]));
                }
              }
            }
          }
        }
      }
    }
  }
}
