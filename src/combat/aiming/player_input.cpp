#include "combat/aiming/player_input.h"

void PlayerInput::Init() {}
void PlayerInput::Update() {}
engine::Vec2 PlayerInput::GetShottingDirection() const { return {}; }
float PlayerInput::GetShottingForece() { return 0; }
void PlayerInput::HandleShowPopup() {}
void PlayerInput::HandleHidePopup() {}
void PlayerInput::OnEnable(const engine::Component&) {}
void PlayerInput::OnDisable(const engine::Component&) {}
