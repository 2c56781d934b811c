#pragma once
// Plays one background track at a time, picked at random; muted by the stored choice "Music".
#include <memory>
#include <string>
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
  // Library names of the tracks: a track is built the first time it is drawn.
  std::vector<std::string> LIST_SOUND_TRACK;

  // The stored tracks a new player lists, in this order; the content that stores them registers
  // them. A program reset forgets them, as it forgets templates.
  static void RegisterTracks(std::vector<std::string> tracks);
  static const std::vector<std::string>& RegisteredTracks();

  void Play();
  void PlayHard();
  void Stop();
  bool Mute() const;
  void Mute(bool value);
  // A track is sounding, or one was drawn and starts as soon as it is built.
  bool isPlaying() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void StartWhenBuilt();
  std::string _nextTrack;  // drawn, still being built
};
