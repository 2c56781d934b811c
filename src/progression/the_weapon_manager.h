#pragma once
// Holds the whole item catalogue for the run and answers lookups by enumeration value. On
// its first frame it gives a new profile the default stock of every battle support.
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

  // Gives the profile each support's default stock where it has none, then IsLoadDone.
  void ApplySupportDefaults();
};
