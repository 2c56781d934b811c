#pragma once
// The ballistic arc of a released arrow: launch point, angle and speed, falling at 29.4 units
// per second squared (gravity 9.8 at the arrows' gravity scale of 3).
#include "engine/core/math.h"

struct TrajectoryPath {
  float _g = 29.4f;
  float PI = 3.1415927f;
  engine::Vec2 _POS;  // the last position computed

  engine::Vec2 GetTrajectoryPos(engine::Vec2 _originalPos, float _orignalAngle,
                                float _vectoryOriginal, float _atTime);
};
