// Dialog state files (".dco"): the input is the user's state file of the
// options dialog and of the graphics and sound dialog, read into the
// framework's own dialogs; the option record is then built from them, and
// the dialogs are written out and read back.
#include <cstdint>
#include <string>

#include "framework/builtindialogs.h"
#include "framework/dialogmodel.h"
#include "framework/fxllog.h"
#include "framework/statefiles.h"
#include "framework/texttables.h"
#include "tools/fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int quiet = (setFxlLogSink([](std::string_view) {}), 0);
  (void)quiet;
  ktfuzz::Input in(data, size);
  const int page = in.byte() % 4;
  const std::string_view text = in.rest();

  TFXLDialogModel m;
  TFXLTextTables texts;
  TFXLFrameworkIds ids;
  buildMessageDialogs(m, texts, "kartentisch", ids);
  buildFrameworkMenus(m, ids, {{800, 600, 32}, {1920, 1080, 32}}, {{640, 480}, {800, 600}, {1280, 800}});
  TFXLStateFiles files(m, ids);
  const auto user = ktfuzz::userDir();
  files.setFolders(user, ktfuzz::sandbox() / "data");
  ktfuzz::writeFile(user / "fxlopt.dco", text);
  ktfuzz::writeFile(user / "fxlgraph.dco", text);
  files.loadFrameworkDialogs();
  files.readStateText(ids.graphicsDialog, text, page);
  files.readStateText(ids.messageDialog, text, page);
  files.applyOptions(true);
  files.applyOptions(false);

  // What is written reads back to the same text.
  for (int d : {ids.optionsDialog, ids.graphicsDialog, ids.messageDialog}) {
    const std::string once = files.stateText(d);
    files.readStateText(d, once, 0);
    if (files.stateText(d) != once) __builtin_trap();
  }
  return 0;
}
