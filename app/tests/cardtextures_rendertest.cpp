// Every generated card face, back and table set uploaded into real OpenGL
// textures under Xvfb and drawn as a contact sheet, cards 60 pixels high as
// the smallest table view shows them: screenshots/cardart_contact.png.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "app/cardsheet.h"
#include "app/cardtextures.h"
#include "core/cardhooks.h"
#include "framework/imagefiles.h"
#include "framework/textures.h"
#include "platform/platform.h"
#include "platform/screenshot.h"

namespace {

constexpr int kWidth = 1280, kHeight = 1000;

// A textured rectangle in window pixels; (s0, t0)-(s1, t1) is the part of
// the texture shown, t1 at the top.
void quad(int32_t texture, double x, double y, double w, double h, double s0 = 0, double s1 = 1, double t0 = 0,
          double t1 = 1) {
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
  glBegin(GL_QUADS);
  glTexCoord2d(s0, t1);
  glVertex2d(x, y);
  glTexCoord2d(s1, t1);
  glVertex2d(x + w, y);
  glTexCoord2d(s1, t0);
  glVertex2d(x + w, y + h);
  glTexCoord2d(s0, t0);
  glVertex2d(x, y + h);
  glEnd();
}

bool uploaded(int32_t id, int32_t width) {
  if (id <= 0 || !glIsTexture(static_cast<GLuint>(id))) return false;
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(id));
  GLint w = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  return width < 0 ? w > 0 : w == width;
}

TEST(CardArt, EveryTextureUploadsAndTheContactSheetShowsThem) {
  auto platform = kt::makeSdlPlatform();
  if (!platform || !platform->createWindow("Karten", kWidth, kHeight) || !platform->hasGL())
    GTEST_SKIP() << "no display";
  TFXLTextures tex;
  TGLTextureUploader uploader;
  tex.setTextureUploader(&uploader);
  tex.glVersion = 21;
  // Ids kept from a window an earlier test of this process had name nothing here.
  cardFaceTex = {};
  cardBackTexIds = {};
  cardBackReflTexIds = {};
  hiddenFaceTex = outTex = tableTex = tableTex2 = tableTex3 = tableLightTex = tableLightTexB = floorTex = 0;

  glViewport(0, 0, kWidth, kHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, kWidth, kHeight, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClearColor(0.12f, 0.40f, 0.24f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glColor4f(1, 1, 1, 1);

  // Cards in the order a player sorts them: 2 .. 10, Jack, Queen, King, Ace, Joker.
  const int order[14] = {9, 10, 11, 12, 13, 1, 2, 3, 7, 4, 5, 6, 8, kJokerRank};
  int faces = 0;
  for (int set = 1; set <= 5; ++set) {
    TComposedFaces composed;
    kbladen(tex, set, gkRomme, 2, composed);
    const int cellWidth = composed.cellWidth;
    lkb(tex, composed, gkRomme, 2, 1);
    // The part of the face the card mesh shows: Tolb's window for the sets drawn for it.
    const TSheetGeometry g = sheetGeometry(set);
    const double cardW = set >= 4 ? 35 : 37;
    const int bx = 10 + ((set - 1) % 2) * 640, by = 10 + ((set - 1) / 2) * 266;
    for (int suit = 1; suit <= 4; ++suit)
      for (int i = 0; i < 14; ++i) {
        const int rank = order[i];
        if (rank == kJokerRank && suit != 1) continue;
        EXPECT_TRUE(uploaded(faceTexAt(suit, rank), cellWidth)) << set << "/" << suit << "/" << rank;
        quad(faceTexAt(suit, rank), bx + i * 41, by + (suit - 1) * 64, cardW, 60, g.s0, g.s1, 1 - g.t1, 1 - g.t0);
        ++faces;
      }
  }
  EXPECT_EQ(faces, 5 * 53);

  // Backs with their mask, each read as it is first chosen, and the hidden face.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (int back = 1; back <= 10; ++back) {
    setCardBack(tex, back);
    EXPECT_EQ(cardBackTex, backTexAt(back));
    EXPECT_TRUE(uploaded(backTexAt(back), -1)) << "back " << back;
    quad(backTexAt(back), 650 + (back - 1) * 41, 542, 37, 60);
  }
  EXPECT_TRUE(uploaded(hiddenFaceTex, -1));
  quad(hiddenFaceTex, 650 + 10 * 41, 542, 37, 60);
  glDisable(GL_BLEND);

  // Table sets: room, cloth with its inlay, the two light maps, rim and floor.
  for (int env = 1; env <= 10; ++env) {
    const std::string path = "\\2\\env" + std::to_string(env);
    loadTableTextures(tex, path, path);
    for (int32_t id : {outTex, tableTex, tableTex2, tableTex3, tableLightTex, tableLightTexB, floorTex})
      EXPECT_TRUE(uploaded(id, -1)) << "env " << env;
    const int x = 10 + (env - 1) * 126, y = 812;
    quad(outTex, x, y, 120, 44);
    quad(tableTex, x, y + 48, 58, 58, 0, 2, 0, 2);
    quad(tableTex2, x + 16, y + 64, 26, 26);
    quad(tableLightTex, x + 62, y + 48, 58, 58);
    quad(tableTex3, x, y + 110, 120, 12, 0, 2);
    quad(tableLightTexB, x, y + 126, 58, 58);
    quad(floorTex, x + 62, y + 126, 58, 58);
  }
  EXPECT_EQ(tex.textureFailures, 0);

  glFinish();
  glReadBuffer(GL_BACK);
  const kt::Image shot = kt::readFramebuffer(kWidth, kHeight);
  ASSERT_TRUE(kt::writePng(kt::screenshotDir() / "cardart_contact.png", shot));
  // No placeholder anywhere, and the cards really show: the card area is not
  // the cleared felt.
  int magenta = 0, felt = 0, cardPixels = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* p = shot.pixel(x, y);
      magenta += p[0] > 200 && p[1] < 30 && p[2] > 180;
      if (y < 530) {
        ++cardPixels;
        felt += p[0] == 31 && p[1] == 102 && p[2] == 61;
      }
    }
  EXPECT_EQ(magenta, 0);
  EXPECT_LT(felt, cardPixels * 0.35);
}

}  // namespace
