// Death: the ragdoll falls, the bus hears of it once, an enemy drops its gear and is gone two
// seconds later, the player's archer stays where it fell.
#include "combat/fighters/body_component.h"
#include "combat/fighters/enemy_archer.h"
#include "combat/fighters/enemy_soldier.h"
#include "combat/projectiles/the_collider.h"
#include "engine/animation/animator.h"
#include "fighters_fixture.h"
#include "progression/outfit/animation_manager.h"
#include "progression/outfit/character_outfit.h"

using engine::Vec2;
using Style = EnemyArcher::ARCHER_MOVE_STYLE;

namespace {

engine::Rigidbody2D* HeadOf(const CharacterBase& c) {
  for (auto* part : c.gameObject().GetComponentsInChildren<BodyComponent>(true))
    if (part->IsHead) return part->_thisRigi2D;
  return nullptr;
}
// How far the head goes over the next ten frames: sideways at the end, and its highest rise.
Vec2 HeadFlight(const CharacterBase& c) {
  Vec2 from = HeadOf(c)->transform().position();
  float rise = -1e9f;
  for (int i = 0; i < 10; ++i) {
    engine::World::Get().Step(1.0f / 60.0f);
    rise = std::max(rise, HeadOf(c)->transform().position().y - from.y);
  }
  return {HeadOf(c)->transform().position().x - from.x, rise};
}
}  // namespace

TEST_F(FightersTest, AFighterStandsAsAHeldRagdollUntilItDies) {
  auto* soldier = MakeEnemy<EnemySoldier>(content::fighters::kSoldier);
  ASSERT_NE(soldier, nullptr);
  ASSERT_GE(soldier->LIST_RIGI_BODY.size(), 10u);
  EXPECT_EQ(soldier->LIST_HINGE_JOINT.size(), soldier->LIST_RIGI_BODY.size() - 1);
  EXPECT_EQ(DynamicBodies(*soldier), 0);
  for (auto* j : soldier->LIST_HINGE_JOINT) EXPECT_FALSE(j->enabled());
  auto parts = soldier->gameObject().GetComponentsInChildren<BodyComponent>(true);
  ASSERT_EQ(parts.size(), soldier->LIST_RIGI_BODY.size());
  int heads = 0;
  for (auto* part : parts) {
    EXPECT_EQ(part->m_CharacterOwer, soldier);
    ASSERT_NE(part->_thisCollier2D, nullptr);
    EXPECT_TRUE(part->_thisCollier2D->isTrigger());
    auto* kind = part->GetComponent<TheCollider>();
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->eCollider, TheEnumManager::COLLIDER::is_body);
    heads += part->IsHead;
  }
  EXPECT_EQ(heads, 1);
  // It stands as it was put, not falling.
  Vec2 head = HeadOf(*soldier)->transform().position();
  Frames(30);
  EXPECT_NEAR(HeadOf(*soldier)->transform().position().y, head.y, 0.05f);
}

TEST_F(FightersTest, AnEnemyDiesOnceDropsItsGearOnceAndIsGoneTwoSecondsLater) {
  Character* player = ReadyPlayer();
  auto* enemy = MakeEnemy<EnemyArcher>(content::fighters::ArcherTemplate(2, Style::no_move));
  enemy->CURRENT_POS({3, 0});
  enemy->m_CharacterOutfit->SetHat(engine::Sprites::Find("Items/hat_1"));
  enemy->m_CharacterOutfit->SetShield(engine::Sprites::Find("Items/shield_1"));
  Frames(2);
  DeathCounter deaths;
  engine::Ref<engine::GameObject> obj(&enemy->gameObject());
  TheEventManager::PostEnemy_OnWeaponHitHeadshot(enemy, ArrowOf(player));
  ASSERT_EQ(deaths.deaths.size(), 1u);
  EXPECT_EQ(deaths.deaths[0], enemy);
  // The ragdoll: every part falls, jointed, solid.
  EXPECT_EQ(DynamicBodies(*enemy), int(enemy->LIST_RIGI_BODY.size()));
  for (auto* j : enemy->LIST_HINGE_JOINT) EXPECT_TRUE(j->enabled());
  for (auto* part : enemy->gameObject().GetComponentsInChildren<BodyComponent>(true))
    EXPECT_FALSE(part->_thisCollier2D->isTrigger()) << part->gameObject().name();
  EXPECT_FALSE(enemy->m_AnimationManager->m_Animator->enabled());
  EXPECT_FALSE(enemy->m_TranHP->parent()->gameObject().activeSelf());
  // Every worn item went, once.
  CharacterOutfit* outfit = enemy->m_CharacterOutfit;
  EXPECT_TRUE(outfit->bDropHat && outfit->bDropShield && outfit->bDropWeapon);
  EXPECT_EQ(outfit->_hat->sprite(), nullptr);
  EXPECT_EQ(outfit->_shield->sprite(), nullptr);
  EXPECT_EQ(outfit->_weapon->sprite(), nullptr);
  // The head flies off, up and away from the middle.
  Vec2 moved = HeadFlight(*enemy);
  EXPECT_GT(moved.x, 0.5f);
  EXPECT_GT(moved.y, 0.1f);
  // More hits on the dead change nothing.
  TheEventManager::PostEnemy_OnWeaponHitBody(enemy, ArrowOf(player));
  TheEventManager::PostEnemy_OnWeaponHitHeadshot(enemy, ArrowOf(player));
  EXPECT_EQ(deaths.deaths.size(), 1u);
  Frames(100);
  EXPECT_TRUE(obj);
  Frames(25);
  EXPECT_FALSE(obj);
}

TEST_F(FightersTest, ThePlayersArcherFallsAndStays) {
  Character* player = ReadyPlayer();
  ASSERT_NE(player, nullptr);
  player->m_CharacterOutfit->SetHat(engine::Sprites::Find("Items/hat_1"));
  auto* enemy = MakeEnemy<EnemySoldier>(content::fighters::kSoldier);
  DeathCounter deaths;
  engine::Ref<engine::GameObject> obj(&player->gameObject());
  enemy->DAMAGE = player->iCurrent_Hp;
  TheEventManager::PostEnemy_OnWeaponHitBody(player, ArrowOf(enemy));
  EXPECT_TRUE(player->isDie());
  ASSERT_EQ(deaths.deaths.size(), 1u);
  EXPECT_EQ(deaths.deaths[0], player);
  EXPECT_EQ(DynamicBodies(*player), int(player->LIST_RIGI_BODY.size()));
  Vec2 moved = HeadFlight(*player);
  EXPECT_LT(moved.x, -0.5f);  // away to the left
  EXPECT_GT(moved.y, 0.1f);
  // It keeps its gear and its body.
  EXPECT_FALSE(player->m_CharacterOutfit->bDropHat);
  EXPECT_NE(player->m_CharacterOutfit->_hat->sprite(), nullptr);
  Frames(240);
  EXPECT_TRUE(obj);
  EXPECT_EQ(Character::Instance(), player);
}
