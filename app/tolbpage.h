#pragma once
// Tolb's options routines read and write the real options dialog and its
// three sub-dialogs through this page: each option element is found by the
// dialog's element number or id global.
#include <utility>

#include "games/tolb/tolboptions.h"

class TFXLDialogCalls;

class TTolbDialogPage final : public TTolbOptionsDialog {
 public:
  explicit TTolbDialogPage(TFXLDialogCalls& ui) : ui_(ui) {}
  bool checked(int element) override;
  void setChecked(int element, bool on) override;
  int32_t topIndex(int element) override;
  void setTopIndex(int element, int32_t index) override;
  std::string caption(int element) override;
  void setCaption(int element, std::string_view text) override;
  void setEnabled(int element, bool on) override;

  // The dialog and element an option stands for; element 0 stands for the
  // whole dialog, {0, 0} for an option the dialogs do not hold.
  static std::pair<int32_t, int32_t> place(int element);

 private:
  TFXLDialogCalls& ui_;
};
