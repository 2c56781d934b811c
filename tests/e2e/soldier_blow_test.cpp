// A soldier's blow reaches the player as a hit of its hand weapon, which never flies: the trace
// writes that hit as it writes an arrow's, naming who struck whom with what.
#include <gtest/gtest.h>

#include "battle_driver.h"
#include "combat/fighters/enemy_soldier.h"
#include "flow/the_event_manager.h"

namespace {

class SoldierBlowTest : public BattleDriver {};

TEST_F(SoldierBlowTest, AHitOfTheHandWeaponIsTracedWithItsOwnerAndWeapon) {
  OpenBattle(8, TheEnumManager::GAME_MODE::campain);  // a soldier comes first
  CharacterBase* first = ArrivedEnemy();
  auto* soldier = dynamic_cast<EnemySoldier*>(first);
  ASSERT_NE(soldier, nullptr);
  ASSERT_NE(soldier->WEAPON, nullptr);
  TheEventManager::PostEnemy_OnWeaponHitBody(Character::Instance(),
                                             soldier->_soldierWeapon.get());
  const int lost = Character::Instance()->ORIGINAL_HP() - Character::Instance()->CURRENT_HP();
  EXPECT_EQ(lost, soldier->DAMAGE);
  int blows = 0;
  for (const auto& j : Trace())
    if (Key(j) == "bus:OnWeaponHitBody") {
      ++blows;
      EXPECT_EQ(j.value("kind", ""), "character") << j;
      EXPECT_EQ(j.value("owner", ""), "enemy_soldier") << j;
      EXPECT_EQ(j.value("owner_id", 0), soldier->iId) << j;
      EXPECT_EQ(j.value("weapon", ""), "soldier_weapon_1") << j;
    }
  EXPECT_EQ(blows, 1);
}

}  // namespace
