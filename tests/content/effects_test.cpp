// The battle's effects as a pool and the fighters use them: taken, placed, switched on, seen,
// and given back by themselves.
#include "content/effects.h"

#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/platform_fixture.h"
#include "engine/render/particles.h"
#include "flow/game_math.h"

using namespace engine;

namespace {
constexpr Vec2 kAt{2, 1};
const Color kBackground = Color::Rgb(0x203040);

// These two run until told to stop, so the one-shot test, which waits for an effect to switch
// itself off, has to skip them.
bool IsLooping(const std::string& path) {
  return path == content::effect::kFreeze || path == content::effect::kBossAura;
}

class EffectsTest : public PlatformTest {
 protected:
  // Registration comes before any Take, which looks templates up by path; the camera is what Seen
  // captures and measures through.
  void SetUp() override {
    PlatformTest::SetUp();
    content::RegisterEffects();
    MakeCamera(kBackground);
  }
  // A missing template is recorded as a failure and gives null, so callers assert on the result
  // before using it.
  GameObject* Take(const char* path, Vec2 at = kAt, float facing = 0) {
    const Template* t = LoadTemplate(path);
    EXPECT_NE(t, nullptr) << path;
    return t ? world().Instantiate(*t, at, facing) : nullptr;
  }
  static int Particles(GameObject& fx) {
    int n = 0;
    for (auto* ps : fx.GetComponentsInChildren<ParticleSystem>()) n += ps->particleCount();
    return n;
  }
  // Pixels of the frame that are not the background, inside and outside a box (world units).
  void Seen(Vec2 centre, float half, int* inside, int* outside) {
    Bitmap f = Capture();
    Camera* cam = Camera::main();
    // Screen y grows downwards, so the corner with +half in y is the upper left one; this keeps lo
    // below hi on both axes for the test in the loop.
    Vec2 lo = cam->WorldToScreenPoint(centre + Vec2{-half, half});
    Vec2 hi = cam->WorldToScreenPoint(centre + Vec2{half, -half});
    uint32_t bg = ToRgb(kBackground);
    *inside = *outside = 0;
    for (int y = 0; y < f.height(); y += 2)
      for (int x = 0; x < f.width(); x += 2) {
        // The match is exact: a faint particle that shifts the colour by one step already counts
        // as seen.
        if (Rgb(f, x, y) == bg) continue;
        bool in = x >= lo.x && x <= hi.x && y >= lo.y && y <= hi.y;
        ++(in ? *inside : *outside);
      }
  }
  // Packs the colour as 0xRRGGBB without alpha, the form Rgb gives for a frame's pixel.
  static uint32_t ToRgb(Color c) {
    Rgba8 k = ToRgba8(c);
    return (uint32_t(k.r) << 16) | (uint32_t(k.g) << 8) | k.b;
  }
};
}  // namespace

TEST_F(EffectsTest, EveryEffectShowsWhereItIsPlacedAndNowhereElse) {
  for (const char* path : content::effect::kAll) {
    GameObject* fx = Take(path);
    ASSERT_NE(fx, nullptr);
    EXPECT_NE(fx->GetComponent<ParticleSystem>(), nullptr) << path;
    Frames(4);
    EXPECT_GT(Particles(*fx), 3) << path;
    int inside = 0, outside = 0;
    Seen(kAt, 3.5f, &inside, &outside);
    EXPECT_GT(inside, 40) << path;  // every fourth pixel: at least 160 drawn
    EXPECT_EQ(outside, 0) << path;
    Destroy(fx);
    // The destroyed effect gets a frame to go, or its particles could count in the next effect's
    // capture.
    Frames(1);
  }
}

TEST_F(EffectsTest, OneShotEffectsGiveThemselvesBackAndPlayAgain) {
  for (const char* path : content::effect::kAll) {
    if (IsLooping(path)) continue;
    GameObject* fx = Take(path);
    ASSERT_NE(fx, nullptr);
    Frames(2);
    // A popup freezes the battle: the effect waits with it, still on show.
    Time::timeScale(0);
    Frames(120);
    EXPECT_TRUE(fx->activeSelf()) << path;
    EXPECT_GT(Particles(*fx), 0) << path;
    // The clock is shared by everything, so it must run again before the wait below; the checks
    // while it stands still are EXPECTs, which cannot leave the test early.
    Time::timeScale(1);
    Frames(150);
    EXPECT_FALSE(fx->activeSelf()) << path << " is still on after 2.5 s";
    // Taken from the pool again, elsewhere.
    fx->transform().position({-5, -2});
    // Moved first, then switched on, so the new particles start at the new place.
    fx->SetActive(true);
    Frames(2);
    EXPECT_GT(Particles(*fx), 3) << path;
    int inside = 0, outside = 0;
    Seen({-5, -2}, 3.5f, &inside, &outside);
    EXPECT_GT(inside, 30) << path;
    EXPECT_EQ(outside, 0) << path;
    // A second full run shows that giving itself back works after reuse too.
    Frames(150);
    EXPECT_FALSE(fx->activeSelf()) << path;
    Destroy(fx);
  }
}

TEST_F(EffectsTest, LoopingEffectsPlayUntilStoppedOrSwitchedOffAndFollowTheirFighter) {
  for (const char* path : {content::effect::kFreeze, content::effect::kBossAura}) {
    GameObject* fighter = world().CreateObject("Fighter");
    const Template* t = LoadTemplate(path);
    ASSERT_NE(t, nullptr);
    GameObject* fx = world().Instantiate(*t, kAt, 0, &fighter->transform());
    // Four seconds at 60 frames a second, well past the 2.5 s in which one-shot effects end.
    Frames(240);
    EXPECT_TRUE(fx->activeSelf()) << path;
    int steady = Particles(*fx);
    EXPECT_GT(steady, 20) << path;
    // The fighter walks off; its effect goes with it.
    fighter->transform().position({-6, -3});
    Frames(120);
    int inside = 0, outside = 0;
    // The fighter started at the origin, so the effect is now at (-4, -2). The box ends at x =
    // 0.5, so particles left behind at x = 2 would count as outside.
    Seen(kAt + Vec2{-6, -3}, 4.5f, &inside, &outside);
    EXPECT_GT(inside, 150) << path;
    EXPECT_EQ(outside, 0) << path;
    // Stopped, it fades out and goes back by itself; switched off, at once.
    fx->GetComponent<ParticleSystem>()->Stop();
    // A quarter of a second: emission has ended, but particles already out are still living.
    Frames(15);
    EXPECT_TRUE(fx->activeSelf()) << path;
    EXPECT_GT(Particles(*fx), 0) << path;
    Frames(150);
    EXPECT_FALSE(fx->activeSelf()) << path;
    fx->SetActive(true);
    Frames(10);
    EXPECT_GT(Particles(*fx), 10) << path;
    fx->SetActive(false);
    // Checked with no frame in between, so switching off itself must clear the particles.
    EXPECT_EQ(Particles(*fx), 0) << path;
    Destroy(fighter);
    Frames(1);
  }
}

TEST_F(EffectsTest, BloodAndSplintersLeaveTheWayTheyFace) {
  for (const char* path : {content::effect::kBlood, content::effect::kSplinters}) {
    for (float turn : {90.0f, -90.0f}) {
      GameObject* fx = Take(path, kAt, GameMath::EffectFacing(-33, turn));
      ASSERT_NE(fx, nullptr);
      Frames(12);
      auto* spray = fx->GetComponent<ParticleSystem>();
      ASSERT_GT(spray->particleCount(), 5);
      float meanX = 0;
      for (const Particle& p : spray->particles()) meanX += p.position.x - kAt.x;
      meanX /= float(spray->particleCount());
      if (turn > 0)
        EXPECT_GT(meanX, 0.3f) << path;
      else
        EXPECT_LT(meanX, -0.3f) << path;
      Destroy(fx);
      Frames(1);
    }
  }
}
