// War's questions: going on after a trick and turning the next card.
#include "core/central.h"
#include "core/coreservices.h"
#include "core/piles.h"
#include "core/questions.h"
#include "games/war/war.h"

// Fills q for questions 37 and 124; for another number it returns false and leaves q untouched.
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

std::string warRefusedClickText(int kind, int slot) {
  const TQuestionBlock& q = cg.gs.q;
  if (kind != dkPlayCard || (q.question != kWarTurnQuestion && q.question != kWarConfirmQuestion)) return {};
  std::string answer = q.optionCaption[1].str();
  // The caption may begin with exclamation marks and blanks, which must not show up inside the
  // quoted text. A caption made of nothing else becomes empty, since npos then erases it all.
  answer.erase(0, answer.find_first_not_of("! "));
  if (q.question == kWarConfirmQuestion) return "Klicken Sie auf \"" + answer + "\", um weiterzuspielen.";
  const std::string turn = "Ihre Karte decken Sie mit \"" + answer + "\" auf.";
  // A slot within seat 1's count can be his own card, so the plain hint is enough.
  if (slot <= pileAt(1).count) return turn;
  return "Das ist der Stapel von " + coreServices().shell.playerName(2, true) + ". " + turn;
}
