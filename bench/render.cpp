// A heavy battle frame drawn by the software renderer at 1280 x 720: the sandbox's scenery
// and interface, 10 fighters of several parts, 40 turning arrows with trails and world text.
#include <benchmark/benchmark.h>

#include <cmath>

#include "content/sandbox.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/platform/storage.h"
#include "engine/render/camera.h"
#include "engine/render/render.h"
#include "engine/render/sprite.h"
#include "engine/render/text.h"
#include "engine/render/trail.h"

using namespace engine;

namespace {
void BuildHeavyFrame() {
  World& world = World::Get();
  world.Clear();
  content::RegisterSandbox();
  world.LoadSceneNow("Sandbox");
  // Fighters: a body of six turned parts each.
  for (int f = 0; f < 10; ++f) {
    GameObject* root = world.CreateObject("Fighter");
    root->transform().position({-2.0f + f * 1.3f, -3.2f});
    const char* parts[] = {"Sandbox/dummy_torso", "Sandbox/dummy_head", "Sandbox/dummy_arm",
                           "Sandbox/dummy_arm",   "Sandbox/dummy_leg",  "Sandbox/dummy_leg"};
    for (int p = 0; p < 6; ++p) {
      GameObject* part = world.CreateObject("Part", &root->transform());
      part->transform().localPosition({(p % 2) * 0.3f - 0.15f, 1.2f - p * 0.3f});
      part->transform().localRotation(float(p * 17 % 40) - 20);
      part->AddComponent<SpriteRenderer>(Sprites::Find(parts[p]))->sortingOrder(15);
    }
    GameObject* label = world.CreateObject("Hp", &root->transform());
    label->transform().localPosition({0, 2.0f});
    auto* t = label->AddComponent<TextMesh>();
    t->text("HP 100");
    t->characterSize(0.35f);
    t->outlineWidth(0.1f);
  }
  // Arrows in flight with their trails.
  for (int a = 0; a < 40; ++a) {
    GameObject* arrow = world.CreateObject("Arrow");
    arrow->transform().position({-10.0f + a * 0.5f, 2.0f * std::sin(a * 0.7f)});
    arrow->transform().rotation(float(a * 23 % 90) - 45);
    arrow->AddComponent<SpriteRenderer>(Sprites::Find("Sandbox/arrow"))->sortingOrder(20);
    auto* trail = arrow->AddComponent<TrailRenderer>();
    trail->time(10.0f);
    trail->minVertexDistance(0.05f);
  }
  // Move the arrows a few frames so their trails have points.
  for (int i = 0; i < 12; ++i) {
    for (auto* r : world.FindObjectsOfType<TrailRenderer>())
      r->transform().Translate(Vec2::FromAngleDeg(r->transform().rotation()) * 0.12f);
    world.Step(1.0f / 60);
  }
}

void BM_HeavyFrameSoftware1280x720(benchmark::State& state) {
  PlatformConfig config;
  config.headless = true;
  Platform* platform = Platform::Open(config);
  if (!platform) {
    state.SkipWithError("no platform");
    return;
  }
  platform->Resize(1280, 720);
  BuildHeavyFrame();
  Graphics& g = platform->graphics();
  g.DrawFrame();  // textures and text images are made on the first frame
  for (auto _ : state) g.DrawFrame();
  state.counters["renderers"] = double(Renderer::all().size());
  World::Get().Clear();
}
BENCHMARK(BM_HeavyFrameSoftware1280x720)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
}  // namespace

int main(int argc, char** argv) {
  // Benchmarks keep their settings away from the user's.
  auto dir = std::filesystem::temp_directory_path() / "arrowduel-bench-render";
  Paths::dataDir(dir);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Platform::Close();
  std::filesystem::remove_all(dir);
  return 0;
}
