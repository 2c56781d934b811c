// Costs of the engine core that every frame pays: event raises, waiting routines and pending
// delayed destroys.
#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_count.h"  // every heap allocation, to see that a steady frame makes none
#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "flow/the_event_manager.h"

namespace {
struct Counter {
  long n = 0;
  void Handle() { ++n; }
};

void BM_RaiseWith100Subscribers(benchmark::State& state) {
  TheEventManager::ClearAllForTests();
  std::vector<Counter> counters(100);
  for (auto& c : counters) TheEventManager::OnUpdateInfo += GameEvent(&c, &Counter::Handle);
  for (auto _ : state) TheEventManager::PostGameEvent_OnUpdateInfo();
  benchmark::DoNotOptimize(counters[99].n);
  TheEventManager::ClearAllForTests();
}
BENCHMARK(BM_RaiseWith100Subscribers);

struct Waiter : engine::Component {
  engine::Routine Wait() {
    for (;;) co_await engine::WaitForSeconds(1e9f);
  }
};

void BM_ThousandWaitingRoutinesOneFrame(benchmark::State& state) {
  engine::World& world = engine::World::Get();
  world.Clear();
  for (int i = 0; i < 1000; ++i) {
    auto* w = world.CreateObject("waiter")->AddComponent<Waiter>();
    w->StartCoroutine(w->Wait());
  }
  world.Step(1.0f / 60);
  for (auto _ : state) world.Step(1.0f / 60);
  world.Clear();
}
BENCHMARK(BM_ThousandWaitingRoutinesOneFrame);

// Stuck arrows and spent effects wait out their delayed destroys through many frames.
void BM_FrameWithFortyDelayedDestroysPending(benchmark::State& state) {
  engine::World& world = engine::World::Get();
  world.Clear();
  for (int i = 0; i < 40; ++i) world.Destroy(world.CreateObject("stuck arrow"), 1e9f);
  world.Step(1.0f / 60);
  long before = alloc_count::allocations();
  for (auto _ : state) world.Step(1.0f / 60);
  state.counters["allocs_per_frame"] =
      double(alloc_count::allocations() - before) / double(state.iterations());
  world.Clear();
}
BENCHMARK(BM_FrameWithFortyDelayedDestroysPending);
}  // namespace

BENCHMARK_MAIN();
