#include "combat/fighters/character_base.h"

CharacterBase::CharacterBase() {}
void CharacterBase::ORIGINAL_HP(int) {}
void CharacterBase::CURRENT_HP(int) {}
float CharacterBase::FACTOR_HP() const { return 0; }
engine::Vec2 CharacterBase::CURRENT_POS() const { return {}; }
void CharacterBase::CURRENT_POS(engine::Vec2) {}
TheEnumManager::KIND_OF_CHARACTER CharacterBase::Kind() const { return {}; }
bool CharacterBase::IsPlayer() const { return false; }
void CharacterBase::Start() {}
void CharacterBase::SetEffectBoss() {}
engine::Vec2 CharacterBase::GetStartingPos() { return {}; }
engine::Vec2 CharacterBase::GetFreezePos() { return {}; }
void CharacterBase::Die() {}
void CharacterBase::HandleActiveSupport(TheEnumManager::SUPPORT) {}
void CharacterBase::HandleFireballExplosion(Fireball*) {}
void CharacterBase::ResetFreezeSupport() {}
void CharacterBase::HandleOnWeaponHitBody(CharacterBase*, Arrow*) {}
void CharacterBase::HandleOnWeaponHitShield(CharacterBase*, Arrow*) {}
void CharacterBase::HandleOnWeaponHitHat(CharacterBase*, Arrow*) {}
void CharacterBase::OnEnable() {}
void CharacterBase::OnDisable() {}
void CharacterBase::HandleOnWeaponHitHeadshot(CharacterBase*, Arrow*) {}
void CharacterBase::ShowEffectBlood(engine::Vec3) {}
void CharacterBase::TakeDamage(int) {}
void CharacterBase::UpdateHealthBar() {}
