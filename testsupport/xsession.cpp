/*
 * Starts an Xvfb and the program as child processes and watches them from outside, by polling
 * their exit state, output files, windows and screen. A Program holds a reference to its XServer
 * and takes the display name, window search and screen reads from it, so the server must outlive
 * it. The order of use is start, then findWindow, then focus or grab, because the last two need
 * the window id and position found before. Failures to start, find or read come back as false, -1
 * or something empty.
 */
#include "testsupport/xsession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/paths.h"

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The result points into the strings' own buffers, so the vector must stay alive and unchanged
// until the spawn call has returned. The closing null marks the end, as argv and envp require.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// The libX11 calls the screen reader needs.
struct XCalls {
  Display* (*open)(const char*) = nullptr;
  int (*close)(Display*) = nullptr;
  Window (*root)(Display*) = nullptr;
  Status (*attributes)(Display*, Window, XWindowAttributes*) = nullptr;
  XImage* (*getImage)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) = nullptr;

  // A name that dlsym does not find leaves its pointer null, which ok() reports.
  explicit XCalls(void* lib) {
    open = reinterpret_cast<decltype(open)>(dlsym(lib, "XOpenDisplay"));
    close = reinterpret_cast<decltype(close)>(dlsym(lib, "XCloseDisplay"));
    root = reinterpret_cast<decltype(root)>(dlsym(lib, "XDefaultRootWindow"));
    attributes = reinterpret_cast<decltype(attributes)>(dlsym(lib, "XGetWindowAttributes"));
    getImage = reinterpret_cast<decltype(getImage)>(dlsym(lib, "XGetImage"));
  }
  bool ok() const { return open && close && root && attributes && getImage; }
};

}  // namespace

std::string readFile(const fs::path& file) {
  std::ifstream f(file, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The shell runs the command, so it may hold assignments and redirections. The exit code is
// dropped: a failure shows only in what was or was not printed.
std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

// The steady clock keeps the limit free of changes to the system time. The call after the deadline
// catches a state reached during the last sleep, and makes sure `done` is asked once even with a
// limit of zero.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit, std::chrono::milliseconds poll) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(poll);
  }
  return done();
}

int changedPixels(const kt::Image& a, const kt::Image& b, int x0, int y0, int x1, int y1) {
  if (a.width != b.width || a.height != b.height) return -1;
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(a.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(a.width, x1); ++x) {
      const uint8_t *p = a.pixel(x, y), *q = b.pixel(x, y);
      // The differences of red, green and blue are added up, alpha is left out: 20 + 20 + 20 does
      // not count as a change, 20 + 20 + 21 does.
      n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
    }
  return n;
}

int changedPixels(const kt::Image& a, const kt::Image& b) { return changedPixels(a, b, 0, 0, a.width, a.height); }

void stopProcess(pid_t& pid) {
  // kill() would take 0 or a negative number as a whole group of processes.
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  // 100 polls of 50 ms make the five seconds. waitpid gives 0 while the child runs; once it has
  // been reaped here, the next call fails with -1, so the SIGKILL branch is skipped.
  for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i) std::this_thread::sleep_for(50ms);
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  // Makes a second call, such as the one from a destructor, do nothing instead of signalling a
  // number the system may have given to another process.
  pid = -1;
}

std::string missingTools() {
  if (run("command -v xdotool").empty()) return "xdotool is missing (./test.sh installs it)";
  if (run("command -v Xvfb").empty()) return "Xvfb is missing";
  return {};
}

std::string missingData() {
  // The build lists every file it writes into the data folder.
  std::ifstream list(fs::path(KT_BUILD_DIR) / "datafiles.txt");
  // Without the list there is nothing to compare, and the answer is the same as for a complete
  // folder.
  if (!list) return {};
  const fs::path data = kt::dataDir();
  std::string first;
  int missing = 0, total = 0;
  for (std::string rel; std::getline(list, rel);) {
    if (rel.empty()) continue;
    ++total;
    std::error_code ec;
    if (!fs::exists(data / rel, ec)) {
      if (first.empty()) first = rel;
      ++missing;
    }
  }
  if (missing == 0) return {};
  return "the data folder " + data.string() + " lacks " + std::to_string(missing) + " of its " +
         std::to_string(total) + " files (" + first +
         " first): build the data as well (cmake --build build builds it), or point KARTENTISCH_DATA at a "
         "complete one";
}

TempFolder::TempFolder(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, hence the writable buffer. On failure path_ stays empty and
  // the destructor removes nothing.
  if (mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

XServer::XServer(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) return;
  // With -displayfd the server picks a free display itself and writes its number and a newline to
  // that descriptor once it can be used.
  std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                   std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp"};
  std::vector<char*> argv = pointers(args);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  const int rc = posix_spawnp(&pid_, "Xvfb", &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // The parent's copy of the writing end has to go before the read: otherwise a server that died
  // early would never cause an end of file, and the loop below would hang.
  close(fds[1]);
  std::string number;
  char c = 0;
  while (rc == 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  // After a failed spawn the pid is not defined, and the destructor must not signal it.
  if (rc != 0) pid_ = -1;
  if (!number.empty()) display_ = ":" + number;
}

XServer::~XServer() {
  // Closing the display needs both the loaded library and a living server, so it comes before
  // dlclose and stopProcess.
  if (screen_) XCalls(lib_).close(static_cast<Display*>(screen_));
  if (lib_) dlclose(lib_);
  stopProcess(pid_);
}

OwnDisplay::OwnDisplay(int width, int height) : server_(width, height) {
  // server_ is already up at this point. The old value is copied because setenv may invalidate the
  // pointer from getenv.
  if (const char* d = std::getenv("DISPLAY")) {
    old_ = d;
    hadOld_ = true;
  }
  if (server_.ok()) setenv("DISPLAY", server_.display().c_str(), 1);
}

// The body runs before server_ is destroyed, so DISPLAY no longer names the server when it stops.
OwnDisplay::~OwnDisplay() {
  if (hadOld_) setenv("DISPLAY", old_.c_str(), 1);
  else unsetenv("DISPLAY");
}

// Unqualified, the name would find this member again and recurse without end.
std::string XServer::run(const std::string& command) const { return e2e::run("DISPLAY=" + display_ + " " + command); }

// The connection is opened once and kept for later grabs; after a failure the next call tries
// again.
bool XServer::openScreen() {
  if (screen_) return true;
  if (!lib_) lib_ = dlopen("libX11.so.6", RTLD_NOW);
  if (!lib_) return false;
  const XCalls x(lib_);
  if (x.ok()) screen_ = x.open(display_.c_str());
  return screen_ != nullptr;
}

kt::Image XServer::grab() {
  if (!openScreen()) return {};
  const XCalls x(lib_);
  Display* d = static_cast<Display*>(screen_);
  XWindowAttributes a{};
  x.attributes(d, x.root(d), &a);
  return grab(0, 0, a.width, a.height);
}

kt::Image XServer::grab(int left, int top, int w, int h) {
  kt::Image out;
  if (w <= 0 || h <= 0 || !openScreen()) return out;
  const XCalls x(lib_);
  Display* d = static_cast<Display*>(screen_);
  XImage* img = x.getImage(d, x.root(d), left, top, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
  if (!img) return out;
  out.width = w;
  out.height = h;
  out.rgba.reserve(size_t(w) * size_t(h) * 4);
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx) {
      // Red sits in bits 16 to 23, green in 8 to 15, blue in 0 to 7: 0x3366CC becomes 51, 102,
      // 204. Alpha is set to opaque.
      const unsigned long p = img->f.get_pixel(img, xx, yy);
      out.rgba.insert(out.rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255});
    }
  // Going through the image's own function pointers, as for get_pixel above, needs no further
  // symbol from libX11.
  img->f.destroy_image(img);
  return out;
}

bool Program::start(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                    const fs::path& outFile, const fs::path& errFile) {
  std::vector<std::string> all = {std::string(KT_BUILD_DIR) + "/kartentisch"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv = pointers(all);
  // The test's own user folder and server; no start switch left over from
  // outside, and the test's own values over the inherited ones.
  const auto setHere = [&extraEnv](const std::string& v) {
    // The name is compared together with its "=", so an extra "A=1" replaces an inherited "A=2"
    // but leaves "AB=2" alone.
    for (const std::string& x : extraEnv)
      if (const size_t eq = x.find('='); eq != std::string::npos && v.rfind(x.substr(0, eq + 1), 0) == 0) return true;
    return false;
  };
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string v(*e);
    if (v.rfind("XDG_DATA_HOME=", 0) == 0 || v.rfind("KARTENTISCH_START=", 0) == 0 ||
        v.rfind("KARTENTISCH_EDITION=", 0) == 0 || v.rfind("DISPLAY=", 0) == 0 || setHere(v))
      continue;
    env.push_back(v);
  }
  env.push_back("XDG_DATA_HOME=" + home_.string());
  env.push_back("DISPLAY=" + server_.display());
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> envp = pointers(env);
  out = outFile;
  err = errFile;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Sharing one open file also shares its write position, so the two streams do not overwrite each
  // other.
  if (err.empty())
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
  else
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Forgets the window and exit code of an earlier run, so that they are not taken for this one's.
  window.clear();
  exitCode = -1;
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return pid > 0;
}

// `from` is a byte offset; passing the output's earlier length skips text that was already there.
// While the file is shorter than that, nothing is found and the wait goes on.
bool Program::waitForOutput(const std::string& text, std::chrono::milliseconds limit, size_t from) const {
  return waitUntil([&] { return output().find(text, from) != std::string::npos; }, limit);
}

// A child can be reaped only once, so its result is kept in exitCode and pid becomes -1; later
// calls answer true from that alone, as they do when nothing was started.
bool Program::reaped() {
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, WNOHANG) != pid) return pid <= 0;
  pid = -1;
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
  return true;
}

bool Program::running() { return !reaped(); }

int Program::ended(std::chrono::milliseconds limit) {
  return waitUntil([&] { return reaped(); }, limit, 50ms) ? exitCode : -1;
}

bool Program::findWindow(std::chrono::milliseconds limit) {
  if (!waitUntil(
          [&] {
            const std::string id = server_.xdotool("search --onlyvisible --pid " + std::to_string(pid));
            // xdotool prints one id per line and the first is taken. Empty output leaves window
            // empty, which keeps the poll going.
            window = id.substr(0, id.find('\n'));
            return !window.empty();
          },
          limit, 100ms))
    return false;
  // The answer has lines such as "X=112", which sets left to 112. It is read only here, so a
  // window that moves later needs another findWindow before grab.
  std::istringstream geometry(server_.xdotool("getwindowgeometry --shell " + window));
  for (std::string line; std::getline(geometry, line);) {
    if (line.rfind("X=", 0) == 0) left = std::stoi(line.substr(2));
    if (line.rfind("Y=", 0) == 0) top = std::stoi(line.substr(2));
  }
  return true;
}

// --sync waits until the focus has really changed, so keys sent next do not go elsewhere.
void Program::focus() const { server_.xdotool("windowraise " + window + " windowfocus --sync " + window); }

}  // namespace e2e
