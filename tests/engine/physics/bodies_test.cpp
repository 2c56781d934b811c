#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/log.h"

#include "engine/core/time.h"
#include "engine/physics_fixture.h"

using engine::BodyType;
using engine::ForceMode;
using engine::GameObject;
using engine::Physics2D;
using engine::Rigidbody2D;
using engine::Time;
using engine::Vec2;

using PhysicsBodiesTest = PhysicsTest;

TEST_F(PhysicsBodiesTest, GravityTimesScaleDrivesFallingBodies) {
  GameObject* plain = Box("plain", {0, 0}, {0.2f, 0.2f});
  GameObject* arrow = Box("arrow", {5, 0}, {0.2f, 0.2f});
  Body(arrow)->gravityScale(3);
  Frames(60);
  EXPECT_NEAR(Body(plain)->velocity().y, -9.8f, 0.05f);
  EXPECT_NEAR(Body(arrow)->velocity().y, -29.4f, 0.1f);
  // The transforms follow the bodies: about g t^2 / 2 after one second.
  EXPECT_NEAR(plain->transform().position().y, -4.9f, 0.15f);
  EXPECT_NEAR(arrow->transform().position().y, -14.7f, 0.4f);
  EXPECT_NEAR(arrow->transform().position().x, 5.0f, 1e-5f);
}

TEST_F(PhysicsBodiesTest, AnImpulseGivesVelocityOverMass) {
  struct Case {
    float mass;
    Vec2 impulse;
  };
  for (Case c : {Case{1, {6, 8}}, Case{2, {6, 8}}, Case{0.5f, {-3, 1}}}) {
    GameObject* o = Box("o", {0, 0}, {0.3f, 0.3f});
    Rigidbody2D* rb = Body(o);
    rb->gravityScale(0);
    rb->mass(c.mass);
    rb->AddForce(c.impulse, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().x, c.impulse.x / c.mass, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, c.impulse.y / c.mass, 1e-4f);
    rb->velocity({});
    rb->AddImpulse(c.impulse);
    EXPECT_NEAR(rb->velocity().x, c.impulse.x / c.mass, 1e-4f);
    Frames(30);  // half a second at that speed, in a straight line without gravity
    EXPECT_NEAR(o->transform().position().x, 0.5f * c.impulse.x / c.mass, 1e-3f);
    engine::Destroy(o);
    Frames(1);
  }
}

TEST_F(PhysicsBodiesTest, TimeScaleZeroFreezesEveryBody) {
  GameObject* falling = Box("falling", {0, 5}, {0.5f, 0.5f});
  GameObject* sliding = Box("sliding", {-5, 0}, {0.5f, 0.5f}, true, BodyType::Kinematic);
  Body(sliding)->velocity({2, 0});
  Frames(10);
  Vec2 f0 = falling->transform().position(), s0 = sliding->transform().position();
  Vec2 v0 = Body(falling)->velocity();
  Time::timeScale(0);
  Frames(60);
  EXPECT_EQ(falling->transform().position(), f0);
  EXPECT_EQ(sliding->transform().position(), s0);
  EXPECT_EQ(Body(falling)->velocity(), v0);
  Time::timeScale(1);
  Frames(10);
  EXPECT_LT(falling->transform().position().y, f0.y);
  EXPECT_GT(sliding->transform().position().x, s0.x);
}

TEST_F(PhysicsBodiesTest, KinematicBodiesFollowTheirTransformsAndPushDynamicOnes) {
  GameObject* paddle = Box("paddle", {-3, 0}, {0.5f, 2}, true, BodyType::Kinematic);
  GameObject* crate = Box("crate", {0, 0}, {0.5f, 0.5f});
  Body(crate)->gravityScale(0);
  for (int i = 0; i < 60; ++i) {
    paddle->transform().Translate({0.1f, 0});
    Frames(1);
  }
  // The paddle is exactly where its transform was put; the crate was pushed ahead of it.
  EXPECT_NEAR(paddle->transform().position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(Body(paddle)->velocity().x, 0.0f, 1e-6f);
  EXPECT_GT(crate->transform().position().x, 3.2f);

  // MovePosition sweeps the same way; a jump too far to sweep in one step is a teleport.
  Rigidbody2D* rb = Body(paddle);
  rb->MovePosition({3, 1});
  Frames(1);
  EXPECT_NEAR(paddle->transform().position().y, 1.0f, 1e-4f);
  rb->MovePosition({3, 4});
  rb->MoveRotation(30);
  Frames(1);
  EXPECT_NEAR(paddle->transform().position().y, 4.0f, 1e-4f);
  EXPECT_NEAR(paddle->transform().rotation(), 30.0f, 1e-3f);
  Frames(5);
  EXPECT_NEAR(paddle->transform().position().y, 4.0f, 1e-4f);  // and stays there
}

TEST_F(PhysicsBodiesTest, DynamicBodiesDriveTransformsUnderMovedAndRotatedParents) {
  GameObject* rig = world().CreateObject("rig");
  rig->transform().position({10, 0});
  rig->transform().rotation(90);
  rig->transform().localScale({2, 2});
  GameObject* head =
      Box("head", {10, 2}, {0.5f, 0.5f}, true, BodyType::Dynamic, false, &rig->transform());
  Body(head)->gravityScale(0);
  Body(head)->velocity({1, 0});
  Frames(60);
  EXPECT_NEAR(head->transform().position().x, 11.0f, 1e-3f);
  EXPECT_NEAR(head->transform().position().y, 2.0f, 1e-3f);
  EXPECT_NEAR(head->transform().rotation(), 90.0f, 1e-3f);  // as the parent left it
  // Written as a local placement under the parent.
  EXPECT_NEAR(head->transform().localPosition().x, 1.0f, 1e-3f);
  EXPECT_NEAR(head->transform().localPosition().y, -0.5f, 1e-3f);

  // Moving the parent carries the body along (a teleport), then it goes on by itself.
  rig->transform().position({0, 0});
  Frames(1);
  EXPECT_NEAR(head->transform().position().x, 1.0f + 1.0f / 60, 1e-3f);
  EXPECT_NEAR(head->transform().position().y, 2.0f, 1e-3f);
}

TEST_F(PhysicsBodiesTest, SettingThePositionOfADynamicBodyTeleportsIt) {
  GameObject* crate = Box("crate", {0, 0}, {0.5f, 0.5f});
  Body(crate)->velocity({3, 0});
  Frames(5);
  crate->transform().position({-20, 40});
  Frames(1);
  Vec2 p = crate->transform().position();
  EXPECT_NEAR(p.x, -20 + 3.0f / 60, 1e-2f);
  EXPECT_NEAR(p.y, 40, 0.05f);
  EXPECT_NEAR(Body(crate)->velocity().x, 3.0f, 1e-4f);  // keeps its velocity
}

TEST_F(PhysicsBodiesTest, SwitchingOffTakesThingsOutOfTheWorldAndOnPutsThemBack) {
  GameObject* ground = Box("ground", {0, 0}, {10, 1}, false);
  GameObject* crate = Box("crate", {0, 3}, {1, 1});
  auto* groundBox = ground->GetComponent<engine::Collider2D>();

  // The collider alone: the crate falls through while it is off.
  groundBox->enabled(false);
  EXPECT_FALSE(groundBox->live());
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  Frames(60);
  EXPECT_LT(crate->transform().position().y, 0.0f);
  groundBox->enabled(true);
  EXPECT_TRUE(groundBox->live());
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), groundBox);

  // The body: off means frozen and out of the world, with its colliders.
  crate->transform().position({0, 3});
  Body(crate)->velocity({});
  Body(crate)->enabled(false);
  EXPECT_FALSE(crate->GetComponent<engine::Collider2D>()->live());
  Frames(30);
  EXPECT_EQ(crate->transform().position(), Vec2(0, 3));
  Body(crate)->enabled(true);
  EXPECT_TRUE(crate->GetComponent<engine::Collider2D>()->live());
  Frames(60);
  EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.03f);

  // The object: off, nothing of it is found; on, it is back as it was.
  crate->SetActive(false);
  EXPECT_FALSE(Body(crate)->live());
  EXPECT_EQ(Physics2D::OverlapPoint({0, 1}), nullptr);
  crate->SetActive(true);
  EXPECT_TRUE(Body(crate)->live());
  EXPECT_EQ(Physics2D::OverlapPoint({0, 1}), crate->GetComponent<engine::Collider2D>());

  // Not simulated: stays attached but takes no part.
  Body(crate)->simulated(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 1}), nullptr);
  Body(crate)->simulated(true);

  engine::Destroy(crate);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 1}), nullptr);
  Frames(1);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 1}), nullptr);
}

TEST_F(PhysicsBodiesTest, ABodyBackInTheSimulationStandsAtItsTransformAndIsPlacedThere) {
  // An arrow taken out of the simulation (stuck, or parked for reuse) and moved meanwhile:
  // back in, it is where its transform is, and getting there sweeps nothing on the way.
  GameObject* wall = Box("wall", {0, 0}, {0.2f, 4}, false);
  Log(wall, "wall");
  GameObject* arrow = Box("arrow", {-5, 0}, {0.6f, 0.1f}, true, BodyType::Kinematic, true);
  auto* arrowBox = arrow->GetComponent<engine::Collider2D>();
  Frames(3);
  Body(arrow)->simulated(false);
  Frames(1);
  arrow->transform().position({-4, 0});  // a short way, as a stuck arrow rides its target
  Frames(3);
  Body(arrow)->simulated(true);
  Frames(1);
  EXPECT_EQ(Physics2D::OverlapPoint({-4, 0}), arrowBox);
  EXPECT_EQ(Physics2D::OverlapPoint({-5, 0}), nullptr);

  // Reused on the other side of the wall: placed before or after it is simulated again.
  for (bool placedFirst : {true, false}) {
    Vec2 to = placedFirst ? Vec2{5, 0} : Vec2{-5, 0};
    Body(arrow)->simulated(false);
    Frames(2);
    if (placedFirst) arrow->transform().position(to);
    Body(arrow)->simulated(true);
    if (!placedFirst) arrow->transform().position(to);
    Frames(3);
    EXPECT_EQ(Physics2D::OverlapPoint(to), arrowBox);
  }
  EXPECT_TRUE(j.empty()) << j.front();

  // Once it has stepped again, a move through the wall is a journey that meets it.
  arrow->transform().position({5, 0});
  Frames(2);
  EXPECT_EQ(Count("wall:trigger-enter:arrow"), 1u);
  EXPECT_EQ(Count("wall:trigger-exit:arrow"), 1u);
}

TEST_F(PhysicsBodiesTest, VelocitySurvivesSwitchingOffAndOn) {
  GameObject* crate = Box("crate", {0, 0}, {0.5f, 0.5f});
  Body(crate)->gravityScale(0);
  Body(crate)->velocity({2, 1});
  crate->SetActive(false);
  EXPECT_EQ(Body(crate)->velocity(), Vec2(2, 1));
  Body(crate)->AddImpulse({1, 0});  // counts even while off
  crate->SetActive(true);
  EXPECT_EQ(Body(crate)->velocity(), Vec2(3, 1));
}

TEST_F(PhysicsBodiesTest, BodyTypeChangesAtRunTime) {
  GameObject* part = Box("part", {0, 0}, {0.5f, 0.5f}, true, BodyType::Kinematic);
  Frames(30);
  EXPECT_EQ(part->transform().position(), Vec2(0, 0));  // kinematic: no gravity
  EXPECT_TRUE(Body(part)->isKinematic());
  Body(part)->isKinematic(false);
  EXPECT_EQ(engine::ToString(Body(part)->bodyType()), "Dynamic");
  Frames(30);
  EXPECT_LT(part->transform().position().y, -1.0f);
  Body(part)->bodyType(BodyType::Static);
  Vec2 p = part->transform().position();
  Frames(30);
  EXPECT_EQ(part->transform().position(), p);
  EXPECT_EQ(Body(part)->velocity(), Vec2());
}

TEST_F(PhysicsBodiesTest, FreezeRotationKeepsABodyUpright) {
  Box("ground", {0, 0}, {10, 1}, false);
  GameObject* a = Box("a", {-2, 3}, {1, 1});
  GameObject* b = Box("b", {2, 3}, {1, 1});
  Body(b)->freezeRotation(true);
  for (GameObject* o : {a, b}) {
    Body(o)->angularVelocity(0);
    o->transform().rotation(30);
  }
  Frames(120);
  EXPECT_NEAR(b->transform().rotation(), 30.0f, 1e-3f);
  EXPECT_GT(std::fabs(a->transform().rotation() - 30.0f), 10.0f);  // tipped over on a face
}

TEST_F(PhysicsBodiesTest, ValuesThatAreNoNumbersAreRefusedAndTheWorldGoesOn) {
  const float nan = std::nanf("");
  const float inf = std::numeric_limits<float>::infinity();
  Box("ground", {0, 0}, {10, 1}, false);
  GameObject* crate = Box("crate", {0, 2}, {1, 1});
  engine::Log::Capture log;
  Rigidbody2D* rb = Body(crate);
  rb->velocity({nan, 0});
  rb->AddForce({0, inf}, ForceMode::Impulse);
  rb->gravityScale(nan);
  rb->mass(nan);
  rb->MovePosition({inf, 0});
  EXPECT_TRUE(log.ContainsSubstring("velocity is no number"));
  EXPECT_TRUE(log.ContainsSubstring("force is no number"));
  EXPECT_EQ(rb->velocity(), Vec2());
  EXPECT_EQ(rb->gravityScale(), 1.0f);
  EXPECT_GT(rb->mass(), 0.0f);
  Frames(5);
  crate->transform().position({nan, 1});
  Frames(1);
  EXPECT_TRUE(log.ContainsSubstring("moved to no number"));
  EXPECT_TRUE(std::isfinite(crate->transform().position().x));
  crate->GetComponent<engine::BoxCollider2D>()->size({nan, 1});
  Physics2D::gravity({nan, nan});
  EXPECT_EQ(Physics2D::gravity(), Vec2(0, -9.8f));
  EXPECT_EQ(Physics2D::OverlapPoint({nan, 0}), nullptr);
  EXPECT_FALSE(Physics2D::Raycast({0, 5}, {nan, -1}).has_value());
  EXPECT_TRUE(log.ContainsSubstring("a size is no number"));
  Frames(60);
  // Nothing of it reached the world: the crate rests on the ground in its own shape.
  EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.03f);
  EXPECT_EQ(Physics2D::OverlapPoint({0.45f, 1}), crate->GetComponent<engine::Collider2D>());
}

TEST_F(PhysicsBodiesTest, TheSameSceneRunsTheSameTwice) {
  auto run = [&] {
    world().Clear();
    Box("ground", {0, 0}, {20, 1}, false);
    Box("zone", {3, 2}, {1, 4}, true, BodyType::Kinematic, true);
    std::vector<GameObject*> crates;
    for (int i = 0; i < 12; ++i)
      crates.push_back(Box("crate", {-3.0f + 0.3f * i, 1.0f + 1.1f * i}, {0.8f, 0.8f}));
    Body(crates[3])->AddImpulse({4, 2});
    Frames(240);
    std::vector<float> out;
    for (GameObject* c : crates) {
      out.push_back(c->transform().position().x);
      out.push_back(c->transform().position().y);
      out.push_back(c->transform().rotation());
    }
    return out;
  };
  std::vector<float> first = run();
  EXPECT_EQ(run(), first);
}

TEST_F(PhysicsBodiesTest, MassComesFromTheBodyAndItsCentreFromTheShapes) {
  // A tiny shape far from its body's origin: its spread is lost in rounding; it must not
  // break the body, only keep it from turning.
  GameObject* far = world().CreateObject("far");
  far->AddComponent<engine::Rigidbody2D>()->mass(3);
  GameObject* tip = world().CreateObject("tip", &far->transform());
  tip->transform().localPosition({40, 0});
  tip->AddComponent<engine::CircleCollider2D>()->radius(0.005f);
  Body(far)->AddImpulse({3, 0});
  EXPECT_NEAR(Body(far)->velocity().x, 1.0f, 1e-5f);
  Frames(10);
  EXPECT_TRUE(std::isfinite(far->transform().position().x));

  // An off-centre weight swings under its pivot the way its shape says.
  GameObject* hammer = Box("hammer", {0, 0}, {0.2f, 0.2f});
  hammer->GetComponent<engine::Collider2D>()->offset({1, 0});
  Body(hammer)->mass(2);
  Body(hammer)->AddForce({0, 2}, ForceMode::Impulse);
  EXPECT_NEAR(Body(hammer)->velocity().y, 1.0f, 1e-5f);
}
