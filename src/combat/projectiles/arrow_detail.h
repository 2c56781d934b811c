#pragma once
// The copy of an arrow left stuck in a body part.
#include "engine/core/object.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

class ArrowDetail : public engine::Component {
 public:
  engine::SpriteRenderer* _thisSpriteRenderder = nullptr;  // its own, when none is set

  void Awake() override;

  void SetSprite(engine::Sprite* sprite);
  void SetOrderLayer(int order);
};
