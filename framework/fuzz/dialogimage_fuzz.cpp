// Dialog images: the raw record of one dialog, as a saved game's companion
// file holds the info panel. The input changes a sound image of a dialog with
// elements of every common kind (see applyPatches), or is a whole image when
// it has exactly that size. The image goes through both loaders (the state
// files' and the saved game's check and load), then through the dialog calls
// the program makes on a loaded dialog.
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "core/savegame.h"
#include "framework/dialoglayout.h"
#include "framework/dialogmodel.h"
#include "framework/fxllog.h"
#include "framework/statefiles.h"
#include "framework/builtindialogs.h"
#include "tools/fuzz/fuzzsupport.h"

namespace {

int buildPanel(TFXLDialogModel& m) {
  for (int i = 0; i < 2; ++i) m.addDialog(0, 0, 10, 10, 0, "#frei", 0, 0, "", 1.0f);
  const int d = m.addDialog(10, 10, 400, 300, 1, "Info", 1, 0, "", 1.0f);
  const int frame = m.addElement(ekTabFrame, 0, 0, "Seite", 300, 200, 0.0f, 1.0f);
  const int box = m.addDefaultElement(ekCheckBox, 0, 0, "Ton");
  m.addDefaultElement(ekButton, 0, 0, "Knopf");
  m.addDefaultElement(ekEdit, 0, 0, "Name");
  m.addElement(ekLabel, 0, 0, "Titel", -1, -1, 1.0f, 1.0f);
  const int choice = m.addElement(ekChoiceList, 0, 0, "HorList2", 150, 20, 0.0f, 1.0f);
  for (const char* s : {"eins", "zwei", "drei"}) m.addstring(choice, s, 0);
  const int list = m.addElement(ekList, 0, 0, "Liste", 150, 80, 0.0f, 1.0f);
  for (const char* s : {"a", "b", "c", "d"}) m.addstring(list, s, 0);
  m.addMember(frame, box);
  m.addMember(frame, choice);
  m.assignPage(box, 1);
  return d;
}

std::vector<uint8_t> imageOf(const TFXLDialogModel& m, int d) {
  const auto* raw = reinterpret_cast<const uint8_t*>(&m.dialog(d));
  return std::vector<uint8_t>(raw, raw + sizeof(TFXLDialog));
}

// The calls the program makes on its dialogs, over every element.
void useDialog(TFXLDialogModel& m, int d) {
  const int count = m.dialog(d).elementCount;
  for (int e = 1; e <= count; ++e) {
    (void)m.isChecked(d, e);
    (void)m.isEnabled(d, e);
    (void)m.isShown(d, e);
    (void)m.getCaption(d, e, true);
    (void)m.readHintText(d, e);
    (void)m.readSubCaption(d, e);
    (void)m.getSelIndex(d, e);
    (void)m.getTopIndex(d, e);
    (void)m.getItem(d, e, 1);
    (void)m.getItemText(d, e);
    m.showMembers(d, e, true);
    m.enableMembers(d, e, true);
    m.setCaption(d, e, "neu");
  }
  layoutDialog(m, d, 4.0 / 3.0);
  m.showDialog(d);
  m.updateFades();
  m.closeDialog(d);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int quiet = (setFxlLogSink([](std::string_view) {}), 0);
  (void)quiet;
  std::vector<uint8_t> image;
  {
    TFXLDialogModel base;
    image = imageOf(base, buildPanel(base));
  }
  ktfuzz::Input in(data, size);
  if (size == image.size())
    image.assign(data, data + size);
  else
    ktfuzz::applyPatches(image, in);

  // The state files' loader, from a file.
  {
    TFXLDialogModel m;
    TFXLFrameworkIds ids;
    TFXLStateFiles files(m, ids);
    const int d = buildPanel(m);
    const auto file = ktfuzz::userDir() / "bild._k01";
    ktfuzz::writeFile(file, image.data(), image.size());
    bool loaded = true;
    try {
      files.loadDialogImage(d, file);
    } catch (const std::runtime_error&) {
      loaded = false;
    }
    if (loaded) useDialog(m, d);
  }
  // The saved game's check and load.
  {
    TFXLDialogModel m;
    const int d = buildPanel(m);
    useDialogModelImage(m, d);
    TSaveGameHooks& h = saveGameHooks();
    if (h.dialogImageValid(image) && h.loadDialogImage(image)) {
      useDialog(m, d);
      if (h.saveDialogImage().size() != kDialogImageSize) __builtin_trap();
    }
    resetSaveGameHooks();
  }
  return 0;
}
