// Texts that stand on the table on plates of their own, read back from the
// window at the smallest size and a wide one: Schafkopf's declarer shows the
// game he plays while the others are asked for Kontra; Jass's running score
// reads on its plate, clear of the hint box and the game-type tile; the
// question line over the answer row reads on its plate. "Reads" means the
// text's colour stands out from the plate's by the contrast ratio of the
// look (4.5 : 1), and a plate covers most of the text's box. Kept as
// screenshots/plates_<what>_<w>x<h>.png with the box found drawn in white.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/fileactions.h"
#include "app/tests/cardoutline.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "app/tests/marks.h"
#include "app/handspots.h"
#include "app/scenelink.h"
#include "app/tablelabels.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/cards.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/gamekinds.h"
#include "core/melds.h"
#include "core/piles.h"
#include "core/resulttexts.h"
#include "core/soundhost.h"
#include "games/blackjack/blackjack.h"
#include "games/canasta/canasta.h"
#include "games/doppelkopf/doppelkopf.h"
#include "games/hearts/hearts.h"
#include "games/jass/jass.h"
#include "games/maumau/maumau.h"
#include "games/oldmaid/oldmaid.h"
#include "games/schafkopf/schafkopf.h"
#include "games/schafkopf/schafkopfstate.h"
#include "games/schwimmen/schwimmen.h"
#include "games/war/war.h"
#include "framework/dialoglayout.h"
#include "platform/clock.h"
#include "platform/rng.h"
#include "platform/screenshot.h"
#include "platform/text.h"

namespace {

struct TSize {
  int w, h;
};
const TSize kSizes[] = {{640, 480}, {1920, 1080}};

std::string sizeName(const ShellScreen& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// Only the table's own panels stay: no menu of the start lies over it.
void clearTable(ShellScreen& s) {
  s.keepTablePanels(false);
  for (int i = 0; i < 20; ++i) s.app->runFrame(false);
}

// Relative luminance of a pixel (sRGB).
double luminance(const uint8_t* p) {
  const auto lin = [](uint8_t c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(p[0]) + 0.7152 * lin(p[1]) + 0.0722 * lin(p[2]);
}

// How a text reads in its box: the contrast between the box's usual colour
// (its median, the plate where one lies behind the text) and the text's
// (the few pixels farthest from it), and the share of the box that the
// text and its plate change.
struct TReading {
  double contrast = 0;
  double covered = 0;
};
TReading reading(const kt::Image& with, const kt::Image& without, const InkBox& box) {
  std::vector<double> lum;
  int changed = 0;
  for (int y = std::max(0, box.y0); y <= std::min(with.height - 1, box.y1); ++y)
    for (int x = std::max(0, box.x0); x <= std::min(with.width - 1, box.x1); ++x) {
      const uint8_t *p = with.pixel(x, y), *q = without.pixel(x, y);
      lum.push_back(luminance(p));
      changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30;
    }
  TReading r;
  if (lum.empty()) return r;
  std::sort(lum.begin(), lum.end());
  const size_t n = lum.size();
  const double usual = lum[n / 2], dark = lum[n * 3 / 100], light = lum[n * 97 / 100];
  r.contrast = std::max((usual + 0.05) / (dark + 0.05), (light + 0.05) / (usual + 0.05));
  r.covered = double(changed) / double(n);
  return r;
}

// The bands of rows within `box` where the frames differ, each narrowed to
// where they differ: one per plate when plates stand apart.
std::vector<InkBox> inkBands(const kt::Image& with, const kt::Image& without, const InkBox& box) {
  std::vector<InkBox> bands;
  bool open = false;
  for (int y = std::max(0, box.y0); y <= std::min(with.height - 1, box.y1); ++y) {
    int x0 = INT_MAX, x1 = -1;
    for (int x = std::max(0, box.x0); x <= std::min(with.width - 1, box.x1); ++x) {
      const uint8_t *p = with.pixel(x, y), *q = without.pixel(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30) x0 = std::min(x0, x), x1 = x;
    }
    if (x1 < 0) {
      open = false;
      continue;
    }
    if (!open) bands.push_back(InkBox{x0, y, x1, y});
    InkBox& b = bands.back();
    b.x0 = std::min(b.x0, x0), b.x1 = std::max(b.x1, x1), b.y1 = y;
    open = true;
  }
  return bands;
}

std::string str(const TReading& r) {
  return "contrast " + std::to_string(r.contrast) + ", plate over " + std::to_string(int(r.covered * 100)) + " %";
}

void saveWithBox(kt::Image shot, const InkBox& box, const std::string& name) {
  markTopAndBottom(shot, box);
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / (name + ".png"), shot));
}

// An element of the info panel drawn over the table and not: where it draws,
// and both frames. The game asks nothing new meanwhile (it waits for the
// player), so nothing else changes between them.
struct TElementShot {
  InkBox box;
  kt::Image with, without;
};
// A frame once the table is at rest: two drawn one after the other alike
// (a panel that keeps clear of the element moves when it comes and goes).
kt::Image restingFrame(ShellScreen& s) {
  kt::Image last = s.tableFrame();
  for (int i = 0; i < 600; ++i) {
    kt::Image next = s.tableFrame();
    if (next.rgba == last.rgba) return next;
    last = std::move(next);
  }
  return last;
}

TElementShot elementShot(ShellScreen& s, int dialog, int element) {
  TElementShot e;
  s.app->setVisibleNow(dialog, element, false);
  e.without = restingFrame(s);
  s.app->setVisibleNow(dialog, element, true);
  e.with = restingFrame(s);
  e.box = inkBetween(e.without, e.with, 30);
  return e;
}

// The hint box as the game places it for the open question, found alone
// over the plain table colour. Leaves only the hint box shown.
InkBox hintBox(ShellScreen& s) {
  showinnerhelp(*s.app);
  s.showOnly(helpPanelDlg, true);
  TFXLDialogModel& m = s.model();
  m.hideDialog(helpPanelDlg);
  settleDialog(m, helpPanelDlg, 0.0f);
  const kt::Image bare = s.draw();
  m.openDialog(helpPanelDlg);
  settleDialog(m, helpPanelDlg);
  return inkBetween(bare, s.draw(), 1);
}

// The program's clock stands still but for what the test moves on. One put
// in once the window runs starts at the real clock's time: the timers already
// running would see time jump.
struct SteppedClock {
  kt::VirtualClock clock;
  explicit SteppedClock(uint32_t start = 100000) : clock(start) { kt::setClock(&clock); }
  ~SteppedClock() { kt::setClock(nullptr); }
};
// The time a frame moves a stepped clock on: a slow frame, so that the
// computer seats' pauses pass in few frames.
constexpr uint32_t kFrameMs = 60;

// Plays with the human's answers made for him until `stop` holds while he is
// asked and the table is at rest; score lists between deals are closed.
// With a `stepped` clock, each frame moves it on by a frame's time.
bool playUntilAsked(ShellScreen& s, int kind, const std::function<bool()>& stop,
                    const std::function<bool()>& answer = nullptr, kt::VirtualClock* stepped = nullptr) {
  const InstantFlights instant;
  int settled = 0;
  return s.play(kind, 0,
                [&] {
                  if (stepped) stepped->advance(kFrameMs);
                  if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
                  const bool asked = playState == 1 && cg.gs.akspieler == 1 && aStatus != 0 && tableAtRest();
                  settled = asked ? settled + 1 : 0;
                  if (settled < 10) return false;
                  if (stop()) return true;
                  if (!answer || !answer()) randommove(true);
                  settled = 0;
                  return false;
                },
                8000);
}

// Draws frames until the answer row and each of its buttons has faded in or
// out: the last question's buttons may still fade out under the new ones.
// On a `stepped` clock each frame moves it on by a frame's time.
bool waitForRow(ShellScreen& s, kt::VirtualClock* stepped = nullptr) {
  const auto fading = [&s] { return dialogFading(s.model().dialog(ingameDlg)); };
  for (int i = 0; i < 600 && fading(); ++i) {
    if (stepped) stepped->advance(kFrameMs);
    s.tableFrame();
    if (!stepped) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return !fading();
}

// The question line's drawn box (its plate) stands centred over the shown
// answer buttons, within two screen units (a line centred by another font's width
// measure stood 21 pixels aside at 1920 x 1080, and one placed from the
// text's origin rather than the elements' 6 pixels).
void expectCentredOverTheRow(ShellScreen& s, const InkBox& line) {
  const std::vector<InkBox> buttons = answerButtonBoxes(s.model(), s.width, s.height);
  ASSERT_FALSE(buttons.empty()) << "no answer shown";
  int x0 = INT_MAX, x1 = -1;
  for (const InkBox& b : buttons) x0 = std::min(x0, b.x0), x1 = std::max(x1, b.x1);
  const double row = (x0 + x1) / 2.0, middle = (line.x0 + line.x1) / 2.0;
  // Rows and lines are placed in whole screen units (807 across the window):
  // a folded row's two lines may each round the other way.
  const double tolerance = std::max(2.0, 2.0 * s.width / 807.0);
  EXPECT_NEAR(middle, row, tolerance) << "the line " << line.str() << " is not centred over the row from "
                                                      << x0 << " to " << x1;
}

// Schafkopf's Kontra question: the player is asked whether he doubles "die
// Spielerpartei", so the table says who that is and what it plays: the
// declarer's plate shows the game's name, readable.
TEST(LabelPlates, SchafkopfsDeclarerShowsHisGameAtTheKontraQuestion) {
  for (const TSize& size : kSizes) {
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    SCOPED_TRACE(sizeName(s));
    // The player passes in the bidding, so that another seat declares.
    ASSERT_TRUE(playUntilAsked(
        s, gkSchafkopf,
        [] { return cg.gs.phase == kSchafkopfDoubling && cg.gs.q.question == kSkAskKontra; },
        [] {
          if (cg.gs.q.question != kSkAskPlay) return false;
          cg.applyDecision(dkAnswer, 0, 37);
          return true;
        }))
        << "the player is never asked for Kontra";
    clearTable(s);
    const TSchafkopfRegion& r = schafkopfRegion();
    const int declarer = r.declarer;
    ASSERT_GE(declarer, 2);
    const std::string game = schafkopfGameName(r.currentGame);
    EXPECT_NE(s.model().getCaption(ipanelDlg, seatLabelIds[declarer], false).find(game), std::string::npos)
        << "the declarer's plate does not name " << game;
    const TElementShot plate = [&] {
      const PlateLineAside aside(gkSchafkopf);
      return elementShot(s, ipanelDlg, seatLabelIds[declarer]);
    }();
    saveWithBox(plate.with, plate.box, "plates_schafkopf_kontra_" + sizeName(s));
    ASSERT_FALSE(plate.box.empty()) << "nothing is drawn for the declarer " << declarer << " (" << game << ")";
    // Wide enough for the name: at least a few letters' worth.
    EXPECT_GT(plate.box.x1 - plate.box.x0, s.height / 20) << plate.box.str();
    const TReading read = reading(plate.with, plate.without, plate.box);
    EXPECT_GE(read.contrast, 4.5) << game << " at " << plate.box.str() << ": " << str(read);
    EXPECT_GE(read.covered, 0.5) << game << " at " << plate.box.str() << ": " << str(read);
    // The text keeps a margin inside its plate at both ends: the last letter
    // of "Kreuz-Rufspiel" touched the plate's right edge. The letters are
    // light (the plate dark, its edge gold with little blue); the middle
    // rows leave the edge's top and bottom out.
    const int band = (plate.box.y1 - plate.box.y0) / 4;
    int first = INT_MAX, last = -1;
    for (int x = plate.box.x0; x <= plate.box.x1; ++x)
      for (int y = plate.box.y0 + band; y <= plate.box.y1 - band; ++y) {
        const uint8_t* p = plate.with.pixel(x, y);
        if (p[0] > 150 && p[2] > 130) {
          first = std::min(first, x), last = x;
          break;
        }
      }
    ASSERT_GE(last, first) << "no letters found on the plate " << plate.box.str();
    const int left = first - plate.box.x0, right = plate.box.x1 - last;
    EXPECT_GE(right, std::max(2, left * 2 / 3))
        << game << ": the text from x " << first << " to " << last << " on the plate " << plate.box.str()
        << " leaves " << left << " pixels at the left and " << right << " at the right";
  }
}

// Jass's running score: on its plate, readable over the wood, and clear of
// the hint box and of the game-type tile at both sizes.
TEST(LabelPlates, JassScoreReadsOnItsPlateClearOfHintBoxAndTile) {
  for (const TSize& size : kSizes) {
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    SCOPED_TRACE(sizeName(s));
    ASSERT_TRUE(playUntilAsked(s, gkJass, [] { return cg.gs.phase == phPlay && pileAt(1).count >= 7; }))
        << "the player is never asked for a card";
    clearTable(s);
    ASSERT_TRUE(s.model().element(ipanelDlg, ipanelTextLineId).visible) << "no score shown";
    const TElementShot score = elementShot(s, ipanelDlg, ipanelTextLineId);
    saveWithBox(score.with, score.box, "plates_jass_score_" + sizeName(s));
    ASSERT_FALSE(score.box.empty()) << "the score draws nothing";
    const TReading read = reading(score.with, score.without, score.box);
    EXPECT_GE(read.contrast, 4.5) << score.box.str() << ": " << str(read);
    EXPECT_GE(read.covered, 0.5) << score.box.str() << ": " << str(read);
    // The tile of the game played.
    InkBox tile;
    for (int32_t e : {ipanelIconIds[1], ipanelIconIds[2], ipanelIconIds[3], ipanelIconIds[4], ipanelIconIds[5],
                      ipanelFPicIds[1], ipanelFPicIds[2], ipanelFPicIds[3]})
      if (s.model().element(ipanelDlg, e).visible) tile = elementShot(s, ipanelDlg, e).box;
    ASSERT_FALSE(tile.empty()) << "no game-type tile drawn";
    EXPECT_FALSE(score.box.meets(tile, 4)) << "the score " << score.box.str() << " lies on the tile " << tile.str();
    const InkBox hint = hintBox(s);
    ASSERT_FALSE(hint.empty()) << "no hint box drawn";
    EXPECT_FALSE(score.box.meets(hint, 4)) << "the score " << score.box.str() << " lies under the hint box "
                                           << hint.str();
  }
}

// The question line over the answer row reads on its plate over whatever
// lies behind it: Hearts' line as it asks for the cards to pass, Blackjack's
// hand total as it asks for another card. (Rommé's row at 640 x 480 moves
// when the line comes and goes, so the line cannot be told from it there by
// showing and hiding it.)
TEST(LabelPlates, QuestionLinesReadOnTheirPlates) {
  struct TCase {
    int kind;
    const char* name;
    TSize size;
    bool ownLine;  // the game's own line, once it sets one past the stake; else Hearts' line on the first row
  };
  for (const TCase& c : {TCase{gkHearts, "hearts", {640, 480}, false}, TCase{gkHearts, "hearts", {1920, 1080}, false},
                         TCase{gkBlackjack, "blackjack", {640, 480}, true},
                         TCase{gkBlackjack, "blackjack", {1920, 1080}, true}}) {
    ShellScreen s(c.size.w, c.size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    SCOPED_TRACE(std::string(c.name) + " " + sizeName(s));
    ASSERT_TRUE(playUntilAsked(s, c.kind, [&] {
      return cg.gs.q.optionCount >= 1 && (!c.ownLine || (cg.gs.q.question != kBjQuestionStake &&
                                                         s.model().element(ingameDlg, answerTextId).visible));
    })) << "no answer row shown";
    ASSERT_TRUE(waitForRow(s)) << "the answer row never settles";
    clearTable(s);
    if (!c.ownLine) {
      const std::string line = "Bitte w" + std::string(1, char(0xe4)) + "hlen Sie drei Karten aus.";
      coreServices().shell.setQuestionLine(line);
    }
    settleDialog(s.model(), ingameDlg);
    const TElementShot shot = elementShot(s, ingameDlg, answerTextId);
    saveWithBox(shot.with, shot.box, std::string("plates_question_") + c.name + "_" + sizeName(s));
    ASSERT_FALSE(shot.box.empty()) << "the question line draws nothing";
    const TReading read = reading(shot.with, shot.without, shot.box);
    EXPECT_GE(read.contrast, 4.5) << shot.box.str() << ": " << str(read);
    EXPECT_GE(read.covered, 0.5) << shot.box.str() << ": " << str(read);
    if (!c.ownLine) {
      expectCentredOverTheRow(s, shot.box);
      continue;
    }
    // Blackjack's hand total stands over the row's end next to the hand it
    // counts (BlackjackHands checks which end): over the row, within its width.
    const std::vector<InkBox> buttons = answerButtonBoxes(s.model(), s.width, s.height);
    ASSERT_FALSE(buttons.empty()) << "no answer shown";
    int x0 = INT_MAX, x1 = -1, top = INT_MAX;
    for (const InkBox& b : buttons) x0 = std::min(x0, b.x0), x1 = std::max(x1, b.x1), top = std::min(top, b.y0);
    EXPECT_TRUE(shot.box.x0 >= x0 && shot.box.x1 <= x1 && shot.box.y1 <= top)
        << "the line " << shot.box.str() << " does not stand over the row from " << x0 << " to " << x1
        << ", its top at " << top;
  }
}

// Schafkopf's bid, once another seat wants to play: the question line over
// "Auch spielen" / "Weiter" says who (the first bidder's name and " will
// spielen", or the top seat and its game), on its plate, centred over the row.
TEST(LabelPlates, SchafkopfsBidSaysWhoWantsToPlay) {
  ShellScreen s(640, 480, *editionByName("collection"));
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  s.drawEveryFrame();
  ASSERT_TRUE(playUntilAsked(s, gkSchafkopf, [] {
    return cg.gs.q.question == kSkAskPlay && !cg.gs.q.optionCaption[0].empty();
  })) << "no other seat ever wanted to play before the player was asked";
  ASSERT_TRUE(waitForRow(s)) << "the answer row never settles";
  clearTable(s);
  const std::string wants = cg.gs.q.optionCaption[0].str();
  ASSERT_TRUE(s.model().element(ingameDlg, answerTextId).visible) << "\"" << wants << "\" is not shown";
  EXPECT_NE(s.model().getCaption(ingameDlg, answerTextId, false).find(wants), std::string::npos)
      << s.model().getCaption(ingameDlg, answerTextId, false);
  const TElementShot shot = elementShot(s, ingameDlg, answerTextId);
  saveWithBox(shot.with, shot.box, "plates_question_schafkopf_" + sizeName(s));
  ASSERT_FALSE(shot.box.empty()) << "\"" << wants << "\" draws nothing";
  const TReading read = reading(shot.with, shot.without, shot.box);
  EXPECT_GE(read.contrast, 4.5) << shot.box.str() << ": " << str(read);
  EXPECT_GE(read.covered, 0.5) << shot.box.str() << ": " << str(read);
  expectCentredOverTheRow(s, shot.box);
}

// A card the rules do not allow, clicked while another seat's card lies on
// the table: the line saying why stands on its plate, readable, clear of the
// hand's cards and of the table's cards (the trick, Mau-Mau's piles), and the
// card stays in hand. Where the question has answers (Doppelkopf's "Re",
// Mau-Mau's "Aussetzen") the line, wider than the row, and the row keep off
// the table's cards too (the line lay on the trick's ace beside the row gone
// aside, the row climbed onto the discard pile). A click on the table that
// makes no move (Schwimmen's middle card before a card of the hand is chosen)
// is told the same way.
struct TRefusalCase {
  int kind;
  const char* name;
  std::vector<int> questions;
  std::vector<int> tablePiles;  // the first one must hold a card
  bool withRow;
  bool clickOnTable = false;  // the first table pile's top card clicked, not a hand card
};
void PrintTo(const TRefusalCase& c, std::ostream* os) { *os << c.name; }
// One game a test: each plays two windows up to a refusal, a long run.
class RefusedCard : public ::testing::TestWithParam<TRefusalCase> {};

TEST_P(RefusedCard, IsToldOverTheHand) {
  const TRefusalCase& c = GetParam();
  for (const TSize size : kSizes) {
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    // Each frame moves the clock on by the same time: where the deal
    // stands when a card is first refused must not hang on how fast
    // frames come.
    SteppedClock stepped(kt::getTickCount());
    SCOPED_TRACE(std::string(c.name) + " " + sizeName(s));
    int refused = 0;
    const auto heldBack = [&] {
      refused = 0;
      // Only a question awaiting the player's card turns one away: the
      // question block outlives its question (Doppelkopf's card question
      // stood while the next trick was being set up).
      if (cg.gs.decisionPending != kDecisionAwaited ||
          std::find(c.questions.begin(), c.questions.end(), int(cg.gs.q.question)) == c.questions.end() ||
          pileAt(c.tablePiles.front()).count < 1 || c.withRow != (cg.gs.q.answerAllowed && cg.gs.q.optionCount > 0))
        return false;
      if (c.clickOnTable) {
        const int top = pileAt(c.tablePiles.front()).count;
        if (!gameModule(c.kind)->refusedClickText(dkTakeCard, c.tablePiles.front(), top).empty()) refused = top;
        return refused > 0;
      }
      for (int slot = 1; slot <= pileAt(1).count && refused == 0; ++slot)
        if (!gameModule(c.kind)->legalCard(1, slot) && !gameModule(c.kind)->refusedCardText(1, slot).empty())
          refused = slot;
      return refused > 0;
    };
    ASSERT_TRUE(playUntilAsked(s, c.kind, heldBack, nullptr, &stepped.clock))
        << "the player never held a card he could not play";
    // The hint box stays up, as in the window: the row is placed with it.
    s.keepTablePanels(true);
    for (int i = 0; i < 20; ++i) {
      stepped.clock.advance(kFrameMs);
      s.app->runFrame(false);
    }
    const int cards = pileAt(1).count;
    const std::string why = c.clickOnTable
                                ? gameModule(c.kind)->refusedClickText(dkTakeCard, c.tablePiles.front(), refused)
                                : gameModule(c.kind)->refusedCardText(1, refused);
    if (c.clickOnTable) ASSERT_TRUE(cg.refuseClick(dkTakeCard, c.tablePiles.front(), refused)) << "nothing told";
    else ASSERT_FALSE(cg.applyDecision(dkPlayCard, 0, refused)) << "the refused card was played";
    ASSERT_TRUE(waitForRow(s, &stepped.clock)) << "the line never settles";
    for (int i = 0; i < 3; ++i) {  // placed again once the line is drawn
      stepped.clock.advance(kFrameMs);
      s.tableFrame();
    }
    ASSERT_TRUE(waitForRow(s, &stepped.clock)) << "the row never settles under the line";
    settleDialog(s.model(), ingameDlg);
    EXPECT_EQ(pileAt(1).count, cards);
    const std::string line = s.model().getCaption(ingameDlg, answerTextId, false);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(line, "!" + why) << kt::cp1252ToUtf8(line);
    // The line alone.
    s.hideNow(helpPanelDlg);
    const TElementShot shot = elementShot(s, ingameDlg, answerTextId);
    saveWithBox(shot.with, shot.box, std::string("plates_refusedcard_") + c.name + "_" + sizeName(s));
    ASSERT_FALSE(shot.box.empty()) << "the line draws nothing";
    // One refusal, one plate, even where it is broken into rows: a plate
    // for each row read as two messages.
    const std::vector<InkBox> bands = inkBands(shot.with, shot.without, shot.box);
    EXPECT_EQ(bands.size(), 1u) << "the line " << shot.box.str() << " stands on " << bands.size() << " plates";
    for (const InkBox& band : bands) {
      const TReading read = reading(shot.with, shot.without, band);
      EXPECT_GE(read.contrast, 4.5) << band.str() << ": " << str(read);
      EXPECT_GE(read.covered, 0.5) << band.str() << ": " << str(read);
    }
    const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
    for (int slot = 1; slot <= pileAt(1).count; ++slot) {
      const Quad card = drawnQuad(env, 1, slot, s.width, s.height);
      EXPECT_LE(shot.box.y1, card.top()) << "the line " << shot.box.str() << " lies on hand card " << slot;
    }
    std::vector<std::pair<std::string, InkBox>> shown{{"the line", shot.box}};
    for (const InkBox& b : answerButtonBoxes(s.model(), s.width, s.height)) shown.emplace_back("the answer", b);
    EXPECT_EQ(shown.size() > 1, c.withRow) << "the answer row";
    std::vector<std::pair<std::string, Quad>> table;
    for (int pile : c.tablePiles)
      for (int slot = 1; slot <= pileAt(pile).count; ++slot)
        table.emplace_back("card " + std::to_string(slot) + " of pile " + std::to_string(pile),
                           drawnQuad(env, pile, slot, s.width, s.height));
    for (const auto& [what, box] : shown)
      for (const auto& [which, card] : table) {
        if (card.empty()) continue;
        const bool apart = float(box.x1) < card.left() || card.right() < float(box.x0) ||
                           float(box.y1) < card.top() || card.bottom() < float(box.y0);
        EXPECT_TRUE(apart) << what << " " << box.str() << " lies on " << which << " (" << card.left() << ","
                           << card.top() << ")-(" << card.right() << "," << card.bottom() << ")";
      }
  }
}

INSTANTIATE_TEST_SUITE_P(
    LabelPlates, RefusedCard,
    ::testing::Values(
        TRefusalCase{gkHearts, "hearts", {kHeartsCardQuestion, kHeartsFirstCardQuestion}, {12}, false},
        TRefusalCase{gkJass, "jass", {kJassCardQuestion}, {kJassTrick}, false},
        TRefusalCase{gkDoppelkopf, "doppelkopf", {kDkAskCard}, {kDoppelkopfTrick}, true},
        TRefusalCase{gkMauMau, "maumau", {kRoleSkip}, {kMauMauDiscard, kMauMauDeck}, true},
        TRefusalCase{gkMauMau, "maumau_turn", {kMauMauTurnQuestion}, {kMauMauDiscard, kMauMauDeck}, false},
        TRefusalCase{gkSchwimmen,
                     "schwimmen",
                     {kSchwimmenTurnQuestion, kSchwimmenTurnAllQuestion},
                     {kSchwimmenTable, kSchwimmenStock},
                     true,
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

// Doppelkopf, the ace of clubs led: the pointer rests on a card of the
// player's that the rules refuse, and he clicks it. With the refusal line up,
// the hint box, placed anew, keeps off the trick's face and the player's
// hand: it had turned into a narrow column over the led ace's edge. Its text
// stays whole: at the smallest window, where no place is free of cards, it
// was cut to two rows ending in dots. Kept as
// screenshots/plates_refusedhint_doppelkopf_<w>x<h>.png with the box's edges
// drawn in white.
TEST(LabelPlates, TheHintBoxKeepsOffTheTrickAtARefusal) {
  for (const TSize& size : kSizes) {
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    SCOPED_TRACE(sizeName(s));
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    int refused = 0;
    const auto heldBack = [&] {
      refused = 0;
      if (cg.gs.decisionPending != kDecisionAwaited || cg.gs.q.question != kDkAskCard ||
          pileAt(kDoppelkopfTrick).count < 1 || !(cg.gs.q.answerAllowed && cg.gs.q.optionCount > 0))
        return false;
      for (int slot = 1; slot <= pileAt(1).count && refused == 0; ++slot)
        if (!gameModule(gkDoppelkopf)->legalCard(1, slot) && !gameModule(gkDoppelkopf)->refusedCardText(1, slot).empty())
          refused = slot;
      return refused > 0;
    };
    // A deal where the ace of clubs is led and the player holds no club.
    kt::gameRandom().reseed(2);
    ASSERT_TRUE(playUntilAsked(s, gkDoppelkopf, heldBack)) << "the player never held a card he could not play";
    s.keepTablePanels(true);
    for (int i = 0; i < 20; ++i) s.app->runFrame(false);
    // The pointer on the refused card, as before a click.
    const THandSpot spot = pickSpot(currentSceneEnv(*s.app, s.services->view()), s.width, s.height,
                                    cardPickName(1, refused));
    ASSERT_GE(spot.x, 0) << "the refused card cannot be pointed at";
    s.app->mouseX = spot.x, s.app->mouseY = spot.y;
    s.app->startShell.standIn.mouseActivity = 1;
    for (int i = 0; i < 30; ++i) s.tableFrame();
    ASSERT_FALSE(cg.applyDecision(dkPlayCard, 0, refused)) << "the refused card was played";
    ASSERT_TRUE(waitForRow(s)) << "the line never settles";
    const kt::Image seen = restingFrame(s);
    ASSERT_TRUE(s.model().element(ingameDlg, answerTextId).visible) << "no refusal line";
    const TFXLDialog& dl = s.model().dialog(helpPanelDlg);
    ASSERT_TRUE(dl.shown) << "no hint box";
    // Its text whole: no place being free is no reason to cut what the player
    // is told, and the box is as tall as the rows it breaks the text into.
    const TFXLElement& label = dl.el(helpPanelTextId);
    const std::string text = s.app->readCaption(helpPanelDlg, helpPanelTextId);
    const int rows = labelLineCount(text, int(std::lround(label.baseWidth / 1.22)), label.narrowRows, label.narrowChars);
    EXPECT_TRUE(label.maxRows == 0 || label.maxRows >= rows)
        << "the hint is cut to " << int(label.maxRows) << " of its " << rows << " rows: " << text;
    EXPECT_GE(dl.height, hintBoxHeight(rows, label.scale)) << "the box is too low for its " << rows << " rows";
    const InkBox hint{int(s.px(dl.x)), int(s.py(dl.y)), int(std::ceil(s.px(dl.x + dl.width))),
                      int(std::ceil(s.py(dl.y + dl.height)))};
    const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
    std::vector<std::pair<std::string, Quad>> cards;
    for (int slot = 1; slot <= pileAt(kDoppelkopfTrick).count; ++slot)
      cards.emplace_back("the trick's card " + std::to_string(slot), drawnQuad(env, kDoppelkopfTrick, slot, s.width, s.height));
    for (int slot = 1; slot <= pileAt(1).count; ++slot)
      cards.emplace_back((slot == refused ? "the raised hand card " : "hand card ") + std::to_string(slot),
                         drawnQuad(env, 1, slot, s.width, s.height));
    // Each card sampled across its outline: a fanned card's bounding box
    // reaches far beyond its face.
    for (const auto& [which, card] : cards) {
      if (card.empty()) continue;
      int under = 0;
      for (int i = 0; i <= 16; ++i)
        for (int j = 0; j <= 16; ++j) {
          const float u = float(i) / 16, v = float(j) / 16;
          const float x = (card.x[0] * (1 - u) + card.x[1] * u) * (1 - v) + (card.x[3] * (1 - u) + card.x[2] * u) * v;
          const float y = (card.y[0] * (1 - u) + card.y[1] * u) * (1 - v) + (card.y[3] * (1 - u) + card.y[2] * u) * v;
          under += x >= float(hint.x0) && x <= float(hint.x1) && y >= float(hint.y0) && y <= float(hint.y1);
        }
      EXPECT_EQ(under, 0) << "the hint box " << hint.str() << " lies on " << which << " (" << card.left() << ","
                          << card.top() << ")-(" << card.right() << "," << card.bottom() << ")";
    }
    saveWithBox(seen, hint, "plates_refusedhint_doppelkopf_" + sizeName(s));
  }
}

// Old Maid: a hand card clicked while the player is asked to lay his pair
// down is told on the line over the button. The button and the hint box stay
// where the player read them: the line came with the button moved up and
// aside and the box moved to the other side of the table. The line finds a
// place of its own, off the box. Kept as
// screenshots/plates_refusalhint_oldmaid_<w>x<h>.png with the box and the
// line drawn in white.
InkBox pixelBox(const ShellScreen& s, float x0, float y0, float x1, float y1) {
  return {int(s.px(x0)), int(s.py(y0)), int(std::ceil(s.px(x1))), int(std::ceil(s.py(y1)))};
}
TEST(LabelPlates, OldMaidsRefusalLeavesTheButtonAndTheHintBoxInPlace) {
  for (const TSize& size : kSizes) {
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    SCOPED_TRACE(sizeName(s));
    s.drawEveryFrame();
    SteppedClock stepped(kt::getTickCount());
    const auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        stepped.clock.advance(kFrameMs);
        s.tableFrame();
      }
    };
    ASSERT_TRUE(playUntilAsked(s, gkOldMaid, [] { return cg.gs.q.question == kOldMaidPairQuestion; }, nullptr,
                               &stepped.clock))
        << "the player never held a pair";
    s.keepTablePanels(true);
    frames(30);
    const TFXLDialog& dl = s.model().dialog(helpPanelDlg);
    ASSERT_TRUE(dl.shown) << "no hint box";
    const InkBox hintBefore = pixelBox(s, dl.x, dl.y, dl.x + dl.width, dl.y + dl.height);
    const std::vector<InkBox> rowBefore = answerButtonBoxes(s.model(), s.width, s.height);
    ASSERT_TRUE(cg.refuseClick(dkPlayCard, 1, 1)) << "the click was not refused";
    for (int i = 0; i < 3; ++i) {  // placed again once the line is drawn
      ASSERT_TRUE(waitForRow(s, &stepped.clock)) << "the line never settles";
      frames(10);
    }
    settleDialog(s.model(), ingameDlg);
    settleDialog(s.model(), helpPanelDlg);
    kt::Image shot = s.tableFrame();
    ASSERT_TRUE(s.model().element(ingameDlg, answerTextId).visible) << "no refusal line";
    ASSERT_TRUE(dl.shown) << "the hint box went";
    const TFXLDialogRenderer::TPlateArea a = s.app->graphics->renderer->plateArea(ingameDlg, answerTextId);
    ASSERT_LT(a.x0, a.x1) << "the line has no plate";
    const InkBox line = pixelBox(s, a.x0, a.y0, a.x1, a.y1);
    const InkBox hint = pixelBox(s, dl.x, dl.y, dl.x + dl.width, dl.y + dl.height);
    markBox(shot, line);
    markBox(shot, hint);
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("plates_refusalhint_oldmaid_" + sizeName(s) + ".png"), shot));
    EXPECT_EQ(hint.str(), hintBefore.str()) << "the hint box moved";
    const std::vector<InkBox> row = answerButtonBoxes(s.model(), s.width, s.height);
    ASSERT_EQ(row.size(), rowBefore.size()) << "the answers changed";
    for (size_t i = 0; i < row.size(); ++i) EXPECT_EQ(row[i].str(), rowBefore[i].str()) << "the button moved";
    std::vector<std::pair<std::string, InkBox>> kept{{"the hint box", hint}};
    for (const InkBox& b : row) kept.emplace_back("the button", b);
    for (const TPlateBox& p : drawnPlates()) kept.emplace_back("a plate", InkBox{p.x0, p.y0, p.x1, p.y1});
    for (const auto& [what, b] : kept)
      EXPECT_FALSE(line.overlaps(b)) << "the line " << line.str() << " lies on " << what << " " << b.str();
  }
}

// The pixel rows of `box` where what the line changed is not one solid run:
// text standing off its plate (on the table) leaves unchanged pixels between
// its strokes, a plate under it none.
std::vector<int> rowsWithInkOffThePlate(const kt::Image& with, const kt::Image& without, const InkBox& box) {
  std::vector<int> rows;
  for (int y = std::max(0, box.y0); y <= std::min(with.height - 1, box.y1); ++y) {
    int first = -1, last = -1, changed = 0;
    for (int x = std::max(0, box.x0); x <= std::min(with.width - 1, box.x1); ++x) {
      const uint8_t *p = with.pixel(x, y), *q = without.pixel(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) <= 30) continue;
      if (first < 0) first = x;
      last = x;
      ++changed;
    }
    if (first >= 0 && changed < 0.9 * (last - first + 1)) rows.push_back(y);
  }
  return rows;
}

// The longest line each melding game can put over its answer row when it
// turns the player down: the question's own line, then why. At 640 x 480 it
// must stand whole on its plate (broken into lines where it is too long),
// inside the window and off the window's buttons at its right edge.
TEST(LabelPlates, TheLongestRefusalLinesStandOnTheirPlates) {
  struct TCase {
    int kind;
    const char* name;
    std::function<bool()> asked;
    std::function<std::string(ShellScreen&)> line;
  };
  // The texts as the games fetch them ("%" left to fill).
  const auto frag = [](ShellScreen&, const char* key) { return coreServices().shell.fragment(key); };
  const TCase cases[] = {
      // The first meld's points, the card that must be laid, and the longest
      // reason a meld is refused for.
      {gkCanasta, "canasta", [] { return cg.gs.q.question == kCanastaMeldQuestion; },
       [&](ShellScreen& s) {
         std::string why;
         for (int f = 0; f <= int(TCanastaMeldFault::notInHand); ++f) {
           const std::string t = canastaMeldFaultText(TCanastaMeldFault(f));
           if (t.size() > why.size()) why = t;
         }
         return "0" + frag(s, "f_dialog_von") + "120" + frag(s, "f_canasta_mindestpunkt") + " - " +
                frag(s, "f_canasta_bitte_legen") + "Karo " + kt::cp("König") + " - " + why;
       }},
      // (Rommé writes its line anew every frame of its turn; its longest,
      // "Keine gültige Meldung. Zum Ablegen genau eine Karte wählen.", is as
      // long as Gin Rummy's below.)
      {gkGinRummy, "ginrummy", [] { return cg.gs.q.question == 71; },
       [&](ShellScreen& s) {
         return "100 " + frag(s, kt::cp("f_ginrummy_restpunktemöglich").c_str()) + " " +
                fillPercents(frag(s, "f_ginrummy_needed"), {"10"});
       }},
  };
  for (const TCase& c : cases) {
    ShellScreen s(640, 480, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(playUntilAsked(s, c.kind, c.asked)) << "the player is never asked to meld";
    ASSERT_TRUE(waitForRow(s)) << "the answer row never settles";
    clearTable(s);
    const std::string line = c.line(s);
    coreServices().shell.setQuestionLine(line);
    // The row takes its place again once the line has been drawn.
    for (int i = 0; i < 3; ++i) s.tableFrame();
    ASSERT_TRUE(waitForRow(s)) << "the answer row never settles under the line";
    settleDialog(s.model(), ingameDlg);
    // The turn marker keeps off the line, so it moves when the line is taken
    // away for the picture without it: off, it cannot pass for the line's ink.
    for (int seat = 1; seat <= 10; ++seat)
      if (turnMarkerIds[seat]) s.app->setVisibleNow(ipanelDlg, turnMarkerIds[seat], false);
    const TElementShot shot = elementShot(s, ingameDlg, answerTextId);
    ASSERT_EQ(s.model().getCaption(ingameDlg, answerTextId, false), "!" + line) << "the game wrote its own line";
    saveWithBox(shot.with, shot.box, std::string("plates_refusal_") + c.name + "_" + sizeName(s));
    ASSERT_FALSE(shot.box.empty()) << "\"" << line << "\" draws nothing";
    const std::vector<int> off = rowsWithInkOffThePlate(shot.with, shot.without, shot.box);
    EXPECT_TRUE(off.empty()) << "\"" << line << "\" at " << shot.box.str() << ": " << off.size()
                             << " pixel rows with text off its plate, the first " << off.front();
    EXPECT_GT(shot.box.x0, 0) << shot.box.str();
    EXPECT_LT(shot.box.x1, s.width - 1) << shot.box.str();
    const TFXLDialog& bar = s.model().dialog(windowPanelDlg);
    for (int e = 1; bar.shown && e <= bar.elementCount; ++e) {
      const TFXLElement& el = bar.el(e);
      if (!el.visible || el.kind != ekButton) continue;
      const InkBox button{int(std::lround((bar.x + el.x) * s.width / 807.0)),
                          int(std::lround((bar.y + el.y) * s.height / 607.0)),
                          int(std::lround((bar.x + el.x + el.width) * s.width / 807.0)),
                          int(std::lround((bar.y + el.y + el.height) * s.height / 607.0))};
      EXPECT_FALSE(shot.box.overlaps(button)) << "the line " << shot.box.str() << " lies on the window's button "
                                              << e << " at " << button.str();
    }
    // A line broken in two stands on two plates of their own widths: each
    // is read on its own band of rows (the felt beside the shorter one is
    // no part of either).
    for (const InkBox& band : inkBands(shot.with, shot.without, shot.box)) {
      const TReading read = reading(shot.with, shot.without, band);
      EXPECT_GE(read.contrast, 4.5) << band.str() << " of " << shot.box.str() << ": " << str(read);
    }
  }
}

// Schafkopf's second bid while the first bidder, the player, is asked to give
// way: "Ich spiele auch" stands on the bidder's plate once its bubble is
// over. The plate went with the bubble and came back only once the player
// had answered, so the bid he is asked about was not shown. Kept as
// screenshots/plates_schafkopf_secondbid_640x480.png.
TEST(LabelPlates, SchafkopfsSecondBidStandsWhileThePlayerIsAskedToGiveWay) {
  ShellScreen s(640, 480, *editionByName("collection"));
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  SteppedClock stepped;
  const InstantFlights instant;
  // The player bids whenever he may, until a seat after him bids as well.
  int settled = 0;
  bool asked = false;
  ASSERT_TRUE(s.play(gkSchafkopf, 0,
                     [&] {
                       if (asked) return true;
                       stepped.clock.advance(60);
                       if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
                       const bool turn = playState == 1 && cg.gs.akspieler == 1 && aStatus != 0 && tableAtRest();
                       settled = turn ? settled + 1 : 0;
                       if (settled < 10) return false;
                       settled = 0;
                       if (cg.gs.q.question == kSkAskGiveWay) return asked = true;
                       if (cg.gs.q.question == kSkAskPlay) cg.applyDecision(dkAnswer, 0, kSkPlay);
                       else randommove(true);
                       return false;
                     },
                     20000))
      << "no seat ever bid after the player";
  const int second = schafkopfRegion().secondBidder;
  ASSERT_GE(second, 2);
  s.drawEveryFrame();
  for (int i = 0; i < 2000 && cg.gs.bubbleState[second] != 0; ++i) {
    stepped.clock.advance(60);
    s.tableFrame();
  }
  ASSERT_EQ(cg.gs.bubbleState[second], 0) << "seat " << second << "'s bubble never ends";
  // Long enough for a plate on its way out to have gone.
  for (int i = 0; i < 40; ++i) {
    stepped.clock.advance(60);
    s.tableFrame();
  }
  ASSERT_EQ(cg.gs.q.question, kSkAskGiveWay) << "the player is no longer asked";
  EXPECT_TRUE(s.app->isShown(ipanelDlg, seatLabelIds[second]) && s.model().element(ipanelDlg, seatLabelIds[second]).visible)
      << "seat " << second << "'s plate is gone";
  EXPECT_EQ(s.app->readCaption(ipanelDlg, seatLabelIds[second]), "?Ich spiele auch");
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("plates_schafkopf_secondbid_" + sizeName(s) + ".png"), s.tableFrame()));
}

// A plate at least this high reads at a glance: as high as the plates other
// games write over the table (Schafkopf's declarer, Jass's score).
int readableHeight(const ShellScreen& s) { return s.height / 40; }
// And as wide as a short word on it: a lone rank ("10") stood on a plate
// hardly wider than high.
bool wordWide(const InkBox& b) { return b.x1 - b.x0 >= 5 * (b.y1 - b.y0) / 2; }

// The seats across the table keep their plates as large as Hearts' do at
// the smallest window: Old Maid's and Go Fish's side seats sit further off,
// and their plates came out smaller, their letters hard to read. Every other
// seat's plate shows the same words, so a plate's width in the window tells
// how large its letters read (a plate turned away from the eye reads as
// narrowly as it is drawn); each stands inside the window.
TEST(LabelPlates, FarSeatsPlatesAreAsLargeAsHeartsAtTheSmallWindow) {
  int hearts = 0;
  for (const int kind : {gkHearts, gkOldMaid, gkGoFish}) {
    const std::string name(gameInternalName(kind));
    SCOPED_TRACE(name);
    ShellScreen s(640, 480, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    ASSERT_TRUE(s.playUntilAsked(kind, 3000)) << "the player is never asked";
    clearTable(s);
    // The words written below stay on the plates, whatever the game keeps there.
    const PlateLineAside aside(kind);
    const int seats = std::clamp(playerCount, 2, 10);
    for (int i = 0; i < 20; ++i) {
      for (int seat = 2; seat <= seats; ++seat) {
        s.app->setCaption(ipanelDlg, seatLabelIds[seat], "?Ich spiele auch");
        s.app->setVisibleNow(ipanelDlg, seatLabelIds[seat], true);
      }
      s.frame = s.tableFrame();
    }
    kt::Image shot = s.frame;
    int narrowest = 1 << 20, far = 0;
    for (const TPlateBox& p : drawnPlates()) {
      const InkBox b{p.x0, p.y0, p.x1, p.y1};
      if (b.y0 >= s.height / 2) continue;  // the player's own
      ++far;
      narrowest = std::min(narrowest, b.x1 - b.x0);
      EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 < s.width && b.y1 < s.height) << "the plate " << b.str()
                                                                               << " leaves the window";
      // Within two pixels: the margins beside the text round differently at
      // another distance from the eye.
      if (kind != gkHearts) {
        EXPECT_GE(b.x1 - b.x0 + 2, hearts) << "the plate " << b.str() << " is narrower than Hearts' narrowest, "
                                           << hearts;
      }
      markBox(shot, b);
    }
    EXPECT_EQ(far, seats - 1) << "not every other seat's plate is drawn";
    if (kind == gkHearts) {
      ASSERT_LT(narrowest, 1 << 20) << "no plate of Hearts drawn";
      hearts = narrowest;
    }
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("plates_farseats_" + name + "_640x480.png"), shot));
  }
}

// War: after both cards of a round are turned, the round's winner says so on
// his plate while the cards rest, for as long as a seat's words stand; only
// then are they collected. Before, the cards flew to the winner's pile the
// moment the second one landed, and nothing said who took them.
TEST(LabelPlates, WarsRoundWinnerShowsOnHisPlateWhileTheCardsRest) {
  for (const TSize& size : kSizes) {
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    SCOPED_TRACE(sizeName(s));
    SteppedClock stepped;
    // A plain round, just compared: one turned card on each war pile.
    const auto compared = [] {
      return playState == 1 && cg.gs.phase == phPlay && cg.gs.subPhase == 7 && cg.gs.stepState == 1 &&
             pileAt(warWarPile(1)).count == 1 && pileAt(warWarPile(2)).count == 1;
    };
    ASSERT_TRUE(s.play(gkWar, 0,
                       [&] {
                         cg.setSeatKind(1, skComputer);
                         if (compared()) return true;
                         stepped.clock.advance(60);
                         return false;
                       },
                       20000))
        << "no round was ever compared";
    const int winner = warRegion().roundWinner;
    ASSERT_TRUE(winner == 1 || winner == 2);
    const int plate = seatLabelIds[winner];
    const std::string said = "?" + warRoundPlate(false);
    EXPECT_TRUE(s.app->isShown(ipanelDlg, plate)) << "seat " << winner << " won the round and its plate says nothing";
    EXPECT_EQ(s.app->readCaption(ipanelDlg, plate), said);
    // The cards rest while the words stand.
    const int pace = soundHost.paceDelay;
    ASSERT_GT(pace, 200);
    for (int t = 0; t + 100 < pace; t += 100) {
      stepped.clock.advance(100);
      s.tableFrame();
      ASSERT_EQ(pileAt(warWarPile(1)).count + pileAt(warWarPile(2)).count, 2)
          << "the cards were collected " << t + 100 << " ms after the round was decided";
    }
    cg.setSeatKind(1, skLocal);
    clearTable(s);
    // The plate hidden for the picture without it would at once show the
    // seat's standing line (its wars) instead: that line waits meanwhile.
    TGameModule& war = *gameModule(gkWar);
    const auto standing = std::exchange(war.plateText, nullptr);
    const TElementShot shot = elementShot(s, ipanelDlg, plate);
    war.plateText = standing;
    EXPECT_EQ(s.app->readCaption(ipanelDlg, plate), said);
    saveWithBox(shot.with, shot.box, "plates_war_winner_" + sizeName(s));
    ASSERT_FALSE(shot.box.empty()) << "the winner's plate draws nothing";
    EXPECT_GE(shot.box.y1 - shot.box.y0, readableHeight(s)) << shot.box.str();
    EXPECT_TRUE(wordWide(shot.box)) << shot.box.str();
    const TReading read = reading(shot.with, shot.without, shot.box);
    EXPECT_GE(read.contrast, 4.5) << shot.box.str() << ": " << str(read);
    // Then the cards go to the winner.
    for (int i = 0; i < 400 && pileAt(warWarPile(1)).count + pileAt(warWarPile(2)).count > 0; ++i) {
      stepped.clock.advance(60);
      s.app->runFrame(false);
    }
    EXPECT_EQ(pileAt(warWarPile(1)).count + pileAt(warWarPile(2)).count, 0) << "the round's cards were never collected";
  }
}

// Canasta: the melds of the other seats, and the partner's among the
// player's own, each carry their owner's name on a small plate at their last
// card, so the player tells whose melds are whose; the plate stands by that
// card and hides no card's face (the partner's lay on the card behind his
// meld in the player's rows). Kept as
// screenshots/plates_canasta_owners_<w>x<h>.png with the plates found in white.
kt::Image restingFrame(ShellScreen& s, kt::VirtualClock& clock);

TEST(LabelPlates, CanastaMeldsNameTheirOwners) {
  for (const TSize& size : kSizes) {
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    SCOPED_TRACE(sizeName(s));
    // Each frame moves the clock on by the same time: how the deal has gone
    // when both have melded does not hang on how fast frames come.
    SteppedClock stepped(kt::getTickCount());
    // The partner's meld among the player's own, and one of an opponent.
    const auto melded = [](bool partner) {
      TCanastaState& st = canastaState();
      for (int m = 1; m <= kMeldCount; ++m)
        if (k12.inUse(m) && k12.slot(m).owner >= 2 && k12.slot(m).count >= 3 &&
            (teamOfSeat(st, k12.slot(m).owner) == teamOfSeat(st, 1)) == partner)
          return true;
      return false;
    };
    ASSERT_TRUE(playUntilAsked(s, gkCanasta, [&] { return melded(true) && melded(false); }, nullptr, &stepped.clock))
        << "the partner and an opponent never both melded";
    clearTable(s);
    kt::Image shot = restingFrame(s, stepped.clock);
    const std::vector<TPlateBox> plates = drawnPlates();
    // The seats' names that come with the pointer on a hand stand there as
    // well (one may show): no meld's plate stands on one.
    const std::vector<TPlateBox> names = namePlaces();
    const std::vector<TMeldMark> marks = drawnMeldMarks();
    // The cards as that frame drew them: the melds of a seat whose panel
    // shows stand risen, and come down on the table drawn without labels.
    const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
    const std::vector<TProjectedCard> cards = projectedCards(env, s.width, s.height, 12);
    kt::Image bare;
    {
      const NoTableLabels none;
      bare = restingFrame(s);
    }
    int owned = 0;
    for (int m = 1; m <= kMeldCount; ++m) {
      if (!k12.inUse(m) || k12.slot(m).owner < 2 || k12.slot(m).count < 1) continue;
      const int last = k12.entry(m, k12.slot(m).count);
      InkBox card;
      for (const TProjectedCard& c : cards) {
        if (c.slot != last || c.pass != dpNormal || !c.whole()) continue;
        for (const TWindowPoint& k : c.corner) {
          const int x = int(k.x), y = s.height - 1 - int(k.y);
          card.x0 = std::min(card.x0, x), card.x1 = std::max(card.x1, x);
          card.y0 = std::min(card.y0, y), card.y1 = std::max(card.y1, y);
        }
      }
      if (card.empty()) continue;
      ++owned;
      bool named = false;
      for (const TPlateBox& p : plates) {
        const InkBox b{p.x0, p.y0, p.x1, p.y1};
        if (!b.meets(card, 2)) continue;
        named = true;
        EXPECT_GE(b.y1 - b.y0, readableHeight(s)) << "meld " << m << "'s owner plate " << b.str();
        // What the plate hides, seen on the table drawn without it: a
        // card's white face shows there only at the plate's rim, where the
        // plate meets its own card (at 1920 x 1080 up to a ninth of the
        // plate; one standing on a face hides white under all of it).
        int white = 0, all = 0;
        for (int y = b.y0 + 2; y <= b.y1 - 2; ++y)
          for (int x = b.x0 + 2; x <= b.x1 - 2; ++x) {
            const uint8_t* px = bare.pixel(x, y);
            white += px[0] > 200 && px[1] > 200 && px[2] > 200;
            ++all;
          }
        EXPECT_LT(white, all / 5) << "meld " << m << "'s owner plate " << b.str() << " lies on a card's face ("
                                   << white << " of " << all << " pixels under it white)";
        markBox(shot, b);
      }
      EXPECT_TRUE(named) << "meld " << m << " of seat " << int(k12.slot(m).owner) << " (last card at " << card.str()
                         << ") names no owner";
    }
    for (const TMeldMark& k : marks)
      for (const TPlateBox& n : names) {
        const InkBox b{k.box.x0, k.box.y0, k.box.x1, k.box.y1}, name{n.x0, n.y0, n.x1, n.y1};
        EXPECT_FALSE(b.overlaps(name)) << "meld " << k.meld << "'s owner plate " << b.str() << " lies on a seat's name "
                                       << name.str();
      }
    EXPECT_GT(owned, 0) << "no meld of another seat drawn";
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("plates_canasta_owners_" + sizeName(s) + ".png"), shot));
  }
}

// Canasta late in a deal, both sides' melds filling the middle in rows one
// behind the other: every plate naming a meld's owner stands clear of every
// meld card's face (the plate of a front meld lay on the faces of the row
// behind it, the one of a back meld on the row in front) and of every other
// plate, the seats' names among them (at 1920 x 1080 one stood behind a
// seat's name), and still stands by its own meld's last card. Kept as
// screenshots/plates_canasta_full_<w>x<h>.png and, with nineteen melds,
// plates_canasta_full19_<w>x<h>.png, the plates in white.
void layMeld(int seat, int rank, int length) {
  TSpieler& pile = pileAt(kMeldPile);
  const int meld = k12.newMeld(seat, length);
  ASSERT_GE(meld, 1);
  for (int i = 1; i <= length; ++i) {
    const int dst = ++pile.count;
    TPileCard& rec = pileCardAt(pile, dst);
    rec = TPileCard{};
    // A wild Two now and then, as long melds carry them.
    const bool wild = i == 3 && length >= 5;
    rec.code = TCard{uint8_t(wild ? rkTwo : rank), uint8_t(1 + (i + rank) % 4), uint16_t(200 + dst)};
    rec.place.hi = meld;
    rec.place.slot = i;
    k12.entry(meld, i) = int16_t(dst);
  }
}

// Frames on a stepped clock until the table is at rest and no dialog fades
// (the fades run on the clock); then one at rest, the clock standing still.
kt::Image restingFrame(ShellScreen& s, kt::VirtualClock& clock) {
  const TFXLDialogModel& m = s.model();
  const auto fading = [&] {
    for (int d = 1; d <= m.count(); ++d)
      if ((m.dialog(d).shown || m.dialog(d).fade.mode != 0) && dialogFading(m.dialog(d))) return true;
    return false;
  };
  for (int i = 0, still = 0; i < 600 && still < 3; ++i) {
    clock.advance(kFrameMs);
    s.tableFrame();
    still = tableAtRest() && !fading() ? still + 1 : 0;
  }
  return restingFrame(s);
}

TEST(LabelPlates, CanastaPlatesOfAFullTableStandClear) {
  struct TLaid {
    int seat, rank, length;
  };
  struct TFullTable {
    const char* name;
    std::vector<TLaid> laid;
    // Whether a meld may find no cloth near it: its plate may then stand on
    // its own last card's face, off the card's corner.
    bool crowded;
  };
  // Late in the deal: each seat has melded often, some melds grown to
  // canastas, the others of three to six cards; later still, nineteen melds
  // crowd the middle, a side's second row reaching back to the seats' hands.
  const TFullTable tables[] = {
      {"full",
       {{1, rkAce, 4}, {3, rkKing, 7}, {1, rkQueen, 3}, {3, rkJack, 5}, {1, rkTen, 6}, {3, rkNine, 3}, {2, rkAce, 3},
        {4, rkKing, 5}, {2, rkQueen, 7}, {4, rkJack, 3}, {2, rkTen, 4}, {4, rkNine, 6}, {2, rkEight, 3},
        {4, rkSeven, 4}},
       false},
      {"full19",
       {{1, rkAce, 4},  {3, rkKing, 7}, {1, rkQueen, 3}, {3, rkJack, 5}, {1, rkTen, 6},  {3, rkNine, 3}, {1, rkSix, 3},
        {3, rkFive, 4}, {1, rkFour, 5}, {2, rkAce, 3},   {4, rkKing, 5}, {2, rkQueen, 7}, {4, rkJack, 3}, {2, rkTen, 4},
        {4, rkNine, 6}, {2, rkEight, 3}, {4, rkSeven, 4}, {2, rkSix, 5}, {4, rkFive, 7}},
       true},
  };
  for (const TSize& size : kSizes) {
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    // Played undrawn for speed; the table looked at is drawn. Each frame
    // moves the clock on by the same time, so that where the game stands
    // when the player is first asked does not hang on how fast frames come.
    s.app->display.throttleOff = 1;
    s.app->drawOnlyChanges = 1;
    SCOPED_TRACE(sizeName(s));
    SteppedClock stepped(kt::getTickCount());
    ASSERT_TRUE(playUntilAsked(s, gkCanasta, [] { return true; }, nullptr, &stepped.clock))
        << "the player is never asked";
    for (const TFullTable& t : tables) {
      SCOPED_TRACE(t.name);
      k12.clear();
      pileAt(kMeldPile).count = 0;
      for (const TLaid& l : t.laid) layMeld(l.seat, l.rank, l.length);
      // Each other seat's plate names it, as while its words stand: the
      // meld plates keep off those as well.
      const PlateLineAside aside(gkCanasta);
      for (int seat = 2; seat <= playerCount; ++seat) {
        s.app->setCaption(ipanelDlg, seatLabelIds[seat], "?" + playerShortName(seat));
        s.app->setVisibleNow(ipanelDlg, seatLabelIds[seat], true);
      }
      clearTable(s);
      kt::Image shot = restingFrame(s, stepped.clock);
      const std::vector<TMeldMark> marks = drawnMeldMarks();
      // The seats' own plates (their names, their words), drawn before the melds'.
      std::vector<InkBox> seatPlates;
      for (int seat = 1; seat <= 10; ++seat)
        for (const TPlateBox& p : drawnSeatPlates(seat)) seatPlates.push_back({p.x0, p.y0, p.x1, p.y1});
      kt::Image bare;
      {
        const NoTableLabels none;
        bare = restingFrame(s);
      }
      const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
      const std::vector<TProjectedCard> cards = projectedCards(env, s.width, s.height, kMeldPile);
      // Each meld card as a box in window pixels (y from the top).
      struct TFace {
        int meld, place;
        InkBox box;
        float depth;
        // The corner (rank and suit): from the upper left corner a quarter
        // of the way to the upper right one, three tenths to the lower left.
        bool inCorner(int x, int y) const { return x <= cx && y <= cy; }
        int cx = 0, cy = 0;
      };
      std::vector<TFace> faces;
      for (const TProjectedCard& c : cards) {
        if (c.pass != dpNormal || !c.faceShown || !c.whole() || c.slot < 1) continue;
        const TPileCard& rec = pileCardAt(pileAt(kMeldPile), c.slot);
        TFace f{rec.place.hi, rec.place.slot, {}, c.middle.depth, 0, 0};
        for (const TWindowPoint& k : c.corner) {
          const int x = int(k.x), y = s.height - 1 - int(k.y);
          f.box.x0 = std::min(f.box.x0, x), f.box.x1 = std::max(f.box.x1, x);
          f.box.y0 = std::min(f.box.y0, y), f.box.y1 = std::max(f.box.y1, y);
        }
        const TWindowPoint &ul = c.corner[3], &ur = c.corner[2], &ll = c.corner[0];
        f.cx = int(ul.x + (ur.x - ul.x) / 4);
        f.cy = s.height - 1 - int(ul.y + (ll.y - ul.y) * 3 / 10);
        faces.push_back(f);
      }
      for (const InkBox& p : seatPlates) markBox(shot, p);
      int named = 0;
      std::vector<std::pair<int, InkBox>> placed;
      for (int m = 1; m <= kMeldCount; ++m) {
        if (!k12.inUse(m) || k12.slot(m).owner < 2) continue;
        const int last = k12.slot(m).count;
        const auto own = std::find_if(faces.begin(), faces.end(),
                                      [&](const TFace& f) { return f.meld == m && f.place == last; });
        ASSERT_NE(own, faces.end()) << "meld " << m << "'s last card is not drawn";
        const auto mark =
            std::find_if(marks.begin(), marks.end(), [&](const TMeldMark& k) { return k.meld == m; });
        if (mark == marks.end()) {
          ADD_FAILURE() << "meld " << m << " of seat " << int(k12.slot(m).owner) << " names no owner";
          continue;
        }
        ++named;
        const InkBox b{mark->box.x0, mark->box.y0, mark->box.x1, mark->box.y1};
        markBox(shot, b);
        EXPECT_GE(b.y1 - b.y0, readableHeight(s)) << "meld " << m << "'s plate " << b.str();
        // By its meld: within a plate's height of its cards.
        InkBox cardsOf;
        for (const TFace& f : faces)
          if (f.meld == m)
            cardsOf.x0 = std::min(cardsOf.x0, f.box.x0), cardsOf.y0 = std::min(cardsOf.y0, f.box.y0),
            cardsOf.x1 = std::max(cardsOf.x1, f.box.x1), cardsOf.y1 = std::max(cardsOf.y1, f.box.y1);
        EXPECT_TRUE(b.meets(cardsOf, b.y1 - b.y0))
            << "meld " << m << "'s plate " << b.str() << " stands off its cards " << cardsOf.str();
        // Clear of every face: where the plate's box meets a card's, the table
        // drawn without plates shows no card face there (the cloth, or the
        // back of a nearer card's sheet where a card stands sunk in it).
        // The face seen at a pixel is the one nearest the eye, of a meld's
        // the later card, laid on the one before. On a crowded table the
        // plate's own last card counts but for its corner.
        int white = 0;
        const TFace* hit = nullptr;
        for (int y = b.y0 + 1; y < b.y1; ++y)
          for (int x = b.x0 + 1; x < b.x1; ++x) {
            const uint8_t* px = bare.pixel(x, y);
            if (px[0] <= 200 || px[1] <= 200 || px[2] <= 200) continue;
            const TFace* seen = nullptr;
            for (const TFace& f : faces)
              if (x >= f.box.x0 && x <= f.box.x1 && y >= f.box.y0 && y <= f.box.y1 &&
                  (!seen || (f.meld == seen->meld ? f.place > seen->place : f.depth < seen->depth)))
                seen = &f;
            if (!seen) continue;
            if (t.crowded && seen == &*own && !seen->inCorner(x, y)) continue;
            ++white;
            if (!hit || seen->meld != m) hit = seen;
          }
        if (white > 2 * (b.y1 - b.y0))
          ADD_FAILURE() << "meld " << m << "'s plate " << b.str() << " lies on card " << hit->place << " of meld "
                        << hit->meld << " " << hit->box.str() << " (" << white << " face pixels under it)";
        // Nor on another plate: a meld's, or a seat's name or words.
        for (const auto& [other, p] : placed)
          EXPECT_FALSE(b.overlaps(p)) << "meld " << m << "'s plate " << b.str() << " lies on meld " << other
                                      << "'s plate " << p.str();
        for (const InkBox& p : seatPlates)
          EXPECT_FALSE(b.overlaps(p)) << "meld " << m << "'s plate " << b.str() << " lies on a seat's plate "
                                      << p.str();
        placed.push_back({m, b});
      }
      EXPECT_EQ(named, std::count_if(t.laid.begin(), t.laid.end(), [](const TLaid& l) { return l.seat >= 2; }))
          << "not every meld of the other seats drawn";
      EXPECT_TRUE(kt::writePng(
          kt::screenshotDir() / ("plates_canasta_" + std::string(t.name) + "_" + sizeName(s) + ".png"), shot));
    }
  }
}

// Canasta: while the player melds, the answer row (its buttons and the
// points line over them) keeps a clear gap to every plate on the table: the
// plates naming the melds' owners stood on the cloth in front of a meld with
// no regard to the row, and one touched the row's top. Checked at each of the
// player's steps until the row has stood at the top three times; one too close
// is kept as screenshots/plates_canasta_answers_<w>x<h>.png, marked in white.
TEST(LabelPlates, CanastaPlatesKeepOffTheAnswerRow) {
  for (const TSize& size : kSizes) {
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    // Played undrawn for speed; each step looked at is drawn.
    s.app->display.throttleOff = 1;
    s.app->drawOnlyChanges = 1;
    SCOPED_TRACE(sizeName(s));
    int checked = 0, atTop = 0;
    std::string fault;
    InkBox plateHit, rowHit;
    const auto check = [&] {
      std::vector<InkBox> row = answerButtonBoxes(s.model(), s.width, s.height);
      if (row.empty()) return false;
      s.tableFrame();
      s.tableFrame(true);
      s.app->drawOnlyChanges = 1;
      const TFXLDialogModel& m = s.model();
      if (answerTextId && m.element(ingameDlg, answerTextId).visible) {
        const TFXLDialogRenderer::TPlateArea a = s.app->graphics->renderer->plateArea(ingameDlg, answerTextId);
        if (a.x0 < a.x1) row.push_back({int(s.px(a.x0)), int(s.py(a.y0)), int(s.px(a.x1)), int(s.py(a.y1))});
      }
      const std::vector<TPlateBox>& plates = drawnPlates();
      if (plates.empty()) return false;
      ++checked;
      for (const TPlateBox& p : plates)
        for (const InkBox& r : row) {
          const InkBox b{p.x0, p.y0, p.x1, p.y1};
          if (!b.meets(r, 2)) continue;
          fault = "plate " + b.str() + " within 2 pixels of the answer row's " + r.str();
          plateHit = b, rowHit = r;
          return true;
        }
      // Enough once the row has stood a few times at the top, over the melds.
      const bool top = std::any_of(row.begin(), row.end(), [&](const InkBox& r) { return r.y1 < s.height / 2; });
      atTop += top;
      return atTop >= 3;
    };
    ASSERT_TRUE(s.playUntilAskedAnswering(gkCanasta, 60000, check)) << "the player was asked too rarely";
    if (!fault.empty()) {
      kt::Image shot = s.tableFrame();
      markBox(shot, plateHit);
      markBox(shot, rowHit);
      EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("plates_canasta_answers_" + sizeName(s) + ".png"), shot));
    }
    EXPECT_EQ(fault, "") << "after " << checked << " steps, " << atTop << " with the row at the top";
  }
}

// Old Maid: a click on a hand the player may not draw from is told on the
// question line over his hand; his own plate ("Paar (4)") stood there and
// the line lay on it.
TEST(LabelPlates, OldMaidsRefusalLineKeepsOffThePlayersPlate) {
  for (const TSize& size : kSizes) {
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    SCOPED_TRACE(sizeName(s));
    const auto drawAsked = [&] {
      return cg.gs.q.playAllowed && !cg.gs.q.answerAllowed && cg.gs.decisionPending == kDecisionAwaited &&
             s.app->isShown(ipanelDlg, seatLabelIds[1]) && !s.app->readCaption(ipanelDlg, seatLabelIds[1]).empty();
    };
    ASSERT_TRUE(s.playUntilAskedAnswering(gkOldMaid, 60000, drawAsked))
        << "the player was never asked to draw with his plate shown";
    s.keepTablePanels(true);
    const int from = gameModule(gkOldMaid)->oldmaidDrawFrom();
    int wrong = 0;
    for (int seat = 2; seat <= playerCount && !wrong; ++seat)
      if (seat != from && pileAt(seat).count > 0) wrong = seat;
    ASSERT_NE(wrong, 0) << "no other hand to click";
    ASSERT_FALSE(cg.applyDecision(dkPlayCard, wrong, 1)) << "a card was drawn from the wrong hand";
    for (int i = 0; i < 30; ++i) s.app->runFrame(false);
    settleDialog(s.model(), ingameDlg);
    const std::string line = s.model().getCaption(ingameDlg, answerTextId, false);
    ASSERT_EQ(line.rfind("!Ziehen Sie eine Karte aus der Hand", 0), 0u) << kt::cp1252ToUtf8(line);
    s.tableFrame();
    kt::Image shot = s.tableFrame(true);
    const TFXLDialogRenderer::TPlateArea a = s.app->graphics->renderer->plateArea(ingameDlg, answerTextId);
    ASSERT_LT(a.x0, a.x1) << "the line has no plate";
    const InkBox lineBox{int(s.px(a.x0)), int(s.py(a.y0)), int(s.px(a.x1)), int(s.py(a.y1))};
    markBox(shot, lineBox);
    std::string fault;
    for (const TPlateBox& p : drawnPlates()) {
      const InkBox b{p.x0, p.y0, p.x1, p.y1};
      markBox(shot, b);
      if (b.meets(lineBox, 2)) fault += " plate " + b.str() + " on the line " + lineBox.str() + ";";
    }
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("plates_oldmaid_refusal_" + sizeName(s) + ".png"), shot));
    EXPECT_EQ(fault, "");
  }
}

// Old Maid: a seat that lays a pair down says its rank for a moment; its
// plate then names the pair ("Paar (Dame)") until the seat draws or is drawn
// from, readable and as high as other games' plates. Before, the rank was
// gone again within the bubble's time. Kept as screenshots/plates_oldmaid_<w>x<h>.png.
TEST(LabelPlates, OldMaidsPairStandsOnThePlateUntilTheSeatsNextDraw) {
  for (const TSize& size : kSizes) {
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    SCOPED_TRACE(sizeName(s));
    SteppedClock stepped;
    // A computer seat's pair, its spoken bubble over, while the player is asked.
    int seat = 0;
    const auto standing = [&] {
      for (int p = 2; p <= playerCount; ++p)
        if (cg.gs.bubbleState[p] == 0 && oldmaidLastPair(p) > 0 && s.app->isShown(ipanelDlg, seatLabelIds[p]))
          return seat = p, true;
      return false;
    };
    ASSERT_TRUE(s.play(gkOldMaid, 0,
                       [&] {
                         cg.setSeatKind(1, skComputer);
                         if (cg.gs.phase == phPlay && cg.gs.subPhase == 2 && standing()) return true;
                         stepped.clock.advance(60);
                         return false;
                       },
                       20000))
        << "no computer seat's pair ever stood on its plate once said";
    const std::string plate = "?" + oldmaidPairPlate(oldmaidLastPair(seat));
    EXPECT_EQ(s.app->readCaption(ipanelDlg, seatLabelIds[seat]), plate);
    cg.setSeatKind(1, skLocal);
    clearTable(s);
    const TElementShot shot = elementShot(s, ipanelDlg, seatLabelIds[seat]);
    saveWithBox(shot.with, shot.box, "plates_oldmaid_" + sizeName(s));
    ASSERT_FALSE(shot.box.empty()) << "seat " << seat << "'s pair plate draws nothing";
    EXPECT_GE(shot.box.y1 - shot.box.y0, readableHeight(s)) << shot.box.str();
    const TReading read = reading(shot.with, shot.without, shot.box);
    EXPECT_GE(read.contrast, 4.5) << shot.box.str() << ": " << str(read);
    // It goes with the seat's next draw, or a draw from its hand.
    const int held = pileAt(seat).count;
    cg.setSeatKind(1, skComputer);
    for (int i = 0; i < 20000 && pileAt(seat).count == held && playState == 1; ++i) {
      stepped.clock.advance(60);
      s.app->runFrame(false);
    }
    cg.setSeatKind(1, skLocal);
    ASSERT_TRUE(std::abs(pileAt(seat).count - held) == 1 || playState != 1)
        << "seat " << seat << " never drew nor was drawn from";
    EXPECT_FALSE(s.app->isShown(ipanelDlg, seatLabelIds[seat]) && s.app->readCaption(ipanelDlg, seatLabelIds[seat]) == plate)
        << "seat " << seat << " drew or was drawn from, and its plate still names its old pair";
  }
}

// When a deal ends the other seats' hands that still hold cards stand open
// at their seats while the result box is up (Old Maid's loser with his last
// card, Mau-Mau's and Schwimmen's hands); no plate lies on those cards (the
// loser's name lay over his Pik Dame). The first deals that leave a computer
// seat with cards are looked at (Schwimmen's deal quickly and differ in
// where the plates come). Kept as screenshots/plates_<game>_open_<w>x<h>.png with the
// cards' outlines and the plates in white.
TEST(LabelPlates, HandsLaidOpenAtTheResultStandClearOfThePlates) {
  for (const auto& [kind, deals] : {std::pair{gkOldMaid, 1}, std::pair{gkMauMau, 1}, std::pair{gkSchwimmen, 8}})
    for (const TSize& size : kSizes) {
      ShellScreen s(size.w, size.h, *editionByName("collection"));
      if (!s.platform) GTEST_SKIP() << "no display";
      ASSERT_TRUE(s.ok());
      const std::string name(gameInternalName(kind));
      SCOPED_TRACE(name + " " + sizeName(s));
      const InstantFlights instant;
      SteppedClock stepped;
      const std::string caption = s.app->svc.getFragment("f_dialog_spielergebnis");
      int seenDeals = 0;
      bool kept = false;
      const auto failures = [] { return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); };
      const int failedBefore = failures();
      s.app->dialogs.boxes.responder = [&](const TFXLMessageRequest& r) {
        const auto holding = [] {
          std::vector<int> seats;
          for (int seat = 2; seat <= playerCount; ++seat)
            if (pileAt(seat).count > 0) seats.push_back(seat);
          return seats;
        };
        // In Mau-Mau and Schwimmen the player holds cards as well, so that his plate shows his points.
        if (r.caption != caption || seenDeals >= deals || holding().empty() || (kind != gkOldMaid && pileAt(1).count == 0)) return 1;
        const auto sliding = [] {
          for (int seat = 2; seat <= playerCount; ++seat)
            if (pileAt(seat).slide.active && pileAt(seat).slide.progress < 0.99999f) return true;
          return false;
        };
        kt::Image shot;
        for (int i = 0; i < 600 && (i < 10 || sliding()); ++i) {
          stepped.clock.advance(60);
          shot = s.tableFrame(true);
        }
        const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
        std::vector<std::pair<int, Quad>> cards;
        for (const int seat : holding())
          for (int slot = 1; slot <= pileAt(seat).count; ++slot)
            cards.emplace_back(seat, drawnQuad(env, seat, slot, s.width, s.height));
        for (const auto& [seat, q] : cards) markOutline(shot, q);
        for (const TPlateBox& p : drawnPlates()) {
          markBox(shot, p);
          for (const auto& [seat, q] : cards)
            EXPECT_EQ(pixelsUnder(p, q), 0) << "a plate at " << p.x0 << "," << p.y0 << " - " << p.x1 << "," << p.y1
                                            << " lies on a card of seat " << seat;
        }
        // The player's own plate (his points) stands by his hand, nearer to
        // it than to any other hand: moved off the result box, Mau-Mau's
        // "10 Punkte" went above the top seat's cards at 640 x 480 and beside
        // the right seat's at 1920 x 1080, Schwimmen's between the left and
        // the top seat's.
        if (pileAt(1).count > 0) {
          EXPECT_FALSE(drawnSeatPlates(1).empty()) << "the player's plate is not drawn";
          std::map<int, InkBox> hands;
          for (int slot = 1; slot <= pileAt(1).count; ++slot)
            cards.emplace_back(1, drawnQuad(env, 1, slot, s.width, s.height));
          for (const auto& [seat, q] : cards)
            for (int k = 0; k < 4; ++k) {
              InkBox& b = hands[seat];
              b.x0 = std::min(b.x0, int(q.x[k])), b.x1 = std::max(b.x1, int(q.x[k]));
              b.y0 = std::min(b.y0, int(q.y[k])), b.y1 = std::max(b.y1, int(q.y[k]));
            }
          const auto apart = [](const TPlateBox& p, const InkBox& b) {
            const int dx = std::max({0, b.x0 - p.x1, p.x0 - b.x1}), dy = std::max({0, b.y0 - p.y1, p.y0 - b.y1});
            return std::hypot(double(dx), double(dy));
          };
          // So does every other seat's that holds cards.
          for (const auto& [own, hand] : hands)
            for (const TPlateBox& p : drawnSeatPlates(own))
              for (const auto& [seat, b] : hands)
                if (seat != own) {
                  EXPECT_LT(apart(p, hand), apart(p, b))
                      << "seat " << own << "'s plate at " << p.x0 << "," << p.y0 << " - " << p.x1 << "," << p.y1
                      << " stands nearer to the hand of seat " << seat << " than to its own";
                }
        }
        // The first deal at fault is kept, else the last.
        if (!kept) {
          EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("plates_" + name + "_open_" + sizeName(s) + ".png"), shot));
        }
        kept = kept || failures() > failedBefore;
        ++seenDeals;
        return 1;
      };
      s.play(kind, 0,
             [&] {
               cg.setSeatKind(1, skComputer);
               if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
               stepped.clock.advance(2000);
               return seenDeals >= deals;
             },
             20000);
      s.app->dialogs.boxes.responder = nullptr;
      EXPECT_EQ(seenDeals, deals) << "too few deals ended with a computer seat holding cards";
    }
}

// The pair the player found rises out of his hand with "Paar (...) ablegen"
// above it: the button kept a gap to the cards while they rose, and touched
// the raised pair's top edge once they stood up.
TEST(LabelPlates, OldMaidsPairButtonKeepsOffTheRaisedPair) {
  for (const TSize& size : kSizes) {
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    SCOPED_TRACE(sizeName(s));
    ASSERT_TRUE(playUntilAsked(s, gkOldMaid, [] { return cg.gs.q.question == kOldMaidPairQuestion; }))
        << "the player never found a pair";
    clearTable(s);
    const auto rising = [] {
      for (int i = 1; i <= pileAt(1).count; ++i)
        if (const TCardAnim& a = pileCardAt(pileAt(1), i).anim; a.moving && (a.flightMode != 1 || a.progress < 1))
          return true;
      return false;
    };
    for (int i = 0; i < 600 && rising(); ++i) s.tableFrame();
    ASSERT_FALSE(rising()) << "the pair never stands up";
    ASSERT_TRUE(waitForRow(s)) << "the answer row never settles";
    settleDialog(s.model(), ingameDlg);
    s.frame = s.tableFrame();
    s.save("oldmaid_pairbutton");
    const std::vector<InkBox> answers = answerButtonBoxes(s.model(), s.width, s.height);
    ASSERT_EQ(answers.size(), 1u);
    const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
    float top = float(s.height);
    for (int slot = 1; slot <= pileAt(1).count; ++slot) {
      const Quad card = drawnQuad(env, 1, slot, s.width, s.height);
      if (card.right() > float(answers[0].x0) && card.left() < float(answers[0].x1)) top = std::min(top, card.top());
    }
    // Three of the screen's 607 units, as the row keeps off cards elsewhere.
    EXPECT_GE(top - float(answers[0].y1), 3.0f * float(s.height) / 607) << "the button " << answers[0].str()
                                                                         << " touches the hand's top at " << top;
  }
}

}  // namespace

// War played out automatically ("Automatisch fertigspielen"): the player's
// questions are answered for him the moment they are asked, so neither the
// hint box nor the answer row has anything to stand for. Each may stand
// steadily or be away, but must not come and go: both were shown for a frame
// at every round and faded out from full strength, a flash per card turned.
// Frames stepped on a clock that moves 60 ms a frame.
TEST(LabelPlates, WarsAutomaticPlayShowsNoFlashingBoxes) {
  for (const TSize& size : kSizes) {
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    SCOPED_TRACE(sizeName(s));
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    SteppedClock stepped;
    ASSERT_TRUE(playUntilAsked(s, gkWar, [] { return cg.gs.q.question == kWarTurnQuestion; }))
        << "the player is never asked to turn a card";
    ASSERT_TRUE(s.model().dialog(helpPanelDlg).shown) << "no hint box before the automatic play";
    // Switched off again however the test ends: later tests share the program.
    struct TAutoPlay {
      Tglapp& app;
      explicit TAutoPlay(Tglapp& a) : app(a) { app.setFastForward(true); }
      ~TAutoPlay() { app.setFastForward(false); }
    } autoPlay(*s.app);
    const InstantFlights instant;
    // How often each comes up anew while the rounds are played.
    struct TWatched {
      const char* what;
      int dialog;
      bool drawn = false;
      int comings = 0;
    };
    TWatched watched[] = {{"the hint box", helpPanelDlg}, {"the answer row", ingameDlg}};
    for (TWatched& w : watched) w.drawn = dialogVisibleForDrawing(s.model(), w.dialog);
    const int firstRound = cg.gs.warRoundCounter;
    for (int frame = 0; frame < 3000 && cg.gs.warRoundCounter < firstRound + 8 && cg.gs.phase == phPlay; ++frame) {
      stepped.clock.advance(60);
      s.tableFrame();
      for (TWatched& w : watched) {
        const bool drawn = dialogVisibleForDrawing(s.model(), w.dialog);
        w.comings += drawn && !w.drawn;
        w.drawn = drawn;
      }
    }
    ASSERT_GE(cg.gs.warRoundCounter, firstRound + 3) << "the automatic play played hardly a round";
    for (const TWatched& w : watched)
      EXPECT_EQ(w.comings, 0) << w.what << " came up anew " << w.comings << " times in "
                              << cg.gs.warRoundCounter - firstRound << " rounds";
  }
}
