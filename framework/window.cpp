// The rendering window: context and base GL state, viewport and projection,
// the window's shape, and the switches between window and full screen.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "framework/fxlapp.h"
#include "platform/platform.h"

// Width of the picture relative to 4:3: 1.0 at 4:3, about 1.33 at 16:9 (1.778 * 0.75).
float TFXLApplication::aspectFactor() const { return static_cast<float>(screenAspect * 3.0 / 4.0); }

// Takes the size the window has now and derives everything drawn from it, in a fixed order: shape,
// aspect, draw size, viewport, projection, then the screen textures. Each step uses the result of
// the one before. It does not resize the window itself; callers do that first and pass the size
// read back.
void TFXLApplication::setWindowSize(int32_t width, int32_t height) {
  // Kept as passed in, before the height is limited and the width recomputed. followWindowSize
  // compares them with the size the platform reports; adjusted values could differ every time and
  // set the size again on each call.
  sizedWidth = width;
  sizedHeight = height;
  // 1.
  height = std::min(height, platform_->desktopMode().height);
  // The shape of the size the window has now: one classified from a size seen
  // in passing (the new width with the old height) drew a picture narrower or
  // wider than the window, with a black stripe beside it.
  if (width > 0 && height > 0) shape = classifyShape(width, height, screenAspect);
  // 2. The projection's aspect from the shape.
  const double aspect = screenAspectFor(shape.shape, width, height);
  if (aspect != screenAspect) {
    // Stored before the callback runs, so a layout that reads screenAspect sees the new value.
    screenAspect = aspect;
    if (parts.relayoutAll) parts.relayoutAll();
  }
  // 3.
  if (platform_->windowState() == kt::WindowState::Normal) width = roundEven(height * screenAspect);
  // 4.
  drawWidth = width;
  drawHeight = height;
  windowed = fullscr->switched ? 0 : 1;
  // 5. A 5:4 window draws a 4:3 picture.
  int32_t viewportWidth = width;
  // For a height of 1024 the viewport is 1280 wide (1024 * 5 / 4), whatever width came out of
  // screenAspect above; drawWidth keeps that other width.
  if (shape.shape == TWindowShape::R5to4) viewportWidth = roundEven(height * 5.0 / 4.0);
  // 6.
  viewportRect = {0, 0, viewportWidth, height};
  if (platform_->hasGL()) {
    glViewport(0, 0, viewportWidth, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // gluPerspective multiplies onto the current matrix, hence the identity before it. The angle
    // is the vertical one in degrees, so a wider aspect shows more at the sides; whatever is
    // nearer than 1 or farther than 50 is cut off.
    gluPerspective(fieldOfView * 3.0 / 4.0, screenAspect, 1.0, 50.0);
    // Back to the modelview matrix, or the next transformations would be multiplied into the
    // projection.
    glMatrixMode(GL_MODELVIEW);
  }
  // 7.
  if (parts.createScreenTextures) parts.createScreenTextures();
}

// Outside kAppRunning only the minimum size and the shape are brought up to date. The viewport
// then stays as it was until setWindowSize is called, which followWindowSize does once the program
// runs again.
void TFXLApplication::formResize() {
  // 1.
  enforceMinimumSize();
  int32_t w = 0, h = 0;
  platform_->windowSize(w, h);
  // 2.-4. The shape and its layout numbers.
  shape = classifyShape(w, h, screenAspect);
  // 5. A user resize keeps the shape.
  if (appState != kAppRunning) return;
  // The calls below resize the window; a nested call of this method made meanwhile stops at the
  // check above instead of snapping again.
  appState = kAppSwitching;
  const kt::DisplayMode desk = platform_->desktopMode();
  TWindowRect r{0, 0, w, h};
  platform_->windowPosition(r.left, r.top);
  r = snapUserResize(r, shape.shapeRatio, desk.width, desk.height);
  platform_->setWindowSize(r.width, r.height);
  enforceMinimumSize();
  appState = kAppRunning;
  // Read back rather than taken from r, because enforceMinimumSize may have changed the size after
  // the snap.
  platform_->windowSize(w, h);
  setWindowSize(w, h);
  display.windowWidth = w;
  display.windowHeight = h;
  if (parts.showWindowSize) parts.showWindowSize(w, h);
}

// A resize whose notice came while the window was being switched (at the
// start, or in a quick run of resizes) was passed over, and the scene kept
// the old viewport and projection in the new window, a black band beside it.
void TFXLApplication::followWindowSize() {
  if (appState != kAppRunning || fullscreenActive || !platform_->hasWindow() ||
      platform_->windowState() == kt::WindowState::Minimized)
    return;
  int32_t w = 0, h = 0;
  platform_->windowSize(w, h);
  // An unchanged size ends here, so calling this often costs little. A size of zero is ignored, as
  // no aspect can be made from it.
  if (w <= 0 || h <= 0 || (w == sizedWidth && h == sizedHeight)) return;
  setWindowSize(w, h);
}

// Raises the window to at least 400 x 300, then limits it to the desktop's height. With a desktop
// 768 high, a window 900 high and a shape ratio of 4:3 it becomes 1024 x 768. The ratio is that of
// the shape classified last. Full screen is left alone.
void TFXLApplication::enforceMinimumSize() {
  if (fullscreenActive) return;
  int32_t w = 0, h = 0;
  platform_->windowSize(w, h);
  const int32_t screenHeight = platform_->desktopMode().height;
  int32_t nw = std::max(w, 400), nh = std::max(h, 300);
  if (nh > screenHeight) {
    nh = screenHeight;
    nw = roundEven(nh * static_cast<double>(shape.shapeRatio));
  }
  if (nw != w || nh != h) platform_->setWindowSize(nw, nh);
}

void TFXLApplication::makeContext(int32_t width, int32_t height) {
  // 1.-2. This platform asks for RGBA 8888; a desktop of 8 bits or less
  // cannot carry it, and the desktop's depth is never changed.
  desktopDepth = platform_->desktopMode().bits;
  // A depth of 0 does not count as too low. On the early return no window is made here, so callers
  // test depthTooLow before they load textures or set sizes.
  if (desktopDepth > 0 && desktopDepth <= 8) {
    depthTooLow = 1;
    depthSwitched = 0;
    return;
  }
  // 3. One context for the whole run.
  if (!platform_->hasWindow()) {
    if (!platform_->createWindow("Kartentisch", width, height))
      throw std::runtime_error("the window or its OpenGL context could not be created");
    // The border goes before the window is first shown, so it does not appear with a frame and
    // then lose it.
    platform_->setBordered(false);
    platform_->showWindow();
  }
  // 4. Base state.
  if (platform_->hasGL()) {
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    const GLfloat pos[] = {-2, 4, 0, 1}, diffuse[] = {1, 1, 1, 0.5f}, ambient[] = {0.1f, 0.1f, 0.1f, 0.1f};
    glLightfv(GL_LIGHT0, GL_POSITION, pos);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, diffuse);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glEnable(GL_LIGHT0);
    // Overwrites the position and colours just given to light 0, narrows it to a spot and sets up
    // light 1.
    setupLights();
    // Equal depth passes too, so a second layer drawn with the same corners covers the first
    // instead of being rejected.
    glDepthFunc(GL_LEQUAL);
    // Picture rows are packed without padding. A row of 3 RGB pixels is 9 bytes; with OpenGL's
    // default alignment of 4 it would be read as 12 and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    // Chosen before GL_COLOR_MATERIAL is enabled: from then on the current colour is written into
    // the material, and OpenGL's default mode would overwrite the ambient colour as well.
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    if (!display.devSwitch2) glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    // 6. Fog.
    glEnable(GL_FOG);
    // Linear fog between 12 and 40: at distance 26 half the object's own colour is left, (40 - 26)
    // / (40 - 12). Beyond 40 only fog colour remains, so the cut at the far plane of 50 does not
    // show as an edge.
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 12);
    glFogf(GL_FOG_END, 40);
  }
  // 7.
  int32_t w = width, h = height;
  // The window may have another size than the one asked for, above all when it already existed;
  // the size it really has decides the viewport.
  platform_->windowSize(w, h);
  setWindowSize(w, h);
  // 8. A first camera; the table scene sets its own every frame.
  if (platform_->hasGL()) gluLookAt(0, 50, 20, 0, 10, -30, 0, 1, 0);
}

// OpenGL transforms light positions and spot directions by the modelview matrix in force at the
// call, so the same numbers give another light under another camera.
void TFXLApplication::setupLights() {
  if (!platform_->hasGL()) return;
  const GLfloat pos[] = {0.6f, 3.2f, 15, 1};
  const GLfloat d0[] = {0.85f, 0.85f, 0.85f, 0.85f}, a0[] = {0.35f, 0.35f, 0.35f, 0.35f};
  const GLfloat dir0[] = {0, -0.15f, -1};
  glLightfv(GL_LIGHT0, GL_POSITION, pos);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, d0);
  glLightfv(GL_LIGHT0, GL_SPECULAR, d0);
  glLightfv(GL_LIGHT0, GL_AMBIENT, a0);
  glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, dir0);
  glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, 128);
  // The cone reaches 10 degrees to each side of its axis. Outside it light 0 adds nothing, not
  // even its ambient part.
  glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 10);
  const GLfloat zero[] = {0, 0, 0, 0}, a1[] = {0.2f, 0.2f, 0.2f, 0.2f}, dir1[] = {0, 0.15f, 0.3f};
  glLightfv(GL_LIGHT1, GL_POSITION, pos);
  // With diffuse and specular at zero light 1 adds only its ambient 0.2, an even base brightness
  // for what the spot misses.
  glLightfv(GL_LIGHT1, GL_DIFFUSE, zero);
  glLightfv(GL_LIGHT1, GL_SPECULAR, zero);
  glLightfv(GL_LIGHT1, GL_AMBIENT, a1);
  glLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, dir1);
}

// Needs the context made by makeContext. The version becomes major * 10 + minor, so "2.1" gives
// 21; a string that does not begin with a digit leaves 0.
void TFXLApplication::probeGL(bool readVersion) {
  swapControl = platform_->setSwapInterval(display.vsync ? 1 : 0) ? 1 : 0;
  noAuxBuffers = platform_->auxBuffers() <= 0 ? 1 : 0;
  if (readVersion && platform_->hasGL()) {
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    glVersion = 0;
    if (v && *v >= '0' && *v <= '9') {
      glVersion = (v[0] - '0') * 10;
      const char* dot = std::strchr(v, '.');
      if (dot && dot[1] >= '0' && dot[1] <= '9') glVersion += dot[1] - '0';
    }
  }
}

void TFXLApplication::openWindow(int32_t width, int32_t height) {
  // makeContext sets depthTooLow but does not clear it, so an earlier result must be reset here.
  depthTooLow = 0;
  depthSwitched = 0;
  platform_->setWindowSize(width, height);
  if (platform_->windowState() != kt::WindowState::Normal) platform_->restoreWindow();
  if (display.fullScreen) {
    makeContext(width, height);
    // -1 takes the mode from display.fullScreenMode; reload true means that a failed switch resets
    // the settings and closes the program.
    enterFullscreen(-1, true);
  } else {
    makeContext(width, height);
    if (!depthTooLow) enterWindowMode();
  }
  probeGL(true);
  if (!depthTooLow) {
    if (parts.loadFrameworkTextures) parts.loadFrameworkTextures();
    int32_t w = width, h = height;
    platform_->windowSize(w, h);
    setWindowSize(w, h);
  }
}

// With reload false a failure just returns false, without message or reset, and a success leaves
// appState at kAppSwitching. A depth that is too low is no failure: the switch is skipped and true
// is returned.
bool TFXLApplication::enterFullscreen(int32_t mode, bool reload) {
  // 1.
  if (parts.applyOptions) parts.applyOptions();
  // kAppClosing is kept here and below, so a late switch cannot bring a closing program back to
  // running.
  if (appState != kAppClosing) appState = kAppSwitching;
  std::string error;
  // 2.-5. One context stays for the whole run; only the display changes.
  const int32_t index = mode < 0 ? display.fullScreenMode : mode;
  if (index < 0 || index >= fullscr->resolutionscount()) {
    platform_->beep();
    error = "Could not change screen resolution.";
  } else {
    const tScreenMode m = fullscr->mode(index);
    if (fullscr->switched) fullscr->restore();
    platform_->setBordered(false);
    if (!depthTooLow) {
      if (fullscr->switchMode(m, true)) {
        // Set before the window is shown and sized, because enforceMinimumSize and
        // followWindowSize keep off the window while it is set.
        fullscreenActive = 1;
        platform_->showWindow();
        platform_->raiseWindow();
        shape = classifyShape(m.width, m.height, screenAspect);
        setWindowSize(m.width, m.height);
      } else {
        // The text needs at most 63 characters: 38 fixed, 3 for " x " and 11 for each number.
        char buf[96];
        std::snprintf(buf, sizeof buf, "Could not change screen resolution to %d x %d", m.width,
                      m.height);
        error = buf;
      }
    } else {
      fullscreenActive = 0;
    }
  }
  // 6. A failed switch: back to a 640 x 480 window setting, and the program
  // closes after telling so.
  if (!error.empty()) {
    if (!reload) return false;
    display.fullScreen = 0;
    display.windowSizeEntry = 4;
    platform_->setWindowSize(640, 480);
    if (parts.showWindowSize) parts.showWindowSize(640, 480);
    if (parts.saveOptionDialogs) parts.saveOptionDialogs();
    platform_->systemMessageBox(programName,
                                "Could not change screen resolution.\rError message: " + error +
                                    " Error No.:0\rScreen resolution has been reset.",
                                kt::SystemBoxKind::Ok);
    quitWithoutQuestion = 1;
    appState = kAppClosing;
    formClose();
    return false;
  }
  // 7.
  if (!depthTooLow && reload) {
    if (parts.loadFrameworkTextures) parts.loadFrameworkTextures();
    platform_->showCursor(true);
  }
  if (!depthTooLow && reload) {
    if (appState != kAppClosing) appState = kAppRunning;
    updateWindowButtons();
  }
  return true;
}

void TFXLApplication::enterWindowMode() {
  // 1.
  if (parts.applyOptions) {
    parts.applyOptions();
    parts.applyOptions();
  }
  // 2. The window-size entry, fitted to the desktop's width.
  const tScreenMode& entry = windowSizeEntry(std::clamp(display.windowSizeEntry, 1, kWindowSizeCount));
  int32_t w = entry.width, h = entry.height < 200 ? 480 : entry.height;
  const kt::DisplayMode desk = platform_->desktopMode();
  if (desk.width < w) {
    // Keeps the entry's proportions: 1280 x 960 on a desktop 1024 wide becomes 1024 x 768.
    h = roundEven(desk.width / (static_cast<double>(entry.width) / entry.height));
    w = desk.width;
  }
  display.windowWidth = w;
  display.windowHeight = h;
  // 3.
  int32_t left = 0, top = 0;
  platform_->windowPosition(left, top);
  if (left + w > desk.width) platform_->setWindowPosition(0, top);
  // 4.
  if (fullscr->switched) {
    fullscr->restore();
    fullscreenActive = 0;
    platform_->setBordered(false);
  }
  // 5.
  h = fitWindowHeight(h);
  // Resize notices during the platform call find kAppSwitching and do not snap. The state must be
  // kAppRunning again before formResize, which otherwise returns before it sets viewport and
  // projection.
  if (appState != kAppClosing) appState = kAppSwitching;
  platform_->setWindowSize(w, h);
  if (appState != kAppClosing) appState = kAppRunning;
  formResize();
  updateWindowButtons();
}

// Moves the window to the corner if it reaches below the screen, and takes smaller entries only if
// that is not enough. On a screen 768 high, a height of 700 at top 100 just moves; 960 steps down.
// At the smallest entry the result may still exceed the screen.
int32_t TFXLApplication::fitWindowHeight(int32_t height) {
  const int32_t screenHeight = platform_->desktopMode().height;
  int32_t left = 0, top = 0;
  platform_->windowPosition(left, top);
  while (screenHeight < height + top) {
    platform_->setWindowPosition(0, 0);
    top = 0;
    if (screenHeight >= height) break;
    if (display.windowSizeEntry <= 1) break;  // the smallest size must do
    --display.windowSizeEntry;
    height = windowSizeEntry(display.windowSizeEntry).height;
    display.windowHeight = height;
  }
  return height;
}

void TFXLApplication::leaveDisplay() {
  fullscr->restore();
  fullscreenActive = 0;
  // From here on formResize and followWindowSize leave the viewport alone.
  appState = kAppClosing;
}

void TFXLApplication::updateWindowButtons() {
  if (parts.updateWindowButtons) parts.updateWindowButtons(fullscr->switched != 0);
}

namespace {

bool drawsDialogsIn4to3(const TWindowShape& shape) {
  return shape == TWindowShape::R16to9 || shape == TWindowShape::R16to10 || shape == TWindowShape::Free;
}

}  // namespace

float TFXLApplication::dialogTextScale() const {
  if (dialogViewEntered || !drawsDialogsIn4to3(shape.shape)) return textSizeFactor;
  return static_cast<float>(textSizeFactor / 0.75 / screenAspect * 0.98);
}

void TFXLApplication::enterDialogView() {
  if (!drawsDialogsIn4to3(shape.shape)) return;
  if (platform_->hasGL()) {
    gluPerspective(35.25, 4.0 / 3.0, 1, 50);
    const double w = drawWidth * screenAspect * 3.0 / 4.0;
    glViewport(roundEven((drawWidth - w) / 2), 0, roundEven(w), drawHeight);
  }
  // Entering twice must not scale twice. The factor is taken before the flag is set, since
  // dialogTextScale returns it unscaled afterwards.
  if (!dialogViewEntered) {
    textSizeFactor = dialogTextScale();
    dialogViewEntered = 1;
  }
}

void TFXLApplication::leaveDialogView() {
  if (!drawsDialogsIn4to3(shape.shape)) return;
  if (platform_->hasGL()) {
    glViewport(0, 0, drawWidth, drawHeight);
    gluPerspective(35.25, screenAspect, 1, 50);
  }
  dialogViewEntered = 0;
  // Goes back to the fixed base 1.18, not to a remembered value; another factor set before the
  // dialog is lost.
  textSizeFactor = 1.18f;
}
