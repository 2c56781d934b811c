// Particle systems as effects use them: emitted, moved, drawn among sprites, pooled, replayed.
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/platform_fixture.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {
// The time one frame advances. Expected times below are counted in it: 30 frames are 0.5 s, and a
// particle at speed 3 moves 0.05 units a frame.
constexpr float kDt = 1.0f / 60.0f;

class ParticlesTest : public PlatformTest {
 protected:
  // A system that emits nothing by itself: the test adds bursts or a rate.
  ParticleSystem* Make(const char* name = "Fx", Vec2 at = {}, Transform* parent = nullptr) {
    GameObject* obj = world().CreateObject(name, parent);
    obj->transform().localPosition(at);
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->emission.rateOverTime = 0;
    // Ten seconds outlast the frames run by the tests here, so a count falls only where a test
    // shortens the life or clears the system. With speed 0, particles also stay where they were
    // born unless a test sets them moving.
    ps->main.startLifetime = 10;
    ps->main.startSpeed = 0;
    ps->main.duration = 1;
    return ps;
  }
  static void Burst(ParticleSystem* ps, int n, float at = 0.0f) {
    // Both ends of the count are n, so the burst size is exact and tests can compare with
    // EXPECT_EQ. Bursts are appended, so a test may queue several at different times.
    ps->emission.bursts.push_back({at, n, n});
  }
};

Sprite* Square() { return Sprites::Find("white"); }
}  // namespace

TEST(ParticleCurveTest, CurvesAndGradientsRunThroughTheirKeys) {
  // Values between keys are linear: 0.25 lies halfway from (0, 1) to (0.5, 3) and gives 2; 0.75
  // lies halfway from (0.5, 3) to (1, 0) and gives 1.5. Outside the keys the nearest end value
  // holds, so -1 gives 1 and 2 gives 0.
  const Curve grow{{1.0f, 0.0f}, {0.0f, 1.0f}, {0.5f, 3.0f}};  // given out of order
  const struct {
    float t, expected;
  } cases[] = {{-1.0f, 1.0f}, {0.0f, 1.0f}, {0.25f, 2.0f}, {0.5f, 3.0f},
               {0.75f, 1.5f}, {1.0f, 0.0f}, {2.0f, 0.0f}};
  for (auto c : cases) EXPECT_NEAR(grow.Evaluate(c.t), c.expected, 1e-5f) << "at " << c.t;
  // Without keys a curve is 1 and a gradient is opaque white, so as factors they leave a size or
  // colour unchanged.
  EXPECT_FLOAT_EQ(Curve().Evaluate(0.3f), 1.0f);
  EXPECT_FLOAT_EQ(Curve::Constant(0.4f).Evaluate(0.9f), 0.4f);
  EXPECT_FLOAT_EQ(Curve::Linear(2.0f, 0.0f).Evaluate(0.25f), 1.5f);
  Curve many{{0.0f, 0}, {0.1f, 1}, {0.2f, 2}, {0.3f, 3}, {0.4f, 4},
             {0.5f, 5}, {0.6f, 6}, {0.7f, 7}, {0.8f, 8}, {0.9f, 9}};
  // The list must hold at least kMaxKeys keys for this to pass, so raising the capacity above ten
  // needs a longer list here.
  EXPECT_EQ(many.keyCount(), Curve::kMaxKeys);

  const Gradient fade{{0.0f, Color{1, 0, 0, 1}}, {1.0f, Color{0, 0, 1, 0}}};
  Color mid = fade.Evaluate(0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-5f);
  EXPECT_NEAR(mid.b, 0.5f, 1e-5f);
  EXPECT_NEAR(mid.a, 0.5f, 1e-5f);
  EXPECT_EQ(fade.Evaluate(-3.0f), (Color{1, 0, 0, 1}));
  EXPECT_EQ(fade.Evaluate(3.0f), (Color{0, 0, 1, 0}));
  EXPECT_EQ(Gradient().Evaluate(0.5f), (Color{1, 1, 1, 1}));
}

TEST_F(ParticlesTest, BurstsAndRatesFillAFixedPool) {
  ParticleSystem* bursts = Make("Bursts");
  Burst(bursts, 12);
  bursts->emission.bursts.push_back({0.5f, 5, 5, 3, 0.1f});  // at 0.5, 0.6 and 0.7 s
  ParticleSystem* rate = Make("Rate");
  rate->emission.rateOverTime = 30;
  ParticleSystem* full = Make("Full");
  full->main.maxParticles = 8;
  Burst(full, 20);

  Frames(1);
  EXPECT_EQ(bursts->particleCount(), 12);
  EXPECT_EQ(full->particleCount(), 8);  // the rest are dropped, not allocated
  Frames(39);                           // 0.67 s
  // After 40 frames the rounds at 0.5 and 0.6 s have come and the one at 0.7 s has not: 12 + 5 + 5
  // = 22. The last round makes it 27.
  EXPECT_EQ(bursts->particleCount(), 22);
  Frames(20);  // 1 s: the cycle is over
  EXPECT_EQ(bursts->particleCount(), 27);
  // 30 a second over a cycle of 1 s; the tolerance of one allows for rounding at the frame edges.
  // The same bound a second later shows that a system which does not loop emits nothing after its
  // cycle.
  EXPECT_NEAR(rate->particleCount(), 30, 1);
  Frames(60);
  EXPECT_EQ(bursts->particleCount(), 27);
  EXPECT_NEAR(rate->particleCount(), 30, 1);
  EXPECT_FALSE(rate->isEmitting());
  EXPECT_TRUE(rate->isPlaying());  // until its particles are gone

  // A looping system with short lives keeps a steady number and refills its pool.
  ParticleSystem* loop = Make("Loop");
  loop->main.loop = true;
  loop->main.startLifetime = 0.5f;
  loop->main.maxParticles = 40;
  loop->emission.rateOverTime = 60;
  Frames(120);
  // The steady number is rate times life, 60 * 0.5 = 30, which stays below the limit of 40. Two
  // seconds emit about 120 particles, three times the pool, so the places of dead ones must be
  // used again.
  EXPECT_NEAR(loop->particleCount(), 30, 2);
  EXPECT_TRUE(loop->isEmitting());
}

TEST_F(ParticlesTest, ParticlesMoveBySpeedSpreadGravityAndDragAndDieOfAge) {
  ParticleSystem* straight = Make("Straight");
  straight->shape.angle = 0;
  straight->main.startSpeed = 5;
  Burst(straight, 1);
  ParticleSystem* falling = Make("Falling");
  falling->shape.angle = 0;
  falling->main.startSpeed = 2;
  falling->main.gravityModifier = 1;
  Burst(falling, 1);
  ParticleSystem* slowed = Make("Slowed");
  slowed->main.startSpeed = 10;
  slowed->overLife.drag = 1;
  Burst(slowed, 1);
  ParticleSystem* cone = Make("Cone");
  cone->shape.angle = 0;
  cone->shape.spread = 90;
  cone->main.startSpeed = 1;
  // The pool must hold the whole burst, or fewer directions would be sampled than the checks on
  // the cone's edges count on.
  cone->main.maxParticles = 200;
  Burst(cone, 200);
  ParticleSystem* ring = Make("Ring", {4, 0});
  ring->shape.radius = 1.5f;
  ring->shape.edgeOnly = true;
  ring->shape.outward = true;
  ring->main.startSpeed = 1;
  Burst(ring, 50);
  ParticleSystem* brief = Make("Brief");
  brief->main.startLifetime = 0.5f;
  Burst(brief, 3);

  Frames(30);  // 0.5 s
  ASSERT_EQ(straight->particleCount(), 1);
  EXPECT_NEAR(straight->particles()[0].position.x, 2.5f, 1e-3f);
  EXPECT_NEAR(straight->particles()[0].position.y, 0.0f, 1e-5f);
  const Particle& f = falling->particles()[0];
  EXPECT_NEAR(f.velocity.y, -9.8f * 0.5f, 1e-3f);
  // Half of 9.8 * 0.5 * 0.5 is 1.225 down. Moving in steps of 1/60 s can differ from this formula
  // by about 9.8 * 0.5 / 120 = 0.04, hence the wide tolerance.
  EXPECT_NEAR(f.position.y, -0.5f * 9.8f * 0.25f, 0.1f);
  EXPECT_NEAR(f.position.x, 1.0f, 1e-3f);
  // Drag 1 makes the speed decay exponentially: 10 * exp(-0.5) is about 6.07 after half a second.
  // Only the length is checked, so the direction of flight does not matter.
  EXPECT_NEAR(slowed->particles()[0].velocity.Length(), 10.0f * std::exp(-0.5f), 0.01f);

  float lo = 180, hi = -180;
  for (const Particle& p : cone->particles()) {
    lo = std::min(lo, p.velocity.AngleDeg());
    hi = std::max(hi, p.velocity.AngleDeg());
  }
  // The spread is the full width of the cone: 90 degrees around angle 0 reach from -45 to 45. The
  // extra 0.001 is for rounding in the angle.
  EXPECT_GE(lo, -45.001f);
  EXPECT_LE(hi, 45.001f);
  EXPECT_LT(lo, -35.0f);  // the whole cone is used
  EXPECT_GT(hi, 35.0f);

  for (const Particle& p : ring->particles()) {
    Vec2 out = p.position - Vec2{4, 0};
    EXPECT_NEAR(out.Length(), 1.5f + 0.5f, 1e-3f);  // born on the rim, then 0.5 s outwards
    // A dot product of 1 between unit vectors means the particle flies straight away from the
    // centre of the ring.
    EXPECT_NEAR(Vec2::Dot(out.Normalized(), p.velocity.Normalized()), 1.0f, 1e-4f);
  }

  // One frame more puts the age clearly past 0.5 s, so the check does not hang on rounding at the
  // exact moment of death.
  Frames(1);
  EXPECT_EQ(brief->particleCount(), 0);
  EXPECT_TRUE(brief->isPlaying());  // its cycle of 1 s is not over
  Frames(30);
  EXPECT_FALSE(brief->isPlaying());
  EXPECT_FALSE(brief->IsAlive());
}

TEST_F(ParticlesTest, StartValuesAreDrawnFromTheirRanges) {
  ParticleSystem* ps = Make();
  ps->main.maxParticles = 100;
  ps->main.startSize = {0.2f, 0.4f};
  ps->main.startRotation = {-30, 30};
  ps->main.startLifetime = {1, 2};
  ps->main.startColor = Color{1, 0, 0, 1};
  ps->main.startColor2 = Color{0, 0, 1, 1};
  Burst(ps, 100);
  Frames(1);
  ASSERT_EQ(ps->particleCount(), 100);
  // The starting values lie outside the ranges, so the first particle replaces them all.
  float sizeLo = 9, sizeHi = 0, rotLo = 99, rotHi = -99;
  for (const Particle& p : ps->particles()) {
    sizeLo = std::min(sizeLo, p.startSize), sizeHi = std::max(sizeHi, p.startSize);
    rotLo = std::min(rotLo, p.rotation), rotHi = std::max(rotHi, p.rotation);
    EXPECT_GE(p.lifetime, 1.0f);
    EXPECT_LE(p.lifetime, 2.0f);
    // Red and blue must add up to 1 because one blend factor serves the whole colour: a factor of
    // 0.3 gives red 0.7 and blue 0.3. Separate factors for the channels would break the sum.
    EXPECT_NEAR(p.startColor.r + p.startColor.b, 1.0f, 1e-4f);
    EXPECT_EQ(p.startColor.g, 0.0f);
  }
  EXPECT_GE(sizeLo, 0.2f);
  EXPECT_LE(sizeHi, 0.4f);
  // The draws must also come near both ends, not just stay inside. If they are even, 100 of them
  // miss the lowest tenth of the sizes, 0.2 to 0.22, with a chance of 0.9 to the power 100, about
  // 0.00003.
  EXPECT_LT(sizeLo, 0.22f);
  EXPECT_GT(sizeHi, 0.38f);
  EXPECT_GE(rotLo, -30.0f);
  EXPECT_LE(rotHi, 30.0f);
  EXPECT_LT(rotLo, -25.0f);
  EXPECT_GT(rotHi, 25.0f);
}

TEST_F(ParticlesTest, StartDelayAndPrewarm) {
  ParticleSystem* late = Make("Late");
  late->main.startDelay = 0.5f;
  Burst(late, 4);
  ParticleSystem* warm = Make("Warm");
  warm->main.loop = true;
  warm->main.prewarm = true;
  warm->main.startLifetime = 2;
  warm->emission.rateOverTime = 10;
  Frames(1);
  EXPECT_EQ(late->particleCount(), 0);
  // 10 a second living 2 s make 20 at a time. That is more than one cycle of 1 s emits, so the
  // prewarmed past has to reach back over the cycle before.
  EXPECT_NEAR(warm->particleCount(), 20, 1);  // as if it had been running all along
  // 29 frames are 0.48 s, just short of the delay; the next three lead to 0.53 s, just past it.
  Frames(28);
  EXPECT_EQ(late->particleCount(), 0);
  Frames(3);
  EXPECT_EQ(late->particleCount(), 4);
}

TEST_F(ParticlesTest, AFrozenBattleHoldsScaledSystemsAndNotUnscaledOnes) {
  ParticleSystem* scaled = Make("Scaled");
  ParticleSystem* unscaled = Make("Unscaled");
  unscaled->main.unscaledTime = true;
  for (ParticleSystem* ps : {scaled, unscaled}) {
    ps->shape.angle = 0;
    ps->main.startSpeed = 3;
    Burst(ps, 1);
    // The second burst shows whether a system's clock runs: it comes only when 0.25 s have passed
    // on that clock.
    Burst(ps, 1, 0.25f);
  }
  // Both systems get one normal frame first, so that each has a particle whose position can be
  // compared after the freeze.
  Frames(1);
  Time::timeScale(0);
  Frames(30);
  ASSERT_EQ(scaled->particleCount(), 1);
  EXPECT_NEAR(scaled->particles()[0].position.x, 3 * kDt, 1e-4f);
  EXPECT_FLOAT_EQ(scaled->time(), kDt);
  ASSERT_EQ(unscaled->particleCount(), 2);  // its second burst came in real time
  // One normal and 30 frozen frames count alike here: 3 * 31 / 60 = 1.55 units.
  EXPECT_NEAR(unscaled->particles()[0].position.x, 3 * 31 * kDt, 1e-3f);
  Time::timeScale(1);
  Frames(30);
  EXPECT_EQ(scaled->particleCount(), 2);
}

TEST_F(ParticlesTest, WorldParticlesStayBehindAMovingSystemAndLocalOnesRideAlong) {
  GameObject* fighter = world().CreateObject("Fighter");
  // This variable hides the fixture's world() for the rest of the test, so the fighter is created
  // before it.
  ParticleSystem* world = Make("World", {0, 1}, &fighter->transform());
  ParticleSystem* local = Make("Local", {0, 1}, &fighter->transform());
  local->main.space = ParticleSimulationSpace::Local;
  for (ParticleSystem* ps : {world, local}) {
    ps->shape.angle = 0;
    ps->main.startSpeed = 1;
    Burst(ps, 1);
  }
  Frames(30);
  fighter->transform().position({5, 0});
  // The system's offset (0, 1) turns to (-1, 0), which with the fighter at (5, 0) puts it at (4,
  // 0). The local particle's way along x turns to y, so it is drawn at about (4, 0.52) while its
  // stored position stays (0.52, 0).
  fighter->transform().localRotation(90);
  Frames(1);
  EXPECT_NEAR(world->particles()[0].position.x, 31 * kDt, 1e-3f);  // in the world
  EXPECT_NEAR(world->particles()[0].position.y, 1.0f, 1e-4f);
  EXPECT_NEAR(local->particles()[0].position.x, 31 * kDt, 1e-3f);  // in the system's frame
  EXPECT_NEAR(local->particles()[0].position.y, 0.0f, 1e-4f);

  // Drawn: the local one turned with the fighter, whose system now sits at (4, 0).
  for (ParticleSystem* ps : {world, local}) ps->look.sprite = Square();
  MakeCamera();
  // Capturing steps no time, so the picture shows the very positions checked above, though sprites
  // and camera came only now.
  Bitmap frame = Capture();
  Camera* cam = Camera::main();
  auto at = [&](Vec2 p) {
    return Rgb(frame, int(cam->WorldToScreenPoint(p).x), int(cam->WorldToScreenPoint(p).y));
  };
  EXPECT_EQ(at({31 * kDt, 1}), 0xffffffu);
  EXPECT_EQ(at({4, 31 * kDt}), 0xffffffu);
  EXPECT_EQ(at({4 + 31 * kDt, 0}), 0x000000u);
}

TEST_F(ParticlesTest, AScaledOrMirroredParentScalesAndTurnsTheEffect) {
  GameObject* boss = world().CreateObject("Boss");
  boss->transform().localScale({2, 2});
  ParticleSystem* big = Make("Big", {}, &boss->transform());
  GameObject* mirror = world().CreateObject("Mirror");
  mirror->transform().localScale({-1, 1});
  ParticleSystem* flipped = Make("Flipped", {}, &mirror->transform());
  for (ParticleSystem* ps : {big, flipped}) {
    ps->shape.angle = 0;
    ps->main.startSpeed = 1;
    ps->main.startSize = 0.25f;
    Burst(ps, 1);
  }
  Frames(30);
  // The parent's scale of 2 doubles both the way and the size: 1 * 0.5 s * 2 = 1 unit, and 0.25
  // becomes 0.5.
  EXPECT_NEAR(big->particles()[0].position.x, 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(big->particles()[0].startSize, 0.5f);
  EXPECT_NEAR(flipped->particles()[0].position.x, -0.5f, 1e-3f);
  // Mirroring turns the flight around but must not make the size negative.
  EXPECT_FLOAT_EQ(flipped->particles()[0].startSize, 0.25f);
}

TEST_F(ParticlesTest, DrawnInSortingOrderAmongSpritesWithColourAndSizeOverLife) {
  MakeCamera();
  Bitmap red(8, 8);
  red.Clear(Color{1, 0, 0, 1});
  auto* sprite = world().CreateObject("Wall")->AddComponent<SpriteRenderer>(
      Sprites::Add("test/red-wall", std::move(red), 8.0f));  // one unit square at the centre
  sprite->sortingOrder(2);
  ParticleSystem* ps = Make();
  ps->look.sprite = Square();
  ps->main.startSize = 2;
  ps->main.startLifetime = 1;
  ps->overLife.color = Gradient{{0.0f, Color{0, 1, 0, 1}}, {1.0f, Color{0, 0, 1, 1}}};
  ps->overLife.size = Curve::Linear(1.0f, 0.0f);
  Burst(ps, 1);
  ps->sortingOrder(1);
  Frames(1);
  Bitmap f = Capture();
  float ppu = Camera::main()->pixelsPerUnit();
  // Exact green would fail: one frame into a life of 1 s the colour is already 1/60 of the way to
  // blue, about 251 green and 4 blue.
  auto green = [](uint32_t rgb) {
    return (rgb >> 16) < 8 && ((rgb >> 8) & 0xff) > 245 && (rgb & 0xff) < 8;
  };
  EXPECT_EQ(Rgb(f, 640, 360), 0xff0000u);                  // the sprite covers the particle
  // 0.8 units from the centre is outside the wall, which reaches 0.5, and inside the particle,
  // which reaches nearly 1.
  EXPECT_TRUE(green(Rgb(f, 640 + int(0.8f * ppu), 360)));  // which shows around it
  ps->sortingOrder(3);
  f = Capture();
  EXPECT_TRUE(green(Rgb(f, 640, 360)));

  Frames(29);  // half its life: half the size, half way to blue
  f = Capture();
  uint32_t mid = Rgb(f, 640, 360);
  EXPECT_NEAR(int((mid >> 8) & 0xff), 128, 6);
  EXPECT_NEAR(int(mid & 0xff), 128, 6);
  EXPECT_EQ(Rgb(f, 640 + int(0.7f * ppu), 360), 0x000000u);  // shrunk to 1 unit across
  EXPECT_NE(Rgb(f, 640 + int(0.45f * ppu), 360), 0x000000u);
}

TEST_F(ParticlesTest, EachSystemIsOneBatchAndStretchedParticlesLieAlongTheirFlight) {
  MakeCamera();
  ParticleSystem* sparks = Make("Sparks");
  sparks->look.sprite = Square();
  sparks->look.mode = ParticleRenderMode::Stretched;
  sparks->look.lengthScale = 4;
  sparks->main.startSize = 0.5f;
  // The speed serves to give a direction. In one frame the particle moves less than 0.0002 units,
  // so it is still centred for the pixel checks.
  sparks->main.startSpeed = 0.01f;
  sparks->shape.angle = 0;
  Burst(sparks, 1);
  ParticleSystem* dust = Make("Dust", {-6, 3});
  Burst(dust, 30);
  Frames(1);
  // The counter is shared by all systems and keeps counting, so the test compares the difference:
  // 31 particles in two systems make 2 batches.
  long before = ParticleSystem::batchesDrawn();
  Bitmap f = Capture();
  EXPECT_EQ(ParticleSystem::batchesDrawn() - before, 2);
  float ppu = Camera::main()->pixelsPerUnit();
  // The length is size times lengthScale, 0.5 * 4 = 2, so the particle reaches 1 unit to each side
  // and covers 0.9. Across its flight it reaches only 0.25, so 0.4 above the centre is background.
  EXPECT_EQ(Rgb(f, 640 + int(0.9f * ppu), 360), 0xffffffu);  // 2 units long
  EXPECT_EQ(Rgb(f, 640, 360 - int(0.4f * ppu)), 0x000000u);  // half a unit wide
}

TEST_F(ParticlesTest, PlayStopAndClear) {
  ParticleSystem* ps = Make();
  ps->main.loop = true;
  ps->main.startLifetime = 0.5f;
  ps->emission.rateOverTime = 40;
  EXPECT_TRUE(ps->isPlaying());  // played when switched on
  Frames(30);
  EXPECT_GT(ps->particleCount(), 15);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());
  int left = ps->particleCount();
  Frames(15);
  EXPECT_GT(ps->particleCount(), 0);  // what was emitted lives out its life
  EXPECT_LT(ps->particleCount(), left);
  // 31 frames after the stop are 0.52 s, longer than the life of 0.5 s, so even the youngest
  // particle is gone.
  Frames(16);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
  ps->Emit(5);  // by hand, even while stopped
  EXPECT_EQ(ps->particleCount(), 5);
  ps->Play();
  Frames(30);
  EXPECT_TRUE(ps->isEmitting());
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());
  // Clear leaves the system playing: 6 frames at 40 a second bring about 4 new particles.
  Frames(6);
  EXPECT_GT(ps->particleCount(), 0);
  ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);
  Frames(30);
  EXPECT_EQ(ps->particleCount(), 0);

  // Switched off, a system holds nothing; a non-playing one on a new object waits for Play.
  ps->Play();
  Frames(10);
  ps->gameObject().SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  ParticleSystem* manual = Make("Manual");
  // Make has already added the component to an active object, so the system began to play before
  // this flag was set. Switching the object off ends that, and switching it on again applies the
  // flag.
  manual->main.playOnEnable = false;
  manual->gameObject().SetActive(false);
  manual->gameObject().SetActive(true);
  Burst(manual, 3);
  Frames(5);
  EXPECT_EQ(manual->particleCount(), 0);
  manual->Play();
  Frames(1);
  // The burst at time 0 counts from Play, so the frames spent waiting do not make the system miss
  // it.
  EXPECT_EQ(manual->particleCount(), 3);
}

TEST_F(ParticlesTest, APooledEffectSwitchesItselfOffWhenAllItsPartsAreDoneAndReplays) {
  // An explosion: a short flash at the root and longer-lived smoke below it.
  ParticleSystem* flash = Make("Explosion");
  flash->main.startLifetime = 0.2f;
  flash->main.duration = 0.2f;
  // Only the root has a stop action. It waits for the children too, so the whole effect is
  // switched off together and the smoke is not cut short.
  flash->main.stopAction = ParticleStopAction::Disable;
  Burst(flash, 2);
  ParticleSystem* smoke = Make("Smoke", {}, &flash->transform());
  smoke->main.startLifetime = 1.0f;
  smoke->main.duration = 0.2f;
  Burst(smoke, 6);
  GameObject* fx = &flash->gameObject();
  // 20 frames are 0.33 s: the flash ended at 0.2 s and the smoke lives until 1 s. The next 45
  // frames lead to 1.08 s.
  Frames(20);
  EXPECT_FALSE(flash->IsAlive(false));
  EXPECT_TRUE(flash->IsAlive());  // its smoke is still there
  EXPECT_TRUE(fx->activeSelf());
  Frames(45);
  EXPECT_FALSE(fx->activeSelf());  // back in the pool

  // Taken from the pool again, it plays again from the start.
  fx->transform().position({3, 3});
  // The object is moved before it is switched on, since the particles are born in world space and
  // would otherwise start at the old place.
  fx->SetActive(true);
  Frames(1);
  EXPECT_EQ(flash->particleCount(), 2);
  EXPECT_EQ(smoke->particleCount(), 6);
  EXPECT_NEAR(smoke->particles()[0].position.x, 3.0f, 1e-4f);
  Frames(70);
  EXPECT_FALSE(fx->activeSelf());

  // A looping effect goes back when stopped, once its last particles fade.
  ParticleSystem* aura = Make("Aura");
  aura->main.loop = true;
  aura->main.startLifetime = 0.3f;
  aura->emission.rateOverTime = 30;
  aura->main.stopAction = ParticleStopAction::Disable;
  Frames(60);
  EXPECT_TRUE(aura->gameObject().activeSelf());
  aura->Stop();
  // 10 frames are 0.17 s, within the life of 0.3 s, so particles remain and the object stays on.
  // After 25 frames, 0.42 s, the last is gone.
  Frames(10);
  EXPECT_TRUE(aura->gameObject().activeSelf());
  Frames(15);
  EXPECT_FALSE(aura->gameObject().activeSelf());

  ParticleSystem* once = Make("Once");
  once->main.startLifetime = 0.1f;
  once->main.duration = 0.1f;
  once->main.stopAction = ParticleStopAction::Destroy;
  Burst(once, 1);
  // The Ref turns false when its object is destroyed, whereas the plain pointer would dangle;
  // nothing may use it after the frames below.
  Ref<GameObject> ref(&once->gameObject());
  Frames(12);
  EXPECT_FALSE(ref);
}

TEST_F(ParticlesTest, TheSameSeedGivesTheSameParticles) {
  auto run = [this](uint64_t seed) {
    // The old system has to go before seeding, or it would go on drawing numbers from the same
    // generator and the runs would differ.
    world().Clear();
    Random::Seed(seed);
    ParticleSystem* ps = Make();
    ps->main.startSpeed = {1, 4};
    ps->main.startSize = {0.1f, 0.3f};
    ps->shape.spread = 120;
    ps->shape.radius = 0.5f;
    ps->emission.rateOverTime = 50;
    Burst(ps, 10);
    Frames(40);
    // The values are copied out because the next run clears the world and the particles with it.
    std::vector<float> out;
    for (const Particle& p : ps->particles())
      out.insert(out.end(), {p.position.x, p.position.y, p.startSize});
    return out;
  };
  std::vector<float> a = run(7), b = run(7), c = run(8);
  // Guards against two empty runs passing as equal. About 10 + 50 * 0.67 = 43 particles with three
  // values each give some 129 numbers.
  EXPECT_GT(a.size(), 30u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(ParticlesTest, BuiltInTexturesAreSoftShapesMadeByCode) {
  const ParticleTexture kinds[] = {ParticleTexture::Soft,  ParticleTexture::Spark,
                                   ParticleTexture::Shard, ParticleTexture::Smoke,
                                   ParticleTexture::Glint, ParticleTexture::Ring};
  std::vector<const Sprite*> seen;
  for (ParticleTexture k : kinds) {
    Sprite* s = ParticleSystem::Texture(k);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), s), 0);
    seen.push_back(s);
    const Bitmap& b = s->bitmap();
    ASSERT_GT(b.width(), 8);
    int w = b.width(), h = b.height();
    // The top byte is the alpha. A corner that is not fully clear would show the square outline of
    // the image around the shape.
    EXPECT_EQ(b.At(0, 0) >> 24, 0u) << s->name();  // nothing at the corners
    EXPECT_EQ(b.At(w - 1, h - 1) >> 24, 0u) << s->name();
    int partly = 0, solid = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint32_t a = b.At(x, y) >> 24;
        partly += a > 0 && a < 200;
        solid += a >= 200;
      }
    // Pixels with alpha 1 to 199 count as partly clear. Needing more of them than the image is
    // wide rules out a hard-edged shape with a few stray soft pixels.
    EXPECT_GT(partly, w) << s->name();  // soft edges
    EXPECT_GT(solid + partly, w * h / 40) << s->name();
  }
  // Compares pointers: a second request must return the same sprite, not an equal copy.
  EXPECT_EQ(ParticleSystem::Texture(ParticleTexture::Soft), seen[0]);  // made once
  uint32_t centre =
      seen[0]->bitmap().At(seen[0]->bitmap().width() / 2, seen[0]->bitmap().height() / 2);
  EXPECT_GT(centre >> 24, 230u);
}
