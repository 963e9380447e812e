// Schnapsen's places on the table: the two trick piles, the talon beside the
// turned-up trump card, the two cards of a trick, and the marriage shown when
// the human points at a Queen or King.
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "games/schnapsen/schnapsen.h"
#include "games/schnapsen/schnapsenlayout.h"
#include "platform/rng.h"
#include "table/kindcarddraw.h"
#include "table/layout.h"
#include "table/tablehooks.h"

namespace {

// How far the trump card lies out from under the talon, in card units.
constexpr int kTrumpOut = 100;

void layoutTable() {
  TSpieler& won1 = pileAt(7);
  won1.homePlacement.x += 1300;
  won1.homePlacement.z += 250;
  won1.homePlacement.a3 = 195;
  TSpieler& won2 = pileAt(8);
  won2.homePlacement.x += 700;
  won2.homePlacement.a3 = 0;
  TSpieler& talon = pileAt(kSnpTalon);
  talon.homePlacement.x -= 100;
  talon.homePlacement.z -= 400;
  TSpieler& trump = pileAt(kSnpTrump);
  trump.homePlacement = TPlacement{0, 274, -350, -80, -6, 0};
  // The trump card lies across under the talon, a little askew, and reaches
  // out beyond it far enough for its index to show; the look only, so the
  // cosmetic stream.
  kt::RandomStream& r = kt::cosmeticRandom();
  for (int i = 1; i <= kPileCapacity; ++i) {
    TPlacement& p = pileCardAt(trump, i).place.pos;
    p.x = float(kTrumpOut + r.between(-10, 9));
    p.y = float(r.between(-10, 9));
    p.z = float(2 * i - 1);
    p.a1 = p.a2 = 0;
    p.a3 = float(r.between(95, 114));
  }
}

}  // namespace

// The trick lies this far back from the seat spot the trick games share:
// there its lower edge met the top of the player's hand, and a hand card
// rising under the pointer hid a quarter of the card the opponent led.
constexpr float kTrickBack = 120;

void schnapsenRegisterTableHooks() {
  TTableLink& L = tableLink();
  L.schnapsenLayoutTable = [] { layoutTable(); };
  L.schnapsenMarriage = [](int mode, int suit) { schnapsenMarriage(mode, suit); };
  L.schnapsenCardFaceUp = [](int pile, int slot) { return schnapsenCardFaceUp(pile, slot); };
  L.schnapsenPointsText = [](int pile, std::string& text) { schnapsenPointsText(pile, text); };
  // The hook serves several games: other kinds keep what was there.
  auto previous = L.trickSpot;
  L.trickSpot = [previous](uint8_t kind, int seat, TCardPlacement& out) {
    if (kind != gkSchnapsen) {
      if (previous) previous(kind, seat, out);
      return;
    }
    out.pos.x = pileAt(kSnpTrick).count == 0 ? -40.0f : 40.0f;
    out.pos.y -= kTrickBack;
    out.pos.a1 = out.pos.a2 = out.pos.a3 = 0;
  };
}

namespace {

// Seat 1's five or six cards lie close.
float fanShift(int seat, float u) { return seat == 1 ? u * 0.7f : u; }

// The table's spots are laid all at once, before a card is played: the card
// led lies left, the one played on it right. Laid from the pile's count
// alone, both lay on one spot and the second card hid the card led.
constexpr float kTrickApart = 40;

void tablePile() {
  TSpieler& trick = pileAt(kSnpTrick);
  for (int slot = 1; slot <= 2; ++slot) {
    TPlacement& p = pileCardAt(trick, slot).place.pos;
    p.x = slot == 1 ? -kTrickApart : kTrickApart;
  }
}

}  // namespace

void schnapsenRegisterLayout() {
  registerKindLayout(gkSchnapsen, {.wonPiles = true,
                                   .fanShift = fanShift,
                                   .tablePile = tablePile,
                                   .ownPiles = [] { tableLink().schnapsenLayoutTable(); }});
  // The trump card under the talon takes a pick though it is never taken by
  // a click: the player is told how it is exchanged.
  registerKindCardDraw(gkSchnapsen, {.everyCentrePilePicked = true});
}
