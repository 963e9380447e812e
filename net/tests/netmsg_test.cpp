/*
 * Checks the network record's byte layout, its log lines and the tests a received record must
 * pass. Records start from initNetzMsg, get single fields changed, and go through encodeNetzMsg to
 * be compared at fixed offsets or decoded again. Those offsets pin the wire format, so moving a
 * field in the record fails here. Decoding does not refuse damage: that is left to checkNetzMsg,
 * which returns an empty string for a record it accepts and a text for one it refuses.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/netmsg.h"
#include "platform/text.h"

namespace {

// Puts the lowest byte first whatever the machine's own order: 0x39 0x30 0 0 gives 0x3039, which
// is 12345.
uint32_t le32(const TNetzBytes& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// A string is stored as one length byte at `at`, followed by its characters.
std::string strAt(const TNetzBytes& b, size_t at) { return std::string(reinterpret_cast<const char*>(&b[at + 1]), b[at]); }

TEST(NetzMsg, FreshRecordHasItsDefaultBytes) {
  const TNetzBytes b = encodeNetzMsg(initNetzMsg(2, "Anna"));
  EXPECT_EQ(le32(b, 0), 12345u);
  EXPECT_EQ(b[4], 11);  // EMPTY
  EXPECT_EQ(b[5], 5);
  EXPECT_EQ(b[6], 5);
  EXPECT_EQ(b[7], 0);
  for (size_t i = 8; i < 36; ++i) EXPECT_EQ(b[i], 0) << "offset " << i;
  EXPECT_EQ(b[36], 0);
  // The tag's length byte is at 221 and its 18 characters fill 222 to 239, so the second mark
  // follows at 240.
  EXPECT_EQ(strAt(b, 221), "<Anna>");
  EXPECT_EQ(le32(b, 240), 54321u);
  // Bytes past each string's length are zero, so equal records give equal bytes.
  for (size_t i = 221 + 1 + 6; i < 240; ++i) EXPECT_EQ(b[i], 0);
}

// The tag holds 18 characters with its brackets: a name of 16 just fits, while one of 20 keeps "<"
// and 17 letters. Seats 0 and 9 lie outside 1 to 8 and give "<empty>" whatever the name.
TEST(NetzMsg, TagOfLongNamesAndOfNoSeat) {
  struct Case {
    int seat;
    std::string name, tag;
  } cases[] = {
      {1, std::string(16, 'x'), "<" + std::string(16, 'x') + ">"},
      {1, "ABCDEFGHIJKLMNOPQRST", "<ABCDEFGHIJKLMNOPQ"},  // 20 characters lose the ">"
      {0, "Anna", "<empty>"},
      {9, "Anna", "<empty>"},
  };
  for (const Case& c : cases) EXPECT_EQ(initNetzMsg(c.seat, c.name).tag.str(), c.tag) << c.name;
}

// One record of every kind with every field set, through bytes and back.
TEST(NetzMsg, EveryKindRoundTripsThroughItsBytes) {
  struct Kind {
    uint8_t type, subtype;
  } kinds[] = {{CHATMSG, 2},   {JOINREQ, 0},     {JOINRESP, 1},     {CGINPUT, 1},   {STATUSREQ, 0},
               {STATUSRESP, 0}, {STATUSPUSH, 2}, {STATUSPUSH, 5},   {INFOPUSH, 1},  {INFOPUSH, 2},
               {INFOPUSH, 3},  {INFOPUSH, 5},    {INFOPUSH, 6},     {INFOPUSH, 7},  {INFOPUSH, 8},
               {INFOPUSH, 9},  {SYNCHRONIZE, 1}, {REFRESH, 1},      {LOBBYREQ, 0},  {EMPTY, 0}};
  for (const Kind& k : kinds) {
    TNetzMsg m = initNetzMsg(3, "Bea");
    m.msgType = k.type;
    m.subtype = k.subtype;
    m.route = rtToHost;
    m.sender = 4;
    // Bytes count up and flags count down, so swapped or shifted arrays show: offsets 8 to 16 hold
    // 1 to 9, and 17 to 25 hold 9 to 1.
    for (int i = 0; i < 9; ++i) m.seatBytes[i] = uint8_t(i + 1), m.seatFlags[i] = uint8_t(9 - i);
    m.number1 = -123456;
    // Four different bytes, so a wrong byte order cannot pass unnoticed.
    m.number2 = 0x01020304;
    m.text.set(kt::cp("Teilnahme nicht möglich."));
    const TNetzBytes b = encodeNetzMsg(m);
    EXPECT_EQ(b[4], k.type);
    EXPECT_EQ(b[7], k.subtype);
    EXPECT_EQ(b[6], 4);
    EXPECT_EQ(b[8], 1);
    EXPECT_EQ(b[16], 9);
    EXPECT_EQ(b[17], 9);
    EXPECT_EQ(b[25], 1);
    EXPECT_EQ(le32(b, 28), uint32_t(-123456));
    EXPECT_EQ(b[32], 4);  // little-endian
    EXPECT_EQ(b[35], 1);
    EXPECT_EQ(strAt(b, 36), kt::cp("Teilnahme nicht möglich."));
    const TNetzMsg back = decodeNetzMsg(b.data());
    // Encoding the decoded record again compares the whole record at once, including fields not
    // looked at one by one below.
    EXPECT_EQ(encodeNetzMsg(back), b);
    EXPECT_EQ(back.number1, -123456);
    EXPECT_EQ(back.text.str(), m.text.str());
    EXPECT_EQ(back.tag.str(), "<Bea>");
  }
}

TEST(NetzMsg, StateRecordOfSeatThreeLaysOutPhaseAndReadyFlag) {
  TNetzMsg m = initNetzMsg(3, "C");
  m.msgType = SYNCHRONIZE;
  m.subtype = _STATE;
  // The other seats get a different value, so the phase of seat 3 must land in its own byte: seat
  // s is at 8 + s, here 11, and its flag at 17 + s, here 20.
  for (int s = 1; s <= 8; ++s) m.seatBytes[s] = 9;
  m.seatBytes[3] = 1;
  m.seatFlags[3] = 1;
  m.number1 = 3;
  const TNetzBytes b = encodeNetzMsg(m);
  for (size_t at : {9, 10, 12, 13, 14, 15, 16}) EXPECT_EQ(b[at], 9) << at;
  EXPECT_EQ(b[11], 1);
  EXPECT_EQ(b[20], 1);
  EXPECT_EQ(describeMsg(m), "_STATE(3): 1 alls:TRUE cs:");
}

TEST(NetzMsg, LogLines) {
  auto rec = [](uint8_t type, uint8_t sub, int n1, const char* text) {
    TNetzMsg m = initNetzMsg(1, "Al");
    m.msgType = type;
    m.subtype = sub;
    m.number1 = n1;
    m.text.set(text);
    return m;
  };
  EXPECT_EQ(describeMsg(rec(STATUSREQ, 0, 4, "")), kt::cp("STATUSREQ,  z°:0,  i°:4,  i^:0,  sht:<Al>"));
  EXPECT_EQ(describeMsg(rec(42, 0, 0, "x")), kt::cp("TRANSFERERROR,  z°:0,  i°:0,  i^:0,  s:x,  sht:<Al>"));
  // LOBBYREQ is a valid kind but is logged like the unknown type 42.
  EXPECT_EQ(describeMsg(rec(LOBBYREQ, 0, 0, "")).substr(0, 13), "TRANSFERERROR");
  // The log keeps the first 12 characters of a pile's text and marks the cut with "..".
  EXPECT_EQ(describeMsg(rec(INFOPUSH, _STAPEL, 11, "0321234567890123")), "_STAPEL(11): 032123456789..");
  EXPECT_EQ(describeMsg(rec(STATUSPUSH, _DISCONECT, 4, "")), "_DISCONECT(4)");
  EXPECT_EQ(describeMsg(rec(INFOPUSH, _BLOCKMSG, 0, "BLOCKMSG")), "_BLOCKMSG");
  EXPECT_EQ(describeMsg(rec(CGINPUT, 1, 0, "")).substr(0, 10), "CGINPUT[1]");
}

// Both marks count: three other values of the first one tell notices apart, but a correct first
// mark with a wrong second one is still faulty.
TEST(NetzMsg, MarksTellNoticesAndDamage) {
  struct Case {
    int32_t m1, m2;
    TNetzMarks marks;
  } cases[] = {{12345, 54321, TNetzMarks::normal},     {12342, 54321, TNetzMarks::messageBox},
               {12343, 54321, TNetzMarks::plainTextTag}, {12344, 54321, TNetzMarks::plainLog},
               {99, 54321, TNetzMarks::faulty},          {12345, 1, TNetzMarks::faulty}};
  for (const Case& c : cases) {
    TNetzMsg m;
    m.magic1 = c.m1;
    m.magic2 = c.m2;
    EXPECT_EQ(netzMarks(m), c.marks) << c.m1 << "/" << c.m2;
  }
}

// Every field a receiver would use as an index or count is checked first.
TEST(NetzMsg, ChecksRefuseOutOfRangeFields) {
  // Each entry spoils a fresh record. Most set the kind first, since the range that applies to a
  // number or seat byte depends on type and subtype. The text length of 200 fits its byte but not
  // the 184 characters between offsets 37 and 220.
  struct Case {
    const char* what;
    void (*spoil)(TNetzMsg&);
  } cases[] = {
      {"text length", [](TNetzMsg& m) { m.text.len = 200; }},
      {"tag length", [](TNetzMsg& m) { m.tag.len = 19; }},
      {"chat seat", [](TNetzMsg& m) { m.msgType = CHATMSG, m.subtype = 2, m.seatBytes[0] = 9; }},
      {"join seat", [](TNetzMsg& m) { m.msgType = JOINREQ, m.seatBytes[0] = 12; }},
      {"granted seat", [](TNetzMsg& m) { m.msgType = JOINRESP, m.subtype = 1, m.seatBytes[0] = 0; }},
      {"decision kind", [](TNetzMsg& m) { m.msgType = CGINPUT, m.subtype = 8; }},
      {"amount", [](TNetzMsg& m) { m.msgType = CGINPUT, m.subtype = 1, m.number1 = 40000; }},
      {"index", [](TNetzMsg& m) { m.msgType = CGINPUT, m.subtype = 1, m.number2 = -40000; }},
      {"dropped seat", [](TNetzMsg& m) { m.msgType = STATUSPUSH, m.subtype = _DISCONECT, m.number1 = 0; }},
      {"player seat", [](TNetzMsg& m) { m.msgType = INFOPUSH, m.subtype = _PLAYERINFO, m.seatBytes[0] = 200; }},
      {"pile", [](TNetzMsg& m) { m.msgType = INFOPUSH, m.subtype = _STAPEL, m.number1 = 21; }},
      {"limit seat", [](TNetzMsg& m) { m.msgType = INFOPUSH, m.subtype = _TL, m.seatBytes[0] = 0; }},
      {"limit", [](TNetzMsg& m) { m.msgType = INFOPUSH, m.subtype = _TL, m.seatBytes[0] = 1, m.number1 = -5; }},
      {"kick seat", [](TNetzMsg& m) { m.msgType = INFOPUSH, m.subtype = _KICK, m.number1 = 9; }},
      {"host seat", [](TNetzMsg& m) { m.msgType = INFOPUSH, m.subtype = _SPIELINFO, m.seatBytes[1] = 0; }},
      {"state seat", [](TNetzMsg& m) { m.msgType = SYNCHRONIZE, m.subtype = _STATE, m.number1 = -1; }},
      {"phase", [](TNetzMsg& m) { m.msgType = SYNCHRONIZE, m.subtype = _STATE, m.number1 = 2, m.seatBytes[2] = 21; }},
  };
  for (const Case& c : cases) {
    TNetzMsg m = initNetzMsg(1, "A");
    c.spoil(m);
    // The damage must also survive the trip through bytes.
    EXPECT_FALSE(checkNetzMsg(decodeNetzMsg(encodeNetzMsg(m).data())).empty()) << c.what;
  }
  // Seat 8 and phase 20 are the largest values still accepted; together with the refused phase 21
  // above they pin the upper limit.
  TNetzMsg ok = initNetzMsg(1, "A");
  ok.msgType = SYNCHRONIZE;
  ok.subtype = _STATE;
  ok.number1 = 8;
  ok.seatBytes[8] = 20;
  EXPECT_EQ(checkNetzMsg(ok), "");
}

TEST(NetzMsg, DecodedStringsNeverReadPastTheirField) {
  TNetzBytes b = encodeNetzMsg(initNetzMsg(1, "A"));
  b[221] = 255;  // tag length far beyond its 18 characters
  const TNetzMsg m = decodeNetzMsg(b.data());
  // The string is cut to the field's 18 characters, yet the record is still refused, so a damaged
  // length is not silently repaired.
  EXPECT_EQ(m.tag.str().size(), 18u);
  EXPECT_FALSE(checkNetzMsg(m).empty());
}

}  // namespace
