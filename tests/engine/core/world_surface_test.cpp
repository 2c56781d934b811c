// What game code can reach on the world, and what only objects and components may use.
#include <gtest/gtest.h>

#include "engine/core/world.h"

using engine::Component;
using engine::GameObject;
using engine::World;

namespace {
// Each answers whether code outside the engine's objects can make that call on W.
template <class W>
concept CanStartRoutine = requires(W& w, Component* c) {
  // Nothing here is run: the expression is only checked for validity. Because W is a template
  // parameter, a member that cannot be accessed makes the concept false instead of stopping the
  // build.
  w.StartRoutine(c, engine::Routine());
};
template <class W>
concept CanStopRoutine = requires(W& w, Component* c) {
  // Both calls must be valid for the concept to hold, so one inaccessible call is enough to make
  // it false.
  w.StopRoutine(1);
  w.StopRoutines(c);
};
template <class W>
concept CanAddInvoke = requires(W& w, Component* c) {
  // The arguments must keep matching the member's parameters, since a call that fails to match
  // also makes the concept false.
  w.AddInvoke(c, "", nullptr, 0.0f, 0.0f);
};
template <class W>
concept CanCancelInvoke = requires(W& w, Component* c) {
  w.CancelInvoke(c, "");
  w.CancelInvokes(c);
};
template <class W>
concept CanAskInvoking = requires(W& w, const Component* c) {
  w.IsInvoking(c);
};
template <class W>
concept CanAnnounceComponent = requires(W& w, Component* c) {
  w.OnComponentAdded(c);
};
template <class W>
concept CanSwitchObject = requires(W& w, GameObject& o) {
  w.SetActive(o, true);
};
template <class W>
concept CanAnnounceHierarchy = requires(W& w, GameObject& o) {
  w.OnHierarchyChanged(o, true);
};
template <class W>
concept CanSwitchComponent = requires(W& w, Component& c) {
  w.SetComponentEnabled(c, true);
};

// What game code does use.
template <class W>
concept GameSurface = requires(W& w, GameObject* o, const engine::Template& t) {
  w.CreateObject("arrow");
  w.Destroy(o, 3.0f);
  w.Find("Main Camera");
  w.Instantiate(t);
  w.LoadTemplate("Levels/Level_1");
  w.LoadScene("Menu");
  w.DontDestroyOnLoad(o);
  w.SendMessage("SDKManager", "onAdComplete", "");
  w.PostMessage("SDKManager", "onAdComplete", "");
  w.Step(0.016f);
};
}  // namespace

TEST(WorldSurfaceTest, OperationsForObjectsAndComponentsAreTheirsAlone) {
  // The positive case shows that the technique can answer true for World. Reporting through
  // expectations lets one run list each operation that has changed its access, where a static
  // assertion would stop the build.
  EXPECT_TRUE(GameSurface<World>);
  EXPECT_FALSE(CanStartRoutine<World>);
  EXPECT_FALSE(CanStopRoutine<World>);
  EXPECT_FALSE(CanAddInvoke<World>);
  EXPECT_FALSE(CanCancelInvoke<World>);
  EXPECT_FALSE(CanAskInvoking<World>);
  EXPECT_FALSE(CanAnnounceComponent<World>);
  EXPECT_FALSE(CanSwitchObject<World>);
  EXPECT_FALSE(CanAnnounceHierarchy<World>);
  EXPECT_FALSE(CanSwitchComponent<World>);
}
