// The tools object: timers on real time, toasts and the screen scaler.
#include "ads_fixture.h"
#include "screen_fixture.h"

using namespace ZEQAdManager;

namespace {

TEST_F(AdsTest, RepeatingTimerRunsOnRealTimeUntilCancelled) {
  Start();
  int runs = 0;
  ZEQGlobal::Schedule(
      "tick", [&] { ++runs; }, 2.0f, 0.0f);
  // With the time scale at 0 the scaled clock stands still, so runs can only come from real time.
  engine::Time::timeScale(0);
  // With a 2 s interval and no delay the runs fall at about 2, 4 and 6 s. A run at once would make
  // four; the extra 0.1 s leaves room for frame steps.
  Seconds(6.1f);
  EXPECT_EQ(runs, 3);
  ZEQGlobal::CancelSchedule("tick");
  Seconds(6);
  EXPECT_EQ(runs, 3);
}

TEST_F(AdsTest, OneShotTimerRunsOnceAfterItsDelayAndInterval) {
  Start();
  int runs = 0;
  float at = 0;
  ZEQGlobal::ScheduleOnce(
      "once", [&] { ++runs, at = static_cast<float>(engine::Time::unscaledTime()); }, 3.0f, 1.0f);
  Seconds(10);
  EXPECT_EQ(runs, 1);
  // The 3 s interval and the 1 s delay add up to 4 s; the tolerance covers the frame on which the
  // timer fires.
  EXPECT_NEAR(at, 4.0f, 0.05f);
}

TEST_F(AdsTest, FirstTimerUnderAKeyStaysAndCancelDuringTheDelayFindsNothing) {
  Start();
  std::vector<std::string> ran;
  ZEQGlobal::Schedule(
      "k", [&] { ran.push_back("first"); }, 1.0f, 0.0f);
  // Lets the first timer get going before the same key is used again.
  Frames(1);
  ZEQGlobal::Schedule(
      "k", [&] { ran.push_back("second"); }, 1.0f, 0.0f);
  Seconds(1.05f);
  // One entry shows both that the second action was dropped and that the first kept its original
  // timing.
  EXPECT_EQ(ran, std::vector<std::string>{"first"});

  int late = 0;
  ZEQGlobal::Schedule(
      "late", [&] { ++late; }, 1.0f, 2.0f);
  // The cancel has no effect here, so the action still runs at about 2 + 1 = 3 s, within the 3.5 s
  // waited below.
  ZEQGlobal::CancelSchedule("late");  // still waiting for its delay
  Seconds(3.5f);
  EXPECT_GE(late, 1);
}

TEST_F(AdsTest, ZeroIntervalRunsEveryFrameAndAnActionMayCancelItself) {
  Start();
  int runs = 0;
  ZEQGlobal::Schedule(
      "each", [&] { ++runs; }, 0.0f, 0.0f);
  // An interval of 0 means one run per frame, not several runs in a frame or an endless loop.
  Frames(5);
  EXPECT_EQ(runs, 5);
  // The action removes its own key from eventPool while it is being run, so the pool must cope
  // with losing the entry in the middle of its update.
  ZEQGlobal::Schedule(
      "self", [&] { ZEQGlobal::CancelSchedule("self"); }, 0.0f, 0.0f);
  Frames(4);
  EXPECT_EQ(
      ZEQOrbelAdManager::Instance()->zeqToolsObj->GetComponent<ZEQTools>()->eventPool.count("self"),
      0u);
}

// Start is not called here. The chained calls must still return something to chain on, and neither
// the timer nor the ad callback may raise the counter.
TEST_F(AdsTest, AccessorsWithoutTheLayerDoNothing) {
  int runs = 0;
  ZEQGlobal::Schedule(
      "x", [&] { ++runs; }, 0, 0);
  ZEQGlobal::ShowToast("hello");
  ZEQGlobal::MoreGame();
  ZEQGlobal::StartAds().CallAds("video", [&] { ++runs; }).CallRefreshBanner("bs", true);
  Frames(3);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(ZEQGlobal::GetChannel(), ZEQType::Channel::NONE);
  EXPECT_FALSE(ZEQGlobal::IsRewardAdAvaliable("video"));
}

TEST_F(AdsTest, ToastsShowUnderTheToolsAndEndByThemselves) {
  Start();
  ZEQGlobal::ShowToast("你好");
  auto* obj = engine::World::Get().Find("ZEQToast");
  ASSERT_NE(obj, nullptr);
  // As a child of the tools object, the toast belongs to that object in the hierarchy.
  EXPECT_EQ(obj->transform().parent(), &manager().zeqToolsObj->transform());
  auto* toast = obj->GetComponent<ZEQToast>();
  EXPECT_EQ(toast->text, "你好");
  EXPECT_EQ(toast->fontSize, 70);
  EXPECT_FLOAT_EQ(toast->lineSpacing, 70);
  // The toast's own constant sets the wait, so changing how long it shows does not break the test.
  Seconds(ZEQToast::kShowSeconds + 0.1f);
  EXPECT_EQ(engine::World::Get().Find("ZEQToast"), nullptr);
}

using ToastScreenTest = AdsScreenTest;

TEST_F(ToastScreenTest, ToastTextHasTheRecordsSizeAndLineSpacingAndFitsItsBox) {
  Screen(1920, 1080);
  Start();
  ZEQGlobal::ShowToast("第一行 first line\n第二行 second line");
  Frames(1);
  auto* obj = engine::World::Get().Find("ZEQToast");
  ASSERT_NE(obj, nullptr);
  auto* text = obj->GetComponentInChildren<engine::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_FLOAT_EQ(text->fontSize(), 70);
  EXPECT_FLOAT_EQ(text->lineSpacing(), 70);
  Draw();
  Frames(1);
  Draw();
  // Two lines 70 apart (the canvas is at its reference size here: a unit is a pixel).
  int h = text->image().height();
  // Two lines at 70 apart need at least 140 pixels; staying below 210 rules out a third line's
  // worth of height.
  EXPECT_GE(h, 140);
  EXPECT_LT(h, 70 + 2 * 70);
  auto box = engine::ui::ScreenRectOf(*obj);
  ASSERT_TRUE(box);
  EXPECT_GE(box->h, h);
  EXPECT_GE(box->w, text->image().width());
}

TEST_F(AdsTest, ToastsBeforeTheToolsWaitInTheQueue) {
  Start();
  auto& m = manager();
  // The reference is taken while the tools exist, then the object is destroyed, leaving a manager
  // with nothing to show a toast on. The message must land in msgArr instead of being lost.
  engine::Ref<engine::GameObject> tools = m.zeqToolsObj;
  engine::World::Get().Destroy(tools.get());
  Frames(1);
  m.ShowToast("queued");
  EXPECT_EQ(m.msgArr, std::vector<std::string>{"queued"});
}

TEST(ToolsScaler, BlendFollowsTheLongerScreenSide) {
  // A longer side of 1920 gives 0 and one of 3840 gives 0.5, even when it is the height. 1280 goes
  // below 0 rather than being clamped, and an empty screen gives a plain 0.
  EXPECT_FLOAT_EQ(ZEQTools::MatchWidthOrHeight(1920, 1080), 0.0f);
  EXPECT_FLOAT_EQ(ZEQTools::MatchWidthOrHeight(1080, 3840), 0.5f);
  EXPECT_LT(ZEQTools::MatchWidthOrHeight(1280, 720), 0.0f);
  EXPECT_FLOAT_EQ(ZEQTools::MatchWidthOrHeight(0, 0), 0.0f);
}

TEST_F(AdsTest, OnlyOneToolsObject) {
  Start();
  // A second copy is made from the template, and one frame later just one may remain. The test
  // does not say which of the two survives.
  engine::World::Get().Instantiate(*engine::World::Get().LoadTemplate("ZEQTools"));
  Frames(1);
  EXPECT_EQ(engine::World::Get().FindObjectsOfType<ZEQTools>().size(), 1u);
}

}  // namespace
