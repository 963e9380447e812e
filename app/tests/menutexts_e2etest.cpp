// Menus and option pages a new player meets, driven in the real window with
// real X input: what each shows must be there to read and to use.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <utility>

#include "app/tests/walkwindow.h"
#include "platform/text.h"

namespace {

using namespace std::chrono_literals;
using walk::Report;
using walk::WalkWindow;

constexpr int kCheckBox = 4, kEdit = 12;

class MenuTexts : public WalkWindow {
 protected:
  MenuTexts() : WalkWindow("menutexts_") {}

  // The first element of `dialog` of the kind whose caption starts with `caption`; 0 when none.
  int elementOf(const std::string& dialog, int kind, const std::string& caption) {
    const walk::Dialog* d = report().dialog(dialog);
    if (!d) return 0;
    for (const auto& [e, el] : d->elements)
      if (el.kind == kind && el.caption.rfind(caption, 0) == 0) return e;
    return 0;
  }
  // The window's size as the X server has it.
  std::pair<int, int> windowSize() {
    int w = 0, h = 0;
    std::istringstream geometry(server.xdotool("getwindowgeometry --shell " + program.window));
    for (std::string line; std::getline(geometry, line);) {
      if (line.rfind("WIDTH=", 0) == 0) w = std::stoi(line.substr(6));
      if (line.rfind("HEIGHT=", 0) == 0) h = std::stoi(line.substr(7));
    }
    return {w, h};
  }
  // Window pixels of an element's box.
  struct Box {
    int x0, y0, x1, y1;
  };
  Box box(const std::string& dialog, int e) {
    const walk::Element& el = report().dialog(dialog)->elements.at(e);
    return {px(el.x), py(el.y), px(el.x + el.w), py(el.y + el.h)};
  }
};

// Dark brown letters on the cream buttons and panels.
bool ink(const uint8_t* p) { return p[0] < 120 && p[1] < 100 && p[2] < 80; }

int inkIn(const kt::Image& img, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) n += ink(img.pixel(x, y));
  return n;
}

// A chapter title too long for its button is fitted smaller and centred on
// it; it used to begin in the middle and run out over the right edge.
TEST_F(MenuTexts, ALongTutorialChapterTitleStaysInItsButton) {
  start("tutorial", {"--edition", "tolb"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(topIs("startMenu", 60s));
  click("startMenu", "Extras");
  ASSERT_TRUE(topIs("extras"));
  click("extras", "Tutorial");
  ASSERT_TRUE(topIs("tutorial")) << tail();
  const int third = report().element("tutorial", "III.");
  ASSERT_GT(third, 0) << tail();
  pointAway();
  shot("tutorial_chapters");
  const Box b = box("tutorial", third);
  const kt::Image img = program.grab(0, 0, report().width, report().height);
  ASSERT_GT(img.width, 0);
  // Inside the rim, the text's band: both halves carry letters.
  const int rim = (b.x1 - b.x0) / 12, top = b.y0 + (b.y1 - b.y0) / 4, bottom = b.y1 - (b.y1 - b.y0) / 4;
  const int mid = (b.x0 + b.x1) / 2;
  const int left = inkIn(img, b.x0 + rim, top, mid, bottom), right = inkIn(img, mid, top, b.x1 - rim, bottom);
  EXPECT_GT(left, 20);
  EXPECT_GT(left * 2, right) << "left half " << left << ", right half " << right;
  // Nothing of it on the panel between the button and the dialog's rim.
  EXPECT_LT(inkIn(img, b.x1 + 3, top, b.x1 + 18, bottom), 5);
}

// The opponents' page of Tolb's options: each opponent has its own
// "Zufällig" box; cleared, it shows the name field, which takes typing.
TEST_F(MenuTexts, TolbOpponentsGetARandomBoxAndATypedName) {
  start("opponents", {"--edition", "tolb"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(topIs("startMenu", 60s));
  click("startMenu", "Neues Spiel");
  ASSERT_TRUE(topIs("gameMode"));
  click("gameMode", "Einzelspiel");
  ASSERT_TRUE(topIs("tolbOptions"));
  click("tolbOptions", "Mitspieler");
  const std::string random = kt::cp("Zufällig");
  ASSERT_TRUE(until([&](const Report& r) { return r.element("tolbOptions", "Linker Spieler") > 0; }, 10s)) << tail();
  // Both boxes stand there, checked: random names for both.
  int boxes[2] = {0, 0};
  {
    const walk::Dialog* d = report().dialog("tolbOptions");
    ASSERT_NE(d, nullptr);
    int n = 0;
    for (const auto& [e, el] : d->elements)
      if (el.kind == kCheckBox && el.caption == random && n < 2) boxes[n++] = e;
    ASSERT_EQ(n, 2) << tail();
  }
  EXPECT_EQ(report().checked("tolbOptions", boxes[0]), 1);
  EXPECT_EQ(report().checked("tolbOptions", boxes[1]), 1);
  // The page's first frame may still show the fields before the step hides them.
  EXPECT_TRUE(until([&](const Report&) { return elementOf("tolbOptions", kEdit, "") == 0; }, 5s))
      << "a name field while both names are random";
  shot("opponents_random");
  // The left one cleared: its name field comes, the right box keeps its mark.
  click("tolbOptions", boxes[0]);
  ASSERT_TRUE(until([&](const Report& r) { return r.checked("tolbOptions", boxes[0]) == 0; }, 10s)) << tail();
  ASSERT_TRUE(until([&](const Report&) { return elementOf("tolbOptions", kEdit, "") > 0; }, 10s)) << tail();
  EXPECT_EQ(report().checked("tolbOptions", boxes[1]), 1);
  const int name = elementOf("tolbOptions", kEdit, "");
  click("tolbOptions", name);
  ASSERT_FALSE(HasFatalFailure());
  std::string erase;
  for (int i = 0; i < 12; ++i) erase += " BackSpace";
  key(erase);
  type("Hannes");
  ASSERT_TRUE(until([&](const Report& r) { return r.caption("tolbOptions", name) == "Hannes"; }, 10s))
      << tail();
  pointAway();
  shot("opponents_named");
  // Checked again, the field goes and the box stays.
  click("tolbOptions", boxes[0]);
  ASSERT_TRUE(until([&](const Report&) { return elementOf("tolbOptions", kEdit, "") == 0; }, 10s)) << tail();
  EXPECT_EQ(report().checked("tolbOptions", boxes[0]), 1);
}

// "Vollbild" and "Änderungen übernehmen" on a screen whose own mode is the
// only one: the window covers the whole screen with the dialog in reach,
// and "Fenster" brings the window back. A bare X server has no window manager
// to grow a full-screen window; the window used to keep its size and show a
// corner of the picture drawn for the whole screen.
TEST_F(MenuTexts, FullScreenAndBackWithTheGraphicsDialogInReach) {
  start("fullscreen", {"--edition", "tolb"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(topIs("startMenu", 60s));
  const auto [windowW, windowH] = windowSize();
  const kt::Image screen = server.grab();
  ASSERT_GT(screen.width, windowW);
  click("startMenu", "Optionen");
  ASSERT_TRUE(topIs("optionsMenu"));
  click("optionsMenu", "Grafik");
  ASSERT_TRUE(topIs("graphics")) << tail();
  const std::string apply = kt::cp("Änderungen");
  click("graphics", "Vollbild");
  ASSERT_TRUE(until([](const Report& r) { return r.checked("graphics", r.element("graphics", "Vollbild")) == 1; }, 10s));
  click("graphics", apply);
  ASSERT_TRUE(until([&](const Report& r) { return r.width == screen.width && r.height == screen.height; }, 20s))
      << tail();
  ASSERT_TRUE(e2e::waitUntil([&] { return windowSize() == std::make_pair(screen.width, screen.height); }, 10s))
      << windowSize().first << " x " << windowSize().second;
  ASSERT_TRUE(program.findWindow());
  EXPECT_EQ(program.left, 0);
  EXPECT_EQ(program.top, 0);
  pointAway();
  shot("fullscreen");
  // The dialog's buttons lie on the screen and take clicks: back to the window.
  const walk::Dialog* g = report().dialog("graphics");
  ASSERT_NE(g, nullptr);
  const int back = report().element("graphics", apply);
  ASSERT_GT(back, 0);
  const Box b = box("graphics", back);
  EXPECT_LE(b.x1, screen.width);
  EXPECT_LE(b.y1, screen.height);
  click("graphics", "Fenster");
  ASSERT_TRUE(until([](const Report& r) { return r.checked("graphics", r.element("graphics", "Fenster")) == 1; }, 10s));
  click("graphics", apply);
  ASSERT_TRUE(until([&](const Report& r) { return r.width == windowW && r.height == windowH; }, 20s)) << tail();
  ASSERT_TRUE(e2e::waitUntil([&] { return windowSize() == std::make_pair(windowW, windowH); }, 10s))
      << windowSize().first << " x " << windowSize().second;
  ASSERT_TRUE(program.findWindow());
  ASSERT_TRUE(topIs("graphics"));
  shot("window_again");
}

// "Anzeige" shows the chosen card back, table and room as pictures above
// their lists; the room above each list stood empty. Ten choices come from
// the two rows of their picture: the sixth back is another picture.
TEST_F(MenuTexts, DisplayOptionsShowTheChosenBackTableAndRoom) {
  start("display", {"--edition", "tolb"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(topIs("startMenu", 60s));
  click("startMenu", "Optionen");
  ASSERT_TRUE(topIs("optionsMenu"));
  click("optionsMenu", "Anzeige");
  ASSERT_TRUE(topIs("displayOptions")) << tail();
  pointAway();
  shot("display_options");
  const kt::Image img = program.grab(0, 0, report().width, report().height);
  ASSERT_GT(img.width, 0);
  // The panel's cream is light and grey; a picture has darker or coloured parts.
  const auto pictured = [&](const Box& b) {
    const int x0 = b.x0 + (b.x1 - b.x0) / 3, x1 = b.x1 - (b.x1 - b.x0) / 3;
    const int y1 = b.y0 - py(8), y0 = b.y0 - py(60);
    int n = 0, all = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++all) {
        const uint8_t* p = img.pixel(x, y);
        n += p[0] < 170 || std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 60;
      }
    return all > 0 ? n * 100 / all : 0;
  };
  Box backBox{};
  for (const char* first : {"Tisch 1", "Raum 1"}) {
    const int list = report().element("displayOptions", first);
    ASSERT_GT(list, 0) << first;
    EXPECT_GT(pictured(box("displayOptions", list)), 40) << first;
  }
  const int backs = report().element("displayOptions", kt::cp("Rückseite 1"));
  ASSERT_GT(backs, 0);
  backBox = box("displayOptions", backs);
  EXPECT_GT(pictured(backBox), 40) << "card back";
  const Box above{backBox.x0, backBox.y0 - py(60), backBox.x1, backBox.y0 - py(8)};
  const kt::Image first = program.grab(above.x0, above.y0, above.x1 - above.x0, above.y1 - above.y0);
  const int right = backs + 2;  // the list's "Right" arrow
  for (int i = 0; i < 5; ++i) {
    click("displayOptions", right);
    ASSERT_FALSE(HasFatalFailure());
  }
  ASSERT_TRUE(until([&](const Report& r) { return r.caption("displayOptions", backs) == kt::cp("Rückseite 6"); }, 10s))
      << tail();
  pointAway();
  shot("display_back6");
  const kt::Image sixth = program.grab(above.x0, above.y0, above.x1 - above.x0, above.y1 - above.y0);
  EXPECT_GT(e2e::changedPixels(first, sixth), (above.x1 - above.x0) * (above.y1 - above.y0) / 10);
}

}  // namespace
