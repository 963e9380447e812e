// War's questions: going on after a trick and turning the next card.
#include "core/central.h"
#include "core/questions.h"
#include "games/war/war.h"

bool warBuildQuestion(TQuestionBlock& q, int question) {
  switch (question) {
    case 37:
      q.takeAllowed = 0;
      q.playAllowed = 0;
      setOptions(q, {{answerCaption("f_dialog_weiter"), 37}});
      q.question = 37;
      return true;
    case 124:
      q.takeAllowed = 1;
      q.takeFrom = cg.gs.akspieler;
      setOptions(q, {{answerCaption("f_gofish_drawcard"), 124}});
      q.question = 124;
      return true;
    default: return false;
  }
}
