#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Over the ceiling, a curve that bends the rest of the way towards kTop and never passes it.
constexpr float kTop = 0.995f;
// A lower gain is reached this many frames into a stretch (1.5 ms): at once to the ear, without
// a step that would click in a sound already playing.
constexpr size_t kAttackFrames = 64;

float Round(float x) {
  float a = std::fabs(x);
  if (a <= Mixer::kCeiling) return x;
  constexpr float room = kTop - Mixer::kCeiling;
  float y = Mixer::kCeiling + room * std::tanh((a - Mixer::kCeiling) / room);
  return x < 0 ? -y : y;
}

}  // namespace

void Mixer::Format(PcmFormat format) {
  std::lock_guard hold(lock_);
  format_ = format;
  for (Voice& v : voices_) v = Voice{};
  gain_ = 1.0f;
}

bool Mixer::Start(uint64_t id, std::shared_ptr<const void> keep, const int16_t* samples,
                  size_t frames, bool loop, float volume) {
  if (!samples || frames == 0) return false;
  std::lock_guard hold(lock_);
  for (Voice& v : voices_) {
    if (v.playing) continue;
    v = Voice{id, std::move(keep), samples, frames, 0, volume, loop, true};
    return true;
  }
  return false;
}

void Mixer::Stop(uint64_t id) {
  std::lock_guard hold(lock_);
  for (Voice& v : voices_)
    if (v.id == id) v.playing = false;
}

void Mixer::Volume(uint64_t id, float volume) {
  std::lock_guard hold(lock_);
  for (Voice& v : voices_)
    if (v.id == id) v.volume = volume;
}

int Mixer::sounding() {
  std::lock_guard hold(lock_);
  return static_cast<int>(
      std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.playing; }));
}

void Mixer::Clear() {
  std::lock_guard hold(lock_);
  for (Voice& v : voices_) v = Voice{};
}

float Mixer::gain() {
  std::lock_guard hold(lock_);
  return gain_;
}

void Mixer::Mix(uint8_t* out, int bytes) {
  std::lock_guard hold(lock_);
  if (!format_.writable() || bytes <= 0) {
    if (bytes > 0) std::memset(out, 0, static_cast<size_t>(bytes));
    return;
  }
  const auto channels = static_cast<size_t>(format_.channels);
  const size_t frames = static_cast<size_t>(bytes) / static_cast<size_t>(format_.frameBytes());
  const size_t count = frames * channels;
  if (sum_.size() < count) sum_.resize(count);  // once, at the output's first stretch
  std::fill(sum_.begin(), sum_.begin() + static_cast<long>(count), 0.0f);

  for (Voice& v : voices_) {
    if (!v.playing) continue;
    size_t i = 0;
    while (i < frames && v.playing) {
      size_t run = std::min(frames - i, v.frames - v.at);
      const int16_t* from = v.samples + v.at * channels;
      float* to = sum_.data() + i * channels;
      const float scale = v.volume / 32768.0f;
      for (size_t k = 0; k < run * channels; ++k) to[k] += from[k] * scale;
      i += run;
      v.at += run;
      if (v.at == v.frames) {
        v.at = 0;
        v.playing = v.loop;
      }
    }
  }

  float peak = 0.0f;
  for (size_t k = 0; k < count; ++k) peak = std::max(peak, std::fabs(sum_[k]));
  const float wanted = peak > kCeiling ? kCeiling / peak : 1.0f;
  const float back = static_cast<float>(frames) / (kReleaseSeconds * format_.rate);
  const float from = gain_, to = std::min(wanted, from + back);
  const bool steady = from == 1.0f && to == 1.0f;
  // Down within the attack, back up over the whole stretch.
  const size_t ramp = to < from ? std::min(frames, kAttackFrames) : frames;
  for (size_t f = 0; f < frames; ++f) {
    float g = steady || f + 1 >= ramp
                  ? to
                  : from + (to - from) * static_cast<float>(f + 1) / static_cast<float>(ramp);
    for (size_t c = 0; c < channels; ++c) {
      float x = Round(sum_[f * channels + c] * g);
      uint8_t* at = out + (f * channels + c) * (format_.float32 ? 4 : 2);
      if (format_.float32) {
        std::memcpy(at, &x, 4);
      } else {
        auto s = static_cast<int16_t>(std::lround(x * 32767.0f));
        std::memcpy(at, &s, 2);
      }
    }
  }
  gain_ = to;
}

}  // namespace engine
