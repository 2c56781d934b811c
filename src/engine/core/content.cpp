#include "engine/core/content.h"

#include <unistd.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/program_state.h"
#include "engine/platform/storage.h"

namespace engine {
namespace fs = std::filesystem;
namespace {
std::optional<fs::path> g_folder;
[[maybe_unused]] const bool kReset = ProgramState::OnReset([] { g_folder.reset(); });

#ifndef ARROWDUEL_INSTALLED_CONTENT
#define ARROWDUEL_INSTALLED_CONTENT "../share/arrowduel/content"
#endif

fs::path Discover() {
  if (const char* env = std::getenv("ARROWDUEL_CONTENT"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path bin = exe.parent_path();
    // Beside the program, where it is installed (bin/ and share/arrowduel/content), or one up.
    for (fs::path p : {bin / "content", (bin / ARROWDUEL_INSTALLED_CONTENT).lexically_normal(),
                       bin.parent_path() / "content"})
      if (fs::is_directory(p, ec)) return p;
  }
  return ARROWDUEL_CONTENT_DIR;
}
}  // namespace

fs::path Content::folder() {
  if (!g_folder) {
    g_folder = Discover();
    Log::Info(Str("Content: ", g_folder->string()));
  }
  return *g_folder;
}

void Content::folder(fs::path dir) { g_folder = std::move(dir); }

fs::path Content::PathOf(std::string_view relative) { return folder() / relative; }

std::optional<std::string> Content::ReadText(std::string_view relative) {
  return ReadFileText(PathOf(relative));
}

}  // namespace engine
