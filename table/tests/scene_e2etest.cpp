// The real executable with the start switch KARTENTISCH_START=tolb: a Tolb
// game is dealt right after the start and the window shows the dealt table.
// It runs on an X server of its own, whose screen is read back and kept as
// screenshots/scene_e2e_tolb.png.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/screenshot.h"
#include "testsupport/xsession.h"

namespace {

using namespace std::chrono_literals;

// Green cloth in the middle and light card faces below it.
bool showsDealtTable(const kt::Image& img, int& green, int& light) {
  green = light = 0;
  for (int y = 0; y < img.height; y += 4)
    for (int x = 0; x < img.width; x += 4) {
      const uint8_t* p = img.pixel(x, y);
      green += p[1] > p[0] + 30 && p[1] > p[2] + 20;
      light += p[0] > 220 && p[1] > 220 && p[2] > 200;
    }
  return green > 2000 && light > 400;
}

TEST(SceneProgram, StartSwitchShowsTheDealtTolbTable) {
  if (const std::string missing = e2e::missingTools(); !missing.empty()) GTEST_SKIP() << missing;
  e2e::TempFolder home("kt-scene-e2e");
  e2e::XServer server;
  ASSERT_TRUE(server.ok()) << "Xvfb named no display";
  e2e::Program program(server, home.path());
  ASSERT_TRUE(program.start({"--edition", "tolb"}, {"KARTENTISCH_START=tolb"}, home.path() / "out.txt"));

  // The deal is over once the table shows and the picture stands still (the
  // game waits for the human's bid).
  kt::Image shot, previous;
  int green = 0, light = 0;
  bool shown = false;
  const auto end = std::chrono::steady_clock::now() + 90s;
  while (!shown && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(1s);
    if (!program.running()) break;
    previous = std::move(shot);
    shot = server.grab();
    if (shot.width == 0) break;
    shown = showsDealtTable(shot, green, light) && previous.rgba == shot.rgba;
  }
  program.stop();
  if (shot.width > 0) kt::writePng(kt::screenshotDir() / "scene_e2e_tolb.png", shot);
  ASSERT_GT(shot.width, 0) << "the screen could not be read";
  EXPECT_TRUE(shown) << "green " << green << ", light " << light;
}

}  // namespace
