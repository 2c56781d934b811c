#pragma once
// HTTPS GET through the system's libcurl, loaded when the first request is made: a run that
// never fetches never loads it, nor the dozens of libraries it brings along. On a machine
// without it every request fails, and the log says why once.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct HttpsRequest {
  std::string url;  // an https:// address; no other scheme, no proxy, no redirect
  float timeoutSeconds = 10.0f;
  std::string caFile;                 // the authorities trusted; empty: the system's
  size_t maxBytes = size_t{1} << 20;  // a longer answer is an error
};

struct HttpsAnswer {
  long status = 0;  // the HTTP status
  std::string body;
};

class Https {
 public:
  static constexpr const char* kDefaultLibrary = "libcurl.so.4";
  // Blocks until the answer is whole; none, with the reason in error, when no answer came
  // (no client library, refused, timed out, an untrusted certificate, too long).
  static std::optional<HttpsAnswer> Get(const HttpsRequest& request, std::string& error);
  // Whether the client library has been loaded.
  static bool loaded();
  // The client library later requests load (a test names one that is not there); the
  // default is kDefaultLibrary.
  static void library(std::string soname);
};

// Text as one part of an address: every byte but A-Z a-z 0-9 - . _ ~ as %XX.
std::string UrlEscape(std::string_view text);

}  // namespace engine
