#pragma once
// --trace FILE: one JSON object per line, for tests and tools that watch a run from outside.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Trace {
 public:
  // Answers false, with the reason in why, when the file cannot be written.
  static bool Open(const std::filesystem::path& file, std::string* why = nullptr);
  // Answers false, with the reason in why, when a line could not be written in full or the
  // close failed (a full disk): after the first failure the trace writes nothing more.
  static bool Close(std::string* why = nullptr);
  static bool enabled();
  // Writes {"event": name, "frame": n, ...fields}. Does nothing when no trace is open.
  static void Event(std::string_view name,
                    nlohmann::ordered_json fields = nlohmann::ordered_json::object());
};

}  // namespace engine
