// What the battle's art costs: the pictures drawn at start-up, group by group, and each
// background, drawn the first time a battle asks for it.
#include <benchmark/benchmark.h>

#include "content/art/art.h"
#include "content/art/parts.h"

namespace {

namespace art = content::art;

void Discard(art::Piece&& p) { benchmark::DoNotOptimize(p.bitmap.data()); }

// Everything RegisterArt draws at start-up.
void BM_EagerArt(benchmark::State& state) {
  for (auto _ : state) art::DrawEagerArt(Discard);
}
BENCHMARK(BM_EagerArt)->Unit(benchmark::kMillisecond);

void BM_EagerGroup(benchmark::State& state) {
  using Draw = void (*)(const art::Sink&);
  struct Group {
    const char* name;
    Draw draw;
  };
  static const Group groups[] = {{"fighters", art::DrawFighters}, {"weapons", art::DrawWeapons},
                                 {"arrows", art::DrawArrows},     {"fireballs", art::DrawFireballs},
                                 {"outfits", art::DrawOutfits},   {"supports", art::DrawSupports},
                                 {"hud", art::DrawHud},           {"effects", art::DrawEffects},
                                 {"logo", art::DrawLogo}};
  const Group& g = groups[state.range(0)];
  for (auto _ : state) g.draw(Discard);
  state.SetLabel(g.name);
}
BENCHMARK(BM_EagerGroup)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

void BM_Background(benchmark::State& state) {
  int index = int(state.range(0));
  for (auto _ : state) art::DrawBackground(index, Discard);
  state.SetLabel(art::BackgroundLayout(index).title);
}
BENCHMARK(BM_Background)->DenseRange(0, art::kBackgroundCount - 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
