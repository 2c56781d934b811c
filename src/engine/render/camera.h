#pragma once
// The orthographic camera: about 24 x 14 world units on a 16:9 screen.
#include "engine/core/object.h"
#include "engine/render/render.h"

namespace engine {

class Camera : public Component {
 public:
  // Half the visible height in world units (7: 14 units tall, 24.9 wide at 16:9).
  float orthographicSize() const { return orthographicSize_; }
  void orthographicSize(float s) { orthographicSize_ = s > 0.01f ? s : 0.01f; }
  Color backgroundColor() const { return background_; }
  void backgroundColor(Color c) { background_ = c; }

  // Screen pixels (origin top-left, y down) to world units and back, through the letterboxed
  // viewport of the current screen size.
  Vec2 ScreenToWorldPoint(Vec2 screen) const;
  Vec2 WorldToScreenPoint(Vec2 world) const;
  // Screen pixels per world unit.
  float pixelsPerUnit() const;
  // Visible world rectangle: half extents.
  Vec2 halfExtents() const;

  // The first enabled camera, or none.
  static Camera* main();

  void OnEnable() override;
  void OnDisable() override;

 private:
  float orthographicSize_ = 7.0f;
  Color background_ = Color::Rgb(0x1d2b44);
};

}  // namespace engine
