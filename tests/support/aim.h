#pragma once
// Aiming as a player's eye does it, for tests and benchmarks that shoot by the pointer: where
// an enemy's head is, and the launch angle whose arc passes through a point.
#include <cmath>
#include <optional>

#include "combat/fighters/body_component.h"
#include "combat/fighters/character_base.h"
#include "engine/core/math.h"
#include "engine/physics/physics.h"

namespace aim {

// The middle of an enemy's head, or none once it has no head to aim at.
inline std::optional<engine::Vec2> HeadOf(CharacterBase& enemy) {
  for (BodyComponent* part : enemy.gameObject().GetComponentsInChildren<BodyComponent>()) {
    if (!part->IsHead) continue;
    auto* c = part->gameObject().GetComponent<engine::Collider2D>();
    if (!c) continue;
    return part->transform().TransformPoint(c->offset());
  }
  return std::nullopt;
}

// Where an arrow launched from `from` at `angle` degrees and `speed` passes nearest to
// `target`: stepped as physics steps it (60 a second, gravity 29.4).
inline float Miss(engine::Vec2 from, float angle, float speed, engine::Vec2 target) {
  const float dt = 1.0f / 60.0f, g = -29.4f;
  engine::Vec2 p = from, v = engine::Vec2::FromAngleDeg(angle) * speed;
  float best = 1e9f;
  for (int i = 0; i < 240 && p.y > -8; ++i) {
    v.y += g * dt;
    engine::Vec2 next = p + v * dt;
    // Nearest point of this step's segment.
    engine::Vec2 seg = next - p;
    float t = seg.SqrLength() > 0 ? engine::Vec2::Dot(target - p, seg) / seg.SqrLength() : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    best = std::fmin(best, (p + seg * t - target).Length());
    p = next;
  }
  return best;
}
// The low arc at a given speed that passes through the target (the lowest angle that
// comes close; the nearest of all when none does).
inline float AimAngle(engine::Vec2 from, engine::Vec2 target, float speed) {
  float bestAngle = 20, bestMiss = 1e9f;
  for (float a = -30; a <= 75; a += 0.5f) {
    float m = Miss(from, a, speed, target);
    if (bestMiss < 0.15f && m > bestMiss) break;  // past the low arc's closest pass
    if (m < bestMiss) bestMiss = m, bestAngle = a;
  }
  for (float a = bestAngle - 0.5f, centre = bestAngle; a <= centre + 0.5f; a += 0.02f) {
    float m = Miss(from, a, speed, target);
    if (m < bestMiss) bestMiss = m, bestAngle = a;
  }
  return bestAngle;
}

}  // namespace aim
