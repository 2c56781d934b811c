#pragma once
// Where the game keeps its settings and files, the key-value settings store and the
// persistent data folder. Every write goes to a temporary file renamed over the old one.
#include <filesystem>
#include <map>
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
};

// Writes bytes to path through a temporary file and a rename. Answers false (and logs why)
// when anything fails; the old file is then untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);
std::optional<std::string> ReadFileText(const std::filesystem::path& path);

// The key-value store for integers and strings. Changes are kept in memory until Save.
class Settings {
 public:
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
