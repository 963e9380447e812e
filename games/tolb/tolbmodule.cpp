/*
 * Connects Tolb to the core: one registration call installs the card hooks, layout, card drawing
 * and seat labels, then fills a game module and a set of kind shell hooks and registers both under
 * gkTolb. The hooks are small lambdas without captures that forward to Tolb's functions or read
 * its shared state when they are called, so registering copies no game state. Where the core asks
 * about the legality of a card by pile and slot, the place is first checked and turned into a
 * card.
 */
#include "core/gamemodule.h"
#include "core/kindshellhooks.h"
#include "core/piles.h"
#include "games/tolb/tolb.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbai.h"
#include "games/tolb/tolbcarddraw.h"
#include "games/tolb/tolbhooks.h"
#include "games/tolb/tolblabels.h"
#include "games/tolb/tolblayout.h"
#include "games/tolb/tolbmain.h"
#include "games/tolb/tolbquestions.h"
#include "games/tolb/tolbresult.h"
#include "games/tolb/tolbsummary.h"

namespace {

// The card in a slot of a pile, for the hooks the core asks by place.
bool cardAt(int pile, int slot, TCard& out) {
  // Piles and slots both count from 1; for a place outside them the result is false and out keeps
  // its old value.
  if (pile < 1 || pile > kPileCount) return false;
  const TSpieler& p = pileAt(pile);
  if (slot < 1 || slot > p.count) return false;
  out = pileCardAt(p, slot).code;
  return true;
}

// An index outside 1..count gives 0, so with 5 entries index 6 yields 0 instead of a read past the
// table.
int32_t bidAt(int index) {
  const TTolbBidTable& t = tolbBidTable();
  return index >= 1 && index <= t.count ? bidValue(t, index) : 0;
}

}  // namespace

void registerTolbModule() {
  tolbInstallCardHooks();
  tolbRegisterLayout();
  tolbRegisterCardDraw();
  tolbRegisterSeatLabels();
  TGameModule m;
  m.name = "Tolb";
  m.newGame = [](bool newMatch) { tolbNewGame(newMatch); };
  m.setupView = [](int) { tolbSetupView(); };
  m.mainStep = [](TGameState&) { tolbMainStep(); };
  m.computerMove = [] { tolbComputerMove(); };
  m.buildResult = [] { tolbBuildResult(); };
  m.resultText = [](const TGameResult& r, std::string& text) { tolbResultText(r, text); };
  m.statusLine = [](const TGameResult&, std::string& text) { tolbStatusLine(text); };
  m.matchOver = [](const TGameResult&) { return tolbMatchOver(); };
  m.highscoreEntry = [](std::string& text) { tolbHighscoreEntry(text); };
  m.dealSummary = [] { return tolbDealSummary(); };
  // An empty or impossible place counts as not legal: && stops before tolbLegalCard could see the
  // unfilled c.
  m.legalCard = [](int pile, int slot) {
    TCard c;
    return cardAt(pile, slot, c) && tolbLegalCard(c);
  };
  m.mayPlayOn = [](TCard played, TCard onto) { return tolbMayPlayOn(played, onto); };
  m.handOpen = [](int pile, bool force) { return tolbHandOpen(pile, force); };
  m.tolbLastTrickFade = [] { return tolbLastTrickFade(); };
  // The saved hands (4..6), the card to match (14) and the last trick (17) are copies.
  m.copyPile = [](int pile) { return (pile >= 4 && pile <= 6) || pile == 14 || pile == kTolbLastTrickPile; };
  m.markerPile = [](int pile) { return pile == kTolbLastTrickPile; };
  TQuestionHooks& q = m.questions;
  q.build = [](TQuestionBlock& block, int question) { return tolbBuildQuestion(block, question); };
  q.tolbNextBid = [] { return bidAt(tolbBidTable().nextIndex); };
  q.tolbCurrentBid = [] { return tolbRegion().currentBid; };
  q.tolbBidStepIndex = [] { return int(tolbTransient().bidStepIndex); };
  q.tolbSetBidStepIndex = [](int index) { tolbTransient().bidStepIndex = index; };
  q.tolbBidTableNext = [] { return int(tolbBidTable().nextIndex); };
  q.tolbBidTableCount = [] { return int(tolbBidTable().count); };
  // q refers into m, so every question hook has to be set before this move.
  registerGameModule(gkTolb, std::move(m));

  TKindShellHooks shell;
  shell.aiInit = [] { tolbAiInit(); };
  shell.giveUpSeat = [] { return int(tolbTransient().giveUpSeat); };
  shell.giveUpVote = [] { return tolbGiveUpVote(); };
  shell.clearGiveUp = [] { tolbTransient().giveUpSeat = 0; };
  registerKindShellHooks(gkTolb, std::move(shell));
}
