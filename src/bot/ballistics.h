#pragma once
// The arc of a released arrow, as a player learns it: the launch angle that carries an arrow
// from the bow through a point at a given speed, and the time it takes. Worked out as physics
// steps the flight (fixed steps, gravity 29.4), where the stepped arc lies a little below the
// smooth one; and the point to aim at so that a moving target is met there.
#include "engine/core/math.h"

namespace bot {

inline constexpr float kArrowGravity = 29.4f;

struct Arc {
  float angle = 0.0f;       // degrees, counter-clockwise from +x
  float flightTime = 0.0f;  // seconds from the launch to the point
  bool reaches = false;     // false: the point lies beyond the speed's reach (angle: 45)
};

// The low arc through `to` from `from` at `speed`, with physics stepping every `step` s; the
// high arc (a lob that comes down on the point from above) when `high`.
Arc LowArc(engine::Vec2 from, engine::Vec2 to, float speed, float step, bool high = false);

// Where the arrow is after `time` seconds of that flight (at step instants, exact).
engine::Vec2 ArcPoint(engine::Vec2 from, float angle, float speed, float time, float step);

// The point to aim at for a target now at `at`, moving at `velocity`, when the arrow leaves
// after `delay` seconds: met where target and arrow arrive together.
struct Lead {
  engine::Vec2 point;
  Arc arc;
};
Lead LeadTarget(engine::Vec2 from, engine::Vec2 at, engine::Vec2 velocity, float speed, float delay,
                float step, bool high = false);

}  // namespace bot
