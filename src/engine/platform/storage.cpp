#include "engine/platform/storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/program_state.h"
#include "engine/platform/keep_aside.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// When set, this one folder serves for both settings and data, and the environment is not
// consulted.
std::optional<fs::path> g_dataDir;
[[maybe_unused]] const bool kReset = ProgramState::OnReset(&Paths::ResetToDefaults);

// An unset or empty HOME falls back to the system's temporary folder, so the result is still a
// usable base for the paths below.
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
  // The settings file's path follows the folder, so values loaded from the old place must go.
  // Changes not yet saved are lost with them.
  Settings::Reload();
}

void Paths::ResetToDefaults() {
  g_dataDir.reset();
  Settings::Reload();
}

fs::path Paths::configFolder() {
  if (g_dataDir) return *g_dataDir;
  // With HOME "/home/u" and XDG_CONFIG_HOME unset or empty this gives "/home/u/.config/arrowduel";
  // with XDG_CONFIG_HOME "/cfg" it gives "/cfg/arrowduel".
  return XdgOr("XDG_CONFIG_HOME", Home() / ".config") / "arrowduel";
}

fs::path Paths::dataFolder() {
  if (g_dataDir) return *g_dataDir;
  return XdgOr("XDG_DATA_HOME", Home() / ".local" / "share") / "arrowduel";
}

bool Paths::CreateFolders(std::string& error) {
  std::vector<std::pair<fs::path, const char*>> folders = {{dataFolder(), "data folder"}};
  // With an override both paths are the same, and the folder is handled once, under the name "data
  // folder".
  if (configFolder() != dataFolder()) folders.push_back({configFolder(), "settings folder"});
  for (auto& [folder, what] : folders) {
    std::error_code ec;
    fs::file_status status = fs::status(folder, ec);
    // Checked apart from creation to give a clearer message. If the status cannot be read, the
    // path counts as not existing here and create_directories reports the trouble.
    if (fs::exists(status) && !fs::is_directory(status)) {
      error = Str("the ", what, " '", folder.string(), "' is a file, not a folder");
      return false;
    }
    fs::create_directories(folder, ec);
    if (ec) {
      error = Str("the ", what, " '", folder.string(), "' cannot be created: ", ec.message());
      return false;
    }
  }
  return true;
}

// ---- one game per folder -----------------------------------------------------

namespace {
constexpr const char* kLockFileName = "instance.lock";
}

std::unique_ptr<FolderLock> FolderLock::Take(const fs::path& folder, std::string& error) {
  fs::path file = folder / kLockFileName;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error = Str("cannot lock the data folder '", folder.string(), "': ", std::strerror(errno));
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    if (err == EWOULDBLOCK) {
      // The holder wrote its process id, for this message only: the lock is the flock.
      char pid[32] = {};
      ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
      std::string holder(pid, n > 0 ? static_cast<size_t>(n) : 0);
      while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
      error = Str("the data folder '", folder.string(), "' is in use by another instance",
                  holder.empty() ? "" : Str(" (process ", holder, ")"));
    } else {
      error = Str("cannot lock the data folder '", folder.string(), "': ", std::strerror(err));
    }
    ::close(fd);
    return nullptr;
  }
  std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0)
    Log::Warning(Str("Cannot note the process id in ", file.string(), ": ", std::strerror(errno)));
  return std::unique_ptr<FolderLock>(new FolderLock(fd, folder));
}

// The file stays: removing it would let a newcomer lock a fresh file while another still
// holds the old one.
FolderLock::~FolderLock() { ::close(fd_); }

// ---- files -------------------------------------------------------------------

namespace {
// A file's temporary twin is its name, this and six letters or digits (mkostemp's XXXXXX).
constexpr std::string_view kTemporary = ".tmp-";
constexpr size_t kTemporaryLetters = 6;

bool IsTemporaryOf(std::string_view name, std::string_view file) {
  if (name.size() != file.size() + kTemporary.size() + kTemporaryLetters ||
      !name.starts_with(file) || name.substr(file.size(), kTemporary.size()) != kTemporary)
    return false;
  std::string_view letters = name.substr(file.size() + kTemporary.size());
  return std::all_of(letters.begin(), letters.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}
}  // namespace

void FolderLock::RemoveLeftovers(std::initializer_list<std::string_view> fileNames) const {
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_, ec)) {
    std::string name = entry.path().filename().string();
    bool ours = std::any_of(fileNames.begin(), fileNames.end(),
                            [&](std::string_view file) { return IsTemporaryOf(name, file); });
    std::error_code kind;
    if (!ours || !entry.is_regular_file(kind) || entry.is_symlink(kind)) continue;
    if (fs::remove(entry.path(), kind))
      Log::Info(Str("Removed ", entry.path().string(), ", left by a save that was cut short"));
    else if (kind)
      Log::Warning(Str("Cannot remove the leftover ", entry.path().string(), ": ", kind.message()));
  }
}

namespace {
// One write may take fewer bytes than asked, so the loop goes on from where it stopped: 100 bytes
// with 60 taken leaves p 60 further on and 40 to go. A call interrupted by a signal is repeated.
bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// After a rename the new name is only in memory until the folder itself reaches the disk.
// The new file is in place either way, so a failure here is only a warning.
void SyncFolder(const fs::path& folder) {
  const char* name = folder.empty() ? "." : folder.c_str();
  int fd = ::open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0 && ::fsync(fd) == 0) {
    ::close(fd);
    return;
  }
  Log::Warning(Str("Cannot sync the folder ", name, ": ", std::strerror(errno)));
  if (fd >= 0) ::close(fd);
}
}  // namespace

bool WriteFileAtomically(const fs::path& path, std::string_view bytes) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  if (ec) {
    Log::Error(Str("Cannot create folder ", path.parent_path().string(), ": ", ec.message()));
    return false;
  }
  // A name of its own (created exclusively, never through a link), so two writers, or a
  // leftover of a crashed one, never share a temporary file.
  std::string tmp = path.string() + std::string(kTemporary) + std::string(kTemporaryLetters, 'X');
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) {
    Log::Error(
        Str("Cannot write a temporary file beside ", path.string(), ": ", std::strerror(errno)));
    return false;
  }
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    Log::Error(Str("Cannot write ", tmp, ": ", std::strerror(err)));
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    Log::Error(Str("Cannot replace ", path.string(), ": ", std::strerror(errno)));
    ::unlink(tmp.c_str());
    return false;
  }
  SyncFolder(path.parent_path());
  return true;
}

// Tests by really opening the file, which also takes read-only file systems into account. Without
// O_TRUNC, existing contents are left alone.
bool CanWriteFile(const fs::path& path, std::string& error) {
  struct stat before {};
  // Remembered so that only a file created by this test is removed again. lstat looks at the name
  // itself, so a link counts as existing even when its target does not.
  bool existed = ::lstat(path.c_str(), &before) == 0;
  // Non-blocking, so a FIFO nobody reads is refused rather than waited on.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  ::close(fd);
  if (!existed) ::unlink(path.c_str());
  return true;
}

bool WriteWholeFile(const fs::path& path, std::string_view bytes, std::string& error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  bool ok = WriteAll(fd, bytes);
  int err = errno;
  // A file system may report what it could not store only at the close.
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) error = std::strerror(err);
  return ok;
}

namespace {
// The device and inode of a file, or of the folder of a file still to be made with its name.
struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  std::string name;  // empty for a file that exists
};

std::optional<Identity> IdentityOf(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return Identity{st.st_dev, st.st_ino, ""};
  fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  if (path.filename().empty() || ::stat(folder.c_str(), &st) != 0) return std::nullopt;
  return Identity{st.st_dev, st.st_ino, path.filename().string()};
}
}  // namespace

bool SameFile(const fs::path& a, const fs::path& b) {
  std::optional<Identity> x = IdentityOf(a), y = IdentityOf(b);
  return x && y && x->device == y->device && x->inode == y->inode && x->name == y->name;
}

FileRead ReadWholeFile(const fs::path& path, ReadFrom from) {
  FileRead r;
  // A FIFO opened for reading without O_NONBLOCK waits for a writer that may never come.
  int flags = O_RDONLY | O_NOCTTY | O_CLOEXEC | (from == ReadFrom::RegularFile ? O_NONBLOCK : 0);
  int fd = ::open(path.c_str(), flags);
  if (fd < 0) {
    // Callers treat a file that is not there as normal, and other failures as trouble. The error
    // text is set in both cases.
    r.missing = errno == ENOENT;
    r.error = std::strerror(errno);
    return r;
  }
  struct stat st {};
  // The open descriptor is examined rather than the path, so what is checked is what gets read,
  // even if the name is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    r.error = std::strerror(errno);
  } else if (S_ISDIR(st.st_mode)) {
    r.error = "is a folder";
  } else if (from == ReadFrom::RegularFile && !S_ISREG(st.st_mode)) {
    r.error = "is not a regular file";
  } else if (S_ISREG(st.st_mode) && static_cast<uintmax_t>(st.st_size) > kMaxFileBytes) {
    r.error = Str("is larger than ", kMaxFileBytes >> 20, " MiB");
  }
  if (!r.error.empty()) {
    ::close(fd);
    return r;
  }
  std::string text;
  // Only a hint: the loop reads to the end of the file, even if its size changed since fstat.
  if (S_ISREG(st.st_mode)) text.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      r.error = std::strerror(errno);
      break;
    }
    if (n == 0) break;
    // Streams have no size up front: stop at the limit rather than read on without end.
    if (text.size() + static_cast<size_t>(n) > kMaxFileBytes) {
      r.error = Str("is larger than ", kMaxFileBytes >> 20, " MiB");
      break;
    }
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  // The text is set only after a complete read, so a caller never gets part of a file as if it
  // were whole.
  if (r.error.empty()) r.text = std::move(text);
  return r;
}

// Answers none for a missing file silently, and for other failures with a warning. An empty file
// answers an empty text, not none.
std::optional<std::string> ReadFileText(const fs::path& path) {
  FileRead r = ReadWholeFile(path, ReadFrom::RegularFile);
  if (!r.text && !r.missing) Log::Warning(Str("Cannot read ", path.string(), ": ", r.error));
  return std::move(r.text);
}

// ---- settings ----------------------------------------------------------------

namespace {
using Value = std::variant<int, std::string>;
using Values = std::map<std::string, Value, std::less<>>;
// The settings in memory. While loaded is false the other two fields mean nothing, so functions
// call EnsureLoaded before using them.
struct Store {
  bool loaded = false;
  SettingsFile state = SettingsFile::absent;
  Values values;
};
Store g_store;

// Reads what it can of a settings file's text into values; answers why the file is damaged,
// or nothing when it is whole.
std::string ReadSettings(const std::string& text, Values& values) {
  // The last argument turns exceptions off: bad text gives a discarded value, tested next.
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) return "not JSON";
  if (!json.is_object()) return "not a JSON object";
  std::string damage;
  for (auto& [key, v] : json.items()) {
    // Unsigned numbers are tested first, as unsigned, because a huge one read as signed could turn
    // negative and seem to fit. 2147483647 is accepted; 2147483648, 1.5 and true count as damage.
    // Only the first bad key is named, but reading goes on, so good entries after it are kept.
    bool whole = v.is_number_unsigned() ? v.get<std::uint64_t>() <= INT32_MAX
                 : v.is_number_integer()
                     ? v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX
                     : false;
    if (whole)
      values[key] = v.get<int>();
    else if (v.is_string())
      values[key] = v.get<std::string>();
    else if (damage.empty())
      damage = Str("\"", key, "\" holds neither a 32-bit whole number nor a text");
  }
  return damage;
}

void EnsureLoaded() {
  if (g_store.loaded) return;
  // Set before reading, so a missing or damaged file is handled once and not again on each
  // settings call. Only Reload makes it be read anew.
  g_store.loaded = true;
  g_store.values.clear();
  g_store.state = SettingsFile::absent;
  fs::path path = Settings::filePath();
  FileRead file = ReadWholeFile(path);
  if (file.missing) return;
  std::string damage = file.text ? ReadSettings(*file.text, g_store.values) : file.error;
  if (damage.empty()) {
    g_store.state = SettingsFile::ok;
    return;
  }
  g_store.state = SettingsFile::damaged;
  // Kept before anything can call Save, which would replace the damaged file with just the entries
  // that could be read.
  std::optional<fs::path> kept = KeepAside(path);
  Log::Warning(Str("Settings file ", path.string(), ": ", damage, "; it is damaged, ",
                   kept ? "kept a copy as " + kept->string() : std::string("no copy was kept"),
                   "; starting from what could be read"));
}
}  // namespace

SettingsFile Settings::fileState() {
  EnsureLoaded();
  return g_store.state;
}

fs::path Settings::filePath() { return Paths::configFolder() / kFileName; }

// Types are not converted: a key holding the text "5" gives the default here, just like a key that
// is not there.
int Settings::GetInt(std::string_view key, int defaultValue) {
  EnsureLoaded();
  auto it = g_store.values.find(key);
  if (it == g_store.values.end()) return defaultValue;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return defaultValue;
}

void Settings::SetInt(std::string_view key, int value) {
  EnsureLoaded();
  // Replaces the old value whatever its type, so a key holds either a number or a text, not both.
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
  // Without loading first, a Save before any other settings call would write an empty object over
  // the stored values.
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

// Only forgets; the file is read at the next settings call, so calling this twice in a row costs
// nothing.
void Settings::Reload() {
  g_store.loaded = false;
  g_store.values.clear();
}

// ---- data folder -------------------------------------------------------------

fs::path DataFolder::PathOf(std::string_view fileName) { return Paths::dataFolder() / fileName; }

// The error code form does not throw: a folder, a missing file or a path that cannot be examined
// all answer false.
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

// True only if something was removed. A file that was not there answers false without an error in
// the log, while a real failure is logged.
bool DataFolder::Delete(std::string_view fileName) {
  std::error_code ec;
  bool removed = fs::remove(PathOf(fileName), ec);
  if (ec) Log::Error(Str("Cannot delete ", PathOf(fileName).string(), ": ", ec.message()));
  return removed && !ec;
}

}  // namespace engine
