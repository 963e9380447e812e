// The move time limit, chat lines and speech bubbles, and the protocol panel.
#include <algorithm>
#include <cmath>

#include "net/netz.h"
#include "platform/clock.h"

namespace {

uint32_t now() { return kt::getTickCount(); }

// Milliseconds per timeLimitLevel. Levels 0 and 1 mean no limit: startMoveTimer returns before it
// reads their entries.
constexpr int32_t kLevelMs[8] = {0, 0, 5000, 10000, 15000, 20000, 30000, 60000};

}  // namespace

// ---- Move time limit -------------------------------------------------------------------

void TNetz::startMoveTimer(int ms) {
  // Both -1 and 0 ask for the limit of the current level; another value is taken as milliseconds.
  if (ms == -1) ms = 0;
  const bool tutorial = hooks.tutorial && hooks.tutorial();
  if (outOfMatch && (tutorial || localSeatOnTurn() == 1)) return;
  const int level = timeLimitLevel;
  // A running timer is never restarted here, so timer.running must be cleared before the next turn
  // can get its own limit.
  if (level <= 1 || timer.running) return;
  timer.running = true;
  timer.start = now();
  timer.fromLevel = false;
  if (ms != 0) {
    timer.limit = ms;
  } else {
    timer.fromLevel = true;
    timer.limit = kLevelMs[std::min(level, 7)];
  }
  // The entry point into the rules of moveTimerStep: level 2 skips the 20-second call, and levels
  // 6 and 7 start at -1 for the calls at 60 and 57 seconds.
  timer.step = level == 2 ? 1 : (level == 6 || level == 7) ? -1 : 0;
  const int gamePhase = hooks.gamePhase ? hooks.gamePhase() : 0;
  // Only a limit taken from the level is announced to the others, in tenths of a second: 20000 ms
  // travels as 200.
  if (ms == 0 && gamePhase != 5 && localSeatOnTurn() >= 1)
    pushTimeLimit(localToGlobal(localSeatOnTurn()), timer.limit / 100);
}

// Fraction of the limit still left, from 1 down to 0: 5000 ms of 20000 give 0.25. Zero also stands
// for no running timer.
float TNetz::moveTimeLeft() const {
  if (!timer.running || timer.limit <= 0) return 0.0f;
  const bool tutorial = hooks.tutorial && hooks.tutorial();
  if (outOfMatch && (tutorial || localSeatOnTurn() == 1)) return 0.0f;
  const int32_t rem = kt::tickDiff(static_cast<int64_t>(timer.start) + timer.limit, now());
  return std::max(0.0f, static_cast<float>(rem) / static_cast<float>(timer.limit));
}

// With announce, returns the next due call and moves timer.step on; without it, the step stays and
// the whole seconds left come back once they are 10 or fewer. -1 means nothing to report, 100 that
// the time is over.
int TNetz::moveTimerStep(bool announce) {
  if (!timer.running || outOfMatch) return -1;
  if (timer.step == 8) return 100;
  const int32_t rem = kt::tickDiff(static_cast<int64_t>(timer.start) + timer.limit, now());
  if (announce) {
    struct Rule {
      int step, below, next, result;
    };
    // For one step the smaller threshold must come first, as the first match wins. At level 7,
    // 60000 ms left gives 60 and stays at step -1; from 57000 the earlier rule gives 57 and leads
    // to step 0, which waits for 20000.
    static const Rule rules[] = {
        {0, 20000, 1, 20}, {1, 10000, 2, 10}, {1, 17000, 1, 17}, {-1, 57000, 0, 57}, {-1, 60000, -1, 60},
        {2, 5000, 3, 5},   {3, 3000, 4, 3},   {4, 2000, 5, 2},   {5, 1000, 6, 1},    {6, 100, 7, 0},
        {7, -100, 8, 100},
    };
    for (const Rule& r : rules) {
      if (timer.step == r.step && rem <= r.below) {
        timer.step = r.next;
        return r.result;
      }
    }
  }
  if (timer.step > 0) return rem / 1000 <= 10 ? rem / 1000 : -1;
  return -1;
}

// A client's limit goes to the host, which puts in the sender's seat and relays it to the others;
// receivers store it through queueTimeLimit.
bool TNetz::pushTimeLimit(int seat, int tenths) {
  TNetzMsg m = initMsg();
  m.msgType = INFOPUSH;
  m.subtype = _TL;
  m.seatBytes[0] = static_cast<uint8_t>(std::clamp(seat, 0, kNetzSeats));
  m.number1 = tenths;
  m.route = hostFlag ? rtToAll : rtToHost;
  return send(m);
}

void TNetz::queueTimeLimit(int localSeat, int tenths) {
  // When ten limits are waiting, a further one is dropped silently.
  if (timeLimits.size() >= 10) return;
  timeLimits.emplace_back(localSeat, tenths);
}

bool TNetz::takeTimeLimit(int& seat, int& tenths) {
  if (timeLimits.empty()) return false;
  seat = timeLimits.front().first;
  tenths = timeLimits.front().second;
  timeLimits.pop_front();
  return true;
}

// ---- Chat -------------------------------------------------------------------------------

bool TNetz::sendChat(const std::string& line) {
  // Lines beginning with "/" are commands for this machine and never travel.
  if (line.empty() || line[0] == '/') return false;
  bool ok = true;
  // A line longer than a record carries goes out in several records, never cut.
  for (size_t at = 0; at < line.size(); at += kNetzTextCapacity) {
    const std::string chunk = line.substr(at, kNetzTextCapacity);
    TNetzMsg m = initMsg();
    m.msgType = CHATMSG;
    m.subtype = static_cast<uint8_t>(role);
    if (role == nrPlaying) m.seatBytes[0] = static_cast<uint8_t>(ownSeat);
    m.text.set(chunk);
    m.tag.set(ownName.substr(0, kNetzTagCapacity));
    m.route = hostFlag ? rtToAll : rtToHost;
    // send stands before ok, so the remaining pieces still go out after one has failed.
    ok = send(m) && ok;
    // The host shows its own line here because no record comes back to it. A client waits for its
    // line to return, since the host relays chat to all, the sender included.
    if (hostFlag) {
      if (role == nrPlaying)
        addChatLine(chunk, ownSeat);
      else if (hooks.showChatLine)
        hooks.showChatLine(m.tag.str() + ": " + chunk);
    }
  }
  return ok;
}

void TNetz::addChatLine(const std::string& line, int seat) {
  if (seat < 1 || seat > kNetzSeats) return;
  TNetzSeat& s = seats[seat];
  if (s.bubbleState != 1 && s.bubbleState != 2) s.bubbleState = 0;
  // The newest line sits at index 0. Slot 5 only catches the line pushed out, as chatCount stops
  // at 5.
  for (int i = 5; i >= 1; --i) {
    s.chat[i] = s.chat[i - 1];
    s.chatTimer[i] = s.chatTimer[i - 1];
  }
  s.chatCount = std::min(s.chatCount + 1, 5);
  s.chatTimer[0] = 100;
  s.chat[0] = line.substr(0, 64);
}

std::string TNetz::chatText(int seat) const {
  if (seat < 1 || seat > kNetzSeats) return {};
  const TNetzSeat& s = seats[seat];
  std::string t;
  for (int i = 0; i < s.chatCount; ++i) {
    if (i) t += "\r\x05\r";
    t += s.chat[i];
  }
  return t;
}

void TNetz::ageChat(int weight) {
  const int w = static_cast<int>(std::lround(1.5 * weight));
  const int32_t passed = kt::tickDiff(now(), chatMark);
  // Time is taken in rounded seconds, and chatMark moves only after a full second; moved on every
  // call, short frames would round to zero and never age a line.
  const int e = static_cast<int>(std::lround(passed / 1000.0));
  if (passed >= 1000) chatMark = now();
  for (int seat = 1; seat <= std::min(playerCount, kNetzSeats); ++seat) {
    TNetzSeat& s = seats[seat];
    for (int i = 0; i < s.chatCount;) {
      int32_t& timer = s.chatTimer[i];
      // Time alone brings a timer down to 30 at the lowest; only the weight can remove a line. A
      // move ages with weight 10, so w is 15, and a fresh line at 100 goes with the seventh move
      // even if no time passes.
      if (timer - e >= 30)
        timer -= e;
      else if (timer > 30)
        timer = 30;
      timer -= w;
      if (w > 0 && timer < 0) {
        // The next line moves into slot i, so the loop goes on without raising i, or that line
        // would be skipped.
        for (int j = i; j < 5; ++j) {
          s.chat[j] = s.chat[j + 1];
          s.chatTimer[j] = s.chatTimer[j + 1];
        }
        --s.chatCount;
        continue;
      }
      ++i;
    }
  }
}

// ---- Protocol panel ----------------------------------------------------------------------

void TNetz::setStatus(const std::string& text) {
  lastStatus = text;
}

// Also stores the text in panelText; log calls it just for that, to keep the panel current.
std::string TNetz::statusText() {
  // Appended piece by piece: GCC's -O3 flags "literal" + std::string as an
  // overlapping copy (a false -Wrestrict).
  std::string t = hostFlag ? "[Host" : "[Client";
  // The clamp keeps the index valid while ownSeat lies outside the seats.
  if (seats[std::clamp(ownSeat, 1, kNetzSeats)].substitute) t += "(E)";
  t.append(" .").append(std::to_string(ownSeat)).append("] syncs:").append(std::to_string(synced)).append("\r\r");
  for (int s = 1; s <= std::min(playerCount, kNetzSeats); ++s) {
    // Global seat first, then the local one in brackets.
    t.append(".").append(std::to_string(s)).append("(").append(std::to_string(globalToLocal(s))).append(") ");
    switch (seats[s].status) {
      case ssRemote: t += "client"; break;
      case ssHost: t += "host"; break;
      case ssDropped: t += "disconnect"; break;
      case ssComputer: t += "computer"; break;
      default: break;
    }
    if (seats[s].substitute) t += " (E)";
    t += "\r";
  }
  if (hostFlag)
    t.append("CHECKER:\rcachecount: ").append(std::to_string(cache.items.size())).append("\r");
  else
    t += "CHECKER:\rNO-Error\r..\r";
  panelText = t;
  return t;
}
