// The worn items' pictures in a fighter's slots, in battle and in the menu, and the named
// animations played through the animation manager.
#include "combat/fighters/enemy_archer.h"
#include "combat/fighters/enemy_magic.h"
#include "combat/fighters/enemy_soldier.h"
#include "combat/fighters/fighters_fixture.h"
#include "engine/animation/animator.h"
#include "progression/outfit/animation_manager.h"
#include "progression/outfit/character_in_menu.h"
#include "progression/outfit/character_outfit.h"

using TheEnumManager::ARMOR;
using TheEnumManager::HAT;
using TheEnumManager::SHIELD;
using TheEnumManager::WEAPON;
using Style = EnemyArcher::ARCHER_MOVE_STYLE;

namespace {
// Gives the name of the picture a slot displays. A null slot and a slot without a sprite both give
// "", so an expected "" means that nothing is shown and does not tell the two apart.
std::string Shown(const engine::SpriteRenderer* slot) {
  return slot && slot->sprite() ? slot->sprite()->name() : "";
}
}  // namespace

class OutfitTest : public FightersTest {};

// The rows cover a bare archer, full gear, and a mix. Where an item is none, the slot must be
// empty, so the expected name is "".
TEST_F(OutfitTest, ThePlayerWearsWhatTheProfileEquips) {
  struct Case {
    Gear gear;
    const char *weaponPic, *hatPic, *shieldPic, *armorPic, *cloakPic;
  };
  const Case cases[] = {
      {{WEAPON::weapon_defaul, HAT::none, SHIELD::none, ARMOR::none},
       "Items/weapon_defaul",
       "",
       "",
       "",
       ""},
      // One armour record fills both the armour and the cloak.
      {{WEAPON::weapon_7, HAT::hat_4, SHIELD::shield_2, ARMOR::armor_5},
       "Items/weapon_7",
       "Items/hat_4",
       "Items/shield_2",
       "Outfits/armor_5",
       "Outfits/cloak_5"},
      {{WEAPON::weapon_2, HAT::none, SHIELD::shield_6, ARMOR::none},
       "Items/weapon_2",
       "",
       "Items/shield_6",
       "",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gear.Name());
    // The gear goes into the profile before MakePlayer, because the archer is dressed from the
    // profile as it is made.
    c.gear.WornBy(Profile());
    Character* archer = MakePlayer();
    ASSERT_NE(archer, nullptr);
    CharacterOutfit* o = archer->m_CharacterOutfit;
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(Shown(o->_weapon), c.weaponPic);
    EXPECT_EQ(Shown(o->_hat), c.hatPic);
    EXPECT_EQ(Shown(o->_shield), c.shieldPic);
    EXPECT_EQ(Shown(o->_armor), c.armorPic);
    EXPECT_EQ(Shown(o->_cloak), c.cloakPic);
    // The archer is removed before the next row, and the frame gives the world a step to carry
    // that out, so two archers with different gear do not stand side by side.
    world().Destroy(&archer->gameObject());
    Frames(1);
  }
}

TEST_F(OutfitTest, EnemiesShowTheWeaponTheyWereGivenAndTheMageKeepsItsStaff) {
  Profile().CURRENT_LEVEL(60);  // hats and shields come up often
  for (int i = 0; i < 6; ++i) {
    // i % 3 + 1 gives 1, 2, 3, 1, 2, 3, so six rounds make two archers of each of the three
    // templates.
    auto* archer =
        MakeEnemy<EnemyArcher>(content::fighters::ArcherTemplate(i % 3 + 1, Style::no_move));
    ASSERT_NE(archer->WEAPON, nullptr);
    CharacterOutfit* o = archer->m_CharacterOutfit;
    EXPECT_EQ(Shown(o->_weapon), archer->WEAPON->sprWeapon);
    // An enemy may have no hat or shield; the record is then null and the slot has to be empty.
    EXPECT_EQ(Shown(o->_hat), archer->HAT ? archer->HAT->sprIcon : "");
    EXPECT_EQ(Shown(o->_shield), archer->SHIELD ? archer->SHIELD->sprIcon : "");
    EXPECT_EQ(Shown(o->_armor), "");
    EXPECT_TRUE(o->_weapon->flipX());  // the enemies face left
    auto* soldier = MakeEnemy<EnemySoldier>(content::fighters::kSoldier);
    EXPECT_EQ(Shown(soldier->m_CharacterOutfit->_weapon), soldier->WEAPON->sprWeapon);
    auto* mage = MakeEnemy<EnemyMagic>(content::fighters::kMage);
    ASSERT_NE(mage->WEAPON, nullptr);
    EXPECT_EQ(mage->WEAPON->eKindOfArrow, TheEnumManager::KIND_OF_ARROW::fireball);
    // The mage's weapon record supplies the fireball, but the slot keeps the staff picture instead
    // of taking the record's sprWeapon.
    EXPECT_EQ(Shown(mage->m_CharacterOutfit->_weapon), "Fighters/mage/staff");
  }
}

TEST_F(OutfitTest, AHatThatBreaksAndTheDeathAfterDropItOnce) {
  Character* player = ReadyPlayer();
  auto* enemy = MakeEnemy<EnemySoldier>(content::fighters::kSoldier);
  // Record, defence and picture are set by hand, so the result does not depend on what the soldier
  // was made with. With a defence of 1, a single hit breaks the hat.
  enemy->HAT = Catalogue().GetHat(HAT::hat_1);
  enemy->DEFENSE_HAT = 1;
  enemy->m_CharacterOutfit->SetHat(engine::Sprites::Find("Items/hat_1"));
  Arrow* shot = ArrowOf(player);
  TheEventManager::PostEnemy_OnWeaponHitHat(enemy, shot);
  CharacterOutfit* o = enemy->m_CharacterOutfit;
  EXPECT_TRUE(o->bDropHat);
  EXPECT_EQ(Shown(o->_hat), "");
  // The death drops the rest, not the hat again.
  o->SetHat(engine::Sprites::Find("Items/hat_1"));
  // The hat put back is a probe. bDropHat is already true, so the death has to leave it in the
  // slot; a second drop would empty it.
  TheEventManager::PostEnemy_OnWeaponHitHeadshot(enemy, shot);
  EXPECT_TRUE(o->bDropShield && o->bDropWeapon);
  EXPECT_EQ(Shown(o->_hat), "Items/hat_1");
}

TEST_F(OutfitTest, TheMenuArcherFollowsTheProfile) {
  engine::GameObject* obj =
      world().Instantiate(*world().LoadTemplate(content::fighters::kMenuArcher), {-4, -2}, 0);
  Frames(1);
  auto* menu = obj->GetComponent<CharacterInMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Shown(menu->_weapon), "Items/weapon_defaul");
  EXPECT_EQ(Shown(menu->_hat), "");
  // The fields are set directly, and the posted event makes the menu archer read them again. One
  // armour value fills two slots: armor_2 brings armor_2 and cloak_2.
  Profile().HAT_N_USE = HAT::hat_5;
  Profile().CURRENT_ARMOR = ARMOR::armor_2;
  TheEventManager::PostGameEvent_OnChangeOutfit();
  EXPECT_EQ(Shown(menu->_hat), "Items/hat_5");
  EXPECT_EQ(Shown(menu->_armor), "Outfits/armor_2");
  EXPECT_EQ(Shown(menu->_cloak), "Outfits/cloak_2");
  // Taken off in the shop, gone from the archer.
  Profile().HAT_N_USE = HAT::none;
  TheEventManager::PostGameEvent_OnChangeOutfit();
  EXPECT_EQ(Shown(menu->_hat), "");
  // It draws its bow every six seconds, the first time three seconds in.
  auto* animator = obj->GetComponent<engine::Animator>();
  // At 60 frames a second the first draw is due at frame 180. One frame has run already, so the
  // checks fall at frame 171, just before it, and at frame 186, just after.
  Frames(170);
  EXPECT_NE(animator->currentClip(), "throw");
  Frames(15);
  EXPECT_EQ(animator->currentClip(), "throw");
  // Hidden and shown again by the menu's panels.
  menu->Active(false);
  // Hiding moves the object far out of view, and showing it must bring back the place it had, not
  // the origin.
  EXPECT_EQ(obj->transform().position(), (engine::Vec2{1000, 1000}));
  menu->Active(true);
  EXPECT_EQ(obj->transform().position(), (engine::Vec2{-4, -2}));
}

TEST_F(OutfitTest, NamedAnimationsPlayOnTheAnimatorAndEndWithTheirClip) {
  Character* archer = MakePlayer();
  AnimationManager* anims = archer->m_AnimationManager;
  ASSERT_NE(anims, nullptr);
  // An unknown name gives null, so callers have to check before they call Play.
  EXPECT_EQ(anims->GetAnimation("nothing"), nullptr);
  UnitAni* hit = anims->GetAnimation("hit");
  ASSERT_NE(hit, nullptr);
  EXPECT_NEAR(hit->fLength, 0.35f, 1e-4f);
  EXPECT_NE(anims->GetAnimation("throw"), nullptr);
  hit->Play();
  EXPECT_TRUE(hit->bIsPlaying);
  // bIsPlaying is set by Play at once, while the animator's clip is read after a frame has passed.
  Frames(1);
  EXPECT_EQ(anims->m_Animator->currentClip(), "hit");
  // The clip lasts 0.35 s, which is 21 frames at 60 a second; after 1 + 25 = 26 frames it has
  // ended and the flag must be cleared.
  Frames(25);
  EXPECT_FALSE(hit->bIsPlaying);
  anims->Active(false);
  EXPECT_FALSE(anims->m_Animator->enabled());
  // Every enemy has its "hit" and its "attack".
  for (const char* path :
       {content::fighters::kMage, content::fighters::kSoldier, content::fighters::kArchers[0]}) {
    engine::GameObject* e = world().Instantiate(*world().LoadTemplate(path));
    auto* m = e->GetComponent<AnimationManager>();
    EXPECT_NE(m->GetAnimation("hit"), nullptr) << path;
    EXPECT_NE(m->GetAnimation("attack"), nullptr) << path;
  }
}
