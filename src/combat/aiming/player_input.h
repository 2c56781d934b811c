#pragma once
// Aiming by drag: a press on the battlefield's touch area starts a drag, holding moves the dots
// and turns the archer, releasing posts OnPlayerShot. The drag length sets the launch speed and
// the finger's place relative to the archer the direction. Without a pointer, the arrow keys
// (or W A S D, a gamepad's left stick or its pad) turn the aim and change its pull, and Space
// (or the gamepad's A) held and let go shoots, held over a second as long as a finger's hold.
// A plain record owned by the battle controller (or the practice range), which runs its steps
// and holds the gate that arms a shot.
#include "combat/aiming/draw_trajectory_path.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "flow/held.h"

namespace engine {
class Camera;
}  // namespace engine

// The archer the input aims for, as the input sees it. The player's archer answers while it
// lives (the first of them, as Character::Instance()).
class AimingArcher : public flow::Answered<AimingArcher> {
 public:
  // Where it stands: the aim's direction starts here.
  virtual engine::Vec2 AimFrom() const = 0;
  // Where its arrows leave: the dots start here.
  virtual engine::Vec2 LaunchFrom() const = 0;
  virtual bool CanAim() const = 0;  // false once dead

 protected:
  ~AimingArcher() = default;
};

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
  // The aim of the keys and the gamepad, kept from one shot to the next: its angle in degrees
  // and its pull, the drag length a finger would make.
  float fPadAngle = 20.0f;
  float fPadPull = 3.2f;
  // The keys or the gamepad hold the aim now (the dots show it); a finger's press takes over.
  bool isPadAiming = false;

  static constexpr float kPadTurnSpeed = 40.0f;  // degrees a second, key held or stick full
  static constexpr float kPadPullSpeed = 3.4f;   // pull a second: the whole range in two
  static constexpr float kPadMinAngle = -40.0f;
  static constexpr float kPadMaxAngle = 85.0f;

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
  // bounds the handlers', runs the wait after a popup, and holds the gate: a press on the
  // owner's touch area sets it, a posted shot clears it (IsShotTouching of the controller).
  void OnEnable(engine::Component& owner, bool& shotGate);
  void OnDisable(const engine::Component& owner);

 private:
  // The keys' and the gamepad's frame, while no finger holds the aim.
  void UpdatePad(const AimingArcher& archer);
  void EndPadAim();

  engine::Component* owner_ = nullptr;
  bool* shotGate_ = nullptr;
  bool padCharging_ = false;  // Space or A went down in this aim and is held
  float padShown_ = 0.0f;     // seconds the keys' aim stays shown once they let go
};
