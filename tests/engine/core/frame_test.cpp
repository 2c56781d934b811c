// The order of one frame as the battle meets it: objects switched on from physics callbacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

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

namespace {
// Does one thing to other objects from its own per-frame step, once.
struct Meddler : engine::Component {
  std::function<void()> act;
  void Update() override {
    if (!act) return;
    auto now = std::move(act);
    act = nullptr;
    now();
  }
};
}  // namespace

// A step that switches others on or off counts at once for those after it in the frame's order,
// and from the next frame for those before it; a crowd of parked ones around changes nothing.
TEST_F(FrameTest, ASwitchMadeDuringTheStepsCountsAtOnceForThoseStillToCome) {
  struct Case {
    const char* what;
    bool later;     // the target comes after the meddler in the frame's order
    bool offFirst;  // the target's object is off (after it started) before the frame
    std::function<void(GameObject&)> act;
    bool steps;  // the target takes its step in that frame
  };
  auto on = [](GameObject& o) { o.SetActive(true); };
  auto off = [](GameObject& o) { o.SetActive(false); };
  auto probe = [](GameObject& o) { return o.GetComponent<Probe>(); };
  const Case cases[] = {
      {"a later one switched off", true, false, off, false},
      {"a later one switched on", true, true, on, true},
      {"an earlier one switched on", false, true, on, false},
      {"an earlier one switched off", false, false, off, true},  // its step came first
      {"a later one's component disabled", true, false,
       [&](GameObject& o) { probe(o)->enabled(false); }, false},
      {"a later one's component enabled again", true, false,
       [&](GameObject& o) {
         probe(o)->enabled(false);
         probe(o)->enabled(true);
       },
       true},
      {"a later one destroyed", true, false, [&](GameObject& o) { world().Destroy(&o); }, false},
      {"a later one's parent switched off", true, false,
       [&](GameObject& o) { o.transform().parent()->gameObject().SetActive(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world().Clear();
    std::vector<GameObject*> crowd;
    auto add = [&](int n) {
      for (int i = 0; i < n; ++i) {
        GameObject* parent = world().CreateObject("parent");
        GameObject* o = world().CreateObject("o", &parent->transform());
        o->AddComponent<Probe>(&j, "o" + std::to_string(crowd.size()))->logUpdates = true;
        crowd.push_back(o);
        if (i % 3 == 0) parent->SetActive(false);  // parked, as in a pool
      }
    };
    add(20);
    Meddler* meddler = world().CreateObject("meddler")->AddComponent<Meddler>();
    add(20);
    GameObject* target = c.later ? crowd[31] : crowd[5];
    ASSERT_TRUE(target->activeInHierarchy());
    Frames(1);  // everyone started
    if (c.offFirst) target->SetActive(false);
    Frames(1);
    const std::string step = (c.later ? "o31" : "o5") + std::string(":update");
    meddler->act = [&] { c.act(*target); };
    j.clear();
    Frames(1);
    EXPECT_EQ(std::count(j.begin(), j.end(), step), c.steps ? 1 : 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "o30:update"), 1) << "its neighbour steps as ever";
  }
}

namespace {
// Steps of its own for some of the three only; the rest are the engine's.
struct LateOnly : engine::Component {
  int late = 0;
  void LateUpdate() override { ++late; }
};
struct FixedOnly : engine::Component {
  int fixed = 0;
  void FixedUpdate() override { ++fixed; }
};
// A probe's Update, and a late step added by a kind made from it.
struct LateProbe : Probe {
  using Probe::Probe;
  int late = 0;
  void LateUpdate() override { ++late; }
};
}  // namespace

TEST_F(FrameTest, EachComponentTakesTheStepsItHasOfItsOwnEveryFrame) {
  GameObject* o = world().CreateObject("o");
  auto* late = o->AddComponent<LateOnly>();
  auto* fixed = o->AddComponent<FixedOnly>();
  auto* probe = o->AddComponent<LateProbe>(&j, "p");
  Frames(3);
  o->SetActive(false);
  Frames(2);  // nothing while off
  o->SetActive(true);
  Frames(3);
  EXPECT_EQ(late->late, 6);
  EXPECT_EQ(fixed->fixed, 6);  // one physics step a frame at 60 frames a second
  EXPECT_EQ(probe->updates, 6);
  EXPECT_EQ(probe->late, 6);
}
