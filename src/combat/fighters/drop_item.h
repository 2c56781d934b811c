#pragma once
// A hat, shield or weapon falling off a combatant: it tumbles, sinks behind the ground when it
// comes down to it, and goes back to its pool once it has left the picture.
#include <optional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "progression/outfit/character_outfit.h"

namespace engine {
class Rigidbody2D;
class Sprite;
class SpriteRenderer;
}  // namespace engine

class DropItem : public engine::Component, public FallingItem {
 public:
  engine::SpriteRenderer* _thisSpriteRenderder = nullptr;
  engine::Rigidbody2D* _thisRigi = nullptr;
  engine::Transform* _thisTran = nullptr;
  engine::GameObject* _thisGameoject = nullptr;
  engine::Vec2 vCurrentPos;
  // Where the ground's top is, and the drawing order that puts the item behind the ground
  // (the template's); none: it falls over everything.
  std::optional<float> fGroundLine;
  int iOrderBehindGround = 0;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void AddForce() override;
  void SetSprite(engine::Sprite* _spt) override;

 private:
  int iOrderInAir_ = 0;
};
