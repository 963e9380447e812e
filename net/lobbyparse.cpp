/*
 * Turns the text of lobby messages into tables and values, and builds the URLs and list lines that
 * go the other way. A raw reply goes first through `checkReplyId`, which strips the leading
 * request id, and then through `parseLobbyTable`, which would otherwise read that id as part of
 * the first name. For a server list, `splitServerAddresses` then works on the parsed entries.
 * Number fields and ids share `parseLobbyNumber`, so its rule that blank means 0 affects both. The
 * functions keep no state between calls; results go into return values or the caller's table.
 */
#include "net/lobbyparse.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace {

struct ActionName {
  int code;
  const char* name;
};
// Searched in both directions, by name and by code. Name and code stand side by side, so the order
// of rows carries no meaning, but names must be upper case because the lookup folds its input
// first.
constexpr ActionName kActions[] = {
    {laGetServerList, "GET_SERVERLIST"}, {laGetRoomList, "GET_ROOMLIST"}, {laGetGameList, "GET_GAMELIST"},
    {laGetIp, "GET_IP"},                 {laGetState, "GET_STATE"},       {laCreate, "CREATE"},
    {laClose, "CLOSE"},                  {laIpRefresh, "IPREFRESH"},      {laReboot, "REBOOT"},
    {laAddServer, "ADDSERVER"},          {laGetState2, "GET_STATE2"},
};

std::string upper(std::string_view s) {
  std::string u(s);
  // `toupper` is undefined for negative values, hence the cast for bytes above 127.
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

std::string cut(std::string_view s, size_t capacity) { return std::string(s.substr(0, capacity)); }

}  // namespace

int lobbyActionCode(std::string_view name) {
  const std::string u = upper(name);
  for (const auto& a : kActions)
    if (u == a.name) return a.code;
  return laNone;
}

std::string lobbyActionName(int code) {
  for (const auto& a : kActions)
    if (a.code == code) return a.name;
  return {};
}

// The state value is the index into the table, so the order of the names must follow the numbering
// of the state constants. State 1 has an empty name, just as an out-of-range state yields one.
std::string lobbyStateName(int state) {
  static const char* const names[] = {"isNotConnected", "",         "isConnecting",       "isWelcome", "isConnected",
                                      "isInRoom",       "isInGame", "isDirectConnecting", "isListing", "isError"};
  if (state < 0 || state > 9) return {};
  return names[state];
}

// Reads a decimal field with optional sign and surrounding spaces. A blank field counts as 0 and
// succeeds; on failure `out` keeps its old value.
bool parseLobbyNumber(std::string_view field, int32_t& out) {
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  if (field.empty()) {
    out = 0;
    return true;
  }
  bool negative = false;
  if (field.front() == '-' || field.front() == '+') {
    negative = field.front() == '-';
    field.remove_prefix(1);
  }
  if (field.empty()) return false;
  int64_t v = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // One more than the maximum is let through so that "-2147483648" can still be negated; the
    // range check below refuses 2147483648 without the minus. Stopping here also keeps a long
    // digit string from overflowing `v`.
    if (v > int64_t(std::numeric_limits<int32_t>::max()) + 1) return false;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min()) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// Reads records of six fields: name, three numbers, text, short text. It is all or nothing: a bad
// number or too many records empties the table, and `tick` is stored on success alone. An empty
// reply gives a valid table without entries.
bool parseLobbyTable(std::string_view reply, TLobbyTable& table, uint32_t tick) {
  table.entries.clear();
  table.valid = false;
  size_t pos = 0;
  auto fail = [&] {
    table.entries.clear();
    table.valid = false;
    return false;
  };
  while (pos < reply.size()) {
    // Tested before a record is read, so exactly `kLobbyMaxRecords` records pass and one more
    // rejects the whole reply.
    if (table.count() == kLobbyMaxRecords) return fail();
    TLobbyEntry e;
    bool recordEnded = false;
    // One field: up to "|" or "#"; a "#" ends the record, and the fields it
    // leaves out stay empty.
    auto field = [&]() -> std::string_view {
      if (recordEnded) return {};
      const size_t sep = reply.find_first_of("|#", pos);
      std::string_view f;
      if (sep == std::string_view::npos) {
        f = reply.substr(pos);
        pos = reply.size();
        recordEnded = true;
      } else {
        f = reply.substr(pos, sep - pos);
        pos = sep + 1;
        if (reply[sep] == '#') recordEnded = true;
      }
      return f;
    };
    e.name = cut(field(), kLobbyNameCapacity);
    // `||` evaluates left to right, and each `field()` call moves `pos`, so the order of these
    // calls is the order of the fields.
    if (!parseLobbyNumber(field(), e.number1) || !parseLobbyNumber(field(), e.number2) ||
        !parseLobbyNumber(field(), e.number3))
      return fail();
    e.number3Received = e.number3;
    e.text = cut(field(), kLobbyTextCapacity);
    e.shortText = cut(field(), kLobbyShortCapacity);
    // Six fields were read but the last ended in "|", so the rest up to "#" is skipped. In
    // "a|1|2|3|t|s|#b" this steps over the "#" and the next record starts at "b"; surplus fields
    // vanish the same way.
    if (!recordEnded) {
      const size_t end = reply.find('#', pos);
      pos = end == std::string_view::npos ? reply.size() : end + 1;
    }
    table.entries.push_back(std::move(e));
  }
  table.valid = true;
  table.tick = tick;
  return true;
}

// Accepts a reply such as "12|a|1|..." when 12 is expected and returns the text after the first
// bar. Otherwise it reports either a plain failure or a diagnostic message together with the
// unaccepted reply.
TReplyCheck checkReplyId(std::string reply, int expected, int state, bool serverListRequest,
                         const TRequestCounters& counters) {
  TReplyCheck r;
  // The length test comes first, so `back()` and `reply[1]` have characters to read. The "1|" put
  // in front serves as the id, so a converted list passes when id 1 is expected.
  if (serverListRequest && reply.size() > 20 && reply.back() != '#' && reply[1] != '|') {
    // A plain list of lines: one server per line.
    std::string list = "1|";
    for (char c : reply) {
      if (c == '\r') continue;
      list += c == '\n' ? '#' : c;
    }
    reply = list + "#";
  }
  const size_t bar = reply.find('|');
  const bool hasBar = bar != std::string::npos && bar < 9;
  const std::string idText = hasBar ? reply.substr(0, bar) : reply.substr(0, std::min<size_t>(reply.size(), 9));
  int32_t id = 0;
  // An empty id needs its own test, since `parseLobbyNumber` would read it as 0.
  if (hasBar && !idText.empty() && parseLobbyNumber(idText, id) && id == expected) {
    r.accepted = true;
    r.reply = reply.substr(bar + 1);
    return r;
  }
  // In these states a mismatched reply fails quietly, without a diagnostic text.
  if (state == lsNotConnected || state == lsClosing || state == lsError) {
    r.failed = true;
    return r;
  }
  r.message = "HttpRequest-CheckID Error: wanted=" + std::to_string(expected) + ", received=" + idText + "\r" +
              "Threads (waiting,running,sum): " + std::to_string(counters.waiting) + "," +
              std::to_string(counters.running) + "," + std::to_string(counters.nested);
  r.reply = std::move(reply);
  return r;
}

// Turns "host:7000" into name "host" and `number3` 7000; `number3Received` still holds the number
// from the reply. Addresses starting with "http" keep their colon.
void splitServerAddresses(TLobbyTable& servers) {
  for (TLobbyEntry& e : servers.entries) {
    if (e.name.rfind("http", 0) == 0) continue;
    const size_t colon = e.name.find(':');
    if (colon == std::string::npos) continue;
    int32_t port = 0;
    if (!parseLobbyNumber(e.name.substr(colon + 1), port) || colon + 1 == e.name.size()) return;
    e.name.resize(colon);
    e.number3 = port;
  }
}

// Has the form `parseLobbyTable` reads, without a reply id: numbers 3, 9 and 60, with the address
// as both name and text. The 3 marks a relay server.
std::string singleServerList(const std::string& address) { return address + "|3|9|60|" + address + "|#"; }

void splitServerTitle(const std::string& text, std::string& title, std::string& letters) {
  const size_t slash = text.find('/');
  title = text.substr(0, slash);
  letters = slash == std::string::npos ? std::string() : text.substr(slash + 1);
}

std::string validPublicAddress(std::string_view reply) {
  if (reply.size() < 4 || reply.size() > 32) return {};
  int dots = 0, digits = 0;
  for (char ch : reply) {
    const auto c = static_cast<unsigned char>(ch);
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 0x9A || c == 0x9C || c == 0x9E ||
                        (c >= 0xE0 && c <= 0xFE);
    if (letter) return {};
    if (c == '.') ++dots;
    if (c >= '0' && c <= '9') ++digits;
  }
  if (dots < 3 || dots > 16 || digits < 3 || digits > 20) return {};
  return std::string(reply);
}

int32_t refreshIntervalMs(int32_t seconds) {
  constexpr int32_t kFloor = 2;
  if (seconds < kFloor) seconds = kFloor;
  // Clamping before the multiplication keeps the result within `int32_t`: at most 86400 * 1000 =
  // 86400000.
  if (seconds > 24 * 3600) seconds = 24 * 3600;
  return seconds * 1000;
}

std::string lobbySuffix(int language, std::string_view gameCode) {
  return "&LOCAL=" + std::to_string(language) + "&IDF=" + urlEncode(gameCode);
}

std::string lobbyUrl(std::string_view server, std::string_view action, std::string_view param1,
                     std::string_view suffix) {
  std::string url = std::string(server) + "?ACTION=" + std::string(action);
  if (!param1.empty()) url += "&PARAM1=" + urlEncode(param1);
  // Appended as it is: `lobbySuffix` already brings its leading "&" and has encoded the game code.
  url += suffix;
  return url;
}

std::string privatePart(std::string_view password) {
  if (password.empty()) return {};
  std::string p(password);
  // Short passwords are padded with spaces, so "abc" yields "!", "abc" and seven spaces; longer
  // ones stay whole.
  if (p.size() < 10) p.resize(10, ' ');
  return "!" + p;
}

std::string urlEncode(std::string_view value) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : value) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += ch;
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Malformed or cut-off escapes are kept literally, so "%2" stays "%2". A "+" becomes a space,
// although `urlEncode` writes spaces as "%20".
std::string urlDecode(std::string_view value) {
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '%' && i + 2 < value.size()) {
      const int hi = nibble(value[i + 1]), lo = nibble(value[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += value[i] == '+' ? ' ' : value[i];
  }
  return out;
}

// The first match wins, ignoring case. A missing parameter and an empty one both give an empty
// string; `has` tells them apart.
std::string TUrlParts::param(std::string_view key) const {
  const std::string k = upper(key);
  for (const auto& [name, value] : params)
    if (upper(name) == k) return value;
  return {};
}

bool TUrlParts::has(std::string_view key) const {
  const std::string k = upper(key);
  for (const auto& p : params)
    if (upper(p.first) == k) return true;
  return false;
}

// Splits at "&" and "=" before decoding, so an encoded "%26" inside a value does not start a new
// parameter. Names stay undecoded, and parameters beyond `maxParams` are dropped.
TUrlParts splitLobbyUrl(std::string_view url, int maxParams) {
  TUrlParts parts;
  const size_t q = url.find('?');
  parts.host = std::string(url.substr(0, q));
  if (q == std::string_view::npos) return parts;
  std::string_view rest = url.substr(q + 1);
  while (!rest.empty() && static_cast<int>(parts.params.size()) < maxParams) {
    const size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    const size_t eq = pair.find('=');
    if (eq == std::string_view::npos)
      parts.params.emplace_back(std::string(pair), std::string());
    else
      parts.params.emplace_back(std::string(pair.substr(0, eq)), urlDecode(pair.substr(eq + 1)));
  }
  return parts;
}

// Both forms end up with three bars, so the columns match whether or not the room has a short
// text.
std::string roomListLine(const TLobbyEntry& room) {
  if (!room.shortText.empty()) return room.name + "|" + room.shortText + "|" + room.text + "|";
  return room.name + "|" + room.text + "||";
}

// "|" separates the fields of a record, so the game's own columns arrive within one text field
// separated by "~".
std::string relayGameLine(const TLobbyEntry& game) {
  std::string line = game.text;
  std::replace(line.begin(), line.end(), '~', '|');
  return line;
}

// The time limit shrinks as the list grows: 6 games give 1600 ms, 7 give 1400, and from 16 on it
// stays at 1000.
int probeMsForGames(int games) {
  if (games <= 3) return 1800;
  if (games <= 6) return 1600;
  if (games <= 10) return 1400;
  if (games <= 15) return 1200;
  return 1000;
}
