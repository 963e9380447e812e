// Blackjack's questions: the stake, then drawing, standing or doubling.
#include <string>

#include "core/central.h"
#include "core/questions.h"
#include "games/blackjack/blackjack.h"
#include "platform/text.h"

// An unknown question id returns false with both allowed flags already cleared, but the options
// and q.question left as they were.
bool blackjackBuildQuestion(TQuestionBlock& q, int question, const TBlackjackQuestionView& v) {
  q.takeAllowed = 0;
  q.playAllowed = 0;
  switch (question) {
    case 106:
      setOptions(q, {{"!" + questionText("f_dialog_bet") + v.stakeText + questionText("f_dialog_setzen"), 0}});
      q.question = 106;
      return true;
    case 107:
      if (v.canDouble) {
        setOptions(q, {{answerCaption("f_dialog_verdoppeln"), 109}, {answerCaption("f_dialog_karteziehen"), 75},
                       {answerCaption("f_dialog_keinekarte"), 37}});
        // A question asked as 107 is stored as 109 while doubling is on offer, so whoever reads
        // q.question must reckon with both ids.
        q.question = 109;
      } else {
        setOptions(q, {{answerCaption("f_dialog_karteziehen"), 75}, {answerCaption("f_dialog_keinekarte"), 37}});
        q.question = 107;
      }
      return true;
    default: return false;
  }
}

// An empty text means there is no hint for this click or question.
std::string blackjackRefusedClickText(int kind, int question) {
  if (kind != dkTakeCard) return {};
  if (question == kBjQuestionStake) return kt::cp("Setzen Sie zuerst Ihren Einsatz, dann gibt die Bank die Karten.");
  // The play question can stand under either of two ids, and both get the same hint.
  if (question == kBjQuestionPlay || question == kBjAnswerDouble)
    return kt::cp("Eine Karte bekommen Sie mit \"Karte\".");
  return {};
}
