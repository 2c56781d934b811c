// The program's own runs, headless, as a shell starts them: the plain start and a battle
// opened directly, one frame each (start-up, art and sounds included, and the exit), and
// ten seconds of the first campaign battle played by a script of taps and drags, as times
// faster than real time. The data folder
// is one a first run has made, as a player's usual start finds it.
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
#include <string>
#include <vector>

#include "medians.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path DataDir(const std::string& which) {
  return fs::temp_directory_path() / ("arrowduel-bench-startup-" + which);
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

// The tutorial closed, then a shot every second and a half: press in front of the archer,
// pull up and to the right, release (the 1280 x 720 picture).
fs::path ScriptFile() {
  fs::path file = fs::temp_directory_path() / "arrowduel-bench-startup-script.txt";
  if (FILE* f = std::fopen(file.c_str(), "w")) {
    std::fputs("30 click TutorialCloseButton\n", f);
    for (int at = 120; at + 20 < 600; at += 90)
      std::fprintf(f, "%d press 420 470\n%d move 470 430\n%d move 520 390\n%d release 560 360\n",
                   at, at + 4, at + 8, at + 16);
    std::fclose(f);
  }
  return file;
}

struct Program {
  std::string path;
  std::string name;  // "" for this build's, "other"
};

std::vector<std::string> Arguments(const Program& p, int which) {
  std::vector<std::string> args{"--headless", "--data-dir", DataDir(p.name + "x").string()};
  switch (which) {
    case 0:  // the plain start
      args.insert(args.end(), {"--frames", "1"});
      break;
    case 1:  // a battle opened directly
      args.insert(args.end(), {"--scene", "Gameplay", "--level", "1", "--frames", "1"});
      break;
    default:  // ten seconds of a battle
      args.insert(args.end(), {"--scene", "Gameplay", "--level", "1", "--frames", "600", "--script",
                               ScriptFile().string()});
      break;
  }
  return args;
}

void BM_ProgramHeadless(benchmark::State& state, Program program) {
  const int which = static_cast<int>(state.range(0));
  static bool prepared[2] = {false, false};
  bool& ready = prepared[program.name.empty() ? 0 : 1];
  if (!ready) {  // the first run of the data folder, untimed
    fs::remove_all(DataDir(program.name + "x"));
    if (Run(program.path, Arguments(program, 0)) != 0) {
      state.SkipWithError(("cannot run " + program.path).c_str());
      return;
    }
    ready = true;
  }
  for (auto _ : state) {
    auto start = Clock::now();
    int code = Run(program.path, Arguments(program, which));
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    if (code != 0) {
      state.SkipWithError("the program failed");
      return;
    }
    state.SetIterationTime(wall);
    state.counters["wall_ms"] = wall * 1000.0;
    if (which == 2) state.counters["x_real_time"] = 10.0 / wall;
  }
}

void Register(const Program& p) {
  std::string name = "BM_ProgramHeadless" + (p.name.empty() ? "" : "/" + p.name);
  benchmark::RegisterBenchmark(name.c_str(), BM_ProgramHeadless, p)
      ->ArgName("run")
      ->Arg(0)
      ->Arg(1)
      ->Arg(2)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(1)
      ->Repetitions(7);
}

}  // namespace

int main(int argc, char** argv) {
  Register({ARROWDUEL_BINARY, ""});
  const char* other = std::getenv("ARROWDUEL_BENCH_OTHER");
  if (other && *other) Register({other, "other"});
  MedianReporter reporter;
  if (!RunInTurns(argc, argv, reporter)) return 1;
  for (const char* name : {"", "other"}) fs::remove_all(DataDir(std::string(name) + "x"));
  fs::remove(ScriptFile());
  // Medians of the runs, on lines of their own after the table.
  for (const char* who : {"", "/other"}) {
    std::string base = std::string("BM_ProgramHeadless") + who;
    auto median = [&](int run, const char* counter) {
      return Median(reporter.counters[base + "/run:" + std::to_string(run)][counter]);
    };
    if (reporter.counters[base + "/run:0"].empty()) continue;
    const char* label = *who ? " (the other program)" : "";
    std::printf(
        "program headless%s: plain start, one frame %.0f ms; battle opened, one frame "
        "%.0f ms; ten seconds of a scripted battle %.0fx real time\n",
        label, median(0, "wall_ms"), median(1, "wall_ms"), median(2, "x_real_time"));
  }
  return 0;
}
