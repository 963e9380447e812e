/*
 * Connects Rommé and Gin Rummy to the rest of the program by filling tables of callbacks, most of
 * which just pass the call on. Both games share one module under gkRomme, and the ginFlag in the
 * shared state decides which rules apply. The callbacks capture no state and read it when they are
 * called, so they follow a change of game or options without a new registration. The hooks for
 * melds, result texts and the score sheet are shared tables outside the module, which is why some
 * of them check the game kind first.
 */
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/gamemodule.h"
#include "core/infopanel.h"
#include "core/melds.h"
#include "core/resulttexts.h"
#include "core/scoresheet.h"
#include "core/tutorialrules.h"
#include "games/romme/romme.h"
#include "games/romme/ginoptions.h"
#include "games/romme/rommeoptions.h"
#include "games/romme/rommequestions.h"
#include "games/romme/rommelayout.h"
#include "table/tablehooks.h"

void registerRommeModule() {
  rommeRegisterLayout();
  registerKindPanel(gkRomme, rommeUpdatePanel);
  TGameModule m;
  m.name = "Romme";
  m.newGame = [](bool newMatch) { rommeNewGame(newMatch); };
  // The default rules, seat 1 dealing; the player's own choices stay on his pages.
  const auto tutorialRules = [] {
    // Asks the menu's choice, since ginFlag may still belong to the game played before.
    const bool gin = cg.gs.menuGameKind == gkGinRummy;
    rommeDefaultOptions(gin);
    if (gin) {
      TGinOptionsPage& page = ginOptionsPage();
      // The options readers take their values from the shared page. The player's page is therefore
      // copied, replaced by a default one for the reading, and put back afterwards.
      const TGinOptionsPage own = page;
      page = TGinOptionsPage{};
      ginReadOptions();
      page = own;
    } else {
      TRommeOptionsPage& page = rommeOptionsPage();
      const TRommeOptionsPage own = page;
      page = TRommeOptionsPage{};
      // Set on the temporary page only, so the tutorial's three players do not alter the player's
      // own choice.
      page.players = 3;
      rommeReadOptions();
      page = own;
    }
    // Must follow the reading of the options, which could set the dealer again. In rommeNewGame
    // the value 2 stands for seat 1.
    rommeState().firstDealer = 2;
  };
  setTutorialRules(gkRomme, tutorialRules);
  setTutorialRules(gkGinRummy, tutorialRules);
  m.setupView = [](int) { rommeSetupView(); };
  m.mainStep = [](TGameState&) { rommeMainStep(); };
  m.computerMove = [] { rommeComputerMove(); };
  m.applyDecision = [](uint8_t kind, int a, int b) { rommeApplyDecision(kind, a, b); };
  m.buildResult = [] { rommeBuildResult(); };
  m.resultText = [](const TGameResult& r, std::string& text) { rommeResultText(r, text); };
  m.statusLine = [](const TGameResult&, std::string& text) { rommeStatusLine(text); };
  m.matchOver = [](const TGameResult&) { return rommeMatchOver(); };
  m.highscoreEntry = [](std::string& text) { rommeHighscoreEntry(text); };
  m.dealSummary = [] { return rommeDealSummary(); };
  m.legalCard = [](int pile, int slot) { return rommeLegalCard(pile, slot); };
  // A click on a card the rules keep in hand is turned away with the rule.
  m.refusedCardText = [](int pile, int slot) { return rommeRefusedDiscardText(pile, slot); };
  m.refusedClickText = [](int kind, int pile, int slot) { return rommeRefusedClickText(kind, pile, slot); };
  m.handOpen = [](int pile, bool) { return rommeHandOpen(pile); };
  m.setVariantFlag = [] { rommeState().ginFlag = 1; };
  m.variantActive = [] { return rommeGin(); };
  // The card to match (14) only copies the last card laid on the meld pile.
  m.copyPile = [](int pile) { return pile == 14; };
  // A reference into m, so it must not be used once m has been moved into the registry below.
  TQuestionHooks& q = m.questions;
  q.build = [](TQuestionBlock& question, int code) {
    return rommeBuildQuestion(question, code, rommeGin(), int(rommeState().upcardPasses));
  };
  q.updateSelection = [] { rommeUpdateSelection(); };
  q.cardsBySelection = true;
  registerGameModule(gkRomme, std::move(m));

  TMeldHooks& h = meldHooks();
  h.isset = [](const THand& cards, int player, bool strict, bool free) { return isset(cards, player, strict, free); };
  h.rommeHandPoints = [](const THand& hand) { return rommeHandPoints(hand); };
  h.rommeRemainderAllowed = [](const THand& hand, const THand& cards) { return rommeRemainderAllowed(hand, cards); };
  h.rommeLayOffAnyMeld = [] { return rommeLayOffAnyMeld(); };
  h.rommeLongSets = [] { return rommeState().duplicatesInSets != 0; };
  h.ginFlag = [] { return rommeGin(); };
  // Hands out a pointer to the live list and no copy: rommeNewGame empties it and actionStep adds
  // to it.
  h.ginLaidOffCards = []() -> const THand* { return &rommeState().layoffsOnOpponent; };
  h.akspieler = [] { return int(cg.gs.akspieler); };
  // ginFlag keeps its value when another game is chosen, so the game kind has to be tested as
  // well.
  tableLink().ginFlag = [] { return cg.gameKind() == gkRomme && rommeGin(); };

  TResultTextHooks& rt = resultTextHooks();
  rt.ginRummy = [] { return cg.gameKind() == gkRomme && rommeGin(); };
  rt.rommePlusPoints = [] { return rommeState().positiveScoring != 0; };
  TScoreSheetHooks& sh = scoreSheetHooks();
  sh.ginBonusPoints = [](int player, int kind) { return ginBonusPoints(player, kind); };
  sh.ginBonusName = [](int kind) { return ginBonusName(kind); };
}
