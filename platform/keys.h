#pragma once
// SDL keys to the Windows virtual-key numbers the program's key handling uses
// (13 Enter, 27 Escape, 112 F1, 65..90 letters, 186..226 the OEM keys).
// Letters and digits follow the layout (SDL key code); every other key
// follows its position (scan code) with the numbers a German keyboard gives,
// so the key left of 1 ("^") is 220.
#include <cstdint>

namespace kt {

// 0 when the key has no virtual-key number.
int32_t virtualKey(int32_t sdlKeycode, int32_t sdlScancode);

}  // namespace kt
