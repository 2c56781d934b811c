#include "combat/projectiles/fireball.h"

void Fireball::Explosion() {}
void Fireball::HandleFireballExplosion(Fireball*) {}
