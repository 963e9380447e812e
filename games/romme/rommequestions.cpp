// Rommé's and Gin Rummy's questions: knocking, the up-card and the shared
// laying-out, discarding and start-over questions of the melding games.
#include "core/central.h"
#include "core/questions.h"
#include "games/romme/rommequestions.h"

bool rommeBuildQuestion(TQuestionBlock& q, int question, bool gin, int ginTurn) {
  switch (question) {
    case 71:
      q.takeAllowed = 0;
      q.playAllowed = 1;
      q.multiSelect = 0;
      q.takeFrom = 13;
      // From a ginTurn of 2 on, the knock answer is offered and the code stays 71. Below that no
      // answer is allowed and the stored code becomes 70, so q.question can differ from the code
      // asked for.
      if (ginTurn >= 2) {
        setOptions(q, {{answerCaption("f_ginrummy_klopfen"), 71}});
        q.question = 71;
      } else {
        q.answerAllowed = 0;
        q.question = 70;
      }
      return true;
    case 78:
      q.takeAllowed = 1;
      q.playAllowed = 0;
      // In the up-card phase 13 is the single source, so takeFrom2 is cleared; afterwards both 11
      // and 13 are open.
      if (gin && ginTurn < 2) {
        setOptions(q, {{answerCaption("f_ginrummy_drawupcard"), 78}, {answerCaption("f_ginrummy_pass"), 43}});
        q.takeFrom = 13;
        q.takeFrom2 = 0;
        q.question = 77;
      } else {
        q.answerAllowed = 0;
        q.takeFrom = 11;
        q.takeFrom2 = 13;
        q.question = 78;
      }
      return true;
    default: return buildMeldQuestion(q, question);
  }
}
