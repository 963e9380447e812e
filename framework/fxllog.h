#pragma once
// One line of diagnostics from the framework's text and dialog layer (a table
// entry dropped, a state-file element skipped). Goes to the terminal by default;
// tests capture it.
#include <functional>
#include <string_view>

void fxlLog(std::string_view line);

// Installs a sink and returns the previous one (nullptr restores the terminal).
std::function<void(std::string_view)> setFxlLogSink(std::function<void(std::string_view)> sink);
