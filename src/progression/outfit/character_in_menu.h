#pragma once
// The archer that stands in the menu, dressed in what the profile wears.
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class SpriteRenderer;
}

class CharacterInMenu : public engine::Component {
 public:
  engine::Vec3 vOriginalPos;
  engine::SpriteRenderer* _shield = nullptr;
  engine::SpriteRenderer* _hat = nullptr;
  engine::SpriteRenderer* _weapon = nullptr;
  engine::SpriteRenderer* _armor = nullptr;
  engine::SpriteRenderer* _cloak = nullptr;

  void HandleChangeOutfit();
  void PlayAnimationThrow();
  void Active(bool _active);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};
