// A busy battle played by the autoplay bot inside the program: the generated campaign level 25
// (twenty enemies, eight of them on the field at once) opened as --scene Gameplay opens it,
// headless, the bot aiming and shooting through the engine's input. After the first twenty
// seconds the heap allocations of the next forty are counted, over malloc, and given per
// frame (the goal is none), with the frames' median time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "alloc_count.h"  // every heap allocation of the program
#include "battle_session.h"
#include "bot/autoplay.h"
#include "engine/core/world.h"
#include "medians.h"

namespace {
constexpr float kDt = 1.0f / 60.0f;
constexpr int kLevel = 25;
constexpr auto kMode = TheEnumManager::GAME_MODE::campain;
constexpr int kWarmFrames = 1200;
constexpr int kCountedFrames = 2400;

std::filesystem::path DataDir() {
  return std::filesystem::temp_directory_path() / "arrowduel-bench-autoplay-frames";
}

void BM_BusyBattlePlayedByTheBot(benchmark::State& state) {
  for (auto _ : state) {
    BattleSession session(state, DataDir(), 1280, 720, kLevel, kMode);
    if (!session.ok()) return;
    bot::AutoplayConfig config;
    config.seed = 1;
    config.quitAtTheEnd = false;
    bot::Autoplay* bot = bot::Autoplay::Start(config);
    if (!session.Load(state)) return;
    engine::World& world = engine::World::Get();
    for (int i = 0; i < kWarmFrames; ++i) world.Step(kDt);
    const int shotsBefore = bot->tally().shots;
    std::vector<double> frameNs;
    frameNs.reserve(kCountedFrames);
    const long before = alloc_count::allocations();
    for (int i = 0; i < kCountedFrames && !bot->exitCode(); ++i) {
      auto start = std::chrono::steady_clock::now();
      world.Step(kDt);
      frameNs.push_back(
          std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
              .count());
    }
    const long allocations = alloc_count::allocations() - before;
    state.counters["frames"] = double(frameNs.size());
    state.counters["allocs/frame"] = double(allocations) / double(frameNs.size());
    state.counters["allocs"] = double(allocations);
    state.counters["shots"] = bot->tally().shots - shotsBefore;
    state.counters["frame_us"] = Median(frameNs) / 1000.0;
  }
}
BENCHMARK(BM_BusyBattlePlayedByTheBot)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  MedianReporter reporter;
  if (!RunInTurns(argc, argv, reporter)) return 1;
  std::filesystem::remove_all(DataDir());
  const auto& runs = reporter.counters["BM_BusyBattlePlayedByTheBot/"];
  if (runs.empty()) return 0;
  auto median = [&](const char* name) { return Median(runs.at(name)); };
  auto worst = [&](const char* name) {
    return *std::max_element(runs.at(name).begin(), runs.at(name).end());
  };
  std::printf(
      "\nthe bot's busy battle (campaign level %d, %.0f frames counted after %d, %.0f shots): "
      "%.4f allocations per frame, worst of %zu runs (%.0f in all; goal 0); median frame "
      "%.1f us\n",
      kLevel, median("frames"), kWarmFrames, median("shots"), worst("allocs/frame"),
      runs.begin()->second.size(), worst("allocs"), median("frame_us"));
  return 0;
}
