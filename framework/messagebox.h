#pragma once
// The framework's message routine: every "ACHTUNG!" text the game logic finds
// and every message box goes through messageBox(). The dialog layer installs
// the real box; headless runs install a responder that records and answers.
#include <functional>
#include <string>
#include <string_view>

// Answers: 1 OK, 6 yes, 7 no. kind 0 is a plain message with an OK button.
using MessageBoxHandler = std::function<int(std::string_view text, int kind)>;

int messageBox(std::string_view text, int kind = 0);

// Installs a handler and returns the previous one (nullptr restores the default,
// which writes the text to the terminal and answers OK).
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);
