// Fireballs: slow curves, explosions on any contact, chains of their own kind, and the push
// every arrow in physics flight feels when one goes off.
#include "projectile_fixture.h"

using engine::Vec2;
using TheEnumManager::KIND_OF_CHARACTER;

// Adds an enemy mage to the projectile field as the shooter of every fireball here. Fireballs are
// either thrown along a curve or hung in place and set off by contact or by a direct call of
// Explosion().
class FireballTest : public ProjectileTest {
 protected:
  // The base set-up must come first: MakeFighter reads the catalogue and the world that it
  // prepares.
  void SetUp() override {
    ProjectileTest::SetUp();
    mage_ = MakeFighter("mage", KIND_OF_CHARACTER::enemy_magic, {9, -3.66f});
  }
  // A fireball hanging where it is put (a curve from there to there).
  Fireball* Hang(const char* path, Vec2 at) {
    // With both ends at one point the curve has no length, so the ball stays put however far its
    // time runs. The cast needs a path that names a fireball template.
    return static_cast<Fireball*>(Throw(mage_, at, at, 3.0f, path));
  }
  CharacterBase* mage_ = nullptr;
};

TEST_F(FireballTest, AFireballFliesItsCurveAtAFifthOfAnArrowsPace) {
  Arrow* ball = Throw(mage_, {8, -1}, {-1, -1}, 3.0f, content::projectile::kFireballYellow);
  EXPECT_EQ(ball->eKindOfArrow, TheEnumManager::KIND_OF_ARROW::fireball);
  // The path is 9 units long. An arrow's t would grow by 9 / 9 = 1 per second, and a ball gets a
  // fifth of that.
  EXPECT_FLOAT_EQ(ball->fSpeedBezier, 0.2f);
  float turned = ball->transform().rotation();
  Frames(60);
  // 60 frames are one second, so t has grown by 0.2. The tolerance is worth three frames.
  EXPECT_NEAR(ball->fTimeBezier, 0.2f, 0.01f);
  EXPECT_EQ(ball->transform().rotation(), turned);  // a ball does not turn
}

TEST_F(FireballTest, AFireballThatTouchesAnArrowDestroysItAndExplodes) {
  Fireball* ball = Hang(content::projectile::kFireballYellow, {2, 0});
  // At 30 units a second the arrow covers the 3 units to the ball in 0.1 s, about 6 frames. It
  // falls some 0.15 on the way, which still leaves it level with the ball.
  Arrow* arrow = Shoot(player_, {-1, 0.1f}, {30, 0});
  ASSERT_TRUE(FramesUntil([&] { return !Flying(ball); }, 30));
  EXPECT_FALSE(Flying(arrow));
  EXPECT_EQ(log_->Count("blast:fireball_yellow"), 1);
  EXPECT_EQ(log_->Count("gone:arrow"), 1);
  // Meeting another projectile is no strike on a body, so no hit event may appear.
  EXPECT_TRUE(log_->Hits().empty());
}

TEST_F(FireballTest, AFireballOnABodyExplodesWithoutAHitOfItsOwn) {
  // The curve runs through the torso from 3 units on one side to 3 on the other, and a height of
  // 1000 makes it all but straight.
  Vec2 chest = player_->transform().Find("torso")->position();
  Fireball* ball = static_cast<Fireball*>(Throw(mage_, chest + Vec2{3, 0}, chest + Vec2{-3, 0},
                                                1000, content::projectile::kFireballBlue));
  ASSERT_TRUE(FramesUntil([&] { return !Flying(ball); }, 600));
  EXPECT_EQ(log_->Count("blast:fireball_blue"), 1);
  EXPECT_TRUE(log_->Hits().empty());
}

TEST_F(FireballTest, FireballsPassThroughEachOther) {
  Fireball* a = Hang(content::projectile::kFireballYellow, {0, 0});
  // The path crosses x = 0, where the other ball hangs. With x = 3 - 6t it is past that ball once
  // t exceeds 0.5.
  Arrow* b = Throw(mage_, {3, 0}, {-3, 0}, 1000, content::projectile::kFireballYellow);
  Frames(200);
  EXPECT_LT(b->CURRENT_POS().x, 0.0f);  // it went by
  EXPECT_TRUE(Flying(a) && Flying(b));
  EXPECT_EQ(log_->Count("blast:fireball_yellow"), 0);
}

TEST_F(FireballTest, FireballsOfTheKindCloseByExplodeWithItEachOnce) {
  // From the first ball, `near` is 1.24 away, `nearer` 1.92 and `far` 3. The blue one is only 0.5
  // away, so it can be spared for its kind alone.
  Fireball* first = Hang(content::projectile::kFireballYellow, {0, 0});
  Fireball* near = Hang(content::projectile::kFireballYellow, {1.2f, 0.3f});
  Fireball* nearer = Hang(content::projectile::kFireballYellow, {1.2f, 1.5f});  // 1.2 off `near`
  Fireball* far = Hang(content::projectile::kFireballYellow, {0, -3});
  Fireball* other = Hang(content::projectile::kFireballBlue, {0.5f, 0});
  Frames(2);
  first->Explosion();
  EXPECT_FALSE(Flying(first));
  EXPECT_FALSE(Flying(near));
  EXPECT_FALSE(Flying(nearer));
  EXPECT_TRUE(Flying(far));
  EXPECT_TRUE(Flying(other));
  // Three blasts for three balls: those already going off are not set off again by their
  // neighbours.
  EXPECT_EQ(log_->Count("blast:fireball_yellow"), 3);
  EXPECT_EQ(log_->Count("blast:fireball_blue"), 0);
  // Ready again a moment later, for its next flight.
  Frames(20);
  // The ball is read 20 frames after it went out, so an exploded fireball has to be switched off
  // and not deleted.
  EXPECT_TRUE(first->isReadyToExplosion);
}

TEST_F(FireballTest, AnExplosionThrowsBackEveryArrowInPhysicsFlightAndNoneOnItsCurve) {
  CharacterBase* archer = MakeFighter("archer", KIND_OF_CHARACTER::enemy_archer, {7, -3.66f});
  Fireball* ball = Hang(content::projectile::kFireballYellow, {8, 4});
  // The arrow flies some 16 units from the ball, so the push has no short reach.
  Arrow* mine = Shoot(player_, {-9, 4}, {20, 0});
  Arrow* theirs = Throw(archer, {6, -1}, {-6, -1}, 1000);
  Frames(3);
  Vec2 before = mine->GetComponent<engine::Rigidbody2D>()->velocity();
  Vec2 curve = theirs->CURRENT_POS();
  ball->Explosion();
  // Read before another physics step, since gravity alone would change y by 0.49 in one. A speed
  // of 20 to the right becomes 4 to the left.
  Vec2 after = mine->GetComponent<engine::Rigidbody2D>()->velocity();
  EXPECT_NEAR(after.x, -0.2f * before.x, 1e-3f);
  EXPECT_NEAR(after.y, -0.2f * before.y, 1e-3f);
  Frames(1);
  EXPECT_LT(theirs->CURRENT_POS().x, curve.x);  // still on its way
  EXPECT_EQ(theirs->GetComponent<engine::Rigidbody2D>()->bodyType(), engine::BodyType::Kinematic);
}

TEST_F(FireballTest, AFireballThrownAgainRightAfterItsExplosionCanExplodeAgain) {
  auto* pools = TheObjectPoolingManager::Instance();
  // The fixture's pools hold no fireballs. With a single item in this one, the second launch has
  // to get the same ball back.
  pools->CreateNewItemPool(TheEnumManager::POOL::fireball_yellow,
                           engine::LoadTemplate(content::projectile::kFireballYellow), 1);
  PoolingObject* pool = pools->GetObjectPooling(TheEnumManager::POOL::fireball_yellow);
  // Follows the order of Throw, but takes the ball from the pool instead of making a new one.
  auto launch = [&](Vec2 at) {
    auto* ball = pool->GetObject()->GetComponent<Fireball>();
    ball->Init(mage_);
    ball->SetBezierPath(at, at, 3.0f);
    ball->transform().position(at);
    ball->gameObject().SetActive(true);
    return ball;
  };
  Fireball* ball = launch({0, 0});
  Frames(2);
  ball->Explosion();
  ASSERT_FALSE(Flying(ball));
  // Taken from its pool again at once (the pool cancels what its last flight left pending).
  ASSERT_EQ(launch({1, 1}), ball);
  Frames(2);
  ball->Explosion();
  EXPECT_FALSE(Flying(ball));
  EXPECT_EQ(log_->Count("blast:fireball_yellow"), 2);
}

TEST_F(FireballTest, AnArrowTakenByAFireballIsGoneForTheArrowBesideItInTheSameStep) {
  // A fireball and an enemy arrow just behind it hang in the way; the player's arrow meets both
  // in one physics step. The fireball takes it: the other has nothing left to clash with.
  CharacterBase* archer = MakeFighter("archer", KIND_OF_CHARACTER::enemy_archer, {7, -3.66f});
  Fireball* ball = Hang(content::projectile::kFireballYellow, {2, 0});
  const Vec2 at{2.7f, 0.1f};
  Arrow* theirs = Throw(archer, at, at, 1000);
  Frames(2);
  Arrow* mine = Shoot(player_, {-1, 0.1f}, {30, 0});
  ASSERT_TRUE(FramesUntil([&] { return !Flying(ball); }, 30));
  // Gives a late clash two more frames to show itself.
  Frames(2);
  EXPECT_FALSE(Flying(mine));
  EXPECT_EQ(log_->Count("blast:fireball_yellow"), 1);
  // A clash would turn the enemy's arrow into a dynamic body and knock it off its place.
  auto* rb = theirs->GetComponent<engine::Rigidbody2D>();
  EXPECT_EQ(rb->bodyType(), engine::BodyType::Kinematic) << "it clashed with an arrow already gone";
  EXPECT_LT(Vec2::Distance(theirs->CURRENT_POS(), at), 0.01f);
}

TEST_F(FireballTest, AChainSkipsAFireballTakenAwayInThatStepAndStopsThere) {
  Fireball* first = Hang(content::projectile::kFireballYellow, {0, 0});
  Fireball* gone = Hang(content::projectile::kFireballYellow, {1.2f, 0});
  Fireball* beyond = Hang(content::projectile::kFireballYellow, {2.4f, 0});  // near `gone` only
  // Reads as empty once the object is destroyed, while the raw pointer `gone` must not be used
  // after that.
  engine::Ref<Fireball> watch = gone;
  Frames(2);
  engine::Destroy(&gone->gameObject());
  // Runs in the same frame as the destruction. The last ball is 2.4 away, out of the first one's
  // reach, so only the destroyed one could have passed the blast on.
  first->Explosion();
  EXPECT_FALSE(watch);
  EXPECT_TRUE(Flying(beyond));
  EXPECT_EQ(log_->Count("blast:fireball_yellow"), 1);
  // Half a second more, in case a link of the chain goes off late.
  Frames(30);
  EXPECT_TRUE(Flying(beyond));
}
