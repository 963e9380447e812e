// The relay's request handling: the real lobby and table connections of
// the relay server, each fed through one end of a socket pair, so every
// record takes the server's own reading path. Up to four players and four
// lobby connections at once; every record the relay sends back must carry
// its marks.
//
// Input: an options byte (speed settings, games that expire at once, a
// banned and a kicked name), then steps: a byte whose low three bits choose
// the connection (0-3 players, 4-7 lobby) and whose next bits the action:
//   0, 1  a record built from the following bytes (type, subtype, route,
//         seat byte, seat flag, number1 as a signed byte or four bytes,
//         number2, the speed bytes, a text and a tag, each a length byte and bytes)
//   2     raw bytes: a length byte and that many bytes
//   3     the connection is closed by its other end
//   4     the keep-alive round, and players silent for a byte's worth of ms dropped
// A closed connection is opened again by its next step.
#define main relayserverMain
#include "tools/relayserver/main.cpp"
#undef main

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "tools/fuzz/fuzzsupport.h"

namespace {

constexpr int kSlots = 8;

struct Peer {
  int fd = -1;
  std::vector<uint8_t> in;  // bytes of a record not complete yet
};

void readReplies(Peer& p) {
  uint8_t buf[4096];
  for (;;) {
    const ssize_t n = ::recv(p.fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n <= 0) break;
    p.in.insert(p.in.end(), buf, buf + n);
  }
  size_t at = 0;
  for (; at + kNetzMsgSize <= p.in.size(); at += kNetzMsgSize) {
    const TNetzMsg m = decodeNetzMsg(p.in.data() + at);
    if (m.magic1 != kNetzMagic1 || m.magic2 != kNetzMagic2) __builtin_trap();
  }
  p.in.erase(p.in.begin(), p.in.begin() + static_cast<ptrdiff_t>(at));
}

void runQuiet(asio::io_context& io) {
  for (int i = 0; i < 1000 && io.poll() > 0; ++i) {
  }
  io.restart();
}

void sendAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::send(fd, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n <= 0) return;  // a full pipe: the rest is lost, as a stalled peer's would be
    data += n;
    size -= static_cast<size_t>(n);
  }
}

TNetzMsg buildRecord(ktfuzz::Input& in, bool wide) {
  TNetzMsg m;
  m.msgType = in.byte() % 12;
  m.subtype = in.byte() % 12;
  m.route = in.byte() % 6;
  m.seatBytes[0] = in.byte() % 10;
  m.seatFlags[0] = in.byte() & 1;
  m.number1 = wide ? static_cast<int32_t>(in.u32()) : static_cast<int8_t>(in.byte());
  m.number2 = in.byte() % 4;
  const uint8_t speed = in.byte();
  for (int i = 3; i <= 6; ++i) m.seatBytes[i] = static_cast<uint8_t>(speed + i);
  m.text.set(in.take(in.byte()));
  m.tag.set(in.take(in.byte() % (kNetzTagCapacity + 1)));
  return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ktfuzz::Input in(data, size);
  const uint8_t flags = in.byte();
  Options o;
  if (flags & 1) o.speed = {3, 2, 1, 0, 1};
  if (flags & 2) o.expire = 0;
  if (flags & 4) o.banned.insert("Gast");
  if (flags & 8) o.kicked.insert("Gast");

  std::streambuf* const out = std::cout.rdbuf(nullptr);
  std::streambuf* const err = std::cerr.rdbuf(nullptr);
  {
    asio::io_context io;
    Relay relay(o);
    Peer peers[kSlots];
    const auto open = [&](int slot) {
      int sv[2];
      if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0) __builtin_trap();
      tcp::socket s(io);
      s.assign(tcp::v4(), sv[0]);
      if (slot < 4) std::make_shared<Player>(std::move(s), relay)->start();
      else std::make_shared<LobbyLink>(std::move(s), relay)->start();
      peers[slot] = Peer{sv[1], {}};
    };
    while (in.left() > 0) {
      const uint8_t op = in.byte();
      const int slot = op % kSlots;
      const int action = (op >> 3) % 5;
      Peer& p = peers[slot];
      if (action != 4 && p.fd < 0) open(slot);
      switch (action) {
        case 0:
        case 1: {
          const TNetzBytes bytes = encodeNetzMsg(buildRecord(in, action == 1));
          sendAll(p.fd, bytes.data(), bytes.size());
          break;
        }
        case 2: {
          const std::string_view raw = in.take(in.byte());
          sendAll(p.fd, reinterpret_cast<const uint8_t*>(raw.data()), raw.size());
          break;
        }
        case 3:
          ::close(p.fd);
          p.fd = -1;
          break;
        case 4: {
          const auto limit = std::chrono::milliseconds(in.byte());
          std::vector<std::shared_ptr<Player>> players;
          for (auto& [id, g] : relay.games())
            for (int s = 1; s <= 8; ++s)
              if (g.seats[s]) players.push_back(g.seats[s]);
          for (const auto& pl : players) pl->keepAlive();
          for (const auto& pl : players) pl->dropIfSilent(Clock::now(), limit);
          break;
        }
      }
      runQuiet(io);
      for (Peer& q : peers)
        if (q.fd >= 0) readReplies(q);
    }
    for (Peer& q : peers)
      if (q.fd >= 0) ::close(q.fd);
    runQuiet(io);
    relay.games().clear();
    runQuiet(io);
  }
  std::cout.rdbuf(out);
  std::cerr.rdbuf(err);
  return 0;
}
