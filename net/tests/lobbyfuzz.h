/*
 * Runs one input through three roles in turn: a lobby reply, a UDP datagram and a relay's record
 * stream. The reply goes through the id check, the table parser and the splitters; the stream is
 * put together into records, built into a reply and parsed again. Wherever a result contradicts
 * itself or breaks a limit, the code calls abort, so a fuzzer or a plain test run notices it.
 */
#pragma once
// Feeds arbitrary bytes as a lobby reply to every parser that reads one. Any
// crash, sanitizer report or broken limit is a finding.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "net/landiscovery.h"
#include "net/lobbyparse.h"
#include "net/relay.h"

namespace lobbyfuzz {

// ok is the parser's return value and must agree with valid. A failed parse must leave no entries
// behind, and the capacities themselves are still allowed lengths.
inline void checkTable(const TLobbyTable& t, bool ok) {
  if (t.count() > kLobbyMaxRecords || ok != t.valid || (!ok && t.count() != 0)) std::abort();
  for (const TLobbyEntry& e : t.entries)
    if (e.name.size() > kLobbyNameCapacity || e.text.size() > kLobbyTextCapacity ||
        e.shortText.size() > kLobbyShortCapacity)
      std::abort();
}

inline void feed(const uint8_t* data, size_t size) {
  const std::string reply(reinterpret_cast<const char*>(data), size);
  for (int state : {lsNotConnected, lsConnecting, lsInRoom}) {
    // The wanted id runs from 1 to 12 with the input's length: 14 bytes give 1 + 14 % 12 = 3.
    const TReplyCheck r = checkReplyId(reply, 1 + int(size % 12), state, state == lsConnecting, {});
    if (r.accepted && !r.message.empty()) std::abort();
    if (r.failed && !r.reply.empty()) std::abort();
    TLobbyTable t;
    const bool ok = parseLobbyTable(r.reply, t, 1);
    checkTable(t, ok);
    splitServerAddresses(t);
    for (const TLobbyEntry& e : t.entries) {
      std::string title, letters;
      splitServerTitle(e.text, title, letters);
      roomListLine(e);
      relayGameLine(e);
    }
  }
  const std::string ip = validPublicAddress(reply);
  if (!ip.empty() && ip != reply) std::abort();
  const TUrlParts p = splitLobbyUrl(reply);
  if (p.params.size() > 6) std::abort();
  if (urlDecode(urlEncode(reply)) != reply) std::abort();

  // The same bytes as a UDP datagram.
  const TUdpDatagram d = readDatagram(data, size, "tolba");
  // The first byte is the length, so the text can hold at most size - 1 bytes.
  if (d.kind != TUdpDatagram::ignored && (size == 0 || d.text.size() > size - 1)) std::abort();
  if (d.kind == TUdpDatagram::query && d.text != "tolba") std::abort();

  // And as a relay's answer stream, cut into uneven pieces.
  TRecordAssembly a;
  std::vector<TNetzMsg> entries;
  const uint8_t* p2 = data;
  size_t left = size;
  while (left > 0) {
    // With 1000 bytes left the piece is 1 + 7000 % 300 = 101. It is at least 1, so the loop ends.
    size_t piece = std::min<size_t>(left, 1 + (left * 7) % 300);
    left -= piece;
    while (piece > 0) {
      TNetzMsg m;
      // Advances p2 and lowers piece by what it took; a positive result means m is complete.
      if (collectLobbyRecord(a, p2, piece, m) > 0) entries.push_back(m);
    }
  }
  // A full record must have been handed out, so what remains is shorter than one.
  if (a.fill < 0 || a.fill >= kNetzMsgSize) std::abort();
  TLobbyTable t;
  checkTable(t, parseLobbyTable(checkReplyId(buildLobbyReply(3, entries), 3, lsInRoom, false, {}).reply, t, 1));
}

}  // namespace lobbyfuzz
