#include "content/effects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/particles.h"

namespace content {
using namespace engine;

namespace {
// Drawing orders: hit effects over the fighters and arrows, explosions over everything in the
// field, an aura's glow behind the body it surrounds.
constexpr int kHitOrder = 32;
// Builders shift these bases by small steps to stack their own parts: hit effects run from 28 (32
// - 4) to 37 (32 + 5), explosions from 43 to 47. New offsets have to keep the two bands apart, or
// a hit layer would cover part of a blast.
constexpr int kBlastOrder = 44;
constexpr int kBehindOrder = -30;

using Tex = ParticleTexture;

GameObject& Part(GameObject& root, const char* name) {
  return *World::Get().CreateObject(name, &root.transform());
}

// A system that emits only what it is told to, drawn with one of the built-in images.
ParticleSystem& System(GameObject& obj, Tex tex, int order) {
  auto* ps = obj.AddComponent<ParticleSystem>();
  // Rate and room both start at zero. Burst takes the larger of the current room and its own
  // count, so a default left standing here could win over that count, and a part given no room at
  // all can hold no particle.
  ps->emission.rateOverTime = 0;
  ps->main.maxParticles = 0;  // sized by its bursts, or set by a streaming effect
  ps->look.sprite = ParticleSystem::Texture(tex);
  ps->sortingOrder(order);
  return *ps;
}

// A burst, with room in the pool for its largest count.
void Burst(ParticleSystem& ps, int lo, int hi, float at = 0.0f) {
  ps.emission.bursts.push_back({at, lo, hi});
  // Room grows to the largest single burst, not to the sum: bursts of 10 and 13 leave room for 13.
  // That is enough here because each system gets at most one burst.
  ps.main.maxParticles = std::max(ps.main.maxParticles, hi);
}

// A part of an effect that throws one burst as the effect starts.
ParticleSystem& BurstPart(GameObject& root, const char* name, Tex tex, int order, int lo, int hi) {
  ParticleSystem& ps = System(Part(root, name), tex, order);
  // The 0.1 seconds cover the moment of emission, not the particles' lives, which run longer.
  // Looping is left at its default, unlike in StreamPart, so the burst comes once even under a
  // looping root such as the freeze.
  ps.main.duration = 0.1f;
  Burst(ps, lo, hi);
  return ps;
}

// A part of a looping effect that streams particles, already in full flow when it appears.
ParticleSystem& StreamPart(GameObject& root, const char* name, Tex tex, int order, float rate,
                           int maxParticles) {
  ParticleSystem& ps = System(Part(root, name), tex, order);
  ps.main.loop = true;
  ps.main.prewarm = true;
  // The room has to hold rate times the longest lifetime, or the stream thins out when the pool is
  // full. For the ice crystals, 18 a second living up to 2.0 seconds makes 36, under their 40.
  // Raise a rate or a lifetime and this number must follow.
  ps.main.maxParticles = maxParticles;
  ps.emission.rateOverTime = rate;
  return ps;
}

// White (the start colour unchanged) going from this alpha to clear; and in then out again.
Gradient Fade(float from) {
  // The gradient multiplies the start colour, so the two alphas combine: a mist puff born at alpha
  // 0.8 under Fade(1) shows 0.8, an opaque particle under Fade(0.9) shows 0.9.
  return Gradient{{0.0f, Color{1, 1, 1, from}}, {1.0f, Color{1, 1, 1, 0}}};
}
// Both ends are clear, so no particle pops in or out. peakAt is a share of the lifetime and
// belongs strictly between 0 and 1: the aura's glow peaks at 0.5 of 1.4 to 1.6 seconds, that is
// after 0.7 to 0.8 seconds.
Gradient FadeInOut(float peakAt, float peak) {
  return Gradient{
      {0.0f, Color{1, 1, 1, 0}}, {peakAt, Color{1, 1, 1, peak}}, {1.0f, Color{1, 1, 1, 0}}};
}

// A looping effect's root: stopped, it fades out and switches the whole effect off.
ParticleSystem& LoopRoot(GameObject& root, Tex tex, int order) {
  ParticleSystem& ps = System(root, tex, order);
  ps.main.loop = true;
  ps.main.stopAction = ParticleStopAction::Disable;
  return ps;
}

// A one-shot effect's root: it switches the whole effect off once every part is done.
ParticleSystem& OneShotRoot(GameObject& root, Tex tex, int order, float duration) {
  ParticleSystem& ps = System(root, tex, order);
  ps.main.duration = duration;
  // The root's own burst may be long gone while a child still shows: in an explosion the flash
  // lasts 0.18 seconds and the smoke up to 1.45, and the effect must stay on for the last of them.
  ps.main.stopAction = ParticleStopAction::Disable;
  return ps;
}

// ---- blood ---------------------------------------------------------------------------------

void BuildBlood(GameObject& root) {
  // The spurt: drops thrown along +x, falling and stretching as they fly.
  ParticleSystem& spurt = OneShotRoot(root, Tex::Soft, kHitOrder, 0.1f);
  Burst(spurt, 22, 28);
  spurt.main.startLifetime = {0.35f, 0.7f};
  spurt.main.startSpeed = {2.0f, 6.5f};
  spurt.main.startSize = {0.07f, 0.16f};
  spurt.main.startColor = Color::Rgb(0xc0101a);
  spurt.main.startColor2 = Color::Rgb(0x7a0610);
  spurt.main.gravityModifier = 1.6f;
  // Angle 0 points along the root's own +x, so turning the root aims the spray. The splash and the
  // mist share this heading with wider spreads, 60 and 70 against 38, which leaves the spurt as
  // the narrow jet in the middle.
  spurt.shape.angle = 0;
  spurt.shape.spread = 38;
  spurt.shape.radius = 0.05f;
  spurt.overLife.drag = 1.2f;
  spurt.overLife.size = Curve{{0.0f, 1.0f}, {0.7f, 0.85f}, {1.0f, 0.35f}};
  spurt.overLife.color = Gradient{{0.0f, Color{1, 1, 1, 1}},
                                  {0.75f, Color{0.85f, 0.8f, 0.8f, 1}},
                                  {1.0f, Color{0.7f, 0.6f, 0.6f, 0}}};
  spurt.look.mode = ParticleRenderMode::Stretched;
  spurt.look.lengthScale = 1.1f;
  spurt.look.speedScale = 0.035f;

  // The splash: thick blobs bursting out of the wound and falling back at once.
  ParticleSystem& splash = BurstPart(root, "Splash", Tex::Soft, kHitOrder + 1, 6, 8);
  splash.main.startLifetime = {0.22f, 0.4f};
  splash.main.startSpeed = {0.8f, 2.4f};
  splash.main.startSize = {0.16f, 0.28f};
  splash.main.startColor = Color::Rgb(0xd01422);
  splash.main.startColor2 = Color::Rgb(0x8a0812);
  splash.main.gravityModifier = 1.2f;
  splash.shape.angle = 0;
  splash.shape.spread = 60;
  splash.overLife.drag = 2;
  splash.overLife.size = Curve{{0.0f, 0.7f}, {0.3f, 1.0f}, {1.0f, 0.2f}};
  splash.look.mode = ParticleRenderMode::Stretched;
  splash.look.lengthScale = 1.0f;
  splash.look.speedScale = 0.06f;

  // A fine red mist where the hit lands.
  ParticleSystem& mist = BurstPart(root, "Mist", Tex::Smoke, kHitOrder, 5, 7);
  mist.main.startLifetime = {0.25f, 0.45f};
  mist.main.startSpeed = {0.4f, 1.4f};
  mist.main.startSize = {0.3f, 0.5f};
  mist.main.startRotation = {0, 360};
  mist.main.startColor = Color::Rgb(0xb3121c, 0.8f);
  mist.main.startColor2 = Color::Rgb(0x8c0a14, 0.65f);
  mist.shape.angle = 0;
  mist.shape.spread = 70;
  mist.overLife.drag = 3;
  mist.overLife.size = Curve::Linear(0.8f, 1.9f);
  mist.overLife.color = Fade(1);

  // Drips: a few heavy drops that run off the wound after the spurt.
  ParticleSystem& drip = System(Part(root, "Drip"), Tex::Soft, kHitOrder);
  // Emission runs from 0.08 to 0.78 seconds, and at 9 a second that is about 6 drops, within the
  // room of 8. The last can live 0.8 seconds more, so the drips, ending near 1.58 seconds, keep
  // the blood effect switched on longest.
  drip.main.duration = 0.7f;
  drip.main.startDelay = 0.08f;
  drip.main.maxParticles = 8;
  drip.emission.rateOverTime = 9;
  drip.main.startLifetime = {0.5f, 0.8f};
  drip.main.startSpeed = {0.1f, 0.5f};
  drip.main.startSize = {0.06f, 0.09f};
  drip.main.startColor = Color::Rgb(0x9e0c16);
  drip.main.startColor2 = Color::Rgb(0x6e050d);
  drip.main.gravityModifier = 0.9f;
  drip.shape.angle = -90;
  drip.shape.spread = 50;
  drip.shape.radius = 0.06f;
  drip.overLife.color =
      Gradient{{0.0f, Color{1, 1, 1, 1}}, {0.8f, Color{1, 1, 1, 1}}, {1.0f, Color{1, 1, 1, 0}}};
  drip.look.mode = ParticleRenderMode::Stretched;
  drip.look.lengthScale = 1.2f;
  drip.look.speedScale = 0.04f;
}

// ---- explosions ----------------------------------------------------------------------------

struct Palette {
  // The palettes below fill these fields by position, so a change of order here silently recolours
  // them; a new field belongs at the end with a default, like the last three.
  Color flash;
  // Used as the fire's colour keys at 0, 0.18, 0.45 and 0.75 of its life; the last one then fades
  // to clear. The first also tints the core, so heart and fire start from the same colour.
  Color fire[4];  // white-hot, hot, burning, dying
  // The sparks start in spark and are multiplied by sparkEnd at mid-life, so what shows is the
  // product: yellow's 0xfff08a times 0xff6a10 gives about 0xff6409.
  Color spark, sparkEnd;
  Color debris, debris2;
  Color smoke;
  Tex debrisTex = Tex::Shard;
  Tex sparkTex = Tex::Spark;
  bool sparksStretch = true;
};

// One set of timings serves all the palettes, which change only colours, two textures and the
// sparks' style. Front to back the layers are flash, then ring and sparks, then core, then fire
// and debris, and smoke last. The flash is gone after 0.18 seconds and the ring after 0.25, fire
// and sparks last to about 0.75, debris to 1.1 and smoke to 1.45, so the blast reads as light
// first and dirt last.
void BuildExplosion(GameObject& root, const Palette& c) {
  // The flash: one bright, short bloom of light.
  ParticleSystem& flash = OneShotRoot(root, Tex::Soft, kBlastOrder + 3, 0.1f);
  Burst(flash, 1, 1);
  flash.main.startLifetime = 0.18f;
  flash.main.startSize = 2.3f;
  // Both start colours are set alike to give one tint; setting just the first would leave the
  // second's default in play.
  flash.main.startColor = flash.main.startColor2 = c.flash;
  flash.overLife.size = Curve{{0.0f, 0.5f}, {0.3f, 1.0f}, {1.0f, 1.1f}};
  flash.overLife.color = Fade(0.9f);
  flash.look.blend = ParticleBlend::Additive;

  // The shock ring.
  ParticleSystem& ring = BurstPart(root, "Shock", Tex::Ring, kBlastOrder + 2, 1, 1);
  ring.main.startLifetime = 0.25f;
  ring.main.startSize = 2.5f;
  ring.main.startColor = ring.main.startColor2 = c.flash.WithAlpha(0.8f);
  // Multiplies the start size of 2.5: the ring opens from about 0.63 to the full 2.5 units within
  // its quarter second.
  ring.overLife.size = Curve{{0.0f, 0.25f}, {1.0f, 1.0f}};
  ring.overLife.color = Fade(1);
  ring.look.blend = ParticleBlend::Additive;

  // Fire: billowing balls that burn from white-hot through the palette and go dark.
  ParticleSystem& fire = BurstPart(root, "Fire", Tex::Smoke, kBlastOrder, 11, 13);
  fire.main.startLifetime = {0.4f, 0.7f};
  fire.main.startSpeed = {1.0f, 3.4f};
  fire.main.startSize = {0.5f, 0.85f};
  fire.main.startRotation = {0, 360};
  fire.main.angularVelocity = {-90, 90};
  fire.shape.spread = 360;
  fire.shape.radius = 0.3f;
  fire.shape.outward = true;
  // Heavy drag kills the outward throw early and the upward force then takes over, so the balls
  // swell and lift instead of flying apart.
  fire.overLife.drag = 4.0f;
  fire.overLife.force = {0, 1.4f};
  fire.overLife.size = Curve{{0.0f, 0.55f}, {0.35f, 1.1f}, {1.0f, 1.3f}};
  fire.overLife.color = Gradient{{0.0f, c.fire[0]},
                                 {0.18f, c.fire[1]},
                                 {0.45f, c.fire[2]},
                                 {0.75f, c.fire[3]},
                                 {1.0f, c.fire[3].WithAlpha(0)}};

  // The white-hot heart, over the fire.
  ParticleSystem& core = BurstPart(root, "Core", Tex::Soft, kBlastOrder + 1, 2, 3);
  core.main.startLifetime = {0.18f, 0.3f};
  core.main.startSpeed = {0.2f, 1.0f};
  core.main.startSize = {0.9f, 1.3f};
  core.main.startColor = core.main.startColor2 = c.fire[0];
  core.shape.spread = 360;
  core.shape.radius = 0.2f;
  core.overLife.size = Curve::Linear(0.8f, 1.1f);
  core.overLife.color = Fade(0.95f);
  core.look.blend = ParticleBlend::Additive;

  // Smoke rolling out of the fire as it dies down.
  ParticleSystem& smoke = System(Part(root, "Smoke"), Tex::Smoke, kBlastOrder - 1);
  smoke.main.duration = 0.1f;
  // Held back 0.05 seconds so that the fire shows first, which BurstPart cannot do, as its burst
  // comes at 0. The delay has to stay within the 0.1 second duration, or the burst would fall
  // outside the emission.
  Burst(smoke, 8, 10, 0.05f);
  smoke.main.startLifetime = {0.9f, 1.4f};
  smoke.main.startSpeed = {0.5f, 1.8f};
  smoke.main.startSize = {0.55f, 0.85f};
  smoke.main.startRotation = {0, 360};
  smoke.main.angularVelocity = {-40, 40};
  smoke.shape.spread = 360;
  smoke.shape.radius = 0.4f;
  smoke.shape.outward = true;
  smoke.overLife.drag = 2.0f;
  smoke.overLife.force = {0, 0.8f};
  smoke.overLife.size = Curve::Linear(0.8f, 1.55f);
  smoke.overLife.color =
      Gradient{{0.0f, c.smoke.WithAlpha(0)}, {0.25f, c.smoke}, {1.0f, c.smoke.WithAlpha(0)}};

  // Sparks flung far and falling.
  ParticleSystem& sparks = System(Part(root, "Sparks"), c.sparkTex, kBlastOrder + 2);
  sparks.main.duration = 0.1f;
  Burst(sparks, 18, 24);
  sparks.main.startLifetime = {0.35f, 0.75f};
  sparks.main.startSpeed = {5, 11};
  sparks.main.startSize = {0.06f, 0.11f};
  sparks.main.startRotation = {0, 360};
  sparks.main.startColor = sparks.main.startColor2 = c.spark;
  sparks.main.gravityModifier = 0.8f;
  sparks.shape.spread = 360;
  sparks.shape.radius = 0.15f;
  sparks.shape.outward = true;
  sparks.overLife.drag = 1.5f;
  sparks.overLife.color =
      Gradient{{0.0f, Color{1, 1, 1, 1}}, {0.5f, c.sparkEnd}, {1.0f, c.sparkEnd.WithAlpha(0)}};
  // The else branch replaces the start size set above, 0.06 to 0.11, with 0.22 to 0.4, so it must
  // come after that line. Small sizes suit drawn-out streaks; an unstretched glint needs the
  // larger picture, and its size curve opens it from 0.3 to full and closes it to nothing.
  if (c.sparksStretch) {
    sparks.look.mode = ParticleRenderMode::Stretched;
    sparks.look.lengthScale = 2.2f;
    sparks.look.speedScale = 0.03f;
  } else {
    sparks.main.startSize = {0.22f, 0.4f};
    sparks.overLife.size = Curve{{0.0f, 0.3f}, {0.3f, 1.0f}, {1.0f, 0.0f}};
    sparks.look.blend = ParticleBlend::Additive;
  }

  // Debris: chips thrown up, spinning, falling out of the picture.
  ParticleSystem& debris = System(Part(root, "Debris"), c.debrisTex, kBlastOrder);
  debris.main.duration = 0.1f;
  Burst(debris, 8, 11);
  debris.main.startLifetime = {0.7f, 1.1f};
  debris.main.startSpeed = {3.5f, 7.5f};
  debris.main.startSize = {0.1f, 0.22f};
  debris.main.startRotation = {0, 360};
  debris.main.angularVelocity = {-720, 720};
  debris.main.startColor = c.debris;
  debris.main.startColor2 = c.debris2;
  debris.main.gravityModifier = 2.2f;
  // A spread of 170 degrees around 90 runs from 5 to 175, so the chips start upwards and gravity
  // brings them back down.
  debris.shape.angle = 90;
  debris.shape.spread = 170;
  debris.shape.radius = 0.2f;
  debris.overLife.drag = 0.4f;
  debris.overLife.color =
      Gradient{{0.0f, Color{1, 1, 1, 1}}, {0.85f, Color{1, 1, 1, 1}}, {1.0f, Color{1, 1, 1, 0}}};
  debris.look.aspect = 0.7f;
}

const Palette kYellowFire{
    Color::Rgb(0xffe9a8),
    {Color::Rgb(0xfffbe0), Color::Rgb(0xffd23c), Color::Rgb(0xff7a14), Color::Rgb(0xb3260f, 0.9f)},
    Color::Rgb(0xfff08a),
    Color::Rgb(0xff6a10),
    Color::Rgb(0x3b2a1e),
    Color::Rgb(0x1e1511),
    Color::Rgb(0x3d3835, 0.75f)};
const Palette kBlueFire{
    Color::Rgb(0xb8e4ff),
    {Color::Rgb(0xf2fbff), Color::Rgb(0x7fd4ff), Color::Rgb(0x2f7dff), Color::Rgb(0x1a2c9e, 0.9f)},
    Color::Rgb(0xc8f0ff),
    Color::Rgb(0x2f6dff),
    Color::Rgb(0x1d2a44),
    Color::Rgb(0x111827),
    Color::Rgb(0x343c4e, 0.7f)};
// Fields are filled by position, so the debris texture is given, though it equals the default, in
// order to reach the glint texture and the false that turns streaks into twinkles. The other
// palettes stop at the smoke colour and keep all three defaults.
const Palette kFrostBlast{
    Color::Rgb(0xcdf3ff),
    {Color::Rgb(0xffffff), Color::Rgb(0xd4f5ff), Color::Rgb(0x8fd8ff), Color::Rgb(0x5aa8e6, 0.8f)},
    Color::Rgb(0xffffff),
    Color::Rgb(0x9fe3ff),
    Color::Rgb(0x8fd0f8),
    Color::Rgb(0x3a86c8),
    Color::Rgb(0xe6f7ff, 0.7f),
    Tex::Shard,
    Tex::Glint,
    false};
const Palette kBossFire{
    Color::Rgb(0xf4b8ff),
    {Color::Rgb(0xfff0ff), Color::Rgb(0xff7ae8), Color::Rgb(0xb02cd9), Color::Rgb(0x4a1280, 0.9f)},
    Color::Rgb(0xffc8ff),
    Color::Rgb(0xc040ff),
    Color::Rgb(0x2a1436),
    Color::Rgb(0x160a1c),
    Color::Rgb(0x2e2236, 0.75f)};

// ---- smoke puff ----------------------------------------------------------------------------

void BuildSmoke(GameObject& root) {
  // A cartoon "poof": round puffs bursting out of an upright oval, slowing, then shrinking
  // away rather than thinning out.
  ParticleSystem& puffs = OneShotRoot(root, Tex::Smoke, kHitOrder + 4, 0.1f);
  Burst(puffs, 11, 13);
  puffs.main.startLifetime = {0.5f, 0.85f};
  puffs.main.startSpeed = {1.2f, 2.6f};
  puffs.main.startSize = {0.8f, 1.15f};
  puffs.main.startRotation = {0, 360};
  puffs.main.angularVelocity = {-70, 70};
  puffs.main.startColor = Color::Rgb(0xffffff);
  puffs.main.startColor2 = Color::Rgb(0xdfe2ea);
  puffs.shape.spread = 360;
  puffs.shape.radius = 0.4f;
  puffs.shape.scale = {1.0f, 1.35f};
  puffs.shape.outward = true;
  puffs.overLife.drag = 4.5f;
  puffs.overLife.force = {0, 0.5f};
  // Alpha still holds 0.9 at three quarters of the life, so it is this curve's drop to 0 that
  // makes a puff vanish. At its widest a puff of 1.15 reaches about 1.32 units.
  puffs.overLife.size = Curve{{0.0f, 0.5f}, {0.25f, 1.15f}, {0.7f, 0.9f}, {1.0f, 0.0f}};
  puffs.overLife.color =
      Gradient{{0.0f, Color{1, 1, 1, 1}}, {0.75f, Color{1, 1, 1, 0.9f}}, {1.0f, Color{1, 1, 1, 0}}};

  // Grey puffs behind them give the cloud its body and shade.
  ParticleSystem& shade = BurstPart(root, "Shade", Tex::Smoke, kHitOrder + 3, 4, 5);
  shade.main.startLifetime = {0.45f, 0.75f};
  shade.main.startSpeed = {0.9f, 2.0f};
  shade.main.startSize = {0.9f, 1.2f};
  shade.main.startRotation = {0, 360};
  shade.main.startColor = Color::Rgb(0xa4a7b5);
  shade.main.startColor2 = Color::Rgb(0x868998);
  shade.shape.spread = 360;
  shade.shape.radius = 0.45f;
  shade.shape.scale = {1.0f, 1.3f};
  shade.shape.outward = true;
  // One drawing order behind the white puffs and shifted 0.2 down and slightly to the right, so
  // the grey shows along the lower edge.
  shade.shape.offset = {0.08f, -0.2f};
  shade.overLife.drag = 4.5f;
  shade.overLife.size = Curve{{0.0f, 0.5f}, {0.25f, 1.1f}, {1.0f, 0.0f}};

  // A quick bright pop at its heart.
  ParticleSystem& pop = BurstPart(root, "Pop", Tex::Soft, kHitOrder + 5, 1, 1);
  pop.main.startLifetime = 0.14f;
  pop.main.startSize = 1.6f;
  pop.overLife.size = Curve::Linear(0.5f, 1.2f);
  pop.overLife.color = Fade(0.9f);
}

// ---- freeze --------------------------------------------------------------------------------

// The frozen fighter stands in an oval about 1.5 by 2.9 units around its freeze point.
constexpr float kIceRadius = 0.74f;
// Multiplied by the radius this gives half-axes of 0.74 and 1.443, so 1.48 by 2.89 units across.
// Freeze and freeze break share both constants, which makes the breaking ice start where the
// frozen ice sat.
constexpr Vec2 kIceOval{1.0f, 1.95f};

void BuildFreeze(GameObject& root) {
  // A translucent film of frost over the body, drifting and shimmering; it rides along.
  ParticleSystem& frost = LoopRoot(root, Tex::Soft, kHitOrder - 2);
  frost.main.prewarm = true;
  // Local space carries particles already emitted along with the root, so the frost stays on the
  // body if the fighter is moved. The crystals and the glints need the same.
  frost.main.space = ParticleSimulationSpace::Local;
  frost.main.maxParticles = 6;
  frost.emission.rateOverTime = 3;
  frost.main.startLifetime = {1.2f, 1.6f};
  frost.main.startSpeed = {0.02f, 0.12f};
  frost.main.startSize = {0.8f, 1.0f};
  frost.main.startColor = Color::Rgb(0xa8e2ff);
  frost.main.startColor2 = Color::Rgb(0x7cc6f2);
  frost.shape.spread = 360;
  // Kept to three quarters of the ice oval, 0.555 units to the side, because each patch is itself
  // up to 1.0 wide and would otherwise spread well past the body.
  frost.shape.radius = kIceRadius * 0.75f;
  frost.shape.scale = kIceOval;
  frost.overLife.color = Gradient{
      {0.0f, Color{1, 1, 1, 0}}, {0.35f, Color{1, 1, 1, 0.55f}}, {1.0f, Color{1, 1, 1, 0}}};

  // Ice crystals crusted all over, each fading in and out in turn.
  ParticleSystem& crystals = StreamPart(root, "Crystals", Tex::Shard, kHitOrder - 1, 18, 40);
  crystals.main.space = ParticleSimulationSpace::Local;
  crystals.main.startLifetime = {1.5f, 2.0f};
  // A crystal stays where it forms on the body. The stream, 18 a second for 1.5 to 2.0 seconds
  // each, keeps roughly 31 of them in place, so neighbours cover for one that fades.
  crystals.main.startSpeed = 0;
  crystals.main.startSize = {0.32f, 0.62f};
  crystals.main.startRotation = {0, 360};
  crystals.main.startColor = Color::Rgb(0xc4ecff);
  crystals.main.startColor2 = Color::Rgb(0x6cb9ea);
  crystals.shape.radius = kIceRadius;
  crystals.shape.scale = kIceOval;
  crystals.overLife.size = Curve{{0.0f, 0.6f}, {0.15f, 1.0f}, {1.0f, 1.0f}};
  crystals.overLife.color = Gradient{{0.0f, Color{1, 1, 1, 0}},
                                     {0.15f, Color{1, 1, 1, 0.92f}},
                                     {0.85f, Color{1, 1, 1, 0.92f}},
                                     {1.0f, Color{1, 1, 1, 0}}};
  crystals.look.aspect = 0.6f;

  // The icy sparkle: glints that flare and vanish.
  ParticleSystem& glints = StreamPart(root, "Glints", Tex::Glint, kHitOrder, 7, 8);
  glints.main.space = ParticleSimulationSpace::Local;
  glints.main.startLifetime = {0.4f, 0.7f};
  glints.main.startSpeed = 0;
  glints.main.startSize = {0.35f, 0.6f};
  glints.main.startRotation = {-15, 15};
  glints.main.angularVelocity = {-60, 60};
  glints.shape.radius = kIceRadius;
  glints.shape.scale = kIceOval;
  // Size alone makes a glint appear and vanish; its colour gradient stays opaque and only shifts
  // from white to pale blue.
  glints.overLife.size = Curve{{0.0f, 0.0f}, {0.4f, 1.0f}, {1.0f, 0.0f}};
  glints.overLife.color = Gradient{{0.0f, Color::Rgb(0xffffff)}, {1.0f, Color::Rgb(0xbff0ff)}};
  glints.look.blend = ParticleBlend::Additive;

  // Cold motes rising off the ice.
  ParticleSystem& motes = StreamPart(root, "Motes", Tex::Soft, kHitOrder, 8, 14);
  motes.main.startLifetime = {1.0f, 1.6f};
  motes.main.startSpeed = {0.2f, 0.45f};
  motes.main.startSize = {0.06f, 0.12f};
  motes.main.startColor = Color::Rgb(0xffffff);
  motes.main.startColor2 = Color::Rgb(0xd6f2ff);
  motes.shape.angle = 90;
  motes.shape.spread = 40;
  motes.shape.radius = kIceRadius;
  motes.shape.scale = kIceOval;
  motes.overLife.color = FadeInOut(0.3f, 1);

  // The moment of freezing: a cold puff over the body.
  ParticleSystem& snap = BurstPart(root, "Snap", Tex::Smoke, kHitOrder + 1, 8, 10);
  // A burst among streams: it plays once while the root goes on looping, and covers the instant at
  // which the prewarmed ice appears.
  snap.main.startLifetime = {0.35f, 0.6f};
  snap.main.startSpeed = {0.8f, 1.8f};
  snap.main.startSize = {0.6f, 0.9f};
  snap.main.startRotation = {0, 360};
  snap.main.startColor = Color::Rgb(0xeafaff);
  snap.main.startColor2 = Color::Rgb(0xb8e6ff);
  snap.shape.spread = 360;
  snap.shape.radius = kIceRadius;
  snap.shape.scale = kIceOval;
  snap.shape.outward = true;
  snap.overLife.drag = 4;
  snap.overLife.size = Curve{{0.0f, 0.6f}, {0.3f, 1.1f}, {1.0f, 0.0f}};
}

void BuildFreezeBreak(GameObject& root) {
  // Ice shards bursting off the body, spinning, falling.
  ParticleSystem& shards = OneShotRoot(root, Tex::Shard, kHitOrder + 2, 0.1f);
  // With lifetimes up to 1.0 second the shards outlast the other parts, so they set how long the
  // broken ice stays switched on.
  Burst(shards, 24, 30);
  shards.main.startLifetime = {0.6f, 1.0f};
  shards.main.startSpeed = {2.5f, 6.5f};
  shards.main.startSize = {0.22f, 0.5f};
  shards.main.startRotation = {0, 360};
  shards.main.angularVelocity = {-900, 900};
  shards.main.startColor = Color::Rgb(0xbfeaff);
  shards.main.startColor2 = Color::Rgb(0x5eaee6);
  shards.main.gravityModifier = 1.9f;
  shards.shape.spread = 360;
  shards.shape.radius = kIceRadius * 0.85f;
  shards.shape.scale = kIceOval;
  shards.shape.outward = true;
  shards.overLife.drag = 0.5f;
  shards.overLife.color =
      Gradient{{0.0f, Color{1, 1, 1, 1}}, {0.8f, Color{1, 1, 1, 1}}, {1.0f, Color{1, 1, 1, 0}}};
  shards.look.aspect = 0.6f;

  // The crust it breaks from, for a moment still standing, crumbling away.
  ParticleSystem& crust = BurstPart(root, "Crust", Tex::Shard, kHitOrder + 1, 14, 18);
  crust.main.startLifetime = {0.15f, 0.3f};
  // At no more than 0.8 units a second for 0.3 seconds a piece drifts about a quarter of a unit,
  // gravity aside, so the body's outline holds while the shards fly out of it.
  crust.main.startSpeed = {0.2f, 0.8f};
  crust.main.startSize = {0.35f, 0.65f};
  crust.main.startRotation = {0, 360};
  crust.main.startColor = Color::Rgb(0xd2f0ff);
  crust.main.startColor2 = Color::Rgb(0x7cc4ee);
  crust.main.gravityModifier = 1.0f;
  crust.shape.radius = kIceRadius;
  crust.shape.scale = kIceOval;
  crust.shape.outward = true;
  crust.overLife.size = Curve::Linear(1.0f, 0.4f);
  crust.overLife.color = Fade(0.95f);
  crust.look.aspect = 0.6f;

  // A cold flash.
  ParticleSystem& flash = BurstPart(root, "Flash", Tex::Soft, kHitOrder + 3, 1, 1);
  flash.main.startLifetime = 0.16f;
  flash.main.startSize = 2.8f;
  flash.main.startColor = flash.main.startColor2 = Color::Rgb(0xa8e4ff, 0.8f);
  flash.overLife.size = Curve::Linear(0.7f, 1.1f);
  flash.overLife.color = Fade(1);
  flash.look.blend = ParticleBlend::Additive;

  // Powdered ice hanging in the air.
  ParticleSystem& powder = BurstPart(root, "Powder", Tex::Smoke, kHitOrder + 1, 12, 15);
  powder.main.startLifetime = {0.45f, 0.8f};
  powder.main.startSpeed = {1.0f, 2.6f};
  powder.main.startSize = {0.4f, 0.7f};
  powder.main.startRotation = {0, 360};
  powder.main.startColor = Color::Rgb(0xf0fbff);
  powder.main.startColor2 = Color::Rgb(0xaddff8);
  powder.shape.spread = 360;
  powder.shape.radius = kIceRadius;
  powder.shape.scale = kIceOval;
  powder.shape.outward = true;
  powder.overLife.drag = 3.5f;
  // Pulls gently down, where the explosion's smoke is pushed up: cold powder sinks.
  powder.overLife.force = {0, -0.4f};
  powder.overLife.size = Curve{{0.0f, 0.6f}, {0.3f, 1.1f}, {1.0f, 0.2f}};
  powder.overLife.color = Fade(0.9f);

  // Glints flying with the shards.
  ParticleSystem& glints = BurstPart(root, "Glints", Tex::Glint, kHitOrder + 3, 7, 9);
  glints.main.startLifetime = {0.3f, 0.55f};
  glints.main.startSpeed = {1.5f, 3.5f};
  glints.main.startSize = {0.35f, 0.55f};
  glints.main.startRotation = {-20, 20};
  glints.shape.spread = 360;
  glints.shape.radius = kIceRadius;
  glints.shape.scale = kIceOval;
  glints.shape.outward = true;
  glints.overLife.drag = 2;
  glints.overLife.size = Curve{{0.0f, 0.2f}, {0.3f, 1.0f}, {1.0f, 0.0f}};
  glints.look.blend = ParticleBlend::Additive;
}

// ---- boss aura -----------------------------------------------------------------------------

// The boss stands in an oval about 1.5 by 2.9 units around the point the aura is placed at.
constexpr float kAuraRadius = 0.72f;
// With the radius of 0.72 this spans 1.44 by about 2.74 units, slightly inside the boss's own
// oval.
constexpr Vec2 kAuraOval{1.0f, 1.9f};

void BuildBossAura(GameObject& root) {
  // A deep red glow behind the body, breathing as its large soft lights come and go.
  ParticleSystem& glow = LoopRoot(root, Tex::Soft, kBehindOrder);
  glow.main.prewarm = true;
  glow.main.space = ParticleSimulationSpace::Local;
  glow.main.maxParticles = 4;
  // A new light comes every 0.67 seconds and lives about 1.5, so two or three overlap, each
  // brightest at half its life. That overlap is the breathing; a much higher rate would even it
  // out to a steady glow.
  glow.emission.rateOverTime = 1.5f;
  glow.main.startLifetime = {1.4f, 1.6f};
  glow.main.startSpeed = 0;
  glow.main.startSize = {3.0f, 3.3f};
  glow.main.startColor = Color::Rgb(0xff3a12);
  glow.main.startColor2 = Color::Rgb(0xd60f26);
  glow.shape.radius = 0.2f;
  glow.shape.scale = {1.0f, 2.0f};
  glow.overLife.size = Curve::Linear(0.85f, 1.1f);
  glow.overLife.color = FadeInOut(0.5f, 0.7f);
  glow.look.aspect = 0.62f;

  // Flames licking up around the body and over its head: soft tongues drawn along their rise.
  ParticleSystem& flames = StreamPart(root, "Flames", Tex::Soft, kBehindOrder + 1, 26, 30);
  flames.main.startLifetime = {0.55f, 0.9f};
  flames.main.startSpeed = {0.4f, 0.9f};
  flames.main.startSize = {0.3f, 0.52f};
  flames.shape.angle = 90;
  flames.shape.spread = 30;
  flames.shape.radius = kAuraRadius;
  flames.shape.scale = kAuraOval;
  // Flames start on the rim alone. This layer is drawn behind the body, so one born in the middle
  // of the oval would be mostly hidden.
  flames.shape.edgeOnly = true;
  flames.overLife.force = {0, 2.0f};
  flames.overLife.size = Curve{{0.0f, 0.6f}, {0.3f, 1.0f}, {1.0f, 0.15f}};
  flames.overLife.color = Gradient{{0.0f, Color::Rgb(0xffe08a, 0)},
                                   {0.15f, Color::Rgb(0xffc040, 0.95f)},
                                   {0.55f, Color::Rgb(0xff5a1a, 0.8f)},
                                   {1.0f, Color::Rgb(0xd01818, 0)}};
  flames.look.mode = ParticleRenderMode::Stretched;
  flames.look.lengthScale = 1.5f;
  flames.look.speedScale = 0.12f;

  // Heat over the body itself: faint flames of light in front of it.
  ParticleSystem& heat = StreamPart(root, "Heat", Tex::Soft, kHitOrder - 4, 6, 8);
  heat.main.startLifetime = {0.7f, 1.1f};
  heat.main.startSpeed = {0.2f, 0.5f};
  heat.main.startSize = {0.45f, 0.65f};
  heat.shape.angle = 90;
  heat.shape.spread = 20;
  heat.shape.radius = kAuraRadius * 0.8f;
  heat.shape.scale = kAuraOval;
  heat.overLife.force = {0, 1.0f};
  heat.overLife.size = Curve::Linear(1.0f, 0.3f);
  // Peaks at alpha 0.28: this light is added in front of the boss, and a stronger one would wash
  // out its features.
  heat.overLife.color = Gradient{{0.0f, Color::Rgb(0xff8a2a, 0)},
                                 {0.3f, Color::Rgb(0xff6a1a, 0.28f)},
                                 {1.0f, Color::Rgb(0xff2a10, 0)}};
  heat.look.blend = ParticleBlend::Additive;

  // Embers rising off it.
  ParticleSystem& embers = StreamPart(root, "Embers", Tex::Spark, kHitOrder, 10, 14);
  embers.main.startLifetime = {0.7f, 1.2f};
  embers.main.startSpeed = {0.8f, 1.8f};
  embers.main.startSize = {0.06f, 0.1f};
  embers.main.startColor = Color::Rgb(0xffe27a);
  embers.main.startColor2 = Color::Rgb(0xff9a2a);
  embers.shape.angle = 90;
  embers.shape.spread = 50;
  embers.shape.radius = kAuraRadius;
  embers.shape.scale = kAuraOval;
  embers.overLife.force = {0, 0.8f};
  embers.overLife.drag = 0.6f;
  // The end key multiplies the start colour by 0.4 in green and 0.2 in blue, so an ember reddens
  // as it fades: 0xffe27a goes towards about 0xff5a18.
  embers.overLife.color = Gradient{
      {0.0f, Color{1, 1, 1, 0}}, {0.15f, Color{1, 1, 1, 1}}, {1.0f, Color{1, 0.4f, 0.2f, 0}}};
  embers.look.mode = ParticleRenderMode::Stretched;
  embers.look.lengthScale = 2.0f;
  embers.look.speedScale = 0.05f;
}

// ---- splinters -----------------------------------------------------------------------------

void BuildSplinters(GameObject& root) {
  // Long wood slivers thrown back along +x, tumbling as they fall.
  ParticleSystem& slivers = OneShotRoot(root, Tex::Shard, kHitOrder, 0.1f);
  Burst(slivers, 9, 12);
  slivers.main.startLifetime = {0.5f, 0.9f};
  slivers.main.startSpeed = {2.5f, 5.5f};
  slivers.main.startSize = {0.26f, 0.42f};
  slivers.main.startRotation = {0, 360};
  slivers.main.angularVelocity = {-900, 900};
  slivers.main.startColor = Color::Rgb(0xd9a864);
  slivers.main.startColor2 = Color::Rgb(0x8a5a30);
  slivers.main.gravityModifier = 2;
  slivers.shape.angle = 0;
  slivers.shape.spread = 110;
  slivers.shape.radius = 0.05f;
  slivers.overLife.color =
      Gradient{{0.0f, Color{1, 1, 1, 1}}, {0.8f, Color{1, 1, 1, 1}}, {1.0f, Color{1, 1, 1, 0}}};
  slivers.look.aspect = 0.3f;

  // Flakes of the painted face.
  ParticleSystem& paint = BurstPart(root, "Paint", Tex::Shard, kHitOrder, 4, 6);
  paint.main.startLifetime = {0.4f, 0.7f};
  paint.main.startSpeed = {1.5f, 4.0f};
  paint.main.startSize = {0.12f, 0.2f};
  paint.main.startRotation = {0, 360};
  paint.main.angularVelocity = {-720, 720};
  paint.main.startColor = Color::Rgb(0xf6efe2);
  paint.main.startColor2 = Color::Rgb(0xd8423a);
  paint.main.gravityModifier = 1.6f;
  paint.shape.angle = 0;
  paint.shape.spread = 120;
  // Copies the slivers' fade, so it has to come after that gradient is set: opaque for the first
  // 0.8 of life, then out.
  paint.overLife.color = slivers.overLife.color;
  paint.look.aspect = 0.8f;

  // Dust knocked out of the wood.
  ParticleSystem& dust = BurstPart(root, "Dust", Tex::Smoke, kHitOrder - 1, 4, 6);
  dust.main.startLifetime = {0.35f, 0.6f};
  dust.main.startSpeed = {0.4f, 1.2f};
  dust.main.startSize = {0.3f, 0.5f};
  dust.main.startRotation = {0, 360};
  dust.main.startColor = Color::Rgb(0xd9c3a0, 0.85f);
  dust.main.startColor2 = Color::Rgb(0xb89a74, 0.75f);
  dust.shape.angle = 0;
  dust.shape.spread = 120;
  dust.overLife.drag = 3;
  // The largest puff, 0.5, ends at 0.8 units, and it lies one order behind the slivers and the
  // paint so as not to veil them.
  dust.overLife.size = Curve::Linear(0.7f, 1.6f);
  dust.overLife.color = Fade(1);
}
}  // namespace

// Must run before an effect is asked for by name. The explosions go through lambdas because
// BuildExplosion needs a palette as well as the root; the palettes live at namespace scope, so the
// stored lambdas can name them without capturing anything.
void RegisterEffects() {
  World& w = World::Get();
  w.RegisterTemplate(effect::kBlood, BuildBlood);
  w.RegisterTemplate(effect::kExplosionYellow,
                     [](GameObject& root) { BuildExplosion(root, kYellowFire); });
  w.RegisterTemplate(effect::kExplosionBlue,
                     [](GameObject& root) { BuildExplosion(root, kBlueFire); });
  w.RegisterTemplate(effect::kExplosionFreeze,
                     [](GameObject& root) { BuildExplosion(root, kFrostBlast); });
  w.RegisterTemplate(effect::kExplosionBoss,
                     [](GameObject& root) { BuildExplosion(root, kBossFire); });
  w.RegisterTemplate(effect::kSmoke, BuildSmoke);
  w.RegisterTemplate(effect::kFreeze, BuildFreeze);
  w.RegisterTemplate(effect::kFreezeBreak, BuildFreezeBreak);
  w.RegisterTemplate(effect::kBossAura, BuildBossAura);
  w.RegisterTemplate(effect::kSplinters, BuildSplinters);
}

}  // namespace content
