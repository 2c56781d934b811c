// Drawing costs. A steady Sandbox frame headless (logic only, nothing to draw) and drawn by the
// software renderer at 1920 x 1080, with the heap allocations of each frame; a heavy battle frame
// (the sandbox's scenery and interface, 10 fighters of several parts, 40 turning arrows with
// trails and world text) drawn by the software renderer at 1280 x 720 and 1920 x 1080, each
// frame timed (the median and the worst are printed after the table); and, when
// a display is there (DISPLAY, for example under Xvfb), a Sandbox frame in a real 1920 x 1080
// window drawn and presented by SDL's software renderer, which must stay under 16.7 ms, and by
// its accelerated one.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "alloc_count.h"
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
constexpr float kFrame = 1.0f / 60.0f;

Platform* OpenHeadless(benchmark::State& state, int w, int h) {
  PlatformConfig config;
  config.headless = true;
  Platform* platform = Platform::Open(config);
  if (!platform || !platform->headless()) {
    state.SkipWithError("no headless platform");
    return nullptr;
  }
  platform->Resize(w, h);
  return platform;
}

void LoadSandbox() {
  World& world = World::Get();
  world.Clear();
  content::RegisterSandbox();
  world.LoadSceneNow("Sandbox");
  // Past the first frames: art uploaded, text drawn, caches and buffers grown.
  for (int i = 0; i < 120; ++i) world.Step(kFrame);
}

// One frame stepped, and drawn when the step itself did not draw it.
void StepAndDraw(Graphics& g) {
  long drawn = g.framesDrawn();
  World::Get().Step(kFrame);
  if (g.framesDrawn() == drawn) g.DrawFrame();
}

void ReportAllocations(benchmark::State& state, long allocations) {
  state.counters["allocs/frame"] =
      benchmark::Counter(double(allocations) / double(std::max<int64_t>(1, state.iterations())));
}

void BM_SandboxFrameHeadless(benchmark::State& state) {
  if (!OpenHeadless(state, 1280, 720)) return;
  LoadSandbox();
  long before = alloc_count::allocations();
  for (auto _ : state) World::Get().Step(kFrame);
  ReportAllocations(state, alloc_count::allocations() - before);
  World::Get().Clear();
}
BENCHMARK(BM_SandboxFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_SandboxFrameDrawnSoftware1920x1080(benchmark::State& state) {
  Platform* platform = OpenHeadless(state, 1920, 1080);
  if (!platform) return;
  LoadSandbox();
  Graphics& g = platform->graphics();
  // Past the frames the still background takes to settle.
  for (int i = 0; i < 90; ++i) StepAndDraw(g);
  long before = alloc_count::allocations();
  for (auto _ : state) StepAndDraw(g);
  ReportAllocations(state, alloc_count::allocations() - before);
  state.counters["renderers"] = double(Renderer::all().size());
  state.counters["in_background"] = double(g.backgroundRenderers());
  World::Get().Clear();
  platform->Resize(1280, 720);
}
BENCHMARK(BM_SandboxFrameDrawnSoftware1920x1080)->Unit(benchmark::kMillisecond);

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
    world.Step(kFrame);
  }
}

// Every timed frame of a kind, over all its runs, in milliseconds: printed after the table.
std::map<std::string, std::vector<double>>& FrameTimes() {
  static std::map<std::string, std::vector<double>> times;
  return times;
}

void HeavyFrame(benchmark::State& state, int w, int h) {
  Platform* platform = OpenHeadless(state, w, h);
  if (!platform) return;
  BuildHeavyFrame();
  Graphics& g = platform->graphics();
  // Textures and text images are made on the first frame; then the still background settles.
  for (int i = 0; i < 90; ++i) g.DrawFrame();
  std::vector<double>& times = FrameTimes()[std::to_string(w) + "x" + std::to_string(h)];
  times.reserve(times.size() + 100000);
  long before = alloc_count::allocations();
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    g.DrawFrame();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  ReportAllocations(state, alloc_count::allocations() - before);
  state.counters["renderers"] = double(Renderer::all().size());
  World::Get().Clear();
  platform->Resize(1280, 720);
}

void BM_HeavyFrameSoftware1280x720(benchmark::State& state) { HeavyFrame(state, 1280, 720); }
BENCHMARK(BM_HeavyFrameSoftware1280x720)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_HeavyFrameSoftware1920x1080(benchmark::State& state) { HeavyFrame(state, 1920, 1080); }
BENCHMARK(BM_HeavyFrameSoftware1920x1080)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The window is opened last: the headless platform goes first.
void WindowFrame(benchmark::State& state, RendererChoice choice) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no display (run under xvfb-run -s '-screen 0 1920x1080x24')");
    return;
  }
  Platform::Close();
  PlatformConfig config;
  config.width = 1920;
  config.height = 1080;
  config.vsync = false;
  config.renderer = choice;
  Platform* platform = Platform::Open(config);
  if (!platform || platform->headless()) {
    state.SkipWithError("no window");
    return;
  }
  if ((platform->rendererName() == "software") != (choice == RendererChoice::Software)) {
    state.SkipWithError(("the renderer is " + platform->rendererName()).c_str());
    Platform::Close();
    return;
  }
  state.SetLabel(platform->rendererName());
  LoadSandbox();
  if (platform->width() != 1920 || platform->height() != 1080) {
    state.SkipWithError("the window is not 1920 x 1080 (is the screen smaller?)");
    Platform::Close();
    return;
  }
  Graphics& g = platform->graphics();
  for (int i = 0; i < 90; ++i) StepAndDraw(g);
  std::vector<double> ms;
  ms.reserve(100000);
  long before = alloc_count::allocations();
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    StepAndDraw(g);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
  }
  ReportAllocations(state, alloc_count::allocations() - before);
  if (!ms.empty()) {
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
  }
  World::Get().Clear();
  Platform::Close();
}

void BM_SandboxFrameWindowSoftware1920x1080(benchmark::State& state) {
  WindowFrame(state, RendererChoice::Software);
}
BENCHMARK(BM_SandboxFrameWindowSoftware1920x1080)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// For comparison: SDL's accelerated renderer (under Xvfb, OpenGL drawn by the CPU).
void BM_SandboxFrameWindowAccelerated1920x1080(benchmark::State& state) {
  WindowFrame(state, RendererChoice::Accelerated);
}
BENCHMARK(BM_SandboxFrameWindowAccelerated1920x1080)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
}  // namespace

int main(int argc, char** argv) {
  // Benchmarks keep their settings away from the user's.
  auto dir = std::filesystem::temp_directory_path() / "arrowduel-bench-render";
  Paths::dataDir(dir);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Each drawn heavy frame on lines of their own after the table, over every run.
  for (auto& [size, ms] : FrameTimes()) {
    if (ms.empty()) continue;
    std::sort(ms.begin(), ms.end());
    std::printf("heavy frame drawn at %s: median %.2f ms, worst %.2f ms (%zu frames)\n",
                size.c_str(), ms[ms.size() / 2], ms.back(), ms.size());
  }
  World::Get().Clear();
  Platform::Close();
  std::filesystem::remove_all(dir);
  return 0;
}
