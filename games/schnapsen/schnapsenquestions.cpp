// Schnapsen's one question: play a card, and while the talon is open the
// leading seat may close it or exchange the trump card.
#include "core/central.h"
#include "core/coreservices.h"
#include "games/schnapsen/schnapsen.h"

bool schnapsenBuildQuestion(TQuestionBlock& q, int question, const std::function<TSchnapsenQuestionView()>& view) {
  if (question != 103) return false;
  const TSchnapsenQuestionView v = view ? view() : TSchnapsenQuestionView{};
  q.takeAllowed = 0;
  q.playAllowed = 1;
  q.question = 103;
  // Closing and exchanging are offered only to the seat that leads while the talon is open.
  if (!v.talonOpen || coreServices().piles.count(12) != 0) return true;
  const bool exchange = v.exchangeCard > 0 && v.exchangeAllowed;
  if (v.closingAllowed && exchange) {
    setOptions(q, {{"! Talon sperren", 104}, {"! Trumpf tauschen", 105}});
    q.question = 108;
  } else if (exchange) {
    setOptions(q, {{"! Trumpf tauschen", 105}});
    q.question = 106;
  } else if (v.closingAllowed) {
    setOptions(q, {{"! Talon sperren", 104}});
    q.question = 107;
  }
  return true;
}
