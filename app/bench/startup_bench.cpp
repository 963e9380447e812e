// A windowed start with an existing user folder: the program is started with
// "/2 --frames 1" (a window, one drawn frame, then it closes) and timed from
// the spawn to its exit. Needs a display (run it under xvfb-run) and the built
// data folder (KARTENTISCH_DATA). The first run, with an empty user folder,
// runs the graphics test and is not timed.
// Its counter first_menu_ms times the same start from the spawn to the first
// drawn frame of the start screen (the program reports it with
// --report-first-menu), without the closing that the whole start includes.
//
// The idle window: the same start once with 1 and once with 1 + N frames of
// the untouched main menu; the difference gives the frames per second and the
// processor time per second of wall time the idle window costs (with the
// frame cap of the default display options).
//
// A window left alone, measured while it runs: the processor time over 10 s
// of wall time, read from /proc, of the main menu nobody touches
// (BM_IdleMenuCpu, and once its flying cards have come to rest
// BM_SettledMenuCpu) and of a Tolb table waiting for the player's card
// (BM_WaitingTableCpu, the computer answering the questions before it, see
// KARTENTISCH_START=tolb-play), also with the pointer resting on a hand
// card (BM_WaitingTableHoveredCpu, needs xdotool). Set LP_NUM_THREADS=0 so that Mesa's threads
// do not hide the cost of drawing from one core.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>

#include <fstream>
#include <thread>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path programPath() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return self.parent_path().parent_path() / "kartentisch";
}

struct RunCost {
  double wallSeconds = 0;
  double cpuSeconds = 0;  // user and system time of the program
  double firstMenuSeconds = -1;  // from the spawn to the first drawn menu, when asked for
  double firstMenuCpuSeconds = -1;  // the program's processor time until then
};

// This process's environment with HOME at `home` and `extra` added.
std::vector<std::string> environmentFor(const fs::path& home, const std::vector<std::string>& extra = {}) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).substr(0, 5) != "HOME=") env.emplace_back(*e);
  env.push_back("HOME=" + home.string());
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// The strings as the null-ended list that posix_spawn takes.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> list;
  for (auto& s : strings) list.push_back(s.data());
  list.push_back(nullptr);
  return list;
}

// What the program reported of its first menu frame: the seconds after
// `start` and the processor seconds it had used; false when it reported none.
bool readFirstMenu(int fd, std::chrono::steady_clock::time_point start, RunCost& cost) {
  std::string out;
  char buf[256];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  const size_t at = out.find("first-menu-frame ");
  if (at == std::string::npos) return false;
  char* end = nullptr;
  const long long ns = std::strtoll(out.c_str() + at + 17, &end, 10);
  const long long cpuUs = std::strtoll(end, nullptr, 10);
  const std::chrono::steady_clock::time_point shown{std::chrono::nanoseconds(ns)};
  cost.firstMenuSeconds = std::chrono::duration<double>(shown - start).count();
  cost.firstMenuCpuSeconds = double(cpuUs) / 1e6;
  return true;
}

// Runs the program with HOME set to `home` for `frames` frames; false when it
// could not run or failed.
bool runOnce(const fs::path& program, const fs::path& home, int frames = 1, RunCost* cost = nullptr,
             bool firstMenu = false) {
  std::vector<std::string> env = environmentFor(home);
  std::vector<char*> envp = pointersTo(env);
  std::string prog = program.string(), a1 = "/2", a2 = "--frames", a3 = std::to_string(frames),
              a4 = "--report-first-menu";
  char* argv[] = {prog.data(), a1.data(), a2.data(), a3.data(), firstMenu ? a4.data() : nullptr, nullptr};
  int pipeFds[2] = {-1, -1};
  if (firstMenu && pipe(pipeFds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (firstMenu) {
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const auto start = std::chrono::steady_clock::now();
  const int rc = posix_spawn(&pid, prog.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  RunCost menu;
  if (firstMenu) {
    close(pipeFds[1]);
    if (rc == 0) readFirstMenu(pipeFds[0], start, menu);
    close(pipeFds[0]);
  }
  if (rc != 0) return false;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  if (cost) {
    cost->firstMenuSeconds = menu.firstMenuSeconds;
    cost->firstMenuCpuSeconds = menu.firstMenuCpuSeconds;
    cost->wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    cost->cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_WindowedStart(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  const fs::path program = programPath();
  char pattern[] = "/tmp/kt-startup-XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (!dir) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path home(dir);
  if (!runOnce(program, home)) {  // the first start: graphics test, user folder
    state.SkipWithError("the program did not run");
    fs::remove_all(home);
    return;
  }
  // Processor time too: on a busy machine the wall time mostly measures the others.
  double cpu = 0, firstMenu = 0, firstMenuCpu = 0;
  for (auto _ : state) {
    RunCost cost, menu;
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = runOnce(program, home, 1, &cost);
    const auto t1 = std::chrono::steady_clock::now();
    // The first frame shows the loading picture; the menu follows a few frames later.
    if (!ok || !runOnce(program, home, 10, &menu, true) || menu.firstMenuSeconds < 0) {
      state.SkipWithError("the program failed or drew no menu");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    cpu += cost.cpuSeconds;
    firstMenu += menu.firstMenuSeconds * 1000;
    firstMenuCpu += menu.firstMenuCpuSeconds * 1000;
  }
  state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
  // From the spawn to the first drawn frame of the menu, without the closing.
  state.counters["first_menu_ms"] = benchmark::Counter(firstMenu, benchmark::Counter::kAvgIterations);
  state.counters["first_menu_cpu_ms"] = benchmark::Counter(firstMenuCpu, benchmark::Counter::kAvgIterations);
  std::error_code ec;
  fs::remove_all(home, ec);
}
BENCHMARK(BM_WindowedStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_IdleWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  const int frames = static_cast<int>(state.range(0));
  const fs::path program = programPath();
  char pattern[] = "/tmp/kt-idle-XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (!dir) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path home(dir);
  if (!runOnce(program, home)) {
    state.SkipWithError("the program did not run");
    fs::remove_all(home);
    return;
  }
  double fps = 0, cpu = 0;
  for (auto _ : state) {
    RunCost start, idle;
    if (!runOnce(program, home, 1, &start) || !runOnce(program, home, 1 + frames, &idle)) {
      state.SkipWithError("the program failed");
      break;
    }
    const double wall = idle.wallSeconds - start.wallSeconds;
    state.SetIterationTime(wall > 0 ? wall : 1e-9);
    fps = wall > 0 ? frames / wall : 0;
    cpu = wall > 0 ? (idle.cpuSeconds - start.cpuSeconds) / wall : 0;
  }
  state.counters["fps"] = fps;
  state.counters["cpu_per_wall"] = cpu;
  std::error_code ec;
  fs::remove_all(home, ec);
}
BENCHMARK(BM_IdleWindow)->Arg(300)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A program that keeps running: started with HOME at `home`, its standard
// output read through a pipe.
class RunningProgram {
 public:
  RunningProgram(const fs::path& program, const fs::path& home, const std::vector<std::string>& args,
                 const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env = environmentFor(home, extraEnv);
    std::vector<char*> envp = pointersTo(env);
    std::vector<std::string> argStrings{program.string()};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv = pointersTo(argStrings);
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, argStrings[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fds[0];
  }
  ~RunningProgram() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  // Reads the output until it holds `text`; false when the program ended or the time ran out.
  bool waitForOutput(const std::string& text, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    char buf[4096];
    while (pid_ > 0 && output_.find(text) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, int(left.count())) <= 0) continue;
      const ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) return false;
      output_.append(buf, size_t(n));
    }
    return pid_ > 0;
  }
  // User and system time so far in seconds; negative when it cannot be read.
  double cpuSeconds() const {
    std::ifstream f("/proc/" + std::to_string(pid_) + "/stat");
    std::string stat;
    std::getline(f, stat);
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    // After the name: state is field 3, utime and stime are fields 14 and 15.
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
      if (i == 14) utime = std::atoll(field.c_str());
      if (i == 15) stime = std::atoll(field.c_str());
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
  }
  bool running() const { return pid_ > 0 && kill(pid_, 0) == 0; }
  pid_t pid() const { return pid_; }
  const std::string& output() const { return output_; }

 private:
  pid_t pid_ = 0;
  int out_ = -1;
  std::string output_;
};

// Starts the program, waits for `ready` in its output and `lead` more for
// the window to settle, then measures its processor time per second of wall time.
void measureLeftAlone(benchmark::State& state, const std::vector<std::string>& args,
                      const std::vector<std::string>& env, const std::string& ready,
                      const std::function<bool(const RunningProgram&)>& then = {},
                      std::chrono::seconds lead = std::chrono::seconds(3)) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  const fs::path program = programPath();
  std::string pattern = (fs::temp_directory_path() / "kt-left-alone-XXXXXX").string();
  const char* dir = mkdtemp(pattern.data());
  if (!dir) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path home(dir);
  if (!runOnce(program, home)) {  // the first start: graphics test, user folder
    state.SkipWithError("the program did not run");
    fs::remove_all(home);
    return;
  }
  double cpuPerWall = 0;
  for (auto _ : state) {
    RunningProgram run(program, home, args, env);
    if (!run.waitForOutput(ready, std::chrono::seconds(180))) {
      state.SkipWithError(("no \"" + ready + "\" from the program").c_str());
      break;
    }
    if (then && !then(run)) {
      state.SkipWithError("the program could not be driven");
      break;
    }
    std::this_thread::sleep_for(lead);
    const double cpu0 = run.cpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double cpu1 = run.cpuSeconds();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!run.running() || cpu0 < 0 || cpu1 < 0) {
      state.SkipWithError("the program ended");
      break;
    }
    state.SetIterationTime(wall);
    cpuPerWall = (cpu1 - cpu0) / wall;
  }
  state.counters["cpu_per_wall"] = cpuPerWall;
  std::error_code ec;
  fs::remove_all(home, ec);
}

void BM_IdleMenuCpu(benchmark::State& state) {
  measureLeftAlone(state, {"/2", "--report-first-menu"}, {}, "first-menu-frame ");
}
BENCHMARK(BM_IdleMenuCpu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The same menu left alone long enough for its flying cards to have come to
// rest (half a minute without input, then their last flights).
void BM_SettledMenuCpu(benchmark::State& state) {
  measureLeftAlone(state, {"/2", "--report-first-menu"}, {}, "first-menu-frame ", {}, std::chrono::seconds(45));
}
BENCHMARK(BM_SettledMenuCpu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WaitingTableCpu(benchmark::State& state) {
  measureLeftAlone(state, {"/2", "--edition", "tolb"}, {"KARTENTISCH_START=tolb-play", "KARTENTISCH_SEED=1"},
                   "kt-start card-asked");
}
BENCHMARK(BM_WaitingTableCpu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The same with the pointer resting on the fifth hand card, which is raised
// and sways (xdotool moves the pointer).
void BM_WaitingTableHoveredCpu(benchmark::State& state) {
  measureLeftAlone(state, {"/2", "--edition", "tolb"}, {"KARTENTISCH_START=tolb-play", "KARTENTISCH_SEED=1"},
                   "kt-start card-asked", [](const RunningProgram& run) {
                     const std::string& out = run.output();
                     const size_t at = out.find("kt-start card-asked");
                     const size_t x = out.find(" x=", at), y = out.find(" y=", at);
                     if (x == std::string::npos || y == std::string::npos) return false;
                     const std::string move = "xdotool mousemove --window $(xdotool search --sync --pid " +
                                              std::to_string(run.pid()) + " | head -n 1) " +
                                              std::to_string(std::atoi(out.c_str() + x + 3)) + " " +
                                              std::to_string(std::atoi(out.c_str() + y + 3)) + " >/dev/null 2>&1";
                     return std::system(move.c_str()) == 0;
                   });
}
BENCHMARK(BM_WaitingTableHoveredCpu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
