// Texture loading at a game start: the faces of the picture set cut from
// their sheets and uploaded, the backs, the hidden face, the suit icons and
// the table and room pictures. Needs a display (run it under xvfb-run) and
// the built data folder (KARTENTISCH_DATA).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/cardtextures.h"
#include "core/cardhooks.h"
#include "framework/textures.h"
#include "platform/platform.h"

namespace {

kt::Platform* window() {
  static std::unique_ptr<kt::Platform> platform = [] {
    auto p = kt::makeSdlPlatform();
    if (p && !p->createWindow("bench", 320, 240)) p.reset();
    return p;
  }();
  return platform && platform->hasGL() ? platform.get() : nullptr;
}

// Arguments: game kind, picture set.
void BM_GameStartTextures(benchmark::State& state) {
  if (!window()) {
    state.SkipWithError("no OpenGL window");
    return;
  }
  const auto kind = static_cast<uint8_t>(state.range(0));
  const auto set = static_cast<int32_t>(state.range(1));
  TGLTextureUploader uploader;
  for (auto _ : state) {
    TFXLTextures tex;  // a fresh cache, as at the program's start
    tex.setTextureUploader(&uploader);
    tex.glVersion = 21;
    TComposedFaces faces;
    kbladen(tex, set, kind, 2, faces);
    lkb(tex, faces, kind, 2, 1);
    loadTableTextures(tex, "\\2\\env1", "\\2\\env1");
    if (tex.textureFailures != 0) state.SkipWithError("a picture failed to load");
  }
}
BENCHMARK(BM_GameStartTextures)
    ->Args({gkTolb, 1})
    ->Args({gkTolb, 5})
    ->Args({gkRomme, 1})
    ->Args({gkRomme, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

namespace {

// The parts: decoding and cutting the sheets alone (no OpenGL).
void BM_ComposeFaces(benchmark::State& state) {
  const auto kind = static_cast<uint8_t>(state.range(0));
  TNullTextureUploader uploader;
  for (auto _ : state) {
    TFXLTextures tex;
    tex.setTextureUploader(&uploader);
    TComposedFaces faces;
    kbladen(tex, 1, kind, 2, faces);
    benchmark::DoNotOptimize(faces.cellWidth);
  }
}
BENCHMARK(BM_ComposeFaces)->Arg(gkTolb)->Arg(gkRomme)->Unit(benchmark::kMillisecond);

void BM_TableTextures(benchmark::State& state) {
  if (!window()) {
    state.SkipWithError("no OpenGL window");
    return;
  }
  TGLTextureUploader uploader;
  for (auto _ : state) {
    TFXLTextures tex;
    tex.setTextureUploader(&uploader);
    tex.glVersion = 21;
    loadTableTextures(tex, "\\2\\env1", "\\2\\env1");
  }
}
BENCHMARK(BM_TableTextures)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

// Uploading composed faces, backs and the hidden face alone.
void BM_UploadCards(benchmark::State& state) {
  if (!window()) {
    state.SkipWithError("no OpenGL window");
    return;
  }
  const auto kind = static_cast<uint8_t>(state.range(0));
  TGLTextureUploader uploader;
  for (auto _ : state) {
    state.PauseTiming();
    TFXLTextures tex;
    tex.setTextureUploader(&uploader);
    tex.glVersion = 21;
    TComposedFaces faces;
    kbladen(tex, 1, kind, 2, faces);
    state.ResumeTiming();
    lkb(tex, faces, kind, 2, 1);
  }
}
BENCHMARK(BM_UploadCards)->Arg(gkTolb)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
