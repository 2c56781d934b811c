/*
 * Fires fast, slim bodies at thin walls, moving planks and triggers to check that nothing is
 * skipped between two physics steps. Shoot builds the projectile; the tests then advance frames
 * and read either its position or the fixture's journal j, which the Log components fill with
 * entries such as "arrow:enter:wall". Targets stand at x = 3 and shots start at the origin, so the
 * sign of a distance tells which side the arrow is on.
 */
#include <gtest/gtest.h>

#include "engine/physics_fixture.h"

using engine::BodyType;
using engine::GameObject;
using engine::Vec2;

using PhysicsBulletsTest = PhysicsTest;

namespace {
// An arrow-like bullet: mass 1, gravity scale 3, a slim box, launched by an impulse.
GameObject* Shoot(PhysicsTest& t, engine::World& w, Vec2 from, Vec2 impulse, bool bullet) {
  GameObject* arrow = w.CreateObject("arrow");
  arrow->transform().position(from);
  // The box is long along its own y axis, so a shot along +x (angle 0) needs a rotation of -90 to
  // fly point first.
  arrow->transform().rotation(impulse.AngleDeg() - 90);
  auto* rb = arrow->AddComponent<engine::Rigidbody2D>();
  rb->gravityScale(3);
  rb->bullet(bullet);
  arrow->AddComponent<engine::BoxCollider2D>()->size({0.05f, 0.4f});
  rb->velocity({});
  // With a mass of 1 the impulse equals the launch velocity, which is why callers pass speeds
  // here.
  rb->AddImpulse(impulse);
  (void)t;
  return arrow;
}
}  // namespace

TEST_F(PhysicsBulletsTest, AFastBulletNeverPassesThroughAThinStaticBody) {
  // Speeds up to Box2D's limit of 2 units per step; the wall is 2 cm thick.
  const float speeds[] = {30, 60, 90, 119};
  const float angles[] = {-30, -10, 0, 10, 30};
  for (float speed : speeds) {
    for (float angle : angles) {
      world().Clear();
      Box("wall", {3, 0}, {0.02f, 20}, false);
      GameObject* arrow = Shoot(*this, world(), {0, 0}, Vec2::FromAngleDeg(angle) * speed, true);
      // The slowest approach, 30 * cos 30° = 26 units/s, reaches the wall in about 7 frames.
      // Checking after every frame also catches an arrow that passes through and comes back.
      for (int i = 0; i < 30; ++i) {
        Frames(1);
        ASSERT_LT(arrow->transform().position().x, 3.0f)
            << "speed " << speed << " angle " << angle << " frame " << i;
      }
    }
  }
}

TEST_F(PhysicsBulletsTest, TheBulletFlagStopsPassingThroughThinMovingBodies) {
  // Two dynamic bodies meet continuously only when one is a bullet.
  for (bool bullet : {false, true}) {
    world().Clear();
    GameObject* plank = Box("plank", {3, 0}, {0.05f, 4});
    engine::Rigidbody2D* rb = Body(plank);
    rb->gravityScale(0);
    // Fifty times the arrow's mass, so the plank hardly moves when struck and the final distance
    // still tells the side.
    rb->mass(50);
    // At 60 steps a second this is 1.67 units a step: the arrow's centre goes from 1.67 to 3.33,
    // and its 0.4 length touches the plank at neither place.
    GameObject* arrow = Shoot(*this, world(), {0, 0}, {100, 0}, bullet);
    Body(arrow)->gravityScale(0);
    Frames(10);
    float x = arrow->transform().position().x - plank->transform().position().x;
    if (bullet)
      EXPECT_LT(x, 0.0f);
    else
      EXPECT_GT(x, 0.0f);  // tunnelled: why arrows are bullets
  }
}

TEST_F(PhysicsBulletsTest, AnArrowStuckInContactGetsTheWallAsOther) {
  Box("wall", {3, 0}, {0.02f, 20}, false);
  GameObject* arrow = Shoot(*this, world(), {0, 0}, {100, 0}, true);
  ContactLog* log = Log(arrow, "arrow");
  Frames(10);
  // Must stop the test on failure, because the next lines read the first recorded collision.
  ASSERT_EQ(Count("arrow:enter:wall"), 1u);
  EXPECT_NEAR(log->collisions[0].normal.x, -1.0f, 1e-3f);
  EXPECT_GT(log->collisions[0].relativeVelocity.x, 50.0f);
}

TEST_F(PhysicsBulletsTest, ABulletThatFliesThroughAThinTriggerWithinOneStepStillReportsIt) {
  // Body parts are triggers while alive; an arrow crossing one between two steps must hit it.
  struct Case {
    float speed;
    float width;
  };
  for (Case c : {Case{100, 0.05f}, Case{60, 0.02f}, Case{20, 0.3f}}) {
    world().Clear();
    // The exact counts of 1 below hold only if entries from the previous case are gone.
    j.clear();
    GameObject* part = Box("part", {3, 0}, {c.width, 1}, true, BodyType::Kinematic, true);
    GameObject* arrow = Shoot(*this, world(), {0, 0}, {c.speed, 0}, true);
    Body(arrow)->gravityScale(0);
    Log(part, "part");
    Log(arrow, "arrow");
    Frames(30);
    EXPECT_EQ(Count("arrow:trigger-enter:part"), 1u) << c.speed;
    EXPECT_EQ(Count("part:trigger-enter:arrow"), 1u) << c.speed;
    EXPECT_EQ(Count("arrow:trigger-exit:part"), 1u) << c.speed;
    EXPECT_GT(arrow->transform().position().x, 4.0f);  // a trigger does not stop it
  }
}

TEST_F(PhysicsBulletsTest, ABulletStaysInATriggerItStopsInsideWithoutLeaving) {
  GameObject* zone = Box("zone", {3, 0}, {2, 2}, false, BodyType::Static, true);
  GameObject* arrow = Shoot(*this, world(), {0, 0}, {60, 0}, true);
  Body(arrow)->gravityScale(0);
  Log(zone, "zone");
  // The arrow moves about 1 unit a frame, so the first place at or past 2.8 is still short of the
  // zone's far side at 4. The frame limit ends the loop if it never gets there.
  for (int i = 0; i < 60 && arrow->transform().position().x < 2.8f; ++i) Frames(1);
  Body(arrow)->velocity({});
  Frames(10);
  // Comparing the whole journal rules out an exit as well as a second enter.
  EXPECT_EQ(j, std::vector<std::string>{"zone:trigger-enter:arrow"});
}
