// lobbyserver: a small HTTP lobby for internet games. One process, one thread.
// It answers the program's lobby requests (server list, own address, state,
// welcome, rooms, games, create, close, refresh). A game is keyed by the
// address of the machine that announced it and is dropped when that machine
// has not refreshed it for the expiry time. Switches make it answer with each
// error a lobby may give, so that the program's handling of them can be tried.
//
//   lobbyserver [--bind ADDR] [--port N] [--url URL] [--title T] [--letters L]
//               [--welcome TEXT] [--refresh S] [--expire S]
//               [--banned] [--refuse] [--notice TEXT] [--bad-id] [--too-many]
//               [--non-numeric] [--message TEXT] [--download URL]
//               [--relay HOST:PORT] [--delay ACTION=MS]
//
// It prints "lobbyserver: <url>" once it listens; --port 0 takes a free port.
#include <asio.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/lobbyparse.h"

namespace {

using Clock = std::chrono::steady_clock;

// Holds the command-line choices. Lobby takes its own copy, so a change made here after the Lobby
// is built no longer reaches the answers.
struct Options {
  std::string bind = "127.0.0.1";
  uint16_t port = 8080;
  // When left empty, main builds it from the bind address and the port really in use.
  std::string url;  // how the server list names this lobby
  std::string title = "Testlobby";
  std::string letters;
  std::string welcome = "Viel Spa\xDF am Tisch!";  // texts go out in the program's code page
  // Seconds. This value is only told to clients in the server list; the lobby itself drops games
  // by expire alone.
  int refresh = 5;
  int expire = 30;
  bool banned = false, refuse = false, badId = false, tooMany = false, nonNumeric = false;
  std::string notice, message, download, relay;
  std::map<int, int> delayMs;  // action code -> reply delay
};

// One announced game. The key in games_ is the address of its host, so one address holds one game
// at most.
struct Game {
  std::string room;  // room id, with the private part of a private game
  Clock::time_point seen;
};

class Lobby {
 public:
  explicit Lobby(Options o) : opt_(std::move(o)) {}

  // Builds the reply body: a number, a bar, then the fields. Stale games are dropped first on
  // every request, whatever its action; no timer does it, so a list never shows a game past its
  // time. Unknown actions get "0|".
  std::string answer(const TUrlParts& req, const std::string& peer) {
    expire();
    const int action = lobbyActionCode(req.param("ACTION"));
    const std::string param1 = req.param("PARAM1");
    switch (action) {
      case laGetServerList: return serverList();
      case laGetIp: return "4|" + peer;
      case laGetState:
        // A ban wins over a notice when both switches are set.
        if (opt_.banned) return "5|BANNED";
        return opt_.notice.empty() ? "5|OK" : "5|CLOSED";
      case laGetState2:
        if (!opt_.notice.empty()) return "12|!" + opt_.notice;
        // The std::string is needed: both "12|" and the chosen prefix are plain char pointers,
        // which cannot be added.
        return std::string("12|") + (opt_.refuse ? "*" : "") + opt_.welcome;
      case laGetRoomList:
        if (opt_.badId) return "3|Falsch|1#";
        if (opt_.nonNumeric) return "2|Offener Raum|eins|||Spiele f\xFCr alle|alle#";
        return "2|Offener Raum|1|||Spiele f\xFCr alle|alle#Turnier|2|||Mit Zeitlimit|#";
      case laGetGameList: {
        std::string r = "3|";
        if (opt_.tooMany) {
          // One record more than the limit. The last number cycles from 1 to 250, so i = 250 gives
          // 1 again.
          for (int i = 0; i < kLobbyMaxRecords + 1; ++i) r += "10.0.0." + std::to_string(i % 250 + 1) + "|||||#";
          return r;
        }
        // The whole room id is compared, private part included, so a private game is listed only
        // to a request that names that part too. No match leaves the bare "3|".
        for (const auto& [host, g] : games_)
          if (g.room == param1) r += host + "|||||#";
        return r;
      }
      case laCreate:
        // A second create from the same address replaces its game and starts the expiry time anew.
        games_[peer] = {param1, Clock::now()};
        std::cout << "lobbyserver: game of " << peer << " in room " << roomShown(param1) << "\n" << std::flush;
        return "6|";
      case laClose:
        games_.erase(peer);
        return "7|";
      case laIpRefresh: {
        // A refresh never brings a game back: once it has been dropped, the host still gets "8|"
        // but must create it again.
        auto it = games_.find(peer);
        if (it != games_.end()) it->second.seen = Clock::now();
        return "8|";
      }
      default: return "0|";
    }
  }

  int delayFor(const TUrlParts& req) const {
    auto it = opt_.delayMs.find(lobbyActionCode(req.param("ACTION")));
    return it == opt_.delayMs.end() ? 0 : it->second;
  }

 private:
  // Records end in '#', their fields in '|'. With the default options the result is "1|" + url +
  // "|0|5|1|Testlobby|#"; message and download go before the lobby's own record, the relay after
  // it.
  std::string serverList() const {
    std::string r = "1|";
    if (!opt_.message.empty()) r += "message|10|60|0|" + opt_.message + "|#";
    if (!opt_.download.empty()) r += opt_.download + "|20|60|0|Neue Version|#";
    r += opt_.url + "|0|" + std::to_string(opt_.refresh) + "|1|" + opt_.title +
         (opt_.letters.empty() ? "" : "/" + opt_.letters) + "|#";
    if (!opt_.relay.empty()) r += opt_.relay + "|3|" + std::to_string(opt_.refresh) + "|60|Relay|#";
    return r;
  }
  // The private part never goes to the log.
  static std::string roomShown(const std::string& room) { return room.substr(0, room.find('!')); }

  // erase returns the following entry, so the iterator stays usable while entries go. The test is
  // strict: with 30 seconds, a game seen exactly 30 seconds ago stays.
  void expire() {
    const auto now = Clock::now();
    for (auto it = games_.begin(); it != games_.end();)
      it = now - it->second.seen > std::chrono::seconds(opt_.expire) ? games_.erase(it) : std::next(it);
  }

  Options opt_;
  // Needs no lock, as all sessions run on the one thread that drives the io_context.
  std::map<std::string, Game> games_;
};

// One connection with one request and one reply. Each pending handler holds a shared_ptr to the
// session; when the last one is done, the session dies and its socket closes. It must therefore be
// made with make_shared before start, and the Lobby must still exist while handlers run.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(asio::ip::tcp::socket s, Lobby& lobby) : sock_(std::move(s)), timer_(sock_.get_executor()), lobby_(lobby) {}
  void start() { read(); }

 private:
  void read() {
    auto self = shared_from_this();
    // Reads up to the blank line that ends the headers. If the client ends before it, or 8192
    // bytes come without it, ec is set and the session ends without a reply.
    asio::async_read_until(sock_, asio::dynamic_buffer(in_, 8192), "\r\n\r\n",
                           [self](std::error_code ec, size_t) {
                             if (!ec) self->handle();
                           });
  }
  void handle() {
    // "GET /lobby?ACTION=... HTTP/1.1"
    const size_t sp1 = in_.find(' '), sp2 = in_.find(' ', sp1 + 1);
    // rfind at position 0 tests only the start of the text. The target lies between the first two
    // blanks: for "GET /lobby HTTP/1.1" these are at 3 and 10, giving six characters from 4.
    if (in_.rfind("GET ", 0) != 0 || sp2 == std::string::npos) return reply("400 Bad Request", "");
    const TUrlParts req = splitLobbyUrl(in_.substr(sp1 + 1, sp2 - sp1 - 1), 8);
    std::error_code ec;
    // The error_code form does not throw when the client has already gone; such requests then
    // share the address 0.0.0.0.
    const auto ep = sock_.remote_endpoint(ec);
    const std::string peer = ec ? std::string("0.0.0.0") : ep.address().to_string();
    // Answered before the delay, so a create or close takes effect at once and only its reply
    // waits.
    const std::string body = lobby_.answer(req, peer);
    const int delay = lobby_.delayFor(req);
    if (delay <= 0) return reply("200 OK", body);
    auto self = shared_from_this();
    timer_.expires_after(std::chrono::milliseconds(delay));
    timer_.async_wait([self, body](std::error_code) { self->reply("200 OK", body); });
  }
  void reply(const std::string& status, const std::string& body) {
    // Kept in a member because async_write only refers to the bytes and needs them until its
    // handler runs.
    out_ = "HTTP/1.1 " + status + "\r\nContent-Type: text/plain; charset=windows-1252\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    auto self = shared_from_this();
    asio::async_write(sock_, asio::buffer(out_), [self](std::error_code, size_t) {
      std::error_code ignored;
      self->sock_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    });
  }

  // Must stay declared before timer_, whose initialiser asks this socket for its executor.
  asio::ip::tcp::socket sock_;
  asio::steady_timer timer_;
  Lobby& lobby_;
  std::string in_, out_;
};

void accept(asio::ip::tcp::acceptor& acc, Lobby& lobby) {
  // The handler arms the next accept, whether or not this one failed. This is no deep recursion,
  // since the handler runs later from io.run.
  acc.async_accept([&acc, &lobby](std::error_code ec, asio::ip::tcp::socket s) {
    if (!ec) std::make_shared<Session>(std::move(s), lobby)->start();
    accept(acc, lobby);
  });
}

int usage() {
  std::cerr << "usage: lobbyserver [--bind ADDR] [--port N] [--url URL] [--title T] [--letters L] [--welcome TEXT]\n"
               "                   [--refresh S] [--expire S] [--banned] [--refuse] [--notice TEXT] [--bad-id]\n"
               "                   [--too-many] [--non-numeric] [--message TEXT] [--download URL]\n"
               "                   [--relay HOST:PORT] [--delay ACTION=MS]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves i past it, so the loop does not read it as a switch. A
    // missing value throws and ends in usage, as does a number stoi cannot read.
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw std::invalid_argument(a);
      return args[++i];
    };
    try {
      if (a == "--bind") o.bind = value();
      else if (a == "--port") o.port = static_cast<uint16_t>(std::stoi(value()));
      else if (a == "--url") o.url = value();
      else if (a == "--title") o.title = value();
      else if (a == "--letters") o.letters = value();
      else if (a == "--welcome") o.welcome = value();
      else if (a == "--refresh") o.refresh = std::stoi(value());
      else if (a == "--expire") o.expire = std::stoi(value());
      else if (a == "--banned") o.banned = true;
      else if (a == "--refuse") o.refuse = true;
      else if (a == "--notice") o.notice = value();
      else if (a == "--bad-id") o.badId = true;
      else if (a == "--too-many") o.tooMany = true;
      else if (a == "--non-numeric") o.nonNumeric = true;
      else if (a == "--message") o.message = value();
      else if (a == "--download") o.download = value();
      else if (a == "--relay") o.relay = value();
      else if (a == "--delay") {
        const std::string v = value();
        const size_t eq = v.find('=');
        if (eq == std::string::npos) return usage();
        // The name is turned into its code as delayFor does with a request, so both meet in the
        // same key.
        o.delayMs[lobbyActionCode(v.substr(0, eq))] = std::stoi(v.substr(eq + 1));
      } else return usage();
    } catch (const std::exception&) {
      return usage();
    }
  }
  try {
    asio::io_context io;
    asio::ip::tcp::acceptor acc(io);
    const asio::ip::tcp::endpoint ep(asio::ip::make_address(o.bind), o.port);
    acc.open(ep.protocol());
    // Must be set before bind, so that a restart can take the port while old connections still
    // linger.
    acc.set_option(asio::socket_base::reuse_address(true));
    acc.bind(ep);
    acc.listen();
    // Port 0 lets the system choose at bind, so the real number is known only from here on.
    const uint16_t port = acc.local_endpoint().port();
    if (o.url.empty()) o.url = "http://" + (o.bind == "0.0.0.0" ? std::string("127.0.0.1") : o.bind) + ":" +
                               std::to_string(port) + "/lobby";
    Lobby lobby(o);
    accept(acc, lobby);
    asio::signal_set signals(io, SIGINT, SIGTERM);
    signals.async_wait([&io](std::error_code, int) { io.stop(); });
    // Flushed so that a script reading through a pipe sees the line at once; the port already
    // listens by then.
    std::cout << "lobbyserver: " << o.url << "\n" << std::flush;
    io.run();
  } catch (const std::exception& e) {
    std::cerr << "lobbyserver: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
