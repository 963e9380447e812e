#include "framework/msgbox.h"

#include <algorithm>
#include <memory>

#include "framework/dialoglayout.h"
#include "framework/fxllog.h"
#include "framework/texttables.h"

TFXLMessageBoxes::TFXLMessageBoxes(TFXLDialogModel& model, const TFXLTextTables& texts,
                                   TFXLFrameworkIds& ids, const TFXLScreenShape& shape)
    : m_(model), texts_(texts), ids_(ids), shape_(shape) {}

namespace {
// The route's handler, recognisable so a box only takes back its own.
struct BoxRoute {
  TFXLMessageBoxes* boxes;
  int operator()(std::string_view text, int kind, std::string_view caption) const {
    return boxes->messageBox(text, caption, kind, "", 0, false);
  }
};
}  // namespace

TFXLMessageBoxes::~TFXLMessageBoxes() {
  if (!routeInstalled_) return;
  MessageBoxHandler current = setMessageBoxHandler(previousRoute_);
  const BoxRoute* route = current.target<BoxRoute>();
  if (!route || route->boxes != this) setMessageBoxHandler(current);  // someone else's: leave it
}

void TFXLMessageBoxes::installAsMessageRoute() {
  MessageBoxHandler previous = setMessageBoxHandler(BoxRoute{this});
  if (!routeInstalled_) previousRoute_ = std::move(previous);
  routeInstalled_ = true;
}

bool TFXLMessageBoxes::waiting() const {
  return m_.modalActive && m_.dialog(ids_.messageDialog).shown && !(m_.isClosing && m_.isClosing());
}

namespace {
// Line breaks of the box measured by text width (placements -77 and -78): a
// blank before the overflow, or the character 64 back, becomes a line break.
// A line also ends before it reaches `maxChars` characters: the text label
// breaks longer lines again by its own count, which left fragments of a
// line or two on lines of their own.
int wrapByWidth(std::string& text, double limit, int maxChars, const TFXLDialogModel& m) {
  double sum = 0;
  int count = 0;
  size_t lineStart = 0;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    if (text[i] == '\r') {
      count = 0;
      lineStart = i + 1;
      if (i != 0 && i != n - 1) {
        sum = 0;
        continue;
      }
    }
    sum += m.measure(std::string_view(&text[i], 1)) * 2 / 0.88;
    ++count;
    if ((sum > limit || count >= maxChars) && i >= 1) {
      // The blank is looked for on this line only; a word without one is
      // broken right before the overflow.
      const size_t lowest = std::max<size_t>({i > 65 ? i - 65 : 1, lineStart, 1});
      size_t j = i - 1;
      while (j > lowest && text[j] != ' ') --j;
      if (text[j] != ' ') j = i - 1;
      if (j < 1) j = 1;
      text[j] = '@';
      sum = 0;
      count = int(i - j);
      lineStart = j + 1;
    }
  }
  int lines = 0;
  for (size_t i = 0; i < n; ++i) {
    if (text[i] == '@') text[i] = '\r';
    if (text[i] == '\r' && i != 0 && i != n - 1) ++lines;
  }
  return lines;
}

// Line breaks counted by characters.
int wrapByCount(std::string_view text, double limit) {
  int lines = 0, count = 0;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    if (text[i] == '\r' && i >= 1 && i + 2 < n) {
      ++lines;
      count = 0;
      continue;
    }
    if (++count > limit) {
      ++lines;
      count = 0;
    }
  }
  return lines;
}
}  // namespace

int TFXLMessageBoxes::messageBox(std::string_view textIn, std::string_view caption, int kind,
                                 std::string_view buttonCaption, int placement, bool showOnly) {
  const int requestId = pendingId_;
  pendingId_ = -1;
  // 1. before the box exists
  if (ids_.messageDialog < 1 || ids_.msgButtonCenter < 1) {
    if (platformBox) return platformBox(textIn, caption);
    fxlLog(std::string(caption) + ": " + std::string(textIn));
    return 1;
  }
  const int d = ids_.messageDialog;
  const int te = ids_.messageText;
  const int ok = ids_.msgButtonCenter, yes = ids_.msgButtonLeft, no = ids_.msgButtonRight;

  // A box asked while another waits: keep everything the outer box shows.
  struct Saved {
    std::unique_ptr<TFXLDialog> record;
    std::string text, title;
    int values[3];
    int top, keyboard;
  } saved{};
  const bool nested = !stack_.empty();
  if (nested) {
    saved.record = std::make_unique<TFXLDialog>(m_.dialog(d));
    saved.text = m_.readCaption(d, te);
    saved.title = m_.dialog(d).elementCount >= 1 ? m_.readCaption(d, 1) : "";
    std::copy(buttonValue_, buttonValue_ + 3, saved.values);
    saved.top = m_.topDialog;
    saved.keyboard = m_.keyboardDialog;
    stack_.back().result = messageResult;
  }

  TFXLDialog& dl = m_.dialog(d);
  std::string text(textIn);
  // 2. geometry from the remembered bases
  const bool low = placement == 100 || placement == 101;
  dl.baseX = low ? 370 : 100;
  dl.baseWidth = low ? 420 : 600;
  TFXLElement& okEl = m_.element(d, ok);
  okEl.baseX = low ? 125 : 225;
  TFXLElement& textEl = m_.element(d, te);
  if (placement >= 100) {
    textEl.y = 23;
    textEl.baseX = 10;
    textEl.baseWidth = 48;
  } else {
    textEl.baseX = 20;
    textEl.y = kind == 1 ? 50 : 60;
    textEl.baseWidth = fxlRound(92 / m_.textSizeFactor);
  }
  m_.element(d, no).scale = m_.element(d, yes).scale;
  // 3. buttons by kind
  auto button = [&](int e, bool visible, std::string_view cap, int slot, int value) {
    m_.setVisible(d, e, visible);
    if (!visible) return;
    m_.setCaption(d, e, cap.substr(0, 26));
    buttonValue_[slot] = value;
  };
  if (kind == 2) {
    button(ok, true, "!" + texts_.getFragment("f_dialog_ok"), 0, 1);
    button(yes, false, "", 1, 6);
    button(no, false, "", 2, 7);
  } else if (kind == 0 || kind == 1) {
    button(yes, false, "", 1, 6);
    button(no, false, "", 2, 7);
    const std::string cap =
        buttonCaption.empty() ? "!" + texts_.getFragment("f_dialog_ok") : std::string(buttonCaption);
    button(ok, true, cap, 0, 1);
  } else if (kind == 4) {
    button(yes, true, "!" + texts_.getFragment("f_dialog_ja"), 1, 6);
    button(no, true, "!" + texts_.getFragment("f_dialog_nein"), 2, 7);
    button(ok, false, "", 0, 1);
  }
  // 4./5. line count
  int lines;
  const int labelChars = std::max(1, fxlRound(textEl.baseWidth / 1.22));  // as the label breaks its lines
  if (placement == -77 || placement == -78) {
    const int font = m_.getFont ? m_.getFont() : 0;
    if (m_.setFont) m_.setFont(2);
    lines = wrapByWidth(text, textEl.baseWidth - 5, labelChars, m_);
    if (m_.setFont) m_.setFont(font);
  } else {
    lines = wrapByCount(text, (textEl.baseWidth + 5) / 1.22);
  }
  // The box is as tall as the lines the label draws: its own breaks at
  // blanks can make more lines than the count, which ran them over the buttons.
  lines = std::max(lines, labelLineCount(text, labelChars) - 1);
  const double L = lines;
  // 6. heights and positions
  int buttonsY;
  if (placement >= 100) {
    dl.height = int16_t(fxlRound(26.84 * L + 120));
    dl.y = int16_t(600 - dl.height);
    buttonsY = fxlRound(26.84 * L - 38) + 95;
    if (lines <= 1) textEl.y = 15;
  } else if (placement == -77) {
    dl.height = int16_t(fxlRound(22.57 * L + 20) + 150);
    dl.y = int16_t(600 - dl.height);
    buttonsY = fxlRound(22.57 * L + 105);
  } else if (kind == 1) {
    dl.height = int16_t(fxlRound(26.84 * L + 150));
    dl.y = int16_t(450 - fxlRound(13.42 * L));
    buttonsY = fxlRound(26.84 * L + 95) + 2;
  } else {
    dl.height = int16_t(fxlRound(26.84 * L + 30) + 150);
    dl.y = int16_t(210 - fxlRound(13.42 * L));
    buttonsY = fxlRound(26.84 * L + 115);
  }
  for (int e : {ok, yes, no}) m_.element(d, e).y = int16_t(buttonsY);
  // 7. fit to the screen shape; before the bases exist the design values stand
  if (!m_.basesRemembered) {
    dl.x = int16_t(dl.baseX);
    dl.width = int16_t(dl.baseWidth);
    textEl.x = int16_t(textEl.baseX);
    textEl.width = textEl.baseWidth;
    okEl.x = int16_t(okEl.baseX);
  }
  relayout(m_, shape_, false, d, false, d);
  // A box without a caption shows the title the box was built with, never the
  // previous box's: the shell tells the boxes apart by their titles.
  if (dl.elementCount >= 1) {
    if (placement >= 100) m_.setCaption(d, 1, "");  // the low box has no title
    else m_.setCaption(d, 1, caption.empty() ? dl.title.str() : std::string(caption));
  }
  m_.setCaption(d, te, text);
  // 8. show; the answer starts as what a box ended without a click gives
  stack_.push_back({kind, cancelAnswer(kind)});
  messageResult = cancelAnswer(kind);
  if (showOnly) m_.setDialogShown(d, 1);
  else m_.openDialog(d);
  // 9. wait, running frames
  m_.modalActive = 1;
  const TFXLMessageRequest request{requestId, kind, text, std::string(caption)};
  while (waiting()) {
    const bool framed = m_.runFrame && m_.runFrame();
    if (!waiting()) break;
    if (responder) {
      const int answer = responder(request);
      if (answer != 0) {
        messageResult = answer;
        m_.closeDialog(d);
        break;
      }
    }
    if (!framed) {
      fxlLog("message box left without an answer: " + text);
      break;
    }
  }
  const bool cancelledFromOutside = !m_.modalActive;
  const int answer = messageResult;
  stack_.pop_back();
  if (m_.dialog(d).shown && !nested) m_.closeDialog(d);  // a box that no longer waits goes away
  if (nested) {
    m_.dialog(d) = *saved.record;
    if (m_.dialog(d).elementCount >= 1) m_.setCaption(d, 1, saved.title);
    m_.setCaption(d, te, saved.text);
    std::copy(saved.values, saved.values + 3, buttonValue_);
    m_.topDialog = saved.top;
    m_.keyboardDialog = saved.keyboard;
    messageResult = stack_.back().result;
    // A wait ended from outside ends the outer box's wait too.
    m_.modalActive = cancelledFromOutside ? 0 : 1;
  } else {
    m_.modalActive = 0;
  }
  return answer;
}

int TFXLMessageBoxes::showMessage(int id, std::string_view p1, std::string_view p2,
                                  std::string_view p3, std::string_view p4) {
  TFXLMessage entry = texts_.getMessage(id);
  auto fill = [](std::string& s, std::string_view mark, std::string_view with) {
    const size_t at = s.find(mark);
    if (at != std::string::npos) s.replace(at, mark.size(), with);
  };
  fill(entry.text, "%1", p1);
  fill(entry.caption, "%1", p1);
  fill(entry.text, "%2", p2);
  fill(entry.text, "%3", p3);
  fill(entry.text, "%4", p4);
  pendingId_ = id;
  return messageBox(entry.text, entry.caption, entry.kind, "", 0, false);
}

void TFXLMessageBoxes::elementClicked(int element) {
  const int d = ids_.messageDialog;
  if (d < 1) return;
  if (element == ids_.msgButtonCenter) messageResult = buttonValue_[0];
  else if (element == ids_.msgButtonLeft) messageResult = buttonValue_[1];
  else if (element == ids_.msgButtonRight) messageResult = buttonValue_[2];
  m_.closeDialog(d);
}

void TFXLMessageBoxes::showException(std::string_view message, std::string_view caption) {
  const int d = ids_.errorDialog;
  if (d < 1) {
    fxlLog(std::string(caption) + ": " + std::string(message));
    return;
  }
  TFXLDialog& dl = m_.dialog(d);
  const int n = int(message.size() / 47);
  dl.height = int16_t(22 * n + 140);
  dl.y = int16_t(230 - 11 * n);
  m_.element(d, ids_.errorOk).y = int16_t(22 * n + 95);
  if (!caption.empty() && dl.elementCount >= 1) m_.setCaption(d, 1, caption);
  m_.setCaption(d, ids_.errorText, message);
  m_.openDialog(d);
}

int TFXLMessageBoxes::showTextDialog(int dialog, int e, std::string_view text, bool noOpen) {
  TFXLDialog& dl = m_.dialog(dialog);
  dl.x = 370;
  dl.width = 420;
  dl.baseX = 370;
  dl.baseWidth = 420;
  TFXLElement& el = m_.element(dialog, e);
  m_.setVisible(dialog, e, true);
  el.width = 48;
  int lines = 0, count = 0;
  for (char c : text) {
    if (c == '\r') {
      ++lines;
      count = 0;
      continue;
    }
    if (++count > el.width - 6) {
      ++lines;
      count = 0;
    }
  }
  const double L = lines;
  dl.height = int16_t(fxlRound(26.84 * L + 115));
  dl.y = int16_t(fxlRound(484 - 26.84 * L));
  el.x = 10;
  el.baseX = 10;
  el.y = int16_t(lines <= 1 ? 15 : 23);
  if (e + 1 <= dl.elementCount) {
    TFXLElement& b = m_.element(dialog, e + 1);
    b.y = int16_t(fxlRound(26.84 * L + 57));
    b.x = 125;
    b.baseX = dialog == appMessageDialog && e == 2 ? 180 : 125;
  }
  m_.setCaption(dialog, e, text);
  if (!noOpen) m_.openDialog(dialog);
  return 0;
}
