// The designed levels played in the battle scene with the real fighters: every enemy comes
// where the designer put it, wearing what the designer chose, the boss last on every fifth
// level; and a player's drag, aimed as the level's fairness check says it can be, hits each
// one that stands on raised ground.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "battle/battle_fixture.h"
#include "combat/fighters/character.h"
#include "combat/fighters/enemy_archer.h"
#include "content/levels/level_arcs.h"
#include "content/levels/level_design.h"
#include "engine/render/screenshot.h"
#include "progression/item_data.h"
#include "support/ceasefire.h"

using namespace engine;
using namespace TheEnumManager;
using content::levels::EnemyDesign;
using content::levels::LevelDesign;
using POP_UP = TheUiManager::POP_UP;

namespace {

class DesignedLevelsTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    designs_ = content::levels::LoadLevelDesigns();
    ASSERT_FALSE(designs_.empty());
  }
  // Opens the level and waits until all its enemies have come, keeping them from fighting
  // (soldiers stay where they come in), so the player stands through the wait and sees each
  // one where the level put it.
  void OpenAndWaitForAll(const LevelDesign& d) {
    OpenBattle(d.iLevel);
    Ceasefire::Call();
    if (Showing(POP_UP::tutorial)) TheUiManager::Instance()->HidePopup(POP_UP::tutorial);
    Seconds(2.0f + 4.0f * float(d.enemies.size() - 1) + 0.5f);
  }
  static Vec2 Screen(Vec2 world) { return Camera::main()->WorldToScreenPoint(world); }
  // A player's drag: press, pull to where the aim points, hold, let go.
  void Drag(float angle, float speed) {
    Character* archer = Character::Instance();
    PlayerInput probe;
    float pull = (speed - probe._minForce) * probe._minForce / probe._maxForce;
    Vec2 dir = Vec2::FromAngleDeg(angle);
    // The finger where the fairness check puts it: the bow turns towards it.
    Vec2 to = level_arcs::Aim::Finger(angle);
    EXPECT_NEAR(archer->CURRENT_POS().x, level_arcs::kStand.x, 1e-3f);
    Vec2 from = to - dir * pull;
    if (from.y < -6.8f || from.x < -12.2f) from = to + dir * pull;
    Input::PushPointerMove(Screen(from));
    Input::PushPointerDown(Screen(from));
    Frames(1);
    for (int i = 1; i <= 6; ++i) {
      Input::PushPointerMove(Screen(Vec2::Lerp(from, to, i / 6.0f)));
      Frames(1);
    }
    Input::PushPointerUp(Screen(to));
    Frames(1);
  }
  void SaveIfAsked(int level) {
    if (const char* dir = std::getenv("ARROWDUEL_LEVEL_SHOTS")) {
      std::filesystem::create_directories(dir);
      SaveScreenshot(std::filesystem::path(dir) / ("level_" + std::to_string(level) + ".png"));
    }
  }
  std::vector<LevelDesign> designs_;
};

TEST_F(DesignedLevelsTest, EveryEnemyComesWhereAndAsDesignedTheBossLast) {
  for (const LevelDesign& d : designs_) {
    SCOPED_TRACE("level " + std::to_string(d.iLevel));
    OpenAndWaitForAll(d);
    TheLevel& level = *TheLevel::Instance();
    ASSERT_FALSE(level.isDefaul);
    ASSERT_EQ(level.LIST_ENEMY.size(), d.enemies.size());
    for (size_t i = 0; i < d.enemies.size(); ++i) {
      const EnemyDesign& e = d.enemies[i];
      SCOPED_TRACE(std::to_string(i) + ": " + e.strTemplate);
      CharacterBase* enemy = level.LIST_ENEMY[i].get();
      ASSERT_NE(enemy, nullptr);
      EXPECT_TRUE(enemy->gameObject().activeInHierarchy());
      bool boss = GameMath::IsBossLevel(d.iLevel) && i + 1 == d.enemies.size();
      EXPECT_EQ(enemy->IsBoss, boss);
      if (e.vStartingPos) {
        EXPECT_NEAR(enemy->CURRENT_POS().x, e.vStartingPos->x, 1e-3f);
        EXPECT_NEAR(enemy->CURRENT_POS().y, e.vStartingPos->y, 1e-3f);
      }
      if (e.eHat) {
        EXPECT_EQ(enemy->HAT ? enemy->HAT->eHat : HAT::none, *e.eHat);
      }
      if (e.eShield) {
        EXPECT_EQ(enemy->SHIELD ? enemy->SHIELD->eShield : SHIELD::none, *e.eShield);
      }
      bool bossMage = boss && enemy->Kind() == KIND_OF_CHARACTER::enemy_magic;
      ASSERT_NE(enemy->WEAPON, nullptr);
      if (bossMage) {
        EXPECT_EQ(enemy->WEAPON->eWeapon, WEAPON::fireball_boss);
      } else if (e.eWeapon) {
        EXPECT_EQ(enemy->WEAPON->eWeapon, *e.eWeapon);
      }
      if (auto* archer = dynamic_cast<EnemyArcher*>(enemy); archer && e.bSuperEnemy) {
        EXPECT_EQ(archer->bSuperEnemy, *e.bSuperEnemy);
      }
    }
    SaveIfAsked(d.iLevel);
  }
}

// Standing still, no enemy stands in another: two soldiers of one level wait apart, so the
// player sees each of them.
TEST_F(DesignedLevelsTest, NoTwoEnemiesOfALevelStandInOnePlace) {
  for (const LevelDesign& d : designs_) {
    SCOPED_TRACE("level " + std::to_string(d.iLevel));
    OpenAndWaitForAll(d);
    const auto& list = TheLevel::Instance()->LIST_ENEMY;
    for (size_t i = 0; i < list.size(); ++i)
      for (size_t j = i + 1; j < list.size(); ++j) {
        ASSERT_TRUE(list[i] && list[j]);
        float apart = (list[i]->CURRENT_POS() - list[j]->CURRENT_POS()).Length();
        EXPECT_GT(apart, 1.2f) << d.enemies[i].strTemplate << " " << i << " and "
                               << d.enemies[j].strTemplate << " " << j;
      }
  }
}

TEST_F(DesignedLevelsTest, ADragAimedByTheFairnessCheckHitsEachEnemyOnRaisedGround) {
  level_arcs::Aim aim = level_arcs::PlayersAim();
  for (const LevelDesign& d : designs_) {
    SCOPED_TRACE("level " + std::to_string(d.iLevel));
    OpenAndWaitForAll(d);
    TheLevel& level = *TheLevel::Instance();
    ASSERT_EQ(level.LIST_ENEMY.size(), d.enemies.size());
    // (Read now: an enemy killed by a shot below is gone 2 s later.)
    std::vector<float> scales;
    std::vector<bool> raised;  // archers and mages; a soldier walks, wherever it waits
    for (auto& enemy : level.LIST_ENEMY) {
      scales.push_back(enemy->IsBoss ? 1.5f : 1.0f);
      raised.push_back(enemy->Kind() != KIND_OF_CHARACTER::enemy_soldier);
    }
    auto scaleOf = [&](size_t i) { return scales[i]; };
    for (size_t i = 0; i < d.enemies.size(); ++i) {
      const EnemyDesign& e = d.enemies[i];
      if (!e.vStartingPos || !raised[i]) continue;
      SCOPED_TRACE(std::to_string(i) + ": " + e.strTemplate);
      CharacterBase* enemy = level.LIST_ENEMY[i].get();
      ASSERT_NE(enemy, nullptr);
      float scale = scaleOf(i);
      level_arcs::Target target = level_arcs::TargetOf(
          level_arcs::LookOf(enemy->Kind(), e.strTemplate), *e.vStartingPos, scale);
      level_arcs::Obstacles in;
      for (size_t k = 0; k < d.enemies.size(); ++k) {
        if (!d.enemies[k].vStartingPos || !raised[k]) continue;
        in.grounds.push_back(level_arcs::GroundUnder(*d.enemies[k].vStartingPos, scaleOf(k)));
        if (k != i) in.bodies.push_back(level_arcs::BodyOf(*d.enemies[k].vStartingPos, scaleOf(k)));
      }
      auto shot = level_arcs::FairShot(aim, target, in);
      ASSERT_TRUE(shot);
      int hp = enemy->CURRENT_HP(), hat = enemy->DEFENSE_HAT, shield = enemy->DEFENSE_SHIELD;
      bool hatOn = enemy->HAT, shieldOn = enemy->SHIELD;
      Drag(shot->first, shot->second);
      Seconds(1.6f);
      bool struck = enemy->CURRENT_HP() < hp || enemy->DEFENSE_HAT < hat ||
                    enemy->DEFENSE_SHIELD < shield || hatOn != bool(enemy->HAT) ||
                    shieldOn != bool(enemy->SHIELD);
      EXPECT_TRUE(struck) << "angle " << shot->first << ", speed " << shot->second;
      Seconds(0.4f);  // the next shot may start
    }
  }
}

}  // namespace
