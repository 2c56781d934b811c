#pragma once
// A mage's fireball: flies on a curve, explodes on any contact and sets off fireballs of its own
// kind close by.
#include "combat/projectiles/arrow.h"

class Fireball : public Arrow {
 public:
  bool isReadyToExplosion = true;
  engine::Ref<engine::GameObject> objEffectExplosion;

  // A new flight is ready to explode, even one that starts within moments of the last blast.
  void Init(CharacterBase* _from) override;
  void Explosion() override;
  void HandleFireballExplosion(Fireball* _fireball) override;
};
