#include "app/fileactions.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/envparam.h"
#include "app/gameoptionsdialogs.h"
#include "app/glapp.h"
#include "app/handspots.h"
#include "app/nametables.h"
#include "app/scenelink.h"
#include "app/tablelabels.h"
#include "core/ai.h"
#include "core/cardnames.h"
#include "core/cardorder.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/helptexts.h"
#include "core/highscores.h"
#include "core/piles.h"
#include "core/savegame.h"
#include "framework/dialoglayout.h"
#include "framework/dialogrender.h"
#include "games/poker/pokermodel.h"
#include "games/poker/pokerwin.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "table/chipdraw.h"
#include "table/movequeue.h"
#include "table/scenemath.h"

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Saved games

std::string currentGameCode() {
  const int kind = cg.gameKind();
  return kind >= 0 && kind < kGameKinds ? gameCodes[kind].substr(0, 3) : std::string();
}

bool usableSaveName(std::string_view name) {
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  const std::string_view rest = name.substr(first);
  if (rest == "." || rest == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return c == '/' || c == '\\' || u < 32;
  });
}

namespace {

fs::path fileOf(const fs::path& folder, std::string_view name, std::string_view ext) {
  return folder / kt::cp1252ToUtf8(std::string(name) + std::string(ext));
}

}  // namespace

bool savedGameExists(const fs::path& folder, std::string_view name, const std::string& code) {
  if (code.empty() || !usableSaveName(name)) return false;
  std::error_code ec;
  return fs::is_regular_file(fileOf(folder, name, "." + code), ec);
}

bool deleteSavedGame(const fs::path& folder, std::string_view name, const std::string& code) {
  if (code.empty() || !usableSaveName(name)) return false;
  bool any = false;
  for (const std::string& ext : {"." + code, "._" + code, ".x" + code}) {
    std::error_code ec;
    if (fs::remove(fileOf(folder, name, ext), ec)) any = true;
  }
  return any;
}

std::vector<std::string> savedGameNames(const fs::path& folder, const std::string& code) {
  std::vector<std::string> names;
  if (code.empty()) return names;
  std::error_code ec;
  const std::string tail = "." + code;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string file = kt::utf8ToCp1252(it->path().filename().string());
    if (file.size() <= tail.size() || file.compare(file.size() - tail.size(), tail.size(), tail) != 0) continue;
    names.push_back(file.substr(0, file.size() - tail.size()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool candeletegame(std::string_view name) { return savedGameExists(kt::savedGamesDir(), name, currentGameCode()); }
bool deletegame(std::string_view name) { return deleteSavedGame(kt::savedGamesDir(), name, currentGameCode()); }

// ---------------------------------------------------------------------------
// Hint window sizing

int32_t hintBoxHeight(int32_t rows, double scale) {
  // The label draws a row every 20.88 * 0.88 units, its first 8 units below
  // the label's top, which stands 8 units into the box; the panel's face
  // reaches 7 units above the box, so the letters stand as far from the
  // face's top as from its bottom. (A table that grew 30 units a row left the
  // box nearly two rows taller than its text.)
  constexpr double kRow = 20.88 * 0.88;
  return int32_t(std::lround(12 + 4 + std::max(1, rows) * kRow * scale + 12));
}

// ---------------------------------------------------------------------------
// Help text

std::vector<std::string> wrapHelpText(std::string_view text, const std::function<double(std::string_view)>& lineWidth,
                                      double limit) {
  std::vector<std::string> rows;
  if (!text.empty() && text.front() == '\r') text.remove_prefix(1);
  if (!text.empty() && text.front() == '\n') text.remove_prefix(1);
  std::string line, word;
  const auto endWord = [&](bool lineEnds) {
    // Too wide: the line without its last word is a row, the word starts the next.
    if (lineWidth(line) >= limit && word.size() < line.size()) {
      std::string head = line.substr(0, line.size() - word.size());
      while (!head.empty() && head.back() == ' ') head.pop_back();
      rows.push_back(" " + head);
      line = word;
    }
    if (lineEnds) {
      rows.push_back(" " + line);
      line.clear();
    } else {
      line += ' ';
    }
    word.clear();
  };
  for (const char c : text) {
    if (c == '\n') continue;
    if (c == '\r' || c == ' ') {
      endWord(c == '\r');
      continue;
    }
    line += c;
    word += c;
  }
  if (!line.empty()) endWord(true);
  rows.push_back(" ");
  return rows;
}

std::string searchMask(std::string_view row, std::string_view word) {
  if (word.empty()) return {};
  const std::string r = kt::upperCp1252(row), w = kt::upperCp1252(word);
  std::string mask(row);
  bool any = false;
  for (size_t at = r.find(w); at != std::string::npos; at = r.find(w, at + w.size())) {
    std::fill(mask.begin() + long(at), mask.begin() + long(at + w.size()), '#');
    any = true;
  }
  return any ? mask : std::string();
}

// ---------------------------------------------------------------------------
// Highscores

std::vector<std::string> highscoreCategoryNames(int kind, const TTextOf& fragment) {
  const auto f = [&](std::string_view utf8Key) { return fragment(kt::cp(utf8Key)); };
  switch (kind) {
    case 0: return {f("f_highscore_maumau_unter"), f("f_highscore_maumau_über")};
    case 1: return {f("f_highscore_tolb_itbo"), f("f_highscore_tolb_nichtitbo"), f("f_highscore_tolb_über")};
    case 2: return {"Unter 10 Runden", kt::cp("Über 10 Runden")};
    case 3: return {f("f_highscore_romme_unter"), f("f_highscore_romme_über")};
    case 4:
      return {f("f_highscore_canasta_zweier"), f("f_highscore_canasta_einzel"), f("f_highscore_canasta_über")};
    case 5:
    case 6: return {"Unter 10 Spiele", "Unter 25 Spiele", kt::cp("Über 25 Spiele")};
    case 7: case 9: case 10: case 11: case 12: case 14: case 16: case 17:
      return {f("f_highscore_blackjack_anfänger"), f("f_highscore_blackjack_standard"),
              f("f_highscore_blackjack_profi")};
    default: return {};
  }
}

std::vector<std::array<std::string, 5>> highscoreRows(int kind, int category, const TTextOf& fragment) {
  std::vector<std::array<std::string, 5>> rows;
  const bool poker = kind == gkPoker, difference = kind == gkSchnapsen || kind == gkJass;
  if (poker) rows.push_back({"!", fragment("f_highscore_platz"), "Name", "!", "Ergebnis"});
  else if (difference) rows.push_back({"!", fragment("f_highscore_platz"), "Differenz", "!", "Name"});
  else
    rows.push_back({"!", fragment("f_highscore_platz"), fragment("f_highscore_punkte"), "!",
                    fragment("f_highscore_player")});
  const int cat = std::clamp(category, 1, kHighscoreCategories);
  const int k = std::clamp(kind, 0, kGameKindCount - 1);
  for (int place = 1; place <= kHighscoreShown; ++place) {
    const THighscoreEntry& e = highscoreAt(k, cat, place);
    const std::string name = e.empty || e.name.str().empty() ? fragment("f_highscore_leer") : e.name.str();
    const std::string value = std::to_string(e.score);
    if (poker) rows.push_back({"!", std::to_string(place) + ".", name, "!", value});
    else rows.push_back({"!", std::to_string(place) + ".", value, "!", name});
  }
  rows.push_back({"", "", "", "", ""});
  return rows;
}

// ---------------------------------------------------------------------------
// Developer panel

TCardCount countCards(int seats) {
  TCardCount c;
  std::vector<int> piles{11};
  for (int s = 1; s <= seats; ++s) piles.push_back(s);
  for (int p : piles) piletohand(pileAt(p));
  for (int rank = 1; rank <= 13; ++rank)
    for (int suit = 1; suit <= 4; ++suit) {
      int n = 0;
      for (int p : piles) n += handcountk2(pileAt(p).hand, makecard(rank, suit));
      c.actual += n == 2 ? 100 : n;
    }
  return c;
}

// ---------------------------------------------------------------------------
// The window's routines

namespace {

bool valid(Tglapp& app, int32_t d, int32_t e = 0) {
  if (d < 1 || d > app.dialogs.model.count()) return false;
  return e == 0 || (e >= 1 && e <= app.dialog(d).elementCount);
}

std::string fragmentOf(Tglapp& app, std::string_view key) { return app.svc.getFragment(key); }

void fillList(Tglapp& app, int32_t d, int32_t list) {
  if (!valid(app, d, list)) return;
  app.clearList(d, list, false);
  app.selectDialog(d);
  for (const std::string& name : savedGameNames(kt::savedGamesDir(), currentGameCode())) app.addstring(list, name, 0);
}

std::string trimLeft(std::string s) {
  s.erase(0, std::min(s.size(), s.find_first_not_of(' ')));
  return s;
}

void askDelete(Tglapp& app, const std::string& name, bool saveList) {
  if (app.showMessage(36, name) != 6) return;
  if (!deletegame(name)) return;
  if (saveList) showspeichern(app, true);
  else showladen(app, true);
  app.showMessage(37, name);
}

void saveAction(Tglapp& app, int32_t d, int32_t e) {
  if (e == 2) {
    app.closeDialog(d);
  } else if (e == saveFileListId && valid(app, d, e)) {
    TFXLElement& list = app.element(d, e);
    if (list.TopIndex < 0) list.TopIndex = 0;
    const std::string name = app.readCaption(d, e);
    if (valid(app, d, saveNameEditId)) {
      app.setCaption(d, saveNameEditId, name);
      TFXLElement& edit = app.element(d, saveNameEditId);
      edit.SelIndex = int16_t(name.size());
      edit.TopIndex = 0;
    }
  } else if (e == saveDeleteId && valid(app, d, saveNameEditId)) {
    askDelete(app, app.readCaption(d, saveNameEditId), true);
  } else if (e == saveOkId && valid(app, d, saveNameEditId)) {
    // Only a name that can be a file in the saved-games folder is saved.
    const std::string name = trimLeft(app.readCaption(d, saveNameEditId));
    if (usableSaveName(name) && !currentGameCode().empty()) {
      // File names on disk are UTF-8; the name shown stays as typed.
      ::saveGame(kt::cp1252ToUtf8(name), name, false);
      showspeichern(app, false);
    }
  }
  slrefresh(app);
}

void loadAction(Tglapp& app, int32_t d, int32_t e) {
  if (e == 2) {
    app.closeDialog(d);
  } else if (e == loadDeleteId && valid(app, d, loadFileListId)) {
    askDelete(app, app.readCaption(d, loadFileListId), false);
  } else if (e == loadOkId && valid(app, d, loadFileListId)) {
    const std::string name = app.readCaption(d, loadFileListId);
    if (candeletegame(name)) {
      cg.gs.tutorialRunning = 0;
      createCardAI();
      // The exact path: a saved game is never looked for anywhere else.
      if (::loadGame((kt::savedGamesDir() / kt::cp1252ToUtf8(name)).string())) {
        app.svc.setPlayState(1);
        cg.enterView();
        app.hideDialog(d);
      } else {
        freeCardAIs();
      }
    }
  }
  slrefresh(app);
}

void helpAction(Tglapp& app, int32_t d, int32_t e) {
  if (e == 2) {
    app.closeDialog(d);
  } else if (e == helpNewSearchId) {
    if (valid(app, d, helpTabFrameIds[1])) app.selectPage(d, helpTabFrameIds[1], 1);
  } else if (e == helpSearchButtonId && valid(app, d, helpSearchEditId)) {
    helpContainer().search(app.readCaption(d, helpSearchEditId));
    if (valid(app, d, helpResultListId) && valid(app, d, helpTabFrameIds[1]) &&
        app.element(d, helpResultListId).Stringscount >= 2)
      app.selectPage(d, helpTabFrameIds[1], 2);
  } else if (e == helpResultListId && valid(app, d, e)) {
    const THelpContainer& h = helpContainer();
    if (app.element(d, e).Stringscount < 1) return;
    const int r = app.getSelIndex(d, e);
    if (r < 1 || r > h.searchResults.count) return;
    const THelpIndex& hit = h.searchResults.entries[r];
    if (hit.chapter < 1 || hit.chapter > h.chapterCount) return;
    const THelpChapter& c = h.chapters[hit.chapter];
    writehelptext(app, helpTextListId, c.parent, c.title, c.text, hit.word);
  } else if (e == helpContentsListId && valid(app, d, e)) {
    // The list shows the chapters in file order; a heading shows the next plain chapter.
    const THelpContainer& h = helpContainer();
    int i = app.getSelIndex(d, e);
    if (i < 1) return;
    while (i <= h.chapterCount && h.chapters[i].level > 0) ++i;
    if (i > h.chapterCount) return;
    const THelpChapter& c = h.chapters[i];
    if (c.title != "0") writehelptext(app, helpTextListId, c.parent, c.title, c.text, "");
  }
}

void highscoreAction(Tglapp& app, int32_t d, int32_t e) {
  if (e == 2) {
    app.closeDialog(d);
  } else if (e == highscoreResetId) {
    const int kind = cg.gameKind();
    resetHighscores(true, kind, 1);
  } else {
    for (int i = 0; i < 3; ++i)
      if (e == highscoreListButtonIds[i] && e != 0) buildhighscore(app, i + 1);
  }
}

// The Tolb test deal: seat 1 gets the ten highest cards of the three hands.
void tolbTestDeal() {
  for (int p = 1; p <= 20; ++p) piletohand(pileAt(p));
  THand pool{};
  for (int s = 1; s <= 3; ++s) {
    THand& h = pileAt(s).hand;
    for (int i = 1; i <= h.anz; ++i) handaddk(pool, h.k[i]);
    handclear(h);
  }
  handsort(pool, 10);
  for (int s = 1; s <= 3; ++s) {
    for (int n = 0; n < 10 && pool.anz > 0; ++n) handaddk(pileAt(s).hand, handdelat(pool, pool.anz));
    if (s == 1) shufflepile(pileAt(11));
  }
  for (int p = 1; p <= 20; ++p) handtopile(pileAt(p));
}

void debugPanelAction(Tglapp& app, int32_t, int32_t e) {
  switch (e) {
    case 7: resetHighscores(false); break;
    case 8: {
      const TCardCount c = countCards(std::clamp<int>(::playerCount, 0, 10));
      app.messageBox("Summe soll:" + std::to_string(c.expected) + ", Summe ist: " + std::to_string(c.actual), "", 0);
      break;
    }
    case 9:
      if (cg.gameKind() == gkTolb && playState != 0) tolbTestDeal();
      break;
    case 11: app.svc.dotestsave(true); break;
    case 17: app.timerReport(); break;
    case 18:
      // The win-chance trace of seat 1 against one opponent and against three.
      winChanceDebugText.clear();
      getwkt2(1, 2, true);
      winChanceDebugText += "\n\r\n\r3-GEGENSPIELER:";
      getwkt2(1, 4, true);
      app.messageBox("Testfall1: " + winChanceDebugText, "", 0);
      break;
    case 19: app.messageBox(compareWinChances(), "", 0); break;
    default: break;  // the other buttons belong to games not in this program yet
  }
}

// The opponent model's panel: its six buttons switch learning.
void clusterPanelAction(int32_t e) {
  using S = TPokerModelSwitch;
  const struct {
    const int32_t& id;
    S what;
  } buttons[] = {{clusterOnBtn, S::on},       {clusterOffBtn, S::off},    {clusterResetBtn, S::reset},
                 {clusterPonBtn, S::playOn}, {clusterPoffBtn, S::playOff}, {clusterSaveBtn, S::save}};
  for (const auto& b : buttons)
    if (b.id != 0 && e == b.id) return pokerModelSwitch(b.what);
}

}  // namespace

void slrefresh(Tglapp& app) {
  const int32_t top = app.topDialog();
  if (top == 0) return;
  if (top == loadDlg && valid(app, loadDlg, loadFileListId)) {
    const bool exists = candeletegame(app.readCaption(loadDlg, loadFileListId));
    for (int32_t e : {loadDeleteId, loadOkId})
      if (valid(app, loadDlg, e)) app.setEnabled(loadDlg, e, exists);
  } else if (top == saveDlg && valid(app, saveDlg, saveNameEditId)) {
    const std::string name = app.readCaption(saveDlg, saveNameEditId);
    if (valid(app, saveDlg, saveDeleteId)) app.setEnabled(saveDlg, saveDeleteId, candeletegame(name));
    if (valid(app, saveDlg, saveOkId)) app.setEnabled(saveDlg, saveOkId, usableSaveName(trimLeft(name)));
  }
}

void showladen(Tglapp& app, bool noOpen) {
  fillList(app, loadDlg, loadFileListId);
  if (!noOpen && valid(app, loadDlg)) app.openDialog(loadDlg);
  slrefresh(app);
}

void showspeichern(Tglapp& app, bool noOpen) {
  fillList(app, saveDlg, saveFileListId);
  if (!noOpen && valid(app, saveDlg)) app.openDialog(saveDlg);
  slrefresh(app);
}

std::string hintChapterText(int32_t question) {
  const std::string text = hintContainer().getChapter(question).text;
  // The hint file's line breaks around a chapter are no lines of the hint.
  const size_t first = text.find_first_not_of("\r\n");
  return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of("\r\n") - first + 1);
}

namespace {

// Schnapsen and Sechsundsechzig hold the opponent's hand across the top of
// the table, where the box stands in every other game: there it stands just
// below that hand, as the hand lies in this window.
int hintPanelTop(Tglapp& app) {
  constexpr int kTop = 20;
  const int kind = cg.gameKind();
  if ((kind != gkSchnapsen && kind != gkSechsundsechzig) || app.drawHeight <= 0) return kTop;
  int lowest = -1;
  for (const TCardSpot& c : tableSpots(currentSceneEnv(app, app.svc.view()), app.drawWidth, app.drawHeight))
    if (c.pile == 2 && c.x1 >= c.x0) lowest = std::max(lowest, c.y1);
  // The close button stands 3 units above the box's top edge.
  return lowest < 0 ? kTop : std::max(kTop, lowest * 607 / app.drawHeight + 10);
}

// The answer row's shown buttons and pictures (a stake's steppers stand
// above the row) and the question line over them, in dialog units: the top
// of the highest, and how far left and right they reach. Below the window's
// foot, and of no width, when no row is shown.
struct TAnswerRowExtent {
  int top = 613, bottom = 613, x0 = 807, x1 = 0;
  // The question line's plate on its own: a line standing aside of the row
  // or above it leaves the room between them free.
  int lineTop = 613, lineBottom = 613, lineX0 = 807, lineX1 = 0;
};
TAnswerRowExtent answerRowExtent(Tglapp& app) {
  TAnswerRowExtent row;
  if (!valid(app, ingameDlg) || !app.dialog(ingameDlg).shown) return row;
  const TFXLDialog& bar = app.dialog(ingameDlg);
  for (int e = 1; e <= bar.elementCount; ++e) {
    const TFXLElement& el = bar.el(e);
    const bool shown = el.visible && el.width > 0 && el.height > 0;
    // The question line over the row counts too: the box must not hide it.
    if (!shown || (el.kind != ekButton && el.kind != ekPicture && e != answerTextId)) continue;
    int x0 = bar.x + el.x, x1 = x0 + el.width, top = bar.y + el.y, bottom = top + el.height;
    // The line is drawn centred on its place, on plates as wide as its
    // words, a line too long for the window broken over it: its plates as
    // they are drawn.
    if (e == answerTextId && app.graphics && app.graphics->renderer) {
      const TFXLDialogRenderer::TPlateArea a = app.graphics->renderer->plateArea(ingameDlg, e);
      if (a.x0 < a.x1) {
        x0 = int(std::floor(a.x0)), x1 = int(std::ceil(a.x1));
        top = int(std::floor(a.y0)), bottom = int(std::ceil(a.y1));
      }
    }
    if (e == answerTextId) {
      row.lineTop = top, row.lineBottom = bottom, row.lineX0 = x0, row.lineX1 = x1;
      continue;
    }
    const bool first = row.x0 > row.x1;  // no element counted yet
    row.top = std::min(row.top, top);
    row.bottom = first ? bottom : std::max(row.bottom, bottom);
    row.x0 = std::min(row.x0, x0), row.x1 = std::max(row.x1, x1);
  }
  return row;
}

int answerRowTop(Tglapp& app) {
  const TAnswerRowExtent row = answerRowExtent(app);
  return std::min(row.top, row.lineTop);
}

// What the hint box must leave in sight, each thing as window-pixel samples
// of its area and what hiding all of it would cost: a face-up card on the
// table or in the player's hand costs most, another seat's pile (a face-down
// hand, a stack, a meld row) counts once as a whole, each owner's chips and
// a seat's plate or bubble less: a bubble comes and goes, and must not push
// the box onto cards.
struct THintObstacle {
  std::vector<std::pair<float, float>> points;
  double weight = 1;
  // What touching it at all costs beyond its share: a seat's hand is never
  // to be hidden, not even a corner of it.
  double touched = 0;
};

// The info panel's signs that tell the state of the deal: the trump or
// game-type tile (Mau-Mau's wished suit) and the marks beside the column
// (the direction of play, Schwimmen's knock).
std::vector<int32_t> panelSigns(Tglapp& app) {
  std::vector<int32_t> out;
  if (!valid(app, ipanelDlg) || !app.dialog(ipanelDlg).shown) return out;
  for (int32_t e : {ipanelIconIds[1], ipanelIconIds[2], ipanelIconIds[3], ipanelIconIds[4], ipanelIconIds[5],
                    ipanelFPicIds[1], ipanelFPicIds[2], ipanelFPicIds[3], ipanelRoundPicIds[1], ipanelRoundPicIds[2]})
    if (valid(app, ipanelDlg, e) && app.dialog(ipanelDlg).el(e).visible) out.push_back(e);
  return out;
}

// A box in window pixels sampled on a 4 x 4 grid, its edges included.
THintObstacle boxObstacle(float x0, float x1, float y0, float y1, double weight) {
  THintObstacle box;
  box.weight = weight;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) box.points.emplace_back(x0 + (x1 - x0) * float(i) / 3, y0 + (y1 - y0) * float(j) / 3);
  return box;
}

// What touching the deck, a stock or an owner's chips costs: more than a
// narrower box or smaller text, less than a hand hidden.
constexpr double kHintTouchedAside = 0.3;
// What lying on the place of a seat's name costs: about a box a third
// narrower, or one moved 100 units down.
constexpr double kHintTouchedName = 0.04;

std::vector<THintObstacle> hintObstacles(Tglapp& app) {
  const int w = app.drawWidth, h = app.drawHeight;
  std::vector<THintObstacle> out;
  // Cards sampled on a grid of their projected outline, its edges included:
  // a box that takes a sliver off a card's edge hides its corner index.
  constexpr int kSteps = 7;
  std::vector<THintObstacle> piles(size_t(kPileCount) + 1);
  std::vector<int> pileCards(size_t(kPileCount) + 1, 0);
  std::vector<THintObstacle> faces(size_t(kPileCount) + 1);
  const TSceneEnv& env = currentSceneEnv(app, app.svc.view());
  for (const TProjectedCard& c : projectedCards(env, w, h)) {
    if (c.pass != dpNormal || !c.whole() || c.pile < 1 || c.pile > kPileCount) continue;
    THintObstacle card;
    for (int i = 0; i < kSteps; ++i)
      for (int j = 0; j < kSteps; ++j) {
        const float u = float(i) / (kSteps - 1), v = float(j) / (kSteps - 1);
        const TWindowPoint* k = c.corner;
        const float x = (k[0].x * (1 - u) + k[1].x * u) * (1 - v) + (k[3].x * (1 - u) + k[2].x * u) * v;
        const float y = (k[0].y * (1 - u) + k[1].y * u) * (1 - v) + (k[3].y * (1 - u) + k[2].y * u) * v;
        card.points.emplace_back(x, float(h) - y);
      }
    if (c.faceShown || c.pile == 1) {
      card.weight = 2;
      if (c.pile <= playerCount) {
        card.touched = 2;
      } else {
        // A sliver off a face-up card on the table hides its index: the
        // trick's led card cut at its edge reads as another. Counted once a
        // pile, less than a hand: a table of melds still takes the box.
        THintObstacle& f = faces[size_t(c.pile)];
        f.weight = 0, f.touched = kHintTouchedAside;
        f.points.insert(f.points.end(), card.points.begin(), card.points.end());
      }
      out.push_back(std::move(card));
    } else {
      // A seat's hand hidden even in part hides what it holds and plays: the
      // box rather shrinks than lies on it.
      // The deck or a stock is told by its top: the box keeps off its edge.
      piles[size_t(c.pile)].touched = c.pile <= playerCount ? 2 : kHintTouchedAside;
      THintObstacle& pile = piles[size_t(c.pile)];
      pile.points.insert(pile.points.end(), card.points.begin(), card.points.end());
      ++pileCards[size_t(c.pile)];
    }
  }
  for (std::vector<THintObstacle>* group : {&piles, &faces})
    for (THintObstacle& p : *group)
      if (!p.points.empty()) out.push_back(std::move(p));
  // Each owner's chips (a seat's stake and money, the bank's, the pot) as one
  // pile: the middle of every chip.
  TChipDrawList chips;
  buildChipDrawList(env, dpNormal, chips);
  const TMat4 projection = sceneProjection(env);
  std::vector<THintObstacle> owners;
  std::vector<int32_t> ownerIds;
  for (const TChipDraw& c : chips.chips) {
    float x = 0, y = 0, depth = 0;
    if (!projectToWindow(projection, c.model, 0, 0, 0, w, h, x, y, depth)) continue;
    const size_t k = size_t(std::find(ownerIds.begin(), ownerIds.end(), c.owner) - ownerIds.begin());
    if (k == ownerIds.size()) ownerIds.push_back(c.owner), owners.emplace_back();
    owners[k].points.emplace_back(x, float(h) - y);
  }
  // Chips matter less than cards: their sum is written beside them. Still,
  // a box on a few of them hides how high they stand.
  for (THintObstacle& o : owners) {
    o.weight = 0.5;
    o.touched = kHintTouchedAside;
    out.push_back(std::move(o));
  }
  // Plates and bubbles, kept a few dialog units clear: the box's soft rim
  // reaches a little beyond its edge.
  const float gapX = 12.0f * float(w) / 807, gapY = 12.0f * float(h) / 607;
  for (const TPlateBox& p : drawnPlates()) {
    out.push_back(boxObstacle(float(p.x0) - gapX, float(p.x1) + gapX, float(p.y0) - gapY, float(p.y1) + gapY, 0.75));
  }
  // Where a seat's name comes up under the pointer too: the box is drawn
  // over the table, and a name that came up under it could not be read.
  // Only a name: worth a step aside or a little narrower box, not a column
  // squeezed into a corner.
  for (const TPlateBox& p : namePlaces()) {
    THintObstacle name =
        boxObstacle(float(p.x0) - gapX, float(p.x1) + gapX, float(p.y0) - gapY, float(p.y1) + gapY, 0.01);
    name.touched = kHintTouchedName;
    out.push_back(std::move(name));
  }
  // The panel's signs weigh as a card: a hidden wished suit is a rule the
  // player cannot read anywhere else.
  for (int32_t e : panelSigns(app)) {
    const TFXLDialog& panel = app.dialog(ipanelDlg);
    const TFXLElement& el = panel.el(e);
    const float x0 = float((panel.x + el.x) * w) / 807, x1 = float((panel.x + el.x + el.width) * w) / 807;
    const float y0 = float((panel.y + el.y) * h) / 607, y1 = float((panel.y + el.y + el.height) * h) / 607;
    out.push_back(boxObstacle(x0, x1, y0, y1, 2));
  }
  return out;
}

// The share of what a box from (x0, y0) to (x1, y1) hides, weighed.
double hintCover(const std::vector<THintObstacle>& obstacles, float x0, float x1, float y0, float y1) {
  double cost = 0;
  for (const THintObstacle& o : obstacles) {
    int in = 0;
    for (const auto& [x, y] : o.points) in += x >= x0 && x <= x1 && y >= y0 && y <= y1;
    cost += o.weight * in / double(o.points.size()) + (in > 0 ? o.touched : 0);
  }
  return cost;
}

// The box's shape: where it stands, how wide and tall, and how many
// characters a row of its text holds.
struct THintShape {
  int x = 0, width = 0, top = 0, height = 0, labelWidth = kHintLabelWidth;
  // The first rows, level with the close button, hold fewer characters.
  int narrowRows = 0, narrowChars = 0;
  // The text's size: below 1 where no free place holds the box at full size.
  float scale = 1.0f;
  // The rows shown (0: all) of the text's `lines`: where even the smaller
  // text finds no place off every hand, the text is cut short.
  int maxRows = 0, lines = 1;
  bool operator==(const THintShape&) const = default;
};

// The widths the box may take, as shares of its full width. A narrower box
// wraps its text to more rows and so is taller, but can stand beside the
// cards in a corner where the full-width box would lie over a seat's hand.
constexpr double kHintShares[] = {1.0, 0.86, 0.72, 0.5, 0.36};
// More rows than this read as a column of a few words a row, not as a box:
// each further row costs about as much as the box moved 125 units down.
constexpr int kHintReadableRows = 8;
constexpr double kHintColumnRow = 0.05;
// The text sizes the box may take where a table leaves no free place for it
// at full size (a small window, every seat's cards out): smaller letters,
// still readable, before it lies on a hand or a meld.
constexpr float kHintScales[] = {1.0f, 0.84f, 0.72f};

// The full width and place the window's relayout gives the box, and the
// share of it standing right of the close button's left edge.
struct THintFrame {
  int x = 0, width = 0, closeFromRight = 0, labelX = 0;
  // How many of the label's rows stand level with the close button.
  int besideClose = 0;
};
// What the box remembers of its window: the place and width last given to
// it, the full frame it was narrowed from, and the table's picture it was
// last placed for. A new window starts afresh: kept from the window before,
// a frame of another shape wrapped the text for another width.
struct THintMemory {
  std::pair<int, int> applied{-1, -1};
  THintFrame full;
  std::vector<int> drawnBefore;
};
THintMemory& hintMemory() {
  static THintMemory m;
  return m;
}
// How many of the label's rows, drawn at `scale`, stand level with the close
// button: the label draws its rows from 8 units below its top, one every
// 20.88 * 0.88 units at full size, closer when smaller.
int rowsBesideClose(Tglapp& app, float scale) {
  if (!valid(app, helpPanelDlg, helpPanelCloseId) || !valid(app, helpPanelDlg, helpPanelTextId)) return 0;
  const TFXLDialog& dl = app.dialog(helpPanelDlg);
  const TFXLElement& close = dl.el(helpPanelCloseId);
  const double firstRow = dl.el(helpPanelTextId).y + 8, row = 20.88 * 0.88 * scale;
  int n = 0;
  while (n < 8 && firstRow + n * row < close.y + close.height) ++n;
  return n;
}
THintFrame hintFrame(Tglapp& app) {
  const TFXLDialog& dl = app.dialog(helpPanelDlg);
  // The window's relayout sets the box full width, centred, for the window's
  // shape; a box narrowed here keeps the frame it was narrowed from.
  THintFrame& full = hintMemory().full;
  if (dl.x != hintMemory().applied.first || dl.width != hintMemory().applied.second) {
    full.x = dl.x, full.width = dl.width;
    full.closeFromRight = valid(app, helpPanelDlg, helpPanelCloseId) ? dl.width - dl.el(helpPanelCloseId).x : 0;
    full.labelX = valid(app, helpPanelDlg, helpPanelTextId) ? dl.el(helpPanelTextId).x : 0;
    full.besideClose = rowsBesideClose(app, 1.0f);
  }
  return full;
}

// How many characters the label's rows hold: `chars` a row, and its first
// `narrowRows` rows, those level with the close button, `narrowChars`.
struct THintRows {
  int chars = 8, narrowRows = 0, narrowChars = 0;
};

// The most characters a row of the label may hold so that every row the
// label breaks the text into, as drawn, fits `room` dialog units, and its
// first `narrowRows` rows `narrowRoom` (they end left of the close button,
// the others run on under it): a count fixed for the 4:3 window filled only
// about 60 % of a wide window's box, where the letters are narrower in
// dialog units.
THintRows hintRowChars(Tglapp& app, const std::string& text, double room, int narrowRows = 0,
                       double narrowRoom = 0, double scale = 1.0) {
  // A measured unit of text runs about 11.4 dialog units at 4:3, less on
  // wider windows; the label's letters come out a little wider than that.
  const double unit = 11.4 * 1.12 / (screenAspect * 0.75) * scale;
  TFXLDialogModel& m = app.dialogs.model;
  // Measured in the label's own font.
  const int font = m.getFont ? m.getFont() : 0;
  if (m.setFont) m.setFont(2);
  // Whether every row from `first` to before `last` fits `width` with the
  // rows broken as the label breaks them; `broken` tells whether any of them
  // ended before the text.
  const auto fits = [&](const THintRows& r, int first, int last, double width, bool& broken) {
    broken = false;
    std::string_view rest = text;
    for (int row = 0; !rest.empty() && row < last; ++row) {
      const TLabelLine line = nextLabelLine(rest, labelRowChars(row, r.chars, r.narrowRows, r.narrowChars));
      if (row >= first && m.measure(line.line) * unit > width) return false;
      broken = broken || line.taken < rest.size();
      rest.remove_prefix(line.taken);
    }
    return true;
  };
  THintRows rows;
  // The rows beside the button first: the count they take does not change
  // where the others start breaking.
  if (narrowRows > 0) {
    rows.narrowRows = narrowRows, rows.narrowChars = 8;
    for (int n = 9; n <= 400; ++n) {
      bool broken = false;
      if (!fits(THintRows{400, narrowRows, n}, 0, narrowRows, narrowRoom, broken)) break;
      rows.narrowChars = n;
      if (!broken) break;  // these rows hold the whole text
    }
  }
  for (int n = 9; n <= 400; ++n) {
    bool broken = false;
    if (!fits(THintRows{n, rows.narrowRows, rows.narrowChars}, rows.narrowRows, 1 << 20, room, broken)) break;
    rows.chars = n;
    if (!broken) break;  // the text stands in one row: more room changes nothing
  }
  if (m.setFont) m.setFont(font);
  return rows;
}

// The shape of a box `share` of the full width: its text wrapped to the
// narrower rows, its height to those rows.
THintShape hintShape(Tglapp& app, const THintFrame& f, const std::string& text, double share,
                     float scale = 1.0f) {
  THintShape s;
  s.width = share >= 1 ? f.width : fxlRound(f.width * share);
  s.x = f.x;
  s.scale = scale;
  if (app.platform().hasWindow() && !text.empty()) {
    // The text starts a little right of the label's place and keeps as far
    // from the right edge. The rows level with the close button end a few
    // units left of it.
    const double inset = f.labelX - 4 + 8 * screenAspect * 0.75;
    const double room = s.width - 2 * inset;
    const double narrowRoom = s.width - f.closeFromRight - 4 - inset;
    // Smaller rows stand closer: more of them lie level with the button.
    const int besideClose = scale < 1 ? rowsBesideClose(app, scale) : f.besideClose;
    const THintRows rows = hintRowChars(app, text, room, besideClose, std::min(room, narrowRoom), scale);
    s.labelWidth = fxlRound(rows.chars * 1.22);
    s.narrowRows = rows.narrowRows, s.narrowChars = rows.narrowChars;
  } else {
    const int textRoom = std::max(1, f.width - 2 * f.labelX);
    s.labelWidth = std::max(8, fxlRound(kHintLabelWidth * double(s.width - 2 * f.labelX) / textRoom));
  }
  s.lines = labelLineCount(text, fxlRound(s.labelWidth / 1.22), s.narrowRows, s.narrowChars);
  s.height = hintBoxHeight(s.lines, scale);
  return s;
}

// The shape at which the box hides least of the table: the cards, piles,
// plates and bubbles the player must see, and the answer row below. Where
// nothing would be hidden it stands full width at its usual place
// (`preferred` is the top), else at the place nearest to it that hides
// least, narrower and to one side if that hides clearly less; a box already
// standing as `current` stays unless another place is clearly better, so it
// does not jump while being read.
THintShape hintShapeClearOfTable(Tglapp& app, const std::string& text, int preferred,
                                 const THintShape* current = nullptr) {
  const int w = app.drawWidth, h = app.drawHeight;
  const THintFrame frame = hintFrame(app);
  THintShape usual = hintShape(app, frame, text, 1.0);
  usual.top = preferred;
  // Without a window no table is drawn, and the pile drawing the measure runs
  // would lay out cards a headless run never lays out.
  if (w <= 0 || h <= 0 || !app.platform().hasWindow()) return usual;
  const std::vector<THintObstacle> obstacles = hintObstacles(app);
  // The box's soft rim reaches a few units beyond its edge.
  constexpr int kRim = 6;
  // The answer row's shown buttons (with a stake's steppers) stay uncovered:
  // the box lies above the row, beside it or below it, never on it, nor off
  // the window.
  const TAnswerRowExtent row = answerRowExtent(app);
  const auto onRow = [&](const THintShape& s) {
    return (s.x - kRim < row.x1 && row.x0 < s.x + s.width + kRim && s.top - kRim < row.bottom &&
            row.top < s.top + s.height + kRim) ||
           (s.x - kRim < row.lineX1 && row.lineX0 < s.x + s.width + kRim && s.top - kRim < row.lineBottom &&
            row.lineTop < s.top + s.height + kRim);
  };
  const auto hides = [&](const THintShape& s) {
    return hintCover(obstacles, float((s.x - kRim) * w) / 807, float((s.x + s.width + kRim) * w) / 807,
                     float((s.top - kRim) * h) / 607, float((s.top + s.height + kRim) * h) / 607);
  };
  // Among places that hide alike, the full box nearest the usual place, its
  // text at full size and whole; a text cut short costs less than a hand
  // hidden, the more rows it keeps the better.
  const auto reads = [&](const THintShape& s, double share) {
    const double cut = s.maxRows > 0 ? 0.5 + 0.2 * (1 - double(s.maxRows) / s.lines) : 0;
    return 0.1 * (1 - share) + 0.5 * (1 - s.scale) + cut;
  };
  const auto cost = [&](const THintShape& s, double share) {
    return hides(s) + 0.0004 * std::abs(s.top - preferred) + 0.0002 * std::abs(s.x - frame.x) + reads(s, share);
  };
  // A narrow box of many rows hides nothing but reads badly, a column at the
  // window's edge: a wider one further off, or in smaller letters, reads
  // better. So does one less high than half its width on the screen. Never
  // worse than a text cut short, which reads worst, and no reason to look
  // for places on a hand.
  constexpr double kWorstColumn = 0.3;
  const auto column = [&](const THintShape& s) {
    if (s.maxRows > 0) return kWorstColumn;
    const int rows = s.lines;
    const double tall = double(s.height) * h / 607 / (double(s.width) * w / 807);
    return std::min(kWorstColumn,
                    kHintColumnRow * std::max(0, rows - kHintReadableRows) + 0.1 * std::max(0.0, tall - 0.5));
  };
  // The usual place stays only when every other lies on the row as well.
  THintShape best = usual;
  double bestCost = onRow(usual) ? 1e9 : cost(usual, 1.0) + column(usual);
  // What the best place hides, the column aside.
  const auto bestHides = [&] { return bestCost - column(best); };
  // `step`: how far apart the places tried across the table lie.
  const auto tryShape = [&](double share, THintShape s, int step = 40) {
    std::vector<int> xs{frame.x};
    // Beside the cards: at the left edge, centred, or clear of the window's
    // buttons down the right edge.
    // Between them too, in steps: where seats sit round the table, the room
    // left is often a gap between one seat's cards and the next one's chips.
    if (share < 1) {
      xs = {12, fxlRound(400 - s.width * 0.505), 760 - s.width};
      for (int x = 12 + step; x < 760 - s.width; x += step) xs.push_back(x);
    }
    for (const int x : xs) {
      s.x = x;
      // Never above its usual place: there it keeps clear of a hand held
      // across the top of the table.
      for (s.top = preferred; s.top <= std::max(preferred, 607 - 12 - s.height); s.top += 6) {
        if (onRow(s)) continue;
        const double c = cost(s, share) + column(s);
        if (c < bestCost - 1e-9) best = s, bestCost = c;
      }
    }
  };
  for (const float scale : kHintScales) {
    // Smaller text only where the full size finds no place that hides nothing.
    if (scale < 1 && bestCost < 0.5 * (1 - scale)) break;
    for (const double share : kHintShares) tryShape(share, hintShape(app, frame, text, share, scale));
  }
  // Every place lies on a hand. The gap between the hands and the answer row
  // may still hold the whole text in a width between the steps above, at a
  // place between theirs: finer widths and places before the text is cut
  // short (a refusal's hint at the smallest window fits whole between the
  // hands across the top and the refusal line).
  if (bestHides() >= 1) {
    for (const float scale : {kHintScales[1], kHintScales[2]})
      for (int percent = 98; percent >= 30; percent -= 4)
        tryShape(percent / 100.0, hintShape(app, frame, text, percent / 100.0, scale), 16);
  }
  // Still every place lies on a hand: the text is cut to the rows that fit a
  // free place, in the smaller sizes.
  if (bestHides() >= 1) {
    for (const float scale : {kHintScales[1], kHintScales[2]})
      for (const double share : kHintShares) {
        const THintShape whole = hintShape(app, frame, text, share, scale);
        for (int rows = whole.lines - 1; rows >= 2; --rows) {
          THintShape cut = whole;
          cut.maxRows = rows, cut.height = hintBoxHeight(rows, scale);
          tryShape(share, cut);
        }
      }
  }
  // The box standing stays where it stands while it hides no more there than
  // at the best place and reads about as well: a hand played down elsewhere
  // is no reason to move it, and a box that moves between turns is lost by
  // the eye. Its text is wrapped anew for its width: the text may have
  // changed.
  if (current && current->width > 0 && current->height > 0 && frame.width > 0) {
    const double share = std::min(1.0, double(current->width) / frame.width);
    const float scale = current->scale > 0 ? current->scale : 1.0f;
    THintShape keep = hintShape(app, frame, text, share, scale);
    keep.x = current->x, keep.top = current->top;
    if (current->maxRows > 0 && current->maxRows < keep.lines)
      keep.maxRows = current->maxRows, keep.height = hintBoxHeight(current->maxRows, scale);
    const bool inside = keep.x >= 0 && keep.x + keep.width <= 807 && keep.top >= preferred &&
                        keep.top <= std::max(preferred, 607 - 12 - keep.height);
    const double bestShare = double(best.width) / std::max(1, frame.width);
    if (inside && !onRow(keep) && hides(keep) <= hides(best) + 0.005 &&
        reads(keep, share) + column(keep) <= reads(best, bestShare) + column(best) + 0.1)
      return keep;
  }
  return best;
}

void applyHintShape(Tglapp& app, const THintShape& s) {
  TFXLDialog& dl = app.dialog(helpPanelDlg);
  const THintFrame frame = hintFrame(app);
  dl.x = int16_t(s.x), dl.width = int16_t(s.width), dl.y = int16_t(s.top), dl.height = int16_t(s.height);
  hintMemory().applied = {s.x, s.width};
  if (valid(app, helpPanelDlg, helpPanelTextId)) {
    TFXLElement& label = dl.el(helpPanelTextId);
    label.baseWidth = s.labelWidth;
    label.narrowRows = uint8_t(s.narrowRows), label.narrowChars = int16_t(s.narrowChars);
    label.scale = s.scale, label.rowsScaled = 1, label.maxRows = uint8_t(s.maxRows);
  }
  if (valid(app, helpPanelDlg, helpPanelCloseId)) dl.el(helpPanelCloseId).x = int16_t(s.width - frame.closeFromRight);
}

THintShape shapeNow(Tglapp& app) {
  const TFXLDialog& dl = app.dialog(helpPanelDlg);
  THintShape s;
  s.x = dl.x, s.width = dl.width, s.top = dl.y, s.height = dl.height;
  if (valid(app, helpPanelDlg, helpPanelTextId)) {
    const TFXLElement& label = dl.el(helpPanelTextId);
    s.labelWidth = label.baseWidth, s.narrowRows = label.narrowRows, s.narrowChars = label.narrowChars;
    s.scale = label.scale, s.maxRows = label.maxRows;
  }
  return s;
}

std::string hintCaption(Tglapp& app) {
  return valid(app, helpPanelDlg, helpPanelTextId) ? app.readCaption(helpPanelDlg, helpPanelTextId) : std::string();
}

}  // namespace

void fitHintBox(Tglapp& app) {
  if (!valid(app, helpPanelDlg)) return;
  // Told anew (each turn's hint, shown again after the other seats' turns),
  // the box stays where the player last read it while that place is as good
  // as any.
  const THintShape current = shapeNow(app);
  applyHintShape(app, hintShapeClearOfTable(app, hintCaption(app), hintPanelTop(app), &current));
}

void keepHintClearOfTable(Tglapp& app) {
  if (!valid(app, helpPanelDlg) || !app.dialog(helpPanelDlg).shown) return;
  // Placed again only when the table's picture changes: a card lands or
  // flies, a plate or bubble comes or goes, the answer row moves, the window
  // is resized, the text changes, or the box was refitted across (a dialog
  // relayout sets it full width again). A box only moved up or down is left
  // where it was put.
  const std::string text = hintCaption(app);
  const auto picture = [&] {
    const TFXLDialog& dl = app.dialog(helpPanelDlg);
    std::vector<int> drawn{moveCount, app.drawWidth, app.drawHeight, answerRowTop(app),
                           int(std::hash<std::string>{}(text) & 0x7fffffff), dl.x, dl.width, dl.height};
    for (int p = 1; p <= kPileCount; ++p) drawn.push_back(pileAt(p).count);
    for (const TPlateBox& p : drawnPlates()) drawn.insert(drawn.end(), {p.x0, p.y0, p.x1, p.y1});
    for (const TPlateBox& p : namePlaces()) drawn.insert(drawn.end(), {p.x0, p.y0, p.x1, p.y1});
    const std::vector<int32_t> signs = panelSigns(app);
    drawn.insert(drawn.end(), signs.begin(), signs.end());
    return drawn;
  };
  std::vector<int>& before = hintMemory().drawnBefore;
  if (picture() == before) return;
  const THintShape current = shapeNow(app);
  applyHintShape(app, hintShapeClearOfTable(app, text, hintPanelTop(app), &current));
  before = picture();
}

namespace {
// The game put the hint away while its box was on the screen: the words
// stay until the box has faded out, as an empty box fading looked broken.
bool g_hintTextGoes = false;
}  // namespace

void clearHintText(Tglapp& app) {
  if (!valid(app, helpPanelDlg, helpPanelTextId)) return;
  if (dialogVisibleForDrawing(app.dialogs.model, helpPanelDlg)) {
    g_hintTextGoes = true;
    return;
  }
  g_hintTextGoes = false;
  app.setCaption(helpPanelDlg, helpPanelTextId, "");
}

void dropFadedHintText(Tglapp& app) {
  if (!g_hintTextGoes || !valid(app, helpPanelDlg)) return;
  // Shown again meanwhile: the box keeps what it shows now.
  if (app.dialog(helpPanelDlg).shown) {
    g_hintTextGoes = false;
    return;
  }
  if (!dialogVisibleForDrawing(app.dialogs.model, helpPanelDlg)) clearHintText(app);
}

void showinnerhelp(Tglapp& app) {
  std::string text = hintChapterText(contextHintChapter());
  const TQuestionBlock& q = cg.gs.q;
  if (cg.gameKind() == gkMauMau && q.answerAllowed && q.optionCount >= 1 && q.optionCount <= 8 &&
      q.codeAt(q.optionCount) == 56) {
    std::string extra = hintContainer().getChapter(100).text;
    if (!extra.empty()) extra.erase(0, 1);
    // The file's line break after the chapter is no part of the sentence, and
    // with no addition at all a lone space would stand before the full stop.
    extra.erase(extra.find_last_not_of("\r\n") + 1);
    if (!text.empty() && !extra.empty()) text.insert(text.size() - 1, " " + extra);
  }
  if (!valid(app, helpPanelDlg)) return;
  if (valid(app, helpPanelDlg, helpPanelTextId)) app.setCaption(helpPanelDlg, helpPanelTextId, text);
  fitHintBox(app);
  if (!text.empty() && text != "0") {
    app.setDialogShown(helpPanelDlg, 1);
    if (valid(app, ingameBarDlg, barHelpId)) app.setVisible(ingameBarDlg, barHelpId, false);
  }
}

void buildhelp(Tglapp& app, const std::string& fileName) {
  const int32_t d = helpDlg;
  if (!valid(app, d)) return;
  const bool book = fileName.empty();
  // The two headings sit just before the contents list.
  std::vector<int32_t> bookParts{helpTabFrameIds[0], helpTabFrameIds[1], helpTextListId};
  if (helpContentsListId > 2) bookParts.insert(bookParts.end(), {helpContentsListId - 2, helpContentsListId - 1});
  for (int32_t e : bookParts)
    if (valid(app, d, e)) {
      app.setVisible(d, e, book);
      app.showMembers(d, e, book);
    }
  if (valid(app, d, helpFullTextListId)) {
    app.setVisible(d, helpFullTextListId, !book);
    app.showMembers(d, helpFullTextListId, !book);
  }
  if (book) {
    app.setCaption(d, 1, fragmentOf(app, "f_helpcaption"));
    const int kind = cg.gameKind();
    THelpContainer& h = helpContainer();
    if (kind >= 0 && kind < kGameKinds && h.loadFile(gameInternalNames[kind])) h.showContents(helpTextListId);
  } else {
    app.setCaption(d, 1, fragmentOf(app, "f_eulacaption"));
    THelpContainer& h = helpContainer();
    if (h.loadFile(fileName)) {
      std::string all;
      for (int k = 1; k <= h.chapterCount; ++k) all += h.chapters[k].text;
      writehelptext(app, helpFullTextListId, h.title, "", all, "");
    }
  }
  for (int32_t f : helpTabFrameIds)
    if (valid(app, d, f)) app.selectPage(d, f, 1);
}

void writehelptext(Tglapp& app, int32_t list, const std::string& title, const std::string& subtitle,
                   const std::string& text, const std::string& search) {
  const int32_t d = helpDlg;
  if (!valid(app, d, list)) return;
  app.selectDialog(d);
  app.clearList(d, list, true);
  TFXLElement& el = app.element(d, list);
  el.pressPos = 1;
  app.addstring(list, "^  " + title + (subtitle.empty() ? std::string() : ": " + subtitle), 0);
  // Before the first layout the element has no remembered width yet.
  const double base = el.baseWidth > 0 ? el.baseWidth : el.width;
  const double limit = base - 40 - 42.0 / std::max(0.1f, app.aspectFactor());
  const auto width = [&app](std::string_view line) { return app.dialogs.model.measure(line) * 11.5 / 0.92 + 10; };
  const std::vector<std::string> rows = wrapHelpText(text, width, limit);
  for (const std::string& row : rows) app.addstring(list, row, 0);
  if (search.empty()) {
    app.setSubCaption(d, list, "");
    el.TopIndex = 0;
    return;
  }
  int first = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    const std::string mask = searchMask(rows[r], search);
    if (mask.empty()) continue;
    app.setListString(mask, d + 1000, list, int(r) + 2);
    if (first == 0) first = int(r) + 2;
  }
  app.setSubCaption(d, list, search);
  el.TopIndex = int16_t(std::max(0, first - 3));
}

void buildhighscore(Tglapp& app, int32_t category) {
  const int32_t d = highscoreDlg;
  if (!valid(app, d)) return;
  const TTextOf fragment = [&app](std::string_view key) { return fragmentOf(app, key); };
  const int menuKind = cg.gs.menuGameKind < kGameKinds ? cg.gs.menuGameKind : cg.gameKind();
  const int kind = cg.gameKind();
  if (menuKind >= 0 && menuKind < kGameKinds)
    app.setCaption(d, 1, gameDisplayNames[menuKind] + " " + fragment("f_highscore_name"));
  const std::vector<std::string> names = highscoreCategoryNames(kind, fragment);
  const int c = int(names.size());
  const int shown = std::clamp<int>(category, 1, 3);
  if (valid(app, d, highscoreCaptionId))
    app.setCaption(d, highscoreCaptionId, "!" + (shown <= c ? names[size_t(shown - 1)] : std::string()));
  for (int i = 0; i < 3; ++i) {
    const int32_t b = highscoreListButtonIds[i];
    if (!valid(app, d, b)) continue;
    const bool visible = c >= 2 && i < c;
    app.setVisible(d, b, visible);
    if (visible) {
      app.setCaption(d, b, names[size_t(i)]);
      app.fitCaption(d, b, 0, 1.35f, 0.5f);
    }
  }
  // "Zurücksetzen" is wider than its button at the design scale.
  if (valid(app, d, highscoreResetId)) app.fitCaption(d, highscoreResetId, 0, 1.28f, 0.5f);
  if (!valid(app, d, highscoreListId)) return;
  app.clearList(d, highscoreListId, true);
  app.element(d, highscoreListId).pressPos = 5;
  app.selectDialog(d);
  for (const auto& row : highscoreRows(kind, shown, fragment))
    for (const std::string& cell : row) app.addstring(highscoreListId, cell, 0);
}

void start_neuesspiel(Tglapp& app, int kind, bool force) {
  if (playState != 0 && !force) return;
  if (kind != gkTolb && kind != gkRomme) return;
  app.loadenv(false, true);
  const int menu = cg.gs.menuGameKind;
  if (menu >= 0 && menu < kGameKinds && valid(app, optionsDlgIds[menu])) app.hideDialog(optionsDlgIds[menu]);
  app.svc.setPlayState(1);
  readGameOptionsPage(app, cg.gameKind());
  app.svc.newGame(cg.gameKind(), false, false);
}

std::string setPlayerName(Tglapp& app, int32_t d, int32_t e) {
  // A game whose options page has no name field keeps the name it has.
  if (e < 1 || !valid(app, d, e)) return cg.seatName(1).str();
  std::string name = app.readCaption(d, e).substr(0, 100);
  if (name.empty() || name == " ") name = fragmentOf(app, "f_spieler") + " 1";
  else if (name.front() == ' ') name.erase(0, 1);
  app.setCaption(d, e, name);
  TFXLElement& el = app.element(d, e);
  el.SelIndex = int16_t(name.size());
  el.TopIndex = 0;
  cg.seatName(1).set(name);
  return name;
}

void installFileActions(Tglapp& app) {
  app.setDialogAction("save", [&app](int32_t d, int32_t e) { saveAction(app, d, e); });
  app.setDialogAction("load", [&app](int32_t d, int32_t e) { loadAction(app, d, e); });
  app.setDialogAction("help", [&app](int32_t d, int32_t e) { helpAction(app, d, e); });
  app.setDialogAction("highscore", [&app](int32_t d, int32_t e) { highscoreAction(app, d, e); });
  app.setDialogAction("debugPanel", [&app](int32_t d, int32_t e) { debugPanelAction(app, d, e); });
  app.setDialogAction("clusterPanel", [](int32_t, int32_t e) { clusterPanelAction(e); });
  // The hint window's close picture.
  app.setDialogAction("helpPanel", [&app](int32_t d, int32_t e) {
    if (e != helpPanelCloseId || e == 0) return;
    app.setDialogShown(d, 0);
    if (valid(app, ingameBarDlg, barHelpId)) app.setVisible(ingameBarDlg, barHelpId, true);
  });
}

void bindFileHooks(Tglapp& app) {
  hintMemory() = THintMemory{};
  // The core's hooks outlive the window: they reach it through glapp, and do
  // nothing once it is gone.
  THelpHooks& h = helpHooks();
  h.internalName = [](int kind) {
    return kind >= 0 && kind < kGameKinds && !gameInternalNames[kind].empty() ? gameInternalNames[kind]
                                                                               : "spiel" + std::to_string(kind);
  };
  h.autoHints = [] { return envparam.autoHints != 0; };
  // A new deal starts at the normal pace, the player moving for himself.
  h.beforeGameBar = [] {
    if (glapp) glapp->setFastForward(false);
  };
  h.showInnerHelp = [] {
    if (glapp) showinnerhelp(*glapp);
  };
  h.showHintPanel = [](bool visible) {
    if (glapp && valid(*glapp, helpPanelDlg)) glapp->setDialogShown(helpPanelDlg, visible ? 1 : 0);
  };
  h.clearHintText = [] {
    if (glapp) clearHintText(*glapp);
  };
  h.showHelpButton = [](bool visible) {
    if (glapp && valid(*glapp, ingameBarDlg, barHelpId)) glapp->setVisible(ingameBarDlg, barHelpId, visible);
  };

  THelpDialog& hd = helpDialog();
  hd.model = &app.dialogs.model;
  hd.dialog = helpDlg;
  hd.contentsList = helpContentsListId;
  hd.resultsList = helpResultListId;
  hd.textElement = helpTextListId;
  hd.writeHelpText = [](int element, const std::string& title, const std::string& text, const std::string& parent) {
    if (glapp) writehelptext(*glapp, element, parent, title, text, "");
  };
  hd.clickElement = [](int d, int e) {
    if (glapp) glapp->clickElement(d, e);
  };

  THighscoreHooks& hs = highscoreHooks();
  hs.askReset = [] { return glapp ? glapp->showMessage(1) : 7; };
  hs.resetDone = [] {
    if (!glapp) return;
    glapp->showMessage(6);
    if (valid(*glapp, highscoreDlg) && glapp->dialog(highscoreDlg).shown) buildhighscore(*glapp, 1);
  };

  TSaveGameHooks& sg = saveGameHooks();
  sg.askOverwrite = [](const std::string& name) { return glapp ? glapp->showMessage(7, name) : 7; };
  sg.confirmSaved = [](const std::string& name) {
    if (glapp) glapp->showMessage(8, name);
  };
  sg.refuse = [](const std::string& why) {
    if (glapp) glapp->messageBox(why, "Spiel laden", 0);
  };

  TShellHooks& shell = coreServices().shell;
  // The name typed into the options dialog of the chosen game.
  shell.playerNameChoice = [](int kind) {
    const int k = kind >= 0 && kind < kGameKinds ? kind : gkTolb;
    return glapp ? setPlayerName(*glapp, optionsDlgIds[k], nameEditIds[k]) : std::string("Spieler");
  };
  // A seat's strength: in the own edition each computer seat's row, else
  // the player's "Schwierigkeit" for every seat. Tolb reads its own lists.
  shell.skillChoice = [](int kind, int seat) {
    if (!glapp || kind < 0 || kind >= kGameKinds || kind == gkTolb) return 2;
    int32_t d = optionsDlgIds[kind], list = skillListIds[kind];
    if (kind == voicegame && seat >= 2 && seat <= 8 && opponentSkillListIds[seat] > 0)
      d = voiceRowDialog, list = opponentSkillListIds[seat];
    if (!valid(*glapp, d, list)) return 2;
    const int entry = glapp->svc.getTopIndex(d, list);
    return entry >= 1 && entry <= 4 ? entry : 2;
  };
  shell.prepareGameBar = [] { ::prepareGameBar(true); };
  shell.showContextHint = [] { ::showContextHint(); };
  // A result on the table: the hint for the question before it, the
  // tutorial's panel and the help button leave the box alone on top.
  // Gone at once, not fading: the box opens in the same step, and a hint
  // fading out under it showed the finished question's text with the result.
  shell.hideHintPanels = [] {
    if (!glapp) return;
    for (const int32_t d : {helpPanelDlg, tutorialPanelDlg}) {
      if (!valid(*glapp, d)) continue;
      glapp->setDialogShown(d, 0);
      TFXLFade& fade = glapp->dialog(d).fade;
      fade.current = fade.target = 0;
      fade.mode = 0;
      fade.level = 0.0f;
    }
    if (valid(*glapp, ingameBarDlg, barHelpId)) glapp->setVisible(ingameBarDlg, barHelpId, false);
  };
}

void unbindFileHooks(const Tglapp& app) {
  if (helpDialog().model == &app.dialogs.model) resetHelpDialog();
}
