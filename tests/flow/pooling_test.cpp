// The pools of short-lived battle objects: taken, switched on, given back by being switched
// off (by hand or by TimeLife), reused oldest first, grown by one when dry.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "flow/game_math.h"
#include "flow/pooling/the_object_pooling_manager.h"
#include "flow/pooling/time_life.h"
#include "support/fresh_state.h"

using namespace engine;
using POOL = TheEnumManager::POOL;

namespace {

// Counts what happens to a pooled object during one life: a routine started when it is
// switched on, and a delayed call scheduled then.
class LifeProbe : public Component {
 public:
  int routineSteps = 0;
  int lateCalls = 0;
  void OnEnable() override {
    StartCoroutine(Tick());
    Invoke(
        "Late", [this] { ++lateCalls; }, 1.0f);
  }

 private:
  Routine Tick() {
    for (;;) {
      co_await WaitForSeconds(0.25f);
      ++routineSteps;
    }
  }
};

class PoolingTest : public FreshStateTest {
 protected:
  void SetUp() override {
    FreshStateTest::SetUp();
    world().RegisterTemplate("Test/probe",
                             [](GameObject& root) { root.AddComponent<LifeProbe>(); });
    world().RegisterTemplate("Test/timed", [](GameObject& root) {
      auto* life = root.AddComponent<TimeLife>();
      life->eActive = TimeLife::ACTIVE::ACTIVE;
      life->fTimelife = 1.5f;
    });
    world().RegisterTemplate("Test/mortal", [](GameObject& root) {
      auto* life = root.AddComponent<TimeLife>();
      life->eActive = TimeLife::ACTIVE::DESTROY;
      life->fTimelife = 0.5f;
    });
  }
  // A manager set up as the scene sets it up: a list of pools, initialised at creation.
  TheObjectPoolingManager* MakeManager(std::initializer_list<std::pair<POOL, const char*>> pools,
                                       int size) {
    GameObject* obj = CreateObject("TheObjectPoolingManager");
    obj->SetActive(false);
    auto* m = obj->AddComponent<TheObjectPoolingManager>();
    for (auto& [kind, path] : pools) {
      PoolingObject p;
      p.ePoollingObject = kind;
      p.objPrefab = LoadTemplate(path);
      p.iTotalObject = size;
      m->LIST_POOLING_OBECJT.push_back(p);
    }
    obj->SetActive(true);
    return m;
  }
};

TEST_F(PoolingTest, InstancesAreMadeUpFrontParkedAndSwitchedOff) {
  TheObjectPoolingManager* m = MakeManager({{POOL::effect_blood, "Test/probe"}}, 3);
  EXPECT_EQ(TheObjectPoolingManager::Instance(), m);
  EXPECT_EQ(m->iTotalObjectPooling, 1);
  PoolingObject* pool = m->GetObjectPooling(POOL::effect_blood);
  ASSERT_NE(pool, nullptr);
  ASSERT_EQ(pool->LIST_POOL.size(), 3u);
  for (auto& ref : pool->LIST_POOL) {
    ASSERT_TRUE(ref);
    EXPECT_FALSE(ref->activeSelf());
    EXPECT_EQ(ref->transform().position(), GameMath::HIDING_POS);
  }
  EXPECT_EQ(m->GetObjectPooling(POOL::effect_smock), nullptr);
}

TEST_F(PoolingTest, ADryPoolGrowsByOneAndTheOldestFreeInstanceComesFirst) {
  TheObjectPoolingManager* m = MakeManager({{POOL::effect_blood, "Test/probe"}}, 3);
  PoolingObject* pool = m->GetObjectPooling(POOL::effect_blood);
  GameObject* taken[3];
  for (auto*& t : taken) {
    t = pool->GetObject();
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->activeSelf());
    t->SetActive(true);
  }
  EXPECT_NE(taken[0], taken[1]);
  EXPECT_NE(taken[1], taken[2]);
  GameObject* fourth = pool->GetObject();
  ASSERT_NE(fourth, nullptr);
  EXPECT_EQ(pool->iTotalObject, 4);
  EXPECT_EQ(pool->LIST_POOL.size(), 4u);
  for (GameObject* t : taken) EXPECT_NE(fourth, t);
  fourth->SetActive(true);

  taken[2]->SetActive(false);
  taken[0]->SetActive(false);
  EXPECT_EQ(pool->GetObject(), taken[0]);
  // The grown instance is searched too.
  taken[0]->SetActive(true);
  fourth->SetActive(false);
  EXPECT_EQ(pool->GetObject(), taken[2]);
  taken[2]->SetActive(true);
  EXPECT_EQ(pool->GetObject(), fourth);
}

TEST_F(PoolingTest, ADestroyedInstanceIsNeverHandedOutAgain) {
  TheObjectPoolingManager* m = MakeManager({{POOL::effect_text_score, "Test/mortal"}}, 1);
  PoolingObject* pool = m->GetObjectPooling(POOL::effect_text_score);
  GameObject* first = pool->GetObject();
  ASSERT_NE(first, nullptr);
  first->SetActive(true);
  Frames(40);  // its life of 0.5 s ends by destroying it
  EXPECT_TRUE(pool->LIST_POOL[0].destroyed());
  GameObject* next = pool->GetObject();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(pool->iTotalObject, 2);
  EXPECT_TRUE(pool->LIST_POOL[1] == next);
  Frames(1);
  EXPECT_EQ(pool->GetObject(), next);
}

TEST_F(PoolingTest, TimeLifeGivesTheInstanceBackAfterItsLifeInGameTime) {
  TheObjectPoolingManager* m = MakeManager({{POOL::effect_blood, "Test/timed"}}, 2);
  PoolingObject* pool = m->GetObjectPooling(POOL::effect_blood);
  GameObject* fx = pool->GetObject();
  fx->transform().position({1, 2});
  fx->SetActive(true);
  Frames(80);  // 1.33 s
  EXPECT_TRUE(fx->activeSelf());
  // A popup freezes game time: the life stands still.
  Time::timeScale(0);
  Frames(120);
  EXPECT_TRUE(fx->activeSelf());
  Time::timeScale(1);
  Frames(12);  // 1.53 s of game time
  EXPECT_FALSE(fx->activeSelf());
  EXPECT_FALSE(fx->destroyed());
  EXPECT_EQ(pool->GetObject(), fx);
  // Each time it is switched on, it lives again.
  fx->SetActive(true);
  Frames(60);
  EXPECT_TRUE(fx->activeSelf());
  Frames(40);
  EXPECT_FALSE(fx->activeSelf());
}

TEST_F(PoolingTest, AnUnscaledLifeMadeWhileFrozenEndsOnTheNextFrame) {
  world().RegisterTemplate("Test/unscaled", [](GameObject& root) {
    auto* life = root.AddComponent<TimeLife>();
    life->fTimelife = 2.0f;
    life->bUnscaleTime = true;
  });
  Time::timeScale(0);
  GameObject* obj = world().Instantiate(*LoadTemplate("Test/unscaled"));
  EXPECT_TRUE(obj->activeSelf());
  Frames(2);
  EXPECT_FALSE(obj->activeSelf());
}

TEST_F(PoolingTest, AReusedInstanceStartsWithNoRoutineOrDelayedCallOfItsLastLife) {
  TheObjectPoolingManager* m = MakeManager({{POOL::arrow_detail, "Test/probe"}}, 1);
  PoolingObject* pool = m->GetObjectPooling(POOL::arrow_detail);
  GameObject* obj = pool->GetObject();
  obj->SetActive(true);
  Frames(20);  // 0.33 s: one routine step, the delayed call still pending
  auto* probe = obj->GetComponent<LifeProbe>();
  EXPECT_EQ(probe->routineSteps, 1);
  obj->SetActive(false);
  Frames(20);  // parked: the routine is over; the delayed call of that life still waits
  EXPECT_EQ(probe->routineSteps, 1);

  ASSERT_EQ(pool->GetObject(), obj);
  probe->routineSteps = 0;
  obj->SetActive(true);
  // 0.9 s into the new life: the old call (due 1.0 s after the first switch-on) has not
  // fired, and only the new routine steps.
  Frames(54);
  EXPECT_EQ(probe->lateCalls, 0);
  EXPECT_EQ(probe->routineSteps, 3);
  Frames(8);
  EXPECT_EQ(probe->lateCalls, 1);
}

TEST_F(PoolingTest, AddedPoolsAreFoundAndTheFirstOfAKindWins) {
  TheObjectPoolingManager* m = MakeManager({}, 0);
  const Template* probe = LoadTemplate("Test/probe");
  m->CreateNewItemPool(POOL::main_character_weapon, probe, 10);
  PoolingObject* first = m->GetObjectPooling(POOL::main_character_weapon);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->LIST_POOL.size(), 10u);
  m->CreateNewItemPool(POOL::main_character_weapon, LoadTemplate("Test/timed"), 2);
  EXPECT_EQ(m->iTotalObjectPooling, 2);
  EXPECT_EQ(m->GetObjectPooling(POOL::main_character_weapon), first);
  EXPECT_EQ(first->objPrefab, probe);
  // The first pool is still where it was after the list grew.
  EXPECT_EQ(first->LIST_POOL.size(), 10u);
}

TEST_F(PoolingTest, APoolWithoutATemplateGivesNothing) {
  TheObjectPoolingManager* m = MakeManager({{POOL::item_text, "Test/none"}}, 2);
  PoolingObject* pool = m->GetObjectPooling(POOL::item_text);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->GetObject(), nullptr);
}

TEST_F(PoolingTest, TakeHandsOutAFreeObjectOfTheKindOrNone) {
  EXPECT_EQ(TheObjectPoolingManager::Take(POOL::effect_blood), nullptr);  // no manager
  TheObjectPoolingManager* m = MakeManager({{POOL::effect_blood, "Test/probe"}}, 1);
  EXPECT_EQ(TheObjectPoolingManager::Take(POOL::effect_smock), nullptr);  // no such pool
  GameObject* first = TheObjectPoolingManager::Take(POOL::effect_blood);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, m->GetObjectPooling(POOL::effect_blood)->LIST_POOL[0].get());
  EXPECT_FALSE(first->activeSelf());
  first->SetActive(true);
  GameObject* second = TheObjectPoolingManager::Take(POOL::effect_blood);
  EXPECT_NE(second, first);  // the pool grew by one
  EXPECT_EQ(m->GetObjectPooling(POOL::effect_blood)->iTotalObject, 2);
}

TEST_F(PoolingTest, ALaterManagerDoesNotTakeOverTheLiveOne) {
  TheObjectPoolingManager* first = MakeManager({}, 0);
  MakeManager({}, 0);
  EXPECT_EQ(TheObjectPoolingManager::Instance(), first);
  Destroy(&first->gameObject());
  EXPECT_EQ(TheObjectPoolingManager::Instance(), nullptr);
}

}  // namespace
