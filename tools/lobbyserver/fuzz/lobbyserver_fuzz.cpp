// The lobby server's request handling: the real HTTP sessions of the lobby
// server, each fed through one end of a socket pair, so every request takes
// the server's own reading path. Every answer must be one HTTP reply whose
// body has the length it states.
//
// Input: an options byte (each of the server's error switches, a notice, a
// message, a relay), then requests: two length bytes, that many bytes, and
// whether the client ends its side after them (the low bit of the first
// length byte).
#define main lobbyserverMain
#include "tools/lobbyserver/main.cpp"
#undef main

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "tools/fuzz/fuzzsupport.h"

namespace {

void runQuiet(asio::io_context& io) {
  for (int i = 0; i < 1000 && io.poll() > 0; ++i) {
  }
  io.restart();
}

// A reply that has come must be whole: status line, headers, a body of the stated length.
void checkReply(const std::string& reply) {
  if (reply.empty()) return;
  if (reply.rfind("HTTP/1.1 ", 0) != 0) __builtin_trap();
  const size_t head = reply.find("\r\n\r\n");
  const size_t length = reply.find("Content-Length: ");
  if (head == std::string::npos || length == std::string::npos || length > head) __builtin_trap();
  if (std::strtoul(reply.c_str() + length + 16, nullptr, 10) != reply.size() - head - 4) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ktfuzz::Input in(data, size);
  const uint8_t flags = in.byte();
  Options o;
  o.url = "http://127.0.0.1:8080/lobby";
  o.banned = flags & 1;
  o.refuse = flags & 2;
  o.badId = flags & 4;
  o.tooMany = flags & 8;
  o.nonNumeric = flags & 16;
  if (flags & 32) o.notice = "Wartung";
  if (flags & 64) o.message = "Neu";
  if (flags & 128) o.relay = "127.0.0.1:60";
  if (flags & 2) o.expire = 0;

  std::streambuf* const out = std::cout.rdbuf(nullptr);
  {
    asio::io_context io;
    Lobby lobby(o);
    while (in.left() > 0) {
      const uint16_t length = static_cast<uint16_t>(in.byte() | in.byte() << 8);
      const std::string_view request = in.take(length);
      int sv[2];
      if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0) __builtin_trap();
      asio::ip::tcp::socket s(io);
      s.assign(asio::ip::tcp::v4(), sv[0]);
      std::make_shared<Session>(std::move(s), lobby)->start();
      // A request larger than the pair holds at once goes in portions between the server's turns.
      for (size_t at = 0, round = 0; at < request.size() && round < 64; ++round) {
        const ssize_t n = ::send(sv[1], request.data() + at, request.size() - at, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN) break;  // the server has closed its end
        if (n > 0) at += static_cast<size_t>(n);
        runQuiet(io);
      }
      if (length & 1) ::shutdown(sv[1], SHUT_WR);
      runQuiet(io);
      std::string reply;
      char buf[4096];
      for (ssize_t n; (n = ::recv(sv[1], buf, sizeof buf, MSG_DONTWAIT)) > 0;) reply.append(buf, static_cast<size_t>(n));
      checkReply(reply);
      ::close(sv[1]);
      runQuiet(io);
    }
  }
  std::cout.rdbuf(out);
  return 0;
}
