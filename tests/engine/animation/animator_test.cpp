#include <gtest/gtest.h>

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/world_fixture.h"

using engine::AnimationChannel;
using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::AnimProperty;
using engine::Interpolation;
using engine::Time;
using engine::Transform;
using engine::Vec2;

namespace {

// A stand-in fighter: a body with an arm, and a leg.
class AnimatorTest : public WorldTest {
 protected:
  void SetUp() override {
    // The base goes first because the lines below build their objects in its world.
    WorldTest::SetUp();
    root_ = world().CreateObject("fighter");
    body_ = &world().CreateObject("body", &root_->transform())->transform();
    arm_ = &world().CreateObject("arm", body_)->transform();
    leg_ = &world().CreateObject("leg", &root_->transform())->transform();
    // Off the origin, so a test can tell a leg left at its rest position from one reset to zero.
    leg_->localPosition({0.0f, -1.0f});
    animator_ = root_->AddComponent<Animator>();
  }

  // Builds a fresh controller on each call, so a test can add to its own copy without touching
  // another's. A fade of 0 makes every change of clip immediate.
  std::shared_ptr<AnimatorController> Controller(float fade = 0.0f) {
    auto c = std::make_shared<AnimatorController>();
    c->Add(AnimationClip("idle", 1.0f, true)
               .Position("body", {{0.0f, {0, 0}}, {0.5f, {0, 0.1f}}, {1.0f, {0, 0}}},
                         Interpolation::Linear));
    // The first and last keys are equal, so the loop closes without a jump.
    c->Add(AnimationClip("walk", 0.5f, true)
               .Rotation("leg", {{0.0f, -30}, {0.25f, 30}, {0.5f, -30}}, Interpolation::Linear));
    c->Add(AnimationClip("hit", 0.3f, false)
               .Rotation("body", {{0.0f, 0}, {0.15f, -20}, {0.3f, 0}}, Interpolation::Linear));
    c->Add(AnimationClip("attack", 0.4f, false).Rotation("body/arm", {{0.0f, 0}, {0.4f, 90}}));
    // A single key holds its value for the whole clip: the arm is at 45 at any time.
    c->Add(AnimationClip("guard", 1.0f, true).Rotation("body/arm", {{0.0f, 45}}));
    // Idle is what plays when no other rule holds. The triggers start the one-shot clips, while
    // the bool and the float select loops for as long as their condition is true; of these two,
    // the one listed earlier wins.
    c->Idle("idle")
        .OnTrigger("hit", "hit")
        .OnTrigger("attack", "attack")
        .WhileBool("guard", "guard")
        .WhileFloatAbove("speed", 0.1f, "walk")
        .crossFade(fade);
    return c;
  }

  // Raw pointers to objects the world created; the fixture deletes none of them. Clip paths such
  // as "body/arm" are looked up from root_, which carries the animator.
  engine::GameObject* root_ = nullptr;
  Transform* body_ = nullptr;
  Transform* arm_ = nullptr;
  Transform* leg_ = nullptr;
  Animator* animator_ = nullptr;
};

}  // namespace

TEST(AnimationChannelTest, InterpolatesBetweenKeysAndHoldsTheEnds) {
  const struct {
    Interpolation how;
    float t, expected;
  } cases[] = {
      {Interpolation::Linear, 0.25f, 5.0f},  {Interpolation::Linear, 0.5f, 10.0f},
      {Interpolation::Linear, 0.125f, 2.5f}, {Interpolation::Smooth, 0.125f, 1.5625f},
      {Interpolation::Smooth, 0.5f, 10.0f},  {Interpolation::Step, 0.49f, 0.0f},
      {Interpolation::Step, 0.75f, 10.0f},   {Interpolation::Linear, -1.0f, 0.0f},
      {Interpolation::Linear, 0.75f, 5.0f},  {Interpolation::Linear, 9.0f, 0.0f},
  };
  for (auto c : cases) {
    // A channel's values are Vec2 whatever it animates, and a rotation uses only x. At 0.125 the
    // time is a quarter of the way to the key at 0.5: linear gives 10 * 0.25 = 2.5, smooth gives
    // 10 * (3 * 0.0625 - 2 * 0.015625) = 1.5625. Step keeps the earlier key until the next one is
    // reached, and times outside the keys take the nearest end.
    AnimationChannel ch{
        "", AnimProperty::Rotation, c.how, {{0.0f, {0, 0}}, {0.5f, {10, 0}}, {1.0f, {0, 0}}}};
    EXPECT_NEAR(ch.Sample(c.t).x, c.expected, 1e-4f)
        << "interpolation " << static_cast<int>(c.how) << " at " << c.t;
  }
  // With no keys there is nothing to hold, and the sample is the zero vector.
  AnimationChannel empty;
  EXPECT_EQ(empty.Sample(0.3f), Vec2{});
}

TEST(AnimationChannelTest, KeysGivenOutOfOrderAreSorted) {
  AnimationClip clip("x", 1.0f, false);
  clip.Rotation("", {{1.0f, 90}, {0.0f, 0}});
  // Half way between the keys, linear and smooth agree on 45, so this check depends on the sorting
  // alone.
  EXPECT_NEAR(clip.channels()[0].Sample(0.5f).x, 45.0f, 1e-4f);
}

TEST_F(AnimatorTest, IdlePlaysAndLoopsAsFramesPass) {
  animator_->controller(Controller());
  Frames(15);  // 0.25 s into the idle bob
  EXPECT_EQ(animator_->currentClip(), "idle");
  EXPECT_NEAR(body_->localPosition().y, 0.05f, 1e-3f);
  Frames(60);  // a full loop later, the same place
  EXPECT_NEAR(body_->localPosition().y, 0.05f, 1e-3f);
  // Normalized time counts whole loops too: 75 frames are 1.25 s of a 1 s clip, and the value
  // isn't wrapped to 0.25.
  EXPECT_NEAR(animator_->normalizedTime(), 1.25f, 1e-3f);
}

TEST_F(AnimatorTest, SpeedParameterWalksAndStoppingReturnsTheLegToRest) {
  animator_->controller(Controller());
  Frames(2);
  animator_->SetFloat("speed", 1.0f);
  Frames(1);
  EXPECT_EQ(animator_->currentClip(), "walk");
  float first = leg_->localRotation();
  // The swing covers 60 degrees in 0.25 s, which is 4 a frame, so seven frames add about 28. They
  // stay within the rising half of the stride, 15 frames long.
  Frames(7);
  EXPECT_GT(leg_->localRotation(), first + 20.0f);      // the leg swings forward
  EXPECT_EQ(leg_->localPosition(), Vec2(0.0f, -1.0f));  // only what the clip animates moves
  animator_->SetFloat("speed", 0.0f);
  Frames(1);
  EXPECT_EQ(animator_->currentClip(), "idle");
  // Idle has no channel for the leg. A part the new clip doesn't animate goes back to its rest
  // pose instead of keeping the last angle of the old clip.
  EXPECT_FLOAT_EQ(leg_->localRotation(), 0.0f);
}

TEST_F(AnimatorTest, TriggerPlaysItsClipOnceThenReturnsToTheSelectedLoop) {
  animator_->controller(Controller());
  animator_->SetFloat("speed", 1.0f);
  Frames(3);
  animator_->SetTrigger("hit");
  // Setting a trigger only records it; a frame has to pass before a rule uses it up.
  EXPECT_TRUE(animator_->GetTrigger("hit"));
  Frames(9);  // 0.15 s: the deepest point of the flinch
  EXPECT_EQ(animator_->currentClip(), "hit");
  EXPECT_FALSE(animator_->GetTrigger("hit"));  // used up
  // The flinch turns about 2.2 degrees a frame near its deepest point, so the tolerance allows for
  // one frame either way.
  EXPECT_NEAR(body_->localRotation(), -20.0f, 2.5f);
  Frames(12);  // past its 0.3 s
  EXPECT_EQ(animator_->currentClip(), "walk");
  EXPECT_FLOAT_EQ(body_->localRotation(), 0.0f);
  // A new trigger during a one-shot starts that clip at once.
  animator_->SetTrigger("hit");
  // Only 0.05 s into the 0.3 s flinch, so the attack has to interrupt it and not wait for its end.
  Frames(3);
  animator_->SetTrigger("attack");
  Frames(1);
  EXPECT_EQ(animator_->currentClip(), "attack");
  // A trigger no rule knows stays set, as it would in any state machine.
  animator_->SetTrigger("dance");
  Frames(5);
  EXPECT_TRUE(animator_->GetTrigger("dance"));
  animator_->ResetTrigger("dance");
  EXPECT_FALSE(animator_->GetTrigger("dance"));
}

TEST_F(AnimatorTest, BoolSelectsItsLoopWhileTrueInRuleOrder) {
  animator_->controller(Controller());
  EXPECT_FALSE(animator_->GetBool("guard"));
  animator_->SetBool("guard", true);
  animator_->SetFloat("speed", 1.0f);  // guard is listed first, so it wins
  Frames(2);
  EXPECT_EQ(animator_->currentClip(), "guard");
  EXPECT_FLOAT_EQ(arm_->localRotation(), 45.0f);
  animator_->SetBool("guard", false);
  Frames(1);
  EXPECT_EQ(animator_->currentClip(), "walk");
  EXPECT_FLOAT_EQ(arm_->localRotation(), 0.0f);
}

TEST_F(AnimatorTest, PlaybackSpeedAndTimeScaleScaleTheClip) {
  animator_->controller(Controller());
  animator_->SetFloat("speed", 1.0f);
  Frames(1);
  // This is the playback rate, separate from the "speed" parameter above, which only chooses the
  // clip.
  animator_->speed(0.0f);  // frozen
  float held = leg_->localRotation();
  Frames(30);
  EXPECT_FLOAT_EQ(leg_->localRotation(), held);
  EXPECT_EQ(animator_->currentClip(), "walk");
  animator_->speed(2.0f);
  float before = animator_->clipTime();
  Frames(6);
  // Six frames are 0.1 s, doubled to 0.2 s of clip time. The total stays inside the first 0.5 s
  // stride, so looping can't affect the difference.
  EXPECT_NEAR(animator_->clipTime() - before, 0.2f, 1e-4f);
  Time::timeScale(0.0f);  // a popup freezes the battle, and the fighters with it
  Frames(10);
  EXPECT_NEAR(animator_->clipTime() - before, 0.2f, 1e-4f);
  Time::timeScale(1.0f);
  // A negative rate is held at 0: clips don't play backwards.
  animator_->speed(-3.0f);
  EXPECT_FLOAT_EQ(animator_->speed(), 0.0f);
}

TEST_F(AnimatorTest, SwitchedOffAnimatorLeavesTheBodyToPhysics) {
  animator_->controller(Controller());
  animator_->SetFloat("speed", 1.0f);
  Frames(5);
  animator_->enabled(false);
  // The walk would overwrite this angle on the next frame if the animator still posed its parts.
  leg_->localRotation(77.0f);  // as a ragdoll would move it
  Frames(20);
  EXPECT_FLOAT_EQ(leg_->localRotation(), 77.0f);
}

TEST_F(AnimatorTest, PlayStartsANamedClipAndUnknownNamesAreIgnored) {
  animator_->controller(Controller());
  Frames(1);
  animator_->Play("attack");
  // Play takes effect at once, with no frame in between, unlike a trigger.
  EXPECT_EQ(animator_->currentClip(), "attack");
  Frames(12);  // 0.2 s of the 0.4 s smooth raise: half way
  EXPECT_NEAR(arm_->localRotation(), 45.0f, 1.0f);
  animator_->Play("no-such-clip");
  EXPECT_EQ(animator_->currentClip(), "attack");
  // With the 12 before, 32 frames or about 0.53 s, past the clip's 0.4 s. A one-shot started by
  // name hands over to the rules when it ends.
  Frames(20);
  EXPECT_EQ(animator_->currentClip(), "idle");
}

TEST_F(AnimatorTest, CrossFadeBlendsFromThePoseItLeaves) {
  animator_->controller(Controller(0.1f));
  animator_->SetBool("guard", true);
  // 0.2 s, long enough for the 0.1 s fade into guard to finish before the arm is read.
  Frames(12);
  EXPECT_FLOAT_EQ(arm_->localRotation(), 45.0f);
  animator_->SetBool("guard", false);
  Frames(3);  // 0.05 s of a 0.1 s fade back to the rest angle
  // Half of the fade is done, so the arm is half way from 45 to 0. One frame more or less would
  // miss the tolerance.
  EXPECT_NEAR(arm_->localRotation(), 22.5f, 1.0f);
  Frames(6);
  EXPECT_FLOAT_EQ(arm_->localRotation(), 0.0f);
}

TEST_F(AnimatorTest, MissingRemovedOrDetachedPartsAreSkipped) {
  auto c = Controller();
  // The path matches no child, so the clip plays with nothing to pose.
  c->Add(AnimationClip("wave", 1.0f, true).Rotation("no/such/child", {{0.0f, 10}}));
  animator_->controller(c);
  animator_->Play("wave");
  Frames(2);
  // The arm is knocked off the body: it flies free and is no longer posed.
  arm_->SetParent(nullptr);
  arm_->localRotation(123.0f);
  animator_->SetBool("guard", true);
  Frames(2);
  EXPECT_FLOAT_EQ(arm_->localRotation(), 123.0f);
  // Nothing below may read leg_ again. Walk animates only the leg, yet it is still selected and
  // plays with its target gone.
  engine::Destroy(&leg_->gameObject());
  animator_->SetFloat("speed", 1.0f);
  animator_->SetBool("guard", false);
  Frames(5);
  EXPECT_EQ(animator_->currentClip(), "walk");
}

TEST_F(AnimatorTest, NewControllerPutsThePoseBackFirst) {
  animator_->controller(Controller());
  animator_->SetBool("guard", true);
  Frames(2);
  EXPECT_FLOAT_EQ(arm_->localRotation(), 45.0f);
  animator_->controller(nullptr);
  // Read before any frame passes: taking the controller away restores the rest pose within the
  // call itself.
  EXPECT_FLOAT_EQ(arm_->localRotation(), 0.0f);
  Frames(2);  // no controller: nothing to do
  EXPECT_EQ(animator_->currentClip(), "");
}

TEST_F(AnimatorTest, ClipEventsArriveAsTheClipPassesThem) {
  auto c = Controller();
  // Reusing the name puts this clip in place of the earlier walk. Its events are given out of time
  // order, yet arrive in order.
  c->Add(AnimationClip("walk", 0.5f, true)
             .Rotation("leg", {{0.0f, -30}, {0.25f, 30}, {0.5f, -30}})
             .AddEvent(0.25f, "foot right")
             .AddEvent(0.0f, "foot left"));
  c->Add(AnimationClip("attack", 0.4f, false)
             .Rotation("body/arm", {{0.0f, 0}, {0.4f, 90}})
             .AddEvent(0.2f, "release"));
  std::vector<std::string> heard;
  animator_->onEvent([&](const std::string& e) { heard.push_back(e); });
  animator_->controller(c);
  animator_->SetFloat("speed", 1.0f);
  // 59 frames are 0.983 s, covering the events at 0, 0.25, 0.5 and 0.75 s. One at 1.0 s would add
  // a fifth.
  Frames(59);  // just short of two strides
  EXPECT_EQ(heard,
            (std::vector<std::string>{"foot left", "foot right", "foot left", "foot right"}));
  heard.clear();
  animator_->speed(0.0f);  // frozen: no steps are taken
  Frames(30);
  EXPECT_TRUE(heard.empty());
  animator_->speed(1.0f);
  animator_->SetTrigger("attack");
  Frames(30);
  // Counted by name because the walk resumes after 0.4 s and its footsteps land in the same list.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "release"), 1);
  // A handler may start another clip; the rest of that frame's events are dropped.
  heard.clear();
  // The new handler replaces the first; if both ran, "release" would be heard twice.
  animator_->onEvent([&](const std::string& e) {
    heard.push_back(e);
    animator_->Play("attack");
  });
  animator_->SetTrigger("attack");
  // The release comes at 0.2 s, or 12 frames. The handler then restarts the attack, whose next
  // release is another 12 frames off, so just one is heard.
  Frames(13);
  EXPECT_EQ(heard, std::vector<std::string>{"release"});
  EXPECT_EQ(animator_->currentClip(), "attack");
}

TEST_F(AnimatorTest, UnscaledAnimatorPlaysOnWhileTheBattleIsFrozen) {
  // A popup's animator counts real time; a fighter's counts game time.
  auto popupController = std::make_shared<AnimatorController>();
  popupController->Add(AnimationClip("show", 0.5f, false)
                           .Scale("", {{0.0f, {0, 0}}, {0.5f, {1, 1}}}, Interpolation::Linear)
                           .AddEvent(0.25f, "half")
                           .AddEvent(0.5f, "shown"));
  popupController->OnTrigger("show", "show");
  engine::GameObject* popup = world().CreateObject("popup");
  auto* unscaled = popup->AddComponent<Animator>();
  unscaled->updateMode(engine::AnimatorUpdateMode::UnscaledTime);
  EXPECT_EQ(unscaled->updateMode(), engine::AnimatorUpdateMode::UnscaledTime);
  unscaled->controller(popupController);
  std::vector<std::string> popupHeard, fighterHeard;
  unscaled->onEvent([&](const std::string& e) { popupHeard.push_back(e); });

  // A copy, so the two animators share clip definitions but not the controller object.
  auto fighterController = std::make_shared<AnimatorController>(*popupController);
  EXPECT_EQ(animator_->updateMode(), engine::AnimatorUpdateMode::Normal);
  animator_->controller(fighterController);
  animator_->onEvent([&](const std::string& e) { fighterHeard.push_back(e); });

  Time::timeScale(0.0f);
  unscaled->SetTrigger("show");
  animator_->SetTrigger("show");
  Frames(18);  // 0.3 s of real time, none of game time
  EXPECT_EQ(unscaled->currentClip(), "show");
  EXPECT_NEAR(unscaled->clipTime(), 0.3f, 1e-4f);
  // The empty path means the animator's own object. At 0.3 s of 0.5 s the linear scale is 0.6.
  EXPECT_NEAR(popup->transform().localScale().x, 0.6f, 1e-3f);
  EXPECT_EQ(popupHeard, std::vector<std::string>{"half"});
  EXPECT_FLOAT_EQ(animator_->clipTime(), 0.0f);
  // The clip's first key has scale 0, so even posing it at time zero would show here.
  EXPECT_EQ(root_->transform().localScale(), Vec2(1.0f, 1.0f));  // not one step taken
  EXPECT_TRUE(fighterHeard.empty());

  Frames(12);
  // The last event sits exactly at the clip's end, 30 frames in, and is still delivered.
  EXPECT_EQ(popupHeard, (std::vector<std::string>{"half", "shown"}));
  EXPECT_TRUE(fighterHeard.empty());
  // The playback speed still applies to an unscaled animator.
  unscaled->speed(0.0f);
  unscaled->SetTrigger("show");
  Frames(30);
  EXPECT_FLOAT_EQ(unscaled->clipTime(), 0.0f);

  Time::timeScale(1.0f);
  Frames(30);
  // The trigger set while time stood still wasn't lost: the fighter plays the whole clip once time
  // runs again.
  EXPECT_EQ(fighterHeard, (std::vector<std::string>{"half", "shown"}));
}
