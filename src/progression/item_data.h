#pragma once
// The catalogue's records: weapons, shields, hats, armours, battle supports and fighter kinds.
// Plain data from content files that never changes at run time. What the player owns and
// wears lives in a profile, which the properties here are handed; they never save, since the
// live profile and its file belong to the data manager.
#include <string>
#include <vector>

#include "flow/the_enum_manager.h"
#include "progression/the_player_data.h"

namespace engine {
struct Template;
}

struct WeaponData {
  TheEnumManager::WEAPON eWeapon = TheEnumManager::WEAPON::weapon_defaul;
  TheEnumManager::KIND_OF_ARROW eKindOfArrow = TheEnumManager::KIND_OF_ARROW::arrow;
  TheEnumManager::KIND_OF_ITEM_STRONG eStrong = TheEnumManager::KIND_OF_ITEM_STRONG::weak;
  std::string sprWeapon;  // picture name
  std::string objPrefab;  // template path of the projectile
  int iBaseDamage = 0;

  // Bought; the default weapon always is.
  bool ACTIVED(const ThePlayerData& profile) const;
  void ACTIVED(ThePlayerData& profile, bool value) const;
  // Equipped. A weapon cannot be taken off: false changes nothing and answers false.
  bool IS_CURRENT(const ThePlayerData& profile) const;
  bool IS_CURRENT(ThePlayerData& profile, bool value) const;
  int LEVEL_UNLOCK() const;
  // May be bought: the level has been won in either mode.
  bool UNLOCK(const ThePlayerData& profile) const;
  int PRICE() const;

  int DAMAGE_FOR_CHARACTER() const { return iBaseDamage; }
  // Grows with the level; doubled in nightmare.
  int DAMAGE_FOR_ENEMY(int level, TheEnumManager::GAME_MODE mode) const;
  int DAMAGE_FOR_BOSS(int level, TheEnumManager::GAME_MODE mode) const {
    return 3 * DAMAGE_FOR_ENEMY(level, mode);
  }
  // Flight speed factor for a target at that distance: nearer is faster, in 0.4 to 1.0;
  // fireballs fly at a fifth of it.
  float GetSpeed(float distance) const;
};

// What shields, hats and armours share: bought, worn and unlocked, all kept in a profile.
// Item is the enumeration; Self names its member through Key(), the profile field that
// wears it through kWorn and its unlock rule through UnlockRule.
template <class Self, class Item>
struct Wearable {
  bool ACTIVED(const ThePlayerData& profile) const { return profile.IsItemActived(ItemKey()); }
  void ACTIVED(ThePlayerData& profile, bool value) const {
    profile.SetItemActive(ItemKey(), value);
  }
  bool IS_CURRENT(const ThePlayerData& profile) const { return profile.*Self::kWorn == ItemKey(); }
  // Taking one off leaves none worn. Always changes the profile (answers true).
  bool IS_CURRENT(ThePlayerData& profile, bool value) const {
    profile.*Self::kWorn = value ? ItemKey() : Item::none;
    return true;
  }
  int LEVEL_UNLOCK() const { return Self::UnlockRule(static_cast<int>(ItemKey())); }
  bool UNLOCK(const ThePlayerData& profile) const {
    return profile.CURRENT_LEVEL_TO_UNLOCK_ITEM() - 1 >= LEVEL_UNLOCK();
  }

 private:
  Item ItemKey() const { return static_cast<const Self*>(this)->Key(); }
};

struct ShieldData : Wearable<ShieldData, TheEnumManager::SHIELD> {
  std::string strName;
  TheEnumManager::SHIELD eShield = TheEnumManager::SHIELD::none;
  TheEnumManager::KIND_OF_ITEM_STRONG eStrong = TheEnumManager::KIND_OF_ITEM_STRONG::weak;
  std::string sprIcon;
  int iConfig_BaseDefense = 0;    // hits it takes before it drops
  int iConfig_HpArmorExtral = 0;  // percent added to the armour's health

  int PRICE() const;

  TheEnumManager::SHIELD Key() const { return eShield; }
  static constexpr auto kWorn = &ThePlayerData::SHIELD_IN_USE;
  static int UnlockRule(int index);
};

struct HatData : Wearable<HatData, TheEnumManager::HAT> {
  std::string strName;
  TheEnumManager::HAT eHat = TheEnumManager::HAT::none;
  TheEnumManager::KIND_OF_ITEM_STRONG eStrong = TheEnumManager::KIND_OF_ITEM_STRONG::weak;
  std::string sprIcon;
  int iConfig_Headshot = 0;  // head hits it takes before it drops
  int iConfig_HpExtral = 0;  // percent added to the wearer's base health

  int PRICE() const;

  TheEnumManager::HAT Key() const { return eHat; }
  static constexpr auto kWorn = &ThePlayerData::HAT_N_USE;
  static int UnlockRule(int index);
};

struct ArmorData : Wearable<ArmorData, TheEnumManager::ARMOR> {
  std::string strName;
  TheEnumManager::ARMOR eArmor = TheEnumManager::ARMOR::none;
  TheEnumManager::KIND_OF_ITEM_STRONG eStrong = TheEnumManager::KIND_OF_ITEM_STRONG::weak;
  std::string sprIcon;
  std::string sprArmor;  // body armour picture
  std::string sprCloak;  // cloak picture
  int iConfig_HP = 0;
  int iConfig_DamageExtral = 0;  // percent added to the wearer's weapon damage

  int PRICE() const;

  TheEnumManager::ARMOR Key() const { return eArmor; }
  static constexpr auto kWorn = &ThePlayerData::CURRENT_ARMOR;
  static int UnlockRule(int index);
};

struct SupportData {
  TheEnumManager::SUPPORT eSupport = TheEnumManager::SUPPORT::supper_arrow;
  std::string sprIcon;
  std::string strName;
  std::string strContent;
  int iDefaultValue = 2;       // stock of a new profile
  float fProccessTime = 0.0f;  // seconds the effect lasts in battle
  int iPrice = 0;              // coins for one more

  // The profile's stock (0 when it has none yet).
  int GetCurrentValue(const ThePlayerData& profile) const;
  void SetValue(ThePlayerData& profile, int value) const;
};

// A kind of fighter. Its equipment (the player's worn items, an enemy's random draw) is
// looked up by the catalogue holder, which has the item records.
class CharacterData {
 public:
  TheEnumManager::KIND_OF_CHARACTER eKindOfCharacter = TheEnumManager::KIND_OF_CHARACTER::character;
  std::vector<TheEnumManager::WEAPON> _LIST_CONFIG_WEAPON;  // first entry: the fallback
  std::vector<TheEnumManager::HAT> LIST_CONFIG_HAT;
  std::vector<TheEnumManager::SHIELD> LIST_CONFIG_SHIELD;
  std::vector<TheEnumManager::ARMOR> LIST_CONFIG_ARMOR;
  std::vector<std::string> LIST_PREFAB;  // template paths of the fighter's bodies
  int iBaseHp = 0;
  static constexpr int MAX_FIND = 10;
  int _count = 0;  // working values of the equipment search
  int _index = 0;

  // Enemies grow with the level and double in nightmare; the player does not.
  int BASE_HP(int level, TheEnumManager::GAME_MODE mode) const;
  int BASE_HP_BOSS(int level, TheEnumManager::GAME_MODE mode) const;
  // Seconds between an enemy's attacks.
  float GetAttackSpeed(int level) const;
  // The body template: the only one, or for archers a random one; none otherwise.
  const engine::Template* GetPrefab() const;

  bool IsPlayer() const { return eKindOfCharacter == TheEnumManager::KIND_OF_CHARACTER::character; }
};
