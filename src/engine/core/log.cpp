#include "engine/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {
Log::Capture* g_capture = nullptr;

LogLevel InitialLevel() {
  const char* env = std::getenv("ARROWDUEL_LOG");
  if (!env) return LogLevel::Warning;
  if (!std::strcmp(env, "debug")) return LogLevel::Debug;
  if (!std::strcmp(env, "info")) return LogLevel::Info;
  if (!std::strcmp(env, "error")) return LogLevel::Error;
  if (!std::strcmp(env, "off")) return LogLevel::Off;
  return LogLevel::Warning;
}

LogLevel g_level = InitialLevel();

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Off:
      break;
  }
  return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  for (Capture* c = g_capture; c; c = c->previous_)
    c->entries_.push_back({level, std::string(text)});
  if (level >= g_level && level != LogLevel::Off) {
    std::string shown = Printable(text);
    std::fprintf(stderr, "[%s] %s\n", Prefix(level), shown.c_str());
  }
}

namespace {
// The length of the UTF-8 sequence at the start of s that stands for a printable character
// outside ASCII, or 0 (a C1 control, an overlong form, a surrogate, a stray byte).
size_t PrintableSequence(std::string_view s) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char b = byte(0);
  size_t n = b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : b >= 0xc0 ? 2 : 0;
  if (n == 0 || b > 0xf4 || s.size() < n) return 0;
  char32_t c = b & (0x7f >> n);
  for (size_t i = 1; i < n; ++i) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
    c = (c << 6) | (byte(i) & 0x3f);
  }
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[n] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return 0;
  return c <= 0x9f ? 0 : n;
}
}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x20 && b < 0x7f) {
      out += text[i++];
    } else if (size_t n = b >= 0x80 ? PrintableSequence(text.substr(i)) : 0) {
      out.append(text, i, n);
      i += n;
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
      ++i;
    }
  }
  return out;
}

LogLevel Log::printLevel() { return g_level; }
void Log::printLevel(LogLevel level) { g_level = level; }

Log::Capture::Capture() : previous_(g_capture) { g_capture = this; }
Log::Capture::~Capture() {
  // Captures nest like scopes; unlink this one wherever it sits.
  Capture** link = &g_capture;
  while (*link && *link != this) link = &(*link)->previous_;
  if (*link) *link = previous_;
}

bool Log::Capture::Contains(std::string_view text) const { return Count(text) > 0; }

bool Log::Capture::ContainsSubstring(std::string_view text) const {
  for (const auto& e : entries_)
    if (e.text.find(text) != std::string::npos) return true;
  return false;
}

// Compares whole texts: "disk" does not count an entry "disk full", though ContainsSubstring finds
// it.
size_t Log::Capture::Count(std::string_view text) const {
  size_t n = 0;
  for (const auto& e : entries_) n += e.text == text;
  return n;
}

}  // namespace engine
