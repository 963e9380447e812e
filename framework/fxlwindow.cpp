/*
 * Turns a window's width and height into a shape, a projection aspect and layout numbers, and
 * switches the platform between listed display modes. classifyShape picks the shape; its ratio
 * drives snapUserResize, and screenAspectFor maps the shape to the aspect. These functions keep no
 * state, while tFullScreen remembers the window's place and size from before a switch so that
 * restore can bring them back.
 */
#include "framework/fxlwindow.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>

#include "platform/platform.h"

int32_t roundEven(double x) { return static_cast<int32_t>(std::nearbyint(x)); }

namespace {
const std::array<tScreenMode, kWindowSizeCount> kWindowSizes = {{
    {640, 480, 0},   {720, 540, 0},   {720, 576, 0},   {800, 600, 0},   {900, 675, 0},
    {960, 600, 0},   {1024, 576, 0},  {1024, 600, 0},  {1024, 768, 0},  {1024, 800, 0},
    {1152, 720, 0},  {1152, 864, 0},  {1200, 900, 0},  {1280, 720, 0},  {1280, 768, 0},
    {1280, 800, 0},  {1280, 960, 0},  {1280, 1024, 0}, {1366, 768, 0},  {1440, 900, 0},
    {1440, 1080, 0}, {1600, 900, 0},  {1600, 1000, 0}, {1680, 1050, 0}, {1600, 1200, 0},
    {1920, 1080, 0}, {1920, 1200, 0},
}};

float clampedRatio(int32_t width, int32_t height) {
  // A height of 0 or less yields 1.25 instead of a division by zero; 2560 x 1080 is about 2.37 and
  // comes out as 2.0.
  const float r = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.25f;
  return std::clamp(r, 1.25f, 2.0f);
}
}  // namespace

const tScreenMode& windowSizeEntry(int32_t entry) {
  // Entry 0 or 28 makes at() throw std::out_of_range; a negative entry becomes a huge index and
  // throws too.
  return kWindowSizes.at(static_cast<size_t>(entry - 1));
}

std::string windowSizeCaption(const tScreenMode& m) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d x %d", m.width, m.height);
  std::string s = buf;
  if (m.height > 0) {
    const double r = static_cast<double>(m.width) / m.height;
    // The tolerance lets near sizes keep their label: 1366 x 768 is 1.7786 and still counts as
    // 16:9.
    if (std::fabs(r - 1.6) <= 0.01)
      s += " (16:10)";
    else if (std::fabs(r - 16.0 / 9.0) <= 0.01)
      s += " (16:9)";
  }
  return s;
}

TShapeClass classifyShape(int32_t width, int32_t height, double previousScreenAspect) {
  TShapeClass c;
  // An empty window keeps the 4:3 defaults, and the division below never sees a zero width.
  if (width <= 0 || height <= 0) return c;
  // Height over width, the inverse of shapeRatio: 0.75 is 4:3, 0.625 is 16:10, and 0.5859375 is
  // exactly 1024 x 600.
  const double r = static_cast<double>(height) / width;
  const double d43 = std::fabs(r - 0.75), d169 = std::fabs(r - 0.5625),
               dw = std::fabs(r - 0.5859375), d1610 = std::fabs(r - 0.625),
               d54 = std::fabs(r - 0.8);
  // The first matching rule decides.
  if (!(dw <= 0.06 || d1610 <= 0.06 || d169 <= 0.06 || d43 <= 0.06)) {
    c.shape = TWindowShape::Free;
    c.shapeRatio = clampedRatio(width, height);
  } else if (dw < d1610 && dw < d169) {
    c.shape = TWindowShape::Free;
    c.shapeRatio = static_cast<float>(width) / static_cast<float>(height);
  } else if (d54 < d1610 && d54 < d43 && d54 < d169) {
    // 1280 x 1024 gives 0.8, which passes the first test only because it lies 0.05 from 4:3; above
    // 0.81 a window is already free.
    c.shape = TWindowShape::R5to4;
    c.shapeRatio = 1.25f;
  } else if (d43 < d1610 && d43 < d169) {
    c.shape = TWindowShape::R4to3;
    c.shapeRatio = 1.3333334f;
  } else if (d169 < d1610) {
    c.shape = TWindowShape::R16to9;
    c.shapeRatio = 1.7777778f;
  } else if (d1610 < 0.015) {
    c.shape = TWindowShape::R16to10;
    c.shapeRatio = 1.6f;
  } else {
    c.shape = TWindowShape::Free;
    // Near a known shape but not close enough to 16:10: 900 x 600 gives 0.667, 0.042 away, and
    // stays free with ratio 1.5.
    c.shapeRatio = clampedRatio(width, height);
  }
  switch (c.shape) {
    case TWindowShape::Free: {
      const double a = previousScreenAspect;
      // With a previous aspect of 4/3 the three numbers become 112, 88 and -24.
      c.wideLayoutA = roundEven(a * 78.75 * 2.4 - 140);
      c.wideLayoutB = roundEven(a * 61.875 * 2.4 - 110);
      c.wideLayoutC = roundEven(a * -16.875 * 2.4 + 30);
      break;
    }
    case TWindowShape::R16to9:
      c.wideLayoutA = 140, c.wideLayoutB = 110, c.wideLayoutC = -30;
      break;
    case TWindowShape::R16to10:
      c.wideLayoutA = 90, c.wideLayoutB = 68, c.wideLayoutC = -20;
      break;
    default:
      c.wideLayoutA = 2, c.wideLayoutB = 1, c.wideLayoutC = 0;
  }
  return c;
}

double screenAspectFor(TWindowShape shape, int32_t width, int32_t height) {
  switch (shape) {
    case TWindowShape::Free: return clampedRatio(width, height);
    case TWindowShape::R16to9: return 16.0 / 9.0;
    case TWindowShape::R16to10: return 1.6;
    default: return 4.0 / 3.0;
  }
}

TWindowRect snapUserResize(TWindowRect r, float shapeRatio, int32_t screenWidth,
                           int32_t screenHeight) {
  // 1000 x 600 at 4:3 averages 750 and 600 to 675, so the window becomes 900 x 675.
  const double h = (r.width / static_cast<double>(shapeRatio) + r.height) / 2;
  r.height = roundEven(h);
  r.width = roundEven(h * shapeRatio);
  const bool nearWidth = r.width >= screenWidth - 30;
  const bool nearHeight = r.height >= screenHeight - 30;
  if (nearWidth || nearHeight) {
    // Close to the screen's size: a window edge near the screen's edge
    // stretches to it, then the shape is restored within the screen.
    if (r.left + r.width > screenWidth - 10) r.width = screenWidth - r.left;
    if (r.top + r.height > screenHeight - 10) r.height = screenHeight - r.top;
    r.width = std::min(screenWidth, r.width);
    // Height follows from width but stops at the screen, so width is derived again: on 1920 x 1080
    // at 4:3, a width of 1920 wants 1440 lines, gets 1080, and shrinks to 1440.
    r.height = std::min(roundEven(r.width / static_cast<double>(shapeRatio)), screenHeight);
    r.width = roundEven(r.height * static_cast<double>(shapeRatio));
  }
  return r;
}

// --- display modes ---

std::vector<tScreenMode> tFullScreen::filterModes(const std::vector<tScreenMode>& raw) {
  std::vector<tScreenMode> out;
  for (const tScreenMode& m : raw) {
    if (m.width == 0 || m.width > 6000 || m.width < 512) continue;
    if (m.bits != 16 && m.bits != 32) continue;
    // Compares with the last kept entry only, so equal modes that are not neighbours both stay.
    if (!out.empty() && out.back() == m) continue;
    out.push_back(m);
  }
  return out;
}

tFullScreen::tFullScreen(kt::Platform* platform) : platform_(platform) {
  std::vector<tScreenMode> raw;
  kt::DisplayMode m;
  for (int i = 0; platform_ && platform_->enumDisplayMode(i, m); ++i)
    raw.push_back({m.width, m.height, m.bits});
  modes = filterModes(raw);
}

// Leaves full screen if still switched, so the platform must outlive this object.
tFullScreen::~tFullScreen() { restore(); }

// mode() counts from 0, so subtract 1 from a found result before passing it there.
int32_t tFullScreen::findMode(int32_t width, int32_t height, int32_t bits) const {
  for (size_t i = 0; i < modes.size(); ++i)
    if (modes[i] == tScreenMode{width, height, bits}) return static_cast<int32_t>(i) + 1;
  return 0;
}

bool tFullScreen::isListed(const tScreenMode& mode) const {
  return findMode(mode.width, mode.height, mode.bits) > 0;
}

bool tFullScreen::switchMode(const tScreenMode& mode, bool hideCursor) {
  if (!platform_) return false;
  if (!isListed(mode)) {
    platform_->beep();
    return false;
  }
  // Saved only when coming from the window; a change from one full-screen mode to another would
  // otherwise overwrite the window's own place and size.
  if (!switched) {
    platform_->windowPosition(savedLeft_, savedTop_);
    platform_->windowSize(savedWidth_, savedHeight_);
  }
  if (!platform_->enterFullscreen({mode.width, mode.height, mode.bits})) {
    switched = 0;
    return false;
  }
  if (hideCursor) platform_->showCursor(false);
  switched = 1;
  return true;
}

void tFullScreen::restore() {
  // A repeated call does nothing, since switched is cleared at the end.
  if (!switched || !platform_) return;
  platform_->leaveFullscreen();
  platform_->setWindowSize(savedWidth_, savedHeight_);
  platform_->setWindowPosition(savedLeft_, savedTop_);
  platform_->showWindow();
  platform_->showCursor(true);
  switched = 0;
}
