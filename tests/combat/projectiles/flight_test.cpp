// How projectiles fly: the player's arrows as bodies under gravity, nose first, along the arc
// the aiming dots predict; the enemies' along their curves; and when they end.
#include <cmath>

#include "combat/aiming/trajectory_path.h"
#include "engine/core/log.h"
#include "projectile_fixture.h"

using engine::Vec2;
using TheEnumManager::KIND_OF_CHARACTER;

TEST_F(ProjectileTest, APlayersArrowFliesTheArcTheDotsPredictNoseFirst) {
  const Vec2 from{-6, -2.5f};
  const float angle = 35.0f, speed = 24.0f;
  Arrow* arrow = Shoot(player_, from, Vec2::FromAngleDeg(angle) * speed);
  auto* rb = arrow->GetComponent<engine::Rigidbody2D>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->bodyType(), engine::BodyType::Dynamic);
  EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
  // Three times the usual 9.8 gives the 29.4 that the slack below is worked out with.
  EXPECT_FLOAT_EQ(rb->gravityScale(), 3.0f);
  // A bullet body is swept along its path, so a fast arrow does not jump over thin colliders
  // between two steps.
  EXPECT_TRUE(rb->bullet());
  EXPECT_FALSE(arrow->GetComponent<engine::Collider2D>()->isTrigger());
  TrajectoryPath path;
  double start = engine::Time::time();
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    float t = float(engine::Time::time() - start);
    // Uses the same class as the aiming dots and the engine's clock, so arrow and dots are
    // compared at the same moment.
    Vec2 want = path.GetTrajectoryPos(from, angle, speed, t);
    Vec2 at = arrow->CURRENT_POS();
    // Physics steps at 1/60 s: its fall runs behind the exact arc by g t dt / 2.
    float slack = 0.01f + 0.5f * 29.4f * t / 60.0f;
    ASSERT_NEAR(at.x, want.x, 0.01f) << "after " << t << " s";
    // At t = 0.5 the slack is 0.01 + 0.1225. Only y needs it, as nothing slows the arrow along x.
    ASSERT_NEAR(at.y, want.y, slack) << "after " << t << " s";
    Vec2 v = rb->velocity();
    // At rotation 0 an arrow points up, hence the 90 degrees. WrapAngle keeps a difference of a
    // whole turn from counting as an error.
    ASSERT_NEAR(engine::mathf::WrapAngle(arrow->transform().rotation() + 90.0f - v.AngleDeg()), 0,
                2.0f)
        << "the point leads";
  }
}

TEST_F(ProjectileTest, AnArrowTakesTheLookOfItsShootersBow) {
  // Has to be set before the launch, because Init takes the look from the shooter's weapon.
  player_->WEAPON = catalogue_->GetWeapon(TheEnumManager::WEAPON::weapon_7);
  Arrow* arrow = Shoot(player_, {-6, -2}, {20, 5});
  ASSERT_NE(arrow->GetSprite(), nullptr);
  EXPECT_EQ(arrow->GetSprite()->name(), "Arrows/weapon_7");
  EXPECT_EQ(arrow->eWeapon, TheEnumManager::WEAPON::weapon_7);
  // Compares pointers: the arrow refers to the catalogue's own record.
  EXPECT_EQ(arrow->DATA, player_->WEAPON);
}

TEST_F(ProjectileTest, AProjectileStartsOnTheLaunchingLayerThenFliesOnItsSidesLayer) {
  CharacterBase* enemy = MakeFighter("archer", KIND_OF_CHARACTER::enemy_archer, {7, -3.66f});
  Arrow* mine = Shoot(player_, {-6, -2}, {20, 8});
  Arrow* theirs = Throw(enemy, {6, -2}, {-6, -3}, 4);
  EXPECT_EQ(mine->gameObject().layer(), physics_layers::kLaunching);
  EXPECT_EQ(theirs->gameObject().layer(), physics_layers::kLaunching);
  // An empty mask means that nothing collides on this layer, so a projectile meets nothing in its
  // first moments.
  EXPECT_EQ(engine::Physics2D::GetLayerCollisionMask(physics_layers::kLaunching), 0u);
  Frames(3);
  EXPECT_EQ(mine->gameObject().layer(), physics_layers::kPlayerProjectile);
  EXPECT_EQ(theirs->gameObject().layer(), physics_layers::kEnemyProjectile);
  // The two sides' layers must collide with each other, or projectiles could never clash in the
  // air.
  EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(physics_layers::kPlayerProjectile,
                                                          physics_layers::kEnemyProjectile));
}

TEST_F(ProjectileTest, AnEnemyArrowFollowsItsCurvePointingAlongItAndGoesOnPastTheTarget) {
  CharacterBase* enemy = MakeFighter("archer", KIND_OF_CHARACTER::enemy_archer, {7, -3.66f});
  const Vec2 from{6, -2}, target{-1, -2};
  Arrow* arrow = Throw(enemy, from, target, 3.5f);
  auto* rb = arrow->GetComponent<engine::Rigidbody2D>();
  EXPECT_EQ(rb->bodyType(), engine::BodyType::Kinematic);
  EXPECT_TRUE(arrow->GetComponent<engine::Collider2D>()->isTrigger());
  // 7 units away: t grows by 9 / 7, clamped to 1, per second.
  EXPECT_FLOAT_EQ(arrow->fSpeedBezier, 1.0f);
  // The raise is the distance divided by the height argument: 7 / 3.5 = 2. A larger argument
  // therefore gives a flatter curve, and 1000 an almost straight one.
  EXPECT_FLOAT_EQ(arrow->fBezierHigh, 2.0f);
  Bezier curve;
  Vec2 last = arrow->CURRENT_POS();
  // Starts below every point of the curve, so the first frame already replaces it.
  float highest = -100;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    Vec2 at = arrow->CURRENT_POS();
    Vec2 want = curve.GetBezier(from, target, 2.0f, arrow->fTimeBezier);
    ASSERT_NEAR(at.x, want.x, 1e-3f);
    ASSERT_NEAR(at.y, want.y, 1e-3f);
    // The arrow should point along the way it moved in this frame, as a kinematic body on a curve
    // is not steered by its velocity.
    Vec2 step = at - last;
    ASSERT_NEAR(engine::mathf::WrapAngle(arrow->transform().rotation() + 90.0f - step.AngleDeg()),
                0, 1.0f);
    highest = std::max(highest, at.y);
    last = at;
  }
  EXPECT_NEAR(arrow->fTimeBezier, 1.0f, 0.02f);
  EXPECT_NEAR(highest, -1.0f, 0.02f);  // half the raise over the midpoint
  // t is not held at 1. After 20 more frames it is about 1.33, which puts the arrow near (-3.3,
  // -3.8).
  Frames(20);
  EXPECT_LT(arrow->CURRENT_POS().x, target.x);
  EXPECT_LT(arrow->CURRENT_POS().y, target.y);  // on down along the same parabola
}

TEST_F(ProjectileTest, AnArrowLeavingTheFieldGoesBackToItsPoolAndAnEnemysIsDeleted) {
  CharacterBase* enemy = MakeFighter("archer", KIND_OF_CHARACTER::enemy_archer, {7, -3.66f});
  Arrow* mine = Shoot(player_, {10, 2}, {30, 4});
  // Held by a Ref because an enemy's arrow is deleted at its end, and the wait below has to notice
  // that. The player's arrow outlives its flight, so a plain pointer will do.
  engine::Ref<Arrow> theirs = Throw(enemy, {-11, 2}, {-14, 2}, 2);
  ASSERT_TRUE(FramesUntil([&] { return !Flying(mine) && !theirs; }, 60));
  EXPECT_FALSE(mine->gameObject().destroyed());
  // The parking place far outside the field, where NewProjectile also puts a new one.
  EXPECT_EQ(mine->CURRENT_POS(), (Vec2{1000, 1000}));
  EXPECT_EQ(log_->Count("gone:arrow"), 2);
  // Reused, it flies again from where it is launched.
  Shoot(player_, {-6, -2}, {10, 10}, mine);
  Frames(2);
  EXPECT_TRUE(Flying(mine));
  // Two frames at 10 units a second bring it to about -5.7; an arrow left at its parking place
  // would fail here.
  EXPECT_LT(mine->CURRENT_POS().x, -5.0f);
}

TEST_F(ProjectileTest, AnArrowFallingBelowTheFieldIsGoneAndEveryArrowEndsAfterThreeSeconds) {
  Arrow* falling = Shoot(player_, {0, -6}, {0, -5});
  ASSERT_TRUE(FramesUntil([&] { return !Flying(falling); }, 30));
  // One thrown straight up in a field without floor comes down after 3 s at most.
  Arrow* up = Shoot(player_, {0, 0}, {0, 50});
  double start = engine::Time::time();
  ASSERT_TRUE(FramesUntil([&] { return !Flying(up); }, 400));
  EXPECT_NEAR(engine::Time::time() - start, 3.0, 0.05);
  EXPECT_EQ(log_->Count("gone:arrow"), 2);
}

TEST_F(ProjectileTest, AMissFliesRightOffThePictureBeforeItIsGone) {
  // The camera shows 12.45 units either side of the middle; the arrow is 1.15 long.
  for (float side : {1.0f, -1.0f}) {
    Arrow* a = Shoot(player_, {11 * side, 3}, {20 * side, 0});
    // Also stops when the arrow ends too early, so that the next check can report it with its
    // message. At 20 units a second it passes 12.5 in its fifth frame.
    ASSERT_TRUE(
        FramesUntil([&] { return std::fabs(a->CURRENT_POS().x) > 12.5f || !Flying(a); }, 30));
    EXPECT_TRUE(Flying(a)) << "gone while its tail was still in the picture";
    ASSERT_TRUE(FramesUntil([&] { return !Flying(a); }, 30));
  }
}

TEST_F(ProjectileTest, EveryBowAndFireballOfTheCatalogueHasAProjectileOfItsOwnThatFlies) {
  CharacterBase* mage = MakeFighter("mage", KIND_OF_CHARACTER::enemy_magic, {9, -3.66f});
  int bows = 0, fireballs = 0;
  for (const WeaponData& w : catalogue_->LIST_WEAPON) {
    std::string name(TheEnumManager::ToString(w.eWeapon));
    bool fireball = w.eKindOfArrow == TheEnumManager::KIND_OF_ARROW::fireball;
    // rfind with position 0 tests for a prefix only.
    if (!fireball && name.rfind("weapon_", 0) != 0) continue;  // a soldier's, held in the hand
    SCOPED_TRACE(name);
    bows += !fireball;
    fireballs += fireball;
    const engine::Template* prefab = engine::LoadTemplate(w.objPrefab);
    ASSERT_NE(prefab, nullptr) << w.objPrefab;
    Arrow* p = engine::Instantiate(*prefab)->GetComponent<Arrow>();
    ASSERT_NE(p, nullptr);
    p->gameObject().SetActive(false);
    // Checked before any Init: the projectile must already know its weapon and record from its own
    // template.
    EXPECT_EQ(p->eWeapon, w.eWeapon);
    EXPECT_EQ(p->DATA, &w);
    EXPECT_EQ(p->eKindOfArrow, w.eKindOfArrow);
    ASSERT_NE(p->GetSprite(), nullptr);
    if (fireball) {
      EXPECT_EQ(p->GetComponent<TheCollider>()->eCollider, TheEnumManager::COLLIDER::is_weapon);
      // Throw would make a projectile of its own, so its steps are repeated here for the one under
      // test.
      mage->WEAPON = &w;
      p->Init(mage);
      p->SetBezierPath({8, 0}, {-2, 0}, 3.0f);
      p->transform().position({8, 0});
      p->gameObject().SetActive(true);
    } else {
      EXPECT_EQ(p->GetSprite()->name(), "Arrows/" + name);
      player_->WEAPON = &w;
      Shoot(player_, {-6, -2}, {12, 12}, p);
      EXPECT_EQ(p->GetSprite()->name(), "Arrows/" + name);
    }
    Vec2 from = p->CURRENT_POS();
    Frames(10);
    EXPECT_TRUE(Flying(p));
    // A ball at a fifth of an arrow's pace moves about 0.3 along this 10-unit path in 10 frames,
    // so 0.2 holds for the slow ones too.
    EXPECT_GT(Vec2::Distance(p->CURRENT_POS(), from), 0.2f);
    // Ends each flight before the next begins, or a fireball left in the air could meet a later
    // arrow.
    p->Destroy();
  }
  // None left out of the loop above.
  int listed = 0;
  // Counts from the enum and not from the catalogue, so a weapon without a record makes the totals
  // differ.
  for (auto weapon : TheEnumManager::AllValues<TheEnumManager::WEAPON>())
    listed += TheEnumManager::ToString(weapon).starts_with("weapon_") ||
              TheEnumManager::ToString(weapon).starts_with("fireball_");
  EXPECT_EQ(bows + fireballs, listed);
}

TEST_F(ProjectileTest, AProjectileWithoutItsCatalogueRecordSaysSoAndStillFliesItsCurve) {
  CharacterBase* enemy = MakeFighter("archer", KIND_OF_CHARACTER::enemy_archer, {7, -3.66f});
  Arrow* arrow = NewProjectile(content::projectile::kArrow);
  arrow->DATA = nullptr;
  enemy->WEAPON = nullptr;  // nothing to take its look and record from either
  // Must exist before Init, so that it catches what is logged from there until the arrow is
  // switched on.
  engine::Log::Capture log;
  arrow->Init(enemy);
  arrow->SetBezierPath({6, -2}, {-2, -2}, 4);
  arrow->transform().position({6, -2});
  arrow->gameObject().SetActive(true);
  EXPECT_TRUE(log.Contains("DATA=null"));
  Frames(30);
  EXPECT_TRUE(Flying(arrow));
  // The path is 8 units long and t grows by 1 per second, so after half a second the arrow should
  // be near x = 2.
  EXPECT_LT(arrow->CURRENT_POS().x, 3.0f);
  EXPECT_TRUE(std::isfinite(arrow->CURRENT_POS().y));
}
