#pragma once
// The game's own mixer: it sums every voice in floating point and keeps the sum under full
// scale, so a headshot, a death and the music sounding together never clip. The output's
// callback runs Mix on the audio thread; the frame loop starts, stops and turns voices.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/pcm.h"

namespace engine {

class Mixer {
 public:
  static constexpr int kVoices = 128;
  // A sum louder than this is turned down at once; the gain then comes back within
  // kReleaseSeconds. What still lies over it while the gain comes down is rounded off softly
  // below full scale.
  static constexpr float kCeiling = 0.95f;
  static constexpr float kReleaseSeconds = 0.25f;

  // The output's format; every voice ends.
  void Format(PcmFormat format);
  const PcmFormat& format() const { return format_; }
  // Plays `frames` frames of interleaved 16-bit samples with the output's channels, kept alive
  // by `keep` until the voice's slot is used again. False when every voice sounds.
  bool Start(uint64_t id, std::shared_ptr<const void> keep, const int16_t* samples, size_t frames,
             bool loop, float volume);
  void Stop(uint64_t id);
  void Volume(uint64_t id, float volume);
  int sounding();  // voices still playing
  void Clear();
  // The next `bytes` of the output: the voices summed, turned down where they are too loud.
  void Mix(uint8_t* out, int bytes);
  float gain();  // what the last stretch ended at (1: untouched)

 private:
  struct Voice {
    uint64_t id = 0;
    std::shared_ptr<const void> keep;  // released by the frame loop only, never in Mix
    const int16_t* samples = nullptr;
    size_t frames = 0, at = 0;
    float volume = 0.0f;
    bool loop = false, playing = false;
  };
  std::mutex lock_;
  PcmFormat format_;
  std::vector<Voice> voices_ = std::vector<Voice>(kVoices);
  std::vector<float> sum_;
  float gain_ = 1.0f;
};

}  // namespace engine
