#include "combat/aiming/draw_trajectory_path.h"

#include "engine/core/world.h"

void DrawTrajectoryPath::Init() {
  if (!objprefabBall) objprefabBall = engine::LoadTemplate(kDotTemplate);
  if (iTotalPoint < 0) iTotalPoint = 0;
  LIST_BALL.assign(size_t(iTotalPoint), nullptr);
  for (auto& ball : LIST_BALL) {
    if (!objprefabBall) break;
    engine::GameObject* dot = engine::Instantiate(*objprefabBall);
    if (dot) ball = engine::Ref<engine::GameObject>(dot);
  }
  HidePoint();
}

void DrawTrajectoryPath::Draw(engine::Vec2 _originalPos, float _orignalAngle,
                              float _vectoryOriginal) {
  for (size_t i = 0; i < LIST_BALL.size(); ++i) {
    // Five dots show flight times from 0.002 s to 0.082 s, 0.02 s apart.
    float t = (float(i) + 0.1f) * 0.02f;
    _vBallPos = m_trajectoryPath.GetTrajectoryPos(_originalPos, _orignalAngle, _vectoryOriginal, t);
    if (engine::GameObject* dot = LIST_BALL[i].get()) dot->transform().position(_vBallPos);
  }
}

void DrawTrajectoryPath::HidePoint() {
  for (auto& ball : LIST_BALL)
    if (engine::GameObject* dot = ball.get()) dot->transform().position(vHidePos);
}
