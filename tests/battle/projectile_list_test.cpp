// The level's list of projectiles in play, which the win waits on: real shots join it when
// they leave the bow and leave it when they end, whether they miss, stick or fly off.
#include <gtest/gtest.h>

#include "combat/projectiles/arrow.h"
#include "combat/projectiles/fireball.h"
#include "e2e/battle_driver.h"
#include "flow/pooling/the_object_pooling_manager.h"
#include "flow/the_event_manager.h"
#include "support/ceasefire.h"

using namespace engine;

namespace {

class ProjectileListTest : public BattleDriver {
 protected:
  size_t Listed() { return TheLevel::Instance()->LIST_ARROW_IN_GAMEPLAY.size(); }
};

TEST_F(ProjectileListTest, ShotsLeaveTheListWhenTheyEndHoweverTheyEnd) {
  OpenBattle(12, TheEnumManager::GAME_MODE::campain);
  Ceasefire::Call();  // the player's own shots alone
  ASSERT_TRUE(UntilTheArcherStands());
  struct Shot {
    const char* what;
    Vec2 at;
    float speed;
  };
  // Into the ground in front of the archer, far off the right edge, high over the field.
  for (const Shot& s : {Shot{"ground", {-2.0f, -4.3f}, 14.0f}, Shot{"off the edge", {14, 2}, 30},
                        Shot{"lob", {4.0f, -4.3f}, 20.0f}, Shot{"ground again", {-1, -4.3f}, 14}}) {
    SCOPED_TRACE(s.what);
    ShootAt(s.at, s.speed);
    ASSERT_TRUE(FramesUntil([] { return TheLevel::Instance()->CheckArrowAlive(); }, 30));
    EXPECT_GE(Listed(), 1u);
    ASSERT_TRUE(FramesUntil([] { return !TheLevel::Instance()->CheckArrowAlive(); }, 300));
    Seconds(3.5f);  // a stuck arrow's life is over too
    EXPECT_EQ(Listed(), 0u);
  }
}

TEST_F(ProjectileListTest, AnArrowEndedTwiceIsTakenOutOnceAndAStrangerChangesNothing) {
  OpenBattle(12, TheEnumManager::GAME_MODE::campain);
  auto make = [this](const char* name) {
    GameObject* obj = world().CreateObject(name);
    auto* arrow = obj->AddComponent<Arrow>();
    arrow->enabled(false);
    return arrow;
  };
  Arrow* a = make("A");
  Arrow* b = make("B");
  Arrow* stranger = make("Stranger");
  TheEventManager::PostEvent_OnNewArrow(a);
  TheEventManager::PostEvent_OnNewArrow(b);
  TheEventManager::PostEvent_OnNewArrow(a);  // shot again from its pool while still listed
  auto& list = TheLevel::Instance()->LIST_ARROW_IN_GAMEPLAY;
  ASSERT_EQ(list.size(), 3u);
  TheEventManager::PostEvent_OnDestroyArrow(stranger);
  EXPECT_EQ(list.size(), 3u);
  TheEventManager::PostEvent_OnDestroyArrow(a);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].get(), b);
  EXPECT_EQ(list[1].get(), a);
  TheEventManager::PostEvent_OnDestroyArrow(b);
  TheEventManager::PostEvent_OnDestroyArrow(b);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].get(), a);
}

// A pooled fireball thrown twice is listed twice, and its bursts take neither entry out (only
// leaving the field does). Parked in its pool it holds nothing up: the win that follows shows
// its popup as soon as it would without it.
TEST_F(ProjectileListTest, AFireballListedTwiceAndParkedDoesNotHoldTheWin) {
  OpenBattle(2, TheEnumManager::GAME_MODE::campain);
  Ceasefire::Call();
  CharacterBase* enemy = ArrivedEnemy();
  ASSERT_NE(enemy, nullptr);
  PoolingObject* pool =
      TheObjectPoolingManager::Instance()->GetObjectPooling(TheEnumManager::POOL::fireball_yellow);
  ASSERT_NE(pool, nullptr);
  Ref<GameObject> first;
  for (int flight = 0; flight < 2; ++flight) {
    GameObject* obj = pool->GetObject();
    ASSERT_NE(obj, nullptr);
    if (!first) first = obj;
    ASSERT_EQ(obj, first.get()) << "the pool hands the same fireball out again";
    auto* fireball = obj->GetComponent<Fireball>();
    const Vec2 from = enemy->CURRENT_POS() + Vec2{-0.6f, 1.0f};
    fireball->Init(enemy);
    fireball->SetBezierPath(from, Character::Instance()->CURRENT_POS() + Vec2{1.5f, -0.6f}, 10);
    fireball->transform().position(from);
    obj->SetActive(true);
    ASSERT_TRUE(TheLevel::Instance()->CheckArrowAlive());
    ASSERT_TRUE(FramesUntil([&] { return !obj->activeInHierarchy(); }, 900)) << "it bursts";
  }
  size_t listed = 0;
  for (auto& ref : TheLevel::Instance()->LIST_ARROW_IN_GAMEPLAY)
    listed += ref && &ref->gameObject() == first.get();
  EXPECT_EQ(listed, 2u);
  EXPECT_FALSE(TheLevel::Instance()->CheckArrowAlive());

  // The last enemy falls; the popup comes 0.1 s plus at most one look of 0.3 s, then 1 s later.
  WinByAimedShots(12);
  ASSERT_TRUE(Game().GAME_MANAGER.IsCurrent(GameManager::GAME_STATUS::victory));
  ASSERT_TRUE(FramesUntil([] { return !TheLevel::Instance()->CheckArrowAlive(); }, 240));
  const double won = Time::time();
  ASSERT_TRUE(FramesUntil([] { return Showing(POP_UP::victory); }, 180));
  EXPECT_LE(Time::time() - won, 0.1 + 0.3 + 1.0 + 0.05);
}

}  // namespace
