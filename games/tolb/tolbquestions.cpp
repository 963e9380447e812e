/*
 * Turns a question code into what the player may do next: a list of answers, each a caption paired
 * with a number, or a request for a card. buildKontraQuestion gets the first look at a code, and
 * the switch handles the rest through the two lambdas. The bid and hold questions also reset the
 * step index in the shared transient state to the table's next bid, provided stepping is on.
 * bidStepArrows is a pure calculation on such an index and touches no state.
 */
#include "games/tolb/tolbquestions.h"

#include <string>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/questions.h"
#include "games/tolb/tolbenv.h"

namespace {

int32_t nextBid() {
  // Table indices run from 1 to count; outside that range the caption shows 0 instead of reading
  // past the table.
  const TTolbBidTable& t = tolbBidTable();
  return t.nextIndex >= 1 && t.nextIndex <= t.count ? bidValue(t, t.nextIndex) : 0;
}

// The shell turns bid and hold stepping on when every peer knows them.
bool stepping(bool hold) {
  const TGameModule* m = gameModule(gkTolb);
  // An unregistered module or an unset callback both count as stepping off.
  if (!m) return false;
  const auto& on = hold ? m->questions.tolbHoldStepOn : m->questions.tolbBidStepOn;
  return on && on();
}

// After five tricks of a network game the last-trick card is no longer taken.
uint8_t takeAllowed() { return netPlay().active() && netPlay().tolbCounter() > 5 ? 0 : 1; }

}  // namespace

bool tolbBuildQuestion(TQuestionBlock& q, int question) {
  if (buildKontraQuestion(q, question)) return true;
  // Clears both card flags, so a case that still allows taking a card must set takeAllowed after
  // this call, as question 53 does.
  auto answers = [&](std::initializer_list<TOption> list) {
    q.takeAllowed = 0;
    q.playAllowed = 0;
    setOptions(q, list);
    q.question = question;
  };
  // A card to play and no answer; the card of the last trick may be taken.
  auto play = [&](uint8_t take) {
    q.takeAllowed = take;
    q.playAllowed = 1;
    q.answerAllowed = 0;
    q.question = question;
    return true;
  };
  switch (question) {
    case 48:
      if (stepping(false)) tolbTransient().bidStepIndex = tolbBidTable().nextIndex;
      answers({{"! " + questionText("f_tolb_bid") + std::to_string(nextBid()) + questionText("f_tolb_reizen"), 41},
               {spacedAnswerCaption("f_tolb_passen"), 43}});
      return true;
    case 49:
      if (stepping(true)) tolbTransient().bidStepIndex = tolbBidTable().nextIndex;
      // Quotes the bid already made, where question 48 quotes the next one in the table.
      answers({{"! " + questionText("f_tolb_call") + std::to_string(tolbRegion().currentBid) +
                    questionText("f_tolb_halten"),
                42},
               {spacedAnswerCaption("f_tolb_passen"), 43}});
      return true;
    case 50: answers({{spacedAnswerCaption("f_tolb_tolbnehmen"), 51}, {spacedAnswerCaption("f_tolb_handspiel"), 45}}); return true;
    case 52: answers({{spacedAnswerCaption("f_tolb_einpassen"), 52}}); return true;
    case 53:
      answers({{spacedAnswerCaption("f_dialog_fertig"), 53}});
      q.takeAllowed = takeAllowed();
      return true;
    case 54: return play(takeAllowed());
    case 55:
      answers({{answerCaption("f_dialog_spielkein"), 14}, {suitAnswerCaption(1, true), 1}, {suitAnswerCaption(2, true), 2},
               {suitAnswerCaption(3, true), 3}, {suitAnswerCaption(4, true), 4}, {"! Grand", 11}, {"! Null", 10}});
      return true;
    case 56:
      answers({{answerCaption("f_tolb_nichtssagen"), 1}, {spacedAnswerCaption("f_tolb_schneider"), 2},
               {spacedAnswerCaption("f_tolb_schwarz"), 3}, {spacedAnswerCaption("f_tolb_ouvert"), 4}});
      return true;
    case 57: answers({{answerCaption("f_tolb_null"), 1}, {answerCaption("f_tolb_nullouv"), 4}}); return true;
    case 58: return play(0);
    case 59: answers({{"!Spitze ansagen", 61}, {"! Keine Spitze", 62}}); return true;
    case 60:
      answers({{answerCaption("f_tolb_ohnerum"), 51}, {spacedAnswerCaption("f_tolb_rum"), 46},
               {spacedAnswerCaption("f_tolb_handspiel"), 45}});
      return true;
    // Declining is -1 here and in question 65, but 0 in question 68.
    case 64: answers({{spacedAnswerCaption("f_tolb_sup"), 3}, {spacedAnswerCaption("f_tolb_keinsup"), -1}}); return true;
    case 65: answers({{spacedAnswerCaption("f_tolb_hirsch"), 4}, {spacedAnswerCaption("f_tolb_keinhirsch"), -1}}); return true;
    case 66: answers({{"!Weiter", 66}, {answerCaption("f_tolb_grandhand"), 84}}); return true;
    case 67:
      answers({{spacedAnswerCaption("f_tolb_tolbnehmen"), 51}, {spacedAnswerCaption("f_tolb_tolbschieben"), 45}});
      return true;
    case 68: answers({{answerCaption("f_tolb_jungfrausagen"), 68}, {answerCaption("f_tolb_nichtssagen"), 0}}); return true;
    default: return false;
  }
}

TBidArrows bidStepArrows(int question, bool bidStepOn, bool holdStepOn, int stepIndex, int tableNext, int tableCount) {
  TBidArrows a;
  if ((question == 49 && holdStepOn) || (question == 48 && bidStepOn)) {
    // Stepping down ends at the table's next bid and stepping up at tableCount - 1. With tableNext
    // 3 and tableCount 10, index 3 shows up alone, 5 shows both and 9 shows down alone.
    a.down = stepIndex > tableNext;
    a.up = stepIndex < tableCount - 1;
  }
  return a;
}
