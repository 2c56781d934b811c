#pragma once
// The debug log. Lines are developer output; tests capture them and assert on them.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Write(LogLevel level, std::string_view text);
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  // Lines at or above this level go to standard error, shown Printable (default Warning;
  // ARROWDUEL_LOG=debug).
  static LogLevel printLevel();
  static void printLevel(LogLevel level);

  // While a capture lives, every line (any level) is also recorded in it.
  class Capture {
   public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::vector<LogEntry>& entries() const { return entries_; }
    bool Contains(std::string_view text) const;  // any line equal to text
    bool ContainsSubstring(std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear() { entries_.clear(); }

   private:
    friend class Log;
    std::vector<LogEntry> entries_;
    Capture* previous_;
  };
};

// The text as a terminal may show it: control bytes (ESC, CR, BEL, ...), the C1 controls and
// bytes that are not UTF-8 become \xNN, so a value from outside (an option, a script line, a
// file name) cannot move the cursor, recolour or retitle the terminal that prints its error.
std::string Printable(std::string_view text);

// Builds a string from pieces: Str("BG: ", digit).
template <class... Args>
std::string Str(const Args&... args) {
  std::ostringstream out;
  (out << ... << args);
  return out.str();
}

}  // namespace engine
