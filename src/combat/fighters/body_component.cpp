#include "combat/fighters/body_component.h"

#include "combat/fighters/character_base.h"
#include "combat/projectiles/physics_layers.h"
#include "engine/core/random.h"
#include "engine/physics/physics.h"
#include "flow/the_event_manager.h"

namespace {
// The arrows and blood stuck in one part at a time, and those parked there since: their pools
// hand them out again from wherever they were left.
constexpr size_t kStuckRoom = 16;
}  // namespace

void BodyComponent::Awake() {
  _thisTran = &transform();
  _thisTran->ReserveChildren(kStuckRoom);
  _thisCollier2D = GetComponent<engine::Collider2D>();
  _thisRigi2D = GetComponent<engine::Rigidbody2D>();
  if (!m_CharacterOwer) m_CharacterOwer = gameObject().GetComponentInParent<CharacterBase>();
}

void BodyComponent::OnEnable() {
  TheEventManager::OnCharacterDie += CharacterEvent(this, &BodyComponent::HandleCharacterDie);
}

void BodyComponent::OnDisable() {
  TheEventManager::OnCharacterDie -= CharacterEvent(this, &BodyComponent::HandleCharacterDie);
}

void BodyComponent::HandleCharacterDie(CharacterBase* _character) {
  if (!_character || _character != m_CharacterOwer) return;
  if (_thisCollier2D) _thisCollier2D->isTrigger(false);
  // A living enemy's parts stand on nothing; fallen, they come down on the ground.
  if (gameObject().layer() == physics_layers::kEnemyBody)
    gameObject().layer(physics_layers::kFallen);
  if (!IsHead || !_thisRigi2D) return;
  // The head flies off, up and away from the middle of the battlefield.
  float r = engine::Random::Range(15.0f, 30.0f);
  engine::Vec2 away = _character->IsPlayer() ? engine::Vec2{-1, 1} : engine::Vec2{1, 1};
  _thisRigi2D->AddImpulse(away * r);
}
