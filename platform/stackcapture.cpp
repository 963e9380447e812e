#include "platform/stackcapture.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>
#include <cstring>

namespace kt {

namespace {
thread_local StackCapture capture;
}

__attribute__((noinline)) StackAddresses captureStackFrames(int skip) {
  void* raw[kStackFrames + 8];
  const int n = backtrace(raw, kStackFrames + 8);
  StackAddresses out{};
  int k = 0;
  // Frame 0 is this routine; the caller's frames follow.
  for (int i = 1 + skip; i < n && k < kStackFrames; ++i) {
    const auto a = reinterpret_cast<uintptr_t>(raw[i]);
    // A return address points behind the call; step back into it.
    out[static_cast<size_t>(k++)] = a ? a - 1 : 0;
  }
  return out;
}

StackCapture& threadCapture() { return capture; }

StackCapture takeThreadCapture() {
  StackCapture c = capture;
  capture = StackCapture{};
  return c;
}

__attribute__((noinline)) void captureCurrentCallStack() {
  capture.frames = captureStackFrames(1);
  capture.errorAddress = capture.frames[0];
  capture.present = true;
}

__attribute__((noinline)) void captureCallStackIfNone() {
  if (capture.present) return;
  capture.frames = captureStackFrames(1);
  capture.errorAddress = capture.frames[0];
  capture.present = true;
}

SymbolInfo symbolize(uintptr_t address) {
  SymbolInfo s;
  Dl_info info{};
  if (address == 0 || dladdr(reinterpret_cast<void*>(address), &info) == 0 || !info.dli_fname)
    return s;
  s.found = true;
  const char* slash = std::strrchr(info.dli_fname, '/');
  s.module = slash ? slash + 1 : info.dli_fname;
  s.offset = address - reinterpret_cast<uintptr_t>(info.dli_fbase);
  if (info.dli_sname) {
    int status = 0;
    char* d = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    s.routine = status == 0 && d ? d : info.dli_sname;
    std::free(d);
  }
  return s;
}

}  // namespace kt

// The throw hook: every C++ throw passes here first, so the stack is taken
// where the error happened. Then the runtime's own throw goes on.
extern "C" {
using CxaThrow = void (*)(void*, void*, void (*)(void*));

[[noreturn]] __attribute__((noinline)) void __cxa_throw(void* object, void* type,
                                                        void (*destructor)(void*)) {
  static CxaThrow next = reinterpret_cast<CxaThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
  kt::StackCapture& c = kt::threadCapture();
  c.frames = kt::captureStackFrames(1);
  c.errorAddress = c.frames[0];
  c.present = true;
  if (!next) std::abort();
  next(object, type, destructor);
  std::abort();  // the runtime's throw does not return
}
}
