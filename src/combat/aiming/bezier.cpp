/*
 * Blends start, control point and end by _time: 0.5 gives a point half of _high above the
 * midpoint.
 */
#include "combat/aiming/bezier.h"

engine::Vec2 Bezier::GetBezier(engine::Vec2 _from, engine::Vec2 _to, float _high, float _time) {
  vTemp = {(_from.x + _to.x) * 0.5f, (_from.y + _to.y) * 0.5f + _high};
  _detal = 1.0f - _time;
  vBezier = _from * (_detal * _detal) + vTemp * (2.0f * _detal * _time) + _to * (_time * _time);
  return vBezier;
}
