// A combatant's reactions to the hit events the projectiles post: headshots, hats, shields,
// body hits, the shield support, fireballs and the freeze.
#include "combat/fighters/enemy_archer.h"
#include "combat/fighters/enemy_soldier.h"
#include "combat/fighters/item_text.h"
#include "combat/projectiles/fireball.h"
#include "engine/animation/animator.h"
#include "fighters_fixture.h"
#include "progression/outfit/animation_manager.h"
#include "progression/outfit/character_outfit.h"

using engine::Vec2;
using TheEnumManager::HAT;
using TheEnumManager::SHIELD;
using Style = EnemyArcher::ARCHER_MOVE_STYLE;

namespace {
// Counts the player's health updates.
struct HealthUpdates {
  // The bus outlives this counter, so the destructor takes off the same handler, built from the
  // same object and method. Left on, it would have the bus call into a destroyed object.
  HealthUpdates() { TheEventManager::OnUpdatePlayerHealth += GameEvent(this, &HealthUpdates::On); }
  ~HealthUpdates() { TheEventManager::OnUpdatePlayerHealth -= GameEvent(this, &HealthUpdates::On); }
  void On() { ++count; }
  int count = 0;
};
}  // namespace

class HitsTest : public FightersTest {
 protected:
  // The base set-up has to run first, because it registers the content and starts the managers the
  // player is made from. ReadyPlayer then steps up to 200 frames until the intro walk is over. A
  // failed assertion here keeps the test body from running with a null player.
  void SetUp() override {
    FightersTest::SetUp();
    player = ReadyPlayer();
    ASSERT_NE(player, nullptr);
  }
  // MakeEnemy creates the fighter far away at (1000, 1000) and runs Init and one frame, so the
  // move to (3, 0) comes last. Two archers made this way stand on the same spot unless the test
  // moves one.
  EnemyArcher* Archer(bool boss = false) {
    auto* a = MakeEnemy<EnemyArcher>(content::fighters::ArcherTemplate(1, Style::no_move), boss);
    a->CURRENT_POS({3.0f, 0.0f});
    return a;
  }
  // Gives an enemy a hat (and takes any shield away), as its Init might have drawn it.
  void GiveHat(CharacterBase& c, HAT hat) {
    // Three things change together: the catalogue record, the count of hits left and the sprite
    // worn. The record must exist, since it is read without a check.
    const HatData* h = Catalogue().GetHat(hat);
    c.HAT = h;
    c.DEFENSE_HAT = h->iConfig_Headshot;
    c.m_CharacterOutfit->SetHat(engine::Sprites::Find(h->sprIcon));
  }
  // Works as GiveHat does, with the count taken from the shield's base defense.
  void GiveShield(CharacterBase& c, SHIELD shield) {
    const ShieldData* s = Catalogue().GetShield(shield);
    c.SHIELD = s;
    c.DEFENSE_SHIELD = s->iConfig_BaseDefense;
    c.m_CharacterOutfit->SetShield(engine::Sprites::Find(s->sprIcon));
  }
  // Points into the world, which owns the archer. The framework builds a new fixture for each
  // test, so SetUp fills this in every time.
  Character* player = nullptr;
};

TEST_F(HitsTest, ABareHeadshotKillsAtFullHealthOnce) {
  EnemyArcher* enemy = Archer();
  // Clears whatever hat Init may have given, so the head is bare for certain.
  enemy->HAT = nullptr;
  ASSERT_GT(enemy->iCurrent_Hp, 0);
  EXPECT_EQ(enemy->iCurrent_Hp, enemy->iOriginal_hp);
  DeathCounter deaths;
  Arrow* shot = ArrowOf(player);
  TheEventManager::PostEnemy_OnWeaponHitHeadshot(enemy, shot);
  EXPECT_TRUE(enemy->isDie());
  ASSERT_EQ(deaths.deaths.size(), 1u);
  EXPECT_EQ(deaths.deaths[0], enemy);
  // Again, for the dead: nothing more happens.
  TheEventManager::PostEnemy_OnWeaponHitHeadshot(enemy, shot);
  EXPECT_EQ(deaths.deaths.size(), 1u);
}

// Both archers stand on the same spot, so only the combatant named in the event can tell them
// apart.
TEST_F(HitsTest, OnlyTheHitCombatantReactsToAHit) {
  EnemyArcher* a = Archer();
  EnemyArcher* b = Archer();
  int hpB = b->iCurrent_Hp;
  TheEventManager::PostEnemy_OnWeaponHitBody(a, ArrowOf(player));
  EXPECT_LT(a->iCurrent_Hp, a->iOriginal_hp);
  EXPECT_EQ(b->iCurrent_Hp, hpB);
  // A missing combatant is nobody's hit.
  TheEventManager::PostEnemy_OnWeaponHitHeadshot(nullptr, ArrowOf(player));
  EXPECT_FALSE(a->isDie());
  EXPECT_FALSE(b->isDie());
}

// ArrowOf sets nothing but the owner, so the damage must come through the shooter. Health goes 40
// - 15 = 25, 25 - 15 = 10, then 10 - 10 = 0, and zero already counts as dead.
TEST_F(HitsTest, ABodyHitTakesTheShootersDamageAndKillsAtZero) {
  EnemyArcher* enemy = Archer();
  player->DAMAGE = 15;
  // Sets the current health along with the full value, as the 25 left after the first hit shows.
  enemy->ORIGINAL_HP(40);
  TheEventManager::PostEnemy_OnWeaponHitBody(enemy, ArrowOf(player));
  EXPECT_EQ(enemy->iCurrent_Hp, 25);
  ASSERT_NE(enemy->m_TranHP, nullptr);
  // The bar's horizontal scale is the share of health left, here 25 / 40 = 0.625.
  EXPECT_FLOAT_EQ(enemy->m_TranHP->localScale().x, 25.0f / 40.0f);
  TheEventManager::PostEnemy_OnWeaponHitBody(enemy, ArrowOf(player));
  EXPECT_EQ(enemy->iCurrent_Hp, 10);
  EXPECT_FALSE(enemy->isDie());
  player->DAMAGE = 10;  // exactly to zero
  TheEventManager::PostEnemy_OnWeaponHitBody(enemy, ArrowOf(player));
  EXPECT_EQ(enemy->iCurrent_Hp, 0);
  EXPECT_TRUE(enemy->isDie());
}

TEST_F(HitsTest, AHatAbsorbsItsHitsThenDrops) {
  struct Case {
    bool boss;
    int hitsToDrop;
  };
  // hat_3 takes three head hits; a boss's wears out twice as fast.
  for (Case c : {Case{false, 3}, Case{true, 2}}) {
    SCOPED_TRACE(c.boss ? "boss" : "normal");
    EnemyArcher* enemy = Archer(c.boss);
    GiveHat(*enemy, HAT::hat_3);
    ASSERT_EQ(enemy->DEFENSE_HAT, 3);
    int hp = enemy->iCurrent_Hp;
    // Stops one hit short of the drop. The normal enemy's indicator reads 2/3 and then 1/3; the
    // boss loses two a hit, so its single pass reads 1/3.
    for (int i = 1; i < c.hitsToDrop; ++i) {
      TheEventManager::PostEnemy_OnWeaponHitHat(enemy, ArrowOf(player));
      EXPECT_NE(enemy->HAT, nullptr) << "hit " << i;
      EXPECT_NE(enemy->m_CharacterOutfit->_hat->sprite(), nullptr);
      // The indicator shows what is left.
      ASSERT_NE(enemy->_thisItemText, nullptr);
      EXPECT_TRUE(enemy->_thisItemText->gameObject().activeSelf());
      EXPECT_EQ(enemy->_thisItemText->strContent, std::to_string(3 - i * (c.boss ? 2 : 1)) + "/3");
    }
    // The dropping hit. For the boss it takes two from the one that is left, yet the count must
    // end at 0 and not at -1.
    TheEventManager::PostEnemy_OnWeaponHitHat(enemy, ArrowOf(player));
    EXPECT_EQ(enemy->HAT, nullptr);
    EXPECT_EQ(enemy->DEFENSE_HAT, 0);
    EXPECT_TRUE(enemy->m_CharacterOutfit->bDropHat);
    EXPECT_EQ(enemy->m_CharacterOutfit->_hat->sprite(), nullptr);
    // The hat took every hit: no health lost; a further hat hit does nothing.
    EXPECT_EQ(enemy->iCurrent_Hp, hp);
    TheEventManager::PostEnemy_OnWeaponHitHat(enemy, ArrowOf(player));
    EXPECT_EQ(enemy->iCurrent_Hp, hp);
    // Now the head is bare: a headshot kills.
    TheEventManager::PostEnemy_OnWeaponHitHeadshot(enemy, ArrowOf(player));
    EXPECT_TRUE(enemy->isDie());
  }
}

TEST_F(HitsTest, TheIndicatorGoesAfterASecondAndAHalf) {
  EnemyArcher* enemy = Archer();
  GiveShield(*enemy, SHIELD::shield_4);
  int full = enemy->DEFENSE_SHIELD;
  // Two hits follow, and more than two points keep the shield on through both.
  ASSERT_GT(full, 2);
  TheEventManager::PostEnemy_OnWeaponHitShield(enemy, ArrowOf(player));
  EXPECT_EQ(enemy->DEFENSE_SHIELD, full - 1);
  ItemText* text = enemy->_thisItemText;
  EXPECT_TRUE(text->gameObject().activeSelf());
  EXPECT_NE(text->m_sprRenderShield->sprite(), nullptr);
  EXPECT_EQ(text->m_sprRenderHat->sprite(), nullptr);
  // At 60 frames a second the indicator lasts 90 frames. The second hit comes at frame 60, so at
  // frame 120 it shows only if the time was restarted. Forty frames later, 100 after that hit, it
  // must be gone.
  Frames(60);
  TheEventManager::PostEnemy_OnWeaponHitShield(enemy,
                                               ArrowOf(player));  // shown again: the time restarts
  Frames(60);
  EXPECT_TRUE(text->gameObject().activeSelf());
  Frames(40);
  EXPECT_FALSE(text->gameObject().activeSelf());
}

TEST_F(HitsTest, TheShieldSupportStopsAllButHeadshots) {
  // With both a hat and a shield on, each of the three hits below has something it could wear
  // down.
  GiveHat(*player, HAT::hat_2);
  GiveShield(*player, SHIELD::shield_2);
  TheEventManager::PostSupportEvent_OnActivedSupport(TheEnumManager::SUPPORT::shield);
  ASSERT_TRUE(player->IsShieldSuppportActived);
  EnemyArcher* enemy = Archer();
  int hp = player->iCurrent_Hp, hat = player->DEFENSE_HAT, shield = player->DEFENSE_SHIELD;
  TheEventManager::PostEnemy_OnWeaponHitBody(player, ArrowOf(enemy));
  TheEventManager::PostEnemy_OnWeaponHitHat(player, ArrowOf(enemy));
  TheEventManager::PostEnemy_OnWeaponHitShield(player, ArrowOf(enemy));
  EXPECT_EQ(player->iCurrent_Hp, hp);
  EXPECT_EQ(player->DEFENSE_HAT, hat);
  EXPECT_EQ(player->DEFENSE_SHIELD, shield);
  // The support wears off after its time (6 s in the catalogue).
  Frames(6 * 60 + 5);
  EXPECT_FALSE(player->IsShieldSuppportActived);
  // The same kind of hit that did nothing before now costs health, so it was the support that
  // stopped it. The enemy's damage is not fixed here, hence only a lower value is expected.
  TheEventManager::PostEnemy_OnWeaponHitBody(player, ArrowOf(enemy));
  EXPECT_LT(player->iCurrent_Hp, hp);
}

TEST_F(HitsTest, AHeadshotGetsThroughTheShieldSupport) {
  TheEventManager::PostSupportEvent_OnActivedSupport(TheEnumManager::SUPPORT::shield);
  HealthUpdates updates;
  TheEventManager::PostEnemy_OnWeaponHitHeadshot(player, ArrowOf(Archer()));
  EXPECT_TRUE(player->isDie());
  // Asks for at least one update, leaving open how many a death posts.
  EXPECT_GE(updates.count, 1);
}

TEST_F(HitsTest, ThePlayersHitsReportItsHealth) {
  HealthUpdates updates;
  EnemyArcher* enemy = Archer();
  enemy->DAMAGE = 7;
  int hp = player->iCurrent_Hp;
  TheEventManager::PostEnemy_OnWeaponHitBody(player, ArrowOf(enemy));
  EXPECT_EQ(player->iCurrent_Hp, hp - 7);
  EXPECT_EQ(updates.count, 1);
  GiveHat(*player, HAT::hat_1);
  // The hat takes this hit and health stays the same, but an update is still posted.
  TheEventManager::PostEnemy_OnWeaponHitHat(player, ArrowOf(enemy));
  EXPECT_EQ(updates.count, 2);
  EXPECT_EQ(player->iCurrent_Hp, hp - 7);
}

TEST_F(HitsTest, TheFreezeHoldsEnemiesForItsTimeAndSparesThePlayer) {
  EnemyArcher* enemy = Archer();
  TheEventManager::PostSupportEvent_OnActivedSupport(TheEnumManager::SUPPORT::freeze);
  EXPECT_TRUE(enemy->IsFreezeActived);
  EXPECT_FALSE(player->IsFreezeActived);
  auto* animator = enemy->m_AnimationManager->m_Animator;
  EXPECT_EQ(animator->speed(), 0.0f);
  // A second freeze while frozen does not renew it: it ends 5 s after the first.
  Frames(120);
  TheEventManager::PostSupportEvent_OnActivedSupport(TheEnumManager::SUPPORT::freeze);
  // This makes 120 + 185 = 305 frames since the first freeze, just past its 300. Had the second
  // one renewed it, the enemy would stay frozen until frame 420.
  Frames(3 * 60 + 5);
  EXPECT_FALSE(enemy->IsFreezeActived);
  EXPECT_EQ(animator->speed(), 1.0f);
}

TEST_F(HitsTest, AFreezingFireballFreezesForThreeSecondsAndHurtsOnce) {
  EnemyArcher* enemy = Archer();
  engine::GameObject* obj = world().CreateObject("TestFireball");
  auto* fireball = obj->AddComponent<Fireball>();
  // The weapon kind decides whether the blast freezes; the yellow fireball in the next test only
  // hurts.
  fireball->eWeapon = TheEnumManager::WEAPON::fireball_freeze;
  EnemyArcher* mage = Archer();  // stands in for the thrower
  mage->DAMAGE = 4;
  fireball->_CharacterOwner = engine::Ref<CharacterBase>(mage);
  // 2.9 units to the side is just within the blast's reach of three.
  obj->transform().position(enemy->CURRENT_POS() + Vec2{2.9f, 0});
  int hp = enemy->iCurrent_Hp;
  TheEventManager::PostEvent_FireballExplosion(fireball);
  EXPECT_TRUE(enemy->IsFreezeActived);
  EXPECT_EQ(enemy->iCurrent_Hp, hp - 4);
  // Frozen, a second one neither hurts nor renews the ice.
  Frames(60);
  TheEventManager::PostEvent_FireballExplosion(fireball);
  EXPECT_EQ(enemy->iCurrent_Hp, hp - 4);
  // 60 + 125 = 185 frames after the first blast, past the 180 of a three-second freeze. A renewed
  // one would run to frame 240.
  Frames(2 * 60 + 5);
  EXPECT_FALSE(enemy->IsFreezeActived);
}

TEST_F(HitsTest, AFireballHurtsWithinThreeUnits) {
  EnemyArcher* enemy = Archer();
  engine::GameObject* obj = world().CreateObject("TestFireball");
  auto* fireball = obj->AddComponent<Fireball>();
  fireball->eWeapon = TheEnumManager::WEAPON::fireball_yellow;
  EnemyArcher* thrower = Archer();
  // Five units to the side of the enemy, which keeps the thrower out of reach of both blasts.
  thrower->CURRENT_POS({8, 0});
  thrower->DAMAGE = 5;
  fireball->_CharacterOwner = engine::Ref<CharacterBase>(thrower);
  int hp = enemy->iCurrent_Hp;
  // Exactly three units away is already out of reach, so health must not change. At 2.9 the same
  // fireball takes the thrower's 5.
  obj->transform().position(enemy->CURRENT_POS() + Vec2{0, 3.0f});
  TheEventManager::PostEvent_FireballExplosion(fireball);
  EXPECT_EQ(enemy->iCurrent_Hp, hp);
  obj->transform().position(enemy->CURRENT_POS() + Vec2{0, 2.9f});
  TheEventManager::PostEvent_FireballExplosion(fireball);
  EXPECT_EQ(enemy->iCurrent_Hp, hp - 5);
  EXPECT_FALSE(enemy->IsFreezeActived);
}
