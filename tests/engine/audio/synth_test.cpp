#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/synth.h"
#include "engine/audio/synth_presets.h"

using engine::Envelope;
using engine::FilterKind;
using engine::SoundBuffer;
using engine::Tone;
using engine::Wave;

namespace {

// Pitch from rising zero crossings over [from, to) seconds.
float PitchHz(const std::vector<float>& s, float from, float to, int rate = engine::kSampleRate) {
  size_t a = static_cast<size_t>(from * rate), b = static_cast<size_t>(to * rate);
  int rises = 0;
  for (size_t i = a + 1; i < b && i < s.size(); ++i)
    if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++rises;
  // Only whole rises count, so the answer moves in steps of 1 / (to - from): 10 Hz for a 0.1 s
  // window. Callers' tolerances have to be wider than that step.
  return rises / (to - from);
}

Tone Held(Wave w, float hz, float dur) {
  Tone t;
  t.wave = w;
  t.frequency = hz;
  t.duration = dur;
  t.volume = 0.8f;
  // A 1 ms rise, no decay, full level while held and a 10 ms release, so a 0.5 s note is over at
  // 0.51 s.
  t.envelope = {0.001f, 0.0f, 1.0f, 0.01f};
  return t;
}

}  // namespace

TEST(AudioSynth, EveryWaveSoundsAtItsPitchForItsLength) {
  const struct {
    Wave wave;
    float hz;
  } cases[] = {{Wave::Sine, 440}, {Wave::Square, 220}, {Wave::Saw, 330}, {Wave::Triangle, 880}};
  for (auto c : cases) {
    SoundBuffer b(1.0f);
    b.Add(Held(c.wave, c.hz, 0.5f));
    EXPECT_NEAR(PitchHz(b.samples(), 0.05f, 0.45f), c.hz, c.hz * 0.02f) << static_cast<int>(c.wave);
    EXPECT_GT(engine::Rms(b.samples(), 0, 20000), 0.3f);
    // Hold plus release, then silence.
    EXPECT_FLOAT_EQ(engine::Rms(b.samples(), static_cast<size_t>(0.52f * engine::kSampleRate)),
                    0.0f);
  }
}

TEST(AudioSynth, PitchSweepsFromStartToEnd) {
  SoundBuffer b(1.0f);
  Tone t = Held(Wave::Sine, 200.0f, 1.0f);
  t.frequencyEnd = 800.0f;
  b.Add(t);
  // The bounds admit a straight or an exponential sweep: mid-window, at 0.05 s, those give 230 and
  // 214 Hz, and at 0.93 s 758 and 726 Hz.
  EXPECT_NEAR(PitchHz(b.samples(), 0.0f, 0.1f), 215.0f, 25.0f);
  EXPECT_NEAR(PitchHz(b.samples(), 0.88f, 0.98f), 760.0f, 50.0f);
}

TEST(AudioSynth, EnvelopeRisesHoldsAndReleasesToSilence) {
  // Attack, decay, sustain level, release. Held for 1 s, the note sits at 0.5 from 0.3 s and fades
  // from 1.0 s to 1.3 s.
  Envelope e{0.1f, 0.2f, 0.5f, 0.3f};
  EXPECT_FLOAT_EQ(e.Level(0.0f, 1.0f), 0.0f);
  EXPECT_NEAR(e.Level(0.05f, 1.0f), 0.5f, 1e-5f);
  EXPECT_NEAR(e.Level(0.1f, 1.0f), 1.0f, 1e-5f);
  EXPECT_NEAR(e.Level(0.9f, 1.0f), 0.5f, 0.01f);
  EXPECT_LT(e.Level(1.15f, 1.0f), 0.5f);
  EXPECT_NEAR(e.Level(1.3f, 1.0f), 0.0f, 1e-6f);
  // A note let go during its attack releases from where it got to.
  EXPECT_LT(e.Level(0.06f, 0.05f), 0.5f);
}

TEST(AudioSynth, FiltersKeepTheirBandAndCutTheOther) {
  auto level = [](float hz, FilterKind kind, float cutoff) {
    SoundBuffer b(0.5f);
    b.Add(Held(Wave::Sine, hz, 0.5f));
    b.Filter(kind, cutoff);
    // Skips the first 91 ms, so the note's onset and the filter's settling do not count.
    return engine::Rms(b.samples(), 4000);
  };
  float plain = level(200.0f, FilterKind::LowPass, 20000.0f);
  EXPECT_GT(level(200.0f, FilterKind::LowPass, 2000.0f), plain * 0.9f);
  // A gentle one-pole slope would fail here: 500 / 8000 leaves about 0.06 of the tone, three times
  // the bound.
  EXPECT_LT(level(8000.0f, FilterKind::LowPass, 500.0f), plain * 0.02f);
  EXPECT_LT(level(100.0f, FilterKind::HighPass, 3000.0f), plain * 0.01f);
  EXPECT_GT(level(1000.0f, FilterKind::BandPass, 1000.0f), plain * 0.9f);
  EXPECT_LT(level(100.0f, FilterKind::BandPass, 3000.0f), plain * 0.1f);
}

TEST(AudioSynth, WrapFoldsTheTailOntoTheStart) {
  SoundBuffer b(1.5f);
  b.samples()[1000] = 0.25f;
  // One second past the first mark, so folding at 1 s adds it there: 0.25 + 0.5 = 0.75.
  b.samples()[44100 + 1000] = 0.5f;
  b.Wrap(1.0f);
  EXPECT_EQ(b.samples().size(), 44100u);
  EXPECT_FLOAT_EQ(b.samples()[1000], 0.75f);
  b.Wrap(5.0f);  // longer than the buffer: nothing to fold
  EXPECT_EQ(b.samples().size(), 44100u);
}

TEST(AudioSynth, NoiseIsTheSameOnEveryBuild) {
  auto build = [] {
    SoundBuffer b(0.2f);
    b.Add(Held(Wave::Noise, 0.0f, 0.2f));
    return b.samples();
  };
  auto a = build();
  // Each build uses a new buffer, so noise state carried over from the first would show as a
  // difference.
  EXPECT_EQ(a, build());
  EXPECT_GT(engine::Rms(a), 0.2f);
}

TEST(AudioPresets, EveryPresetIsAudibleUnclippedAndOfAGameLikeLength) {
  const auto& names = engine::SynthPresets::names();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  for (const std::string& name : names) {
    auto clip = engine::SynthPresets::Make(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->name(), name);
    EXPECT_GT(engine::Rms(clip->samples()), 0.02f) << name;
    EXPECT_LE(engine::Peak(clip->samples()), 1.0f) << name;
    bool music = name.starts_with("music_");
    EXPECT_GE(clip->length(), music ? 10.0f : 0.05f) << name;
    EXPECT_LE(clip->length(), music ? 40.0f : 3.0f) << name;
    // A short effect starts at once; a late start feels like lag.
    if (!music) {
      // A clip may be as short as 0.05 s, less than this tenth of a second.
      size_t head = std::min<size_t>(4410, clip->samples().size());
      std::vector<float> start(clip->samples().begin(), clip->samples().begin() + head);
      EXPECT_GT(engine::Peak(start), 0.05f) << name;
    }
  }
  EXPECT_EQ(engine::SynthPresets::Make("no_such_sound"), nullptr);
}

// Headless runs register the effects unmade: each tells its length (what the sources' timeline
// needs) before it is made, and it is the length of the sound made.
TEST(AudioPresets, AnEffectMadeWhenHeardKnowsItsLengthBeforeItIsMade) {
  engine::AudioLibrary::Clear();
  engine::AudioLibrary::makeWhenHeard(true);
  engine::SynthPresets::RegisterAll();
  engine::AudioLibrary::makeWhenHeard(false);
  for (const std::string& name : engine::SynthPresets::names()) {
    if (name.starts_with("music_")) continue;
    auto clip = engine::AudioLibrary::Get(name);
    ASSERT_TRUE(clip) << name;
    const size_t count = clip->sampleCount();
    const int rate = clip->sampleRate();
    EXPECT_FALSE(clip->made()) << name;
    EXPECT_EQ(clip->samples().size(), count) << name;
    EXPECT_EQ(clip->sampleRate(), rate) << name;
    EXPECT_TRUE(clip->made()) << name;
  }
  engine::AudioLibrary::Clear();
}

TEST(AudioPresets, VariantsDifferSoRepeatsDoNotSoundMechanical) {
  auto a = engine::SynthPresets::Make("blood_1"), b = engine::SynthPresets::Make("blood_2");
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->samples(), b->samples());
}

TEST(AudioPresets, MusicLoopsWithoutAJumpAtTheSeam) {
  auto clip = engine::SynthPresets::Make("music_battle");
  ASSERT_TRUE(clip);
  const auto& s = clip->samples();
  // The last and first samples of the loop join like any two neighbours.
  float seam = std::fabs(s.front() - s.back());
  EXPECT_LT(seam, 0.2f);
  EXPECT_GT(engine::Rms(s, 0, 4410), 0.01f);  // the tail rings into the start
}

TEST(AudioPresets, TunedSoundsAreInTune) {
  auto coin = engine::SynthPresets::Make("coin");
  ASSERT_TRUE(coin);
  // The classic two-note coin: B5, then a ringing E6.
  EXPECT_NEAR(PitchHz(coin->samples(), 0.0f, 0.05f), engine::NoteHz(83), 40.0f);
  // This window counts in 5 Hz steps and the one above in 20 Hz steps, hence the wider tolerance
  // there. Both stay under a semitone.
  EXPECT_NEAR(PitchHz(coin->samples(), 0.1f, 0.3f), engine::NoteHz(88), 25.0f);
  // The healing sound climbs.
  auto heal = engine::SynthPresets::Make("heal");
  ASSERT_TRUE(heal);
  // More than doubling means a climb of over an octave.
  EXPECT_LT(PitchHz(heal->samples(), 0.0f, 0.1f) * 2.0f, PitchHz(heal->samples(), 0.45f, 0.55f));
}

TEST(AudioSynth, APluckedStringSoundsAtItsPitchAndDiesAwayOverItsRing) {
  SoundBuffer b(1.2f);
  b.Pluck(0.0f, 196.0f, 0.8f, 0.8f, 0.5f);
  const auto& s = b.samples();
  // The strongest repeat is one period of the string.
  float best = 0.0f;
  int bestLag = 0;
  // These lags span 441 down to about 110 Hz. The period is 225 samples, and two periods, 450, lie
  // outside, so the octave below cannot win.
  for (int lag = 100; lag < 400; ++lag) {
    double sum = 0.0;
    for (size_t i = 2000; i < 12000; ++i) sum += s[i] * s[i + lag];
    if (sum > best) best = static_cast<float>(sum), bestLag = lag;
  }
  EXPECT_NEAR(engine::kSampleRate / static_cast<float>(bestLag), 196.0f, 2.0f);
  float start = engine::Rms(s, 0, 4410);
  EXPECT_GT(start, 0.05f);
  // -60 dB after the ring; the string is quiet by then and silent at the end.
  EXPECT_LT(engine::Rms(s, 35280, 39690), start * 0.003f);
  EXPECT_FLOAT_EQ(engine::Rms(s, 44100), 0.0f);
}

TEST(AudioSynth, LevellingSetsTheLoudestStretchAndRoundsThePeaksUnderTheCeiling) {
  SoundBuffer b(1.0f);
  b.Add(Held(Wave::Sine, 300.0f, 0.6f));
  // It falls after the tone has ended. Alone in a 2205-sample window its RMS is only 3 /
  // sqrt(2205), about 0.06, so the tone still sets the gain.
  b.samples()[30000] = 3.0f;  // a spike far above the rest
  b.Level(-12.0f, 0.9f);
  float loud = engine::LoudestRms(b.samples(), 2205);
  EXPECT_NEAR(20.0f * std::log10(loud), -12.0f, 0.5f);
  EXPECT_LE(engine::Peak(b.samples()), 0.9f);
  EXPECT_GT(b.samples()[30000], 0.8f);  // rounded, not cut
}
