/*
 * Carries fixed-size records over TCP with one io_context whose handlers run when poll is called.
 * A connection gets its socket from make, becomes usable through connect or an accept, and then
 * keeps one read pending that fills its inbox. Outgoing records are written directly when nothing
 * waits, else queued and sent one after another by writeMore. Errors and closing meet in fail,
 * which ends a connection once. Handlers hold a shared pointer to their connection, so it outlives
 * the operations in flight, and they check `dying` and `open_` before touching anything.
 */
#include "net/netsocket.h"

#include <asio.hpp>

#include <algorithm>
#include <cstring>

struct TNetConn::Sock {
  explicit Sock(asio::io_context& io) : socket(io) {}
  asio::ip::tcp::socket socket;
};

struct TNetTransport::Impl {
  TNetTransport* self = nullptr;
  asio::io_context io;
  // Null means not listening; handlers and listening() rely on that.
  std::unique_ptr<asio::ip::tcp::acceptor> acceptor;
  // Weak, so the list keeps no connection alive; the destructor uses it to reach sockets still
  // held elsewhere.
  std::vector<std::weak_ptr<TNetConn>> conns;
  // Set while the transport is destroyed: handlers then report nothing.
  bool dying = false;

  TNetConnPtr make() {
    auto c = std::make_shared<TNetConn>();
    c->sock_ = std::make_unique<TNetConn::Sock>(io);
    c->owner_ = this;
    // Asio reads straight into this buffer without owning it, so it must not be resized while a
    // read is pending.
    c->chunk_.resize(4096);
    conns.erase(std::remove_if(conns.begin(), conns.end(), [](auto& w) { return w.expired(); }), conns.end());
    conns.push_back(c);
    return c;
  }

  static std::string addressOf(const asio::ip::tcp::endpoint& e) { return e.address().to_string(); }

  // An address whose query fails keeps its former value; the connection itself goes on.
  void noteAddresses(const TNetConnPtr& c) {
    asio::error_code ec;
    const auto local = c->sock_->socket.local_endpoint(ec);
    if (!ec) c->localAddress_ = addressOf(local);
    const auto peer = c->sock_->socket.remote_endpoint(ec);
    if (!ec) c->peerAddress_ = addressOf(peer);
  }

  // Ends the connection once; the report comes from a later poll so that a
  // caller inside a send never sees the connection vanish under it.
  void fail(const TNetConnPtr& c, int error, bool report) {
    if (!c->open_) return;
    c->open_ = false;
    c->outbox_.clear();
    if (c->sock_) {
      // Closing cancels pending operations; their handlers still run later and return because
      // open_ is already false.
      asio::error_code ignored;
      c->sock_->socket.close(ignored);
    }
    if (!report || dying) return;
    asio::post(io, [this, c, error] {
      if (!dying && self->onClosed) self->onClosed(c, error);
    });
  }

  void readMore(const TNetConnPtr& c) {
    if (!c->open_ || !c->sock_) return;
    c->sock_->socket.async_read_some(asio::buffer(c->chunk_), [this, c](const asio::error_code& ec, size_t n) {
      if (dying || !c->open_) return;
      if (ec) {
        // An orderly close by the peer is reported as 0, other failures with their error code.
        fail(c, ec == asio::error::eof ? 0 : ec.value(), true);
        return;
      }
      // TCP keeps no record borders: a read may bring part of a record or several, so bytes gather
      // here until takeRecord finds a whole one. Copying first also frees chunk_ for the next
      // read.
      c->inbox_.insert(c->inbox_.end(), c->chunk_.begin(), c->chunk_.begin() + static_cast<std::ptrdiff_t>(n));
      // Reading goes on before the records are handled: a wait that a record
      // starts (a message box, the meeting before a deal) still hears this peer.
      readMore(c);
      if (self->onData) self->onData(c);
    });
  }

  void writeMore(const TNetConnPtr& c) {
    // One write at a time, otherwise the bytes of two records could mix. Records queued before the
    // connection stands wait here until connect calls this again.
    if (c->writing_ || c->outbox_.empty() || !c->open_ || !c->connected_) return;
    c->writing_ = true;
    // The reference stays valid during the write, since appending to a deque does not move its
    // elements; the record must remain at the front until the handler pops it.
    const auto& front = c->outbox_.front();
    asio::async_write(c->sock_->socket, asio::buffer(front.data() + c->sentOfFront_, front.size() - c->sentOfFront_),
                      [this, c](const asio::error_code& ec, size_t) {
                        c->writing_ = false;
                        if (dying || !c->open_) return;
                        if (ec) {
                          fail(c, ec.value(), true);
                          return;
                        }
                        // async_write succeeds only after the whole remainder has gone out, so the
                        // record is finished and the next starts at offset 0.
                        c->outbox_.pop_front();
                        c->sentOfFront_ = 0;
                        writeMore(c);
                      });
  }

  void acceptMore() {
    if (!acceptor) return;
    // The connection object exists before a peer arrives, because the accept needs a socket to
    // fill.
    auto c = make();
    acceptor->async_accept(c->sock_->socket, [this, c](const asio::error_code& ec) {
      if (dying || !acceptor) return;
      if (!ec) {
        c->connected_ = true;
        noteAddresses(c);
        // The owner hears of the connection before its first data. If it closes it in the
        // callback, readMore sees that and does nothing.
        if (self->onAccept) self->onAccept(c);
        readMore(c);
      }
      // After stopListening and a new listen, the cancelled accept finds an acceptor again; this
      // test keeps it from starting a second chain of accepts.
      if (ec != asio::error::operation_aborted) acceptMore();
    });
  }
};

TNetConn::TNetConn() = default;
// Defined here because the unique_ptr member needs the complete Sock to destroy it.
TNetConn::~TNetConn() = default;

bool TNetConn::takeRecord(TNetzBytes& out) {
  // An incomplete record stays in the inbox untouched until more bytes arrive.
  if (inbox_.size() < out.size()) return false;
  std::memcpy(out.data(), inbox_.data(), out.size());
  inbox_.erase(inbox_.begin(), inbox_.begin() + static_cast<std::ptrdiff_t>(out.size()));
  return true;
}

bool TNetConn::peekRecord(TNetzBytes& out) const {
  if (inbox_.size() < out.size()) return false;
  std::memcpy(out.data(), inbox_.data(), out.size());
  return true;
}

TNetTransport::TNetTransport() : impl_(std::make_unique<Impl>()) { impl_->self = this; }

TNetTransport::~TNetTransport() {
  // Set first, so that the handlers drained below call no callbacks.
  impl_->dying = true;
  stopListening();
  // Sockets must go before the io_context they belong to, also those whose
  // connection objects outlive the transport.
  for (auto& w : impl_->conns)
    if (auto c = w.lock()) {
      impl_->fail(c, 0, false);
      c->sock_.reset();
    }
  // A stopped context would run nothing. This poll lets the cancelled handlers finish and drop the
  // connections they hold.
  impl_->io.restart();
  impl_->io.poll();
}

bool TNetTransport::listen(const std::string& address, uint16_t port, std::string& error) {
  // A former listener ends even if the new one fails. The new acceptor stays local until each step
  // has succeeded, so after a failure listening() is false.
  stopListening();
  try {
    const asio::ip::tcp::endpoint ep(asio::ip::make_address(address), port);
    auto acc = std::make_unique<asio::ip::tcp::acceptor>(impl_->io);
    acc->open(ep.protocol());
    // A substitute host must be able to take the port while old connections linger.
    acc->set_option(asio::ip::tcp::acceptor::reuse_address(true));
    acc->bind(ep);
    acc->listen();
    impl_->acceptor = std::move(acc);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  impl_->acceptMore();
  return true;
}

// Ends accepting only; connections already accepted stay open.
void TNetTransport::stopListening() {
  if (!impl_->acceptor) return;
  asio::error_code ignored;
  impl_->acceptor->close(ignored);
  impl_->acceptor.reset();
}

bool TNetTransport::listening() const { return impl_->acceptor != nullptr; }

uint16_t TNetTransport::listenPort() const {
  if (!impl_->acceptor) return 0;
  asio::error_code ec;
  // Asks the socket, so a listener opened with port 0 yields the port the system chose.
  const auto ep = impl_->acceptor->local_endpoint(ec);
  return ec ? 0 : ep.port();
}

TNetConnPtr TNetTransport::connect(const std::string& host, uint16_t port) {
  auto c = impl_->make();
  asio::error_code ec;
  asio::ip::tcp::resolver resolver(impl_->io);
  const auto results = resolver.resolve(host, std::to_string(port), asio::ip::resolver_base::numeric_service, ec);
  if (ec || results.empty()) {
    impl_->fail(c, ec ? ec.value() : -1, false);
    // Posted rather than called, so the caller has the returned connection before onConnect
    // mentions it.
    asio::post(impl_->io, [this, c] {
      if (!impl_->dying && onConnect) onConnect(c, false);
    });
    return c;
  }
  asio::async_connect(c->sock_->socket, results, [this, c](const asio::error_code& err, const auto&) {
    if (impl_->dying || !c->open_) return;
    if (err) {
      // Not reported through onClosed: a failed attempt is announced by onConnect with false.
      impl_->fail(c, err.value(), false);
      if (onConnect) onConnect(c, false);
      return;
    }
    c->connected_ = true;
    impl_->noteAddresses(c);
    if (onConnect) onConnect(c, true);
    impl_->readMore(c);
    // Releases what send queued while the connection was being set up.
    impl_->writeMore(c);
  });
  return c;
}

bool TNetTransport::send(const TNetConnPtr& c, const TNetzBytes& bytes) {
  if (!c || !c->open_) return false;
  // With 512 records waiting, the next send closes the connection and its record is lost with the
  // queue.
  if (c->outbox_.size() >= kOutboxLimit) {
    impl_->fail(c, -1, true);
    return false;
  }
  // With nothing waiting the record goes out at once, so it leaves even when
  // nobody polls soon after (a wait that ends, the program closing).
  size_t sent = 0;
  // Writing directly past a waiting record would break the order.
  if (c->outbox_.empty() && c->connected_ && !c->writing_) {
    asio::error_code ec;
    c->sock_->socket.non_blocking(true, ec);
    if (!ec) sent = c->sock_->socket.write_some(asio::buffer(bytes), ec);
    if (ec && ec != asio::error::would_block && ec != asio::error::try_again) {
      impl_->fail(c, ec.value(), true);
      return false;
    }
    if (ec) sent = 0;
    if (sent == bytes.size()) return true;
  }
  c->outbox_.push_back(bytes);
  // A partial write implies the queue was empty, so this record is its front. After 100 of 244
  // bytes, writeMore sends the other 144.
  if (sent) c->sentOfFront_ = sent;
  impl_->writeMore(c);
  return true;
}

void TNetTransport::close(const TNetConnPtr& c) {
  if (c) impl_->fail(c, 0, false);
}

size_t TNetTransport::poll() {
  // The context stops when it runs out of work; without a restart, handlers added later would not
  // run.
  if (impl_->io.stopped()) impl_->io.restart();
  return impl_->io.poll();
}
