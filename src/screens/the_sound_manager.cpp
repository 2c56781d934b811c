#include "screens/the_sound_manager.h"

#include "engine/audio/audio.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/storage.h"
#include "flow/the_event_manager.h"

namespace {
constexpr const char* kSoundKey = "Sound";
}

void TheSoundManager::PlaySound(SOUND _sound) {
  if (!Instance() || !m_audioSource) return;
  auto i = static_cast<size_t>(_sound);
  // A missing entry or clip is simply not heard.
  if (i >= LIST_SOUND.size() || !LIST_SOUND[i].auAudioClip) return;
  m_audioSource->PlayOneShot(LIST_SOUND[i].auAudioClip);
}

void TheSoundManager::PlaySound(SOUND _sound, float _timeDelay) {
  StartCoroutine(IePlaySound(_sound, _timeDelay));
}

engine::Routine TheSoundManager::IePlaySound(SOUND _sound, float _timeDelay) {
  // Real time, so a delayed effect is still heard while the game's clock is stopped.
  co_await engine::WaitForSecondsRealtime(_timeDelay);
  PlaySound(_sound);
}

void TheSoundManager::PlayHumanHitWeapon() {
  int n = engine::Random::Range(1, 9);
  // The members run downwards from sfx_body_blood_8 at 30 to sfx_body_blood_1 at 37, so n = 1
  // gives 37 and n = 8 gives 30. Adding or moving members before them breaks this sum.
  PlaySound(static_cast<SOUND>(38 - n));  // sfx_body_blood_n
}

bool TheSoundManager::Mute() const { return m_audioSource && m_audioSource->mute(); }

void TheSoundManager::Mute(bool value) {
  if (m_audioSource) m_audioSource->mute(value);
  // Stores the state read back from the source, not the requested value, so without a source the
  // choice is saved as on.
  SaveMuteChoice(kSoundKey, Mute());
  TheEventManager::PostGameEvent_OnSoundOnOff();
}

bool TheSoundManager::CheckPlayingSound(SOUND _sound) const {
  if (!m_audioSource || !m_audioSource->clip()) return false;
  // Clips are stored as "Sounds/<member>"; the clip's own name is the last part.
  std::string_view name = m_audioSource->clip()->name();
  if (auto slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  return name == engine::MemberName(_sound);
}

void TheSoundManager::AutoUpdateSoundToList() {
  LIST_SOUND.clear();
  for (SOUND s : engine::AllMembers<SOUND>())
    LIST_SOUND.push_back(
        {s, engine::AudioLibrary::Get("Sounds/" + std::string(engine::MemberName(s)))});
}

void TheSoundManager::Awake() {
  // A second manager stops here, before it has a source or touches the stored choice.
  if (!ClaimInstance(this, true)) return;
  m_audioSource = GetComponent<engine::AudioSource>();
  // Only "off" mutes; a first run with no stored key starts audible and writes "on". The change
  // event is posted on this path too.
  Mute(engine::Settings::GetString(kSoundKey) == "off");
}

void TheSoundManager::OnDestroy() { ReleaseInstance(this); }

void SaveMuteChoice(std::string_view key, bool muted) {
  const char* value = muted ? "off" : "on";
  // The key check makes a missing choice get written.
  if (engine::Settings::HasKey(key) && engine::Settings::GetString(key) == value) return;
  engine::Settings::SetString(key, value);
  engine::Settings::Save();
}

void PlaySound(TheSoundManager::SOUND sound) {
  if (auto* s = TheSoundManager::Instance()) s->PlaySound(sound);
}
