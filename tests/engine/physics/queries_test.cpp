#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics_fixture.h"

using engine::BodyType;
using engine::Collider2D;
using engine::GameObject;
using engine::Physics2D;
using engine::Vec2;

using PhysicsQueriesTest = PhysicsTest;

TEST_F(PhysicsQueriesTest, OverlapPointAnswersTheColliderUnderThePoint) {
  GameObject* back = Box("back", {0, 0}, {4, 4}, false);
  GameObject* button = Box("button", {1, 1}, {1, 1}, true, BodyType::Kinematic, true);
  button->layer(5);
  auto* backBox = back->GetComponent<Collider2D>();
  auto* buttonBox = button->GetComponent<Collider2D>();

  EXPECT_EQ(Physics2D::OverlapPoint({1.2f, 1.2f}), buttonBox);  // the newer one is on top
  EXPECT_EQ(Physics2D::OverlapPoint({-1, -1}), backBox);
  EXPECT_EQ(Physics2D::OverlapPoint({3, 3}), nullptr);
  // A mask holds one bit per layer. Leaving out bit 5 hides the button, so the box behind it
  // answers at the same point.
  EXPECT_EQ(Physics2D::OverlapPoint({1.2f, 1.2f}, ~(1u << 5)), backBox);
  EXPECT_EQ(Physics2D::OverlapPoint({1.2f, 1.2f}, 1u << 5), buttonBox);
  std::vector<Collider2D*> all;
  Physics2D::OverlapPointAll({1.2f, 1.2f}, all);
  EXPECT_EQ(all.size(), 2u);

  // A moved transform is seen at once, before any step.
  button->transform().position({-10, 0});
  // The unit box now spans x -10.5..-9.5 and y -0.5..0.5, so this point is inside it and the old
  // one is not.
  EXPECT_EQ(Physics2D::OverlapPoint({-10.2f, 0.3f}), buttonBox);
  EXPECT_TRUE(buttonBox->OverlapPoint({-10.2f, 0.3f}));
  EXPECT_FALSE(buttonBox->OverlapPoint({1.2f, 1.2f}));
}

TEST_F(PhysicsQueriesTest, ShapesFollowOffsetScaleAndRotation) {
  struct Case {
    const char* what;
    Vec2 inside, outside;
  };
  GameObject* o = world().CreateObject("o");
  o->transform().position({5, 0});
  o->transform().localScale({2, 2});
  auto* box = o->AddComponent<engine::BoxCollider2D>();
  box->size({1, 0.5f});
  box->offset({0.5f, 0});
  // In local space the box spans x 0..1, y -0.25..0.25; scaled by 2 around (5, 0).
  EXPECT_TRUE(box->OverlapPoint({6.9f, 0.4f}));
  // In the world the box spans x 5..7: the offset is scaled along with the size, so the object's
  // own position lies on the left edge and 4.9 is just outside.
  EXPECT_FALSE(box->OverlapPoint({4.9f, 0}));
  o->transform().rotation(90);
  Frames(1);
  // A quarter turn sends local x upwards, so the box now covers x 4.5..5.5 and y 0..2. The point
  // that was inside before the turn is outside after it.
  EXPECT_TRUE(box->OverlapPoint({5.4f, 1.9f}));
  EXPECT_FALSE(box->OverlapPoint({6.9f, 0.4f}));

  GameObject* c = world().CreateObject("c");
  auto* capsule = c->AddComponent<engine::CapsuleCollider2D>();
  // The radius is 0.5 and the upper cap is centred at (0, 1). The point (0.45, 1.45) is 0.64 from
  // that centre, so it is outside, though a plain box of this size would hold it.
  capsule->size({1, 3});
  EXPECT_TRUE(capsule->OverlapPoint({0, 1.45f}));       // the round top
  EXPECT_FALSE(capsule->OverlapPoint({0.45f, 1.45f}));  // beside the round top
  EXPECT_TRUE(capsule->OverlapPoint({0.45f, 0}));       // the straight middle
  capsule->direction(engine::CapsuleDirection2D::Horizontal);
  capsule->size({3, 1});
  EXPECT_TRUE(capsule->OverlapPoint({1.45f, 0}));
  EXPECT_FALSE(capsule->OverlapPoint({0, 1.45f}));
  // The thickness of 3 sets a radius of 1.5 and leaves no straight part. The point (0.45, 1.45) is
  // 1.518 from the centre, just outside the circle.
  capsule->size({1, 3});  // ends along x but narrower than thick: a round shape
  EXPECT_TRUE(capsule->OverlapPoint({0, 1.45f}));
  EXPECT_FALSE(capsule->OverlapPoint({0.45f, 1.45f}));
}

TEST_F(PhysicsQueriesTest, PolygonsOfAnyShapeAreSplitIntoConvexPieces) {
  GameObject* o = world().CreateObject("L");
  auto* poly = o->AddComponent<engine::PolygonCollider2D>();
  // An L, clockwise: the notch at the top right is outside.
  poly->points({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}});
  EXPECT_TRUE(poly->OverlapPoint({0.5f, 1.5f}));
  EXPECT_TRUE(poly->OverlapPoint({1.5f, 0.5f}));
  EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.5f}));

  // A round shape of many points stays whole.
  std::vector<Vec2> ring;
  // The points sit 18 degrees apart at radius 2, so even the middle of an edge is 2 cos 9 = 1.975
  // from the centre. The inner probes at 1.825 are therefore inside on either side.
  for (int i = 0; i < 20; ++i) ring.push_back(Vec2::FromAngleDeg(i * 18.0f) * 2.0f);
  poly->points(ring);
  EXPECT_TRUE(poly->OverlapPoint({1.8f, 0.3f}));
  EXPECT_TRUE(poly->OverlapPoint({-1.8f, -0.3f}));
  EXPECT_FALSE(poly->OverlapPoint({2.1f, 0}));

  // Too few points or no area: a clear warning and nothing to touch, no crash.
  engine::Log::Capture log;
  // The three points lie on one line, so the triangle between them has zero area.
  poly->points({{0, 0}, {1, 1}, {2, 2}});
  EXPECT_TRUE(log.ContainsSubstring("has no area"));
  EXPECT_FALSE(poly->OverlapPoint({1, 1}));
  // The collider stays live without a shape, so setting good points later gives it one again
  // without adding a new component.
  EXPECT_TRUE(poly->live());
  poly->points({{0, 0}, {1, 0}, {1, 1}});
  EXPECT_TRUE(poly->OverlapPoint({0.7f, 0.3f}));
}

TEST_F(PhysicsQueriesTest, DecomposeGivesConvexPiecesOfAtMostEightPoints) {
  std::vector<engine::ShapePiece> out;
  std::vector<Vec2> star;
  // Odd points lie at radius 1 and even ones at 3, which makes each odd point an inward corner
  // that no single convex piece can contain.
  for (int i = 0; i < 10; ++i)
    star.push_back(Vec2::FromAngleDeg(i * 36.0f) * (i % 2 ? 1.0f : 3.0f));
  ASSERT_TRUE(engine::DecomposePolygon(star, out));
  float area = 0;
  for (auto& p : out) {
    ASSERT_LE(p.count, 8);
    for (int i = 0; i < p.count; ++i) {
      // The indices wrap around, so the corners at the last two points and the closing edge are
      // checked too.
      Vec2 a = p.points[i], b = p.points[(i + 1) % p.count], c = p.points[(i + 2) % p.count];
      EXPECT_GT(Vec2::Cross(b - a, c - b), 0.0f);  // convex, counter-clockwise
      // Half the cross products of neighbouring points, summed around a counter-clockwise piece,
      // give its area. The total over the pieces must match the star's 8.817, which exposes a lost
      // piece or one counted twice.
      area += 0.5f * Vec2::Cross(a, b);
    }
  }
  // A five-pointed star of outer radius 3 and inner radius 1: 10 triangles of area 3 sin 36.
  EXPECT_NEAR(area, 10 * 0.5f * 3 * std::sin(36 * engine::kDeg2Rad), 1e-3f);
  out.clear();
  EXPECT_FALSE(engine::DecomposePolygon({{0, 0}, {1, 0}}, out));
}

TEST_F(PhysicsQueriesTest, RaycastFindsTheNearestColliderOnTheMask) {
  GameObject* near = Box("near", {3, 0}, {1, 1}, false);
  GameObject* far = Box("far", {6, 0}, {1, 1}, false);
  far->layer(2);
  auto hit = Physics2D::Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, near->GetComponent<Collider2D>());
  EXPECT_NEAR(hit->point.x, 2.5f, 0.02f);
  EXPECT_NEAR(hit->distance, 2.5f, 0.02f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
  // With only layer 2 on the mask the ray ignores the nearer box and goes on to the one behind it.
  hit = Physics2D::Raycast({0, 0}, {1, 0}, 100, 1u << 2);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider, far->GetComponent<Collider2D>());
  // The nearest side is 2.5 away, so a ray of length 2 ends short of it.
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2.0f).has_value());
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}).has_value());
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}).has_value());
}

TEST_F(PhysicsQueriesTest, LayerMatrixDecidesWhichLayersMeet) {
  Physics2D::IgnoreLayerCollision(8, 9);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 9));
  // Ignoring a pair works both ways, whichever layer is named first.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 8));
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(8), ~(1u << 9));

  GameObject* ground = Box("ground", {0, 0}, {10, 1}, false);
  ground->layer(9);
  GameObject* ghost = Box("ghost", {-2, 2}, {0.5f, 0.5f});
  ghost->layer(8);
  GameObject* crate = Box("crate", {2, 2}, {0.5f, 0.5f});
  Log(ground, "ground");
  Frames(60);
  EXPECT_LT(ghost->transform().position().y, -1.0f);  // fell through
  // The ground's top is at 0.5 and the crate's half height is 0.25, so it rests at 0.75.
  EXPECT_NEAR(crate->transform().position().y, 0.75f, 0.03f);
  EXPECT_EQ(Count("ground:enter:ghost"), 0u);

  // A layer changed at run time counts from the next step, as an arrow moving to layer 8.
  crate->layer(8);
  Frames(30);
  // The crate was already resting on the ground, so the layer change must also end a contact that
  // exists, not just prevent new ones.
  EXPECT_LT(crate->transform().position().y, 0.0f);

  // Ignoring again turns it back; out-of-range layers are refused with a warning.
  Physics2D::IgnoreLayerCollision(8, 9, false);
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 9));
  engine::Log::Capture log;
  Physics2D::IgnoreLayerCollision(8, 40);
  EXPECT_TRUE(log.ContainsSubstring("out of range"));
  // The refused call leaves the row of layer 8 untouched, and that row is full again because the
  // pair 8, 9 was restored above.
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(8), engine::kAllLayers);
}

TEST_F(PhysicsQueriesTest, LayerMatrixAppliesToKinematicTriggersToo) {
  Physics2D::IgnoreLayerCollision(8, 9);
  GameObject* arrow = Box("arrow", {0, 0}, {0.6f, 0.1f}, true, BodyType::Kinematic, true);
  GameObject* part = Box("part", {0, 0}, {0.5f, 1.0f}, true, BodyType::Kinematic, true);
  arrow->layer(8);
  part->layer(9);
  Log(arrow, "arrow");
  // The two boxes overlap from the start, so only the matrix keeps the journal empty.
  Frames(5);
  EXPECT_TRUE(j.empty());
  part->layer(0);
  // Neither object moves here: the layer change alone must bring the enter callback.
  Frames(1);
  EXPECT_EQ(Count("arrow:trigger-enter:part"), 1u);
}

TEST_F(PhysicsQueriesTest, ABodyWithPiecesOnSeveralLayersMeetsOnTheLayersThatCollide) {
  // A fighter whose shield (layer 3) is left alone by arrows (layer 8) but whose arm (layer 4)
  // is not: a resting trigger across both, and fast ones crossing each in one step (arrows
  // pass through each other).
  Physics2D::IgnoreLayerCollision(8, 3);
  Physics2D::IgnoreLayerCollision(8, 8);
  GameObject* fighter = world().CreateObject("fighter");
  fighter->AddComponent<engine::Rigidbody2D>()->bodyType(BodyType::Kinematic);
  GameObject* shield =
      Box("shield", {-0.5f, 0}, {0.4f, 1}, false, BodyType::Static, false, &fighter->transform());
  GameObject* arm =
      Box("arm", {0.5f, 0}, {0.4f, 1}, false, BodyType::Static, false, &fighter->transform());
  shield->layer(3);
  arm->layer(4);
  GameObject* rest = Box("rest", {0, 0}, {2, 0.2f}, true, BodyType::Kinematic, true);
  GameObject* left = Box("left", {-0.5f, 4}, {0.05f, 0.3f}, true, BodyType::Kinematic, true);
  GameObject* right = Box("right", {0.5f, 4}, {0.05f, 0.3f}, true, BodyType::Kinematic, true);
  for (GameObject* o : {rest, left, right}) {
    o->layer(8);
    Log(o, o->name());
  }
  Frames(2);
  EXPECT_EQ(j, std::vector<std::string>{"rest:trigger-enter:arm"});
  j.clear();
  left->transform().position({-0.5f, -4});
  right->transform().position({0.5f, -4});
  Frames(1);
  EXPECT_EQ(j, (std::vector<std::string>{"right:trigger-enter:arm", "right:trigger-exit:arm"}));
}

TEST_F(PhysicsQueriesTest, SliversAndSpecksMakeNoShapeAndBreakNothing) {
  struct Case {
    const char* what;
    std::vector<Vec2> points;
  };
  // Each triangle has some area but far too little to be useful. Near 1000 a float moves in steps
  // of about 0.00006, so the height of the last one is also stored inexactly.
  const Case cases[] = {
      {"long sliver", {{0, 0}, {10, 0}, {10, 0.000002f}}},
      {"speck", {{5, 5}, {5.001f, 5}, {5, 5.001f}}},
      {"far thin", {{1000, 1000}, {1001, 1000}, {1001, 1000.001f}}},
  };
  for (const Case& c : cases) {
    GameObject* o = world().CreateObject(c.what);
    o->AddComponent<engine::Rigidbody2D>();
    o->AddComponent<engine::PolygonCollider2D>()->points(c.points);
    // Stepping matters here, because a body left without a usable shape must also get through the
    // simulation.
    Frames(2);
    EXPECT_TRUE(o->GetComponent<Collider2D>()->live()) << c.what;
    engine::Destroy(o);
  }
  GameObject* box = Box("tiny", {0, 0}, {0.001f, 0.001f}, true);
  Frames(2);
  EXPECT_TRUE(std::isfinite(box->transform().position().y));
}

TEST_F(PhysicsQueriesTest, OverlapCircleFindsEveryColliderTouchingTheCircleOnTheMask) {
  GameObject* near = Box("near", {1, 0}, {0.2f, 0.2f}, true, BodyType::Kinematic, true);
  GameObject* edge = Box("edge", {2.4f, 0}, {1, 1}, false);  // centre outside, side inside
  GameObject* far = Box("far", {4, 0}, {0.2f, 0.2f}, true);
  GameObject* other = Box("other", {-1, 0}, {0.2f, 0.2f}, true, BodyType::Kinematic, true);
  other->layer(9);
  GameObject* pill = world().CreateObject("pill");  // three pieces, found once
  pill->transform().position({0, -1});
  pill->transform().rotation(90);
  pill->AddComponent<engine::CapsuleCollider2D>()->size({0.4f, 1.5f});
  auto c = [](GameObject* o) { return o->GetComponent<Collider2D>(); };

  std::vector<Collider2D*> found{c(far)};  // what was in the buffer before goes
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 2.0f, found), 4);
  // The order of the results is not part of the test, so both lists are sorted by address before
  // they are compared.
  std::sort(found.begin(), found.end());
  std::vector<Collider2D*> expected{c(near), c(edge), c(other), c(pill)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);

  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 2.0f, found, ~(1u << 9)), 3);
  EXPECT_EQ(std::count(found.begin(), found.end(), c(other)), 0);
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 2.0f, found, 1u << 9), 1);
  EXPECT_EQ(found, std::vector<Collider2D*>{c(other)});

  // Moved since the last step: seen where it is now. A buffer with room is filled in place.
  far->transform().position({0.5f, 0.5f});
  found.reserve(16);
  // The address is taken after reserve, which may itself move the storage. If it is unchanged
  // after the query, the buffer was not reallocated.
  const Collider2D* const* before = found.data();
  // The sides of near and other start 0.9 from the centre, the pill's 0.8, and far now sits at
  // 0.71. The edge box begins at 1.9.
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, 1.0f, found), 4);  // all but the edge
  EXPECT_EQ(found.data(), before);

  // Nothing there, no radius, or no number: nothing found.
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 9}, 1.0f, found), 0);
  // The buffer held four colliders from the query before, so an empty result must clear it too.
  EXPECT_TRUE(found.empty());
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, -1.0f, found), 0);
  EXPECT_EQ(Physics2D::OverlapCircleAll({NAN, 0}, 1.0f, found), 0);
  // Comparisons with NaN are false, so a test for a radius at or below zero would not catch this
  // one.
  EXPECT_EQ(Physics2D::OverlapCircleAll({0, 0}, NAN, found), 0);
}
