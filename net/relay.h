#pragma once
// Lobby requests to a relay server: a request written as a URL travels as one
// LOBBYREQ record to the relay's lobby port, and the answer's records become
// the text reply the lobby client parses.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/netmsg.h"

struct TLobbyRequest;

// The defaults of a lobby record: EMPTY, sender and route 5, tag "<empty>".
TNetzMsg initLobbyRecord();

// Text before the separator; the rest loses it and the separator.
std::string cutToken(char separator, std::string& rest);

// The record of a URL: with `hostOnly` its text is the host; otherwise
// subtype = the action's code, text = "param1" (and "!" + `extra`), and a
// one-digit "local" in seatBytes[3].
TNetzMsg urlToLobbyRecord(const std::string& url, bool hostOnly, const std::string& extra = {});

// Reassembly of records from a byte stream, never reading past a record.
struct TRecordAssembly {
  uint8_t bytes[kNetzMsgSize] = {};
  int fill = 0;
};
// Takes bytes from `data` (advancing it) up to the end of the current record:
// 1 a whole record with both magics, 2 a whole record with a wrong magic,
// otherwise minus the number of bytes held (0 when none).
int collectLobbyRecord(TRecordAssembly& a, const uint8_t*& data, size_t& size, TNetzMsg& out);

// "<status>|" and the entries joined by "#"; an entry's tag continues its
// text when its number1 is 65 or more.
std::string buildLobbyReply(int status, const std::vector<TNetzMsg>& entries);

// One lobby exchange with a relay: connect, send the request, collect entry
// records up to the END record. Blocking; runs on a request's worker thread.
struct TSimpleCS {
  static constexpr int kMaxRecords = 101;
  std::vector<TNetzMsg> records;
  std::string reply;
  int status = 0;
  int state = 0;  // 1 connecting, 2 connected, 3 request sent
  bool endFlag = false, errorFlag = false;
  // True when the END record came without an error; then `reply` is built.
  bool exchange(const TNetzMsg& request, const std::string& host, int timeoutMs, int port,
                const std::atomic<bool>* cancel = nullptr);
};

// The relay side of a lobby request (its worker thread).
void relayLobbyRequest(TLobbyRequest& r);
