/*
 * Puts a file aside under a time-stamped name, by copying it or, when the copy fails, by renaming
 * it. The original stays in place only in the first case.
 */
#include "engine/platform/keep_aside.h"

#include <string>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
constexpr int kMaxTries = 100;

std::string Stamp(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  size_t n = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return std::string(text, n);
}
}  // namespace

std::optional<fs::path> KeepAside(const fs::path& file, std::time_t when) {
  std::error_code ec;
  // Does not follow links, so a symbolic link is refused below as no regular file.
  fs::file_status status = fs::symlink_status(file, ec);
  if (!fs::exists(status)) return std::nullopt;
  if (!fs::is_regular_file(status)) {
    Log::Error(Str("Cannot keep ", file.string(), " aside: it is not a file"));
    return std::nullopt;
  }
  fs::path base = file;
  base += ".damaged-" + Stamp(when);
  // The first try has no number, the second ends in "-2", the last in "-100".
  for (int i = 1; i <= kMaxTries; ++i) {
    fs::path copy = base;
    if (i > 1) copy += "-" + std::to_string(i);
    if (fs::exists(fs::symlink_status(copy, ec))) continue;
    if (fs::copy_file(file, copy, fs::copy_options::none, ec)) return copy;
    // The name was taken between the check and the copy, so the next one is tried.
    if (ec == std::errc::file_exists) continue;
    // Read now, because the two calls below overwrite ec.
    std::string copyError = ec.message();
    fs::remove(copy, ec);  // a part written before the copy failed
    fs::rename(file, copy, ec);
    if (!ec) return copy;
    Log::Error(Str("Cannot keep ", file.string(), " aside as ", copy.string(), ": ", copyError,
                   "; moving it failed too: ", ec.message()));
    return std::nullopt;
  }
  Log::Error(
      Str("Cannot keep ", file.string(), " aside: every name for ", base.string(), " is taken"));
  return std::nullopt;
}

}  // namespace engine
