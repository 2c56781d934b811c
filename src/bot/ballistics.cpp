#include "bot/ballistics.h"

#include <cmath>

namespace bot {
namespace {
constexpr float kDegrees = 57.29578f;

// The smooth arc: the angle whose parabola passes (dx, dy) from the launch, low or high.
Arc SmoothArc(float dx, float dy, float speed, bool high) {
  Arc arc;
  const float g = kArrowGravity, v2 = speed * speed;
  const float disc = v2 * v2 - g * (g * dx * dx + 2.0f * dy * v2);
  if (dx <= 0.01f) {
    arc.angle = 80.0f;  // straight over the bow: steep, and out of the way
  } else if (disc < 0.0f) {
    arc.angle = 45.0f;  // the farthest this speed carries
  } else {
    const float root = std::sqrt(disc);
    arc.angle = std::atan((high ? v2 + root : v2 - root) / (g * dx)) * kDegrees;
    arc.reaches = true;
  }
  const float c = std::cos(arc.angle / kDegrees);
  arc.flightTime = dx > 0.01f ? dx / (speed * c) : 0.0f;
  return arc;
}
}  // namespace

// Physics adds the fall before it moves, so after n steps of h the arrow has fallen
// g t^2 / 2 + g h t / 2: the smooth arc of a launch that is g h / 2 slower upwards.
Arc LowArc(engine::Vec2 from, engine::Vec2 to, float speed, float step, bool high) {
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float extraFall = kArrowGravity * step * 0.5f;
  Arc arc = SmoothArc(dx, dy, speed, high);
  for (int i = 0; i < 6 && arc.reaches; ++i) {
    Arc next = SmoothArc(dx, dy + extraFall * arc.flightTime, speed, high);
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
                float step, bool high) {
  Lead lead{at, LowArc(from, at, speed, step, high)};
  for (int i = 0; i < 4; ++i) {
    lead.point = at + velocity * (delay + lead.arc.flightTime);
    lead.arc = LowArc(from, lead.point, speed, step, high);
  }
  return lead;
}

}  // namespace bot
