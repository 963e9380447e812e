#pragma once
// The framework's message routine: every "ACHTUNG!" text the game logic finds
// and every message box goes through messageBox(). The dialog layer installs
// the real box; headless runs install a responder that records and answers.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// Answers: 1 OK, 6 yes, 7 no. kind 0 is a plain message with an OK button.
// An empty caption leaves the box its default title.
using MessageBoxHandler = std::function<int(std::string_view text, int kind, std::string_view caption)>;

int messageBox(std::string_view text, int kind = 0, std::string_view caption = "");

// Installs a handler and returns the previous one (nullptr restores the default,
// which writes the text to the terminal and answers OK).
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

// A handler that has no use for the caption takes the text and the kind alone.
template <class F>
  requires(std::is_invocable_r_v<int, const F&, std::string_view, int> &&
           !std::is_invocable_v<const F&, std::string_view, int, std::string_view>)
MessageBoxHandler setMessageBoxHandler(F handler) {
  return setMessageBoxHandler(MessageBoxHandler(
      [h = std::move(handler)](std::string_view text, int kind, std::string_view) { return h(text, kind); }));
}
