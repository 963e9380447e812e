#pragma once
// A frame drawn into a picture of the window's size and copied to the window
// once at its end. A software renderer copies between two such pictures of
// one layout as plain memory, but reads and writes a window's buffer through
// a drawn picture: a frame that copies the screen again and again (the
// panels' blur behind them, a kept background) costs far less so. The
// pixels are the same as drawn into the window.
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

// The framebuffer calls the driver offers; loaded once a frame was begun
// through the picture (TOffscreenFrame::active).
struct TFramebufferCalls {
  PFNGLGENFRAMEBUFFERSPROC gen = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC del = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bind = nullptr;
  PFNGLGENRENDERBUFFERSPROC genRender = nullptr;
  PFNGLDELETERENDERBUFFERSPROC delRender = nullptr;
  PFNGLBINDRENDERBUFFERPROC bindRender = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC storage = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC attach = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DPROC attachTexture = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC status = nullptr;
  PFNGLBLITFRAMEBUFFERPROC blit = nullptr;
};
TFramebufferCalls& framebufferCalls();

class TOffscreenFrame;
// The window's one.
TOffscreenFrame& offscreenFrame();

class TOffscreenFrame {
 public:
  TOffscreenFrame() = default;
  TOffscreenFrame(const TOffscreenFrame&) = delete;
  TOffscreenFrame& operator=(const TOffscreenFrame&) = delete;
  ~TOffscreenFrame();

  // Directs the drawing into the picture; false (drawing goes to the window)
  // when framebuffer objects are missing or the picture cannot be made.
  bool begin();
  // Copies the picture into the window's back buffer and draws to the window again.
  void end();
  bool active() const { return active_; }
  // Frames drawn through the picture so far.
  uint32_t framesDrawn() const { return frames_; }

  // Whether the frames of the start screen are drawn so (on unless switched off).
  bool forStartScreen = true;

  // The buffer a copy of "the screen" reads from while a frame is drawn:
  // the picture's, or the window's back buffer.
  static unsigned screenReadBuffer();

 private:
  bool ready();
  bool make(int width, int height);

  void* context_ = nullptr;
  bool probed_ = false, usable_ = false, active_ = false;
  unsigned framebuffer_ = 0, color_ = 0, depthStencil_ = 0;
  int width_ = 0, height_ = 0;
  uint32_t frames_ = 0;
};
