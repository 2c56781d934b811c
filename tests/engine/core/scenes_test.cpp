/*
 * Registers templates and scenes as named build callbacks and checks what instantiating and
 * loading make of them. A copy is built while inactive, given its place and only then woken, so
 * Awake can rely on siblings and position. LoadSceneNow switches scenes within the call, whereas
 * LoadScene waits for the end of the frame. The last test delivers messages by object and method
 * name, at once or on the next frame.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/world_fixture.h"

using engine::GameObject;
using engine::Ref;
using Journal = std::vector<std::string>;

using ScenesTest = WorldTest;

TEST_F(ScenesTest, UnknownTemplateAnswersNone) {
  EXPECT_EQ(world().LoadTemplate("Levels/Level_999"), nullptr);
}

TEST_F(ScenesTest, EveryCopyOfATemplateIsAFreshTree) {
  // The callback runs once for every Instantiate, so the check inside it covers both copies.
  world().RegisterTemplate("Bgs/bg_3", [&](GameObject& root) {
    GameObject* hill = world().CreateObject("hill", &root.transform());
    hill->AddComponent<Probe>(&j, "hill");
    // The tree is not live until it is complete.
    EXPECT_FALSE(hill->activeInHierarchy());
  });
  const engine::Template* t = world().LoadTemplate("Bgs/bg_3");
  ASSERT_NE(t, nullptr);
  GameObject* a = world().Instantiate(*t);
  GameObject* b = world().Instantiate(*t);
  EXPECT_NE(a, b);
  // The copy is named after the last part of the template's path.
  EXPECT_EQ(a->name(), "bg_3");
  EXPECT_NE(a->transform().Find("hill"), b->transform().Find("hill"));
  EXPECT_EQ(j, (Journal{"hill:awake", "hill:enable", "hill:awake", "hill:enable"}));
}

TEST_F(ScenesTest, CreationCallbacksSeeTheWholeTree) {
  struct FindsSibling : engine::Component {
    bool sawSibling = false;
    void Awake() override { sawSibling = transform().parent()->Find("late") != nullptr; }
  };
  FindsSibling* f = nullptr;
  world().RegisterTemplate("Thing", [&](GameObject& root) {
    // The component is attached before its sibling "late" exists. If Awake ran at once, as it does
    // on an active object, it would find nothing.
    f = world().CreateObject("early", &root.transform())->AddComponent<FindsSibling>();
    world().CreateObject("late", &root.transform());
  });
  world().Instantiate(*world().LoadTemplate("Thing"));
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->sawSibling);
}

TEST_F(ScenesTest, InstantiateAtAPlaceSetsItBeforeCreation) {
  struct Where : engine::Component {
    engine::Vec2 at;
    void Awake() override { at = transform().position(); }
  };
  Where* w = nullptr;
  world().RegisterTemplate("Arrow", [&](GameObject& root) { w = root.AddComponent<Where>(); });
  // Waking the copy before placing it would make Awake record some other position than (3, 4).
  world().Instantiate(*world().LoadTemplate("Arrow"), {3, 4}, 30);
  EXPECT_EQ(w->at, (engine::Vec2{3, 4}));
}

TEST_F(ScenesTest, LoadingASceneReplacesAllButSurvivors) {
  std::string loadedWhenNotified;
  world().RegisterScene("Menu", [&] { world().CreateObject("menu_canvas"); });
  world().RegisterScene("Gameplay",
                        [&] { world().CreateObject("battle")->AddComponent<Probe>(&j, "battle"); });
  // Looking for "battle" inside the handler shows that the notification comes after the new
  // scene's objects have been built.
  int id = world().sceneLoaded.Connect([&](const std::string& name) {
    loadedWhenNotified = name + (world().Find("battle") ? " with battle" : " without battle");
  });
  ASSERT_TRUE(world().LoadSceneNow("Menu"));
  GameObject* manager = world().CreateObject("TheDataManager");
  world().DontDestroyOnLoad(manager);
  // Held as a Ref because the canvas is destroyed with its scene, and a raw pointer could not
  // tell.
  Ref<GameObject> canvas(world().Find("menu_canvas"));

  ASSERT_TRUE(world().LoadScene("Gameplay"));
  EXPECT_EQ(world().activeScene(), "Menu");  // takes effect at the end of the frame
  Frames(1);
  EXPECT_EQ(world().activeScene(), "Gameplay");
  EXPECT_FALSE(canvas);
  EXPECT_EQ(world().Find("TheDataManager"), manager);
  EXPECT_EQ(loadedWhenNotified, "Gameplay with battle");
  EXPECT_EQ(j, (Journal{"battle:awake", "battle:enable"}));
  // The handler writes to a local variable of this test, so it must not stay connected beyond it.
  world().sceneLoaded.Disconnect(id);
}

TEST_F(ScenesTest, UnknownSceneIsRefusedAndLogged) {
  engine::Log::Capture log;
  EXPECT_FALSE(world().LoadScene("Nowhere"));
  EXPECT_TRUE(log.ContainsSubstring("Nowhere"));
}

TEST_F(ScenesTest, MessagesReachHandlersByObjectAndMethodName) {
  struct Sdk : engine::Component {
    std::vector<std::string> got;
    void Awake() override {
      // Registering in Awake makes the handler reachable as soon as AddComponent returns.
      RegisterMessage("onAdComplete", [this](const std::string& s) { got.push_back(s); });
    }
  };
  GameObject* obj = world().CreateObject("SDKManager");
  Sdk* sdk = obj->AddComponent<Sdk>();
  EXPECT_TRUE(world().SendMessage("SDKManager", "onAdComplete", "{\"type\":\"40\"}"));
  // False means that no handler took the message, whether the method or the object is unknown. The
  // count of 1 below confirms that neither call reached the existing handler.
  EXPECT_FALSE(world().SendMessage("SDKManager", "onUnknown", "x"));
  EXPECT_FALSE(world().SendMessage("Nobody", "onAdComplete", "x"));
  EXPECT_EQ(sdk->got.size(), 1u);

  world().PostMessage("SDKManager", "onAdComplete", "later");
  EXPECT_EQ(sdk->got.size(), 1u);  // delivered on the main loop, next frame
  Frames(1);
  ASSERT_EQ(sdk->got.size(), 2u);
  EXPECT_EQ(sdk->got[1], "later");
}
