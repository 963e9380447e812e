// Jass's questions: the game kind (with or without pushing), the slalom
// direction, the Weis announcements and the card to play.
#include <string>

#include "core/central.h"
#include "core/questions.h"
#include "games/jass/jass.h"

// Fills the question block for one question number: options with their codes, and whether an
// answer, a card from hand or a taken card is allowed. The codes are what kindStep and answerStep
// later receive as the answer. An unknown number returns false and leaves the block untouched.
bool jassBuildQuestion(TQuestionBlock& q, int question, const TJassQuestionView& v) {
  switch (question) {
    case 110:
    case 111:
      q.takeAllowed = 0;
      q.playAllowed = 0;
      if (question == 110)
        setOptions(q, {{suitAnswerCaption(1, true), 1}, {suitAnswerCaption(2, true), 2}, {suitAnswerCaption(3, true), 3},
                       {suitAnswerCaption(4, true), 4}, {"! Obenabe", 15}, {"! Undenufe", 16}, {"! Slalom", 17},
                       {"! Schieben", 72}});
      else
        setOptions(q, {{suitAnswerCaption(1, true), 1}, {suitAnswerCaption(2, true), 2}, {suitAnswerCaption(3, true), 3},
                       {suitAnswerCaption(4, true), 4}, {"! Obenabe", 15}, {"! Undenufe", 16}, {"! Slalom", 17}});
      // Runs from the last option down, so a removal does not shift the options still to be
      // checked.
      for (int i = q.optionCount; i >= 1; --i) {
        const int c = q.codeAt(i);
        if ((c == 15 && !v.obenabe) || (c == 16 && !v.undenufe) || (c == 17 && !v.slalom)) removeOption(q, i);
      }
      // Both variants are stored as 110; only the presence of code 72 tells whether pushing is
      // offered.
      q.question = 110;
      return true;
    case 112:
      q.takeAllowed = 0;
      q.playAllowed = 0;
      setOptions(q, {{"!Slalom Obenabe", 18}, {"!Slalom Undenufe", 19}});
      q.question = 112;
      return true;
    case 113:
    case 114:
    case 115: {
      q.takeAllowed = 0;
      // A card may be played at once, without answering the Weis options first.
      q.playAllowed = 1;
      q.answerAllowed = 0;
      auto list = v.announcements;
      if (list.size() > 5) list.resize(5);
      // Code 0 announces nothing: answerStep accepts only codes above 0 and goes on to the card
      // question.
      if (question == 114) list.emplace_back("!Kein Weis mehr", 0);
      if (!list.empty()) {
        // All eight places are written, so captions and codes of an earlier question do not
        // linger.
        for (int i = 1; i <= 8; ++i) {
          q.optionCaption[i].set(i <= int(list.size()) ? list[i - 1].first : std::string());
          q.codeAt(i) = static_cast<int16_t>(i <= int(list.size()) ? list[i - 1].second : 0);
        }
        q.optionCaption[0].set("");
        q.answerAllowed = 1;
        q.optionCount = int32_t(list.size());
        q.question = question;
      } else {
        q.question = 115;
      }
      return true;
    }
    case 47:
      // A card to play, no answer.
      q.takeAllowed = 0;
      q.playAllowed = 1;
      q.question = 47;
      return true;
    default: return false;
  }
}
