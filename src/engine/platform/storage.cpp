#include "engine/platform/storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
std::optional<fs::path> g_dataDir;

fs::path Home() {
  const char* home = std::getenv("HOME");
  return home && *home ? fs::path(home) : fs::temp_directory_path();
}

fs::path XdgOr(const char* var, const fs::path& fallback) {
  const char* v = std::getenv(var);
  return v && *v ? fs::path(v) : fallback;
}
}  // namespace

void Paths::dataDir(fs::path dir) {
  g_dataDir = std::move(dir);
  Settings::Reload();
}

void Paths::ResetToDefaults() {
  g_dataDir.reset();
  Settings::Reload();
}

fs::path Paths::configFolder() {
  if (g_dataDir) return *g_dataDir;
  return XdgOr("XDG_CONFIG_HOME", Home() / ".config") / "arrowduel";
}

fs::path Paths::dataFolder() {
  if (g_dataDir) return *g_dataDir;
  return XdgOr("XDG_DATA_HOME", Home() / ".local" / "share") / "arrowduel";
}

bool WriteFileAtomically(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) {
    Log::Error(Str("Cannot create folder ", path.parent_path().string(), ": ", ec.message()));
    return false;
  }
  fs::path tmp = path;
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    Log::Error(Str("Cannot write ", tmp.string(), ": ", std::strerror(errno)));
    return false;
  }
  const char* p = bytes.data();
  size_t left = bytes.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  int err = errno;
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    Log::Error(Str("Cannot write ", tmp.string(), ": ", std::strerror(err)));
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    Log::Error(Str("Cannot replace ", path.string(), ": ", std::strerror(errno)));
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

std::optional<std::string> ReadFileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return s.str();
}

// ---- settings ----------------------------------------------------------------

namespace {
using Value = std::variant<int, std::string>;
struct Store {
  bool loaded = false;
  std::map<std::string, Value, std::less<>> values;
};
Store g_store;

void EnsureLoaded() {
  if (g_store.loaded) return;
  g_store.loaded = true;
  g_store.values.clear();
  auto text = ReadFileText(Settings::filePath());
  if (!text) return;
  auto json = nlohmann::json::parse(*text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    Log::Warning(Str("Settings file ", Settings::filePath().string(),
                     " is damaged; starting from defaults"));
    return;
  }
  for (auto& [key, v] : json.items()) {
    if (v.is_number_integer())
      g_store.values[key] = v.get<int>();
    else if (v.is_string())
      g_store.values[key] = v.get<std::string>();
  }
}
}  // namespace

fs::path Settings::filePath() { return Paths::configFolder() / "settings.json"; }

int Settings::GetInt(std::string_view key, int defaultValue) {
  EnsureLoaded();
  auto it = g_store.values.find(key);
  if (it == g_store.values.end()) return defaultValue;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return defaultValue;
}

void Settings::SetInt(std::string_view key, int value) {
  EnsureLoaded();
  g_store.values.insert_or_assign(std::string(key), value);
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
  EnsureLoaded();
  auto it = g_store.values.find(key);
  if (it == g_store.values.end()) return std::string(defaultValue);
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::string(defaultValue);
}

void Settings::SetString(std::string_view key, std::string_view value) {
  EnsureLoaded();
  g_store.values.insert_or_assign(std::string(key), std::string(value));
}

bool Settings::HasKey(std::string_view key) {
  EnsureLoaded();
  return g_store.values.find(key) != g_store.values.end();
}

void Settings::DeleteKey(std::string_view key) {
  EnsureLoaded();
  auto it = g_store.values.find(key);
  if (it != g_store.values.end()) g_store.values.erase(it);
}

void Settings::DeleteAll() {
  EnsureLoaded();
  g_store.values.clear();
}

bool Settings::Save() {
  EnsureLoaded();
  nlohmann::json json = nlohmann::json::object();
  for (auto& [k, v] : g_store.values) {
    if (auto* i = std::get_if<int>(&v))
      json[k] = *i;
    else
      json[k] = std::get<std::string>(v);
  }
  return WriteFileAtomically(filePath(), json.dump(2) + "\n");
}

void Settings::Reload() {
  g_store.loaded = false;
  g_store.values.clear();
}

// ---- data folder -------------------------------------------------------------

fs::path DataFolder::PathOf(std::string_view fileName) { return Paths::dataFolder() / fileName; }

bool DataFolder::Exists(std::string_view fileName) {
  std::error_code ec;
  return fs::is_regular_file(PathOf(fileName), ec);
}

std::optional<std::string> DataFolder::ReadAllText(std::string_view fileName) {
  return ReadFileText(PathOf(fileName));
}

bool DataFolder::WriteAllBytes(std::string_view fileName, std::string_view bytes) {
  return WriteFileAtomically(PathOf(fileName), bytes);
}

bool DataFolder::Delete(std::string_view fileName) {
  std::error_code ec;
  bool removed = fs::remove(PathOf(fileName), ec);
  if (ec) Log::Error(Str("Cannot delete ", PathOf(fileName).string(), ": ", ec.message()));
  return removed && !ec;
}

}  // namespace engine
