/*
 * Sends each message to every live capture, and to stderr if its level passes the threshold.
 * Captures form a linked list headed by g_capture, newest first, and their queries read the
 * entries stored so far. The threshold starts from the environment and can change at run time.
 */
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
  // Runs before the level test, so captures also hold messages that are not printed.
  for (Capture* c = g_capture; c; c = c->previous_)
    c->entries_.push_back({level, std::string(text)});
  // With the threshold at Off, a message of level Off would pass the first test alone.
  if (level >= g_level && level != LogLevel::Off) {
    // The precision bounds the read, since a string_view need not end in a null.
    std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  }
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
