#pragma once
// What the shell uses of the dialog layer: texts and messages, the loading
// screen, dialogs and their elements, and the dialog routines of the shell's
// later parts. The bodies here are stand-ins that note the call and answer
// from the plain state below; the running program's adapter overrides them.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/servicelog.h"

class TDialogServices : public virtual TServiceLog {
 public:
  virtual void setLanguage(std::string_view name, int column);
  virtual void loadFragments();
  virtual void loadMessages();
  virtual std::string getFragment(std::string_view key);
  // The fragment with every "%" left in place, for callers that fill it themselves.
  virtual std::string rawFragment(std::string_view key) { return getFragment(key); }
  // Message box by number of the message table: 1 OK, 6 yes, 7 no.
  virtual int showMessage(int id);
  virtual int messageBox(std::string_view text, std::string_view caption);
  // The message box with yes and no buttons: 6 yes, 7 no.
  virtual int askYesNo(std::string_view text, std::string_view caption);
  virtual void setLoadingText(std::string_view text);
  virtual void drawLoadingScreen(int percent, bool clear);
  virtual void logStartup(std::string_view line);
  virtual void logTrace(std::string_view line);

  virtual int addStandardDialog(int kind, std::string_view title);
  virtual int addDialog(int x, int y, int width, int height, int returnTarget, std::string_view title,
                        int border, int style, std::string_view background, float titleScale);
  virtual void setDialogLook(int dialog, int style, std::string_view background, float titleScale, int border);
  virtual int buildFixedDialog(std::string_view name);
  virtual int graphicsDialog();    // the framework's "Grafik/Sound"
  virtual int frameworkIngameBar();  // "#firstpanel"
  virtual void loadDialogStates();
  virtual void saveDialogStates();

  virtual void setDialogShown(int dialog, bool shown);
  virtual void hideDialog(int dialog);
  virtual void openDialog(int dialog);
  virtual void closeDialog(int dialog);
  virtual bool isDialogShown(int dialog);
  virtual bool dialogFadeStarted(int dialog);
  virtual int topDialog();
  virtual void setTopDialog(int dialog);
  virtual void setVisible(int dialog, int element, bool visible);
  virtual void setVisibleNow(int dialog, int element, bool visible);
  virtual bool isVisible(int dialog, int element);
  virtual void setEnabled(int dialog, int element, bool enabled);
  virtual void enableMembers(int dialog, int element, bool enabled);
  virtual void setChecked(int dialog, int element, bool checked);
  virtual bool isChecked(int dialog, int element);
  virtual int getTopIndex(int dialog, int element);
  virtual std::string getCaption(int dialog, int element);
  virtual void setCaption(int dialog, int element, std::string_view text);
  virtual int elementCount(int dialog);
  virtual int elementValue(int dialog, int element);
  virtual void setElementX(int dialog, int element, int x);
  virtual void setElementY(int dialog, int element, int y);
  virtual int elementY(int dialog, int element);
  // Acts as a click: the stand-in reports it through `clickSink` (the controller).
  virtual void clickElement(int dialog, int element);
  virtual void setSpecialKeyHandler(bool installed);
  virtual void setTopIndex(int dialog, int element, int index);
  // Empties a list and adds the entries in order.
  virtual void setListEntries(int dialog, int element, const std::vector<std::string>& entries);
  virtual int getSelIndex(int dialog, int element);
  virtual void setSelIndex(int dialog, int element, int index);
  // Keyboard input goes to the element.
  virtual void setFocus(int dialog, int element);
  virtual int listRowCount(int dialog, int element);
  virtual int pictureStyle(int dialog, int element);
  // Shell dialog routines of later parts, reached from the controller.
  virtual void slrefresh();                 // save and load buttons after a typed character
  virtual void showinnerhelp();             // the hint window
  virtual void helpShowContents();          // the help dialog's chapter list
  virtual void makeAmericanSettings();
  virtual void bildrebuild();               // rule texts of the options for the naming set
  virtual void dotestsave(bool quiet);
  // The saved-game lists (opened unless noOpen), the help dialog (a game's help
  // with an empty name, else that text file alone) and a highscore table.
  virtual void showladen(bool noOpen);
  virtual void showspeichern(bool noOpen);
  virtual void buildhelp(std::string_view fileName);
  virtual void buildhighscore(int category);

  // ---------------- stand-in state ----------------
  std::map<std::string, std::string> fragments;
  std::map<int, int> messageAnswers;   // message id -> answer (default 6)
  int yesNoAnswer = 7;
  int nextDialogId = 8;                // the framework's own dialogs come first
  struct Element {
    bool visible = false, enabled = true, checked = false;
    int topIndex = 1, value = 0, x = 0, y = 0;
    int selIndex = -1;  // a list's selected line once set; -1: read as the top index
    std::string caption;
    std::vector<std::string> entries;
  };
  struct Dialog {
    std::string title;
    bool shown = false;
    std::map<int, Element> elements;
    int count = 0;
  };
  std::map<int, Dialog> dialogs;
  int top = 0;
  std::function<void(int dialog, int element)> clickSink;

  Element& el(int dialog, int element) { return dialogs[dialog].elements[element]; }
};
