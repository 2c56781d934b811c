// The menu's strength labels, worked out from the worn items as the labels show them.
#include <gtest/gtest.h>

#include "progression/the_weapon_manager.h"
#include "screens/menu/main_code_menu.h"
#include "screens/menu/mode_progress.h"
#include "support/fresh_state.h"

namespace {
using HAT = TheEnumManager::HAT;
using SHIELD = TheEnumManager::SHIELD;
using ARMOR = TheEnumManager::ARMOR;

class MenuStrengthTest : public FreshStateTest {
 protected:
  void SetUp() override {
    FreshStateTest::SetUp();
    catalogue = engine::World::Get().CreateObject("Catalogue")->AddComponent<TheWeaponManager>();
    WeaponData bow;
    bow.iBaseDamage = 20;
    catalogue->LIST_WEAPON.push_back(bow);
    HatData hat;
    hat.eHat = HAT::hat_1;
    hat.iConfig_Headshot = 3;
    hat.iConfig_HpExtral = 10;
    catalogue->LIST_HAT.push_back(hat);
    ShieldData shield;
    shield.eShield = SHIELD::shield_1;
    shield.iConfig_BaseDefense = 4;
    shield.iConfig_HpArmorExtral = 20;
    catalogue->LIST_SHIELD.push_back(shield);
    ArmorData armor;
    armor.eArmor = ARMOR::armor_1;
    armor.iConfig_HP = 50;
    armor.iConfig_DamageExtral = 15;
    catalogue->LIST_ARRMO.push_back(armor);
    CharacterData archer;
    archer.iBaseHp = 100;
    catalogue->LIST_CHARACTER_DATA.push_back(archer);
  }
  TheWeaponManager* catalogue = nullptr;
};

TEST_F(MenuStrengthTest, HealthDefencesAndDamageFollowTheWornItems) {
  struct Case {
    const char* what;
    HAT hat;
    SHIELD shield;
    ARMOR armor;
    PlayerStrength shows;  // hp, shield, hat, damage
  };
  const Case cases[] = {
      {"nothing worn", HAT::none, SHIELD::none, ARMOR::none, {100, 0, 0, 20}},
      {"a hat adds its share of the base", HAT::hat_1, SHIELD::none, ARMOR::none, {110, 0, 3, 20}},
      {"a shield alone adds no health", HAT::none, SHIELD::shield_1, ARMOR::none, {100, 4, 0, 20}},
      // 20 + 15 % of 20, truncated.
      {"an armour adds health and damage",
       HAT::none,
       SHIELD::none,
       ARMOR::armor_1,
       {150, 0, 0, 23}},
      // 100 + 10, then 50 + 20 % of 50.
      {"hat, armour and shield", HAT::hat_1, SHIELD::shield_1, ARMOR::armor_1, {170, 4, 3, 23}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ThePlayerData profile;
    profile.HAT_N_USE = c.hat;
    profile.SHIELD_IN_USE = c.shield;
    profile.CURRENT_ARMOR = c.armor;
    PlayerStrength s = MainCode_Menu::StrengthOf(profile, *catalogue);
    EXPECT_EQ(s.hp, c.shows.hp);
    EXPECT_EQ(s.shield, c.shows.shield);
    EXPECT_EQ(s.hat, c.shows.hat);
    EXPECT_EQ(s.damage, c.shows.damage);
  }
}

TEST_F(MenuStrengthTest, ABowMissingFromTheCatalogueLeavesNoDamage) {
  catalogue->LIST_WEAPON.clear();
  ThePlayerData profile;
  profile.CURRENT_ARMOR = ARMOR::armor_1;
  PlayerStrength s = MainCode_Menu::StrengthOf(profile, *catalogue);
  EXPECT_EQ(s.damage, 0);
  EXPECT_EQ(s.hp, 150);
}

TEST(ModeProgressTest, ThePipsCountTheLevelsPassedSinceTheLastBoss) {
  // The next level to play, and how many of its stretch of five are behind.
  const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {5, 4}, {6, 0}, {10, 4}, {11, 0}, {0, 0}};
  for (auto [next, passed] : cases)
    EXPECT_EQ(ModeProgress::PassedInStretch(next), passed) << "next level " << next;
}

}  // namespace
