// Whole bot battles headless, as a shell starts them (start-up, the battle to its outcome and
// the exit): arrowduel --headless --autoplay on a few levels, as times faster than real time.
// A first run of each, with a trace, reads the battle's game time from its battle_result line;
// the timed runs write no trace.
//
// ARROWDUEL_BENCH_OTHER=<path to another arrowduel> runs that program too, in turns with this
// build's, under the same names with "/other": before against after, side by side.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "medians.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Program {
  std::string path;
  std::string name;  // "" for this build's, "other"
};

struct Battle {
  const char* mode;
  int level;
};
// The first level (its seconds are mostly the start), the first two bosses, crowded campaign
// levels and a busy nightmare one.
constexpr Battle kBattles[] = {{"campain", 1},  {"campain", 5},  {"campain", 10},
                               {"campain", 25}, {"campain", 50}, {"nightmare", 11}};

fs::path Folder(const Program& p, const std::string& what) {
  return fs::temp_directory_path() / ("arrowduel-bench-autoplay-" + p.name + what);
}

// Runs the program with the arguments, its output dropped; answers the exit code (-1 when it
// did not start or exit normally).
int Run(const std::string& program, std::vector<std::string> args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int started = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (started != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> Arguments(const Program& p, const Battle& b) {
  fs::remove_all(Folder(p, "data"));
  return {"--headless", "--autoplay", "--scene",    "Gameplay",
          "--mode",     b.mode,       "--level",    std::to_string(b.level),
          "--seed",     "1",          "--data-dir", Folder(p, "data").string()};
}

// The battle's game time and result, from an untimed run with a trace.
struct Outcome {
  double seconds = 0.0;
  std::string result;
};
Outcome Measure(const Program& p, const Battle& b) {
  std::vector<std::string> args = Arguments(p, b);
  const fs::path trace = Folder(p, "trace.jsonl");
  args.insert(args.end(), {"--trace", trace.string()});
  Run(p.path, args);
  Outcome o;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);)
    if (line.find("\"battle_result\"") != std::string::npos) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (!j.is_discarded()) o = {j.value("time", 0.0), j.value("result", "")};
    }
  fs::remove(trace);
  return o;
}

void BM_BotBattle(benchmark::State& state, Program program) {
  const Battle& battle = kBattles[state.range(0)];
  static std::map<std::string, Outcome> measured;
  const std::string key = program.name + std::to_string(state.range(0));
  if (!measured.count(key)) measured[key] = Measure(program, battle);
  const Outcome& outcome = measured[key];
  if (outcome.seconds <= 0.0) {
    state.SkipWithError(("no battle_result from " + program.path).c_str());
    return;
  }
  for (auto _ : state) {
    std::vector<std::string> args = Arguments(program, battle);
    auto start = Clock::now();
    int code = Run(program.path, args);
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    if (code != 0 && code != 3 && code != 4) {
      state.SkipWithError("the program failed");
      return;
    }
    state.SetIterationTime(wall);
    state.counters["wall_ms"] = wall * 1000.0;
    state.counters["game_s"] = outcome.seconds;
    state.counters["x_real_time"] = outcome.seconds / wall;
  }
  state.SetLabel(std::string(battle.mode) + " " + std::to_string(battle.level) + ", " +
                 outcome.result);
}

void Register(const Program& p) {
  std::string name = "BM_BotBattle" + (p.name.empty() ? "" : "/" + p.name);
  auto* b = benchmark::RegisterBenchmark(name.c_str(), BM_BotBattle, p)->ArgName("battle");
  for (size_t i = 0; i < std::size(kBattles); ++i) b->Arg(static_cast<int64_t>(i));
  b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(7);
}

}  // namespace

int main(int argc, char** argv) {
  Register({ARROWDUEL_BINARY, ""});
  const char* other = std::getenv("ARROWDUEL_BENCH_OTHER");
  if (other && *other) Register({other, "other"});
  MedianReporter reporter;
  if (!RunInTurns(argc, argv, reporter)) return 1;
  for (const char* name : {"", "other"}) fs::remove_all(Folder({"", name}, "data"));
  // Medians of the runs, on lines of their own after the table.
  for (const char* who : {"", "/other"}) {
    std::string base = std::string("BM_BotBattle") + who;
    for (size_t i = 0; i < std::size(kBattles); ++i) {
      auto& counters = reporter.counters[base + "/battle:" + std::to_string(i)];
      if (counters.empty()) continue;
      std::printf(
          "bot battle headless%s: %s level %d, %.1f s of game time in %.0f ms: %.0fx real "
          "time\n",
          *who ? " (the other program)" : "", kBattles[i].mode, kBattles[i].level,
          Median(counters["game_s"]), Median(counters["wall_ms"]), Median(counters["x_real_time"]));
    }
  }
  return 0;
}
