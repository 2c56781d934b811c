#include "engine/audio/synth_presets.h"

#include <array>
#include <functional>
#include <map>
#include <utility>

#include "engine/audio/synth.h"

namespace engine {
namespace {

using W = Wave;

// With hzEnd at 0 the pitch holds. Duty and vibrato keep Tone's defaults, so callers who want them
// set them on the returned tone.
Tone Note(W wave, float hz, float dur, float vol, Envelope env, float hzEnd = 0.0f) {
  Tone t;
  t.wave = wave;
  t.frequency = hz;
  t.frequencyEnd = hzEnd;
  t.duration = dur;
  t.volume = vol;
  t.envelope = env;
  return t;
}

// A struck partial: sine that starts hard and rings away. Held for just its attack: a note let
// go before its attack ends releases from where it got to, so a zero hold would be silent.
constexpr float kStrike = 0.001f;
// The ring is the envelope's release, so the sound lasts 1 ms plus `ring`. A glide to hzEnd runs
// over the hold, about 44 samples at 44100 Hz, so it is heard as a knock at the start and the ring
// itself sounds at hzEnd.
void Ping(SoundBuffer& b, float at, float hz, float ring, float vol, float hzEnd = 0.0f) {
  b.Add(Note(W::Sine, hz, kStrike, vol, {kStrike, 0.0f, 1.0f, ring}, hzEnd), at);
}

// A filtered noise burst on its own layer, mixed in.
void Burst(SoundBuffer& b, float at, float dur, float vol, FilterKind kind, float cutoff,
           float cutoffEnd = 0.0f, float q = 0.9f, Envelope env = {0.002f, 0.02f, 0.6f, 0.05f}) {
  // A separate buffer keeps the filter off whatever is already in b. It is long enough for hold
  // and release plus 10 ms. Since the noise starts at 0 with frequency 0, each burst draws the
  // same random values and differs by filter, length and envelope.
  SoundBuffer n(dur + env.release + 0.01f, b.sampleRate());
  n.Add(Note(W::Noise, 0.0f, dur, vol, env));
  n.Filter(kind, cutoff, q, cutoffEnd);
  b.Mix(n, at);
}

// Body thump: a falling low sine with a dull noise layer.
void Thump(SoundBuffer& b, float at, float hz, float vol, float ring = 0.12f) {
  // Hold and release are half of `ring` each, so the tone lasts `ring` in all. The pitch falls to
  // 0.45 of its start during the hold: 100 Hz lands on 45 Hz.
  b.Add(Note(W::Sine, hz, ring * 0.5f, vol, {0.001f, ring, 0.0f, ring * 0.5f}, hz * 0.45f), at);
  Burst(b, at, 0.03f, vol * 0.6f, FilterKind::LowPass, 700.0f, 200.0f, 0.7f,
        {0.001f, 0.04f, 0.0f, 0.04f});
}

// Metal: inharmonic partials that ring at different lengths.
void Metal(SoundBuffer& b, float at, float base, float ring, float vol) {
  // The ratios are not whole numbers, which keeps the partials from fusing into one musical note.
  // Higher ones are shorter and softer: the fifth has ring / 2.6 and vol / 3.4.
  static constexpr std::array<float, 5> kRatios{1.0f, 1.59f, 2.14f, 2.83f, 3.76f};
  for (size_t i = 0; i < kRatios.size(); ++i)
    Ping(b, at, base * kRatios[i], ring / (1.0f + 0.4f * i), vol / (1.0f + 0.6f * i));
  // A few milliseconds of bright noise give the moment of contact, which the sines alone would
  // lack.
  Burst(b, at, 0.01f, vol * 0.8f, FilterKind::HighPass, 3000.0f, 0.0f, 0.7f,
        {0.0005f, 0.01f, 0.0f, 0.02f});
}

// A voice-like cry: a saw through two vowel bands.
void Cry(SoundBuffer& b, float at, float hz, float hzEnd, float dur, float vol, float f1,
         float f2) {
  // The extra 0.3 s holds the 0.2 s release and a little of the filters' ringing.
  SoundBuffer v(dur + 0.3f, b.sampleRate());
  Tone t = Note(W::Saw, hz, dur, vol, {0.02f, 0.1f, 0.8f, 0.2f}, hzEnd);
  t.vibratoRate = 7.0f;
  t.vibratoDepth = 0.4f;
  v.Add(t);
  // Filter works in place, so each band needs its own copy of the raw saw. The raw saw itself is
  // not mixed in.
  SoundBuffer a = v, c = v;
  a.Filter(FilterKind::BandPass, f1, 4.0f);
  c.Filter(FilterKind::BandPass, f2, 5.0f);
  b.Mix(a, at, 1.6f).Mix(c, at, 1.0f);
}

// An effect at its place in the mix. Rumbles and saturation leave a little offset below
// hearing; it only eats headroom.
std::shared_ptr<AudioClip> Finish(std::string_view name, SoundBuffer& b, float loudness) {
  // The high-pass comes before Level, because an offset would count as loudness and make the
  // audible part come out too soft.
  b.Filter(FilterKind::HighPass, 25.0f);
  b.Level(loudness);
  // The samples are moved out, so b must not be used for sound after this.
  return AudioClip::Create(std::string(name), std::move(b.samples()), b.sampleRate());
}

// A looping track: filtered round its loop, so the wrap stays seamless.
std::shared_ptr<AudioClip> FinishMusic(std::string_view name, SoundBuffer& b) {
  // A plain Filter would start from silence and leave a step where the end meets the beginning.
  // Scaling to a peak of 0.7 is one gain for the whole track, so it does not disturb the loop
  // either.
  b.FilterLoop(FilterKind::HighPass, 25.0f);
  b.Normalize(0.7f);
  return AudioClip::Create(std::string(name), std::move(b.samples()), b.sampleRate());
}

// --- interface ---------------------------------------------------------------------------

void Click(SoundBuffer& b) {
  Ping(b, 0.0f, 1900.0f, 0.035f, 0.6f, 1300.0f);
  b.Add(Note(W::Square, 2600.0f, 0.005f, 0.12f, {0.0005f, 0.01f, 0.0f, 0.01f}));
  Burst(b, 0.0f, 0.004f, 0.3f, FilterKind::BandPass, 4000.0f);
  b.FadeOut(0.01f);
}

void ClickBack(SoundBuffer& b) {
  Ping(b, 0.0f, 1250.0f, 0.05f, 0.6f, 650.0f);
  Burst(b, 0.0f, 0.004f, 0.25f, FilterKind::BandPass, 2500.0f);
  b.FadeOut(0.01f);
}

void Popup(SoundBuffer& b) {
  b.Add(Note(W::Triangle, NoteHz(76), 0.06f, 0.5f, Envelope::Pluck(0.15f)), 0.0f);
  b.Add(Note(W::Triangle, NoteHz(83), 0.1f, 0.5f, Envelope::Pluck(0.25f)), 0.07f);
  Ping(b, 0.07f, NoteHz(95), 0.2f, 0.12f);
  Burst(b, 0.0f, 0.12f, 0.12f, FilterKind::BandPass, 900.0f, 4000.0f, 1.2f);
  b.Echo(0.09f, 0.3f, 0.25f).FadeOut(0.05f);
}

void EquipWeapon(SoundBuffer& b) {  // a blade drawn: scrape, then ring
  Burst(b, 0.0f, 0.18f, 0.4f, FilterKind::BandPass, 2500.0f, 7000.0f, 3.0f,
        {0.02f, 0.1f, 0.6f, 0.05f});
  Metal(b, 0.15f, 1450.0f, 0.5f, 0.35f);
  b.FadeOut(0.05f);
}

void EquipCloth(SoundBuffer& b) {  // hat or armour put on: fabric and leather
  Burst(b, 0.0f, 0.07f, 0.5f, FilterKind::BandPass, 1400.0f, 2200.0f, 0.8f,
        {0.01f, 0.05f, 0.4f, 0.04f});
  Burst(b, 0.11f, 0.09f, 0.45f, FilterKind::BandPass, 1800.0f, 1100.0f, 0.8f,
        {0.01f, 0.05f, 0.4f, 0.05f});
  Thump(b, 0.2f, 160.0f, 0.35f, 0.08f);
}

void EquipArmor(SoundBuffer& b) {  // chain mail: many small rings
  Burst(b, 0.0f, 0.12f, 0.35f, FilterKind::BandPass, 1600.0f, 2400.0f, 0.8f);
  SynthNoise r(77);
  for (int i = 0; i < 9; ++i) {
    float at = 0.02f + 0.035f * i + 0.01f * r.Next();
    Ping(b, at, 3200.0f + 900.0f * r.Next(), 0.05f, 0.12f);
  }
  Thump(b, 0.3f, 140.0f, 0.4f, 0.1f);
  b.FadeOut(0.04f);
}

void EquipShield(SoundBuffer& b) {  // wood and iron boss
  Thump(b, 0.0f, 210.0f, 0.6f, 0.15f);
  Ping(b, 0.0f, 330.0f, 0.18f, 0.3f);
  Metal(b, 0.005f, 820.0f, 0.35f, 0.2f);
  b.FadeOut(0.05f);
}

void CoinSound(SoundBuffer& b) {
  b.Add(Note(W::Square, NoteHz(83), 0.05f, 0.25f, {0.001f, 0.02f, 0.8f, 0.01f}), 0.0f);
  b.Add(Note(W::Square, NoteHz(88), 0.05f, 0.25f, {0.001f, 0.3f, 0.2f, 0.3f}), 0.06f);
  Ping(b, 0.06f, NoteHz(100), 0.25f, 0.1f);
  b.Filter(FilterKind::LowPass, 7000.0f).FadeOut(0.03f);
}

void CoinStep(SoundBuffer& b) {  // the counter ticking up
  b.Add(Note(W::Triangle, NoteHz(93), 0.01f, 0.5f, Envelope::Pluck(0.04f, 0.02f)));
  Ping(b, 0.0f, NoteHz(105), 0.03f, 0.15f);
  b.FadeOut(0.01f);
}

// A handful of coins poured out: clinks of small discs, each two bright inharmonic partials,
// over the classic two-note chime.
void CoinJingle(SoundBuffer& b) {
  SynthNoise r(2024);
  for (int i = 0; i < 7; ++i) {
    float at = 0.035f * i + 0.012f * r.Next() + 0.012f;
    float base = 2600.0f + 700.0f * r.Next();
    float vol = 0.3f - 0.025f * i;
    Ping(b, at, base, 0.16f, vol);
    Ping(b, at, base * 2.76f, 0.08f, vol * 0.45f);
    Burst(b, at, 0.003f, vol * 0.5f, FilterKind::HighPass, 6000.0f, 0.0f, 0.7f,
          {0.0005f, 0.004f, 0.0f, 0.01f});
  }
  b.Add(Note(W::Square, NoteHz(88), 0.05f, 0.08f, {0.001f, 0.2f, 0.3f, 0.25f}), 0.0f);
  b.Add(Note(W::Square, NoteHz(95), 0.05f, 0.08f, {0.001f, 0.25f, 0.2f, 0.3f}), 0.07f);
  b.Filter(FilterKind::LowPass, 11000.0f).FadeOut(0.05f);
}

// A bright two-layer lead note: square with a triangle an octave below.
void Lead(SoundBuffer& b, float at, float midi, float dur, float vol) {
  // A duty of 0.3 makes the square thinner and more nasal than an even one. The two layers share
  // their start and hold but have their own envelopes.
  Tone sq = Note(W::Square, NoteHz(midi), dur, vol * 0.45f, {0.005f, 0.12f, 0.55f, 0.18f});
  sq.duty = 0.3f;
  b.Add(sq, at);
  b.Add(Note(W::Triangle, NoteHz(midi - 12), dur, vol * 0.6f, {0.005f, 0.1f, 0.7f, 0.2f}), at);
}

void Victory(SoundBuffer& b) {
  const std::array<std::pair<float, float>, 6> notes{
      {{0.0f, 72}, {0.12f, 76}, {0.24f, 79}, {0.36f, 84}, {0.6f, 79}, {0.72f, 84}}};
  for (auto [at, midi] : notes) Lead(b, at, midi, 0.1f, 0.5f);
  for (float m : {72.0f, 76.0f, 79.0f, 88.0f}) Lead(b, 0.9f, m, 0.9f, 0.32f);
  b.Add(Note(W::Triangle, NoteHz(48), 1.0f, 0.5f, {0.005f, 0.3f, 0.6f, 0.4f}), 0.9f);
  Burst(b, 0.9f, 0.02f, 0.5f, FilterKind::HighPass, 5000.0f, 0.0f, 0.7f,
        {0.001f, 0.3f, 0.0f, 0.4f});  // cymbal
  Thump(b, 0.9f, 110.0f, 0.6f, 0.25f);
  b.Filter(FilterKind::LowPass, 9000.0f);
  b.Echo(0.16f, 0.3f, 0.2f).FadeOut(0.2f);
}

void GameOver(SoundBuffer& b) {
  const std::array<std::pair<float, float>, 4> notes{
      {{0.0f, 67}, {0.3f, 66}, {0.6f, 65}, {0.9f, 64}}};
  for (size_t i = 0; i < notes.size(); ++i) {
    auto [at, midi] = notes[i];
    bool last = i + 1 == notes.size();
    Tone t = Note(W::Saw, NoteHz(midi), last ? 1.0f : 0.26f, 0.35f, {0.01f, 0.2f, 0.7f, 0.4f});
    if (last) t.vibratoRate = 5.0f, t.vibratoDepth = 0.35f;
    b.Add(t, at);
    b.Add(Note(W::Sine, NoteHz(midi - 12), t.duration, 0.3f, t.envelope), at);
  }
  b.Add(Note(W::Triangle, NoteHz(40), 1.3f, 0.45f, {0.01f, 0.5f, 0.5f, 0.4f}), 0.9f);
  Thump(b, 0.9f, 90.0f, 0.5f, 0.4f);
  b.Filter(FilterKind::LowPass, 2600.0f, 0.9f, 900.0f);
  b.Echo(0.2f, 0.25f, 0.2f).FadeOut(0.3f);
}

void Highscore(SoundBuffer& b) {
  for (int i = 0; i < 8; ++i) {
    float midi = 79.0f + std::array<float, 8>{0, 4, 7, 12, 16, 19, 24, 28}[i];
    b.Add(Note(W::Triangle, NoteHz(midi), 0.04f, 0.4f, Envelope::Pluck(0.3f, 0.2f)), 0.06f * i);
    Ping(b, 0.06f * i, NoteHz(midi + 12), 0.2f, 0.1f);
  }
  Burst(b, 0.0f, 0.6f, 0.15f, FilterKind::HighPass, 6000.0f, 0.0f, 0.7f,
        {0.2f, 0.2f, 0.5f, 0.4f});  // shimmer
  b.Echo(0.12f, 0.4f, 0.3f).FadeOut(0.2f);
}

void StartBattle(SoundBuffer& b) {  // war horn over a drum
  for (float m : {50.0f, 57.0f, 62.0f}) {
    Tone t = Note(W::Saw, NoteHz(m - 2), 0.7f, 0.3f, {0.08f, 0.2f, 0.8f, 0.3f}, NoteHz(m));
    t.vibratoRate = 5.5f;
    t.vibratoDepth = 0.12f;
    b.Add(t, 0.05f);
  }
  b.Filter(FilterKind::LowPass, 500.0f, 1.2f, 2400.0f, 0.0f, 0.6f);
  b.Filter(FilterKind::LowPass, 2400.0f, 1.0f, 900.0f, 0.6f);
  Thump(b, 0.0f, 95.0f, 0.9f, 0.35f);
  Thump(b, 0.35f, 95.0f, 0.6f, 0.3f);
  b.Echo(0.18f, 0.25f, 0.2f).FadeOut(0.2f);
}

// --- battle supports ---------------------------------------------------------------------

void Heal(SoundBuffer& b) {
  Tone t = Note(W::Sine, 400.0f, 0.5f, 0.45f, {0.02f, 0.2f, 0.8f, 0.3f}, 1200.0f);
  t.vibratoRate = 9.0f;
  t.vibratoDepth = 0.2f;
  b.Add(t);
  Tone h = t;
  h.frequency *= 1.5f;
  h.frequencyEnd *= 1.5f;
  h.volume = 0.2f;
  b.Add(h, 0.03f);
  for (int i = 0; i < 5; ++i) Ping(b, 0.3f + 0.08f * i, NoteHz(88 + 3 * i), 0.25f, 0.12f);
  b.Echo(0.1f, 0.35f, 0.25f).FadeOut(0.1f);
}

void Freeze(SoundBuffer& b) {
  Burst(b, 0.0f, 0.7f, 0.35f, FilterKind::HighPass, 9000.0f, 2500.0f, 1.5f,
        {0.05f, 0.3f, 0.5f, 0.3f});
  SynthNoise r(31);
  for (int i = 0; i < 10; ++i)
    Ping(b, 0.05f * i + 0.01f * r.Next(), 2400.0f + 1600.0f * r.Next(), 0.35f, 0.15f);
  Ping(b, 0.0f, 620.0f, 0.6f, 0.3f, 540.0f);
  b.Echo(0.07f, 0.4f, 0.3f).FadeOut(0.15f);
}

void ShieldUp(SoundBuffer& b) {
  Tone t = Note(W::Saw, 110.0f, 0.5f, 0.4f, {0.05f, 0.2f, 0.7f, 0.35f});
  t.vibratoRate = 4.0f;
  t.vibratoDepth = 0.3f;
  b.Add(t);
  t.frequency = 110.0f * 1.498f;
  t.volume = 0.3f;
  b.Add(t, 0.01f);
  b.Filter(FilterKind::LowPass, 300.0f, 3.0f, 3500.0f, 0.0f, 0.5f);
  b.Filter(FilterKind::LowPass, 3500.0f, 1.0f, 600.0f, 0.5f);
  Metal(b, 0.35f, 900.0f, 0.5f, 0.15f);
  b.FadeOut(0.1f);
}

void PowerUp(SoundBuffer& b) {  // super arrows charged
  Tone t = Note(W::Square, 220.0f, 0.45f, 0.3f, {0.01f, 0.1f, 0.8f, 0.2f}, 1760.0f);
  t.vibratoRate = 14.0f;
  t.vibratoDepth = 0.5f;
  t.duty = 0.25f;
  b.Add(t);
  b.Add(Note(W::Saw, 110.0f, 0.45f, 0.2f, t.envelope, 880.0f));
  b.Filter(FilterKind::LowPass, 5000.0f);
  Burst(b, 0.4f, 0.1f, 0.25f, FilterKind::HighPass, 4000.0f);
  b.Echo(0.08f, 0.3f, 0.2f).FadeOut(0.08f);
}

// --- combat ------------------------------------------------------------------------------

void BowRelease(SoundBuffer& b) {  // the string thrums, the limbs knock, the arrow leaves
  b.Pluck(0.0f, 104.0f, 0.42f, 0.8f, 0.42f, 7);
  b.Pluck(0.0f, 208.5f, 0.14f, 0.25f, 0.7f, 8);  // the string's other half, a shade sharp
  Thump(b, 0.0f, 170.0f, 0.45f, 0.05f);
  Burst(b, 0.0f, 0.004f, 0.5f, FilterKind::BandPass, 2400.0f, 0.0f, 1.2f,
        {0.0005f, 0.004f, 0.0f, 0.008f});  // the string's slap on the guard
  Burst(b, 0.012f, 0.13f, 0.22f, FilterKind::BandPass, 900.0f, 3200.0f, 2.2f,
        {0.02f, 0.06f, 0.5f, 0.08f});  // the fletching past the bow
  b.Filter(FilterKind::LowPass, 9000.0f).FadeOut(0.04f);
}

void ArrowWhoosh(SoundBuffer& b) {
  Burst(b, 0.0f, 0.3f, 0.6f, FilterKind::BandPass, 700.0f, 2600.0f, 2.5f,
        {0.15f, 0.1f, 0.7f, 0.12f});
  b.FadeOut(0.05f);
}

// The shaft of an arrow that has stuck, quivering.
void Quiver(SoundBuffer& b, float at, float hz, float ring, float vol, uint32_t seed) {
  // A low brightness keeps the noisy pick out of it: a stuck shaft hums and has no plucked edge.
  b.Pluck(at, hz, ring, vol, 0.3f, seed);
}

void ThudWood(
    SoundBuffer& b) {  // arrow into wood: the point bites, the board knocks, the shaft hums
  Burst(b, 0.0f, 0.006f, 0.8f, FilterKind::BandPass, 2200.0f, 0.0f, 1.0f,
        {0.0005f, 0.006f, 0.0f, 0.01f});
  Ping(b, 0.0f, 420.0f, 0.12f, 0.8f, 330.0f);
  Ping(b, 0.0f, 180.0f, 0.2f, 0.8f, 150.0f);
  Ping(b, 0.0f, 860.0f, 0.04f, 0.2f);
  Quiver(b, 0.004f, 290.0f, 0.24f, 0.3f, 11);
  b.FadeOut(0.03f);
}

void HitFlesh(SoundBuffer& b) {  // a wet, heavy thud; the body damps the shaft at once
  Thump(b, 0.0f, 150.0f, 0.7f, 0.12f);
  Burst(b, 0.0f, 0.05f, 0.5f, FilterKind::LowPass, 1500.0f, 500.0f, 1.5f,
        {0.001f, 0.04f, 0.2f, 0.06f});
  Burst(b, 0.0f, 0.012f, 0.35f, FilterKind::BandPass, 1100.0f, 700.0f, 1.2f,
        {0.0005f, 0.012f, 0.0f, 0.02f});  // the slap of the point going in
  Quiver(b, 0.006f, 240.0f, 0.09f, 0.15f, 12);
  b.Drive(1.5f).FadeOut(0.03f);
}

void Headshot(SoundBuffer& b) {
  Burst(b, 0.0f, 0.008f, 0.9f, FilterKind::HighPass, 2500.0f, 0.0f, 0.8f,
        {0.0005f, 0.008f, 0.0f, 0.015f});
  Thump(b, 0.0f, 180.0f, 0.7f, 0.1f);
  Ping(b, 0.01f, 1320.0f, 0.35f, 0.25f);  // the satisfying ding
  Ping(b, 0.01f, 1980.0f, 0.25f, 0.12f);
  b.Drive(1.2f).FadeOut(0.05f);
}

void Axe(SoundBuffer& b) {  // a heavy swing, then the chop
  Burst(b, 0.0f, 0.2f, 0.5f, FilterKind::BandPass, 400.0f, 1500.0f, 2.0f,
        {0.1f, 0.08f, 0.6f, 0.05f});
  Thump(b, 0.24f, 120.0f, 0.8f, 0.15f);
  Metal(b, 0.24f, 700.0f, 0.2f, 0.15f);
  b.Drive(1.3f).FadeOut(0.05f);
}

void Fireball(SoundBuffer& b) {
  Burst(b, 0.0f, 0.6f, 0.8f, FilterKind::LowPass, 300.0f, 1400.0f, 1.5f,
        {0.05f, 0.2f, 0.7f, 0.25f});
  b.Add(Note(W::Noise, 60.0f, 0.6f, 0.5f, {0.05f, 0.2f, 0.7f, 0.25f}));  // rumble
  Burst(b, 0.0f, 0.5f, 0.12f, FilterKind::HighPass, 3000.0f, 0.0f, 0.7f,
        {0.02f, 0.3f, 0.3f, 0.2f});  // crackle
  b.Drive(2.0f).FadeOut(0.1f);
}

void Clash(SoundBuffer& b) {  // weapon against weapon
  Metal(b, 0.0f, 980.0f, 0.45f, 0.5f);
  Burst(b, 0.0f, 0.02f, 0.5f, FilterKind::BandPass, 5000.0f);
  b.FadeOut(0.05f);
}

void HitGround(SoundBuffer& b) {  // into the earth: a dull thump, grit, a short hum of the shaft
  Thump(b, 0.0f, 95.0f, 0.7f, 0.14f);
  Quiver(b, 0.005f, 260.0f, 0.12f, 0.18f, 13);
  Burst(b, 0.0f, 0.06f, 0.5f, FilterKind::LowPass, 400.0f, 150.0f, 0.7f,
        {0.001f, 0.05f, 0.2f, 0.08f});
  Burst(b, 0.01f, 0.1f, 0.12f, FilterKind::BandPass, 3000.0f, 0.0f, 0.8f,
        {0.001f, 0.05f, 0.2f, 0.05f});  // grit
  b.FadeOut(0.03f);
}

void SoldierDie(SoundBuffer& b) {
  Cry(b, 0.0f, 150.0f, 85.0f, 0.45f, 0.5f, 650.0f, 1100.0f);
  Thump(b, 0.45f, 90.0f, 0.5f, 0.2f);
  Metal(b, 0.47f, 600.0f, 0.2f, 0.1f);
  b.FadeOut(0.08f);
}

void HumanDie(SoundBuffer& b) {
  Cry(b, 0.0f, 230.0f, 120.0f, 0.6f, 0.5f, 850.0f, 1300.0f);
  Thump(b, 0.6f, 85.0f, 0.45f, 0.25f);
  b.FadeOut(0.1f);
}

void IceBreak(SoundBuffer& b) {
  Burst(b, 0.0f, 0.1f, 0.6f, FilterKind::HighPass, 2500.0f, 0.0f, 0.8f,
        {0.001f, 0.08f, 0.2f, 0.15f});
  SynthNoise r(5);
  for (int i = 0; i < 16; ++i)
    Ping(b, 0.025f * i + 0.01f * r.Next() + 0.01f, 3500.0f + 2000.0f * r.Next(),
         0.06f + 0.03f * r.Next(), 0.18f);
  Ping(b, 0.0f, 900.0f, 0.1f, 0.2f, 500.0f);
  b.FadeOut(0.05f);
}

void BodyFall(SoundBuffer& b) {  // an enemy hits the ground
  Thump(b, 0.0f, 75.0f, 0.8f, 0.22f);
  Burst(b, 0.0f, 0.12f, 0.4f, FilterKind::LowPass, 300.0f, 120.0f, 0.7f,
        {0.002f, 0.08f, 0.3f, 0.1f});
  Thump(b, 0.14f, 70.0f, 0.35f, 0.15f);
  b.FadeOut(0.04f);
}

void Explosion(SoundBuffer& b) {  // a crack, a roar that darkens as it spreads, debris falling
  Burst(b, 0.0f, 0.02f, 1.0f, FilterKind::HighPass, 1200.0f, 0.0f, 0.7f,
        {0.0005f, 0.02f, 0.3f, 0.03f});  // the crack
  Burst(b, 0.0f, 0.5f, 1.0f, FilterKind::LowPass, 3500.0f, 140.0f, 0.8f,
        {0.002f, 0.3f, 0.45f, 0.9f});                                             // the roar
  b.Add(Note(W::Noise, 35.0f, 0.7f, 0.7f, {0.005f, 0.4f, 0.4f, 0.6f}));           // the rumble
  b.Add(Note(W::Sine, 62.0f, 0.15f, 0.45f, {0.002f, 0.25f, 0.0f, 0.2f}, 32.0f));  // the push
  SynthNoise r(99);
  for (int i = 0; i < 9; ++i) {  // stones and splinters coming down
    float at = 0.25f + 0.09f * i + 0.04f * r.Next();
    Burst(b, at, 0.006f, 0.18f - 0.012f * i, FilterKind::BandPass, 1800.0f + 900.0f * r.Next(),
          0.0f, 1.5f, {0.0005f, 0.01f, 0.0f, 0.03f});
  }
  b.Drive(2.2f).FadeOut(0.3f);
}

void EnemyAppear(SoundBuffer& b) {  // a puff of smoke, with a little magic
  Burst(b, 0.0f, 0.3f, 0.5f, FilterKind::BandPass, 300.0f, 2500.0f, 1.2f,
        {0.03f, 0.15f, 0.5f, 0.2f});
  b.Add(Note(W::Sine, 300.0f, 0.25f, 0.25f, {0.02f, 0.1f, 0.7f, 0.2f}, 900.0f));
  Ping(b, 0.2f, NoteHz(86), 0.3f, 0.08f);
  b.Echo(0.08f, 0.3f, 0.2f).FadeOut(0.08f);
}

// Eight wet hits, each a little different so repeated hits do not sound mechanical: a soft
// body thump under a squelch whose resonance falls, and sometimes a drip after it.
void Blood(SoundBuffer& b, int n) {
  float k = static_cast<float>(n);
  Thump(b, 0.0f, 110.0f + 12.0f * k, 0.35f, 0.07f + 0.006f * k);
  Burst(b, 0.0f, 0.05f + 0.006f * k, 0.7f, FilterKind::BandPass, 1300.0f + 90.0f * k,
        380.0f + 40.0f * k, 3.0f + 0.4f * (n % 3), {0.001f, 0.04f, 0.35f, 0.06f});
  Burst(b, 0.004f, 0.03f, 0.3f, FilterKind::LowPass, 700.0f, 250.0f, 1.2f,
        {0.001f, 0.03f, 0.2f, 0.04f});  // the splash's body
  if (n % 2 == 0) {                     // a drip: a tiny bubble whose pitch rises
    float at = 0.09f + 0.012f * k;
    b.Add(Note(W::Sine, 700.0f + 40.0f * k, 0.018f, 0.12f, {0.001f, 0.01f, 0.6f, 0.02f},
               1500.0f + 60.0f * k),
          at);
  }
  b.Drive(1.3f).FadeOut(0.03f);
}

void HitHat(SoundBuffer& b) {  // an iron helmet: a bright clang whose two shells beat as it rings
  Metal(b, 0.0f, 1180.0f, 0.42f, 0.4f);
  Metal(b, 0.0f, 1193.0f, 0.36f, 0.2f);
  Thump(b, 0.0f, 200.0f, 0.4f, 0.06f);
  b.FadeOut(0.05f);
}

void HitShield(SoundBuffer& b) {  // planks over an iron boss: a wooden bonk and the rim ringing
  Thump(b, 0.0f, 240.0f, 0.7f, 0.12f);
  Ping(b, 0.0f, 470.0f, 0.12f, 0.35f);
  Ping(b, 0.0f, 690.0f, 0.08f, 0.2f);
  Burst(b, 0.0f, 0.01f, 0.6f, FilterKind::BandPass, 1500.0f);
  Metal(b, 0.002f, 760.0f, 0.34f, 0.16f);
  b.FadeOut(0.04f);
}

void DropItem(SoundBuffer& b, float base, float weight) {  // falls, bounces twice
  const std::array<std::pair<float, float>, 3> bounces{
      {{0.0f, 1.0f}, {0.16f, 0.5f}, {0.26f, 0.25f}}};
  for (auto [at, level] : bounces) {
    Thump(b, at, base, 0.6f * level * weight, 0.08f);
    Metal(b, at, base * 6.0f, 0.12f, 0.12f * level);
  }
  b.FadeOut(0.05f);
}

void Footstep(SoundBuffer& b) {
  Burst(b, 0.0f, 0.03f, 0.6f, FilterKind::LowPass, 600.0f, 250.0f, 0.8f,
        {0.002f, 0.03f, 0.2f, 0.05f});
  Ping(b, 0.0f, 85.0f, 0.06f, 0.4f, 60.0f);
  Burst(b, 0.005f, 0.03f, 0.12f, FilterKind::BandPass, 2500.0f);  // grit
  b.FadeOut(0.02f);
}

// --- music -------------------------------------------------------------------------------

struct Melody {
  // Both count sixteenths, and step counts from the start of the track, not of the bar: step 36 is
  // the third bar, four sixteenths in.
  int step, length;
  float midi;
};

// Notes are MIDI numbers. The chord array holds eight bars; MarchMusic has sixteen, so it keeps
// its own array and uses only bpm and melody from here.
struct Song {
  float bpm;
  std::array<std::array<float, 3>, 8> chords;  // one triad a bar
  std::vector<Melody> melody;                  // steps are sixteenths from the start
};

// Music is mostly below 5 kHz, so half the effects' rate serves and builds twice as fast.
constexpr int kMusicRate = 22050;

// A beat is four sixteenths: at 112 bpm a step lasts 60 / 112 / 4, about 0.134 s.
float StepSeconds(const Song& s) { return 60.0f / s.bpm / 4.0f; }

void Kick(SoundBuffer& b, float at, float vol) {
  // The fast drop from 150 to 48 Hz within 40 ms is what makes a sine sound like a drum.
  b.Add(Note(W::Sine, 150.0f, 0.04f, vol, {0.001f, 0.15f, 0.0f, 0.08f}, 48.0f), at);
}
void Snare(SoundBuffer& b, float at, float vol) {
  // A short falling tone for the drumhead under bright noise for the wires.
  b.Add(Note(W::Triangle, 190.0f, 0.02f, vol * 0.5f, {0.001f, 0.05f, 0.0f, 0.05f}, 150.0f), at);
  Burst(b, at, 0.03f, vol, FilterKind::HighPass, 1500.0f, 0.0f, 0.7f, {0.001f, 0.08f, 0.0f, 0.08f});
}
void Hat(SoundBuffer& b, float at, float vol) {
  // At the music rate a filter can go up to 9922.5 Hz, so 7000 still leaves a band of hiss.
  Burst(b, at, 0.01f, vol, FilterKind::HighPass, 7000.0f, 0.0f, 0.7f, {0.001f, 0.02f, 0.0f, 0.03f});
}

SoundBuffer BattleMusic() {
  // Eight bars are 128 steps. The last melody entry starts at 120 and is 8 long, so the tune fills
  // the loop exactly.
  Song s{112.0f,
         {{{57, 60, 64},
           {53, 57, 60},
           {48, 52, 55},
           {55, 59, 62},
           {57, 60, 64},
           {53, 57, 60},
           {55, 59, 62},
           {52, 56, 59}}},
         {{0, 4, 76},   {4, 2, 74},   {6, 2, 72},   {8, 2, 71},   {10, 2, 72},  {12, 4, 69},
          {16, 2, 69},  {18, 2, 72},  {20, 4, 77},  {24, 2, 76},  {26, 2, 74},  {28, 4, 72},
          {32, 4, 76},  {36, 4, 79},  {40, 2, 76},  {42, 2, 74},  {44, 4, 72},  {48, 6, 74},
          {54, 2, 71},  {56, 4, 67},  {60, 2, 71},  {62, 2, 74},  {64, 2, 76},  {66, 2, 76},
          {68, 4, 81},  {72, 2, 79},  {74, 2, 76},  {76, 4, 72},  {80, 4, 77},  {84, 2, 76},
          {86, 2, 74},  {88, 4, 72},  {92, 4, 69},  {96, 2, 71},  {98, 2, 74},  {100, 4, 79},
          {104, 2, 77}, {106, 2, 74}, {108, 4, 71}, {112, 4, 68}, {116, 4, 71}, {120, 8, 76}}};
  const float step = StepSeconds(s), loop = step * 16 * 8;
  // The extra 2 s catch releases and echoes for Wrap to fold back. The other layers are copies of
  // the still empty buffer, which gives them its length and rate.
  SoundBuffer music(loop + 2.0f, kMusicRate), bass(music), arp(music), lead(music);
  for (int bar = 0; bar < 8; ++bar) {
    const auto& ch = s.chords[bar];
    float t0 = bar * 16 * step;
    // Driving bass in eighths: root, root, octave, root...
    for (int e = 0; e < 8; ++e) {
      // Chords are written near middle C, so the bass goes down two octaves; the third eighth of
      // every four jumps up one.
      float midi = ch[0] - 24 + ((e % 4 == 2) ? 12 : 0);
      bass.Add(Note(W::Saw, NoteHz(midi), step * 1.6f, 0.5f, {0.003f, 0.12f, 0.5f, 0.05f}),
               t0 + e * 2 * step);
    }
    for (int i = 0; i < 16; ++i) {
      // Runs through the three chord notes, then the same three an octave up, and so on. Sixteen
      // steps do not divide by three, so each bar ends on the raised first note and starts anew.
      float midi = ch[i % 3] + ((i / 3) % 2 ? 12 : 0);
      Tone t = Note(W::Square, NoteHz(midi), step * 0.5f, 0.18f, Envelope::Pluck(0.09f, 0.04f));
      t.duty = 0.25f;
      arp.Add(t, t0 + i * step);
    }
    for (int beat = 0; beat < 4; ++beat) {
      float at = t0 + beat * 4 * step;
      if (beat % 2 == 0) Kick(music, at, 0.9f);
      if (beat % 2 == 1) Snare(music, at, 0.5f);
      // The hat between the beats is louder than the one on them, which gives the push of the
      // rhythm.
      Hat(music, at + 2 * step, 0.22f);
      Hat(music, at, 0.12f);
    }
    // An extra kick two steps before the next bar leads into it.
    Kick(music, t0 + 14 * step, 0.6f);
  }
  for (const Melody& m : s.melody) {
    // Notes hold for nine tenths of their length, so repeated ones are heard as separate strokes.
    Tone t = Note(W::Triangle, NoteHz(m.midi), m.length * step * 0.9f, 0.45f,
                  {0.01f, 0.1f, 0.75f, 0.12f});
    t.vibratoRate = 5.5f;
    t.vibratoDepth = 0.12f;
    lead.Add(t, m.step * step);
    // A copy of t, so the square shares its pitch, length and vibrato and only adds an edge.
    Tone sq = t;
    sq.wave = W::Square;
    sq.volume = 0.1f;
    sq.duty = 0.4f;
    lead.Add(sq, m.step * step);
  }
  // Every layer is filtered by itself before mixing, so the bass can be dark without dulling the
  // lead.
  bass.Filter(FilterKind::LowPass, 420.0f, 1.2f);
  arp.Filter(FilterKind::LowPass, 2800.0f).Echo(step * 3, 0.35f, 0.35f);
  // Three sixteenths of delay put the repeats off the beat, between the melody's own notes.
  lead.Filter(FilterKind::LowPass, 5000.0f).Echo(step * 3, 0.25f, 0.25f);
  music.Mix(bass, 0, 0.8f).Mix(arp, 0, 0.55f).Mix(lead, 0, 0.75f);
  // The loop must be cut to the exact length of the bars, or the rhythm would stumble at each
  // repeat.
  return music.Wrap(loop);
}

SoundBuffer MenuMusic() {
  // At 84 bpm the eight bars last about 22.9 s.
  Song s{84.0f,
         {{{62, 65, 69},
           {58, 62, 65},
           {53, 57, 60},
           {48, 52, 55},
           {62, 65, 69},
           {58, 62, 65},
           {48, 52, 55},
           {57, 61, 64}}},
         {{0, 4, 74},  {4, 2, 76},   {6, 2, 77},   {8, 4, 76},   {12, 4, 74},  {16, 6, 74},
          {22, 2, 72}, {24, 8, 70},  {32, 4, 69},  {36, 4, 72},  {40, 4, 77},  {44, 4, 76},
          {48, 8, 76}, {56, 4, 74},  {60, 4, 72},  {64, 4, 74},  {68, 4, 77},  {72, 6, 81},
          {78, 2, 79}, {80, 4, 77},  {84, 4, 74},  {88, 2, 77},  {90, 2, 76},  {92, 4, 74},
          {96, 4, 72}, {100, 4, 76}, {104, 4, 79}, {108, 4, 76}, {112, 8, 73}, {120, 8, 69}}};
  const float step = StepSeconds(s), loop = step * 16 * 8;
  SoundBuffer music(loop + 2.5f, kMusicRate), pad(music), lute(music), lead(music);
  // The key is the chord's first note alone. That is enough here, as bars with the same first note
  // have the same triad; a new chord on a note already used would wrongly get the old pad. Five
  // pads serve eight bars.
  std::map<float, SoundBuffer> chordPads;  // chords come back; build each pad once
  for (int bar = 0; bar < 8; ++bar) {
    const auto& ch = s.chords[bar];
    float t0 = bar * 16 * step;
    auto found = chordPads.find(ch[0]);
    if (found == chordPads.end()) {
      // One bar plus 0.8 s, the pad's release, so each chord fades out under the next.
      SoundBuffer one(16 * step + 0.8f, kMusicRate);
      // Each note is two saws 0.3 % below and above pitch; their slow beating gives the pad its
      // width.
      for (float m : ch)
        for (float detune : {0.997f, 1.003f})
          one.Add(
              Note(W::Saw, NoteHz(m - 12) * detune, 16 * step, 0.12f, Envelope::Pad(0.6f, 0.8f)));
      found = chordPads.emplace(ch[0], std::move(one)).first;
    }
    pad.Mix(found->second, t0);
    // A low triangle two octaves down is added per bar and is not part of the stored pad.
    pad.Add(Note(W::Triangle, NoteHz(ch[0] - 24), 16 * step, 0.35f, Envelope::Pad(0.1f, 0.6f)), t0);
    // Plucked lute in eighths, up and down the chord.
    static constexpr std::array<int, 8> kPattern{0, 1, 2, 1, 0, 2, 1, 2};
    for (int e = 0; e < 8; ++e) {
      // The second half of the bar repeats the chord an octave higher.
      float midi = ch[kPattern[e]] + (e >= 4 ? 12 : 0);
      lute.Add(Note(W::Saw, NoteHz(midi), 0.02f, 0.2f, Envelope::Pluck(0.35f, 0.2f)),
               t0 + e * 2 * step);
      // The triangle rings longer than the saw on the same note, so the pluck starts bright and
      // mellows.
      lute.Add(Note(W::Triangle, NoteHz(midi), 0.02f, 0.25f, Envelope::Pluck(0.5f, 0.2f)),
               t0 + e * 2 * step);
    }
    // A frame drum and a shaker keep it moving.
    music.Add(Note(W::Sine, 110.0f, 0.03f, 0.5f, {0.002f, 0.2f, 0.0f, 0.15f}, 70.0f), t0);
    // The second, softer drum falls on step 10, off the main beats, and gives the bar its lilt.
    music.Add(Note(W::Sine, 110.0f, 0.03f, 0.3f, {0.002f, 0.2f, 0.0f, 0.15f}, 70.0f),
              t0 + 10 * step);
    // The shaker is stronger on every other eighth, the ones on the beat.
    for (int e = 0; e < 8; ++e)
      Burst(music, t0 + e * 2 * step, 0.02f, e % 2 ? 0.06f : 0.1f, FilterKind::HighPass, 5000.0f,
            0.0f, 0.7f, {0.01f, 0.03f, 0.0f, 0.04f});
  }
  for (const Melody& m : s.melody) {
    Tone t =
        Note(W::Sine, NoteHz(m.midi), m.length * step * 0.92f, 0.4f, {0.03f, 0.2f, 0.7f, 0.25f});
    t.vibratoRate = 5.0f;
    t.vibratoDepth = 0.15f;
    lead.Add(t, m.step * step);
    // t is changed only after it has been added, so the second voice keeps its length, envelope
    // and vibrato.
    t.wave = W::Triangle;
    t.frequency *= 2.0f;
    t.volume = 0.08f;
    lead.Add(t, m.step * step);  // a breathy octave, like a recorder
  }
  pad.Filter(FilterKind::LowPass, 1200.0f, 0.8f);
  lute.Filter(FilterKind::LowPass, 2600.0f).Echo(step * 3, 0.3f, 0.3f);
  lead.Echo(step * 4, 0.3f, 0.3f);
  music.Mix(pad, 0, 0.6f).Mix(lute, 0, 0.7f).Mix(lead, 0, 0.7f);
  // The 2.5 s after the loop hold the last pad's release and the echoes, which now sound over the
  // opening bar.
  return music.Wrap(loop);
}

// A village march: snare rolls, an oom-pah bass, a harp and a fiddle over sixteen bars.
SoundBuffer MarchMusic() {
  // Song's chords stay empty, as they have room for only half of this tune.
  Song s{104.0f, {}, {}};
  const std::array<std::array<float, 3>, 16> chords{{{55, 59, 62},
                                                     {54, 57, 62},
                                                     {52, 55, 59},
                                                     {52, 55, 60},
                                                     {55, 59, 62},
                                                     {52, 55, 60},
                                                     {54, 57, 62},
                                                     {55, 59, 62},
                                                     {52, 55, 59},
                                                     {52, 55, 60},
                                                     {55, 59, 62},
                                                     {54, 57, 62},
                                                     {52, 55, 60},
                                                     {54, 57, 62},
                                                     {55, 59, 62},
                                                     {54, 57, 62}}};
  // Steps run to 256 for sixteen bars; the last entry starts at 252 and is 4 long, so it ends at
  // the loop point.
  s.melody = {{0, 4, 74},    {4, 2, 79},   {6, 2, 78},   {8, 4, 79},   {12, 4, 83},  {16, 6, 81},
              {22, 2, 79},   {24, 4, 78},  {28, 4, 74},  {32, 4, 76},  {36, 2, 79},  {38, 2, 78},
              {40, 4, 76},   {44, 4, 71},  {48, 8, 72},  {56, 4, 76},  {60, 4, 79},  {64, 4, 79},
              {68, 2, 83},   {70, 2, 81},  {72, 4, 79},  {76, 4, 74},  {80, 4, 76},  {84, 2, 79},
              {86, 2, 81},   {88, 8, 84},  {96, 4, 83},  {100, 4, 81}, {104, 4, 78}, {108, 4, 74},
              {112, 12, 79}, {124, 4, 74}, {128, 4, 71}, {132, 2, 74}, {134, 2, 76}, {136, 4, 79},
              {140, 4, 76},  {144, 4, 72}, {148, 2, 76}, {150, 2, 79}, {152, 8, 84}, {160, 4, 83},
              {164, 2, 81},  {166, 2, 79}, {168, 4, 74}, {172, 4, 79}, {176, 8, 78}, {184, 4, 81},
              {188, 4, 74},  {192, 4, 76}, {196, 4, 79}, {200, 4, 84}, {204, 4, 83}, {208, 4, 81},
              {212, 2, 79},  {214, 2, 78}, {216, 8, 74}, {224, 4, 71}, {228, 4, 74}, {232, 4, 79},
              {236, 4, 83},  {240, 8, 79}, {248, 4, 78}, {252, 4, 74}};
  // At 104 bpm the sixteen bars last about 36.9 s.
  const float step = StepSeconds(s), loop = step * 16 * 16;
  SoundBuffer music(loop + 2.0f, kMusicRate), bass(music), harp(music), fiddle(music);
  for (int bar = 0; bar < 16; ++bar) {
    const auto& ch = chords[static_cast<size_t>(bar)];
    float t0 = bar * 16 * step;
    // Oom-pah: the root on the beat, the fifth on the off-beat.
    for (int beat = 0; beat < 4; ++beat) {
      // Beats one and three take the first chord note, two and four the last, two octaves down.
      float midi = (beat % 2 == 0 ? ch[0] : ch[2]) - 24;
      bass.Add(Note(W::Triangle, NoteHz(midi), step * 1.5f, 0.6f, {0.004f, 0.15f, 0.4f, 0.08f}),
               t0 + beat * 4 * step);
      // A quiet saw over the triangle adds harmonics, so the bass can be heard on small speakers
      // too.
      bass.Add(Note(W::Saw, NoteHz(midi), step * 1.2f, 0.12f, {0.004f, 0.1f, 0.3f, 0.06f}),
               t0 + beat * 4 * step);
    }
    // A harp up and down the chord in eighths.
    static constexpr std::array<int, 8> kUpDown{0, 1, 2, 1, 0, 1, 2, 1};
    for (int e = 0; e < 8; ++e) {
      float midi = ch[static_cast<size_t>(kUpDown[static_cast<size_t>(e)])] + (e >= 4 ? 12 : 0);
      harp.Add(Note(W::Triangle, NoteHz(midi), 0.01f, 0.3f, Envelope::Pluck(0.4f, 0.25f)),
               t0 + e * 2 * step);
      // The sine an octave up dies away sooner than the main note and so only brightens its pluck.
      harp.Add(Note(W::Sine, NoteHz(midi + 12), 0.01f, 0.08f, Envelope::Pluck(0.2f, 0.1f)),
               t0 + e * 2 * step);
    }
    // The side drum: two strokes a bar with a roll into the next, a low drum on one and three.
    Kick(music, t0, 0.7f);
    Kick(music, t0 + 8 * step, 0.5f);
    Snare(music, t0 + 4 * step, 0.45f);
    Snare(music, t0 + 12 * step, 0.45f);
    // The roll's strokes fall on steps 13.5, 14.25 and 15 and swell from 0.12 to 0.22 into the
    // next bar.
    for (int r = 0; r < 3; ++r) Snare(music, t0 + (13.5f + 0.75f * r) * step, 0.12f + 0.05f * r);
    // A hat closes every fourth bar, marking off the phrases.
    if (bar % 4 == 3) Hat(music, t0 + 15 * step, 0.3f);
  }
  for (const Melody& m : s.melody) {
    // A fiddle: a bright saw with a slow bow and vibrato, then filtered warm.
    Tone t =
        Note(W::Saw, NoteHz(m.midi), m.length * step * 0.88f, 0.3f, {0.03f, 0.12f, 0.8f, 0.12f});
    t.vibratoRate = 5.8f;
    t.vibratoDepth = 0.15f;
    fiddle.Add(t, m.step * step);
    // The flute uses the fiddle note's length and envelope but no vibrato, so it steadies the line
    // an octave above.
    Tone flute = Note(W::Sine, NoteHz(m.midi + 12), t.duration, 0.08f, t.envelope);
    fiddle.Add(flute, m.step * step);
  }
  bass.Filter(FilterKind::LowPass, 600.0f, 0.9f);
  harp.Filter(FilterKind::LowPass, 3200.0f).Echo(step * 3, 0.3f, 0.25f);
  fiddle.Filter(FilterKind::LowPass, 2600.0f, 1.1f).Echo(step * 4, 0.25f, 0.25f);
  // The drums are already in `music` at full level; these gains set the other layers against them.
  music.Mix(bass, 0, 0.75f).Mix(harp, 0, 0.5f).Mix(fiddle, 0, 0.8f);
  return music.Wrap(loop);
}

// An effect: the length of its buffer, what is drawn into it and its place in the mix (dBFS of
// its loudest 50 ms). Its length is known before it is made.
struct Preset {
  const char* name;
  float seconds;
  std::function<void(SoundBuffer&)> build;
  float loudness;
};

// A looping track: built whole, then peak-normalized.
struct Track {
  const char* name;
  SoundBuffer (*build)();
};

const std::vector<Preset>& Presets() {
  static const std::vector<Preset> presets = [] {
    // The mix: clicks and ticks sit under the battle, hits and kills on top, blasts loudest.
    std::vector<Preset> p = {
        {"click", 0.09f, Click, -18.0f},
        {"click_back", 0.12f, ClickBack, -18.0f},
        {"popup", 0.45f, Popup, -16.0f},
        {"equip_weapon", 0.7f, EquipWeapon, -15.0f},
        {"equip_hat", 0.35f, EquipCloth, -15.0f},
        {"equip_shield", 0.55f, EquipShield, -15.0f},
        {"equip_armor", 0.5f, EquipArmor, -15.0f},
        {"coin", 0.5f, CoinSound, -15.0f},
        {"coins", 0.75f, CoinJingle, -14.0f},
        {"coin_step", 0.08f, CoinStep, -20.0f},
        {"victory", 2.3f, Victory, -13.0f},
        {"gameover", 2.4f, GameOver, -13.0f},
        {"highscore", 1.6f, Highscore, -14.0f},
        {"start_battle", 1.4f, StartBattle, -13.0f},
        {"heal", 1.0f, Heal, -14.0f},
        {"freeze", 1.2f, Freeze, -14.0f},
        {"shield_up", 1.0f, ShieldUp, -14.0f},
        {"power_up", 0.8f, PowerUp, -14.0f},
        {"bow_release", 0.5f, BowRelease, -14.0f},
        {"arrow_whoosh", 0.45f, ArrowWhoosh, -17.0f},
        {"thud_wood", 0.4f, ThudWood, -13.0f},
        {"hit_flesh", 0.3f, HitFlesh, -12.0f},
        {"headshot", 0.6f, Headshot, -11.0f},
        {"axe", 0.55f, Axe, -12.0f},
        {"fireball", 0.9f, Fireball, -13.0f},
        {"clash", 0.6f, Clash, -12.0f},
        {"hit_ground", 0.3f, HitGround, -14.0f},
        {"soldier_die", 0.9f, SoldierDie, -13.0f},
        {"human_die", 1.0f, HumanDie, -13.0f},
        {"ice_break", 0.7f, IceBreak, -12.0f},
        {"body_fall", 0.45f, BodyFall, -14.0f},
        {"explosion", 1.8f, Explosion, -10.0f},
        {"enemy_appear", 0.7f, EnemyAppear, -15.0f},
        {"hit_hat", 0.6f, HitHat, -12.0f},
        {"hit_shield", 0.5f, HitShield, -12.0f},
        {"drop_hat", 0.6f, [](SoundBuffer& b) { DropItem(b, 260.0f, 0.7f); }, -15.0f},
        {"drop_shield", 0.6f, [](SoundBuffer& b) { DropItem(b, 150.0f, 1.0f); }, -14.0f},
        {"footstep", 0.15f, Footstep, -19.0f},
    };
    for (int n = 1; n <= 8; ++n)
      p.push_back({nullptr, 0.4f, [n](SoundBuffer& b) { Blood(b, n); }, -14.0f});
    return p;
  }();
  return presets;
}

constexpr Track kTracks[] = {
    {"music_menu", MenuMusic}, {"music_battle", BattleMusic}, {"music_march", MarchMusic}};

}  // namespace

const std::vector<std::string>& SynthPresets::names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    int blood = 0;
    for (const Preset& p : Presets())
      out.push_back(p.name ? std::string(p.name) : "blood_" + std::to_string(++blood));
    for (const Track& t : kTracks) out.push_back(t.name);
    return out;
  }();
  return names;
}

std::shared_ptr<AudioClip> SynthPresets::Make(std::string_view name) {
  const auto& effects = Presets();
  const auto& n = names();
  for (size_t i = 0; i < effects.size(); ++i) {
    if (n[i] != name) continue;
    SoundBuffer b(effects[i].seconds);
    effects[i].build(b);
    return Finish(name, b, effects[i].loudness);
  }
  for (const Track& t : kTracks) {
    if (t.name != name) continue;
    SoundBuffer b = t.build();
    return FinishMusic(name, b);
  }
  return nullptr;
}

void SynthPresets::RegisterAll() {
  const auto& effects = Presets();
  const auto& n = names();
  for (size_t i = 0; i < effects.size(); ++i) {
    const std::string& name = n[i];
    if (AudioLibrary::Has(name)) continue;
    if (AudioLibrary::makeWhenHeard())
      AudioLibrary::Add(AudioClip::CreateWhenUsed(name,
                                                  SoundBuffer::SampleCount(effects[i].seconds),
                                                  kSampleRate, [name] { return Make(name); }));
    else
      AudioLibrary::Add(Make(name));
  }
  for (const Track& t : kTracks)
    if (!AudioLibrary::Has(t.name))
      AudioLibrary::AddLazy(t.name, [name = std::string(t.name)] { return Make(name); });
}

}  // namespace engine
