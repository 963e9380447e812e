/*
 * Puts Old Maid into the core's game table. Registration first hooks up the layout, the table
 * hooks and the info panel, then fills a TGameModule with lambdas and moves it into the core under
 * gkOldMaid, so a field has to be set before that last call. The lambdas mostly pass on to the
 * oldmaid functions, which share the game state in cg.gs, the region inside it and the options
 * page. oldmaidNewGame sets up a game, oldmaidMainStep advances it step by step, and the question
 * and text callbacks read what it left.
 */
#include "core/ai.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/infopanel.h"
#include "core/piles.h"
#include "core/tutorialrules.h"
#include "games/oldmaid/oldmaid.h"
#include "games/oldmaid/oldmaidlayout.h"

void registerOldMaidModule() {
  oldmaidRegisterLayout();
  oldmaidRegisterTableHooks();
  registerKindPanel(gkOldMaid, oldmaidUpdatePanel);
  TGameModule m;
  m.name = "Old Maid";
  m.newGame = [](bool newMatch) { oldmaidNewGame(newMatch); };
  setTutorialRules(gkOldMaid, [] {
    // The default rules, three seats; the player's own choices stay on his page.
    TOldMaidOptionsPage& page = oldmaidOptionsPage();
    const TOldMaidOptionsPage own = page;
    page = TOldMaidOptionsPage{};
    page.players = 2;
    // Copies the page into the region and sets playerCount to 2 + 1 = 3, so putting the player's
    // own page back afterwards does not undo the tutorial's rules.
    oldmaidReadOptions();
    page = own;
  });
  m.setupView = [](int) { oldmaidCardOrder(); };
  m.mainStep = [](TGameState&) { oldmaidMainStep(); };
  m.createAI = [] { return oldmaidCreateAI(); };
  m.buildResult = [] { oldmaidBuildResult(); };
  m.resultText = [](const TGameResult& r, std::string& text) { oldmaidResultText(r, text); };
  m.statusLine = [](const TGameResult&, std::string& text) { oldmaidStatusLine(text); };
  m.matchOver = [](const TGameResult&) { return oldmaidMatchOver(); };
  m.highscoreEntry = [](std::string& text) { oldmaidHighscoreEntry(text); };
  m.handOpen = [](int pile, bool) { return oldmaidHandOpen(pile); };
  m.oldmaidDrawFrom = [] { return oldmaidDrawFrom(); };
  m.oldmaidChosenSeat = [] { return 0; };
  // A click on a hand the player may not draw from tells him whom to draw from.
  m.refusedCardText = [](int pile, int) { return oldmaidRefusedDrawText(pile); };
  m.drawsFromOtherHands = true;
  m.refusedClickText = [](int kind, int, int) { return oldmaidRefusedClickText(kind); };
  // Pile 14 copies the card last laid on the table pile.
  m.copyPile = [](int pile) { return pile == 14; };
  m.dealSummary = [] {
    std::string s = "start seat " + std::to_string(cg.gs.startSeat) + ", pairs";
    // A pair pile holds both cards of each pair, so 14 cards count as 7 pairs.
    for (int seat = 1; seat <= playerCount; ++seat) s += " " + std::to_string(pileAt(oldmaidPairPile(seat)).count / 2);
    return s + ", last card with seat " + std::to_string(cg.gs.akspieler);
  };
  m.questions.build = [](TQuestionBlock& q, int question) { return oldmaidBuildQuestion(q, question); };
  m.questions.oldmaidChoosing = [] { return oldmaidRegion().omChooseSource != 0; };
  registerGameModule(gkOldMaid, std::move(m));
}
