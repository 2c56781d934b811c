#pragma once
// Plays one background track at a time, picked at random; muted by the stored choice "Music".
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/single_instance.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class MusicManager : public engine::Component, public engine::SingleInstance<MusicManager> {
 public:
  engine::AudioSource* m_audioSource = nullptr;
  std::vector<std::shared_ptr<engine::AudioClip>> LIST_SOUND_TRACK;

  void Play();
  void PlayHard();
  void Stop();
  bool Mute() const;
  void Mute(bool value);

  void Awake() override;
  void OnDestroy() override;
};
