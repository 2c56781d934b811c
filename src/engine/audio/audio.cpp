#include "engine/audio/audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <map>
#include <optional>

#include "engine/audio/mixer.h"
#include "engine/audio/pcm.h"
#include "engine/core/log.h"
#include "engine/core/program_state.h"
#include "engine/core/time.h"

namespace engine {

struct AudioClip::Data {
  std::vector<float> samples;
  int rate = 44100;
  std::vector<int16_t> mixed;  // the samples at the output's rate and channels, which it plays
  PcmFormat mixedFormat;
  int generation = -1;                               // the opening of the output they are for
  std::function<std::shared_ptr<AudioClip>()> make;  // until the samples are first asked for
  std::optional<size_t> count;                       // the samples it will hold, if known
};

namespace {
// These constants exist for their initialisers, which register the reset hooks during static
// initialisation.
[[maybe_unused]] const bool kReset = ProgramState::OnReset(&Audio::Close);
[[maybe_unused]] const bool kResetMaking =
    ProgramState::OnReset([] { AudioLibrary::makeWhenHeard(false); });

AudioOutput g_output = AudioOutput::None;
SDL_AudioDeviceID g_device = 0;
SDL_AudioSpec g_obtained{};  // what the device gave of what was asked
PcmFormat g_format;          // the open output's
int g_generation = 0;
uint64_t g_nextVoice = 0;
Mixer g_mixer;

// The output's callback, on the audio thread: the whole sound of the game is mixed here.
void MixOutput(void*, Uint8* stream, int bytes) { g_mixer.Mix(stream, bytes); }

// Mono samples as the mixer plays them: interleaved 16-bit frames at the output's rate.
std::vector<int16_t> ToMixed(const std::vector<float>& samples, int rate, PcmFormat out) {
  std::vector<uint8_t> bytes = ToPcm(samples, rate, PcmFormat{out.rate, out.channels, false});
  std::vector<int16_t> mixed(bytes.size() / sizeof(int16_t));
  if (!mixed.empty()) std::memcpy(mixed.data(), bytes.data(), mixed.size() * sizeof(int16_t));
  return mixed;
}

// A clip built on a worker, with its copy for the output that was open when it started.
struct Built {
  std::shared_ptr<AudioClip> clip;
  std::vector<int16_t> mixed;
  PcmFormat format;
};

// Holds a clip, a builder or a running build. After a failed build all three are empty, and Get
// answers null without trying again.
struct LibraryEntry {
  std::shared_ptr<AudioClip> clip;
  std::function<std::shared_ptr<AudioClip>()> build;  // until first asked for
  std::future<Built> building;                        // prepared on a worker thread
};

// A function-local static exists from its first use, so static initialisers elsewhere may already
// add clips.
std::map<std::string, LibraryEntry, std::less<>>& Library() {
  static std::map<std::string, LibraryEntry, std::less<>> clips;
  return clips;
}

// Opens the output paused: the mixer learns its format before the first callback.
bool TryOpen(const char* driver) {
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  bool ok = false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(Str("Audio: no sound driver", driver ? Str(" ", driver) : "", ": ", SDL_GetError()));
  } else {
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &MixOutput;
    // Another rate or channel count is taken as it comes; any other sample format SDL converts.
    g_device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &g_obtained,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (g_device == 0) {
      Log::Info(Str("Audio: cannot open the output: ", SDL_GetError()));
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
      ok = true;
    }
  }
  if (!ok && driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  return ok;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                             int sampleRate) {
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = std::move(name);
  clip->data_ = std::make_shared<Data>();
  clip->data_->samples = std::move(samples);
  // A rate of zero or less becomes 44100, which keeps the division in length() valid.
  clip->data_->rate = sampleRate > 0 ? sampleRate : 44100;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateWhenUsed(
    std::string name, std::function<std::shared_ptr<AudioClip>()> make) {
  auto clip = Create(std::move(name), {});
  clip->data_->make = std::move(make);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateWhenUsed(
    std::string name, size_t sampleCount, int sampleRate,
    std::function<std::shared_ptr<AudioClip>()> make) {
  auto clip = Create(std::move(name), {}, sampleRate);
  clip->data_->make = std::move(make);
  clip->data_->count = sampleCount;
  return clip;
}

AudioClip::Data& AudioClip::Made() const {
  if (data_->make) {
    // The maker is moved out before it runs, so a maker that asks for this same clip finds it
    // empty instead of recursing, and a failed one is not run again.
    auto make = std::move(data_->make);
    data_->make = nullptr;
    // The samples are moved out of the returned clip, so a maker should hand over one that nobody
    // else needs. A clip sharing this same data is left as it is.
    if (std::shared_ptr<AudioClip> made = make(); made && made->data_ != data_) {
      data_->samples = std::move(made->data_->samples);
      data_->rate = made->sampleRate();
    } else if (!made) {
      Log::Warning(Str("Audio: the clip ", name_, " could not be made"));
    }
  }
  return *data_;
}

bool AudioClip::made() const { return !data_->make; }
int AudioClip::sampleRate() const {
  return data_->make && data_->count ? data_->rate : Made().rate;
}
size_t AudioClip::sampleCount() const {
  return data_->make && data_->count ? *data_->count : Made().samples.size();
}
float AudioClip::length() const { return static_cast<float>(sampleCount()) / sampleRate(); }
const std::vector<float>& AudioClip::samples() const { return Made().samples; }

std::shared_ptr<AudioClip> AudioClip::Renamed(std::string name) const {
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = std::move(name);
  clip->data_ = data_;
  return clip;
}

AudioOutput Audio::Open(AudioOutput wanted) {
  if (wanted == AudioOutput::None) {
    Close();
    return g_output;
  }
  if (g_output != AudioOutput::None) return g_output;  // already open: the music plays on
  if (wanted == AudioOutput::Device && TryOpen(nullptr)) {
    g_output = AudioOutput::Device;
  } else if (TryOpen("dummy")) {
    g_output = AudioOutput::Dummy;
    if (wanted == AudioOutput::Device) Log::Info("Audio: no sound device; playing silently");
  } else {
    Log::Warning("Audio: no mixer at all; the game runs without sound");
    return g_output;
  }
  if (driverName() == "dummy") g_output = AudioOutput::Dummy;
  g_format = {};
  if (const SDL_AudioSpec& got = g_obtained;
      got.format == AUDIO_S16SYS || got.format == AUDIO_F32SYS)
    g_format = {got.freq, got.channels, got.format == AUDIO_F32SYS};
  else
    Log::Warning("Audio: the output's sample format is not one the game writes; it stays silent");
  ++g_generation;
  g_mixer.Format(g_format);
  SDL_PauseAudioDevice(g_device, 0);
  Log::Debug(Str("Audio: output open on ", driverName()));
  return g_output;
}

void Audio::Close() {
  if (g_output == AudioOutput::None) return;
  SDL_CloseAudioDevice(g_device);  // the callback has run for the last time
  g_device = 0;
  g_mixer.Clear();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  g_output = AudioOutput::None;
  g_format = {};
}

AudioOutput Audio::output() { return g_output; }

std::string Audio::driverName() {
  if (g_output == AudioOutput::None) return "";
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

int Audio::mixerVoices() { return g_output == AudioOutput::None ? 0 : g_mixer.sounding(); }

namespace {
// The mixer's copy of a clip, made for the open output the first time it is needed (a clip
// prepared on a worker brings it along). Empty without a mixer or for an empty clip.
const std::vector<int16_t>& MixedOf(const AudioClip& clip) {
  static const std::vector<int16_t> none;
  if (g_output == AudioOutput::None || !g_format.writable() || clip.sampleCount() == 0) return none;
  AudioClip::Data& d = *clip.data();
  if (d.generation != g_generation) {
    d.generation = g_generation;
    if (d.mixed.empty() || !(d.mixedFormat == g_format)) {
      d.mixed = ToMixed(clip.samples(), clip.sampleRate(), g_format);  // made now, if not yet
      d.mixedFormat = g_format;
    }
    if (d.mixed.empty())
      Log::Warning(Str("Audio: cannot hand the clip ", clip.name(), " to the mixer"));
  }
  return d.mixed;
}
}  // namespace

uint64_t Audio::StartVoice(const AudioClip& clip, bool loop, float volume) {
  uint64_t id = ++g_nextVoice;
  const std::vector<int16_t>& mixed = MixedOf(clip);
  if (mixed.empty()) return id;
  const auto channels = static_cast<size_t>(g_format.channels);
  g_mixer.Start(id, clip.data(), mixed.data(), mixed.size() / channels, loop,
                std::clamp(volume, 0.0f, 1.0f));
  return id;
}

std::vector<float> Audio::MixedSamples(const AudioClip& clip) {
  const std::vector<int16_t>& mixed = MixedOf(clip);
  if (mixed.empty()) return {};
  const auto channels = static_cast<size_t>(g_format.channels);
  std::vector<float> out(mixed.size() / channels);
  for (size_t i = 0; i < out.size(); ++i) out[i] = mixed[i * channels] / 32768.0f;
  return out;
}

void Audio::StopVoice(uint64_t voice) { g_mixer.Stop(voice); }

void Audio::VoiceVolume(uint64_t voice, float volume) {
  g_mixer.Volume(voice, std::clamp(volume, 0.0f, 1.0f));
}

void AudioLibrary::Add(std::shared_ptr<AudioClip> clip) {
  if (!clip) return;
  // The name is copied before the clip is moved from.
  std::string name = clip->name();
  // Replacing an entry whose build is still running waits for the worker, since a future from
  // std::async blocks when it lets go of its task.
  Library()[name] = LibraryEntry{std::move(clip), nullptr, {}};
}

void AudioLibrary::AddLazy(std::string name, std::function<std::shared_ptr<AudioClip>()> build) {
  if (!build) return;
  Library()[std::move(name)] = LibraryEntry{nullptr, std::move(build), {}};
}

std::shared_ptr<AudioClip> AudioLibrary::Get(std::string_view name) {
  auto& lib = Library();
  auto it = lib.find(name);
  if (it == lib.end()) return nullptr;
  LibraryEntry& e = it->second;
  if (e.building.valid()) {
    Built built = e.building.get();
    e.clip = std::move(built.clip);
    if (!e.clip) {
      Log::Warning(Str("Audio: the clip ", name, " could not be built"));
    } else if (AudioClip::Data& d = *e.clip->data(); d.mixed.empty() && !built.mixed.empty()) {
      d.mixed = std::move(built.mixed);
      d.mixedFormat = built.format;
    }
  } else if (!e.clip && e.build) {
    auto build = std::move(e.build);
    e.build = nullptr;
    e.clip = build();
    if (!e.clip) Log::Warning(Str("Audio: the clip ", name, " could not be built"));
  }
  return e.clip;
}

bool AudioLibrary::Has(std::string_view name) {
  auto& lib = Library();
  return lib.find(name) != lib.end();
}

void AudioLibrary::Prepare(std::string_view name) {
  auto& lib = Library();
  auto it = lib.find(name);
  if (it == lib.end() || it->second.clip || !it->second.build) return;
  // The worker also makes the copy for the output open now, from what it is handed by value.
  it->second.building =
      std::async(std::launch::async, [build = std::move(it->second.build), format = g_format] {
        Built built{build(), {}, format};
        if (built.clip && format.writable())
          built.mixed = ToMixed(built.clip->samples(), built.clip->sampleRate(), format);
        return built;
      });
  it->second.build = nullptr;
}

bool AudioLibrary::Ready(std::string_view name) {
  auto& lib = Library();
  auto it = lib.find(name);
  if (it == lib.end()) return false;
  const LibraryEntry& e = it->second;
  // A finished build counts as ready even if it failed; Get then answers null at once. A lazy clip
  // nobody has prepared is not ready.
  if (e.building.valid())
    return e.building.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  return e.clip != nullptr;
}

std::vector<std::string> AudioLibrary::names() {
  std::vector<std::string> out;
  for (auto& [name, clip] : Library()) out.push_back(name);
  return out;
}

void AudioLibrary::Clear() { Library().clear(); }

bool AudioSource::Voice::Sounding(double now) const {
  if (!clip || clip->sampleCount() == 0) return false;
  // The end is exclusive: a 0.5 second clip started at 10 sounds until just before 10.5. A loop
  // sounds until it is stopped.
  return loop || now < start + clip->length();
}

AudioSource::~AudioSource() { Stop(); }

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::volume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  ApplyVolume();
}

void AudioSource::mute(bool on) {
  mute_ = on;
  ApplyVolume();
}

void AudioSource::ApplyVolume() {
  float v = mute_ ? 0.0f : volume_;
  if (mainActive_) Audio::VoiceVolume(main_.id, v * main_.scale);
  // Each shot keeps its own scale, so volume 0.5 and scale 0.8 give 0.4, and later volume changes
  // keep that proportion.
  for (auto& s : shots_) Audio::VoiceVolume(s.id, v * s.scale);
}

void AudioSource::Prune() const {
  // A sound lasts its length on the frame clock. The mixer gets a little grace past that, so a
  // slightly late device finishes its tail, then it is told to stop too, and both agree.
  constexpr double kGrace = 0.25;
  // Looking 0.25 seconds back keeps a 0.5 second shot started at 10 in the list until 10.75.
  double now = Time::unscaledTime() - kGrace;
  std::erase_if(shots_, [now](const Voice& v) {
    if (v.Sounding(now)) return false;
    Audio::StopVoice(v.id);
    return true;
  });
}

void AudioSource::Play() {
  if (mainActive_) Audio::StopVoice(main_.id);
  mainActive_ = false;
  if (!clip_) return;
  // A muted play still starts, at volume 0, so unmuting brings it in midway. The loop setting is
  // copied here, so changing it affects the next Play.
  main_ = Voice{Audio::StartVoice(*clip_, loop_, mute_ ? 0.0f : volume_), clip_,
                Time::unscaledTime(), loop_, 1.0f};
  mainActive_ = true;
}

void AudioSource::Stop() {
  if (mainActive_) Audio::StopVoice(main_.id);
  mainActive_ = false;
  main_ = Voice{};
  for (auto& s : shots_) Audio::StopVoice(s.id);
  shots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip || mute_) return;
  // Clearing out ended shots first keeps the list from growing with every shot played.
  Prune();
  float scale = std::max(volumeScale, 0.0f);
  shots_.push_back(Voice{Audio::StartVoice(*clip, false, volume_ * scale), clip,
                         Time::unscaledTime(), false, scale});
}

bool AudioSource::isPlaying() const {
  Prune();
  // Prune keeps shots through their grace time, so they are tested again against the real time.
  double now = Time::unscaledTime();
  if (mainActive_ && main_.Sounding(now)) return true;
  return std::any_of(shots_.begin(), shots_.end(),
                     [now](const Voice& v) { return v.Sounding(now); });
}

std::vector<std::shared_ptr<AudioClip>> AudioSource::soundingShots() const {
  Prune();
  double now = Time::unscaledTime();
  std::vector<std::shared_ptr<AudioClip>> out;
  for (const Voice& v : shots_)
    if (v.Sounding(now)) out.push_back(v.clip);
  return out;
}

float AudioSource::time() const {
  if (!mainActive_ || !main_.clip) return 0.0f;
  double t = Time::unscaledTime() - main_.start;
  double len = main_.clip->length();
  if (len <= 0.0) return 0.0f;
  // After 2.5 seconds a looping 1 second clip answers 0.5, while a single play stays at 1 until
  // Stop or the next Play.
  return static_cast<float>(main_.loop ? std::fmod(t, len) : std::min(t, len));
}

}  // namespace engine
