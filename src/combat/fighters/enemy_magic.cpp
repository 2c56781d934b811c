/*
 * Places an enemy mage, arms it and lets it appear, and removes its ground piece two seconds after
 * death. The weapon and the number of shots both depend on IsBoss, while GetStartingPos draws a
 * random spot.
 */
#include "combat/fighters/enemy_magic.h"

#include "combat/fighters/item_text.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "flow/game_math.h"
#include "progression/the_data_manager.h"
#include "progression/the_weapon_manager.h"

using engine::Random;

EnemyMagic::EnemyMagic() : CharacterBase(TheEnumManager::KIND_OF_CHARACTER::enemy_magic) {}

int EnemyMagic::iNumberShot() const { return GameMath::GetNumberShotOfMagic(IsBoss); }

void EnemyMagic::Start() {
  CharacterBase::Start();
  if (m_TranHP) m_TranHP->localScale({1, 1});
}

void EnemyMagic::Init() {
  if (_thisItemText) _thisItemText->Hide();
  CURRENT_POS(StartingPlace());
  const WeaponData* weapon = nullptr;
  TheWeaponManager* catalogue = Catalogue();
  // A boss gets the fixed fireball_boss weapon instead of a draw; without a catalogue the pointer
  // is null and goes to EquipEnemy as it is.
  if (IsBoss)
    weapon = catalogue ? catalogue->GetWeapon(TheEnumManager::WEAPON::fireball_boss) : nullptr;
  else
    weapon = DrawWeapon();
  // A boss mage's fireballs hurt as an ordinary mage's do; the burst is its strength.
  EquipEnemy(weapon, false);
  Appear();
}

engine::Vec2 EnemyMagic::GetStartingPos() {
  return {Random::Range(-4.2f, 8.0f), Random::Range(-1.79f, 3.0f)};
}

void EnemyMagic::Die() {
  CharacterBase::Die();
  if (engine::GameObject* ground = objGround.get()) engine::Destroy(ground, 2.0f);
}
