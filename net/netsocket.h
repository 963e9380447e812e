#pragma once
// TCP connections of direct play. Asio on the main thread: nothing blocks,
// `poll` runs whatever the sockets have to report, and the owner calls it every
// frame and inside every wait. Each connection keeps its own receive bytes and
// an outgoing queue; a queue that overflows closes that connection instead of
// stalling the frame.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/netmsg.h"

namespace asio {
class io_context;
}

class TNetConn;
using TNetConnPtr = std::shared_ptr<TNetConn>;

class TNetTransport {
 public:
  // Records waiting to go out on one connection before it counts as stuck.
  static constexpr size_t kOutboxLimit = 512;

  TNetTransport();
  ~TNetTransport();
  TNetTransport(const TNetTransport&) = delete;
  TNetTransport& operator=(const TNetTransport&) = delete;

  // Listening socket; port 0 takes an ephemeral port. False with `error` set
  // when the address cannot be bound.
  bool listen(const std::string& address, uint16_t port, std::string& error);
  void stopListening();
  bool listening() const;
  uint16_t listenPort() const;

  // Starts a connection; it completes (or fails) inside a later `poll`.
  TNetConnPtr connect(const std::string& host, uint16_t port);

  // Queues one record; false when the connection is closed. An overflowing
  // queue closes the connection and reports it as an error.
  bool send(const TNetConnPtr& c, const TNetzBytes& bytes);
  // Closes without reporting anything.
  void close(const TNetConnPtr& c);

  // Runs every handler that is ready; returns the number run.
  size_t poll();

  std::function<void(const TNetConnPtr&)> onAccept;
  std::function<void(const TNetConnPtr&, bool ok)> onConnect;
  std::function<void(const TNetConnPtr&)> onData;
  // The peer closed (error 0) or the connection failed (a system error code).
  std::function<void(const TNetConnPtr&, int error)> onClosed;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  friend class TNetConn;
};

class TNetConn : public std::enable_shared_from_this<TNetConn> {
 public:
  // A connection made outside a transport has no socket: what is sent on it
  // only queues (tests stand it in for a peer).
  TNetConn();
  ~TNetConn();
  bool isOpen() const { return open_; }
  bool isConnected() const { return connected_; }
  const std::string& localAddress() const { return localAddress_; }
  const std::string& peerAddress() const { return peerAddress_; }
  size_t held() const { return inbox_.size(); }
  // Takes one whole record from the received bytes; false when fewer than
  // 244 bytes are held.
  bool takeRecord(TNetzBytes& out);
  // The next whole record without taking it; false when fewer than 244 bytes are held.
  bool peekRecord(TNetzBytes& out) const;

 private:
  friend class TNetTransport;
  struct Sock;
  std::unique_ptr<Sock> sock_;
  TNetTransport::Impl* owner_ = nullptr;
  std::vector<uint8_t> inbox_;
  std::deque<TNetzBytes> outbox_;
  std::vector<uint8_t> chunk_;
  size_t sentOfFront_ = 0;  // bytes of the first waiting record already written
  bool open_ = true;
  bool connected_ = false;
  bool writing_ = false;
  std::string localAddress_, peerAddress_;
};
