#include "progression/outfit/character_in_menu.h"

void CharacterInMenu::HandleChangeOutfit() {}
void CharacterInMenu::PlayAnimationThrow() {}
void CharacterInMenu::Active(bool) {}
void CharacterInMenu::Awake() {}
void CharacterInMenu::Start() {}
void CharacterInMenu::OnEnable() {}
void CharacterInMenu::OnDisable() {}
