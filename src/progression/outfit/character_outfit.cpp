#include "progression/outfit/character_outfit.h"

void CharacterOutfit::SetWeapon(engine::Sprite*) {}
void CharacterOutfit::SetArmor(engine::Sprite*) {}
void CharacterOutfit::SetCloak(engine::Sprite*) {}
void CharacterOutfit::SetHat(engine::Sprite*) {}
void CharacterOutfit::SetShield(engine::Sprite*) {}
void CharacterOutfit::Init() {}
void CharacterOutfit::DropHat() {}
void CharacterOutfit::DropShield() {}
void CharacterOutfit::DropWeapon() {}
void CharacterOutfit::Awake() {}
