// The real executable with the start switch KARTENTISCH_START=tolb: a Tolb
// game is dealt right after the start and the window shows the dealt table.
// The screen of the X server is read back (through libX11, loaded at run
// time) and kept as screenshots/scene_e2e_tolb.png.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/screenshot.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The screen of $DISPLAY as an image; empty when there is none.
kt::Image grabScreen() {
  kt::Image img;
  void* lib = dlopen("libX11.so.6", RTLD_NOW);
  if (!lib) return img;
  auto open = reinterpret_cast<Display* (*)(const char*)>(dlsym(lib, "XOpenDisplay"));
  auto close = reinterpret_cast<int (*)(Display*)>(dlsym(lib, "XCloseDisplay"));
  auto root = reinterpret_cast<Window (*)(Display*)>(dlsym(lib, "XDefaultRootWindow"));
  auto attrs = reinterpret_cast<Status (*)(Display*, Window, XWindowAttributes*)>(dlsym(lib, "XGetWindowAttributes"));
  auto get = reinterpret_cast<XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int)>(
      dlsym(lib, "XGetImage"));
  Display* d = open && close && root && attrs && get ? open(nullptr) : nullptr;
  if (d) {
    const Window r = root(d);
    XWindowAttributes a{};
    attrs(d, r, &a);
    if (XImage* x = get(d, r, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap)) {
      img.width = a.width;
      img.height = a.height;
      img.rgba.resize(static_cast<size_t>(a.width) * static_cast<size_t>(a.height) * 4);
      for (int y = 0; y < a.height; ++y)
        for (int xx = 0; xx < a.width; ++xx) {
          const unsigned long p = XGetPixel(x, xx, y);
          uint8_t* q = &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(xx)) * 4];
          q[0] = static_cast<uint8_t>((p >> 16) & 0xff);
          q[1] = static_cast<uint8_t>((p >> 8) & 0xff);
          q[2] = static_cast<uint8_t>(p & 0xff);
          q[3] = 255;
        }
      XDestroyImage(x);
    }
    close(d);
  }
  dlclose(lib);
  return img;
}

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
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  std::string tmpl = (fs::temp_directory_path() / "kt-scene-e2e-XXXXXX").string();
  const fs::path home = mkdtemp(tmpl.data());
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string v(*e);
    if (v.rfind("XDG_DATA_HOME=", 0) == 0 || v.rfind("KARTENTISCH_START=", 0) == 0) continue;
    env.push_back(v);
  }
  env.push_back("XDG_DATA_HOME=" + home.string());
  env.push_back("KARTENTISCH_START=tolb");
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = std::string(KT_BUILD_DIR) + "/kartentisch";
  char* argv[] = {exe.data(), nullptr};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  const std::string out = (home / "out.txt").string();
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &fa, nullptr, argv, envp.data()), 0);
  posix_spawn_file_actions_destroy(&fa);

  // The deal is over once the table shows and the picture stands still (the
  // game waits for the human's bid).
  kt::Image shot, previous;
  int green = 0, light = 0;
  bool shown = false;
  const auto end = std::chrono::steady_clock::now() + 90s;
  while (!shown && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(1s);
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      break;
    }
    previous = std::move(shot);
    shot = grabScreen();
    if (shot.width == 0) break;
    shown = showsDealtTable(shot, green, light) && previous.rgba == shot.rgba;
  }
  if (pid > 0) {
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 50 && waitpid(pid, &status, WNOHANG) != pid; ++i) std::this_thread::sleep_for(100ms);
    kill(pid, SIGKILL);
    waitpid(pid, &status, WNOHANG);
  }
  if (shot.width > 0) kt::writePng(kt::screenshotDir() / "scene_e2e_tolb.png", shot);
  fs::remove_all(home);
  ASSERT_GT(shot.width, 0) << "the screen could not be read";
  EXPECT_TRUE(shown) << "green " << green << ", light " << light;
}

}  // namespace
