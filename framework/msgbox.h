#pragma once
// Questions and notices in the framework's own message-box dialog, drawn in the
// window like every other dialog. A box waits by running frames itself, so the
// table keeps moving behind it, and answers 1 (OK), 6 (yes) or 7 (no).
//
// A box answers "no" (7) for a yes/no box and OK (1) otherwise when its wait ends
// without a click (the program closing, a network event clearing modalActive); a
// box asked while another waits shows on top of it and gives the outer box back
// its texts, buttons and answer afterwards. Headless, a responder answers.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/builtindialogs.h"
#include "framework/dialogmodel.h"
#include "framework/messagebox.h"
#include "framework/relayout.h"

class TFXLTextTables;

// What a responder sees of a waiting box.
struct TFXLMessageRequest {
  int id = -1;  // message number for showMessage, -1 for a direct messageBox
  int kind = 0;
  std::string text, caption;
};

// Returns the answer to give (1, 6 or 7), or 0 to leave the box waiting.
using TFXLMessageResponder = std::function<int(const TFXLMessageRequest&)>;

// A scripted responder for headless runs: answers by message id, else with the
// default answer (0: the box's own default, OK or "no"), and records every box.
struct TFXLScriptedResponder {
  std::map<int, int> byId;
  int defaultAnswer = 0;
  std::vector<TFXLMessageRequest> asked;
  int operator()(const TFXLMessageRequest& r) {
    asked.push_back(r);
    const auto it = byId.find(r.id);
    if (it != byId.end()) return it->second;
    if (defaultAnswer != 0) return defaultAnswer;
    return r.kind == 4 ? 7 : 1;
  }
};

class TFXLMessageBoxes {
 public:
  TFXLMessageBoxes(TFXLDialogModel& model, const TFXLTextTables& texts, TFXLFrameworkIds& ids,
                   const TFXLScreenShape& shape);
  ~TFXLMessageBoxes();
  TFXLMessageBoxes(const TFXLMessageBoxes&) = delete;
  TFXLMessageBoxes& operator=(const TFXLMessageBoxes&) = delete;

  // placement: 0/1 normal, 100/101 low box, -77/-78 wrapped by measured width
  // (-77 also low). showOnly shows the box without opening it in the chain.
  int messageBox(std::string_view text, std::string_view caption, int kind,
                 std::string_view buttonCaption = "", int placement = 0, bool showOnly = false);
  // The message table's entry id with "%1".."%4" filled.
  int showMessage(int id, std::string_view p1 = "", std::string_view p2 = "",
                  std::string_view p3 = "", std::string_view p4 = "");
  // The error dialog: shows a text and does not wait.
  void showException(std::string_view message, std::string_view caption = "");
  void showError(std::string_view text) { showException(text); }
  void showInfo(std::string_view text, std::string_view caption) { showException(text, caption); }
  // Sizes an application dialog for a text; returns 0.
  int showTextDialog(int dialog, int textElement, std::string_view text, bool noOpen);

  // The element activation of a click into the message box: an answer button
  // stores its value; any element closes the box.
  void elementClicked(int element);

  // Makes this box the route of messageBox() in framework/messagebox.h (undone
  // by the destructor).
  void installAsMessageRoute();

  int messageResult = 0;
  int depth() const { return int(stack_.size()); }
  // The application's own message dialog, whose button sits further right.
  int appMessageDialog = 0;

  // Before the box exists: the platform's box (default: a log line, answer 1).
  std::function<int(std::string_view text, std::string_view caption)> platformBox;
  TFXLMessageResponder responder;

 private:
  struct Open {
    int kind = 0;
    int result = 0;
  };
  int cancelAnswer(int kind) const { return kind == 4 ? 7 : 1; }
  bool waiting() const;

  TFXLDialogModel& m_;
  const TFXLTextTables& texts_;
  TFXLFrameworkIds& ids_;
  const TFXLScreenShape& shape_;
  int buttonValue_[3] = {1, 6, 7};  // centre, left, right
  std::vector<Open> stack_;
  int pendingId_ = -1;
  bool routeInstalled_ = false;
  MessageBoxHandler previousRoute_;
};
