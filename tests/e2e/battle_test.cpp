// Whole battles played headless through the pointer, as a player plays them, read back from
// the run's trace: one won at the first campaign level, one lost to arrows shot at the archer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "battle_driver.h"
#include "combat/projectiles/arrow.h"
#include "engine/render/screenshot.h"
#include "progression/the_weapon_manager.h"

using namespace engine;
using GAME_STATUS = GameManager::GAME_STATUS;
using GAME_MODE = TheEnumManager::GAME_MODE;

namespace {

class BattleTest : public BattleDriver {};

TEST_F(BattleTest, TheFirstCampaignLevelIsWonByAimedShots) {
  OpenBattle(1, GAME_MODE::campain);
  // The tutorial comes first and holds the battle.
  ASSERT_TRUE(Showing(POP_UP::tutorial));
  Seconds(1);
  ASSERT_TRUE(TapPopupButton(POP_UP::tutorial));
  EXPECT_FALSE(Showing(POP_UP::tutorial));
  ASSERT_TRUE(FramesUntil(
      [] { return Character::Instance() && Character::Instance()->bIntroMovingCompleted; }, 300));
  WinByAimedShots(12);
  ASSERT_TRUE(Game().GAME_MANAGER.IsCurrent(GAME_STATUS::victory));
  EXPECT_FALSE(TheLevel::Instance()->CheckEnemyAlive());
  EXPECT_GT(TheLevel::Instance()->iPlayerScore, 0);
  ASSERT_TRUE(FramesUntil([] { return Showing(POP_UP::victory); }, 600));

  auto trace = Trace();
  std::string missing;
  EXPECT_TRUE(InOrder(
      trace,
      {"status:loading", "scene:Gameplay", "bus:OnStartLevel", "popup:tutorial", "status:playing",
       "bus:OnLoadLevelDone", "bus:OnHidePopup", "bus:OnPlayerShot", "bus:OnNewArrow",
       "bus:OnCharacterDie", "bus:OnGameWin", "status:victory", "popup:victory"},
      &missing))
      << missing;
  // The hits name who was hit, by whose arrow, where; deaths name the enemy.
  int headshots = 0, deaths = 0, scores = 0;
  for (const auto& j : trace) {
    if (Key(j) == "bus:OnWeaponHitHeadshot" || Key(j) == "bus:OnWeaponHitBody") {
      EXPECT_EQ(j.value("owner", ""), "character") << j;
      EXPECT_NE(j.value("kind", "character"), "character") << j;
      EXPECT_TRUE(j.contains("id")) << j;
      EXPECT_FALSE(j.value("part", "").empty()) << j;
      headshots += Key(j) == "bus:OnWeaponHitHeadshot";
    }
    if (Key(j) == "bus:OnCharacterDie") {
      EXPECT_NE(j.value("kind", "character"), "character") << j;
      ++deaths;
    }
    scores += Key(j) == "score";
  }
  EXPECT_GE(headshots, 1);
  EXPECT_EQ(deaths, TheLevel::Instance()->iTOTAL_ENEMY);
  EXPECT_GE(scores, 1);
}

TEST_F(BattleTest, ABattleIsLostToArrowsShotAtTheArcher) {
  OpenBattle(3, GAME_MODE::campain);
  ASSERT_TRUE(FramesUntil(
      [] { return Character::Instance() && Character::Instance()->bIntroMovingCompleted; }, 300));
  // The first enemy to arrive shoots, as its kind does, along a curve to the archer's head.
  CharacterBase* enemy = nullptr;
  ASSERT_TRUE(FramesUntil(
      [&] {
        for (auto& ref : TheLevel::Instance()->LIST_ENEMY)
          if (ref && ref->gameObject().activeInHierarchy()) enemy = ref.get();
        return enemy != nullptr;
      },
      600));
  Character* archer = Character::Instance();
  for (int shot = 0; shot < 6 && !archer->isDie(); ++shot) {
    const WeaponData* weapon = enemy->WEAPON;
    ASSERT_NE(weapon, nullptr);
    GameObject* obj = Instantiate(*LoadTemplate(weapon->objPrefab));
    obj->SetActive(false);
    auto* arrow = obj->GetComponent<Arrow>();
    Vec2 from = enemy->CURRENT_POS() + Vec2{-0.6f, 1.0f};
    arrow->Init(enemy);
    arrow->SetBezierPath(from, archer->HEAD_POS(), 10);
    arrow->transform().position(from);
    obj->SetActive(true);
    Ref<GameObject> flying(obj);  // an enemy's arrow is deleted when it ends
    FramesUntil([&] { return !flying || !flying->activeInHierarchy(); }, 300);
  }
  ASSERT_TRUE(archer->isDie());
  EXPECT_TRUE(Game().GAME_MANAGER.IsCurrent(GAME_STATUS::gameover));
  ASSERT_TRUE(FramesUntil([] { return Showing(POP_UP::gameover); }, 200));
  Frames(30);
  if (const char* dir = std::getenv("ARROWDUEL_BATTLE_SHOTS")) {
    std::filesystem::create_directories(dir);
    SaveScreenshot(std::filesystem::path(dir) / "lost.png");
  }

  auto trace = Trace();
  std::string missing;
  EXPECT_TRUE(InOrder(trace,
                      {"status:loading", "scene:Gameplay", "status:playing", "bus:OnNewArrow",
                       "bus:OnWeaponHitHeadshot", "bus:OnCharacterDie", "bus:OnGameOver",
                       "status:gameover", "popup:gameover"},
                      &missing))
      << missing;
  for (const auto& j : trace)
    if (Key(j) == "bus:OnCharacterDie") {
      EXPECT_EQ(j.value("kind", ""), "character") << j;
    } else if (Key(j) == "bus:OnWeaponHitHeadshot") {
      EXPECT_EQ(j.value("kind", ""), "character") << j;
      EXPECT_EQ(j.value("owner", ""), "enemy_archer") << j;
    }
}

}  // namespace
