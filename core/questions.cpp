// The question catalogue: for each question code the request flags, the
// answers with their codes, and the code stored in `question`. Computer
// players, the automatic move, the network and the hint chapters rely on
// these values, so they are fixed.
#include <algorithm>
#include <string>
#include <string_view>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/questions.h"
#include "platform/clock.h"

namespace {

TShellHooks& shell() { return coreServices().shell; }

std::string cap(std::string_view key) { return answerCaption(key); }
std::string capSp(std::string_view key) { return spacedAnswerCaption(key); }

int handCount(int seat) { return coreServices().piles.count(seat); }

TQuestionHooks& hooksOf(int kind) {
  static TQuestionHooks none;
  TGameModule* m = gameModule(kind);
  return m ? m->questions : none;
}

}  // namespace

std::string questionText(std::string_view key) { return shell().fragment(key); }
std::string answerCaption(std::string_view key) { return "!" + questionText(key); }
std::string spacedAnswerCaption(std::string_view key) { return "! " + questionText(key); }
std::string suitAnswerCaption(int suit, bool blank) { return (blank ? "! " : "!") + shell().suitName(suit); }

bool buildKontraQuestion(TQuestionBlock& q, int question) {
  const auto ask = [&](std::initializer_list<TOption> list) {
    q.takeAllowed = 0;
    q.playAllowed = 0;
    setOptions(q, list);
    q.question = question;
    return true;
  };
  switch (question) {
    case 44: return ask({{capSp("f_tolb_kontra"), 1}, {capSp("f_tolb_keinkontra"), -1}});
    case 63: return ask({{capSp("f_tolb_re"), 2}, {capSp("f_tolb_keinre"), -1}});
    default: return false;
  }
}

bool buildMeldQuestion(TQuestionBlock& q, int question) {
  switch (question) {
    case 79:
      q.takeAllowed = 1;
      q.playAllowed = 1;
      q.takeFrom = 12;
      q.multiSelect = 1;
      setOptions(q, {{cap("f_romme_auslegen"), 79}, {cap("f_romme_fertig"), 0}});
      q.question = 79;
      return true;
    case 80:
      q.takeAllowed = 0;
      q.playAllowed = 1;
      q.answerAllowed = 0;
      q.question = 80;
      return true;
    case 125:
      q.takeAllowed = 1;
      q.playAllowed = 1;
      q.takeFrom = 12;
      q.multiSelect = 1;
      setOptions(q, {{cap("f_canasta_neubeginnen"), 83}, {cap("f_romme_auslegen"), 79}, {cap("f_romme_fertig"), 0}});
      q.question = 125;
      return true;
    default: return false;
  }
}

void setOptions(TQuestionBlock& q, std::initializer_list<TOption> options) {
  int i = 1;
  for (const TOption& o : options) {
    if (i > 8) break;
    q.optionCaption[i].set(o.first);
    q.codeAt(i) = static_cast<int16_t>(o.second);
    ++i;
  }
  for (; i <= 8; ++i) {
    q.optionCaption[i].set("");
    q.codeAt(i) = 0;
  }
  q.optionCaption[0].set("");
  q.answerAllowed = 1;
  int count = 1;  // entry 1 always counts
  while (count < 8 && !q.optionCaption[count + 1].empty()) ++count;
  q.optionCount = count;
}

void removeOption(TQuestionBlock& q, int i) {
  if (i < 1 || i > q.optionCount) return;
  --q.optionCount;
  for (int j = i; j <= q.optionCount; ++j) {
    q.optionCaption[j] = q.optionCaption[j + 1];
    q.codeAt(j) = q.codeAt(j + 1);
  }
}

void TCG::buildQuestion(int question) {
  TQuestionBlock& q = gs.q;
  // 1. Defaults: a card may be taken from the stock or played.
  q.takeAllowed = 1;
  q.playAllowed = 1;
  q.unusedFlag = 0;
  q.answerAllowed = 0;
  q.takeFrom = 11;
  q.takeFrom2 = 0;
  q.multiSelect = 0;

  // 2. The catalogue: a game's own builder, else the shared one.
  const int kind = gameKind();
  bool known = false;
  const TQuestionHooks& own = hooksOf(kind);
  if (own.build) known = own.build(q, question);
  if (!known && question == 37) {
    // Go on.
    q.takeAllowed = 0;
    setOptions(q, {{cap("f_dialog_weiter"), 37}});
    q.question = 37;
    known = true;
  }
  if (!known && question == 100) {
    q.takeAllowed = 0;
    q.playAllowed = 0;
    setOptions(q, {{capSp("f_dialog_fertig"), 37}, {"!All In", 77}});
    q.question = 100;
    known = true;
  }
  // Any other code keeps the question in place.

  // 3. The hint window follows the question.
  shell().showContextHint();

  // 4. A network player on turn sees the table, not the menus.
  if (netPlay().active() && gs.akspieler == 1 && (q.playAllowed || q.takeAllowed || q.answerAllowed))
    shell().closeBoardDialogs();
}

void TCG::askHuman(int question) {
  buildQuestion(question);
  gs.subPhase = kSubPhaseAsking;
  gs.decisionPending = kDecisionAwaited;
  showDecisionButtons(false, false);
}

void TCG::showDecisionButtons(bool keepHidden, bool refreshOnly) {
  mouseActivity = 0;
  questionTick = static_cast<int32_t>(kt::getTickCount());
  const int seat = gs.akspieler;
  const bool local = seat >= 1 && seat <= kMaxSeats && seatKind(seat) == skLocal;
  if (!shell().simulationMode() && local && !gs.tutorialRunning) {
    // The local player decides: buttons for the answers.
    if (!refreshOnly) aStatus = asWaitCard;
    // The automatic play answers for him at once: the row stays away rather
    // than flash up for a frame at every move.
    if (gs.q.answerAllowed) shell().showAnswerButtons(gs.q, keepHidden || fastForward, refreshOnly);
  } else if (!refreshOnly) {
    // Computer players (and peers) read their question from this copy.
    gs.computerQuestionSeat = seat;
    gs.computerQuestion = gs.q;
    gs.getBlender.res_ii = 0;
  }
  if (!refreshOnly) {
    TQuestionHooks& h = hooksOf(gameKind());
    if (h.updateSelection) h.updateSelection();
    // Without an info panel (headless play) the legal-card tests behind the
    // buttons are not worked out at all.
    if (shell().refreshCardButtons) shell().refreshCardButtons(cardButtons());
  }
}

TCardButtons cardButtons() {
  TCardButtons b;
  const TGameState& gs = cg.gs;
  const int kind = cg.gameKind();
  TGameModule* m = gameModule(kind);
  const TQuestionHooks& own = hooksOf(kind);
  if (own.cardButtons && own.cardButtons(b)) return b;
  const TQuestionBlock& q = gs.q;
  const bool onTurn = gs.akspieler == 1;
  // Draw piles: only while the local player may take from them.
  if (onTurn && q.takeAllowed) {
    auto from = [&](int pile) { return q.takeFrom == pile || q.takeFrom2 == pile; };
    b.enabled[49] = from(11) && handCount(11) > 0;
    for (int i = 51; i <= 54; ++i) b.enabled[i] = from(12) && handCount(12) > 0;
  }
  // Hand cards: the melding games choose their cards by selection, never by these buttons.
  if (!onTurn || !q.playAllowed || own.cardsBySelection) return b;
  const int n = std::min(handCount(1), 48);
  const bool allHinted = m && m->allCardsPlayableHint && m->allCardsPlayableHint();
  for (int i = 1; i <= n; ++i) {
    b.enabled[i] = true;
    b.playable[i] = allHinted || !(m && m->legalCard) || m->legalCard(1, i);
  }
  return b;
}
