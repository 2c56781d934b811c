// Aiming as the player does it in the battle: press on the field, drag, release. The drag's
// length sets the launch speed, the finger's place beside the archer the direction, and the
// dots show where the arrow then flies.
#include <cmath>

#include "battle/battle_fixture.h"
#include "combat/aiming/trajectory_path.h"
#include "combat/fighters/character.h"
#include "combat/projectiles/arrow.h"
#include "engine/physics/physics.h"
#include "flow/the_event_manager.h"

using engine::Camera;
using engine::Input;
using engine::Vec2;

namespace {
// The player's arrows in flight.
std::vector<Arrow*> Flying() {
  std::vector<Arrow*> out;
  for (Arrow* a : engine::World::Get().FindObjectsOfType<Arrow>())
    if (a->IsOwnedByPlayer()) out.push_back(a);
  return out;
}
float DistanceToPath(Vec2 p, const std::vector<Vec2>& path) {
  float best = 1e9f;
  for (size_t i = 1; i < path.size(); ++i) {
    Vec2 a = path[i - 1], ab = path[i] - a;
    float t = std::clamp(Vec2::Dot(p - a, ab) / std::max(ab.SqrLength(), 1e-9f), 0.0f, 1.0f);
    best = std::min(best, Vec2::Distance(p, a + ab * t));
  }
  return best;
}
}  // namespace

class AimTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    BarePopups();
    OpenBattle(2);  // no tutorial over it
    archer_ = Character::Instance();
    ASSERT_NE(archer_, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return archer_->bIntroMovingCompleted; }));
    Frames(1);
    input_ = &Game().m_PlayerInput;
  }
  template <class F>
  bool FramesUntil(F done, int max = 600) {
    for (int i = 0; i < max && !done(); ++i) Frames(1);
    return done();
  }
  Vec2 Screen(Vec2 world) { return Camera::main()->WorldToScreenPoint(world); }
  // Presses at a point of the field and holds the finger on through the points, a frame each.
  void Press(Vec2 at) {
    Input::PushPointerMove(Screen(at));
    Input::PushPointerDown(Screen(at));
    Frames(1);
  }
  void HoldAt(Vec2 at, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Input::PushPointerMove(Screen(at));
      Frames(1);
    }
  }
  void Release(Vec2 at) {
    Input::PushPointerUp(Screen(at));
    Frames(1);
  }
  std::vector<Vec2> Dots() {
    std::vector<Vec2> out;
    for (auto& d : input_->m_DrawTrajectoryPath.LIST_BALL)
      if (d) out.push_back(d->transform().position());
    return out;
  }
  // Until the volley leaves the bow.
  std::vector<Arrow*> AwaitShot() {
    std::vector<Arrow*> shot;
    FramesUntil([&] { return !(shot = Flying()).empty(); }, 30);
    return shot;
  }

  Character* archer_ = nullptr;
  PlayerInput* input_ = nullptr;
};

TEST_F(AimTest, ADragOfKnownLengthAndAngleLaunchesItsSpeedAndTheDotsShowWhereItFlies) {
  const Vec2 root = archer_->CURRENT_POS();
  const Vec2 down{-3, 1};
  const float length = 4.0f;
  // The finger ends 30 degrees above the archer, 4 units from where it went down.
  Vec2 toFinger = Vec2::FromAngleDeg(30);
  float s = 0;  // how far from the archer, so that |finger - down| = length
  {
    Vec2 w = root - down;
    float b = Vec2::Dot(w, toFinger), c = w.SqrLength() - length * length;
    s = -b + std::sqrt(b * b - c);
  }
  Vec2 finger = root + toFinger * s;
  ASSERT_NEAR(Vec2::Distance(finger, down), length, 1e-3f);
  Press(down);
  EXPECT_TRUE(input_->isTouching);
  HoldAt(Vec2::Lerp(down, finger, 0.5f), 3);
  HoldAt(finger, 5);
  const float speed = 5.0f + 4.4f * length;
  EXPECT_NEAR(input_->fCurrentAngleOfShotting, 30.0f, 0.05f);
  EXPECT_NEAR(input_->fDistance, length, 1e-3f);
  // The dots: the first 0.08 s of the arc from the bow.
  std::vector<Vec2> dots = Dots();
  ASSERT_EQ(dots.size(), 5u);
  Vec2 bow = archer_->m_tranAttackPoint->position();
  TrajectoryPath arc;
  for (size_t i = 0; i < dots.size(); ++i) {
    Vec2 want = arc.GetTrajectoryPos(bow, 30.0f, speed, (float(i) + 0.1f) * 0.02f);
    EXPECT_NEAR(dots[i].x, want.x, 1e-3f);
    EXPECT_NEAR(dots[i].y, want.y, 1e-3f);
  }
  Release(finger);
  EXPECT_EQ(Dots()[0], (Vec2{1000, 1000}));  // parked again
  std::vector<Arrow*> shot = AwaitShot();
  ASSERT_EQ(shot.size(), 1u);
  Arrow* arrow = shot[0];
  auto* rb = arrow->GetComponent<engine::Rigidbody2D>();
  Vec2 v = rb->velocity();
  EXPECT_NEAR(v.Length(), speed, 0.6f);  // a frame of gravity since the launch
  EXPECT_NEAR(v.AngleDeg(), 30.0f, 2.0f);
  // It flies through the dots and on along their arc.
  std::vector<Vec2> path;
  Vec2 start = arrow->CURRENT_POS();
  path.push_back(bow);
  for (int i = 0; i < 20 && arrow->gameObject().activeInHierarchy(); ++i) {
    path.push_back(arrow->CURRENT_POS());
    Frames(1);
  }
  // It leaves from the bow, which the throw has moved a hair since the aim.
  EXPECT_LT(Vec2::Distance(start, bow), 0.1f);
  for (Vec2 d : dots) EXPECT_LT(DistanceToPath(d, path), 0.05f) << d.x << ", " << d.y;
  // Physics steps at 1/60 s: the fall runs behind the exact arc by g t dt / 2.
  for (size_t i = 1; i < path.size(); ++i) {
    Vec2 p = path[i];
    float t = (p.x - start.x) / (std::cos(30.0f * engine::kDeg2Rad) * speed);
    EXPECT_NEAR(p.y, arc.GetTrajectoryPos(start, 30.0f, speed, t).y, 0.005f + 0.25f * t);
  }
}

TEST_F(AimTest, DragsShorterOrLongerThanTheLimitsLaunchAtTheLimitsSpeeds) {
  const Vec2 root = archer_->CURRENT_POS();
  struct Case {
    float length, speed;
  };
  for (Case c : {Case{0.1f, 5.88f}, Case{12.0f, 35.8f}}) {
    Vec2 down = root + Vec2{2 + 0.5f * c.length, 1};
    Vec2 finger = down + Vec2{-c.length, 0} * 0.5f + Vec2{0, c.length * 0.866f};
    Press(down);
    HoldAt(finger, 2);
    Release(finger);
    std::vector<Arrow*> shot = AwaitShot();
    ASSERT_EQ(shot.size(), 1u) << c.length;
    // Within a frame of gravity of the launch speed.
    EXPECT_NEAR(shot[0]->GetComponent<engine::Rigidbody2D>()->velocity().Length(), c.speed, 0.6f)
        << c.length;
    Frames(40);  // the next shot may go
    for (Arrow* a : Flying()) a->Destroy();
  }
}

TEST_F(AimTest, AFingerBehindTheArcherLeavesTheAimAndTheDotsButTheReleaseShootsThatWay) {
  const Vec2 root = archer_->CURRENT_POS();
  Press(root + Vec2{3, 0});
  HoldAt(root + Vec2{4, 2}, 3);
  float angle = input_->fCurrentAngleOfShotting;
  std::vector<Vec2> dots = Dots();
  Vec2 behind = root + Vec2{-2, 1};
  HoldAt(behind, 3);
  EXPECT_EQ(input_->fCurrentAngleOfShotting, angle);
  EXPECT_EQ(Dots(), dots);
  EXPECT_NEAR(input_->vInputUp.x, behind.x, 1e-3f);
  EXPECT_NEAR(input_->vInputUp.y, behind.y, 1e-3f);
  Release(behind);
  std::vector<Arrow*> shot = AwaitShot();
  ASSERT_EQ(shot.size(), 1u);
  Vec2 v = shot[0]->GetComponent<engine::Rigidbody2D>()->velocity();
  EXPECT_LT(v.x, 0.0f);  // backwards, towards the finger
}

TEST_F(AimTest, AFingerBelowTheArcherAimsDownAtANegativeAngle) {
  const Vec2 root = archer_->CURRENT_POS();
  Press(root + Vec2{3, 3});
  HoldAt(root + Vec2{1.5f, -1.5f}, 2);
  EXPECT_NEAR(input_->fCurrentAngleOfShotting, -45.0f, 0.05f);
}

TEST_F(AimTest, APressAndReleaseWithoutAHeldFrameShootsWithTheLastDrag) {
  const Vec2 root = archer_->CURRENT_POS();
  Press(root + Vec2{2, 3});
  HoldAt(root + Vec2{4, 3}, 2);
  Release(root + Vec2{4, 3});
  AwaitShot();
  Frames(40);
  for (Arrow* a : Flying()) a->Destroy();
  float distance = input_->fDistance;
  Input::PushPointerMove(Screen({5, -2}));
  Input::PushPointerDown(Screen({5, -2}));
  Input::PushPointerUp(Screen({5, -2}));
  Frames(2);
  std::vector<Arrow*> shot = AwaitShot();
  ASSERT_EQ(shot.size(), 1u);
  EXPECT_EQ(input_->fDistance, distance);
  Vec2 v = shot[0]->GetComponent<engine::Rigidbody2D>()->velocity();
  EXPECT_NEAR(v.AngleDeg(), (Vec2{4, 3}).AngleDeg(), 2.0f);
}

TEST_F(AimTest, APopupStopsTheAimAndItComesBackAMomentAfterTheLastOneCloses) {
  TheEventManager::PostGameEvent_OnShowPopup();
  EXPECT_FALSE(input_->bAllowDraw);
  // Held through it: nothing is seen, not even the release.
  Press({0, 0});
  HoldAt({2, 2}, 2);
  Release({2, 2});
  EXPECT_FALSE(input_->isTouching);
  EXPECT_TRUE(Flying().empty());
  TheEventManager::PostGameEvent_OnHidePopup();
  Seconds(0.1f);
  EXPECT_FALSE(input_->bAllowDraw);
  Seconds(0.15f);
  EXPECT_TRUE(input_->bAllowDraw);
}

TEST_F(AimTest, ClosingOneOfTwoPopupsLeavesTheAimBlocked) {
  TheUiManager* ui = TheUiManager::Instance();
  ASSERT_NE(ui, nullptr);
  ui->ShowPopup(TheUiManager::POP_UP::pause);
  ui->ShowPopup(TheUiManager::POP_UP::setting);
  ui->HidePopup(TheUiManager::POP_UP::setting);
  Seconds(0.5f);
  EXPECT_FALSE(input_->bAllowDraw);
  ui->HidePopup(TheUiManager::POP_UP::pause);
  Seconds(0.5f);
  EXPECT_TRUE(input_->bAllowDraw);
}

TEST_F(AimTest, AnArrowShotStraightUpPassesTheCanopyAndGlancesOffItComingDown) {
  const Vec2 root = archer_->CURRENT_POS();
  int hp = archer_->iCurrent_Hp;
  Press(root + Vec2{0.05f, 1.5f});
  HoldAt(root + Vec2{0.05f, 4.5f}, 3);  // 3 units: 18.2 a second, straight up
  Release(root + Vec2{0.05f, 4.5f});
  std::vector<Arrow*> shot = AwaitShot();
  ASSERT_EQ(shot.size(), 1u);
  Arrow* arrow = shot[0];
  auto* rb = arrow->GetComponent<engine::Rigidbody2D>();
  float highest = -100;
  bool fell = false, thrownBack = false;
  for (int i = 0; i < 150 && arrow->gameObject().activeInHierarchy() && !thrownBack; ++i) {
    Frames(1);
    highest = std::max(highest, arrow->CURRENT_POS().y);
    fell |= rb->velocity().y < -5.0f;
    thrownBack = fell && rb->velocity().y > 5.0f;
  }
  EXPECT_GT(highest, root.y + 5.0f);  // through the canopy on its way up
  EXPECT_TRUE(thrownBack);            // and off it on its way down
  EXPECT_GT(arrow->CURRENT_POS().y, root.y + 2.0f);
  EXPECT_EQ(archer_->iCurrent_Hp, hp);
}

TEST_F(AimTest, APressOnTheArcherOrAnEnemyStartsADragToo) {
  CharacterBase* enemy = nullptr;
  ASSERT_TRUE(FramesUntil([&] {
    for (CharacterBase* c : world().FindObjectsOfType<CharacterBase>())
      if (!c->IsPlayer() && c->m_tranBody && std::fabs(c->CURRENT_POS().x) < 11) enemy = c;
    return enemy != nullptr;
  }));
  for (CharacterBase* who : {static_cast<CharacterBase*>(archer_), enemy}) {
    Vec2 chest = who->m_tranBody->position();
    ASSERT_NE(engine::Physics2D::OverlapPoint(chest), nullptr);
    Press(chest);
    EXPECT_TRUE(input_->isTouching) << who->gameObject().name();
    Release(chest);
    Frames(30);
  }
}

// Drags that must not aim: one that began where the battlefield's touch area does not reach,
// and any while the archer is dead. Dots left on screen are parked by the first's release and
// left alone while the archer is dead (no input is seen at all then).
struct IgnoredDrag {
  const char* name;
  bool areaOff;     // the press lands outside the touch area
  bool archerDead;  // the archer is dead
  bool parkedAfterRelease;
  bool armedAfter;  // a press the dead archer's input never saw the release of stays armed
  friend void PrintTo(const IgnoredDrag& c, std::ostream* os) { *os << c.name; }
};

class IgnoredDragTest : public AimTest, public ::testing::WithParamInterface<IgnoredDrag> {};

TEST_P(IgnoredDragTest, NeitherDrawsDotsNorShoots) {
  const IgnoredDrag& c = GetParam();
  const Vec2 root = archer_->CURRENT_POS();
  // Dots where an earlier aim left them.
  input_->m_DrawTrajectoryPath.Draw(root + Vec2{1, 1}, 40.0f, 20.0f);
  std::vector<Vec2> left = Dots();
  if (c.areaOff) Game().GetComponent<engine::Collider2D>()->enabled(false);
  if (c.archerDead) archer_->iCurrent_Hp = 0;
  Press(root + Vec2{3, 1});
  EXPECT_FALSE(input_->isTouching);
  HoldAt(root + Vec2{5, 3}, 5);
  EXPECT_EQ(Dots(), left);
  Release(root + Vec2{5, 3});
  Frames(20);
  EXPECT_TRUE(Flying().empty());
  EXPECT_EQ(Game().IsShotTouching, c.armedAfter);
  if (c.parkedAfterRelease)
    for (Vec2 d : Dots()) EXPECT_EQ(d, (Vec2{1000, 1000}));
  else
    EXPECT_EQ(Dots(), left);
}

INSTANTIATE_TEST_SUITE_P(Cases, IgnoredDragTest,
                         ::testing::Values(IgnoredDrag{"OutsideTheTouchArea", true, false, true,
                                                       false},
                                           IgnoredDrag{"ArcherDead", false, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AimTest, AnArrowShotStraightUpGlancesOffTheCanopyOnceThenFallsIntoTheGround) {
  const Vec2 root = archer_->CURRENT_POS();
  int hp = archer_->iCurrent_Hp;
  Press(root + Vec2{0.05f, 1.5f});
  HoldAt(root + Vec2{0.05f, 4.5f}, 3);
  Release(root + Vec2{0.05f, 4.5f});
  std::vector<Arrow*> shot = AwaitShot();
  ASSERT_EQ(shot.size(), 1u);
  Arrow* arrow = shot[0];
  auto* rb = arrow->GetComponent<engine::Rigidbody2D>();
  int bounces = 0;
  float last = 0;
  Vec2 at;
  const double start = engine::Time::time();
  for (int i = 0; i < 200 && arrow->gameObject().activeInHierarchy(); ++i) {
    at = arrow->CURRENT_POS();
    Frames(1);
    float vy = rb->velocity().y;
    bounces += last < -3.0f && vy > 3.0f;
    last = vy;
  }
  EXPECT_EQ(bounces, 1) << "it bobbed on the canopy";
  // It came down into the ground beside the archer before its time was up, and stays in it.
  EXPECT_LT(engine::Time::time() - start, 2.9);
  EXPECT_LT(at.y, root.y + 0.5f);  // its point in the ground at the archer's feet
  ASSERT_NE(arrow->objEffectDetail.get(), nullptr);
  EXPECT_TRUE(arrow->objEffectDetail->activeInHierarchy());
  EXPECT_EQ(archer_->iCurrent_Hp, hp);
}

// ---- keys and gamepad ---------------------------------------------------------------------

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::KeyCode;

class KeyAimTest : public AimTest {
 protected:
  void Hold(KeyCode k, int frames) {
    Input::PushKey(k, true);
    Frames(frames);
    Input::PushKey(k, false);
    Frames(1);
  }
  void HoldPad(GamepadButton b, int frames) {
    Input::PushGamepadButton(b, true);
    Frames(frames);
    Input::PushGamepadButton(b, false);
    Frames(1);
  }
  // The dots where the aim's angle and pull say they are.
  void ExpectDotsOfTheAim() {
    const float speed = 5.0f + 4.4f * input_->fPadPull;
    Vec2 bow = archer_->m_tranAttackPoint->position();
    TrajectoryPath arc;
    std::vector<Vec2> dots = Dots();
    ASSERT_EQ(dots.size(), 5u);
    for (size_t i = 0; i < dots.size(); ++i) {
      Vec2 want = arc.GetTrajectoryPos(bow, input_->fPadAngle, speed, (float(i) + 0.1f) * 0.02f);
      EXPECT_NEAR(dots[i].x, want.x, 1e-3f);
      EXPECT_NEAR(dots[i].y, want.y, 1e-3f);
    }
  }
  static Vec2 Velocity(Arrow* a) { return a->GetComponent<engine::Rigidbody2D>()->velocity(); }
};

TEST_F(KeyAimTest, ArrowKeysTurnAndPullTheAimAndSpaceLetGoShootsAlongIt) {
  const float angle = input_->fPadAngle, pull = input_->fPadPull;
  Hold(KeyCode::Up, 30);  // half a second at 40 degrees a second
  EXPECT_NEAR(input_->fPadAngle, angle + 20.0f, 0.01f);
  EXPECT_TRUE(input_->isTouching);  // the archer turns with it, the dots show it
  ExpectDotsOfTheAim();
  Hold(KeyCode::Right, 15);
  EXPECT_NEAR(input_->fPadPull, pull + 0.85f, 0.01f);
  Hold(KeyCode::Left, 6);
  Hold(KeyCode::Down, 3);
  EXPECT_NEAR(input_->fPadAngle, angle + 18.0f, 0.01f);
  EXPECT_NEAR(input_->fPadPull, pull + 0.51f, 0.01f);
  ExpectDotsOfTheAim();
  EXPECT_TRUE(Flying().empty());

  Hold(KeyCode::Space, 10);
  std::vector<Arrow*> shot = AwaitShot();
  ASSERT_EQ(shot.size(), 1u);
  Vec2 v = Velocity(shot[0]);
  EXPECT_NEAR(v.Length(), 5.0f + 4.4f * (pull + 0.51f), 0.6f);
  EXPECT_NEAR(v.AngleDeg(), angle + 18.0f, 2.0f);
  // The aim stays shown a moment for the next shot, then the dots park.
  EXPECT_TRUE(input_->isTouching);
  Seconds(1.1f);
  EXPECT_FALSE(input_->isTouching);
  EXPECT_EQ(Dots()[0], (Vec2{1000, 1000}));
}

TEST_F(KeyAimTest, SpaceHeldOverASecondFiresTwoAsAFingersHoldDoes) {
  Input::PushKey(KeyCode::Space, true);
  Frames(70);
  EXPECT_GT(input_->fTouchingTime, 1.0f);
  EXPECT_EQ(archer_->eStatusSpecical, Character::STATUS_SPECICAL::_supper);
  Input::PushKey(KeyCode::Space, false);
  Frames(20);
  EXPECT_EQ(Flying().size(), 2u);
  Seconds(0.5f);
  for (Arrow* a : Flying()) a->Destroy();
  Hold(KeyCode::Space, 10);
  Frames(15);
  EXPECT_EQ(Flying().size(), 1u);
}

TEST_F(KeyAimTest, TheGamepadsStickAndPadAimAndItsAShoots) {
  const float angle = input_->fPadAngle, pull = input_->fPadPull;
  // The stick up, fully, then a lean right halfway past its dead zone.
  Input::PushGamepadAxis(GamepadAxis::LeftY, -1.0f);
  Frames(30);
  Input::PushGamepadAxis(GamepadAxis::LeftY, 0.1f);  // within the dead zone: nothing
  Input::PushGamepadAxis(GamepadAxis::LeftX, 0.625f);
  Frames(20);
  Input::PushGamepadAxis(GamepadAxis::LeftX, 0.0f);
  Frames(1);
  EXPECT_NEAR(input_->fPadAngle, angle + 20.0f, 0.01f);
  EXPECT_NEAR(input_->fPadPull, pull + 0.5f * 3.4f * 20 / 60, 0.01f);
  HoldPad(GamepadButton::DPadDown, 15);
  EXPECT_NEAR(input_->fPadAngle, angle + 10.0f, 0.01f);
  ExpectDotsOfTheAim();
  HoldPad(GamepadButton::South, 5);
  std::vector<Arrow*> shot = AwaitShot();
  ASSERT_EQ(shot.size(), 1u);
  EXPECT_NEAR(Velocity(shot[0]).AngleDeg(), angle + 10.0f, 2.0f);
}

TEST_F(KeyAimTest, TheAimStaysWithinItsLimits) {
  Hold(KeyCode::Up, 400);
  EXPECT_EQ(input_->fPadAngle, PlayerInput::kPadMaxAngle);
  Hold(KeyCode::Down, 400);
  EXPECT_EQ(input_->fPadAngle, PlayerInput::kPadMinAngle);
  Hold(KeyCode::Right, 200);
  EXPECT_EQ(input_->fPadPull, input_->_maxDistance);
  Hold(KeyCode::Left, 200);
  EXPECT_EQ(input_->fPadPull, 0.2f);
}

TEST_F(KeyAimTest, BehindAPopupTheKeysNeitherAimNorShoot) {
  TheUiManager::Instance()->ShowPopup(TheUiManager::POP_UP::pause);
  const float angle = input_->fPadAngle;
  Hold(KeyCode::Up, 20);
  Hold(KeyCode::Space, 5);
  EXPECT_EQ(input_->fPadAngle, angle);
  EXPECT_FALSE(input_->isTouching);
  Seconds(0.5f);
  EXPECT_TRUE(Flying().empty());
}

TEST_F(KeyAimTest, AFingersPressTakesTheAimFromTheKeys) {
  Input::PushKey(KeyCode::Space, true);
  Frames(5);
  const Vec2 root = archer_->CURRENT_POS();
  Press(root + Vec2{2, 3});
  EXPECT_FALSE(input_->isPadAiming);
  HoldAt(root + Vec2{4, 3}, 3);
  Input::PushKey(KeyCode::Space, false);  // let go during the drag: the finger's aim holds on
  Frames(2);
  EXPECT_TRUE(Flying().empty());
  Release(root + Vec2{4, 3});
  std::vector<Arrow*> shot = AwaitShot();
  ASSERT_EQ(shot.size(), 1u);
  EXPECT_NEAR(Velocity(shot[0]).AngleDeg(), (Vec2{4, 3}).AngleDeg(), 2.0f);
}
