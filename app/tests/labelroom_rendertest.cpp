// The labels the table writes beside the seats keep off what the player
// reads, at the smallest window and a wide one: the index corners of the
// cards that matter (Poker's board and the player's own cards, Blackjack's
// own hand), Blackjack's shoe and the result box a deal ends with. Poker's
// board cards lie so that each one's index shows. Kept as
// screenshots/labelroom_<game>_<w>x<h>.png with the labels' plates drawn in
// white and what they must leave free in red.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/scenelink.h"
#include "app/tablelabels.h"
#include "app/tests/cardoutline.h"
#include "app/tests/kindname.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/melds.h"
#include "core/piles.h"
#include "framework/msgbox.h"
#include "games/blackjack/blackjack.h"
#include "games/schnapsen/schnapsen.h"
#include "platform/clock.h"
#include "platform/screenshot.h"
#include "table/carddraw.h"
#include "table/tablehooks.h"
#include "testsupport/windowscreen.h"

namespace {

const std::pair<int, int> kSizes[] = {{640, 480}, {1920, 1080}};

constexpr int kDeckPile = 11, kBoardPile = 12;

// The program's clock stands still but for what the test moves on.
struct SteppedClock {
  kt::VirtualClock clock{100000};
  SteppedClock() { kt::setClock(&clock); }
  ~SteppedClock() { kt::setClock(nullptr); }
};

// What a label must leave free, and what it is called in a failure.
struct TFree {
  std::string what;
  Quad area;
};

Quad boxQuad(const InkBox& b) {
  Quad q;
  const float x[4] = {float(b.x0), float(b.x1), float(b.x1), float(b.x0)};
  const float y[4] = {float(b.y0), float(b.y0), float(b.y1), float(b.y1)};
  std::copy(x, x + 4, q.x), std::copy(y, y + 4, q.y);
  return q;
}

// Both index corners of every card of `pile` the window draws.
void addIndexCorners(ShellScreen& s, int pile, const std::string& name, std::vector<TFree>& out) {
  const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
  for (int slot = 1; slot <= pileAt(pile).count; ++slot) {
    const Quad card = drawnQuad(env, pile, slot, s.width, s.height);
    if (card.empty()) continue;
    for (bool turned : {false, true})
      out.push_back({name + " card " + std::to_string(slot) + (turned ? " (turned index)" : " (index)"),
                     indexCorner(card, turned)});
  }
}

// The result box as the window places it.
InkBox resultBox(ShellScreen& s) {
  const TFXLDialog& d = s.model().dialog(s.app->dialogs.ids.messageDialog);
  return {int(s.px(d.x)), int(s.py(d.y)), int(std::ceil(s.px(d.x + d.width))), int(std::ceil(s.py(d.y + d.height)))};
}

void paintBox(kt::Image& img, const InkBox& b, uint8_t r, uint8_t g, uint8_t bl) {
  const auto put = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
    p[0] = r, p[1] = g, p[2] = bl;
  };
  for (int x = b.x0; x <= b.x1; ++x) put(x, b.y0), put(x, b.y1);
  for (int y = b.y0; y <= b.y1; ++y) put(b.x0, y), put(b.x1, y);
}

// No plate of the last frame lies on anything of `free`; the frame is kept
// with both drawn in.
void expectPlatesClear(ShellScreen& s, const std::vector<TPlateBox>& plates, const std::vector<TFree>& free,
                       const std::string& name) {
  kt::Image shot = s.frame;
  for (const TFree& f : free)
    paintBox(shot, {int(f.area.left()), int(f.area.top()), int(f.area.right()), int(f.area.bottom())}, 255, 0, 0);
  for (const TPlateBox& p : plates) {
    const InkBox plate{p.x0, p.y0, p.x1, p.y1};
    paintBox(shot, plate, 255, 255, 255);
    for (const TFree& f : free)
      EXPECT_EQ(pixelsUnder(plate, f.area), 0) << "the label at " << plate.str() << " lies on the " << f.what;
  }
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("labelroom_" + name + ".png"), shot));
}

std::string sizeName(const ShellScreen& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// Plays `kind` with the computer in the player's seat until a deal ends with
// its result box while `ready` holds; `look` then runs with the box shown
// and the table at rest (s.frame holds the window). Returns whether it ran.
bool atResult(ShellScreen& s, int kind, const std::function<bool()>& ready, const std::function<void()>& look) {
  SteppedClock stepped;
  const std::string caption = s.app->svc.getFragment("f_dialog_spielergebnis");
  bool looked = false;
  s.app->dialogs.boxes.responder = [&](const TFXLMessageRequest& r) {
    if (looked || r.caption != caption || !ready()) return r.kind == 4 ? 7 : 1;
    settleDialog(s.model(), s.app->dialogs.ids.messageDialog);
    for (int i = 0; i < 300 && (i < 30 || !tableAtRest()); ++i) {
      stepped.clock.advance(50);
      s.frame = s.tableFrame(true);
    }
    look();
    looked = true;
    return 1;
  };
  s.play(kind, 0,
         [&] {
           if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
           cg.setSeatKind(1, skComputer);
           stepped.clock.advance(2000);
           return looked;
         },
         20000);
  s.app->dialogs.boxes.responder = {};
  return looked;
}

// The chips' labels a betting table drew are forgotten once a game without
// chips is on the table: the boxes of Poker's money stayed remembered through
// Hearts, for whatever keeps clear of them.
TEST(LabelRoom, ChipLabelsAreForgottenInAGameWithoutChips) {
  ShellScreen s(640, 480, *editionByName("collection"));
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  s.drawEveryFrame();
  const InstantFlights instant;
  ASSERT_TRUE(s.playUntilAsked(gkPoker, 6000, [] { return !drawnChipPlates().empty(); }))
      << "Poker never drew its money labels";
  ASSERT_FALSE(drawnChipTexts().empty());
  ASSERT_TRUE(s.playUntilAsked(gkHearts, 6000)) << "Hearts never asked the player";
  EXPECT_TRUE(drawnChipPlates().empty()) << drawnChipPlates().size() << " money labels of Poker still remembered";
  EXPECT_TRUE(drawnChipTexts().empty()) << drawnChipTexts().size() << " money texts of Poker still remembered";
}

// Poker's showdown: the five board cards each show their index (a card
// given another rank and suit changes its index corner's pixels), and the
// player's hand label and money stand off the result box, the deck and the
// board's and his own cards' indices (they lay under the box's top edge, and
// at 640 x 480 the hand's "Paar (A)" on the deck, a longer name still).
TEST(LabelRoom, PokersBoardAndOwnLabelsReadAtTheShowdown) {
  for (auto [w, h] : kSizes) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    s.app->mouseX = s.app->mouseY = -1000;  // no seat's money shown by the pointer
    const InstantFlights instant;
    const std::string at = sizeName(s);
    SCOPED_TRACE(at);
    const bool shown = atResult(s, gkPoker, [] { return pileAt(kBoardPile).count == 5; }, [&] {
      const kt::Image seen = s.frame;
      const std::vector<TPlateBox> plates = drawnPlates();
      const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
      for (int slot = 1; slot <= 5; ++slot) {
        const Quad corner = indexCorner(drawnQuad(env, kBoardPile, slot, w, h));
        ASSERT_FALSE(corner.empty()) << "board card " << slot << " is not drawn";
        TCard& card = pileCardAt(pileAt(kBoardPile), slot).code;
        const TCard kept = card;
        card.f = card.f <= 2 ? card.f + 2 : card.f - 2;  // the other colour
        card.t = card.t == 8 ? 4 : 8;
        const kt::Image other = s.tableFrame(true);
        card = kept;
        EXPECT_GT(changedShare(seen, other, corner), 0.05) << "the index of board card " << slot << " is hidden";
      }
      std::vector<TFree> free{{"result box", boxQuad(resultBox(s))}};
      InkBox deck;
      for (int slot = 1; slot <= pileAt(kDeckPile).count; ++slot)
        if (const Quad q = drawnQuad(env, kDeckPile, slot, w, h); !q.empty())
          deck.x0 = std::min(deck.x0, int(q.left())), deck.y0 = std::min(deck.y0, int(q.top())),
          deck.x1 = std::max(deck.x1, int(q.right())), deck.y1 = std::max(deck.y1, int(q.bottom()));
      ASSERT_FALSE(deck.empty()) << "no deck drawn";
      free.push_back({"deck", boxQuad(deck)});
      addIndexCorners(s, kBoardPile, "board", free);
      addIndexCorners(s, 1, "own", free);
      ASSERT_GE(plates.size(), 2u) << "no hand label or money of the player drawn";
      expectPlatesClear(s, plates, free, "poker_" + at);
      // A long hand name finds no place beside the hand or the result box
      // that is clear of the deck as well.
      s.app->setCaption(ipanelDlg, seatLabelIds[1], "Straight Flush (K)");
      s.app->setVisibleNow(ipanelDlg, seatLabelIds[1], true);
      s.frame = s.tableFrame(true);
      ASSERT_GE(drawnPlates().size(), 2u);
      expectPlatesClear(s, drawnPlates(), free, "poker_long_" + at);
    });
    EXPECT_TRUE(shown) << "no deal reached the showdown";
  }
}

// Schwimmen's result: the hands' plates ("30,5 Punkte") stand off the result
// box (the player's own lay under it at 1920 x 1080).
TEST(LabelRoom, SchwimmensPlatesStandOffTheResultBox) {
  for (auto [w, h] : kSizes) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    const InstantFlights instant;
    const std::string at = sizeName(s);
    SCOPED_TRACE(at);
    const bool shown = atResult(s, gkSchwimmen, [] { return true; }, [&] {
      const std::vector<TPlateBox> plates = drawnPlates();
      ASSERT_FALSE(plates.empty()) << "no hand's plate drawn";
      expectPlatesClear(s, plates, {{"result box", boxQuad(resultBox(s))}}, "schwimmen_" + at);
      // Nor does one plate lie on another: the right seat's, moved off its
      // open hand, covered the top seat's ("21 Punkte" over "29 Punkte").
      for (size_t i = 0; i < plates.size(); ++i)
        for (size_t j = i + 1; j < plates.size(); ++j) {
          const TPlateBox &a = plates[i], &b = plates[j];
          EXPECT_FALSE(a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1)
              << "the plates at " << InkBox{a.x0, a.y0, a.x1, a.y1}.str() << " and "
              << InkBox{b.x0, b.y0, b.x1, b.y1}.str() << " overlap";
        }
    });
    EXPECT_TRUE(shown) << "no deal ended";
  }
}

// Rommé's melds keep off the hands laid open at a deal's end: at 640 x 480
// the second row of the other side's melds touched the left seat's open
// hand. Looked at once the other side has laid enough melds for a second
// row while the left seat still holds cards. Kept as
// screenshots/labelroom_rummy_open_<w>x<h>.png with the cards at fault
// outlined in white.
TEST(LabelRoom, RommesMeldsKeepOffTheHandsLaidOpen) {
  for (auto [w, h] : kSizes) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    const InstantFlights instant;
    const std::string at = sizeName(s);
    SCOPED_TRACE(at);
    const bool shown = atResult(s, gkRomme, [] { return playerCount >= 3 && pileAt(2).count > 0 && k12.otherCount >= 6; }, [&] {
      const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
      std::vector<std::pair<std::string, CardShape>> open;
      for (int seat = 2; seat <= playerCount; ++seat)
        for (int slot = 1; slot <= pileAt(seat).count; ++slot)
          open.emplace_back("card " + std::to_string(slot) + " of seat " + std::to_string(seat),
                            drawnShape(env, seat, slot, s.width, s.height));
      ASSERT_FALSE(open.empty());
      kt::Image shot = s.frame;
      for (int slot = 1; slot <= pileAt(kMeldPile).count; ++slot) {
        const CardShape meld = drawnShape(env, kMeldPile, slot, s.width, s.height);
        for (const auto& [what, card] : open) {
          int both = 0;
          for (int y = std::max({0, int(meld.y0), int(card.y0)}); y <= std::min({s.height - 1, int(meld.y1), int(card.y1)}); ++y)
            for (int x = std::max({0, int(meld.x0), int(card.x0)}); x <= std::min({s.width - 1, int(meld.x1), int(card.x1)}); ++x)
              both += meld.covers(float(x) + 0.5f, float(y) + 0.5f) && card.covers(float(x) + 0.5f, float(y) + 0.5f);
          EXPECT_EQ(both, 0) << "meld card " << slot << " lies on " << what;
          if (both > 0) {
            paintBox(shot, {int(meld.x0), int(meld.y0), int(meld.x1), int(meld.y1)}, 255, 255, 255);
            paintBox(shot, {int(card.x0), int(card.y0), int(card.x1), int(card.y1)}, 255, 255, 255);
          }
        }
      }
      EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("labelroom_rummy_open_" + at + ".png"), shot));
    });
    EXPECT_TRUE(shown) << "no deal ended with the left seat holding cards beside two rows of melds";
  }
}

// Blackjack's labels, as the player is asked for another card and once the
// bank has played: the player's money stands off his cards' index corners
// (it lay on his second card's corner), and no label stands on the shoe (the
// bank's "Überkauft!" stood there).
TEST(LabelRoom, BlackjacksLabelsKeepOffTheOwnCardsAndTheShoe) {
  for (auto [w, h] : kSizes) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    s.app->mouseX = s.app->mouseY = -1000;  // no seat's money shown by the pointer
    const InstantFlights instant;
    const std::string at = sizeName(s);
    SCOPED_TRACE(at);
    int bank = 0;
    bool asked = false, banked = false;
    int settled = 0;
    s.play(gkBlackjack, 0,
           [&] {
             if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
             settled = tableAtRest() ? settled + 1 : 0;
             if (settled < 10) return false;
             // The dealer's seat: the one of the table's middle, no step aside.
             const auto& offset = tableLink().blackjackSeatOffset;
             for (int seat = 2; seat < kBjShoePile && offset && !bank; ++seat)
               if (offset(seat) == 0) bank = seat;
             const bool bankSays = bank && s.app->isShown(ipanelDlg, seatLabelIds[bank]) &&
                                   s.model().element(ipanelDlg, seatLabelIds[bank]).fade.level >= 1 &&
                                   !s.app->readCaption(ipanelDlg, seatLabelIds[bank]).empty();
             const bool play = cg.gs.akspieler == 1 && aStatus != 0 && cg.gs.q.question == kBjQuestionPlay &&
                               pileAt(1).count >= 2;
             if ((bankSays && !banked) || (play && !asked)) {
               s.frame = s.tableFrame();
               std::vector<TFree> free;
               const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
               InkBox shoe;
               for (int slot = 1; slot <= pileAt(kBjShoePile).count; ++slot) {
                 const Quad q = drawnQuad(env, kBjShoePile, slot, w, h);
                 if (q.empty()) continue;
                 shoe.x0 = std::min(shoe.x0, int(q.left())), shoe.y0 = std::min(shoe.y0, int(q.top()));
                 shoe.x1 = std::max(shoe.x1, int(q.right())), shoe.y1 = std::max(shoe.y1, int(q.bottom()));
               }
               if (!shoe.empty()) free.push_back({"shoe", boxQuad(shoe)});
               addIndexCorners(s, 1, "own", free);
               // The other players' cards too; the bank's second card stands
               // behind the bank's columns, its corner hidden by them.
               for (int seat = 2; seat <= playerCount; ++seat)
                 if (seat != bank) addIndexCorners(s, seat, "seat " + std::to_string(seat), free);
               std::vector<TPlateBox> plates = drawnPlates();
               if (bankSays && !banked) {
                 EXPECT_FALSE(shoe.empty()) << "no shoe drawn";
                 expectPlatesClear(s, plates, free, "blackjack_bank_" + at);
                 banked = true;
               } else {
                 EXPECT_FALSE(drawnChipPlates().empty()) << "no money of the player drawn";
                 expectPlatesClear(s, plates, free, "blackjack_asked_" + at);
                 asked = true;
               }
             }
             if (asked && banked) return true;
             if (cg.gs.akspieler == 1 && aStatus != 0) {
               randommove(true);
               settled = 0;
             }
             return false;
           },
           12000);
    EXPECT_TRUE(asked) << "the player is never asked for another card";
    EXPECT_TRUE(banked) << "the bank (seat " << bank << ") never says anything";
  }
}

// Once a deal is settled every Blackjack seat shows its name, its outcome
// ("Überkauft (23)", "Gewonnen ...") and its money: no two of these plates
// touch (a busted seat's label lay against its money).
TEST(LabelRoom, BlackjacksPlatesAndMoneyStandApartAfterTheDeal) {
  for (auto [w, h] : kSizes) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    s.app->mouseX = s.app->mouseY = -1000;  // no seat's money shown by the pointer
    const InstantFlights instant;
    const std::string at = sizeName(s);
    SCOPED_TRACE(at);
    const std::string bust = s.app->svc.getFragment("f_blackjack_bust");
    int looked = 0, settled = 0;
    bool busted = false;
    s.play(gkBlackjack, 0,
           [&] {
             const bool listed = scoreListDlg && s.app->topDialog() == scoreListDlg;
             settled = tableAtRest() ? settled + 1 : 0;
             if (listed && settled >= 10) {
               bool someBust = false;
               for (int seat = 1; seat <= playerCount; ++seat)
                 someBust |= s.app->isShown(ipanelDlg, seatLabelIds[seat]) &&
                             s.app->readCaption(ipanelDlg, seatLabelIds[seat]).find(bust) != std::string::npos;
               s.frame = s.tableFrame();
               const std::vector<TPlateBox> plates = drawnPlates();
               kt::Image shot = s.frame;
               for (const TPlateBox& p : plates) paintBox(shot, {p.x0, p.y0, p.x1, p.y1}, 255, 255, 255);
               for (size_t i = 0; i < plates.size(); ++i)
                 for (size_t j = i + 1; j < plates.size(); ++j) {
                   const TPlateBox &a = plates[i], &b = plates[j];
                   const bool apart = a.x1 < b.x0 || b.x1 < a.x0 || a.y1 < b.y0 || b.y1 < a.y0;
                   EXPECT_TRUE(apart) << "plates (" << a.x0 << "," << a.y0 << ")-(" << a.x1 << "," << a.y1
                                      << ") and (" << b.x0 << "," << b.y0 << ")-(" << b.x1 << "," << b.y1 << ") touch";
                   if (!apart)
                     paintBox(shot, {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)},
                              255, 0, 0);
                 }
               if (someBust && !busted) {
                 EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("labelroom_blackjack_bust_" + at + ".png"), shot));
               }
               busted |= someBust;
               ++looked;
               s.app->clickElement(scoreListDlg, 2);
               settled = 0;
               return busted && looked >= 3;
             }
             if (listed) return false;
             if (cg.gs.akspieler == 1 && aStatus != 0) {
               randommove(true);
               settled = 0;
             }
             return false;
           },
           40000);
    EXPECT_TRUE(busted) << "no seat went bust in " << looked << " deals";
  }
}

// A seat gone bust keeps its hand face up on the table while the others and
// the bank play, and its plate with the bust and its total lies flat beside
// it, inside the window and off the hand's index corners: the left seat's
// hand was gathered at once, and its plate stood small and tilted in the
// window's top left corner, later against the window's left edge; in
// "17 und 4" the player's own "Überkauft! (22)" stood small and tilted on
// the index of his king. The right seat's, moved off the player's money,
// went to the middle of the table at 1920 x 1080.
struct BustCase {
  const char* name;
  int kind;
  int side;  // 0: the player's seat; 1: a seat left of the bank; -1: one right of it
};

class BustedSeatPlate : public ::testing::TestWithParam<BustCase> {};

TEST_P(BustedSeatPlate, ShowsTheHandAndAFlatPlateBesideIt) {
  const BustCase c = GetParam();
  const bool own = c.side == 0;
  for (auto [w, h] : kSizes) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    s.stepClock();
    s.app->mouseX = s.app->mouseY = -1000;  // no seat's money shown by the pointer
    const InstantFlights instant;
    const std::string at = std::string(c.name) + "_" + sizeName(s);
    SCOPED_TRACE(at);
    const std::string bust = s.app->svc.getFragment("f_blackjack_bust");
    const auto& offset = tableLink().blackjackSeatOffset;
    bool seen = false;
    int settled = 0;
    s.play(c.kind, 0,
           [&] {
             if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
             settled = tableAtRest() ? settled + 1 : 0;
             if (settled < 10) return false;
             int seat = 0;
             for (int k = own ? 1 : 2; k <= (own ? 1 : playerCount) && !seat; ++k)
               if (k != bjDealerSeat() && bjState().seat(k).status == 2 && cg.gs.stepState < 20 &&
                   s.app->readCaption(ipanelDlg, seatLabelIds[k]).find(bust) != std::string::npos &&
                   s.model().element(ipanelDlg, seatLabelIds[k]).fade.level >= 1 && (own || offset(k) * c.side > 0))
                 seat = k;
             if (seat) [&] {
               seen = true;
               SCOPED_TRACE("seat " + std::to_string(seat));
               s.frame = s.tableFrame(true);
               const std::vector<TPlateBox> own = drawnSeatPlates(seat);
               // Its cards, every one with its face to the eye.
               const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
               TPassState ps;
               ps.drawPass = dpNormal;
               TDrawList list;
               drawpiles(env, ps, seat, list);
               InkBox hand;
               std::vector<Quad> corners;
               for (int slot = 1; slot <= pileAt(seat).count; ++slot) {
                 bool face = false;
                 for (const TCardDraw& d : list.cards)
                   face |= d.pile == seat && d.slot == slot && d.pass == dpNormal && !d.backside && sheetFacesEye(d);
                 EXPECT_TRUE(face) << "card " << slot << " of the busted hand is not face up";
                 const Quad q = drawnQuad(env, seat, slot, w, h);
                 if (q.empty()) continue;
                 hand.x0 = std::min(hand.x0, int(q.left())), hand.y0 = std::min(hand.y0, int(q.top()));
                 hand.x1 = std::max(hand.x1, int(q.right())), hand.y1 = std::max(hand.y1, int(q.bottom()));
                 corners.push_back(indexCorner(q)), corners.push_back(indexCorner(q, true));
               }
               kt::Image shot = s.frame;
               paintBox(shot, hand, 255, 0, 0);
               for (const Quad& q : corners) paintBox(shot, {int(q.left()), int(q.top()), int(q.right()), int(q.bottom())}, 255, 0, 0);
               for (const TPlateBox& p : own) paintBox(shot, {p.x0, p.y0, p.x1, p.y1}, 255, 255, 255);
               EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("labelroom_busted_" + at + ".png"), shot));
               EXPECT_GE(pileAt(seat).count, 2) << "the busted hand was gathered";
               ASSERT_FALSE(hand.empty()) << "the busted hand is not drawn";
               EXPECT_TRUE(hand.x0 >= 0 && hand.x1 <= w && hand.y0 >= 0 && hand.y1 <= h)
                   << "the busted hand " << hand.str() << " leaves the window";
               ASSERT_EQ(own.size(), 1u) << "the busted seat's plate is not drawn once";
               const InkBox p{own.front().x0, own.front().y0, own.front().x1, own.front().y1};
               const int pw = p.x1 - p.x0, ph = p.y1 - p.y0;
               // Flat: a one-line plate tilted a sixth of a right angle stands twice as high.
               EXPECT_LT(ph, 0.4 * pw) << "the plate " << p.str() << " is tilted";
               EXPECT_GE(ph, h / 36) << "the plate " << p.str() << " is too small to read";
               // Inside the window, with a margin to its edge.
               const int margin = w / 80;
               EXPECT_TRUE(p.x0 >= margin && p.y0 >= margin && p.x1 <= w - margin && p.y1 <= h - margin)
                   << "the plate " << p.str() << " stands against the window's edge";
               // As high as the other seats' plates beside the bank.
               for (int k = 2; k <= playerCount; ++k) {
                 if (k == seat || k == bjDealerSeat()) continue;
                 for (const TPlateBox& o : drawnSeatPlates(k)) {
                   if (o.y1 - o.y0 >= 0.4 * (o.x1 - o.x0)) continue;  // tilted
                   EXPECT_GE(ph, (o.y1 - o.y0) * 9 / 10)
                       << "the plate " << p.str() << " is smaller than seat " << k << "'s (" << o.x0 << "," << o.y0
                       << ")-(" << o.x1 << "," << o.y1 << ")";
                 }
               }
               for (const Quad& q : corners)
                 EXPECT_EQ(pixelsUnder(p, q), 0) << "the plate " << p.str() << " lies on an index corner at ("
                                                 << int(q.left()) << "," << int(q.top()) << ")";
               // Beside its hand: no further from it than twice its own height.
               const int gapX = std::max({0, p.x0 - hand.x1, hand.x0 - p.x1});
               const int gapY = std::max({0, p.y0 - hand.y1, hand.y0 - p.y1});
               EXPECT_LE(std::max(gapX, gapY), 2 * ph) << "the plate " << p.str() << " stands off its hand " << hand.str();
             }();
             if (seen) return true;
             if (cg.gs.akspieler == 1 && aStatus != 0) {
               // The player bound to go bust draws until he does.
               if (own && cg.gs.q.answerAllowed && pileAt(1).count >= 2 && cg.gs.q.question == kBjQuestionPlay)
                 cg.applyDecision(dkAnswer, 0, 75);
               else
                 randommove(true);
               settled = 0;
             }
             return false;
           },
           40000);
    EXPECT_TRUE(seen) << "the seat never went bust while others played";
  }
}

INSTANTIATE_TEST_SUITE_P(LabelRoom, BustedSeatPlate,
                         ::testing::Values(BustCase{"blackjack_left", gkBlackjack, 1},
                                           BustCase{"blackjack_right", gkBlackjack, -1},
                                           BustCase{"siebzehnundvier_left", gkSiebzehnUndVier, 1},
                                           BustCase{"siebzehnundvier_own", gkSiebzehnUndVier, 0}),
                         [](const ::testing::TestParamInfo<BustCase>& i) { return std::string(i.param.name); });

// The player who closed the talon has his plate say so, as the opponent's
// does: at the same size as the opponent's, not in letters twice as high
// that lay over the talon and the card the opponent led.
class ClosedTalonPlate : public ::testing::TestWithParam<int> {};

TEST_P(ClosedTalonPlate, LooksLikeTheOpponentsAndKeepsOffTheCards) {
  const int kind = GetParam();
  const int w = 1920, h = 1080;
  ShellScreen s(w, h, *editionByName("collection"));
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  const InstantFlights instant;
  s.app->mouseX = s.app->mouseY = -1000;  // no card raised under a pointer
  s.app->dialogs.boxes.responder = [](const TFXLMessageRequest& r) { return r.kind == 4 ? 7 : 1; };
  // Each frame moves the clock on by the same time, so that the lead reached
  // does not hang on how fast frames come.
  s.stepClock();
  // The opponent has led, the talon and the trump card lie beside.
  ASSERT_TRUE(s.playUntilAskedAnswering(kind, 8000, [] {
    return pileAt(kSnpTrick).count == 1 && pileAt(kSnpTalon).count > 1 && pileAt(kSnpTrump).count == 1;
  })) << "the opponent never led with the talon open";
  s.keepTablePanels(false);
  // Each seat's own plate: where it stands on the table does not tell it from
  // the other's, nor from the points on the trick piles.
  const auto plates = [&](bool own) { return drawnSeatPlates(own ? 1 : 2); };
  // Both seats' plates say so (again, should the panel have cleared them).
  for (int tries = 0; tries < 20 && (tries == 0 || plates(true).empty() || plates(false).empty()); ++tries) {
    for (int seat : {1, 2}) {
      s.app->setCaption(ipanelDlg, seatLabelIds[seat], std::string("?") + kSchnapsenClosedText);
      s.app->setVisibleNow(ipanelDlg, seatLabelIds[seat], true);
    }
    s.frame = s.tableFrame(true);
  }
  const std::vector<TPlateBox> own = plates(true), theirs = plates(false);
  ASSERT_EQ(own.size(), 1u) << "the player's plate is not drawn";
  ASSERT_EQ(theirs.size(), 1u) << "the opponent's plate is not drawn";
  const int ownHigh = own[0].y1 - own[0].y0, theirHigh = theirs[0].y1 - theirs[0].y0;
  EXPECT_LE(ownHigh, theirHigh * 3 / 2) << "the player's plate is " << ownHigh << " px high, the opponent's " << theirHigh;
  const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
  std::vector<TFree> free;
  for (auto [pile, what] : {std::pair{kSnpTalon, "talon"}, std::pair{kSnpTrump, "trump"}, std::pair{kSnpTrick, "led"}})
    for (int slot = 1; slot <= pileAt(pile).count; ++slot)
      if (const Quad q = drawnQuad(env, pile, slot, w, h); !q.empty())
        free.push_back({std::string(what) + " card " + std::to_string(slot), q});
  addIndexCorners(s, 1, "own", free);
  expectPlatesClear(s, own, free, "closed_" + std::string(gameInternalName(kind)));
}

INSTANTIATE_TEST_SUITE_P(Games, ClosedTalonPlate, ::testing::Values(gkSchnapsen, gkSechsundsechzig), kindName);

}  // namespace
