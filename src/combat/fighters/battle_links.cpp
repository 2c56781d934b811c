#include "combat/fighters/battle_links.h"

#include "battle/main_code_gameplay.h"
#include "flow/pooling/the_object_pooling_manager.h"

namespace fighters {

engine::GameObject* FromPool(TheEnumManager::POOL kind) {
  TheObjectPoolingManager* pools = TheObjectPoolingManager::Instance();
  PoolingObject* pool = pools ? pools->GetObjectPooling(kind) : nullptr;
  return pool ? pool->GetObject() : nullptr;
}

void Score(TheEnumManager::SCORE score) {
  if (MainCode_Gameplay* game = MainCode_Gameplay::Instance()) game->SetScore(score);
}

void ShowDamage(int damage, engine::Vec2 at) {
  if (MainCode_Gameplay* game = MainCode_Gameplay::Instance()) game->SetTextDamage(damage, at);
}

void ShowHeadshot() {
  if (MainCode_Gameplay* game = MainCode_Gameplay::Instance()) game->ShowHeadshotLable();
}

void Play(TheSoundManager::SOUND sound) { PlaySound(sound); }

void PlayHumanHit() {
  if (TheSoundManager* sounds = TheSoundManager::Instance()) sounds->PlayHumanHitWeapon();
}

}  // namespace fighters
