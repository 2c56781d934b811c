// Particle systems in steady use: a battle's worth of effects simulated and drawn, and pooled
// effects replayed. A steady frame and a replay must not touch the heap.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "alloc_count.h"  // every heap allocation, to see that steady use makes none
#include "content/effects.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/platform/storage.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"

using namespace engine;

namespace {
constexpr float kDt = 1.0f / 60.0f;

// Twelve looping systems of about 40 live particles each, spread over the field, of the
// kinds a battle shows at once: glows, sparks, smoke.
void BuildEffects() {
  World& world = World::Get();
  world.Clear();
  world.CreateObject("Main Camera")->AddComponent<Camera>();
  for (int i = 0; i < 12; ++i) {
    GameObject* obj = world.CreateObject("Fx");
    obj->transform().position({-9.0f + 1.6f * i, -2.0f + (i % 3)});
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->main.loop = true;
    ps->main.maxParticles = 64;
    ps->main.startLifetime = {0.6f, 1.0f};
    ps->main.startSpeed = {1.0f, 3.0f};
    ps->main.startSize = {0.15f, 0.5f};
    ps->main.gravityModifier = i % 2 ? 0.5f : -0.1f;
    ps->emission.rateOverTime = 50;
    ps->emission.bursts.push_back({0.0f, 5, 10, 0, 0.5f});
    ps->shape.spread = 120;
    ps->shape.radius = 0.3f;
    ps->overLife.color = Gradient{{0.0f, Color{1, 0.9f, 0.5f, 1}}, {1.0f, Color{1, 0.2f, 0, 0}}};
    ps->overLife.size = Curve::Linear(1.0f, 0.3f);
    ps->look.sprite = ParticleSystem::Texture(i % 3 == 0   ? ParticleTexture::Spark
                                              : i % 3 == 1 ? ParticleTexture::Smoke
                                                           : ParticleTexture::Soft);
    ps->look.mode = i % 3 == 0 ? ParticleRenderMode::Stretched : ParticleRenderMode::Billboard;
    ps->look.blend = i % 3 == 1 ? ParticleBlend::Alpha : ParticleBlend::Additive;
  }
  for (int i = 0; i < 90; ++i) world.Step(kDt);  // to a steady state
}

long LiveParticles() {
  long n = 0;
  for (auto* ps : World::Get().FindObjectsOfType<ParticleSystem>()) n += ps->particleCount();
  return n;
}

void BM_ParticleFramesSimulated(benchmark::State& state) {
  BuildEffects();
  long live = LiveParticles();
  long before = alloc_count::allocations();
  for (auto _ : state) World::Get().Step(kDt);
  state.counters["particles"] = double(live);
  state.counters["allocs_per_frame"] =
      double(alloc_count::allocations() - before) / double(state.iterations());
  World::Get().Clear();
}
BENCHMARK(BM_ParticleFramesSimulated)->Unit(benchmark::kMicrosecond);

// Drawing alone, beside an empty frame of the same screen; the world is not stepped (a headless
// step may draw as well), each system is advanced by hand.
void DrawnFrames(benchmark::State& state, bool effects) {
  PlatformConfig config;
  config.headless = true;
  Platform* platform = Platform::Open(config);
  if (!platform) {
    state.SkipWithError("no platform");
    return;
  }
  platform->Resize(1280, 720);
  BuildEffects();
  std::vector<ParticleSystem*> systems = World::Get().FindObjectsOfType<ParticleSystem>();
  if (!effects)
    for (ParticleSystem* ps : systems) ps->gameObject().SetActive(false);
  Graphics& g = platform->graphics();
  g.DrawFrame();  // textures are made on the first frame
  long live = LiveParticles();
  long before = alloc_count::allocations();
  for (auto _ : state) {
    for (ParticleSystem* ps : systems) ps->Simulate(kDt);
    g.DrawFrame();
  }
  state.counters["particles"] = double(live);
  state.counters["allocs_per_frame"] =
      double(alloc_count::allocations() - before) / double(state.iterations());
  World::Get().Clear();
  Platform::Close();  // the next benchmarks step worlds that draw nothing
}
void BM_EmptyFrameDrawnSoftware1280x720(benchmark::State& state) { DrawnFrames(state, false); }
void BM_ParticleFrameDrawnSoftware1280x720(benchmark::State& state) { DrawnFrames(state, true); }
BENCHMARK(BM_EmptyFrameDrawnSoftware1280x720)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticleFrameDrawnSoftware1280x720)->Unit(benchmark::kMillisecond);

// The game's own effects at 1920 x 1080 on the software renderer: two frozen fighters, a boss
// aura, and (with the argument 1) an explosion, blood and a smoke puff replayed from their
// pools all along, as a heavy moment of a battle shows them.
void BM_BattleEffectsDrawnSoftware1920x1080(benchmark::State& state) {
  PlatformConfig config;
  config.headless = true;
  Platform* platform = Platform::Open(config);
  if (!platform) {
    state.SkipWithError("no platform");
    return;
  }
  platform->Resize(1920, 1080);
  World& world = World::Get();
  world.Clear();
  content::RegisterEffects();
  world.CreateObject("Main Camera")->AddComponent<Camera>();
  auto take = [&](const char* path, Vec2 at) {
    return world.Instantiate(*world.LoadTemplate(path), at, 0.0f);
  };
  take(content::effect::kFreeze, {2, -2});
  take(content::effect::kFreeze, {5, -2});
  take(content::effect::kBossAura, {8, -2});
  const bool replays = state.range(0) > 0;
  GameObject* shots[] = {take(content::effect::kExplosionYellow, {-3, -1}),
                         take(content::effect::kBlood, {2, -1.5f}),
                         take(content::effect::kSmoke, {6, -2.5f})};
  std::vector<ParticleSystem*> systems = world.FindObjectsOfType<ParticleSystem>();
  Graphics& g = platform->graphics();
  long frame = 0;
  auto step = [&] {
    for (ParticleSystem* ps : systems)
      if (ps->isActiveAndEnabled()) ps->Simulate(kDt);
    // A one-shot switches itself off from its own frame step, which Simulate does not run.
    for (GameObject* fx : shots)
      if (fx->activeSelf() && !fx->GetComponent<ParticleSystem>()->IsAlive()) fx->SetActive(false);
    if (replays && ++frame % 40 == 0)
      for (GameObject* fx : shots) {
        fx->SetActive(false);
        fx->SetActive(true);
      }
    g.DrawFrame();
  };
  for (int i = 0; i < 120; ++i) step();  // pools and textures are filled
  long live = 0;
  for (ParticleSystem* ps : systems) live += ps->particleCount();
  long before = alloc_count::allocations();
  for (auto _ : state) step();
  state.counters["particles"] = double(live);
  state.counters["allocs_per_frame"] =
      double(alloc_count::allocations() - before) / double(state.iterations());
  world.Clear();
  world.ClearRegistrations();
  Platform::Close();
}
BENCHMARK(BM_BattleEffectsDrawnSoftware1920x1080)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A pooled explosion: a root system with child systems (the argument: 0 or 2), taken from the
// pool, played to its end (it switches itself off), taken again.
void BM_PooledEffectReplay(benchmark::State& state) {
  World& world = World::Get();
  world.Clear();
  GameObject* root = world.CreateObject("Explosion");
  auto add = [](GameObject* obj, int count) {
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->main.duration = 0.2f;
    ps->main.startLifetime = {0.2f, 0.4f};
    ps->main.startSpeed = {2.0f, 6.0f};
    ps->main.maxParticles = count;
    ps->emission.rateOverTime = 0;
    ps->emission.bursts.push_back({0.0f, count, count});
    ps->shape.spread = 360;
    return ps;
  };
  add(root, 30)->main.stopAction = ParticleStopAction::Disable;
  if (state.range(0) > 0) {
    add(world.CreateObject("Sparks", &root->transform()), 40);
    add(world.CreateObject("Debris", &root->transform()), 12);
  }
  root->SetActive(false);
  auto replay = [&] {
    root->SetActive(true);
    int frames = 0;
    while (root->activeSelf() && ++frames < 120) world.Step(kDt);
  };
  replay();  // the first play fills the pools
  long before = alloc_count::allocations();
  for (auto _ : state) replay();
  state.counters["allocs_per_replay"] =
      double(alloc_count::allocations() - before) / double(state.iterations());
  world.Clear();
}
BENCHMARK(BM_PooledEffectReplay)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
  // Benchmarks keep their settings away from the user's.
  auto dir = std::filesystem::temp_directory_path() / "arrowduel-bench-particles";
  Paths::dataDir(dir);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Platform::Close();
  std::filesystem::remove_all(dir);
  return 0;
}
