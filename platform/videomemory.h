#pragma once
// Video memory as the driver of the current OpenGL context reports it:
// GLX_MESA_query_renderer (Mesa), GL_NVX_gpu_memory_info (NVIDIA) or
// GL_ATI_meminfo (AMD, free memory only). The entry points are looked up
// through `proc`, so nothing here links against GLX directly.
#include <cstdint>

namespace kt {

using GLProcLookup = void* (*)(const char* name);

// Bytes; 0 when no extension is offered or the query fails.
uint64_t glVideoMemoryBytes(GLProcLookup proc);

}  // namespace kt
