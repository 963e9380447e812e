// Canasta's questions: drawing, melding (with the first-meld minimum and the
// card that must still be laid) and the shared questions of the melding games.
#include <string>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/questions.h"
#include "games/canasta/canasta.h"

// Handles 81 (draw) and 82 (meld) itself and returns buildMeldQuestion's answer for other numbers.
// An empty view is allowed and gives a default snapshot.
bool canastaBuildQuestion(TQuestionBlock& q, int question, const std::function<TCanastaQuestionView()>& view) {
  switch (question) {
    case 81: {
      const TCanastaQuestionView v = view ? view() : TCanastaQuestionView{};
      q.takeAllowed = 1;
      q.playAllowed = 0;
      q.answerAllowed = 0;
      q.takeFrom = 11;
      // With 0 as the second source only pile 11 is offered.
      q.takeFrom2 = v.mayTakeDiscard ? 13 : 0;
      q.question = 81;
      return true;
    }
    case 82: {
      const TCanastaQuestionView v = view ? view() : TCanastaQuestionView{};
      const int n = coreServices().piles.count(cg.gs.akspieler);
      q.takeAllowed = 1;
      q.playAllowed = 1;
      q.takeFrom = 12;
      q.multiSelect = 1;
      // Finishing the turn is open only when going on would not break a rule.
      bool finish;
      // A card still owed, or at most one card in hand without a canasta, blocks finishing
      // whatever the points. Otherwise, with a first meld due and a minimum of 50, laying 0 or 60
      // points this turn allows it. Laying 30 allows it only with at most one card left and a draw
      // from somewhere other than 13.
      if ((n <= 1 && !v.sideHasCanasta) || v.mustLay.t > 0) finish = false;
      else if (!v.firstMeldFlag || v.pointsLaid >= v.minimum || !v.needsFirstMeld) finish = true;
      else finish = !v.secondFlag && n <= 1 && v.drewFrom != 13;
      if (finish)
        setOptions(q, {{answerCaption("f_canasta_melden"), 82}, {answerCaption("f_canasta_neubeginnen"), 83},
                       {answerCaption("f_canasta_fertig"), 37}});
      else setOptions(q, {{answerCaption("f_canasta_melden"), 82}, {answerCaption("f_canasta_neubeginnen"), 83}});
      std::string head;
      if (!v.secondFlag)
        head = std::to_string(v.pointsLaid) + questionText("f_dialog_von") + std::to_string(v.minimum) +
               questionText("f_canasta_mindestpunkt");
      if (v.mustLay.t > 0) {
        const TShellHooks& shell = coreServices().shell;
        head += " - " + questionText("f_canasta_bitte_legen") + shell.suitName(v.mustLay.f) + " " + shell.rankName(v.mustLay.t);
      }
      if (!head.empty()) q.optionCaption[0].set("!" + head);
      q.question = 82;
      return true;
    }
    default: return buildMeldQuestion(q, question);
  }
}
