// A pool as the battle code writes one: instances made from a template, handed out when they
// exist and are switched off, never once they have been destroyed.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/routine.h"
#include "engine/world_fixture.h"

using engine::GameObject;
using engine::Ref;

namespace {
// Blood, smoke, a stuck arrow: parked far away, switched on by whoever takes it.
constexpr engine::Vec2 kHidingPos{1000, 1000};

struct Pool {
  const engine::Template* objPrefab = nullptr;
  std::vector<Ref<GameObject>> LIST_POOL;
  int iTotalObject = 0;

  void Init() {
    for (int i = 0; i < iTotalObject; ++i) LIST_POOL.push_back(Make());
  }
  GameObject* GetObject() {
    for (int i = 0; i < iTotalObject; ++i) {
      GameObject* o = LIST_POOL[static_cast<size_t>(i)].get();
      if (o && !o->activeInHierarchy()) return o;
    }
    LIST_POOL.push_back(Make());
    ++iTotalObject;
    return LIST_POOL.back().get();
  }
  GameObject* Make() {
    GameObject* o = engine::World::Get().Instantiate(*objPrefab, kHidingPos, 0.0f);
    o->SetActive(false);
    return o;
  }
};

// Ends its object after a life: destroys it or switches it off (back to the pool).
struct TimeLife : engine::Component {
  bool destroy = true;
  float fTimelife = 0.5f;
  void OnEnable() override { StartCoroutine(Life()); }
  engine::Routine Life() {
    co_await engine::WaitForSeconds(fTimelife);
    if (destroy)
      engine::Destroy(&gameObject());
    else
      gameObject().SetActive(false);
  }
};

// Runs a step from inside its object's disable or destruction callback.
struct OnTheWayOut : engine::Component {
  std::function<void(OnTheWayOut&)> onDisable, onDestroy;
  void OnDisable() override {
    if (onDisable) onDisable(*this);
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy(*this);
  }
};

class PoolTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    world().RegisterTemplate("Effects/Blood", [](GameObject& root) {
      root.AddComponent<TimeLife>();
      root.AddComponent<OnTheWayOut>();
    });
    pool.objPrefab = world().LoadTemplate("Effects/Blood");
    pool.iTotalObject = 2;
    pool.Init();
  }
  // Takes an instance and switches it on, as a caller of the pool does.
  GameObject* Take() {
    GameObject* o = pool.GetObject();
    o->transform().position({1, 2});
    o->SetActive(true);
    return o;
  }
  Pool pool;
};
}  // namespace

TEST_F(PoolTest, AnInstanceDestroyedEarlierInTheFrameIsNeverHandedOut) {
  GameObject* a = Take();
  GameObject* b = Take();
  world().Destroy(a);
  // Same frame: a is switched off but gone; b is in use; the pool grows.
  GameObject* c = Take();
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_EQ(pool.iTotalObject, 3);
  EXPECT_FALSE(pool.LIST_POOL[0]);
  EXPECT_TRUE(pool.LIST_POOL[0].destroyed());
  Ref<GameObject> handedOut(c);
  Frames(1);
  ASSERT_TRUE(handedOut) << "the handed-out instance must not vanish";
  EXPECT_TRUE(c->activeInHierarchy());
  EXPECT_EQ(pool.LIST_POOL[2].get(), c);
  // Free ones are found again, the destroyed entry is skipped for good.
  b->SetActive(false);
  EXPECT_EQ(pool.GetObject(), b);
}

TEST_F(PoolTest, TimedLivesReturnOrDestroyTheirInstance) {
  GameObject* a = Take();
  a->GetComponent<TimeLife>()->destroy = false;
  Frames(31);  // 0.5 s of game time, then the frame that sees it
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(Take(), a) << "switched off: back in the pool";

  a->GetComponent<TimeLife>()->destroy = true;
  a->SetActive(false);
  a->SetActive(true);  // a fresh life that ends in destruction
  Frames(31);
  EXPECT_FALSE(pool.LIST_POOL[0]);
  GameObject* next = Take();
  EXPECT_NE(next, a);
  EXPECT_EQ(next, pool.LIST_POOL[1].get());
}

TEST_F(PoolTest, TheInstanceIsGoneForItsOwnDisableAndDestroyCallbacks) {
  GameObject* a = Take();
  Take();
  // Its last act asks the same pool for an effect: it must not get itself back.
  GameObject* fromDisable = nullptr;
  bool refDuringDisable = true, refDuringDestroy = true;
  auto* out = a->GetComponent<OnTheWayOut>();
  out->onDisable = [&](OnTheWayOut& self) {
    if (fromDisable) return;
    refDuringDisable = static_cast<bool>(Ref<GameObject>(&self.gameObject()));
    fromDisable = Take();
  };
  out->onDestroy = [&](OnTheWayOut& self) {
    refDuringDestroy =
        static_cast<bool>(pool.LIST_POOL[0]) || static_cast<bool>(Ref<OnTheWayOut>(&self));
  };
  world().Destroy(a);
  EXPECT_FALSE(refDuringDisable);
  ASSERT_NE(fromDisable, nullptr);
  EXPECT_NE(fromDisable, a);
  Ref<GameObject> handedOut(fromDisable);
  Frames(1);
  EXPECT_FALSE(refDuringDestroy);
  ASSERT_TRUE(handedOut);
  EXPECT_TRUE(fromDisable->activeInHierarchy());
}

TEST_F(PoolTest, ADelayedDestroyCountsOnceItsDelayIsUp) {
  GameObject* a = Take();
  Take();
  a->GetComponent<TimeLife>()->fTimelife = 100.0f;
  world().Destroy(a, 0.5f);
  Frames(29);
  EXPECT_TRUE(pool.LIST_POOL[0]) << "still there while the delay runs";
  Frames(2);
  EXPECT_FALSE(pool.LIST_POOL[0]);
  EXPECT_NE(Take(), a);
}

TEST_F(PoolTest, ChildrenOfADestroyedObjectAreGoneAtOnce) {
  GameObject* a = Take();
  GameObject* child = world().CreateObject("drop", &a->transform());
  Ref<GameObject> childRef(child);
  world().Destroy(a);
  EXPECT_FALSE(childRef);
  EXPECT_TRUE(child->destroyed());
  // A child made under an object already destroyed goes with it, also one made by its own
  // destruction callback; and so does one moved under it.
  Ref<GameObject> late(world().CreateObject("late", &a->transform()));
  EXPECT_FALSE(late);
  GameObject* moved = world().CreateObject("moved");
  moved->transform().SetParent(&a->transform());
  EXPECT_TRUE(moved->destroyed());
  a->GetComponent<OnTheWayOut>()->onDestroy = [&](OnTheWayOut& self) {
    world().CreateObject("last words", &self.transform());
  };
  Frames(1);
  EXPECT_EQ(world().objectCount(), 1u);  // the pool's other instance
  EXPECT_EQ(world().FindIncludingInactive("last words"), nullptr);
}
