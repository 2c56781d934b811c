#include "combat/aiming/player_input.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/input.h"
#include "flow/the_event_manager.h"
#include "screens/the_ui_manager.h"

namespace {
float LaunchSpeed(float d, float minForce, float maxForce) {
  return minForce + d * maxForce / minForce;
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
    if (!shotTouching) return;
    vInputDown = pointer;
    isTouching = true;
    fTouchingTime = 0.0f;
    return;
  }
  if (engine::Input::GetMouseButton(0)) {
    if (!shotTouching) return;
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
  if (engine::Input::GetMouseButtonUp(0)) {
    isTouching = false;
    m_DrawTrajectoryPath.HidePoint();
    if (shotTouching) {
      TheEventManager::PostGameEvent_OnPLayerShot();
      shotTouching = false;
      fTouchingTime = 0.0f;
    }
  }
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
