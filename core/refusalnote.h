#pragma once
// Why a melding game just turned down what the player did (a lay-off onto a
// meld the cards do not fit, "Fertig" with several cards held up). The game
// asks its question again at once, which would say nothing: the note stays on
// the question line until the player holds up other cards or the turn moves on.
#include <string>
#include <utility>

#include "core/cards.h"

class TRefusalNote {
 public:
  void set(std::string why, const THand& held) {
    text_ = std::move(why);
    cards_ = held;
  }
  void clear() { text_.clear(); }
  // The note while `held` are the cards it was given for; an empty hand
  // counts as the same (a question asked anew starts with none), any other
  // cards end it.
  const std::string& forSelection(const THand& held) {
    if (!text_.empty() && held.anz > 0 && !same(held)) clear();
    return text_;
  }

 private:
  bool same(const THand& held) const {
    if (held.anz != cards_.anz) return false;
    for (int i = 1; i <= held.anz; ++i) {
      const TCard a = handAt(held, i), b = handAt(cards_, i);
      if (!sameCard(a, b) || a.nr != b.nr) return false;
    }
    return true;
  }
  std::string text_;
  THand cards_{};
};
