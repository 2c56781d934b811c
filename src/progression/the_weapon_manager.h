#pragma once
// Holds the whole item catalogue for the run and answers lookups by enumeration value, and
// the fighters' equipment. On its first frame it gives a new profile the default stock of
// every battle support.
#include <vector>

#include "engine/core/object.h"
#include "engine/core/single_instance.h"
#include "progression/item_data.h"

struct Catalogue;

class TheWeaponManager : public engine::Component, public engine::SingleInstance<TheWeaponManager> {
 public:
  // A battle support's record.
  struct Support {
    SupportData _supportData;
  };

  bool IsLoadDone = false;
  std::vector<Support> LIST_SUPPORT;
  std::vector<WeaponData> LIST_WEAPON;
  std::vector<HatData> LIST_HAT;
  std::vector<ShieldData> LIST_SHIELD;
  std::vector<ArmorData> LIST_ARRMO;
  std::vector<CharacterData> LIST_CHARACTER_DATA;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Takes the lists of a loaded catalogue.
  void Fill(const Catalogue& catalogue);

  const WeaponData* GetWeapon(TheEnumManager::WEAPON weapon) const;
  const HatData* GetHat(TheEnumManager::HAT hat) const;
  const ShieldData* GetShield(TheEnumManager::SHIELD shield) const;
  const ArmorData* GetArmor(TheEnumManager::ARMOR armor) const;
  CharacterData* GetCharacterData(TheEnumManager::KIND_OF_CHARACTER kind);
  const Support* GetSupport(TheEnumManager::SUPPORT support) const;

  // A fighter's equipment: for the player, what the profile wears; for an enemy, a random
  // draw whose strength grows with the profile's level. None where there is none.
  const WeaponData* GetWeapon(CharacterData& fighter, const ThePlayerData& profile) const;
  const HatData* GetHat(CharacterData& fighter, const ThePlayerData& profile) const;
  const ShieldData* GetShield(CharacterData& fighter, const ThePlayerData& profile) const;
  const ArmorData* GetArrmor(const CharacterData& fighter, const ThePlayerData& profile) const;
  // The equipment search: random entries of the fighter's list until one of the class turns
  // up. Gives up after MAX_FIND + 1 tries with the list's first weapon, or no hat or shield.
  TheEnumManager::WEAPON FindWeapon(CharacterData& fighter,
                                    TheEnumManager::KIND_OF_ITEM_STRONG strong) const;
  TheEnumManager::HAT FindHat(CharacterData& fighter,
                              TheEnumManager::KIND_OF_ITEM_STRONG strong) const;
  TheEnumManager::SHIELD FindShield(CharacterData& fighter,
                                    TheEnumManager::KIND_OF_ITEM_STRONG strong) const;

  // Gives the profile each support's default stock where it has none, then IsLoadDone.
  void ApplySupportDefaults();
};
