#include "combat/fighters/enemy_magic.h"

#include <string>

#include "combat/fighters/battle_links.h"
#include "combat/fighters/designed_enemy.h"
#include "combat/fighters/enemy_shot.h"
#include "combat/fighters/enemy_trace.h"
#include "combat/fighters/item_text.h"
#include "combat/projectiles/fireball.h"
#include "combat/projectiles/shot_pool.h"
#include "engine/core/random.h"
#include "engine/core/trace.h"
#include "engine/core/world.h"
#include "flow/game_math.h"
#include "progression/item_data.h"
#include "progression/the_data_manager.h"
#include "progression/the_weapon_manager.h"

using engine::Random;
using engine::Vec2;
using Sound = TheSoundManager::SOUND;

namespace {
constexpr float kFirstShot = 0.1f;
constexpr float kReach = 3.0f;  // a fireball lands this far before or behind at most
// Fireballs of one mage in the air at once: a burst's three.
constexpr int kFireballsInFlight = 3;
}  // namespace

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
  if (IsBoss)
    weapon = catalogue ? catalogue->GetWeapon(TheEnumManager::WEAPON::fireball_boss) : nullptr;
  else
    weapon = DrawWeapon();
  // A boss mage's fireballs hurt as an ordinary mage's do; the burst is its strength.
  EquipEnemy(weapon, false);
  if (weapon) objFireBall = engine::LoadTemplate(weapon->objPrefab);
  Appear();
  TraceInit(false);
}

Vec2 EnemyMagic::GetStartingPos() { return field_room::AnyRaisedPlace(); }

void EnemyMagic::Die() {
  CharacterBase::Die();
  if (engine::GameObject* ground = objGround.get()) engine::Destroy(ground, 2.0f);
}

void EnemyMagic::Attack() {
  const CharacterBase* player = PlayerArcher();
  if (IsFreezeActived || isDie() || !player || player->isDie()) return;
  bIsAttacking = true;
  StartCoroutine(IeShot(kFirstShot));
}

engine::Routine EnemyMagic::IeShot(float _delay) {
  co_await engine::WaitForSeconds(_delay);
  if (!IsFreezeActived) {
    // The burst's size is drawn once, as it starts.
    iShotNumber = iNumberShot();
    for (int i = 0; i < iShotNumber; ++i) {
      PlayAnimation("attack");
      co_await engine::WaitForSeconds(_waitToCompletedAnimation);
      Throw(i);
      co_await engine::WaitForSeconds(_waitToNextShot);
    }
  }
  co_await engine::WaitForSeconds(_waitToChangePos);
  ChangePos();
  bIsAttacking = false;
}

void EnemyMagic::Throw(int i) {
  if (!WEAPON) return;
  Arrow* projectile = shot_pool::Take(*WEAPON);
  if (!projectile) return;
  _objFireballToShot = &projectile->gameObject();
  _fireball = dynamic_cast<Fireball*>(projectile);
  const Vec2 from = m_tranAttackPoin ? m_tranAttackPoin->position() : CURRENT_POS();
  // Each fireball of the burst flies flatter than the one before.
  enemy_shot::Loose(*projectile, *this, from, GetTargetPos(), 1.0f + 0.5f * static_cast<float>(i),
                    1.0f, false);
  fighters::Play(Sound::sfx_fireball);
}

Vec2 EnemyMagic::GetTargetPos() {
  const CharacterBase* player = PlayerArcher();
  const Vec2 at = player ? player->CURRENT_POS() : GameMath::MAIN_CHARACTER_POS;
  return {at.x + Random::Range(-kReach, kReach), at.y};
}

void EnemyMagic::ChangePos() {
  if (isDie() || IsFreezeActived) return;
  const Vec2 from = CURRENT_POS();
  Puff();
  // On a crowded field, with no clear place to go to, it stays rather than land on another.
  bool found = false;
  const Vec2 to = ClearPlace(&found);
  if (found) CURRENT_POS(to);
  Puff();
  fighters::Play(Sound::sfx_enemy_appear);
  if (engine::Trace::enabled())
    engine::Trace::Event("teleport", {{"id", iId},
                                      {"from", enemy_trace::Place(from)},
                                      {"to", enemy_trace::Place(CURRENT_POS())}});
}

void EnemyMagic::PlanShots(shot_pool::Plan& plan, bool boss) {
  TheWeaponManager* catalogue = Catalogue();
  if (!catalogue) return;
  const DesignedEnemy* design = Design();
  const CharacterData* record = Record();
  if (boss) {
    plan.Add(catalogue->GetWeapon(TheEnumManager::WEAPON::fireball_boss), kFireballsInFlight);
  } else if (design && design->eWeapon) {
    plan.Add(catalogue->GetWeapon(*design->eWeapon), kFireballsInFlight);
  } else if (record) {
    for (TheEnumManager::WEAPON w : record->_LIST_CONFIG_WEAPON)
      plan.Add(catalogue->GetWeapon(w), kFireballsInFlight);
  }
}
