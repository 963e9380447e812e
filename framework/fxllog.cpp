/*
 * Passes each diagnostic line to one replaceable function, which at first converts the line from
 * code page 1252 to UTF-8 and prints it to stderr.
 */
#include "framework/fxllog.h"

#include <cstdio>
#include <string>

#include "platform/text.h"

namespace {
void toTerminal(std::string_view line) {
  std::fprintf(stderr, "%s\n", kt::cp1252ToUtf8(line).c_str());
}
std::function<void(std::string_view)>& sink() {
  // Created on first use, so a line logged during static initialization already finds it set.
  static std::function<void(std::string_view)> s = toTerminal;
  return s;
}
}  // namespace

void fxlLog(std::string_view line) { sink()(line); }

std::function<void(std::string_view)> setFxlLogSink(std::function<void(std::string_view)> s) {
  auto previous = sink();
  sink() = s ? std::move(s) : std::function<void(std::string_view)>(toTerminal);
  return previous;
}
