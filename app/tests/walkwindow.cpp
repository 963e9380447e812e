/*
 * Drives one program window for a test and learns from the program's own text report what it
 * shows. ReportReader takes in what was newly written to the output file and turns each line into
 * fields of a Report; Walker sends mouse and key input through xdotool and then polls that report
 * until the effect shows. Screen grabs serve for pictures, and at set-up to check that the screen
 * can be read. A walk runs setUp(), start(), then clicks and turns, then tearDown(). Many steps
 * end in gtest assertions, which leave only the function they stand in, so callers check
 * HasFatalFailure() after them.
 */
#include "app/tests/walkwindow.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/screenshot.h"

namespace walk {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Empty when no dialog is on top, which is normal while a game is played at the bare table.
std::string Report::top() const {
  for (const auto& [id, d] : dialogs)
    if (d.top) return d.name;
  return {};
}

// The pointer leads into this report's own map, so it holds only as long as the report is not
// changed by further reading; null means the dialog is not reported.
const Dialog* Report::dialog(const std::string& name) const {
  for (const auto& [id, d] : dialogs)
    if (d.name == name) return &d;
  return nullptr;
}

int Report::dialogId(const std::string& name) const {
  for (const auto& [id, d] : dialogs)
    if (d.name == name) return id;
  return 0;
}

// Matches the start of the caption and returns the lowest element number that fits, so "Zur" finds
// a longer caption and "" finds the first element of the dialog. 0 means no match, which is why
// callers test for more than 0.
int Report::element(const std::string& name, const std::string& caption) const {
  const Dialog* d = dialog(name);
  if (!d) return 0;
  for (const auto& [e, el] : d->elements)
    if (el.caption.rfind(caption, 0) == 0) return e;
  return 0;
}

std::string Report::caption(const std::string& name, int e) const {
  const Dialog* d = dialog(name);
  // Without a dialog the iterator is a bare placeholder; the return below tests d first, so it is
  // not compared then.
  const auto el = d ? d->elements.find(e) : std::map<int, Element>::const_iterator{};
  return d && el != d->elements.end() ? el->second.caption : std::string();
}

// -1 stands for an element that is not reported, so that it can't be mistaken for one that reports
// 0.
int Report::checked(const std::string& name, int e) const {
  const Dialog* d = dialog(name);
  const auto el = d ? d->elements.find(e) : std::map<int, Element>::const_iterator{};
  return d && el != d->elements.end() ? el->second.checked : -1;
}

// A "hand" line empties the cards and the "card" lines fill them one by one, so a read may end in
// between. With 10 cards announced and 7 read, the sizes differ and the hand does not count as
// known yet.
bool Report::handKnown() const {
  return handAtRest && handCount == value(kHand) && int(cards.size()) == handCount;
}

// Half-collected blocks go too, or the first block of a new program run could take in leftovers of
// the last one. text_ and parsed_ belong together: parsed_ is an offset into text_.
void ReportReader::reset(const fs::path& file) {
  file_ = file;
  text_.clear();
  parsed_ = 0;
  r_ = Report{};
  block_.clear();
  buttons_.clear();
  cards_.clear();
  table_.clear();
  seats_.clear();
  tableCards_.clear();
}

const Report& ReportReader::read() {
  std::ifstream f(file_, std::ios::binary);
  // The length of the text kept so far is also the file offset to read on from, so text_ must hold
  // the file's bytes unchanged from its start.
  f.seekg(static_cast<std::streamoff>(text_.size()));
  std::stringstream s;
  s << f.rdbuf();
  text_ += s.str();
  // Only lines closed by a newline are parsed. If the file ends in "window 80", that piece waits
  // in text_ until a later read brings the rest of the line.
  for (size_t end; (end = text_.find('\n', parsed_)) != std::string::npos; parsed_ = end + 1)
    line(text_.substr(parsed_, end - parsed_));
  return r_;
}

// The first word chooses the kind of line, and unknown words are passed over. Dialogs, laid cards
// and seats are collected aside and shown in the report only at their closing line ("end",
// "layend", "piles"), so a predicate does not see half of such a block. The other kinds change the
// report at once.
void ReportReader::line(const std::string& text) {
  std::istringstream l(text);
  std::string word;
  l >> word;
  if (word == "window") {
    l >> r_.width >> r_.height;
  } else if (word == "drawcheck") {
    std::string how;
    l >> how;
    r_.drawCheckDone = how == "done";
  } else if (word == "dialog") {
    int d = 0;
    std::string how, name;
    l >> d >> how >> name;
    // The top dialog opens a block: whatever was collected without a closing "end" is dropped, and
    // dialogs that follow without "top" join this one.
    if (how == "top") {
      block_.clear();
      buttons_.clear();
    }
    block_[d].name = name;
    block_[d].top = how == "top";
    Element& box = block_[d].box;
    l >> box.x >> box.y >> box.w >> box.h;
  } else if (word == "element") {
    int d = 0, e = 0;
    Element x;
    int enabled = 1;
    l >> d >> e >> x.kind >> x.x >> x.y >> x.w >> x.h >> x.checked >> enabled;
    x.enabled = enabled == 1;
    l.get();  // the blank before the caption
    std::getline(l, x.caption);
    block_[d].elements[e] = x;
  } else if (word == "gamebutton") {
    int k = 0, e = 0;
    l >> k >> e;
    buttons_[k] = e;
  } else if (word == "end") {
    // A block may hold no dialog at all (none on top, no answers shown).
    r_.dialogs = block_;
    r_.gameButtons = buttons_;
    block_.clear();
    buttons_.clear();
  } else if (word == "game") {
    // Zeroed first, so values absent from a short line read as 0 and not as those of the line
    // before.
    r_.game.assign(kGameValues, 0);
    for (int& v : r_.game) l >> v;
  } else if (word == "hand") {
    std::string moving;
    l >> r_.handCount >> moving;
    // Any word after the count means that cards are still moving.
    r_.handAtRest = moving.empty();
    r_.cards.clear();
  } else if (word == "card") {
    int slot = 0, playable = 0, lifted = 0;
    Card c;
    l >> slot >> c.x >> c.y >> playable >> lifted >> c.suit >> c.rank;
    c.playable = playable == 1;
    c.lifted = lifted == 1;
    // Only the next slot in order is taken: with three cards held, slot 4 is added, while another
    // 3 or a 5 is dropped. So cards[i] is slot i + 1, which takeTurn() relies on.
    if (slot == int(r_.cards.size()) + 1) r_.cards.push_back(c);
  } else if (word == "ask") {
    Ask a;
    int waiting = 0, multi = 0, take = 0;
    l >> waiting >> multi >> take >> a.takeFrom >> a.takeFrom2 >> a.answers >> a.drawFrom;
    a.waiting = waiting == 1;
    a.multiSelect = multi == 1;
    a.take = take == 1;
    // The rest of the line, however long, is the list of answer elements.
    for (int e; l >> e;) a.answerElements.push_back(e);
    r_.ask = a;
    // Piles and melds are reported after their "ask" line; the old ones would otherwise pile up
    // with the new.
    r_.piles.clear();
    r_.melds.clear();
  } else if (word == "meld") {
    Meld m;
    l >> m.id >> m.slot >> m.x >> m.y;
    for (std::string code; l >> code;) {
      Card c;
      // A card is written as suit.rank: "2.11" gives suit 2, rank 11. Codes of another shape are
      // left out.
      if (std::sscanf(code.c_str(), "%d.%d", &c.suit, &c.rank) == 2) m.cards.push_back(c);
    }
    r_.melds.push_back(m);
  } else if (word == "maumau") {
    l >> r_.topSuit >> r_.topRank >> r_.wished >> r_.wildRank;
  } else if (word == "pile") {
    int p = 0;
    PileSpot s;
    l >> p >> s.x >> s.y >> s.slot;
    r_.piles[p] = s;
  } else if (word == "tutorial") {
    int next = 0, back = 0;
    l >> r_.tutorial.step >> r_.tutorial.kind >> next >> back;
    r_.tutorial.next = next == 1;
    r_.tutorial.back = back == 1;
  } else if (word == "lay") {
    int p = 0;
    l >> p;
    std::vector<Laid>& cards = table_[p];
    cards.clear();
    for (std::string c; l >> c;) {
      Laid x;
      char dot = 0, colon = 0;
      std::istringstream(c) >> x.suit >> dot >> x.rank >> colon >> x.x >> colon >> x.y >> colon >> x.x0 >> colon >>
          x.y0 >> colon >> x.x1 >> colon >> x.y1;
      cards.push_back(x);
    }
  } else if (word == "layend") {
    r_.table = std::move(table_);
    // A moved-from map has no promised content, so it is emptied before the next block.
    table_.clear();
    // The count lets a caller tell a fresh report from the old one even when the same cards lie in
    // the same places.
    ++r_.tableReports;
  } else if (word == "seat") {
    int seat = 0;
    Seat x;
    l >> seat >> x.total;
    // Skips the blank before the name, which is read to the end of the line because names such as
    // "Spieler 1" hold blanks themselves.
    l.get();
    std::getline(l, x.name);
    if (seat == 1) {  // a new block
      seats_.clear();
      tableCards_.clear();
    }
    seats_[seat] = x;
  } else if (word == "cards") {
    int p = 0;
    l >> p;
    l.get();
    std::getline(l, tableCards_[p]);
  } else if (word == "piles") {
    // Seats and pile cards are handed over together, so the names and cards in a report come from
    // the same block.
    r_.seats = seats_;
    r_.tableCards = tableCards_;
  } else if (word == "focus") {
    l >> r_.focusActive >> r_.focusDialog >> r_.focusElement;
  } else if (word == "fading") {
    l >> r_.fading;
  } else if (word == "pointer") {
    l >> r_.pointerX >> r_.pointerY >> r_.hover >> r_.hoverPile >> r_.hoverPileSlot;
  }
}

// Missing tools or an unreadable screen skip the test, while a server without a display fails it.
// The skip returns only from here, so a fixture must check IsSkipped() before it goes on.
void Walker::setUp() {
  if (const std::string missing = e2e::missingTools(); !missing.empty()) GTEST_SKIP() << missing;
  ASSERT_TRUE(server.ok()) << "Xvfb named no display";
  if (server.grab(0, 0, 1, 1).width == 0) GTEST_SKIP() << "no X screen to read";
  // Pictures of an earlier walk would pass for this one's.
  std::error_code ec;
  // With the error code a missing screenshot folder counts as an empty one and does not throw.
  for (const auto& f : fs::directory_iterator(kt::screenshotDir(), ec))
    if (f.path().filename().string().rfind(prefix_, 0) == 0) fs::remove(f.path(), ec);
}

void Walker::tearDown() {
  program.stop();
  // The program's report stays beside the screenshots for a failed walk.
  std::error_code ec;
  // `out` is still empty if start() was never reached, and then there is no report to keep.
  if (::testing::Test::HasFailure() && !out.empty())
    fs::copy_file(out, kt::screenshotDir() / (prefix_ + "report.txt"), fs::copy_options::overwrite_existing, ec);
}

void Walker::start(const std::string& tag, const std::vector<std::string>& args,
                       const std::vector<std::string>& env) {
  out = home.path() / (tag + ".out");
  err = home.path() / (tag + ".err");
  // The reader must point at this run's file before the first until() below polls it.
  reader_.reset(out);
  std::vector<std::string> all{"/2", "--report-walk"};
  all.insert(all.end(), args.begin(), args.end());
  ASSERT_TRUE(program.start(all, env, out, err));
  // A game started right away shows its table with no dialog on top.
  ASSERT_TRUE(until([](const Report& r) { return (!r.top().empty() || r.value(kPlayState) == 1) && r.width > 0; },
                    120s))
      << e2e::readFile(err);
  ASSERT_TRUE(program.findWindow());
  ASSERT_TRUE(until([](const Report& r) { return r.drawCheckDone; }, 60s)) << tail();
  // The notice may or may not come; when it does not, this wait simply runs out after a second.
  if (until(slowDrawingNotice, 1s)) confirmNotice();
}

void Walker::windowAt(int width, int height) {
  const std::string w = std::to_string(width), h = std::to_string(height);
  server.xdotool("windowmove " + program.window + " 0 0 windowsize " + program.window + " " + w + " " + h);
  ASSERT_TRUE(until([&](const Report& r) { return r.width == width && r.height == height; }, 30s))
      << "the window did not take " << w << " x " << h << "\n" << tail();
  // The screen read goes by the window's place: read it anew, or a picture
  // of the grown window would reach past the screen's edge.
  ASSERT_TRUE(e2e::waitUntil([&] { return program.findWindow() && program.left == 0 && program.top == 0; }, 10s,
                             100ms))
      << "the window stays at " << program.left << " " << program.top;
}

// A program that has ended stops the wait early. The condition is then tested once more on a fresh
// report, so it must be free of side effects, and a state gone again by that second look counts as
// not reached.
bool Walker::until(const std::function<bool(const Report&)>& pred, std::chrono::milliseconds limit) {
  return e2e::waitUntil([&] { return pred(report()) || !program.running(); }, limit, 40ms) && pred(report());
}

// Waits for a dialog and clears the slow-drawing notice if that comes up first. The end time is
// fixed once, so if the notice shows after 20 of 60 seconds, the dialog has only what remains
// after confirming it; a used-up limit still allows one last look.
bool Walker::topIs(const std::string& name, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (!until([&name](const Report& r) { return r.top() == name || slowDrawingNotice(r); },
               std::max(left, std::chrono::milliseconds(0))))
      return false;
    if (report().top() == name || name == "message") return report().top() == name;
    confirmNotice();
    if (::testing::Test::HasFatalFailure()) return false;
  }
}

// The notice has no name of its own: it is known by an element captioned exactly "Achtung!" in the
// top message box.
bool Walker::slowDrawingNotice(const Report& r) {
  const Dialog* d = r.top() == "message" ? r.dialog("message") : nullptr;
  if (!d) return false;
  for (const auto& [e, el] : d->elements)
    if (el.caption == "Achtung!") return true;
  return false;
}

void Walker::confirmNotice() {
  const int ok = messageButton(report());
  ASSERT_GT(ok, 0) << tail();
  // Naming "message" keeps click() from calling confirmNotice() again, which would recurse.
  click("message", ok);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  ASSERT_TRUE(until([](const Report& r) { return !slowDrawingNotice(r); }, 30s)) << tail();
}

// The coordinates are window pixels counted from the window's own corner; one pixel of difference
// is allowed.
void Walker::pointTo(int x, int y) {
  program.focus();
  server.xdotool("mousemove --window " + program.window + " " + std::to_string(x) + " " + std::to_string(y));
  // A click goes where the program last saw the pointer.
  ASSERT_TRUE(until([x, y](const Report& r) { return std::abs(r.pointerX - x) <= 1 && std::abs(r.pointerY - y) <= 1; },
                    30s))
      << "the pointer was not seen at " << x << " " << y << ", but at " << report().pointerX << " "
      << report().pointerY;
}

// Presses wherever the pointer stands, so pointTo() has to have succeeded before.
void Walker::clickHere() { server.xdotool("click 1"); }

void Walker::click(const std::string& dialog, int element) {
  // The notice can come up at any moment and would take the click meant for the dialog beneath it.
  if (dialog != "message" && slowDrawingNotice(report())) {
    confirmNotice();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
  }
  const Report r = report();  // a copy: reading on changes the report
  const Dialog* d = r.dialog(dialog);
  ASSERT_NE(d, nullptr) << "dialog " << dialog << " is not reported";
  const auto el = d->elements.find(element);
  ASSERT_NE(el, d->elements.end()) << "element " << dialog << "/" << element << " is not visible";
  const Element& x = el->second;
  // Element boxes are measured on a picture of 807 x 607, whatever the window's size. In a window
  // 1614 wide, an element at x 100 with width 50 is clicked at (100 + 25) * 1614 / 807 = 250.
  pointTo(int((x.x + x.w / 2.0) * r.width / 807.0), int((x.y + x.h / 2.0) * r.height / 607.0));
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  clickHere();
}

void Walker::click(const std::string& dialog, const std::string& caption) {
  const int e = report().element(dialog, caption);
  ASSERT_GT(e, 0) << "no element \"" << caption << "\" in " << dialog;
  click(dialog, e);
}

// True when the game waits for this window's own player, seat 1, and the answer or card can really
// be clicked: an in-game element is reported, or the hand is known and a playable card has a place
// on the screen (x not negative). takeTurn() expects this to hold.
bool Walker::asked(const Report& r) {
  if (r.value(kPlayState) != 1 || r.value(kSeat) != 1) return false;
  if (r.value(kAnswers) == 1) return r.element("ingame", "") > 0;
  if (r.value(kPlay) == 1) {
    if (!r.handKnown()) return false;
    for (const Card& c : r.cards)
      if (c.playable && c.x >= 0) return true;
  }
  return false;
}

int Walker::messageButton(const Report& r) {
  constexpr int kButton = 0, kPicture = 10;  // a message box's buttons are either
  const Dialog* d = r.dialog("message");
  if (!d) return 0;
  for (const auto& [e, el] : d->elements)
    if (el.kind == kButton || el.kind == kPicture) return e;
  return 0;
}

// The result goes through `done` because gtest's ASSERT macros need a void function. It is set
// only once the program has taken the turn; after a failure it keeps the caller's value.
void Walker::takeTurn(Turn& done, const std::function<void(bool card)>& before) {
  constexpr int kPassButton = 3;  // the in-game dialog's "no" button, "Passe" on a bid
  const Report r = report();
  if (r.value(kAnswers) == 1) {
    const int question = r.value(kQuestion);
    const bool bid = question == 48 || question == 49;
    const Dialog* in = r.dialog("ingame");
    ASSERT_NE(in, nullptr);
    // A bid is passed when the pass button is there; any other question gets the element with the
    // lowest number.
    const int button = bid && in->elements.count(kPassButton) ? kPassButton : in->elements.begin()->first;
    if (before) before(false);
    click("ingame", button);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Any one of these signs shows that the answer was taken: the turn went to another seat, the
    // question changed, no answers are awaited, or the dialog is no longer on top.
    ASSERT_TRUE(until(
        [question](const Report& n) {
          return n.value(kSeat) != 1 || n.value(kQuestion) != question || n.value(kAnswers) != 1 ||
                 n.top() != "ingame";
        },
        30s))
        << "the answer to question " << question << " was not taken\n" << tail();
    done = bid ? kBidPassed : kAnswered;
    return;
  }
  int slot = 0;
  // The first playable card in reach is taken. Slots count from 1, as the report's hover value
  // does, so index 2 is slot 3 and 0 means none found.
  for (size_t i = 0; i < r.cards.size() && !slot; ++i)
    if (r.cards[i].playable && r.cards[i].x >= 0) slot = int(i) + 1;
  ASSERT_GT(slot, 0) << "no playable card in reach\n" << tail();
  const Card card = r.cards[size_t(slot - 1)];
  const int handBefore = r.value(kHand);
  pointTo(card.x, card.y);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  ASSERT_TRUE(until([slot](const Report& n) { return n.hover == slot; }, 20s))
      << "card " << slot << " at " << card.x << " " << card.y << " is not held up under the pointer\n" << tail();
  // Called with the card held up but not yet clicked, so the caller can still compare or
  // photograph the trick before this card joins it.
  if (before) before(true);
  clickHere();
  // A smaller hand is the proof that the card was played; a click without effect leaves the count
  // as it was.
  ASSERT_TRUE(until([handBefore](const Report& n) { return n.value(kHand) < handBefore; }, 30s))
      << "the click on card " << slot << " did not play it\n" << tail();
  done = kCardPlayed;
}

void Walker::key(const std::string& keys) {
  program.focus();
  server.xdotool("key --delay 40 " + keys);
}

// Returns without waiting for the program to take the text, as key() does; the caller has to wait
// for the effect in the report.
void Walker::type(const std::string& text) {
  program.focus();
  server.xdotool("type --delay 60 '" + text + "'");
}

// Clicks the arrow until the list shows the value, which may be at most seven clicks away. `list`
// and `arrow` are element numbers of the same dialog.
void Walker::chooseValue(const std::string& dialog, int list, int arrow, const std::string& value) {
  for (int i = 0; i < 8; ++i) {
    const std::string shown = report().caption(dialog, list);
    if (shown == value) return;
    click(dialog, arrow);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Each click must show before the next, or the same caption would be read twice and the list
    // clicked past the value.
    ASSERT_TRUE(until([&](const Report& r) { return r.caption(dialog, list) != shown; }, 10s))
        << "the arrow did not change " << shown << "\n" << tail();
  }
  FAIL() << value << " is not offered";
}

// Starts from the start menu and leads back to it, so it has to run before a game is begun.
void Walker::hurryTheTable() {
  constexpr int kValueList = 17;
  click("startMenu", "Optionen");
  ASSERT_TRUE(topIs("optionsMenu"));
  click("optionsMenu", "Anzeige");
  ASSERT_TRUE(topIs("displayOptions"));
  // The first two value lists of the cards' frame, top down, each with its arrows after it.
  std::vector<std::pair<int, int>> lists;  // y, element
  for (const auto& [e, el] : report().dialog("displayOptions")->elements)
    if (el.kind == kValueList) lists.emplace_back(el.y, e);
  // The map is ordered by element number, so sorting by y is what makes these the upper two lists
  // on the screen.
  std::sort(lists.begin(), lists.end());
  ASSERT_GE(lists.size(), 2u) << tail();
  // The two lists are stepped by different arrows: for a list numbered 20 the arrow would be 22
  // here, but 21 with the + 1 used for the second list.
  chooseValue("displayOptions", lists[0].second, lists[0].second + 2, "Blitzschnell");
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  chooseValue("displayOptions", lists[1].second, lists[1].second + 1, "Minimal");
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  shot("display_options");
  click("displayOptions", "Zur");
  ASSERT_TRUE(topIs("optionsMenu"));
  click("optionsMenu", "Zur");
  ASSERT_TRUE(topIs("startMenu"));
}

void Walker::shot(const std::string& name) {
  // The fades settle: two pictures a moment apart hardly differ (a card
  // held up under the pointer keeps swaying a little).
  until([](const Report& n) { return n.fading == 0; }, 10s);
  const Report& r = report();
  kt::Image img = program.grab(0, 0, r.width, r.height);
  for (int i = 0; i < 12; ++i) {
    std::this_thread::sleep_for(120ms);
    kt::Image next = program.grab(0, 0, r.width, r.height);
    const int changed = e2e::changedPixels(img, next);
    img = std::move(next);
    // Calm means that fewer than one pixel in 400 changed, 1200 of them at 800 x 600; a negative
    // count does not pass as calm. After twelve rounds the latest picture is kept even if it still
    // moves.
    if (changed >= 0 && changed < r.width * r.height / 400) break;
  }
  ASSERT_GT(img.width, 0);
  fs::create_directories(kt::screenshotDir());
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / (prefix_ + name + ".png"), img));
}

// Shows the end of the text read so far, without reading on, for failure messages.
std::string Walker::tail() const {
  const std::string& s = reader_.text();
  return s.size() > 3000 ? s.substr(s.size() - 3000) : s;
}

}  // namespace walk
