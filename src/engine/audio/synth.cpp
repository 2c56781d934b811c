#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace engine {
namespace {

constexpr float kTwoPi = 2.0f * kPi;

// Band-limited step correction, so square and saw waves do not alias into a buzz.
float PolyBlep(float t, float dt) {
  // Here t is the phase in 0..1 and dt the phase step per sample; only the samples within one step
  // of the jump are changed. With dt = 0.1, t = 0.05 gives 0.5 + 0.5 - 0.25 - 1 = -0.25.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// A second-order filter whose coefficients and history are separate, so Filter can change the
// first and keep the second. The defaults pass the input through unchanged.
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;

  void Set(FilterKind kind, float cutoff, float q, int rate) {
    // The limits keep w0 between 0 and pi, so sin(w0) and alpha stay positive. At 22050 Hz the
    // highest cutoff is 9922.5 Hz.
    cutoff = std::clamp(cutoff, 10.0f, 0.45f * rate);
    q = std::max(q, 0.05f);
    float w0 = kTwoPi * cutoff / rate;
    float c = std::cos(w0), alpha = std::sin(w0) / (2.0f * q);
    float a0 = 1.0f + alpha;
    switch (kind) {
      case FilterKind::LowPass:
        b0 = (1 - c) / 2;
        b1 = 1 - c;
        b2 = (1 - c) / 2;
        break;
      case FilterKind::HighPass:
        b0 = (1 + c) / 2;
        b1 = -(1 + c);
        b2 = (1 + c) / 2;
        break;
      case FilterKind::BandPass:
        b0 = alpha;
        b1 = 0;
        b2 = -alpha;
        break;
    }
    b0 /= a0;
    b1 /= a0;
    b2 /= a0;
    a1 = -2 * c / a0;
    a2 = (1 - alpha) / a0;
  }
  float Run(float x) {
    float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    // The older slot is filled first; the other order would lose x1 before it was passed on.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// sin(2 pi p) for p in [0, 1), to about 0.1 %: plenty for sound, several times quicker.
float FastSin(float p) {
  // Each half wave is a parabola, then bent closer to a sine. For p = 0.125, u = 0.25 and y =
  // 0.75, which becomes about 0.708 against a true 0.707.
  float u = p < 0.5f ? p * 2.0f : p * 2.0f - 1.0f;
  float y = 4.0f * u * (1.0f - u);
  y = 0.225f * (y * y - y) + y;
  return p < 0.5f ? y : -y;
}

// Rounds to the nearest sample. Negative times become 0, so a sound asked for slightly before the
// start begins at the first sample.
size_t ToIndex(float seconds, int rate) {
  return seconds <= 0.0f ? 0 : static_cast<size_t>(std::lround(seconds * rate));
}

}  // namespace

float Envelope::Level(float t, float hold) const {
  auto held = [this](float x) {
    if (x < 0.0f) return 0.0f;
    if (x < attack) return x / attack;
    x -= attack;
    if (decay <= 0.0f) return sustain;
    // Exponential fall feels natural for plucked and struck sounds.
    return sustain + (1.0f - sustain) * std::exp(-5.0f * x / decay);
  };
  // The release starts from the level reached at the end of the hold: a 1 ms hold with a 2 ms
  // attack releases from 0.5.
  if (t < hold) return held(t);
  if (release <= 0.0f) return 0.0f;
  float x = (t - hold) / release;
  if (x >= 1.0f) return 0.0f;
  // The exponential alone would stop at about 2 %; the factor (1 - x) brings it to exactly zero at
  // the end of the release.
  return held(hold) * std::exp(-4.0f * x) * (1.0f - x);
}

SoundBuffer::SoundBuffer(float seconds, int sampleRate)
    : rate_(sampleRate > 0 ? sampleRate : kSampleRate),
      samples_(SampleCount(seconds, rate_), 0.0f) {}

size_t SoundBuffer::SampleCount(float seconds, int sampleRate) {
  return ToIndex(std::max(seconds, 0.0f), sampleRate > 0 ? sampleRate : kSampleRate);
}

SoundBuffer& SoundBuffer::Add(const Tone& tone, float at) {
  size_t start = ToIndex(at, rate_);
  if (start >= samples_.size() || tone.duration < 0.0f) return *this;
  float total = tone.duration + std::max(tone.envelope.release, 0.0f);
  size_t n = std::min(ToIndex(total, rate_), samples_.size() - start);
  const float invRate = 1.0f / rate_;
  // The sweep multiplies by a ratio, so both ends must be above zero; otherwise the pitch stays at
  // the start frequency.
  const bool sweep = tone.frequencyEnd > 0.0f && tone.frequency > 0.0f;
  // An exponential sweep is a constant ratio per sample over the hold.
  const size_t sweepEnd = ToIndex(tone.duration, rate_);
  const float step =
      sweep && sweepEnd > 0 ? std::pow(tone.frequencyEnd / tone.frequency, 1.0f / sweepEnd) : 1.0f;
  const float duty = std::clamp(tone.duty, 0.05f, 0.95f);
  // The seed depends on start and frequency only: two noise tones that share both get the same
  // values and add up in step.
  SynthNoise noise(static_cast<uint32_t>(start * 2654435761u) ^
                   static_cast<uint32_t>(tone.frequency * 977.0f) ^ 0x9E3779B9u);
  float phase = 0.0f, held = noise.Next(), next = noise.Next();
  float base = tone.frequency, f = base;
  // Envelope and vibrato change slowly: worked out every kBlock samples, joined linearly.
  constexpr size_t kBlock = 16;
  float levelA = tone.envelope.Level(0.0f, tone.duration), levelB = levelA;
  for (size_t i = 0; i < n; ++i) {
    size_t k = i % kBlock;
    if (k == 0) {
      levelA = levelB;
      levelB = tone.envelope.Level((i + kBlock) * invRate, tone.duration);
      // Vibrato is applied to a fresh copy of base in each block, so its bends never pile up in
      // the swept pitch.
      f = base;
      if (tone.vibratoDepth != 0.0f)
        f *= std::exp2(tone.vibratoDepth *
                       FastSin(std::fmod(tone.vibratoRate * i * invRate, 1.0f)) / 12.0f);
    }
    float level = levelA + (levelB - levelA) * (static_cast<float>(k) / kBlock);
    // Half a cycle per sample is the highest pitch the rate can hold. It also means one
    // subtraction is enough to bring the phase back below 1.
    float dt = std::min(f * invRate, 0.5f);
    float v = 0.0f;
    switch (tone.wave) {
      case Wave::Sine:
        v = FastSin(phase);
        break;
      case Wave::Square:
        // Centred, so a narrow pulse does not push the whole sound off zero.
        v = (phase < duty ? 1.0f : -1.0f) + PolyBlep(phase, dt) -
            PolyBlep(std::fmod(phase + 1.0f - duty, 1.0f), dt) - (2.0f * duty - 1.0f);
        break;
      case Wave::Saw:
        v = 2.0f * phase - 1.0f - PolyBlep(phase, dt);
        break;
      case Wave::Triangle:
        v = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
        break;
      case Wave::Noise:
        if (f <= 0.0f) {
          v = noise.Next();
        } else {
          // Values drawn at the tone's rate and joined smoothly: lower rates sound darker.
          v = held + (next - held) * phase;
        }
        break;
    }
    phase += dt;
    if (phase >= 1.0f) {
      phase -= 1.0f;
      held = next;
      next = noise.Next();
    }
    // Both move together: f carries the glide inside a block and base carries it into the next.
    // After the hold the release stays at the end pitch.
    if (sweep && i < sweepEnd) {
      base *= step;
      f *= step;
    }
    samples_[start + i] += v * tone.volume * level;
  }
  return *this;
}

SoundBuffer& SoundBuffer::Pluck(float at, float hz, float ring, float volume, float brightness,
                                uint32_t seed) {
  size_t start = ToIndex(at, rate_);
  if (start >= samples_.size() || hz <= 0.0f || ring <= 0.0f) return *this;
  // The period, with its fraction read between two samples so high strings stay in tune.
  float period = static_cast<float>(rate_) / hz;
  // The two extra places let the loop read whole + 1 samples back. At 44100 Hz, 104 Hz has a
  // period of about 424.04, so whole is 424 and len 426.
  size_t len = static_cast<size_t>(period) + 2;
  std::vector<float> line(len, 0.0f);
  SynthNoise noise(seed * 2654435761u + 0x9E3779B9u);
  float soft = std::clamp(1.0f - brightness, 0.0f, 0.95f), last = 0.0f;
  for (float& x : line) {  // the pick: noise, darker for a soft one
    last = soft * last + (1.0f - soft) * noise.Next();
    x = last;
  }
  float mean = 0.0f;
  for (float x : line) mean += x;
  mean /= static_cast<float>(len);
  // The averaging in the loop does not damp a constant, so an offset would last as long as the
  // string rings.
  for (float& x : line) x -= mean;  // no offset left ringing
  // Each round loses a share: -60 dB after `ring` seconds.
  const float loss = std::pow(10.0f, -3.0f / (hz * ring));
  // Runs a fifth past the 60 dB point, cut at the end of the buffer; the closing fade is measured
  // from this n, so it still reaches its end when cut.
  const size_t n = std::min(ToIndex(ring * 1.2f, rate_), samples_.size() - start);
  const float frac = period - std::floor(period);
  const size_t whole = static_cast<size_t>(period);
  size_t write = 0;
  float prev = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    // len is added before subtracting because these are unsigned and would otherwise go below
    // zero.
    size_t r0 = (write + len - whole) % len, r1 = (write + len - whole - 1) % len;
    float delayed = line[r0] + (line[r1] - line[r0]) * frac;
    // Averaging two neighbours is the string's own damping of its high partials.
    float y = loss * (0.5f * (delayed + prev));
    prev = delayed;
    line[write] = y;
    write = (write + 1) % len;
    // A few samples in and out, so the pick and the cut-off start and end on silence.
    float fade = i + 256 >= n ? static_cast<float>(n - i) / 256.0f : 1.0f;
    if (i < 32) fade *= static_cast<float>(i) / 32.0f;
    samples_[start + i] += volume * delayed * fade;
  }
  return *this;
}

SoundBuffer& SoundBuffer::Filter(FilterKind kind, float cutoff, float q, float cutoffEnd,
                                 float from, float to) {
  size_t a = std::min(ToIndex(from, rate_), samples_.size());
  size_t b = to > 0.0f ? std::min(ToIndex(to, rate_), samples_.size()) : samples_.size();
  if (a >= b) return *this;
  // The history starts at zero, as if silence came before the span.
  Biquad f;
  f.Set(kind, cutoff, q, rate_);
  const bool sweep = cutoffEnd > 0.0f && cutoff > 0.0f;
  const float ratio = sweep ? cutoffEnd / cutoff : 1.0f;
  const float span = static_cast<float>(b - a);
  for (size_t i = a; i < b; ++i) {
    if (sweep && (i - a) % 16 == 0) {
      // Keep the state, change only the coefficients, so the sweep has no clicks.
      Biquad g = f;
      // The cutoff moves by equal ratios, not equal steps: from 400 to 1600 Hz it passes 800
      // halfway.
      g.Set(kind, cutoff * std::pow(ratio, (i - a) / span), q, rate_);
      f.b0 = g.b0, f.b1 = g.b1, f.b2 = g.b2, f.a1 = g.a1, f.a2 = g.a2;
    }
    samples_[i] = f.Run(samples_[i]);
  }
  return *this;
}

SoundBuffer& SoundBuffer::FilterLoop(FilterKind kind, float cutoff, float q) {
  Biquad f;
  f.Set(kind, cutoff, q, rate_);
  // One round to settle the state, then the round that is kept.
  for (float s : samples_) f.Run(s);
  // The history still holds the end of the first round, which is what comes before sample 0 in a
  // loop.
  for (float& s : samples_) s = f.Run(s);
  return *this;
}

SoundBuffer& SoundBuffer::Echo(float delay, float feedback, float mix) {
  size_t d = ToIndex(delay, rate_);
  if (d == 0 || d >= samples_.size()) return *this;
  std::vector<float> wet(samples_.size(), 0.0f);
  // Reading wet at i - d makes the repeats feed themselves. With feedback 0.3 and mix 0.25 they
  // come at 0.25, 0.075, 0.0225; those past the end are lost.
  for (size_t i = d; i < samples_.size(); ++i) wet[i] = samples_[i - d] + feedback * wet[i - d];
  for (size_t i = 0; i < samples_.size(); ++i) samples_[i] += mix * wet[i];
  return *this;
}

SoundBuffer& SoundBuffer::Wrap(float seconds) {
  size_t n = ToIndex(seconds, rate_);
  if (n == 0 || n >= samples_.size()) return *this;
  // Reads only at n and beyond and writes only below n, so no folded sample is folded again.
  for (size_t i = n; i < samples_.size(); ++i) samples_[i % n] += samples_[i];
  samples_.resize(n);
  return *this;
}

SoundBuffer& SoundBuffer::Drive(float amount) {
  if (amount <= 0.0f) return *this;
  // Dividing by tanh(amount) keeps full scale at full scale. With amount 2, 0.5 rises to about
  // 0.79.
  float norm = 1.0f / std::tanh(amount);
  for (float& s : samples_) s = std::tanh(amount * s) * norm;
  return *this;
}

// Samples are added one for one without converting rates, so both buffers must share a rate; what
// runs past this buffer's end is dropped.
SoundBuffer& SoundBuffer::Mix(const SoundBuffer& other, float at, float gain) {
  size_t start = ToIndex(at, rate_);
  for (size_t i = 0; i < other.samples_.size() && start + i < samples_.size(); ++i)
    samples_[start + i] += other.samples_[i] * gain;
  return *this;
}

SoundBuffer& SoundBuffer::Gain(float g) {
  for (float& s : samples_) s *= g;
  return *this;
}

SoundBuffer& SoundBuffer::FadeIn(float seconds) {
  size_t n = std::min(ToIndex(seconds, rate_), samples_.size());
  for (size_t i = 0; i < n; ++i) samples_[i] *= static_cast<float>(i) / n;
  return *this;
}

SoundBuffer& SoundBuffer::FadeOut(float seconds) {
  size_t n = std::min(ToIndex(seconds, rate_), samples_.size());
  size_t base = samples_.size() - n;
  // Using i + 1 makes the very last sample exactly zero.
  for (size_t i = 0; i < n; ++i) samples_[base + i] *= 1.0f - static_cast<float>(i + 1) / n;
  return *this;
}

SoundBuffer& SoundBuffer::Normalize(float peak) {
  float p = Peak(samples_);
  if (p > 1e-6f) Gain(peak / p);
  return *this;
}

SoundBuffer& SoundBuffer::Level(float db, float ceiling, float window) {
  float loud = LoudestRms(samples_, std::max<size_t>(1, ToIndex(window, rate_)));
  if (loud <= 1e-6f) return *this;
  Gain(std::pow(10.0f, db / 20.0f) / loud);
  // Above the knee the level bends smoothly towards the ceiling, never past it.
  const float knee = ceiling * 0.7f, room = ceiling - knee;
  // With ceiling 0.9 the knee is 0.63 and the room 0.27, so a peak of 0.9 comes out near 0.836.
  // The curve leaves the knee at slope 1, so there is no corner.
  for (float& s : samples_) {
    float a = std::fabs(s);
    if (a <= knee) continue;
    float bent = knee + room * std::tanh((a - knee) / room);
    s = s < 0.0f ? -bent : bent;
  }
  return *this;
}

float LoudestRms(const std::vector<float>& samples, size_t window) {
  if (samples.empty() || window == 0) return 0.0f;
  window = std::min(window, samples.size());
  double sum = 0.0;
  for (size_t i = 0; i < window; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  double best = sum;
  for (size_t i = window; i < samples.size(); ++i) {
    // Slides the window one sample: the new square comes in and the oldest goes out, so the cost
    // does not grow with the window.
    sum += static_cast<double>(samples[i]) * samples[i] -
           static_cast<double>(samples[i - window]) * samples[i - window];
    best = std::max(best, sum);
  }
  return static_cast<float>(std::sqrt(std::max(best, 0.0) / window));
}

float NoteHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

float Peak(const std::vector<float>& samples) {
  float p = 0.0f;
  for (float s : samples) p = std::max(p, std::fabs(s));
  return p;
}

float Rms(const std::vector<float>& samples, size_t from, size_t to) {
  // A `to` of 0 or past the end means the end of the sound; an empty range gives 0.
  if (to == 0 || to > samples.size()) to = samples.size();
  if (from >= to) return 0.0f;
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
  return static_cast<float>(std::sqrt(sum / (to - from)));
}

}  // namespace engine
