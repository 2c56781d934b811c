#pragma once
// A raised quadratic curve: from one point to another through the midpoint lifted by a height.
// Enemy projectiles fly along it.
#include "engine/core/math.h"

struct Bezier {
  engine::Vec2 vBezier;  // the last point computed
  engine::Vec2 vTemp;    // the control point of the last call
  float _detal = 0.0f;   // 1 - t of the last call

  engine::Vec2 GetBezier(engine::Vec2 _from, engine::Vec2 _to, float _high, float _time);
};
