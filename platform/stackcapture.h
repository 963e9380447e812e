#pragma once
// Call stacks for the error log. Every C++ throw captures the stack of the
// throwing thread at the moment of the throw, before unwinding; the error log
// takes that capture when it writes the record. Captures are per thread.
#include <array>
#include <cstdint>
#include <string>

namespace kt {

constexpr int kStackFrames = 33;
using StackAddresses = std::array<uintptr_t, kStackFrames>;

struct StackCapture {
  bool present = false;
  uintptr_t errorAddress = 0;  // the throwing location, 0 unknown
  StackAddresses frames{};     // return addresses into the calling instruction
};

// Up to 33 return addresses of the current thread, skipping the `skip`
// innermost frames of the caller.
StackAddresses captureStackFrames(int skip);
// The frames from the one that returns to `returnAddress` outward.
StackAddresses captureStackFramesFrom(uintptr_t returnAddress);

// The capture of the calling thread (set by the throw hook or by the calls
// below); take...() hands it over and clears it.
StackCapture& threadCapture();
StackCapture takeThreadCapture();
// Captures the caller's stack in any case / only when none is stored.
void captureCurrentCallStack();
void captureCallStackIfNone();

// Symbolising: the module's file name, the routine (demangled), the address
// as an offset from the module's load base, and the source file (without
// folder) and line from the module's debug information. The debug
// information is read on the first lookup, never while the stack is taken.
struct SymbolInfo {
  bool found = false;
  std::string module;
  std::string routine;  // empty without a symbol
  uintptr_t offset = 0;
  std::string sourceFile;  // empty without line information
  int line = 0;
};
SymbolInfo symbolize(uintptr_t address);

}  // namespace kt
