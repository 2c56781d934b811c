#include "combat/projectiles/fireball.h"

#include "engine/core/world.h"
#include "flow/pooling/the_object_pooling_manager.h"
#include "flow/the_event_manager.h"
#include "screens/the_sound_manager.h"

using TheEnumManager::POOL;
using TheEnumManager::WEAPON;
using SOUND = TheSoundManager::SOUND;

void Fireball::Init(CharacterBase* _from) {
  Arrow::Init(_from);
  isReadyToExplosion = true;
}

void Fireball::Explosion() {
  if (!isReadyToExplosion) return;
  isReadyToExplosion = false;
  Invoke(
      "ResetReadyState", [this] { isReadyToExplosion = true; }, 0.3f);
  TheEventManager::PostEvent_FireballExplosion(this);
  POOL effect = POOL::effect_explosion_yellow;
  SOUND sound = SOUND::sfx_explosion;
  switch (eWeapon) {
    case WEAPON::fireball_blue:
      effect = POOL::effect_explosion_Blue;
      break;
    case WEAPON::fireball_freeze:
      effect = POOL::effect_explosion_Freeze;
      sound = SOUND::sfx_ice_break;
      break;
    case WEAPON::fireball_boss:
      effect = POOL::effect_explosion_Boss;
      break;
    default:
      break;
  }
  if (engine::GameObject* fx = TheObjectPoolingManager::Take(effect)) {
    fx->transform().SetParent(nullptr, true);
    fx->transform().position(CURRENT_POS());
    fx->SetActive(true);
    objEffectExplosion = fx;
  }
  if (TheSoundManager* sounds = TheSoundManager::Instance()) sounds->PlaySound(sound);
  gameObject().SetActive(false);
}

void Fireball::HandleFireballExplosion(Fireball* _fireball) {
  if (!_fireball || _fireball == this || _fireball->eWeapon != eWeapon) return;
  if (!gameObject().activeInHierarchy()) return;
  // The bound is strict: a gap of 1.4 sets this one off, 1.5 doesn't.
  if (engine::Vec2::Distance(_fireball->CURRENT_POS(), CURRENT_POS()) < 1.5f) Explosion();
}
