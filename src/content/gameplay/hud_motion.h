#pragma once
// Small animations of the battle's HUD and floating texts, in game time, so that they stand
// still while a popup has frozen the battle.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Graphic;
class TextMesh;
}  // namespace engine

namespace content::gameplay {

// Pops its object in each time it is switched on: from a small size past full size and back.
// With a hold time, it then fades out and switches itself off.
class AppearPop : public engine::Component {
 public:
  float fromScale = 0.4f;
  float overshoot = 1.15f;
  float popTime = 0.25f;
  float holdTime = -1.0f;  // below 0: stays
  float fadeTime = 0.35f;

  AppearPop() { graphics_.reserve(8); }  // taken on the first appearance, mid-battle
  void OnEnable() override;
  void Update() override;

 private:
  void Alpha(float a);
  float age_ = 0;
  engine::Vec2 baseScale_{1, 1};
  bool taken_ = false;  // the rest size and the graphics, on the first appearance
  std::vector<engine::Graphic*> graphics_;
};

// A floating text: rises and fades over its life (its TimeLife gives it back to the pool).
class RiseAndFade : public engine::Component {
 public:
  float riseSpeed = 1.4f;  // world units a second, slowing down
  float life = 0.9f;

  void OnEnable() override;
  void Update() override;

 private:
  void Alpha(float a);
  float age_ = 0;
  bool taken_ = false;
  std::vector<engine::TextMesh*> meshes_;  // its texts, an edge drawn behind included
};

}  // namespace content::gameplay
