/*
 * Turns the direct-play record into its 244 wire bytes and back, and judges what has been
 * received. An outgoing record starts from initNetzMsg, is filled in by its sender and goes
 * through encodeNetzMsg. An incoming one is rebuilt by decodeNetzMsg, which refuses nothing;
 * netzMarks then classifies its two marks and checkNetzMsg tests the fields its kind uses.
 * describeMsg renders a record as a log line. The functions share no state, so the only order to
 * keep is decoding and checking before use.
 */
#include "net/netmsg.h"

#include <algorithm>
#include <cstring>

#include "platform/text.h"

namespace {

// The unsigned copy keeps the shifts well defined for negative values, and the result does not
// depend on the machine's byte order: 12345 (0x3039) is written as 39 30 00 00.
void putInt32(uint8_t* p, int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t getInt32(const uint8_t* p) {
  uint32_t u = 0;
  // Each byte is widened before the shift; as a plain int, a byte of 128 or more shifted by 24
  // would reach the sign bit.
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
  return static_cast<int32_t>(u);
}

// Writes the length byte as received and only the characters it covers; a
// length beyond the capacity is kept so the checks can refuse the record.
template <int N>
void putString(uint8_t* p, const TPString<N>& s) {
  p[0] = s.len;
  std::memset(p + 1, 0, N);
  std::memcpy(p + 1, s.s, std::min<int>(s.len, N));
}

template <int N>
void getString(const uint8_t* p, TPString<N>& s) {
  // The length is stored unclamped while the copy is capped: a length byte of 200 for the
  // 184-character text copies 184 characters and leaves len at 200, which checkNetzMsg then
  // reports.
  s.len = p[0];
  std::memset(s.s, 0, N);
  std::memcpy(s.s, p + 1, std::min<int>(p[0], N));
}

const char* typeName(uint8_t type) {
  switch (type) {
    case CHATMSG: return "CHATMSG";
    case JOINREQ: return "JOINREQ";
    case JOINRESP: return "JOINRESP";
    case CGINPUT: return "CGINPUT";
    case STATUSREQ: return "STATUSREQ";
    case STATUSRESP: return "STATUSRESP";
    case STATUSPUSH: return "STATUSPUSH";
    case INFOPUSH: return "INFOPUSH";
    case SYNCHRONIZE: return "SYNCHRONIZE";
    case REFRESH: return "REFRESH";
    case EMPTY: return "EMPTY";
    default: return "TRANSFERERROR";
  }
}

// Takes an int so that a 32-bit number from the wire is tested whole; narrowed to a byte, 257
// would pass as seat 1.
bool isSeat(int v) { return v >= 1 && v <= kNetzSeats; }

}  // namespace

TNetzMsg initNetzMsg(int ownSeat, std::string_view ownName) {
  TNetzMsg m;
  // The cut comes after the brackets are added: a 16-character name just fits, a longer one loses
  // its closing bracket.
  if (ownSeat >= 1 && ownSeat <= kNetzSeats)
    m.tag.set(("<" + std::string(ownName) + ">").substr(0, kNetzTagCapacity));
  else
    m.tag.set("<empty>");
  return m;
}

TNetzBytes encodeNetzMsg(const TNetzMsg& m) {
  TNetzBytes b{};
  putInt32(&b[0], m.magic1);
  b[4] = m.msgType;
  b[5] = m.sender;
  b[6] = m.route;
  b[7] = m.subtype;
  // Nine entries let seat numbers 1..8 index directly and leave entry 0 for a value of the record
  // itself, such as the seat in a chat.
  std::memcpy(&b[8], m.seatBytes, 9);
  std::memcpy(&b[17], m.seatFlags, 9);
  // Reserved bytes 26 and 27 go out as zero.
  putInt32(&b[28], m.number1);
  putInt32(&b[32], m.number2);
  putString(&b[36], m.text);
  putString(&b[221], m.tag);
  putInt32(&b[240], m.magic2);
  return b;
}

// The caller must supply at least 244 bytes, since only a pointer arrives here and offsets up to
// 243 are read. The reserved bytes are not taken over and stay zero.
TNetzMsg decodeNetzMsg(const uint8_t* b) {
  TNetzMsg m;
  m.magic1 = getInt32(&b[0]);
  m.msgType = b[4];
  m.sender = b[5];
  m.route = b[6];
  m.subtype = b[7];
  std::memcpy(m.seatBytes, &b[8], 9);
  std::memcpy(m.seatFlags, &b[17], 9);
  m.number1 = getInt32(&b[28]);
  m.number2 = getInt32(&b[32]);
  getString(&b[36], m.text);
  getString(&b[221], m.tag);
  m.magic2 = getInt32(&b[240]);
  return m;
}

TNetzMarks netzMarks(const TNetzMsg& m) {
  // The end mark decides first, so a record with a damaged end is faulty even when magic1 holds
  // one of the notice values.
  if (m.magic2 != kNetzMagic2) return TNetzMarks::faulty;
  switch (m.magic1) {
    case kNetzMagic1: return TNetzMarks::normal;
    case 12342: return TNetzMarks::messageBox;
    case 12343: return TNetzMarks::plainTextTag;
    case 12344: return TNetzMarks::plainLog;
    default: return TNetzMarks::faulty;
  }
}

// The serial occupies entries 1..4 of seatBytes, lowest byte first: 44, 1, 0, 0 gives 44 + 256 =
// 300. Entry 0 stays outside it, so setting a serial leaves that value alone.
uint32_t netzMoveSerial(const TNetzMsg& m) {
  return uint32_t(m.seatBytes[1]) | uint32_t(m.seatBytes[2]) << 8 | uint32_t(m.seatBytes[3]) << 16 |
         uint32_t(m.seatBytes[4]) << 24;
}

void setNetzMoveSerial(TNetzMsg& m, uint32_t serial) {
  for (int i = 0; i < 4; ++i) m.seatBytes[1 + i] = static_cast<uint8_t>(serial >> (8 * i));
}

std::string describeMsg(const TNetzMsg& m) {
  const std::string text = m.text.str();
  const std::string tag = m.tag.str();
  const std::string head12 = text.substr(0, 12) + "..";
  if (m.msgType == INFOPUSH) {
    switch (m.subtype) {
      case _CHECKSUM: return "_CHECKSUM: " + text + " (" + tag + ", " + std::to_string(m.seatBytes[0]) + ")";
      case _BLOCKMSG: return "_BLOCKMSG";
      case _PLAYERINFO: return "_PLAYERINFO: " + text + " " + tag;
      case _SPIELINFO: return "_SPIELINFO: " + head12;
      case _UNIINFO: return "_UNIINFO:" + head12;
      case _STAPEL: return "_STAPEL(" + std::to_string(m.number1) + "): " + head12;
      case _TL: return "_TL:" + std::to_string(m.seatBytes[0]);
      case _KICK: return "_KICK:" + std::to_string(m.seatBytes[0]);
      default: break;
    }
  }
  // Subtype numbers repeat between kinds: 5 is _DISCONECT in a STATUSPUSH but _TL in an INFOPUSH,
  // so the kind has to be tested along with the subtype.
  if (m.msgType == STATUSPUSH && m.subtype == _GAMESTART) return "_GAMESTART: " + head12;
  if (m.msgType == STATUSPUSH && m.subtype == _DISCONECT) return "_DISCONECT(" + std::to_string(m.number1) + ")";
  if (m.msgType == SYNCHRONIZE && m.subtype == _STATE) {
    // An out-of-range number1 would index past the nine entries. It reads entry 0 instead, while
    // the line still prints the number received.
    const int seat = isSeat(m.number1) ? m.number1 : 0;
    return "_STATE(" + std::to_string(m.number1) + "): " + std::to_string(m.seatBytes[seat]) +
           " alls:" + (m.seatFlags[seat] ? "TRUE" : "FALSE") + " cs:" + text;
  }
  std::string line = typeName(m.msgType);
  if (m.msgType == CGINPUT) line += "[" + std::to_string(m.subtype) + "]";
  line += kt::cp(",  z°:") + std::to_string(m.seatBytes[0]);
  line += kt::cp(",  i°:") + std::to_string(m.number1);
  line += ",  i^:" + std::to_string(m.number2);
  if (!text.empty()) line += ",  s:" + text;
  if (!tag.empty()) line += ",  sht:" + tag;
  return line;
}

std::string checkNetzMsg(const TNetzMsg& m) {
  if (m.text.len > kNetzTextCapacity) return "text length " + std::to_string(m.text.len);
  if (m.tag.len > kNetzTagCapacity) return "tag length " + std::to_string(m.tag.len);
  const int s0 = m.seatBytes[0];
  switch (m.msgType) {
    case CHATMSG:
      if (m.subtype > 2) return "chat role " + std::to_string(m.subtype);
      if (m.subtype == 2 && !isSeat(s0)) return "chat seat " + std::to_string(s0);
      return {};
    case JOINREQ:
      if (s0 > kNetzSeats) return "wanted seat " + std::to_string(s0);
      return {};
    case JOINRESP:
      if (m.subtype == 1 && !isSeat(s0)) return "granted seat " + std::to_string(s0);
      return {};
    case CGINPUT:
      if (m.subtype > 7) return "decision kind " + std::to_string(m.subtype);
      // The game core takes amounts and indexes as 16-bit values; a card
      // index counts from 1 and names at most one of 166 cards.
      if (m.number1 < INT16_MIN || m.number1 > INT16_MAX) return "amount " + std::to_string(m.number1);
      if (m.number2 < INT16_MIN || m.number2 > INT16_MAX) return "index " + std::to_string(m.number2);
      return {};
    case STATUSPUSH:
      if (m.subtype == _DISCONECT && !isSeat(m.number1)) return "dropped seat " + std::to_string(m.number1);
      return {};
    case INFOPUSH:
      // Every inner branch returns, so control cannot run on into the SYNCHRONIZE case.
      switch (m.subtype) {
        case _SPIELINFO:
          // The host seat sits in entry 1, not entry 0, and is tested unless entry 0 is 7.
          if (s0 != 7 && !isSeat(m.seatBytes[1])) return "host seat " + std::to_string(m.seatBytes[1]);
          return {};
        case _PLAYERINFO:
        case _CHECKSUM:
        case _TL:
          if (!isSeat(s0)) return "seat " + std::to_string(s0);
          if (m.subtype == _TL && (m.number1 < 0 || m.number1 > 36000)) return "limit " + std::to_string(m.number1);
          return {};
        case _STAPEL:
          if (m.number1 < 1 || m.number1 > 20) return "pile " + std::to_string(m.number1);
          return {};
        case _KICK:
          if (!isSeat(m.number1)) return "kicked seat " + std::to_string(m.number1);
          return {};
        default: return {};
      }
    case SYNCHRONIZE:
      if (m.subtype == _STATE) {
        // This test must stay ahead of the phase test, which uses number1 as an index into
        // seatBytes.
        if (!isSeat(m.number1)) return "state seat " + std::to_string(m.number1);
        if (m.seatBytes[m.number1] > 20) return "phase " + std::to_string(m.seatBytes[m.number1]);
      }
      return {};
    default: return {};
  }
}
