#include "screens/music_manager.h"

void MusicManager::Play() {}
void MusicManager::PlayHard() {}
void MusicManager::Stop() {}
bool MusicManager::Mute() const { return false; }
void MusicManager::Mute(bool) {}
void MusicManager::Awake() {}
void MusicManager::OnDestroy() {}
