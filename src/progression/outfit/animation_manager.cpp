#include "progression/outfit/animation_manager.h"

void UnitAni::Play() {}
void UnitAni::Stop() {}
UnitAni* AnimationManager::GetAnimation(std::string_view) { return nullptr; }
void AnimationManager::Active(bool) {}
void AnimationManager::Start() {}
