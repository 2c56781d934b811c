#include "bot/ballistics.h"

#include <cmath>

namespace bot {
namespace {
constexpr float kDegrees = 57.29578f;

// The smooth low arc: the angle whose parabola passes (dx, dy) from the launch.
Arc SmoothLowArc(float dx, float dy, float speed) {
  Arc arc;
  const float g = kArrowGravity, v2 = speed * speed;
  const float disc = v2 * v2 - g * (g * dx * dx + 2.0f * dy * v2);
  if (dx <= 0.01f) {
    arc.angle = 80.0f;  // straight over the bow: steep, and out of the way
  } else if (disc < 0.0f) {
    arc.angle = 45.0f;  // the farthest this speed carries
  } else {
    arc.angle = std::atan((v2 - std::sqrt(disc)) / (g * dx)) * kDegrees;
    arc.reaches = true;
  }
  const float c = std::cos(arc.angle / kDegrees);
  arc.flightTime = dx > 0.01f ? dx / (speed * c) : 0.0f;
  return arc;
}
}  // namespace

// Physics adds the fall before it moves, so after n steps of h the arrow has fallen
// g t^2 / 2 + g h t / 2: the smooth arc of a launch that is g h / 2 slower upwards.
Arc LowArc(engine::Vec2 from, engine::Vec2 to, float speed, float step) {
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float extraFall = kArrowGravity * step * 0.5f;
  Arc arc = SmoothLowArc(dx, dy, speed);
  for (int i = 0; i < 4 && arc.reaches; ++i) {
    Arc next = SmoothLowArc(dx, dy + extraFall * arc.flightTime, speed);
    if (!next.reaches) break;
    arc = next;
  }
  return arc;
}

engine::Vec2 ArcPoint(engine::Vec2 from, float angle, float speed, float time, float step) {
  const engine::Vec2 v = engine::Vec2::FromAngleDeg(angle) * speed;
  const float fall = kArrowGravity * (0.5f * time * time + 0.5f * step * time);
  return {from.x + v.x * time, from.y + v.y * time - fall};
}

Lead LeadTarget(engine::Vec2 from, engine::Vec2 at, engine::Vec2 velocity, float speed, float delay,
                float step) {
  Lead lead{at, LowArc(from, at, speed, step)};
  for (int i = 0; i < 4; ++i) {
    lead.point = at + velocity * (delay + lead.arc.flightTime);
    lead.arc = LowArc(from, lead.point, speed, step);
  }
  return lead;
}

}  // namespace bot
