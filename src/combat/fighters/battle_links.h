#pragma once
// What a combatant asks of the battle around it: pooled effects, points, damage numbers and
// sounds. Each step is skipped when the battle piece it needs is not there (a test, the
// Sandbox).
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "flow/the_enum_manager.h"
#include "screens/the_sound_manager.h"

namespace fighters {

// A free object of the pool, switched off; none without a pool of that kind.
engine::GameObject* FromPool(TheEnumManager::POOL kind);
void Score(TheEnumManager::SCORE score);
void ShowDamage(int damage, engine::Vec2 at);
void ShowHeadshot();
void Play(TheSoundManager::SOUND sound);
void PlayHumanHit();

}  // namespace fighters
