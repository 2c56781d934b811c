/*
 * Computes the point directly from the launch values, with the angle in degrees; after 1 s the
 * drop below the straight line is 14.7 units.
 */
#include "combat/aiming/trajectory_path.h"

#include <cmath>

engine::Vec2 TrajectoryPath::GetTrajectoryPos(engine::Vec2 _originalPos, float _orignalAngle,
                                              float _vectoryOriginal, float _atTime) {
  float a = _orignalAngle * 0.017453292f;
  float t = _atTime;
  _POS = {_originalPos.x + std::cos(a) * _vectoryOriginal * t,
          _originalPos.y + std::sin(a) * _vectoryOriginal * t - 0.5f * _g * t * t};
  return _POS;
}
