// A busy battle as a player plays it: the generated level 11 in nightmare (ten enemies, eight
// of them on the field at once), opened as --scene Gameplay opens it, headless, the archer
// shooting every 40 frames through the engine's input, as a finger does (a press on the field,
// a drag, a release, queued into the input and taken by the frames that follow) and, every
// third shot, by the keys (the aim turned with an arrow key, Space held and let go), while the
// enemies come onto the field, shoot back and die (the archer is given health and a hat that
// outlast the run, so that their hits land and the battle goes on). After the first twenty
// seconds the heap allocations of the next forty are counted, over malloc, and given per frame:
// the game's goal is none.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "alloc_count.h"  // every heap allocation of the program
#include "battle/the_level.h"
#include "battle_session.h"
#include "combat/fighters/character_base.h"
#include "combat/projectiles/arrow.h"
#include "engine/core/world.h"
#include "engine/ui/input.h"
#include "flow/the_event_manager.h"
#include "medians.h"

namespace {
using engine::Vec2;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kLevel = 11;
constexpr auto kMode = TheEnumManager::GAME_MODE::nightmare;
constexpr int kWarmFrames = 1200;     // the first enemies in, the first shots and deaths past
constexpr int kCountedFrames = 2400;  // the field filling up, shots, hits and deaths
constexpr int kShotEvery = 40;

std::filesystem::path DataDir() {
  return std::filesystem::temp_directory_path() / "arrowduel-bench-shooting";
}

// The archer's shots, in pixels of the 1280 x 720 field: pressed in front of the archer,
// dragged back and down to where each shot's angle and pull are set, released.
class Finger {
 public:
  // The pointer's part of frame `frame` of the battle, queued before the frame runs.
  void Before(int frame) {
    if (frame < kFirstShot) return;
    const int at = (frame - kFirstShot) % kShotEvery;
    const int shot = (frame - kFirstShot) / kShotEvery;
    if (shot % 3 == 2) {
      // By the keys: the aim up or down a little, then Space held and let go.
      const engine::KeyCode turn = shot % 2 ? engine::KeyCode::Up : engine::KeyCode::Down;
      if (at == 0) engine::Input::PushKey(turn, true);
      if (at == 6) engine::Input::PushKey(turn, false);
      if (at == 8) engine::Input::PushKey(engine::KeyCode::Space, true);
      if (at == 30) engine::Input::PushKey(engine::KeyCode::Space, false);
      return;
    }
    const Vec2 end = kEnds[static_cast<size_t>(shot) % kEndCount];
    if (at == 0) engine::Input::PushPointerDown({700, 300});
    if (at == 6) engine::Input::PushPointerMove({620, 330});
    if (at == 12) engine::Input::PushPointerMove(end);
    if (at == 30) engine::Input::PushPointerUp(end);
  }

 private:
  static constexpr int kFirstShot = 200;  // the archer has walked to its stand
  static constexpr size_t kEndCount = 6;
  static constexpr Vec2 kEnds[kEndCount] = {{520, 360}, {540, 360}, {500, 345},
                                            {560, 380}, {480, 330}, {520, 330}};
};

// What the counted frames held: shots the game took, the enemies' shots and blows, enemies
// that came and that died.
struct Tally {
  int shots = 0, enemyShots = 0, blows = 0;
  void OnShot() { ++shots; }
  void OnProjectile(Arrow* a) { enemyShots += a && !a->IsOwnedByPlayer(); }
  void OnHit(CharacterBase* c, Arrow* a) {
    blows += c && c->IsPlayer() && a && a->_CharacterOwner &&
             a->_CharacterOwner->Kind() == TheEnumManager::KIND_OF_CHARACTER::enemy_soldier;
  }
};

int Count(bool (*holds)(const CharacterBase&)) {
  int n = 0;
  if (TheLevel* level = TheLevel::Instance())
    for (const auto& ref : level->LIST_ENEMY)
      if (const CharacterBase* e = ref.get(); e && holds(*e)) ++n;
  return n;
}
bool Fallen(const CharacterBase& e) { return e.isDie(); }
bool Standing(const CharacterBase& e) { return e.gameObject().activeInHierarchy() && !e.isDie(); }

void BM_BusyBattleShootingThroughThePointer(benchmark::State& state) {
  for (auto _ : state) {
    BattleSession session(state, DataDir(), 1280, 720, kLevel, kMode);
    if (!session.ok() || !session.Load(state)) return;
    Finger finger;
    Tally tally;
    TheEventManager::OnPlayerShot += GameEvent(&tally, &Tally::OnShot);
    TheEventManager::OnNewArrow += ArrowEvent(&tally, &Tally::OnProjectile);
    TheEventManager::OnWeaponHitBody += CharacterHitEvent(&tally, &Tally::OnHit);
    engine::World& world = engine::World::Get();
    int frame = 0;
    auto step = [&] {
      finger.Before(frame++);
      world.Step(kDt);
    };
    step();
    if (!BattleSession::HardyPlayer()) {
      state.SkipWithError("no player archer");
      return;
    }
    while (frame < kWarmFrames) step();
    TheLevel* level = TheLevel::Instance();
    if (!level) {
      state.SkipWithError("no level");
      return;
    }
    // Each enemy's coming onto the field and its fall, as seen frame by frame (a fallen
    // enemy's body goes a few seconds later).
    const size_t enemies = level->LIST_ENEMY.size();
    std::vector<bool> came(enemies), fell(enemies);
    auto look = [&] {
      for (size_t i = 0; i < enemies; ++i)
        if (const CharacterBase* e = level->LIST_ENEMY[i].get()) {
          came[i] = came[i] || Standing(*e) || Fallen(*e);
          fell[i] = fell[i] || Fallen(*e);
        }
    };
    auto count = [](const std::vector<bool>& v) {
      return static_cast<double>(std::count(v.begin(), v.end(), true));
    };
    look();
    const double cameBefore = count(came), fellBefore = count(fell);
    const int shotsBefore = tally.shots, enemyShotsBefore = tally.enemyShots,
              blowsBefore = tally.blows;
    const long before = alloc_count::allocations();
    for (int i = 0; i < kCountedFrames; ++i) {
      step();
      look();
    }
    const long allocations = alloc_count::allocations() - before;
    state.counters["allocs/frame"] = double(allocations) / kCountedFrames;
    state.counters["allocs"] = double(allocations);
    state.counters["shots"] = tally.shots - shotsBefore;
    state.counters["enemy_shots"] = tally.enemyShots - enemyShotsBefore;
    state.counters["blows"] = tally.blows - blowsBefore;
    state.counters["arrivals"] = count(came) - cameBefore;
    state.counters["deaths"] = count(fell) - fellBefore;
    state.counters["standing"] = Count(Standing);
    TheEventManager::OnPlayerShot -= GameEvent(&tally, &Tally::OnShot);
    TheEventManager::OnNewArrow -= ArrowEvent(&tally, &Tally::OnProjectile);
    TheEventManager::OnWeaponHitBody -= CharacterHitEvent(&tally, &Tally::OnHit);
  }
}
BENCHMARK(BM_BusyBattleShootingThroughThePointer)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  MedianReporter reporter;
  if (!RunInTurns(argc, argv, reporter)) return 1;
  std::filesystem::remove_all(DataDir());
  const auto& runs = reporter.counters["BM_BusyBattleShootingThroughThePointer/"];
  if (runs.empty()) return 0;
  auto median = [&](const char* name) {
    auto it = runs.find(name);
    return it == runs.end() ? 0.0 : Median(it->second);
  };
  // The worst run counts: the first of the program also meets what is made once per program.
  auto worst = [&](const char* name) {
    auto it = runs.find(name);
    return it == runs.end() ? 0.0 : *std::max_element(it->second.begin(), it->second.end());
  };
  std::printf(
      "\nallocations per frame in a busy battle (level %d nightmare, %d frames counted after "
      "%d: %.0f shots through the pointer and the keys, %.0f enemy shots, %.0f soldiers' blows, "
      "%.0f arrivals, %.0f deaths): %.4f, worst of %zu runs (%.0f in all; goal 0)\n",
      kLevel, kCountedFrames, kWarmFrames, median("shots"), median("enemy_shots"), median("blows"),
      median("arrivals"), median("deaths"), worst("allocs/frame"), runs.begin()->second.size(),
      worst("allocs"));
  return 0;
}
