/*
 * Works out prices, unlocks, damage, health and speed from catalogue records. Ownership and
 * equipment are read from or written to the profile passed in, so a record holds no player state
 * and a changed profile still has to be saved by the caller. Weapons spell out the rules that
 * shields, hats and armours inherit from Wearable, which calls back into the UnlockRule functions
 * here.
 */
#include "progression/item_data.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "flow/game_math.h"

using namespace TheEnumManager;

// ---- weapons -------------------------------------------------------------------

bool WeaponData::ACTIVED(const ThePlayerData& profile) const {
  // The default weapon counts as owned without a profile entry, so setting it inactive does not
  // take it away.
  return eWeapon == WEAPON::weapon_defaul || profile.IsItemActived(eWeapon);
}
void WeaponData::ACTIVED(ThePlayerData& profile, bool value) const {
  profile.SetItemActive(eWeapon, value);
}
bool WeaponData::IS_CURRENT(const ThePlayerData& profile) const {
  return profile.WEAPON_IN_USE == eWeapon;
}
bool WeaponData::IS_CURRENT(ThePlayerData& profile, bool value) const {
  if (!value) return false;
  profile.WEAPON_IN_USE = eWeapon;
  return true;
}
int WeaponData::LEVEL_UNLOCK() const {
  return GameMath::GetLevelToUnlockWeapon(static_cast<int>(eWeapon));
}
bool WeaponData::UNLOCK(const ThePlayerData& profile) const {
  // The profile's level must be past the unlock level: with an unlock level of 5, a value of 6
  // passes and 5 does not.
  return profile.CURRENT_LEVEL_TO_UNLOCK_ITEM() - 1 >= LEVEL_UNLOCK();
}
int WeaponData::PRICE() const { return iBaseDamage * GameMath::UNIT_PRICE_WEAPON_DAMAGE; }

int WeaponData::DAMAGE_FOR_ENEMY(int level, GAME_MODE mode) const {
  // The growth is cut to a whole number before it is added: base 10 at level 7 gives 10 + 12 = 22,
  // 44 in nightmare, and a boss takes three times that.
  int growth = static_cast<int>(static_cast<float>(level) * 1.8f);
  int damage = iBaseDamage + growth;
  return mode == GAME_MODE::nightmare ? damage * 2 : damage;
}

float WeaponData::GetSpeed(float distance) const {
  // Distances up to 9 give 1.0, 12 gives 0.75, and 22.5 or more gives 0.4. Zero divides to
  // infinity and is capped at 1.0. The fireball cut comes after the clamp, so its range is 0.08 to
  // 0.2.
  float s = 9.0f / distance;
  if (std::isnan(s) || s > 1.0f) s = 1.0f;
  if (s < 0.4f) s = 0.4f;
  return eKindOfArrow == KIND_OF_ARROW::fireball ? s * 0.2f : s;
}

// ---- shields, hats, armours ----------------------------------------------------

int ShieldData::PRICE() const { return iConfig_BaseDefense * GameMath::UNIT_PRICE_SHIELD_DEFENSE; }
int ShieldData::UnlockRule(int index) { return GameMath::GetLevelToUnlockShield(index); }
int HatData::PRICE() const { return iConfig_Headshot * GameMath::UNIT_PRICE_HAT_DEFENSE; }
int HatData::UnlockRule(int index) { return GameMath::GetLevelToUnlockHat(index); }
int ArmorData::PRICE() const { return iConfig_HP * GameMath::UNIT_PRICE_ARMOR_HP; }
int ArmorData::UnlockRule(int index) { return GameMath::GetLevelToUnlockArmor(index); }

// ---- supports ------------------------------------------------------------------

int SupportData::GetCurrentValue(const ThePlayerData& profile) const {
  const ::Support* entry = profile.GetSupport(eSupport);
  return entry ? entry->iValue : 0;
}

void SupportData::SetValue(ThePlayerData& profile, int value) const {
  profile.SetSupport(eSupport, value);
}

// ---- fighters ------------------------------------------------------------------

int CharacterData::BASE_HP(int level, GAME_MODE mode) const {
  if (IsPlayer()) return iBaseHp;
  int h = iBaseHp + static_cast<int>(static_cast<float>(level) * 2.3f);
  // The cap comes before the doubling, so nightmare health can reach 400.
  if (h > 200) h = 200;
  return mode == GAME_MODE::nightmare ? h * 2 : h;
}

int CharacterData::BASE_HP_BOSS(int level, GAME_MODE mode) const {
  // Each band includes its upper level: 20 still gives 10, 21 gives 15. The factor multiplies
  // health already capped and doubled.
  int factor = level <= 20 ? 10 : level <= 50 ? 15 : level <= 80 ? 20 : 30;
  return BASE_HP(level, mode) * factor;
}

float CharacterData::GetAttackSpeed(int level) const {
  if (level < 5) return 7.0f;
  if (level < 10) return 6.0f;
  if (level < 30) return 5.0f;
  return 4.0f;
}

const engine::Template* CharacterData::GetPrefab() const {
  // A single entry serves any kind of fighter. With several entries, kinds other than archers get
  // null, as does an empty list.
  const std::string* path = nullptr;
  if (LIST_PREFAB.size() == 1) {
    path = &LIST_PREFAB[0];
  } else if (eKindOfCharacter == KIND_OF_CHARACTER::enemy_archer && !LIST_PREFAB.empty()) {
    path = &LIST_PREFAB[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(LIST_PREFAB.size())))];
  }
  return path ? engine::World::Get().LoadTemplate(*path) : nullptr;
}
