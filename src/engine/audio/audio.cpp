#include "engine/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <map>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/program_state.h"
#include "engine/core/time.h"

namespace engine {

struct AudioClip::Data {
  std::vector<float> samples;
  int rate = 44100;
  Mix_Chunk* chunk = nullptr;
  int generation = -1;  // the mixer opening the chunk was made for
  ~Data() {
    if (chunk) Mix_FreeChunk(chunk);
  }
};

namespace {
[[maybe_unused]] const bool kReset = ProgramState::OnReset(&Audio::Close);

AudioOutput g_output = AudioOutput::None;
int g_generation = 0;
uint64_t g_nextVoice = 0;
std::vector<uint64_t> g_channelVoice;              // which voice each mixer channel plays
std::unordered_map<uint64_t, int> g_voiceChannel;  // and the other way round
constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 128;

struct LibraryEntry {
  std::shared_ptr<AudioClip> clip;
  std::function<std::shared_ptr<AudioClip>()> build;  // until first asked for
  std::future<std::shared_ptr<AudioClip>> building;   // prepared on a worker thread
};

std::map<std::string, LibraryEntry, std::less<>>& Library() {
  static std::map<std::string, LibraryEntry, std::less<>> clips;
  return clips;
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(v & 0xff);
  out.push_back(v >> 8);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}

// The mixer converts a WAV image to its own format, so clips go to it as 16-bit mono WAV.
// Its resampler sees nothing past a clip's ends and fades them into silence, so a loop would
// click at every wrap. It gets the clip with a little of its other end on each side instead,
// and the copy is cut back to the clip: the conversion then runs round the loop as it runs
// through the middle. Effects start and end in silence, so the same does them no harm.
Mix_Chunk* MakeChunk(const AudioClip::Data& d) {
  const size_t n = d.samples.size();
  int outRate = 0, channels = 0;
  Uint16 format = 0;
  if (n == 0 || !Mix_QuerySpec(&outRate, &format, &channels)) return nullptr;
  const size_t pad = outRate == d.rate ? 0 : 64;
  std::vector<uint8_t> wav;
  uint32_t bytes = static_cast<uint32_t>((n + 2 * pad) * 2);
  wav.reserve(44 + bytes);
  wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
  Put32(wav, 36 + bytes);
  wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(wav, 16);
  Put16(wav, 1);  // PCM
  Put16(wav, 1);  // mono
  Put32(wav, static_cast<uint32_t>(d.rate));
  Put32(wav, static_cast<uint32_t>(d.rate * 2));
  Put16(wav, 2);
  Put16(wav, 16);
  wav.insert(wav.end(), {'d', 'a', 't', 'a'});
  Put32(wav, bytes);
  for (size_t i = 0; i < n + 2 * pad; ++i) {
    float s = d.samples[(i + n * ((pad + n - 1) / n) - pad) % n];
    Put16(wav, static_cast<uint16_t>(
                   static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
  }
  SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    Log::Warning(Str("Audio: cannot hand a clip to the mixer: ", Mix_GetError()));
    return nullptr;
  }
  const size_t frame = static_cast<size_t>(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
  const double scale = static_cast<double>(outRate) / d.rate;
  const size_t from = static_cast<size_t>(std::lround(pad * scale));
  const size_t length = static_cast<size_t>(std::lround(n * scale));
  if (pad > 0 && frame > 0 && (from + length) * frame <= chunk->alen) {
    std::memmove(chunk->abuf, chunk->abuf + from * frame, length * frame);
    chunk->alen = static_cast<Uint32>(length * frame);
  }
  return chunk;
}

bool TryOpen(const char* driver) {
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  bool ok = false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(Str("Audio: no sound driver", driver ? Str(" ", driver) : "", ": ", SDL_GetError()));
  } else if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Info(Str("Audio: cannot open the output: ", Mix_GetError()));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  } else {
    ok = true;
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
  clip->data_->rate = sampleRate > 0 ? sampleRate : 44100;
  return clip;
}

int AudioClip::sampleRate() const { return data_->rate; }
size_t AudioClip::sampleCount() const { return data_->samples.size(); }
float AudioClip::length() const { return static_cast<float>(sampleCount()) / sampleRate(); }
const std::vector<float>& AudioClip::samples() const { return data_->samples; }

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
  ++g_generation;
  Mix_AllocateChannels(kFirstChannels);
  g_channelVoice.assign(kFirstChannels, 0);
  g_voiceChannel.clear();
  Log::Debug(Str("Audio: output open on ", driverName()));
  return g_output;
}

void Audio::Close() {
  if (g_output == AudioOutput::None) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  g_output = AudioOutput::None;
  g_channelVoice.clear();
  g_voiceChannel.clear();
}

AudioOutput Audio::output() { return g_output; }

std::string Audio::driverName() {
  if (g_output == AudioOutput::None) return "";
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "";
}

int Audio::mixerVoices() { return g_output == AudioOutput::None ? 0 : Mix_Playing(-1); }

namespace {
// The mixer's copy of a clip, made for the open output the first time it is needed.
Mix_Chunk* ChunkOf(const AudioClip& clip) {
  if (g_output == AudioOutput::None || clip.sampleCount() == 0) return nullptr;
  AudioClip::Data& d = *clip.data();
  if (d.generation != g_generation) {
    if (d.chunk) Mix_FreeChunk(d.chunk);
    d.chunk = MakeChunk(d);
    d.generation = g_generation;
  }
  return d.chunk;
}
}  // namespace

uint64_t Audio::StartVoice(const AudioClip& clip, bool loop, float volume) {
  uint64_t id = ++g_nextVoice;
  Mix_Chunk* chunk = ChunkOf(clip);
  if (!chunk) return id;
  int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0 && static_cast<int>(g_channelVoice.size()) < kMostChannels) {
    // Every channel busy: a battle with many hits at once; make room rather than drop.
    int more = std::min<int>(static_cast<int>(g_channelVoice.size()) * 2, kMostChannels);
    Mix_AllocateChannels(more);
    g_channelVoice.resize(more, 0);
    ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  }
  if (ch < 0 || ch >= static_cast<int>(g_channelVoice.size())) return id;
  if (uint64_t old = g_channelVoice[ch]) g_voiceChannel.erase(old);
  g_channelVoice[ch] = id;
  g_voiceChannel[id] = ch;
  Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  return id;
}

std::vector<float> Audio::MixedSamples(const AudioClip& clip) {
  Mix_Chunk* chunk = ChunkOf(clip);
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!chunk || !Mix_QuerySpec(&rate, &format, &channels) || channels < 1) return {};
  std::vector<float> out;
  if (format == AUDIO_S16SYS) {
    size_t frames = chunk->alen / (2 * static_cast<size_t>(channels));
    out.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
      int16_t v;
      std::memcpy(&v, chunk->abuf + i * 2 * channels, 2);
      out[i] = v / 32768.0f;
    }
  } else if (format == AUDIO_F32SYS) {
    size_t frames = chunk->alen / (4 * static_cast<size_t>(channels));
    out.resize(frames);
    for (size_t i = 0; i < frames; ++i) std::memcpy(&out[i], chunk->abuf + i * 4 * channels, 4);
  }
  return out;
}

void Audio::StopVoice(uint64_t voice) {
  auto it = g_voiceChannel.find(voice);
  if (it == g_voiceChannel.end()) return;
  int ch = it->second;
  g_voiceChannel.erase(it);
  if (ch < static_cast<int>(g_channelVoice.size()) && g_channelVoice[ch] == voice) {
    g_channelVoice[ch] = 0;
    Mix_HaltChannel(ch);
  }
}

void Audio::VoiceVolume(uint64_t voice, float volume) {
  auto it = g_voiceChannel.find(voice);
  if (it == g_voiceChannel.end()) return;
  Mix_Volume(it->second,
             static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void AudioLibrary::Add(std::shared_ptr<AudioClip> clip) {
  if (!clip) return;
  std::string name = clip->name();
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
    e.clip = e.building.get();
    if (!e.clip) Log::Warning(Str("Audio: the clip ", name, " could not be built"));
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
  it->second.building = std::async(std::launch::async, std::move(it->second.build));
  it->second.build = nullptr;
}

bool AudioLibrary::Ready(std::string_view name) {
  auto& lib = Library();
  auto it = lib.find(name);
  if (it == lib.end()) return false;
  const LibraryEntry& e = it->second;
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
  for (auto& s : shots_) Audio::VoiceVolume(s.id, v * s.scale);
}

void AudioSource::Prune() const {
  // A sound lasts its length on the frame clock. The mixer gets a little grace past that, so a
  // slightly late device finishes its tail, then it is told to stop too, and both agree.
  constexpr double kGrace = 0.25;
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
  Prune();
  float scale = std::max(volumeScale, 0.0f);
  shots_.push_back(Voice{Audio::StartVoice(*clip, false, volume_ * scale), clip,
                         Time::unscaledTime(), false, scale});
}

bool AudioSource::isPlaying() const {
  Prune();
  double now = Time::unscaledTime();
  if (mainActive_ && main_.Sounding(now)) return true;
  return std::any_of(shots_.begin(), shots_.end(),
                     [now](const Voice& v) { return v.Sounding(now); });
}

float AudioSource::time() const {
  if (!mainActive_ || !main_.clip) return 0.0f;
  double t = Time::unscaledTime() - main_.start;
  double len = main_.clip->length();
  if (len <= 0.0) return 0.0f;
  return static_cast<float>(main_.loop ? std::fmod(t, len) : std::min(t, len));
}

}  // namespace engine
