// The sandbox played as a player does: press, drag, release, and see where the arrow lands.
#include <SDL2/SDL.h>

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "../engine/platform_fixture.h"
#include "combat/fighters/character.h"
#include "combat/projectiles/arrow_detail.h"
#include "content/sandbox.h"
#include "engine/physics/physics.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "support/program.h"

using namespace engine;

std::vector<GameObject*> ShotArrows();

namespace {
// Drags of the pointer, in world units from the press, that hit each thing: as in battle, the
// pull sets the speed and the finger's place in front of the archer the direction.
constexpr Vec2 kAtTarget{4.03f, 2.27f};
constexpr Vec2 kAtDummy{3.3f, 1.17f};
// The archer lets go a tenth of a second after the release, by when the flyer has moved on.
constexpr Vec2 kAtFlyer{2.2f, 4.55f};

// The arrows stuck in a thing: the copies the battle's arrows leave where they strike.
std::vector<GameObject*> ArrowsIn(const char* name) {
  std::vector<GameObject*> out;
  GameObject* t = World::Get().Find(name);
  if (!t) return out;
  for (Transform* c : t->transform().children())
    if (c->gameObject().GetComponent<ArrowDetail>() && c->gameObject().activeSelf())
      out.push_back(&c->gameObject());
  return out;
}
}  // namespace

class SandboxTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    content::RegisterSandbox();
    ASSERT_TRUE(world().LoadSceneNow("Sandbox"));
    Frames(2);
  }
  // Press at a point of the battlefield, drag over some frames, release.
  void Shoot(Vec2 drag, int frames = 12) {
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    Vec2 from{500, 450};
    Vec2 w0 = cam->ScreenToWorldPoint(from);
    Input::PushPointerMove(from);
    Input::PushPointerDown(from);
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
      Input::PushPointerMove(cam->WorldToScreenPoint(w0 + drag * (float(i) / frames)));
      Frames(1);
    }
    Input::PushPointerUp(cam->WorldToScreenPoint(w0 + drag));
    Frames(1);
  }
};

TEST_F(SandboxTest, AnArrowShotAtTheTargetSticksInIt) {
  EXPECT_TRUE(ArrowsIn("Target").empty());
  Shoot(kAtTarget);
  Frames(8);  // the archer lets go a tenth of a second after the release, as in battle
  GameObject* arrow = Find("arrow");  // the battle's arrow, from the archer's pool
  ASSERT_NE(arrow, nullptr);
  // It flies nose first: turned along its velocity.
  Frames(10);
  auto* rb = arrow->GetComponent<Rigidbody2D>();
  ASSERT_TRUE(rb && rb->enabled());
  // It points along its local +y.
  EXPECT_NEAR(arrow->transform().rotation() + 90.0f, rb->velocity().AngleDeg(), 3.0f);
  EXPECT_EQ(rb->gravityScale(), 3.0f);
  EXPECT_TRUE(rb->bullet());
  Frames(60);
  auto stuck = ArrowsIn("Target");
  ASSERT_EQ(stuck.size(), 1u);
  // It stays where it struck, still drawn.
  Vec2 at = stuck[0]->transform().position();
  Frames(30);
  EXPECT_EQ(stuck[0]->transform().position(), at);
  EXPECT_NEAR(at.x, 8.5f, 0.9f);
  Text* hits = Find("HitsLabel")->GetComponent<Text>();
  EXPECT_EQ(hits->text(), "命中 Hits: 1");
}

TEST_F(SandboxTest, TheDummyFallsOffItsPoleAsARagdollWhenHit) {
  // Held on its pole as a fighter is held by its animation: kinematic parts, joints off.
  auto joints = Find("Dummy")->GetComponentsInChildren<HingeJoint2D>();
  ASSERT_EQ(joints.size(), 5u);
  for (auto* j : joints) EXPECT_FALSE(j->enabled());
  Frames(60);  // it hangs still on its pole
  Vec2 head = Find("DummyHead")->transform().position();
  EXPECT_EQ(Find("DummyHead")->GetComponent<Rigidbody2D>()->bodyType(), BodyType::Kinematic);
  Shoot(kAtDummy);
  Frames(50);
  // Struck, it falls as one body: every part loose, every joint holding it together.
  for (auto* j : joints) EXPECT_TRUE(j->live());
  for (const char* part : {"DummyTorso", "DummyHead", "DummyLegL"})
    EXPECT_EQ(Find(part)->GetComponent<Rigidbody2D>()->bodyType(), BodyType::Dynamic) << part;
  Frames(90);
  EXPECT_LT(Find("DummyHead")->transform().position().y, head.y - 2.0f);  // on the ground now
}

TEST_F(SandboxTest, TheArcherIsTheBattlesOwnAndAHeldAimFiresTwo) {
  GameObject* archer = Find("Archer");
  ASSERT_NE(archer, nullptr);
  ASSERT_NE(archer->GetComponent<Character>(), nullptr);
  EXPECT_EQ(Character::Instance(), archer->GetComponent<Character>());
  // Held over a second, the shot is the battle's charged one: two arrows.
  Shoot(kAtTarget, 80);
  Frames(8);
  int flying = 0;
  for (GameObject* a : ShotArrows()) flying += a->name() == "arrow" && a->activeInHierarchy();
  EXPECT_EQ(flying, 2);
}

TEST_F(SandboxTest, TheAimIsTheBattlesOwnWithItsDots) {
  Character* archer = Character::Instance();
  ASSERT_NE(archer, nullptr);
  ASSERT_TRUE(archer->m_PlayerInput);
  auto dots = [] {
    std::vector<Transform*> out;
    for (auto* sr : World::Get().FindObjectsOfType<SpriteRenderer>())
      if (sr->sprite() && sr->sprite() == Sprites::Find("Hud/dot")) out.push_back(&sr->transform());
    return out;
  };
  ASSERT_EQ(dots().size(), 5u);  // the battle's row
  Camera* cam = Camera::main();
  Vec2 from{500, 450};
  Vec2 w0 = cam->ScreenToWorldPoint(from);
  Input::PushPointerMove(from);
  Input::PushPointerDown(from);
  Frames(1);
  Input::PushPointerMove(cam->WorldToScreenPoint(w0 + kAtTarget));
  Frames(2);
  PlayerInput& input = *archer->m_PlayerInput;
  EXPECT_TRUE(input.isTouching);
  EXPECT_NEAR(input.fDistance, kAtTarget.Length(), 1e-3f);
  // The row starts at the bow and leaves along the aim.
  for (Transform* d : dots()) EXPECT_LT(Vec2::Distance(d->position(), archer->LaunchFrom()), 3.0f);
  EXPECT_GT(Find("PowerFill")->GetComponent<Image>()->fillAmount(), 0.5f);
  Input::PushPointerUp(cam->WorldToScreenPoint(w0 + kAtTarget));
  Frames(1);
  for (Transform* d : dots()) EXPECT_EQ(d->position(), Vec2(1000, 1000));
  EXPECT_EQ(Find("PowerFill")->GetComponent<Image>()->fillAmount(), 0.0f);
  Frames(80);
  EXPECT_EQ(ArrowsIn("Target").size(), 1u);
}

TEST_F(SandboxTest, TheFlyingTargetsTriggerTakesArrows) {
  Shoot(kAtFlyer);
  Frames(70);
  EXPECT_EQ(ArrowsIn("MovingTarget").size(), 1u);
}

TEST_F(SandboxTest, TheResetButtonRebuildsTheSceneAndDoesNotShoot) {
  Shoot(kAtTarget);
  Frames(70);
  ASSERT_EQ(ArrowsIn("Target").size(), 1u);
  Vec2 button = Find("ResetButton")->GetComponent<RectTransform>()->screenRect()->center();
  // Pressing the button and dragging off it and back is not a shot.
  Input::PushPointerMove(button);
  Input::PushPointerDown(button);
  Frames(1);
  Input::PushPointerMove(button + Vec2{-5, 5});
  Frames(1);
  Input::PushPointerUp(button + Vec2{-5, 5});
  Frames(3);
  EXPECT_TRUE(ArrowsIn("Target").empty());
  EXPECT_EQ(Find("arrow"), nullptr);
  EXPECT_EQ(Find("HitsLabel")->GetComponent<Text>()->text(), "命中 Hits: 0");
}

// Whatever was shot and is still to be seen: in flight, lying or stuck.
std::vector<GameObject*> ShotArrows() {
  std::vector<GameObject*> out;
  for (auto* sr : World::Get().FindObjectsOfType<SpriteRenderer>()) {
    GameObject& o = sr->gameObject();
    if (o.name() == "Arrow" || o.name() == "arrow" || o.GetComponent<ArrowDetail>())
      out.push_back(&o);
  }
  return out;
}

TEST_F(SandboxTest, TwoArrowsThatTouchInTheAirNeitherHangsThere) {
  // A slow shot, and at once a fast one just under it that catches it up.
  Shoot(Vec2::FromAngleDeg(20) * 1.0f, 2);
  Shoot(Vec2::FromAngleDeg(16) * 6.0f, 2);
  Frames(150);
  auto shot = ShotArrows();
  EXPECT_FALSE(shot.empty());
  for (GameObject* a : shot) {
    Transform* holder = a->transform().parent();
    std::string in = holder ? holder->gameObject().name() : "";
    bool inTarget = in == "Target" || in == "MovingTarget" || in.rfind("Dummy", 0) == 0;
    // Either in something it struck, or down at the ground.
    EXPECT_TRUE(inTarget || a->transform().position().y < -3.5f)
        << a->name() << " hangs at " << a->transform().position().x << ", "
        << a->transform().position().y << (in.empty() ? "" : " in " + in);
  }
}

// ---- effects ---------------------------------------------------------------------------------

namespace {
int LiveParticles(const GameObject* fx) {
  int n = 0;
  if (fx)
    for (auto* ps : fx->GetComponentsInChildren<ParticleSystem>()) n += ps->particleCount();
  return n;
}
// Frames until an active object of that name shows up (at most max); none if it never does.
GameObject* AwaitActive(const char* name, int max = 90) {
  for (int i = 0; i < max; ++i) {
    if (GameObject* g = World::Get().Find(name)) return g;
    World::Get().Step(1.0f / 60.0f);
  }
  return World::Get().Find(name);
}
}  // namespace

TEST_F(SandboxTest, AHitDummyBleedsAndAHitTargetThrowsSplinters) {
  Shoot(kAtDummy);
  GameObject* blood = AwaitActive("effect_blood");
  ASSERT_NE(blood, nullptr);
  ASSERT_NE(blood->transform().parent(), nullptr);  // it rides on the part that was hit
  EXPECT_EQ(blood->transform().parent()->gameObject().name().rfind("Dummy", 0), 0u);
  Frames(3);
  EXPECT_GT(LiveParticles(blood), 10);
  Frames(180);
  EXPECT_FALSE(blood->activeSelf());  // done, back in the pool
  EXPECT_FALSE(blood->destroyed());

  Shoot(kAtTarget);
  GameObject* splinters = AwaitActive("splinters");
  ASSERT_NE(splinters, nullptr);
  Frames(3);
  EXPECT_GT(LiveParticles(splinters), 5);
  // Thrown back towards the archer, off the target's face.
  float meanX = 0;
  auto* slivers = splinters->GetComponent<ParticleSystem>();
  for (const Particle& p : slivers->particles()) meanX += p.velocity.x;
  EXPECT_LT(meanX, 0.0f);
}

TEST_F(SandboxTest, TheEffectsRowPlaysEachEffectAndReusesWhatHasFinished) {
  auto click = [this](const char* button) {
    GameObject* b = Find(button);
    ASSERT_NE(b, nullptr) << button;
    Tap(b->GetComponent<RectTransform>()->screenRect()->center());
  };
  click("FxBlood");
  GameObject* blood = Find("effect_blood");
  ASSERT_NE(blood, nullptr);
  EXPECT_GT(LiveParticles(blood), 10);
  click("FxBlast");
  click("FxBlast");
  EXPECT_NE(Find("effect_explosion_yellow"), nullptr);  // the explosions take turns
  EXPECT_NE(Find("effect_explosion_Blue"), nullptr);
  Input::PushKey(KeyCode::Alpha3, true);  // keys work as well
  Frames(1);
  Input::PushKey(KeyCode::Alpha3, false);
  Frames(1);
  EXPECT_NE(Find("effect_smock"), nullptr);
  EXPECT_EQ(Find("arrow"), nullptr);  // none of it shoots

  // Freeze the dummy, then break its ice.
  click("FxFreeze");
  GameObject* ice = Find("effect_freeze");
  ASSERT_NE(ice, nullptr);
  EXPECT_EQ(ice->transform().parent(), &Find("DummyTorso")->transform());
  Frames(120);
  EXPECT_TRUE(ice->activeSelf());
  EXPECT_GT(LiveParticles(ice), 20);
  click("FxFreeze");
  EXPECT_FALSE(ice->activeSelf());
  EXPECT_NE(Find("effect_freeze_break"), nullptr);

  // The aura comes and, stopped, fades away by itself.
  click("FxAura");
  GameObject* aura = Find("eff_boss");
  ASSERT_NE(aura, nullptr);
  Frames(60);
  click("FxAura");
  EXPECT_TRUE(aura->activeSelf());
  Frames(120);
  EXPECT_FALSE(aura->activeSelf());

  // Played again once finished, an effect is the same object, not a new one.
  Frames(120);
  EXPECT_FALSE(blood->activeSelf());
  click("FxBlood");
  EXPECT_EQ(Find("effect_blood"), blood);
  EXPECT_TRUE(blood->activeSelf());
  size_t bloods = 0;
  for (Transform* t : Find("DummyTorso")->transform().children())
    bloods += t->gameObject().name() == "effect_blood";
  EXPECT_EQ(bloods, 1u);
}

// ---- the program, headless -------------------------------------------------------------------

namespace {
int RunProgram(const std::string& args, std::string* out = nullptr) {
  testsupport::Outcome r = testsupport::RunProgram(args);
  if (out) *out = r.out;
  return r.code;
}
using testsupport::ReadTrace;
}  // namespace

TEST_F(SandboxTest, TheProgramPlaysAScriptHeadlessAndWritesItsLastFrame) {
  auto script = dir_ / "shot.txt";
  std::ofstream(script)
      << "# press, drag, release\n20 press 500 450\n"
         "25 move 560 420\n30 move 650 380\n35 move 707 333\n36 release 707 333\n";
  auto trace = dir_ / "trace.jsonl";
  auto png = dir_ / "out.png";
  std::string out;
  int rc = RunProgram("--headless --scene Sandbox --frames 300 --data-dir " + dir_.string() +
                          " --script " + script.string() + " --trace " + trace.string() +
                          " --screenshot " + png.string(),
                      &out);
  ASSERT_EQ(rc, 0) << out;
  bool shot = false, stuck = false;
  for (auto& e : ReadTrace(trace)) {
    shot |= e["event"] == "arrow_shot";
    stuck |= e["event"] == "arrow_stuck" && e["target"] == "Target";
  }
  EXPECT_TRUE(shot);
  EXPECT_TRUE(stuck);

  std::optional<engine::Bitmap> img = engine::LoadPng(png);
  ASSERT_TRUE(img);
  std::set<uint32_t> colours;
  for (int y = 0; y < img->height(); y += 5)
    for (int x = 0; x < img->width(); x += 5) colours.insert(img->At(x, y) & 0xffffff);
  EXPECT_GT(colours.size(), 200u);  // a scene, not a flat colour

  // A bad script stops the program before it starts, naming the line.
  std::ofstream(script) << "20 press 500\n";
  out.clear();
  EXPECT_EQ(RunProgram("--headless --frames 1 --script " + script.string(), &out), 2);
  EXPECT_NE(out.find("line 1"), std::string::npos) << out;
  out.clear();
  EXPECT_EQ(RunProgram("--headless --frames 1 --script " + (dir_ / "missing.txt").string(), &out),
            2);
}
