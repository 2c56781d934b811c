/*
 * Builds small object trees, runs the world frame by frame and checks when component callbacks
 * run, how switching and destruction spread down a tree, how local and world placement convert,
 * and how a single instance is claimed and released. Most tests attach a Probe that writes
 * "name:event" entries into the journal j, then compare the journal or query the objects. Awake,
 * enable and disable are written during the call that causes them, while start, update and destroy
 * wait for a frame. The place of each Frames call among the steps is therefore part of what is
 * tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/log.h"
#include "engine/core/single_instance.h"
#include "engine/world_fixture.h"

using engine::GameObject;
using engine::Ref;
using engine::Vec2;
using Journal = std::vector<std::string>;

using ObjectsTest = WorldTest;

TEST_F(ObjectsTest, CallbacksRunInEngineOrder) {
  GameObject* obj = world().CreateObject("hero");
  Probe* p = obj->AddComponent<Probe>(&j, "p");
  // Updates reach the journal only when this is set. Other tests leave it off, so "p:start" can
  // still be the last entry after a frame that also updated.
  p->logUpdates = true;
  EXPECT_EQ(j, (Journal{"p:awake", "p:enable"}));  // at once, the object is active
  Frames(2);
  // Start comes once, ahead of the first update and in the same frame: two frames give one start
  // and two updates.
  EXPECT_EQ(j, (Journal{"p:awake", "p:enable", "p:start", "p:update", "p:update"}));
  j.clear();
  world().Destroy(obj);
  EXPECT_EQ(j, (Journal{"p:disable"}));  // disabled at once
  Frames(1);
  EXPECT_EQ(j, (Journal{"p:disable", "p:destroy"}));  // removed at the end of the frame
}

TEST_F(ObjectsTest, CreationWaitsUntilTheObjectFirstBecomesActive) {
  GameObject* obj = world().CreateObject("sleeper");
  // This must come before AddComponent, since adding a component to an active object runs awake
  // and enable on the spot, as the test above shows.
  obj->SetActive(false);
  obj->AddComponent<Probe>(&j, "p");
  Frames(3);
  EXPECT_TRUE(j.empty());
  obj->SetActive(true);
  EXPECT_EQ(j, (Journal{"p:awake", "p:enable"}));
  Frames(1);
  EXPECT_EQ(j.back(), "p:start");
}

TEST_F(ObjectsTest, SwitchingAParentRunsDisableAndEnableBelowIt) {
  GameObject* root = world().CreateObject("root");
  GameObject* child = world().CreateObject("child", &root->transform());
  GameObject* grandchild = world().CreateObject("grandchild", &child->transform());
  Probe* a = child->AddComponent<Probe>(&j, "child");
  grandchild->AddComponent<Probe>(&j, "grand");
  Frames(1);
  j.clear();

  // Only the root's own switch changes. The child keeps activeSelf true, while activeInHierarchy
  // also depends on every ancestor and turns false. The journal shows the callbacks going from the
  // top down, child before grandchild.
  root->SetActive(false);
  EXPECT_EQ(j, (Journal{"child:disable", "grand:disable"}));
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  int before = a->updates;
  Frames(2);
  EXPECT_EQ(a->updates, before);  // no per-frame step while off

  j.clear();
  root->SetActive(true);
  EXPECT_EQ(j, (Journal{"child:enable", "grand:enable"}));  // creation and start only once
  Frames(1);
  // The first frame after switching on already counts, so exactly one update is added.
  EXPECT_EQ(a->updates, before + 1);
}

TEST_F(ObjectsTest, DisablingAComponentStopsItsStepsButNotItsObject) {
  GameObject* obj = world().CreateObject("o");
  Probe* p = obj->AddComponent<Probe>(&j, "p");
  Frames(1);
  // This is the component's own switch: it runs the same disable and enable callbacks as switching
  // the object, but leaves the object active in the hierarchy.
  p->enabled(false);
  EXPECT_EQ(j.back(), "p:disable");
  int n = p->updates;
  Frames(2);
  EXPECT_EQ(p->updates, n);
  EXPECT_TRUE(obj->activeInHierarchy());
  p->enabled(true);
  EXPECT_EQ(j.back(), "p:enable");
}

TEST_F(ObjectsTest, RefsReadAsNoneFromTheMomentOfDestroy) {
  GameObject* obj = world().CreateObject("arrow");
  Ref<GameObject> ref(obj);
  Ref<Probe> comp(obj->AddComponent<Probe>(&j, "p"));
  // A copy kept in a container must go empty along with the original, although nothing touches the
  // container when the object is destroyed.
  std::vector<Ref<GameObject>> pool{ref};

  world().Destroy(obj);
  EXPECT_FALSE(ref);  // gone at once, though removed only at the end of the frame
  EXPECT_FALSE(comp);
  EXPECT_TRUE(ref.destroyed());
  // The raw pointer can still be read here because removal waits for the end of the frame. After
  // Frames(1) only the refs are used.
  EXPECT_TRUE(obj->destroyed());
  // A ref made after Destroy is empty too, so going back through a raw pointer does not revive the
  // object.
  EXPECT_EQ(Ref<GameObject>(obj).get(), nullptr);
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(comp);
  EXPECT_TRUE(pool[0].destroyed());
  EXPECT_EQ(pool[0].get(), nullptr);
  // An empty ref has two states: one that was never set is not destroyed, while one whose object
  // went away is.
  EXPECT_FALSE(Ref<GameObject>().destroyed());
}

TEST_F(ObjectsTest, DelayedDestructionCountsGameTime) {
  GameObject* obj = world().CreateObject("smoke");
  Ref<GameObject> ref(obj);
  // A frame is 1/60 s. The first 20 frames count about 0.33 s, the 60 frozen ones add nothing, and
  // 11 more make 31 frames or about 0.52 s, just past the delay. If frozen frames counted, the
  // object would be gone before the second check.
  world().Destroy(obj, 0.5f);
  Frames(20);
  EXPECT_TRUE(ref);
  engine::Time::timeScale(0.0f);
  Frames(60);
  EXPECT_TRUE(ref) << "frozen time must not count";
  engine::Time::timeScale(1.0f);
  Frames(11);
  EXPECT_FALSE(ref);
}

TEST_F(ObjectsTest, DestroyingAParentTakesItsChildren) {
  GameObject* root = world().CreateObject("root");
  GameObject* child = world().CreateObject("child", &root->transform());
  child->AddComponent<Probe>(&j, "child");
  Ref<GameObject> c(child);
  world().Destroy(root);
  Frames(1);
  EXPECT_FALSE(c);
  // The child was never destroyed by name, yet its component still gets the destruction callback.
  EXPECT_EQ(j.back(), "child:destroy");
  EXPECT_EQ(world().objectCount(), 0u);
}

TEST_F(ObjectsTest, AChildTakenOffADestroyedParentStillGoesWithIt) {
  // An enemy dies and lets go of the arrows stuck in it, onto nothing or onto the ground:
  // they went with the enemy all the same, destruction callbacks and all.
  for (bool ontoGround : {false, true}) {
    // Each round needs an empty world and journal, or the second would find two objects named
    // "ground" and count the first round's entries again.
    world().Clear();
    j.clear();
    GameObject* ground = world().CreateObject("ground");
    GameObject* enemy = world().CreateObject("enemy");
    GameObject* arrow = world().CreateObject("arrow", &enemy->transform());
    // The tip hangs one level below the arrow, so the test also covers what the arrow itself
    // carries along.
    GameObject* tip = world().CreateObject("tip", &arrow->transform());
    arrow->AddComponent<Probe>(&j, "arrow");
    tip->AddComponent<Probe>(&j, "tip");
    world().Destroy(enemy);
    // Destroy has already marked the whole tree, so a new parent comes too late to save the arrow.
    arrow->transform().SetParent(ontoGround ? &ground->transform() : nullptr);
    EXPECT_TRUE(arrow->destroyed());
    Frames(1);
    EXPECT_EQ(world().objectCount(), 1u) << "only the ground stays";
    EXPECT_EQ(world().Find("ground"), ground);
    // The ground must not keep an entry for a child that has been removed.
    EXPECT_EQ(ground->transform().childCount(), 0u);
    // Counting the entries catches a callback that runs twice as well as one that is missing.
    EXPECT_EQ(std::count(j.begin(), j.end(), "arrow:destroy"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "tip:destroy"), 1);
  }
}

TEST_F(ObjectsTest, DestroyingAChildLeavesTheParent) {
  GameObject* root = world().CreateObject("root");
  GameObject* child = world().CreateObject("child", &root->transform());
  world().Destroy(child);
  Frames(1);
  EXPECT_EQ(root->transform().childCount(), 0u);
  EXPECT_EQ(world().Find("root"), root);
}

TEST_F(ObjectsTest, FindSeesOnlyActiveObjects) {
  GameObject* a = world().CreateObject("Main Camera");
  EXPECT_EQ(world().Find("Main Camera"), a);
  a->SetActive(false);
  EXPECT_EQ(world().Find("Main Camera"), nullptr);
  EXPECT_EQ(world().FindIncludingInactive("Main Camera"), a);
  EXPECT_EQ(world().Find("nobody"), nullptr);
}

TEST_F(ObjectsTest, ComponentLookupsThroughTheHierarchy) {
  GameObject* root = world().CreateObject("body");
  GameObject* head = world().CreateObject("head", &root->transform());
  Probe* p = head->AddComponent<Probe>(&j, "head");
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), p);
  // The search upward begins with the object itself, which is why head finds its own Probe.
  // GetComponent on the root looks at no other object and finds none.
  EXPECT_EQ(head->GetComponentInParent<Probe>(), p);
  EXPECT_EQ(root->GetComponent<Probe>(), nullptr);
  head->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
  // Passing true includes inactive objects; by default a search downward skips them.
  EXPECT_EQ(root->GetComponentInChildren<Probe>(true), p);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 1u);
}

TEST_F(ObjectsTest, ComponentAddedDuringAFrameStartsOnTheNext) {
  // Adds a Probe in the middle of an update. The frame check limits this to the first frame, so
  // the second frame shows the start of that Probe and does not add another.
  struct Spawner : engine::Component {
    Journal* j;
    explicit Spawner(Journal* jj) : j(jj) {}
    void Update() override {
      if (engine::Time::frameCount() == 1) gameObject().AddComponent<Probe>(j, "late");
    }
  };
  GameObject* obj = world().CreateObject("o");
  obj->AddComponent<Spawner>(&j);
  Frames(1);
  // Awake and enable run inside AddComponent, even during an update, but start has to wait for the
  // next frame.
  EXPECT_EQ(j, (Journal{"late:awake", "late:enable"}));
  Frames(1);
  EXPECT_EQ(j.back(), "late:start");
}

// ---- transforms ----

TEST_F(ObjectsTest, TransformsConvertBetweenLocalAndWorld) {
  GameObject* root = world().CreateObject("root");
  GameObject* child = world().CreateObject("child", &root->transform());
  root->transform().position({2, 1});
  root->transform().rotation(90);
  root->transform().localScale({2, 2});
  // Scale applies first, then rotation, then position: (1, 0) doubled is (2, 0), turned by 90
  // degrees is (0, 2), and moved by (2, 1) is (2, 3).
  child->transform().localPosition({1, 0});
  Vec2 p = child->transform().position();
  EXPECT_NEAR(p.x, 2, 1e-5);
  EXPECT_NEAR(p.y, 3, 1e-5);
  EXPECT_NEAR(child->transform().rotation(), 90, 1e-4);

  // Setting a world position stores the matching local one. Here (0, 0) less (2, 1) is (-2, -1),
  // turned back by 90 degrees is (-1, 2), and halved is (-0.5, 1). TransformPoint must lead from
  // there back to the origin.
  child->transform().position({0, 0});
  Vec2 back = root->transform().TransformPoint(child->transform().localPosition());
  EXPECT_NEAR(back.x, 0, 1e-5);
  EXPECT_NEAR(back.y, 0, 1e-5);

  // The parent is turned by 90, so a world rotation of 45 is stored as 45 - 90 = -45.
  child->transform().rotation(45);
  EXPECT_NEAR(child->transform().localRotation(), -45, 1e-4);
  EXPECT_NEAR(child->transform().lossyScale().x, 2, 1e-6);
}

TEST_F(ObjectsTest, ReparentingKeepsWorldPlacementWhenAsked) {
  GameObject* a = world().CreateObject("a");
  GameObject* b = world().CreateObject("b");
  a->transform().position({5, 0});
  b->transform().position({1, 1});
  // With true the world position stays and the local one is worked out anew: 1 - 5 = -4. With
  // false, further down, the local -4 stays and becomes the world position, as there is no parent
  // left.
  b->transform().SetParent(&a->transform(), true);
  EXPECT_NEAR(b->transform().position().x, 1, 1e-5);
  EXPECT_NEAR(b->transform().localPosition().x, -4, 1e-5);
  b->transform().SetParent(nullptr, false);
  EXPECT_NEAR(b->transform().position().x, -4, 1e-5);
}

// The world placement a transform keeps between reads follows every kind of change to it or to
// any object above it: each case reads the leaf's place first, changes one thing, reads again.
TEST_F(ObjectsTest, AWorldPlacementReadEarlierFollowsEveryChangeAbove) {
  GameObject* root = world().CreateObject("root");
  GameObject* mid = world().CreateObject("mid", &root->transform());
  GameObject* leaf = world().CreateObject("leaf", &mid->transform());
  GameObject* other = world().CreateObject("other");
  other->transform().position({10, 0});
  // Puts the chain back to root at 0, mid at 1 and leaf at 1 + 1 = 2, so that no case depends on
  // an earlier one. Parents are restored first because some cases change them, and then the
  // placements are overwritten.
  auto reset = [&] {
    leaf->transform().SetParent(&mid->transform(), false);
    mid->transform().SetParent(&root->transform(), false);
    root->transform().position({0, 0});
    root->transform().rotation(0);
    root->transform().localScale({1, 1});
    mid->transform().localPosition({1, 0});
    mid->transform().localRotation(0);
    mid->transform().localScale({1, 1});
    leaf->transform().localPosition({1, 0});
    leaf->transform().localRotation(0);
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    Vec2 position;  // the leaf's, in the world
    float rotation;
  };
  // Expected places follow from the leaf starting at (2, 0). Turning the root by 90 swings it to
  // (0, 2). Under the other object it lies at 10 + 1 + 1 = 12. Taken to the top, it keeps only its
  // own local (1, 0).
  const Case cases[] = {
      {"nothing", [] {}, {2, 0}, 0},
      {"the root moved",
       [&] {
         root->transform().position({0, 3});
       },
       {2, 3},
       0},
      {"the root turned", [&] { root->transform().rotation(90); }, {0, 2}, 90},
      {"the root scaled",
       [&] {
         // The root's scale stretches both steps of the chain: (1 + 1) * 2 = 4.
         root->transform().localScale({2, 2});
       },
       {4, 0},
       0},
      {"the middle moved locally",
       [&] {
         mid->transform().localPosition({0, 1});
       },
       {1, 1},
       0},
      {"the middle turned locally", [&] { mid->transform().localRotation(90); }, {1, 1}, 90},
      {"the middle scaled",
       [&] {
         // The middle's scale stretches only what lies below it: 1 + 3 * 1 = 4.
         mid->transform().localScale({3, 1});
       },
       {4, 0},
       0},
      {"the middle placed in the world",
       [&] {
         // The leaf keeps its local (1, 0) and comes along to (6, 5).
         mid->transform().position({5, 5});
       },
       {6, 5},
       0},
      {"the middle turned in the world", [&] { mid->transform().rotation(-90); }, {1, -1}, -90},
      {"the leaf placed in the world",
       [&] {
         leaf->transform().position({7, 7});
       },
       {7, 7},
       0},
      {"the leaf turned", [&] { leaf->transform().localRotation(30); }, {2, 0}, 30},
      {"the middle put under another object",
       [&] { mid->transform().SetParent(&other->transform(), false); },
       {12, 0},
       0},
      {"the leaf taken to the top",
       [&] { leaf->transform().SetParent(nullptr, false); },
       {1, 0},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    ASSERT_NEAR(leaf->transform().position().x, 2, 1e-5);  // read, and kept
    ASSERT_NEAR(leaf->transform().rotation(), 0, 1e-4);
    c.change();
    Vec2 p = leaf->transform().position();
    EXPECT_NEAR(p.x, c.position.x, 1e-4);
    EXPECT_NEAR(p.y, c.position.y, 1e-4);
    EXPECT_NEAR(leaf->transform().rotation(), c.rotation, 1e-3);
  }
}

TEST_F(ObjectsTest, ReparentingUnderAnInactiveParentDisables) {
  GameObject* off = world().CreateObject("off");
  off->SetActive(false);
  GameObject* obj = world().CreateObject("o");
  obj->AddComponent<Probe>(&j, "p");
  // The object's own switch is never touched in this test; its place in the tree alone turns the
  // component off and on.
  obj->transform().SetParent(&off->transform());
  EXPECT_EQ(j.back(), "p:disable");
  obj->transform().SetParent(nullptr);
  EXPECT_EQ(j.back(), "p:enable");
}

// Every way an ancestor changes reaches the whole subtree below it, grandchildren included.
TEST_F(ObjectsTest, ActiveInHierarchyFollowsEveryAncestorChange) {
  GameObject* root = world().CreateObject("root");
  GameObject* mid = world().CreateObject("mid", &root->transform());
  GameObject* leaf = world().CreateObject("leaf", &mid->transform());
  Probe* p = leaf->AddComponent<Probe>(&j, "leaf");
  GameObject* off = world().CreateObject("off");
  off->SetActive(false);
  // Runs a real frame and returns how many updates it brought, so each case tests the per-frame
  // step as well as the flags.
  auto updatesOverAFrame = [&] {
    int before = p->updates;
    Frames(1);
    return p->updates - before;
  };
  EXPECT_EQ(updatesOverAFrame(), 1);

  struct Case {
    const char* what;
    std::function<void()> change;
    bool active;
  };
  // These cases build on each other and must stay in this order. Switching off the old root, for
  // example, changes nothing only because the middle was moved under another object two steps
  // earlier.
  const Case cases[] = {
      {"moved under a switched-off object", [&] { mid->transform().SetParent(&off->transform()); },
       false},
      {"its new parent switched on", [&] { off->SetActive(true); }, true},
      {"the old root switched off", [&] { root->SetActive(false); }, true},
      {"moved back under the switched-off root",
       [&] { mid->transform().SetParent(&root->transform()); }, false},
      {"its own object switched off under an off root", [&] { leaf->SetActive(false); }, false},
      {"the root switched on, the leaf still off", [&] { root->SetActive(true); }, false},
      {"the leaf switched on", [&] { leaf->SetActive(true); }, true},
      {"the middle taken to the top", [&] { mid->transform().SetParent(nullptr); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(leaf->activeInHierarchy(), c.active);
    EXPECT_EQ(p->isActiveAndEnabled(), c.active);
    EXPECT_EQ(updatesOverAFrame(), c.active ? 1 : 0);
  }

  // Destroyed: off at once, and so is a child made under it afterwards.
  world().Destroy(mid);
  EXPECT_FALSE(leaf->activeInHierarchy());
  // A new object under a destroyed parent is never active, not even for the rest of the frame.
  GameObject* late = world().CreateObject("late", &leaf->transform());
  EXPECT_FALSE(late->activeInHierarchy());
  Frames(1);

  // Built from a template: not live until the whole tree is there.
  bool rootLiveInBuild = true, childLiveInBuild = true;
  // Both flags start as true, so the test also fails if the build callback never runs.
  engine::Template t{"t/built", [&](GameObject& r) {
                       GameObject* child = world().CreateObject("c", &r.transform());
                       rootLiveInBuild = r.activeInHierarchy();
                       childLiveInBuild = child->activeInHierarchy();
                     }};
  // The object named "off" was switched on by the second case, so the finished copy becomes active
  // under it.
  GameObject* built = world().Instantiate(t, &off->transform());
  EXPECT_FALSE(rootLiveInBuild);
  EXPECT_FALSE(childLiveInBuild);
  EXPECT_TRUE(built->activeInHierarchy());
  EXPECT_TRUE(built->transform().GetChild(0)->gameObject().activeInHierarchy());
}

TEST_F(ObjectsTest, ChildrenKeepTheirSiblingOrder) {
  GameObject* root = world().CreateObject("root");
  for (const char* n : {"a", "b", "c"}) world().CreateObject(n, &root->transform());
  engine::Transform* c = root->transform().Find("c");
  ASSERT_NE(c, nullptr);
  // The order goes from a, b, c to c, a, b, and SetAsLastSibling then restores a, b, c. The
  // pointer c stays valid through both moves.
  c->SetSiblingIndex(0);
  EXPECT_EQ(root->transform().GetChild(0)->gameObject().name(), "c");
  EXPECT_EQ(root->transform().GetChild(1)->gameObject().name(), "a");
  root->transform().GetChild(0)->SetAsLastSibling();
  EXPECT_EQ(root->transform().GetChild(2)->gameObject().name(), "c");
  EXPECT_EQ(c->GetSiblingIndex(), 2u);
  // Child 0 is a again by now. The path lookup must find d under a and must not match the same
  // name under b.
  world().CreateObject("d", &root->transform().GetChild(0)->gameObject().transform());
  EXPECT_NE(root->transform().Find("a/d"), nullptr);
  EXPECT_EQ(root->transform().Find("b/d"), nullptr);
}

// ---- single instances ----

namespace {
// Asks for the single slot on creation and keeps the answer in claimed. The duplicate's Awake gets
// false, and its object is then removed.
struct Manager : engine::Component, engine::SingleInstance<Manager> {
  bool claimed = false;
  bool* instanceAtDestroy = nullptr;
  void Awake() override { claimed = ClaimInstance(this, true); }
  void OnDestroy() override {
    // A manager saves its data on the way out only if it is the live one.
    if (instanceAtDestroy) *instanceAtDestroy = IsInstance(this);
    // This has to follow the check above, which asks whether the slot is still held. A refused
    // duplicate runs it too, and must leave the holder's claim alone.
    ReleaseInstance(this);
  }
};
}  // namespace

TEST_F(ObjectsTest, TheFirstManagerWinsAndALaterDuplicateRemovesItself) {
  world().RegisterScene("Menu", [] {});
  Manager* first = world().CreateObject("TheDataManager")->AddComponent<Manager>();
  GameObject* second = world().CreateObject("TheDataManager");
  Ref<GameObject> secondRef(second);
  // The answer is read before the next frame, because the duplicate's object is gone once that
  // frame ends.
  Manager* dup = second->AddComponent<Manager>();
  EXPECT_TRUE(first->claimed);
  EXPECT_FALSE(dup->claimed);
  EXPECT_EQ(Manager::Instance(), first);
  Frames(1);
  EXPECT_FALSE(secondRef);

  world().LoadSceneNow("Menu");  // survives scene changes
  EXPECT_EQ(Manager::Instance(), first);
  // Each flag starts as the opposite of the expected answer, so a destruction callback that never
  // ran would fail the test.
  bool firstAtDestroy = false, dupAtDestroy = true;
  first->instanceAtDestroy = &firstAtDestroy;
  world().Destroy(&first->gameObject());
  // From Destroy until the frame ends, Instance() answers null to everyone else, while
  // IsInstance(this) still answers true inside the manager's own OnDestroy.
  EXPECT_EQ(Manager::Instance(), nullptr);  // a destroyed one counts as none
  Frames(1);
  EXPECT_TRUE(firstAtDestroy) << "it knows itself while it is being destroyed";
  Manager* next = world().CreateObject("TheDataManager")->AddComponent<Manager>();
  EXPECT_TRUE(next->claimed);
  GameObject* third = world().CreateObject("TheDataManager");
  // Awake has already refused this one inside AddComponent, but its destruction waits for the end
  // of the frame, so the pointer is set in time.
  third->AddComponent<Manager>()->instanceAtDestroy = &dupAtDestroy;
  Frames(1);
  EXPECT_FALSE(dupAtDestroy);
  EXPECT_EQ(Manager::Instance(), next);
}
