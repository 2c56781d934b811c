#pragma once
// A small synthesizer: the game's sounds and music are built from tones, noise, envelopes,
// pitch sweeps and filters at start-up, so no sound files ship with it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

constexpr int kSampleRate = 44100;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Attack, decay, sustain, release. Times in seconds, sustain as a level 0..1.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.1f;

  // Level at time t of a note held for `hold` seconds; the release starts when the hold ends.
  float Level(float t, float hold) const;
  static constexpr Envelope Pluck(float decay, float release = 0.05f) {
    return {0.002f, decay, 0.0f, release};
  }
  static constexpr Envelope Pad(float attack, float release) {
    return {attack, 0.1f, 0.85f, release};
  }
};

struct Tone {
  Wave wave = Wave::Sine;
  float frequency = 440.0f;   // Hz at the start (for noise: the rate of new random values; 0 white)
  float frequencyEnd = 0.0f;  // Hz at the end of the hold; 0 keeps the pitch
  float duration = 0.2f;      // hold; the release rings on after it
  float volume = 0.5f;
  float duty = 0.5f;          // square waves: share of the period spent high
  float vibratoRate = 0.0f;   // Hz
  float vibratoDepth = 0.0f;  // semitones
  Envelope envelope{};
};

enum class FilterKind { LowPass, HighPass, BandPass };

// Mono samples in -1..1 being built. Operations return the buffer so they chain.
class SoundBuffer {
 public:
  explicit SoundBuffer(float seconds, int sampleRate = kSampleRate);
  // The samples a buffer of that length holds.
  static size_t SampleCount(float seconds, int sampleRate = kSampleRate);

  int sampleRate() const { return rate_; }
  float duration() const { return static_cast<float>(samples_.size()) / rate_; }
  std::vector<float>& samples() { return samples_; }
  const std::vector<float>& samples() const { return samples_; }

  // Renders a tone starting at `at` seconds; the part past the end of the buffer is dropped.
  SoundBuffer& Add(const Tone& tone, float at = 0.0f);
  // A plucked string (Karplus-Strong): a burst of noise circulating in a delay one period long,
  // softened each round. `ring` is the time it takes to fall by 60 dB; brightness 0..1 is how
  // much of the pick's edge is left in it.
  SoundBuffer& Pluck(float at, float hz, float ring, float volume, float brightness = 0.5f,
                     uint32_t seed = 1);
  // A biquad filter over [from, to) seconds (to <= 0: the end); cutoff moves from `cutoff` to
  // `cutoffEnd` (0 keeps it) over that span.
  SoundBuffer& Filter(FilterKind kind, float cutoff, float q = 0.707f, float cutoffEnd = 0.0f,
                      float from = 0.0f, float to = 0.0f);
  // The same filter for a sound that loops: it starts in the state its own end leaves it in, so
  // the wrap from the last sample to the first is as smooth as any other step.
  SoundBuffer& FilterLoop(FilterKind kind, float cutoff, float q = 0.707f);
  // Repeats the sound `delay` seconds later, each repeat `feedback` times softer.
  SoundBuffer& Echo(float delay, float feedback, float mix = 0.5f);
  // Folds everything past `seconds` onto the beginning and cuts there, so a looping track's
  // ringing tail sounds over its own start instead of stopping dead at the loop point.
  SoundBuffer& Wrap(float seconds);
  SoundBuffer& Drive(float amount);  // soft saturation, adds grit
  SoundBuffer& Mix(const SoundBuffer& other, float at = 0.0f, float gain = 1.0f);
  SoundBuffer& Gain(float g);
  SoundBuffer& FadeIn(float seconds);
  SoundBuffer& FadeOut(float seconds);
  // Scales so the loudest sample is `peak` (a silent buffer stays silent).
  SoundBuffer& Normalize(float peak = 0.9f);
  // Scales so the loudest stretch of `window` seconds has the RMS level `db` (dBFS), then rounds
  // off the peaks that end above `ceiling`: short effects then sound equally loud, whether their
  // energy is one crack or a long roar.
  SoundBuffer& Level(float db, float ceiling = 0.9f, float window = 0.05f);

 private:
  int rate_;
  std::vector<float> samples_;
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteHz(float midi);

// Levels of a finished sound, for checks and tools.
float Peak(const std::vector<float>& samples);
float Rms(const std::vector<float>& samples, size_t from = 0, size_t to = 0);
// The RMS level of the loudest stretch of `window` samples.
float LoudestRms(const std::vector<float>& samples, size_t window);

// The synthesizer's own noise source: fixed seed, so every start builds the same sounds.
class SynthNoise {
 public:
  explicit SynthNoise(uint32_t seed = 0x2545F491u) : state_(seed ? seed : 1u) {}
  float Next() {  // -1..1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

}  // namespace engine
