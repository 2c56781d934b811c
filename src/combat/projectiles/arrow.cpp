#include "combat/projectiles/arrow.h"

engine::Vec2 Arrow::CURRENT_POS() const { return {}; }
void Arrow::CURRENT_POS(engine::Vec2) {}
void Arrow::Awake() {}
void Arrow::Init(CharacterBase*) {}
void Arrow::Explosion() {}
void Arrow::HandleFireballExplosion(Fireball*) {}
void Arrow::OnEnable() {}
void Arrow::OnDisable() {}
void Arrow::Update() {}
void Arrow::AddForce(engine::Vec2) {}
void Arrow::AddAntiForce(float) {}
void Arrow::SetBezierPath(engine::Vec2, engine::Vec2, float) {}
void Arrow::SetPhysicArrow(bool) {}
engine::Sprite* Arrow::GetSprite() const { return nullptr; }
float Arrow::GetRotaion(const engine::Transform&, engine::Vec2) { return 0; }
void Arrow::Destroy() {}
void Arrow::ShowTrail() {}
void Arrow::OnTriggerEnter2D(engine::Collider2D&) {}
void Arrow::OnCollisionEnter2D(const engine::Collision2D&) {}
void Arrow::ProcessPhysic(engine::GameObject&) {}
bool Arrow::IsOwnedByPlayer() const { return false; }
void Arrow::StickIn(BodyComponent&, CharacterBase&) {}
