/*
 * Hands each message to one replaceable handler, kept in a function-local static that is built on
 * first use; until another is installed, text goes to stderr and a kind other than 0 is answered
 * 7.
 */
#include "framework/messagebox.h"

#include <cstdio>

#include "platform/text.h"

namespace {
int defaultHandler(std::string_view text, int kind, std::string_view) {
  std::fprintf(stderr, "%s\n", kt::cp1252ToUtf8(text).c_str());
  return kind == 0 ? 1 : 7;
}
MessageBoxHandler& current() {
  static MessageBoxHandler handler = defaultHandler;
  return handler;
}
}  // namespace

int messageBox(std::string_view text, int kind, std::string_view caption) { return current()(text, kind, caption); }

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler) {
  MessageBoxHandler previous = current();
  current() = handler ? std::move(handler) : MessageBoxHandler(defaultHandler);
  return previous;
}
