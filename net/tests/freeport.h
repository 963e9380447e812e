#pragma once
// A port of 127.0.0.1 that a test can hand to several machines before any of
// them listens (the substitute host must listen where the clients look for
// the lost host). Ports are drawn below the kernel's ephemeral range, so the
// outgoing connections of tests running beside this one cannot take the port
// between the draw and the listen; a draw that is busy right now is skipped.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <random>

namespace nettest {

inline uint16_t freePort() {
  static std::mt19937 draw{std::random_device{}()};
  std::uniform_int_distribution<int> below(20000, 32000);
  for (int attempt = 0; attempt < 200; ++attempt) {
    const uint16_t port = static_cast<uint16_t>(below(draw));
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    if (bound) return port;
  }
  return 0;
}

}  // namespace nettest
