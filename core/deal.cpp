// Setting the table up for a deal.
#include <algorithm>

#include "core/ai.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"

namespace {
TShellHooks& shell() { return coreServices().shell; }

// Schwimmen keeps two reserved int32 per seat plan that every new deal clears.
constexpr size_t kSchwimmenSeatPlans = 32;  // seat plans [0..6] at this offset of the region
constexpr size_t kSchwimmenPlanSize = 48;
constexpr size_t kSchwimmenPlanReserved = 28;  // two int32 at +28 and +32 of each plan
}  // namespace

void TCG::prepareTable() {
  TTableHooks& table = coreServices().table;
  shell().prepareGameBar();
  table.layoutTable(0);
  for (int seat = 1; seat <= std::min<int>(playerCount, kMaxSeats); ++seat)
    if (table.isHandOpen(seat, false)) table.placeSeatPile(seat);
  // The variants keep their own names.
  const int kind = gameKind();
  TGameModule* m = gameModule(kind);
  if (m && m->variantActive && m->variantActive()) {
    for (const TGameKindInfo& g : gameKinds())
      if (g.runsAs == kind && g.kind != kind) shell().copyGameNames(kind, g.kind);
  }
  if (m && m->prepareTable) m->prepareTable();
  gs.cardsMoving = 0;
}

void TCG::resetTable() {
  TPileAccess& piles = coreServices().piles;
  // A tutorial's fixed rules may seat another number of players than the
  // player's own game: they apply before the seats are cleared and laid out.
  if (gs.tutorialRunning) shell().tutFixOptions(gameKind());
  // 1. Deal settings.
  gs.shufflePasses = 0;
  gs.cardsMoving = 0;
  gs.quickDeal = shell().displaySettingCopy();
  // 2., 3. Game bar and card size.
  shell().prepareGameBar();
  gs.cardScale = shell().cardSizeSetting() == 1 ? 0.8f : 1.0f;
  gs.meldView = 0;
  // 4. Per-seat lists.
  for (int seat = 1; seat <= std::clamp<int>(playerCount, 0, kMaxPlayers); ++seat) {
    TGameState::seatHand(gs.aiKnownCards, seat).anz = 0;
    TGameState::seatHand(gs.aiDiscardedCards, seat).anz = 0;
    TGameState::seatHand(gs.aiDrawnCards, seat).anz = 0;
    const size_t plan = kSchwimmenSeatPlans + kSchwimmenPlanSize * seat + kSchwimmenPlanReserved;
    std::fill(gs.schwimmen + plan, gs.schwimmen + plan + 8, uint8_t{0});
  }
  // 5. No question.
  gs.q.takeAllowed = 0;
  gs.q.question = 0;
  // 6. Info panel and seat piles.
  shell().resetInfoPanel();
  playerCount = header.savedPlayerCount;
  shell().hideTurnMarkers();
  for (int seat = 1; seat <= std::clamp<int>(playerCount, 0, kMaxSeats); ++seat) piles.setCards(seat, THand{});
  // 7. Every pile belongs to its own number again.
  for (int pile = 1; pile <= 20; ++pile) piles.setSeat(pile, pile);
  coreServices().table.layoutTable(1);
  piles.clearMotion();
  // 9., 10. Names and skills from the options dialogs.
  nameOf(gs.setupAt(1)).set(shell().playerNameChoice(gs.menuGameKind));
  if (gs.setupAt(1).voice < 1 || gs.setupAt(1).voice > 6) gs.setupAt(1).voice = 4;
  for (int seat = 1; seat <= std::clamp<int>(playerCount, 0, kMaxPlayers); ++seat) {
    TSeatOptions& o = gs.seatOptions[seat];
    o.skill = shell().skillChoice(gs.menuGameKind, seat);
    o.randomLevel = 0;
    if (o.skill == skillRandom) {
      o.skill = skillPro;
      o.randomLevel = 1;
    }
  }
  gs.seatOptions[1].skill = skillPro;
  // 11. Graphics, computer players and the tutorial's fixed options again:
  // they also restart the random stream, so the deal draws the same lots
  // whatever the steps above took from it.
  shell().reloadEnvironment();
  createCardAI();
  if (gs.tutorialRunning) shell().tutFixOptions(gameKind());
}
