#pragma once
// Fragments that a piece of drawing writes, counted by an occlusion query: on
// a software rasteriser the fill is most of a frame's cost, and unlike the
// time it does not change with the machine's load. Header only: the
// benchmarks link the library alone.
#include <GL/gl.h>
#include <SDL2/SDL.h>

// Fragments the calls write (those passing the depth and stencil tests, with
// or without colour); -1 without occlusion queries.
template <class Draw>
double fragmentsWritten(Draw draw) {
  using GenQueries = void (*)(GLsizei, GLuint*);
  using BeginQuery = void (*)(GLenum, GLuint);
  using EndQuery = void (*)(GLenum);
  using QueryResult = void (*)(GLuint, GLenum, GLuint*);
  using DeleteQueries = void (*)(GLsizei, const GLuint*);
  const auto gen = reinterpret_cast<GenQueries>(SDL_GL_GetProcAddress("glGenQueries"));
  const auto begin = reinterpret_cast<BeginQuery>(SDL_GL_GetProcAddress("glBeginQuery"));
  const auto end = reinterpret_cast<EndQuery>(SDL_GL_GetProcAddress("glEndQuery"));
  const auto result = reinterpret_cast<QueryResult>(SDL_GL_GetProcAddress("glGetQueryObjectuiv"));
  const auto drop = reinterpret_cast<DeleteQueries>(SDL_GL_GetProcAddress("glDeleteQueries"));
  if (!gen || !begin || !end || !result || !drop) return -1;
  constexpr GLenum kSamplesPassed = 0x8914, kQueryResult = 0x8866;
  GLuint q = 0, n = 0;
  gen(1, &q);
  begin(kSamplesPassed, q);
  draw();
  end(kSamplesPassed);
  result(q, kQueryResult, &n);
  drop(1, &q);
  return static_cast<double>(n);
}
