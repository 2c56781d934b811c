#include "app/options.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <sstream>

#include "ads/zeq/zeq_type.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/storage.h"

namespace app {
namespace {

// apply returns true when the value was stored; on false it has filled error with the line for the
// user. Flags ignore the value they get, which is empty.
struct OptionRow {
  const char* name;
  const char* value;  // placeholder for the value, or nullptr for a flag
  const char* help;
  std::function<bool(Options&, const std::string&, std::string& error)> apply;
};

// Accepts text only when the whole of it is the number: "12x" stops at the x, short of the end,
// and fails. Empty text, a leading space or plus sign, and a value too large for T fail too.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}

const std::vector<OptionRow>& Rows() {
  static const std::vector<OptionRow> rows = {
      {"--help", nullptr, "show this help and exit",
       [](Options& o, const std::string&, std::string&) { return o.help = true; }},
      {"--data-dir", "DIR",
       "keep settings and the save file under DIR for this run (one game at a time)",
       [](Options& o, const std::string& v, std::string& e) {
         if (v.empty()) return e = "--data-dir needs a folder", false;
         o.dataDir = v;
         return true;
       }},
      {"--seed", "N", "seed the random generator (same seed and inputs, same run)",
       [](Options& o, const std::string& v, std::string& e) {
         unsigned long long n = 0;
         if (!ParseNumber(v, n)) return e = "--seed needs a whole number, got '" + v + "'", false;
         o.seed = n;
         return true;
       }},
      {"--headless", nullptr, "no window and no audio; fixed frame time of 1/60 s",
       [](Options& o, const std::string&, std::string&) { return o.headless = true; }},
      {"--frames", "N", "quit after N frames",
       [](Options& o, const std::string& v, std::string& e) {
         long n = 0;
         if (!ParseNumber(v, n) || n < 0)
           return e = "--frames needs a whole number of 0 or more, got '" + v + "'", false;
         o.frames = n;
         return true;
       }},
      {"--scene", "NAME", "first scene: Menu, Gameplay or Sandbox",
       [](Options& o, const std::string& v, std::string& e) {
         if (v != "Menu" && v != "Gameplay" && v != "Sandbox")
           return e = "--scene must be Menu, Gameplay or Sandbox, got '" + v + "'", false;
         o.scene = v;
         return true;
       }},
      {"--level", "N", "play level N (1 to 1000000) in this run; the save keeps its own level",
       [](Options& o, const std::string& v, std::string& e) {
         // Far past any level a player reaches, and short of where a level's damage and
         // health sums overflow.
         constexpr int kMaxLevel = 1000000;
         int n = 0;
         if (!ParseNumber(v, n) || n < 1 || n > kMaxLevel)
           return e = "--level needs a whole number of 1 or more, at most " +
                      std::to_string(kMaxLevel) + ", got '" + v + "'",
                  false;
         o.level = n;
         return true;
       }},
      {"--mode", "NAME", "campain or nightmare in this run; the save keeps its own mode",
       [](Options& o, const std::string& v, std::string& e) {
         if (v != "campain" && v != "nightmare")
           return e = "--mode must be campain or nightmare, got '" + v + "'", false;
         o.mode = v;
         return true;
       }},
      {"--trace", "FILE", "write JSON lines of what happens in the run to FILE",
       [](Options& o, const std::string& v, std::string& e) {
         if (v.empty()) return e = "--trace needs a file name", false;
         o.trace = v;
         return true;
       }},
      {"--script", "FILE", "play the timed input events of FILE (see README)",
       [](Options& o, const std::string& v, std::string& e) {
         if (v.empty()) return e = "--script needs a file name", false;
         o.script = v;
         return true;
       }},
      {"--screenshot", "FILE", "write a PNG of the last frame to FILE (also headless)",
       [](Options& o, const std::string& v, std::string& e) {
         if (v.empty()) return e = "--screenshot needs a file name", false;
         o.screenshot = v;
         return true;
       }},
      {"--dump-ui", "FILE",
       "write the interface shown at the end (buttons, texts, places) to FILE as JSON",
       [](Options& o, const std::string& v, std::string& e) {
         if (v.empty()) return e = "--dump-ui needs a file name", false;
         o.dumpUi = v;
         return true;
       }},
      {"--renderer", "NAME",
       "auto (the default: accelerated when there is one), accelerated or software; "
       "the setting Renderer does the same",
       [](Options& o, const std::string& v, std::string& e) {
         if (!engine::ParseRendererChoice(v))
           return e = "--renderer must be auto, accelerated or software, got '" + v + "'", false;
         o.renderer = v;
         return true;
       }},
      {"--size", "WxH",
       "the window's size in pixels at start (also of the headless picture), 1280x720 when not "
       "given",
       [](Options& o, const std::string& v, std::string& e) {
         int w = 0, h = 0;
         auto x = v.find('x');
         if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
             !ParseNumber(v.substr(x + 1), h) || w < 320 || h < 180 || w > 7680 || h > 4320)
           return e = "--size needs a width and a height such as 1920x1080 (320x180 to "
                      "7680x4320), got '" +
                      v + "'",
                  false;
         o.size = {w, h};
         return true;
       }},
      {"--print-profile", nullptr,
       "print the decrypted save file (of --data-dir or the usual folder) and exit",
       [](Options& o, const std::string&, std::string&) { return o.printProfile = true; }},
      {"--channel", "NAME",
       "ad channel stood in for on the desktop: OPPO, VIVO, XIAOMI, HUAWEI, TOPON, P_233, "
       "P_4399 or NONE",
       [](Options& o, const std::string& v, std::string& e) {
         if (!ZEQType::ParseChannel(v))
           return e = "--channel must be OPPO, VIVO, XIAOMI, HUAWEI, TOPON, P_233, P_4399 or "
                      "NONE, got '" +
                      v + "'",
                  false;
         o.channel = v;
         return true;
       }},
      {"--autoplay", nullptr,
       "a bot plays the battle as a player (no --script); exit 0 won, 3 lost, 4 no outcome "
       "in 600 s of game time",
       [](Options& o, const std::string&, std::string&) { return o.autoplay = true; }},
      {"--skill", "S",
       "the bot's skill, 0 (wild) to 1 (the best, the default); 0.5 plays as a fair player",
       [](Options& o, const std::string& v, std::string& e) {
         float s = 0.0f;
         if (!ParseNumber(v, s) || !(s >= 0.0f && s <= 1.0f))
           return e = "--skill needs a number from 0 to 1, got '" + v + "'", false;
         o.skill = s;
         return true;
       }},
      {"--ad-settings", "FILE",
       "fill, timing and failures of the stand-in channel (JSON; see README)",
       [](Options& o, const std::string& v, std::string& e) {
         if (v.empty()) return e = "--ad-settings needs a file name", false;
         o.adSettings = v;
         return true;
       }},
  };
  return rows;
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
  Options options;
  bool sceneGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool inlineValue = false;
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    if (arg == "-h") arg = "--help";
    const OptionRow* row = nullptr;
    for (auto& s : Rows())
      if (arg == s.name) row = &s;
    if (!row) return {std::nullopt, "unknown option '" + args[i] + "' (see --help)"};
    if (row->value && !inlineValue) {
      if (i + 1 >= args.size()) return {std::nullopt, arg + " needs a value " + row->value};
      value = args[++i];
    } else if (!row->value && inlineValue) {
      return {std::nullopt, arg + " takes no value"};
    }
    std::string error;
    if (!row->apply(options, value, error)) return {std::nullopt, error};
    sceneGiven = sceneGiven || std::string_view(row->name) == "--scene";
  }
  // The bot is the player: it takes no script of inputs besides.
  if (options.autoplay && options.script)
    return {std::nullopt, "--autoplay plays by itself and takes no --script"};
  if (options.skill && !options.autoplay) return {std::nullopt, "--skill needs --autoplay"};
  // The bot plays a battle unless told to start elsewhere (then it plays the next one opened).
  if (options.autoplay && !sceneGiven) options.scene = "Gameplay";
  return {options, ""};
}

std::string Usage() {
  std::ostringstream out;
  out << "Usage: arrowduel [options]\n\nArrow Duel, a 2D archery duel.\n\nOptions:\n";
  for (auto& s : Rows()) {
    std::string left = std::string("  ") + s.name + (s.value ? std::string(" ") + s.value : "");
    // Help texts line up at column 24: "  --seed N" has 10 characters and gets 14 spaces. A left
    // part of 24 or more gets two spaces, so the texts do not run together.
    if (left.size() < 24)
      left.resize(24, ' ');
    else
      left += "  ";
    out << left << s.help << "\n";
  }
  return out.str();
}

std::string OutputClash(const Options& options,
                        const std::vector<std::pair<std::string, std::filesystem::path>>& kept) {
  std::vector<std::pair<std::string, std::filesystem::path>> taken;  // what an output must not be
  if (options.script) taken.push_back({"the --script file", *options.script});
  if (options.adSettings) taken.push_back({"the --ad-settings file", *options.adSettings});
  for (const auto& [kind, path] : kept) taken.push_back({"the " + kind + " file", path});
  // The screenshot and the dumps, written later, must not replace the trace either.
  std::vector<std::pair<std::string, std::string>> outputs;
  if (options.trace) outputs.push_back({"--trace", *options.trace});
  if (options.screenshot) outputs.push_back({"--screenshot", *options.screenshot});
  if (options.dumpUi) outputs.push_back({"--dump-ui", *options.dumpUi});
  size_t ownOutputs = taken.size() + outputs.size();
  for (const std::string& dump : options.scriptDumps)
    outputs.push_back({"the script's dump", dump});
  for (const auto& [name, value] : outputs) {
    for (const auto& [what, path] : taken)
      if (engine::SameFile(value, path))
        return name + " '" + value + "' is " + what + "; refused rather than overwritten";
    if (taken.size() < ownOutputs) taken.push_back({"the " + name + " file", value});
  }
  return "";
}

void PrintError(std::string_view message) {
  std::string line = "arrowduel: " + engine::Printable(message) + "\n";
  std::fputs(line.c_str(), stderr);
}

}  // namespace app
