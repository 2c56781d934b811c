// Start-up cost of the sounds made by code, and the per-frame cost of playing them.
#include <benchmark/benchmark.h>

#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/audio/synth_presets.h"
#include "engine/core/world.h"

namespace {

// Every effect, as RegisterAll builds them at start-up (the music waits for first use).
void BM_BuildEffectPresets(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& name : engine::SynthPresets::names())
      if (!name.starts_with("music_")) benchmark::DoNotOptimize(engine::SynthPresets::Make(name));
  }
}
BENCHMARK(BM_BuildEffectPresets)->Unit(benchmark::kMillisecond);

void BM_BuildMusicTrack(benchmark::State& state) {
  const char* names[] = {"music_menu", "music_battle", "music_march"};
  const char* name = names[state.range(0)];
  for (auto _ : state) benchmark::DoNotOptimize(engine::SynthPresets::Make(name));
  state.SetLabel(name);
}
BENCHMARK(BM_BuildMusicTrack)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Eight fighters of six animated parts each, walking, one frame.
void BM_EightAnimatedFightersOneFrame(benchmark::State& state) {
  engine::World& world = engine::World::Get();
  world.Clear();
  auto controller = std::make_shared<engine::AnimatorController>();
  engine::AnimationClip walk("walk", 0.6f, true);
  const char* parts[] = {"body", "head", "armL", "armR", "legL", "legR"};
  for (const char* p : parts) walk.Rotation(p, {{0.0f, -20}, {0.3f, 20}, {0.6f, -20}});
  controller->Add(walk).Add(engine::AnimationClip("idle", 1.0f, true)).Idle("idle");
  controller->WhileFloatAbove("speed", 0.1f, "walk");
  for (int i = 0; i < 8; ++i) {
    auto* root = world.CreateObject("fighter");
    for (const char* p : parts) world.CreateObject(p, &root->transform());
    auto* a = root->AddComponent<engine::Animator>();
    a->controller(controller);
    a->SetFloat("speed", 1.0f);
  }
  world.Step(1.0f / 60);
  for (auto _ : state) world.Step(1.0f / 60);
  world.Clear();
}
BENCHMARK(BM_EightAnimatedFightersOneFrame);

}  // namespace
BENCHMARK_MAIN();
