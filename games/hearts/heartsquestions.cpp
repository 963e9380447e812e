// Hearts' questions: the three cards to pass and the card to play. The local
// player's codes tell the hint window the pass direction and the first trick.
#include "core/central.h"
#include "core/coreservices.h"
#include "core/questions.h"
#include "games/hearts/hearts.h"

bool heartsBuildQuestion(TQuestionBlock& q, int question, const THeartsQuestionView& v) {
  const int seat = cg.gs.akspieler;
  const bool keepRunning = coreServices().shell.keepRunning();
  switch (question) {
    case 116: {
      q.takeAllowed = 0;
      q.playAllowed = 1;
      q.multiSelect = 1;
      q.takeFrom = seat;
      const int dir = v.passDirection;
      const char* key = dir == 2 ? "f_hearts_rechts" : dir == 3 ? "f_hearts_gegenueber" : "f_hearts_links";
      setOptions(q, {{spacedAnswerCaption(key), 116}});
      q.question = (seat != 1 || keepRunning) ? 116 : (dir == 2 ? 115 : dir == 3 ? 116 : 114);
      if (v.checkPassSelection) v.checkPassSelection();
      return true;
    }
    case 117:
      q.takeAllowed = 0;
      q.playAllowed = 1;
      q.answerAllowed = 0;
      q.question = (seat == 1 && coreServices().piles.count(1) == 13 && !keepRunning) ? 118 : 117;
      return true;
    default: return false;
  }
}
