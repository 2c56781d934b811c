#pragma once
// The battle scene of a benchmark, as the program opens it with --scene Gameplay --level N
// --mode M: a fresh program state, a headless platform of a size, the game's content and
// persistent managers, then the scene. Everything goes again when the session ends.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "combat/fighters/character.h"
#include "content/registry.h"
#include "engine/core/program_state.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/platform/storage.h"
#include "engine/render/render.h"
#include "flow/the_enum_manager.h"
#include "progression/startup.h"
#include "progression/the_data_manager.h"
#include "progression/the_weapon_manager.h"

class BattleSession {
 public:
  using GAME_MODE = TheEnumManager::GAME_MODE;

  BattleSession(benchmark::State& state, const std::filesystem::path& dataDir, int w, int h,
                int level, GAME_MODE mode, bool drawn = false) {
    engine::ProgramState::Reset();
    engine::Paths::dataDir(dataDir);
    engine::PlatformConfig config;
    config.headless = true;
    platform_ = engine::Platform::Open(config);
    if (!platform_) {
      state.SkipWithError("no headless platform");
      return;
    }
    platform_->Resize(w, h);
    engine::Random::Seed(20261224);
    // The drawn runs draw every frame, as a window does.
    platform_->graphics().drawsEveryFrame(drawn);
    content::RegisterAll();
    if (!progression::StartPersistentManagers()) {
      state.SkipWithError("the persistent managers did not start");
      return;
    }
    level_ = level;
    mode_ = mode;
    ok_ = true;
  }
  // Opens the battle (again): the level and mode hold for the run, as --level and --mode.
  bool Load(benchmark::State& state) {
    TheDataManager::Instance()->OverrideForRun(level_, mode_);
    if (!engine::World::Get().LoadSceneNow("Gameplay")) {
      state.SkipWithError("no Gameplay scene");
      return false;
    }
    return true;
  }
  ~BattleSession() { engine::ProgramState::Reset(); }
  // The enemies fight back: the player archer of the battle open now (once it is there, after
  // the scene's first frame) gets health and a hat that outlast any run, so that the battle goes
  // on with every hit still landing (a head hit on the hat, a body hit on its health).
  static bool HardyPlayer() {
    Character* archer = Character::Instance();
    TheWeaponManager* catalogue = TheWeaponManager::Instance();
    if (!archer || !catalogue) return false;
    archer->ORIGINAL_HP(999999);
    archer->HAT = catalogue->GetHat(TheEnumManager::HAT::hat_1);
    archer->DEFENSE_HAT = 1 << 30;
    return archer->HAT != nullptr;
  }
  BattleSession(const BattleSession&) = delete;
  BattleSession& operator=(const BattleSession&) = delete;
  bool ok() const { return ok_; }
  engine::Graphics& graphics() { return platform_->graphics(); }

 private:
  engine::Platform* platform_ = nullptr;
  int level_ = 1;
  GAME_MODE mode_ = GAME_MODE::campain;
  bool ok_ = false;
};
