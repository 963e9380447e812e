#include "core/ai.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/infopanel.h"
#include "core/kindshellhooks.h"
#include "core/piles.h"
#include "core/seatpanels.h"
#include "core/tutorialrules.h"
#include "games/gofish/gofish.h"
#include "games/gofish/gofishlayout.h"

namespace {

// A seat's label counts the books it has laid down.
void booksLabel(int seat, TSeatLabelView& view) {
  if (seat < 1 || seat > playerCount || gofishBooks(seat) == 0) return;
  view.bubbleText = std::to_string(gofishBooks(seat));
  view.bubbleShown = true;
}

// The cards the seat on turn holds up: the one rank it is about to ask for.
int chosenCards() {
  const int seat = cg.gs.akspieler;
  if (seat < 1 || seat > playerCount) return 0;
  const TSpieler& hand = pileAt(seat);
  int chosen = 0;
  for (int s = 1; s <= hand.count; ++s)
    if (pileCardAt(hand, s).anim.moving) ++chosen;
  return chosen;
}

}  // namespace

void registerGoFishModule() {
  gofishRegisterLayout();
  gofishRegisterTableHooks();
  registerKindSeatLabel(gkGoFish, booksLabel);
  registerKindPanel(gkGoFish, gofishUpdatePanel);
  TGameModule m;
  m.name = "Go Fish";
  m.newGame = [](bool newMatch) { gofishNewGame(newMatch); };
  setTutorialRules(gkGoFish, [] {
    // The default rules, three seats; the player's own choices stay on his page.
    TGoFishOptionsPage& page = gofishOptionsPage();
    const TGoFishOptionsPage own = page;
    page = TGoFishOptionsPage{};
    page.players = 2;
    gofishReadOptions();
    page = own;
  });
  m.setupView = [](int) { gofishCardOrder(); };
  m.mainStep = [](TGameState&) { gofishMainStep(); };
  m.createAI = [] { return gofishCreateAI(); };
  m.buildResult = [] { gofishBuildResult(); };
  m.resultText = [](const TGameResult& r, std::string& text) { gofishResultText(r, text); };
  m.statusLine = [](const TGameResult&, std::string& text) { gofishStatusLine(text); };
  m.matchOver = [](const TGameResult&) { return gofishMatchOver(); };
  m.highscoreEntry = [](std::string& text) { gofishHighscoreEntry(text); };
  // Pile 14 copies the card last laid on the table pile.
  m.copyPile = [](int pile) { return pile == 14; };
  m.dealSummary = [] {
    std::string s = "start seat " + std::to_string(cg.gs.startSeat) + ", books";
    for (int seat = 1; seat <= playerCount; ++seat) s += " " + std::to_string(gofishBooks(seat));
    return s + ", stock " + std::to_string(pileAt(kGoFishStock).count);
  };
  m.plateText = [](int seat) { return gofishPlateText(seat); };
  m.questions.build = [](TQuestionBlock& q, int question) { return gofishBuildQuestion(q, question); };
  m.refusedClickText = [](int kind, int, int) { return gofishRefusedClickText(kind); };
  registerGameModule(gkGoFish, std::move(m));

  TKindShellHooks shell;
  shell.selectedCount = [] { return chosenCards(); };
  registerKindShellHooks(gkGoFish, std::move(shell));
}
