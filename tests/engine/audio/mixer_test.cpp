// The mixer sums every voice and never lets the sum clip.
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using engine::Mixer;
using engine::PcmFormat;

namespace {
constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kStretch = 1024;  // frames the output asks for at a time

// A stereo sine of `frames` frames at `peak` of full scale.
std::vector<int16_t> Sine(size_t frames, float peak, float hz = 440.0f) {
  std::vector<int16_t> out(frames * kChannels);
  for (size_t f = 0; f < frames; ++f) {
    auto s = static_cast<int16_t>(std::lround(
        peak * 32767.0f * std::sin(2.0f * 3.14159265f * hz * static_cast<float>(f) / kRate)));
    for (int c = 0; c < kChannels; ++c) out[f * kChannels + c] = s;
  }
  return out;
}

struct Output {
  std::vector<float> samples;  // all stretches, -1..1
};

// Runs the output for `stretches` stretches in the given sample format.
Output Play(Mixer& mixer, int stretches, bool float32) {
  Output o;
  const int frameBytes = kChannels * (float32 ? 4 : 2);
  std::vector<uint8_t> bytes(static_cast<size_t>(kStretch * frameBytes));
  for (int i = 0; i < stretches; ++i) {
    mixer.Mix(bytes.data(), static_cast<int>(bytes.size()));
    for (size_t k = 0; k < static_cast<size_t>(kStretch * kChannels); ++k) {
      if (float32) {
        float x;
        std::memcpy(&x, bytes.data() + k * 4, 4);
        o.samples.push_back(x);
      } else {
        int16_t s;
        std::memcpy(&s, bytes.data() + k * 2, 2);
        o.samples.push_back(s / 32767.0f);
      }
    }
  }
  return o;
}

float Peak(const std::vector<float>& v, size_t from = 0, size_t to = SIZE_MAX) {
  float p = 0;
  for (size_t i = from; i < std::min(to, v.size()); ++i) p = std::max(p, std::fabs(v[i]));
  return p;
}
}  // namespace

TEST(MixerTest, AVoiceBelowTheCeilingIsHeardAsItIs) {
  Mixer mixer;
  mixer.Format(PcmFormat{kRate, kChannels, false});
  std::vector<int16_t> tone = Sine(kStretch * 4, 0.5f);
  ASSERT_TRUE(mixer.Start(1, nullptr, tone.data(), kStretch * 4, false, 0.8f));
  Output o = Play(mixer, 4, false);
  for (size_t k = 0; k < tone.size(); ++k)
    ASSERT_NEAR(o.samples[k], tone[k] / 32768.0f * 0.8f, 1.5f / 32767.0f) << k;
  EXPECT_EQ(mixer.gain(), 1.0f);
  EXPECT_EQ(mixer.sounding(), 0) << "a one-shot ends with its samples";
}

TEST(MixerTest, ManyLoudVoicesAtOnceNeverReachFullScaleAndTheGainComesBack) {
  struct Case {
    int voices;
    bool float32;
  };
  for (Case c : {Case{2, false}, Case{5, false}, Case{20, false}, Case{5, true}}) {
    SCOPED_TRACE(testing::Message() << c.voices << " voices, float " << c.float32);
    Mixer mixer;
    mixer.Format(PcmFormat{kRate, kChannels, c.float32});
    // A headshot, a death and the music at once: loud voices that start together and last
    // ten stretches, the first of them under the rest until the end.
    const size_t loud = kStretch * 10;
    std::vector<std::vector<int16_t>> tones;
    for (int v = 0; v < c.voices; ++v) tones.push_back(Sine(loud, 0.9f, 220.0f * (v + 1)));
    std::vector<int16_t> quiet = Sine(kStretch * 40, 0.3f, 330.0f);
    ASSERT_TRUE(mixer.Start(100, nullptr, quiet.data(), kStretch * 40, false, 1.0f));
    for (int v = 0; v < c.voices; ++v)
      ASSERT_TRUE(mixer.Start(v + 1, nullptr, tones[v].data(), loud, false, 1.0f));
    Output o = Play(mixer, 40, c.float32);
    EXPECT_LT(Peak(o.samples), 1.0f) << "full scale is never reached";
    EXPECT_GT(Peak(o.samples, 0, loud * kChannels), 0.9f) << "still loud";
    // Once the loud voices have ended, the quiet one is heard as it is again.
    size_t later = kStretch * 30 * kChannels;
    EXPECT_NEAR(Peak(o.samples, later), 0.3f, 0.01f);
    EXPECT_EQ(mixer.gain(), 1.0f);
  }
}

TEST(MixerTest, ALoopGoesRoundWithoutAGapAndStopAndVolumeTakeHold) {
  Mixer mixer;
  mixer.Format(PcmFormat{kRate, kChannels, false});
  std::vector<int16_t> tone = Sine(300, 0.5f);  // wraps several times in a stretch
  ASSERT_TRUE(mixer.Start(7, nullptr, tone.data(), 300, true, 1.0f));
  Output o = Play(mixer, 2, false);
  for (size_t f = 0; f < kStretch * 2; ++f)
    ASSERT_NEAR(o.samples[f * kChannels], tone[(f % 300) * kChannels] / 32768.0f, 1.5f / 32767.0f)
        << f;
  EXPECT_EQ(mixer.sounding(), 1);
  mixer.Volume(7, 0.0f);
  EXPECT_EQ(Peak(Play(mixer, 1, false).samples), 0.0f);
  mixer.Stop(7);
  EXPECT_EQ(mixer.sounding(), 0);
}

TEST(MixerTest, EveryVoiceBusyRefusesOneMore) {
  Mixer mixer;
  mixer.Format(PcmFormat{kRate, kChannels, false});
  std::vector<int16_t> tone = Sine(100, 0.1f);
  for (int v = 0; v < Mixer::kVoices; ++v)
    ASSERT_TRUE(mixer.Start(v + 1, nullptr, tone.data(), 100, true, 0.01f));
  EXPECT_FALSE(mixer.Start(999, nullptr, tone.data(), 100, true, 0.01f));
  mixer.Stop(5);
  EXPECT_TRUE(mixer.Start(999, nullptr, tone.data(), 100, true, 0.01f)) << "a stopped slot is free";
}
