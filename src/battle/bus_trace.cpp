#include "battle/bus_trace.h"

#include <cmath>
#include <string>
#include <vector>

#include "combat/fighters/body_component.h"
#include "combat/fighters/character_base.h"
#include "combat/projectiles/arrow.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/physics/physics.h"
#include "flow/the_enum_manager.h"

namespace flow {
namespace {
using Json = nlohmann::ordered_json;

// Game time to a tenth of a millisecond: enough to order and time events, short to read.
Json Fields(std::string_view name) {
  return Json{{"time", std::round(engine::Time::time() * 1e4) / 1e4}, {"name", std::string(name)}};
}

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
}  // namespace

void TraceBus(std::string_view name) { engine::Trace::Event("bus", Fields(name)); }

void TraceBus(std::string_view name, const CharacterBase* character) {
  Json j = Fields(name);
  AddCombatant(j, "kind", "id", character);
  engine::Trace::Event("bus", std::move(j));
}

void TraceBus(std::string_view name, const CharacterBase* character, const Arrow* arrow) {
  Json j = Fields(name);
  AddCombatant(j, "kind", "id", character);
  const CharacterBase* owner = arrow ? arrow->_CharacterOwner.get() : nullptr;
  AddCombatant(j, "owner", "owner_id", owner);
  if (arrow) j["weapon"] = std::string(TheEnumManager::ToString(arrow->eWeapon));
  j["part"] = character && arrow ? PartStruck(*character, *arrow) : std::string();
  engine::Trace::Event("bus", std::move(j));
}

void TraceBus(std::string_view name, const Arrow* arrow) {
  Json j = Fields(name);
  AddCombatant(j, "owner", "owner_id", arrow ? arrow->_CharacterOwner.get() : nullptr);
  if (arrow) j["weapon"] = std::string(TheEnumManager::ToString(arrow->eWeapon));
  engine::Trace::Event("bus", std::move(j));
}

void TraceBus(std::string_view name, TheEnumManager::SUPPORT support) {
  Json j = Fields(name);
  j["support"] = std::string(TheEnumManager::ToString(support));
  engine::Trace::Event("bus", std::move(j));
}

}  // namespace flow
