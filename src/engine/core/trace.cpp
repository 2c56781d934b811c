#include "engine/core/trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/program_state.h"
#include "engine/core/time.h"

namespace engine {
namespace {
std::FILE* g_file = nullptr;
std::string g_failure;  // why the first write that failed did, since the open

std::string Why() { return errno ? std::strerror(errno) : "the write failed"; }
[[maybe_unused]] const bool kReset = ProgramState::OnReset([] { Trace::Close(); });
}  // namespace

bool Trace::Open(const std::filesystem::path& file, std::string* why) {
  // A trace still open is closed first, so its handle is not lost.
  Close();
  g_file = std::fopen(file.c_str(), "w");
  if (!g_file && why) *why = std::strerror(errno);
  return g_file != nullptr;
}

bool Trace::Close(std::string* why) {
  if (g_file && std::fclose(g_file) != 0 && g_failure.empty()) g_failure = Why();
  g_file = nullptr;
  bool ok = g_failure.empty();
  if (!ok && why) *why = g_failure;
  g_failure.clear();
  return ok;
}

bool Trace::enabled() { return g_file != nullptr && g_failure.empty(); }

void Trace::Event(std::string_view name, nlohmann::ordered_json fields) {
  if (!enabled()) return;
  // "event" first, so a line reads as what happened; the other fields follow.
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["event"] = name;
  line["frame"] = Time::frameCount();
  if (fields.is_object())
    for (auto& [k, v] : fields.items()) line[k] = v;
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  text += '\n';
  // Flushed at once, so a watcher sees each line as it happens and a failure shows here.
  if (std::fwrite(text.data(), 1, text.size(), g_file) != text.size() || std::fflush(g_file) != 0)
    g_failure = Why();
}

}  // namespace engine
