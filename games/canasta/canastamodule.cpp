/*
 * Plugs Canasta into the shared game core. One registration call fills a table of small lambdas
 * that forward to the Canasta functions, stores it under gkCanasta and sets the meld hooks. The
 * draw and meld questions get a fresh snapshot of the Canasta state for the seat on turn whenever
 * they are built. Lambdas that take more parameters than their target needs drop the rest.
 */
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/gamemodule.h"
#include "core/infopanel.h"
#include "core/melds.h"
#include "core/tutorialrules.h"
#include "games/canasta/canasta.h"
#include "games/canasta/canastalayout.h"

namespace {

TCanastaQuestionView questionView() {
  const TCanastaState& s = canastaState();
  const int seat = cg.gs.akspieler;
  TCanastaQuestionView v;
  // Only the draw question (asked at the turn's start) may offer the pile.
  v.mayTakeDiscard = cg.gs.phase == phPlay && cg.gs.stepState == 0 && canastaMayTakeDiscard();
  v.firstMeldFlag = s.pointsThisTurn >= 1;
  // A seat outside 1 to 6 never reaches canastaNeedsFirstMeld and counts as still owing its first
  // meld, since needsFirstMeld is the inverse of this flag.
  v.secondFlag = seat >= 1 && seat <= 6 && !canastaNeedsFirstMeld(seat);
  v.pointsLaid = s.pointsThisTurn;
  v.minimum = s.firstMeldMinimum;
  v.needsFirstMeld = !v.secondFlag;
  v.sideHasCanasta = seat >= 1 && seat <= 6 && canastaHasCanasta(seat);
  v.mustLay = s.forcedCard;
  v.drewFrom = s.drawSource;
  return v;
}

}  // namespace

void registerCanastaModule() {
  canastaRegisterLayout();
  registerKindPanel(gkCanasta, canastaUpdatePanel);
  TGameModule m;
  m.name = "Canasta";
  m.newGame = [](bool newMatch) { canastaNewGame(newMatch); };
  setTutorialRules(gkCanasta, [] {
    // The default rules for four, seat 1 dealing; the player's own choices stay on his page.
    TCanastaOptionsPage& page = canastaOptionsPage();
    // This must be a copy, not a reference: canastaReadOptions reads the shared page, so the page
    // is overwritten for that call and then put back. The tutorial rules survive the restore
    // because they are in the Canasta state by then.
    const TCanastaOptionsPage own = page;
    page = TCanastaOptionsPage{};
    // Choices above 1 name the seat one lower, so 2 is seat 1.
    page.firstDealerChoice = 2;
    canastaReadOptions();
    page = own;
  });
  m.setupView = [](int) { canastaSetupView(); };
  m.mainStep = [](TGameState&) { canastaMainStep(); };
  m.computerMove = [] { canastaComputerMove(); };
  m.applyDecision = [](uint8_t kind, int a, int b) { cainput(kind, a, b); };
  m.buildResult = [] { canastaBuildResult(); };
  m.resultText = [](const TGameResult& r, std::string& text) { canastaResultText(r, text); };
  m.statusLine = [](const TGameResult&, std::string& text) { canastaStatusLine(text); };
  m.matchOver = [](const TGameResult&) { return canastaMatchOver(); };
  m.highscoreEntry = [](std::string& text) { canastaHighscoreEntry(text); };
  m.dealSummary = [] { return canastaDealSummary(); };
  m.handOpen = [](int pile, bool) { return canastaHandOpen(pile); };
  m.refusedClickText = [](int kind, int pile, int) { return canastaRefusedClickText(kind, pile); };
  // Pile 14 only copies the last card laid on the meld pile.
  m.copyPile = [](int pile) { return pile == 14; };
  m.canastaMoveHistory = [] { return int(canastaState().historyCount); };
  m.canastaMultiPending = [] { return canastaState().multizugActive != 0; };
  m.canastaClearSelection = [] { canastaState().selhand.anz = 0; };
  m.doCanastaMin = [] { doCanastaMin(); };
  m.questions.build = [](TQuestionBlock& q, int question) { return canastaBuildQuestion(q, question, questionView); };
  m.questions.canastaUpdateSelection = [] { canastaUpdateSelection(); };
  m.questions.cardsBySelection = true;
  // Everything on m has to be set before this line, because the table is moved away here.
  registerGameModule(gkCanasta, std::move(m));

  TMeldHooks& h = meldHooks();
  h.ismeldung = [](const THand& cards, int) { return ismeldung(cards); };
  h.canastaIsWild = [](TCard c) { return canastaIsWild(c); };
  h.canastaSameTeam = [](int a, int b) { return canastaSameTeam(a, b); };
  h.canastaTeamMode = [] { return canastaTeamMode(); };
  h.teamOf = [](int seat) { return canastaSide(seat); };
  h.akspieler = [] { return int(cg.gs.akspieler); };
}
