#include "combat/fighters/battle_links.h"

namespace fighters {

void Score(TheEnumManager::SCORE score) {
  if (Hud* hud = Hud::Current()) hud->SetScore(score);
}

void ShowDamage(int damage, engine::Vec2 at) {
  if (Hud* hud = Hud::Current()) hud->SetTextDamage(damage, at);
}

void ShowHeadshot() {
  if (Hud* hud = Hud::Current()) hud->ShowHeadshotLable();
}

void Play(TheSoundManager::SOUND sound) { PlaySound(sound); }

void PlayHumanHit() {
  if (TheSoundManager* sounds = TheSoundManager::Instance()) sounds->PlayHumanHitWeapon();
}

}  // namespace fighters
