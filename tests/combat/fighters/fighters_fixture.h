#pragma once
// A battle's cast without the battle: the content registered, the profile and catalogue
// managers started, and helpers that make fighters as the battle does (the player archer from
// its template, enemies switched on and set up by their Init, as the level lets them in).
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../../engine/platform_fixture.h"
#include "combat/fighters/character.h"
#include "combat/projectiles/arrow.h"
#include "content/fighters/fighters.h"
#include "content/registry.h"
#include "engine/physics/physics.h"
#include "engine/render/screenshot.h"
#include "flow/the_event_manager.h"
#include "progression/startup.h"
#include "progression/the_data_manager.h"
#include "progression/the_weapon_manager.h"

// Counts the deaths the bus reports while it lives.
struct DeathCounter {
  DeathCounter() { TheEventManager::OnCharacterDie += CharacterEvent(this, &DeathCounter::On); }
  ~DeathCounter() { TheEventManager::OnCharacterDie -= CharacterEvent(this, &DeathCounter::On); }
  void On(CharacterBase* c) { deaths.push_back(c); }
  std::vector<CharacterBase*> deaths;
};

// Pictures for a look at them: ARROWDUEL_FIGHTER_SHOTS names a folder to write them in.
inline void Keep(const char* name) {
  if (const char* dir = std::getenv("ARROWDUEL_FIGHTER_SHOTS")) {
    std::filesystem::create_directories(dir);
    engine::SaveScreenshot(std::filesystem::path(dir) / name);
  }
}

// What the profile has the player wear.
struct Gear {
  TheEnumManager::WEAPON weapon;
  TheEnumManager::HAT hat;
  TheEnumManager::SHIELD shield;
  TheEnumManager::ARMOR armor;
  void WornBy(ThePlayerData& profile) const {
    profile.WEAPON_IN_USE = weapon;
    profile.HAT_N_USE = hat;
    profile.SHIELD_IN_USE = shield;
    profile.CURRENT_ARMOR = armor;
  }
  std::string Name() const {
    return std::string(TheEnumManager::ToString(weapon)) + " " +
           std::string(TheEnumManager::ToString(hat)) + " " +
           std::string(TheEnumManager::ToString(shield)) + " " +
           std::string(TheEnumManager::ToString(armor));
  }
};

class FightersTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    content::RegisterAll();
    ASSERT_TRUE(progression::StartPersistentManagers());
    Frames(1);
  }

  ThePlayerData& Profile() { return TheDataManager::Instance()->THE_DATA_PLAYER; }
  TheWeaponManager& Catalogue() { return *TheWeaponManager::Instance(); }

  // The player's archer, made from its template and started.
  Character* MakePlayer() {
    const engine::Template* t = world().LoadTemplate(content::fighters::kPlayer);
    EXPECT_NE(t, nullptr);
    if (!t) return nullptr;
    engine::GameObject* obj = world().Instantiate(*t);
    Frames(1);
    return obj->GetComponent<Character>();
  }
  // The archer once it stands at its stand, ready to shoot.
  Character* ReadyPlayer() {
    Character* c = MakePlayer();
    for (int i = 0; c && !c->bIntroMovingCompleted && i < 200; ++i) Frames(1);
    return c;
  }
  // An enemy let in as the level does: created, switched off, then switched on, marked as the
  // boss if it is one, and set up.
  template <class T>
  T* MakeEnemy(const std::string& path, bool boss = false) {
    const engine::Template* t = world().LoadTemplate(path);
    EXPECT_NE(t, nullptr) << path;
    if (!t) return nullptr;
    engine::GameObject* obj = world().Instantiate(*t, {1000, 1000}, 0);
    obj->SetActive(false);
    obj->SetActive(true);
    T* enemy = obj->GetComponent<T>();
    EXPECT_NE(enemy, nullptr) << path;
    if (!enemy) return nullptr;
    enemy->IsBoss = boss;
    enemy->Init();
    Frames(1);
    return enemy;
  }
  // A projectile shot by owner, standing in for the ones the battle flies.
  Arrow* ArrowOf(CharacterBase* owner) {
    engine::GameObject* obj = world().CreateObject("TestArrow");
    auto* arrow = obj->AddComponent<Arrow>();
    arrow->_CharacterOwner = engine::Ref<CharacterBase>(owner);
    return arrow;
  }
  static int DynamicBodies(const CharacterBase& c) {
    int n = 0;
    for (auto* rb : c.LIST_RIGI_BODY) n += rb->bodyType() == engine::BodyType::Dynamic;
    return n;
  }
};
