// The fighters in the battle scene as the program opens it: the player's points for its hits,
// its volleys shot by pressing, dragging and releasing, and what the fighters take from the
// scene's pools (blood, ice, the boss's aura, the items they drop).
#include <algorithm>
#include <set>
#include <string>

#include "battle/battle_fixture.h"
#include "combat/aiming/player_input.h"
#include "combat/fighters/battle_links.h"
#include "combat/fighters/character.h"
#include "combat/fighters/drop_item.h"
#include "combat/fighters/enemy_archer.h"
#include "combat/fighters/enemy_soldier.h"
#include "combat/fighters/item_text.h"
#include "combat/projectiles/arrow.h"
#include "combat/projectiles/fireball.h"
#include "content/art/art.h"
#include "content/backgrounds/backgrounds.h"
#include "content/fighters/fighters.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/ui/input.h"
#include "fighters_fixture.h"
#include "flow/pooling/the_object_pooling_manager.h"
#include "flow/the_event_manager.h"
#include "progression/outfit/character_outfit.h"
#include "progression/the_weapon_manager.h"
#include "screens/the_sound_manager.h"
#include "support/ceasefire.h"

using engine::GameObject;
using engine::Vec2;
using TheEnumManager::POOL;
using Style = EnemyArcher::ARCHER_MOVE_STYLE;

namespace {
constexpr int kLevel = 13;  // no boss, no tutorial, a designed level of the test's own

class FightersInBattleTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    BarePopups();
  }
  // A designed level with these enemies, in this order.
  static void TestLevel(std::vector<std::string> enemies) {
    engine::World::Get().RegisterTemplate(
        "Levels/Level_" + std::to_string(kLevel), [enemies](GameObject& root) {
          auto* level = root.AddComponent<TheLevel>();
          for (const std::string& path : enemies) {
            GameObject* e =
                engine::World::Get().Instantiate(*engine::LoadTemplate(path), &root.transform());
            e->SetActive(false);
            level->LIST_ENEMY.emplace_back(e->GetComponent<CharacterBase>());
          }
        });
  }
  // Opens the battle and waits for the first enemy and the archer at its stand. The enemies do
  // not fight back: these tests look at what the player's hits do.
  void Open(std::vector<std::string> enemies) {
    TestLevel(std::move(enemies));
    OpenBattle(kLevel);
    Ceasefire::Call();
    Seconds(2.1f);
    archer = Character::Instance();
    ASSERT_NE(archer, nullptr);
    ASSERT_TRUE(archer->bIntroMovingCompleted);
  }
  CharacterBase* Enemy(size_t i) { return TheLevel::Instance()->LIST_ENEMY.at(i).get(); }
  int Score() { return TheLevel::Instance()->iPlayerScore; }
  Arrow* ArrowOf(CharacterBase* owner) {
    GameObject* obj = engine::CreateObject("TestArrow");
    auto* arrow = obj->AddComponent<Arrow>();
    arrow->_CharacterOwner = engine::Ref<CharacterBase>(owner);
    return arrow;
  }
  // The active objects of a pool.
  std::vector<GameObject*> Active(POOL kind) {
    std::vector<GameObject*> out;
    PoolingObject* pool = TheObjectPoolingManager::Instance()->GetObjectPooling(kind);
    if (!pool) return out;
    for (auto& ref : pool->LIST_POOL)
      if (ref && ref->activeInHierarchy()) out.push_back(ref.get());
    return out;
  }
  // A press on the field, a drag over some frames to a point, held there a while, a release.
  void Shoot(Vec2 pressAt, Vec2 to, float hold = 0.1f) {
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    engine::Input::PushPointerMove(cam->WorldToScreenPoint(pressAt));
    engine::Input::PushPointerDown(cam->WorldToScreenPoint(pressAt));
    Frames(1);
    for (int i = 1; i <= 4; ++i) {
      engine::Input::PushPointerMove(cam->WorldToScreenPoint(Vec2::Lerp(pressAt, to, i / 4.0f)));
      Frames(1);
    }
    Seconds(hold);
    engine::Input::PushPointerUp(cam->WorldToScreenPoint(to));
    Frames(1);
  }
  Character* archer = nullptr;
};

// The player's arrows launched while it lives, with their launch velocities.
class Launches {
 public:
  Launches() { TheEventManager::OnNewArrow += ArrowEvent(this, &Launches::On); }
  ~Launches() { TheEventManager::OnNewArrow -= ArrowEvent(this, &Launches::On); }
  void On(Arrow* a) {
    if (a->_CharacterOwner.get() == Character::Instance()) shots_.push_back({a, {}, false});
  }
  // Runs frames, taking each new arrow's velocity on the frame it leaves the bow.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::World::Get().Step(1.0f / 60.0f);
      for (Shot& s : shots_)
        if (!s.seen && s.arrow)
          if (auto* rb = s.arrow->GetComponent<engine::Rigidbody2D>();
              rb && rb->velocity().SqrLength() > 0) {
            s.velocity = rb->velocity();
            s.seen = true;
          }
    }
  }
  size_t count() const { return shots_.size(); }
  Vec2 velocity(size_t i) const { return shots_.at(i).velocity; }

 private:
  struct Shot {
    engine::Ref<Arrow> arrow;
    Vec2 velocity;
    bool seen;
  };
  std::vector<Shot> shots_;
};

const std::string kStill = content::fighters::ArcherTemplate(1, Style::no_move);

}  // namespace

TEST_F(FightersInBattleTest, ThePlayersHitsScoreByTheTable) {
  ASSERT_NO_FATAL_FAILURE(Open({kStill, kStill, kStill}));
  Seconds(8);  // all three on the field
  Arrow* mine = ArrowOf(archer);
  // A bare head: 1000, once.
  CharacterBase* a = Enemy(0);
  a->HAT = nullptr;
  TheEventManager::PostEnemy_OnWeaponHitHeadshot(a, mine);
  TheEventManager::PostEnemy_OnWeaponHitHeadshot(a, mine);
  EXPECT_EQ(Score(), 1000);
  // A body hit that leaves health: 200; the one that kills: 300, not both.
  CharacterBase* b = Enemy(1);
  b->ORIGINAL_HP(archer->DAMAGE * 2);
  TheEventManager::PostEnemy_OnWeaponHitBody(b, mine);
  EXPECT_EQ(Score(), 1200);
  TheEventManager::PostEnemy_OnWeaponHitBody(b, mine);
  EXPECT_TRUE(b->isDie());
  EXPECT_EQ(Score(), 1500);
  // Hats and shields: 50 a hit.
  CharacterBase* c = Enemy(2);
  c->HAT = TheWeaponManager::Instance()->GetHat(TheEnumManager::HAT::hat_4);
  c->DEFENSE_HAT = 4;
  c->SHIELD = TheWeaponManager::Instance()->GetShield(TheEnumManager::SHIELD::shield_4);
  c->DEFENSE_SHIELD = 5;
  TheEventManager::PostEnemy_OnWeaponHitHat(c, mine);
  TheEventManager::PostEnemy_OnWeaponHitShield(c, mine);
  EXPECT_EQ(Score(), 1600);
  // An enemy's arrow scores nothing, whoever it hits.
  Arrow* theirs = ArrowOf(c);
  TheEventManager::PostEnemy_OnWeaponHitShield(c, theirs);
  TheEventManager::PostEnemy_OnWeaponHitBody(c, theirs);
  TheEventManager::PostEnemy_OnWeaponHitBody(archer, theirs);
  EXPECT_EQ(Score(), 1600);
  EXPECT_LT(c->iCurrent_Hp, c->iOriginal_hp);
}

TEST_F(FightersInBattleTest, NothingIsShotDuringTheWalkIn) {
  TestLevel({kStill});
  OpenBattle(kLevel);
  Launches shots;
  Frames(5);
  ASSERT_NE(Character::Instance(), nullptr);
  EXPECT_FALSE(Character::Instance()->bIntroMovingCompleted);
  Shoot({0, 0}, {2, 1.5f});
  shots.Frames(12);
  EXPECT_EQ(shots.count(), 0u);
  shots.Frames(60);
  ASSERT_TRUE(Character::Instance()->bIntroMovingCompleted);
  Shoot({0, 0}, {2, 1.5f});
  shots.Frames(12);
  EXPECT_EQ(shots.count(), 1u);
}

TEST_F(FightersInBattleTest, AReleaseShootsOneArrowAlongTheAim) {
  ASSERT_NO_FATAL_FAILURE(Open({kStill}));
  EXPECT_TRUE(Active(POOL::main_character_weapon).empty());
  Shoot({0, 0}, {2, 1.5f});
  Seconds(0.15f);
  auto arrows = Active(POOL::main_character_weapon);
  ASSERT_EQ(arrows.size(), 1u);
  // It leaves from the bow, towards where the finger was.
  Vec2 aim = (Vec2{2, 1.5f} - archer->CURRENT_POS()).Normalized();
  auto* rb = arrows[0]->GetComponent<engine::Rigidbody2D>();
  ASSERT_NE(rb, nullptr);
  EXPECT_NEAR(rb->velocity().Normalized().AngleDeg(), aim.AngleDeg(), 4.0f);
  EXPECT_NEAR(
      Vec2::Distance(arrows[0]->transform().position(), archer->m_tranAttackPoint->position()),
      0.0f, 2.0f);
  EXPECT_EQ(arrows[0]->GetComponent<Arrow>()->_CharacterOwner.get(), archer);
}

TEST_F(FightersInBattleTest, ReleasesCloserThanThreeTenthsMakeOneVolley) {
  ASSERT_NO_FATAL_FAILURE(Open({kStill}));
  Launches shots;
  Shoot({0, 0}, {2, 1.5f}, 0.0f);  // a drag takes six frames from press to release
  shots.Frames(6);
  Shoot({0, 0}, {2, 1.5f}, 0.0f);  // released 0.2 s after the first
  shots.Frames(3);
  EXPECT_EQ(shots.count(), 1u);
  Shoot({0, 0}, {2, 1.5f}, 0.0f);  // 0.35 s after the first
  shots.Frames(12);
  EXPECT_EQ(shots.count(), 2u);
}

TEST_F(FightersInBattleTest, AnAimHeldOverASecondFiresTwoTheSecondHigher) {
  ASSERT_NO_FATAL_FAILURE(Open({kStill}));
  Launches shots;
  Shoot({0, 0}, {3, 0.5f}, 1.2f);
  shots.Frames(12);
  ASSERT_EQ(shots.count(), 2u);
  // The second is the first's direction raised by 0.1 before scaling, so a little faster too.
  Vec2 d = (Vec2{3, 0.5f} - archer->CURRENT_POS()).Normalized();
  EXPECT_NEAR(shots.velocity(0).AngleDeg(), d.AngleDeg(), 0.5f);
  EXPECT_NEAR(shots.velocity(1).AngleDeg(), (d + Vec2{0, 0.1f}).AngleDeg(), 0.5f);
  EXPECT_NEAR(shots.velocity(1).Length() / shots.velocity(0).Length(), (d + Vec2{0, 0.1f}).Length(),
              0.01f);
  // The next shot is a single arrow again.
  shots.Frames(30);
  Shoot({0, 0}, {3, 0.5f});
  shots.Frames(12);
  EXPECT_EQ(shots.count(), 3u);
}

TEST_F(FightersInBattleTest, TheSuperArrowSupportFansFiveArrowsForItsTime) {
  ASSERT_NO_FATAL_FAILURE(Open({kStill}));
  Launches shots;
  TheEventManager::PostSupportEvent_OnActivedSupport(TheEnumManager::SUPPORT::supper_arrow);
  Shoot({0, 0}, {3, 1.0f});
  shots.Frames(12);
  ASSERT_EQ(shots.count(), 5u);
  // Fanned from 0.2 below the aim to 0.2 above it.
  Vec2 d = (Vec2{3, 1.0f} - archer->CURRENT_POS()).Normalized();
  for (int i = 0; i < 5; ++i)
    EXPECT_NEAR(shots.velocity(i).AngleDeg(), (d + Vec2{0, -0.2f + 0.1f * i}).AngleDeg(), 0.5f);
  Seconds(8.5f);
  EXPECT_EQ(archer->eStatusSpecical, Character::STATUS_SPECICAL::_normal);
  Shoot({0, 0}, {3, 1.0f});
  shots.Frames(12);
  EXPECT_EQ(shots.count(), 6u);
}

TEST_F(FightersInBattleTest, HitsBleedFreezeAndBossesShineFromTheScenesPools) {
  ASSERT_NO_FATAL_FAILURE(Open({kStill, kStill}));
  Seconds(4);
  CharacterBase* enemy = Enemy(0);
  TheEventManager::PostEnemy_OnWeaponHitBody(archer, ArrowOf(enemy));
  auto blood = Active(POOL::effect_blood);
  ASSERT_EQ(blood.size(), 1u);
  EXPECT_TRUE(blood[0]->transform().IsChildOf(&archer->transform()));
  // The freeze: ice over each enemy, gone again when it thaws, with its shards.
  TheEventManager::PostSupportEvent_OnActivedSupport(TheEnumManager::SUPPORT::freeze);
  EXPECT_EQ(Active(POOL::effect_freeze).size(), 2u);
  Seconds(1);
  Keep("battle_frozen.png");
  Seconds(4.1f);
  EXPECT_EQ(Active(POOL::effect_freeze).size(), 0u);
  EXPECT_EQ(Active(POOL::effect_freeze_break).size(), 2u);
  // A boss is half as large again, in its aura.
  enemy->SetEffectBoss();
  EXPECT_FLOAT_EQ(enemy->transform().localScale().x, 1.5f);
  auto aura = Active(POOL::eff_boss);
  ASSERT_EQ(aura.size(), 1u);
  EXPECT_TRUE(aura[0]->transform().IsChildOf(&enemy->transform()));
  // Its health bar wears the boss's frame.
  engine::Transform* bar = enemy->m_TranHP->parent();
  EXPECT_TRUE(bar->Find("BossFrame")->gameObject().activeSelf());
  EXPECT_FALSE(bar->Find("Frame")->gameObject().activeSelf());
}

TEST_F(FightersInBattleTest, ADyingEnemyDropsEachWornItemOnceAndTheyFallOffTheField) {
  // A second enemy yet to come keeps the battle from being won (and frozen by its popup).
  ASSERT_NO_FATAL_FAILURE(Open({content::fighters::kSoldier, kStill}));
  auto* soldier = static_cast<EnemySoldier*>(Enemy(0));
  soldier->HAT = TheWeaponManager::Instance()->GetHat(TheEnumManager::HAT::hat_1);
  soldier->DEFENSE_HAT = 1;
  soldier->SHIELD = TheWeaponManager::Instance()->GetShield(TheEnumManager::SHIELD::shield_2);
  soldier->DEFENSE_SHIELD = 3;
  soldier->m_CharacterOutfit->Init();
  Arrow* mine = ArrowOf(archer);
  TheEventManager::PostEnemy_OnWeaponHitHat(soldier, mine);  // the hat breaks
  EXPECT_EQ(Active(POOL::drop_item).size(), 1u);
  EXPECT_EQ(soldier->eSpeed, TheEnumManager::SPEED::medium);  // it lost its hat: medium pace
  TheEventManager::PostEnemy_OnWeaponHitHeadshot(soldier, mine);
  auto drops = Active(POOL::drop_item);
  EXPECT_EQ(drops.size(), 3u);  // the hat, then the shield and the weapon
  Vec2 at = drops.back()->transform().position();
  Frames(10);
  Keep("battle_drops.png");
  EXPECT_NE(drops.back()->transform().position(), at);  // thrown and falling
  Seconds(4);
  EXPECT_TRUE(Active(POOL::drop_item).empty());  // off the field, back in the pool
}

// The drawing order of the near ground: the highest of the background's layers.
int GroundOrder() {
  int order = -1000;
  for (auto* bg : engine::World::Get().FindObjectsOfType<content::Background>())
    for (auto* r : bg->gameObject().GetComponentsInChildren<engine::SpriteRenderer>())
      order = std::max(order, r->sortingOrder());
  return order;
}

TEST_F(FightersInBattleTest, ADroppedItemIsSeenUntilItLeavesThePicture) {
  ASSERT_NO_FATAL_FAILURE(Open({kStill, kStill}));
  const Vec2 half = engine::Camera::main()->halfExtents();
  const int ground = GroundOrder();
  ASSERT_GT(ground, -1000);
  struct Case {
    const char* name;
    Vec2 from, velocity;
  };
  // Thrown off either side over an enemy's head, and falling to the ground in the middle.
  const Case cases[] = {
      {"off the right", {9.0f, 1.0f}, {5.0f, 6.0f}},
      {"off the left", {-9.0f, 1.0f}, {-5.0f, 6.0f}},
      {"to the ground", {1.0f, -2.0f}, {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* item = TheObjectPoolingManager::Take(POOL::drop_item);
    ASSERT_NE(item, nullptr);
    engine::Ref<GameObject> ref(item);
    item->GetComponent<DropItem>()->SetSprite(engine::Sprites::Find("Items/hat_1"));
    item->transform().position(c.from);
    item->SetActive(true);
    item->GetComponent<engine::Rigidbody2D>()->velocity(c.velocity);
    auto* sprite = item->GetComponent<engine::SpriteRenderer>();
    int frames = 0;
    for (; frames < 400 && ref && item->activeSelf(); ++frames) {
      Vec2 p = item->transform().position();
      bool onPicture = std::abs(p.x) < half.x + 0.3f && p.y > -half.y - 0.3f;
      if (p.y > content::art::kGroundY + 0.3f) {
        // In the air it is drawn over the ground; it never goes while it can be seen.
        EXPECT_GT(sprite->sortingOrder(), ground) << "frame " << frames;
      } else if (p.y < content::art::kGroundY) {
        if (p.y > content::art::kGroundY - 0.15f) Keep("drop_sinking.png");
        // Under the ground line it sinks behind the ground instead of sliding over it.
        EXPECT_LT(sprite->sortingOrder(), ground) << "frame " << frames;
      }
      Frames(1);
      if (onPicture && p.y > content::art::kGroundY) {
        ASSERT_TRUE(item->activeSelf()) << p.x << ", " << p.y;
      }
    }
    // Off the picture it went back to its pool.
    EXPECT_FALSE(item->activeSelf());
    EXPECT_LT(frames, 400);
  }
}

namespace {
// An arrow of the shooter's, flying from a point with a velocity.
void Fly(CharacterBase& shooter, Vec2 from, Vec2 velocity) {
  GameObject* obj = engine::Instantiate(*engine::LoadTemplate("Projectiles/arrow"));
  obj->SetActive(false);
  auto* arrow = obj->GetComponent<Arrow>();
  arrow->Init(&shooter);
  arrow->transform().position(from);
  arrow->transform().rotation(velocity.AngleDeg() - 90.0f);
  obj->SetActive(true);
  arrow->AddForce(velocity);
}
}  // namespace

TEST_F(FightersInBattleTest, RealArrowsFindTheHeadAndTheBody) {
  ASSERT_NO_FATAL_FAILURE(Open({kStill, kStill}));
  Seconds(4);
  CharacterBase* a = Enemy(0);
  CharacterBase* b = Enemy(1);
  a->HAT = nullptr;
  b->SHIELD = nullptr;
  a->CURRENT_POS({2, 0});
  b->CURRENT_POS({6, 0});
  Frames(2);
  int hp = b->iCurrent_Hp;
  // Into the skull, a little above the neck.
  Vec2 head = a->transform().Find("torso/head")->TransformPoint({-0.04f, 0.33f});
  Fly(*archer, head - Vec2{1.5f, 0}, {25, 0});
  // Into the chest.
  Vec2 chest = b->transform().Find("torso")->TransformPoint({0, 0.3f});
  Fly(*archer, chest - Vec2{1.5f, 0}, {25, 0});
  Seconds(0.3f);
  EXPECT_TRUE(a->isDie());
  EXPECT_FALSE(b->isDie());
  EXPECT_EQ(b->iCurrent_Hp, hp - archer->DAMAGE);
  EXPECT_EQ(Score(), 1000 + 200);
}

TEST_F(FightersInBattleTest, TheSupportsAndTheIndicatorShowOnTheField) {
  ASSERT_NO_FATAL_FAILURE(Open({kStill, content::fighters::kSoldier, content::fighters::kMage}));
  Seconds(8.5f);
  CharacterBase* archerEnemy = Enemy(0);
  archerEnemy->CURRENT_POS({0.5f, 0.5f});
  // A hat hit shows what the hat has left over the enemy's head.
  archerEnemy->HAT = TheWeaponManager::Instance()->GetHat(TheEnumManager::HAT::hat_4);
  archerEnemy->DEFENSE_HAT = 4;
  archerEnemy->m_CharacterOutfit->Init();
  TheEventManager::PostEnemy_OnWeaponHitHat(archerEnemy, ArrowOf(archer));
  Enemy(2)->SetEffectBoss();
  TheEventManager::PostSupportEvent_OnActivedSupport(TheEnumManager::SUPPORT::shield);
  TheEventManager::PostSupportEvent_OnActivedSupport(TheEnumManager::SUPPORT::supper_arrow);
  // Aiming, charged.
  engine::Camera* cam = engine::Camera::main();
  engine::Input::PushPointerMove(cam->WorldToScreenPoint({0, 0}));
  engine::Input::PushPointerDown(cam->WorldToScreenPoint({0, 0}));
  Frames(1);
  engine::Input::PushPointerMove(cam->WorldToScreenPoint({-1.5f, -0.6f}));
  Frames(20);
  EXPECT_TRUE(archer->_objEffectSuper);
  EXPECT_TRUE(archerEnemy->_thisItemText->gameObject().activeInHierarchy());
  Keep("battle_supports.png");
  engine::Input::PushPointerUp(cam->WorldToScreenPoint({-1.5f, -0.6f}));
  Frames(12);
  Keep("battle_volley.png");
}

TEST_F(FightersInBattleTest, AnEnemyGoneWithArrowsInItLeavesTheBattleWhole) {
  ASSERT_NO_FATAL_FAILURE(Open({kStill, kStill, kStill}));
  Seconds(8);  // all three on the field
  engine::Ref<CharacterBase> a(Enemy(0));
  engine::Ref<CharacterBase> b(Enemy(1));
  a->CURRENT_POS({2, 0});
  b->CURRENT_POS({6, 0});
  a->HAT = TheWeaponManager::Instance()->GetHat(TheEnumManager::HAT::hat_4);
  a->DEFENSE_HAT = 4;
  a->m_CharacterOutfit->Init();
  Frames(2);
  // Everything a battle hangs on a fighter at once: its aura, ice with its thaw to come, the
  // indicator with its hiding to come, blood, and arrows stuck in its chest.
  a->SetEffectBoss();
  TheEventManager::PostSupportEvent_OnActivedSupport(TheEnumManager::SUPPORT::freeze);
  TheEventManager::PostEnemy_OnWeaponHitHat(a.get(), ArrowOf(archer));
  TheEventManager::PostEnemy_OnWeaponHitBody(a.get(), ArrowOf(b.get()));
  ASSERT_TRUE(a->IsFreezeActived);
  ASSERT_TRUE(a->_thisItemText->IsInvoking("Hide"));
  for (int i = 0; i < 2; ++i) {
    Vec2 chest = a->transform().Find("torso")->TransformPoint({0, 0.2f + 0.2f * i});
    Fly(*archer, chest - Vec2{1.5f, 0}, {25, 0});
    Seconds(0.2f);
  }
  ASSERT_FALSE(a->isDie());
  // A bare-headed fighter now; the headshot kills it, and its body goes 2 s later with all of it.
  a->HAT = nullptr;
  Vec2 head = a->transform().Find("torso/head")->TransformPoint({-0.04f, 0.33f});
  Fly(*archer, head - Vec2{1.5f, 0}, {25, 0});
  Seconds(0.3f);
  ASSERT_TRUE(a->isDie());
  EXPECT_FALSE(a->IsFreezeActived);
  Seconds(2.0f);
  EXPECT_FALSE(a);
  // What rode on it went back to its pools rather than down with it.
  for (POOL kind : {POOL::effect_blood, POOL::eff_boss, POOL::arrow_detail}) {
    SCOPED_TRACE(TheEnumManager::ToString(kind));
    for (auto& entry : TheObjectPoolingManager::Instance()->GetObjectPooling(kind)->LIST_POOL)
      EXPECT_TRUE(entry);
  }
  // The battle goes on: the pools hand out live effects again, for the others, once they thaw.
  Seconds(2.5f);
  ASSERT_FALSE(b->IsFreezeActived);
  TheEventManager::PostSupportEvent_OnActivedSupport(TheEnumManager::SUPPORT::freeze);
  EXPECT_EQ(Active(POOL::effect_freeze).size(), 2u);
  b->SetEffectBoss();
  auto aura = Active(POOL::eff_boss);
  ASSERT_EQ(aura.size(), 1u);
  EXPECT_TRUE(aura[0]->transform().IsChildOf(&b->transform()));
  Vec2 chest = b->transform().Find("torso")->TransformPoint({0, 0.3f});
  int hp = b->iCurrent_Hp;
  Fly(*archer, chest - Vec2{1.5f, 0}, {25, 0});
  Seconds(0.3f);
  EXPECT_EQ(b->iCurrent_Hp, hp - archer->DAMAGE);
  int stuck = 0, bleeding = 0;
  for (GameObject* copy : Active(POOL::arrow_detail))
    stuck += copy->transform().IsChildOf(&b->transform());
  for (GameObject* blood : Active(POOL::effect_blood))
    bleeding += blood->transform().IsChildOf(&b->transform());
  EXPECT_EQ(stuck, 1);
  EXPECT_GE(bleeding, 1);
  Seconds(6);
  EXPECT_FALSE(b->IsFreezeActived);
}

TEST_F(FightersInBattleTest, TheFingerTurnsTheUpperBodyInFrontAndNeverThroughItBehind) {
  ASSERT_NO_FATAL_FAILURE(Open({kStill}));
  engine::Camera* cam = engine::Camera::main();
  engine::Transform* body = archer->m_tranBody;
  auto shoulder = [&] { return body->position(); };
  auto finger = [&](Vec2 world) {
    engine::Input::PushPointerMove(cam->WorldToScreenPoint(world));
    Frames(2);
  };
  Vec2 press = archer->CURRENT_POS() + Vec2{1.5f, 1.0f};
  engine::Input::PushPointerMove(cam->WorldToScreenPoint(press));
  engine::Input::PushPointerDown(cam->WorldToScreenPoint(press));
  Frames(1);
  // In front, up and down: the bow arm points at the finger.
  for (float deg : {-75.0f, -30.0f, 0.0f, 35.0f, 80.0f}) {
    SCOPED_TRACE(deg);
    finger(shoulder() + Vec2::FromAngleDeg(deg) * 4.0f);
    float toFinger = (archer->m_PlayerInput->vInputUp - shoulder()).AngleDeg();
    EXPECT_NEAR(engine::mathf::WrapAngle(body->rotation() - toFinger), 0.0f, 0.5f);
    EXPECT_NEAR((archer->m_tranAttackPoint->position() - shoulder()).AngleDeg(), toFinger, 0.5f);
  }
  finger(shoulder() + Vec2::FromAngleDeg(20.0f) * 4.0f);
  const float held = body->rotation();
  // Behind the archer, above, below, straight over its head: the aim in front holds, and the
  // bow stays in front of the shoulder.
  for (Vec2 behind : {Vec2{-3, 2}, Vec2{-4, -0.5f}, Vec2{-2, -3}, Vec2{-0.01f, 4}, Vec2{-5, 5}}) {
    SCOPED_TRACE(testing::Message() << behind.x << ", " << behind.y);
    finger(shoulder() + behind);
    EXPECT_NEAR(body->rotation(), held, 1.0f);
    EXPECT_GT(archer->m_tranAttackPoint->position().x, shoulder().x + 0.5f);
  }
  // Back in front it follows again.
  finger(shoulder() + Vec2::FromAngleDeg(-10.0f) * 4.0f);
  EXPECT_NEAR(body->rotation(), -10.0f, 2.0f);
  engine::Input::PushPointerUp(
      cam->WorldToScreenPoint(shoulder() + Vec2::FromAngleDeg(-10.0f) * 4.0f));
  Frames(1);
}

TEST_F(FightersInBattleTest, AFrozenArcherAimsButNeitherTurnsNorShootsNorTakesSupportsTillItThaws) {
  ASSERT_NO_FATAL_FAILURE(Open({kStill}));
  Launches shots;
  CharacterBase* thrower = Enemy(0);
  // A freezing fireball bursts at the archer.
  const WeaponData* ice =
      TheWeaponManager::Instance()->GetWeapon(TheEnumManager::WEAPON::fireball_freeze);
  ASSERT_NE(ice, nullptr);
  GameObject* obj = engine::Instantiate(*engine::LoadTemplate(ice->objPrefab));
  obj->SetActive(false);
  auto* fireball = obj->GetComponent<Fireball>();
  ASSERT_NE(fireball, nullptr);
  fireball->Init(thrower);
  fireball->transform().position(archer->CURRENT_POS() + Vec2{0.5f, 1.0f});
  obj->SetActive(true);
  const int hp = archer->iCurrent_Hp;
  fireball->Explosion();
  ASSERT_TRUE(archer->IsFreezeActived);
  EXPECT_EQ(archer->iCurrent_Hp, hp - thrower->DAMAGE);
  const float held = archer->m_tranBody->rotation();
  // Spent now, the supports are lost on it.
  TheEventManager::PostSupportEvent_OnActivedSupport(TheEnumManager::SUPPORT::supper_arrow);
  TheEventManager::PostSupportEvent_OnActivedSupport(TheEnumManager::SUPPORT::shield);
  TheEventManager::PostSupportEvent_OnActivedSupport(TheEnumManager::SUPPORT::more_hp);
  EXPECT_EQ(archer->eStatusSpecical, Character::STATUS_SPECICAL::_normal);
  EXPECT_FALSE(archer->IsShieldSuppportActived);
  EXPECT_EQ(archer->iCurrent_Hp, hp - thrower->DAMAGE);
  // The dots follow a drag steeply up, the frozen body does not, and the release shoots nothing.
  PlayerInput& input = *archer->m_PlayerInput;
  auto dots = [&] {
    std::vector<Vec2> at;
    for (auto& ball : input.m_DrawTrajectoryPath.LIST_BALL)
      if (ball) at.push_back(ball->transform().position());
    return at;
  };
  engine::Camera* cam = engine::Camera::main();
  engine::Input::PushPointerMove(cam->WorldToScreenPoint({0, 0}));
  engine::Input::PushPointerDown(cam->WorldToScreenPoint({0, 0}));
  Frames(1);
  engine::Input::PushPointerMove(cam->WorldToScreenPoint(archer->CURRENT_POS() + Vec2{3, 1}));
  Frames(2);
  std::vector<Vec2> low = dots();
  engine::Input::PushPointerMove(cam->WorldToScreenPoint(archer->CURRENT_POS() + Vec2{2, 3}));
  Frames(2);
  ASSERT_FALSE(low.empty());
  EXPECT_NE(dots(), low);
  EXPECT_NEAR(archer->m_tranBody->rotation(), held, 0.5f);
  engine::Input::PushPointerUp(cam->WorldToScreenPoint(archer->CURRENT_POS() + Vec2{2, 3}));
  shots.Frames(12);
  EXPECT_EQ(shots.count(), 0u);
  // Three seconds on the ice breaks and it aims and shoots again.
  shots.Frames(3 * 60);
  ASSERT_FALSE(archer->IsFreezeActived);
  Shoot({0, 0}, archer->CURRENT_POS() + Vec2{2, 3}, 0.2f);
  EXPECT_GT(archer->m_tranBody->rotation(), held + 20.0f);
  shots.Frames(12);
  EXPECT_EQ(shots.count(), 1u);
}

TEST_F(FightersInBattleTest, AContinueHandsBackWhatWasStuckInTheFallenArcher) {
  ASSERT_NO_FATAL_FAILURE(Open({kStill}));
  engine::Ref<Character> fallen(archer);
  archer->ORIGINAL_HP(1);
  // An enemy's arrow flying level into the archer's chest.
  CharacterBase* enemy = Enemy(0);
  GameObject* obj = engine::Instantiate(*engine::LoadTemplate(enemy->WEAPON->objPrefab));
  obj->SetActive(false);
  auto* arrow = obj->GetComponent<Arrow>();
  Vec2 chest = archer->transform().Find("torso")->TransformPoint({0, 0.3f});
  arrow->Init(enemy);
  arrow->SetPhysicArrow(true);
  arrow->transform().position(chest + Vec2{1.5f, 0});
  arrow->transform().rotation(90.0f);
  obj->SetActive(true);
  arrow->AddForce({-25, 0});
  Seconds(0.3f);
  ASSERT_TRUE(archer->isDie());
  int stuck = 0;
  for (GameObject* copy : Active(POOL::arrow_detail))
    stuck += copy->transform().IsChildOf(&archer->transform());
  ASSERT_EQ(stuck, 1);
  MainCode_Gameplay::Instance()->ContinueGame();
  Frames(2);
  EXPECT_FALSE(fallen);
  ASSERT_NE(Character::Instance(), nullptr);
  EXPECT_FALSE(Character::Instance()->isDie());
  for (POOL kind : {POOL::effect_blood, POOL::arrow_detail}) {
    SCOPED_TRACE(TheEnumManager::ToString(kind));
    for (auto& entry : TheObjectPoolingManager::Instance()->GetObjectPooling(kind)->LIST_POOL)
      EXPECT_TRUE(entry);
  }
}

namespace {
// The clips of the one-shots the sound player is still sounding.
std::set<std::string> Sounding() {
  std::set<std::string> names;
  if (TheSoundManager* sound = TheSoundManager::Instance())
    for (const auto& clip : sound->m_audioSource->soundingShots()) names.insert(clip->name());
  return names;
}
}  // namespace

TEST_F(FightersInBattleTest, HatsShieldsHeadsAndIceSoundAsTheyTakeTheHits) {
  ASSERT_NO_FATAL_FAILURE(Open({kStill, kStill}));
  Seconds(6);  // both on the field, their arrival rung out
  CharacterBase* enemy = Enemy(0);
  enemy->HAT = TheWeaponManager::Instance()->GetHat(TheEnumManager::HAT::hat_3);
  enemy->DEFENSE_HAT = 2;
  enemy->SHIELD = TheWeaponManager::Instance()->GetShield(TheEnumManager::SHIELD::shield_4);
  enemy->DEFENSE_SHIELD = 2;
  enemy->m_CharacterOutfit->Init();
  Arrow* mine = ArrowOf(archer);
  using Hit = void (*)(CharacterBase*, Arrow*);
  struct Case {
    const char* what;
    Hit hit;
    const char* heard;
    const char* notHeard;
  };
  const Case cases[] = {
      {"a hat that holds", TheEventManager::PostEnemy_OnWeaponHitHat, "Sounds/sfx_hit_hat",
       "Sounds/sfx_drop_hat"},
      {"a hat knocked off", TheEventManager::PostEnemy_OnWeaponHitHat, "Sounds/sfx_drop_hat",
       "Sounds/sfx_hit_hat"},
      {"a shield that holds", TheEventManager::PostEnemy_OnWeaponHitShield, "Sounds/sfx_hit_shield",
       "Sounds/sfx_drop_shield"},
      {"a shield knocked off", TheEventManager::PostEnemy_OnWeaponHitShield,
       "Sounds/sfx_drop_shield", "Sounds/sfx_hit_shield"},
      {"a bare head", TheEventManager::PostEnemy_OnWeaponHitHeadshot, "Sounds/sfx_headshot",
       "Sounds/sfx_hit_hat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Sounding().empty());
    c.hit(enemy, mine);
    std::set<std::string> heard = Sounding();
    EXPECT_TRUE(heard.count(c.heard));
    EXPECT_FALSE(heard.count(c.notHeard));
    Seconds(2.5f);  // rung out
  }
  // The other one frozen: the ice breaks with its sound when the freeze ends.
  TheEventManager::PostSupportEvent_OnActivedSupport(TheEnumManager::SUPPORT::freeze);
  ASSERT_TRUE(Enemy(1)->IsFreezeActived);
  for (int i = 0; i < 8 * 60 && Enemy(1)->IsFreezeActived; ++i) Frames(1);
  EXPECT_TRUE(Sounding().count("Sounds/sfx_ice_break"));
}

TEST_F(FightersInBattleTest, ADeadBossesAuraDiesDownWithIt) {
  ASSERT_NO_FATAL_FAILURE(Open({kStill, kStill}));
  Seconds(5);
  engine::Ref<CharacterBase> boss(Enemy(0));
  boss->SetEffectBoss();
  auto aura = Active(POOL::eff_boss);
  ASSERT_EQ(aura.size(), 1u);
  engine::Ref<GameObject> fire(aura[0]);
  auto flames = [&] {
    int n = 0;
    for (auto* ps : fire->GetComponentsInChildren<engine::ParticleSystem>()) n += ps->isEmitting();
    return n;
  };
  Seconds(1);
  ASSERT_GT(flames(), 0);
  TheEventManager::PostEnemy_OnWeaponHitHeadshot(boss.get(), ArrowOf(archer));
  ASSERT_TRUE(boss->isDie());
  // No fresh flames over the fallen boss; what burns already dies down.
  EXPECT_EQ(flames(), 0);
  Seconds(1);
  Keep("boss_dead.png");
  Seconds(1.1f);
  // Gone with the body, the aura is back in its pool, to burn again for the next boss.
  EXPECT_FALSE(boss);
  ASSERT_TRUE(fire);
  EXPECT_FALSE(fire->activeSelf());
  Enemy(1)->SetEffectBoss();
  EXPECT_GT(flames(), 0);
}
