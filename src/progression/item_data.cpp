#include "progression/item_data.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "flow/game_math.h"
#include "progression/the_data_manager.h"
#include "progression/the_weapon_manager.h"

using namespace TheEnumManager;

ThePlayerData* progression::LiveProfile() {
  TheDataManager* data = TheDataManager::Instance();
  return data ? &data->THE_DATA_PLAYER : nullptr;
}

void progression::SaveLiveProfile() {
  if (TheDataManager* data = TheDataManager::Instance()) data->SaveDataPlayer();
}

int progression::LevelToUnlockItems() {
  ThePlayerData* p = LiveProfile();
  return p ? p->CURRENT_LEVEL_TO_UNLOCK_ITEM() : ThePlayerData().CURRENT_LEVEL_TO_UNLOCK_ITEM();
}

namespace {
using progression::LiveProfile;

const TheWeaponManager* Holder() { return TheWeaponManager::Instance(); }

// Strength class of a draw r in 0..100 by level: the highest r of each class, -1 where the
// class does not come up; above the last, the enemy gets none.
struct StrengthBand {
  int upToLevel, weak, medium, strong;
};
constexpr StrengthBand kWeaponBands[] = {
    {5, 100, -1, -1},  {10, 90, 100, -1},  {20, 80, 95, 100},      {40, 70, 90, 100},
    {80, 40, 70, 100}, {100, 30, 80, 100}, {1 << 30, 20, 50, 100},
};
constexpr StrengthBand kWearBands[] = {
    {5, 10, -1, -1},  {10, 10, 20, -1},  {20, 40, 50, 55},      {40, 50, 60, 65},
    {80, 60, 70, 75}, {100, 60, 75, 80}, {1 << 30, 50, 70, 80},
};

template <size_t N>
std::optional<KIND_OF_ITEM_STRONG> DrawStrength(const StrengthBand (&bands)[N]) {
  int r = engine::Random::Range(0, 101);
  int level = GameMath::CurrentLevel();
  const StrengthBand* band = &bands[N - 1];
  for (const StrengthBand& b : bands) {
    if (level <= b.upToLevel) {
      band = &b;
      break;
    }
  }
  if (r <= band->weak) return KIND_OF_ITEM_STRONG::weak;
  if (r <= band->medium) return KIND_OF_ITEM_STRONG::medium;
  if (r <= band->strong) return KIND_OF_ITEM_STRONG::strong;
  return std::nullopt;
}

// Random entries of the list until one of the class turns up, at most MAX_FIND + 1 tries.
template <class Item, class Lookup>
std::optional<Item> Search(const std::vector<Item>& list, KIND_OF_ITEM_STRONG strong, int& count,
                           int& index, Lookup lookup) {
  count = 0;
  if (list.empty()) return std::nullopt;
  int size = static_cast<int>(list.size());
  index = engine::Random::Range(0, size);
  while (true) {
    const auto* record = lookup(list[static_cast<size_t>(index)]);
    if (record && record->eStrong == strong) return list[static_cast<size_t>(index)];
    index = engine::Random::Range(0, size);
    ++count;
    if (count > CharacterData::MAX_FIND) return std::nullopt;
  }
}
}  // namespace

// ---- weapons -------------------------------------------------------------------

bool WeaponData::ACTIVED() const {
  ThePlayerData* p = LiveProfile();
  return eWeapon == WEAPON::weapon_defaul || (p && p->IsItemActived(eWeapon));
}
void WeaponData::ACTIVED(bool value) const {
  if (ThePlayerData* p = LiveProfile()) {
    p->SetItemActive(eWeapon, value);
    progression::SaveLiveProfile();
  }
}
bool WeaponData::IS_CURRENT() const {
  ThePlayerData* p = LiveProfile();
  return (p ? p->WEAPON_IN_USE : ThePlayerData().WEAPON_IN_USE) == eWeapon;
}
void WeaponData::IS_CURRENT(bool value) const {
  ThePlayerData* p = LiveProfile();
  if (!value || !p) return;
  p->WEAPON_IN_USE = eWeapon;
  progression::SaveLiveProfile();
}
int WeaponData::LEVEL_UNLOCK() const {
  return GameMath::GetLevelToUnlockWeapon(static_cast<int>(eWeapon));
}
bool WeaponData::UNLOCK() const { return progression::LevelToUnlockItems() - 1 >= LEVEL_UNLOCK(); }
int WeaponData::PRICE() const { return iBaseDamage * GameMath::UNIT_PRICE_WEAPON_DAMAGE; }

int WeaponData::DAMAGE_FOR_ENEMY() const {
  int growth = static_cast<int>(static_cast<float>(GameMath::CurrentLevel()) * 1.8f);
  int damage = iBaseDamage + growth;
  return GameMath::CurrentGameMode() == GAME_MODE::nightmare ? damage * 2 : damage;
}

float WeaponData::GetSpeed(float distance) const {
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

int SupportData::GetCurrentValue() const {
  ThePlayerData* p = LiveProfile();
  const ::Support* entry = p ? p->GetSupport(eSupport) : nullptr;
  return entry ? entry->iValue : 0;
}

void SupportData::SetValue(int value) const {
  ThePlayerData* p = LiveProfile();
  if (!p) return;
  p->SetSupport(eSupport, value);
  progression::SaveLiveProfile();
}

// ---- fighters ------------------------------------------------------------------

int CharacterData::BASE_HP() const {
  if (IsPlayer()) return iBaseHp;
  int h = iBaseHp + static_cast<int>(static_cast<float>(GameMath::CurrentLevel()) * 2.3f);
  if (h > 200) h = 200;
  return GameMath::CurrentGameMode() == GAME_MODE::nightmare ? h * 2 : h;
}

int CharacterData::BASE_HP_BOSS() const {
  int level = GameMath::CurrentLevel();
  int factor = level <= 20 ? 10 : level <= 50 ? 15 : level <= 80 ? 20 : 30;
  return BASE_HP() * factor;
}

float CharacterData::GetAttackSpeed() const {
  int level = GameMath::CurrentLevel();
  if (level < 5) return 7.0f;
  if (level < 10) return 6.0f;
  if (level < 30) return 5.0f;
  return 4.0f;
}

const engine::Template* CharacterData::GetPrefab() const {
  const std::string* path = nullptr;
  if (LIST_PREFAB.size() == 1) {
    path = &LIST_PREFAB[0];
  } else if (eKindOfCharacter == KIND_OF_CHARACTER::enemy_archer && !LIST_PREFAB.empty()) {
    path = &LIST_PREFAB[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(LIST_PREFAB.size())))];
  }
  return path ? engine::World::Get().LoadTemplate(*path) : nullptr;
}

const WeaponData* CharacterData::GetWeapon(WEAPON weapon) const {
  const TheWeaponManager* c = Holder();
  return c ? c->GetWeapon(weapon) : nullptr;
}

const WeaponData* CharacterData::GetWeapon() {
  if (IsPlayer()) {
    ThePlayerData* p = LiveProfile();
    return GetWeapon(p ? p->WEAPON_IN_USE : ThePlayerData().WEAPON_IN_USE);
  }
  std::optional<KIND_OF_ITEM_STRONG> strong = DrawStrength(kWeaponBands);
  return GetWeapon(FindWeapon(strong.value_or(KIND_OF_ITEM_STRONG::weak)));
}

const HatData* CharacterData::GetHat() {
  const TheWeaponManager* c = Holder();
  if (!c) return nullptr;
  if (IsPlayer()) {
    ThePlayerData* p = LiveProfile();
    return c->GetHat(p ? p->HAT_N_USE : HAT::none);
  }
  std::optional<KIND_OF_ITEM_STRONG> strong = DrawStrength(kWearBands);
  if (!strong) return nullptr;
  return c->GetHat(FindHat(*strong));
}

const ShieldData* CharacterData::GetShield() {
  const TheWeaponManager* c = Holder();
  if (!c) return nullptr;
  if (IsPlayer()) {
    ThePlayerData* p = LiveProfile();
    return c->GetShield(p ? p->SHIELD_IN_USE : SHIELD::none);
  }
  std::optional<KIND_OF_ITEM_STRONG> strong = DrawStrength(kWearBands);
  if (!strong) return nullptr;
  return c->GetShield(FindShield(*strong));
}

const ArmorData* CharacterData::GetArrmor() const {
  const TheWeaponManager* c = Holder();
  if (!c || !IsPlayer()) return nullptr;  // enemies wear no armour
  ThePlayerData* p = LiveProfile();
  return c->GetArmor(p ? p->CURRENT_ARMOR : ARMOR::none);
}

WEAPON CharacterData::FindWeapon(KIND_OF_ITEM_STRONG strong) {
  std::optional<WEAPON> found = Search(_LIST_CONFIG_WEAPON, strong, _count, _index, [](WEAPON w) {
    const TheWeaponManager* c = Holder();
    return c ? c->GetWeapon(w) : nullptr;
  });
  if (found) return *found;
  return _LIST_CONFIG_WEAPON.empty() ? WEAPON::weapon_defaul : _LIST_CONFIG_WEAPON.front();
}

HAT CharacterData::FindHat(KIND_OF_ITEM_STRONG strong) {
  return Search(LIST_CONFIG_HAT, strong, _count, _index,
                [](HAT h) {
                  const TheWeaponManager* c = Holder();
                  return c ? c->GetHat(h) : nullptr;
                })
      .value_or(HAT::none);
}

SHIELD CharacterData::FindShield(KIND_OF_ITEM_STRONG strong) {
  return Search(LIST_CONFIG_SHIELD, strong, _count, _index,
                [](SHIELD s) {
                  const TheWeaponManager* c = Holder();
                  return c ? c->GetShield(s) : nullptr;
                })
      .value_or(SHIELD::none);
}
