// Speech "codes.txt": the input is one voice's file; its variants are then
// picked for every speech code, as the speech queue does.
#include <cstdint>
#include <memory>
#include <string>

#include "core/sound.h"
#include "framework/messagebox.h"
#include "tools/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TSCReader* shipped = [] {
    setMessageBoxHandler([](std::string_view, int) { return 1; });
    return new TSCReader;  // reads the shipped files once
  }();
  // A fresh copy per input: the reader collects the missing files it meets.
  auto copy = std::make_unique<TSCReader>(*shipped);
  TSCReader* reader = copy.get();
  ktfuzz::Input in(data, size);
  const int voice = in.byte() % kVoices + 1;
  reader->parseVoice(voice, std::string(in.rest()));
  std::string name;
  for (int code = kFirstSpeechCode - 1; code <= kLastSpeechCode + 1; ++code) {
    if (code >= kFirstSpeechCode && code <= kLastSpeechCode) {
      const int n = reader->count(voice, code);
      if (n < 0 || n >= kVariants) __builtin_trap();
      for (int i = 1; i <= n; ++i) (void)reader->variant(voice, code, i);
    }
    reader->pickvariant(code, voice, name);
    reader->pickvariant(code, voice, name);
  }
  return 0;
}
