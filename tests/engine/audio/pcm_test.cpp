// Clips written in the output's own format: resampled round the loop, the same sound on every
// channel, at the length the new rate gives.
#include "engine/audio/pcm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using engine::PcmFormat;
using engine::ToPcm;

namespace {

constexpr float kPi = 3.14159265f;

std::vector<float> Tone(int rate, float hz, float seconds, float level) {
  std::vector<float> s(static_cast<size_t>(std::lround(rate * seconds)));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = level * std::cos(2.0f * kPi * hz * static_cast<float>(i) / static_cast<float>(rate));
  return s;
}

// Channel `channel` of the frames, as numbers in -1..1.
std::vector<float> Channel(const std::vector<uint8_t>& pcm, PcmFormat f, int channel) {
  std::vector<float> out(pcm.size() / static_cast<size_t>(f.frameBytes()));
  for (size_t i = 0; i < out.size(); ++i) {
    const uint8_t* at = pcm.data() + i * f.frameBytes() + channel * (f.float32 ? 4 : 2);
    if (f.float32) {
      std::memcpy(&out[i], at, 4);
    } else {
      int16_t v;
      std::memcpy(&v, at, 2);
      out[i] = v / 32767.0f;
    }
  }
  return out;
}

}  // namespace

// A tone of whole periods in one second, looped: written at another rate it is the same tone
// at every sample, the wrap included, and one second long.
TEST(PcmTest, ALoopedToneIsTheSameToneAtTheNewRateRoundTheWrap) {
  struct Case {
    int from, to, channels;
    bool float32;
  };
  for (Case c :
       {Case{22050, 44100, 2, false}, Case{44100, 48000, 2, false}, Case{48000, 44100, 1, true},
        Case{22050, 48000, 6, false}, Case{44100, 44100, 2, true}, Case{44100, 44099, 1, true}}) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to << " x" << c.channels);
    const PcmFormat f{c.to, c.channels, c.float32};
    std::vector<uint8_t> pcm = ToPcm(Tone(c.from, 441.0f, 1.0f, 0.8f), c.from, f);
    ASSERT_EQ(pcm.size() % static_cast<size_t>(f.frameBytes()), 0u);
    std::vector<float> heard = Channel(pcm, f, 0);
    EXPECT_NEAR(static_cast<double>(heard.size()), c.to, 1.0);
    const float step = c.from == c.to || c.to == 44099 ? 0.02f : 0.005f;
    float worst = 0.0f;
    for (size_t j = 0; j < heard.size(); ++j) {
      float t = static_cast<float>(j) / static_cast<float>(c.to);
      worst = std::max(worst, std::fabs(heard[j] - 0.8f * std::cos(2.0f * kPi * 441.0f * t)));
    }
    EXPECT_LT(worst, step);
    EXPECT_EQ(Channel(pcm, f, c.channels - 1), heard);  // the same on every channel
  }
}

// Going down in rate, what the lower rate cannot carry is cut instead of folding back as a
// false lower tone.
TEST(PcmTest, GoingDownCutsWhatTheLowerRateCannotCarry) {
  const PcmFormat f{22050, 1, true};
  std::vector<float> high = Channel(ToPcm(Tone(44100, 15000.0f, 0.5f, 0.8f), 44100, f), f, 0);
  std::vector<float> low = Channel(ToPcm(Tone(44100, 3000.0f, 0.5f, 0.8f), 44100, f), f, 0);
  auto rms = [](const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += v * v;
    return std::sqrt(sum / s.size());
  };
  EXPECT_LT(rms(high), 0.01);
  EXPECT_NEAR(rms(low), 0.8 / std::sqrt(2.0), 0.02);
}

TEST(PcmTest, NothingToWriteIsEmpty) {
  EXPECT_TRUE(ToPcm({}, 44100, {44100, 2, false}).empty());
  EXPECT_TRUE(ToPcm({0.5f}, 44100, {}).empty());
  EXPECT_TRUE(ToPcm({0.5f}, 0, {44100, 2, false}).empty());
  // Beyond full scale is held at full scale, not wrapped round.
  std::vector<uint8_t> loud = ToPcm({3.0f, -3.0f}, 44100, {44100, 1, false});
  ASSERT_EQ(loud.size(), 4u);
  EXPECT_EQ(Channel(loud, {44100, 1, false}, 0), (std::vector<float>{1.0f, -1.0f}));
}
