#pragma once
// The catalogue's records: weapons, shields, hats, armours, battle supports and fighter kinds.
// Their numbers come from content files and never change at run time; what the player owns
// and wears lives in the profile, reached through the properties here.
#include <string>
#include <vector>

#include "progression/the_enum_manager.h"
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
  bool ACTIVED() const;
  void ACTIVED(bool value) const;
  // Equipped. A weapon cannot be taken off: false changes nothing.
  bool IS_CURRENT() const;
  void IS_CURRENT(bool value) const;
  int LEVEL_UNLOCK() const;
  // May be bought: the level has been won in either mode.
  bool UNLOCK() const;
  int PRICE() const;

  int DAMAGE_FOR_CHARACTER() const { return iBaseDamage; }
  // Grows with the level; doubled in nightmare.
  int DAMAGE_FOR_ENEMY() const;
  int DAMAGE_FOR_BOSS() const { return 3 * DAMAGE_FOR_ENEMY(); }
  // Flight speed factor for a target at that distance: nearer is faster, in 0.4 to 1.0;
  // fireballs fly at a fifth of it.
  float GetSpeed(float distance) const;
};

namespace progression {
// The live profile, or none before the data manager exists; and its save.
ThePlayerData* LiveProfile();
void SaveLiveProfile();
int LevelToUnlockItems();
}  // namespace progression

// What shields, hats and armours share: bought, worn and unlocked, all kept in the profile.
// Item is the enumeration; Self names its member through Key(), the profile field that
// wears it through kWorn and its unlock rule through UnlockRule.
template <class Self, class Item>
struct Wearable {
  bool ACTIVED() const {
    ThePlayerData* p = progression::LiveProfile();
    return p && p->IsItemActived(ItemKey());
  }
  void ACTIVED(bool value) const {
    if (ThePlayerData* p = progression::LiveProfile()) {
      p->SetItemActive(ItemKey(), value);
      progression::SaveLiveProfile();
    }
  }
  bool IS_CURRENT() const {
    ThePlayerData* p = progression::LiveProfile();
    return (p ? p->*Self::kWorn : ThePlayerData().*Self::kWorn) == ItemKey();
  }
  // Taking one off leaves none worn.
  void IS_CURRENT(bool value) const {
    if (ThePlayerData* p = progression::LiveProfile()) {
      p->*Self::kWorn = value ? ItemKey() : Item::none;
      progression::SaveLiveProfile();
    }
  }
  int LEVEL_UNLOCK() const { return Self::UnlockRule(static_cast<int>(ItemKey())); }
  bool UNLOCK() const { return progression::LevelToUnlockItems() - 1 >= LEVEL_UNLOCK(); }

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
  int GetCurrentValue() const;
  // Sets the stock and saves.
  void SetValue(int value) const;
};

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
  int _count = 0;
  int _index = 0;

  int BASE_HP() const;
  int BASE_HP_BOSS() const;
  // Seconds between an enemy's attacks.
  float GetAttackSpeed() const;
  // The body template: the only one, or for archers a random one; none otherwise.
  const engine::Template* GetPrefab() const;

  // The player's equipped items, or an enemy's random equipment for the level; none where
  // there is none.
  const WeaponData* GetWeapon();
  const WeaponData* GetWeapon(TheEnumManager::WEAPON weapon) const;
  const HatData* GetHat();
  const ShieldData* GetShield();
  const ArmorData* GetArrmor() const;

  TheEnumManager::WEAPON FindWeapon(TheEnumManager::KIND_OF_ITEM_STRONG strong);
  TheEnumManager::HAT FindHat(TheEnumManager::KIND_OF_ITEM_STRONG strong);
  TheEnumManager::SHIELD FindShield(TheEnumManager::KIND_OF_ITEM_STRONG strong);

 private:
  bool IsPlayer() const { return eKindOfCharacter == TheEnumManager::KIND_OF_CHARACTER::character; }
};
