#pragma once
// The shipped start configuration of the application's dialogs: which boxes
// a first start shows checked, which list entries and texts, and the
// standard rules the options dialogs' reset buttons reload. The default-state
// tool writes them as the data folder's "settings/di_<id>.dco" files (and
// "_def.dco" / "_def2.dco"); the program copies a missing file into the user
// folder on first use.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class TFXLDialogCalls;

// The framework's dialogs, then the application's, without a window: texts
// from the text tables of textFolder ("fragments.txt", "messages.txt").
void buildDialogsWithoutWindow(TFXLDialogCalls& ui, const std::filesystem::path& textFolder);

// What a first start shows. One row per element that does not start as built.
enum class TDefaultKind : uint8_t { check, entry, text };
struct TDialogDefault {
  const int32_t* dialog;   // the dialog's id global
  const int32_t* element;  // an element-id global, or nullptr for `number`
  int32_t number;          // the element number (added to *element when given)
  TDefaultKind kind;
  int32_t value;           // check: 0 or 1; entry: the shown entry, from 1
  const char* text;        // text: UTF-8
};
const std::vector<TDialogDefault>& dialogDefaults();

// Puts the built dialogs into their first-start state.
void applyDialogDefaults(TFXLDialogCalls& ui);

struct TDefaultStateFile {
  std::string name;  // "di_19.dco", "di_19_def.dco", ...
  int32_t dialog;
  std::string text;  // the state-file text
};
// Every default state file, from dialogs in their first-start state.
std::vector<TDefaultStateFile> defaultStateFiles(TFXLDialogCalls& ui);
