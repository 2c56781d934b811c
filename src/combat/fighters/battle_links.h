#pragma once
// What a combatant or a projectile asks of the battle around it: points, damage numbers, the
// headshot label and sounds. Each step is skipped when the battle piece it needs is not there
// (a test, the practice range).
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "flow/held.h"
#include "flow/the_enum_manager.h"
#include "screens/the_sound_manager.h"

namespace fighters {

// The battle's heads-up display as hits reach it; the battle controller answers while it
// lives.
class Hud : public flow::Answered<Hud> {
 public:
  virtual void SetScore(TheEnumManager::SCORE _score) = 0;
  virtual void SetTextDamage(int _damage, engine::Vec2 _posOfEffect) = 0;
  virtual void ShowHeadshotLable() = 0;

 protected:
  ~Hud() = default;
};

void Score(TheEnumManager::SCORE score);
void ShowDamage(int damage, engine::Vec2 at);
void ShowHeadshot();
void Play(TheSoundManager::SOUND sound);
void PlayHumanHit();

}  // namespace fighters
