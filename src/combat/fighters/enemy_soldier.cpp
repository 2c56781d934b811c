/*
 * Starts an enemy soldier at x = 10 with a target near the player, and changes its pace as it
 * loses armour. SetSpeed sets both the movement speed and the animation speed, and the loss of a
 * shield or hat goes through it too. During a freeze the animation is left alone and caught up
 * afterwards from eSpeed.
 */
#include "combat/fighters/enemy_soldier.h"

#include "combat/fighters/character.h"
#include "combat/fighters/item_text.h"
#include "combat/projectiles/arrow.h"
#include "engine/core/random.h"
#include "flow/game_math.h"
#include "progression/the_data_manager.h"
#include "progression/the_weapon_manager.h"

using engine::Vec2;
using TheEnumManager::SPEED;

EnemySoldier::EnemySoldier()
    : CharacterBase(TheEnumManager::KIND_OF_CHARACTER::enemy_soldier),
      _soldierWeapon(std::make_unique<Arrow>()) {}

// Defined here, where arrow.h is included, because unique_ptr needs the complete Arrow to delete
// it.
EnemySoldier::~EnemySoldier() = default;

void EnemySoldier::Start() {
  CharacterBase::Start();
  if (m_TranHP) m_TranHP->localScale({1, 1});
}

void EnemySoldier::Init() {
  if (_thisItemText) _thisItemText->Hide();
  CURRENT_POS(StartingPlace());
  vCurrentPos = CURRENT_POS();
  // With the player's place at x = -8, for example, the target lies between -6 and -5.
  vTargetPos = {GameMath::MAIN_CHARACTER_POS.x + engine::Random::Range(2.0f, 3.0f),
                GameMath::MAIN_CHARACTER_POS.y};
  EquipEnemy(DrawWeapon(), IsBoss);
  _soldierWeapon->DATA = WEAPON;
  if (WEAPON) _soldierWeapon->eWeapon = WEAPON->eWeapon;
  _soldierWeapon->_CharacterOwner = engine::Ref<CharacterBase>(this);
  SetSpeed(SHIELD ? SPEED::slow : SPEED::medium);
}

Vec2 EnemySoldier::GetStartingPos() {
  const Character* player = Character::Instance();
  float y = player ? player->CURRENT_POS().y : GameMath::MAIN_CHARACTER_POS.y;
  return {10.0f, y};
}

void EnemySoldier::SetSpeed(SPEED _speed) {
  eSpeed = _speed;
  fMovingSpeed = GameMath::GetSpeed(_speed);
  if (!IsFreezeActived) SetAnimationSpeed(_speed);
}

void EnemySoldier::SetAnimationSpeed(SPEED _speed) {
  float speed = 1.0f;
  if (_speed == SPEED::slow) speed = 0.7f;
  if (_speed == SPEED::fast) speed = 1.3f;
  SetAnimatorSpeed(speed);
}

void EnemySoldier::ResetFreezeSupport() {
  // Read before the base call, which may change the flag.
  bool wasFrozen = IsFreezeActived;
  CharacterBase::ResetFreezeSupport();
  if (wasFrozen) SetAnimationSpeed(eSpeed);
}

void EnemySoldier::RemoveShield() { SetSpeed(SPEED::fast); }

void EnemySoldier::RemoveHat() { SetSpeed(SPEED::medium); }
