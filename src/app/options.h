#pragma once
// Command-line options of the arrowduel program.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

struct Options {
  bool help = false;
  std::optional<std::string> dataDir;
  std::optional<unsigned long long> seed;
  bool headless = false;
  long frames = -1;
  std::string scene = "Menu";
  std::optional<std::string> trace;
  bool printProfile = false;
  std::optional<std::string> channel;     // desktop stand-in of a channel's native side
  std::optional<std::string> adSettings;  // its fill, timing and failure settings (JSON)
  std::optional<std::string> script;
  std::optional<std::string> screenshot;
  std::optional<std::string> dumpUi;  // the interface shown at the end, as JSON
  // Files the --script writes (its dump lines); not an option, filled in from the script.
  std::vector<std::string> scriptDumps;
  std::optional<std::string> renderer;      // auto, accelerated or software
  std::optional<std::pair<int, int>> size;  // the window's (or headless picture's) at start
  // The battle's level and mode for this run only; never saved.
  std::optional<int> level;
  std::optional<std::string> mode;  // campain or nightmare
  // A bot plays the battle through the player's input path, at this skill (0 to 1).
  bool autoplay = false;
  std::optional<float> skill;
};

struct ParseResult {
  std::optional<Options> options;  // none on error
  std::string error;               // one line, when options is none
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();

// Why an output file (--trace, --screenshot, --dump-ui, a script's dumps) would overwrite a
// file that the run reads (--script, --ad-settings), one of the files the game keeps (by
// kind: "save", ...) or another output, or "" when none would. Two dumps of the script may
// share a file: the later one replaces the earlier. Compared as files, however the paths are
// spelled.
std::string OutputClash(const Options& options,
                        const std::vector<std::pair<std::string, std::filesystem::path>>& kept);

// "arrowduel: " and the message as one line on standard error, its control bytes shown
// escaped: messages carry option values, script lines and file names from outside.
void PrintError(std::string_view message);

}  // namespace app
