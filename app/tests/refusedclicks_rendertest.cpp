// Clicks that make no move, made as the player makes them: the pointer goes
// onto the card in the window and the left button goes down and up there,
// through the window's own event loop (SDL events, the picking, the table's
// click). The line over the hand then says why, and the game stands where it
// stood. Kept as screenshots/refusedclick_<case>_<w>x<h>.png.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/nametables.h"
#include "app/scenelink.h"
#include "app/tests/cardoutline.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "core/gamemodule.h"
#include "games/canasta/canasta.h"
#include "games/gofish/gofish.h"
#include "games/hearts/hearts.h"
#include "games/schafkopf/schafkopf.h"
#include "games/gofish/gofishstate.h"
#include "games/schnapsen/schnapsen.h"
#include "games/schnapsen/schnapsenstate.h"
#include "games/war/war.h"
#include "platform/clock.h"
#include "platform/screenshot.h"
#include "platform/text.h"
#include "table/animation.h"
#include "testsupport/xsession.h"

namespace {

constexpr uint32_t kFrameMs = 60;

struct SteppedClock {
  kt::VirtualClock clock{100000};
  SteppedClock() { kt::setClock(&clock); }
  ~SteppedClock() { kt::setClock(nullptr); }
};

void frames(ShellScreen& s, SteppedClock& stepped, int n) {
  for (int i = 0; i < n; ++i) {
    stepped.clock.advance(kFrameMs);
    s.app->runFrame(false);
  }
}

// Plays with the human's answers made for him until `stop` holds while he is
// asked and the table is at rest; score lists between deals are closed.
bool playUntilAsked(ShellScreen& s, SteppedClock& stepped, int kind, const std::function<bool()>& stop) {
  const InstantFlights instant;
  int settled = 0;
  return s.play(kind, 0,
                [&] {
                  stepped.clock.advance(kFrameMs);
                  if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
                  const bool asked = playState == 1 && cg.gs.akspieler == 1 && aStatus != 0 && tableAtRest();
                  settled = asked ? settled + 1 : 0;
                  if (settled < 10) return false;
                  if (stop()) return true;
                  randommove(true);
                  settled = 0;
                  return false;
                },
                20000);
}

// The card clicked: `slot` of `pile`, at a point no later card of the pile
// and no card of the hand or of the piles `under` covers; with an `on` pile,
// a point where that pile's top card lies beneath it.
struct TTarget {
  int pile = 0, slot = 0;
  std::vector<int> under;
  int on = 0;
};

// The target's point nearest its card's middle (or the height `aim` down
// the card), three pixels clear of every edge that matters; (-1, -1) when
// there is none.
std::pair<int, int> targetPoint(ShellScreen& s, const TTarget& t, float aim = 0.5f) {
  const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
  const Quad card = drawnQuad(env, t.pile, t.slot, s.width, s.height);
  std::vector<Quad> above;
  for (int later = t.slot + 1; later <= pileAt(t.pile).count; ++later)
    above.push_back(drawnQuad(env, t.pile, later, s.width, s.height));
  std::vector<int> covering = t.under;
  if (t.pile != 1) covering.push_back(1);
  for (int pile : covering)
    for (int slot = 1; slot <= pileAt(pile).count; ++slot) above.push_back(drawnQuad(env, pile, slot, s.width, s.height));
  const Quad beneath = t.on ? drawnQuad(env, t.on, pileAt(t.on).count, s.width, s.height) : Quad{};
  const auto fits = [&](float px, float py) {
    for (const auto& [dx, dy] : {std::pair{0, 0}, {-3, 0}, {3, 0}, {0, -3}, {0, 3}}) {
      const float x = px + float(dx), y = py + float(dy);
      if (!card.inside(x, y) || x < 0 || y < 0 || x >= float(s.width) || y >= float(s.height)) return false;
      if (t.on && !beneath.inside(x, y)) return false;
      if (std::any_of(above.begin(), above.end(), [&](const Quad& q) { return q.inside(x, y); })) return false;
    }
    return true;
  };
  const float cx = (card.left() + card.right()) / 2, cy = card.top() + aim * (card.bottom() - card.top());
  std::pair<int, int> best{-1, -1};
  float nearest = 1e9f;
  for (int y = int(card.top()); y < int(card.bottom()); ++y)
    for (int x = int(card.left()); x < int(card.right()); ++x) {
      const float px = float(x) + 0.5f, py = float(y) + 0.5f;
      if (!fits(px, py)) continue;
      const float d = std::hypot(px - cx, py - cy);
      if (d < nearest) nearest = d, best = {x, y};
    }
  return best;
}

void push(ShellScreen& s, SteppedClock& stepped, SDL_Event e) {
  e.common.timestamp = SDL_GetTicks();
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  for (int i = 0; i < 200 && SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0; ++i)
    frames(s, stepped, 1);
  frames(s, stepped, 1);
}

// The real pointer goes to (x, y), rests there a few frames, and the left
// button goes down and up.
void clickAt(ShellScreen& s, SteppedClock& stepped, int x, int y) {
  SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), x, y);
  for (int i = 0, mx = -1, my = -1; i < 200 && (mx != x || my != y); ++i) {
    frames(s, stepped, 1);
    SDL_GetMouseState(&mx, &my);
  }
  frames(s, stepped, 5);
  for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
    SDL_Event b{};
    b.type = type;
    b.button.button = SDL_BUTTON_LEFT;
    b.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    b.button.clicks = 1;
    b.button.x = x, b.button.y = y;
    push(s, stepped, b);
  }
}

struct TClickCase {
  const char* name;
  int kind;
  std::function<bool()> moment;                 // the question and the table to click at
  std::function<TTarget()> target;              // the card clicked
  const char* says;                             // part of the line (UTF-8); '|' between alternatives
};

// Whether the line holds one of the alternatives of `says`.
bool saysOneOf(const std::string& line, const std::string& says) {
  for (size_t from = 0;;) {
    const size_t bar = says.find('|', from);
    if (line.find(kt::cp(says.substr(from, bar - from))) != std::string::npos) return true;
    if (bar == std::string::npos) return false;
    from = bar + 1;
  }
}

void PrintTo(const TClickCase& c, std::ostream* os) { *os << c.name; }

class RefusedClick : public ::testing::TestWithParam<TClickCase> {};

TEST_P(RefusedClick, SaysWhyInTheWindow) {
  const TClickCase& c = GetParam();
  e2e::OwnDisplay display;  // the test moves the real pointer
  for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    SteppedClock stepped;
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(size);
    ASSERT_TRUE(playUntilAsked(s, stepped, c.kind, c.moment)) << "the moment never came";
    s.keepTablePanels(false);
    frames(s, stepped, 20);
    const TTarget target = c.target();
    const int pile = target.pile;
    const auto [x, y] = targetPoint(s, target);
    ASSERT_GE(x, 0) << "card " << target.slot << " of pile " << pile << " is not seen";
    const int question = cg.gs.q.question, cards = pileAt(pile).count, own = pileAt(1).count;
    clickAt(s, stepped, x, y);
    frames(s, stepped, 10);
    // The picture as the player sees it, the clicked point marked in white.
    kt::Image shot = s.tableFrame();
    for (int d = -6; d <= 6; ++d)
      for (const auto& [px, py] : {std::pair{x + d, y}, std::pair{x, y + d}})
        if (px >= 0 && py >= 0 && px < shot.width && py < shot.height) std::fill_n(shot.rgba.begin() + (ptrdiff_t(py) * shot.width + px) * 4, 3, uint8_t(255));
    kt::writePng(kt::screenshotDir() / ("refusedclick_" + std::string(c.name) + "_" + size + ".png"), shot);
    const std::string line = s.model().getCaption(ingameDlg, answerTextId, false);
    EXPECT_TRUE(s.model().element(ingameDlg, answerTextId).visible && s.app->svc.isDialogShown(ingameDlg))
        << "no line shown";
    EXPECT_TRUE(saysOneOf(line, c.says))
        << "clicked at " << x << "," << y << "; the line says \"" << kt::cp1252ToUtf8(line) << "\"";
    EXPECT_EQ(int(cg.gs.q.question), question) << "the question went on";
    EXPECT_EQ(pileAt(pile).count, cards);
    EXPECT_EQ(pileAt(1).count, own);
  }
}

// A trick game's card the rules refuse, as the player meets it with the
// operating aid that keeps such cards pickable: the pointer lifts it out of
// the hand, he clicks, and the line says why. The card then goes back into
// the hand under the resting pointer, as a card not taken (it stood raised as
// if chosen), and rises again when the pointer comes back onto it. Kept as
// screenshots/refusedcard_<game>_<w>x<h>.png, the clicked point in white.
struct TRefusedCardCase {
  const char* name;
  int kind;
  std::vector<int> questions;  // the card questions
};

void PrintTo(const TRefusedCardCase& c, std::ostream* os) { *os << c.name; }

class RefusedCardClick : public ::testing::TestWithParam<TRefusedCardCase> {};

TEST_P(RefusedCardClick, SinksBackIntoTheHand) {
  const TRefusedCardCase& c = GetParam();
  e2e::OwnDisplay display;  // the test moves the real pointer
  for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    SteppedClock stepped;
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(size);
    TGameModule* m = gameModule(c.kind);
    ASSERT_TRUE(m && m->legalCard && m->refusedCardText);
    int refused = 0;
    const auto heldBack = [&] {
      refused = 0;
      if (std::find(c.questions.begin(), c.questions.end(), int(cg.gs.q.question)) == c.questions.end() ||
          cg.gs.decisionPending != kDecisionAwaited || !cg.gs.q.playAllowed)
        return false;
      for (int slot = 1; slot <= pileAt(1).count && refused == 0; ++slot)
        if (!m->legalCard(1, slot) && !m->refusedCardText(1, slot).empty()) refused = slot;
      return refused > 0;
    };
    ASSERT_TRUE(playUntilAsked(s, stepped, c.kind, heldBack)) << "the player never held a card he could not play";
    frames(s, stepped, 20);
    // High on a refused card: a point low on it lies below the card once it
    // rose. The first refused card the pointer lifts there (a card's high
    // point may lie under its neighbour's rising corner).
    int x = -1, y = -1;
    std::string tried;
    for (int slot = refused; slot <= pileAt(1).count; ++slot) {
      if (m->legalCard(1, slot) || m->refusedCardText(1, slot).empty()) continue;
      const auto [px, py] = targetPoint(s, TTarget{1, slot, {}, 0}, 0.2f);
      if (px < 0) continue;
      SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), px, py);
      frames(s, stepped, 30);
      tried += " " + std::to_string(slot) + "@" + std::to_string(px) + "," + std::to_string(py);
      if (s.app->svc.cardLifted(1, slot)) {
        refused = slot, x = px, y = py;
        break;
      }
    }
    ASSERT_GE(x, 0) << "the pointer lifts no refused card; tried" << tried;
    const int cards = pileAt(1).count;
    const std::string why = m->refusedCardText(1, refused);
    clickAt(s, stepped, x, y);
    frames(s, stepped, 30);
    kt::Image shot = s.tableFrame();
    for (int d = -6; d <= 6; ++d)
      for (const auto& [px, py] : {std::pair{x + d, y}, std::pair{x, y + d}})
        if (px >= 0 && py >= 0 && px < shot.width && py < shot.height)
          std::fill_n(shot.rgba.begin() + (ptrdiff_t(py) * shot.width + px) * 4, 3, uint8_t(255));
    kt::writePng(kt::screenshotDir() / ("refusedcard_" + std::string(c.name) + "_" + size + ".png"), shot);
    ASSERT_EQ(pileAt(1).count, cards) << "the card was played";
    EXPECT_EQ(s.model().getCaption(ingameDlg, answerTextId, false), "!" + why) << "the line does not say why";
    for (int slot = 1; slot <= cards; ++slot)
      EXPECT_FALSE(s.app->svc.cardLifted(1, slot)) << "hand card " << slot << " stands raised after card " << refused
                                                    << " was refused";
    // Off the hand and back: the card rises under the pointer as before.
    SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), w / 2, h / 4);
    frames(s, stepped, 30);
    SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), x, y);
    frames(s, stepped, 30);
    EXPECT_TRUE(s.app->svc.cardLifted(1, refused)) << "the pointer no longer lifts the refused card";
  }
}

INSTANTIATE_TEST_SUITE_P(RefusedCards, RefusedCardClick,
                         ::testing::Values(TRefusedCardCase{"hearts", gkHearts,
                                                            {kHeartsCardQuestion, kHeartsFirstCardQuestion}},
                                           TRefusedCardCase{"schafkopf", gkSchafkopf, {kSkAskCard}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A card of the hand of another rank than the one asked for.
int otherRankSlot(int rank) {
  for (int slot = 1; slot <= pileAt(1).count; ++slot)
    if (pileCardAt(pileAt(1), slot).code.t != rank) return slot;
  return 0;
}

// Schnapsen: the player leads with the talon open.
bool schnapsenLead() {
  const TSchnapsenRegion& r = schnapsenRegion();
  const int q = cg.gs.q.question;
  // 106 to 108 offer the exchange, closing the talon or both.
  return (q == kSnpQuestion || (q >= 106 && q <= 108)) && !r.deck24 && !r.talonClosed &&
         pileAt(kSnpTrick).count == 0 && pileAt(kSnpTrump).count == 1 && pileAt(kSnpTalon).count > 1;
}

// Canasta: the player asked to draw may not take the discard pile.
bool canastaDiscardBarred() {
  return cg.gs.q.question == kCanastaDrawQuestion && cg.gs.q.takeFrom2 == 0 && pileAt(kCanastaDiscard).count > 0;
}

INSTANTIATE_TEST_SUITE_P(
    RefusedClicks, RefusedClick,
    ::testing::Values(
        TClickCase{"war_opponentpile", gkWar, [] { return cg.gs.q.question == kWarTurnQuestion && pileAt(2).count > 0; },
                   [] { return TTarget{2, pileAt(2).count, {}, 0}; }, "Das ist der Stapel von"},
        TClickCase{"gofish_handover", gkGoFish,
                   [] {
                     const int q = cg.gs.q.question;
                     return (q == kGoFishHandOver || q == kGoFishHandOverMany) &&
                            otherRankSlot(gofishRegion().gfAskedRank) != 0;
                   },
                   [] { return TTarget{1, otherRankSlot(gofishRegion().gfAskedRank), {}, 0}; },
                   "Sie haben den erfragten Rang: Antworten Sie mit \"Karte"},
        // The trump card lies crosswise under the talon. How it is exchanged
        // hangs on the hand dealt.
        TClickCase{"schnapsen_trumpcard", gkSchnapsen, schnapsenLead, [] { return TTarget{kSnpTrump, 1, {kSnpTalon}, 0}; },
                   "Trumpfkarte"},
        TClickCase{"schnapsen_talon_over_trumpcard", gkSchnapsen, schnapsenLead,
                   [] { return TTarget{kSnpTalon, pileAt(kSnpTalon).count, {}, kSnpTrump}; },
                   "Vom Talon wird nach jedem Stich von selbst gezogen."},
        // Which reason holds hangs on the hand dealt and the card on top.
        TClickCase{"canasta_discardpile", gkCanasta, canastaDiscardBarred,
                   [] { return TTarget{kCanastaDiscard, pileAt(kCanastaDiscard).count, {kCanastaStock}, 0}; },
                   "sperrt den Ablagestapel|Der Ablagestapel ist eingefroren|nur nehmen, wenn Sie seine oberste Karte "
                   "sofort auslegen|Punkte für die erste Meldung nicht|Den Ablagestapel dürfen Sie jetzt nicht"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
