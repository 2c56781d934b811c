#pragma once
// For the lines a benchmark program prints after its table: a console reporter that keeps each
// run's time per iteration and counters, and the median of such a list.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
        std::string name = r.run_name.function_name + "/" + r.run_name.args;
        times[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
        times[name].push_back(r.GetAdjustedRealTime());
        for (const auto& [counter, value] : r.counters) counters[name][counter].push_back(value);
      }
    ConsoleReporter::ReportRuns(runs);
  }
  // By function name (all its arguments together), and by function name and arguments
  // ("BM_Run/warm:1").
  std::map<std::string, std::vector<double>> times;
  std::map<std::string, std::map<std::string, std::vector<double>>> counters;
};

// None (NaN) for an empty list.
inline double Median(std::vector<double> v) {
  if (v.empty()) return std::nan("");
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Runs the benchmarks named on the command line in turns, so a busy moment of the machine
// falls on all alike, into the reporter; false on an unknown argument.
inline bool RunInTurns(int argc, char** argv, MedianReporter& reporter) {
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int n = static_cast<int>(args.size());
  benchmark::Initialize(&n, args.data());
  if (benchmark::ReportUnrecognizedArguments(n, args.data())) return false;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return true;
}
