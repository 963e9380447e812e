#pragma once
// The error log "errors.txt": one appended record per error that reaches the
// application's handler, with the program's name, date and time, tick count,
// the exception's type and message and the call stack taken at the throw.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/stackcapture.h"

// A failed system call: neither logged nor shown.
class EOSError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A socket error: neither logged nor shown.
class ESocketError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Remembers the path and creates an empty file when there is none; logging
// is on when the file exists or could be created.
void SetErrorLogFile(const std::string& path);
bool errorLogActive();
const std::string& errorLogPath();

// Writes the record for one error and gives the short text for the user.
// `capture` is the call stack taken for it (empty when none). Nothing is
// logged for socket errors. Failures while writing are ignored.
void LogError(const std::string& typeName, const std::string& message,
              const std::string& additional, const kt::StackCapture& capture,
              std::string& userText, bool socketError = false);

// Inside a catch block: logs the exception in flight with the stack its
// throw captured on this thread (or the current stack when none was taken).
// Returns false when the exception is of an ignored kind.
bool LogCurrentException(const std::string& additional, std::string& userText);

// "Module <file> Routine <name> Find error: 0001A2B3"; empty when the
// address lies in no module.
std::string AddressText(uintptr_t address);
std::string HexAddress(uint32_t value);
// "call stack - n : <address text>" per frame with an address text.
std::string CallStackText(const kt::StackAddresses& frames, const std::string& prefix);

// The record's date and time ("12.12.2026 04:05:06") and the program name.
std::string errorLogTimestamp();
std::string errorLogProgramName();
