#pragma once
// A mage's fireball: flies on a curve, explodes on any contact and sets off fireballs of its own
// kind close by.
#include "combat/projectiles/arrow.h"

class Fireball : public Arrow {
 public:
  bool isReadyToExplosion = true;
  engine::Ref<engine::GameObject> objEffectExplosion;

  void Explosion() override;
  void HandleFireballExplosion(Fireball* _fireball) override;
};
