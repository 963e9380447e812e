// Frames per second of the full Tolb table (three dealt hands and the widow)
// with reflections and shadows at 1024 x 768, drawn through OpenGL and
// finished each frame. Needs a display (Xvfb with Mesa: set LP_NUM_THREADS to
// choose llvmpipe's threads). Besides the whole frame it times the scene's
// pure decisions alone (the draw lists and meshes of every pass). cpu_ms is
// the CPU time of the whole process per frame, the renderer's threads included.
// screens is the fill of one frame: the fragments its passes write (colour,
// depth or stencil), in screens of 1024 x 768. It does not change with the
// machine's load, so a change of fill shows where the times are too noisy.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "app/scenedemo.h"
#include "platform/platform.h"
#include "table/carddraw.h"
#include "table/scenegl.h"
#include "table/sceneenv.h"
#include "table/tablehooks.h"
#include "testsupport/fragmentcount.h"

namespace {

struct Window {
  std::unique_ptr<kt::Platform> platform;
  std::unique_ptr<TSceneArt> art;
  bool ok = false;
  Window() {
    if (!dealTolbSceneTable(11)) return;
    platform = kt::makeSdlPlatform();
    if (!platform || !platform->createWindow("Kartentisch", 1024, 768)) return;
    platform->showWindow();
    platform->setSwapInterval(0);
    glViewport(0, 0, 1024, 768);
    TSceneEnv& env = sceneEnv();
    env = TSceneEnv{};
    env.aspect = 1024.0f / 768.0f;
    env.quality = 4;
    env.seatCount = 3;
    art = std::make_unique<TSceneArt>();
    art->loadTable(1, env);  // the first table set: the round table with an inlay
    relayTolbSceneTable(cmStandard);
    ok = true;
  }
};

Window& window() {
  static Window w;
  return w;
}

double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void frame(int mode) {
  const TSceneEnv& env = sceneEnv();
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(sceneProjection(env).m.data());
  glMatrixMode(GL_MODELVIEW);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  sceneRenderer().renderscene(env, mode, false);
  window().platform->swapBuffers();
}

void BM_TolbTableFrame(benchmark::State& state) {
  if (!window().ok) {
    state.SkipWithError("no display");
    return;
  }
  const int mode = static_cast<int>(state.range(0));
  const double cpu0 = processCpuSeconds();
  for (auto _ : state) {
    frame(mode);
    glFinish();
  }
  const double cpu = processCpuSeconds() - cpu0;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // llvmpipe's threads included: on a loaded machine the fairer figure.
  state.counters["cpu_ms"] = 1000 * cpu / static_cast<double>(state.iterations());
  state.counters["vertices"] = static_cast<double>(sceneRenderer().stats.vertices);
  state.counters["sheets"] = sceneRenderer().stats.cardSheets;
  state.counters["screens"] = fragmentsWritten([&] { frame(mode); }) / (1024.0 * 768.0);
}
// 5 reflections and shadows, 4 reflections, 2 shadows, 0 plain.
BENCHMARK(BM_TolbTableFrame)->Arg(5)->Arg(4)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fixed cost of a frame: the clears and the swap to the window, with
// nothing drawn. What the scene's own steps can never take below.
void BM_EmptyFrame(benchmark::State& state) {
  if (!window().ok) {
    state.SkipWithError("no display");
    return;
  }
  const double cpu0 = processCpuSeconds();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    window().platform->swapBuffers();
    glFinish();
  }
  const double cpu = processCpuSeconds() - cpu0;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["cpu_ms"] = 1000 * cpu / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each step of the frame with reflections and shadows apart, finished one by
// one: its fill (<step>_scr, screens as above), the process's CPU time
// (<step>_ms) and the vertices it sends (<step>_vtx), to show which step a
// change should go after. Unlike the times, fill and vertices do not change
// with the machine's load.
void BM_TolbTableSteps(benchmark::State& state) {
  if (!window().ok) {
    state.SkipWithError("no display");
    return;
  }
  using BeginQuery = void (*)(GLenum, GLuint);
  using EndQuery = void (*)(GLenum);
  using QueryResult = void (*)(GLuint, GLenum, GLuint*);
  using GenQueries = void (*)(GLsizei, GLuint*);
  using DeleteQueries = void (*)(GLsizei, const GLuint*);
  const auto drop = reinterpret_cast<DeleteQueries>(SDL_GL_GetProcAddress("glDeleteQueries"));
  const auto gen = reinterpret_cast<GenQueries>(SDL_GL_GetProcAddress("glGenQueries"));
  const auto begin = reinterpret_cast<BeginQuery>(SDL_GL_GetProcAddress("glBeginQuery"));
  const auto end = reinterpret_cast<EndQuery>(SDL_GL_GetProcAddress("glEndQuery"));
  const auto result = reinterpret_cast<QueryResult>(SDL_GL_GetProcAddress("glGetQueryObjectuiv"));
  if (!gen || !begin || !end || !result || !drop) {
    state.SkipWithError("no occlusion queries");
    return;
  }
  constexpr GLenum kSamplesPassed = 0x8914, kQueryResult = 0x8866;
  GLuint query = 0;
  gen(1, &query);
  std::map<std::string, std::pair<double, double>> steps;  // fragments, CPU seconds
  std::map<std::string, long> stepVertices;
  double since = 0;
  long verticesBefore = 0;
  TSceneRenderer& r = sceneRenderer();
  r.stepDone = [&](const char* step) {
    glFinish();
    end(kSamplesPassed);
    GLuint n = 0;
    result(query, kQueryResult, &n);
    auto& s = steps[step];
    s.first += n;
    s.second += processCpuSeconds() - since;
    stepVertices[step] += r.stats.vertices - verticesBefore;
    verticesBefore = r.stats.vertices;
    since = processCpuSeconds();
    begin(kSamplesPassed, query);
  };
  for (auto _ : state) {
    const TSceneEnv& env = sceneEnv();
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(sceneProjection(env).m.data());
    glMatrixMode(GL_MODELVIEW);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glFinish();
    verticesBefore = 0;
    since = processCpuSeconds();
    begin(kSamplesPassed, query);
    r.renderscene(env, 5, false);
    end(kSamplesPassed);
    window().platform->swapBuffers();
  }
  r.stepDone = nullptr;
  drop(1, &query);
  const double frames = static_cast<double>(state.iterations());
  for (const auto& [name, s] : steps) {
    std::string key = name;
    std::replace(key.begin(), key.end(), ' ', '_');
    state.counters[key + "_scr"] = s.first / frames / (1024.0 * 768.0);
    state.counters[key + "_ms"] = 1000 * s.second / frames;
    state.counters[key + "_vtx"] = static_cast<double>(stepVertices[name]) / frames;
  }
}
BENCHMARK(BM_TolbTableSteps)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TolbTableDecisions(benchmark::State& state) {
  if (!window().ok) {
    state.SkipWithError("no display");
    return;
  }
  const TSceneEnv& env = sceneEnv();
  for (auto _ : state) {
    size_t vertices = 0;
    for (uint8_t pass : {dpReflect, dpNormal, dpShadow}) {
      TPassState ps;
      ps.drawPass = pass;
      TDrawList list;
      drawpiles(env, ps, -1, list);
      for (const TCardDraw& d : list.cards) {
        if (pass == dpShadow) {
          const TShadowOutline o = collectShadowOutline(env, d.state);
          vertices += buildShadowVolume(env, d.state, o, d.model).strips.size();
        } else {
          vertices += buildCardMesh(env, d.state).vertexCount();
        }
      }
    }
    benchmark::DoNotOptimize(vertices);
  }
}
BENCHMARK(BM_TolbTableDecisions)->Unit(benchmark::kMicrosecond);

}  // namespace
