#pragma once
// Walks every seven-card hand of a 52-card deck, one card per loop level, so
// the enumeration test and the benchmark time and count the same walk.
#include "core/cardtypes.h"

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
