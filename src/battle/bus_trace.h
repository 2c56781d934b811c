#pragma once
// What the trace's bus lines tell of the combatants and projectiles a post carries: for
// combatant posts the combatant's kind and id, for projectile posts the owner's kind and id
// and the weapon, and for hits both and the body part struck.
namespace battle {

// Sets it for every post from now on (start-up; again changes nothing).
void TraceBusInDetail();

}  // namespace battle
