#pragma once
// A cloud drifting right to left across the sky at its own speed and size, in game time; past
// the left edge it comes back from the right.
#include "engine/core/math.h"
#include "engine/core/object.h"

class Cloud : public engine::Component {
 public:
  float fSpeed = 0.0f;  // units a second
  engine::Vec2 vTarget, vReturn;

  void Awake() override;
  void Update() override;
};
