// Every fighter's template holds what the battle reaches for on it: a ragdoll of body parts
// held still with one head, the turning upper body with its launch point, the centre, the
// indicator, the five sprite slots, the named animations, and for enemies the health bar, the
// raised ground and an archer's path, which keeps it on the picture wherever it starts.
#include <string>
#include <vector>

#include "combat/fighters/body_component.h"
#include "combat/fighters/enemy_archer.h"
#include "combat/fighters/enemy_magic.h"
#include "combat/fighters/enemy_soldier.h"
#include "combat/fighters/item_text.h"
#include "combat/projectiles/the_collider.h"
#include "content/art/art.h"
#include "engine/animation/animator.h"
#include "fighters_fixture.h"
#include "progression/outfit/animation_manager.h"
#include "progression/outfit/character_outfit.h"

using engine::Vec2;
using Kind = TheEnumManager::KIND_OF_CHARACTER;
using Style = EnemyArcher::ARCHER_MOVE_STYLE;

namespace {

struct Fighter {
  std::string path;
  Kind kind;
  std::optional<Style> style;  // an enemy archer's
};

std::vector<Fighter> Cast() {
  std::vector<Fighter> cast = {{content::fighters::kPlayer, Kind::character, {}},
                               {content::fighters::kMage, Kind::enemy_magic, {}},
                               {content::fighters::kSoldier, Kind::enemy_soldier, {}}};
  for (int look = 1; look <= 3; ++look)
    for (Style s : {Style::no_move, Style::horizontal, Style::horizontal_ziczac, Style::square,
                    Style::triangle, Style::vertical, Style::vertical_ziczac})
      cast.push_back({content::fighters::ArcherTemplate(look, s), Kind::enemy_archer, s});
  return cast;
}

// Where a standing enemy's root may be: its head and bar under the top of the picture, its
// raised ground over the field's ground, clear of the right edge and of the player's archer.
bool OnThePicture(Vec2 p) {
  return p.x > -4.5f && p.x < 10.9f && p.y < 4.5f && p.y > content::art::kGroundY + 1.9f;
}

}  // namespace

TEST_F(FightersTest, EveryFighterTemplateHoldsWhatTheBattleUsesOnIt) {
  Character* player = MakePlayer();
  ASSERT_NE(player, nullptr);
  for (const Fighter& f : Cast()) {
    SCOPED_TRACE(f.path);
    CharacterBase* c = nullptr;
    if (f.kind == Kind::character) c = player;
    if (f.kind == Kind::enemy_magic) c = MakeEnemy<EnemyMagic>(f.path);
    if (f.kind == Kind::enemy_soldier) c = MakeEnemy<EnemySoldier>(f.path);
    if (f.kind == Kind::enemy_archer) c = MakeEnemy<EnemyArcher>(f.path);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Kind(), f.kind);
    ASSERT_NE(c->m_CharacterOutfit, nullptr);
    EXPECT_EQ(c->m_CharacterOutfit->eKindOfCharacter, f.kind);

    // The ragdoll: every part a kinematic body with a trigger of a body, one of them the head,
    // each but the torso hinged (switched off) to a part of the same fighter.
    auto parts = c->gameObject().GetComponentsInChildren<BodyComponent>(true);
    EXPECT_EQ(parts.size(), c->LIST_RIGI_BODY.size());
    EXPECT_EQ(c->LIST_HINGE_JOINT.size() + 1, c->LIST_RIGI_BODY.size());
    int heads = 0;
    for (BodyComponent* part : parts) {
      SCOPED_TRACE(part->gameObject().name());
      EXPECT_EQ(part->m_CharacterOwer, c);
      ASSERT_NE(part->_thisCollier2D, nullptr);
      EXPECT_TRUE(part->_thisCollier2D->isTrigger());
      ASSERT_NE(part->_thisRigi2D, nullptr);
      EXPECT_EQ(part->_thisRigi2D->bodyType(), engine::BodyType::Kinematic);
      auto* kind = part->GetComponent<TheCollider>();
      ASSERT_NE(kind, nullptr);
      EXPECT_EQ(kind->eCollider, TheEnumManager::COLLIDER::is_body);
      heads += part->IsHead;
    }
    EXPECT_EQ(heads, 1);
    for (engine::HingeJoint2D* joint : c->LIST_HINGE_JOINT) {
      EXPECT_FALSE(joint->enabled());
      EXPECT_TRUE(joint->connectedBody() &&
                  joint->connectedBody()->transform().IsChildOf(&c->transform()));
    }

    // The upper body with the launch point on it, the centre, the indicator hidden.
    ASSERT_NE(c->m_tranBody, nullptr);
    EXPECT_TRUE(c->m_tranBody->IsChildOf(&c->transform()));
    engine::Transform* launch = nullptr;
    if (auto* archer = dynamic_cast<Character*>(c)) launch = archer->m_tranAttackPoint;
    if (auto* archer = dynamic_cast<EnemyArcher*>(c)) launch = archer->m_tranAttackPoin;
    if (auto* mage = dynamic_cast<EnemyMagic*>(c)) launch = mage->m_tranAttackPoin;
    if (f.kind != Kind::enemy_soldier) {
      ASSERT_NE(launch, nullptr);
      EXPECT_TRUE(launch->IsChildOf(c->m_tranBody));
    }
    ASSERT_NE(c->tranFreezePos, nullptr);
    ASSERT_NE(c->_thisItemText, nullptr);
    EXPECT_FALSE(c->_thisItemText->gameObject().activeSelf());

    // The five slots, and the animations the game plays on it.
    CharacterOutfit* o = c->m_CharacterOutfit;
    for (auto* slot : {o->_weapon, o->_shield, o->_hat, o->_armor, o->_cloak})
      EXPECT_NE(slot, nullptr);
    ASSERT_NE(c->m_AnimationManager, nullptr);
    for (const char* name : {"hit", f.kind == Kind::character ? "throw" : "attack"}) {
      UnitAni* ani = c->m_AnimationManager->GetAnimation(name);
      ASSERT_NE(ani, nullptr) << name;
      EXPECT_NE(ani->aniClip, nullptr) << name;
      EXPECT_GT(ani->fLength, 0.0f) << name;
    }
    engine::Animator* animator = c->m_AnimationManager->m_Animator;
    ASSERT_NE(animator, nullptr);
    for (const char* clip : {"idle", "walk", "hit", "throw", "attack"})
      EXPECT_NE(animator->controller()->Find(clip), nullptr) << clip;

    // An enemy's health bar, full; the raised ground of archers and mages.
    if (f.kind == Kind::character) {
      EXPECT_EQ(c->m_TranHP, nullptr);  // the screen shows the player's
      continue;
    }
    ASSERT_NE(c->m_TranHP, nullptr);
    EXPECT_FLOAT_EQ(c->m_TranHP->localScale().x, 1.0f);
    engine::GameObject* ground = nullptr;
    if (auto* archer = dynamic_cast<EnemyArcher*>(c)) ground = archer->objGround.get();
    if (auto* mage = dynamic_cast<EnemyMagic*>(c)) ground = mage->objGround.get();
    if (f.kind != Kind::enemy_soldier) {
      ASSERT_NE(ground, nullptr);
      EXPECT_TRUE(ground->transform().IsChildOf(&c->transform()));
    }

    // An archer's path: points for every moving style, from wherever it starts, all of them
    // on the picture; none for one that stands.
    auto* archer = dynamic_cast<EnemyArcher*>(c);
    if (!archer) continue;
    if (*f.style == Style::no_move) {
      EXPECT_EQ(archer->MOVE_PATH_GROUP, nullptr);
      continue;
    }
    ASSERT_NE(archer->MOVE_PATH_GROUP, nullptr);
    for (int start = 0; start < 20; ++start) {
      archer->Init();
      ASSERT_GE(archer->LIST_PATH.size(), 2u);
      EXPECT_EQ(archer->iTotalPathPoint, int(archer->LIST_PATH.size()));
      EXPECT_EQ(archer->vTargetPos, archer->LIST_PATH.front());
      EXPECT_GT(archer->fMovingSpeed, 0.0f);
      EXPECT_TRUE(OnThePicture(archer->CURRENT_POS()));
      for (Vec2 p : archer->LIST_PATH)
        EXPECT_TRUE(OnThePicture(p))
            << "(" << p.x << ", " << p.y << ") from (" << archer->CURRENT_POS().x << ", "
            << archer->CURRENT_POS().y << ")";
    }
  }
}
