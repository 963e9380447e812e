// relayserver: a relay for internet games. Players who cannot reach each
// other directly all connect here. Two ports:
//   port + 1  the lobby: one request record per connection, answered with
//             entry records and an END record (state, welcome, rooms, games,
//             create, close, refresh);
//   port      the tables: each player joins a game (the game number of the
//             join request, or the game the player announced), and the relay
//             carries the records between the players of a table as a host
//             would, reports a player who drops and keeps the links alive.
//             While a game runs, a player silent for --silence seconds
//             (30) is dropped as a host drops one, and the others hear of it.
//             With --speed the keep-alives carry the speed settings every
//             player adopts: speed, display time, dealing and poker
//             fast-forward levels, and 1 to have the derived values set too
//             (a newcomer gets them at once).
//
//   relayserver [--bind ADDR] [--port N] [--welcome TEXT] [--expire S]
//               [--silence S] [--speed S,D,L,P[,1]] [--banned NAME] [--kick NAME]
//               [--announce-limit N]
//
// A game list answers at most the 100 games a client keeps of one answer,
// then END. One address announces at most --announce-limit games (16) that
// live at a time, so that nobody fills a room's list with names.
//
// It prints "relayserver: <addr>:<port>" once both ports listen; --port 0
// takes a free pair.
#include <asio.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "net/lobbyparse.h"
#include "net/netmsg.h"
#include "net/netsettings.h"
#include "net/netz.h"

namespace {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;

const char* const kKickText = "You have been kicked from the server.";

struct Options {
  std::string bind = "127.0.0.1";
  uint16_t port = 60;
  std::string welcome = "Willkommen am Relay.";
  int expire = 30;
  double silence = 30;  // seconds
  std::vector<int> speed;  // seatBytes 3..7 of the keep-alive, none when empty
  std::set<std::string> banned, kicked;
  int announceLimit = 16;
};

// A client keeps 101 records of one lobby answer; the list stays below that.
constexpr size_t kListedGames = 100;

class Player;

struct Game {
  int id = 0;
  std::string room;  // with the private part of a private game
  std::string owner;
  std::string announcer;  // the address the game was announced from
  Clock::time_point seen;
  std::shared_ptr<Player> seats[9];  // 1..8
  bool running = false;  // the acting player started the match
  std::string info;      // the last settings text of the acting player
  bool empty() const {
    for (int s = 1; s <= 8; ++s)
      if (seats[s]) return false;
    return true;
  }
  // The player who acts as host: the lowest seat 1..7 held, else 8; 0 nobody.
  int actingSeat() const {
    for (int s = 1; s <= 7; ++s)
      if (seats[s]) return s;
    return seats[8] ? 8 : 0;
  }
  int roomNumber() const { return std::atoi(room.c_str()); }
  // A seat a newcomer may take: nobody holds it, and the acting player's
  // table has it neither for the computer nor beyond the player count.
  bool seatFree(int s) const {
    if (seats[s]) return false;
    if (info.size() < 32) return true;
    const int kind = info[8 + 3 * static_cast<size_t>(s - 1)] - '0';
    return kind != seatKindDigit(ssComputer) && kind != seatKindDigit(ssBeyond);
  }
  // The acting player's settings text with the seat table as the relay knows
  // it: joined seats are players, seats players left are open again, the
  // acting player's own choices (computer seats, seats beyond the table) stay.
  std::string seatInfo() const {
    std::string t = info;
    if (t.size() < 32) {
      TNetSettings defaults;
      defaults.gameName = owner;
      uint8_t status[9], substitute[9] = {};
      for (int s = 0; s <= 8; ++s) status[s] = ssOpen;
      t = buildUniInfo(defaults, status, substitute);
    }
    const char remote = static_cast<char>('0' + seatKindDigit(ssRemote));
    const char host = static_cast<char>('0' + seatKindDigit(ssHost));
    for (int s = 1; s <= 8; ++s) {
      const size_t p = 8 + 3 * static_cast<size_t>(s - 1);
      if (seats[s])
        t[p] = remote;
      else if (t[p] == remote || t[p] == host)
        t[p] = static_cast<char>('0' + seatKindDigit(ssOpen));
      t[p + 2] = '0';
    }
    return t;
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
      // Wrong marks: the stream is out of step, nothing after them can be trusted.
      if (m.magic1 != kNetzMagic1 || m.magic2 != kNetzMagic2) {
        std::cerr << "relayserver: record with wrong marks, connection closed\n";
        return self->drop();
      }
      if (const std::string why = checkNetzMsg(m); !why.empty())
        std::cerr << "relayserver: record dropped (" << why << ")\n";
      else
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
  std::vector<std::string> answer(const TNetzMsg& req, const std::string& from) {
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
          if (r.size() >= kListedGames) break;
          int players = 0;
          for (int s = 1; s <= 8; ++s) players += g.seats[s] ? 1 : 0;
          r.push_back(std::to_string(id) + "||||" + g.owner + "~Tolb~" + std::to_string(players) + " am Tisch|");
        }
        return r;
      }
      case laCreate: {
        Game* g = gameOf(name);
        if (!g) {
          const auto mine = std::count_if(games_.begin(), games_.end(),
                                          [&from](const auto& e) { return e.second.announcer == from; });
          if (mine >= opt_.announceLimit) {
            std::cout << "relayserver: " << from << " announces too many games\n" << std::flush;
            return {};
          }
          g = &games_[++lastId_];
          g->id = lastId_;
          g->owner = name;
          g->announcer = from;
        }
        g->room = param;
        g->seen = Clock::now();
        std::cout << "relayserver: game " << g->id << " of " << name << " in room " << param.substr(0, param.find('!'))
                  << "\n"
                  << std::flush;
        return {};
      }
      case laClose:
        // Only a withdrawal ends the game; a player leaving the lobby for
        // the table keeps it (its table is on the game port).
        if (param != "1") return {};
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
    for (const std::string& e : relay_.answer(m, peer())) {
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
  void keepAlive() {
    TNetzMsg m = record(REFRESH, 1, "REFRESHMSG");
    const std::vector<int>& speed = relay_.options().speed;
    if (!speed.empty()) {
      m.seatFlags[0] = 1;
      for (size_t i = 0; i < speed.size(); ++i) m.seatBytes[3 + i] = static_cast<uint8_t>(speed[i]);
    }
    send(m);
  }
  // Every record tells that the player is there; a client sends a keep-alive
  // after 5 s of its own silence, so a longer silence means it is gone.
  void dropIfSilent(Clock::time_point now, std::chrono::milliseconds limit) {
    const auto silent = std::chrono::duration_cast<std::chrono::milliseconds>(now - heard_);
    if (silent < limit) return;
    std::cout << "relayserver: Verbindung mit " << name_ << " GEKICKT, seit " << silent.count() / 1000
              << " sec. keine Nachricht.\n"
              << std::flush;
    drop();
  }

 protected:
  void onRecord(const TNetzMsg& m) override {
    heard_ = Clock::now();
    if (!seat_) return join(m);
    Game* g = relay_.game(gameId_);
    if (!g) return drop();
    if (m.msgType == REFRESH) return noteSpeed(m);
    if (m.msgType == JOINREQ) return;
    // The records of a table travel as the host of a direct game passes them
    // on: moves, states and time limits to the others, chat and player info
    // to everybody; what only a host may say comes from the acting player.
    const bool acting = seat_ == g->actingSeat();
    TNetzMsg out = m;
    bool toSender = false;
    switch (m.msgType) {
      case CGINPUT: {
        // The acting player also moves for the computer's seats; nobody else for a seat not its own.
        const int s = m.seatBytes[0];
        if (!(acting && s >= 1 && s <= 8 && (s == seat_ || !g->seats[s]))) out.seatBytes[0] = static_cast<uint8_t>(seat_);
        out.route = rtRelay;
        break;
      }
      case SYNCHRONIZE:
        if (m.subtype != _STATE || m.number1 != seat_) return refuse(m);
        out.route = rtRelay;
        break;
      case CHATMSG:
        if (m.subtype == 2) out.seatBytes[0] = static_cast<uint8_t>(seat_);
        out.route = rtToAll;
        toSender = true;
        break;
      case INFOPUSH:
        switch (m.subtype) {
          case _PLAYERINFO:
          case _CHECKSUM:
            out.seatBytes[0] = static_cast<uint8_t>(seat_);
            [[fallthrough]];
          case _BLOCKMSG:
            out.route = rtToAll;
            toSender = true;
            break;
          case _TL:
            if (!acting) out.seatBytes[0] = static_cast<uint8_t>(seat_);
            out.route = rtRelay;
            break;
          case _SPIELINFO:
            if (!acting || m.text.str().size() < 32) return refuse(m);
            out.seatBytes[0] = 0;  // 7 is the relay's own request
            g->info = m.text.str();
            break;
          case _STAPEL:
            // Anyone may hand the deck of a deal it plays to a player who
            // waits before it (after a lost acting player); other piles are the acting player's.
            if (!acting && m.number1 != 11) return refuse(m);
            out.route = rtRelay;
            break;
          case _KICK: {
            // The acting player removes another from the table, in its own
            // words never the relay's (which would read as a ban).
            const int target = m.number1;
            if (!acting || target < 1 || target > 8 || target == seat_ || !g->seats[target]) return refuse(m);
            out.route = rtReply;
            out.text.set("");
            out.seatFlags[0] = 0;
            const std::shared_ptr<Player> gone = g->seats[target];
            gone->send(out);
            gone->closeAfterSend();
            return;
          }
          default: return refuse(m);
        }
        break;
      case STATUSPUSH:
        if (m.subtype != _GAMESTART || !acting) return refuse(m);
        if (m.number1 == 0) g->running = true;
        break;
      default: return refuse(m);
    }
    for (int s = 1; s <= 8; ++s)
      if (g->seats[s] && (s != seat_ || toSender)) g->seats[s]->send(out);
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
    if (g->empty()) g->running = false;
    relay_.leave(gameId_);
  }

 private:
  // A player's keep-alive tells its speed levels; each change is reported.
  void noteSpeed(const TNetzMsg& m) {
    const std::string speed = std::to_string(m.seatBytes[3]) + "," + std::to_string(m.seatBytes[4]) + "," +
                              std::to_string(m.seatBytes[5]) + "," + std::to_string(m.seatBytes[6]);
    if (speed == speed_) return;
    speed_ = speed;
    std::cout << "relayserver: " << name_ << " speed " << speed << "\n" << std::flush;
  }
  void refuse(const TNetzMsg& m) {
    std::cerr << "relayserver: seat " << seat_ << " of game " << gameId_ << ": " << describeMsg(m) << " not passed on\n";
  }

  void join(const TNetzMsg& m) {
    if (m.msgType != JOINREQ) return drop();
    const std::string name = m.text.str();
    // The game the lobby listed, or, without a number, the one this player announced.
    Game* g = m.number1 ? relay_.game(m.number1) : relay_.gameOf(name);
    if (g && m.number2 != 0 && g->roomNumber() != m.number2) g = nullptr;
    const bool rejoin = m.seatFlags[0] != 0;
    const int wanted = m.seatBytes[0];
    TNetzMsg r = record(JOINRESP, 2, "Teilnahme nicht m\xF6glich. Kein Spielerplatz frei.");
    r.route = rtReply;
    int seat = 0;
    if (g && g->running) {
      // A running game takes back only a player who lost its seat.
      if (rejoin && wanted >= 1 && wanted <= 8 && g->seatFree(wanted)) seat = wanted;
      if (!seat) {
        r.subtype = rejoin ? 4 : 3;
        r.text.set(rejoin ? "Verbindung verloren." : "Teilnahme nicht m\xF6glich. Spiel l\xE4uft schon.");
      }
    } else if (g) {
      if (wanted >= 1 && wanted <= 8 && g->seatFree(wanted)) seat = wanted;
      for (int s = 1; s <= 8 && !seat; ++s)
        if (g->seatFree(s)) seat = s;
    }
    if (!seat) {
      send(r);
      return closeAfterSend();
    }
    g->seats[seat] = std::static_pointer_cast<Player>(shared_from_this());
    g->seen = Clock::now();
    seat_ = seat;
    gameId_ = g->id;
    name_ = name;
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
      return closeAfterSend();
    }
    if (!relay_.options().speed.empty()) keepAlive();
    // Players learn who sits where only from settings texts: this one makes
    // the acting player send its settings and everybody its player info.
    TNetzMsg info = record(INFOPUSH, _SPIELINFO, g->seatInfo());
    info.seatBytes[0] = 7;
    info.seatBytes[1] = static_cast<uint8_t>(g->actingSeat());
    for (int s = 1; s <= 8; ++s)
      if (g->seats[s]) g->seats[s]->send(info);
  }

  Relay& relay_;
  int seat_ = 0, gameId_ = 0;
  std::string name_;
  std::string speed_ = "0,0,0,0";
  Clock::time_point heard_ = Clock::now();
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

// A host drops the silent players of a running game; so does the relay, for
// every running table. Dropping reports the seat to the others.
void liveness(asio::steady_timer& t, Relay& relay) {
  const auto limit = std::chrono::milliseconds(std::llround(relay.options().silence * 1000));
  t.expires_after(std::min<std::chrono::milliseconds>(std::chrono::milliseconds(250), limit / 4 + std::chrono::milliseconds(1)));
  t.async_wait([&t, &relay, limit](std::error_code ec) {
    if (ec) return;
    const auto now = Clock::now();
    std::vector<std::shared_ptr<Player>> players;
    for (auto& [id, g] : relay.games())
      if (g.running)
        for (int s = 1; s <= 8; ++s)
          if (g.seats[s]) players.push_back(g.seats[s]);
    // Dropping changes the tables: the walk above is done first.
    for (const auto& p : players) p->dropIfSilent(now, limit);
    liveness(t, relay);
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

// "S,D,L,P" or "S,D,L,P,1": four or five bytes.
bool parseSpeed(const std::string& text, std::vector<int>& out) {
  std::vector<int> v;
  size_t at = 0;
  while (at <= text.size()) {
    const size_t comma = std::min(text.find(',', at), text.size());
    const std::string part = text.substr(at, comma - at);
    if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos) return false;
    v.push_back(std::atoi(part.c_str()));
    if (v.back() > 255) return false;
    at = comma + 1;
  }
  if (v.size() < 4 || v.size() > 5) return false;
  out = v;
  return true;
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
    else if (a == "--silence" && hasValue && std::atof(args[i + 1].c_str()) > 0) o.silence = std::atof(args[++i].c_str());
    else if (a == "--speed" && hasValue && parseSpeed(args[i + 1], o.speed)) ++i;
    else if (a == "--banned" && hasValue) o.banned.insert(args[++i]);
    else if (a == "--kick" && hasValue) o.kicked.insert(args[++i]);
    else if (a == "--announce-limit" && hasValue) o.announceLimit = std::max(1, std::atoi(args[++i].c_str()));
    else {
      std::cerr << "usage: relayserver [--bind ADDR] [--port N] [--welcome TEXT] [--expire S] [--silence S]"
                   " [--speed S,D,L,P[,1]] [--banned NAME] [--kick NAME] [--announce-limit N]\n";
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
    asio::steady_timer timer(io), silenceTimer(io);
    keepAlive(timer, relay);
    liveness(silenceTimer, relay);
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
