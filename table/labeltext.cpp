/*
 * Turns raw seat, label and chat strings into text ready for drawing, together with line counts
 * and sizes. The functions keep no state and depend on their arguments alone. A leading '?' or '!'
 * is a layout mark that is read and removed here, and symbol characters stand for network states.
 * Widths come from the caller's measure, or from the byte count when there is none.
 */
#include "table/labeltext.h"

#include <algorithm>
#include <cmath>

std::string plateCaption(std::string_view caption) {
  std::string t(caption);
  if (size_t p = t.find("Jaa"); p != std::string::npos) t.erase(p + 2, 1);
  return t;
}

namespace {

float measure(const TTextMeasure& width, std::string_view s) { return width ? width(s) : static_cast<float>(s.size()); }

// Splits at the first blank at or after the 1-based position `from`; false when
// there is none.
bool splitAtBlank(const std::string& t, int from, TPlateLines& out) {
  // When no blank follows, `out` stays untouched and the caller falls back to one line.
  const size_t start = from > 1 ? static_cast<size_t>(from - 1) : 0;
  const size_t b = t.find(' ', start);
  if (b == std::string::npos) return false;
  out.first = t.substr(0, b);
  out.second = t.substr(b + 1);
  out.lines = 2;
  return true;
}

}  // namespace

TPlateLines splitPlateText(std::string_view text, const TPlateSplitParams& p, const TTextMeasure& width) {
  TPlateLines out;
  out.size = p.seat == 1 ? 0.6f : 0.8f;
  std::string t(text);
  bool split = false;
  if (!t.empty() && t[0] == '?') {
    t.erase(0, 1);
    out.size = 0.7f;
    // A poker status: a name followed by a bracketed hand, as two even lines.
    if (p.poker && !t.empty() && t.back() == ')' && t.size() > 21) {
      const size_t b = t.rfind(' ');
      if (b != std::string::npos) {
        out.first = t.substr(0, b);
        out.second = t.substr(b + 1);
        out.lines = 2;
        split = true;
        const float w1 = measure(width, out.first);
        const float w2 = measure(width, out.second);
        // Pad the shorter line until it is as wide; a bounded loop, whatever the measure says.
        std::string& shorter = w1 < w2 ? out.first : out.second;
        const float target = std::max(w1, w2);
        // The first line is padded at its end and the second at its front, so the texts keep to
        // opposite edges.
        const bool front = &shorter == &out.second;
        for (int guard = 0; guard < 256 && measure(width, shorter) < target; ++guard) {
          if (front) shorter.insert(shorter.begin(), ' ');
          else shorter.push_back(' ');
        }
      }
    }
  }
  if (!split) {
    const int len = static_cast<int>(t.size());
    const bool topClass = p.topView && (p.seatClass == 2 || p.seatClass == 6);
    if (topClass && len >= 20) {
      // The search start grows with the length: 20 characters look from position 9, 30 from 19,
      // and 31 or more from 20.
      split = splitAtBlank(t, len < 31 ? len - 11 : 20, out);
    } else if (len >= 33 || (p.poker && p.playerCount >= 5 && p.seat == 2 && len >= 22)) {
      // Here 22 characters look from position 15, and 32 or more from 25.
      split = splitAtBlank(t, len < 32 ? len - 7 : 25, out);
    }
  }
  // A settled panel overrides any split made above. `t` was never padded, so the whole text is
  // still there, without its '?'.
  if (p.poker && p.pokerPanelSettled) {
    out.size = 0.8f;
    split = false;
  }
  if (!split) {
    out.first = t;
    out.second.clear();
    out.lines = 1;
  }
  return out;
}

TValueLabelText valueLabelText(std::string_view text) {
  TValueLabelText v;
  if (!text.empty() && text[0] == '!') {
    v.centred = true;
    v.text = std::string(text.substr(1));
  } else {
    v.text = std::string(text);
  }
  return v;
}

std::string netseatstatus(const TNetSeatInput& in) {
  std::string t;
  const bool networkSeat = in.status == TNetSeatInput::remote || in.status == TNetSeatInput::self;
  const bool betweenGames = in.syncStep && (in.confirmedNext || (in.scoreListShown && in.phase == 5));
  // The score list is up but not yet confirmed. Outside phase 5, where betweenGames is false, this
  // keeps the turn display from appearing.
  const bool holdBack = in.syncStep && !in.confirmedNext && in.scoreListShown;
  if (betweenGames) {
    if (networkSeat) {
      // The order matters: a seat that is out shows that before any waiting or confirmed sign.
      if (in.live && in.out) t = in.outFragment;
      else if (in.out) t = std::string(1, kGlyphOut);
      else if (in.seat == 1) t = "Warte auf Spieler";
      else if (in.confirmValue != 1) {
        t = std::string(1, kGlyphWaiting);
        if (in.developerMode) t += " (" + std::to_string(in.confirmValue) + ")";
      } else {
        t = std::string(1, kGlyphConfirmed);
      }
    }
  } else if (!holdBack) {
    const bool turnShown = networkSeat && (in.seat != 1 || in.ownTurnDisplay);
    const bool playing = in.phase == 4 || (in.phase >= 6 && in.phase <= 9);
    if (in.onTurn && turnShown && in.chipsReady && in.subPhase == 3 && playing) {
      // With no single move timer to show, the waiting sign appears only if the seat has no text
      // of its own.
      if (in.moveTimerOff || in.bothSecondTimers) {
        if (in.ownText.empty()) t = std::string(1, kGlyphWaiting);
      } else {
        const double left = std::clamp(in.moveTimeLeft, 0.0, 1.0);
        t = std::string(1, kGlyphGauge);
        // Half the time left gives 150 and all of it 200. Values above 127 turn negative where
        // char is signed, so a reader must convert to unsigned char first.
        t += static_cast<char>(100 + static_cast<int>(std::lround(100 * left)));
      }
    }
  }
  // A dropped seat replaces whatever was chosen above, unless that text already carries the sign.
  if (in.dropped && t.find(kGlyphDropped) == std::string::npos) {
    if (!in.ownText.empty() && (in.useOwnText || in.seat == 1)) {
      t = in.ownText.find(kGlyphDropped) != std::string::npos ? in.ownText : std::string(1, kGlyphDropped) + " " + in.ownText;
      // Every '?' goes, so splitPlateText cannot take one at the front for its mark.
      std::erase(t, '?');
    } else {
      t = std::string(1, kGlyphDropped);
    }
  }
  return t;
}

std::string seatstatustext(const std::string& text, int mode, const std::string& status) {
  return mode == 1 && !status.empty() ? status : text;
}

float chatLineLimit(int playerCount) {
  if (playerCount == 8) return 9;
  if (playerCount == 7) return 10;
  return 11;
}

// Works in one pass on a copy, where '\r' ends a line: it replaces a blank or, inside a long word,
// is inserted. `w` is a running sum of single character widths used to decide breaks, while
// `widest` comes from measuring whole lines.
TChatWrap wrapChatText(std::string_view text, float limit, const TTextMeasure& width, int maxLines) {
  TChatWrap r;
  std::string s(text);
  float w = 0;
  float widest = 0;
  size_t lineStart = 0;
  size_t lastBlank = std::string::npos;
  int lines = 1;
  const auto lineWidth = [&](size_t from, size_t to) { return measure(width, std::string_view(s).substr(from, to - from)); };
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\r') {
      widest = std::max(widest, lineWidth(lineStart, i));
      if (lines >= maxLines) {
        s.resize(i);
        r.cut = true;
        break;
      }
      ++lines;
      w = 0;
      lineStart = i + 1;
      lastBlank = std::string::npos;
      continue;
    }
    w += measure(width, std::string_view(&s[i], 1));
    if (c == ' ') lastBlank = i;
    // With a limit of 10, a word may run past 10 and the line breaks at the blank after it; only
    // beyond 15 is the break moved back to the last blank or forced inside the word.
    const bool tooWide = w > 1.5f * limit || (w > limit && c == ' ');
    // A line keeps at least one character, even one that is too wide by itself.
    if (!tooWide || i == lineStart) continue;
    size_t b;
    if (lastBlank != std::string::npos && lastBlank > lineStart) {
      b = lastBlank;
      s[b] = '\r';
    } else {
      b = i;
      s.insert(s.begin() + static_cast<std::ptrdiff_t>(i), '\r');
      // The insertion moved the current character on by one, so the index follows it.
      ++i;
    }
    widest = std::max(widest, lineWidth(lineStart, b));
    if (lines >= maxLines) {
      // The line ending at `b` is the last one allowed; the rest of the text is dropped.
      s.resize(b);
      r.cut = true;
      break;
    }
    ++lines;
    lineStart = b + 1;
    lastBlank = std::string::npos;
    // The characters after the break already belong to the new line, so its width starts with
    // them.
    w = lineWidth(lineStart, i + 1);
  }
  // The last line has no break to trigger its measuring; after a cut it was measured before the
  // loop ended.
  if (!r.cut) widest = std::max(widest, lineWidth(lineStart, s.size()));
  if (r.cut) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\x05')) s.pop_back();
  }
  r.text = s;
  // Counted afresh, because trimming a cut text can remove empty lines.
  r.lines = 1 + static_cast<int>(std::count(s.begin(), s.end(), '\r'));
  r.widest = std::max(1.0f, widest);
  return r;
}

float chatTextSize(size_t textLength, int seat, int playerCount) {
  float z = 0.6f * (textLength > 24 ? 1.12f : textLength > 12 ? 1.2f : 1.3f);
  if (seat == 1) z *= 0.55f;
  // Seats past the halfway mark get slightly larger text: seat 3 of 4 does, seat 2 of 4 does not.
  if (playerCount > 0 && static_cast<double>(seat) / playerCount > 0.5) z *= 1.05f;
  return z;
}
