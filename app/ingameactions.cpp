#include "app/ingameactions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/envparam.h"
#include "app/glapp.h"
#include "app/handspots.h"
#include "app/menuactions.h"
#include "app/nametables.h"
#include "app/scenelink.h"
#include "app/shellhelpers.h"
#include "app/tablelabels.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "core/resulttexts.h"
#include "core/scorecolumns.h"
#include "core/scoresheet.h"
#include "framework/dialogmodel.h"
#include "framework/dialogrender.h"
#include "framework/gridcells.h"
#include "games/blackjack/blackjack.h"
#include "games/blackjack/bjstake.h"
#include "games/gofish/gofish.h"
#include "games/oldmaid/oldmaid.h"
#include "games/poker/pokerpanel.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "table/animation.h"
#include "table/chipdraw.h"
#include "table/chipview.h"
#include "table/movequeue.h"
#include "table/tablehooks.h"
#include "table/tableshapes.h"

namespace {

bool is(int32_t element, int32_t id) { return id != 0 && element == id; }

bool endsWith(const std::string& s, const std::string& tail) {
  return !tail.empty() && s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string continueCaption(Tglapp& app) { return "!" + app.svc.getFragment("f_dialog_weiter"); }

// The stepping of the Tolb bid or hold value is offered for the open question.
bool bidSteppingFor(Tglapp& app, int32_t question) {
  return (question == 48 && tolbBidStepOn(app.svc)) || (question == 49 && tolbHoldStepOn(app.svc));
}

// The width each answer button is built with.
int answerButtonWidth(int32_t e) {
  if (is(e, answerContinueId)) return 160;
  if (is(e, answerYesId) || is(e, answerNoId)) return 120;
  for (int32_t id : answerThreeIds)
    if (is(e, id)) return 120;
  for (int32_t id : answerSuitIds)
    if (is(e, id)) return 75;
  for (int32_t id : answerGameTypeIds)
    if (is(e, id)) return 87;
  if (is(e, answerQueryId)) return 85;
  return 105;  // the rows of five and six
}

// ---------------------------------------------------------------------------
// In-game dialog

// The hover hints of "+" and "-" name what they step: Tolb's bid value,
// every other game's stake.
std::string stepperHint(int gameKind, bool up) {
  if (gameKind == gkTolb) return kt::cp(up ? "Reizwert erhöhen" : "Reizwert verringern");
  return kt::cp(up ? "Einsatz erhöhen" : "Einsatz verringern");
}

// The "+" pair (the arrow and the first picture) and the "-" pair of the
// stake steppers, each pair enabled on its own.
void showStepperPairs(TShellServices& s, bool visible, bool upEnabled, bool downEnabled) {
  for (int32_t id : {bidUpId, answerIconIds[0]}) {
    s.setVisible(ingameDlg, id, visible);
    s.setEnabled(ingameDlg, id, upEnabled);
  }
  for (int32_t id : {bidDownId, answerIconIds[1]}) {
    s.setVisible(ingameDlg, id, visible);
    s.setEnabled(ingameDlg, id, downEnabled);
  }
}

// The poker raise buttons: the "+" pair (the arrow and the first picture)
// and the "-" pair, hidden in split limit where a bet has its fixed size.
void updateBetButtons(TShellServices& s) {
  const TPokerBetButtons b = pokerBetButtons();
  showStepperPairs(s, b.visible, b.plusEnabled, b.minusEnabled);
}

void layoutBetPanel(Tglapp& app);

void ingameAction(Tglapp& app, int32_t d, int32_t e) {
  TShellServices& s = app.svc;
  const TGameView g = s.view();
  const int32_t index = answerPosition(e);

  // The bid stepper: the arrows move the offered value, the pictures do nothing.
  const bool stepper = is(e, bidUpId) || is(e, bidDownId) || is(e, answerIconIds[0]) || is(e, answerIconIds[1]);
  if (g.gameKind == gkTolb && stepper && (tolbBidStepOn(s) || tolbHoldStepOn(s))) {
    if (is(e, bidUpId)) bidStep(s, 1);
    else if (is(e, bidDownId)) bidStep(s, -1);
    return;
  }
  // The Blackjack stake: the buttons step the offered stake, the stake answer
  // shows it (the panel's layout puts it there).
  if (g.gameKind == gkBlackjack && stepper && cg.gs.q.question == kBjQuestionStake) {
    blackjackStepStake(is(e, answerIconIds[0])   ? bsbSmallUp
                       : is(e, answerIconIds[1]) ? bsbSmallDown
                       : is(e, bidUpId)          ? bsbUp
                                                 : bsbDown);
    layoutBetPanel(app);
    return;
  }
  // The poker raise: the buttons step the offered amount, the raise answer
  // shows it.
  if (g.gameKind == gkPoker && stepper) {
    pokerStepRaise(is(e, bidUpId)           ? prbPlus
                   : is(e, bidDownId)       ? prbMinus
                   : is(e, answerIconIds[0]) ? prbHalfUp
                                             : prbHalfDown);
    s.setCaption(ingameDlg, answerSuitIds[2], pokerRaiseCaption());
    updateBetButtons(s);
    return;
  }

  if (e < 1 || e > app.dialog(d).elementCount) return;
  const uint8_t kind = app.element(d, e).kind;
  if (kind != ekButton && kind != ekPicture) return;
  // An answer that is not on offer is refused: nothing is sent, the question stays open.
  if (index < 1 || index > 8) {
    s.messageBox("Error in di_dialog input: i=" + std::to_string(index), "");
    return;
  }
  const TQuestionBlock& q = cg.gs.q;
  if (index > q.optionCount) return;

  const int code = q.codeAt(index);
  int amount = 0;
  if (g.gameKind == gkPoker) amount = pokerOfferedRaise();
  else if (g.gameKind == gkSchafkopf) amount = index;
  else if (g.gameKind == gkBlackjack && q.question == kBjQuestionStake) amount = blackjackStakeAmount(bjState().stake);
  else if (g.gameKind == gkTolb && ((code == 41 && q.question == 48) || (code == 42 && q.question == 49)))
    amount = shownBid;
  s.hideDialog(ingameDlg);
  cg.answerEntry(index, amount);
}

// ---------------------------------------------------------------------------
// Score list

void endOfMatch(Tglapp& app) {
  TShellServices& s = app.svc;
  s.hideDialog(scoreListDlg);
  showGameResult();
  if (!netBusy(s)) {
    std::string text;
    cg.highscoreEntry(text);
    if (!text.empty()) {
      s.playeffect(18, 0, 0);
      app.messageBox(text, s.getFragment(kt::cp("f_dialog_glückwunsch")), 0, continueCaption(app));
    }
  }
  s.setPlayState(0);
  if (s.view().tutorialRunning) s.tutEnd();
  leaveNetGame(s, app.modalActive());
  if (voicegame == 18) s.openDialog(mainMenuDlg);
  else selectGame(app, voicegame, 0, app.dialogBuildHooks());
  s.setnames();
  backToMenuGame(app);
}

void scoreListAction(Tglapp& app, int32_t, int32_t e) {
  TShellServices& s = app.svc;
  const TGameView g = s.view();
  const bool onTop = s.topDialog() == scoreListDlg && s.isDialogShown(scoreListDlg);
  if (g.playState != 2 && !onTop) return;
  if (e != 2) return;
  const std::string caption = s.getCaption(scoreListDlg, 2);
  if (caption == s.getFragment(kt::cp("*Zurück")).substr(0, 26)) {
    s.closeDialog(scoreListDlg);
  } else if (caption == s.getFragment("f_dialog_weiter") || endsWith(caption, s.getFragment("f_weiter3"))) {
    // The next game of the match; a network game waits for its peers first.
    s.hideDialog(scoreListDlg);
    s.setPlayState(1);
    // A variant goes on as the variant chosen in the menu, so its next deal
    // still saves as that variant.
    const int menu = cg.gs.menuGameKind;
    s.newGame(menu < kGameKindCount && runningKind(menu) == g.gameKind ? menu : g.gameKind, true, false);
  } else {
    endOfMatch(app);
  }
}

// The network notice leads to the score list; without network play it only closes.
void noticeAction(Tglapp& app, int32_t, int32_t) {
  TShellServices& s = app.svc;
  if (!netActive(s)) return;
  s.closeDialog(noticeDlg);
  showScoreList();
  s.openDialog(scoreListDlg);
}

// While Hearts' pass, Go Fish's ask, Schnapsen's lead ("Talon sperren" beside
// the card to play), Gin Rummy's turn (a card to discard or "Klopfen", with
// the line saying how far the hand is from a knock) or Gin Rummy's laying out
// after a knock (the melds chosen in the hand, the line counting the deadwood
// left) wants cards of the hand clicked, its buttons and question
// line would lie over the hand and take the clicks meant for the cards
// beneath: the row stands above the hand then. Screen
// units; the hand's cards, a lifted one too, reach up to about 415. Rommé's
// and Canasta's melds lie on the table there and are clicked to lay off, so
// their rows stay where they are.
constexpr int kRowAboveHandY = 372;
// Tolb's "-" stands this far left of the row's first answer, "+" half as far.
constexpr int kStepperLeft = 92;
constexpr int kGinTurnQuestion = 71;
constexpr int kGinLayOutQuestion = 125;

bool handCardsChosen() {
  const TQuestionBlock& q = cg.gs.q;
  if (cg.gs.akspieler != 1) return false;
  const int kind = cg.gameKind();
  return (kind == gkHearts && q.multiSelect) || (kind == gkGoFish && q.question == kGoFishAsk) ||
         ((kind == gkSchnapsen || kind == gkSechsundsechzig) && q.playAllowed) ||
         (runningKind(kind) == gkRomme && (q.question == kGinTurnQuestion || q.question == kGinLayOutQuestion));
}

// Schwimmen's hand lies low, its upper half in sight, and the player's
// question wants its cards or the open cards clicked: the row stands in the
// band between the open cards (down to about 405) and the hand (from about
// 455). A wide window lays the open cards further back and the hand higher:
// the band runs from about 330 to 385 there.
constexpr int kRowUnderOpenCardsY = 410, kRowUnderOpenCardsWideY = 340;

bool schwimmenAsked() { return cg.gs.akspieler == 1 && cg.gameKind() == gkSchwimmen; }

// The rows' heights as built, so that a row moved above the hand goes back.
struct TAnswerRows {
  bool kept = false;
  std::vector<std::pair<int32_t, int>> y;
};
TAnswerRows answerRows;

// Whether a card of the player's hand rises under the pointer: where he may
// play one, and, with the operating aid keeping every card pickable, while he
// is asked anything in play (Go Fish's "Karte ziehen" lay on a hovered
// card's index).
bool handCardRisesUnderPointer() {
  const TQuestionBlock& q = cg.gs.q;
  if (q.playAllowed) return true;
  // Romm�'s and Canasta's rows stay by their melds, which are clicked to lay off.
  const int kind = runningKind(cg.gameKind());
  if (kind == gkRomme || kind == gkCanasta) return false;
  return envparam.operatingAid == 1 && cg.gs.phase == 4 && cg.gs.akspieler == 1 && (q.answerAllowed || q.takeAllowed);
}

// The cards the window draws, as boxes in dialog units (the screen 807 x 607):
// the top of the player's hand (the screen's foot where no card of it is
// drawn, or where no window draws the table) and the face-up cards of the
// table (a trick, an open card, a meld).
struct TCardBox {
  float x0, y0, x1, y1;
};
struct TDrawnCards {
  int handTop = 607;
  // The hand's top with a card risen under the pointer (where one is played).
  int risenHandTop = 607;
  std::vector<TCardBox> open, hidden;
  // The hand's cards themselves (a risen one as it rises), for a row that
  // stands beside the hand rather than above it.
  std::vector<TCardBox> hand;
  // The table's far rim: no row stands above it (nor above the window's top).
  int farRim = 0;
};
// A card's corners as a box in dialog units.
TCardBox cardBox(const TProjectedCard& c, int w, int h) {
  TCardBox b{1e9f, 1e9f, -1e9f, -1e9f};
  for (const TWindowPoint& k : c.corner) {
    const float x = k.x * 807 / float(w), y = (float(h) - k.y) * 607 / float(h);
    b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
  }
  return b;
}
// The highest the table reaches on the screen, its rim included, in dialog
// units; 0 where it reaches past the window's top.
int tableFarRim(const TSceneEnv& env, int w, int h) {
  const TTableGeometry table = buildTable(env, 0, false);
  const TMat4 projection = sceneProjection(env);
  float top = float(h);
  for (const TTablePrim& p : table.prims)
    for (const TSceneVertex& v : p.v) {
      float x = 0, y = 0, depth = 0;
      if (projectToWindow(projection, table.frame, v.x, v.y, v.z, w, h, x, y, depth)) top = std::min(top, float(h) - y);
    }
  return std::clamp(int(std::ceil(top * 607 / float(h))), 0, 607);
}
TDrawnCards drawnCards(Tglapp& app) {
  TDrawnCards out;
  const int w = app.drawWidth, h = app.drawHeight;
  if (w <= 0 || h <= 0 || !app.platform().hasWindow()) return out;
  float top = float(h);
  const TSceneEnv& env = currentSceneEnv(app, app.svc.view());
  for (const TProjectedCard& c : projectedCards(env, w, h)) {
    if (c.pass != dpNormal || c.pile < 1 || c.pile > kPileCount || !c.whole()) continue;
    if (c.pile == 1) {
      for (const TWindowPoint& k : c.corner) top = std::min(top, float(h) - k.y);
      out.hand.push_back(cardBox(c, w, h));
    } else {
      (c.faceShown ? out.open : out.hidden).push_back(cardBox(c, w, h));
    }
  }
  // Where the player holds up cards to choose them (Hearts' pass, Go Fish's
  // ask), a held card rises above the hand: the row keeps that room free,
  // or it lies on the raised cards' indices.
  if (handCardsChosen() && cg.gs.q.multiSelect)
    for (const TProjectedCard& c : projectedCards(env, w, h, 1, heldCardLift()))
      if (c.pass == dpNormal && c.whole())
        for (const TWindowPoint& k : c.corner) top = std::min(top, float(h) - k.y);
  // Old Maid's pair found in the hand rises as it is asked about: the row
  // keeps the risen pair's room, or the button lay on the pair's indices.
  if (cg.gs.akspieler == 1 && cg.gameKind() == gkOldMaid && cg.gs.q.question == kOldMaidPairQuestion)
    for (int i = 1; i <= pileAt(1).count && i <= kPileCapacity; ++i) {
      const TCardAnim& a = pileCardAt(pileAt(1), i).anim;
      if (!a.moving || a.flightMode != 1) continue;
      for (const TProjectedCard& c : projectedCards(env, w, h, 1, (1 - std::min(a.progress, 1.0f)) * handCardLift()))
        if (c.slot == i && c.pass == dpNormal && c.whole())
          for (const TWindowPoint& k : c.corner) top = std::min(top, float(h) - k.y);
    }
  // A card laid over another (Blackjack's hand) bends up above its corners.
  if (const float bent = drawnPileTop(env, w, h, 1); bent >= 0) top = std::min(top, float(h) - bent);
  out.handTop = std::clamp(int(top * 607 / float(h)), 0, 607);
  float risen = top;
  if (handCardRisesUnderPointer())
    for (const TProjectedCard& c : projectedCards(env, w, h, 1, handCardLift()))
      if (c.pass == dpNormal && c.whole()) {
        for (const TWindowPoint& k : c.corner) risen = std::min(risen, float(h) - k.y);
        out.hand.push_back(cardBox(c, w, h));
      }
  out.risenHandTop = std::clamp(int(risen * 607 / float(h)), 0, 607);
  out.farRim = tableFarRim(env, w, h);
  return out;
}

// What the chips' boxes below are made of: the window, the view, each stack's
// chips and their states, and the labels as last drawn. Projecting every
// chip each frame only to learn that nothing moved costs more than this.
struct TChipsSeen {
  int w = -1, h = -1, kind = -1, quality = -1, players = -1;
  float size = 0;
  std::array<float, 16> projection{};
  std::vector<int32_t> chips;
  std::vector<int> plates;
  bool operator==(const TChipsSeen&) const = default;
};
TChipsSeen chipsSeen(const TSceneEnv& env, int w, int h, int kind) {
  TChipsSeen k;
  k.w = w, k.h = h, k.kind = kind, k.quality = env.quality;
  k.players = chipViewLink().playerCount ? chipViewLink().playerCount() : 0;
  k.size = chipViewLink().chipSize ? chipViewLink().chipSize() : 0;
  k.projection = sceneProjection(env).m;
  for (int owner = 1; owner <= 16; ++owner) {
    const TChipOwner& o = chipOwner(owner);
    for (const float v : {o.anchor.x, o.anchor.y, o.anchor.a1, o.table.x, o.table.y, o.table.a1})
      k.chips.push_back(int32_t(std::lround(v * 100)));
    for (const TChipStack& st : o.stacks) {
      k.chips.push_back(st.count);
      for (int i = 0; i < st.count && i < kChipSlotCount; ++i) k.chips.push_back(st.chips[i].state);
    }
  }
  for (const TPlateBox& p : drawnChipPlates()) k.plates.insert(k.plates.end(), {p.x0, p.y0, p.x1, p.y1});
  return k;
}

// The chips lying at rest on a betting table, as boxes in dialog units: one
// for each column of a stack, and one for each money label as the table last
// drew it. Chips on their way are left out: the row would follow them.
// Worked out again only when what they are made of changed.
const std::vector<TCardBox>& restingChips(Tglapp& app) {
  static TChipsSeen seen;
  static std::vector<TCardBox> out;
  const int w = app.drawWidth, h = app.drawHeight;
  const int kind = app.svc.view().gameKind;
  if (w <= 0 || h <= 0 || !app.platform().hasWindow() || (kind != gkPoker && kind != gkBlackjack)) {
    seen = {};
    out.clear();
    return out;
  }
  const TSceneEnv& env = currentSceneEnv(app, app.svc.view());
  TChipsSeen now = chipsSeen(env, w, h, kind);
  if (now == seen) return out;
  seen = std::move(now);
  out.clear();
  TChipDrawList list;
  buildChipDrawList(env, dpNormal, list);
  const TMat4 projection = sceneProjection(env);
  std::map<std::tuple<int, int, int>, TCardBox> columns;
  for (const TChipDraw& c : list.chips) {
    if (chipOwner(c.owner).stacks[c.type].chips[c.slot].state != csResting) continue;
    const int column = c.type == 6 ? 0 : chipColumn(c.owner, c.type, c.slot);
    TCardBox& b = columns.try_emplace({c.owner, c.type, column}, TCardBox{1e9f, 1e9f, -1e9f, -1e9f}).first->second;
    for (int k = 0; k < 8; ++k) {
      const float a = float(k) * 0.785398f;
      for (const float z : {-c.thickness - c.rimBelow, c.thickness}) {
        float x = 0, y = 0, depth = 0;
        if (!projectToWindow(projection, c.model, c.radius * std::cos(a), c.radius * std::sin(a), z, w, h, x, y,
                             depth))
          continue;
        x = x * 807 / float(w), y = (float(h) - y) * 607 / float(h);
        b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
      }
    }
  }
  for (const auto& [key, b] : columns)
    if (b.x0 < b.x1) out.push_back(b);
  for (const TPlateBox& p : drawnChipPlates())
    out.push_back({float(p.x0) * 807 / float(w), float(p.y0) * 607 / float(h), float(p.x1) * 807 / float(w),
                   float(p.y1) * 607 / float(h)});
  return out;
}

// The running score's plate (Jass's team totals) where the dialogs draw it,
// in screen units; none (x1 < x0) while no plate shows.
TCardBox scorePlate(const Tglapp& app) {
  const TFXLDialogModel& m = app.dialogs.model;
  if (!ipanelDlg || !ipanelTextLineId || !app.graphics || !app.graphics->renderer || !m.dialog(ipanelDlg).shown ||
      !m.element(ipanelDlg, ipanelTextLineId).visible)
    return {0, 0, -1, -1};
  const TFXLDialogRenderer::TPlateArea a = app.graphics->renderer->plateArea(ipanelDlg, ipanelTextLineId);
  return {a.x0, a.y0, a.x1, a.y1};
}

// What the row was last placed for: it is placed again when the hand has
// landed anew, the window changed its size or the score's plate changed.
struct TRowPlacedFor {
  int width = -1, height = -1, handCount = -1, question = -1;
  // Placed while cards still flew or slid (a hand dealt, sorted or closing
  // up): placed again once they lie still.
  bool cardsStill = false;
  int plate[4] = {};
  // The question line's plate as last drawn: a line set anew (a refused
  // card's reason) is measured only once it has been drawn.
  int line[2] = {};
  // Where the chips at rest and their labels lie (a bet landed, the pot grew).
  std::vector<int> chips;
  bool operator==(const TRowPlacedFor&) const = default;
};
TRowPlacedFor rowPlacedFor;

// A card held up under the pointer (or chosen), or lowered again, counts as
// lying still: it stays up as long as the pointer rests on it, and the row
// was never placed again meanwhile (Gin Rummy's offered card landed under it).
bool cardsStill() {
  if (moveCount > 0) return false;
  for (int p = 1; p <= kPileCount; ++p) {
    const TSpieler& s = pileAt(p);
    for (int i = 1; i <= s.count && i <= kPileCapacity; ++i) {
      const TCardAnim& a = pileCardAt(s, i).anim;
      if (a.moving && a.flightMode != 1) return false;
    }
  }
  return true;
}

TRowPlacedFor placedNow(Tglapp& app) {
  const TCardBox p = scorePlate(app);
  const int x0 = int(std::lround(p.x0)), y0 = int(std::lround(p.y0));
  const int x1 = int(std::lround(p.x1)), y1 = int(std::lround(p.y1));
  TRowPlacedFor out{app.drawWidth, app.drawHeight, pileAt(1).count, cg.gs.q.question, cardsStill(), {x0, y0, x1, y1},
                    {}, {}};
  const TFXLDialogModel& m = app.dialogs.model;
  if (answerTextId && app.graphics && app.graphics->renderer && m.element(ingameDlg, answerTextId).visible) {
    const TFXLDialogRenderer::TPlateArea a = app.graphics->renderer->plateArea(ingameDlg, answerTextId);
    if (a.x0 < a.x1) out.line[0] = int(std::lround(a.x1 - a.x0)), out.line[1] = int(std::lround(a.y1 - a.y0));
  }
  for (const TCardBox& b : restingChips(app))
    for (const float v : {b.x0, b.y0, b.x1, b.y1}) out.chips.push_back(int(std::lround(v)));
  return out;
}

// The gap between two answers of a row.
constexpr int kAnswerGap = 10;
// The height a row of answers keeps free, its buttons and a little room.
constexpr int kAnswerRowHeight = 40;

// The answers as they stand around the row's top, in screen units: each
// answer's left edge and height over the row's top, and the boxes they and
// the steppers beside them cover. The row stands centred on the screen; a
// folded one in two centred lines, the first answers in the lower line, next
// to the hand (Poker's "Passen" and "Mitgehen"), the others above them.
struct TRowPart {
  float x0, x1;
  int dy, height;
};
struct TLayout {
  std::vector<float> x;
  std::vector<int> dy;
  std::vector<TRowPart> parts;
  float middle = 807 / 2.0f;
  int lineDy = 0;  // the question line's foot over the row's top
  // Where the question line stands over the row: centred (0), over its left
  // end (-1) for a row right of the hand, over its right end (1) for a row
  // left of it.
  int lineAt = 0;
  float x0() const {
    float v = 1e9f;
    for (const TRowPart& p : parts) v = std::min(v, p.x0);
    return v;
  }
  float x1() const {
    float v = -1e9f;
    for (const TRowPart& p : parts) v = std::max(v, p.x1);
    return v;
  }
  int highest() const {
    int v = 0;
    for (const TRowPart& p : parts) v = std::min(v, p.dy);
    return v;
  }
};

// The question line's offset in the layout last placed.
int placedLineDy = 0;

// Blackjack's answers as last placed, known by their captions: asked again
// after a card was drawn, each keeps its place where the cards leave it free. Laid out
// anew after "Karte", "Keine Karte" came to lie where "Karte" had been, and a
// second click on the same spot stood by accident.
struct TSteadyAnswer {
  std::string caption;
  float x;
  int dy, width;
};
struct TSteadyRow {
  int kind = -1, width = -1, height = -1, handCount = -1, top = 0, lineDy = 0, lineAt = 0;
  float middle = 0;
  std::vector<TSteadyAnswer> answers;
  bool kept = false;  // placed where it stood before
};
TSteadyRow steadyRow;

TLayout answerLayout(const TFXLDialogModel& m, const std::vector<int32_t>& shown, bool folded, bool stepper,
                     bool raiseGroup) {
  TLayout l;
  if (shown.empty()) return l;
  const size_t lower = folded ? (shown.size() + 1) / 2 : shown.size();
  const int lineHeight = m.element(ingameDlg, shown.front()).height + 8;
  l.x.resize(shown.size());
  l.dy.resize(shown.size());
  for (const auto& [from, to] : {std::pair{size_t(0), lower}, std::pair{lower, shown.size()}}) {
    if (from >= to) continue;
    float total = -kAnswerGap;
    for (size_t i = from; i < to; ++i) total += float(m.element(ingameDlg, shown[i]).width + kAnswerGap);
    float x = std::round(807 / 2.0f - total / 2);
    const int dy = from == 0 ? 0 : -lineHeight;
    for (size_t i = from; i < to; ++i) {
      l.x[i] = x, l.dy[i] = dy;
      x += float(m.element(ingameDlg, shown[i]).width + kAnswerGap);
    }
    l.parts.push_back({l.x[from], x - kAnswerGap, dy, kAnswerRowHeight});
    l.lineDy = dy;
  }
  if (stepper) l.parts.front().x0 -= kStepperLeft;
  if (raiseGroup) {
    // As placeRaiseButtons sets them: "-" and "+" beside the two half steps,
    // the group just above the raise answer.
    const TFXLElement& raise = m.element(ingameDlg, answerSuitIds[2]);
    const TFXLElement& minus = m.element(ingameDlg, bidDownId);
    const TFXLElement& plus = m.element(ingameDlg, bidUpId);
    const TFXLElement& half = m.element(ingameDlg, answerIconIds[0]);
    size_t i = 0;
    while (i < shown.size() && shown[i] != answerSuitIds[2]) ++i;
    if (i < shown.size()) {
      const float centre = l.x[i] + float(raise.width / 2);
      const int y = -minus.height - 6;
      const int top = std::min(y, y + minus.height / 2 - half.height);
      const int foot = std::max(y + std::max(minus.height, plus.height), y + minus.height / 2 + half.height);
      l.parts.push_back({centre - float(half.width / 2 + 4 + minus.width), centre + float(half.width / 2 + 4 + plus.width),
                          l.dy[i] + top, foot - top});
      if (l.dy[i] == l.lineDy) l.lineDy += top;
    }
  }
  return l;
}

// A question line that comes to a row already on show (a refusal's reason)
// leaves the row where the player found it, and so the hint box placed
// beside it: where the row last stood for this question without a line.
struct TKeptRow {
  TRowPlacedFor placedFor;
  int top = 0, dx = 0;
  TLayout layout;
  bool valid = false;
};
TKeptRow keptRow;
// Whether the line on show tells why a click was refused.
bool refusalShown = false;
bool sameTable(const TRowPlacedFor& a, const TRowPlacedFor& b) {
  return a.width == b.width && a.height == b.height && a.handCount == b.handCount && a.question == b.question &&
         std::equal(std::begin(a.plate), std::end(a.plate), std::begin(b.plate)) && a.chips == b.chips;
}

// The answer row stands where it was built unless the player's hand reaches
// up to it: then just above the hand's highest card, so that every card of
// the hand stays in sight and takes its clicks. Rows that ask for cards to
// be chosen keep a lifted card's room as well. Wherever it stands, it keeps
// off the table's cards where a place a little higher allows: off every
// card if it can (a stock or widow is clicked too), else off the face-up
// ones (a discard pile's top card, a trick, a meld).
void placeAnswerRow(Tglapp& app) {
  TFXLDialogModel& m = app.dialogs.model;
  if (!answerRows.kept) {
    for (int32_t n = 1; n <= 8; ++n)
      for (int32_t e : answerButtons(n)) answerRows.y.emplace_back(e, m.element(ingameDlg, e).y);
    if (answerTextId) answerRows.y.emplace_back(answerTextId, m.element(ingameDlg, answerTextId).y);
    answerRows.kept = true;
  }
  rowPlacedFor = placedNow(app);
  const int rowY = m.element(ingameDlg, answerContinueId).y;
  int builtRowY = rowY;
  for (const auto& [e, y] : answerRows.y)
    if (e == answerContinueId) builtRowY = y;
  const TFXLDialog& dl = m.dialog(ingameDlg);
  const int builtTop = dl.y + builtRowY;
  constexpr int kRowHeight = kAnswerRowHeight, kGap = 6, kMostRaised = 160;
  const TDrawnCards cards = drawnCards(app);
  int rowTop = std::min(builtTop, cards.handTop - kGap - kRowHeight);
  // A card to play rises under the pointer: the row keeps its room free too.
  if (cg.gs.akspieler == 1) rowTop = std::min(rowTop, cards.risenHandTop - kGap - kRowHeight);
  if (handCardsChosen()) rowTop = std::min(rowTop, kRowAboveHandY);
  // Only the answers on show: a question without answers keeps the count of
  // the last one that had some, its buttons hidden.
  std::vector<int32_t> shown = answerButtons(cg.gs.q.optionCount);
  std::erase_if(shown, [&m](int32_t e) { return !m.element(ingameDlg, e).visible; });
  // Tolb's bid stepper stands in the row, left of its first answer.
  const bool stepper = !shown.empty() && bidDownId && app.svc.view().gameKind == gkTolb &&
                       bidSteppingFor(app, cg.gs.q.question);
  // Poker's raise buttons stand in a group above its raise answer.
  const bool raiseGroup = shown.size() == 4 && app.svc.view().gameKind == gkPoker && cg.gs.q.question == 98 &&
                          bidUpId && bidDownId && answerIconIds[0] && answerIconIds[1] && pokerBetButtons().visible;
  TLayout row = answerLayout(m, shown, false, stepper, raiseGroup);
  // A line without answers (a card turned away) is placed as a row would be,
  // its plate the row's one part, the line standing in the row's place: right
  // above the hand where that is clear of the table's cards, else higher up.
  bool lineAlone = false;
  if (shown.empty() && answerTextId && app.graphics && app.graphics->renderer &&
      m.element(ingameDlg, answerTextId).visible) {
    const TFXLDialogRenderer::TPlateArea a = app.graphics->renderer->plateArea(ingameDlg, answerTextId);
    if (a.x0 < a.x1) {
      int builtLineY = builtRowY;
      for (const auto& [e, y] : answerRows.y)
        if (e == answerTextId) builtLineY = y;
      const float lineY = float(dl.y + m.element(ingameDlg, answerTextId).y), half = (a.x1 - a.x0) / 2;
      // With a margin: the boxes of the cards are their outlines, a tilted card's index stands inside.
      const int up = int(std::floor(a.y0 - lineY)) - kGap, height = int(std::ceil(a.y1 - a.y0)) + 2 * kGap;
      row.parts.push_back({row.middle - half, row.middle + half, up, height});
      row.lineDy = builtRowY - builtLineY;
      rowTop = std::min(cards.handTop, cards.risenHandTop) - kGap - (up + height);
      lineAlone = true;
    }
  }
  // The running score's plate is kept free as a face-up card is: the row
  // covered the team totals.
  std::vector<TCardBox> open = cards.open;
  if (const TCardBox plate = scorePlate(app); plate.x0 < plate.x1) open.push_back(plate);
  // So are the chips and their money labels (Poker's bank and the player's
  // stacks lay under the row, the pot's sum under "Mitgehen").
  for (const TCardBox& b : restingChips(app)) open.push_back(b);
  TLayout placed = row;
  int dx = 0;  // the row's shift from the screen's middle
  // The question line's place where it stands on its own, apart from the row.
  std::optional<int> lineDy;
  int lineDx = 0;
  bool steady = false;  // Blackjack's answers kept where they stood
  if (schwimmenAsked()) {
    rowTop = tlWideWindow() ? kRowUnderOpenCardsWideY : kRowUnderOpenCardsY;
    // Above a hand card risen under the pointer too, as far as the open
    // cards above the row allow: the band is narrow, so the row may come
    // closer to them than elsewhere.
    constexpr int kOpenGap = 2;
    float openFoot = 0;
    for (const TCardBox& b : cards.open)
      if (b.x0 < row.x1() && row.x0() < b.x1) openFoot = std::max(openFoot, b.y1);
    rowTop = std::max(std::min(rowTop, cards.risenHandTop - kGap - kRowHeight), int(std::ceil(openFoot)) + kOpenGap);
    // The row keeps off the stock beside it, moved the least way aside (at
    // 640 x 480 its first answer lay on the stock's edge).
    const auto rowClear = [&](int top, int by) {
      if (row.x0() + float(by) < kGap || row.x1() + float(by) > 807 - kGap) return false;
      for (const std::vector<TCardBox>* boxes : {&cards.open, &cards.hidden})
        for (const TCardBox& b : *boxes)
          for (const TRowPart& p : row.parts)
            if (b.x0 < p.x1 + float(by + kOpenGap) && p.x0 + float(by - kOpenGap) < b.x1 &&
                b.y0 < float(top + p.dy + p.height) && float(top + p.dy) < b.y1)
              return false;
      return true;
    };
    if (!rowClear(rowTop, 0)) {
      std::vector<int> shifts;
      for (const TCardBox& b : cards.hidden)
        for (const TRowPart& p : row.parts) {
          shifts.push_back(int(std::ceil(b.x1 + kOpenGap - p.x0)));
          shifts.push_back(int(std::floor(b.x0 - kOpenGap - p.x1)));
        }
      std::stable_sort(shifts.begin(), shifts.end(), [](int l, int r) { return std::abs(l) < std::abs(r); });
      for (int d : shifts)
        if (rowClear(rowTop, d)) {
          for (float& x : row.x) x += float(d);
          for (TRowPart& p : row.parts) p.x0 += float(d), p.x1 += float(d);
          row.middle += float(d);
          placed = row;
          break;
        }
    }
    // The band holds the row but hardly a line over it as well: a line there
    // (a middle card clicked before a card of the hand) lay on the open
    // cards' feet and on the stock. Where it does not fit over the row it
    // stands under the row, else both close up in the band, else the line
    // goes higher up in one line, else nearer a side in shorter lines; clear
    // of the open cards, the stock and the seats' hands wherever it stands.
    if (!shown.empty() && answerTextId && app.graphics && app.graphics->renderer &&
        m.element(ingameDlg, answerTextId).visible &&
        !m.getCaption(ingameDlg, answerTextId, false).empty()) {
      // Measured in one line in the middle, as it stands over the row.
      TFXLElement& el = m.element(ingameDlg, answerTextId);
      const int drawnX = el.x;
      el.x = int(std::lround(row.middle)) - dl.x;
      const TFXLDialogRenderer::TPlateArea a = app.graphics->renderer->plateArea(ingameDlg, answerTextId);
      el.x = drawnX;
      if (a.x0 < a.x1) {
        // The plate's reach over and under the line's foot, the row's top it was last placed for.
        int builtLineY = el.y;
        for (const auto& [e, y] : answerRows.y)
          if (e == answerTextId) builtLineY = y;
        const float foot = float(dl.y + el.y - builtLineY + builtRowY - placedLineDy);
        const float up = foot - a.y0, down = a.y1 - foot, half = (a.x1 - a.x0) / 2;
        constexpr float kLineSide = 47 - 8;  // the window's buttons; a plate reaches 8 units past its text
        // A plate from x0 to x1 whose foot stands at `at`, reaching up and down from it.
        const auto plateClear = [&](float x0, float x1, float at, float plateUp, float plateDown, float gap) {
          if (x0 < kLineSide + 1 || x1 > 807 - kLineSide - 1) return false;
          const float y0 = at - plateUp - gap, y1 = at + plateDown + gap;
          for (const std::vector<TCardBox>* boxes : {&cards.open, &cards.hidden, &cards.hand})
            for (const TCardBox& b : *boxes)
              if (b.x0 < x1 && x0 < b.x1 && b.y0 < y1 && y0 < b.y1) return false;
          for (const TRowPart& p : row.parts)
            if (p.x0 < x1 && x0 < p.x1 && float(rowTop + p.dy) < y1 && y0 < float(rowTop + p.dy + p.height))
              return false;
          return y1 <= float(cards.risenHandTop) && y0 >= float(cards.farRim);
        };
        const auto clear = [&](float at, float by, float gap) {
          return plateClear(row.middle - half + by, row.middle + half + by, at, up, down, gap);
        };
        const int over = rowTop + row.lineDy;
        const int under = rowTop + kRowHeight + int(std::ceil(up));
        // Over the row first, else the least way aside.
        const auto shiftsPast = [&]() {
          std::vector<int> shifts{0};
          for (const std::vector<TCardBox>* boxes : {&cards.open, &cards.hidden})
            for (const TCardBox& b : *boxes) {
              shifts.push_back(int(std::ceil(b.x1 + kGap - (row.middle - half))));
              shifts.push_back(int(std::floor(b.x0 - kGap - (row.middle + half))));
            }
          std::stable_sort(shifts.begin(), shifts.end(), [](int l, int r) { return std::abs(l) < std::abs(r); });
          return shifts;
        };
        if (!clear(float(over), 0, kGap)) {
          if (clear(float(under), 0, kGap)) {
            lineDy = under - rowTop;
          } else {
            // Both in the band, as close as the open cards allow: the line
            // right under the open cards, the row right under the line, the
            // hand's top kept free.
            int partsFoot = 0;
            for (const TRowPart& p : row.parts) partsFoot = std::max(partsFoot, p.dy + p.height);
            const int bandTop = rowTop;
            for (int d : shiftsPast()) {
              float openFootHere = 0;
              for (const TCardBox& b : cards.open)
                if (b.x0 < row.middle + half + float(d) && row.middle - half + float(d) < b.x1)
                  openFootHere = std::max(openFootHere, b.y1);
              const int at = int(std::ceil(openFootHere + kOpenGap + up));
              rowTop = std::max(bandTop, int(std::ceil(float(at) + down)) + kOpenGap - row.highest());
              if (rowTop + partsFoot + kOpenGap <= cards.handTop && clear(float(at), float(d), kOpenGap) &&
                  rowClear(rowTop, 0)) {
                lineDy = at - rowTop, lineDx = d;
                break;
              }
            }
            if (!lineDy) rowTop = bandTop;
          }
          if (!lineDy) {
            for (int at = over - 4; !lineDy && at - int(std::ceil(up)) - kGap >= cards.farRim; at -= 4) {
              for (int d : shiftsPast())
                if (clear(float(at), float(d), kGap)) {
                  lineDy = at - rowTop, lineDx = d;
                  break;
                }
            }
          }
          // Nowhere in one line (a wide window lays the seats' hands low
          // beside the open cards): nearer a side, where the line breaks
          // into shorter lines stacked over its foot, each place measured
          // as it would be drawn there.
          for (int d = 8; !lineDy && row.middle - float(d) > kLineSide; d += 8)
            for (const int by : {-d, d}) {
              el.x = int(std::lround(row.middle)) + by - dl.x;
              const TFXLDialogRenderer::TPlateArea b = app.graphics->renderer->plateArea(ingameDlg, answerTextId);
              el.x = drawnX;
              if (b.x1 <= b.x0) continue;
              const float bUp = foot - b.y0, bDown = b.y1 - foot;
              for (int at = over; at - int(std::ceil(bUp)) - kGap >= cards.farRim; at -= 4)
                if (plateClear(b.x0, b.x1, float(at), bUp, bDown, kGap)) {
                  lineDy = at - rowTop, lineDx = by;
                  break;
                }
              if (lineDy) break;
            }
        }
      }
    }
  } else if (!row.parts.empty()) {
    // The question line above the row keeps off the cards too (Gin Rummy's
    // deadwood line lay on the melds laid out): its plate as drawn now, taken
    // along with the row.
    float lineUp = 0, lineHalf = 0;
    if (!lineAlone && answerTextId && app.graphics && app.graphics->renderer &&
        m.element(ingameDlg, answerTextId).visible) {
      // Measured as it stands in the middle, in one line: placed aside, a
      // long line breaks into narrow lines, and measured so it let the row
      // move further aside until each word stood on a plate of its own
      // (Doppelkopf's refusal beside the "Re" row).
      TFXLElement& el = m.element(ingameDlg, answerTextId);
      const int drawnX = el.x;
      el.x = int(std::lround(row.middle)) - dl.x;
      const TFXLDialogRenderer::TPlateArea a = app.graphics->renderer->plateArea(ingameDlg, answerTextId);
      el.x = drawnX;
      const int lineY = m.element(ingameDlg, answerTextId).y;
      int builtLineY = lineY;
      for (const auto& [e, y] : answerRows.y)
        if (e == answerTextId) builtLineY = y;
      // As high above the row as it was built: where the line stands now,
      // the row's top it was last placed for.
      const int lastRowTop = dl.y + lineY - builtLineY + builtRowY - placedLineDy;
      if (a.x0 < a.x1) lineUp = std::max(0.0f, float(lastRowTop) - a.y0);
      lineHalf = (a.x1 - a.x0) / 2;
    }
    const auto clearOf = [&](const TLayout& l, const std::vector<TCardBox>& boxes, int top, int by) {
      for (const TCardBox& b : boxes) {
        for (const TRowPart& p : l.parts)
          if (b.x0 < p.x1 + float(by) && p.x0 + float(by) < b.x1 && b.y0 < float(top + p.dy + p.height + kGap) &&
              float(top + p.dy - kGap) < b.y1)
            return false;
        const float lineFoot = float(top + l.lineDy);
        if (lineUp > 0 && b.x0 < l.middle + lineHalf + float(by) && l.middle - lineHalf + float(by) < b.x1 &&
            b.y0 < lineFoot && lineFoot - lineUp - float(kGap) < b.y1)
          return false;
      }
      return true;
    };
    // The line stays in one line: it breaks where it comes nearer the
    // window's side than the window's buttons (a plate reaches 8 units past
    // its text).
    constexpr float kLineSide = 47 - 8;
    const auto lineFits = [&](const TLayout& l, int by) {
      return lineUp <= 0 || (l.middle - lineHalf + float(by) >= kLineSide + 1 &&
                             l.middle + lineHalf + float(by) <= 807 - kLineSide - 1);
    };
    // No part of the row nor its question line stands above the table's far
    // rim or the window's top: a row climbing past the chips there (Blackjack's
    // bank) cut its line off at the window's edge.
    const auto belowRim = [&](const TLayout& l, int top) {
      return top + std::min(l.highest(), l.lineDy - int(std::ceil(lineUp))) - kGap >= cards.farRim;
    };
    // A row with its line at one end stands on the side of the hand that
    // end faces.
    float handX0 = 1e9f, handX1 = -1e9f;
    for (const TCardBox& b : cards.hand) handX0 = std::min(handX0, b.x0), handX1 = std::max(handX1, b.x1);
    const auto onItsSide = [&](const TLayout& l, int by) {
      return l.lineAt == 0 || (l.lineAt < 0 ? l.x0() + float(by) >= handX1 : l.x1() + float(by) <= handX0);
    };
    // At each height from `from` up (down where `raised` is negative): the
    // row in the middle, else moved sideways just past a card in its way,
    // the least first.
    // The row keeps off the column of the window's buttons at the right:
    // at 640 x 480 Tolb's "Ouvert" lay on its suit buttons.
    const float rightmost = 807 - (39.0f / float(app.aspectFactor()) + 6);
    const auto firstClear = [&](const TLayout& l, const std::vector<TCardBox>& open, bool hiddenToo, int from,
                                int raised, int& top, int& by) {
      const int step = raised < 0 ? 4 : -4;
      for (top = from; std::abs(top - from) <= std::abs(raised) && belowRim(l, top); top += step) {
        std::vector<int> shifts{0};
        for (const std::vector<TCardBox>* boxes : {&open, &cards.hidden})
          for (const TCardBox& b : *boxes) {
            for (const TRowPart& p : l.parts) {
              shifts.push_back(int(std::ceil(b.x1 + kGap - p.x0)));
              shifts.push_back(int(std::floor(b.x0 - kGap - p.x1)));
            }
            if (lineUp > 0) {
              shifts.push_back(int(std::ceil(b.x1 + kGap - (l.middle - lineHalf))));
              shifts.push_back(int(std::floor(b.x0 - kGap - (l.middle + lineHalf))));
            }
          }
        // Just left of the window's buttons too.
        shifts.push_back(int(std::floor(rightmost - l.x1())));
        std::stable_sort(shifts.begin(), shifts.end(), [](int a, int b) { return std::abs(a) < std::abs(b); });
        for (int d : shifts)
          if (l.x0() + float(d) >= kGap && l.x1() + float(d) <= rightmost && lineFits(l, d) && onItsSide(l, d) &&
              clearOf(l, open, top, d) &&
              (!hiddenToo || clearOf(l, cards.hidden, top, d))) {
            by = d;
            return true;
          }
      }
      return false;
    };
    // Where no place near the hand is free (Gin Rummy's melds laid out above
    // the discard pile), higher up rather than on the cards. A long row
    // (Poker's four answers, the bank's columns on its left and the player's
    // stacks on its right) folds into two shorter lines near the hand before
    // it goes far up.
    //
    // On a betting table the chips crowd the room above the hand: before the
    // row climbs high it looks beside the hand, at the hand's own height, the
    // hand's cards kept free as face-up ones are (folded, Blackjack's three
    // answers fit left or right of the hand).
    struct TTry {
      const TLayout* layout;
      int from, raised;
      bool besideHand;
    };
    const bool betting = app.svc.view().gameKind == gkPoker || app.svc.view().gameKind == gkBlackjack;
    const bool folds = (shown.size() >= 4 || (betting && shown.size() >= 2)) && !stepper;
    const TLayout folded = folds ? answerLayout(m, shown, true, false, raiseGroup) : row;
    std::vector<TTry> tries{{&row, rowTop, kMostRaised, false}};
    if (shown.size() >= 4 && folds) tries.push_back({&folded, rowTop, kMostRaised, false});
    // At Blackjack's table the hand lies in the middle of the cloth, the
    // dealer's cards and the seats' stakes above it: the row stands by the
    // hand first. Tried above it first, "17 und 4"'s "Karte" and "Keine
    // Karte" climbed over the hand between the stakes.
    if (app.svc.view().gameKind == gkBlackjack) tries.clear();
    const std::vector<TTry> aboveHand = tries.empty() ? std::vector<TTry>{{&row, rowTop, kMostRaised, false}}
                                                      : std::vector<TTry>{};
    std::vector<TCardBox> openAndHand = open;
    // Beside the hand at Blackjack's table the points line stands over the
    // row's end next to the cards: centred over a row right of them, "14
    // Punkte" stood far from the hand it counts.
    std::vector<TLayout> lineByHand;
    lineByHand.reserve(4);
    if (app.svc.view().gameKind == gkBlackjack && lineHalf > 0 && !cards.hand.empty())
      for (const TLayout* l : {static_cast<const TLayout*>(&row), &folded})
        if (l == &row || folds)
          for (const int end : {-1, 1}) {
            TLayout v = *l;
            v.middle = end < 0 ? v.x0() + lineHalf : v.x1() - lineHalf;
            v.lineAt = end;
            lineByHand.push_back(v);
          }
    if (betting && !cards.hand.empty()) {
      openAndHand.insert(openAndHand.end(), cards.hand.begin(), cards.hand.end());
      float foot = 0;
      for (const TCardBox& b : cards.hand) foot = std::max(foot, b.y1);
      const int lowest = std::min(int(foot) - kRowHeight, 607 - kGap - kRowHeight);
      for (const TLayout& l : lineByHand) tries.push_back({&l, lowest, lowest - rowTop, true});
      for (const TLayout* l : {static_cast<const TLayout*>(&row), &folded})
        if (l == &row || folds) tries.push_back({l, lowest, lowest - rowTop, true});
      // Once Poker's board lies above the hand, neither line of the folded
      // row fits beside the hand: right under it, before the row climbs past
      // the board (it stood on the board or the deck). Folded first, close
      // to the hand as it stands above it before the flop.
      const int bottom = 607 - kGap - kRowHeight;
      for (const TLayout* l : {&folded, static_cast<const TLayout*>(&row)})
        if ((l == &row || folds) && bottom > lowest) tries.push_back({l, lowest, lowest - bottom, true});
    }
    tries.insert(tries.end(), aboveHand.begin(), aboveHand.end());
    tries.push_back({&row, rowTop, rowTop, false});
    if (folds) tries.push_back({&folded, rowTop, rowTop, false});
    // On a betting table the face-down cards are the seats' hands: every
    // try looks for a place off them before any may lie on them (Poker's
    // folded row, with the board's cards drawn smaller, climbed past the
    // board onto the seats' hands while the room under the hand was free).
    const auto placeRow = [&](int& rowAt, int& rowBy, TLayout& layout) {
      int top = rowAt, by = 0;
      const auto placeAt = [&](const TTry& t, bool hiddenToo) {
        if (!firstClear(*t.layout, t.besideHand ? openAndHand : open, hiddenToo, t.from, t.raised, top, by))
          return false;
        rowAt = top, rowBy = by, layout = *t.layout;
        return true;
      };
      if (betting) {
        for (const bool hiddenToo : {true, false})
          for (const TTry& t : tries)
            if (placeAt(t, hiddenToo)) return true;
        return false;
      }
      for (const TTry& t : tries)
        if (placeAt(t, true) || placeAt(t, false)) return true;
      return false;
    };
    // Blackjack's answers asked again after a card was drawn keep their places,
    // the points line as it stood by them, where the cards leave them free.
    const int table = app.svc.view().gameKind;
    if (table == gkBlackjack && steadyRow.kind == table && steadyRow.width == app.drawWidth &&
        steadyRow.height == app.drawHeight && !shown.empty() &&
        (pileAt(1).count > steadyRow.handCount || (steadyRow.kept && pileAt(1).count == steadyRow.handCount))) {
      TLayout l;
      for (const int32_t e : shown) {
        const int width = m.element(ingameDlg, e).width;
        const std::string caption = m.getCaption(ingameDlg, e, false);
        const auto was = std::find_if(steadyRow.answers.begin(), steadyRow.answers.end(),
                                      [&](const TSteadyAnswer& a) { return a.caption == caption; });
        if (was == steadyRow.answers.end()) break;
        // A row's buttons share its widest caption's width, so "Karte" grows
        // or shrinks as "Verdoppeln" leaves the row: it keeps its middle.
        const float x = was->x + float(was->width - width) / 2;
        l.x.push_back(x), l.dy.push_back(was->dy);
        l.parts.push_back({x, x + float(width), was->dy, kAnswerRowHeight});
      }
      if (l.x.size() == shown.size()) {
        l.lineDy = steadyRow.lineDy, l.lineAt = steadyRow.lineAt;
        l.middle = l.lineAt < 0 ? l.x0() + lineHalf : l.lineAt > 0 ? l.x1() - lineHalf : steadyRow.middle;
        const int top = steadyRow.top;
        // It stays by the hand, not behind it, once the hand has moved.
        float handTop = 1e9f, rowFoot = -1e9f;
        for (const TCardBox& b : cards.hand) handTop = std::min(handTop, b.y0);
        for (const TRowPart& p : l.parts) rowFoot = std::max(rowFoot, float(top + p.dy + p.height));
        steady = l.x0() >= kGap && l.x1() <= rightmost && belowRim(l, top) && lineFits(l, 0) && onItsSide(l, 0) &&
                 (cards.hand.empty() || rowFoot > handTop) && clearOf(l, open, top, 0) &&
                 clearOf(l, cards.hidden, top, 0) && clearOf(l, cards.hand, top, 0);
        if (steady) rowTop = top, dx = 0, placed = l;
      }
    }
    if (!steady) {
      // The row where it stands without its line.
      const float lineUpWanted = lineUp;
      lineUp = 0;
      int aloneTop = rowTop, aloneBy = 0;
      TLayout alone = row;
      placeRow(aloneTop, aloneBy, alone);
      lineUp = lineUpWanted;
      // The line over the row where both fit without the row climbing for it;
      // else the row stays and the line stands on its own above it, aside if
      // need be (Mau-Mau's row climbed onto the discard pile for a refusal).
      int jointTop = rowTop, jointBy = 0;
      TLayout joint = row;
      const bool keep = refusalShown && lineUp > 0 && !shown.empty() && keptRow.valid &&
                        sameTable(keptRow.placedFor, rowPlacedFor);
      if (!keep && lineUp > 0 && placeRow(jointTop, jointBy, joint) && jointTop >= aloneTop) {
        rowTop = jointTop, dx = jointBy, placed = joint;
      } else {
        rowTop = aloneTop, dx = aloneBy, placed = alone;
        if (keep) rowTop = keptRow.top, dx = keptRow.dx, placed = keptRow.layout;
        if (lineUp > 0) {
          // The hint box the player reads keeps its place: the line keeps off it.
          TCardBox hint{0, 0, -1, -1};
          if (keep && helpPanelDlg > 0 && helpPanelDlg <= m.count() && m.dialog(helpPanelDlg).shown) {
            const TFXLDialog& box = m.dialog(helpPanelDlg);
            hint = {float(box.x), float(box.y), float(box.x + box.width), float(box.y + box.height)};
          }
          const auto lineClear = [&](const std::vector<TCardBox>& boxes, float foot, int by) {
            const float x0 = placed.middle - lineHalf + float(by), x1 = placed.middle + lineHalf + float(by);
            const float y0 = foot - lineUp - float(kGap), y1 = foot + float(kGap);
            for (const TCardBox& b : boxes)
              if (b.x0 < x1 && x0 < b.x1 && b.y0 < y1 && y0 < b.y1) return false;
            if (hint.x0 < x1 && x0 < hint.x1 && hint.y0 < y1 && y0 < hint.y1) return false;
            for (const TRowPart& p : placed.parts)
              if (p.x0 + float(dx) < x1 && x0 < p.x1 + float(dx) && float(rowTop + p.dy) < y1 &&
                  y0 < float(rowTop + p.dy + p.height))
                return false;
            return true;
          };
          bool found = false;
          for (const bool hiddenToo : {true, false})
            for (int foot = rowTop + placed.lineDy; !found && foot - int(std::ceil(lineUp)) - kGap >= cards.farRim;
                 foot -= 4) {
              // Over the row first, else the least way from it.
              std::vector<int> shifts{dx, 0};
              const std::vector<TCardBox>* const all[] = {&open, &cards.hidden};
              for (const std::vector<TCardBox>* boxes : all)
                for (const TCardBox& b : *boxes) {
                  shifts.push_back(int(std::ceil(b.x1 + kGap - (placed.middle - lineHalf))));
                  shifts.push_back(int(std::floor(b.x0 - kGap - (placed.middle + lineHalf))));
                }
              if (hint.x0 < hint.x1) {
                shifts.push_back(int(std::ceil(hint.x1 + kGap - (placed.middle - lineHalf))));
                shifts.push_back(int(std::floor(hint.x0 - kGap - (placed.middle + lineHalf))));
              }
              std::stable_sort(shifts.begin(), shifts.end(),
                               [dx](int a, int b) { return std::abs(a - dx) < std::abs(b - dx); });
              for (int d : shifts)
                if (lineFits(placed, d) && lineClear(open, float(foot), d) &&
                    (!hiddenToo || lineClear(cards.hidden, float(foot), d))) {
                  lineDy = foot - rowTop, lineDx = d - dx, found = true;
                  break;
                }
            }
        }
      }
    }
  }
  const int shift = rowTop - builtTop;
  for (size_t i = 0; i < shown.size(); ++i) {
    const int x = int(std::lround(placed.x[i])) + dx - dl.x;
    if (m.element(ingameDlg, shown[i]).x != x) app.svc.setElementX(ingameDlg, shown[i], x);
  }
  // The question line is centred over the row (its caption is drawn centred
  // on the element's place), which may stand aside of cards.
  if (answerTextId) {
    const int x = int(std::lround(placed.middle)) + dx + lineDx - dl.x;
    if (m.element(ingameDlg, answerTextId).x != x) app.svc.setElementX(ingameDlg, answerTextId, x);
  }
  if (stepper && !placed.x.empty()) {
    const int first = int(std::lround(placed.x.front())) + dx - dl.x;
    app.svc.setElementX(ingameDlg, bidUpId, first - kStepperLeft / 2);
    app.svc.setElementX(ingameDlg, bidDownId, first - kStepperLeft);
  }
  placedLineDy = lineDy.value_or(placed.lineDy);
  if (!shown.empty() && (!answerTextId || !m.element(ingameDlg, answerTextId).visible))
    keptRow = {rowPlacedFor, rowTop, dx, placed, true};
  if (!shown.empty() && shown.size() == placed.x.size()) {
    steadyRow = {app.svc.view().gameKind, app.drawWidth, app.drawHeight, pileAt(1).count, rowTop, placedLineDy,
                 lineDx ? 0 : placed.lineAt, placed.middle + float(dx + lineDx), {}, steady};
    for (size_t i = 0; i < shown.size(); ++i)
      steadyRow.answers.push_back({m.getCaption(ingameDlg, shown[i], false), placed.x[i] + float(dx), placed.dy[i],
                                   m.element(ingameDlg, shown[i]).width});
  }
  for (const auto& [e, y] : answerRows.y) {
    int up = 0;
    if (e == answerTextId) up = placedLineDy;
    for (size_t i = 0; i < shown.size(); ++i)
      if (shown[i] == e) up = placed.dy[i];
    if (m.element(ingameDlg, e).y != y + shift + up) app.svc.setElementY(ingameDlg, e, y + shift + up);
  }
}

// The buttons of a question in one row above the hand, centred on the
// screen; each wide enough for its caption while the row fits the screen,
// else the captions are made smaller to fit their buttons.
void placeAnswerButtons(Tglapp& app, const std::vector<int32_t>& buttons) {
  if (buttons.empty() || ingameDlg < 1 || ingameDlg > app.dialogs.model.count()) return;
  TFXLDialogModel& m = app.dialogs.model;
  constexpr int kGap = kAnswerGap, kRowWidth = 780, kTextUnits = 17;
  std::vector<int> widths;
  int total = kGap * (int(buttons.size()) - 1);
  // Measured in the buttons' own font, the one their captions are fitted and
  // drawn in: the font current here is wider and made long captions' buttons
  // far wider than their words.
  const int font = m.getFont ? m.getFont() : 0;
  if (m.setFont) m.setFont(2);
  for (int32_t e : buttons) {
    const int design = answerButtonWidth(e);
    const int needed = int(m.measure(m.getCaption(ingameDlg, e, false)) * kTextUnits / 0.85f) + 1;
    widths.push_back(std::max(design, needed));
    total += widths.back();
  }
  if (m.setFont) m.setFont(font);
  if (total > kRowWidth) {
    const double f = double(kRowWidth - kGap * (int(buttons.size()) - 1)) / (total - kGap * (int(buttons.size()) - 1));
    total = kGap * (int(buttons.size()) - 1);
    for (int& w : widths) total += (w = int(w * f));
  }
  const TFXLDialog& dl = m.dialog(ingameDlg);
  int x = int(807 / 2.0 - total / 2.0) - dl.x;
  for (size_t i = 0; i < buttons.size(); ++i) {
    TFXLElement& el = m.element(ingameDlg, buttons[i]);
    el.width = widths[i];
    el.baseWidth = widths[i];
    app.svc.setElementX(ingameDlg, buttons[i], x);
    m.fitCaption(ingameDlg, buttons[i], 0, 1.0f, 0.5f);
    x += widths[i] + kGap;
  }
  placeAnswerRow(app);
  // The bid stepper stands left of the row.
  const int first = m.element(ingameDlg, buttons.front()).x;
  if (bidUpId) app.svc.setElementX(ingameDlg, bidUpId, first - kStepperLeft / 2);
  if (bidDownId) app.svc.setElementX(ingameDlg, bidDownId, first - kStepperLeft);
}

// Poker's raise buttons stand in a group above its raise answer: "-" on the
// left, the two half steps one above the other in the middle, "+" on the
// right. The rows the other games use get their heights back afterwards.
struct TStepperRows {
  bool kept = false;
  int y[4] = {};
};
TStepperRows stepperRows;

int32_t stepperElement(int i) {
  const int32_t ids[4] = {bidDownId, bidUpId, answerIconIds[0], answerIconIds[1]};
  return ids[i];
}

bool stepperBuilt() { return bidUpId && bidDownId && answerIconIds[0] && answerIconIds[1]; }

void keepStepperRows(Tglapp& app) {
  if (stepperRows.kept) return;
  for (int i = 0; i < 4; ++i) stepperRows.y[i] = app.dialogs.model.element(ingameDlg, stepperElement(i)).y;
  stepperRows.kept = true;
}

void placeRaiseButtons(Tglapp& app) {
  TFXLDialogModel& m = app.dialogs.model;
  if (!stepperBuilt() || !answerSuitIds[2]) return;
  keepStepperRows(app);
  const TFXLElement& raise = m.element(ingameDlg, answerSuitIds[2]);
  const TFXLElement& minus = m.element(ingameDlg, bidDownId);
  const TFXLElement& half = m.element(ingameDlg, answerIconIds[0]);
  const int centre = raise.x + raise.width / 2;
  const int y = raise.y - minus.height - 6;
  app.svc.setElementX(ingameDlg, bidDownId, centre - half.width / 2 - 4 - minus.width);
  app.svc.setElementX(ingameDlg, bidUpId, centre + half.width / 2 + 4);
  app.svc.setElementY(ingameDlg, bidDownId, y);
  app.svc.setElementY(ingameDlg, bidUpId, y);
  const int top = y + minus.height / 2 - half.height;
  for (int i = 0; i < 2; ++i) {
    app.svc.setElementX(ingameDlg, answerIconIds[i], centre - half.width / 2);
    app.svc.setElementY(ingameDlg, answerIconIds[i], top + i * half.height);
  }
}

void restoreStepperRows(Tglapp& app) {
  if (!stepperRows.kept) return;
  for (int i = 0; i < 4; ++i) app.svc.setElementY(ingameDlg, stepperElement(i), stepperRows.y[i]);
  stepperRows.kept = false;
}

// Blackjack's stake panel: "-" left of the stake answer, "+" right of it and
// the two small steps one above the other beside "+"; each control enabled
// while it can still change the stake.
void layoutBetPanel(Tglapp& app) {
  TShellServices& s = app.svc;
  if (!stepperBuilt() || !answerContinueId) return;
  const TBjStakeButtons b = blackjackStakeButtons();
  showStepperPairs(s, b.visible, b.upEnabled, b.downEnabled);
  if (!b.visible) {
    restoreStepperRows(app);
    return;
  }
  // The answer shows the stake offered now, also when the buttons are shown
  // again from the question (a new window size, a loaded game); the caption
  // may have grown with it.
  s.setCaption(ingameDlg, answerContinueId, blackjackStakeCaption());
  placeAnswerButtons(app, {answerContinueId});
  keepStepperRows(app);
  TFXLDialogModel& m = app.dialogs.model;
  const TFXLElement& stake = m.element(ingameDlg, answerContinueId);
  const TFXLElement& minus = m.element(ingameDlg, bidDownId);
  const TFXLElement& plus = m.element(ingameDlg, bidUpId);
  const TFXLElement& small = m.element(ingameDlg, answerIconIds[0]);
  constexpr int kGap = 8;
  const int middle = stake.y + stake.height / 2;
  s.setElementX(ingameDlg, bidDownId, stake.x - kGap - minus.width);
  s.setElementY(ingameDlg, bidDownId, middle - minus.height / 2);
  const int plusX = stake.x + stake.width + kGap;
  s.setElementX(ingameDlg, bidUpId, plusX);
  s.setElementY(ingameDlg, bidUpId, middle - plus.height / 2);
  for (int i = 0; i < 2; ++i) {
    s.setElementX(ingameDlg, answerIconIds[i], plusX + plus.width + kGap);
    s.setElementY(ingameDlg, answerIconIds[i], middle - small.height + i * small.height);
  }
}

// Tolb's bid stepper stands in the row, wherever the row stands.
void keepBidStepperInRow(Tglapp& app) {
  for (int32_t id : {bidUpId, bidDownId})
    if (id) app.svc.setElementY(ingameDlg, id, app.dialogs.model.element(ingameDlg, answerContinueId).y);
}

}  // namespace

std::vector<int32_t> answerButtons(int32_t count) {
  switch (count) {
    case 1: return {answerContinueId};
    case 2: return {answerYesId, answerNoId};
    case 3: return {answerThreeIds[0], answerThreeIds[1], answerThreeIds[2]};
    case 4: return {answerSuitIds[0], answerSuitIds[1], answerSuitIds[2], answerSuitIds[3]};
    case 5: return {answerFiveIds, answerFiveIds + 5};
    case 6: return {answerSixIds, answerSixIds + 6};
    case 7: return {answerGameTypeIds, answerGameTypeIds + 7};
    case 8: {
      std::vector<int32_t> all(answerGameTypeIds, answerGameTypeIds + 7);
      all.push_back(answerQueryId);
      return all;
    }
    default: return {};
  }
}

void showAnswerButtons(Tglapp& app, const TQuestionBlock& q, bool keepHidden, bool refreshOnly) {
  TShellServices& s = app.svc;
  if (!ingameDlg) return;
  if (!refreshOnly) {
    for (int32_t e = 1; e <= s.elementCount(ingameDlg); ++e) s.setVisible(ingameDlg, e, false);
    // The question's own text (who wants to play, the pot) stands over its answers.
    if (!q.optionCaption[0].empty()) coreServices().shell.setQuestionLine(q.optionCaption[0].str());
  }
  const std::vector<int32_t> buttons = answerButtons(q.optionCount);
  for (size_t i = 0; i < buttons.size(); ++i) {
    s.setVisible(ingameDlg, buttons[i], true);
    s.setEnabled(ingameDlg, buttons[i], true);
    s.setCaption(ingameDlg, buttons[i], q.optionCaption[i + 1].str());
  }
  const bool stepping = s.view().gameKind == gkTolb && bidSteppingFor(app, q.question);
  const bool stakePanel = s.view().gameKind == gkBlackjack && q.question == kBjQuestionStake;
  if (bidUpId && bidDownId) {
    app.dialogs.model.setHintText(ingameDlg, bidUpId, stepperHint(s.view().gameKind, true));
    app.dialogs.model.setHintText(ingameDlg, bidDownId, stepperHint(s.view().gameKind, false));
  }
  if (s.view().gameKind == gkPoker && q.question == 98) {
    updateBetButtons(s);
  } else if (stakePanel) {
    // Laid out below, once the answer has its place.
  } else if (stepping) {
    const TQuestionHooks& h = gameModule(gkTolb)->questions;
    shownBid = h.tolbBidStepIndex ? h.tolbBidStepIndex() : 0;
    bidStep(s, 0);
  } else {
    s.setVisible(ingameDlg, bidUpId, false);
    s.setVisible(ingameDlg, bidDownId, false);
  }
  placeAnswerButtons(app, buttons);
  if (s.view().gameKind == gkPoker && q.question == 98) placeRaiseButtons(app);
  else if (stakePanel) layoutBetPanel(app);
  else restoreStepperRows(app);
  if (stepping) keepBidStepperInRow(app);
  if (keepHidden || refreshOnly) return;
  // Shown as the top dialog: only the top one of the dialogs that return
  // somewhere takes clicks.
  app.showDialog(ingameDlg);
  // The keyboard starts on the first answer, unless that one throws the deal
  // away ("Kein Spiel"): one more Enter after the last answer must not.
  if (!buttons.empty()) {
    const std::string noGame = app.getFragment("f_dialog_spielkein");
    int32_t first = buttons.front();
    for (int32_t b : buttons)
      if (noGame.empty() || s.getCaption(ingameDlg, b).find(noGame) == std::string::npos) {
        first = b;
        break;
      }
    app.dialogs.model.focusDialog = ingameDlg;
    app.dialogs.model.focusElement = first;
  }
}

// The row placed again where it stands now; the steppers beside it follow.
void placeRowAndSteppers(Tglapp& app) {
  placeAnswerRow(app);
  const int kind = app.svc.view().gameKind;
  const int question = cg.gs.q.question;
  if (kind == gkPoker && question == 98) placeRaiseButtons(app);
  else if (kind == gkBlackjack && question == kBjQuestionStake) layoutBetPanel(app);
  else if (kind == gkTolb && bidSteppingFor(app, question)) keepBidStepperInRow(app);
}

void keepAnswerRowClearOfHand(Tglapp& app) {
  if (!ingameDlg || !answerContinueId || !app.svc.isDialogShown(ingameDlg) || moveCount > 0) return;
  TRowPlacedFor now = placedNow(app);
  // A line going away leaves the row where it stands: only a line drawn anew
  // (another text, another size) places it again.
  if (now.line[0] == 0) std::copy(std::begin(rowPlacedFor.line), std::end(rowPlacedFor.line), now.line);
  if (!now.cardsStill || now == rowPlacedFor) return;
  placeRowAndSteppers(app);
}

// The question line's text, drawn centred over the answer row; whether it
// changed.
bool setQuestionLineText(TShellServices& s, const std::string& text) {
  const std::string caption = text.empty() || text[0] == '!' ? text : "!" + text;
  const bool changed =
      s.getCaption(ingameDlg, answerTextId) != caption || s.isVisible(ingameDlg, answerTextId) != !text.empty();
  s.setCaption(ingameDlg, answerTextId, caption);
  s.setVisible(ingameDlg, answerTextId, !text.empty());
  return changed;
}

void installIngameActions(Tglapp& app) {
  app.setDialogAction("ingame", [&app](int32_t d, int32_t e) { ingameAction(app, d, e); });
  app.setDialogAction("scoreList", [&app](int32_t d, int32_t e) { scoreListAction(app, d, e); });
  app.setDialogAction("notice", [&app](int32_t d, int32_t e) { noticeAction(app, d, e); });

  // The hooks outlive this window: they reach it through glapp.
  TShellHooks& h = coreServices().shell;
  h.showAnswerButtons = [](const TQuestionBlock& q, bool keepHidden, bool refreshOnly) {
    if (glapp) showAnswerButtons(*glapp, q, keepHidden, refreshOnly);
  };
  h.hideIngameDialog = [] {
    if (glapp) glapp->svc.hideDialog(ingameDlg);
  };
  h.enableAnswer = [](int answer, bool enabled) {
    if (!glapp || !ingameDlg) return;
    const std::vector<int32_t> buttons = answerButtons(cg.gs.q.optionCount);
    if (answer >= 1 && answer <= int(buttons.size())) glapp->svc.setEnabled(ingameDlg, buttons[answer - 1], enabled);
  };
  h.setQuestionLine = [](const std::string& text) {
    if (!glapp || !ingameDlg || !answerTextId) return;
    TShellServices& s = glapp->svc;
    // A line set while the answers are on show, their row placed for no line
    // (the hand's total, told right after "17 und 4" asks), is placed with
    // the row at once: placed only with the next frame, the line was drawn
    // once where the row had left no room for it, over the row's middle far
    // from the hand. A line the row was placed with waits for the next
    // frame, where it is measured as drawn.
    const bool rowHadNoLine = rowPlacedFor.line[0] == 0;
    refusalShown = false;
    if (!setQuestionLineText(s, text) || !rowHadNoLine || !s.isDialogShown(ingameDlg)) return;
    for (int32_t e : answerButtons(cg.gs.q.optionCount))
      if (s.isVisible(ingameDlg, e)) {
        placeRowAndSteppers(*glapp);
        return;
      }
  };
  h.tellRefusal = [](const std::string& text) {
    if (!glapp || !ingameDlg || !answerTextId) return;
    TShellServices& s = glapp->svc;
    // A question without answers has no row on show: the line stands alone
    // where the row would, until the next decision hides the dialog. The
    // dialog may still count as shown from an earlier question, its line
    // where that row stood.
    if (!cg.gs.q.answerAllowed || cg.gs.q.optionCount <= 0)
      for (int32_t e = 1; e <= s.elementCount(ingameDlg); ++e) s.setVisible(ingameDlg, e, false);
    // The row and the line are placed together, right here.
    setQuestionLineText(s, text);
    refusalShown = !text.empty();
    placeAnswerRow(*glapp);
    if (!s.isDialogShown(ingameDlg)) glapp->showDialog(ingameDlg);
  };
  h.openScoreDialog = [] {
    if (glapp) glapp->svc.openDialog(scoreListDlg);
  };
  h.hideScoreDialog = [] {
    if (glapp) glapp->svc.hideDialog(scoreListDlg);
  };
  h.scoreListInView = [] {
    if (!glapp) return;
    showScoreList();
    // The tutorial panel's "Zurück" and "Weiter" lead on from here: a button
    // of the sheet's own beside them, of the same name, would say two things.
    glapp->svc.setVisibleNow(scoreListDlg, 2, false);
    glapp->svc.openDialog(scoreListDlg);
  };
  h.showScoreList = [](int) { showScoreList(); };
  h.showGameResult = [] { showGameResult(); };
  h.showResult = [](const std::string& text, int kind, int placement) {
    if (!glapp) return;
    glapp->messageBox(text, glapp->svc.getFragment("f_dialog_spielergebnis"), kind, continueCaption(*glapp), placement);
  };
  h.congratulate = [](const std::string& caption, const std::string& text) {
    if (glapp) glapp->messageBox(text, caption, 0, continueCaption(*glapp));
  };
  // The bid stepper is offered wherever the window offers it.
  if (TGameModule* tolb = gameModule(gkTolb)) {
    tolb->questions.tolbBidStepOn = [] { return glapp && tolbBidStepOn(glapp->svc); };
    tolb->questions.tolbHoldStepOn = [] { return glapp && tolbHoldStepOn(glapp->svc); };
  }
}

void bindScoreList(Tglapp& app) {
  TScoreDialog& d = scoreDialog();
  d.model = &app.dialogs.model;
  d.dialog = scoreListDlg;
  d.scoreList = scoreSheetListId;
  d.totalsList = scoreTotalsListId;
  d.statusLabel = scoreNoteId;
  d.clickElement = [](int dialog, int element) {
    if (glapp) glapp->svc.clickElement(dialog, element);
  };
  d.aspectFactor = [] { return glapp ? double(glapp->aspectFactor()) : 1.0; };
  scoreColumnWidth() = [](int column) {
    if (!glapp || !glapp->graphics || !glapp->graphics->renderer) return 0.0;
    const TFXLDialogModel& m = glapp->dialogs.model;
    if (scoreListDlg < 1 || scoreListDlg > m.count() || scoreSheetListId < 1 ||
        scoreSheetListId > m.dialog(scoreListDlg).elementCount)
      return 0.0;
    // The list as the next frame draws it: fitted to the window's shape (a
    // layout being set holds a 4:3 geometry until then), the look following
    // the game in play.
    glapp->graphics->syncLook();
    glapp->relayoutAll();
    const TFXLDialogRenderer& r = *glapp->graphics->renderer;
    return gridTextRoom({r.panels, screenAspect, r.playerCount}, scoreListDlg, m.element(scoreListDlg, scoreSheetListId),
                        column);
  };
  // The list draws its cells in the small font and at the dialogs' text
  // scale (narrower on a wide window): its texts are measured so.
  scoreCellTextWidth() = [](std::string_view text) {
    if (!glapp) return double(text.size());
    TFXLDialogModel& m = glapp->dialogs.model;
    const int font = m.getFont ? m.getFont() : 0;
    if (m.setFont) m.setFont(2);
    const double w = m.measure(text);
    if (m.setFont) m.setFont(font);
    const float scale = glapp->textSizeFactor;
    return scale > 0 ? w * glapp->dialogTextScale() / scale : w;
  };
  // A layout sets the geometry of a 4:3 screen; the dialog is fitted to the
  // window's shape again, or it keeps its raw width and leaves the screen.
  d.afterLayout = [] {
    if (!glapp) return;
    if (glapp->graphics) {
      glapp->graphics->syncLook();
      glapp->graphics->renderer->panels.adjustBlackjackDialog(scoreNoteId);
    }
    glapp->relayoutAll();
  };
  // Tolb's descriptions are broken where the drawn text reaches its column's end.
  resultTextHooks().textWidth = [](std::string_view text) {
    return glapp ? double(glapp->dialogs.model.measure(text)) : double(text.size());
  };
}

void unbindScoreList(Tglapp& app) {
  if (scoreDialog().model != &app.dialogs.model) return;
  resetScoreDialog();
  scoreColumnWidth() = nullptr;
  scoreCellTextWidth() = nullptr;
  resultTextHooks().textWidth = [](std::string_view text) { return double(text.size()); };
}
