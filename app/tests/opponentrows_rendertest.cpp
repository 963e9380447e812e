// The computer rows of a single-game edition's options ("Mitspieler"), set
// by the window's own pointer and key events as a player sets them: two
// computer seats set apart (one named by typing and playing as "Anfänger",
// the next at "Profi") go to the table so: the typed name is the seat's name
// in the game, each seat plays at its own strength. The page as set is kept
// as screenshots/opponentrows_set_<w>x<h>.png.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/menuactions.h"
#include "app/nametables.h"
#include "app/tests/shellscreen.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "framework/fxlapp.h"
#include "platform/text.h"
#include "testsupport/xsession.h"

namespace {

// Draws `n` frames: the window reads its queued events in each.
void frames(ShellScreen& s, int n) {
  for (int i = 0; i < n; ++i) s.app->runFrame(false);
}

// Queues an event and draws frames until the window has read every queued
// one (a busy or idle window reads fewer a frame), and one frame more.
void push(ShellScreen& s, SDL_Event e) {
  e.common.timestamp = SDL_GetTicks();
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  for (int i = 0; i < 200 && SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0; ++i)
    frames(s, 1);
  frames(s, 1);
}

// The pointer moves to an element's middle and the left button goes down and up there.
void click(ShellScreen& s, int d, int e) {
  const TFXLDialog& dl = s.model().dialog(d);
  const TFXLElement& el = dl.el(e);
  const int x = int(std::lround(s.px(dl.x + el.x + el.width / 2.0)));
  const int y = int(std::lround(s.py(dl.y + el.y + el.height / 2.0)));
  // The X pointer itself goes there: the window follows it between presses.
  SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), x, y);
  for (int i = 0, mx = -1, my = -1; i < 200 && (mx != x || my != y); ++i) {
    frames(s, 1);
    SDL_GetMouseState(&mx, &my);
  }
  frames(s, 2);
  for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
    SDL_Event b{};
    b.type = type;
    b.button.button = SDL_BUTTON_LEFT;
    b.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    b.button.clicks = 1;
    b.button.x = x, b.button.y = y;
    push(s, b);
  }
}

void key(ShellScreen& s, SDL_Keycode code) {
  for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
    SDL_Event k{};
    k.type = type;
    k.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    k.key.keysym.sym = code;
    k.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    push(s, k);
  }
}

void type(ShellScreen& s, const std::string& text) {
  for (char c : text) {
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    t.text.text[0] = c;
    push(s, t);
  }
}

// Clicks one of a value list's arrows until the list shows `value`.
bool choose(ShellScreen& s, int d, int list, int arrow, const std::string& value) {
  for (int i = 0; i < 6 && s.model().readCaption(d, list) != value; ++i) click(s, d, arrow);
  return s.model().readCaption(d, list) == value;
}

TEST(OpponentRows, TwoComputerSeatsSetApartByClicksPlayAsSet) {
  constexpr int kind = gkSchwimmen;
  // The real pointer moves.
  e2e::OwnDisplay display;
  ShellScreen s(1024, 768, *editionByName(gameInternalName(kind)));
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  // The options as the start menu's "Einzelspiel" opens them, on their page "Mitspieler".
  const int d = callEinzelspielDialog(*s.app);
  ASSERT_EQ(d, optionsDlgIds[kind]);
  frames(s, 30);
  ASSERT_GT(tabPlayersIds[kind], 0) << "no page \"Mitspieler\"";
  click(s, d, tabPlayersIds[kind]);
  ASSERT_EQ(s.model().element(d, tabFrameIds[kind]).value, opponentRowsPage(kind));
  const int first = 2, second = 3;  // "Computer 1" and "Computer 2"
  for (int seat : {first, second})
    ASSERT_TRUE(opponentRandomNameIds[seat] > 0 && opponentSkillListIds[seat] > 0) << "no row for seat " << seat;

  // The first row: its "Zufällig" box cleared, a name typed in the field that comes.
  EXPECT_TRUE(s.model().element(d, opponentRandomNameIds[first]).checked);
  click(s, d, opponentRandomNameIds[first]);
  EXPECT_FALSE(s.model().element(d, opponentRandomNameIds[first]).checked);
  frames(s, 5);
  ASSERT_TRUE(s.model().element(d, opponentNameEditIds[first]).visible) << "no name field with the box cleared";
  click(s, d, opponentNameEditIds[first]);
  key(s, SDLK_END);  // the click puts the caret where it lands
  for (int i = 0; i < 12; ++i) key(s, SDLK_BACKSPACE);
  type(s, "Hannes");
  ASSERT_EQ(s.model().readCaption(d, opponentNameEditIds[first]), "Hannes");
  // Strengths by the lists' arrows: the first row down to "Anfänger", the second up to "Profi".
  const int skill1 = opponentSkillListIds[first], skill2 = opponentSkillListIds[second];
  ASSERT_TRUE(choose(s, d, skill1, skill1 + 1, kt::cp("Anf\u00e4nger")) || choose(s, d, skill1, skill1 + 2, kt::cp("Anf\u00e4nger")))
      << s.model().readCaption(d, skill1);
  ASSERT_TRUE(choose(s, d, skill2, skill2 + 2, "Profi") || choose(s, d, skill2, skill2 + 1, "Profi"))
      << s.model().readCaption(d, skill2);
  EXPECT_EQ(s.model().readCaption(d, skill1), kt::cp("Anf\u00e4nger")) << "the second row's arrows moved the first";
  s.draw();
  s.save("opponentrows_set");

  // "Starten".
  click(s, d, 2);
  ASSERT_EQ(playState, 1) << "the start button did not start the game";
  for (int i = 0; i < 600 && pileAt(1).count == 0; ++i) frames(s, 1);
  ASSERT_GT(pileAt(1).count, 0) << "no deal";
  ASSERT_GE(playerCount, 3);
  // The names the table and the score list show: the typed one, a drawn one on the other seat.
  EXPECT_EQ(std::string(cg.seatName(first).str()), "Hannes");
  EXPECT_NE(std::string(cg.seatName(second).str()), "Hannes");
  // The strengths the computer players got; the seats not set keep "Normal".
  EXPECT_EQ(cg.gs.seatOptions[first].skill, skillBeginner);
  EXPECT_EQ(cg.gs.seatOptions[second].skill, skillPro);
  for (int seat = second + 1; seat <= playerCount; ++seat) EXPECT_EQ(cg.gs.seatOptions[seat].skill, skillNormal) << seat;
}

}  // namespace
