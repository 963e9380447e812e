#pragma once
// The one record every direct-play connection carries: 244 bytes, packed,
// integers little-endian, texts length-prefixed. Encoding and decoding are pure
// functions; a record read from the network is checked before anything uses it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/pstring.h"

constexpr int kNetzMsgSize = 244;
constexpr int32_t kNetzMagic1 = 12345;
constexpr int32_t kNetzMagic2 = 54321;
constexpr int kNetzTextCapacity = 184;
constexpr int kNetzTagCapacity = 18;
constexpr int kNetzSeats = 8;

enum TNetzMsgType : uint8_t {
  CHATMSG = 0,
  JOINREQ = 1,
  JOINRESP = 2,
  CGINPUT = 3,
  STATUSREQ = 4,
  STATUSRESP = 5,
  STATUSPUSH = 6,
  INFOPUSH = 7,
  SYNCHRONIZE = 8,
  REFRESH = 9,
  LOBBYREQ = 10,
  EMPTY = 11,
};

enum TNetzRoute : uint8_t { rtToAll = 0, rtRelay = 1, rtReply = 2, rtDirect = 3, rtToHost = 4, rtFresh = 5 };

// Subtypes of STATUSPUSH, INFOPUSH and SYNCHRONIZE.
enum : uint8_t {
  _GAMESTART = 2,
  _DISCONECT = 5,
  _SPIELINFO = 1,
  _PLAYERINFO = 2,
  _STAPEL = 3,
  _TL = 5,
  _KICK = 6,
  _UNIINFO = 7,
  _CHECKSUM = 8,
  _BLOCKMSG = 9,
  _STATE = 1,
};

// Origin marks of the sender byte.
enum : uint8_t { kSenderKeepAlive = 2, kSenderHost = 4, kSenderDefault = 5 };

// Layout, byte by byte:
//   0 magic1   4 msgType   5 sender   6 route   7 subtype
//   8 seatBytes[9]   17 seatFlags[9]   26 reserved[2]
//   28 number1   32 number2   36 text (1 + 184)   221 tag (1 + 18)   240 magic2
#pragma pack(push, 1)
struct TNetzMsg {
  int32_t magic1 = kNetzMagic1;
  uint8_t msgType = EMPTY;
  uint8_t sender = kSenderDefault;
  uint8_t route = rtFresh;
  uint8_t subtype = 0;
  uint8_t seatBytes[9] = {};
  uint8_t seatFlags[9] = {};
  uint8_t reserved[2] = {};
  int32_t number1 = 0;
  int32_t number2 = 0;
  TPString<kNetzTextCapacity> text;
  TPString<kNetzTagCapacity> tag;
  int32_t magic2 = kNetzMagic2;
};
#pragma pack(pop)

static_assert(sizeof(TNetzMsg) == kNetzMsgSize);
static_assert(offsetof(TNetzMsg, magic1) == 0 && offsetof(TNetzMsg, msgType) == 4);
static_assert(offsetof(TNetzMsg, sender) == 5 && offsetof(TNetzMsg, route) == 6);
static_assert(offsetof(TNetzMsg, subtype) == 7 && offsetof(TNetzMsg, seatBytes) == 8);
static_assert(offsetof(TNetzMsg, seatFlags) == 17 && offsetof(TNetzMsg, reserved) == 26);
static_assert(offsetof(TNetzMsg, number1) == 28 && offsetof(TNetzMsg, number2) == 32);
static_assert(offsetof(TNetzMsg, text) == 36 && offsetof(TNetzMsg, tag) == 221);
static_assert(offsetof(TNetzMsg, magic2) == 240);

using TNetzBytes = std::array<uint8_t, kNetzMsgSize>;

// The record with its defaults: EMPTY, route and sender 5, tag "<name>" cut to
// 18 characters, or "<empty>" when the own seat is not 1..8.
TNetzMsg initNetzMsg(int ownSeat, std::string_view ownName);

// Explicit little-endian conversion; string bytes past the length are written as zero.
TNetzBytes encodeNetzMsg(const TNetzMsg& m);
TNetzMsg decodeNetzMsg(const uint8_t* bytes);

// What the marks of a received record ask for (the magic1 values a server uses
// for notices, or a damaged record).
enum class TNetzMarks { normal, messageBox, plainTextTag, plainLog, faulty };
TNetzMarks netzMarks(const TNetzMsg& m);

// A decision's place in the match (CGINPUT, offsets 9..12 little-endian; 0 when
// the sender gave none). Every machine applies the match's decisions in this
// order, and one that arrives twice, as after a hand-over, is known by it.
uint32_t netzMoveSerial(const TNetzMsg& m);
void setNetzMoveSerial(TNetzMsg& m, uint32_t serial);

// The record's log line.
std::string describeMsg(const TNetzMsg& m);

// Field checks of a received record: the string length bytes within their
// capacity and the seat numbers and counts a kind carries within range. An
// empty result means the record may be applied; otherwise the reason.
std::string checkNetzMsg(const TNetzMsg& m);
