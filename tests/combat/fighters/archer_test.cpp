// The player's archer: its stats from the worn gear, the walk-in, the shot rhythm, the charged
// shot and the upper body turning with the aim.
#include <cmath>

#include "combat/aiming/player_input.h"
#include "engine/animation/animator.h"
#include "fighters_fixture.h"
#include "flow/game_math.h"
#include "progression/outfit/animation_manager.h"

using engine::Vec2;
using TheEnumManager::ARMOR;
using TheEnumManager::HAT;
using TheEnumManager::SHIELD;
using TheEnumManager::WEAPON;
using Mode = Character::STATUS_SPECICAL;

TEST_F(FightersTest, TheArchersStatsComeFromItsGear) {
  struct Case {
    Gear gear;
    int damage, health, hatHits, shieldHits, armorHealth;
  };
  // Base health 100. The armour adds its health, the shield a share of the armour's, the hat a
  // share of the base; the armour adds a share of the weapon's damage. Fractions are cut.
  const Case cases[] = {
      {{WEAPON::weapon_defaul, HAT::none, SHIELD::none, ARMOR::none}, 20, 100, 0, 0, 0},
      {{WEAPON::weapon_5, HAT::hat_2, SHIELD::shield_3, ARMOR::armor_3}, 56, 328, 2, 4, 220},
      {{WEAPON::weapon_3, HAT::none, SHIELD::none, ARMOR::armor_1}, 33, 160, 0, 0, 60},
      {{WEAPON::weapon_2, HAT::hat_7, SHIELD::none, ARMOR::none}, 26, 122, 8, 0, 0},
      {{WEAPON::weapon_defaul, HAT::none, SHIELD::shield_8, ARMOR::none}, 20, 100, 0, 12, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gear.Name());
    c.gear.WornBy(Profile());
    Character* archer = MakePlayer();
    ASSERT_NE(archer, nullptr);
    EXPECT_EQ(archer->DAMAGE, c.damage);
    EXPECT_EQ(archer->iOriginal_hp, c.health);
    EXPECT_EQ(archer->iCurrent_Hp, c.health);
    EXPECT_EQ(archer->DEFENSE_HAT, c.hatHits);
    EXPECT_EQ(archer->DEFENSE_SHIELD, c.shieldHits);
    EXPECT_EQ(archer->DEFENSE_HP_ARMMOR, c.armorHealth);
    // A catalogue's "none" is no item: nothing to bounce an arrow off.
    EXPECT_EQ(archer->HAT != nullptr, c.gear.hat != HAT::none);
    EXPECT_EQ(archer->SHIELD != nullptr, c.gear.shield != SHIELD::none);
    EXPECT_EQ(archer->ARMOR != nullptr, c.gear.armor != ARMOR::none);
    world().Destroy(&archer->gameObject());
    Frames(1);
  }
}

class ArcherTest : public FightersTest {
 protected:
  void SetUp() override {
    FightersTest::SetUp();
    archer = MakePlayer();
    ASSERT_NE(archer, nullptr);
    archer->m_PlayerInput = flow::Held<PlayerInput>(&input, *archer);
  }
  // A release, as the aiming input posts it; answers whether the archer took it.
  bool Release() {
    TheEventManager::PostGameEvent_OnPLayerShot();
    return archer->IsInvoking("Attack");
  }
  void WalkIn() {
    for (int i = 0; i < 200 && !archer->bIntroMovingCompleted; ++i) Frames(1);
    ASSERT_TRUE(archer->bIntroMovingCompleted);
  }
  Vec2 Shoulder() const { return archer->m_tranBody->position(); }
  PlayerInput input;
  Character* archer = nullptr;
};

TEST_F(ArcherTest, TheWalkInRefusesShotsAndTheFirstComesRightAfterArriving) {
  const float stand = GameMath::MAIN_CHARACTER_POS.x;
  EXPECT_NEAR(archer->CURRENT_POS().x, stand - 5.0f, 0.11f);
  EXPECT_NEAR(archer->CURRENT_POS().y, GameMath::MAIN_CHARACTER_POS.y, 1e-4f);
  auto* animator = archer->m_AnimationManager->m_Animator;
  Frames(2);
  EXPECT_EQ(animator->GetFloat("speed"), 1.0f);
  EXPECT_EQ(animator->currentClip(), "walk");
  EXPECT_FALSE(Release());
  // At most 0.1 a frame: 50 frames from 5 units off.
  int frames = 2;
  while (archer->CURRENT_POS().x != stand && frames < 200) {
    EXPECT_FALSE(Release()) << "frame " << frames;
    Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 50, 2);
  // Arrived this frame: the frame after, it shoots.
  Frames(1);
  EXPECT_TRUE(archer->bIntroMovingCompleted);
  EXPECT_EQ(animator->GetFloat("speed"), 0.0f);
  EXPECT_TRUE(Release());
}

TEST_F(ArcherTest, ShotsComeAtMostEveryThreeTenthsOfASecond) {
  WalkIn();
  EXPECT_TRUE(Release());
  Frames(12);  // 0.2 s
  EXPECT_FALSE(Release());
  Frames(9);  // 0.35 s after the first
  EXPECT_TRUE(Release());
  // Frozen, it shoots nothing, the cooldown over or not.
  Frames(30);
  TheEventManager::PostSupportEvent_OnActivedSupport(TheEnumManager::SUPPORT::freeze);
  EXPECT_FALSE(archer->IsFreezeActived);  // its own freeze support spares it
  archer->IsFreezeActived = true;
  EXPECT_FALSE(Release());
}

TEST_F(ArcherTest, HoldingTheAimOverASecondChargesOneSuperShot) {
  WalkIn();
  input.isTouching = true;
  input.vInputUp = Shoulder() + Vec2{4, 1};
  input.fTouchingTime = 0.9f;
  Frames(1);
  EXPECT_EQ(archer->eStatusSpecical, Mode::_normal);
  ASSERT_TRUE(archer->objEffectSuperArrow);
  EXPECT_FALSE(archer->objEffectSuperArrow->activeSelf());
  input.fTouchingTime = 1.05f;
  Frames(1);
  EXPECT_EQ(archer->eStatusSpecical, Mode::_supper);
  EXPECT_TRUE(archer->objEffectSuperArrow->activeSelf());
  input.isTouching = false;
  input.fTouchingTime = 0;
  EXPECT_TRUE(Release());
  Frames(6);
  EXPECT_EQ(archer->eStatusSpecical, Mode::_supper);
  Frames(8);  // 0.2 s after the shot the charge is spent
  EXPECT_EQ(archer->eStatusSpecical, Mode::_normal);
  EXPECT_FALSE(archer->objEffectSuperArrow->activeSelf());
}

TEST_F(ArcherTest, TheSuperArrowSupportHoldsFiveArrowsForItsTime) {
  WalkIn();
  input.fTouchingTime = 1.2f;
  Frames(1);
  ASSERT_EQ(archer->eStatusSpecical, Mode::_supper);
  TheEventManager::PostSupportEvent_OnActivedSupport(TheEnumManager::SUPPORT::supper_arrow);
  EXPECT_EQ(archer->eStatusSpecical, Mode::_5arrows);
  // The charge is lost, and no new one starts while it runs.
  EXPECT_FALSE(archer->objEffectSuperArrow->activeSelf());
  Frames(30);
  EXPECT_EQ(archer->eStatusSpecical, Mode::_5arrows);
  EXPECT_TRUE(archer->_objEffectSuper);
  input.fTouchingTime = 0;
  Frames(8 * 60);
  EXPECT_EQ(archer->eStatusSpecical, Mode::_normal);
  EXPECT_FALSE(archer->_objEffectSuper);  // its effect went with it
}

TEST_F(ArcherTest, AnInputWhoseOwnerHasGoneIsNotReadAnyMore) {
  WalkIn();
  auto* owner = world().CreateObject("InputOwner")->AddComponent<engine::Component>();
  PlayerInput owned;
  owned.fTouchingTime = 2.0f;  // held long enough to charge
  archer->m_PlayerInput = flow::Held<PlayerInput>(&owned, *owner);
  world().Destroy(&owner->gameObject());
  Frames(1);
  EXPECT_FALSE(archer->m_PlayerInput);
  EXPECT_EQ(archer->eStatusSpecical, Mode::_normal);  // nothing charged from a gone input
  // A release then shoots nothing and reads nothing.
  ASSERT_TRUE(Release());
  Frames(12);
  EXPECT_FALSE(archer->_myArrow);
}

TEST_F(ArcherTest, MoreHealthRestoresTheWholeMaximum) {
  Profile().HAT_N_USE = HAT::hat_3;
  Profile().CURRENT_ARMOR = ARMOR::armor_2;
  world().Destroy(&archer->gameObject());
  Frames(1);
  archer = MakePlayer();
  archer->m_PlayerInput = flow::Held<PlayerInput>(&input, *archer);
  ASSERT_EQ(archer->iOriginal_hp, 100 + 10 + 120);
  archer->iCurrent_Hp = 12;
  TheEventManager::PostSupportEvent_OnActivedSupport(TheEnumManager::SUPPORT::more_hp);
  EXPECT_EQ(archer->iCurrent_Hp, 230);
  EXPECT_TRUE(archer->_objEffectMoreBlood);
  Frames(5 * 60 + 5);
  EXPECT_FALSE(archer->_objEffectMoreBlood);
}

TEST_F(ArcherTest, TheUpperBodyTurnsWithTheAimInFrontAndNeverThroughTheBody) {
  WalkIn();
  engine::Transform* body = archer->m_tranBody;
  ASSERT_NE(body, nullptr);
  input.isTouching = true;
  // In front: the bow arm points at the finger, up or down.
  for (float deg : {0.0f, 30.0f, 60.0f, 85.0f, -20.0f, -60.0f, -85.0f}) {
    SCOPED_TRACE(deg);
    input.vInputUp = Shoulder() + Vec2::FromAngleDeg(deg) * 5.0f;
    Frames(1);
    float toFinger = (input.vInputUp - Shoulder()).AngleDeg();
    EXPECT_NEAR(toFinger, deg, 3.0f);  // the body leaned a little with the aim
    EXPECT_NEAR(engine::mathf::WrapAngle(body->rotation() - toFinger), 0.0f, 0.5f);
    Vec2 bow = archer->m_tranAttackPoint->position() - Shoulder();
    EXPECT_NEAR(bow.AngleDeg(), toFinger, 0.5f);
    EXPECT_NEAR(archer->m_tranAttackPoint->rotation(), toFinger, 0.5f);
  }
  // Behind it, or level with it, or a hair in front of its root but behind the shoulder: the
  // body keeps the last aim in front.
  input.vInputUp = Shoulder() + Vec2::FromAngleDeg(25.0f) * 5.0f;
  Frames(1);
  for (Vec2 behind : {Vec2{-3, 2}, Vec2{-3, -2}, Vec2{0, 3}, Vec2{-0.5f, 0}, Vec2{-6, -0.1f}}) {
    input.vInputUp = Shoulder() + behind;
    Frames(1);
    EXPECT_NEAR(body->rotation(), 25.0f, 1.5f);
    EXPECT_GT(archer->m_tranAttackPoint->position().x, Shoulder().x);
  }
  // Let go, the body stays as it was aimed.
  input.isTouching = false;
  Frames(30);
  EXPECT_NEAR(body->rotation(), 25.0f, 3.0f);
}
