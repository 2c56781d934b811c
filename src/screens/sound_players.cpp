#include "screens/sound_players.h"

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "screens/music_manager.h"
#include "screens/the_sound_manager.h"

void StartSoundPlayers() {
  engine::World& world = engine::World::Get();
  if (!TheSoundManager::Instance()) {
    engine::GameObject* obj = world.CreateObject("TheSoundManager");
    obj->SetActive(false);  // the list is there before the player wakes
    // Headroom for the many hits of a heavy battle sounding at once, and room for them: the
    // busiest battle's sounds allocate nothing as they pile up.
    auto* source = obj->AddComponent<engine::AudioSource>();
    source->volume(0.8f);
    source->ReserveOneShots(32);
    obj->AddComponent<TheSoundManager>()->AutoUpdateSoundToList();
    obj->SetActive(true);
  }
  if (!MusicManager::Instance()) {
    engine::GameObject* obj = world.CreateObject("MusicManager");
    obj->SetActive(false);
    auto* source = obj->AddComponent<engine::AudioSource>();
    source->loop(true);
    source->volume(0.45f);  // under the effects
    obj->AddComponent<MusicManager>()->LIST_SOUND_TRACK = MusicManager::RegisteredTracks();
    obj->SetActive(true);
  }
}
