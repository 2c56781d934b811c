// The order of one frame as the battle meets it: objects switched on from physics callbacks.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics_fixture.h"

using engine::GameObject;
using Journal = std::vector<std::string>;

namespace {
// Switches an effect on when its object is hit, as an arrow does with blood from a pool.
struct SwitchOnWhenHit : engine::Component {
  GameObject* effect = nullptr;
  void OnCollisionEnter2D(const engine::Collision2D&) override { effect->SetActive(true); }
  void OnTriggerEnter2D(engine::Collider2D&) override { effect->SetActive(true); }
};

using FrameTest = PhysicsTest;

ptrdiff_t IndexOf(const Journal& j, const std::string& line) {
  auto it = std::find(j.begin(), j.end(), line);
  return it == j.end() ? -1 : it - j.begin();
}
}  // namespace

TEST_F(FrameTest, AnObjectSwitchedOnInAContactStartsBeforeThatFramesUpdate) {
  for (bool trigger : {false, true}) {
    SCOPED_TRACE(trigger ? "trigger" : "solid contact");
    world().Clear();
    j.clear();
    Box("ground", {0, 0}, {20, 1}, false, engine::BodyType::Static, trigger);
    GameObject* arrow = Box("arrow", {0, 2}, {0.2f, 0.2f});
    GameObject* blood = world().CreateObject("blood");
    blood->AddComponent<Probe>(&j, "blood")->logUpdates = true;
    blood->SetActive(false);
    arrow->AddComponent<SwitchOnWhenHit>()->effect = blood;
    j.clear();

    int frame = 0;
    while (frame < 120 && IndexOf(j, "blood:enable") < 0) {
      Frames(1);
      ++frame;
    }
    ASSERT_LT(frame, 120) << "the arrow never reached the ground";
    // The frame in which the contact switched it on: start, then its first step.
    ptrdiff_t start = IndexOf(j, "blood:start"), update = IndexOf(j, "blood:update");
    ASSERT_GE(start, 0) << "no start in the frame it was switched on";
    ASSERT_GE(update, 0) << "no per-frame step in the frame it was switched on";
    EXPECT_LT(IndexOf(j, "blood:enable"), start);
    EXPECT_LT(start, update);
    Frames(1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "blood:start"), 1);
  }
}
