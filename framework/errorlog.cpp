/*
 * Turns an exception into a short text for the user and an appended record in a log file.
 * LogCurrentException takes the call stack kept for the thread, rethrows the exception in flight
 * to learn its type, and hands both to LogError, which builds the two texts and turns addresses
 * into module, routine and line. SetErrorLogFile must have accepted a path before records reach a
 * file; the user text is made without it as well.
 */
#include "framework/errorlog.h"

#include <cxxabi.h>

#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <typeinfo>

#include "platform/clock.h"

namespace {
std::string logPath;
bool logging = false;
constexpr const char* kCRLF = "\r\n";

std::string demangle(const char* name) {
  int status = 0;
  char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string s = status == 0 && d ? d : name;
  // The demangled name is allocated with malloc and belongs to the caller; freeing null, after a
  // failure, does nothing.
  std::free(d);
  return s;
}

bool createIfMissing(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return true;
  std::ofstream f(path, std::ios::binary | std::ios::app);
  return f.good();
}
}  // namespace

void SetErrorLogFile(const std::string& path) {
  logPath = path;
  logging = !path.empty() && createIfMissing(path);
}

bool errorLogActive() { return logging; }
const std::string& errorLogPath() { return logPath; }

std::string HexAddress(uint32_t value) {
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08X", value);
  return buf;
}

// "Module <source file> Routine <routine> Line <n> Find error: <offset>".
// A frame without line information (a system library) names its library
// file instead and has no " Line " part.
std::string AddressText(uintptr_t address) {
  const kt::SymbolInfo s = kt::symbolize(address);
  if (!s.found) return "";
  std::string text = "Module " + (s.sourceFile.empty() ? s.module : s.sourceFile);
  text += s.routine.empty() ? std::string("(no debug info)") : " Routine " + s.routine;
  if (s.line > 0) text += " Line " + std::to_string(s.line);
  text += " Find error: " + HexAddress(static_cast<uint32_t>(s.offset));
  return text;
}

std::string CallStackText(const kt::StackAddresses& frames, const std::string& prefix) {
  std::string text;
  for (size_t i = 0; i < frames.size(); ++i) {
    // Skipped frames still count, so the numbers can show gaps: if frame 1 of three has no text,
    // the lines are numbered 0 and 2.
    if (!frames[i]) continue;
    const std::string a = AddressText(frames[i]);
    if (a.empty()) continue;
    text += prefix + "call stack - " + std::to_string(i) + " : " + a + kCRLF;
  }
  return text;
}

std::string errorLogTimestamp() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M:%S", &tm);
  return buf;
}

std::string errorLogProgramName() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("kartentisch") : exe.filename().string();
}

void LogError(const std::string& typeName, const std::string& message,
              const std::string& additional, const kt::StackCapture& capture,
              std::string& userText, bool socketError) {
  userText.clear();
  if (socketError) return;
  userText = "Type: " + typeName + kCRLF + "Message: " + message + kCRLF;

  std::string record = std::string(kCRLF) + kCRLF + "ERROR IN " + errorLogProgramName() + " " +
                       errorLogTimestamp() + " " + std::to_string(kt::getTickCount()) + " " +
                       std::string(62, '-') + kCRLF + kCRLF + "Type: " + typeName + kCRLF +
                       "Message: " + message + kCRLF;
  if (!additional.empty()) record += "Additional: " + std::string(kCRLF) + additional + kCRLF + kCRLF;

  std::string addressLine;
  if (capture.present && capture.errorAddress) {
    addressLine = "Error address: " + AddressText(capture.errorAddress);
    userText += addressLine;
  }
  // The stored context: the error location, an empty line, the stack.
  std::string context;
  if (capture.present)
    context = AddressText(capture.errorAddress) + kCRLF + kCRLF + CallStackText(capture.frames, "") +
              kCRLF;
  if (capture.present || !additional.empty()) {
    // The text already ends in a line break unless the error address was appended, so one is added
    // just when it is missing.
    if (userText.size() < 2 || userText.compare(userText.size() - 2, 2, kCRLF) != 0) userText += kCRLF;
    userText += std::string(kCRLF) + "Debug information written to errors.txt";
  }
  record += addressLine + context + kCRLF;

  // By now userText is complete, so the user gets it with logging off too.
  if (!logging) return;
  try {
    createIfMissing(logPath);
    std::ofstream f(logPath, std::ios::binary | std::ios::app);
    f << record;
  } catch (...) {
    // Writing the log must never raise a second error.
  }
}

bool LogCurrentException(const std::string& additional, std::string& userText) {
  // Fills the thread's capture when the throw left none, so it has to run before the capture is
  // taken.
  kt::captureCallStackIfNone();
  const kt::StackCapture capture = kt::takeThreadCapture();
  std::string type = "unknown", message;
  try {
    // Rethrowing needs an exception in flight; without one the program terminates. The two ignored
    // types derive from std::runtime_error, so their handlers have to come before the one for
    // std::exception.
    throw;
  } catch (const EOSError&) {
    userText.clear();
    return false;
  } catch (const ESocketError&) {
    userText.clear();
    return false;
  } catch (const std::exception& e) {
    type = demangle(typeid(e).name());
    message = e.what();
  } catch (...) {
    // What is not a std::exception offers no message here, so the message stays empty and the type
    // name, or "unknown", is all that identifies it.
    if (const std::type_info* t = abi::__cxa_current_exception_type()) type = demangle(t->name());
  }
  LogError(type, message, additional, capture, userText);
  return true;
}
