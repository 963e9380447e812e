// relayserver: a relay for internet games. Players who cannot reach each
// other directly all connect here. Two ports:
//   port + 1  the lobby: one request record per connection, answered with
//             entry records and an END record (state, welcome, rooms, games,
//             create, close, refresh);
//   port      the tables: each player joins a game (the game number of the
//             join request, or the game the player announced), and the relay
//             carries the records between the players of a table as a host
//             would, reports a player who drops and keeps the links alive.
//
//   relayserver [--bind ADDR] [--port N] [--welcome TEXT] [--expire S]
//               [--banned NAME] [--kick NAME]
//
// It prints "relayserver: <addr>:<port>" once both ports listen; --port 0
// takes a free pair.
#include <asio.hpp>

#include <array>
#include <chrono>
#include <csignal>
#include <deque>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "net/lobbyparse.h"
#include "net/netmsg.h"

namespace {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

const char* const kKickText = "You have been kicked from the server.";

struct Options {
  std::string bind = "127.0.0.1";
  uint16_t port = 60;
  std::string welcome = "Willkommen am Relay.";
  int expire = 30;
  std::set<std::string> banned, kicked;
};

class Player;

struct Game {
  int id = 0;
  std::string room;  // with the private part of a private game
  std::string owner;
  Clock::time_point seen;
  std::shared_ptr<Player> seats[9];  // 1..8
  bool empty() const {
    for (int s = 1; s <= 8; ++s)
      if (seats[s]) return false;
    return true;
  }
};

TNetzMsg record(uint8_t type, uint8_t subtype, const std::string& text = {}) {
  TNetzMsg m;
  m.msgType = type;
  m.subtype = subtype;
  m.sender = kSenderHost;
  m.route = rtToAll;
  m.text.set(text);
  m.tag.set("<relay>");
  return m;
}

// A connection that reads and writes whole records.
class Link : public std::enable_shared_from_this<Link> {
 public:
  explicit Link(tcp::socket s) : sock_(std::move(s)) {}
  virtual ~Link() = default;
  void start() { readNext(); }
  void send(const TNetzMsg& m) {
    out_.push_back(encodeNetzMsg(m));
    if (out_.size() > 512) return drop();  // a peer that reads nothing
    if (out_.size() == 1) writeNext();
  }
  // Closes once everything queued has gone out.
  void closeAfterSend() {
    closing_ = true;
    if (out_.empty()) drop();
  }
  void drop() {
    if (!open_) return;
    open_ = false;
    std::error_code ignored;
    sock_.close(ignored);
    onClosed();
  }
  std::string peer() {
    std::error_code ec;
    const auto ep = sock_.remote_endpoint(ec);
    return ec ? std::string() : ep.address().to_string();
  }

 protected:
  virtual void onRecord(const TNetzMsg& m) = 0;
  virtual void onClosed() {}

 private:
  void readNext() {
    auto self = shared_from_this();
    asio::async_read(sock_, asio::buffer(in_), [self](std::error_code ec, size_t) {
      if (ec || !self->open_) return self->drop();
      const TNetzMsg m = decodeNetzMsg(self->in_.data());
      if (m.magic1 != kNetzMagic1 || m.magic2 != kNetzMagic2 || !checkNetzMsg(m).empty()) return self->drop();
      self->onRecord(m);
      if (self->open_) self->readNext();
    });
  }
  void writeNext() {
    auto self = shared_from_this();
    asio::async_write(sock_, asio::buffer(out_.front()), [self](std::error_code ec, size_t) {
      if (ec) return self->drop();
      self->out_.pop_front();
      if (!self->out_.empty())
        self->writeNext();
      else if (self->closing_)
        self->drop();
    });
  }

  tcp::socket sock_;
  TNetzBytes in_{};
  std::deque<TNetzBytes> out_;
  bool open_ = true, closing_ = false;
};

class Relay {
 public:
  explicit Relay(Options o) : opt_(std::move(o)) {}
  const Options& options() const { return opt_; }

  // ---- Lobby ----
  std::vector<std::string> answer(const TNetzMsg& req) {
    expire();
    const std::string name = req.tag.str();
    const std::string text = req.text.str();
    const std::string param = text.size() > 5 ? text.substr(5) : std::string();  // after the game code
    switch (req.subtype) {
      case laGetState: return {opt_.banned.count(name) ? "BANNED" : "OK"};
      case laGetState2: return {opt_.welcome};
      case laGetRoomList: return {"Offener Raum|1|||Spiele f\xFCr alle|alle", "Turnier|2|||Mit Zeitlimit|"};
      case laGetGameList: {
        std::vector<std::string> r;
        for (const auto& [id, g] : games_) {
          if (g.room != param) continue;
          int players = 0;
          for (int s = 1; s <= 8; ++s) players += g.seats[s] ? 1 : 0;
          r.push_back(std::to_string(id) + "||||" + g.owner + "~Tolb~" + std::to_string(players) + " am Tisch|");
        }
        return r;
      }
      case laCreate: {
        Game* g = gameOf(name);
        if (!g) {
          g = &games_[++lastId_];
          g->id = lastId_;
          g->owner = name;
        }
        g->room = param;
        g->seen = Clock::now();
        std::cout << "relayserver: game " << g->id << " of " << name << " in room " << param.substr(0, param.find('!'))
                  << "\n"
                  << std::flush;
        return {};
      }
      case laClose:
        for (auto it = games_.begin(); it != games_.end();)
          it = it->second.owner == name && it->second.empty() ? games_.erase(it) : std::next(it);
        return {};
      case laIpRefresh:
        if (Game* g = gameOf(name)) g->seen = Clock::now();
        return {};
      default: return {};
    }
  }

  // ---- Tables ----
  Game* gameOf(const std::string& owner) {
    for (auto& [id, g] : games_)
      if (g.owner == owner) return &g;
    return nullptr;
  }
  Game* game(int id) {
    auto it = games_.find(id);
    return it == games_.end() ? nullptr : &it->second;
  }
  void leave(int id) {
    Game* g = game(id);
    if (g && g->empty() && Clock::now() - g->seen > std::chrono::seconds(opt_.expire)) games_.erase(id);
  }
  std::map<int, Game>& games() { return games_; }

 private:
  void expire() {
    const auto now = Clock::now();
    for (auto it = games_.begin(); it != games_.end();)
      it = it->second.empty() && now - it->second.seen > std::chrono::seconds(opt_.expire) ? games_.erase(it)
                                                                                          : std::next(it);
  }
  Options opt_;
  std::map<int, Game> games_;
  int lastId_ = 0;
};

class LobbyLink : public Link {
 public:
  LobbyLink(tcp::socket s, Relay& r) : Link(std::move(s)), relay_(r) {}

 protected:
  void onRecord(const TNetzMsg& m) override {
    if (answered_) return;
    answered_ = true;
    for (const std::string& e : relay_.answer(m)) {
      TNetzMsg rec = record(EMPTY, 0);
      rec.text.set(e.substr(0, kNetzTextCapacity));
      if (e.size() > kNetzTextCapacity) {
        rec.number1 = 65;
        rec.tag.set(e.substr(kNetzTextCapacity));
      }
      send(rec);
    }
    TNetzMsg end = record(EMPTY, m.subtype, "END");
    send(end);
    closeAfterSend();
  }

 private:
  Relay& relay_;
  bool answered_ = false;
};

class Player : public Link {
 public:
  Player(tcp::socket s, Relay& r) : Link(std::move(s)), relay_(r) {}
  void keepAlive() { send(record(REFRESH, 1)); }

 protected:
  void onRecord(const TNetzMsg& m) override {
    if (!seat_) return join(m);
    Game* g = relay_.game(gameId_);
    if (!g) return drop();
    if (m.msgType == REFRESH || m.msgType == JOINREQ) return;
    TNetzMsg out = m;
    if (m.msgType == CGINPUT || (m.msgType == CHATMSG && m.subtype == 2) ||
        (m.msgType == INFOPUSH && (m.subtype == _PLAYERINFO || m.subtype == _TL || m.subtype == _CHECKSUM)))
      out.seatBytes[0] = static_cast<uint8_t>(seat_);
    if (out.route == rtToHost) out.route = rtRelay;
    for (int s = 1; s <= 8; ++s)
      if (s != seat_ && g->seats[s]) g->seats[s]->send(out);
  }
  void onClosed() override {
    Game* g = relay_.game(gameId_);
    if (!g || !seat_) return;
    g->seats[seat_].reset();
    TNetzMsg gone = record(STATUSPUSH, _DISCONECT);
    gone.number1 = seat_;
    for (int s = 1; s <= 8; ++s)
      if (g->seats[s]) g->seats[s]->send(gone);
    std::cout << "relayserver: seat " << seat_ << " left game " << gameId_ << "\n" << std::flush;
    relay_.leave(gameId_);
  }

 private:
  void join(const TNetzMsg& m) {
    if (m.msgType != JOINREQ) return drop();
    const std::string name = m.text.str();
    Game* g = m.number1 ? relay_.game(m.number1) : relay_.gameOf(name);
    TNetzMsg r = record(JOINRESP, 2, "Teilnahme nicht m\xF6glich. Kein Spielerplatz frei.");
    r.route = rtReply;
    int seat = 0;
    if (g)
      for (int s = 1; s <= 8 && !seat; ++s)
        if (!g->seats[s]) seat = s;
    if (!seat) {
      send(r);
      return closeAfterSend();
    }
    g->seats[seat] = std::static_pointer_cast<Player>(shared_from_this());
    g->seen = Clock::now();
    seat_ = seat;
    gameId_ = g->id;
    r.subtype = 1;
    r.seatBytes[0] = static_cast<uint8_t>(seat);
    r.text.set("Teilnahme erfolgreich, Spielernr.:" + std::to_string(seat));
    r.tag.set(m.tag.str());
    send(r);
    std::cout << "relayserver: " << name << " joined game " << g->id << " at seat " << seat << "\n" << std::flush;
    if (relay_.options().kicked.count(name)) {
      TNetzMsg k = record(INFOPUSH, _KICK, kKickText);
      k.number1 = seat;
      send(k);
      closeAfterSend();
    }
  }

  Relay& relay_;
  int seat_ = 0, gameId_ = 0;
};

template <class L>
void accept(tcp::acceptor& acc, Relay& relay) {
  acc.async_accept([&acc, &relay](std::error_code ec, tcp::socket s) {
    if (!ec) std::make_shared<L>(std::move(s), relay)->start();
    accept<L>(acc, relay);
  });
}

void keepAlive(asio::steady_timer& t, Relay& relay) {
  t.expires_after(std::chrono::seconds(5));
  t.async_wait([&t, &relay](std::error_code ec) {
    if (ec) return;
    for (auto& [id, g] : relay.games())
      for (int s = 1; s <= 8; ++s)
        if (g.seats[s]) g.seats[s]->keepAlive();
    keepAlive(t, relay);
  });
}

bool openPair(tcp::acceptor& game, tcp::acceptor& lobby, const std::string& bind, uint16_t port) {
  const auto addr = asio::ip::make_address(bind);
  for (int attempt = 0; attempt < 20; ++attempt) {
    std::error_code ec;
    game.open(tcp::v4(), ec);
    game.set_option(asio::socket_base::reuse_address(true), ec);
    game.bind({addr, port}, ec);
    if (ec) return false;
    const uint16_t p = game.local_endpoint().port();
    lobby.open(tcp::v4(), ec);
    lobby.set_option(asio::socket_base::reuse_address(true), ec);
    lobby.bind({addr, static_cast<uint16_t>(p + 1)}, ec);
    if (!ec) {
      game.listen();
      lobby.listen();
      return true;
    }
    game.close();
    lobby.close();
    if (port != 0) return false;  // the fixed pair is taken
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--bind" && hasValue) o.bind = args[++i];
    else if (a == "--port" && hasValue) o.port = static_cast<uint16_t>(std::atoi(args[++i].c_str()));
    else if (a == "--welcome" && hasValue) o.welcome = args[++i];
    else if (a == "--expire" && hasValue) o.expire = std::atoi(args[++i].c_str());
    else if (a == "--banned" && hasValue) o.banned.insert(args[++i]);
    else if (a == "--kick" && hasValue) o.kicked.insert(args[++i]);
    else {
      std::cerr << "usage: relayserver [--bind ADDR] [--port N] [--welcome TEXT] [--expire S] [--banned NAME]"
                   " [--kick NAME]\n";
      return 2;
    }
  }
  try {
    asio::io_context io;
    tcp::acceptor game(io), lobby(io);
    if (!openPair(game, lobby, o.bind, o.port)) {
      std::cerr << "relayserver: cannot listen on " << o.bind << ":" << o.port << " and the port after it\n";
      return 1;
    }
    Relay relay(o);
    accept<Player>(game, relay);
    accept<LobbyLink>(lobby, relay);
    asio::steady_timer timer(io);
    keepAlive(timer, relay);
    asio::signal_set signals(io, SIGINT, SIGTERM);
    signals.async_wait([&io](std::error_code, int) { io.stop(); });
    std::cout << "relayserver: " << o.bind << ":" << game.local_endpoint().port() << "\n" << std::flush;
    io.run();
  } catch (const std::exception& e) {
    std::cerr << "relayserver: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
