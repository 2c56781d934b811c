// What the battle's art costs: the pictures drawn at start-up, group by group, and each
// background, drawn the first time a battle asks for it.
#include <benchmark/benchmark.h>

#include "content/art/art.h"
#include "content/art/parts.h"

namespace {

namespace art = content::art;

void Discard(art::Piece&& p) { benchmark::DoNotOptimize(p.bitmap.data()); }

// Everything RegisterArt draws at start-up, and what the first battle draws.
void BM_StartupArt(benchmark::State& state) {
  for (auto _ : state) art::DrawStartupArt(Discard);
}
BENCHMARK(BM_StartupArt)->Unit(benchmark::kMillisecond);

void BM_BattleArt(benchmark::State& state) {
  for (auto _ : state) art::DrawBattleArt(Discard);
}
BENCHMARK(BM_BattleArt)->Unit(benchmark::kMillisecond);

void BM_ArtGroup(benchmark::State& state) {
  using Draw = void (*)(const art::Sink&);
  struct Group {
    const char* name;
    Draw draw;
  };
  static const Group groups[] = {
      {"player", [](const art::Sink& s) { art::DrawFighters(s, false); }},
      {"enemies", [](const art::Sink& s) { art::DrawFighters(s, true); }},
      {"weapons", art::DrawWeapons},
      {"arrows", art::DrawArrows},
      {"fireballs", art::DrawFireballs},
      {"fireball icons", art::DrawFireballIcons},
      {"outfits", art::DrawOutfits},
      {"supports", art::DrawSupports},
      {"hud", art::DrawHud},
      {"menu hud", art::DrawMenuHud},
      {"effects", art::DrawEffects},
      {"logo", art::DrawLogo}};
  const Group& g = groups[state.range(0)];
  for (auto _ : state) g.draw(Discard);
  state.SetLabel(g.name);
}
BENCHMARK(BM_ArtGroup)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

void BM_Background(benchmark::State& state) {
  int index = int(state.range(0));
  for (auto _ : state) art::DrawBackground(index, Discard);
  state.SetLabel(art::BackgroundLayout(index).title);
}
BENCHMARK(BM_Background)->DenseRange(0, art::kBackgroundCount - 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
