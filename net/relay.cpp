/*
 * Carries a lobby request to a relay as one record and turns the answer back into text.
 * `relayLobbyRequest` makes two records from the URL, one for the host name and one for the
 * request itself, and passes them to `TSimpleCS::exchange`. That runs its own io_context on the
 * calling thread until an END record, an error, the time limit or a cancel. Its read handler feeds
 * the bytes to `collectLobbyRecord`, and `buildLobbyReply` joins the entries once the exchange has
 * succeeded.
 */
#include "net/relay.h"

#include <asio.hpp>

#include <array>
#include <chrono>
#include <functional>
#include <cstring>

#include "net/lobbyclient.h"
#include "net/lobbyparse.h"

TNetzMsg initLobbyRecord() {
  TNetzMsg m;
  m.tag.set("<empty>");
  return m;
}

std::string cutToken(char separator, std::string& rest) {
  // Without a separator `at` is npos: the whole text becomes the token and `rest` ends empty.
  // Cutting "a?b?c" at '?' gives "a" and leaves "b?c".
  const size_t at = rest.find(separator);
  std::string token = rest.substr(0, at);
  rest = at == std::string::npos ? std::string() : rest.substr(at + 1);
  return token;
}

TNetzMsg urlToLobbyRecord(const std::string& url, bool hostOnly, const std::string& extra) {
  TNetzMsg m = initLobbyRecord();
  std::string rest = url;
  const std::string host = cutToken('?', rest);
  if (hostOnly) {
    m.text.set(host);
    return m;
  }
  // `cutToken` took the question mark away, so it is put back for the parser.
  const TUrlParts p = splitLobbyUrl("?" + rest, 6);
  m.subtype = static_cast<uint8_t>(lobbyActionCode(p.param("action")));
  std::string text = p.param("param1");
  if (!extra.empty()) text += "!" + extra;
  m.text.set(text);
  const std::string local = p.param("local");
  if (local.size() == 1 && local[0] >= '0' && local[0] <= '9') m.seatBytes[3] = static_cast<uint8_t>(local[0] - '0');
  return m;
}

int collectLobbyRecord(TRecordAssembly& a, const uint8_t*& data, size_t& size, TNetzMsg& out) {
  // With 200 of 244 bytes held and 100 arriving, 44 are taken and 56 stay in `data` for the next
  // call.
  const size_t take = std::min<size_t>(size, static_cast<size_t>(kNetzMsgSize - a.fill));
  std::memcpy(a.bytes + a.fill, data, take);
  a.fill += static_cast<int>(take);
  data += take;
  size -= take;
  if (a.fill < kNetzMsgSize) return -a.fill;
  a.fill = 0;
  out = decodeNetzMsg(a.bytes);
  return out.magic1 == kNetzMagic1 && out.magic2 == kNetzMagic2 ? 1 : 2;
}

std::string buildLobbyReply(int status, const std::vector<TNetzMsg>& entries) {
  std::string r = std::to_string(status) + "|";
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i) r += "#";
    r += entries[i].text.str();
    if (entries[i].number1 >= 65) r += entries[i].tag.str();
  }
  return r;
}

bool TSimpleCS::exchange(const TNetzMsg& request, const std::string& host, int timeoutMs, int port,
                         const std::atomic<bool>* cancel) {
  using asio::ip::tcp;
  records.clear();
  reply.clear();
  status = 0;
  endFlag = errorFlag = false;
  state = 1;
  const auto start = std::chrono::steady_clock::now();
  const auto limit = start + std::chrono::milliseconds(timeoutMs);
  asio::io_context io;
  tcp::socket sock(io);
  TRecordAssembly assembly;
  std::array<uint8_t, 512> chunk{};
  const TNetzBytes out = encodeNetzMsg(request);

  std::function<void()> readMore = [&] {
    sock.async_read_some(asio::buffer(chunk), [&](std::error_code ec, size_t n) {
      if (ec) {
        errorFlag = true;  // the relay closed before its END record
        return;
      }
      const uint8_t* p = chunk.data();
      size_t left = n;
      // One read can bring several records or end inside one; an unfinished record stays in
      // `assembly` until the next read completes it.
      while (left > 0 && !endFlag && !errorFlag) {
        TNetzMsg m;
        const int r = collectLobbyRecord(assembly, p, left, m);
        if (r == 2) errorFlag = true;
        if (r != 1) continue;
        if (m.text.str() == "END") {
          // The subtype byte is read as signed, so 255 becomes status -1.
          status = static_cast<int8_t>(m.subtype);
          endFlag = true;
        } else if (static_cast<int>(records.size()) < kMaxRecords) {
          // Entries beyond `kMaxRecords` are dropped, but reading goes on so that the END record
          // is still found.
          records.push_back(m);
        }
      }
      if (!endFlag && !errorFlag) readMore();
    });
  };

  try {
    tcp::resolver resolver(io);
    std::error_code ec;
    const auto endpoints = resolver.resolve(host, std::to_string(port), ec);
    if (ec) {
      errorFlag = true;
      return false;
    }
    asio::async_connect(sock, endpoints, [&](std::error_code e, const tcp::endpoint&) {
      if (e) {
        errorFlag = true;
        return;
      }
      state = 2;
      asio::async_write(sock, asio::buffer(out), [&](std::error_code we, size_t) {
        if (we) errorFlag = true;
      });
      state = 3;
      readMore();
    });
    while (!endFlag && !errorFlag && std::chrono::steady_clock::now() < limit && !(cancel && *cancel)) {
      // Short slices let the loop notice the time limit and a cancel while no bytes arrive. A
      // context that ran out of work stays stopped until it is restarted.
      io.run_for(std::chrono::milliseconds(10));
      if (io.stopped()) io.restart();
    }
  } catch (const std::exception&) {
    errorFlag = true;
  }
  // Decided before the close, because a connect or read cancelled by it sets `errorFlag` in its
  // handler. A timeout or cancel is marked as an error that way.
  const bool ok = endFlag && !errorFlag;
  std::error_code ignored;
  sock.close(ignored);
  io.poll();  // lets the cancelled handlers finish while their captures live
  if (ok) reply = buildLobbyReply(status, records);
  return ok;
}

void relayLobbyRequest(TLobbyRequest& r) {
  try {
    const TNetzMsg hostRec = urlToLobbyRecord(r.url, true);
    TNetzMsg req = urlToLobbyRecord(r.url, false);
    req.text.set(r.gameCode + req.text.str());
    req.msgType = LOBBYREQ;
    req.tag.set(r.playerName);
    TSimpleCS cs;
    const bool ok = cs.exchange(req, hostRec.text.str(), 7050, r.relayPort, &r.cancel);
    // Written before the release store below, so a thread that sees `done` with an acquire load
    // also sees the reply.
    r.reply = cs.reply;
    if (ok)
      r.done.store(true, std::memory_order_release);
    else if (cs.errorFlag)
      r.error.store(true, std::memory_order_release);
  } catch (const std::exception&) {
    r.error.store(true, std::memory_order_release);
  }
}
