// What a projectile does with what it touches, classified by the TheCollider it met.
#include "combat/projectiles/arrow_detail.h"
#include "projectile_fixture.h"

using engine::Vec2;
using TheEnumManager::COLLIDER;
using TheEnumManager::KIND_OF_CHARACTER;

namespace {
engine::GameObject* Child(CharacterBase* c, const char* name) {
  engine::Transform* t = c->transform().Find(name);
  return t ? &t->gameObject() : nullptr;
}
}  // namespace

struct BodyCase {
  const char* name;
  bool head;
  bool hat, shield, boss;
  int hp;
  const char* event;  // none: no event
  bool sticks;
  friend void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }
};

class BodyHitTest : public ProjectileTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(BodyHitTest, AnArrowSticksOrGlancesOffAndReportsTheHit) {
  const BodyCase& c = GetParam();
  CharacterBase* enemy = MakeFighter("enemy", KIND_OF_CHARACTER::enemy_archer, {4, -3.66f});
  if (c.hat) enemy->HAT = catalogue_->GetHat(TheEnumManager::HAT::hat_1);
  if (c.shield) enemy->SHIELD = catalogue_->GetShield(TheEnumManager::SHIELD::shield_1);
  enemy->IsBoss = c.boss;
  enemy->iCurrent_Hp = c.hp;
  engine::GameObject* part = Child(enemy, c.head ? "head" : "torso");
  Vec2 aim = part->transform().position();
  // Flat and fast, so gravity hardly bends it on the way.
  Arrow* arrow = Shoot(player_, {aim.x - 3, aim.y + 0.1f}, {40, 0});
  auto* rb = arrow->GetComponent<engine::Rigidbody2D>();
  ASSERT_TRUE(FramesUntil([&] { return !log_->Hits().empty() || !Flying(arrow); }, 30));
  std::vector<std::string> want;
  if (c.event) want.push_back(std::string(c.event) + ":enemy");
  EXPECT_EQ(log_->Hits(), want);
  if (c.sticks) {
    EXPECT_FALSE(Flying(arrow));  // replaced by its copy
    EXPECT_EQ(log_->Count("gone:arrow"), 1);
  } else {
    EXPECT_TRUE(Flying(arrow));
    EXPECT_FALSE(arrow->bAllowRotation);
    Vec2 v = rb->velocity();
    EXPECT_NEAR(v.x, -8.0f, 0.5f);  // back at a fifth of its speed
  }
  // Whatever it did, it does it once.
  Frames(20);
  EXPECT_EQ(log_->Hits(), want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BodyHitTest,
    ::testing::Values(
        BodyCase{"BareHead", true, false, false, false, 100, "headshot", true},
        BodyCase{"HeadUnderAHat", true, true, false, false, 100, "hat", false},
        BodyCase{"BareBody", false, false, false, false, 100, "body", true},
        BodyCase{"BodyBehindAShield", false, false, true, false, 100, "shield", false},
        BodyCase{"HatDoesNotGuardTheBody", false, true, false, false, 100, "body", true},
        BodyCase{"BossHead", true, false, false, true, 100, "body", true},
        BodyCase{"DeadBody", false, false, false, false, 0, nullptr, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectileTest, AnArrowLeavingTheBowDoesNotHitItsOwnShooter) {
  // Launched from inside the archer's own torso.
  Vec2 chest = Child(player_, "torso")->transform().position();
  Arrow* arrow = Shoot(player_, chest, {30, 0});
  Frames(20);
  EXPECT_TRUE(log_->Hits().empty());
  EXPECT_TRUE(Flying(arrow));
}

TEST_F(ProjectileTest, EnemyGroundThrowsAnArrowBackAndFallingItemsLetItThrough) {
  MakeBlock("platform", COLLIDER::is_enemy_ground, {4, -2}, {2, 0.4f});
  MakeBlock("hat", COLLIDER::is_drop_item, {0, 2}, {0.5f, 0.5f}, false, physics_layers::kDropItem);
  Arrow* through = Shoot(player_, {-2, 2}, {30, 0});
  Arrow* back = Shoot(player_, {4, 2}, {0, -20});
  auto* rb = back->GetComponent<engine::Rigidbody2D>();
  ASSERT_TRUE(FramesUntil([&] { return rb->velocity().y > 0; }, 30));
  EXPECT_FALSE(back->bAllowRotation);
  EXPECT_LT(rb->velocity().y, 5.0f);  // a fifth of what it struck with
  EXPECT_GT(through->CURRENT_POS().x, 0.5f);
  EXPECT_NEAR(through->GetComponent<engine::Rigidbody2D>()->velocity().x, 30.0f, 1e-3f);
}

// ---- clashes ----------------------------------------------------------------------------------

TEST_F(ProjectileTest, ArrowsThatMeetInTheAirClashOnceAndFall) {
  CharacterBase* enemy = MakeFighter("enemy", KIND_OF_CHARACTER::enemy_archer, {8, -3.66f});
  // Nearly straight, leftwards at 9 units a second; ours rises a little to meet it.
  Arrow* theirs = Throw(enemy, {2, 0.05f}, {-10, 0.05f}, 1000);
  Arrow* mine = Shoot(player_, {-1, 0}, {30, 1.5f});
  auto* myBody = mine->GetComponent<engine::Rigidbody2D>();
  ASSERT_TRUE(FramesUntil([&] { return myBody->velocity().x < 0; }, 20));
  EXPECT_TRUE(log_->Hits().empty());
  Frames(1);
  // Both thrown back the way they came, each once, and in physics flight now.
  auto* theirBody = theirs->GetComponent<engine::Rigidbody2D>();
  EXPECT_EQ(theirBody->bodyType(), engine::BodyType::Dynamic);
  EXPECT_NEAR(myBody->velocity().x, -30.0f, 0.5f);
  EXPECT_GT(theirBody->velocity().x, 3.0f);
  Frames(10);
  EXPECT_LT(myBody->velocity().x, 0.0f);
  EXPECT_GT(theirBody->velocity().x, 0.0f);
  // Neither hangs in the air: they fall, then leave the field.
  EXPECT_LT(myBody->velocity().y, -2.0f);
  EXPECT_LT(theirBody->velocity().y, -2.0f);
  engine::Ref<Arrow> gone = theirs;
  ASSERT_TRUE(FramesUntil([&] { return !Flying(mine) && !gone; }, 200));
}

TEST_F(ProjectileTest, AVolleysArrowsPassThroughEachOther) {
  Vec2 dir = Vec2::FromAngleDeg(20);
  Arrow* a = Shoot(player_, {-6, -2}, dir * 30);
  Arrow* b = Shoot(player_, {-6, -2}, (dir + Vec2{0, 0.1f}) * 30);
  Frames(15);
  EXPECT_TRUE(Flying(a) && Flying(b));
  Vec2 va = a->GetComponent<engine::Rigidbody2D>()->velocity();
  Vec2 vb = b->GetComponent<engine::Rigidbody2D>()->velocity();
  EXPECT_NEAR(va.x, dir.x * 30, 1e-3f);
  EXPECT_NEAR(vb.x, dir.x * 30, 1e-3f);
}

// The enemies' projectiles are all on their side: an archer's arrow crossing another archer's
// or a mage's fireball in the air passes through it, and neither is thrown off its curve nor
// blown up beside the enemies, while the player's arrows still clash with each of them.
TEST_F(ProjectileTest, EnemyProjectilesOfDifferentShootersPassThroughEachOther) {
  CharacterBase* one = MakeFighter("one", KIND_OF_CHARACTER::enemy_archer, {8, -3.66f});
  CharacterBase* two = MakeFighter("two", KIND_OF_CHARACTER::enemy_archer, {9, -3.66f});
  CharacterBase* mage = MakeFighter("mage", KIND_OF_CHARACTER::enemy_magic, {10, -3.66f});
  // One falling leftwards (thrown off its curve earlier), one on its curve straight up, a
  // fireball coming down: all three at (0, 0) a quarter of a second after they left (arrows
  // fly 9 units a second, a fireball a fifth of that).
  engine::Ref<Arrow> level = Throw(one, {2.25f, 0.92f}, {-9.75f, 0.92f}, 1000);
  level->SetPhysicArrow(true);
  level->AddForce({-9, 0});
  engine::Ref<Arrow> steep = Throw(two, {0, -2.25f}, {0, 9.75f}, 1000);
  engine::Ref<Arrow> ball =
      Throw(mage, {0, 0.45f}, {0, -8.55f}, 1000, content::projectile::kFireballYellow);
  auto* levelBody = level->GetComponent<engine::Rigidbody2D>();
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    // (An enemy's arrow that ends is deleted.)
    ASSERT_TRUE(Flying(level.get()) && Flying(steep.get()) && Flying(ball.get())) << "frame " << i;
  }
  EXPECT_NEAR(levelBody->velocity().x, -9.0f, 1e-3f) << "not thrown back";
  EXPECT_NE(steep->GetComponent<engine::Rigidbody2D>()->bodyType(), engine::BodyType::Dynamic);
  EXPECT_EQ(log_->Count("blast:" + ball->gameObject().name()), 0);
  EXPECT_LT(level->CURRENT_POS().x, -2.0f);  // on along their ways, past the meeting
  EXPECT_GT(steep->CURRENT_POS().y, 2.0f);
  EXPECT_LT(ball->CURRENT_POS().y, -0.3f);
  EXPECT_TRUE(log_->Hits().empty());
}

// ---- contacts seen again ----------------------------------------------------------------------

TEST_F(ProjectileTest, ACurveArrowGlancingOffAHatIsPushedOnceThoughItsTriggerFlagChanges) {
  CharacterBase* enemy = MakeFighter("enemy", KIND_OF_CHARACTER::enemy_archer, {6, -3.66f});
  player_->HAT = catalogue_->GetHat(TheEnumManager::HAT::hat_1);
  Vec2 head = Child(player_, "head")->transform().position();
  Arrow* arrow = Throw(enemy, {-2, head.y}, head + Vec2{-2, 0}, 1000);
  auto* rb = arrow->GetComponent<engine::Rigidbody2D>();
  ASSERT_TRUE(FramesUntil([&] { return !log_->Hits().empty(); }, 120));
  Frames(10);
  EXPECT_EQ(log_->Hits(), std::vector<std::string>{"hat:player"});
  EXPECT_FALSE(arrow->GetComponent<engine::Collider2D>()->isTrigger());
  // A fifth of the curve's speed (6.57 units in 1 s) back: pushed once, not back and forth.
  EXPECT_NEAR(rb->velocity().x, 0.2f * 6.57f, 0.15f);
}

TEST_F(ProjectileTest, ACurveArrowOnEnemyGroundIsThrownBackOnce) {
  CharacterBase* enemy = MakeFighter("enemy", KIND_OF_CHARACTER::enemy_archer, {6, -3.66f});
  MakeBlock("platform", COLLIDER::is_enemy_ground, {0, 0}, {0.4f, 3});
  Arrow* arrow = Throw(enemy, {2, 0}, {-2, 0}, 1000);  // 4 units in 1 s
  auto* rb = arrow->GetComponent<engine::Rigidbody2D>();
  ASSERT_TRUE(FramesUntil([&] { return rb->bodyType() == engine::BodyType::Dynamic; }, 60));
  Frames(2);
  EXPECT_GT(rb->velocity().x, 0.5f);
  EXPECT_LT(rb->velocity().x, 1.2f);
}

// ---- the canopy over the player ---------------------------------------------------------------

TEST_F(ProjectileTest,
       AnEnemyArrowDroppingOnTheArcherGlancesOffTheCanopyOnceButOneFromTheSideHits) {
  CharacterBase* enemy = MakeFighter("enemy", KIND_OF_CHARACTER::enemy_archer, {6, -3.66f});
  engine::Instantiate(*engine::LoadTemplate(content::projectile::kPlayerShieldCover));
  Vec2 head = Child(player_, "head")->transform().position();
  Arrow* dropping = Throw(enemy, head + Vec2{0, 6}, head, 1000);
  auto* rb = dropping->GetComponent<engine::Rigidbody2D>();
  ASSERT_TRUE(FramesUntil([&] { return rb->bodyType() == engine::BodyType::Dynamic; }, 90));
  Frames(2);
  // Pushed back up, 10 to 20 units a second, and only once.
  Vec2 v = rb->velocity();
  EXPECT_GT(v.y, 8.0f);
  EXPECT_LT(v.Length(), 21.0f);
  Frames(10);
  EXPECT_GT(dropping->CURRENT_POS().y, head.y + 2);
  EXPECT_TRUE(log_->Hits().empty());

  engine::Ref<Arrow> level = Throw(enemy, head + Vec2{4, 0}, head + Vec2{-2, 0}, 1000);
  ASSERT_TRUE(FramesUntil([&] { return !level; }, 90));  // an enemy's arrow goes for good
  EXPECT_EQ(log_->Hits(), std::vector<std::string>{"headshot:player"});
}

TEST_F(ProjectileTest, ABodyPartOfNobodyTakesTheArrowWithoutAHit) {
  engine::GameObject* post = MakeBlock("post", COLLIDER::is_body, {0, 0}, {0.4f, 3});
  Arrow* arrow = Shoot(player_, {-3, 0.2f}, {40, 0});
  ASSERT_TRUE(FramesUntil([&] { return !Flying(arrow); }, 30));
  EXPECT_TRUE(log_->Hits().empty());
  ASSERT_NE(arrow->objEffectDetail.get(), nullptr);
  EXPECT_EQ(arrow->objEffectDetail->transform().parent(), &post->transform());
}

TEST_F(ProjectileTest, AnArrowComingBackOnItsOwnShooterLaterPassesHimBy) {
  // A lob that drops back on the archer's head a second after it left the bow.
  Vec2 head = Child(player_, "head")->transform().position();
  Arrow* arrow = Shoot(player_, head + Vec2{2.85f, 0}, {-3, 14.7f});
  ASSERT_TRUE(
      FramesUntil([&] { return arrow->CURRENT_POS().y < head.y - 1.5f || !Flying(arrow); }, 120));
  EXPECT_TRUE(log_->Hits().empty());
  EXPECT_TRUE(Flying(arrow));  // on its way down past him
}

TEST_F(ProjectileTest, AnEnemyArrowThatGlancedOffTheCanopyFallsBackThroughItHarmlessly) {
  CharacterBase* enemy = MakeFighter("enemy", KIND_OF_CHARACTER::enemy_archer, {6, -3.66f});
  engine::Instantiate(*engine::LoadTemplate(content::projectile::kPlayerShieldCover));
  engine::Instantiate(*engine::LoadTemplate(content::projectile::kGround));
  Vec2 head = Child(player_, "head")->transform().position();
  // Straight down on the archer: thrown straight back up, it comes down on him again.
  engine::Ref<Arrow> arrow = Throw(enemy, head + Vec2{0, 6}, head, 1000);
  auto* rb = arrow->GetComponent<engine::Rigidbody2D>();
  int bounces = 0;
  float last = -1;
  bool dynamic = false;
  const double start = engine::Time::time();
  for (int i = 0; i < 200 && arrow; ++i) {
    Frames(1);
    if (!arrow) break;
    float vy = rb->velocity().y;
    // The first push comes from the curve, where the body reads no velocity.
    bounces += (last < -3.0f || !dynamic) && vy > 3.0f;
    dynamic = rb->bodyType() == engine::BodyType::Dynamic;
    last = vy;
  }
  EXPECT_EQ(bounces, 1);
  EXPECT_TRUE(log_->Hits().empty());
  EXPECT_FALSE(arrow);  // gone into the ground, before its time was up
  EXPECT_LT(engine::Time::time() - start, 2.9);
  EXPECT_EQ(log_->Count("gone:arrow"), 1);
}
