#include <gtest/gtest.h>

#include "framework/graphicsglue.h"
#include "framework/tests/apptest_support.h"

// Headless, the same hooks build the fonts and register the framework
// textures without a context: ids are handed out, nothing is drawn, and text
// can be measured for layout.
TEST(AppGraphicsHeadless, StartupBuildsFontsAndTexturesWithoutAContext) {
  HeadlessApp h;
  TFXLAppGraphics gfx(h.app);
  gfx.install();
  EXPECT_EQ(fxlGraphics(), &gfx);
  h.app.formPaint(1);
  EXPECT_GE(fontSlot[1].texture, 40);
  EXPECT_GE(gfx.iconSheet, 40);
  EXPECT_EQ(gfx.textureFailures, 0);
  EXPECT_EQ(h.count(evTexturesLoaded), 1);
  EXPECT_TRUE(gfx.noAuxBuffers);
  EXPECT_FALSE(gfx.softShadowsOn());
  currentFont = 2;
  EXPECT_GT(gfx.textWidth("Kartentisch", false), gfx.textWidth("Karte", false));
  // The text size follows the window's.
  const float before = gfx.textWidth("Karte", false);
  h.app.textSizeFactor *= 2;
  EXPECT_NEAR(gfx.textWidth("Karte", false), 2 * before, 1e-4);
}
