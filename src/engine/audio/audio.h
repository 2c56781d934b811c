#pragma once
// Sound: clips made by code, audio sources on scene objects, the output device.
// Without a device the game runs silent: sources keep their timeline (isPlaying, one-shots)
// on the frame clock, so nothing above notices.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// Mono PCM samples in -1..1 under a name. Copies made by Renamed share the samples.
class AudioClip {
 public:
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                           int sampleRate = 44100);
  // A clip whose samples `make` builds the first time anything asks for them (its length,
  // its samples, a play): a sound never played costs nothing. Not for a worker thread.
  static std::shared_ptr<AudioClip> CreateWhenUsed(
      std::string name, std::function<std::shared_ptr<AudioClip>()> make);
  // The same for a clip whose length is known before it is made: asking for its length or
  // playing it where nothing is heard (no mixer) makes nothing; its samples are made when
  // asked for or heard. `make` must build that many samples at that rate.
  static std::shared_ptr<AudioClip> CreateWhenUsed(
      std::string name, size_t sampleCount, int sampleRate,
      std::function<std::shared_ptr<AudioClip>()> make);
  // The samples are there (a clip made when used has been asked for them).
  bool made() const;
  const std::string& name() const { return name_; }
  int sampleRate() const;
  size_t sampleCount() const;
  float length() const;  // seconds
  const std::vector<float>& samples() const;
  std::shared_ptr<AudioClip> Renamed(std::string name) const;

  struct Data;  // samples and the mixer's copy, shared between renamed clips
  const std::shared_ptr<Data>& data() const { return data_; }

 private:
  AudioClip() = default;
  Data& Made() const;
  std::string name_;
  std::shared_ptr<Data> data_;
};

enum class AudioOutput {
  None,    // no mixer: silent, nothing opened
  Dummy,   // SDL's dummy driver: the mixer runs, nothing is heard
  Device,  // the desktop's sound device, falling back to Dummy, then None
};

// The output. Headless runs never open it; the window build opens the device.
class Audio {
 public:
  // Answers the output actually in use. Opening again answers the open output (Close first
  // to change it); opening None closes it.
  static AudioOutput Open(AudioOutput wanted);
  static void Close();
  static AudioOutput output();
  static bool mixerOpen() { return output() != AudioOutput::None; }
  static std::string driverName();  // "" without a mixer
  static int mixerVoices();         // clips the mixer is sounding right now

  // Voices, for AudioSource: ids are never reused; 0 means the voice did not start.
  static uint64_t StartVoice(const AudioClip& clip, bool loop, float volume);
  static void StopVoice(uint64_t voice);
  static void VoiceVolume(uint64_t voice, float volume);

  // The clip as the open mixer plays it: its first channel at the mixer's rate (empty without
  // a mixer). What the listener hears, for checks of the conversion.
  static std::vector<float> MixedSamples(const AudioClip& clip);
};

// Clips by name, filled at start-up.
class AudioLibrary {
 public:
  static void Add(std::shared_ptr<AudioClip> clip);  // replaces a clip of the same name
  // A clip built on its first Get (long music need not hold up the start).
  static void AddLazy(std::string name, std::function<std::shared_ptr<AudioClip>()> build);
  static std::shared_ptr<AudioClip> Get(std::string_view name);  // none when unknown
  static bool Has(std::string_view name);                        // without building a lazy clip
  // Starts building a lazy clip on a worker thread, so a long one (music) does not hold up a
  // frame; a later Get waits for it if it is not done. Its builder must touch nothing shared.
  static void Prepare(std::string_view name);
  // The clip is there or done building: Get answers at once. False for an unknown name.
  static bool Ready(std::string_view name);
  static std::vector<std::string> names();
  static void Clear();
  // Whether sounds made by code may wait until they are heard: an effect is made when first
  // played (AudioClip::CreateWhenUsed; its length keeps the sources' timeline), a music track,
  // which loops, is composed only when a mixer is open to play it. On in headless runs, where
  // nothing is heard; off (made at start, composed when drawn) everywhere else. Back to off on
  // a program reset.
  static bool makeWhenHeard() { return makeWhenHeard_; }
  static void makeWhenHeard(bool on) { makeWhenHeard_ = on; }

 private:
  static inline bool makeWhenHeard_ = false;
};

class AudioSource : public Component {
 public:
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  void clip(std::shared_ptr<AudioClip> c) { clip_ = std::move(c); }
  float volume() const { return volume_; }
  void volume(float v);  // 0..1
  bool loop() const { return loop_; }
  void loop(bool on) { loop_ = on; }
  // A muted source keeps its timeline and is simply not heard; one-shots are skipped.
  bool mute() const { return mute_; }
  void mute(bool on);
  bool playOnAwake() const { return playOnAwake_; }
  void playOnAwake(bool on) { playOnAwake_ = on; }

  // Starts the source's clip from its beginning, ending the previous play of it.
  void Play();
  // Ends the clip and every one-shot of this source.
  void Stop();
  // Plays a clip once over whatever this source is already playing.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
  // Room for that many one-shots sounding at once, made now rather than when they first come.
  void ReserveOneShots(size_t count) { shots_.reserve(count); }
  // The source's clip or one of its one-shots is still sounding.
  bool isPlaying() const;
  // The clips of the one-shots still sounding, the oldest first.
  std::vector<std::shared_ptr<AudioClip>> soundingShots() const;
  // Seconds into the current play of the clip (0 when stopped).
  float time() const;

  void OnEnable() override;
  void OnDisable() override { Stop(); }

 private:
  struct Voice {
    uint64_t id = 0;
    std::shared_ptr<AudioClip> clip;
    double start = 0.0;
    bool loop = false;
    float scale = 1.0f;
    bool Sounding(double now) const;
  };
  void ApplyVolume();
  void Prune() const;

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = false;
  Voice main_;
  bool mainActive_ = false;
  mutable std::vector<Voice> shots_;
};

}  // namespace engine
