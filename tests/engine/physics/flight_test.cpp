// Arrows as the battle flies them: an enemy arrow on a curve (kinematic trigger) meets the
// animated body parts of an archer (kinematic triggers under a moving root); on the hit it
// turns into a falling physical arrow, all from inside the contact callback.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics_fixture.h"

using engine::BodyType;
using engine::GameObject;
using engine::Vec2;

namespace {
// Moves its object along a raised curve each frame, as curve flight does.
struct CurveFlight : engine::Component {
  Vec2 from, to;
  float high = 2.0f, t = 0.0f, speed = 1.0f;
  bool flying = true;
  int hits = 0;
  std::string hitName;
  void Update() override {
    if (!flying || engine::Time::timeScale() == 0) return;
    t += engine::Time::deltaTime() * speed;
    Vec2 p = Vec2::Lerp(from, to, t);
    p.y += high * 4.0f * t * (1.0f - t);
    Vec2 old = transform().position();
    transform().rotation((p - old).AngleDeg() - 90.0f);
    transform().position(p);
  }
  void OnTriggerEnter2D(engine::Collider2D& other) override {
    if (!flying) return;
    ++hits;
    hitName = other.gameObject().name();
    // Bounce: physical from now on, solid, thrown back at a fifth of its speed.
    flying = false;
    auto* rb = GetComponent<engine::Rigidbody2D>();
    GetComponent<engine::Collider2D>()->isTrigger(false);
    rb->bodyType(BodyType::Dynamic);
    rb->velocity({});
    rb->AddImpulse({-2.0f, 1.0f});
  }
};

// Nods and sways its object, as the animator does with body parts.
struct Sway : engine::Component {
  float phase = 0;
  void Update() override {
    phase += engine::Time::deltaTime();
    transform().localRotation(10.0f * std::sin(phase * 5.0f));
  }
};
}  // namespace

using PhysicsFlightTest = PhysicsTest;

TEST_F(PhysicsFlightTest, ACurveFlyingArrowHitsAnAnimatedKinematicHeadAndFallsOff) {
  Box("ground", {0, -4}, {30, 1}, false);
  GameObject* archer = world().CreateObject("archer");
  archer->transform().position({-6.5f, -3.0f});
  archer->AddComponent<Sway>();
  GameObject* body = Box("body", {-6.5f, -2.5f}, {0.6f, 1.0f}, true, BodyType::Kinematic, true,
                         &archer->transform());
  GameObject* head = world().CreateObject("head", &body->transform());
  head->transform().localPosition({0, 0.9f});
  head->AddComponent<engine::Rigidbody2D>()->bodyType(BodyType::Kinematic);
  auto* skull = head->AddComponent<engine::CircleCollider2D>();
  skull->radius(0.3f);
  skull->isTrigger(true);
  ContactLog* headLog = Log(head, "head");

  GameObject* arrow = Box("arrow", {6, -1}, {0.08f, 0.6f}, true, BodyType::Kinematic, true);
  Body(arrow)->gravityScale(3);
  auto* flight = arrow->AddComponent<CurveFlight>();
  flight->from = {6, -1};
  flight->to = head->transform().position();
  flight->speed = 0.75f;

  Frames(150);
  EXPECT_EQ(flight->hits, 1);
  EXPECT_EQ(flight->hitName, "head");
  // The head heard the hit first; remade as a solid arrow it met the head again (one more
  // enter) and left it for good: as many exits as enters.
  ASSERT_FALSE(j.empty());
  EXPECT_EQ(j.front(), "head:trigger-enter:arrow");
  EXPECT_EQ(Count("head:trigger-exit:arrow"), Count("head:trigger-enter:arrow"));
  (void)headLog;
  // It bounced back and fell to the ground, now a solid dynamic body.
  EXPECT_EQ(Body(arrow)->bodyType(), BodyType::Dynamic);
  EXPECT_LT(arrow->transform().position().x, flight->to.x + 0.5f);
  EXPECT_LT(arrow->transform().position().y, -2.9f);
  EXPECT_GT(arrow->transform().position().y, -3.6f);  // lying on the ground
  // The archer's parts never moved off their animated places.
  EXPECT_NEAR(head->transform().localPosition().y, 0.9f, 1e-4f);
}

TEST_F(PhysicsFlightTest, APausedBattleHoldsCurveFlightAndPhysicsFlightAlike) {
  GameObject* arrow = Box("arrow", {0, 0}, {0.08f, 0.6f}, true, BodyType::Kinematic, true);
  auto* flight = arrow->AddComponent<CurveFlight>();
  flight->from = {0, 0};
  flight->to = {8, 0};
  GameObject* shot = Box("shot", {0, 2}, {0.08f, 0.6f});
  Body(shot)->gravityScale(3);
  Body(shot)->bullet(true);
  Body(shot)->AddImpulse({8, 8});
  Frames(20);
  Vec2 a = arrow->transform().position(), s = shot->transform().position();
  engine::Time::timeScale(0);  // a popup is open
  Frames(120);
  EXPECT_EQ(arrow->transform().position(), a);
  EXPECT_EQ(shot->transform().position(), s);
  EXPECT_EQ(Body(shot)->velocity().x, 8.0f);
  engine::Time::timeScale(1);
  Frames(5);
  EXPECT_GT(arrow->transform().position().x, a.x);
  EXPECT_GT(shot->transform().position().x, s.x);
}

TEST_F(PhysicsFlightTest, AFastCurveArrowCrossingAThinPartBetweenStepsStillHitsIt) {
  // Never overlapping where a step ends: the arrow spans 0.6 k +- 0.15.
  GameObject* part = Box("part", {3.3f, 0}, {0.05f, 1}, true, BodyType::Kinematic, true);
  GameObject* cover = Box("cover", {6.3f, 0}, {0.05f, 1}, false);  // a static solid cover
  GameObject* arrow = Box("arrow", {0, 0}, {0.3f, 0.05f}, true, BodyType::Kinematic, true);
  Log(part, "part");
  Log(cover, "cover");
  for (int i = 0; i < 16; ++i) {  // 0.6 units a frame, moved by its transform
    arrow->transform().Translate({0.6f, 0});
    Frames(1);
  }
  EXPECT_EQ(j, (std::vector<std::string>{"part:trigger-enter:arrow", "part:trigger-exit:arrow",
                                         "cover:trigger-enter:arrow", "cover:trigger-exit:arrow"}));
}
