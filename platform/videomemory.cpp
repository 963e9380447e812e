/*
 * Asks the current GL context how much video memory it has. The GLX query goes first, and the GL
 * extension string is consulted only when that yields zero. Each figure is scaled to bytes, and
 * zero stands for unknown throughout.
 */
#include "platform/videomemory.h"

#include <SDL_opengl.h>

#include <cstring>
#include <string_view>

namespace kt {

namespace {

constexpr int kGlxRendererVideoMemoryMesa = 0x8187;     // megabytes
constexpr GLenum kGpuMemoryTotalNvx = 0x9048;           // kilobytes
constexpr GLenum kTextureFreeMemoryAti = 0x87FC;        // kilobytes, 4 values

// Matches whole space-separated words, so "GL_ATI_meminfo" is not found inside "GL_ATI_meminfo2";
// after such a partial hit the search resumes one character on.
bool hasWord(const char* list, std::string_view word) {
  if (!list) return false;
  std::string_view s(list);
  for (size_t p = s.find(word); p != std::string_view::npos; p = s.find(word, p + 1)) {
    const bool startOk = p == 0 || s[p - 1] == ' ';
    const bool endOk = p + word.size() == s.size() || s[p + word.size()] == ' ';
    if (startOk && endOk) return true;
  }
  return false;
}

uint64_t mesaRenderer(GLProcLookup proc) {
  using GetDisplay = void* (*)();
  using QueryExtensions = const char* (*)(void*, int);
  using QueryRenderer = int (*)(int, unsigned int*);
  const auto display = reinterpret_cast<GetDisplay>(proc("glXGetCurrentDisplay"));
  const auto extensions = reinterpret_cast<QueryExtensions>(proc("glXQueryExtensionsString"));
  const auto query = reinterpret_cast<QueryRenderer>(proc("glXQueryCurrentRendererIntegerMESA"));
  if (!display || !extensions || !query) return 0;
  void* d = display();
  if (!d) return 0;  // not a GLX context (Wayland, EGL)
  // SDL opens its window on the display's default screen, 0 here.
  if (!hasWord(extensions(d, 0), "GLX_MESA_query_renderer")) return 0;
  unsigned int mb = 0;
  if (!query(kGlxRendererVideoMemoryMesa, &mb)) return 0;
  // Widened before multiplying: 8192 MB is 2^33 bytes, which 32 bits cannot hold.
  return uint64_t(mb) * 1024 * 1024;
}

}  // namespace

uint64_t glVideoMemoryBytes(GLProcLookup proc) {
  if (!proc) return 0;
  if (const uint64_t bytes = mesaRenderer(proc)) return bytes;
  const char* gl = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  // The ATI query writes four values, so a single GLint would be overrun; only the first is used.
  GLint kb[4] = {0, 0, 0, 0};
  if (hasWord(gl, "GL_NVX_gpu_memory_info")) {
    glGetIntegerv(kGpuMemoryTotalNvx, kb);
  } else if (hasWord(gl, "GL_ATI_meminfo")) {
    glGetIntegerv(kTextureFreeMemoryAti, kb);
  }
  // Clears every pending error flag, older ones included, so later checks don't see a failure from
  // here.
  while (glGetError() != GL_NO_ERROR) {
  }
  return kb[0] > 0 ? uint64_t(kb[0]) * 1024 : 0;
}

}  // namespace kt
