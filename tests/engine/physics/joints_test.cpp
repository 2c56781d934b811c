#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics_fixture.h"

using engine::BodyType;
using engine::GameObject;
using engine::HingeJoint2D;
using engine::Vec2;

namespace {
class PhysicsJointsTest : public PhysicsTest {
 protected:
  // A pendulum: a dynamic bob hinged at its top end to a fixed pivot.
  void MakePendulum() {
    pivot = Box("pivot", {0, 0}, {0.2f, 0.2f}, true, BodyType::Static);
    bob = Box("bob", {2, 0}, {0.4f, 0.4f});
    joint = bob->AddComponent<HingeJoint2D>();
    joint->connectedBody(Body(pivot));
    joint->anchor({-2, 0});  // at the pivot
  }
  float Reach() const { return Vec2::Distance(bob->transform().position(), {0, 0}); }
  GameObject* pivot = nullptr;
  GameObject* bob = nullptr;
  HingeJoint2D* joint = nullptr;
};
}  // namespace

TEST_F(PhysicsJointsTest, AHingeHoldsWhileOnAndLetsGoWhenOff) {
  MakePendulum();
  Frames(1);
  EXPECT_TRUE(joint->live());
  float lowest = 0;
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    EXPECT_NEAR(Reach(), 2.0f, 0.02f);
    lowest = std::min(lowest, bob->transform().position().y);
  }
  EXPECT_LT(lowest, -1.9f);  // it swung down on its arm

  joint->enabled(false);
  EXPECT_FALSE(joint->live());
  Frames(60);
  EXPECT_GT(Reach(), 3.0f);  // fell away

  // On again: the anchor is pinned where it is now, and holds there.
  joint->enabled(true);
  Frames(1);
  Vec2 pin = pivot->transform().TransformPoint(joint->connectedAnchor());
  EXPECT_LT(Vec2::Distance(bob->transform().TransformPoint(joint->anchor()), pin), 0.01f);
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    EXPECT_LT(Vec2::Distance(bob->transform().TransformPoint(joint->anchor()), pin), 0.05f);
  }
}

TEST_F(PhysicsJointsTest, LimitsKeepTheAngle) {
  MakePendulum();
  joint->useLimits(true);
  joint->limits({-20, 20});
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    EXPECT_GE(joint->jointAngle(), -30.0f);  // a limit gives a little when hit hard
    EXPECT_LE(joint->jointAngle(), 30.0f);
  }
  EXPECT_NEAR(joint->jointAngle(), -20.0f, 1.0f);
  EXPECT_LT(bob->transform().position().y, -0.5f);
  EXPECT_GT(bob->transform().position().y, -0.8f);  // 2 sin 20 = 0.68 below the pivot
}

TEST_F(PhysicsJointsTest, AJointGoesWithItsBodyAndComesBackWithIt) {
  MakePendulum();
  Frames(1);
  pivot->SetActive(false);
  EXPECT_FALSE(joint->live());
  Frames(1);
  EXPECT_FALSE(joint->live());
  pivot->SetActive(true);
  Frames(1);
  EXPECT_TRUE(joint->live());
  engine::Destroy(pivot);
  Frames(2);
  EXPECT_FALSE(joint->live());  // its partner is gone for good
}

// The ragdoll of a fighter: kinematic parts that follow the animation with their joints off;
// on death the parts turn dynamic and the joints on, and the body falls in one piece.
TEST_F(PhysicsJointsTest, RagdollPartsFollowTheAnimationThenFallTogether) {
  Box("ground", {0, -3}, {20, 1}, false);
  GameObject* fighter = world().CreateObject("fighter");
  GameObject* torso =
      Box("torso", {0, 0}, {0.6f, 1.2f}, true, BodyType::Dynamic, true, &fighter->transform());
  GameObject* head = world().CreateObject("head", &torso->transform());
  head->transform().localPosition({0, 0.9f});
  head->AddComponent<engine::Rigidbody2D>();
  head->AddComponent<engine::CircleCollider2D>()->radius(0.3f);
  head->GetComponent<engine::Collider2D>()->isTrigger(true);
  auto* neck = head->AddComponent<HingeJoint2D>();
  neck->connectedBody(Body(torso));
  neck->anchor({0, -0.3f});
  neck->useLimits(true);
  neck->limits({-30, 30});

  // The start step of a fighter: parts kinematic, joints off.
  for (GameObject* part : {torso, head}) Body(part)->bodyType(BodyType::Kinematic);
  neck->enabled(false);

  // "Animation": the fighter walks and nods; the parts follow exactly.
  for (int i = 0; i < 30; ++i) {
    fighter->transform().Translate({0.05f, 0});
    head->transform().localRotation(10.0f * std::sin(i * 0.3f));
    Frames(1);
  }
  EXPECT_NEAR(torso->transform().position().x, 1.5f, 1e-4f);
  EXPECT_NEAR(head->transform().position().y, 0.9f, 1e-4f);
  EXPECT_NEAR(head->transform().localPosition().x, 0.0f, 1e-4f);

  // Death: dynamic, solid, jointed.
  for (GameObject* part : {torso, head}) {
    Body(part)->bodyType(BodyType::Dynamic);
    part->GetComponent<engine::Collider2D>()->isTrigger(false);
  }
  neck->enabled(true);
  Body(head)->AddImpulse({1, 1});
  Frames(180);
  Vec2 neckOnTorso = torso->transform().TransformPoint({0, 0.6f});
  Vec2 neckOnHead = head->transform().TransformPoint({0, -0.3f});
  EXPECT_LT(Vec2::Distance(neckOnTorso, neckOnHead), 0.05f);  // still joined
  EXPECT_LT(torso->transform().position().y, -1.5f);          // lying on the ground
  EXPECT_GT(torso->transform().position().y, -2.6f);
}
