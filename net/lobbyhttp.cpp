// HTTP transport of lobby requests: libcurl on the request's worker thread.
#include <curl/curl.h>

#include <mutex>

#include "net/lobbyclient.h"
#include "net/relay.h"

namespace {

// Lobby replies are short; anything longer is not a lobby.
constexpr size_t kMaxReply = 256 * 1024;

size_t collect(char* data, size_t size, size_t count, void* user) {
  auto* r = static_cast<TLobbyRequest*>(user);
  const size_t n = size * count;
  if (r->reply.size() + n > kMaxReply) return 0;  // ends the transfer with an error
  r->reply.append(data, n);
  return n;
}

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<TLobbyRequest*>(user)->cancel.load() ? 1 : 0;
}

void httpGet(TLobbyRequest& r) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURL* c = curl_easy_init();
  if (!c) {
    r.error.store(true, std::memory_order_release);
    return;
  }
  curl_easy_setopt(c, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, 10050L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(r.limitMs > 0 ? r.limitMs : 60000));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &r);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &r);
  if (!r.sourceAddress.empty()) curl_easy_setopt(c, CURLOPT_INTERFACE, r.sourceAddress.c_str());
  const CURLcode rc = curl_easy_perform(c);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(c);
  if (rc != CURLE_OK || status >= 400) {
    r.reply.clear();
    r.error.store(true, std::memory_order_release);
    return;
  }
  // A trailing line end is no part of the reply.
  while (!r.reply.empty() && (r.reply.back() == '\n' || r.reply.back() == '\r')) r.reply.pop_back();
  r.done.store(true, std::memory_order_release);
}

}  // namespace

void fetchLobbyRequest(TLobbyRequest& r) {
  if (r.relay)
    relayLobbyRequest(r);
  else
    httpGet(r);
}
