#pragma once
// The lobby's text protocol as pure functions: request URLs, the reply-id
// check, the "#"-record tables, the server list's entries and the own-address
// reply. Nothing here touches a socket, a thread or a dialog, so every reply a
// server (or an attacker) may send is checked here first.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Request names; the number is also the id every reply begins with.
enum TLobbyAction : int32_t {
  laNone = 0,
  laGetServerList = 1,
  laGetRoomList = 2,
  laGetGameList = 3,
  laGetIp = 4,
  laGetState = 5,
  laCreate = 6,
  laClose = 7,
  laIpRefresh = 8,
  laReboot = 9,
  laAddServer = 11,
  laGetState2 = 12,
};

// "GET_ROOMLIST" -> 2, compared upper-cased; 0 for a name not in the list.
int lobbyActionCode(std::string_view name);
std::string lobbyActionName(int code);

enum TLobbyState : uint8_t {
  lsNotConnected = 0,
  lsClosing = 1,
  lsConnecting = 2,
  lsWelcome = 3,
  lsConnected = 4,
  lsInRoom = 5,
  lsInGame = 6,
  lsDirectConnecting = 7,
  lsListing = 8,
  lsError = 9,
};
// "isInRoom" and so on; nothing for closing.
std::string lobbyStateName(int state);

constexpr int kLobbyMaxRecords = 201;
constexpr int kLobbyNameCapacity = 64;
constexpr int kLobbyTextCapacity = 128;
constexpr int kLobbyShortCapacity = 18;

// One "#"-record: name|number1|number2|number3|text|short.
struct TLobbyEntry {
  int32_t number1 = 0, number2 = 0, number3 = 0;
  int32_t number3Received = 0;  // number3 as the reply gave it
  std::string name, text, shortText;
};

struct TLobbyTable {
  std::vector<TLobbyEntry> entries;
  bool valid = false;
  uint32_t tick = 0;
  int count() const { return static_cast<int>(entries.size()); }
};

// Fills the table from a reply whose id is already cut off. A numeric field
// that is not a number, or a record beyond the 201st, leaves the table empty
// and not valid (false); an empty reply gives an empty valid table.
bool parseLobbyTable(std::string_view reply, TLobbyTable& table, uint32_t tick);

// A number field: optional blanks, an optional sign and decimal digits within
// int32; the empty field reads 0.
bool parseLobbyNumber(std::string_view field, int32_t& out);

// Outcome of matching a reply against the id its request expects.
struct TReplyCheck {
  bool accepted = false;  // the id matched and was cut off
  bool failed = false;    // a mismatch while no lobby is open: the request failed
  std::string reply;      // what the caller goes on with
  std::string message;    // the diagnostic shown when a lobby is open
};
struct TRequestCounters {
  int32_t waiting = 0, running = 0, nested = 0;
};
// `serverListRequest`: no server entry is chosen yet, so a plain list of lines
// is accepted as the server list.
TReplyCheck checkReplyId(std::string reply, int expected, int state, bool serverListRequest,
                         const TRequestCounters& counters);

// The server list's entries after parsing: a name without "http" holding ":"
// is split into host and port (number3); a bad port ends the splitting.
void splitServerAddresses(TLobbyTable& servers);

// The one-entry table of a "server:" argument: a relay at the address, refresh
// 9 s, port 60.
std::string singleServerList(const std::string& address);

// The chosen entry's title and option letters: its text split at the first "/".
void splitServerTitle(const std::string& text, std::string& title, std::string& letters);

// A GET_IP reply usable as an address: 4..32 characters, no letter, 3..16
// dots and 3..20 digits; otherwise empty.
std::string validPublicAddress(std::string_view reply);

// Refresh interval in milliseconds: below 2 s (negative included) it is 2 s,
// so a list never asks the server every frame.
int32_t refreshIntervalMs(int32_t seconds);

// URLs. `suffix` is "&LOCAL=<language>&IDF=<code>".
std::string lobbySuffix(int language, std::string_view gameCode);
std::string lobbyUrl(std::string_view server, std::string_view action, std::string_view param1 = {},
                     std::string_view suffix = {});
// The private part of a room parameter: "!" and the password padded with
// blanks to 10 characters; empty without a password.
std::string privatePart(std::string_view password);

// Percent-encoding of a parameter value (blanks and separators), and its inverse.
std::string urlEncode(std::string_view value);
std::string urlDecode(std::string_view value);

// Splits "?KEY=value&..." into at most `maxParams` pairs, keys as given.
struct TUrlParts {
  std::string host;
  std::vector<std::pair<std::string, std::string>> params;
  // Value of a key compared without regard to case; empty when absent.
  std::string param(std::string_view key) const;
  bool has(std::string_view key) const;
};
TUrlParts splitLobbyUrl(std::string_view url, int maxParams = 6);

// A listed room's line for the list's columns ("|" separated).
std::string roomListLine(const TLobbyEntry& room);
// A relay's game line: the entry text with "~" shown as a column break.
std::string relayGameLine(const TLobbyEntry& game);
// Milliseconds a probe of a listed host may take, by the number of games.
int probeMsForGames(int games);
