/*
 * Keeps a copy of the item catalogue and decides what each fighter carries into battle. For the
 * player the profile's equipped items are looked up directly. For an enemy the profile's level
 * selects a row of odds, a random draw in that row gives a strength class, and a bounded random
 * search of the fighter's own list gives an item of that class. Fill has to run before Start, or
 * the support defaults have no records to work from.
 */
#include "progression/the_weapon_manager.h"

#include <optional>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "progression/catalogue.h"
#include "progression/the_data_manager.h"

using namespace TheEnumManager;

namespace {
// Returns a pointer into the list itself, so it holds only until the list is refilled or grows.
// The cast gives null the same pointer type as &record, which the deduced return type needs;
// list.front() is never evaluated, so an empty list is fine.
template <class List, class Key, class Value>
auto* FindFirst(List& list, Key key, Value value) {
  for (auto& record : list)
    if (record.*key == value) return &record;
  return static_cast<decltype(&list.front())>(nullptr);
}

// Strength class of a draw r in 0..100 by level: the highest r of each class, -1 where the
// class does not come up; above the last, the enemy gets none.
struct StrengthBand {
  int upToLevel, weak, medium, strong;
};
// Every row reaches 100, so an enemy always draws a weapon class. At level 15 the row for 20
// applies: r up to 80 is weak, 81 to 95 medium, 96 to 100 strong.
constexpr StrengthBand kWeaponBands[] = {
    {5, 100, -1, -1},  {10, 90, 100, -1},  {20, 80, 95, 100},      {40, 70, 90, 100},
    {80, 40, 70, 100}, {100, 30, 80, 100}, {1 << 30, 20, 50, 100},
};
// These rows stop short of 100, which leaves some enemies bare: at level 15, r up to 40 is weak,
// 41 to 50 medium, 51 to 55 strong, and 56 or more gives nothing.
constexpr StrengthBand kWearBands[] = {
    {5, 10, -1, -1},  {10, 10, 20, -1},  {20, 40, 50, 55},      {40, 50, 60, 65},
    {80, 60, 70, 75}, {100, 60, 75, 80}, {1 << 30, 50, 70, 80},
};

template <size_t N>
std::optional<KIND_OF_ITEM_STRONG> DrawStrength(const StrengthBand (&bands)[N], int level) {
  int r = engine::Random::Range(0, 101);
  const StrengthBand* band = &bands[N - 1];
  // Rows must stay sorted by upToLevel, because the first one that covers the level wins; level 5
  // takes the first row, level 6 the second.
  for (const StrengthBand& b : bands) {
    if (level <= b.upToLevel) {
      band = &b;
      break;
    }
  }
  // The limits are tested in ascending order, and a limit of -1 can never match since r is at
  // least 0.
  if (r <= band->weak) return KIND_OF_ITEM_STRONG::weak;
  if (r <= band->medium) return KIND_OF_ITEM_STRONG::medium;
  if (r <= band->strong) return KIND_OF_ITEM_STRONG::strong;
  return std::nullopt;
}

// Draws with repetition, so an item of the class can be missed even when the list has one; the
// limit on misses is what ends the loop when there is none. An entry without a catalogue record
// counts as a miss. The fighter's _index and _count are the working variables, which is why
// callers need a fighter they can change.
template <class Item, class Lookup>
std::optional<Item> Search(const std::vector<Item>& list, KIND_OF_ITEM_STRONG strong,
                           CharacterData& fighter, Lookup lookup) {
  fighter._count = 0;
  // Must come before the draw: an empty list has no index to pick.
  if (list.empty()) return std::nullopt;
  int size = static_cast<int>(list.size());
  fighter._index = engine::Random::Range(0, size);
  while (true) {
    const auto* record = lookup(list[static_cast<size_t>(fighter._index)]);
    if (record && record->eStrong == strong) return list[static_cast<size_t>(fighter._index)];
    fighter._index = engine::Random::Range(0, size);
    ++fighter._count;
    if (fighter._count > CharacterData::MAX_FIND) return std::nullopt;
  }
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

// Replaces the lists, so record pointers obtained earlier must not be used afterwards.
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
  // A new profile takes every default, then is saved once (each save waits for the disk).
  if (TheDataManager* data = TheDataManager::Instance()) {
    bool given = false;
    // Only a missing entry gets the default: a support used down to 0 still has its entry and is
    // not refilled.
    for (const Support& s : LIST_SUPPORT)
      if (!data->THE_DATA_PLAYER.GetSupport(s._supportData.eSupport)) {
        s._supportData.SetValue(data->THE_DATA_PLAYER, s._supportData.iDefaultValue);
        given = true;
      }
    if (given) data->SaveDataPlayer();
  }
  // Set even when there is no data manager and nothing was given.
  IsLoadDone = true;
}

// ---- fighters' equipment -------------------------------------------------------

const WeaponData* TheWeaponManager::GetWeapon(CharacterData& fighter,
                                              const ThePlayerData& profile) const {
  if (fighter.IsPlayer()) return GetWeapon(profile.WEAPON_IN_USE);
  std::optional<KIND_OF_ITEM_STRONG> strong = DrawStrength(kWeaponBands, profile.CURRENT_LEVEL());
  // The weak fallback covers a draw without a class, so an enemy is always searched a weapon.
  return GetWeapon(FindWeapon(fighter, strong.value_or(KIND_OF_ITEM_STRONG::weak)));
}

const HatData* TheWeaponManager::GetHat(CharacterData& fighter,
                                        const ThePlayerData& profile) const {
  if (fighter.IsPlayer()) return GetHat(profile.HAT_N_USE);
  std::optional<KIND_OF_ITEM_STRONG> strong = DrawStrength(kWearBands, profile.CURRENT_LEVEL());
  // No class means no search at all. A search that fails yields HAT::none, and the result is then
  // whatever record the catalogue holds for that value, or null.
  return strong ? GetHat(FindHat(fighter, *strong)) : nullptr;
}

const ShieldData* TheWeaponManager::GetShield(CharacterData& fighter,
                                              const ThePlayerData& profile) const {
  if (fighter.IsPlayer()) return GetShield(profile.SHIELD_IN_USE);
  std::optional<KIND_OF_ITEM_STRONG> strong = DrawStrength(kWearBands, profile.CURRENT_LEVEL());
  return strong ? GetShield(FindShield(fighter, *strong)) : nullptr;
}

const ArmorData* TheWeaponManager::GetArrmor(const CharacterData& fighter,
                                             const ThePlayerData& profile) const {
  return fighter.IsPlayer() ? GetArmor(profile.CURRENT_ARMOR) : nullptr;  // enemies wear none
}

WEAPON TheWeaponManager::FindWeapon(CharacterData& fighter, KIND_OF_ITEM_STRONG strong) const {
  const std::vector<WEAPON>& list = fighter._LIST_CONFIG_WEAPON;
  std::optional<WEAPON> found =
      Search(list, strong, fighter, [this](WEAPON w) { return GetWeapon(w); });
  if (found) return *found;
  // The first configured weapon stands in whatever its strength, so list order matters.
  return list.empty() ? WEAPON::weapon_defaul : list.front();
}

HAT TheWeaponManager::FindHat(CharacterData& fighter, KIND_OF_ITEM_STRONG strong) const {
  return Search(fighter.LIST_CONFIG_HAT, strong, fighter, [this](HAT h) { return GetHat(h); })
      .value_or(HAT::none);
}

SHIELD TheWeaponManager::FindShield(CharacterData& fighter, KIND_OF_ITEM_STRONG strong) const {
  return Search(fighter.LIST_CONFIG_SHIELD, strong, fighter,
                [this](SHIELD s) { return GetShield(s); })
      .value_or(SHIELD::none);
}
