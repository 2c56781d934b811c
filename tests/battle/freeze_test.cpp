// A popup freezes the battle: enemies stop arriving and projectiles stop in the air; closing
// it lets both go on from where they stood.
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "combat/fighters/character_base.h"
#include "combat/projectiles/arrow.h"
#include "content/projectiles/projectile_templates.h"
#include "progression/the_weapon_manager.h"

using namespace engine;
using POP_UP = TheUiManager::POP_UP;
using KIND = TheEnumManager::KIND_OF_CHARACTER;

namespace {

class FreezeTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    BarePopups();
    // Three enemies who only stand there.
    World::Get().RegisterTemplate("Levels/Level_12", [](GameObject& root) {
      auto* level = root.AddComponent<TheLevel>();
      for (int i = 0; i < 3; ++i) {
        GameObject* e = World::Get().CreateObject("Enemy" + std::to_string(i), &root.transform());
        e->transform().position({4.0f + i, -3.66f});
        level->LIST_ENEMY.emplace_back(e->AddComponent<CharacterBase>());
        e->SetActive(false);
      }
    });
    OpenBattle(12);
  }
  int Arrived() {
    int n = 0;
    for (auto& e : TheLevel::Instance()->LIST_ENEMY) n += e->gameObject().activeSelf();
    return n;
  }
  // A projectile launched as a shooter of that kind launches it.
  Arrow* Launch(KIND kind, Vec2 from, Vec2 velocity, Vec2 target) {
    GameObject* owner = CreateObject("Shooter");
    owner->transform().position(from);
    auto* c = owner->AddComponent<CharacterBase>();
    c->DATA = TheWeaponManager::Instance()->GetCharacterData(kind);
    c->WEAPON = TheWeaponManager::Instance()->GetWeapon(TheEnumManager::WEAPON::weapon_defaul);
    GameObject* obj = Instantiate(*LoadTemplate(content::projectile::kArrow));
    obj->SetActive(false);
    auto* arrow = obj->GetComponent<Arrow>();
    arrow->Init(c);
    if (kind != KIND::character) arrow->SetBezierPath(from, target, 4);
    arrow->transform().rotation(velocity.AngleDeg() - 90.0f);
    arrow->transform().position(from);
    obj->SetActive(true);
    if (kind == KIND::character) arrow->AddForce(velocity);
    return arrow;
  }
};

TEST_F(FreezeTest, APopupStopsArrivalsAndArrowsAndClosingItResumesThem) {
  Seconds(2.1f);
  ASSERT_EQ(Arrived(), 1);
  Arrow* mine = Launch(KIND::character, {-6, -2}, {12, 14}, {});
  // Over the archer's head: a hit there would end the battle.
  Arrow* theirs = Launch(KIND::enemy_archer, {6, -2}, {}, {-6.5f, 1.0f});
  Frames(6);
  Vec2 myPlace = mine->transform().position(), theirPlace = theirs->transform().position();
  ASSERT_TRUE(TheLevel::Instance()->CheckArrowAlive());

  TheUiManager::Instance()->ShowPopup(POP_UP::pause);
  Seconds(6);  // longer than an arrival wait and an arrow's 3 s life
  EXPECT_EQ(Arrived(), 1);
  EXPECT_EQ(mine->transform().position(), myPlace);
  EXPECT_EQ(theirs->transform().position(), theirPlace);
  EXPECT_TRUE(mine->gameObject().activeSelf());
  EXPECT_TRUE(theirs->gameObject().activeSelf());

  TheUiManager::Instance()->HidePopup(POP_UP::pause);
  Frames(3);
  EXPECT_NE(mine->transform().position(), myPlace);
  EXPECT_NE(theirs->transform().position(), theirPlace);
  // The second enemy comes 4 s of unfrozen game time after the first, at 6 s.
  Seconds(3.7f);
  EXPECT_EQ(Arrived(), 1);
  Seconds(0.2f);
  EXPECT_EQ(Arrived(), 2);
}

}  // namespace
