#include "engine/platform/https.h"

#include <curl/curl.h>  // types and constants only: the functions come from dlsym
#include <dlfcn.h>

#include <mutex>

#include "engine/core/log.h"

namespace engine {
namespace {

struct Curl {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
};

struct Client {
  std::mutex lock;
  std::string library = Https::kDefaultLibrary;
  bool tried = false;
  std::optional<Curl> curl;  // once loaded and set up
};

Client& TheClient() {
  static Client client;
  return client;
}

template <class F>
bool Find(void* handle, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  return out != nullptr;
}

// Loads the library on the first call; later calls answer what the first found. The handle
// stays open for the rest of the run: libcurl is not meant to be unloaded.
std::optional<Curl> Load(Client& c) {
  std::lock_guard hold(c.lock);
  if (c.tried) return c.curl;
  c.tried = true;
  void* handle = dlopen(c.library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    Log::Warning(Str("HTTPS: no client library (", why ? why : c.library, "); requests fail"));
    return std::nullopt;
  }
  Curl f;
  if (!Find(handle, "curl_global_init", f.global_init) ||
      !Find(handle, "curl_easy_init", f.easy_init) ||
      !Find(handle, "curl_easy_setopt", f.easy_setopt) ||
      !Find(handle, "curl_easy_perform", f.easy_perform) ||
      !Find(handle, "curl_easy_getinfo", f.easy_getinfo) ||
      !Find(handle, "curl_easy_cleanup", f.easy_cleanup) ||
      !Find(handle, "curl_easy_strerror", f.easy_strerror)) {
    Log::Warning(Str("HTTPS: ", c.library, " lacks a function it needs; requests fail"));
    return std::nullopt;
  }
  if (f.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    Log::Warning(Str("HTTPS: ", c.library, " cannot start; requests fail"));
    return std::nullopt;
  }
  c.curl = f;
  return c.curl;
}

struct Body {
  std::string text;
  size_t most = 0;
};

size_t CollectBody(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  size_t n = size * count;
  if (body->text.size() + n > body->most) return 0;  // too long: ends the transfer
  body->text.append(data, n);
  return n;
}

}  // namespace

std::optional<HttpsAnswer> Https::Get(const HttpsRequest& request, std::string& error) {
  error.clear();
  if (request.url.rfind("https://", 0) != 0)
    return error = "only https:// addresses are fetched", std::nullopt;
  Client& client = TheClient();
  const std::optional<Curl> curl = Load(client);
  if (!curl) return error = "no HTTPS client library", std::nullopt;
  CURL* h = curl->easy_init();
  if (!h) return error = "cannot start a request", std::nullopt;

  Body body{{}, request.maxBytes};
  long timeoutMs = static_cast<long>(request.timeoutSeconds * 1000.0f);
  if (timeoutMs < 1) timeoutMs = 1;
  CURLcode rc = CURLE_OK;
  auto set = [&](CURLoption option, auto value) {
    if (rc == CURLE_OK) rc = curl->easy_setopt(h, option, value);
  };
  set(CURLOPT_URL, request.url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "https");
  set(CURLOPT_PROXY, "");
  set(CURLOPT_NOPROXY, "*");
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.caFile.empty()) set(CURLOPT_CAINFO, request.caFile.c_str());
  set(CURLOPT_FOLLOWLOCATION, 0L);
  set(CURLOPT_TIMEOUT_MS, timeoutMs);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_WRITEFUNCTION, &CollectBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(&body));
  if (rc == CURLE_OK) rc = curl->easy_perform(h);
  long status = 0;
  if (rc == CURLE_OK) curl->easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  curl->easy_cleanup(h);
  if (rc != CURLE_OK) return error = curl->easy_strerror(rc), std::nullopt;
  return HttpsAnswer{status, std::move(body.text)};
}

bool Https::loaded() {
  Client& c = TheClient();
  std::lock_guard hold(c.lock);
  return c.curl.has_value();
}

void Https::library(std::string soname) {
  Client& c = TheClient();
  std::lock_guard hold(c.lock);
  if (soname == c.library) return;
  c.library = std::move(soname);
  c.tried = false;
  c.curl.reset();
}

std::string UrlEscape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    auto u = static_cast<unsigned char>(ch);
    bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                 u == '-' || u == '.' || u == '_' || u == '~';
    if (plain) {
      out += ch;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

}  // namespace engine
