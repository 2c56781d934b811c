// The sound players: every effect by name, the stored mute choices, the music tracks.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "content/sounds.h"
#include "engine/audio/audio.h"
#include "engine/audio/synth.h"
#include "engine/audio/synth_presets.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/storage.h"
#include "screens/music_manager.h"
#include "screens/sound_players.h"
#include "screens/the_sound_manager.h"
#include "screens_fixture.h"

using engine::AllMembers;
using engine::MemberName;
using SOUND = TheSoundManager::SOUND;

namespace {

// Counts OnSoundOnOff while enabled.
class SoundSwitches : public engine::Component {
 public:
  int count = 0;
  void Handle() { ++count; }
  void OnEnable() override {
    TheEventManager::OnSoundOnOff += GameEvent(this, &SoundSwitches::Handle);
  }
  void OnDisable() override {
    TheEventManager::OnSoundOnOff -= GameEvent(this, &SoundSwitches::Handle);
  }
};

class SoundTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    content::RegisterSounds();
  }
  // A new start of the program as far as the players go: the old ones leave, the store is
  // read from its file again, new ones are made.
  void Restart() {
    if (auto* s = TheSoundManager::Instance()) world().Destroy(&s->gameObject());
    if (auto* m = MusicManager::Instance()) world().Destroy(&m->gameObject());
    Frames(1);
    engine::Settings::Reload();
    StartSoundPlayers();
  }
  // A drawn track is composed beside the frames; frames run until it sounds.
  void UntilTheMusicSounds() {
    auto* source = MusicManager::Instance()->m_audioSource;
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!source->isPlaying() && std::chrono::steady_clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Frames(1);
    }
    ASSERT_TRUE(source->isPlaying());
  }
};

}  // namespace

TEST_F(SoundTest, EveryEffectHasItsOwnClipUnderItsName) {
  StartSoundPlayers();
  TheSoundManager* sound = TheSoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  ASSERT_EQ(sound->LIST_SOUND.size(), AllMembers<SOUND>().size());
  std::set<const void*> distinct;
  for (SOUND s : AllMembers<SOUND>()) {
    const auto& entry = sound->LIST_SOUND[static_cast<size_t>(s)];
    EXPECT_EQ(entry.eSound, s);
    ASSERT_TRUE(entry.auAudioClip) << MemberName(s);
    EXPECT_EQ(entry.auAudioClip->name(), "Sounds/" + std::string(MemberName(s)));
    EXPECT_EQ(engine::AudioLibrary::Get(entry.auAudioClip->name()), entry.auAudioClip);
    distinct.insert(entry.auAudioClip->samples().data());
  }
  // Every name sounds like what it names, so no two share one sound.
  EXPECT_EQ(distinct.size(), AllMembers<SOUND>().size());
}

TEST_F(SoundTest, EffectsPlayUntilTheSoundIsMutedAndTheChoiceHoldsAtTheNextStart) {
  auto* switches = world().CreateObject("Switches")->AddComponent<SoundSwitches>();
  world().DontDestroyOnLoad(&switches->gameObject());
  EXPECT_FALSE(engine::Settings::HasKey("Sound"));
  StartSoundPlayers();
  TheSoundManager* sound = TheSoundManager::Instance();
  EXPECT_FALSE(sound->Mute());
  PlaySound(SOUND::sfx_hit_body);
  EXPECT_TRUE(sound->m_audioSource->isPlaying());
  int before = switches->count;
  sound->Mute(true);
  EXPECT_EQ(switches->count, before + 1);
  EXPECT_EQ(engine::Settings::GetString("Sound"), "off");
  Seconds(1.0f);
  Restart();
  sound = TheSoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(engine::Settings::GetString("Sound"), "off");  // read back from the file
  EXPECT_TRUE(sound->Mute());
  PlaySound(SOUND::sfx_hit_body);
  sound->PlayHumanHitWeapon();
  EXPECT_FALSE(sound->m_audioSource->isPlaying());
  sound->Mute(false);
  EXPECT_EQ(engine::Settings::GetString("Sound"), "on");
  sound->PlayHumanHitWeapon();
  EXPECT_TRUE(sound->m_audioSource->isPlaying());
}

TEST_F(SoundTest, AMissingEntryOrClipPlaysNothingAndDoesNotFail) {
  StartSoundPlayers();
  TheSoundManager* sound = TheSoundManager::Instance();
  sound->LIST_SOUND[static_cast<size_t>(SOUND::sfx_coin)].auAudioClip = nullptr;
  PlaySound(SOUND::sfx_coin);
  EXPECT_FALSE(sound->m_audioSource->isPlaying());
  sound->LIST_SOUND.resize(3);
  PlaySound(SOUND::sfx_drop_shield);
  sound->PlaySound(SOUND::sfx_explosion, 0.1f);
  for (int i = 0; i < 20; ++i) sound->PlayHumanHitWeapon();
  Seconds(0.5f);
  EXPECT_FALSE(sound->m_audioSource->isPlaying());
  // No player at all: the short form is silent too.
  world().Destroy(&sound->gameObject());
  Frames(1);
  PlaySound(SOUND::ui_click_back);
}

// A body hit bleeds with one of the eight blood sounds, drawn afresh each time, and nothing else.
TEST_F(SoundTest, ABodyHitPlaysEachOfTheEightBloodSoundsAndOnlyThose) {
  StartSoundPlayers();
  TheSoundManager* sound = TheSoundManager::Instance();
  std::map<std::string, int> heard;
  for (int i = 0; i < 400; ++i) {
    sound->PlayHumanHitWeapon();
    auto shots = sound->m_audioSource->soundingShots();
    ASSERT_FALSE(shots.empty());
    ++heard[shots.back()->name()];
    if (i % 8 == 7) Seconds(0.5f);  // let them ring out
  }
  std::set<std::string> blood;
  for (int n = 1; n <= 8; ++n) blood.insert("Sounds/sfx_body_blood_" + std::to_string(n));
  for (const auto& [name, times] : heard) {
    EXPECT_TRUE(blood.count(name)) << name;
    EXPECT_GE(times, 20) << name;
  }
  EXPECT_EQ(heard.size(), blood.size());
}

TEST_F(SoundTest, ADelayedEffectWaitsInRealTimeAndSoundsInAFrozenBattle) {
  StartSoundPlayers();
  TheSoundManager* sound = TheSoundManager::Instance();
  engine::Time::timeScale(0.0f);
  sound->PlaySound(SOUND::ui_victory, 0.5f);
  Seconds(0.4f);
  EXPECT_FALSE(sound->m_audioSource->isPlaying());
  Seconds(0.2f);
  EXPECT_TRUE(sound->m_audioSource->isPlaying());
}

TEST_F(SoundTest, MusicStartsWithThePlayerAndPlayKeepsTheTrackWhilePlayHardRestarts) {
  StartSoundPlayers();
  MusicManager* music = MusicManager::Instance();
  ASSERT_NE(music, nullptr);
  EXPECT_GE(music->LIST_SOUND_TRACK.size(), 3u);
  engine::AudioSource* source = music->m_audioSource;
  EXPECT_TRUE(music->isPlaying());  // drawn at once, heard once composed
  UntilTheMusicSounds();
  EXPECT_TRUE(source->loop());
  auto first = source->clip();
  ASSERT_TRUE(first);
  Seconds(1.0f);
  music->Play();
  EXPECT_EQ(source->clip(), first);
  EXPECT_GT(source->time(), 0.9f);  // the same play goes on
  music->Play();
  EXPECT_EQ(source->clip(), first);
  std::set<std::string> tracks{first->name()};
  for (int i = 0; i < 12; ++i) {
    Frames(30);
    music->PlayHard();
    UntilTheMusicSounds();
    EXPECT_LT(source->time(), 0.05f);  // a new start every time
    tracks.insert(source->clip()->name());
  }
  EXPECT_GE(tracks.size(), 3u);
  music->Stop();
  EXPECT_FALSE(music->isPlaying());
  EXPECT_FALSE(source->isPlaying());
  music->Play();  // stopped: a new random track starts
  EXPECT_TRUE(music->isPlaying());
}

// A track is composed on a worker while the frames go on: it takes nothing from what the frames
// use (the engine's generator, the effects, the log, the library), so it comes out sample for
// sample as it does when composed on the main thread. The sanitizer build with threads checks
// the same run for races.
TEST_F(SoundTest, ATrackComposedBesideTheFramesIsTheTrackComposedOnTheMainThread) {
  StartSoundPlayers();
  MusicManager* music = MusicManager::Instance();
  music->Stop();
  const auto& tracks = music->LIST_SOUND_TRACK;
  for (const std::string& name : tracks) engine::AudioLibrary::Prepare(name);
  auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int frame = 0;
  auto allReady = [&] {
    return std::all_of(tracks.begin(), tracks.end(),
                       [](const std::string& n) { return engine::AudioLibrary::Ready(n); });
  };
  while (!allReady() && std::chrono::steady_clock::now() < limit) {
    engine::Random::Seed(static_cast<uint32_t>(++frame));
    for (int i = 0; i < 50; ++i) engine::Random::Range(0, 100);
    TheSoundManager::Instance()->PlayHumanHitWeapon();
    engine::SynthPresets::Make("hit_flesh");
    engine::Log::Debug("a frame beside the composer");
    engine::AudioLibrary::Get("Sounds/sfx_coin");
    Frames(1);
  }
  ASSERT_TRUE(allReady());
  for (const std::string& name : tracks) {
    SCOPED_TRACE(name);
    auto beside = engine::AudioLibrary::Get(name);
    auto here = engine::SynthPresets::Make(name.substr(name.find('/') + 1));
    ASSERT_TRUE(beside && here);
    EXPECT_TRUE(beside->samples() == here->samples());
  }
}

TEST_F(SoundTest, MutingTheMusicIsStoredButAnnouncesNothing) {
  StartSoundPlayers();
  auto* switches = world().CreateObject("Switches")->AddComponent<SoundSwitches>();
  MusicManager* music = MusicManager::Instance();
  EXPECT_FALSE(music->Mute());
  music->Mute(true);
  EXPECT_TRUE(music->m_audioSource->mute());
  EXPECT_EQ(engine::Settings::GetString("Music"), "off");
  EXPECT_EQ(switches->count, 0);
  UntilTheMusicSounds();  // muted, not stopped
  Restart();
  EXPECT_TRUE(MusicManager::Instance()->Mute());
  EXPECT_FALSE(TheSoundManager::Instance()->Mute());
}

// The players read their stored choices as they wake: a start with the choices already stored
// leaves the settings file as it was (no write, and no wait for the disk), a first start and
// a changed choice write it.
TEST_F(SoundTest, WakingWithTheStoredChoicesWritesNothingAndAChangeIsWritten) {
  namespace fs = std::filesystem;
  const fs::path file = engine::Settings::filePath();
  StartSoundPlayers();  // the first start: both choices are stored
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(engine::Settings::GetString("Sound"), "on");
  EXPECT_EQ(engine::Settings::GetString("Music"), "on");
  TheSoundManager::Instance()->Mute(true);
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
  struct Case {
    const char* what;
    std::function<void()> act;
    bool writes;
  };
  const Case cases[] = {
      {"a restart", [this] { Restart(); }, false},
      {"the same choice again", [] { TheSoundManager::Instance()->Mute(true); }, false},
      {"the music's own choice again", [] { MusicManager::Instance()->Mute(false); }, false},
      {"sound back on", [] { TheSoundManager::Instance()->Mute(false); }, true},
      {"music off", [] { MusicManager::Instance()->Mute(true); }, true},
      {"a restart after the changes", [this] { Restart(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::last_write_time(file, old);
    c.act();
    EXPECT_EQ(fs::last_write_time(file) != old, c.writes);
  }
  EXPECT_FALSE(TheSoundManager::Instance()->Mute());
  EXPECT_TRUE(MusicManager::Instance()->Mute());
  engine::Settings::Reload();
  EXPECT_EQ(engine::Settings::GetString("Sound"), "on");
  EXPECT_EQ(engine::Settings::GetString("Music"), "off");
}

// Where nothing can be heard (a headless run: no mixer), the effects are never made and the
// music is never composed, yet both play: an effect sounds for its length, and the track waits
// as it would while composed, so the player's music plays, stops and plays again as ever.
TEST_F(SoundTest, WhereNothingCanBeHeardTheSoundsAreNeverMadeYetPlay) {
  engine::AudioLibrary::Clear();
  engine::AudioLibrary::makeWhenHeard(true);
  content::RegisterSounds();
  StartSoundPlayers();
  MusicManager* music = MusicManager::Instance();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->isPlaying());
  auto composed = [] {
    for (const std::string& track : content::MusicTracks())
      if (engine::AudioLibrary::Ready(track)) return true;
    return false;
  };
  auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
  while (!composed() && std::chrono::steady_clock::now() < limit) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(composed());
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->m_audioSource->clip(), nullptr);
  music->Stop();
  EXPECT_FALSE(music->isPlaying());
  music->Play();
  EXPECT_TRUE(music->isPlaying());

  auto hit = engine::AudioLibrary::Get("Sounds/sfx_hit_body");
  ASSERT_TRUE(hit);
  EXPECT_FALSE(hit->made());
  PlaySound(SOUND::sfx_hit_body);
  EXPECT_TRUE(TheSoundManager::Instance()->m_audioSource->isPlaying());
  EXPECT_FALSE(hit->made());
  engine::AudioLibrary::makeWhenHeard(false);
  engine::AudioLibrary::Clear();
}

TEST_F(SoundTest, ASecondPlayerRemovesItselfAndTheFirstStays) {
  StartSoundPlayers();
  TheSoundManager* sound = TheSoundManager::Instance();
  MusicManager* music = MusicManager::Instance();
  StartSoundPlayers();
  engine::GameObject* extra = world().CreateObject("TheSoundManager");
  engine::Ref<engine::GameObject> extraRef(extra);
  extra->AddComponent<engine::AudioSource>();
  extra->AddComponent<TheSoundManager>();
  Frames(1);
  EXPECT_EQ(TheSoundManager::Instance(), sound);
  EXPECT_EQ(MusicManager::Instance(), music);
  EXPECT_FALSE(extraRef);
}

TEST_F(SoundTest, TheCurrentClipIsNamedByItsMember) {
  StartSoundPlayers();
  TheSoundManager* sound = TheSoundManager::Instance();
  EXPECT_FALSE(sound->CheckPlayingSound(SOUND::ui_click_next));
  sound->m_audioSource->clip(sound->LIST_SOUND[0].auAudioClip);
  EXPECT_TRUE(sound->CheckPlayingSound(SOUND::ui_click_next));
  EXPECT_FALSE(sound->CheckPlayingSound(SOUND::ui_click_back));
}

// Every music track loops: the sample after the last is the first, and that step is no bigger
// than the steps inside the track, so the wrap makes no click.
TEST_F(SoundTest, EveryMusicTrackLoopsWithoutAClick) {
  StartSoundPlayers();
  for (const std::string& name : MusicManager::Instance()->LIST_SOUND_TRACK) {
    auto clip = engine::AudioLibrary::Get(name);
    ASSERT_TRUE(clip) << name;
    const auto& s = clip->samples();
    ASSERT_GT(s.size(), 1000u) << name;
    EXPECT_GE(clip->length(), 15.0f) << name;
    EXPECT_LE(engine::Peak(s), 1.0f) << name;
    double sumSq = 0;
    for (size_t i = 1; i < s.size(); ++i) sumSq += (s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    float typical = static_cast<float>(std::sqrt(sumSq / (s.size() - 1)));
    float seam = std::fabs(s.front() - s.back());
    EXPECT_LE(seam, std::max(4.0f * typical, 0.02f)) << name << " jumps at the loop point";
    // The music runs on over the seam rather than stopping and starting again.
    size_t tenth = static_cast<size_t>(clip->sampleRate()) / 10;
    EXPECT_GT(engine::Rms(s, s.size() - tenth, s.size()), 0.1f * engine::Rms(s)) << name;
    EXPECT_GT(engine::Rms(s, 0, tenth), 0.1f * engine::Rms(s)) << name;
  }
}

namespace {
// A track as heard in a loop: sample j of `rate` read from the clip's own samples as a circle
// (Catmull-Rom between neighbours), the way a seamless loop sounds at another rate.
float LoopedAt(const std::vector<float>& s, double pos) {
  const long n = static_cast<long>(s.size());
  long i = static_cast<long>(std::floor(pos));
  float t = static_cast<float>(pos - static_cast<double>(i));
  auto at = [&](long k) { return s[static_cast<size_t>(((k % n) + n) % n)]; };
  float p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
  return p1 +
         0.5f * t * (p2 - p0 + t * (2 * p0 - 5 * p1 + 4 * p2 - p3 + t * (3 * (p1 - p2) + p3 - p0)));
}
}  // namespace

// What the player hears is the mixer's copy, converted to the output's rate. Near the loop
// point it must follow the track across the wrap as closely as it does in the middle: a copy
// converted as a one-off sound fades into silence at both ends and clicks on every wrap.
TEST_F(SoundTest, EveryMusicTrackLoopsWithoutAClickAsTheMixerPlaysIt) {
  ASSERT_EQ(engine::Audio::Open(engine::AudioOutput::Dummy), engine::AudioOutput::Dummy);
  StartSoundPlayers();
  for (const std::string& name : MusicManager::Instance()->LIST_SOUND_TRACK) {
    SCOPED_TRACE(name);
    auto clip = engine::AudioLibrary::Get(name);
    ASSERT_TRUE(clip);
    std::vector<float> heard = engine::Audio::MixedSamples(*clip);
    ASSERT_FALSE(heard.empty());
    const double ratio = static_cast<double>(clip->sampleCount()) / heard.size();
    // Every sample of the loop is there: no gap and no cut at the wrap.
    EXPECT_NEAR(heard.size() * static_cast<double>(clip->sampleRate()) / clip->sampleCount(),
                44100.0, 2.0);
    auto error = [&](size_t from, size_t to) {
      float worst = 0.0f;
      for (size_t j = from; j < to; ++j)
        worst = std::max(worst, std::fabs(heard[j] - LoopedAt(clip->samples(), j * ratio)));
      return worst;
    };
    // Each end of the copy beside the tenth of a second next to it: the track is the same
    // there, so a fade or a ring at the very end stands out.
    const size_t edge = 64, tenth = 4410, n = heard.size();
    EXPECT_LE(error(0, edge), 2.0f * error(edge, tenth) + 0.001f) << "at the start";
    EXPECT_LE(error(n - edge, n), 2.0f * error(n - tenth, n - edge) + 0.001f) << "at the end";
  }
  engine::Audio::Close();
}

namespace {
float Db(float x) { return 20.0f * std::log10(std::max(x, 1e-9f)); }
const std::vector<float>& SamplesOf(SOUND s) {
  static std::map<SOUND, std::shared_ptr<engine::AudioClip>> clips;
  auto& c = clips[s];
  if (!c) c = engine::AudioLibrary::Get("Sounds/" + std::string(MemberName(s)));
  return c->samples();
}
// Period of the strongest repeat between lo and hi Hz over [from, to) seconds.
float PeriodHz(const std::vector<float>& s, float from, float to, float lo, float hi) {
  const int rate = engine::kSampleRate;
  size_t a = static_cast<size_t>(from * rate), b = std::min(s.size(), size_t(to * rate));
  float best = 0.0f, bestHz = 0.0f;
  for (int lag = static_cast<int>(rate / hi); lag <= static_cast<int>(rate / lo); ++lag) {
    double sum = 0.0;
    for (size_t i = a; i + lag < b; ++i) sum += s[i] * s[i + lag];
    if (sum > best) best = static_cast<float>(sum), bestHz = static_cast<float>(rate) / lag;
  }
  return bestHz;
}
}  // namespace

// A finished game's mix: no effect drowns the others or gets lost under them, none clips, and
// each starts and ends in silence, so none clicks.
TEST_F(SoundTest, EveryEffectSitsAtItsPlaceInTheMixAndNeitherClipsNorClicks) {
  for (SOUND s : AllMembers<SOUND>()) {
    SCOPED_TRACE(std::string(MemberName(s)));
    const auto& x = SamplesOf(s);
    ASSERT_GT(x.size(), 100u);
    float loudest = Db(engine::LoudestRms(x, engine::kSampleRate / 20));
    EXPECT_GE(loudest, -21.0f);
    EXPECT_LE(loudest, -9.0f);
    EXPECT_LE(engine::Peak(x), 0.9f);
    EXPECT_LT(std::fabs(x.front()), 0.01f);
    EXPECT_LT(std::fabs(x.back()), 0.01f);
  }
}

// Metal, wood and coins ring after the strike instead of stopping dead with it.
TEST_F(SoundTest, StruckMetalWoodAndCoinsRingOn) {
  for (SOUND s : {SOUND::sfx_hit_hat, SOUND::sfx_weapon_hit_weapon, SOUND::sfx_hit_enemy_ground,
                  SOUND::sfx_hit_shield, SOUND::sfx_coin, SOUND::sfx_ice_break}) {
    SCOPED_TRACE(std::string(MemberName(s)));
    const auto& x = SamplesOf(s);
    const size_t ms = engine::kSampleRate / 1000;
    float loudest = engine::LoudestRms(x, 50 * ms);
    EXPECT_GT(engine::Rms(x, 80 * ms, 200 * ms), 0.05f * loudest);
  }
}

// The bow's string thrums at its own low pitch for a good part of a second's fraction.
TEST_F(SoundTest, TheBowThrumsAtTheStringsPitch) {
  const auto& x = SamplesOf(SOUND::sfx_throw_arrow);
  EXPECT_NEAR(PeriodHz(x, 0.05f, 0.25f, 60.0f, 400.0f), 104.0f, 6.0f);
  const size_t ms = engine::kSampleRate / 1000;
  EXPECT_GT(engine::Rms(x, 150 * ms, 250 * ms), 0.03f * engine::LoudestRms(x, 50 * ms));
}
