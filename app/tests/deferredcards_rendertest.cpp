// Card pictures the start screen does not show are read when first needed:
// another back chosen in the display options is read then and shows on the
// table's face-down cards at once (the first one looks as before when chosen
// again); a game of the long deck reads the Two to Six and the Joker as it
// starts and shows them.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "app/cardtextures.h"
#include "app/dialogids.h"
#include "app/envparam.h"
#include "app/nametables.h"
#include "app/tests/shellscreen.h"
#include "core/cardhooks.h"
#include "core/gamekinds.h"
#include "platform/screenshot.h"

namespace {

int placeholderPixels(const kt::Image& shot, const InkBox& box) {
  int n = 0;
  for (int y = box.y0; y <= box.y1; ++y)
    for (int x = box.x0; x <= box.x1; ++x) {
      const uint8_t* p = shot.pixel(x, y);
      n += p[0] > 200 && p[1] < 30 && p[2] > 180;
    }
  return n;
}

// The card texture ids as a fresh program has them, whatever ran before in this process.
void freshCardIds() {
  cardFaceTex = {};
  cardBackTexIds = {};
  cardBackReflTexIds = {};
}

TEST(CardBacks, AnotherBackChosenInTheOptionsIsReadThenAndShowsOnTheTable) {
  freshCardIds();
  ShellScreen s(1024, 768);
  if (!s.platform) GTEST_SKIP() << "no display";
  s.drawEveryFrame();
  ASSERT_TRUE(s.playUntilAsked(gkTolb, 3000)) << "the player is never asked";
  const int first = envparam.cardBack;
  ASSERT_GE(first, 1);
  const int other = first % 10 + 1;
  EXPECT_EQ(backTexAt(other), 0) << "a back nobody chose was read at the start";

  const kt::Image before = s.settledFrame();
  ASSERT_FALSE(before.rgba.empty()) << "the table never came to rest";

  auto choose = [&](int back) {
    s.model().setTopIndex(displayOptionsDlg, cardBackListId, back);
    // What the display options do on the list's change and on "OK".
    s.app->anzactualize(cardBackListId);
    s.app->loadenv(false, false);
  };
  choose(other);
  EXPECT_EQ(envparam.cardBack, other);
  EXPECT_EQ(cardBackTex, backTexAt(other));
  EXPECT_GT(cardBackTex, 39);
  const kt::Image after = s.settledFrame();
  ASSERT_FALSE(after.rgba.empty()) << "the table never came to rest";
  kt::writePng(kt::screenshotDir() / "cardbacks_first.png", before);
  kt::writePng(kt::screenshotDir() / "cardbacks_other.png", after);
  // The opponents' hands are face down: they change, with the new back's
  // picture and not the placeholder.
  const InkBox changed = inkBetween(before, after);
  ASSERT_FALSE(changed.empty()) << "the new back does not show";
  EXPECT_GT((changed.x1 - changed.x0) * (changed.y1 - changed.y0), 40 * 40) << changed.str();
  EXPECT_EQ(placeholderPixels(after, changed), 0) << changed.str();

  choose(first);
  EXPECT_EQ(cardBackTex, backTexAt(first));
  const kt::Image again = s.settledFrame();
  ASSERT_FALSE(again.rgba.empty()) << "the table never came to rest";
  EXPECT_TRUE(inkBetween(before, again, 1).empty()) << inkBetween(before, again, 1).str();
}

// The texture's width, 0 when it holds no picture.
int textureWidth(int32_t id) {
  if (id <= 39 || !glIsTexture(static_cast<GLuint>(id))) return 0;
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(id));
  GLint w = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  return w;
}

TEST(CardFaces, TheStartScreenHoldsTheShortDeckAndALongDeckGameReadsTheRest) {
  freshCardIds();
  ShellScreen s(1024, 768, *editionByName("collection"));
  if (!s.platform) GTEST_SKIP() << "no display";
  s.drawEveryFrame();
  // The start screen's flying cards (clubs, spades and hearts) read a face as
  // they first draw it: a face is whole or not read at all, the diamonds no
  // flying card shows are not read, and the long deck's faces wait.
  int cellWidth = 0;
  for (int suit = 1; suit <= 4; ++suit) {
    for (int rank = 1; rank <= 8; ++rank) {
      if (faceTexAt(suit, rank) == 0) continue;
      if (cellWidth == 0) cellWidth = textureWidth(faceTexAt(suit, rank));
      EXPECT_GT(cellWidth, 0);
      EXPECT_EQ(textureWidth(faceTexAt(suit, rank)), cellWidth) << suit << "/" << rank;
    }
    for (int rank = 9; rank <= kJokerRank; ++rank) EXPECT_EQ(faceTexAt(suit, rank), 0) << suit << "/" << rank;
  }
  for (int rank = 1; rank <= 8; ++rank) EXPECT_EQ(faceTexAt(4, rank), 0) << "a face no card showed was read: " << rank;
  EXPECT_GT(facesWaitingForDraw(), 0);

  ASSERT_TRUE(s.playUntilAsked(gkRomme, 3000)) << "the player is never asked";
  EXPECT_EQ(facesWaitingForDraw(), 0);
  if (cellWidth == 0) cellWidth = textureWidth(faceTexAt(1, 1));
  EXPECT_GT(cellWidth, 0);
  for (int suit = 1; suit <= 4; ++suit)
    for (int rank = 1; rank <= kJokerRank; ++rank)
      EXPECT_EQ(textureWidth(faceTexAt(suit, rank)), cellWidth) << suit << "/" << rank;
  // The game grid the window opened with would cover most of the hand.
  s.closeStartMenus();
  const kt::Image shot = s.settledFrame();
  ASSERT_FALSE(shot.rgba.empty()) << "the table never came to rest";
  kt::writePng(kt::screenshotDir() / "cardfaces_romme.png", shot);
  // No face shows the placeholder.
  EXPECT_EQ(placeholderPixels(shot, InkBox{0, 0, shot.width - 1, shot.height - 1}), 0);
}

}  // namespace
