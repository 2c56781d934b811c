#include "combat/aiming/player_input.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/input.h"
#include "flow/the_event_manager.h"
#include "screens/the_ui_manager.h"

namespace {
using engine::GamepadAxis;
using engine::GamepadButton;
using engine::KeyCode;

float LaunchSpeed(float d, float minForce, float maxForce) {
  return minForce + d * maxForce / minForce;
}

// How long the keys' aim stays on screen after the last key, so that taps read as one aim.
constexpr float kPadShowTime = 1.0f;
// How far along the aim its point lies: far enough that the body turns along it.
constexpr float kPadReach = 10.0f;
constexpr float kStickDeadZone = 0.25f;

float Pressed(KeyCode a, KeyCode b, GamepadButton c) {
  return engine::Input::GetKey(a) || engine::Input::GetKey(b) || engine::Input::GetGamepadButton(c)
             ? 1.0f
             : 0.0f;
}

// A stick's lean past its dead zone, from 0 to 1 either way.
float Stick(GamepadAxis axis) {
  float v = engine::Input::GetGamepadAxis(axis);
  float lean = std::fabs(v);
  if (lean < kStickDeadZone) return 0.0f;
  return std::copysign((lean - kStickDeadZone) / (1.0f - kStickDeadZone), v);
}
}  // namespace

void PlayerInput::Init() {
  mMainCamera = engine::Camera::main();
  m_DrawTrajectoryPath.Init();
}

void PlayerInput::Update() {
  if (!bAllowDraw) return;
  AimingArcher* archer = AimingArcher::Current();
  if (!archer || !archer->CanAim()) return;
  if (!shotGate_) return;
  bool& shotTouching = *shotGate_;
  if (!mMainCamera) mMainCamera = engine::Camera::main();
  if (!mMainCamera) return;
  engine::Vec2 pointer = mMainCamera->ScreenToWorldPoint(engine::Input::mousePosition());

  if (engine::Input::GetMouseButtonDown(0)) {
    // A press the interface took (a HUD button) aims nothing; it also disarms a gate that a
    // release unseen behind a popup left armed, so that its own release shoots nothing.
    if (engine::Input::pointerConsumed()) shotTouching = false;
    if (!shotTouching) {
      UpdatePad(*archer);
      return;
    }
    EndPadAim();
    vInputDown = pointer;
    isTouching = true;
    fTouchingTime = 0.0f;
    return;
  }
  if (engine::Input::GetMouseButton(0)) {
    if (!shotTouching) {
      UpdatePad(*archer);
      return;
    }
    vInputUp = pointer;
    fDistance = engine::Vec2::Distance(vInputDown, vInputUp);
    fTouchingTime += engine::Time::deltaTime();
    engine::Vec2 at = archer->AimFrom();
    // A finger level with or behind the archer neither turns the aim nor moves the dots.
    if (vInputUp.x <= at.x) return;
    engine::Vec2 dir = GetShottingDirection();
    fCurrentAngleOfShotting =
        std::acos(std::fmax(-1.0f, std::fmin(1.0f, dir.x))) * engine::kRad2Deg;
    if (vInputUp.y < at.y) fCurrentAngleOfShotting = -fCurrentAngleOfShotting;
    float speed = GetShottingForece();
    m_DrawTrajectoryPath.Draw(archer->LaunchFrom(), fCurrentAngleOfShotting, speed);
    return;
  }
  if (engine::Input::GetMouseButtonUp(0) && !isPadAiming) {
    isTouching = false;
    m_DrawTrajectoryPath.HidePoint();
    if (shotTouching) {
      TheEventManager::PostGameEvent_OnPLayerShot();
      shotTouching = false;
      fTouchingTime = 0.0f;
    }
    return;
  }
  UpdatePad(*archer);
}

void PlayerInput::UpdatePad(const AimingArcher& archer) {
  using engine::Input;
  const float dt = engine::Time::deltaTime();
  const bool charge =
      Input::GetKey(KeyCode::Space) || Input::GetGamepadButton(GamepadButton::South);
  const float turn = Pressed(KeyCode::Up, KeyCode::W, GamepadButton::DPadUp) -
                     Pressed(KeyCode::Down, KeyCode::S, GamepadButton::DPadDown) -
                     Stick(GamepadAxis::LeftY);
  const float pull = Pressed(KeyCode::Right, KeyCode::D, GamepadButton::DPadRight) -
                     Pressed(KeyCode::Left, KeyCode::A, GamepadButton::DPadLeft) +
                     Stick(GamepadAxis::LeftX);
  const bool steering = turn != 0.0f || pull != 0.0f;
  if (!isPadAiming && !charge && !steering) return;
  isPadAiming = true;
  fPadAngle =
      engine::mathf::Clamp(fPadAngle + engine::mathf::Clamp(turn, -1.0f, 1.0f) * kPadTurnSpeed * dt,
                           kPadMinAngle, kPadMaxAngle);
  fPadPull = engine::mathf::Clamp(
      fPadPull + engine::mathf::Clamp(pull, -1.0f, 1.0f) * kPadPullSpeed * dt, 0.2f, _maxDistance);
  // Held: the charge counts as a finger's hold does, from the frame it went down.
  if (charge && !padCharging_) {
    padCharging_ = true;
    fTouchingTime = 0.0f;
  } else if (charge) {
    fTouchingTime += dt;
  }
  if (charge || steering) padShown_ = kPadShowTime;
  // The aim as a finger would give it: a point along the angle, and the pull as the drag.
  vInputUp = archer.AimFrom() + engine::Vec2::FromAngleDeg(fPadAngle) * kPadReach;
  fDistance = fPadPull;
  fCurrentAngleOfShotting = fPadAngle;
  isTouching = true;
  m_DrawTrajectoryPath.Draw(archer.LaunchFrom(), fPadAngle,
                            LaunchSpeed(fPadPull, _minForce, _maxForce));
  if (padCharging_ && !charge) {
    // Let go: the shot. The aim stays shown a moment for the next one.
    padCharging_ = false;
    TheEventManager::PostGameEvent_OnPLayerShot();
    fTouchingTime = 0.0f;
    return;
  }
  if (!padCharging_) {
    padShown_ -= dt;
    if (padShown_ <= 0.0f) EndPadAim();
  }
}

void PlayerInput::EndPadAim() {
  if (!isPadAiming) return;
  isPadAiming = false;
  padCharging_ = false;
  padShown_ = 0.0f;
  isTouching = false;
  fTouchingTime = 0.0f;
  m_DrawTrajectoryPath.HidePoint();
}

engine::Vec2 PlayerInput::GetShottingDirection() const {
  const AimingArcher* archer = AimingArcher::Current();
  engine::Vec2 from = archer ? archer->AimFrom() : engine::Vec2{};
  return (vInputUp - from).Normalized();
}

float PlayerInput::GetShottingForece() {
  float d = fDistance;
  if (d > _maxDistance) d = _maxDistance;
  if (d < 0.2f) d = 0.2f;
  // Each held frame measures the drag afresh, so storing the clamped length does not build up.
  fDistance = d;
  return LaunchSpeed(d, _minForce, _maxForce);
}

engine::Routine PlayerInput::IeAllowDraw() {
  co_await engine::WaitForSeconds(_wait);
  // Another popup still up keeps the input blocked until its own hiding.
  if (TheUiManager* ui = TheUiManager::Instance(); ui && ui->isShowing()) co_return;
  bAllowDraw = true;
}

void PlayerInput::HandleShowPopup() { bAllowDraw = false; }

void PlayerInput::HandleHidePopup() {
  if (owner_) owner_->StartCoroutine(IeAllowDraw());
}

void PlayerInput::OnEnable(engine::Component& owner, bool& shotGate) {
  owner_ = &owner;
  shotGate_ = &shotGate;
  TheEventManager::OnShowPopup += GameEvent(this, &PlayerInput::HandleShowPopup, owner);
  TheEventManager::OnHidePopup += GameEvent(this, &PlayerInput::HandleHidePopup, owner);
}

void PlayerInput::OnDisable(const engine::Component& owner) {
  TheEventManager::OnShowPopup -= GameEvent(this, &PlayerInput::HandleShowPopup, owner);
  TheEventManager::OnHidePopup -= GameEvent(this, &PlayerInput::HandleHidePopup, owner);
  owner_ = nullptr;
  shotGate_ = nullptr;
}
