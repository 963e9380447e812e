/*
 * Opens a real OpenGL window for render tests and reads drawn frames back as pictures.
 * planeToPixel repeats setView's projection in plain arithmetic, so both must keep the same angle.
 */
#include "framework/tests/glwindow.h"

#include <cmath>

#include <GL/gl.h>
#include <GL/glu.h>

TestGLWindow::TestGLWindow(int width, int height) : width_(width), height_(height) {
  platform_ = kt::makeSdlPlatform();
  // ok_ stays false here, so check ok() before any drawing.
  if (!platform_ || !platform_->createWindow("test", width, height)) return;
  ok_ = platform_->hasGL();
  setView(0, 0, width, height, static_cast<double>(width) / height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

TestGLWindow::~TestGLWindow() {
  if (platform_) platform_->destroyWindow();
}

void TestGLWindow::setView(int x, int y, int width, int height, double aspect) {
  glViewport(x, y, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(35.25, aspect, 1, 50);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

kt::Image TestGLWindow::readPixels() const {
  glFinish();
  // Read before swapping: a swap leaves the back buffer undefined.
  glReadBuffer(GL_BACK);
  return kt::readFramebuffer(width_, height_);
}

bool TestGLWindow::save(const std::string& name, const kt::Image& image) {
  return kt::writePng(kt::screenshotDir() / (name + ".png"), image);
}

PixelPoint planeToPixel(double glX, double glY, int vx, int vw, int vh, double aspect) {
  // At 4:3, halfH is about 0.4765 and halfW 0.635, so (-0.635, 0.476) lands near pixel (0, 0).
  const double halfH = 1.5 * std::tan(35.25 / 2 * 3.14159265358979323846 / 180);
  const double halfW = halfH * aspect;
  return {vx + (glX / halfW + 1) / 2 * vw, (1 - glY / halfH) / 2 * vh};
}
