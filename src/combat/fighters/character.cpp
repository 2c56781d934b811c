#include "combat/fighters/character.h"

Character* Character::Instance() { return nullptr; }
engine::Vec2 Character::HEAD_POS() const { return {}; }
void Character::Awake() {}
void Character::Start() {}
void Character::Init() {}
void Character::Die() {}
void Character::Attack() {}
void Character::HandleActiveSupport(TheEnumManager::SUPPORT) {}
void Character::OnEnable() {}
void Character::OnDisable() {}
void Character::OnDestroy() {}
void Character::Update() {}
void Character::HandleOnPlayerShot() {}
void Character::ResetShotState() {}
void Character::ResetNormalShot() {}
void Character::ResetSupportArrow() {}
void Character::ResetSupportShield() {}
engine::Routine Character::IeShot(float, engine::Vec2) { co_return; }
