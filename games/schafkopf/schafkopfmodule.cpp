// Schafkopf's questions, hooks and module.
#include <algorithm>
#include <string>

#include "core/cardhooks.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/infopanel.h"
#include "core/piles.h"
#include "core/questions.h"
#include "core/scoresheet.h"
#include "core/tutorialrules.h"
#include "games/schafkopf/schafkopf.h"
#include "games/schafkopf/schafkopflayout.h"

namespace {

TSchafkopfRegion& region() { return schafkopfRegion(); }

// Walks from the last option to the first, so taking one out cannot shift an option that is still
// to be checked. A code that isn't in the block leaves it as it was.
void removeCode(TQuestionBlock& q, int code) {
  for (int i = q.optionCount; i >= 1; --i)
    if (q.codeAt(i) == code) removeOption(q, i);
}

// Suit 3 is left out because it is the trump suit in a Rufspiel, and schafkopfMayCall refuses it
// anyway.
bool anyCallable(const THand& hand, bool ownAce) {
  for (int suit : {1, 2, 4})
    if (schafkopfMayCall(hand, suit, ownAce)) return true;
  return false;
}

// Starts from the full list and strikes out what the options, the hand and the bids so far rule
// out. The option codes double as game types, which is why they can go straight into
// schafkopfBidRankOf. Passing is on the first list only, Rufspiel on the second only.
void buildTypeQuestion(TQuestionBlock& q) {
  const TSchafkopfRegion& r = region();
  const TSchafkopfOptions& o = r.options;
  const THand hand = schafkopfSeatHand(std::clamp<int>(cg.gs.akspieler, 1, 4));
  if (r.bidCount == 1)
    setOptions(q, {{"!Passen", kSkPassen}, {"!Sie", 1}, {"!Farbsolo", 2}, {"!Wenz", 3}, {"!Geier", 4},
                   {"!Farbwenz", 5}, {"!Farbgeier", 6}, {"!Bettel", 7}});
  else
    setOptions(q, {{"!Sie", 1}, {"!Farbsolo", 2}, {"!Wenz", 3}, {"!Geier", 4}, {"!Farbwenz", 5}, {"!Farbgeier", 6},
                   {"!Bettel", 7}, {"!Rufspiel", 8}});
  // Options are struck out by code and not by position, so these removals may run in any order and
  // do nothing for a code that the chosen list lacks.
  if (!o.allowFarbgeier) removeCode(q, 6);
  if (!o.allowFarbwenz) removeCode(q, 5);
  if (!o.allowBettel) removeCode(q, 7);
  if (!(o.allowSie && schafkopfHasSie(hand))) removeCode(q, 1);
  // A Rufspiel needs a suit to call.
  if (!anyCallable(hand, o.allowOwnAce)) removeCode(q, 8);
  // Two seats compete: only what outbids the highest declaration stays.
  if (r.bidders > 1) {
    // With a plain Wenz on top (rank 6), Farbsolo (7) stays as it is, Geier (5) stays only as a
    // Tout (10), and Bettel (2) goes.
    const int top = schafkopfBidRank(r.topGame);
    for (int i = q.optionCount; i >= 1; --i) {
      const int code = q.codeAt(i);
      // Passing is no bid and has no rank of its own, so without this line the comparison below
      // would remove it.
      if (code == kSkPassen) continue;
      // The comparison is strict: a bid of the same rank does not outbid the one on top.
      if (schafkopfBidRankOf(code, false) > top) continue;
      // Codes 2 to 6 are the games whose rank rises with Tout. The caption gets the suffix because
      // the plain game would be too low here.
      if (o.allowTout && schafkopfBidRankOf(code, true) > top && code >= 2 && code <= 6)
        q.optionCaption[i].set(q.optionCaption[i].str() + "-Tout");
      else removeOption(q, i);
    }
  }
  // Nothing left that would outbid: the seat may pass.
  if (q.optionCount == 0) setOptions(q, {{"!Passen", kSkPassen}});
}

// Offers all four suits for a suit game. For a Rufspiel it keeps only those that schafkopfMayCall
// accepts for this hand, so suit 3 always drops out.
void buildSuitQuestion(TQuestionBlock& q) {
  const TSchafkopfRegion& r = region();
  const int seat = std::clamp<int>(cg.gs.akspieler, 1, 4);
  setOptions(q, {{suitAnswerCaption(1, false), 1}, {suitAnswerCaption(2, false), 2}, {suitAnswerCaption(3, false), 3},
                 {suitAnswerCaption(4, false), 4}});
  // This relies on the seat's wish being stored before the suit is asked for; the wish alone
  // decides whether the calling rules apply.
  if (r.seats[seat].wish.type != sgRufspiel) return;
  const THand hand = schafkopfSeatHand(seat);
  for (int i = q.optionCount; i >= 1; --i)
    if (!schafkopfMayCall(hand, q.codeAt(i), r.options.allowOwnAce)) removeOption(q, i);
}

}  // namespace

// Fills the block for one question and returns false for a number it doesn't know. In that case
// q.question keeps its old value, though the take and play flags are already cleared.
bool schafkopfBuildQuestion(TQuestionBlock& q, int question) {
  const TSchafkopfRegion& r = region();
  // The Kontra question is tried first; once it is recognised, the block is left exactly as that
  // builder filled it.
  if (buildKontraQuestion(q, question)) return true;
  q.takeAllowed = 0;
  q.playAllowed = 0;
  switch (question) {
    case kSkAskPlay: {
      TShellHooks& shell = coreServices().shell;
      if (r.bidders > 0) {
        setOptions(q, {{"!Auch spielen", kSkPlay}, {answerCaption("f_dialog_weiter"), kSkWeiter}});
        // Options count from 1, so caption 0 belongs to none of them and can carry what has been
        // bid so far: the first bidder's name alone, or the top seat with its game once two
        // compete.
        if (r.bidders == 1) q.optionCaption[0].set(shell.playerName(r.firstBidder, false) + " will spielen");
        else q.optionCaption[0].set(shell.playerName(r.topSeat, false) + ": " + schafkopfGameName(r.topGame));
      } else {
        setOptions(q, {{"!Spielen", kSkPlay}, {answerCaption("f_dialog_weiter"), kSkWeiter}});
      }
      break;
    }
    case kSkAskGiveWay:
      setOptions(q, {{answerCaption("f_tolb_spielansagen"), kSkAnnounce}, {answerCaption("f_tolb_passen"), kSkPassen}});
      break;
    case kSkAskType: buildTypeQuestion(q); break;
    case kSkAskSuit: buildSuitQuestion(q); break;
    case kSkAskTout: setOptions(q, {{"!Tout", kSkTout}, {"!Normal", kSkNormal}}); break;
    case kSkAskCard:
      // This question is answered by playing a card, so the block allows play and offers no
      // options.
      q.playAllowed = 1;
      q.answerAllowed = 0;
      q.optionCount = 0;
      break;
    default: return false;
  }
  q.question = question;
  return true;
}

// Hands Schafkopf's functions to the core. The lambdas capture nothing and read the region when
// they are called, so one registration serves every later deal.
void registerSchafkopfModule() {
  schafkopfRegisterLayout();
  TKindCardHooks h;
  h.isTrump = [](TCard card) { return schafkopfIsTrump(card); };
  // Returns a pointer into the live game state, so the caller sees the trick as it stands at that
  // moment.
  h.trick = []() -> const THand* { return &schafkopfRegion().trickList; };
  // The hook receives only a rank, so suit 1 is filled in to make a complete card.
  h.cardPoints = [](int rank) -> int32_t { return schafkopfCardPoints(makecard(rank, 1)); };
  registerKindCardHooks(gkSchafkopf, h);
  cardHooks().schafkopfIsTrump = [](TCard card) { return schafkopfIsTrump(card); };
  scoreSheetHooks().schafkopfTariff = [] { return int(schafkopfRegion().options.tariff); };

  registerKindPanel(gkSchafkopf, schafkopfPanels);

  TGameModule m;
  m.name = "Schafkopf";
  // A bid stands on its seat's plate from the frame its bubble goes: the
  // panel is only written after a step, and none comes while the player is
  // asked (to give way to the second bidder, whose plate then stood empty).
  m.plateText = [](int seat) { return schafkopfPlateText(seat); };
  m.newGame = [](bool newMatch) { schafkopfNewGame(newMatch); };
  setTutorialRules(gkSchafkopf, [] {
    // The default rules, seat 1 dealing; the player's own choices stay on his page.
    TSchafkopfOptionsPage& page = schafkopfOptionsPage();
    // This must be a copy and not a reference, since the next line overwrites the page it was
    // taken from.
    const TSchafkopfOptionsPage own = page;
    page = TSchafkopfOptionsPage{};
    page.firstDealer = 2;
    // schafkopfReadOptions takes its choices from the shared page, so it has to run after the
    // defaults are put there and before the player's page is put back.
    schafkopfReadOptions();
    page = own;
  });
  m.setupView = [](int) { schafkopfSetupView(); };
  m.mainStep = [](TGameState&) { schafkopfMainStep(); };
  m.computerMove = [] { schafkopfComputerMove(); };
  m.applyDecision = [](uint8_t kind, int a, int b) { schafkopfApplyDecision(kind, a, b); };
  m.buildResult = [] { schafkopfBuildResult(); };
  m.resultText = [](const TGameResult& r, std::string& text) { schafkopfResultText(r, text); };
  m.statusLine = [](const TGameResult&, std::string& text) { schafkopfStatusLine(text); };
  m.matchOver = [](const TGameResult&) { return schafkopfMatchOver(); };
  m.highscoreEntry = [](std::string& text) { schafkopfHighscoreEntry(text); };
  m.legalCard = [](int pile, int slot) {
    // Only the four seats' hands hold legal cards. Slots run from 1 to the pile's count, and this
    // test must come before the pile is read at that slot.
    if (pile < 1 || pile > 4 || slot < 1 || slot > pileAt(pile).count) return false;
    return schafkopfLegalCard(pileCardAt(pileAt(pile), slot).code);
  };
  m.mayPlayOn = [](TCard played, TCard onto) { return schafkopfMayPlayOn(played, onto); };
  m.refusedCardText = [](int pile, int slot) {
    // Only the seat whose turn it is gets a reason; for another pile or an empty slot the text
    // stays empty.
    if (pile != cg.gs.akspieler || slot < 1 || slot > pileAt(pile).count) return std::string();
    return schafkopfRefusedCardText(pileCardAt(pileAt(pile), slot).code);
  };
  // Pile 14 copies the card last played to the trick.
  m.copyPile = [](int pile) { return pile == 14; };
  // Builds one line such as "dealer 2, Wenz by 3". The "by" part is dropped when the game has no
  // declarer, and the doubling word when nobody doubled.
  m.dealSummary = [] {
    const TSchafkopfRegion& r = schafkopfRegion();
    std::string s = "dealer " + std::to_string(cg.gs.startSeat);
    if (r.currentGame.type == sgNone) return s + ", Kein Spiel";
    s += ", " + schafkopfGameName(r.currentGame);
    if (r.declarer >= 1) s += " by " + std::to_string(r.declarer);
    if (r.doubling > 0) s += ", " + schafkopfDoublingWord();
    return s;
  };
  // The declarer shows the declared suit (not a Rufspiel's called suit) and
  // Tout; while bidding, the highest bid so far stands for the declaration.
  m.seatBadges = [](int seat) {
    const TSchafkopfRegion& r = schafkopfRegion();
    const bool bidding = cg.gs.phase == kSchafkopfBidding || cg.gs.phase == kSchafkopfDeclaring;
    const TSchafkopfGame& g = bidding ? r.topGame : r.currentGame;
    const int declarer = bidding ? r.topSeat : r.declarer;
    TSeatBadges b;
    if (cg.gs.phase == phGameOver) return b;  // gone with the deal's result
    if (seat < 1 || seat != declarer || g.type == sgNone || g.type == sgRamsch) return b;
    // Games without a suit of their own carry none from 1 to 4 and so get no suit badge; Tout is
    // added separately and can stand alone.
    if (g.suit >= 1 && g.suit <= 4 && g.type != sgRufspiel) b.add({bpSuit, g.suit, 1});
    if (g.tout) b.add({bpTout, 0, 1});
    return b;
  };
  m.questions.build = [](TQuestionBlock& q, int question) { return schafkopfBuildQuestion(q, question); };
  // The module is moved away here, so every hook has to be set on it before this call.
  registerGameModule(gkSchafkopf, std::move(m));
}
