/*
 * Gives the application object one flat set of dialog calls, each passing its arguments on to a
 * part of the single TFXLDialogSystem it holds. Text lookups go to texts, message boxes to boxes,
 * building, opening and element properties to model, and state files and options to files;
 * relayout goes to the system itself. The only state here is that one member, so a call through
 * the application and a direct call on app.dialogs work on the same data. Dialogs and elements are
 * named by number throughout, as the add calls return them.
 */
#pragma once
// The dialog layer's calls as members of the application object: thin
// forwarders to TFXLDialogSystem, so every module calls them as the
// application's own (app.getFragment, app.setCaption, app.messageBox ...).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "framework/dialogsystem.h"
#include "framework/messagebox.h"

// Adds no checks, locks or conversions of its own: the rules for valid dialog and element numbers
// are those of the part called. A new dialog call belongs in that part first and gets a one-line
// forwarder here.
class TFXLDialogCalls {
 public:
  // Held by value, so the whole dialog system is created and destroyed with this object. It is
  // public, and code may reach past the forwarders, for example to app.dialogs.model.
  TFXLDialogSystem dialogs;

  // --- text tables ---
  void setLanguage(std::string_view name, int column) { dialogs.texts.setLanguage(name, column); }
  void loadFragments() { dialogs.texts.loadFragments(); }
  void loadMessages() { dialogs.texts.loadMessages(); }
  // Up to four inserts can be given; those left out arrive as empty strings, not as missing
  // arguments. To set alternate, all four have to be written out.
  std::string getFragment(std::string_view key, std::string_view s1 = "", std::string_view s2 = "",
                          std::string_view s3 = "", std::string_view s4 = "",
                          bool alternate = false) const {
    return dialogs.texts.getFragment(key, s1, s2, s3, s4, alternate);
  }
  // Hands the message back by assigning over the caller's whole entry, so nothing stored in it
  // before the call remains.
  void getMessage(int id, TFXLMessage& entry) const { entry = dialogs.texts.getMessage(id); }
  // The leading :: is essential: without it the name would find this member again and the call
  // would recurse without end. messageBox with two arguments and aspectValue depend on the same
  // prefix.
  std::string insertSuitSymbols(std::string_view text) const { return ::insertSuitSymbols(text); }
  void fitCaption(int d, int e, int mode, float startScale, float minScale) {
    dialogs.model.fitCaption(d, e, mode, startScale, minScale);
  }
  int languageColumn() const { return dialogs.texts.languageColumn(); }

  // --- message boxes and text dialogs ---
  int messageBox(std::string_view text, std::string_view caption, int kind,
                 std::string_view buttonCaption = "", int placement = 0, bool showOnly = false) {
    // The number of arguments picks the overload: three to six come here, exactly two (text and
    // kind) go to the free function ::messageBox. All six values are passed explicitly, so the
    // defaults that count for calls through the application are the ones written in this class.
    return dialogs.boxes.messageBox(text, caption, kind, buttonCaption, placement, showOnly);
  }
  // The framework's message route (framework/messagebox.h), which this box serves.
  int messageBox(std::string_view text, int kind) { return ::messageBox(text, kind); }
  // The message is chosen by number and the four optional texts are passed with it, whereas
  // messageBox takes its finished text directly.
  int showMessage(int id, std::string_view p1 = "", std::string_view p2 = "", std::string_view p3 = "",
                  std::string_view p4 = "") {
    return dialogs.boxes.showMessage(id, p1, p2, p3, p4);
  }
  // A caption left out is passed on as an empty string; what an empty caption shows is decided in
  // dialogs.boxes.
  void showException(std::string_view message, std::string_view caption = "") {
    dialogs.boxes.showException(message, caption);
  }
  void showError(std::string_view text) { dialogs.boxes.showError(text); }
  void showInfo(std::string_view text, std::string_view caption) { dialogs.boxes.showInfo(text, caption); }
  int showTextDialog(int d, int textElement, std::string_view text, bool noOpen) {
    return dialogs.boxes.showTextDialog(d, textElement, text, noOpen);
  }
  // Returns a reference to the result held by the message boxes, so a caller can set it as well as
  // read it. modalActive below does the same for the model's flag.
  int& messageResult() { return dialogs.boxes.messageResult; }
  uint8_t& modalActive() { return dialogs.model.modalActive; }
  // The modal loop belongs to the model and not to the message boxes, so it is not tied to a box
  // being open.
  void runModal() { dialogs.model.runModal(); }

  // --- building dialogs ---
  int addDialog(int x, int y, int width, int height, int returnTarget, std::string_view title, int border,
                int style, std::string_view background, float titleScale) {
    return dialogs.model.addDialog(x, y, width, height, returnTarget, title, border, style, background,
                                   titleScale);
  }
  int addStandardDialog(int kind, std::string_view title) { return dialogs.model.addStandardDialog(kind, title); }
  void selectDialog(int d) { dialogs.model.selectDialog(d); }
  // The meaning of the numbers depends on the kind: the edit fields of the built-in dialogs pass
  // their character class as height and their maximum length as param.
  int addElement(int kind, int x, int y, std::string_view caption, int width, int height, float param,
                 float scale) {
    return dialogs.model.addElement(kind, x, y, caption, width, height, param, scale);
  }
  int addDefaultElement(int kind, int x, int y, std::string_view caption) {
    return dialogs.model.addDefaultElement(kind, x, y, caption);
  }
  int addPicture(int kind, int x, int y, int width, int height, int style, std::string_view caption) {
    return dialogs.model.addPicture(kind, x, y, width, height, style, caption);
  }
  // Four plain ints stand in a row before the scale, and swapping them still compiles. In the call
  // ending 45, 40, 20, 5, 1.3f, amount is 45, margin 40, selIndex 20 and topIndex 5.
  int addPictureEx(int kind, int x, int y, int width, int height, int style, std::string_view caption,
                   std::string_view text, int amount, int margin, int selIndex, int topIndex, float scale) {
    return dialogs.model.addPictureEx(kind, x, y, width, height, style, caption, text, amount, margin,
                                      selIndex, topIndex, scale);
  }
  // Owner and member are both element numbers and no dialog is named; the same holds for
  // addToGroup and addstring. For another dialog than the one being built, call selectDialog
  // first.
  void addMember(int owner, int member) { dialogs.model.addMember(owner, member); }
  void addToGroup(int group, int member) { dialogs.model.addToGroup(group, member); }
  void addstring(int e, std::string_view text, int position) { dialogs.model.addstring(e, text, position); }

  // --- the open chain and fades ---
  void showDialog(int d) { dialogs.model.showDialog(d); }
  void openDialog(int d) { dialogs.model.openDialog(d); }
  void closeDialog(int d) { dialogs.model.closeDialog(d); }
  void hideDialog(int d) { dialogs.model.hideDialog(d); }
  void setDialogShown(int d, int shown) { dialogs.model.setDialogShown(d, shown); }
  void setActiveDialog(int d) { dialogs.model.setActiveDialog(d); }
  void updateFades() { dialogs.model.updateFades(); }
  int topDialog() const { return dialogs.model.topDialog; }
  // This and element give direct references into the model. Writing a field through them, such as
  // a width or a fade, takes effect without any setter running, so whatever a setter would also do
  // is left out.
  TFXLDialog& dialog(int d) { return dialogs.model.dialog(d); }
  TFXLElement& element(int d, int e) { return dialogs.model.element(d, e); }

  // --- element properties ---
  bool isChecked(int d, int e) const { return dialogs.model.isChecked(d, e); }
  // Gives two answers: the return value and the state written to checked. Use isChecked when only
  // the state matters.
  bool getChecked(int d, int e, uint8_t& checked) const { return dialogs.model.getChecked(d, e, checked); }
  void setChecked(int d, int e, bool checked) { dialogs.model.setChecked(d, e, checked); }
  bool isEnabled(int d, int e) const { return dialogs.model.isEnabled(d, e); }
  void setEnabled(int d, int e, bool enabled) { dialogs.model.setEnabled(d, e, enabled); }
  void setVisible(int d, int e, bool visible) { dialogs.model.setVisible(d, e, visible); }
  void setVisibleNow(int d, int e, bool visible) { dialogs.model.setVisibleNow(d, e, visible); }
  bool isShown(int d, int e) const { return dialogs.model.isShown(d, e); }
  void enableMembers(int d, int e, bool enabled) { dialogs.model.enableMembers(d, e, enabled); }
  void showMembers(int d, int e, bool visible) { dialogs.model.showMembers(d, e, visible); }
  void selectPage(int d, int e, int page) { dialogs.model.selectPage(d, e, page); }
  void setPicture(int d, int e, int texture) { dialogs.model.setPicture(d, e, texture); }
  void setCaption(int d, int e, std::string_view text, bool homeCaret = false) {
    dialogs.model.setCaption(d, e, text, homeCaret);
  }
  // The read and get forms come in pairs for caption, hint text and sub-caption; the get form
  // differs by the zeroIfEmpty flag, which has no default and must be given.
  std::string readCaption(int d, int e) const { return dialogs.model.readCaption(d, e); }
  std::string getCaption(int d, int e, bool zeroIfEmpty) const { return dialogs.model.getCaption(d, e, zeroIfEmpty); }
  void setHintText(int d, int e, std::string_view text) { dialogs.model.setHintText(d, e, text); }
  void setHint(int d, int e, std::string_view text, int slot) { dialogs.model.setHint(d, e, text, slot); }
  std::string readHintText(int d, int e) const { return dialogs.model.readHintText(d, e); }
  std::string getHintText(int d, int e, bool zeroIfEmpty) const { return dialogs.model.getHintText(d, e, zeroIfEmpty); }
  void setSubCaption(int d, int e, std::string_view text) { dialogs.model.setSubCaption(d, e, text); }
  std::string readSubCaption(int d, int e) const { return dialogs.model.readSubCaption(d, e); }
  std::string getSubCaption(int d, int e, bool zeroIfEmpty) const {
    return dialogs.model.getSubCaption(d, e, zeroIfEmpty);
  }
  std::string getItem(int d, int e, int index) const { return dialogs.model.getItem(d, e, index); }
  bool setItem(int d, int e, int index, std::string_view text) { return dialogs.model.setItem(d, e, index, text); }
  // Not const, and neither is getItemTextOrZero, so they cannot be called on a const application
  // object; getItem and getListString can.
  std::string getItemText(int d, int e) { return dialogs.model.getItemText(d, e); }
  std::string getItemTextOrZero(int d, int e, bool zeroIfEmpty) {
    return dialogs.model.getItemTextOrZero(d, e, zeroIfEmpty);
  }
  // The index is the return value; out is an optional second place for it, 16 bits wide, and may
  // be left null. getTopIndex has the same form.
  int getSelIndex(int d, int e, int16_t* out = nullptr) { return dialogs.model.getSelIndex(d, e, out); }
  int getTopIndex(int d, int e, int16_t* out = nullptr) { return dialogs.model.getTopIndex(d, e, out); }
  void setSelIndex(int d, int e, int index) { dialogs.model.setSelIndex(d, e, index); }
  void setTopIndex(int d, int e, int index) { dialogs.model.setTopIndex(d, e, index); }
  void clearList(int d, int e, bool resetIndexes) { dialogs.model.clearList(d, e, resetIndexes); }
  int allocStrings(int count) { return dialogs.model.allocStrings(count); }
  std::string getListString(int d, int e, int index) const { return dialogs.model.getListString(d, e, index); }
  // Takes the text first, unlike setItem, which takes it last and also returns a bool.
  void setListString(std::string_view text, int d, int e, int index) {
    dialogs.model.setListString(text, d, e, index);
  }

  // --- state files and options ---
  void saveDialogState(int d, const std::filesystem::path& file) { dialogs.files.saveDialogState(d, file); }
  void loadDialogState(int d, const std::filesystem::path& file, int page) {
    dialogs.files.loadDialogState(d, file, page);
  }
  void saveDialogStates() { dialogs.files.saveDialogStates(); }
  void loadDialogStates() { dialogs.files.loadDialogStates(); }
  void saveFrameworkDialogs() { dialogs.files.saveFrameworkDialogs(); }
  void loadFrameworkDialogs() { dialogs.files.loadFrameworkDialogs(); }
  void saveDialogImage(int d, const std::filesystem::path& file) { dialogs.files.saveDialogImage(d, file); }
  void loadDialogImage(int d, const std::filesystem::path& file) { dialogs.files.loadDialogImage(d, file); }
  void showGraphicsPage() { dialogs.files.showGraphicsPage(); }
  void showSoundPage() { dialogs.files.showSoundPage(); }
  bool softShadowsOn() const { return dialogs.files.softShadowsOn(); }
  void applyOptions(bool fromDialogs) { dialogs.files.applyOptions(fromDialogs); }
  void restoreWindowOptions() { dialogs.files.restoreWindowOptions(); }
  // A reference to the one options record kept by dialogs.files: changes made through it are seen
  // there at once, with no copy to write back.
  TFXLOptions& appopt() { return dialogs.files.appopt; }

  // --- relayout ---
  void relayout(bool remember, int d, bool centre) { dialogs.relayout(remember, d, centre); }
  void relayoutAll() { dialogs.relayoutAll(); }
  // The values are given in the order 16:9, 16:10, 4:3, all as floats, so a wrong order compiles
  // unnoticed. The shape is read from dialogs at each call, so a result stored by the caller does
  // not follow a later change of shape.
  float aspectValue(float value169, float value1610, float value43) const {
    return ::aspectValue(dialogs.shape, value169, value1610, value43);
  }
};
