// Start-up cost of the sounds made by code, and the per-frame cost of playing them.
#include <benchmark/benchmark.h>

#include <thread>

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

// The frame a music track starts in: its copy for the output is made on the main thread when
// it was not prepared (range 0), or it came along from the worker that composed it (range 1).
void BM_StartMusicTrack(benchmark::State& state) {
  const bool prepared = state.range(0) == 1;
  engine::Audio::Open(engine::AudioOutput::Dummy);
  for (auto _ : state) {
    state.PauseTiming();
    engine::AudioLibrary::Clear();
    engine::AudioLibrary::AddLazy("track",
                                  [] { return engine::SynthPresets::Make("music_march"); });
    if (prepared) {
      engine::AudioLibrary::Prepare("track");
      while (!engine::AudioLibrary::Ready("track")) std::this_thread::yield();
    }
    auto clip = engine::AudioLibrary::Get("track");
    if (!prepared) clip = engine::AudioClip::Create("track", clip->samples(), clip->sampleRate());
    state.ResumeTiming();
    uint64_t voice = engine::Audio::StartVoice(*clip, true, 0.0f);
    state.PauseTiming();
    engine::Audio::StopVoice(voice);
    clip.reset();
    engine::AudioLibrary::Clear();
    state.ResumeTiming();
  }
  engine::Audio::Close();
  state.SetLabel(prepared ? "prepared on the worker" : "converted in the frame");
}
BENCHMARK(BM_StartMusicTrack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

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
