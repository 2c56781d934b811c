#pragma once
// Where the game keeps its settings and files, the key-value settings store and the
// persistent data folder. Every write goes to a temporary file renamed over the old one.
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Paths {
 public:
  // With a data dir set (--data-dir), settings and data files both live under it.
  static void dataDir(std::filesystem::path dir);
  static void ResetToDefaults();
  static std::filesystem::path configFolder();  // settings file's folder
  static std::filesystem::path dataFolder();    // persistent data folder
  // Makes both folders if they are not there yet. Answers false with one line of reason when
  // one is a file or cannot be made.
  static bool CreateFolders(std::string& error);
};

// While it lives, no other process can take the lock of the same folder: two games on one
// data folder would write over each other's saves. An OS lock on a file in the folder, so it
// ends with the process however that ends (a crash too), and a stale file holds nothing.
class FolderLock {
 public:
  // Answers none with one line of reason (with the holder's process id when it is in use).
  static std::unique_ptr<FolderLock> Take(const std::filesystem::path& folder, std::string& error);
  ~FolderLock();
  // Removes the temporary files that a write of one of these files (WriteFileAtomically)
  // left in the folder when it was killed half way. The lock is the proof that no write of
  // ours is under way there; a file of another name, a folder or a link is left alone.
  void RemoveLeftovers(std::initializer_list<std::string_view> fileNames) const;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  FolderLock(int fd, std::filesystem::path folder) : fd_(fd), folder_(std::move(folder)) {}
  int fd_;
  std::filesystem::path folder_;
};

// Writes bytes to path through a temporary file of its own and a rename, then syncs the
// folder so the new name survives a power cut. Answers false (and logs why) when anything
// fails; the old file is then untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Whether a file to be written at the end of a run (--screenshot) can be written: checked at
// the start. Leaves nothing behind that was not there. Answers false with the reason.
bool CanWriteFile(const std::filesystem::path& path, std::string& error);

// Writes bytes as the whole content of a file the user named, in place (so a device or a pipe
// works too). Answers false with the reason when a write or the close fails (a full disk).
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// Whether two paths name one file however they are spelled: for files that exist, the same
// file (links followed, hard links too); for files still to be made, the same name in the
// same folder.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// The largest file read whole: far above any save, settings file or input script.
inline constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

enum class ReadFrom {
  RegularFile,  // the game's own files: anything else at the path is refused, never waited on
  AnyStream,    // files the user names: pipes and devices too, read up to the limit
};

struct FileRead {
  std::optional<std::string> text;  // none when the file could not be read
  std::string error;                // why not, in a few words
  bool missing = false;             // nothing at the path at all
};

FileRead ReadWholeFile(const std::filesystem::path& path, ReadFrom from = ReadFrom::RegularFile);
// A regular file of the game's own. A missing file answers none quietly; anything else that
// cannot be read (a folder, a FIFO, too large, no permission) also answers none and is logged.
std::optional<std::string> ReadFileText(const std::filesystem::path& path);

// What the settings file was when the store read it: not there, whole, or damaged
// (unreadable, not a JSON object, or holding a value that is neither a 32-bit whole number
// nor a text).
enum class SettingsFile { absent, ok, damaged };

// The key-value store for integers and strings. Changes are kept in memory until Save.
class Settings {
 public:
  static constexpr const char* kFileName = "settings.json";  // in the config folder
  // A damaged file is kept beside itself (KeepAside) and the store starts from what it could
  // read; the file stays as it was until the next Save.
  static SettingsFile fileState();
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static bool Save();
  // Forgets what is in memory, so the next access reads the file again (tests, --data-dir).
  static void Reload();
  static std::filesystem::path filePath();
};

// Files in the persistent data folder, by file name.
class DataFolder {
 public:
  static std::filesystem::path PathOf(std::string_view fileName);
  static bool Exists(std::string_view fileName);
  static std::optional<std::string> ReadAllText(std::string_view fileName);
  static bool WriteAllBytes(std::string_view fileName, std::string_view bytes);
  static bool Delete(std::string_view fileName);
};

}  // namespace engine
