/*
 * Fires fast, slim arrows at thin walls and planks to check that continuous collision stops them
 * and reports the hit. Shoot builds and launches the arrow, Frames steps the world, and the tests
 * then read positions or the contact journal.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

using engine::BodyType;
using engine::GameObject;
using engine::Vec2;

using PhysicsBulletsTest = PhysicsTest;

namespace {
// An arrow-like bullet: mass 1, gravity scale 3, a slim box, launched by an impulse.
GameObject* Shoot(PhysicsTest& t, engine::World& w, Vec2 from, Vec2 impulse, bool bullet) {
  GameObject* arrow = w.CreateObject("arrow");
  arrow->transform().position(from);
  // The box is long along its local y, so a shot along +x, at angle 0, needs a rotation of -90 to
  // fly point first.
  arrow->transform().rotation(impulse.AngleDeg() - 90);
  auto* rb = arrow->AddComponent<engine::Rigidbody2D>();
  rb->gravityScale(3);
  rb->bullet(bullet);
  arrow->AddComponent<engine::BoxCollider2D>()->size({0.05f, 0.4f});
  rb->velocity({});
  // The velocity is cleared first, since clearing it afterwards would wipe out the launch. At mass
  // 1 the impulse equals the starting velocity.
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
      for (int i = 0; i < 30; ++i) {
        Frames(1);
        // Checked after each frame, so an arrow that got through and came back would also be
        // caught.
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
    rb->mass(50);
    // At 100 units per second a step of 1/60 covers 1.67, so without the flag the arrow's centre
    // goes from 1.67 to 3.33 and its 0.4 length never overlaps the plank at a step's end.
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
  ASSERT_EQ(Count("arrow:enter:wall"), 1u);
  // The normal points from the wall back towards the arrow, against its flight.
  EXPECT_NEAR(log->collisions[0].normal.x, -1.0f, 1e-3f);
  EXPECT_GT(log->collisions[0].relativeVelocity.x, 50.0f);
}
