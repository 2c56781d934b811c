#pragma once
// Keeps a damaged file beside itself before anything is written over it: a copy named after
// the file and the local time it was kept, "settings.json.damaged-20260314-093005" ("-2",
// "-3", ... when that name is taken), so a player or a developer can still recover it.
#include <ctime>
#include <filesystem>
#include <optional>

namespace engine {

// Answers where the file was kept. When it cannot be copied (unreadable, disk full) it is
// moved there instead. None when there is no file; none, logged, when it is no regular file
// or could be neither copied nor moved.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file,
                                               std::time_t when = std::time(nullptr));

}  // namespace engine
