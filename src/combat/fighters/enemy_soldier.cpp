#include "combat/fighters/enemy_soldier.h"

#include "combat/fighters/battle_links.h"
#include "combat/fighters/enemy_trace.h"
#include "combat/fighters/item_text.h"
#include "combat/projectiles/arrow.h"
#include "engine/animation/animator.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "flow/game_math.h"
#include "flow/the_event_manager.h"
#include "progression/outfit/animation_manager.h"
#include "progression/the_data_manager.h"
#include "progression/the_weapon_manager.h"

using engine::Vec2;
using TheEnumManager::SPEED;
using Sound = TheSoundManager::SOUND;

namespace {
constexpr float kBlowDelay = 0.5f;
constexpr float kStagger = 0.4f;
}  // namespace

EnemySoldier::EnemySoldier() : CharacterBase(TheEnumManager::KIND_OF_CHARACTER::enemy_soldier) {}

void EnemySoldier::Awake() {
  CharacterBase::Awake();
  if (!_soldierWeapon) {
    engine::GameObject* hand = engine::World::Get().CreateObject("HandWeapon", &transform());
    hand->SetActive(false);  // never flies, never drawn
    _soldierWeapon = hand->AddComponent<Arrow>();
  }
}

void EnemySoldier::Start() {
  CharacterBase::Start();
  if (m_TranHP) m_TranHP->localScale({1, 1});
}

void EnemySoldier::Init() {
  if (_thisItemText) _thisItemText->Hide();
  CURRENT_POS(StartingPlace());
  vCurrentPos = CURRENT_POS();
  vTargetPos = {GameMath::MAIN_CHARACTER_POS.x + engine::Random::Range(2.0f, 3.0f),
                GameMath::MAIN_CHARACTER_POS.y};
  _arrived = false;
  EquipEnemy(DrawWeapon(), IsBoss);
  if (Arrow* hand = _soldierWeapon.get()) hand->StandFor(this, WEAPON);
  SetSpeed(SHIELD ? SPEED::slow : SPEED::medium);
  TraceInit(false);
}

Vec2 EnemySoldier::GetStartingPos() {
  const CharacterBase* player = PlayerArcher();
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

void EnemySoldier::Move() {
  const CharacterBase* player = PlayerArcher();
  if (!bAllowMove || IsFreezeActived || isDie() || !player || player->isDie()) return;
  engine::Animator* animator = m_AnimationManager ? m_AnimationManager->m_Animator : nullptr;
  if (vCurrentPos.x == vTargetPos.x) {
    if (animator) animator->SetFloat("speed", 0.0f);
    return;
  }
  if (animator) animator->SetFloat("speed", 1.0f);
  // Clamped, so that it comes to stand exactly where it was going.
  const Vec2 to = vTargetPos - vCurrentPos;
  const float step = engine::Time::deltaTime() * fMovingSpeed;
  const float left = to.Length();
  vCurrentPos = step >= left ? vTargetPos : vCurrentPos + to * (step / left);
  CURRENT_POS(vCurrentPos);
  if (bCompletedMove() && !_arrived) {
    _arrived = true;
    if (engine::Trace::enabled())
      engine::Trace::Event("soldier_arrived",
                           {{"id", iId}, {"x", enemy_trace::Rounded(vCurrentPos.x)}});
  }
}

void EnemySoldier::Attack() {
  const CharacterBase* player = PlayerArcher();
  if (IsFreezeActived || isDie() || !player || player->isDie() || !bCompletedMove()) return;
  bIsAttacking = true;
  SetAnimatorSpeed(1.0f);
  PlayAnimation("attack");
  fighters::Play(Sound::sfx_axe);
  Invoke(
      "Shot", [this] { Shot(); }, kBlowDelay);
}

void EnemySoldier::Shot() {
  bIsAttacking = false;
  // Frozen in the swing, the blow does not fall.
  if (IsFreezeActived || isDie()) return;
  CharacterBase* player = PlayerArcher();
  Arrow* hand = _soldierWeapon.get();
  if (!player || !hand) return;
  if (player->SHIELD)
    TheEventManager::PostEnemy_OnWeaponHitShield(player, hand);
  else
    TheEventManager::PostEnemy_OnWeaponHitBody(player, hand);
}

void EnemySoldier::Stagger(const CharacterBase* _character) {
  if (_character != this || isDie()) return;
  bAllowMove = false;
  CancelInvoke("ResetAllowMove");
  Invoke(
      "ResetAllowMove", [this] { ResetAllowMove(); }, kStagger);
}

void EnemySoldier::HandleOnWeaponHitBody(CharacterBase* _character, Arrow* _arrow) {
  CharacterBase::HandleOnWeaponHitBody(_character, _arrow);
  Stagger(_character);
}

void EnemySoldier::HandleOnWeaponHitShield(CharacterBase* _character, Arrow* _arrow) {
  CharacterBase::HandleOnWeaponHitShield(_character, _arrow);
  Stagger(_character);
}

void EnemySoldier::HandleOnWeaponHitHat(CharacterBase* _character, Arrow* _arrow) {
  CharacterBase::HandleOnWeaponHitHat(_character, _arrow);
  Stagger(_character);
}
