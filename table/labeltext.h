#pragma once
// The texts of the seat name plates, value labels and chat balloons: which
// text a plate shows, how it is split into lines, the status texts of a network
// seat, and how a chat text is wrapped and cut. Drawing lives elsewhere; the
// widths come from the caller's font measure.
#include <functional>
#include <string>
#include <string_view>

using TTextMeasure = std::function<float(std::string_view)>;

// Characters the font shows as symbols in the network status texts.
inline constexpr char kGlyphDropped = '\x01';
inline constexpr char kGlyphOut = '\x04';
inline constexpr char kGlyphConfirmed = '\x11';
inline constexpr char kGlyphWaiting = '\x12';
inline constexpr char kGlyphGauge = '\x18';  // followed by 100 + percent of the move time left

// "Jaa" (an answer the seats echo) is shown as "Ja".
std::string plateCaption(std::string_view caption);

struct TPlateSplitParams {
  bool poker = false;
  int playerCount = 4;
  int seat = 1;
  bool topView = false;
  int seatClass = 0;
  bool pokerPanelSettled = false;  // a poker seat whose panel state is 3
};

struct TPlateLines {
  std::string first;
  std::string second;  // empty for a one-line plate
  float size = 0.8f;
  int lines = 1;
};

TPlateLines splitPlateText(std::string_view text, const TPlateSplitParams& p, const TTextMeasure& width);

// A value label: a leading "!" centres the text on the origin.
struct TValueLabelText {
  std::string text;
  bool centred = false;
};
TValueLabelText valueLabelText(std::string_view text);

// What decides a seat's status text in a network game.
struct TNetSeatInput {
  enum Status { other, remote, self };
  // Between games.
  bool syncStep = false;         // the network object synchronises the next game
  bool confirmedNext = false;    // the local player pressed the continue button
  bool scoreListShown = false;
  int phase = 0;
  // The seat.
  int seat = 1;                  // local seat number
  Status status = other;
  bool live = false;
  bool out = false;
  int confirmValue = 0;
  bool developerMode = false;
  std::string outFragment;       // the text table's "f_ausgeschieden2"
  // During play.
  bool onTurn = false;           // the seat is `akspieler`
  bool ownTurnDisplay = false;   // seat 1 shows its own turn
  bool chipsReady = true;
  int subPhase = 0;
  bool moveTimerOff = true;
  bool bothSecondTimers = false;
  double moveTimeLeft = 0;       // 0..1
  // Dropped seats.
  bool dropped = false;
  std::string ownText;
  bool useOwnText = false;
};

// The status text of a network seat; empty when it has none.
std::string netseatstatus(const TNetSeatInput& in);
// The status text instead of `text` when mode is 1 and there is one.
std::string seatstatustext(const std::string& text, int mode, const std::string& status);

// The line limit of a chat balloon in text-width units.
float chatLineLimit(int playerCount);

struct TChatWrap {
  std::string text;     // lines separated by '\r'
  int lines = 1;
  float widest = 1;     // text width of the widest line, at least 1
  bool cut = false;
};

// Wraps a chat text into balloon lines and keeps at most `maxLines` of them.
TChatWrap wrapChatText(std::string_view text, float limit, const TTextMeasure& width, int maxLines = 7);

// The text size of a balloon.
float chatTextSize(size_t textLength, int seat, int playerCount);
