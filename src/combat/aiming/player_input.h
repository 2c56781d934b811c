#pragma once
// Aiming by drag: a press on the battlefield's touch area starts a drag, holding moves the dots
// and turns the archer, releasing posts OnPlayerShot. The drag length sets the launch speed and
// the finger's place relative to the archer the direction. A plain record owned by the battle
// controller, which runs its steps.
#include "combat/aiming/draw_trajectory_path.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace engine {
class Camera;
class Component;
}  // namespace engine

struct PlayerInput {
  DrawTrajectoryPath m_DrawTrajectoryPath;
  engine::Camera* mMainCamera = nullptr;
  engine::Vec2 vInputDown;
  engine::Vec2 vInputUp;
  bool isTouching = false;
  bool bAllowDraw = true;
  float fDistance = 0.0f;
  float fCurrentAngleOfShotting = 0.0f;
  float fTouchingTime = 0.0f;
  float _wait = 0.2f;
  float _maxDistance = 7.0f;
  float _maxForce = 22.0f;
  float _minForce = 5.0f;

  void Init();
  // One frame of input; the battle controller calls it each frame.
  void Update();
  engine::Vec2 GetShottingDirection() const;
  // The launch speed of the last held frame's drag; clamps and keeps the drag length.
  float GetShottingForece();
  // Waits a moment after a popup closed, then lets drags in again unless another is up.
  engine::Routine IeAllowDraw();

  void HandleShowPopup();
  void HandleHidePopup();
  // Subscribed and unsubscribed from the owner's enable and disable steps; the owner's life
  // bounds the handlers'.
  void OnEnable(const engine::Component& owner);
  void OnDisable(const engine::Component& owner);

 private:
  const engine::Component* owner_ = nullptr;
};
