#pragma once
// An enemy's shot leaving its hand: the projectile set up for the flight (Init), placed at the
// launch point turned along the curve's start, drawn at its scale, sent along the curve to the
// target and switched on; the trace's enemy_shot line says where it was aimed.
#include "engine/core/math.h"

class Arrow;
class CharacterBase;

namespace enemy_shot {

// high: the curve's raise is the distance divided by it. aimed: at the player itself.
void Loose(Arrow& projectile, CharacterBase& shooter, engine::Vec2 from, engine::Vec2 target,
           float high, float scale, bool aimed);

}  // namespace enemy_shot
