// Aimed shots at an enemy's head, played through the pointer as a player plays them: a hat takes
// its hits and falls off, then the bare head is a headshot that kills with one arrow.
#include <gtest/gtest.h>

#include <string>

#include "battle_driver.h"
#include "combat/fighters/designed_enemy.h"
#include "combat/fighters/enemy_archer.h"
#include "combat/fighters/item_text.h"
#include "content/fighters/fighters.h"
#include "engine/render/sprite.h"
#include "flow/pooling/the_object_pooling_manager.h"
#include "progression/outfit/character_outfit.h"
#include "progression/the_weapon_manager.h"

using namespace engine;
using TheEnumManager::HAT;
using TheEnumManager::POOL;
using TheEnumManager::SHIELD;
using Style = EnemyArcher::ARCHER_MOVE_STYLE;

namespace {

constexpr int kLevel = 13;  // no boss, no tutorial: a level of the test's own

class HeadshotTest : public BattleDriver {
 protected:
  // One still archer, bare-chested, wearing the hat.
  static void LevelWithOneArcher(HAT hat) {
    World::Get().RegisterTemplate("Levels/Level_" + std::to_string(kLevel), [hat](
                                                                                GameObject& root) {
      auto* level = root.AddComponent<TheLevel>();
      GameObject* e = World::Get().Instantiate(
          *LoadTemplate(content::fighters::ArcherTemplate(2, Style::no_move)), &root.transform());
      e->SetActive(false);
      auto* design = e->AddComponent<DesignedEnemy>();
      design->vStartingPos = Vec2{3.0f, 0.5f};
      design->eHat = hat;
      design->eShield = SHIELD::none;
      level->LIST_ENEMY.emplace_back(e->GetComponent<CharacterBase>());
    });
  }
  static int Score() { return TheLevel::Instance()->iPlayerScore; }
  // One aimed shot at the head, and the frames until the arrow is done and the bow ready.
  void ShootAtTheHead(CharacterBase& enemy) {
    auto head = aim::HeadOf(enemy);
    ASSERT_TRUE(head);
    ShootAt(*head);
    UntilTheShotIsDone();
  }
  static int FallingItems() {
    int n = 0;
    PoolingObject* pool = TheObjectPoolingManager::Instance()->GetObjectPooling(POOL::drop_item);
    for (auto& ref : pool->LIST_POOL) n += ref && ref->activeInHierarchy();
    return n;
  }
};

TEST_F(HeadshotTest, AHatTakesItsHitsAndFallsThenTheBareHeadDiesToOneArrow) {
  LevelWithOneArcher(HAT::hat_3);
  OpenBattle(kLevel, TheEnumManager::GAME_MODE::campain);
  ASSERT_TRUE(UntilTheArcherStands());
  Ref<CharacterBase> enemy = TheLevel::Instance()->LIST_ENEMY.at(0);
  ASSERT_TRUE(FramesUntil([&] { return enemy && enemy->gameObject().activeInHierarchy(); }, 600));
  ASSERT_NE(enemy->HAT, nullptr);
  const int hits = enemy->HAT->iConfig_Headshot;
  ASSERT_EQ(hits, 3);
  const int health = enemy->CURRENT_HP();
  CharacterOutfit* outfit = enemy->m_CharacterOutfit;
  ASSERT_NE(outfit->_hat->sprite(), nullptr);

  // Each arrow glances off the hat: 50 points, one hit less on the hat, no health lost.
  for (int shot = 1; shot <= hits; ++shot) {
    SCOPED_TRACE("shot " + std::to_string(shot));
    const int score = Score();
    ASSERT_NO_FATAL_FAILURE(ShootAtTheHead(*enemy));
    ASSERT_TRUE(enemy);
    EXPECT_EQ(Score(), score + 50);
    EXPECT_EQ(enemy->CURRENT_HP(), health);
    EXPECT_EQ(enemy->DEFENSE_HAT, hits - shot);
    if (shot < hits) {
      EXPECT_NE(enemy->HAT, nullptr);
      EXPECT_NE(outfit->_hat->sprite(), nullptr);
      EXPECT_EQ(enemy->_thisItemText->strContent,
                std::to_string(hits - shot) + "/" + std::to_string(hits));
    }
  }
  // The last one knocked it off: the head is bare and the hat falls away.
  EXPECT_EQ(enemy->HAT, nullptr);
  EXPECT_TRUE(outfit->bDropHat);
  EXPECT_EQ(outfit->_hat->sprite(), nullptr);
  EXPECT_FALSE(enemy->isDie());

  // The bare head: one arrow, a headshot for 1000, and the archer falls.
  const int score = Score();
  auto head = aim::HeadOf(*enemy);
  ASSERT_TRUE(head);
  ShootAt(*head);
  ASSERT_TRUE(FramesUntil([&] { return !enemy || enemy->isDie(); }, 120));
  ASSERT_TRUE(enemy);
  EXPECT_EQ(enemy->CURRENT_HP(), 0);
  EXPECT_EQ(Score(), score + 1000);
  ASSERT_TRUE(Game().objHeadshot);
  EXPECT_TRUE(Game().objHeadshot->activeSelf());
  EXPECT_GE(FallingItems(), 1);  // its bow goes too
}

}  // namespace
