// Costs of the engine core that every frame pays: event raises and waiting routines.
#include <benchmark/benchmark.h>

#include <vector>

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
}  // namespace

BENCHMARK_MAIN();
