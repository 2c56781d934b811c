// What a strike leaves behind: the stuck copy of the arrow, riding on the part it went into,
// and blood; and a miss, stuck in the ground for a while.
#include "combat/projectiles/arrow_detail.h"
#include "content/backgrounds/backgrounds.h"
#include "flow/game_math.h"
#include "projectile_fixture.h"

using engine::Vec2;
using TheEnumManager::KIND_OF_CHARACTER;

namespace {
// The stuck copies below a transform.
std::vector<ArrowDetail*> StuckIn(engine::GameObject* part) {
  std::vector<ArrowDetail*> out;
  for (engine::Transform* c : part->transform().children())
    if (auto* d = c->gameObject().GetComponent<ArrowDetail>(); d && c->gameObject().activeSelf())
      out.push_back(d);
  return out;
}
engine::GameObject* Child(CharacterBase* c, const char* name) {
  engine::Transform* t = c->transform().Find(name);
  return t ? &t->gameObject() : nullptr;
}
}  // namespace

TEST_F(ProjectileTest, AStuckArrowIsACopyBehindThePartThatRidesAlongAndBleeds) {
  CharacterBase* enemy = MakeFighter("enemy", KIND_OF_CHARACTER::enemy_archer, {4, -3.66f});
  engine::GameObject* part = Child(enemy, "torso");
  Vec2 aim = part->transform().position();
  Arrow* arrow = Shoot(player_, {aim.x - 3, aim.y + 0.1f}, {40, 0});
  ASSERT_TRUE(FramesUntil([&] { return !Flying(arrow); }, 30));
  auto stuck = StuckIn(part);
  ASSERT_EQ(stuck.size(), 1u);
  EXPECT_EQ(stuck[0]->_thisSpriteRenderder->sprite(), arrow->GetSprite());
  EXPECT_LT(stuck[0]->_thisSpriteRenderder->sortingOrder(),
            part->GetComponent<engine::SpriteRenderer>()->sortingOrder());
  EXPECT_NEAR(stuck[0]->transform().rotation(), arrow->transform().rotation(), 1e-3f);
  EXPECT_NEAR(stuck[0]->transform().rotation(), -93.0f, 1.5f);  // as it flew, a little down
  Vec2 before = stuck[0]->transform().position();
  enemy->transform().Translate({0.5f, 0});
  EXPECT_NEAR(stuck[0]->transform().position().x, before.x + 0.5f, 1e-4f);
  engine::GameObject* blood = arrow->objEffectBlood.get();
  ASSERT_NE(blood, nullptr);
  EXPECT_EQ(blood->transform().parent(), &part->transform());
  EXPECT_TRUE(blood->activeSelf());
  EXPECT_NEAR(blood->transform().rotation(), GameMath::EffectFacing(-33, 90), 1e-3f);
}

TEST_F(ProjectileTest, AnEnemyArrowThatBlowsOffTheHeadOfItsTargetBleedsLeftwardsOnThePlayer) {
  CharacterBase* enemy = MakeFighter("enemy", KIND_OF_CHARACTER::enemy_archer, {4, -3.66f});
  Vec2 head = Child(player_, "head")->transform().position();
  Throw(enemy, {3, head.y}, head + Vec2{-1, 0}, 50);
  ASSERT_TRUE(FramesUntil([&] { return !log_->Hits().empty(); }, 120));
  EXPECT_EQ(log_->Hits(), std::vector<std::string>{"headshot:player"});
  engine::GameObject* blood = nullptr;
  for (engine::Transform* c : Child(player_, "head")->transform().children())
    if (c->gameObject().name() == "effect_blood") blood = &c->gameObject();
  ASSERT_NE(blood, nullptr);
  EXPECT_TRUE(blood->activeSelf());
  EXPECT_NEAR(blood->transform().rotation(), GameMath::EffectFacing(-33, -90), 1e-3f);
  EXPECT_EQ(StuckIn(Child(player_, "head")).size(), 1u);
}

TEST_F(ProjectileTest, TheGroundTakesAMissAndKeepsItInSight) {
  engine::GameObject* ground =
      engine::Instantiate(*engine::LoadTemplate(content::projectile::kGround));
  Arrow* arrow = Shoot(player_, {-2, -1}, {6, -8});
  ASSERT_TRUE(FramesUntil([&] { return !Flying(arrow); }, 60));
  EXPECT_EQ(log_->Count("gone:arrow"), 1);
  ASSERT_NE(arrow->objEffectDetail.get(), nullptr);
  engine::GameObject* copy = arrow->objEffectDetail.get();
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_NEAR(copy->transform().position().y, ground->transform().position().y, 0.7f);
  EXPECT_LT(copy->GetComponent<engine::SpriteRenderer>()->sortingOrder(), -10);
}

// An arrow that glances off the underside of an enemy's raised ground tumbles down and may come
// to the ground with its point up; it shows there point first, as an arrow that fell into the
// earth, never standing on its feathers.
TEST_F(ProjectileTest, AnArrowThatFallsPointUpLandsPointDown) {
  content::RegisterBackgrounds();
  engine::GameObject* ground =
      engine::Instantiate(*engine::LoadTemplate(content::projectile::kGround));
  engine::GameObject* raised =
      engine::Instantiate(*engine::LoadTemplate(content::background::kEnemyGround));
  raised->transform().position({1.0f, 0.5f});
  Arrow* arrow = Shoot(player_, {-3.0f, -1.0f}, {10.0f, 8.0f});
  ASSERT_TRUE(FramesUntil(
      [&] {
        return arrow->_hitCollider &&
               arrow->_hitCollider->eCollider == TheEnumManager::COLLIDER::is_enemy_ground;
      },
      60));
  ASSERT_TRUE(FramesUntil([&] { return log_->Count("gone:arrow") > 0; }, 240));
  engine::GameObject* copy = arrow->objEffectDetail.get();
  ASSERT_NE(copy, nullptr);
  EXPECT_NEAR(copy->transform().position().y, ground->transform().position().y, 0.7f);
  EXPECT_LT(copy->transform().up().y, 0.0f) << "stuck at " << copy->transform().rotation();
}

TEST_F(ProjectileTest, AnExplodingFireballLeavesItsExplosionWhereItWas) {
  CharacterBase* mage = MakeFighter("mage", KIND_OF_CHARACTER::enemy_magic, {9, -3.66f});
  auto* ball =
      static_cast<Fireball*>(Throw(mage, {2, 1}, {2, 1}, 3.0f, content::projectile::kFireballBlue));
  Frames(2);
  Vec2 at = ball->CURRENT_POS();
  ball->Explosion();
  engine::GameObject* fx = ball->objEffectExplosion.get();
  ASSERT_NE(fx, nullptr);
  EXPECT_TRUE(fx->activeSelf());
  EXPECT_EQ(fx->name(), "effect_explosion_Blue");
  EXPECT_EQ(fx->transform().position(), at);
}

TEST_F(ProjectileTest, StuckArrowsGoWithTheFighterTheyAreInAndLaterHitsGetCopiesOfTheirOwn) {
  CharacterBase* first = MakeFighter("first", KIND_OF_CHARACTER::enemy_archer, {4, -3.66f});
  CharacterBase* second = MakeFighter("second", KIND_OF_CHARACTER::enemy_archer, {4, 1.0f});
  Vec2 aim = Child(first, "torso")->transform().position();
  Arrow* arrow = Shoot(player_, {aim.x - 3, aim.y + 0.1f}, {40, 0});
  ASSERT_TRUE(FramesUntil([&] { return !Flying(arrow); }, 30));
  engine::Ref<engine::GameObject> copy = arrow->objEffectDetail;
  engine::Ref<engine::GameObject> blood = arrow->objEffectBlood;
  ASSERT_TRUE(copy && blood);
  // The next arrow strikes the second fighter in the very frame the first is taken away: the
  // pool hands out no copy of those going with it.
  engine::Transform& torso = Child(second, "torso")->transform();
  Arrow* next = Shoot(player_, torso.position() + Vec2{-3, 0.1f}, {40, 0});
  ASSERT_TRUE(FramesUntil([&] { return next->CURRENT_POS().x > torso.position().x - 1.3f; }, 30));
  engine::Destroy(&first->gameObject());
  EXPECT_FALSE(copy);
  EXPECT_FALSE(blood);
  ASSERT_TRUE(FramesUntil([&] { return !Flying(next); }, 10));
  ASSERT_NE(next->objEffectDetail.get(), nullptr);
  EXPECT_EQ(next->objEffectDetail->transform().parent(), &torso);
  EXPECT_TRUE(next->objEffectDetail->activeInHierarchy());
  EXPECT_EQ(log_->Count("body:second"), 1);
  // Its time over, the copy goes back to the pool.
  Frames(400);
  ASSERT_TRUE(next->objEffectDetail);
  EXPECT_FALSE(next->objEffectDetail->activeSelf());
}

TEST_F(ProjectileTest, AnEnemyArrowDeletedAsItStrikesLeavesNoCallOfItsFlightBehind) {
  CharacterBase* enemy = MakeFighter("enemy", KIND_OF_CHARACTER::enemy_archer, {4, -3.66f});
  Vec2 chest = Child(player_, "torso")->transform().position();
  engine::Ref<Arrow> arrow = Throw(enemy, {0, chest.y}, chest + Vec2{-1, 0}, 1000);
  ASSERT_TRUE(FramesUntil([&] { return !arrow; }, 120));
  EXPECT_EQ(log_->Hits(), std::vector<std::string>{"body:player"});
  // Its three seconds and its trail's moment would have come by now.
  Frames(240);
  EXPECT_EQ(log_->Count("gone:arrow"), 1);
}
