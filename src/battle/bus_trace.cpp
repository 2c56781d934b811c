#include "battle/bus_trace.h"

#include <string>
#include <vector>

#include "combat/fighters/body_component.h"
#include "combat/fighters/character_base.h"
#include "combat/projectiles/arrow.h"
#include "combat/projectiles/fireball.h"
#include "engine/physics/physics.h"
#include "flow/bus_trace.h"
#include "flow/the_enum_manager.h"

namespace battle {
namespace {
using Json = flow::BusTraceDetail::Line;

void AddCombatant(Json& j, const char* kindKey, const char* idKey, const CharacterBase* c) {
  if (!c) {
    j[kindKey] = nullptr;
    return;
  }
  j[kindKey] = std::string(TheEnumManager::ToString(c->Kind()));
  j[idKey] = c->iId;
}

// The body part of the hit combatant that the projectile struck: the one its contact touched,
// else (an explosion, a strike) the one under its point or the nearest within reach, where a
// bow arm held up by the face can lie over the head. Empty when none is.
std::string PartStruck(const CharacterBase& hit, const Arrow& arrow) {
  if (const BodyComponent* touched = arrow._hitBodyCompoment.get();
      touched && touched->m_CharacterOwer == &hit)
    return touched->gameObject().name();
  const engine::Transform& t = arrow.transform();
  const engine::Vec2 tip = t.position() + t.up() * 0.55f;
  static std::vector<engine::Collider2D*> found;
  engine::Physics2D::OverlapCircleAll(t.position(), 0.9f, found);
  const BodyComponent* best = nullptr;
  float bestDistance = 1e9f;
  for (engine::Collider2D* c : found) {
    auto* part = c->gameObject().GetComponent<BodyComponent>();
    if (!part || part->m_CharacterOwer != &hit) continue;
    if (c->OverlapPoint(tip)) return part->gameObject().name();
    float d = (c->transform().position() - tip).Length();
    if (d < bestDistance) bestDistance = d, best = part;
  }
  return best ? best->gameObject().name() : std::string();
}

void Character(Json& j, const CharacterBase* character) {
  AddCombatant(j, "kind", "id", character);
}

void Hit(Json& j, const CharacterBase* character, const Arrow* arrow) {
  AddCombatant(j, "kind", "id", character);
  const CharacterBase* owner = arrow ? arrow->_CharacterOwner.get() : nullptr;
  AddCombatant(j, "owner", "owner_id", owner);
  if (arrow) j["weapon"] = std::string(TheEnumManager::ToString(arrow->eWeapon));
  j["part"] = character && arrow ? PartStruck(*character, *arrow) : std::string();
}

void Projectile(Json& j, const Arrow* arrow) {
  AddCombatant(j, "owner", "owner_id", arrow ? arrow->_CharacterOwner.get() : nullptr);
  if (arrow) j["weapon"] = std::string(TheEnumManager::ToString(arrow->eWeapon));
}

void Blast(Json& j, const Fireball* fireball) { Projectile(j, fireball); }

// The player's health, and what its shield and hat still take.
void Player(Json& j) {
  const CharacterBase* p = CharacterBase::PlayerArcher();
  if (!p) return;
  j["hp"] = p->CURRENT_HP();
  j["max_hp"] = p->ORIGINAL_HP();
  j["shield"] = p->SHIELD ? p->DEFENSE_SHIELD : 0;
  j["hat"] = p->HAT ? p->DEFENSE_HAT : 0;
}
}  // namespace

void TraceBusInDetail() {
  flow::BusTraceDetail detail;
  detail.character = &Character;
  detail.hit = &Hit;
  detail.arrow = &Projectile;
  detail.fireball = &Blast;
  detail.player = &Player;
  flow::TraceBusWith(detail);
}

}  // namespace battle
