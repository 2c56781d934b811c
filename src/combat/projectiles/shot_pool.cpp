#include "combat/projectiles/shot_pool.h"

#include <algorithm>

#include "combat/projectiles/arrow.h"
#include "engine/core/program_state.h"
#include "engine/core/world.h"
#include "flow/bus_room.h"
#include "flow/game_math.h"
#include "progression/item_data.h"

using TheEnumManager::KIND_OF_ARROW;
using TheEnumManager::WEAPON;

namespace {

// One kind: every bow's arrows, or one fireball's.
struct Kind {
  KIND_OF_ARROW kind;
  WEAPON fireball;
  std::vector<engine::Ref<Arrow>> made;
};

std::vector<Kind>& Kinds() {
  static std::vector<Kind> kinds = [] {
    std::vector<Kind> k;
    k.reserve(8);
    return k;
  }();
  return kinds;
}
[[maybe_unused]] const bool kReset = engine::ProgramState::OnReset([] { Kinds().clear(); });

bool Same(const Kind& k, const WeaponData& w) {
  return k.kind == w.eKindOfArrow &&
         (w.eKindOfArrow == KIND_OF_ARROW::arrow || k.fireball == w.eWeapon);
}

Kind& KindOf(const WeaponData& w) {
  std::vector<Kind>& kinds = Kinds();
  for (Kind& k : kinds)
    if (Same(k, w)) return k;
  Kind& k = kinds.emplace_back(Kind{w.eKindOfArrow, w.eWeapon, {}});
  k.made.reserve(32);
  return k;
}

// A new one, parked: it goes live as it is made (noted by the room on the bus), then off.
Arrow* Make(const WeaponData& w, Kind& kind, BusRoom* room) {
  const engine::Template* t = engine::LoadTemplate(w.objPrefab);
  if (!t) return nullptr;
  engine::GameObject* obj = engine::World::Get().Instantiate(*t, GameMath::HIDING_POS, 0.0f);
  if (room) room->Note();
  obj->SetActive(false);
  Arrow* arrow = obj->GetComponent<Arrow>();
  if (!arrow) {
    engine::Destroy(obj);
    return nullptr;
  }
  arrow->bKeptForNextShot = true;
  kind.made.emplace_back(arrow);
  return arrow;
}
}  // namespace

namespace shot_pool {

Arrow* Take(const WeaponData& weapon) {
  Kind& kind = KindOf(weapon);
  // What a scene change took is gone.
  std::erase_if(kind.made, [](const engine::Ref<Arrow>& a) { return !a; });
  for (const engine::Ref<Arrow>& a : kind.made)
    if (!a->gameObject().activeSelf()) return a.get();
  BusRoom room;
  Arrow* made = Make(weapon, kind, &room);
  room.Make(1);
  return made;
}

int Count(const WeaponData& weapon) {
  Kind& kind = KindOf(weapon);
  return static_cast<int>(std::count_if(kind.made.begin(), kind.made.end(),
                                        [](const engine::Ref<Arrow>& a) { return bool(a); }));
}

void Plan::Add(const WeaponData* weapon, int inFlight) {
  if (!weapon || inFlight <= 0) return;
  for (Need& n : needs_)
    if (n.weapon->eKindOfArrow == weapon->eKindOfArrow &&
        (weapon->eKindOfArrow == KIND_OF_ARROW::arrow || n.weapon->eWeapon == weapon->eWeapon)) {
      n.each = std::max(n.each, inFlight);
      ++n.enemies;
      return;
    }
  needs_.push_back({weapon, inFlight, 1});
}

void Plan::Make(int enemiesAtOnce) {
  BusRoom room;
  size_t live = 0;
  for (const Need& n : needs_) {
    Kind& kind = KindOf(*n.weapon);
    std::erase_if(kind.made, [](const engine::Ref<Arrow>& a) { return !a; });
    const int want = n.each * std::min(n.enemies, enemiesAtOnce);
    live += static_cast<size_t>(std::max(want, 0));
    while (static_cast<int>(kind.made.size()) < want)
      if (!::Make(*n.weapon, kind, &room)) break;
    kind.made.reserve(kind.made.size() * 2);
  }
  room.Make(live);  // all of them in the air at once
}

}  // namespace shot_pool
