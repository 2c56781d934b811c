#include "screens/music_manager.h"

#include "engine/audio/audio.h"
#include "engine/core/program_state.h"
#include "engine/core/random.h"
#include "engine/platform/storage.h"
#include "screens/the_sound_manager.h"

namespace {
constexpr const char* kMusicKey = "Music";

std::vector<std::string>& Tracks() {
  static std::vector<std::string> tracks;
  return tracks;
}
[[maybe_unused]] const bool kReset = engine::ProgramState::OnReset([] { Tracks().clear(); });
}  // namespace

void MusicManager::RegisterTracks(std::vector<std::string> tracks) { Tracks() = std::move(tracks); }

const std::vector<std::string>& MusicManager::RegisteredTracks() { return Tracks(); }

void MusicManager::Play() {
  if (isPlaying()) return;
  PlayHard();
}

void MusicManager::PlayHard() {
  if (!m_audioSource || LIST_SOUND_TRACK.empty()) return;
  int i = engine::Random::Range(0, static_cast<int>(LIST_SOUND_TRACK.size()));
  m_audioSource->Stop();
  // A track takes tens of milliseconds to compose: that happens beside the frames, and the
  // track starts the frame it is done.
  _nextTrack = LIST_SOUND_TRACK[static_cast<size_t>(i)];
  // Where nothing can be heard, the track waits as it would while composed, and never is.
  if (engine::AudioLibrary::makeWhenHeard() && !engine::Audio::mixerOpen()) return;
  engine::AudioLibrary::Prepare(_nextTrack);
  StartWhenBuilt();
}

void MusicManager::StartWhenBuilt() {
  if (_nextTrack.empty() || !engine::AudioLibrary::Ready(_nextTrack)) return;
  m_audioSource->clip(engine::AudioLibrary::Get(_nextTrack));
  _nextTrack.clear();
  m_audioSource->Play();
}

void MusicManager::Update() { StartWhenBuilt(); }

void MusicManager::Stop() {
  _nextTrack.clear();
  if (m_audioSource) m_audioSource->Stop();
}

bool MusicManager::isPlaying() const {
  return !_nextTrack.empty() || (m_audioSource && m_audioSource->isPlaying());
}

bool MusicManager::Mute() const { return m_audioSource && m_audioSource->mute(); }

void MusicManager::Mute(bool value) {
  if (m_audioSource) m_audioSource->mute(value);
  SaveMuteChoice(kMusicKey, Mute());
}

void MusicManager::Awake() {
  if (!ClaimInstance(this, true)) return;
  m_audioSource = GetComponent<engine::AudioSource>();
  Mute(engine::Settings::GetString(kMusicKey) == "off");
  Play();
}

void MusicManager::OnDestroy() { ReleaseInstance(this); }
