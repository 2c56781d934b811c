/*
 * Checks the engine clock, coroutines, named delayed calls and the seeded random generator by
 * stepping a headless world and looking at what was recorded. Frames(n) advances n frames of 1/60
 * s unless a length is given, so each wait is expressed as a frame count. Runner's routines append
 * to a list as they pass each wait, and StepCounter counts physics steps so that the game clock
 * can be held against them. Time scale is shared static state, so a test that freezes time sets it
 * back before it expects waits to go on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/world_fixture.h"

using engine::GameObject;
using engine::Routine;
using engine::Time;

namespace {
// A component whose routines write what they reach into a list.
struct Runner : engine::Component {
  std::vector<std::string> steps;
  bool ready = false;

  // The entry before the wait shows when the body starts, the one after it shows when game time
  // has reached half a second.
  Routine GameWait() {
    steps.push_back("begin");
    co_await engine::WaitForSeconds(0.5f);
    steps.push_back("game 0.5");
  }
  Routine RealWait() {
    co_await engine::WaitForSecondsRealtime(0.5f);
    steps.push_back("real 0.5");
  }
  Routine Frames3() {
    for (int i = 0; i < 3; ++i) {
      co_await engine::NextFrame();
      steps.push_back("frame");
    }
  }
  Routine Until() {
    co_await engine::WaitUntil([this] { return ready; });
    steps.push_back("ready");
  }
  Routine Inner() {
    steps.push_back("inner begin");
    co_await engine::WaitForSeconds(0.1f);
    steps.push_back("inner end");
  }
  // Awaiting another routine hands control to it at once, and this body goes on only after that
  // routine has run to its end.
  Routine Outer() {
    co_await Inner();
    steps.push_back("outer after inner");
  }
  Routine Instant() {
    steps.push_back("instant");
    co_return;
  }
};
}  // namespace

using TimeTest = WorldTest;

TEST_F(TimeTest, HeadlessFramesAdvanceFixedTimeScaledByTheTimeScale) {
  Frames(60);
  EXPECT_NEAR(Time::time(), 1.0, 1e-6);
  Time::timeScale(0.5f);
  Frames(60);
  EXPECT_NEAR(Time::time(), 1.5, 1e-6);
  EXPECT_NEAR(Time::unscaledTime(), 2.0, 1e-6);
  // Scaled and unscaled deltas come from the same 1/60 s frame: the scale of 0.5 halves only the
  // game one.
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f / 60.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
  Frames(1, 5.0f);  // a stalled frame counts as the cap
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), Time::kMaxFrame);
}

TEST_F(TimeTest, GameTimeWaitsPauseWhileFrozenRealTimeWaitsDoNot) {
  Runner* r = world().CreateObject("r")->AddComponent<Runner>();
  r->StartCoroutine(r->GameWait());
  r->StartCoroutine(r->RealWait());
  EXPECT_EQ(r->steps, (std::vector<std::string>{"begin"}));  // runs at once to its first wait
  // No frame has run yet, so both waits still have their full 0.5 s ahead. Forty frozen frames are
  // 0.67 s of real time and no game time, which ends only the real-time wait.
  Time::timeScale(0.0f);
  Frames(40);
  EXPECT_EQ(r->steps, (std::vector<std::string>{"begin", "real 0.5"}));
  Time::timeScale(1.0f);
  // 29 frames make 0.483 s of game time, just short of the wait; the next one reaches 0.5 s. This
  // also shows that the frozen frames counted for nothing.
  Frames(29);
  EXPECT_EQ(r->steps.size(), 2u);
  Frames(1);
  EXPECT_EQ(r->steps.back(), "game 0.5");
}

TEST_F(TimeTest, FrameAndConditionWaits) {
  Runner* r = world().CreateObject("r")->AddComponent<Runner>();
  r->StartCoroutine(r->Frames3());
  r->StartCoroutine(r->Until());
  Frames(1);
  EXPECT_EQ(r->steps, (std::vector<std::string>{"frame"}));
  // Six frames have now passed, but the loop ends after three. The size of 3 also shows that the
  // condition wait has written nothing while ready is false.
  Frames(5);
  EXPECT_EQ(r->steps.size(), 3u);
  r->ready = true;
  Frames(1);
  EXPECT_EQ(r->steps.back(), "ready");
}

TEST_F(TimeTest, AwaitingARoutineResumesWhenItEnds) {
  Runner* r = world().CreateObject("r")->AddComponent<Runner>();
  r->StartCoroutine(r->Outer());
  EXPECT_EQ(r->steps, (std::vector<std::string>{"inner begin"}));
  Frames(6);
  EXPECT_EQ(r->steps, (std::vector<std::string>{"inner begin", "inner end", "outer after inner"}));
  // An id of 0 means there is nothing left to stop: the body ran to its end inside StartCoroutine.
  // A routine that is still waiting gets an id above 0.
  EXPECT_EQ(r->StartCoroutine(r->Instant()), 0);  // ended at once
  EXPECT_EQ(r->steps.back(), "instant");
}

TEST_F(TimeTest, RoutinesEndWhenStoppedSwitchedOffOrDestroyed) {
  struct Case {
    const char* name;
    std::function<void(Runner*, int id)> end;
  };
  // Each entry ends the waiting routine by a different way. The parent case covers an object that
  // is inactive only through its ancestor.
  std::vector<Case> cases = {
      {"stop one", [](Runner* r, int id) { r->StopCoroutine(id); }},
      {"stop all", [](Runner* r, int) { r->StopAllCoroutines(); }},
      {"switch off", [](Runner* r, int) { r->gameObject().SetActive(false); }},
      {"switch parent off",
       [](Runner* r, int) { r->transform().parent()->gameObject().SetActive(false); }},
      {"destroy", [this](Runner* r, int) { world().Destroy(&r->gameObject()); }},
  };
  for (auto& c : cases) {
    world().Clear();
    GameObject* parent = world().CreateObject("parent");
    GameObject* obj = world().CreateObject("r", &parent->transform());
    Runner* r = obj->AddComponent<Runner>();
    // The reference turns null when the component is destroyed, so the checks below can ask
    // whether r still exists without touching a dangling pointer.
    engine::Ref<Runner> alive(r);
    int id = r->StartCoroutine(r->GameWait());
    ASSERT_GT(id, 0);
    c.end(r, id);
    // One second is twice the routine's wait, so a routine that had survived would have written
    // its second entry by now.
    Frames(60);
    // Switching back on does not bring an ended routine back.
    if (alive) {
      obj->SetActive(true);
      parent->SetActive(true);
    }
    Frames(60);
    if (alive) {
      EXPECT_EQ(std::count(r->steps.begin(), r->steps.end(), "game 0.5"), 0) << c.name;
    }
    // Only destruction may take the component away; the other four ways must leave it alive.
    // Converting the name to a string compares the text and not the pointers.
    EXPECT_EQ(alive.get() == nullptr, std::string(c.name) == "destroy") << c.name;
  }
}

TEST_F(TimeTest, RoutineCannotStartOnAnInactiveObject) {
  GameObject* obj = world().CreateObject("r");
  Runner* r = obj->AddComponent<Runner>();
  obj->SetActive(false);
  engine::Log::Capture log;
  // GameWait() is evaluated before StartCoroutine can refuse it, so the empty list also shows that
  // creating a routine runs none of its body.
  EXPECT_EQ(r->StartCoroutine(r->GameWait()), 0);
  EXPECT_TRUE(r->steps.empty());
  EXPECT_TRUE(log.ContainsSubstring("inactive"));
}

TEST_F(TimeTest, NamedDelayedCallsOnceRepeatingAndCancelled) {
  GameObject* obj = world().CreateObject("archer");
  Runner* r = obj->AddComponent<Runner>();
  int once = 0, repeat = 0, cancelled = 0;
  r->Invoke(
      "ResetShotState", [&] { ++once; }, 0.5f);
  r->InvokeRepeating(
      "Attack", [&] { ++repeat; }, 0.0f, 1.0f);
  r->Invoke(
      "Destroy", [&] { ++cancelled; }, 0.2f);
  EXPECT_TRUE(r->IsInvoking("Destroy"));
  r->CancelInvoke("Destroy");
  EXPECT_FALSE(r->IsInvoking("Destroy"));
  // A zero delay does not call back inside InvokeRepeating but on the next frame, so the first
  // attack is counted here.
  Frames(1);
  EXPECT_EQ(repeat, 1);
  // 180 more frames are 3 s, which add three repeats to the first for a total of 4. The single
  // call at 0.5 s fires once on the way.
  Frames(60 * 3);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(repeat, 4);
  EXPECT_EQ(cancelled, 0);
  EXPECT_TRUE(r->IsInvoking("Attack"));
  // Without a name, every pending call of the component is cancelled. The 2 s that follow would
  // otherwise bring two more attacks.
  r->CancelInvoke();
  Frames(120);
  EXPECT_EQ(repeat, 4);
  EXPECT_FALSE(r->IsInvoking());
}

TEST_F(TimeTest, DelayedCallsGoOnWhileOffAndEndOnDestruction) {
  GameObject* obj = world().CreateObject("pooled");
  Runner* r = obj->AddComponent<Runner>();
  int calls = 0;
  r->InvokeRepeating(
      "Tick", [&] { ++calls; }, 0.1f, 0.1f);
  obj->SetActive(false);
  // 13 frames are 0.217 s: the calls due at 0.1 s and 0.2 s have come, the one due at 0.3 s has
  // not. The thirteenth frame leaves room for rounding at 0.2 s.
  Frames(13);
  EXPECT_EQ(calls, 2);  // switched off, still called
  Time::timeScale(0.0f);
  Frames(30);
  EXPECT_EQ(calls, 2);  // game time
  Time::timeScale(1.0f);
  world().Destroy(obj);
  Frames(60);
  EXPECT_EQ(calls, 2);
}

TEST_F(TimeTest, ADelayedCallMayCancelItselfAndScheduleAnother) {
  Runner* r = world().CreateObject("o")->AddComponent<Runner>();
  int a = 0, b = 0;
  r->InvokeRepeating(
      "A",
      [&] {
        // The callback goes on using its captures after cancelling its own entry, so the callable
        // must stay alive until it returns, and the list of calls must bear being changed while
        // one is running.
        ++a;
        r->CancelInvoke("A");
        r->Invoke(
            "B", [&] { ++b; }, 0.0f);
      },
      0.0f, 0.1f);
  // Half a second would hold several repeats of A, so a count of 1 shows that the cancel took
  // effect from within the call.
  Frames(30);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
}

namespace {
// Counts fixed steps: physics time is their number times the step.
struct StepCounter : engine::Component {
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};
}  // namespace

TEST_F(TimeTest, SlowFramesCountOnlyTheGameTimePhysicsCanStep) {
  struct Case {
    float fps, timeScale;
  };
  StepCounter* physics = world().CreateObject("physics")->AddComponent<StepCounter>();
  Frames(1);
  const double fixed = Time::fixedDeltaTime();
  // The longest stretch of game time one frame may add: the cap on steps per frame times the
  // length of a step.
  const double most = world().maxFixedStepsPerFrame() * fixed;
  for (Case c : {Case{11, 1}, Case{5, 1}, Case{20, 2}, Case{11, 0.5f}, Case{60, 1}}) {
    SCOPED_TRACE(testing::Message() << c.fps << " fps at time scale " << c.timeScale);
    Time::timeScale(c.timeScale);
    // The clock and the step counter run on from case to case, so each case measures from its own
    // starting values.
    double game0 = Time::time(), real0 = Time::unscaledTime();
    int steps0 = physics->steps;
    float longest = 0.0f;
    for (int i = 0; i < 30; ++i) {
      Frames(1, 1.0f / c.fps);
      longest = std::max(longest, Time::deltaTime());
    }
    EXPECT_LE(longest, most + 1e-6);
    double game = Time::time() - game0;
    double stepped = (physics->steps - steps0) * fixed;
    // A part of a step may be left waiting for the next frame, so the two may differ by up to one
    // step.
    EXPECT_NEAR(stepped, game, fixed) << "arrows and timers must stay in step";
    // Below the cap, 11 fps at scale 0.5 gives 30 * 0.5 / 11 = 1.364 s of game time. When a frame
    // asks for more than the cap, 30 times the cap is expected instead.
    EXPECT_NEAR(game, std::min<double>(30 * c.timeScale / c.fps, 30 * most), 1e-3);
    // Real time keeps to the clock (up to the stall cap): cool-downs and popups count it.
    EXPECT_NEAR(Time::unscaledTime() - real0, 30 * std::min(1.0f / c.fps, Time::kMaxFrame), 1e-4);
  }
}

TEST_F(TimeTest, ADelayedCallAtSlowFramesFiresWhenPhysicsGotThere) {
  StepCounter* physics = world().CreateObject("physics")->AddComponent<StepCounter>();
  // -1 marks a call that never came; the assertion after the loop relies on it.
  int stepsAtCall = -1;
  physics->Invoke(
      "Win", [&] { stepsAtCall = physics->steps; }, 1.0f);
  Frames(40, 1.0f / 11);
  ASSERT_GE(stepsAtCall, 0);
  // Fired on the first frame at or past 1 s; physics is behind by less than one step.
  double fixed = Time::fixedDeltaTime();
  EXPECT_GT(stepsAtCall * fixed, 1.0 - fixed);
  EXPECT_LT(stepsAtCall * fixed, 1.0 + world().maxFixedStepsPerFrame() * fixed);
}

TEST(RandomTest, SameSeedSameSequence) {
  // Draws from both the float and the integer overload, so the comparison covers the two kinds
  // sharing one seeded sequence.
  auto draw = [] {
    std::vector<float> v;
    for (int i = 0; i < 20; ++i) v.push_back(engine::Random::Range(-3.0f, 3.0f));
    v.push_back(static_cast<float>(engine::Random::Range(0, 1000)));
    return v;
  };
  engine::Random::Seed(42);
  auto a = draw();
  engine::Random::Seed(42);
  EXPECT_EQ(a, draw());
  engine::Random::Seed(43);
  EXPECT_NE(a, draw());
}

TEST(RandomTest, RangesKeepToTheirBounds) {
  engine::Random::Seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = engine::Random::Range(2, 5);
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 5);  // upper bound excluded
    seen.insert(v);
    float f = engine::Random::Range(-1.5f, 2.5f);
    ASSERT_GE(f, -1.5f);
    ASSERT_LE(f, 2.5f);
    engine::Vec2 p = engine::Random::InsideUnitCircle();
    ASSERT_LE(p.Length(), 1.0f + 1e-6f);
  }
  // The set shows that every value in the half-open range turns up, not only that none lies
  // outside it.
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
  // An integer range with equal ends holds no value under the excluded upper bound, yet it must
  // return that bound and not fail.
  EXPECT_EQ(engine::Random::Range(3, 3), 3);
  EXPECT_EQ(engine::Random::Range(1.25f, 1.25f), 1.25f);  // both ends included
}

TEST(RandomTest, PointsInsideTheCircleCoverTheDiscUniformly) {
  engine::Random::Seed(11);
  int inner = 0;
  const int n = 20000;
  // The comparison adds 1 or 0. Picking the radius evenly would put about half the points inside
  // 0.5, which this would catch. The standard deviation of the share is about 0.003, so the
  // tolerance of 0.02 leaves ample room for chance.
  for (int i = 0; i < n; ++i) inner += engine::Random::InsideUnitCircle().Length() < 0.5f;
  // A quarter of the area lies within radius 0.5.
  EXPECT_NEAR(inner / static_cast<double>(n), 0.25, 0.02);
}
