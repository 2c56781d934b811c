#include "progression/the_weapon_manager.h"

#include "engine/core/world.h"
#include "progression/catalogue.h"
#include "progression/the_data_manager.h"

using namespace TheEnumManager;

namespace {
template <class List, class Key, class Value>
auto* FindFirst(List& list, Key key, Value value) {
  for (auto& record : list)
    if (record.*key == value) return &record;
  return static_cast<decltype(&list.front())>(nullptr);
}
}  // namespace

void TheWeaponManager::Awake() {
  if (!ClaimInstance(this, true)) return;
}

void TheWeaponManager::Start() {
  if (IsInstance(this)) ApplySupportDefaults();
}

void TheWeaponManager::OnDestroy() {
  if (!IsInstance(this)) return;
  ReleaseInstance(this);
}

void TheWeaponManager::Fill(const Catalogue& catalogue) {
  LIST_WEAPON = catalogue.weapons;
  LIST_SHIELD = catalogue.shields;
  LIST_HAT = catalogue.hats;
  LIST_ARRMO = catalogue.armors;
  LIST_CHARACTER_DATA = catalogue.characters;
  LIST_SUPPORT.clear();
  for (const SupportData& s : catalogue.supports) LIST_SUPPORT.push_back({s});
}

const WeaponData* TheWeaponManager::GetWeapon(WEAPON weapon) const {
  return FindFirst(LIST_WEAPON, &WeaponData::eWeapon, weapon);
}
const HatData* TheWeaponManager::GetHat(HAT hat) const {
  return FindFirst(LIST_HAT, &HatData::eHat, hat);
}
const ShieldData* TheWeaponManager::GetShield(SHIELD shield) const {
  return FindFirst(LIST_SHIELD, &ShieldData::eShield, shield);
}
const ArmorData* TheWeaponManager::GetArmor(ARMOR armor) const {
  return FindFirst(LIST_ARRMO, &ArmorData::eArmor, armor);
}
CharacterData* TheWeaponManager::GetCharacterData(KIND_OF_CHARACTER kind) {
  return FindFirst(LIST_CHARACTER_DATA, &CharacterData::eKindOfCharacter, kind);
}
const TheWeaponManager::Support* TheWeaponManager::GetSupport(SUPPORT support) const {
  for (const Support& s : LIST_SUPPORT)
    if (s._supportData.eSupport == support) return &s;
  return nullptr;
}

void TheWeaponManager::ApplySupportDefaults() {
  TheDataManager* data = TheDataManager::Instance();
  for (const Support& s : LIST_SUPPORT)
    if (data && !data->THE_DATA_PLAYER.GetSupport(s._supportData.eSupport))
      s._supportData.SetValue(s._supportData.iDefaultValue);
  IsLoadDone = true;
}
