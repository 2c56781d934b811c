// Projectiles in a real battle scene: the points they score (a clash with an enemy projectile,
// and a fireball that takes the player's arrow, 50 each, once per meeting) and the explosions
// fireballs go off in.
#include "combat/fighters/character.h"
#include "combat/projectiles/arrow.h"
#include "combat/projectiles/fireball.h"
#include "content/projectiles/projectile_templates.h"
#include "engine/physics/physics.h"
#include "battle/battle_fixture.h"
#include "progression/the_weapon_manager.h"

using engine::Vec2;

// Launches projectiles in an opened battle, where the level keeps the score and the scene brings
// its own pools. The player's side is the scene's archer; the enemy is a bare character that only
// serves as the owner of what is thrown at him.
class ProjectileScoreTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    BarePopups();
    OpenBattle(2);
    archer_ = Character::Instance();
    ASSERT_NE(archer_, nullptr);
    engine::GameObject* obj = world().CreateObject("enemy");
    // Far from the launches below, so the enemy itself plays no part in them.
    obj->transform().position({30, 30});
    enemy_ = obj->AddComponent<CharacterBase>();
    enemy_->DATA = TheWeaponManager::Instance()->GetCharacterData(
        TheEnumManager::KIND_OF_CHARACTER::enemy_magic);
    enemy_->iOriginal_hp = enemy_->iCurrent_Hp = 100;
  }
  int Score() { return TheLevel::Instance()->iPlayerScore; }
  // Serves both sides. `to` shapes an enemy's path and turns either projectile, while `velocity`
  // is what moves the player's arrow; enemy launches pass zero.
  Arrow* Launch(const char* path, CharacterBase* owner, Vec2 from, Vec2 to, Vec2 velocity) {
    Arrow* a = engine::Instantiate(*engine::LoadTemplate(path))->GetComponent<Arrow>();
    a->gameObject().SetActive(false);
    a->Init(owner);
    // Has to follow Init, which sets the owner this question depends on.
    if (!a->IsOwnedByPlayer()) a->SetBezierPath(from, to, 1000);
    a->transform().rotation((to - from).AngleDeg() - 90);
    a->transform().position(from);
    a->gameObject().SetActive(true);
    a->AddForce(velocity);
    return a;
  }
  Character* archer_ = nullptr;
  CharacterBase* enemy_ = nullptr;
};

TEST_F(ProjectileScoreTest, AClashWithAnEnemyArrowScoresFiftyOnce) {
  int before = Score();
  // The arrows close at about 39 units a second, 9 from this one and 30 from the player's, so they
  // meet after some 0.08 s. By then the player's has risen to about 4.03, level with this one.
  Launch(content::projectile::kArrow, enemy_, {2, 4.05f}, {-10, 4.05f}, {});
  Arrow* mine = Launch(content::projectile::kArrow, archer_, {-1, 4}, {5, 4}, {30, 1.5f});
  auto* rb = mine->GetComponent<engine::Rigidbody2D>();
  // A clash throws the player's arrow back, so a velocity to the left shows that it took place.
  for (int i = 0; i < 30 && rb->velocity().x > 0; ++i) Frames(1);
  ASSERT_LT(rb->velocity().x, 0.0f);
  // Leaves time for a second contact, which must not score again.
  Frames(20);
  EXPECT_EQ(Score() - before, 50);
}

TEST_F(ProjectileScoreTest, AFireballThatTakesThePlayersArrowScoresFiftyOnce) {
  int before = Score();
  Fireball* ball = static_cast<Fireball*>(
      Launch(content::projectile::kFireballYellow, enemy_, {2, 4}, {2, 4}, {}));
  // Reaches the ball after about 0.1 s, having dropped some 0.15 from its start at 4.1.
  Arrow* mine = Launch(content::projectile::kArrow, archer_, {-1, 4.1f}, {5, 4}, {30, 0});
  for (int i = 0; i < 30 && ball->gameObject().activeInHierarchy(); ++i) Frames(1);
  EXPECT_FALSE(ball->gameObject().activeInHierarchy());
  EXPECT_FALSE(mine->gameObject().activeInHierarchy());
  // The score is read only now, so points given twice for one meeting would show as 100.
  Frames(20);
  EXPECT_EQ(Score() - before, 50);
}

// Each kind of fireball goes off in its own explosion, taken from the battle scene's pools.
TEST_F(ProjectileScoreTest, EveryFireballGoesOffInItsOwnExplosion) {
  // A fireball template and the name of the explosion object it should bring up.
  struct Case {
    const char* path;
    const char* effect;
  };
  const Case cases[] = {{content::projectile::kFireballYellow, "effect_explosion_yellow"},
                        {content::projectile::kFireballBlue, "effect_explosion_Blue"},
                        {content::projectile::kFireballFreeze, "effect_explosion_Freeze"},
                        {content::projectile::kFireballBoss, "effect_explosion_Boss"}};
  // Raised by 3 before each use, so the balls hang at x = 0, 3, 6 and 9.
  float x = -3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Vec2 at{x += 3, 3};  // far apart: none sets off another
    auto* ball = static_cast<Fireball*>(Launch(c.path, enemy_, at, at, {}));
    Frames(2);
    ball->Explosion();
    EXPECT_FALSE(ball->gameObject().activeInHierarchy());
    engine::GameObject* fx = ball->objEffectExplosion.get();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->name(), c.effect);
    EXPECT_TRUE(fx->activeInHierarchy());
    // The ball's position is read after it went out, so it must have stayed where it exploded.
    EXPECT_LT(Vec2::Distance(fx->transform().position(), ball->CURRENT_POS()), 0.01f);
  }
}
