/*
 * Turns an SDL key into a virtual-key number in two steps: letters and digits by key code,
 * everything else by a search of a scan code table. The order matters, because the layout decides
 * which letter a key types while the table knows only positions.
 */
#include "platform/keys.h"

#include <SDL.h>

namespace kt {

namespace {
struct KeyEntry {
  SDL_Scancode scancode;
  int32_t vk;
};

// Searched from the top, one number per scan code. Several keys may share a number, such as left
// and right Shift (16), so the way back to a key is not unique.
constexpr KeyEntry kKeys[] = {
    {SDL_SCANCODE_BACKSPACE, 8},     {SDL_SCANCODE_TAB, 9},
    {SDL_SCANCODE_RETURN, 13},       {SDL_SCANCODE_KP_ENTER, 13},
    {SDL_SCANCODE_LSHIFT, 16},       {SDL_SCANCODE_RSHIFT, 16},
    {SDL_SCANCODE_LCTRL, 17},        {SDL_SCANCODE_RCTRL, 17},
    {SDL_SCANCODE_LALT, 18},         {SDL_SCANCODE_RALT, 18},
    {SDL_SCANCODE_PAUSE, 19},        {SDL_SCANCODE_CAPSLOCK, 20},
    {SDL_SCANCODE_ESCAPE, 27},       {SDL_SCANCODE_SPACE, 32},
    {SDL_SCANCODE_PAGEUP, 33},       {SDL_SCANCODE_PAGEDOWN, 34},
    {SDL_SCANCODE_END, 35},          {SDL_SCANCODE_HOME, 36},
    {SDL_SCANCODE_LEFT, 37},         {SDL_SCANCODE_UP, 38},
    {SDL_SCANCODE_RIGHT, 39},        {SDL_SCANCODE_DOWN, 40},
    {SDL_SCANCODE_PRINTSCREEN, 44},  {SDL_SCANCODE_INSERT, 45},
    {SDL_SCANCODE_DELETE, 46},
    {SDL_SCANCODE_KP_0, 96},         {SDL_SCANCODE_KP_1, 97},
    {SDL_SCANCODE_KP_2, 98},         {SDL_SCANCODE_KP_3, 99},
    {SDL_SCANCODE_KP_4, 100},        {SDL_SCANCODE_KP_5, 101},
    {SDL_SCANCODE_KP_6, 102},        {SDL_SCANCODE_KP_7, 103},
    {SDL_SCANCODE_KP_8, 104},        {SDL_SCANCODE_KP_9, 105},
    {SDL_SCANCODE_KP_MULTIPLY, 106}, {SDL_SCANCODE_KP_PLUS, 107},
    {SDL_SCANCODE_KP_MINUS, 109},    {SDL_SCANCODE_KP_PERIOD, 110},
    {SDL_SCANCODE_KP_DIVIDE, 111},
    {SDL_SCANCODE_F1, 112},          {SDL_SCANCODE_F2, 113},
    {SDL_SCANCODE_F3, 114},          {SDL_SCANCODE_F4, 115},
    {SDL_SCANCODE_F5, 116},          {SDL_SCANCODE_F6, 117},
    {SDL_SCANCODE_F7, 118},          {SDL_SCANCODE_F8, 119},
    {SDL_SCANCODE_F9, 120},          {SDL_SCANCODE_F10, 121},
    {SDL_SCANCODE_F11, 122},         {SDL_SCANCODE_F12, 123},
    {SDL_SCANCODE_NUMLOCKCLEAR, 144}, {SDL_SCANCODE_SCROLLLOCK, 145},
    // German layout positions of the OEM keys.
    {SDL_SCANCODE_LEFTBRACKET, 186},  // Ü
    {SDL_SCANCODE_RIGHTBRACKET, 187}, // +
    {SDL_SCANCODE_COMMA, 188},
    {SDL_SCANCODE_SLASH, 189},        // -
    {SDL_SCANCODE_PERIOD, 190},
    {SDL_SCANCODE_BACKSLASH, 191},    // #
    {SDL_SCANCODE_NONUSHASH, 191},
    {SDL_SCANCODE_SEMICOLON, 192},    // Ö
    {SDL_SCANCODE_MINUS, 219},        // ß
    {SDL_SCANCODE_GRAVE, 220},        // ^
    {SDL_SCANCODE_EQUALS, 221},       // ´
    {SDL_SCANCODE_APOSTROPHE, 222},   // Ä
    {SDL_SCANCODE_NONUSBACKSLASH, 226},  // <
};
}  // namespace

int32_t virtualKey(int32_t sdlKeycode, int32_t sdlScancode) {
  // On a German keyboard the key typing Z sits at the scan code SDL calls Y; by key code it still
  // gives 90. An umlaut lies outside a..z and goes on to the table.
  if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) return sdlKeycode - SDLK_a + 65;
  // Keypad digits have other key codes, so they miss this range and get 96..105 below. A top-row
  // key whose code is no digit has no table entry and gives 0.
  if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) return sdlKeycode - SDLK_0 + 48;
  for (const KeyEntry& k : kKeys)
    if (k.scancode == sdlScancode) return k.vk;
  return 0;
}

}  // namespace kt
