#include "screens/the_sound_manager.h"

void TheSoundManager::PlaySound(SOUND) {}
void TheSoundManager::PlaySound(SOUND, float) {}
void TheSoundManager::PlayHumanHitWeapon() {}
bool TheSoundManager::Mute() const { return false; }
void TheSoundManager::Mute(bool) {}
bool TheSoundManager::CheckPlayingSound(SOUND) const { return false; }
void TheSoundManager::AutoUpdateSoundToList() {}
void TheSoundManager::Awake() {}
void TheSoundManager::OnDestroy() {}
engine::Routine TheSoundManager::IePlaySound(SOUND, float) { co_return; }
void PlaySound(TheSoundManager::SOUND) {}
