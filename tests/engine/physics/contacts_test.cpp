#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics_fixture.h"

using engine::BodyType;
using engine::GameObject;
using engine::Vec2;

using PhysicsContactsTest = PhysicsTest;

TEST_F(PhysicsContactsTest, SolidContactReachesBothSidesWithTheOtherSide) {
  GameObject* ground = Box("ground", {0, 0}, {10, 1}, false);
  GameObject* crate = Box("crate", {0, 2}, {1, 1});
  ContactLog* groundLog = Log(ground, "ground");
  ContactLog* crateLog = Log(crate, "crate");
  Frames(90);

  EXPECT_EQ(Count("ground:enter:crate"), 1u);
  EXPECT_EQ(Count("crate:enter:ground"), 1u);
  ASSERT_EQ(crateLog->collisions.size(), 1u);
  ASSERT_EQ(groundLog->collisions.size(), 1u);
  const engine::Collision2D& c = crateLog->collisions[0];
  EXPECT_EQ(c.gameObject, ground);
  EXPECT_EQ(c.collider, ground->GetComponent<engine::Collider2D>());
  EXPECT_EQ(c.otherCollider, crate->GetComponent<engine::Collider2D>());
  EXPECT_EQ(c.rigidbody, nullptr);  // the ground has no body of its own
  EXPECT_NEAR(c.normal.x, 0.0f, 1e-3f);
  EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f);    // away from the ground, towards the crate
  EXPECT_LT(c.relativeVelocity.y, -1.0f);  // the crate was falling onto it
  EXPECT_NEAR(c.point.y, 0.5f, 0.05f);
  const engine::Collision2D& g = groundLog->collisions[0];
  EXPECT_EQ(g.gameObject, crate);
  EXPECT_EQ(g.rigidbody, Body(crate));
  EXPECT_NEAR(g.normal.y, -1.0f, 1e-3f);
  // Resting on the ground, not through it.
  EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.03f);

  // Lifted away: the contact ends once on both sides.
  crate->transform().position({0, 5});
  Frames(2);
  EXPECT_EQ(Count("ground:exit:crate"), 1u);
  EXPECT_EQ(Count("crate:exit:ground"), 1u);
}

TEST_F(PhysicsContactsTest, TriggerReportsEnterOnceThenExitAndDoesNotStopTheBody) {
  Box("zone", {0, 0}, {4, 1}, false, BodyType::Static, true);
  GameObject* ball = world().CreateObject("ball");
  ball->transform().position({0, 3});
  ball->AddComponent<engine::Rigidbody2D>();
  ball->AddComponent<engine::CircleCollider2D>()->radius(0.25f);
  Log(world().Find("zone"), "zone");
  Log(ball, "ball");
  Frames(120);
  EXPECT_EQ(j, (std::vector<std::string>{"zone:trigger-enter:ball", "ball:trigger-enter:zone",
                                         "zone:trigger-exit:ball", "ball:trigger-exit:zone"}));
  EXPECT_LT(ball->transform().position().y, -2.0f);
}

// A trigger on a kinematic body swept by its transform across another non-dynamic collider.
struct KinematicCase {
  const char* name;
  bool otherHasBody;
  BodyType otherType;
  bool otherTrigger;
  friend void PrintTo(const KinematicCase& k, std::ostream* os) { *os << k.name; }
};

class KinematicTriggerTest : public PhysicsTest,
                             public ::testing::WithParamInterface<KinematicCase> {};

TEST_P(KinematicTriggerTest, ReportsEnterOnceAndExitOnBothSides) {
  const KinematicCase& k = GetParam();
  GameObject* arrow = Box("arrow", {-3, 0}, {0.6f, 0.1f}, true, BodyType::Kinematic, true);
  GameObject* part = Box("part", {0, 0}, {0.5f, 1.0f}, k.otherHasBody, k.otherType, k.otherTrigger);
  Log(arrow, "arrow");
  Log(part, "part");
  for (int i = 0; i < 60; ++i) {  // 6 units across in one second, moved as curve flight does
    arrow->transform().Translate({0.1f, 0});
    Frames(1);
  }
  EXPECT_EQ(Count("arrow:trigger-enter:part"), 1u);
  EXPECT_EQ(Count("part:trigger-enter:arrow"), 1u);
  EXPECT_EQ(Count("arrow:trigger-exit:part"), 1u);
  EXPECT_EQ(Count("part:trigger-exit:arrow"), 1u);
  EXPECT_EQ(j.size(), 4u);
  // Both bodies are still where their transforms put them.
  EXPECT_NEAR(part->transform().position().x, 0.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Partners, KinematicTriggerTest,
    ::testing::Values(KinematicCase{"KinematicSolid", true, BodyType::Kinematic, false},
                      KinematicCase{"KinematicTrigger", true, BodyType::Kinematic, true},
                      KinematicCase{"StaticBodySolid", true, BodyType::Static, false},
                      KinematicCase{"NoBodySolid", false, BodyType::Static, false},
                      KinematicCase{"NoBodyTrigger", false, BodyType::Static, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsContactsTest, TwoSolidKinematicBodiesPassWithoutContact) {
  GameObject* a = Box("a", {-2, 0}, {1, 1}, true, BodyType::Kinematic);
  Box("b", {0, 0}, {1, 1}, true, BodyType::Kinematic);
  Log(a, "a");
  Body(a)->velocity({4, 0});
  Frames(60);
  EXPECT_TRUE(j.empty());
  EXPECT_NEAR(a->transform().position().x, 2.0f, 1e-3f);
}

TEST_F(PhysicsContactsTest, KinematicTriggerStillMeetsDynamicBodiesThroughBox2D) {
  GameObject* zone = Box("zone", {0, 0}, {2, 2}, true, BodyType::Kinematic, true);
  Box("crate", {0, 3}, {0.5f, 0.5f});
  Log(zone, "zone");
  Frames(60);
  EXPECT_EQ(Count("zone:trigger-enter:crate"), 1u);
}

TEST_F(PhysicsContactsTest, ColliderOnAChildMovesWithTheBodyAndTellsBothObjects) {
  GameObject* ground = Box("ground", {0, 0}, {10, 1}, false);
  GameObject* body = world().CreateObject("body");
  body->transform().position({0, 3});
  body->AddComponent<engine::Rigidbody2D>();
  GameObject* foot =
      Box("foot", {0.5f, 2.5f}, {0.4f, 0.4f}, false, BodyType::Static, false, &body->transform());
  Log(body, "body");
  Log(foot, "foot");
  Log(ground, "ground");
  EXPECT_EQ(foot->GetComponent<engine::Collider2D>()->attachedRigidbody(), Body(body));
  Frames(120);
  EXPECT_EQ(Count("foot:enter:ground"), 1u);
  EXPECT_EQ(Count("body:enter:ground"), 1u);  // the body's object hears its child's contact
  EXPECT_EQ(Count("ground:enter:foot"), 1u);
  // The foot stands on the ground, the body above it, both still in their places.
  EXPECT_NEAR(foot->transform().position().y, 0.7f, 0.05f);
  Vec2 local = foot->transform().localPosition();
  EXPECT_NEAR(local.x, 0.5f, 1e-4f);
  EXPECT_NEAR(local.y, -0.5f, 1e-4f);
}

TEST_F(PhysicsContactsTest, CollidersOfSeveralPiecesTouchOnce) {
  Box("ground", {0, 0}, {10, 1}, false);
  GameObject* pill = world().CreateObject("pill");
  pill->transform().position({0, 2});
  pill->transform().rotation(90);  // lying down: both round ends and the middle touch
  pill->AddComponent<engine::Rigidbody2D>();
  pill->AddComponent<engine::CapsuleCollider2D>()->size({0.5f, 2.0f});
  Log(pill, "pill");
  Frames(120);
  EXPECT_EQ(Count("pill:enter:ground"), 1u);
  EXPECT_EQ(Count("pill:exit:ground"), 0u);
  EXPECT_NEAR(pill->transform().position().y, 0.75f, 0.05f);
}

// Destroys the other side, or switches its own object off, from inside a contact callback.
struct Breaker : engine::Component {
  bool destroyOther = true;
  int calls = 0;
  void OnTriggerEnter2D(engine::Collider2D& other) override {
    ++calls;
    if (destroyOther)
      engine::Destroy(&other.gameObject());
    else
      gameObject().SetActive(false);
  }
};

TEST_F(PhysicsContactsTest, CallbacksMayDestroyOrSwitchOffObjects) {
  for (bool destroyOther : {true, false}) {
    world().Clear();
    j.clear();
    GameObject* zone = Box("zone", {0, 0}, {2, 2}, false, BodyType::Static, true);
    GameObject* a = Box("a", {0, 2}, {0.5f, 0.5f});
    GameObject* b = Box("b", {0.2f, 2.5f}, {0.5f, 0.5f});
    auto* breaker = zone->AddComponent<Breaker>();
    breaker->destroyOther = destroyOther;
    Log(a, "a");
    Log(b, "b");
    Frames(60);
    if (destroyOther) {
      EXPECT_EQ(breaker->calls, 2);
      EXPECT_EQ(world().Find("a"), nullptr);
      EXPECT_EQ(world().Find("b"), nullptr);
    } else {
      EXPECT_EQ(breaker->calls, 1);  // switched off after the first: hears nothing more
      EXPECT_FALSE(zone->activeSelf());
      EXPECT_FALSE(zone->GetComponent<engine::Collider2D>()->live());
    }
  }
}

TEST_F(PhysicsContactsTest, SwitchingOffEndsContactsOnTheOtherSide) {
  Box("ground", {0, 0}, {10, 1}, false);
  GameObject* crate = Box("crate", {0, 1.2f}, {1, 1});
  Log(world().Find("ground"), "ground");
  Frames(30);
  ASSERT_EQ(Count("ground:enter:crate"), 1u);
  crate->SetActive(false);
  Frames(1);
  EXPECT_EQ(Count("ground:exit:crate"), 1u);
  crate->SetActive(true);
  Frames(10);
  EXPECT_EQ(Count("ground:enter:crate"), 2u);

  // Destroying it ends the contact too, while the object can still be read.
  engine::Destroy(crate);
  Frames(1);
  EXPECT_EQ(Count("ground:exit:crate"), 2u);
}

TEST_F(PhysicsContactsTest, TurningATriggerSolidEndsOneKindAndStartsTheOther) {
  GameObject* zone = Box("zone", {0, 0}, {4, 1}, false, BodyType::Static, true);
  GameObject* crate = Box("crate", {0, 0}, {0.5f, 0.5f});
  Body(crate)->gravityScale(0);
  Log(crate, "crate");
  Frames(2);
  ASSERT_EQ(Count("crate:trigger-enter:zone"), 1u);
  zone->GetComponent<engine::Collider2D>()->isTrigger(false);
  crate->transform().position({0, 1.2f});
  Body(crate)->gravityScale(1);
  Frames(30);
  EXPECT_EQ(Count("crate:trigger-exit:zone"), 1u);
  EXPECT_EQ(Count("crate:enter:zone"), 1u);
  EXPECT_NEAR(crate->transform().position().y, 0.75f, 0.03f);
}

TEST_F(PhysicsContactsTest, KinematicOverlapsEndWhenEitherSideIsSwitchedOffAndStartAgainOn) {
  GameObject* arrow = Box("arrow", {0, 0}, {0.6f, 0.1f}, true, BodyType::Kinematic, true);
  GameObject* part = Box("part", {0, 0}, {0.5f, 1.0f}, true, BodyType::Kinematic, false);
  Log(part, "part");
  Frames(2);
  ASSERT_EQ(j, std::vector<std::string>{"part:trigger-enter:arrow"});
  arrow->SetActive(false);
  Frames(1);
  EXPECT_EQ(Count("part:trigger-exit:arrow"), 1u);
  arrow->SetActive(true);
  Frames(1);
  EXPECT_EQ(Count("part:trigger-enter:arrow"), 2u);
  // Body type changes hand the overlap between Box2D and the hand-made check without a blink.
  Body(arrow)->bodyType(BodyType::Dynamic);
  Body(arrow)->gravityScale(0);
  Frames(3);
  Body(arrow)->bodyType(BodyType::Kinematic);
  Frames(3);
  EXPECT_EQ(Count("part:trigger-enter:arrow"), 2u);
  EXPECT_EQ(Count("part:trigger-exit:arrow"), 1u);
}

TEST_F(PhysicsContactsTest, ContactsWithDynamicBodiesGoOnThroughABodyTypeChange) {
  // A fighter's part turns dynamic as it dies, or an arrow's body turns kinematic as it
  // sticks, while a dynamic body touches it: the contact goes on, without an exit and a new
  // enter (an arrow would hit the part twice), and ends once when they part.
  struct Case {
    BodyType from, to;
    bool trigger;
  };
  for (Case c : {Case{BodyType::Kinematic, BodyType::Dynamic, true},
                 Case{BodyType::Kinematic, BodyType::Dynamic, false},
                 Case{BodyType::Dynamic, BodyType::Kinematic, true},
                 Case{BodyType::Dynamic, BodyType::Kinematic, false},
                 Case{BodyType::Dynamic, BodyType::Static, true}}) {
    SCOPED_TRACE(std::string(engine::ToString(c.from)) + " to " +
                 std::string(engine::ToString(c.to)) + (c.trigger ? ", trigger" : ", solid"));
    world().Clear();
    j.clear();
    GameObject* part = Box("part", {0, 0}, {1, 1}, true, c.from, c.trigger);
    // Inside a trigger; resting on top of a solid part.
    GameObject* arrow = Box("arrow", {0.2f, c.trigger ? 0.0f : 0.55f}, {0.6f, 0.1f});
    Body(part)->gravityScale(0);
    Body(arrow)->gravityScale(0);
    Log(part, "part");
    Frames(3);
    std::string kind = c.trigger ? "trigger-enter" : "enter";
    ASSERT_EQ(j, std::vector<std::string>{"part:" + kind + ":arrow"});
    Body(part)->bodyType(c.to);
    Frames(10);
    EXPECT_EQ(j, std::vector<std::string>{"part:" + kind + ":arrow"});
    engine::Physics2D::Teleport(arrow->transform(), {1000, 1000});
    Frames(3);
    EXPECT_EQ(Count("part:" + kind + ":arrow"), 1u);
    EXPECT_EQ(Count(c.trigger ? "part:trigger-exit:arrow" : "part:exit:arrow"), 1u);
  }
}

TEST_F(PhysicsContactsTest, AnimatedChildCollidersReshapeWithoutBreakingTheirContacts) {
  GameObject* ground = Box("ground", {0, 0}, {10, 1}, false, BodyType::Static, true);
  GameObject* fighter = world().CreateObject("fighter");
  fighter->AddComponent<engine::Rigidbody2D>()->bodyType(BodyType::Kinematic);
  GameObject* arm =
      Box("arm", {0, 0.2f}, {0.2f, 0.6f}, false, BodyType::Static, false, &fighter->transform());
  Log(arm, "arm");
  for (int i = 0; i < 30; ++i) {  // swings about its shoulder, always over the ground
    arm->transform().localRotation(20.0f * std::sin(i * 0.4f));
    arm->transform().localPosition({0.05f * std::sin(i * 0.7f), 0.2f});
    Frames(1);
  }
  EXPECT_EQ(j, std::vector<std::string>{"arm:trigger-enter:ground"});
  // Lifted clear by its parent: the contact ends once.
  arm->transform().localPosition({0, 3});
  Frames(1);
  EXPECT_EQ(Count("arm:trigger-exit:ground"), 1u);
  (void)ground;
}

TEST_F(PhysicsContactsTest, ScaleChangesReachTheShapes) {
  GameObject* boss = Box("boss", {0, 0}, {1, 1}, true, BodyType::Kinematic, true);
  GameObject* mark = Box("mark", {0.7f, 0}, {0.1f, 0.1f}, false);
  Log(mark, "mark");
  Frames(2);
  EXPECT_TRUE(j.empty());
  boss->transform().localScale({1.5f, 1.5f});  // a boss grows by half
  Frames(2);
  EXPECT_EQ(j, std::vector<std::string>{"mark:trigger-enter:boss"});
  EXPECT_TRUE(boss->GetComponent<engine::Collider2D>()->OverlapPoint({0.74f, 0.74f}));
}

TEST_F(PhysicsContactsTest, RestingPiecesFollowAShapeChangedInPlace) {
  // Both sides asleep or static: whether they overlap is known from the step before, until a
  // shape changes under an unmoved body. The mark sits in the round boss's box, off its circle.
  GameObject* boss = world().CreateObject("boss");
  boss->AddComponent<engine::Rigidbody2D>()->bodyType(BodyType::Kinematic);
  auto* circle = boss->AddComponent<engine::CircleCollider2D>();
  circle->radius(0.5f);
  circle->isTrigger(true);
  Box("mark", {0.45f, 0.45f}, {0.1f, 0.1f}, false);
  Log(boss, "boss");
  Frames(60);
  ASSERT_TRUE(Body(boss)->IsSleeping());
  ASSERT_TRUE(j.empty());
  circle->radius(0.6f);
  Frames(2);
  EXPECT_EQ(j, std::vector<std::string>{"boss:trigger-enter:mark"});
  circle->radius(0.5f);
  Frames(2);
  EXPECT_EQ(j, (std::vector<std::string>{"boss:trigger-enter:mark", "boss:trigger-exit:mark"}));
  EXPECT_TRUE(Body(boss)->IsSleeping());
}

TEST_F(PhysicsContactsTest, ABodyAddedLaterTakesOverCollidersThatWereStatic) {
  GameObject* crate = world().CreateObject("crate");
  crate->transform().position({0, 2});
  auto* box = crate->AddComponent<engine::BoxCollider2D>();
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  Frames(10);
  EXPECT_EQ(crate->transform().position(), Vec2(0, 2));  // static: stays
  auto* rb = crate->AddComponent<engine::Rigidbody2D>();
  EXPECT_EQ(box->attachedRigidbody(), rb);
  std::vector<engine::Collider2D*> attached;
  rb->GetAttachedColliders(attached);
  EXPECT_EQ(attached, std::vector<engine::Collider2D*>{box});
  Frames(10);
  EXPECT_LT(crate->transform().position().y, 1.9f);  // falls with its body now
}

TEST_F(PhysicsContactsTest, AColliderMovedToAnotherParentChangesBody) {
  GameObject* a = world().CreateObject("a");
  a->AddComponent<engine::Rigidbody2D>()->gravityScale(0);
  GameObject* b = world().CreateObject("b");
  b->transform().position({5, 0});
  b->AddComponent<engine::Rigidbody2D>()->gravityScale(0);
  GameObject* tip =
      Box("tip", {0, 1}, {0.2f, 0.2f}, false, BodyType::Static, false, &a->transform());
  auto* box = tip->GetComponent<engine::Collider2D>();
  Frames(1);
  tip->transform().SetParent(&b->transform());
  Body(b)->velocity({0, 2});
  Frames(30);
  EXPECT_EQ(box->attachedRigidbody(), Body(b));
  EXPECT_TRUE(box->OverlapPoint({0, 2}));  // it rides with b, one unit up
  tip->transform().SetParent(nullptr);     // on its own: a static collider where it is
  Frames(30);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  EXPECT_TRUE(box->OverlapPoint({0, 2}));
  EXPECT_TRUE(box->live());
}

TEST_F(PhysicsContactsTest, SleepingBodiesWakeWhenTouchedOrAsked) {
  Box("ground", {0, 0}, {10, 1}, false);
  GameObject* crate = Box("crate", {0, 1}, {1, 1});
  Frames(120);
  EXPECT_TRUE(Body(crate)->IsSleeping());
  Body(crate)->WakeUp();
  EXPECT_TRUE(Body(crate)->IsAwake());
  Body(crate)->Sleep();
  EXPECT_TRUE(Body(crate)->IsSleeping());
  GameObject* ball = world().CreateObject("ball");
  ball->transform().position({0, 3});
  ball->AddComponent<engine::Rigidbody2D>();
  ball->AddComponent<engine::CircleCollider2D>();
  Frames(30);
  EXPECT_TRUE(Body(crate)->IsAwake());  // hit by the ball
  crate->SetActive(false);
  EXPECT_FALSE(Body(crate)->IsAwake());
  EXPECT_FALSE(Body(crate)->IsSleeping());
}

TEST_F(PhysicsContactsTest, ContactMessagesReachSwitchedOffComponentsOfActiveObjects) {
  GameObject* ground = Box("ground", {0, 0}, {10, 1}, false);
  GameObject* zone = Box("zone", {0, 2}, {4, 1}, false, BodyType::Static, true);
  GameObject* crate = Box("crate", {0, 4}, {0.5f, 0.5f});
  Log(ground, "ground")->enabled(false);
  Log(zone, "zone")->enabled(false);
  ContactLog* crateLog = Log(crate, "crate");
  crateLog->enabled(false);
  EXPECT_FALSE(crateLog->isActiveAndEnabled());
  Frames(90);
  EXPECT_EQ(Count("zone:trigger-enter:crate"), 1u);
  EXPECT_EQ(Count("crate:trigger-enter:zone"), 1u);
  EXPECT_EQ(Count("zone:trigger-exit:crate"), 1u);
  EXPECT_EQ(Count("crate:enter:ground"), 1u);
  EXPECT_EQ(Count("ground:enter:crate"), 1u);
  ASSERT_EQ(crateLog->collisions.size(), 1u);
  EXPECT_EQ(crateLog->collisions[0].gameObject, ground);

  // An object switched off hears nothing, whatever its components' switches.
  j.clear();
  crate->SetActive(false);
  Frames(1);
  EXPECT_EQ(j, std::vector<std::string>{"ground:exit:crate"});
}

// Destroys the object that it touches, and then its own.
struct Wrecker : engine::Component {
  void OnTriggerEnter2D(engine::Collider2D& other) override {
    engine::Destroy(&other.gameObject());
    engine::Destroy(&gameObject());
  }
};

TEST_F(PhysicsContactsTest, QueuedContactsSkipReceiversDestroyedByAnEarlierOne) {
  // Two crates enter the zone in the same step; the first message wrecks the zone and that
  // crate. What was queued for the zone and for the wrecked crate goes nowhere.
  GameObject* zone = Box("zone", {0, 0}, {4, 1}, false, BodyType::Static, true);
  zone->AddComponent<Wrecker>();
  Log(zone, "zone")->enabled(false);
  GameObject* a = Box("a", {-1, 0.6f}, {0.5f, 0.5f});
  GameObject* b = Box("b", {1, 0.6f}, {0.5f, 0.5f});
  Log(a, "a");
  Log(b, "b");
  Frames(3);
  EXPECT_EQ(world().Find("zone"), nullptr);
  int wrecked = world().Find("a") == nullptr ? 0 : 1;  // whichever the first message named
  GameObject* left = wrecked == 0 ? b : a;
  ASSERT_NE(world().Find(left->name()), nullptr);
  for (const std::string& line : j) {
    EXPECT_EQ(line.rfind(left->name() + ":", 0), 0u) << line << ": only the survivor hears";
  }
  EXPECT_EQ(Count(left->name() + ":trigger-exit:zone"),
            Count(left->name() + ":trigger-enter:zone"));
}
