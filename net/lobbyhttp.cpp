// HTTP transport of lobby requests: libcurl on the request's worker thread.
//
// libcurl is opened on the first request rather than linked: linked, it and
// the libraries it pulls in (TLS, Kerberos, LDAP, ...) are mapped and
// relocated at every start of the program, though most players never open a
// lobby.
#include <curl/curl.h>
#include <dlfcn.h>

#include <map>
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

// The few libcurl calls a request makes.
struct TCurlCalls {
  CURLcode (*globalInit)(long) = nullptr;
  CURL* (*easyInit)() = nullptr;
  CURLcode (*setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*perform)(CURL*) = nullptr;
  CURLcode (*getinfo)(CURL*, CURLINFO, ...) = nullptr;
  void (*cleanup)(CURL*) = nullptr;
  std::string failure;  // why the library could not be used; empty when it can
};

template <typename F>
bool bind(void* lib, const char* name, F& to, std::string& failure) {
  to = reinterpret_cast<F>(dlsym(lib, name));
  if (!to && failure.empty()) failure = name;
  return to != nullptr;
}

TCurlCalls openCurl(const std::string& library) {
  TCurlCalls c;
  void* lib = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* why = dlerror();
    c.failure = "Die HTTP-Bibliothek " + library + " kann nicht geladen werden" + (why ? std::string(": ") + why : "");
    return c;
  }
  std::string missing;
  bind(lib, "curl_global_init", c.globalInit, missing);
  bind(lib, "curl_easy_init", c.easyInit, missing);
  bind(lib, "curl_easy_setopt", c.setopt, missing);
  bind(lib, "curl_easy_perform", c.perform, missing);
  bind(lib, "curl_easy_getinfo", c.getinfo, missing);
  bind(lib, "curl_easy_cleanup", c.cleanup, missing);
  if (!missing.empty()) {
    c = {};
    dlclose(lib);
    c.failure = "Die HTTP-Bibliothek " + library + " kennt " + missing + " nicht";
    return c;
  }
  // The library stays loaded for the rest of the program.
  c.globalInit(CURL_GLOBAL_DEFAULT);
  return c;
}

// Each library is opened once and stays open for the rest of the program.
const TCurlCalls& curl(const std::string& library) {
  static std::mutex mutex;
  static std::map<std::string, TCurlCalls> opened;
  const std::lock_guard<std::mutex> lock(mutex);
  auto at = opened.find(library);
  if (at == opened.end()) at = opened.emplace(library, openCurl(library)).first;
  return at->second;
}

void httpGet(TLobbyRequest& r) {
  const TCurlCalls& api = curl(r.httpLibrary);
  if (!api.failure.empty()) {
    r.failure = api.failure;
    r.error.store(true, std::memory_order_release);
    return;
  }
  CURL* c = api.easyInit();
  if (!c) {
    r.error.store(true, std::memory_order_release);
    return;
  }
  api.setopt(c, CURLOPT_URL, r.url.c_str());
  api.setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  api.setopt(c, CURLOPT_NOSIGNAL, 1L);
  api.setopt(c, CURLOPT_CONNECTTIMEOUT_MS, 10050L);
  api.setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(r.limitMs > 0 ? r.limitMs : 60000));
  api.setopt(c, CURLOPT_WRITEFUNCTION, collect);
  api.setopt(c, CURLOPT_WRITEDATA, &r);
  api.setopt(c, CURLOPT_NOPROGRESS, 0L);
  api.setopt(c, CURLOPT_XFERINFOFUNCTION, progress);
  api.setopt(c, CURLOPT_XFERINFODATA, &r);
  if (!r.sourceAddress.empty()) api.setopt(c, CURLOPT_INTERFACE, r.sourceAddress.c_str());
  const CURLcode rc = api.perform(c);
  long status = 0;
  api.getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  api.cleanup(c);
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

std::string curlLibraryFailure(const std::string& library) { return curl(library).failure; }

void fetchLobbyRequest(TLobbyRequest& r) {
  if (r.relay)
    relayLobbyRequest(r);
  else
    httpGet(r);
}
