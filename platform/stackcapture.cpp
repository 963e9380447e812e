#include "platform/stackcapture.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <elfutils/libdwfl.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <vector>

namespace kt {

namespace {
thread_local StackCapture capture;
}

namespace {
// The frames from the one returning to `from` outward (or after `skip`
// frames of the caller when `from` is not among them).
StackAddresses collectFrames(int skip, uintptr_t from) {
  void* raw[kStackFrames + 16];
  const int n = backtrace(raw, kStackFrames + 16);
  int first = -1;
  for (int i = 0; from && i < n; ++i)
    if (reinterpret_cast<uintptr_t>(raw[i]) == from) {
      first = i;
      break;
    }
  // Frame 0 is collectFrames, 1 its caller in this file.
  if (first < 0) first = 2 + skip;
  StackAddresses out{};
  int k = 0;
  for (int i = first; i < n && k < kStackFrames; ++i) {
    const auto a = reinterpret_cast<uintptr_t>(raw[i]);
    // A return address points behind the call; step back into it.
    out[static_cast<size_t>(k++)] = a ? a - 1 : 0;
  }
  return out;
}
}  // namespace

__attribute__((noinline)) StackAddresses captureStackFrames(int skip) {
  return collectFrames(skip, reinterpret_cast<uintptr_t>(__builtin_return_address(0)));
}

__attribute__((noinline)) StackAddresses captureStackFramesFrom(uintptr_t returnAddress) {
  return collectFrames(0, returnAddress);
}

StackCapture& threadCapture() { return capture; }

StackCapture takeThreadCapture() {
  StackCapture c = capture;
  capture = StackCapture{};
  return c;
}

__attribute__((noinline)) void captureCurrentCallStack() {
  capture.frames = captureStackFramesFrom(reinterpret_cast<uintptr_t>(__builtin_return_address(0)));
  capture.errorAddress = capture.frames[0];
  capture.present = true;
}

__attribute__((noinline)) void captureCallStackIfNone() {
  if (capture.present) return;
  capture.frames = captureStackFramesFrom(reinterpret_cast<uintptr_t>(__builtin_return_address(0)));
  capture.errorAddress = capture.frames[0];
  capture.present = true;
}

namespace {
// The routines of one module from its ELF symbol table (local routines and
// split-off cold parts included, which the dynamic symbols lack).
struct Routine {
  uintptr_t start, end;
  std::string name;
};
struct ModuleSymbols {
  bool absolute = false;  // a fixed-address executable: values are addresses
  std::vector<Routine> routines;
};

ModuleSymbols loadSymbols(const char* file) {
  ModuleSymbols m;
  std::ifstream f(file, std::ios::binary);
  if (!f) return m;
  std::vector<char> data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (data.size() < sizeof(Elf64_Ehdr) || std::memcmp(data.data(), ELFMAG, SELFMAG) != 0 ||
      data[EI_CLASS] != ELFCLASS64)
    return m;
  Elf64_Ehdr eh;
  std::memcpy(&eh, data.data(), sizeof eh);
  m.absolute = eh.e_type == ET_EXEC;
  auto section = [&](size_t i, Elf64_Shdr& sh) {
    const size_t off = eh.e_shoff + i * sizeof(Elf64_Shdr);
    if (off + sizeof sh > data.size()) return false;
    std::memcpy(&sh, data.data() + off, sizeof sh);
    return true;
  };
  for (size_t i = 0; i < eh.e_shnum; ++i) {
    Elf64_Shdr sh, strh;
    if (!section(i, sh) || sh.sh_type != SHT_SYMTAB || !section(sh.sh_link, strh)) continue;
    if (sh.sh_offset + sh.sh_size > data.size() || strh.sh_offset + strh.sh_size > data.size()) continue;
    for (size_t k = 0; k + 1 <= sh.sh_size / sizeof(Elf64_Sym); ++k) {
      Elf64_Sym sym;
      std::memcpy(&sym, data.data() + sh.sh_offset + k * sizeof sym, sizeof sym);
      if (ELF64_ST_TYPE(sym.st_info) != STT_FUNC || sym.st_value == 0 || sym.st_name >= strh.sh_size)
        continue;
      const char* name = data.data() + strh.sh_offset + sym.st_name;
      m.routines.push_back({sym.st_value, sym.st_value + std::max<uint64_t>(sym.st_size, 1),
                            std::string(name, strnlen(name, strh.sh_size - sym.st_name))});
    }
  }
  std::sort(m.routines.begin(), m.routines.end(),
            [](const Routine& a, const Routine& b) { return a.start < b.start; });
  return m;
}

const ModuleSymbols& moduleSymbols(const char* file) {
  static std::mutex lock;
  static std::map<std::string, ModuleSymbols> cache;
  std::lock_guard<std::mutex> guard(lock);
  auto it = cache.find(file);
  if (it == cache.end()) it = cache.emplace(file, loadSymbols(file)).first;
  return it->second;
}

std::string routineAt(const ModuleSymbols& m, uintptr_t value) {
  auto it = std::upper_bound(m.routines.begin(), m.routines.end(), value,
                             [](uintptr_t v, const Routine& r) { return v < r.start; });
  if (it == m.routines.begin()) return "";
  --it;
  return value < it->end ? it->name : "";
}

std::string demangled(const std::string& name) {
  int status = 0;
  char* d = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
  std::string s = status == 0 && d ? d : name;
  std::free(d);
  // A split-off part of a routine carries the routine's name.
  if (const size_t clone = s.find(" [clone "); clone != std::string::npos) s.erase(clone);
  return s;
}
}  // namespace

namespace {
// The modules of this process with their line tables, reported once; a module
// loaded later is found by reporting them again.
class LineTables {
 public:
  ~LineTables() {
    if (dwfl_) dwfl_end(dwfl_);
  }
  bool lookup(uintptr_t address, std::string& file, int& line) {
    std::lock_guard<std::mutex> guard(lock_);
    Dwfl_Module* m = module(address);
    if (!m && report()) m = module(address);
    if (!m) return false;
    Dwfl_Line* l = dwfl_module_getsrc(m, address);
    int number = 0;
    const char* source = l ? dwfl_lineinfo(l, nullptr, &number, nullptr, nullptr, nullptr) : nullptr;
    if (!source || number <= 0) return false;
    const char* slash = std::strrchr(source, '/');
    file = slash ? slash + 1 : source;
    line = number;
    return true;
  }

 private:
  Dwfl_Module* module(uintptr_t address) {
    if (!dwfl_ && !report()) return nullptr;
    return dwfl_addrmodule(dwfl_, address);
  }
  bool report() {
    static char* debugPath = nullptr;
    static const Dwfl_Callbacks callbacks = {dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo, nullptr,
                                             &debugPath};
    if (!dwfl_) dwfl_ = dwfl_begin(&callbacks);
    if (!dwfl_) return false;
    dwfl_report_begin(dwfl_);
    const int failed = dwfl_linux_proc_report(dwfl_, getpid());
    dwfl_report_end(dwfl_, nullptr, nullptr);
    return failed == 0;
  }
  std::mutex lock_;
  Dwfl* dwfl_ = nullptr;
};
}  // namespace

SymbolInfo symbolize(uintptr_t address) {
  SymbolInfo s;
  Dl_info info{};
  if (address == 0 || dladdr(reinterpret_cast<void*>(address), &info) == 0 || !info.dli_fname)
    return s;
  s.found = true;
  const char* slash = std::strrchr(info.dli_fname, '/');
  s.module = slash ? slash + 1 : info.dli_fname;
  s.offset = address - reinterpret_cast<uintptr_t>(info.dli_fbase);
  const ModuleSymbols& m = moduleSymbols(info.dli_fname);
  std::string name = routineAt(m, m.absolute ? address : s.offset);
  if (name.empty() && info.dli_sname) name = info.dli_sname;
  if (!name.empty()) s.routine = demangled(name);
  static LineTables lines;
  lines.lookup(address, s.sourceFile, s.line);
  return s;
}

}  // namespace kt

// The throw hook: every C++ throw passes here first, so the stack is taken
// where the error happened. Then the runtime's own throw goes on. The fuzz
// build leaves it out: the sanitizers hook the same routine.
#ifndef KT_NO_THROW_HOOK
extern "C" {
using CxaThrow = void (*)(void*, void*, void (*)(void*));

[[noreturn]] __attribute__((noinline)) void __cxa_throw(void* object, void* type,
                                                        void (*destructor)(void*)) {
  static CxaThrow next = reinterpret_cast<CxaThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
  kt::StackCapture& c = kt::threadCapture();
  c.frames = kt::captureStackFramesFrom(reinterpret_cast<uintptr_t>(__builtin_return_address(0)));
  c.errorAddress = c.frames[0];
  c.present = true;
  if (!next) std::abort();
  next(object, type, destructor);
  std::abort();  // the runtime's throw does not return
}
}
#endif
