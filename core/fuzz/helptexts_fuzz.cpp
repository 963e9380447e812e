// Help texts: the input is the joined text of a help or hint file; the
// chapters are then listed, searched and looked up as the help dialog does.
#include <cstdint>
#include <string>

#include "core/helptexts.h"
#include "framework/fxllog.h"
#include "tools/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int quiet = (setFxlLogSink([](std::string_view) {}), 0);
  (void)quiet;
  ktfuzz::Input in(data, size);
  const std::string word(in.take(in.byte() % 8));
  const std::string text(in.rest());
  static THelpContainer help;  // large; the program keeps two for the whole run
  if (!help.loadText("hilfe", text)) return 0;
  if (help.chapterCount < 0 || help.chapterCount > kHelpChapters) __builtin_trap();
  (void)help.contentsLines();
  const int first = help.firstPlainChapter();
  (void)help.getChapter(first);
  for (int i = 1; i <= help.chapterCount; ++i) (void)help.getChapter(help.chapters[i].id);
  help.search(word);
  help.search("karte");
  help.search("");
  if (help.searchResults.count < 0 || help.searchResults.count > 100) __builtin_trap();
  (void)countWord(word, text);
  return 0;
}
