#pragma once
// A hat, shield or weapon falling off a combatant; goes back to its pool when it leaves the
// field.
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Rigidbody2D;
class Sprite;
class SpriteRenderer;
}  // namespace engine

class DropItem : public engine::Component {
 public:
  engine::SpriteRenderer* _thisSpriteRenderder = nullptr;
  engine::Rigidbody2D* _thisRigi = nullptr;
  engine::Transform* _thisTran = nullptr;
  engine::GameObject* _thisGameoject = nullptr;
  engine::Vec2 vCurrentPos;

  void Awake() override;
  void Update() override;
  void AddForce();
  void SetSprite(engine::Sprite* _spt);
};
