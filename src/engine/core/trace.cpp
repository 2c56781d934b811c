/*
 * Writes events as JSON lines to one file held in g_file, which is null while no trace is open.
 */
#include "engine/core/trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/program_state.h"
#include "engine/core/time.h"

namespace engine {
namespace {
std::FILE* g_file = nullptr;
[[maybe_unused]] const bool kReset = ProgramState::OnReset(&Trace::Close);
}  // namespace

bool Trace::Open(const std::filesystem::path& file, std::string* why) {
  // A trace still open is closed first, so its handle is not lost.
  Close();
  g_file = std::fopen(file.c_str(), "w");
  if (!g_file && why) *why = std::strerror(errno);
  return g_file != nullptr;
}

void Trace::Close() {
  if (g_file) std::fclose(g_file);
  g_file = nullptr;
}

bool Trace::enabled() { return g_file != nullptr; }

void Trace::Event(std::string_view name, nlohmann::ordered_json fields) {
  if (!g_file) return;
  // "event" first, so a line reads as what happened; the other fields follow.
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["event"] = name;
  line["frame"] = Time::frameCount();
  // A field called "event" or "frame" replaces the value set above.
  if (fields.is_object())
    for (auto& [k, v] : fields.items()) line[k] = v;
  // Invalid UTF-8 is written as the replacement character instead of throwing.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  std::fputs(text.c_str(), g_file);
  std::fputc('\n', g_file);
  // Flushed per line so that a watching tool sees each event at once.
  std::fflush(g_file);
}

}  // namespace engine
