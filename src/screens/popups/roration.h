#pragma once
// A decoration that turns clockwise by a fixed step every frame.
#include "engine/core/math.h"
#include "engine/core/object.h"

class Roration : public engine::Component {
 public:
  engine::Vec3 vEuler;
  engine::Ref<engine::GameObject> m_tran;  // what turns; its own object when none
  float fSpeed = 0.1f;                     // degrees a frame

  void Update() override;
};
