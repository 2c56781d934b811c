// The battle's pools at work: a short-lived effect taken from its pool, switched on, and given
// back by its TimeLife, as every hit's blood, smoke and floating number is; and a free
// instance taken while the pool's other instances are in use. Both report the heap
// allocations of one round, which a steady battle must not make.
#include <benchmark/benchmark.h>

#include "alloc_count.h"
#include "engine/core/program_state.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "flow/pooling/the_object_pooling_manager.h"
#include "flow/pooling/time_life.h"

namespace {
using POOL = TheEnumManager::POOL;
constexpr float kFrame = 1.0f / 60.0f;

// A pool of a timed effect of one child (a sprite, a trail) with a life of a few frames.
PoolingObject* MakePool(int size) {
  engine::ProgramState::Reset();
  engine::World& world = engine::World::Get();
  world.RegisterTemplate("Bench/effect", [](engine::GameObject& root) {
    auto* life = root.AddComponent<TimeLife>();
    life->eActive = TimeLife::ACTIVE::ACTIVE;
    life->fTimelife = 3 * kFrame;
    engine::World::Get().CreateObject("Part", &root.transform());
  });
  auto* pools = world.CreateObject("Pools")->AddComponent<TheObjectPoolingManager>();
  pools->CreateNewItemPool(POOL::effect_blood, world.LoadTemplate("Bench/effect"), size);
  return pools->GetObjectPooling(POOL::effect_blood);
}

void BM_PooledEffectLife(benchmark::State& state) {
  PoolingObject* pool = MakePool(4);
  engine::World& world = engine::World::Get();
  auto life = [&] {
    engine::GameObject* fx = pool->GetObject();
    fx->SetActive(true);
    while (fx->activeSelf()) world.Step(kFrame);
  };
  for (int i = 0; i < 8; ++i) life();  // lists and buffers grown
  long before = alloc_count::allocations();
  long lives = 0;
  for (auto _ : state) {
    life();
    ++lives;
  }
  state.counters["allocs_per_life"] =
      static_cast<double>(alloc_count::allocations() - before) / static_cast<double>(lives);
  engine::ProgramState::Reset();
}
BENCHMARK(BM_PooledEffectLife);

void BM_TakeFromABusyPool(benchmark::State& state) {
  PoolingObject* pool = MakePool(24);
  for (int i = 0; i < 23; ++i) pool->GetObject()->SetActive(true);  // the last one is free
  long before = alloc_count::allocations();
  long takes = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pool->GetObject());
    ++takes;
  }
  state.counters["allocs_per_take"] =
      static_cast<double>(alloc_count::allocations() - before) / static_cast<double>(takes);
  engine::ProgramState::Reset();
}
BENCHMARK(BM_TakeFromABusyPool);

}  // namespace

BENCHMARK_MAIN();
