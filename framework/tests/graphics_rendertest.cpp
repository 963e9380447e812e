#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <GL/gl.h>

#include "framework/effects.h"
#include "framework/fxlapp.h"
#include "framework/graphicsglue.h"
#include "framework/tests/apptest_support.h"
#include "framework/tests/glwindow.h"
#include "framework/tests/imagefixtures.h"
#include "platform/clock.h"
#include "platform/text.h"

namespace {

// The graphics on a real context; a swap keeps the finished frame for the checks.
class RenderGfx : public TFXLEffects {
 public:
  explicit RenderGfx(TestGLWindow& w) : win(w) {}
  void swapBuffers() override {
    ++swaps;
    if (capture) lastFrame = win.readPixels();
  }
  TestGLWindow& win;
  int swaps = 0;
  bool capture = false;  // reading back every loading step would only slow the test
  kt::Image lastFrame;
};

// A line of ordinary German text for the look of the small size.
std::string kt_sample() { return kt::cp("Spieler wählen: Müller, Größe, Ärger – 12,50 €"); }

struct Rgb8 {
  int r, g, b;
};

Rgb8 at(const kt::Image& img, double x, double yFromTop) {
  const uint8_t* p = img.pixel(static_cast<int>(x), static_cast<int>(yFromTop));
  return {p[0], p[1], p[2]};
}

// Counts the pixels inside a rectangle (window pixels from the top left) that pass a test.
template <class Test>
int countIn(const kt::Image& img, PixelPoint a, PixelPoint b, Test test) {
  const int w = img.width, h = img.height;
  int n = 0;
  for (int y = static_cast<int>(std::min(a.y, b.y)); y <= static_cast<int>(std::max(a.y, b.y)); ++y)
    for (int x = static_cast<int>(std::min(a.x, b.x)); x <= static_cast<int>(std::max(a.x, b.x)); ++x) {
      if (x < 0 || y < 0 || x >= w || y >= h) continue;
      if (test(at(img, x, y))) ++n;
    }
  return n;
}

class Graphics : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_DATA_HOME", home.path().c_str(), 1); }

  // Loads everything the way the start-up does, for a window of w x h.
  void start(RenderGfx& gfx, int w, int h) {
    gfx.setTextureUploader(&uploader);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    gfx.glVersion = (version[0] - '0') * 10 + (version[2] - '0');
    gfx.view.width = w;
    gfx.view.height = h;
    gfx.probeAuxBuffers();
    gfx.createScreenTextures();
    gfx.loadFrameworkTextures("data\\flexel");
    gfx.buildFonts();
    EXPECT_EQ(gfx.textureFailures, 0);
  }

  TempPictureDir home;
  TGLTextureUploader uploader;
};

// The loading screen at 50 %: the left half of the bar full, the right half empty, the title on top.
TEST_F(Graphics, LoadingScreenAtHalf) {
  for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    TestGLWindow win(w, h);
    ASSERT_TRUE(win.ok());
    RenderGfx gfx(win);
    const double aspect = static_cast<double>(w) / h;
    if (w == 1920) {
      gfx.view.screenAspect = 16.0 / 9.0;
      gfx.view.shape = TFXLShape::shape16to9;
      gfx.view.wideLayoutA = 140;
      gfx.view.wideLayoutB = 110;
      gfx.view.wideLayoutC = -30;
    }
    kt::VirtualClock clock;
    kt::setClock(&clock);
    start(gfx, w, h);
    gfx.capture = true;
    clock.advance(TFXLScreen::kLoadingRedrawMs);  // a fuller bar right after the start's would be left out
    gfx.drawLoadingScreen(50, true);
    kt::setClock(nullptr);
    ASSERT_EQ(gfx.lastFrame.width, w);
    const std::string name = "loading_50_" + std::to_string(w) + "x" + std::to_string(h);
    ASSERT_TRUE(TestGLWindow::save(name, gfx.lastFrame));

    // Screen units to pixels: x from -0.635 at 637 units per OpenGL unit.
    auto px = [&](double ux, double uy) { return planeToPixel(-0.635 + ux / 637, 0.476 - uy / 637, 0, w, h, aspect); };
    const kt::Image& f = gfx.lastFrame;
    const PixelPoint full = px(300, 565), empty = px(500, 565), panel = px(260, 140), felt = px(60, 300);
    const Rgb8 a = at(f, full.x, full.y);
    EXPECT_GT(a.r, 180) << name;  // amber
    EXPECT_GT(a.g, 100) << name;
    EXPECT_LT(a.b, 120) << name;
    const Rgb8 e = at(f, empty.x, empty.y);
    EXPECT_LT(e.r + e.g + e.b, 330) << name;  // dark wood groove
    EXPECT_GT(e.r, e.b) << name;
    const Rgb8 c = at(f, panel.x, panel.y);
    EXPECT_GT(c.r, 200) << name;  // the cream title panel
    EXPECT_GT(c.b, 150) << name;
    const Rgb8 g = at(f, felt.x, felt.y);
    EXPECT_GT(g.g, g.r + 20) << name;  // felt green around it
    EXPECT_EQ(gfx.loadingPercent, 50);
  }
}

// Loading pictures in quick succession: the same one again, or a fuller bar,
// soon after the last one is left out; a bar that went back, the other
// screen, or any picture once the time has passed is drawn.
TEST_F(Graphics, LoadingScreenLeavesOutQuickStepsForward) {
  TestGLWindow win(640, 480);
  ASSERT_TRUE(win.ok());
  RenderGfx gfx(win);
  kt::VirtualClock clock(10000);
  kt::setClock(&clock);
  start(gfx, 640, 480);
  struct Step {
    int percent;
    bool full;
    uint32_t after;  // ms since the step before
    bool drawn;
  };
  const Step steps[] = {
      {1, true, 1000, true},                                   // long after the start's pictures
      {1, true, 10, false},   {5, true, 10, false},            // the same, and a step forward
      {5, false, 0, true},    {3, false, 0, true},             // the other screen; a bar that went back
      {4, false, TFXLScreen::kLoadingStepMs, true},            // forward once the time has passed
      {4, false, TFXLScreen::kLoadingStepMs, false},           // the same: it waits longer
      {4, false, TFXLScreen::kLoadingRedrawMs, true},
  };
  for (const Step& s : steps) {
    clock.advance(s.after);
    const int before = gfx.swaps;
    gfx.drawLoadingScreen(s.percent, s.full);
    EXPECT_EQ(gfx.swaps - before, s.drawn ? 1 : 0) << s.percent << (s.full ? " full" : " bar") << " +" << s.after;
    EXPECT_EQ(gfx.loadingPercent, s.percent);
  }
  kt::setClock(nullptr);
}

// The window keeps fog on for the table; the loading screen lies before the
// fog's start, so it shows the same pixels with it as without, and the table
// finds the fog on again afterwards.
TEST_F(Graphics, LoadingScreenIsTheSameUnderTheTablesFog) {
  TestGLWindow win(640, 480);
  ASSERT_TRUE(win.ok());
  RenderGfx gfx(win);
  kt::VirtualClock clock;
  kt::setClock(&clock);
  start(gfx, 640, 480);
  gfx.capture = true;
  clock.advance(TFXLScreen::kLoadingRedrawMs);  // on the real clock a slow start could leave this picture out
  glDisable(GL_FOG);
  gfx.drawLoadingScreen(50, true);
  const kt::Image plain = gfx.lastFrame;
  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, 12);
  glFogf(GL_FOG_END, 40);
  gfx.drawLoadingScreen(50, false);  // another screen: the same one again soon after is not drawn
  gfx.drawLoadingScreen(50, true);
  kt::setClock(nullptr);
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  ASSERT_EQ(gfx.lastFrame.width, plain.width);
  ASSERT_EQ(gfx.lastFrame.height, plain.height);
  ASSERT_TRUE(TestGLWindow::save("loading_50_fog", gfx.lastFrame));
  int differing = 0;
  for (int y = 0; y < plain.height; ++y)
    for (int x = 0; x < plain.width; ++x)
      if (std::memcmp(plain.pixel(x, y), gfx.lastFrame.pixel(x, y), 3) != 0) ++differing;
  EXPECT_EQ(differing, 0);
}

// One line that changes font colour and shows the four suits, on the felt.
TEST_F(Graphics, TextSwitchesColourAndShowsSuits) {
  for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    TestGLWindow win(w, h);
    ASSERT_TRUE(win.ok());
    RenderGfx gfx(win);
    start(gfx, w, h);
    // Dialogs use a 4:3 view in the middle of wide windows, with text scaled to it.
    const int vw = w * 3 / 4 > h ? h * 4 / 3 : w;
    const int vx = (w - vw) / 2;
    win.setView(vx, 0, vw, h, 4.0 / 3.0);
    if (vw != w) gfx.textSizeFactor = static_cast<float>(gfx.textSizeFactor / 0.75 / (16.0 / 9.0) * 0.98);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    gfx.drawImage(gfx.texBackground, -2, -1, 812, 610, 0, false, 0, 1, 0, 1, 1, 1, 1);
    currentFont = 2;
    const std::string line = "Weiter " + fontTag(1) + "Rot" + fontTag(2) + " \x14\x15\x16\x17 Karo";
    TTextParams p;
    p.x = 80;
    p.y = 200;
    p.size = 2;
    const int fontBefore = currentFont;
    const TTextLayout layout = gfx.layoutText(line, p);
    currentFont = fontBefore;
    gfx.drawText(line, p);
    p.y = 300;
    p.size = 1;
    gfx.drawText(fontTag(2) + kt_sample(), p);
    const kt::Image f = win.readPixels();
    const std::string name = "text_" + std::to_string(w) + "x" + std::to_string(h);
    ASSERT_TRUE(TestGLWindow::save(name, f));

    ASSERT_EQ(layout.runs.size(), 1u);
    const TTextRun& run = layout.runs[0];
    auto box = [&](const TTextQuad& q, PixelPoint& a, PixelPoint& b) {
      a = planeToPixel(run.originX + q.x0, run.originY + q.y0, vx, vw, h, 4.0 / 3.0);
      b = planeToPixel(run.originX + q.x1, run.originY + q.y1, vx, vw, h, 4.0 / 3.0);
    };
    auto white = [](Rgb8 c) { return c.r > 215 && c.g > 215 && c.b > 215; };
    auto red = [](Rgb8 c) { return c.r > 150 && c.g < 90 && c.b < 90; };
    auto dark = [](Rgb8 c) { return c.r < 60 && c.g < 60 && c.b < 60; };
    int whiteInk = 0, redInk = 0, heartInk = 0, clubInk = 0;
    for (size_t i = 0; i < run.quads.size(); ++i) {
      const TTextQuad& q = run.quads[i];
      PixelPoint a, b;
      box(q, a, b);
      if (q.kind == TTextQuad::glyph && q.slot == 2 && i < 6) whiteInk += countIn(f, a, b, white);
      if (q.kind == TTextQuad::glyph && q.slot == 1) redInk += countIn(f, a, b, red);
      if (q.kind == TTextQuad::symbol && q.code == 122) heartInk += countIn(f, a, b, red);
      if (q.kind == TTextQuad::symbol && q.code == 120) clubInk += countIn(f, a, b, dark);
    }
    const int scale = w / 640;
    EXPECT_GT(whiteInk, 40 * scale * scale) << name;  // "Weiter" in white
    EXPECT_GT(redInk, 20 * scale * scale) << name;    // "Rot" in font 1's red
    EXPECT_GT(heartInk, 8 * scale * scale) << name;
    EXPECT_GT(clubInk, 8 * scale * scale) << name;
    // Left of the text there is only felt.
    PixelPoint a = planeToPixel(run.originX - 0.03, run.originY, vx, vw, h, 4.0 / 3.0);
    PixelPoint b = planeToPixel(run.originX - 0.01, run.originY + 0.03, vx, vw, h, 4.0 / 3.0);
    EXPECT_EQ(countIn(f, a, b, white), 0) << name;
  }
}

// Image numbers below 40 are icon-sheet cells; blend mode -7 adds the picture to the frame.
TEST_F(Graphics, IconCellsAndAdditivePictures) {
  TestGLWindow win(640, 480);
  ASSERT_TRUE(win.ok());
  RenderGfx gfx(win);
  start(gfx, 640, 480);
  glDisable(GL_DEPTH_TEST);
  glClearColor(0.4f, 0.4f, 0.4f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Cell 9 (column 1, row 1): the plus button, a dark cross on a cream disc.
  gfx.drawImage(9, 100, 100, 128, 128, 0, false, 0, 1, 0, 1, 1, 1, 1);
  // The felt picture twice: plainly, and added to the grey.
  gfx.drawImage(gfx.texBackground, 300, 100, 100, 100, 0, false, 0, 1, 0, 1, 1, 1, 1);
  gfx.drawImage(gfx.texBackground, 450, 100, 100, 100, 0, false, -7, 1, 0, 1, 1, 1, 1);
  const kt::Image f = win.readPixels();
  TestGLWindow::save("icon_cell_and_additive", f);
  auto centre = [&](double ux, double uy) {
    return planeToPixel(-0.635 + ux / 637, 0.476 - uy / 637, 0, 640, 480, 4.0 / 3.0);
  };
  // Cell pixels (of 64) scaled to the 128-unit rectangle.
  const PixelPoint cross = centre(100 + 64, 100 + 62), face = centre(100 + 40, 100 + 40);
  const Rgb8 c = at(f, cross.x, cross.y), d = at(f, face.x, face.y);
  EXPECT_LT(c.r, 120);
  EXPECT_GT(d.r, 200);
  EXPECT_GT(d.b, 150);
  const PixelPoint plain = centre(350, 150), added = centre(500, 150);
  const Rgb8 p = at(f, plain.x, plain.y), a = at(f, added.x, added.y);
  EXPECT_GT(a.r, p.r + 60);  // grey (102) plus the felt
  EXPECT_GT(a.g, p.g + 60);
  EXPECT_GT(a.b, p.b + 60);
}

// A picture with its smaller sizes, drawn at an eighth of its size, shows
// the mean of its fine stripes; drawn at its size the stripes stay apart.
// Without every smaller size the texture is incomplete and draws white.
TEST_F(Graphics, MipmappedPictureDrawnSmallShowsItsMean) {
  TestGLWindow win(640, 480);
  ASSERT_TRUE(win.ok());
  RenderGfx gfx(win);
  start(gfx, 640, 480);
  // 264 x 384 like a card face: halving reaches odd sides on the way down.
  const int w = 264, h = 384;
  std::vector<uint8_t> stripes(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &stripes[(size_t(y) * w + x) * 3];
      p[0] = x % 2 ? 240 : 0;
      p[2] = x % 2 ? 0 : 240;
    }
  int32_t tex = 0;
  gfx.loadTexturePixels(tex, w, h, stripes.data(), true, "stripes");
  glDisable(GL_DEPTH_TEST);
  glClearColor(0, 0.6f, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  gfx.drawImage(tex, 100, 100, w / 8, h / 8, 0, false, 0, 1, 0, 1, 1, 1, 1);
  gfx.drawImage(tex, 300, 100, w, h, 0, false, 0, 1, 0, 1, 1, 1, 1);
  const kt::Image f = win.readPixels();
  TestGLWindow::save("mipmapped_stripes", f);
  auto centre = [&](double ux, double uy) {
    return planeToPixel(-0.635 + ux / 637, 0.476 - uy / 637, 0, 640, 480, 4.0 / 3.0);
  };
  const PixelPoint small = centre(100 + w / 16, 100 + h / 16);
  const Rgb8 s = at(f, small.x, small.y);
  EXPECT_NEAR(s.r, 120, 25);  // purple: the mean of red and blue
  EXPECT_NEAR(s.b, 120, 25);
  EXPECT_LT(s.g, 20);
  // At full size (drawn a little smaller on 640 x 480) neighbouring pixels differ in red and blue.
  const PixelPoint big = centre(300 + w / 2, 100 + h / 2);
  int reddish = 0, bluish = 0;
  for (int dx = 0; dx < 8; ++dx) {
    const Rgb8 p = at(f, big.x + dx, big.y);
    reddish += p.r > p.b + 40;
    bluish += p.b > p.r + 40;
  }
  EXPECT_GT(reddish, 0);
  EXPECT_GT(bluish, 0);
}

// Mesa offers no auxiliary buffers: soft shadows say so, the blur draws
// nothing, and the other effects still run.
TEST_F(Graphics, SoftShadowsUnavailableWithoutAuxiliaryBuffers) {
  TestGLWindow win(640, 480);
  ASSERT_TRUE(win.ok());
  RenderGfx gfx(win);
  gfx.setEffectBox(effectBoxShadows, true, true);
  gfx.setEffectBox(effectBoxSoftShadows, true, true);
  start(gfx, 640, 480);
  GLint aux = -1;
  glGetIntegerv(GL_AUX_BUFFERS, &aux);
  EXPECT_EQ(gfx.noAuxBuffers, aux <= 0);
  if (!gfx.noAuxBuffers) GTEST_SKIP() << "this context has auxiliary buffers";

  EXPECT_FALSE(gfx.softShadowsOn());
  EXPECT_FALSE(gfx.effectBoxEnabled(effectBoxSoftShadows));
  EXPECT_EQ(gfx.effectShadows, 1);

  glClear(GL_COLOR_BUFFER_BIT);
  const kt::Image before = win.readPixels();
  EXPECT_FALSE(gfx.blurScreen(true));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(win.readPixels().rgba, before.rgba);

  // The light cone brightens the black screen from above.
  gfx.drawLightCone(2, gfx.texLightCone, 0.8f);
  const kt::Image after = win.readPixels();
  TestGLWindow::save("light_cone_640x480", after);
  const Rgb8 top = at(after, 320, 40);
  EXPECT_GT(top.r + top.g + top.b, 60);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  gfx.probeSwapControl(1);
  EXPECT_FALSE(gfx.extensionString.empty());
}

TEST_F(Graphics, ResizingRecreatesTheScreenCopies) {
  TestGLWindow win(640, 480);
  ASSERT_TRUE(win.ok());
  RenderGfx gfx(win);
  gfx.view.width = 640;
  gfx.view.height = 480;
  gfx.createScreenTextures();
  gfx.view.width = 800;
  gfx.view.height = 600;
  gfx.createScreenTextures();
  for (int32_t tex : {gfx.screenTexture1, gfx.screenTexture2}) {
    ASSERT_GT(tex, 0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(tex));
    GLint tw = 0, th = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
    EXPECT_EQ(tw, 800);
    EXPECT_EQ(th, 600);
  }
}

// Opening a window sizes it several times to the size it already has: the
// copies are made once for it, and made anew when one of them went missing.
TEST_F(Graphics, TheSameSizeKeepsTheScreenCopies) {
  TestGLWindow win(640, 480);
  ASSERT_TRUE(win.ok());
  RenderGfx gfx(win);
  gfx.view.width = 640;
  gfx.view.height = 480;
  gfx.createScreenTextures();
  const int32_t first = gfx.screenTexture1, second = gfx.screenTexture2;
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  gfx.createScreenTextures();
  EXPECT_EQ(gfx.screenTexture1, first);
  EXPECT_EQ(gfx.screenTexture2, second);
  const GLuint gone = static_cast<GLuint>(second);
  glDeleteTextures(1, &gone);
  gfx.createScreenTextures();
  for (int32_t tex : {gfx.screenTexture1, gfx.screenTexture2}) {
    ASSERT_GT(tex, 0);
    EXPECT_TRUE(glIsTexture(static_cast<GLuint>(tex)));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(tex));
    GLint tw = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
    EXPECT_EQ(tw, 640);
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The graphics bound to the real application window: the start-up builds the
// fonts and loads the framework textures through the frame loop's hooks, and
// a frame can draw text with them.
TEST(AppGraphics, StartupLoadsFontsAndTexturesThroughTheHooks) {
  TempUserData user;
  std::unique_ptr<kt::Platform> platform = kt::makeSdlPlatform();
  ASSERT_TRUE(platform);
  int texturesLoaded = 0;
  TTextLayout layout;
  {
    TFXLApplication app(platform.get());
    TFXLAppGraphics gfx(app);
    gfx.install();
    // Drawn into the 640 x 480 window: the graphics test's choice (full screen
    // when it finds a mode) is not taken.
    app.parts.applyBenchmarkChoice = nullptr;
    app.display.effectSoftShadows = 1;
    app.eventHandler = [&](const TFXLEvent& e, uint8_t&) {
      if (e.x == evTexturesLoaded) ++texturesLoaded;
      if (e.x == evFrame) {
        glClearColor(0.1f, 0.3f, 0.2f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        TTextParams p;
        p.x = 100;
        p.y = 250;
        p.size = 2;
        currentFont = 2;
        layout = gfx.layoutText("Kartentisch", p);
        currentFont = 2;
        gfx.drawText("Kartentisch", p);
        app.holdFrame = 1;  // keep it in the back buffer to read it
      }
    };
    app.formPaint(1);
    EXPECT_GE(fontSlot[1].texture, 40);
    EXPECT_GE(gfx.iconSheet, 40);
    EXPECT_GE(gfx.symbolSheet, 40);
    EXPECT_EQ(gfx.textureFailures, 0);
    EXPECT_GE(gfx.glVersion, 10);
    EXPECT_EQ(gfx.view.width, app.drawWidth);
    EXPECT_GT(gfx.screenTexture1, 0);
    if (gfx.noAuxBuffers) {
      EXPECT_EQ(app.display.effectSoftShadows, 0);  // Mesa: no soft shadows
    }

    int w = 0, h = 0;
    platform->windowSize(w, h);
    glReadBuffer(GL_BACK);
    const kt::Image img = kt::readFramebuffer(w, h);
    ASSERT_TRUE(TestGLWindow::save("app_text", img));
    ASSERT_EQ(layout.runs.size(), 1u);
    const TTextRun& run = layout.runs[0];
    const PixelPoint a = planeToPixel(run.originX, run.originY, 0, w, h, screenAspect);
    const PixelPoint b = planeToPixel(run.originX + run.quads.back().x1, run.originY + 0.05, 0, w, h, screenAspect);
    // The glyphs take the text colour of the options (dark brown as shipped).
    const TFXLColor ink = gfx.textColour(0);
    const auto near = [](int v, float want) { return std::abs(v - int(want * 255)) < 40; };
    EXPECT_GT(countIn(img, a, b, [&](Rgb8 c) { return near(c.r, ink.r) && near(c.g, ink.g) && near(c.b, ink.b); }), 40);
  }
  EXPECT_GE(texturesLoaded, 1);
}

}  // namespace
