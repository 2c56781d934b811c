#pragma once
// The row of dots that shows the start of the arrow's arc while the player aims. The dots are
// made once and parked far away between drags.
#include <vector>

#include "combat/aiming/trajectory_path.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
struct Template;
}

struct DrawTrajectoryPath {
  // The stored template of one dot, taken when the editor set none.
  static constexpr const char* kDotTemplate = "Projectiles/trajectory_dot";

  const engine::Template* objprefabBall = nullptr;
  int iTotalPoint = 5;
  std::vector<engine::Ref<engine::GameObject>> LIST_BALL;
  TrajectoryPath m_trajectoryPath;
  engine::Vec2 vHidePos{1000, 1000};
  engine::Vec2 _vBallPos;

  void Init();
  void Draw(engine::Vec2 _originalPos, float _orignalAngle, float _vectoryOriginal);
  void HidePoint();
};
