/*
 * Checks three parts of the platform layer without opening a window: the mapping of SDL keys to
 * virtual key numbers, the lock that lets one copy run per folder, and the headless platform. The
 * key test walks a table of inputs and expected numbers. The lock test works in a temporary folder
 * that its fixture makes and removes. The headless test queues an event and a mode list, then
 * reads them back through the calls a real platform would answer.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/instance.h"
#include "platform/keys.h"
#include "platform/clock.h"
#include "platform/platform.h"

namespace {

TEST(Keys, SdlKeysBecomeVirtualKeyNumbers) {
  struct K {
    SDL_Keycode key;
    SDL_Scancode scan;
    int vk;
  };
  // Letters give the code of their capital: SDLK_a is 97 and must become 65. Both Enter keys share
  // 13, and an unknown key gives 0.
  const K cases[] = {
      {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},     {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},     {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
      {SDLK_TAB, SDL_SCANCODE_TAB, 9},            {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
      {SDLK_END, SDL_SCANCODE_END, 35},           {SDLK_HOME, SDL_SCANCODE_HOME, 36},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},         {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, 46},     {SDLK_0, SDL_SCANCODE_0, 48},
      {SDLK_9, SDL_SCANCODE_9, 57},               {SDLK_a, SDL_SCANCODE_A, 65},
      {SDLK_z, SDL_SCANCODE_Z, 90},
      {SDLK_y, SDL_SCANCODE_Z, 89},  // German layout: the letter decides
      {SDLK_F1, SDL_SCANCODE_F1, 112},            {SDLK_F12, SDL_SCANCODE_F12, 123},
      {SDLK_KP_5, SDL_SCANCODE_KP_5, 101},        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16},
      {SDLK_CARET, SDL_SCANCODE_GRAVE, 220},      {0xFC, SDL_SCANCODE_LEFTBRACKET, 186},  // Ü
      {0xDF, SDL_SCANCODE_MINUS, 219},            {SDLK_COMMA, SDL_SCANCODE_COMMA, 188},
      {SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, 226},
      {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
  };
  for (const K& k : cases) EXPECT_EQ(kt::virtualKey(k.key, k.scan), k.vk) << SDL_GetScancodeName(k.scan);
}

class InstanceDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/kt-inst-XXXXXX";
    dir = mkdtemp(tmpl);
  }
  // Runs after the test body, when the locks declared there are already destroyed.
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(InstanceDir, SecondCopyIsRefusedAndRaisesTheFirst) {
  // Both locks live in one process, so acquire() must refuse a second holder there too.
  kt::InstanceLock first, second;
  ASSERT_TRUE(first.acquire(dir));
  EXPECT_FALSE(first.pollRaise());
  EXPECT_FALSE(second.acquire(dir));
  EXPECT_TRUE(kt::InstanceLock::requestRaise(dir));
  EXPECT_TRUE(first.pollRaise());
  EXPECT_FALSE(first.pollRaise());  // once per request
  // Another folder is another program's lock.
  kt::InstanceLock other;
  // The subfolder does not exist yet; acquire() is expected to succeed all the same.
  EXPECT_TRUE(other.acquire(dir / "elsewhere"));
  // When the first ends, a new start becomes the running copy.
  first.release();
  // Asked before second takes over: with no holder there is nobody to raise.
  EXPECT_FALSE(kt::InstanceLock::requestRaise(dir));
  EXPECT_TRUE(second.acquire(dir));
}

TEST(NullPlatform, ScriptedEventsModesAndVirtualFrames) {
  kt::VirtualClock* none = nullptr;
  kt::NullPlatform p(none);
  EXPECT_TRUE(p.headless());
  EXPECT_FALSE(p.hasGL());
  kt::PlatformEvent e;
  EXPECT_FALSE(p.pollEvent(e));
  e.kind = kt::PlatformEvent::KeyDown;
  e.key = 13;
  p.queueEvent(e);
  // A fresh event, so the key 13 read below can only have come through the queue.
  kt::PlatformEvent got;
  ASSERT_TRUE(p.pollEvent(got));
  EXPECT_EQ(got.key, 13);
  p.setModes({{800, 600, 32}});
  kt::DisplayMode m;
  EXPECT_TRUE(p.enumDisplayMode(0, m));
  EXPECT_FALSE(p.enumDisplayMode(1, m));
  // The box answers 1 at once and records its two texts joined by a bar.
  EXPECT_EQ(p.systemMessageBox("c", "t", kt::SystemBoxKind::YesNo), 1);
  EXPECT_EQ(p.systemBoxes().at(0), "c|t");
}

}  // namespace
