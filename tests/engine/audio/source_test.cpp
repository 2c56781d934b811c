#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/synth_presets.h"
#include "engine/core/log.h"
#include "engine/world_fixture.h"

using engine::Audio;
using engine::AudioClip;
using engine::AudioOutput;
using engine::AudioSource;

namespace {

std::shared_ptr<AudioClip> Beep(const std::string& name, float seconds) {
  std::vector<float> s(static_cast<size_t>(seconds * 44100));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(i * 0.06f);
  return AudioClip::Create(name, std::move(s));
}

// Runs each case with no mixer, then with SDL's dummy driver, so the silent paths behave alike.
class AudioSourceTest : public WorldTest, public ::testing::WithParamInterface<AudioOutput> {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    opened_ = Audio::Open(GetParam());
    source_ = world().CreateObject("speaker")->AddComponent<AudioSource>();
  }
  void TearDown() override {
    WorldTest::TearDown();
    Audio::Close();
  }
  AudioOutput opened_ = AudioOutput::None;
  AudioSource* source_ = nullptr;
};

}  // namespace

TEST_P(AudioSourceTest, OpensTheOutputItAskedFor) {
  EXPECT_EQ(opened_, GetParam());
  EXPECT_EQ(Audio::output(), GetParam());
  EXPECT_EQ(Audio::driverName(), GetParam() == AudioOutput::Dummy ? "dummy" : "");
}

TEST_P(AudioSourceTest, PlayRunsForTheClipLengthInRealTime) {
  source_->clip(Beep("beep", 0.5f));
  EXPECT_FALSE(source_->isPlaying());
  source_->Play();
  EXPECT_TRUE(source_->isPlaying());
  engine::Time::timeScale(0.0f);  // a frozen battle does not stop the sound
  Frames(20);
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_NEAR(source_->time(), 20.0f / 60.0f, 1e-3f);
  Frames(11);
  EXPECT_FALSE(source_->isPlaying());
  // Playing again restarts from the beginning.
  source_->Play();
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_FLOAT_EQ(source_->time(), 0.0f);
}

TEST_P(AudioSourceTest, LoopingMusicPlaysUntilStopped) {
  source_->clip(Beep("track", 0.25f));
  source_->loop(true);
  source_->Play();
  Frames(120);
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_LT(source_->time(), 0.25f);
  source_->Stop();
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_FLOAT_EQ(source_->time(), 0.0f);
}

TEST_P(AudioSourceTest, OneShotsOverlapEachOtherAndTheClip) {
  auto shortClip = Beep("short", 0.2f), longClip = Beep("long", 1.0f);
  source_->clip(Beep("main", 0.1f));
  source_->Play();
  source_->PlayOneShot(longClip);
  for (int i = 0; i < 40; ++i) source_->PlayOneShot(shortClip);  // a hail of hits
  EXPECT_TRUE(source_->isPlaying());
  // The mixer makes room for all of them rather than dropping hits.
  if (opened_ == AudioOutput::Dummy) {
    EXPECT_EQ(Audio::mixerVoices(), 42);
  }
  Frames(30);
  EXPECT_TRUE(source_->isPlaying());  // the long one still sounds
  Frames(31);
  EXPECT_FALSE(source_->isPlaying());
  source_->PlayOneShot(longClip);
  source_->Stop();  // stops the one-shots too
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(Audio::mixerVoices(), 0);
}

TEST_P(AudioSourceTest, MutedSourceIsSilentButKeepsItsMusicGoing) {
  source_->clip(Beep("track", 1.0f));
  source_->mute(true);
  source_->PlayOneShot(Beep("hit", 0.5f));
  EXPECT_FALSE(source_->isPlaying());  // a muted effect is not played at all
  source_->Play();
  EXPECT_TRUE(source_->isPlaying());  // the track runs on silently, to be heard on unmute
  source_->mute(false);
  source_->volume(3.0f);
  EXPECT_FLOAT_EQ(source_->volume(), 1.0f);
  EXPECT_TRUE(source_->isPlaying());
}

TEST_P(AudioSourceTest, NothingToPlayIsNotAFailure) {
  source_->Play();
  source_->PlayOneShot(nullptr);
  source_->PlayOneShot(AudioClip::Create("empty", {}));
  EXPECT_FALSE(source_->isPlaying());
  source_->clip(AudioClip::Create("empty", {}));
  source_->Play();
  EXPECT_FALSE(source_->isPlaying());
}

TEST_P(AudioSourceTest, SwitchingTheObjectOffStopsItAndPlayOnAwakeStartsItAgain) {
  source_->clip(Beep("track", 1.0f));
  source_->loop(true);
  source_->Play();
  source_->gameObject().SetActive(false);
  EXPECT_FALSE(source_->isPlaying());
  source_->playOnAwake(true);
  source_->gameObject().SetActive(true);
  EXPECT_TRUE(source_->isPlaying());
  engine::Destroy(&source_->gameObject());
  Frames(1);
}

TEST_P(AudioSourceTest, EveryPresetPlaysThroughTheOutput) {
  for (const char* name : {"click", "headshot", "victory", "explosion"}) {
    auto clip = engine::SynthPresets::Make(name);
    ASSERT_TRUE(clip);
    source_->PlayOneShot(clip);
  }
  EXPECT_TRUE(source_->isPlaying());
  Frames(3 * 60);
  EXPECT_FALSE(source_->isPlaying());
}

// The synthesizer's sounds made when first heard (headless runs): registered with nothing
// made, each played for the same time as the sound made at start; made once when the mixer
// plays it, and never without a mixer, where nothing is heard (its length is known).
TEST_P(AudioSourceTest, ASoundMadeWhenFirstHeardKeepsTheTimelineOfOneMadeAtStart) {
  engine::AudioLibrary::Clear();
  engine::AudioLibrary::makeWhenHeard(true);
  engine::SynthPresets::RegisterAll();
  engine::AudioLibrary::makeWhenHeard(false);
  const char* names[] = {"click", "headshot", "victory"};
  std::vector<std::shared_ptr<AudioClip>> waiting;
  for (const char* name : names) {
    auto clip = engine::AudioLibrary::Get(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_FALSE(clip->made()) << name << " is not made at start";
    waiting.push_back(clip);
  }
  auto renamed = waiting[0]->Renamed("Sounds/ui_click_next");
  for (size_t i = 0; i < waiting.size(); ++i) {
    SCOPED_TRACE(names[i]);
    auto atStart = engine::SynthPresets::Make(names[i]);
    source_->PlayOneShot(i == 0 ? renamed : waiting[i]);
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_EQ(waiting[i]->made(), GetParam() != AudioOutput::None);
    EXPECT_EQ(waiting[i]->length(), atStart->length());
    EXPECT_EQ(waiting[i]->made(), GetParam() != AudioOutput::None) << "its length made nothing";
    const int frames = int(std::ceil(atStart->length() * 60.0f));
    Frames(frames - 1);
    EXPECT_TRUE(source_->isPlaying());
    Frames(2);
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_EQ(waiting[i]->samples(), atStart->samples());
    EXPECT_EQ(waiting[i]->sampleRate(), atStart->sampleRate());
    EXPECT_TRUE(waiting[i]->made());
  }
  EXPECT_TRUE(renamed->made()) << "a renamed copy shares what is made";
  EXPECT_EQ(&renamed->samples(), &waiting[0]->samples());
  engine::AudioLibrary::Clear();
}

// A sound that cannot be made is silent, not a failure.
TEST_P(AudioSourceTest, ASoundThatCannotBeMadeIsSilent) {
  int makes = 0;
  auto clip = AudioClip::CreateWhenUsed("nothing", [&makes] {
    ++makes;
    return std::shared_ptr<AudioClip>();
  });
  source_->PlayOneShot(clip);
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(clip->length(), 0.0f);
  EXPECT_EQ(makes, 1) << "asked once";
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioSourceTest,
                         ::testing::Values(AudioOutput::None, AudioOutput::Dummy),
                         [](const auto& info) {
                           return info.param == AudioOutput::None ? "NoMixer" : "DummyDriver";
                         });

TEST(AudioOutputFallback, NoUsableDeviceFallsBackToTheDummyDriver) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::Log::Capture log;
  EXPECT_EQ(Audio::Open(AudioOutput::Device), AudioOutput::Dummy);
  EXPECT_EQ(Audio::driverName(), "dummy");
  EXPECT_TRUE(log.ContainsSubstring("no sound device"));
  Audio::Close();
  EXPECT_EQ(Audio::output(), AudioOutput::None);
  EXPECT_EQ(Audio::driverName(), "");
  ::unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioOutputFallback, ADeviceThatIsTheDummyDriverSaysSo) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(Audio::Open(AudioOutput::Device), AudioOutput::Dummy);
  // Opening again keeps what is open, so a playing track is not cut off.
  auto clip = engine::SynthPresets::Make("click");
  ASSERT_TRUE(clip);
  Audio::StartVoice(*clip, true, 1.0f);
  EXPECT_EQ(Audio::Open(AudioOutput::Device), AudioOutput::Dummy);
  EXPECT_EQ(Audio::mixerVoices(), 1);
  Audio::Close();
  ::unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(Audio::Open(AudioOutput::None), AudioOutput::None);
}

// SDL's disk driver writes what the output's callback hands it to a file: the device opened is
// fed by the game's mixer, at the volume the voice was given, and stops at Close.
TEST(AudioOutputFallback, TheOpenDeviceSoundsWhatTheMixerMixes) {
  auto dir = std::filesystem::temp_directory_path() /
             ("arrowduel-audio-device-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto sink = dir / "out.raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", sink.c_str(), 1);
  ASSERT_EQ(Audio::Open(AudioOutput::Device), AudioOutput::Device);
  EXPECT_EQ(Audio::driverName(), "disk");
  std::vector<float> tone(4410);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = std::sin(i * 0.06f);
  Audio::StartVoice(*AudioClip::Create("tone", std::move(tone)), true, 0.5f);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  Audio::Close();
  ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("SDL_DISKAUDIOFILE");

  std::ifstream in(sink, std::ios::binary);
  std::vector<int16_t> heard;
  for (int16_t s; in.read(reinterpret_cast<char*>(&s), sizeof s);) heard.push_back(s);
  ASSERT_GT(heard.size(), 2u * 1024);  // a buffer of stereo frames at least
  int peak = 0;
  bool sameOnBoth = true;
  for (size_t i = 0; i + 1 < heard.size(); i += 2) {
    peak = std::max(peak, std::abs(int{heard[i]}));
    sameOnBoth = sameOnBoth && heard[i] == heard[i + 1];
  }
  EXPECT_NEAR(peak, 16384, 400);
  EXPECT_TRUE(sameOnBoth);
  // Nothing more is written once the output is closed.
  auto size = std::filesystem::file_size(sink);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(std::filesystem::file_size(sink), size);
  std::filesystem::remove_all(dir);
}

// A loud tone that loops seamlessly at half the output's rate: the mixer's copy, converted to
// the output's rate, still wraps with a step no bigger than the steps inside it, and it holds
// the loop's whole length (a step the size of the tone would be a click on every wrap).
TEST(AudioMixerCopy, ALoopConvertedToTheOutputsRateWrapsWithoutAStep) {
  ASSERT_EQ(Audio::Open(AudioOutput::Dummy), AudioOutput::Dummy);
  struct Case {
    int rate;
    float hz;
  };
  for (Case c : {Case{22050, 441.0f}, Case{44100, 441.0f}, Case{22050, 2205.0f}}) {
    SCOPED_TRACE(c.rate);
    SCOPED_TRACE(c.hz);
    std::vector<float> s(static_cast<size_t>(c.rate));  // one second: whole periods
    for (size_t i = 0; i < s.size(); ++i)
      s[i] = 0.8f * std::cos(2.0f * 3.14159265f * c.hz * static_cast<float>(i) / c.rate);
    auto clip = AudioClip::Create("tone", std::move(s), c.rate);
    std::vector<float> heard = Audio::MixedSamples(*clip);
    ASSERT_EQ(heard.size(), 44100u);
    float steepest = 0.0f;
    for (size_t i = 1; i < heard.size(); ++i)
      steepest = std::max(steepest, std::fabs(heard[i] - heard[i - 1]));
    EXPECT_LE(std::fabs(heard.front() - heard.back()), steepest * 1.02f);
    // And the tone is whole at the ends (the wrap is at its crest), not faded.
    for (size_t j :
         {size_t{0}, size_t{1}, size_t{2}, heard.size() - 3, heard.size() - 2, heard.size() - 1}) {
      float tone = 0.8f * std::cos(2.0f * 3.14159265f * c.hz * static_cast<float>(j) / 44100.0f);
      EXPECT_NEAR(heard[j], tone, 0.02f) << j;
    }
  }
  Audio::Close();
}

TEST(AudioLibraryTest, ClipsByNameRenamedCopiesShareTheirSamples) {
  engine::AudioLibrary::Clear();
  EXPECT_EQ(engine::AudioLibrary::Get("Sounds/ui_click_next"), nullptr);
  engine::SynthPresets::RegisterAll();
  EXPECT_TRUE(engine::AudioLibrary::Has("music_battle"));
  auto music = engine::AudioLibrary::Get("music_battle");  // built when first asked for
  ASSERT_TRUE(music);
  EXPECT_EQ(engine::AudioLibrary::Get("music_battle"), music);
  EXPECT_GT(music->length(), 10.0f);
  auto click = engine::AudioLibrary::Get("click");
  ASSERT_TRUE(click);
  EXPECT_EQ(engine::AudioLibrary::names().size(), engine::SynthPresets::names().size());
  auto named = click->Renamed("Sounds/ui_click_next");
  engine::AudioLibrary::Add(named);
  EXPECT_EQ(engine::AudioLibrary::Get("Sounds/ui_click_next")->name(), "Sounds/ui_click_next");
  EXPECT_EQ(&named->samples(), &click->samples());
  engine::SynthPresets::RegisterAll();  // keeps what is there
  EXPECT_EQ(engine::AudioLibrary::Get("click"), click);
  engine::AudioLibrary::Clear();
  EXPECT_TRUE(engine::AudioLibrary::names().empty());
}

TEST(AudioLibraryTest, ALazyClipPreparedAheadIsBuiltOnceAwayFromTheMainThread) {
  engine::AudioLibrary::Clear();
  std::atomic<int> builds{0};
  std::atomic<bool> release{false};
  const auto mainThread = std::this_thread::get_id();
  std::thread::id builtOn;
  engine::AudioLibrary::AddLazy("slow", [&] {
    ++builds;
    builtOn = std::this_thread::get_id();
    while (!release) std::this_thread::yield();
    return Beep("slow", 0.2f);
  });
  EXPECT_FALSE(engine::AudioLibrary::Ready("slow"));
  engine::AudioLibrary::Prepare("slow");
  engine::AudioLibrary::Prepare("slow");              // once is enough
  EXPECT_FALSE(engine::AudioLibrary::Ready("slow"));  // still building, and the caller goes on
  release = true;
  for (int i = 0; i < 2000 && !engine::AudioLibrary::Ready("slow"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(engine::AudioLibrary::Ready("slow"));
  auto clip = engine::AudioLibrary::Get("slow");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "slow");
  EXPECT_EQ(engine::AudioLibrary::Get("slow"), clip);
  EXPECT_EQ(builds.load(), 1);
  EXPECT_NE(builtOn, mainThread);
  // Asking for a clip that is still being built waits for it; unknown names answer none.
  std::atomic<bool> later{false};
  engine::AudioLibrary::AddLazy("later", [&] {
    while (!later) std::this_thread::yield();
    return Beep("later", 0.1f);
  });
  engine::AudioLibrary::Prepare("later");
  later = true;
  EXPECT_TRUE(engine::AudioLibrary::Get("later"));
  engine::AudioLibrary::Prepare("nothing");
  EXPECT_FALSE(engine::AudioLibrary::Ready("nothing"));
  // A clip added whole is ready at once.
  engine::AudioLibrary::Add(Beep("plain", 0.1f));
  EXPECT_TRUE(engine::AudioLibrary::Ready("plain"));
  engine::AudioLibrary::Clear();
}

// A headless run must not touch the sound hardware: the disk driver would leave a file if it did.
TEST(AudioHeadless, AHeadlessRunOpensNoAudioDevice) {
  auto dir =
      std::filesystem::temp_directory_path() / ("arrowduel-audio-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto sink = dir / "sink.raw";
  std::string cmd = "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + sink.string() + "' '" +
                    ARROWDUEL_BINARY + "' --headless --frames 10 --data-dir '" + dir.string() +
                    "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(sink));
  std::filesystem::remove_all(dir);
}
