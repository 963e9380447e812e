/*
 * Redirects a frame's drawing into a framebuffer object of the window's drawable size, then copies
 * the finished picture to the window's back buffer. begin() checks the current GL context, loads
 * the entry points through ready() if needed, has make() build or resize the picture, and binds
 * it; end() blits it and binds the window again. The object names, the size and the probe result
 * belong to one context, so begin() drops them when the context changes. Each step needs a current
 * context, and end() does nothing unless the last begin() succeeded.
 */
#include "framework/offscreenframe.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cstring>

namespace {

template <typename T>
void load(T& fn, const char* name) {
  fn = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
}

}  // namespace

TFramebufferCalls& framebufferCalls() {
  static TFramebufferCalls c;
  return c;
}

TOffscreenFrame& offscreenFrame() {
  static TOffscreenFrame frame;
  return frame;
}

TOffscreenFrame::~TOffscreenFrame() {
  // The context may be gone already; the driver frees what it held with it.
}

bool TOffscreenFrame::ready() {
  // One probe per context: a failed result is kept too, so later frames skip the string queries
  // and loading.
  if (probed_) return usable_;
  probed_ = true;
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  const bool three = version && version[0] >= '3' && version[0] <= '9';
  // Checked before loading because a non-null address from SDL_GL_GetProcAddress does not prove
  // that the driver supports the call.
  if (!three && !(ext && std::strstr(ext, "GL_ARB_framebuffer_object"))) return false;
  TFramebufferCalls& c = framebufferCalls();
  load(c.gen, "glGenFramebuffers");
  load(c.del, "glDeleteFramebuffers");
  load(c.bind, "glBindFramebuffer");
  load(c.genRender, "glGenRenderbuffers");
  load(c.delRender, "glDeleteRenderbuffers");
  load(c.bindRender, "glBindRenderbuffer");
  load(c.storage, "glRenderbufferStorage");
  load(c.attach, "glFramebufferRenderbuffer");
  load(c.attachTexture, "glFramebufferTexture2D");
  load(c.status, "glCheckFramebufferStatus");
  load(c.blit, "glBlitFramebuffer");
  usable_ = c.gen && c.del && c.bind && c.genRender && c.delRender && c.bindRender && c.storage && c.attach && c.attachTexture &&
            c.status && c.blit;
  return usable_;
}

bool TOffscreenFrame::make(int width, int height) {
  TFramebufferCalls& c = framebufferCalls();
  // Names are made once and kept; a resize only gives the same texture and renderbuffer new
  // storage.
  if (!framebuffer_) c.gen(1, &framebuffer_);
  if (!color_) glGenTextures(1, &color_);
  if (!depthStencil_) c.genRender(1, &depthStencil_);
  if (!framebuffer_ || !color_ || !depthStencil_) return false;
  // Colour as the screen copies hold it (RGB): copying between the two is
  // then a copy of memory.
  GLint texture = 0;
  // The caller's texture binding is put back after the upload, so a resize does not disturb its
  // drawing state.
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
  glBindTexture(GL_TEXTURE_2D, color_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, GLuint(texture));
  c.bindRender(GL_RENDERBUFFER, depthStencil_);
  c.storage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  c.bindRender(GL_RENDERBUFFER, 0);
  c.bind(GL_FRAMEBUFFER, framebuffer_);
  c.attachTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  c.attach(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
  const bool complete = c.status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  c.bind(GL_FRAMEBUFFER, 0);
  if (!complete) return false;
  // Recorded only once the framebuffer is complete, since begin() takes a matching size as proof
  // of a usable picture.
  width_ = width;
  height_ = height;
  return true;
}

bool TOffscreenFrame::begin() {
  active_ = false;
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  // A new context (a new window, a switch of the display) knows none of the
  // names made in the last one.
  void* context = SDL_GL_GetCurrentContext();
  if (context != context_) {
    context_ = context;
    probed_ = usable_ = false;
    framebuffer_ = color_ = depthStencil_ = 0;
    width_ = height_ = 0;
  }
  if (!window || !context || !ready()) return false;
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window, &width, &height);
  if (width <= 0 || height <= 0) return false;
  if ((width != width_ || height != height_) && !make(width, height)) {
    // A zero size matches no drawable, so the next begin() tries make() again.
    width_ = height_ = 0;
    return false;
  }
  framebufferCalls().bind(GL_FRAMEBUFFER, framebuffer_);
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  active_ = true;
  return true;
}

void TOffscreenFrame::end() {
  if (!active_) return;
  active_ = false;
  TFramebufferCalls& c = framebufferCalls();
  c.bind(GL_FRAMEBUFFER, 0);
  glDrawBuffer(GL_BACK);
  glReadBuffer(GL_BACK);
  // Only the read side goes back to the picture; the draw side stays on the window, which makes it
  // the target of the blit.
  c.bind(GL_READ_FRAMEBUFFER, framebuffer_);
  // A scissor rectangle left enabled would clip the blit; the pushed attributes bring the caller's
  // scissor and colour mask back afterwards.
  glPushAttrib(GL_SCISSOR_BIT | GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  c.blit(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glPopAttrib();
  c.bind(GL_READ_FRAMEBUFFER, 0);
  ++frames_;
}

unsigned TOffscreenFrame::screenReadBuffer() {
  // Asks GL for the binding instead of testing active_, because GL_BACK is not a valid read buffer
  // while a framebuffer object is bound.
  GLint bound = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound);
  return bound != 0 ? GL_COLOR_ATTACHMENT0 : GL_BACK;
}
