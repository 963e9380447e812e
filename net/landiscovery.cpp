/*
 * Finds open games on the local network in two ways and offers the address helpers that go with
 * them. The UDP half sends a short game-code packet and gathers the settings texts that hosts send
 * back; the same polled socket answers such queries when a host callback is set. The TCP half
 * connects to a candidate, reads one greeting record and turns it into a list line. Both halves
 * wait by running frames of the program, so the caller's thread keeps working while they last. The
 * scan walks candidate addresses one by one, with a quick ping before each costlier probe.
 */
#include "net/landiscovery.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <asio.hpp>

#include <algorithm>
#include <chrono>
#include <thread>

#include "net/netmsg.h"
#include "net/netsettings.h"

namespace {

uint32_t nowMs() {
  using namespace std::chrono;
  // Cut to 32 bits, the count wraps about every 49.7 days, so two ticks should only be compared
  // through since().
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
// The unsigned subtraction survives the wrap: then = 4294967290 and now = 10 give 16. The signed
// result holds for gaps below 2^31 ms, about 24.8 days.
int32_t since(uint32_t then) { return static_cast<int32_t>(nowMs() - then); }

// Each waiting loop here calls this once per pass; without a callback the short sleep keeps the
// loop from spinning.
void frameOr(const std::function<void()>& f) {
  if (f)
    f();
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace

// ---- UDP ------------------------------------------------------------------------------

TUdpDatagram readDatagram(const uint8_t* data, size_t size, std::string_view ownCode) {
  TUdpDatagram d;
  // The size test comes first because data[0] may not be read from an empty datagram. What is
  // rejected here keeps the kind ignored.
  if (size == 0 || (data[0] != 5 && data[0] < 21)) return d;
  // The length byte is the sender's claim, so it is limited to the bytes behind it: a first byte
  // of 40 in a datagram of 31 bytes gives 30 characters.
  const size_t n = std::min<size_t>(data[0], size - 1);
  d.text.assign(reinterpret_cast<const char*>(data + 1), n);
  // A first byte of 5 alone makes no query. Five characters that differ from the own code count as
  // an answer, and so does the own code when fewer than five of its bytes arrived.
  d.kind = data[0] == 5 && d.text == ownCode ? TUdpDatagram::query : TUdpDatagram::answer;
  return d;
}

// The code is cut or padded with blanks to exactly five characters, so the packet is six bytes:
// "abc" becomes 5, 'a', 'b', 'c' and two blanks. The receiver compares the padded text, so a
// shorter code must be given there with its blanks.
std::vector<uint8_t> udpQueryPacket(std::string_view gameCode) {
  std::string code(gameCode.substr(0, 5));
  code.resize(5, ' ');
  std::vector<uint8_t> p(6, 5);
  for (size_t i = 0; i < 5; ++i) p[i + 1] = static_cast<uint8_t>(code[i]);
  return p;
}

std::vector<uint8_t> udpAnswerPacket(std::string_view uniInfo) {
  // At most 255 bytes of text are kept, which is also the most that the single length byte can
  // express.
  const size_t n = std::min<size_t>(uniInfo.size(), kUdpBuffer - 1);
  std::vector<uint8_t> p(n + 1, static_cast<uint8_t>(n));
  for (size_t i = 0; i < n; ++i) p[i + 1] = static_cast<uint8_t>(uniInfo[i]);
  return p;
}

struct TLanDiscovery::Impl {
  asio::io_context io;
  // A null pointer means not started; started(), poll() and udpQuery() all go by it. The socket is
  // declared after io and so destroyed before it, as it needs its context until then.
  std::unique_ptr<asio::ip::udp::socket> sock;
};

// Constructor and destructor are defined here because unique_ptr needs the complete Impl, which
// the header only declares.
TLanDiscovery::TLanDiscovery() : impl_(std::make_unique<Impl>()) {}
TLanDiscovery::~TLanDiscovery() = default;

bool TLanDiscovery::started() const { return impl_->sock != nullptr; }

uint16_t TLanDiscovery::boundPort() const {
  if (!impl_->sock) return 0;
  asio::error_code ec;
  // Asks the socket rather than returning the configured port, since binding to port 0 lets the
  // system choose one.
  const auto ep = impl_->sock->local_endpoint(ec);
  return ec ? 0 : ep.port();
}

bool TLanDiscovery::udpStart(bool activate, bool asHost) {
  // A socket that is already open is kept as it is, whatever role is asked for now.
  if (impl_->sock) return true;
  if (!activate) return false;
  try {
    using asio::ip::udp;
    auto s = std::make_unique<udp::socket>(impl_->io);
    const udp::endpoint ep(asio::ip::make_address(bindAddress), asHost ? hostPort : searchPort);
    s->open(ep.protocol());
    // Address reuse has to be set before bind to have an effect on it. Broadcast permission is
    // needed because udpQuery may send to the broadcast address.
    s->set_option(asio::socket_base::reuse_address(true));
    s->set_option(asio::socket_base::broadcast(true));
    s->bind(ep);
    // Without this, receive_from in poll() would block the caller's thread once no datagram is
    // waiting.
    s->non_blocking(true);
    // The member is set only after every step worked; an exception before this destroys the local
    // socket and leaves the object not started.
    impl_->sock = std::move(s);
    failed_ = false;
    return true;
  } catch (const std::exception&) {
    udpStop();
    return false;
  }
}

void TLanDiscovery::udpStop() {
  if (!impl_->sock) return;
  asio::error_code ignored;
  impl_->sock->close(ignored);
  impl_->sock.reset();
}

void TLanDiscovery::udpQuery(const std::string& address) {
  if (!impl_->sock || failed_) return;
  asio::error_code ec;
  // make_address takes numeric addresses only; a host name sets ec and nothing is sent.
  const auto target = address.empty() ? asio::ip::address_v4::broadcast() : asio::ip::make_address(address, ec);
  if (ec) return;
  const auto packet = udpQueryPacket(gameCode);
  impl_->sock->send_to(asio::buffer(packet), asio::ip::udp::endpoint(target, queryPort), 0, ec);
  // A socket error (no route, no broadcast) is no failure of the listener.
}

void TLanDiscovery::poll() {
  if (!impl_->sock) return;
  uint8_t buf[kUdpBuffer];
  // The limit of 256 datagrams keeps steady traffic from holding the caller here; what is left
  // waits for the next call.
  for (int guard = 0; guard < 256; ++guard) {
    asio::ip::udp::endpoint from;
    asio::error_code ec;
    const size_t n = impl_->sock->receive_from(asio::buffer(buf), from, 0, ec);
    if (ec == asio::error::would_block || ec == asio::error::try_again) return;
    if (ec) {
      // Errors of an earlier send (an unreachable port) arrive here: not fatal.
      if (ec == asio::error::connection_refused || ec == asio::error::connection_reset) continue;
      return;
    }
    const TUdpDatagram d = readDatagram(buf, n, gameCode);
    if (d.kind == TUdpDatagram::answer) {
      // The list pointers are set only while udpDiscover runs, so answers that come at other times
      // are dropped. Line and address are pushed together so that one index can serve both.
      if (lines_ && addresses_ && static_cast<int>(lines_->size()) < kUdpMaxLines) {
        const std::string line = lineOf ? lineOf(d.text) : d.text;
        if (!line.empty()) {
          lines_->push_back(line);
          addresses_->push_back(from.address().to_string());
        }
      }
    } else if (d.kind == TUdpDatagram::query && hostAnswer) {
      const std::string info = hostAnswer();
      if (info.empty()) continue;
      // The answer goes to where the query came from.
      const auto packet = udpAnswerPacket(info);
      impl_->sock->send_to(asio::buffer(packet), from, 0, ec);
    }
  }
}

bool TLanDiscovery::udpDiscover(std::vector<std::string>& lines, std::vector<std::string>& addresses,
                                const std::string& target, int ms) {
  if (!udpStart(true, false)) return false;
  lines.clear();
  // poll() writes through these pointers into the caller's vectors. They are reset before the
  // return, so that a later poll() can't reach vectors that no longer exist.
  lines_ = &lines;
  addresses_ = &addresses;
  waiting_ = true;
  udpQuery(target);
  const uint32_t start = nowMs();
  while (ms >= 0) {
    // Polling comes before the time check, so datagrams that arrived during the last frame still
    // count, and ms = 0 gives one poll. With ms = 1000 the loop ends after 500 ms if a line is
    // there by then.
    poll();
    const int32_t t = since(start);
    if (t >= ms || static_cast<int>(lines.size()) > kUdpMaxLines || (t * 2 >= ms && !lines.empty())) break;
    frameOr(runFrame);
  }
  waiting_ = false;
  lines_ = addresses_ = nullptr;
  udpStop();
  return true;
}

// ---- TCP probe ----------------------------------------------------------------------

std::string probeLine(int gameKind, const std::string& uniInfo, const std::string& spielers,
                      const std::function<std::string(int row, int choice)>& optionText) {
  tUniRegelStruktur r;
  if (!parseUniInfo(gameKind, uniInfo, r)) return {};
  auto option = [&](int row, int choice) {
    return optionText ? optionText(row, choice) : netOptionText(gameKind, row, choice);
  };
  // A name of more than 20 characters keeps 18 and gets two dots, so the name part stays within
  // 20. With 2 humans, 1 computer and players = 3 the text goes on as " (3/4 Spieler, " and the
  // two option texts.
  std::string line = r.gameName.size() > 20 ? r.gameName.substr(0, 18) + ".. (" : r.gameName + " (";
  line += std::to_string(r.humans + r.computers) + "/" + std::to_string(r.players + 1) + spielers + ", " +
          option(2, r.timeLimit) + ", " + option(3, r.rows[3]) + ")";
  return line;
}

// The probe sends nothing: it connects, waits for one full record and checks it. The handlers run
// only inside io.poll(), on this thread, so the two flags need no locking.
std::string tSimpleConnector::probe(const std::string& host, uint16_t port, int ms) {
  using asio::ip::tcp;
  asio::io_context io;
  tcp::socket sock(io);
  bool greeted = false, closed = false;
  std::string line;
  std::array<uint8_t, kNetzMsgSize> rec{};
  try {
    asio::error_code ec;
    // A numeric address is used directly; only when parsing fails is the host resolved as a name.
    // That call blocks and comes before the time limit starts.
    const auto addr = asio::ip::make_address(host, ec);
    std::vector<tcp::endpoint> eps;
    if (!ec) {
      eps.emplace_back(addr, port);
    } else {
      tcp::resolver res(io);
      for (const auto& e : res.resolve(host, std::to_string(port), ec)) eps.push_back(e.endpoint());
      if (ec || eps.empty()) return {};
    }
    asio::async_connect(sock, eps, [&](const asio::error_code& e, const tcp::endpoint&) {
      if (e) {
        closed = true;
        return;
      }
      asio::async_read(sock, asio::buffer(rec), [&](const asio::error_code& re, size_t) {
        if (re) {
          closed = true;
          return;
        }
        const TNetzMsg m = decodeNetzMsg(rec.data());
        // Only a complete, valid settings record counts as a greeting. Anything else ends the wait
        // at once instead of using up the time.
        if (m.magic1 != kNetzMagic1 || m.magic2 != kNetzMagic2 || m.msgType != INFOPUSH || m.subtype != _UNIINFO ||
            m.seatBytes[0] != 1 || !checkNetzMsg(m).empty()) {
          closed = true;
          return;
        }
        line = probeLine(gameKind, m.text.str(), spielers, optionText);
        if (line.empty())
          closed = true;
        else
          greeted = true;
      });
    });
    const uint32_t start = nowMs();
    while (!greeted && !closed && since(start) < ms) {
      io.poll();
      // io.poll() leaves the context stopped when it runs out of work, and a stopped context runs
      // no further handlers until it is restarted.
      if (io.stopped()) io.restart();
      if (!greeted && !closed) frameOr(runFrame);
    }
  } catch (const std::exception&) {
    line.clear();
  }
  asio::error_code ignored;
  // Closing cancels the pending operations, and the last poll lets their handlers finish while the
  // locals they refer to still exist.
  sock.close(ignored);
  io.restart();
  io.poll();
  return greeted ? line : std::string();
}

// ---- Addresses ----------------------------------------------------------------------------

std::string getOwnAddress() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  std::string found;
  for (ifaddrs* a = list; a && found.empty(); a = a->ifa_next) {
    // An interface without an address has a null ifa_addr, so that test must come first.
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
    // In host byte order the top byte is the first number of the address; 127 there marks the
    // whole loopback range.
    if ((ntohl(in->sin_addr.s_addr) >> 24) == 127) continue;
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) found = text;
  }
  freeifaddrs(list);
  return found;
}

std::string addressToHostName(const std::string& address) {
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  if (inet_pton(AF_INET, address.c_str(), &sa.sin_addr) != 1) return {};
  char host[256] = {};
  // NI_NAMEREQD makes the lookup fail when no name is known, instead of returning the address as
  // text.
  if (getnameinfo(reinterpret_cast<sockaddr*>(&sa), sizeof sa, host, sizeof host, nullptr, 0, NI_NAMEREQD) != 0)
    return {};
  return host;
}

std::string nameToAddress(const std::string& name) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* res = nullptr;
  if (name.empty() || getaddrinfo(name.c_str(), nullptr, &hints, &res) != 0) return {};
  // When a name has several addresses the last one looked at wins, among at most eleven entries.
  std::string last;
  int n = 0;
  for (addrinfo* a = res; a && n < 11; a = a->ai_next, ++n) {
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr, text, sizeof text)) last = text;
  }
  freeaddrinfo(res);
  return last;
}

bool pingHost(const std::string& address, int ms) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  if (inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1) return false;
  // With a datagram ICMP socket the kernel fills in identifier and checksum and delivers the reply
  // without an IP header, so the reply can be read as an icmphdr from its first byte.
  const int s = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (s < 0) return true;  // no echo socket for this user: the probe decides
  icmphdr echo{};
  echo.type = ICMP_ECHO;
  echo.un.echo.sequence = htons(1);
  bool answered = false;
  if (sendto(s, &echo, sizeof echo, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) >= 0) {
    pollfd p{s, POLLIN, 0};
    uint8_t reply[128];
    if (::poll(&p, 1, ms) > 0 && recv(s, reply, sizeof reply, 0) >= static_cast<ssize_t>(sizeof(icmphdr)))
      answered = reinterpret_cast<icmphdr*>(reply)->type == ICMP_ECHOREPLY;
  }
  close(s);
  return answered;
}

void addNearbyAddresses(std::vector<std::string>& list, const std::string& own) {
  const size_t dot = own.rfind('.');
  if (dot == std::string::npos) return;
  const std::string prefix = own.substr(0, dot + 1);
  int n = 0;
  try {
    n = std::stoi(own.substr(dot + 1));
  } catch (const std::exception&) {
    return;
  }
  for (int d = 1; d <= 32; ++d) {
    for (int v : {n - d, n + d}) {
      // Keeps the last number within 1..255: with n = 3 and d = 5, -2 becomes 253; with n = 250
      // and d = 10, 260 becomes 5.
      if (v < 1) v += 255;
      if (v > 255) v -= 255;
      const std::string a = prefix + std::to_string(v);
      if (a == own || std::find(list.begin(), list.end(), a) != list.end()) continue;
      list.push_back(a);
    }
  }
}

void machinesToAddresses(std::vector<std::string>& list, const std::string& own) {
  for (std::string& e : list) {
    // An entry that starts with a digit is taken as an address and left alone. A name that can't
    // be resolved also stays in the list.
    if (e.empty() || (e[0] >= '0' && e[0] <= '9')) continue;
    std::string name = e;
    if (name.rfind("\\\\", 0) == 0) name.erase(0, 2);
    const std::string a = nameToAddress(name);
    if (!a.empty()) e = a;
  }
  // Runs after the names are resolved, so this machine drops out even if it was listed by name.
  list.erase(std::remove(list.begin(), list.end(), own), list.end());
}

bool listNeighbourMachines(std::vector<std::string>& list) {
  list.clear();
  return true;
}

// Leaves the list untouched, whereas listNeighbourMachines empties it.
void listNetworkServers(std::vector<std::string>&) {}

bool TLanScan::scan(std::vector<std::string>& lines, std::vector<std::string>& addresses,
                    const std::vector<std::string>& candidates, int ms) {
  try {
    lines.clear();
    const uint32_t start = nowMs();
    frameOr(runFrame);
    waiting = true;
    int index = 0;
    for (const std::string& c : candidates) {
      ++index;
      const int32_t t = since(start);
      // With ms = 1000 the scan goes on for up to 3000 ms while nothing is found. Once a line
      // exists it stops after 1000 ms or at the ninth candidate; skipped candidates count too.
      if (!waiting || t > 3 * ms) break;
      if (!lines.empty() && (index > 8 || t > ms)) break;
      frameOr(runFrame);
      if (c.empty() || c == ownName) continue;
      // An odd probeCounter selects the short waits: a 50 ms ping instead of 100, and 1000 ms
      // instead of 3000 for probing a numeric address. The scan itself leaves the counter
      // unchanged.
      const bool odd = probeCounter % 2 != 0;
      if (!(ping ? ping(c, odd ? 50 : 100) : pingHost(c, odd ? 50 : 100))) continue;
      const bool isAddress = !c.empty() && c[0] >= '0' && c[0] <= '9';
      const int wait = isAddress ? (odd ? 1000 : 3000) : ms;
      const std::string line = probe ? probe(c, port, wait) : std::string();
      if (!line.empty()) {
        lines.push_back(line);
        addresses.push_back(c);
      }
    }
    waiting = false;
    // A cancelled scan also returns true, with the lines found so far; only an exception gives
    // false.
    return true;
  } catch (const std::exception&) {
    waiting = false;
    return false;
  }
}
