#pragma once
// Tells a projectile what it touched: a body part, another projectile, a ground, the player's
// shield cover or a dropped item.
#include "engine/core/object.h"
#include "flow/the_enum_manager.h"

class TheCollider : public engine::Component {
 public:
  TheCollider() = default;
  explicit TheCollider(TheEnumManager::COLLIDER kind) : eCollider(kind) {}

  TheEnumManager::COLLIDER eCollider = TheEnumManager::COLLIDER::is_body;
};
