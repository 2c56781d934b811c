// Kinematic bodies moved through their transforms (curve flight, animated parts): a move is
// travelled over the frame's physics steps and swept, however long it is. Jumps (parking at
// the hiding place, reusing a pooled object, placing what was just switched on, a blink) sweep
// nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics_fixture.h"

using engine::BodyType;
using engine::GameObject;
using engine::Vec2;

namespace {
// Moves its object along +x by its speed each frame, as curve flight does.
struct Fly : engine::Component {
  float speed = 0;
  void Update() override { transform().Translate({speed * engine::Time::deltaTime(), 0}); }
};

struct MoverCase {
  const char* name;
  float speed;  // units per second
  float fps;
  bool moverTrigger;
  bool targetHasBody;  // a kinematic body part; else a collider on its own
  friend void PrintTo(const MoverCase& m, std::ostream* os) { *os << m.name; }
};
}  // namespace

class KinematicMoverTest : public PhysicsTest, public ::testing::WithParamInterface<MoverCase> {};

TEST_P(KinematicMoverTest, AFastMoverHitsAThinTriggerOnItsWay) {
  const MoverCase& m = GetParam();
  // Wherever the mover stands at the end of a frame, it is clear of the target.
  for (float start : {-0.5f, -1.3f, -2.1f}) {
    world().Clear();
    j.clear();
    GameObject* target =
        Box("target", {3, 0}, {0.1f, 1}, m.targetHasBody, BodyType::Kinematic, true);
    GameObject* mover =
        Box("mover", {start, 0}, {0.3f, 0.05f}, true, BodyType::Kinematic, m.moverTrigger);
    mover->AddComponent<Fly>()->speed = m.speed;
    Log(target, "target");
    Log(mover, "mover");
    Frames(static_cast<int>(m.fps * 12 / m.speed) + 2, 1.0f / m.fps);
    EXPECT_EQ(Count("target:trigger-enter:mover"), 1u) << m.name << " from " << start;
    EXPECT_EQ(Count("mover:trigger-enter:target"), 1u) << m.name << " from " << start;
    EXPECT_EQ(Count("target:trigger-exit:mover"), 1u) << m.name << " from " << start;
    EXPECT_GT(mover->transform().position().x, 8.0f);
    EXPECT_EQ(target->transform().position(), Vec2(3, 0));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, KinematicMoverTest,
    ::testing::Values(MoverCase{"Trigger120At60", 120, 60, true, true},
                      MoverCase{"Solid120At60", 120, 60, false, true},
                      MoverCase{"Trigger120At60PastAStaticTrigger", 120, 60, true, false},
                      MoverCase{"Trigger60At20", 60, 20, true, true},
                      MoverCase{"Solid60At20", 60, 20, false, true},
                      MoverCase{"Trigger60At20PastAStaticTrigger", 60, 20, true, false},
                      MoverCase{"Trigger300At60", 300, 60, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

using PhysicsMoversTest = PhysicsTest;

TEST_F(PhysicsMoversTest, AMoveIsTravelledOverTheFramesStepsAtItsOwnSpeed) {
  // A solid kinematic bat swung by its transform strikes a resting ball: the ball feels the
  // bat's true speed, not the whole frame's move crammed into the first step.
  struct Case {
    float speed, fps;
  };
  for (Case c : {Case{30, 30}, Case{60, 20}, Case{20, 60}}) {
    world().Clear();
    j.clear();
    engine::Physics2D::gravity({0, 0});
    GameObject* ball = world().CreateObject("ball");
    ball->transform().position({3, 0});
    ball->AddComponent<engine::Rigidbody2D>();
    ball->AddComponent<engine::CircleCollider2D>()->radius(0.2f);
    ContactLog* log = Log(ball, "ball");
    GameObject* bat = Box("bat", {0, 0}, {0.2f, 1}, true, BodyType::Kinematic);
    bat->AddComponent<Fly>()->speed = c.speed;
    Frames(static_cast<int>(c.fps * 3 / c.speed) + 3, 1.0f / c.fps);
    ASSERT_EQ(log->collisions.size(), 1u) << c.speed << " at " << c.fps;
    EXPECT_NEAR(-log->collisions[0].relativeVelocity.x, c.speed, 0.05f * c.speed)
        << c.speed << " at " << c.fps;
    EXPECT_GT(Body(ball)->velocity().x, 0.9f * c.speed);  // knocked ahead of the bat
  }
}

namespace {
enum class Jump { Transform, BodyPosition, TeleportRoot, WhileOff, ThenOff, OnThenPlaced };
struct JumpCase {
  const char* name;
  Jump how;
  bool sweeps;
  friend void PrintTo(const JumpCase& k, std::ostream* os) { *os << k.name; }
};
constexpr Vec2 kHiding{1000, 1000};
}  // namespace

class KinematicJumpTest : public PhysicsTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(KinematicJumpTest, OnlyAPlainTransformMoveSweepsTheWay) {
  const JumpCase& k = GetParam();
  // A body part lies on the way from the field to the hiding place.
  GameObject* part = Box("part", {2, 2}, {0.1f, 1}, true, BodyType::Kinematic, true);
  GameObject* root = world().CreateObject("mage");
  GameObject* arrow =
      Box("arrow", {0, 0}, {0.3f, 0.05f}, true, BodyType::Kinematic, true, &root->transform());
  Log(part, "part");
  Frames(2);
  switch (k.how) {
    case Jump::Transform:
      arrow->transform().position(kHiding);
      break;
    case Jump::BodyPosition:
      Body(arrow)->position(kHiding);
      break;
    case Jump::TeleportRoot:
      engine::Physics2D::Teleport(root->transform(), kHiding);
      break;
    case Jump::WhileOff:
      arrow->SetActive(false);
      Frames(1);
      arrow->transform().position(kHiding);
      arrow->SetActive(true);
      break;
    case Jump::ThenOff:
      arrow->transform().position(kHiding);
      arrow->SetActive(false);
      Frames(1);
      arrow->SetActive(true);
      break;
    case Jump::OnThenPlaced:  // switched on, then placed before it took a step
      arrow->SetActive(false);
      Frames(1);
      arrow->SetActive(true);
      arrow->transform().position(kHiding);
      break;
  }
  Frames(3);
  EXPECT_EQ(Count("part:trigger-enter:arrow"), k.sweeps ? 1u : 0u);
  EXPECT_EQ(Count("part:trigger-exit:arrow"), k.sweeps ? 1u : 0u);
  EXPECT_EQ(arrow->transform().position(), kHiding);
  EXPECT_TRUE(arrow->GetComponent<engine::Collider2D>()->OverlapPoint(kHiding));

  // Back from the hiding place by the same way: the body is there, and it sweeps from there.
  j.clear();
  arrow->transform().position({1, 2});
  Frames(1);
  arrow->transform().position({3, 2});
  Frames(2);
  EXPECT_EQ(j, (std::vector<std::string>{"part:trigger-enter:arrow", "part:trigger-exit:arrow"}))
      << "the move from the hiding place back to the field sweeps only if it is not a jump";
}

INSTANTIATE_TEST_SUITE_P(Ways, KinematicJumpTest,
                         ::testing::Values(JumpCase{"TransformMove", Jump::Transform, true},
                                           JumpCase{"BodyPosition", Jump::BodyPosition, false},
                                           JumpCase{"TeleportRoot", Jump::TeleportRoot, false},
                                           JumpCase{"MovedWhileOff", Jump::WhileOff, false},
                                           JumpCase{"MovedThenOff", Jump::ThenOff, false},
                                           JumpCase{"SwitchedOnThenPlaced", Jump::OnThenPlaced,
                                                    false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsMoversTest, AQueryBetweenStepsSeesTheMoveWithoutCuttingItsSweep) {
  GameObject* part = Box("part", {2, 0}, {0.1f, 1}, true, BodyType::Kinematic, true);
  GameObject* arrow = Box("arrow", {0, 0}, {0.3f, 0.05f}, true, BodyType::Kinematic, true);
  Log(part, "part");
  Frames(1);
  arrow->transform().position({4, 0});
  // Asked where it is before physics steps again (a press, an explosion query).
  EXPECT_EQ(engine::Physics2D::OverlapPoint({4, 0}), arrow->GetComponent<engine::Collider2D>());
  EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0}), nullptr);
  Frames(2);
  EXPECT_EQ(j, (std::vector<std::string>{"part:trigger-enter:arrow", "part:trigger-exit:arrow"}));
}

TEST_F(PhysicsMoversTest, ACurveArrowTurnedPhysicalMidFrameFallsFromWhereItWas) {
  // At 20 fps a frame's move takes three steps; the arrow turns dynamic on a hit in the first.
  struct Bounce : engine::Component {
    bool hit = false;
    Vec2 at;
    void OnTriggerEnter2D(engine::Collider2D&) override {
      if (hit) return;
      hit = true;
      GetComponent<engine::Rigidbody2D>()->bodyType(BodyType::Dynamic);
      at = transform().position();
    }
  };
  engine::Physics2D::gravity({0, 0});
  Box("shield", {1.5f, 0}, {0.1f, 1}, true, BodyType::Kinematic, true);
  GameObject* arrow = Box("arrow", {0, 0}, {0.3f, 0.05f}, true, BodyType::Kinematic, true);
  auto* bounce = arrow->AddComponent<Bounce>();
  Frames(1, 1.0f / 20);
  arrow->transform().position({3, 0});  // one unit a step over the next frame's three steps
  Frames(1, 1.0f / 20);
  ASSERT_TRUE(bounce->hit);
  // Where the body was when it hit, not where its transform was sent.
  EXPECT_LT(bounce->at.x, 2.1f);
  EXPECT_GT(bounce->at.x, 0.9f);
  EXPECT_NEAR(arrow->transform().position().x, bounce->at.x, 1e-4f);
}
