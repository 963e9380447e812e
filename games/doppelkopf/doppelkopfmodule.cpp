// Doppelkopf's questions, hooks and module.
#include <algorithm>
#include <string>
#include <utility>

#include "core/cardhooks.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/infopanel.h"
#include "core/kindshellhooks.h"
#include "core/piles.h"
#include "core/questions.h"
#include "core/tutorialrules.h"
#include "games/doppelkopf/doppelkopf.h"
#include "games/doppelkopf/doppelkopflayout.h"

// Connects Doppelkopf to the core by turning question numbers into answer options and by
// registering the callbacks through which the core runs the game. The question builder writes into
// the block it is given, choosing the options from the deal's region and its rules. The registered
// callbacks mostly forward to Doppelkopf's own functions, with range checks where a pile or slot
// comes in from outside. They hold no deal data themselves: the region and cg.gs are read when a
// callback runs, so registration needs no deal in progress.
bool doppelkopfBuildQuestion(TQuestionBlock& q, int question) {
  const TDoppelkopfRegion& r = doppelkopfRegion();
  // A seat outside 1 to 4 is pulled to the nearest end, so the announcement calls below get a real
  // seat; 0 becomes 1.
  const int seat = std::clamp<int>(cg.gs.akspieler, 1, 4);
  // Both permissions are switched off before the question is known. The card request turns playing
  // back on; no case here turns taking on.
  q.takeAllowed = 0;
  q.playAllowed = 0;
  switch (question) {
    case kDkAskHealth:
      setOptions(q, {{answerCaption("f_tolb_gesund"), kDkGesund}, {answerCaption("f_tolb_vorbehalt"), kDkVorbehalt}});
      break;
    case kDkAskReservation:
      // Record 0 of the seats holds what concerns the whole deal, not a player. Without an offered
      // Hochzeit, a solo is the one reservation left.
      if (r.seats[0].hochzeitOffered) setOptions(q, {{"!Solo", kDkSolo}, {"!Hochzeit", kDkHochzeit}});
      else setOptions(q, {{"!Solo", kDkSolo}});
      break;
    case kDkAskSolo:
      // The suit answers carry the suit numbers 1 to 4 as codes, the others their game type, so a
      // code can name the solo directly.
      setOptions(q, {{suitAnswerCaption(1, false), 1}, {suitAnswerCaption(2, false), 2},
                     {suitAnswerCaption(3, false), 3}, {suitAnswerCaption(4, false), 4},
                     {"!" + doppelkopfSoloName(dgJackSolo, false), dgJackSolo},
                     {"!" + doppelkopfSoloName(dgQueenSolo, false), dgQueenSolo}, {"!Fleischlos", dgFleischlos}});
      // The list above fills seven entries. The optional solo becomes the eighth by hand, so
      // count, caption and code must be set together; entries are numbered from 1.
      if (r.options.allowJackQueenSolo) {
        q.optionCount = 8;
        q.optionCaption[8].set("!" + doppelkopfSoloName(dgJackQueenSolo, true));
        q.codeAt(8) = dgJackQueenSolo;
      }
      break;
    case kDkAskAnnounce:
      setOptions(q, {{"!" + doppelkopfAnnouncementFor(seat, true), kDkAnnounce}, {"!Keine Ansage", kDkNoAnnouncement}});
      break;
    case kDkAskCard:
      // This request is answered by playing a card. The option list is emptied first and gets one
      // entry again if the seat still has something to announce.
      q.playAllowed = 1;
      q.answerAllowed = 0;
      q.optionCount = 0;
      // With the card request the seat may announce.
      if (doppelkopfCanAnnounce(seat)) setOptions(q, {{"!" + doppelkopfAnnouncementFor(seat, true), 0}});
      break;
    // An unknown number leaves before q.question is written, though the two permissions are
    // already cleared.
    default: return false;
  }
  q.question = question;
  return true;
}

void registerDoppelkopfModule() {
  doppelkopfRegisterLayout();
  TKindCardHooks h;
  h.isTrump = [](TCard card) { return doppelkopfIsTrump(card); };
  h.trick = []() -> const THand* { return &doppelkopfRegion().trickList; };
  // The hook receives a rank without a suit, so a card of suit 1 is made up to ask for its points.
  // This holds as long as the points depend on the rank alone.
  h.cardPoints = [](int rank) -> int32_t { return doppelkopfCardPoints(makecard(rank, 1)); };
  registerKindCardHooks(gkDoppelkopf, h);
  cardHooks().doppelkopfIsTrump = [](TCard card) { return doppelkopfIsTrump(card); };

  registerKindPanel(gkDoppelkopf, doppelkopfPanels);
  TKindShellHooks shell;
  shell.previewAnswer = [](int question, int code) { doppelkopfPreviewAnswer(question, code); };
  registerKindShellHooks(gkDoppelkopf, std::move(shell));
  TGameModule m;
  m.name = "Doppelkopf";
  m.newGame = [](bool newMatch) { doppelkopfNewGame(newMatch); };
  setTutorialRules(gkDoppelkopf, [] {
    // The default rules, seat 1 dealing; the player's own choices stay on his page.
    TDoppelkopfOptionsPage& page = doppelkopfOptionsPage();
    // This must be a copy, since the next line overwrites the page itself. doppelkopfReadOptions
    // takes its input from the page, so the defaults are lent to it for that one call.
    const TDoppelkopfOptionsPage own = page;
    page = TDoppelkopfOptionsPage{};
    page.firstDealer = 2;
    doppelkopfReadOptions();
    // The options just read stay in force: they were copied into the region, and restoring the
    // page does not reach them.
    page = own;
  });
  m.setupView = [](int) { doppelkopfSetupView(); };
  m.mainStep = [](TGameState&) { doppelkopfMainStep(); };
  m.computerMove = [] { doppelkopfComputerMove(); };
  m.applyDecision = [](uint8_t kind, int a, int b) { doppelkopfApplyDecision(kind, a, b); };
  m.buildResult = [] { doppelkopfBuildResult(); };
  m.resultText = [](const TGameResult& r, std::string& text) { doppelkopfResultText(r, text); };
  m.statusLine = [](const TGameResult&, std::string& text) { doppelkopfStatusLine(text); };
  m.matchOver = [](const TGameResult&) { return doppelkopfMatchOver(); };
  m.highscoreEntry = [](std::string& text) { doppelkopfHighscoreEntry(text); };
  m.legalCard = [](int pile, int slot) {
    // The limits are tested from left to right, so the pile is looked up only once its number is
    // known to be 1 to 4. Slots count from 1.
    if (pile < 1 || pile > 4 || slot < 1 || slot > pileAt(pile).count) return false;
    return doppelkopfLegalCard(pileCardAt(pileAt(pile), slot).code);
  };
  m.mayPlayOn = [](TCard played, TCard onto) { return doppelkopfMayPlayOn(played, onto); };
  m.refusedCardText = [](int pile, int slot) {
    // A reason is given only for the hand of the seat to move; an empty string means there is
    // nothing to explain.
    if (pile != cg.gs.akspieler || slot < 1 || slot > pileAt(pile).count) return std::string();
    return doppelkopfRefusedCardText(pileCardAt(pileAt(pile), slot).code);
  };
  // Pile 14 copies the card last played to the trick.
  m.copyPile = [](int pile) { return pile == 14; };
  m.dealSummary = [] {
    const TDoppelkopfRegion& r = doppelkopfRegion();
    std::string s = "dealer " + std::to_string(cg.gs.startSeat);
    // A solo is tested first and hides a Hochzeit in the summary. A typical line is "dealer 2,
    // Hochzeit of 3", followed by the announcements made.
    if (r.gameType >= dgClubsSolo && r.gameType <= dgJackQueenSolo)
      s += ", " + doppelkopfGameName(r.gameType) + " by " + std::to_string(r.soloist);
    else if (r.seats[0].hochzeitSeat >= 1)
      s += ", Hochzeit of " + std::to_string(r.seats[0].hochzeitSeat);
    else
      s += ", Normalspiel";
    const TDoppelkopfSeat& game = r.seats[0];
    // Level 0 means the party has announced nothing. The first argument picks the party: false for
    // Re, true for Kontra.
    if (game.reLevel > 0) s += ", " + doppelkopfAnnouncementText(false, game.reLevel);
    if (game.kontraLevel > 0) s += ", " + doppelkopfAnnouncementText(true, game.kontraLevel);
    return s;
  };
  // The special points a seat has won, in the order the table shows them.
  m.seatBadges = [](int seat) {
    TSeatBadges b;
    // Gone with the deal's result.
    if (cg.gs.phase == phGameOver) return b;
    // Each state is 0 for no badge, 1 for a settled point and 2 while it is still open. The loop
    // drops the zeros and passes the state on with the picture.
    const std::pair<TBadgePicture, int> won[3] = {{bpDoppelkopf, doppelkopfDoppelkopfBadge(seat)},
                                                  {bpFox, doppelkopfFoxBadge(seat)},
                                                  {bpKarlchen, doppelkopfKarlchenBadge(seat)}};
    for (const auto& [picture, state] : won)
      if (state > 0) b.add({picture, 0, static_cast<uint8_t>(state)});
    return b;
  };
  m.plateText = [](int seat) { return doppelkopfPlateText(seat); };
  m.questions.build = [](TQuestionBlock& q, int question) { return doppelkopfBuildQuestion(q, question); };
  // The module is moved out here, so every callback has to be set before this line.
  registerGameModule(gkDoppelkopf, std::move(m));
}
