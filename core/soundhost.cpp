/*
 * Defines the shared host and maps seats to voices.
 */
#include "core/soundhost.h"

TSoundHost soundHost;

int seatVoice(int seat) {
  // Seats outside 0..8 come back unchanged.
  const int32_t v = seat >= 0 && seat <= 8 && soundHost.seatVoices ? soundHost.seatVoices[seat] : 0;
  return v == 0 ? seat : v;
}
