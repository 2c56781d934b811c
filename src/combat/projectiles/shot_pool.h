#pragma once
// The enemies' projectiles. Each shot's arrow or fireball is made from the weapon's template;
// when its flight ends it is parked instead of deleted, and the next shot of its kind takes it
// again, so that a battle's volleys stop making objects once as many have flown at once as ever
// will. Arrows of every bow make one kind: an arrow takes the look of its shooter's bow when it
// is set up for a flight. Each fireball is a kind of its own.
#include <vector>

#include "flow/the_enum_manager.h"

class Arrow;
struct WeaponData;

namespace shot_pool {

// A parked projectile of the weapon's kind, switched off, for the caller to set up (Init),
// place and switch on; a new one made from the weapon's template when none is parked. None
// when the weapon has no template.
Arrow* Take(const WeaponData& weapon);
// How many of the weapon's kind are made, flying or parked.
int Count(const WeaponData& weapon);

// Room for a level's shots, made with the level: each enemy says what it may throw and how
// many of those it may have in the air at once; Make then makes, parked, enough of each kind
// for the most enemies of the level that can be on the field together.
class Plan {
 public:
  void Add(const WeaponData* weapon, int inFlight);
  void Make(int enemiesAtOnce);

 private:
  struct Need {
    const WeaponData* weapon;
    int each, enemies;
  };
  std::vector<Need> needs_;
};

}  // namespace shot_pool
