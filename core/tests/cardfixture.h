#pragma once
// Test helpers for the card layer: hands written as text ("CJ H10 SA#4":
// suit letter C S H D, rank 7 8 9 J Q K 10 A 2..6 or X for the Joker, an
// optional #slot), a recorder for messages, and a fixture that puts the
// game hooks back to "no game" around every test.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/cardhooks.h"
#include "core/cards.h"
#include "framework/messagebox.h"

namespace cardtest {

inline TCard card(std::string_view s) {
  TCard c{};
  const std::string suits = "CSHD";
  c.f = static_cast<uint8_t>(suits.find(s[0]) + 1);
  s.remove_prefix(1);
  const size_t hash = s.find('#');
  const std::string_view r = s.substr(0, hash);
  static const char* names[] = {"", "7", "8", "9", "J", "Q", "K", "10", "A", "2", "3", "4", "5", "6", "X"};
  for (int i = 1; i <= 14; ++i)
    if (r == names[i]) c.t = static_cast<uint8_t>(i);
  if (hash != std::string_view::npos) c.nr = static_cast<uint16_t>(std::stoi(std::string(s.substr(hash + 1))));
  EXPECT_NE(c.t, 0) << "bad card text " << s;
  return c;
}

inline std::string text(TCard c, bool withNr = false) {
  static const char* names[] = {"?", "7", "8", "9", "J", "Q", "K", "10", "A", "2", "3", "4", "5", "6", "X"};
  std::string out(1, c.f >= 1 && c.f <= 4 ? "CSHD"[c.f - 1] : '?');
  out += c.t <= 14 ? names[c.t] : "?";
  if (withNr) out += "#" + std::to_string(c.nr);
  return out;
}

template <class Hand>
Hand handOf(std::string_view s) {
  Hand h{};
  while (!s.empty()) {
    const size_t sp = s.find(' ');
    const std::string_view tok = s.substr(0, sp);
    if (!tok.empty()) {
      const TCard c = card(tok);
      if constexpr (std::is_same_v<Hand, THand25>)
        h.k[h.anz++] = TCard16{c.t, c.f};
      else
        h.k[h.anz++] = c;
    }
    if (sp == std::string_view::npos) break;
    s.remove_prefix(sp + 1);
  }
  return h;
}
inline THand hand(std::string_view s) { return handOf<THand>(s); }

template <class Hand>
std::string text(const Hand& h, bool withNr = false) {
  std::string out;
  for (int i = 1; i <= h.anz; ++i) {
    if (i > 1) out += ' ';
    const auto c = handAt(h, i);
    out += text(TCard{c.t, c.f, 0}, false);
    if constexpr (!std::is_same_v<Hand, THand25>)
      if (withNr) out += "#" + std::to_string(c.nr);
  }
  return out;
}

// Records every message the code under test shows.
class MessageRecorder {
 public:
  MessageRecorder() {
    previous_ = setMessageBoxHandler([this](std::string_view t, int) {
      texts.emplace_back(t);
      return 1;
    });
  }
  ~MessageRecorder() { setMessageBoxHandler(previous_); }
  std::vector<std::string> texts;

 private:
  MessageBoxHandler previous_;
};

class CardTest : public ::testing::Test {
 protected:
  void SetUp() override { resetCardHooks(), setCurrentGameKind(gkNone); }
  void TearDown() override { resetCardHooks(), setCurrentGameKind(gkNone); }
  // Plays a Tolb game of the given type (1..4 suit, 10 Null, 11 Grand, 12 Ramsch).
  static void tolbGame(int type) {
    setCurrentGameKind(gkTolb);
    tolbType() = type;
    cardHooks().tolbGameType = [] { return tolbType(); };
  }
  static int& tolbType() {
    static int t = 0;
    return t;
  }
  MessageRecorder messages;
};

}  // namespace cardtest
