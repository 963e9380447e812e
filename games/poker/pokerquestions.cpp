// Poker's questions: the betting answers and the pot shown after a hand.
#include <algorithm>
#include <string>

#include "core/central.h"
#include "core/questions.h"
#include "games/poker/poker.h"

bool pokerBuildQuestion(TQuestionBlock& q, int question, const TPokerQuestionView& v) {
  auto word = [&](int w) { return v.actionWord ? v.actionWord(w) : std::string(); };
  auto money = [&](int32_t a) { return v.moneyText ? v.moneyText(a) : std::to_string(a); };
  q.takeAllowed = 0;
  q.playAllowed = 0;
  switch (question) {
    case 98: {
      // A seat short of the call goes all in with what it has: the answer
      // names that, not the stake it cannot reach.
      const int32_t paid = v.chips >= 0 ? std::min(v.toCall, v.chips) : v.toCall;
      // A seat that cannot even reach the call has nothing left to raise
      // with: it folds or goes all in with what it has (a raise would only
      // become that all-in).
      if (v.toCall > 0 && v.chips >= 0 && v.chips <= v.toCall)
        setOptions(q, {{"!" + word(3), 43}, {"!" + word(2) + " " + money(paid), 99}});
      // With nothing to call the call answer becomes a check (42), never 99.
      else if (v.toCall > 0)
        setOptions(q, {{"!" + word(3), 43}, {"!" + word(2) + " " + money(paid), 99},
                       {"!" + word(0) + " " + money(v.raiseAmount), 100}, {"!" + word(4), 101}});
      else
        setOptions(q, {{"!" + word(3), 43}, {"!" + word(2), 42}, {"!" + word(0) + " " + money(v.raiseAmount), 100},
                       {"!" + word(4), 101}});
      q.question = 98;
      return true;
    }
    case 102:
      setOptions(q, {{answerCaption("f_dialog_weiter"), 37}});
      q.optionCaption[0].set(v.potText);
      q.question = 102;
      return true;
    default: return false;
  }
}
