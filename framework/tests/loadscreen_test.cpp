/*
 * Checks the loading screen, the effect switches and the framework texture loading of TFXLEffects
 * without a GL context. A subclass replaces the hooks that would reach the application or GL and
 * keeps what they were given, while a null uploader lists the uploads, so the tests compare
 * numbers and ids rather than drawn pixels. The texture tests read and write real files: one needs
 * the program's data folder to be reachable, the other builds a folder of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "framework/effects.h"
#include "framework/imagefiles.h"
#include "framework/tests/imagefixtures.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace {

// Headless: the null uploader and no GL context; records the events it raises.
class Headless : public TFXLEffects {
 public:
  std::vector<std::pair<int32_t, int32_t>> events;
  int32_t detailBar = 0;
  void raiseFrameworkEvent(int32_t e, int32_t p) override { events.emplace_back(e, p); }
  // Receives the negated texture id during a load, which the fallback test compares with
  // texDetail.
  void applyDetailTexture(int32_t bar) override { detailBar = bar; }
  bool hasGLContext() const override { return false; }
};

}  // namespace

TEST(LoadingScreen, BarFollowsThePercentAndStopsAtHundred) {
  Headless gfx;
  // Four different ids make each picture recognisable in the returned list, where index 2 is the
  // full bar.
  gfx.texBackground = 41;
  gfx.texLoadEmpty = 42;
  gfx.texLoadFull = 43;
  gfx.texLoadTitle = 44;
  std::vector<TLoadingPicture> p = gfx.loadingScreenPictures(150, true);
  EXPECT_EQ(gfx.loadingPercent, 100);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[2].texture, 43);
  EXPECT_EQ(p[2].width, 400);
  EXPECT_FLOAT_EQ(p[2].uScale, 1.0f);

  p = gfx.loadingScreenPictures(50, true);
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[2].width, 200);  // the left half of the full bar
  // The texture is cut along with the width (400 * 50 / 100 = 200, scale 0.5), so the bar is
  // uncovered rather than squeezed.
  EXPECT_FLOAT_EQ(p[2].uScale, 0.5f);
  EXPECT_EQ(p[0].x, -2);       // 4:3 layout numbers (2, 1, 0)
  EXPECT_EQ(p[0].y, -1);
  EXPECT_EQ(p[0].width, 812);
  EXPECT_EQ(p[0].height, 610);
  EXPECT_EQ(p[3].x, 220);
  EXPECT_EQ(p[3].height, 350);

  // Without `full`: no title, the background moved by the third layout number.
  gfx.view.wideLayoutA = 140;
  // The expected numbers follow from these: x = -140, y = -110 - 30 = -140, and width = 808 + 2 *
  // 140 = 1088, just as the 4:3 layout gave 808 + 2 * 2 = 812.
  gfx.view.wideLayoutB = 110;
  gfx.view.wideLayoutC = -30;
  p = gfx.loadingScreenPictures(0, false);
  ASSERT_EQ(p.size(), 2u);  // an empty bar has nothing full to show
  EXPECT_EQ(p[0].x, -140);
  EXPECT_EQ(p[0].y, -140);
  EXPECT_EQ(p[0].width, 1088);
}

TEST(LoadingScreen, ImageParametersAreCountedFromOne) {
  Headless gfx;
  gfx.setImageParam(1, 30);
  // 1 and 11 are the ends of the valid range; 0 and 12, just outside it, must throw for the setter
  // and the getter alike.
  gfx.setImageParam(11, -5);
  EXPECT_FLOAT_EQ(gfx.getImageParam(1), 30.0f);
  EXPECT_FLOAT_EQ(gfx.getImageParam(11), -5.0f);
  EXPECT_THROW(gfx.setImageParam(0, 1), std::out_of_range);
  EXPECT_THROW(gfx.getImageParam(12), std::out_of_range);
}

TEST(ColourDepth, SixteenBitsTurnEffectsOff) {
  Headless gfx;
  for (TEffectBox b : {effectBoxShadows, effectBoxSoftShadows, effectBoxReflection}) gfx.setEffectBox(b, true, true);
  // Auxiliary buffers are declared present, so the colour depth alone has to be what turns soft
  // shadows off.
  gfx.noAuxBuffers = false;
  gfx.applyColourDepth(16);
  EXPECT_EQ(gfx.effectsUnavailable, 1);
  for (TEffectBox b : {effectBoxShadows, effectBoxSoftShadows, effectBoxReflection}) {
    EXPECT_FALSE(gfx.effectBoxEnabled(b));
    EXPECT_FALSE(gfx.effectBoxChecked(b));
  }
  EXPECT_FALSE(gfx.softShadowsOn());
}

TEST(ColourDepth, SoftShadowsNeedShadowsAndAuxiliaryBuffers) {
  struct Case {
    bool shadows, soft, noAux;
    bool softEnabled, softOn;
  } cases[] = {
      {false, true, false, false, false},  // "Schatteneffekt" unchecked
      {true, true, true, false, false},    // no auxiliary buffers (as on Mesa)
      {true, true, false, true, true},
      {true, false, false, true, false},
  };
  // The soft shadow box is enabled only with shadows checked and auxiliary buffers present; the
  // effect is on only if the box is checked as well. The last row shows the difference: enabled,
  // yet off.
  for (const Case& c : cases) {
    Headless gfx;
    gfx.noAuxBuffers = c.noAux;
    gfx.setEffectBox(effectBoxShadows, true, c.shadows);
    gfx.setEffectBox(effectBoxSoftShadows, true, c.soft);
    // Starts disabled but checked: applyColourDepth(32) has to enable the box again and carry its
    // check over into effectReflection.
    gfx.setEffectBox(effectBoxReflection, false, true);
    gfx.applyColourDepth(32);
    EXPECT_EQ(gfx.effectsUnavailable, 0);
    EXPECT_TRUE(gfx.effectBoxEnabled(effectBoxShadows));
    EXPECT_TRUE(gfx.effectBoxEnabled(effectBoxReflection));
    EXPECT_EQ(gfx.effectReflection, 1);
    EXPECT_EQ(gfx.effectBoxEnabled(effectBoxSoftShadows), c.softEnabled) << c.shadows << c.noAux;
    EXPECT_EQ(gfx.softShadowsOn(), c.softOn) << c.shadows << c.noAux;
  }
}

TEST(FrameworkTextures, FolderWithoutBorderFallsBackToTheDataFolder) {
  Headless gfx;
  TNullTextureUploader up;
  gfx.setTextureUploader(&up);
  TempPictureDir elsewhere;
  // The folder exists but is empty, so without border.bmp the load has to turn to the data folder
  // and still report success.
  EXPECT_EQ(gfx.loadFrameworkTextures(elsewhere.path().string()), 1);
  EXPECT_EQ(gfx.frameworkFolderUsed, "data\\flexel\\");
  EXPECT_EQ(gfx.textureFailures, 0);
  // An id of 40 or more only proves that a texture was assigned, since placeholders get such ids
  // too; the failure count of 0 above shows that the real pictures were found.
  for (int32_t id : {static_cast<int32_t>(gfx.texLoadEmpty), static_cast<int32_t>(gfx.texLoadFull), gfx.texBackground,
                     gfx.texTitle, gfx.texLoadTitle, gfx.iconSheet, gfx.texLogo, gfx.texLogo2, gfx.texLightCone,
                     gfx.symbolSheet, gfx.texDetail})
    EXPECT_GE(id, 40);
  EXPECT_TRUE(gfx.elementImagesSet);
  EXPECT_EQ(gfx.elementImages.style[20], 21);
  EXPECT_EQ(gfx.detailBar, -gfx.texDetail);
  EXPECT_EQ(gfx.textureList.count, 6);  // the five loading pictures and the detail bar go through the cache
  // Only the two sheets of cells clamp at their edges; the rest may repeat.
  for (const TNullTextureUploader::Upload& u : up.uploads) {
    const bool sheet = u.id == uint32_t(gfx.iconSheet) || u.id == uint32_t(gfx.symbolSheet);
    EXPECT_EQ(u.tiles, !sheet) << u.id;
  }
  ASSERT_EQ(gfx.events.size(), 1u);
  EXPECT_EQ(gfx.events[0].first, -4);

  // Each cached picture was decoded and uploaded once, not again by the
  // cache's reload at the end of the same load.
  const auto uploadsOf = [&up](int32_t id) {
    return std::count_if(up.uploads.begin(), up.uploads.end(),
                         [id](const TNullTextureUploader::Upload& u) { return u.id == uint32_t(id); });
  };
  const std::vector<int32_t> cached = {gfx.texLoadEmpty, gfx.texLoadFull, gfx.texBackground,
                                       gfx.texTitle,     gfx.texLoadTitle, gfx.texDetail};
  for (int32_t id : cached) EXPECT_EQ(uploadsOf(id), 1) << id;

  // A second load refills the same ids and does not grow the cache.
  const int32_t back = gfx.texBackground;
  // Holds back the event for the second load only, which is why the event count is still 1 at the
  // end.
  gfx.suppressTexturesLoaded = true;
  gfx.loadFrameworkTextures("data\\flexel");
  EXPECT_EQ(gfx.texBackground, back);
  EXPECT_EQ(gfx.textureList.count, 6);
  for (int32_t id : cached) EXPECT_EQ(uploadsOf(id), 2) << "every cached slot is refilled once: " << id;
  EXPECT_EQ(gfx.events.size(), 1u);
}

TEST(FrameworkTextures, MissingPicturesBecomePlaceholdersAndTheProgramGoesOn) {
  Headless gfx;
  TNullTextureUploader up;
  gfx.setTextureUploader(&up);
  std::vector<std::string> log;
  // The handler refers to the local log, so it has to be taken out again before this test returns.
  setImageLogHandler([&](std::string_view l) { log.emplace_back(l); });
  TempPictureDir folder;
  // border.bmp alone makes the folder acceptable. No fallback happens, and the other pictures are
  // really missing.
  folder.bmp("border.bmp", 2, 2, std::vector<Rgb>(4, Rgb{1, 2, 3}));
  EXPECT_EQ(gfx.loadFrameworkTextures(folder.path().string()), 1);
  setImageLogHandler(nullptr);
  EXPECT_EQ(gfx.frameworkFolderUsed, folder.path().string() + "\\");
  // A missing required picture still gets a usable id, whereas a missing optional one leaves its
  // id at 0.
  EXPECT_GE(gfx.iconSheet, 40);
  EXPECT_EQ(gfx.texLogo, 0);  // optional pictures stay away
  EXPECT_EQ(gfx.texLightCone, 0);
  EXPECT_GE(gfx.textureFailures, 8);
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("placeholder"), std::string::npos);
}

TEST(Effects, ExtensionNamesMatchWholeWordsAtTheirFirstOccurrence) {
  Headless gfx;
  struct Case {
    const char* list;
    bool present;
  } cases[] = {
      {"GL_ARB_multitexture WGL_EXT_swap_control GL_EXT_fog", true},
      {"GL_ARB_multitexture WGL_EXT_swap_control", true},
      {"WGL_EXT_swap_control_tear", false},
      {"WGL_EXT_swap_controlX WGL_EXT_swap_control", false},  // only the first occurrence counts
      {"WGL_EXT_swap_control2", true},
      {"", false},
  };
  for (const Case& c : cases) {
    // In these cases a letter or underscore right after the name rejects the match, while a digit
    // does not. A rejected first occurrence ends the search even if the exact name follows later
    // in the list.
    gfx.extensionString = c.list;
    EXPECT_EQ(gfx.hasExtension("WGL_EXT_swap_control"), c.present) << c.list;
  }
}

TEST(Effects, LightConePassesAndBlurSpiral) {
  // The result is the number of the pass to start with: faint cones up to 0.2 skip pass 1, and at
  // 0.5 both passes are drawn.
  EXPECT_EQ(TFXLEffects::lightConeFirstPass(0.15f), 2);  // only the additive pass
  EXPECT_EQ(TFXLEffects::lightConeFirstPass(0.2f), 2);
  EXPECT_EQ(TFXLEffects::lightConeFirstPass(0.5f), 1);
  float dx, dy, ex, ey;
  TFXLEffects::blurOffset(3, dx, dy);
  // Step 20 is where t reaches 1, giving the radius (1.5 + 2.4) * 0.005 = 0.0195, or about 0.0224
  // along x after the factor 1.15.
  TFXLEffects::blurOffset(20, ex, ey);
  // The spiral widens: radius (1.5 + 2.4 t) * 0.005 with 1.15 and 0.65 on the axes.
  EXPECT_NEAR(ex, (1.5 + 2.4) * 0.005 * 1.15, 1e-6);
  EXPECT_NEAR(ey, 0.0, 1e-6);
  // Dividing by the axis factors turns the ellipse back into a circle, so the two radii can be
  // compared although the steps point in different directions.
  EXPECT_LT(std::hypot(dx / 1.15, dy / 0.65), std::hypot(ex / 1.15, ey / 0.65));
}
