#include "games/tolb/tolbhooks.h"

#include <algorithm>
#include <cmath>

#include "core/cardhooks.h"
#include "core/cards.h"
#include "core/infopanel.h"
#include "core/piles.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbrules.h"

namespace {

// Tolb's panel is the shared info panel; its pictures (0 the standard seat
// picture, game types 1..4, 10, 11, 12) are the panel's own numbers.
TTolbPanel defaultPanel() {
  TTolbPanel p;
  p.showPanel = [](bool shown) { infoPanel().show(shown); };
  p.hideGameButtons = [] { infoPanel().clearMarks(); };
  p.showTypeMarker = [](int gameType) { infoPanel().typeMarker(gameType); };
  p.seatMarker = [](int seat, int picture, bool visible) { infoPanel().seatMarker(seat, picture, visible); };
  p.cardButton = [](int slot, bool visible) { infoPanel().cardButton(slot, visible); };
  // Every played card shows all the buttons again: one call instead of 54.
  p.allCardButtons = [](bool visible) {
    TInfoPanel& panel = infoPanel();
    if (panel.allCardButtons && kTolbCardButtons == kPanelCardButtons) return panel.allCardButtons(visible);
    for (int i = 1; i <= kTolbCardButtons; ++i) panel.cardButton(i, visible);
  };
  p.clearBidLabel = [](int seat) { infoPanel().seatText(seat, std::string()); };
  p.redraw = [] { infoPanel().redraw(); };
  return p;
}

static_assert(int(tgClubs) == ppClubs && int(tgDiamonds) == ppDiamonds && int(tgNull) == ppNull &&
              int(tgGrand) == ppGrand && int(tgRamsch) == ppRamsch);

TTolbPanel g_panel = defaultPanel();

bool isTolbGameType(int t) { return (t >= tgClubs && t <= tgDiamonds) || t == tgNull || t == tgGrand || t == tgRamsch; }

// The seat whose hand holds the card (the last one found; seat 1 when none).
int holderOf(TCard card) {
  int holder = 1;
  for (int s = 1; s <= 3; ++s)
    if (handhask(pileAt(s).hand, card)) holder = s;
  return holder;
}

}  // namespace

TTolbPanel& tolbPanel() { return g_panel; }
void resetTolbPanel() { g_panel = defaultPanel(); }

// ---- Rule hooks --------------------------------------------------------------

bool tolbLegalCard(TCard card) {
  const int phase = tolbPhase();
  // Dealing, bidding, widow and declaration: any card may be picked.
  if (phase == 1 || phase == 6 || phase == 7) return true;
  THand playable;
  playablecards(pileAt(holderOf(card)).hand, playable);
  if (!handhask(playable, card)) return false;
  // The pushing round passes jacks on only by the house rule.
  if (phase == 9 && card.t == rkJack && !tolbOptions().pushJacks) return false;
  return true;
}

bool tolbMayPlayOn(TCard, TCard) { return true; }

bool tolbAnyCardSelectable() {
  const int phase = tolbPhase();
  return phase == 6 || phase == 7 || tolbEnv().tutorialRunning();
}

bool tolbHandOpen(int seat, bool showOwn) {
  if (currentGameKind() != gkTolb) return false;
  const int phase = tolbPhase();
  if (phase != 4 && phase != 5 && phase != 8) return false;
  const TTolbGame& g = tolbGame();
  if (seat != g.declarer || g.level != tlOuvert) return false;
  return seat != 1 || showOwn;
}

float tolbTrickLayerStep() { return 0.3f; }

float tolbLastTrickFade() {
  if (currentGameKind() != gkTolb) return 0.0f;
  return tolbEnv().lastTrickDialogFade();
}

void tolbBuildDeck() {
  TSpieler& pile = pileAt(kTolbWidowPile);
  int n = 0;
  for (int rank = rkSeven; rank <= rkAce; ++rank)
    for (int suit = sfClubs; suit <= sfDiamonds; ++suit) pileCardAt(pile, ++n).code = makecard(rank, suit);
  pile.count = n;
  piletohand(pile);
  handshuffle(pile.hand);
  handtopile(pile);
}

void tolbDealAtOnce() {
  tolbBuildDeck();
  const THand deck = pileAt(kTolbWidowPile).hand;
  for (int seat = 1; seat <= 3; ++seat) {
    TSpieler& p = pileAt(seat);
    p.hand.anz = 0;
    for (int i = 0; i < 10; ++i) handaddk(p.hand, deck.k[(seat - 1) * 10 + i]);
    p.role = seat;
    handtopile(p);
  }
  TSpieler& widow = pileAt(kTolbWidowPile);
  widow.hand.anz = 0;
  handaddk(widow.hand, deck.k[30]);
  handaddk(widow.hand, deck.k[31]);
  handtopile(widow);
}

void tolbInstallCardHooks() {
  TKindCardHooks h;
  h.trumpType = [] { return int(tolbContract().orderType); };
  h.trick = []() -> const THand* { return &tolbState().trickList; };
  h.cardPoints = [](int rank) -> int32_t { return rank >= 1 && rank <= 15 ? cardpoints(rank) : 0; };
  h.phase = [] { return int(tolbPhase()); };
  registerKindCardHooks(gkTolb, h);
}

// ---- Placement ----------------------------------------------------------------

void tolbPlaceTrickCards() {
  TSpieler& trick = pileAt(kTolbTrickPile);
  const THand& bySeat = tolbState().trickBySeat;
  for (int i = 1; i <= std::min(3, int(trick.count)); ++i) {
    TPileCard& rec = pileCardAt(trick, i);
    int seat = 0;
    for (int s = 1; s <= std::min(3, int(bySeat.anz)); ++s)
      if (sameCard(handAt(bySeat, s), rec.code)) seat = s;
    if (seat > 0) rec.place.pos = tolbEnv().trickspot(seat, seat);
    rec.place.pos.z = float(i) * 0.5f - 97.5f;
  }
  TSpieler& last = pileAt(kTolbLastTrickPile);
  for (int i = 1; i <= std::min(3, int(last.count)); ++i) {
    TPileCard& rec = pileCardAt(last, i);
    // The seat that played it is kept in the suit byte of marker record 3 + i.
    const int seat = pileCardAt(last, 3 + i).code.f;
    if (seat >= 1 && seat <= 3) rec.place.pos = tolbEnv().trickspot(seat, seat);
    rec.place.pos.z = float(i) * 0.5f - 97.0f;
  }
  last.homePlacement = trick.homePlacement;
  last.shownPlacement = trick.homePlacement;
}

// ---- Info panel ------------------------------------------------------------------

namespace {

// The deal, the bidding and the widow phase until play begins: the game
// being played is not known yet.
bool tolbGameUnknown() {
  const int phase = tolbPhase();
  return phase == 1 || phase == 6 || (phase == 7 && tolbStepCounter() < 4);
}

}  // namespace

void tolbShowGameType() {
  if (tolbEnv().playState() == 1) tolbPanel().showPanel(true);
  tolbPanel().hideGameButtons();
  const int type = tolbGame().gameType;
  if (tolbPanel().showTypeMarker) tolbPanel().showTypeMarker(!tolbGameUnknown() && isTolbGameType(type) ? type : 0);
}

void tolbUpdatePanel() {
  const TTolbPanel& panel = tolbPanel();
  // Run every frame: without markers to set (no panel shows them) nothing is worked out.
  if (!panel.showTypeMarker && !panel.seatMarker) return;
  const int phase = tolbPhase();
  // The last deal's game marker goes with the new deal, not only once the
  // next card is asked for.
  if (panel.showTypeMarker && tolbGameUnknown()) panel.showTypeMarker(0);
  if (!panel.seatMarker) return;
  for (int s = 1; s <= 3; ++s) panel.seatMarker(s, 0, (phase == 6 || phase == 7) && s == tolbAkspieler());
  if (phase != 4) return;
  const TTolbGame& g = tolbGame();
  if (g.declarer < 1 || g.declarer > 3) return;
  const bool ramsch = g.ramsch || g.gameType == tgRamsch;
  panel.seatMarker(g.declarer, isTolbGameType(g.gameType) ? g.gameType : 0, !ramsch);
}

void tolbHandButtons() {
  pileCardAt(pileAt(kTolbWidowPile), 2).place.pos.a3 = 50.0f;
  TSpieler& own = pileAt(1);
  piletohand(own);
  const int shown = std::min(int(own.hand.anz), kTolbCardButtons);
  const bool asking = tolbEnv().askingForCard();
  const bool gate = tolbAnyCardSelectable();
  for (int i = 1; i <= shown; ++i) {
    const TCard c = handAt(own.hand, i);
    tolbPanel().cardButton(i, (asking && tolbLegalCard(c)) || gate);
  }
  // Buttons of cards that left the hand must not stay behind.
  for (int i = shown + 1; i <= kTolbCardButtons; ++i) tolbPanel().cardButton(i, false);
  tolbPanel().redraw();
}

void tolbClearBidLabels() {
  for (int s = 1; s <= 3; ++s) tolbPanel().clearBidLabel(s);
}

// ---- Remarks -------------------------------------------------------------------

void tolbTrickRemark(int kind, int seat, int value) {
  // Remote humans make their own remarks.
  if (tolbEnv().netActive() && tolbEnv().netSeatStatus(seat) != 0) return;
  if (kind == 1 || kind == 2) {
    const TTolbGame& g = tolbGame();
    if (value < 20 || g.ramsch || g.gameType == tgNull || g.gameType == tgRamsch || tolbIsNullOrRamsch()) return;
    const int tier = value >= 30 ? 3 : value >= 24 ? 2 : 1;
    const double weight = tier == 3 ? 80 : tier == 2 ? 60 : 40;
    const int importance = int(std::nearbyint(weight * 0.6 + 34));
    tolbEnv().comment(seat, 0, importance, value, kind == 1 ? tier : -tier);
    return;
  }
  if (kind == 3 && tolbAkspieler() != 1 && value >= 1 && value <= 4) {
    static constexpr int kImportance[4] = {70, 85, 92, 96};
    tolbEnv().comment(seat, 2, kImportance[value - 1], value, 0);
  }
}
