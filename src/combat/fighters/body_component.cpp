#include "combat/fighters/body_component.h"

void BodyComponent::Awake() {}
void BodyComponent::OnEnable() {}
void BodyComponent::OnDisable() {}
void BodyComponent::HandleCharacterDie(CharacterBase*) {}
