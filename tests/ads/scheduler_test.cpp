// Placement rules, as sequences of requests a game makes over time.
#include <set>

#include "ads_fixture.h"

using namespace ZEQAdManager;

namespace {

// Plays requests against the scheduler over simulated time and checks which of them reach the
// native side, when the game is paused and resumed, and whose completion action runs. A request is
// made by key, passes the rules of its record, shows an ad after a wait, and is finished by a
// report carrying the unit's handle. The first part runs a table of request times through the
// placement rules. The rest covers delays, pausing, repeated shows, banner switching, shared
// units, reward videos and start-up.
struct Sequence {
  // Also becomes part of the generated test name, so it has to be unique and made of letters and
  // digits.
  const char* name;
  const char* rules;      // members added to an interstitial asset of key "k"
  std::vector<float> at;  // request times, seconds of real time from the start
  // Example with a 30 second cool-down and requests at 0, 10 and 31.5: the first shows, the second
  // is blocked, the third shows. The third comes just 21.5 seconds after the blocked one, so a
  // blocked request does not restart the cool-down.
  std::set<int> shown;    // 1-based requests that show an ad
};

// Test names show the case by its name.
void PrintTo(const Sequence& s, std::ostream* os) { *os << s.name; }

class SchedulerRules : public AdsTest, public ::testing::WithParamInterface<Sequence> {};

// Decides whether a request showed an ad by comparing the number of native show calls before and
// after it. This also catches requests that show when they should not.
TEST_P(SchedulerRules, ShowsExactlyTheExpectedRequests) {
  const Sequence& s = GetParam();
  // The comma is added only when there are rules, because a trailing comma would make the JSON
  // invalid.
  Asset("k", std::string(R"({"adType":"initInterstitialAd","showKey":"k","adId":"i1")") +
                 (*s.rules ? "," : "") + s.rules + "}");
  Start();
  std::set<int> shown;
  float now = 0;
  for (size_t i = 0; i < s.at.size(); ++i) {
    // Waits for the rest of the gap only, as the frames run after the previous request have
    // already used some of it. From 0 to 1 this is 1 - 2/60, about 0.967 seconds.
    if (s.at[i] > now) Seconds(s.at[i] - now);
    now = s.at[i];
    int before = CallCount("showInterstitialAd");
    ZEQGlobal::StartAds().CallAds("k");
    // A request without a delay still waits a frame, so its native call cannot be counted right
    // after CallAds.
    Frames(2);
    now += 2.0f / 60.0f;
    if (CallCount("showInterstitialAd") > before) shown.insert(static_cast<int>(i) + 1);
  }
  EXPECT_EQ(shown, s.shown);
}

// With an interval of 2, request 1 shows, 2 and 3 are skipped, 4 shows, and so on. With the first
// one swallowed, that request counts as one of the two skips, so 3, 6 and 9 show. Stopping the
// interval ends the skipping after one round: 1 shows, 2 is skipped, 3 to 5 show. A swallowed
// first request starts the cool-down too: with 5 seconds from time 0, the request at 1 is blocked
// and the one at 6 shows.
INSTANTIATE_TEST_SUITE_P(
    Requests, SchedulerRules,
    ::testing::Values(Sequence{"EveryRequest", "", {0, 1, 2}, {1, 2, 3}},
                      Sequence{"FirstSwallowed", R"("isFirst":false)", {0, 1, 2}, {2, 3}},
                      Sequence{"IntervalTwo",
                               R"("isInterval":true,"interval":2)",
                               {0, 1, 2, 3, 4, 5, 6},
                               {1, 4, 7}},
                      Sequence{"IntervalTwoFirstSwallowed",
                               R"("isFirst":false,"isInterval":true,"interval":2)",
                               {0, 1, 2, 3, 4, 5, 6, 7, 8},
                               {3, 6, 9}},
                      Sequence{"IntervalZeroFirstSwallowedNeverShows",
                               R"("isFirst":false,"isInterval":true,"interval":0)",
                               {0, 1, 2, 3, 4},
                               {}},
                      Sequence{"StopInterval",
                               R"("isInterval":true,"interval":1,"stopInterval":true)",
                               {0, 1, 2, 3, 4},
                               {1, 3, 4, 5}},
                      Sequence{"CoolDown", R"("isCD":true,"CDTime":30)", {0, 10, 31.5f}, {1, 3}},
                      Sequence{"CoolDownAfterSwallowedFirst",
                               R"("isFirst":false,"isCD":true,"CDTime":5)",
                               {0, 1, 6},
                               {3}},
                      Sequence{"StopCoolDown",
                               R"("isCD":true,"CDTime":10,"stopCDTime":true)",
                               {0, 5, 11, 12, 13},
                               {1, 3, 4, 5}},
                      Sequence{"CoolDownBlockStillRestartsTheSkipCount",
                               R"("isInterval":true,"interval":1,"isCD":true,"CDTime":100)",
                               {0, 1, 2, 3, 4},
                               {1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, UnknownKeyIsLoggedAndItsActionNeverRuns) {
  Start();
  engine::Log::Capture log;
  bool ran = false;
  ZEQGlobal::StartAds().CallAds("nope", [&] { ran = true; });
  // Gives a deferred action time to run, so the check does not pass merely because it came too
  // early.
  Frames(3);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(log.Contains("zeq:::error!!!!! the key is null"));
}

// Without a channel the game must not wait for an ad that cannot come. The action runs inside
// CallAds, before any frame, and the later frames do not run it a second time.
TEST_F(AdsTest, ChannelNoneRunsCompletionAtOnceAndShowsNothing) {
  Editor(R"({"channel":"NONE"})");
  Asset("v", R"({"adType":"initRewardVideo","showKey":"video","adId":"r"})", "NONE");
  Start();
  int ran = 0;
  ZEQGlobal::StartAds().CallAds("video", [&] { ++ran; });
  EXPECT_EQ(ran, 1);
  Frames(3);
  EXPECT_EQ(CallCount("showRewardVideo"), 0);
  EXPECT_EQ(ran, 1);
}

TEST_F(AdsTest, FilledRecordsStayUnchangedWhileWorkingCopiesLearn) {
  Asset("k", R"({"adType":"initInterstitialAd","showKey":"k","adId":"i","isFirst":false})");
  Start();
  ZEQGlobal::StartAds().CallAds("k");
  Frames(2);
  // The record built from the asset still says false, while the working copy in the pool has
  // turned true after the swallowed request. That copy is what lets the next request through
  // without losing the configured rule.
  EXPECT_FALSE(manager().showAdList.front()->isFirst);
  EXPECT_TRUE(manager().adParamPool.at("k")->isFirst);
  auto a = manager().SearchAdParam("k");
  auto b = manager().SearchAdParam("k");
  // Each search returns a separate object, so changing a result does not touch the list or another
  // caller's copy. An unknown key gives null.
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(manager().SearchAdParam("none"), nullptr);
}

TEST_F(AdsTest, DelayWaitsForGameTimeSoAFrozenGameHoldsTheRequest) {
  Asset("k", R"({"adType":"initInterstitialAd","showKey":"k","adId":"i","isDealyTime":true,
                 "delayTime":3})");
  Start();
  // At scale 0 game time stands still, so ten real seconds do not use up any of the delay.
  engine::Time::timeScale(0);
  ZEQGlobal::StartAds().CallAds("k");
  Seconds(10);
  EXPECT_EQ(CallCount("showInterstitialAd"), 0);
  engine::Time::timeScale(1);
  // After the thaw 2.5 seconds are still short of the delay of 3. One more second makes 3.5, and
  // the ad shows.
  Seconds(2.5f);
  EXPECT_EQ(CallCount("showInterstitialAd"), 0);
  Seconds(1);
  EXPECT_EQ(CallCount("showInterstitialAd"), 1);
}

TEST_F(AdsTest, ZeroDelayStillWaitsAFrame) {
  Asset("k", R"({"adType":"initInterstitialAd","showKey":"k","adId":"i"})");
  Start();
  ZEQGlobal::StartAds().CallAds("k");
  EXPECT_EQ(CallCount("showInterstitialAd"), 0);
  Frames(2);
  EXPECT_EQ(CallCount("showInterstitialAd"), 1);
}

// Follows one pause from request to close, then checks that a request blocked by its cool-down
// causes no pause. Pausing a game with no ad on screen would leave it without a close report to
// resume it.
TEST_F(AdsTest, PausingInterstitialHoldsTimeScaleUntilItsCloseReport) {
  Asset("p", R"({"adType":"initNativeInterstitialAd","showKey":"pat","adId":"n","isPause":true,
                 "isCD":true,"CDTime":20})");
  Start();
  // Half speed is used because a resume that simply set the scale to 1 would otherwise go
  // unnoticed.
  engine::Time::timeScale(0.5f);
  int closed = 0;
  ZEQGlobal::StartAds().CallAds("pat", [&] { ++closed; });
  Frames(2);
  ASSERT_EQ(CallCount("showNativeInterstitialAd"), 1);
  EXPECT_TRUE(manager().isPause);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  engine::Time::timeScale(1);  // game code tries to resume
  // The scheduler sets the scale back to 0 in its own update, so the attempt of the game code is
  // undone within a frame.
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  Report("onAdClose", "30", ParamOf("pat"));  // another kind's close: no effect
  EXPECT_EQ(engine::Time::timeScale(), 0);
  Report("onAdClose", "61", ParamOf("pat"));
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(manager().isPause);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
  // A repeated report finds nothing left to run, so the action is not called twice.
  Report("onAdClose", "61", ParamOf("pat"));
  EXPECT_EQ(closed, 1);

  // Blocked by its cool-down: no pause.
  ZEQGlobal::StartAds().CallAds("pat");
  Frames(2);
  EXPECT_FALSE(manager().isPause);
  EXPECT_EQ(CallCount("showNativeInterstitialAd"), 1);
}

// Several pausing ads can be up at once, and each needs its own close. The game stays frozen until
// the last one has closed, and then returns to the scale it had before the first.
TEST_F(AdsTest, OverlappingPausingInterstitialsResumeToTheScaleBeforeTheFirst) {
  Asset("a", R"({"adType":"initInterstitialAd","showKey":"a","adId":"a","isPause":true})");
  Asset("b", R"({"adType":"initNativeInterstitialAd","showKey":"b","adId":"b","isPause":true})");
  Start();
  struct Case {
    const char* name;
    std::vector<const char*> requests;
    std::vector<const char*> closes;  // in order; the game runs again after the last only
  };
  const Case cases[] = {
      {"second while the first is up", {"a", "b"}, {"a", "b"}},
      {"closed in the other order", {"a", "b"}, {"b", "a"}},
      {"the same one twice", {"a", "a"}, {"a", "a"}},
      {"the same one three times", {"b", "b", "b"}, {"b", "b", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Time::timeScale(0.5f);
    for (const char* key : c.requests) {
      ZEQGlobal::StartAds().CallAds(key);
      Frames(2);
      // The second request arrives when the scale is already 0. Taking that 0 as the scale to
      // return to would freeze the game for good.
      EXPECT_EQ(engine::Time::timeScale(), 0);
    }
    for (size_t i = 0; i < c.closes.size(); ++i) {
      // The report code has to fit the kind of unit: "61" for the native interstitial "b" and "30"
      // for the plain interstitial "a".
      bool native = std::string(c.closes[i]) == "b";
      Report("onAdClose", native ? "61" : "30", ParamOf(c.closes[i]));
      Frames(1);
      // Checked after every close but the last. With three requests, closes 1 and 2 must leave the
      // game paused.
      if (i + 1 < c.closes.size()) {
        EXPECT_EQ(engine::Time::timeScale(), 0) << "after close " << i + 1;
        EXPECT_TRUE(manager().isPause);
      }
    }
    EXPECT_FALSE(manager().isPause);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    // Runs on after the resume to show that no leftover pause sets the scale back to 0.
    Frames(2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
  }
}

TEST_F(AdsTest, FailedInterstitialResumesTheGameLikeAClose) {
  Asset("i", R"({"adType":"initInterstitialAd","showKey":"ins","adId":"i","isPause":true})");
  Start();
  bool closed = false;
  ZEQGlobal::StartAds().CallAds("ins", [&] { closed = true; });
  Frames(2);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  // A failed ad sends no close, so the failure itself has to run the action and release the pause.
  Report("onAdFailed", "30", ParamOf("ins"));
  EXPECT_TRUE(closed);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(AdsTest, ReShowRepeatsInRealTimeUntilTheCloseRecordRuns) {
  Asset("b", R"({"adType":"initBanner","showKey":"bn","closeKey":"bncl","adId":"b",
                 "isRefresh":true,"refreshTime":20})");
  Start();
  ZEQGlobal::StartAds().CallAds("bn");
  Frames(2);
  EXPECT_EQ(CallCount("showBanner"), 1);
  engine::Time::timeScale(0);  // re-shows count real time
  // The period is 20 seconds, so half a second more covers one repeat. Another 20 seconds reach
  // 40.5 in total and the third show.
  Seconds(20.5f);
  EXPECT_EQ(CallCount("showBanner"), 2);
  Seconds(20);
  EXPECT_EQ(CallCount("showBanner"), 3);
  // The close record carries "bn" as the key to remove, which takes the repeat out of the pool as
  // well as closing the banner.
  ZEQGlobal::StartAds().CallAds("bncl");
  Frames(2);
  EXPECT_EQ(CallCount("closeBanner"), 1);
  EXPECT_FALSE(manager().adRefreshPool.count("bn"));
  // Long enough for two more periods, so a repeat still running would raise the count.
  Seconds(45);
  EXPECT_EQ(CallCount("showBanner"), 3);
}

TEST_F(AdsTest, BannerSwitchClosesTheShownBannerAndReloadsOnItsPeriod) {
  Editor(R"({"channel":"VIVO","isRefresh":true,"setBannerIntervalTime":10})");
  Asset("a", R"({"adType":"initNativeBanner","showKey":"bs","closeKey":"bscl","adId":"a"})");
  Asset("b", R"({"adType":"initFallsBanner","showKey":"bs2","adId":"b"})");
  Start();
  // Unlike CallAds, the banner switch acts within the call, so the counts are checked without
  // running a frame.
  ZEQGlobal::StartAds().CallRefreshBanner("bs", true);
  EXPECT_EQ(CallCount("showNativeBanner"), 1);
  ZEQGlobal::StartAds().CallRefreshBanner("bs2", true);
  ASSERT_EQ(CallCount("closeNativeBanner"), 1);
  // The close goes to the banner that was showing, by the method of its kind and with its own
  // handle, before the new one takes over.
  EXPECT_EQ(IntArg(*LastCall("closeNativeBanner"), 0), ParamOf("bs"));
  EXPECT_EQ(CallCount("showWaterFallBannerAd"), 1);
  // The reload period comes from the editor setting of 10 seconds, as neither asset sets one.
  Seconds(10.2f);
  EXPECT_EQ(CallCount("showWaterFallBannerAd"), 2);
  // "bscl" belongs to the first banner, yet the call closes the one on screen, which is the
  // waterfall banner. Closing also ends the reloads: 25 more seconds would have held two.
  ZEQGlobal::StartAds().CallRefreshBanner("bscl", false);
  EXPECT_EQ(CallCount("closeWaterFallBannerAd"), 1);
  Seconds(25);
  EXPECT_EQ(CallCount("showWaterFallBannerAd"), 2);
}

TEST_F(AdsTest, WithoutRefreshTheBannerSwitchOnlyStoresThePair) {
  Editor(R"({"channel":"VIVO","isRefresh":false})");
  Asset("a", R"({"adType":"initBanner","showKey":"bs","adId":"a","isBannerRefreshForScene":true,
                 "sceneName":"Gameplay"})");
  Start();
  ZEQGlobal::StartAds().CallRefreshBanner("bs", true);
  // The requested pair is remembered although nothing is shown, so the wish can still be read
  // back.
  EXPECT_EQ(manager().ShowBannerAble(), std::make_pair(std::string("bs"), true));
  engine::World::Get().RegisterScene("Gameplay", [] {});
  // The asset is tied to this scene, but with refresh off the scene load does not show it either.
  engine::World::Get().LoadSceneNow("Gameplay");
  EXPECT_EQ(CallCount("showBanner"), 0);
}

TEST_F(AdsTest, SceneBannersShowWhenTheirSceneLoadsAndTheLastOneStays) {
  Asset("a", R"({"adType":"initBanner","showKey":"g1","adId":"a","isBannerRefreshForScene":true,
                 "sceneName":"Gameplay"})");
  Asset("b", R"({"adType":"initNativeBanner","showKey":"g2","adId":"b",
                 "isBannerRefreshForScene":true,"sceneName":"Gameplay"})");
  Asset("c", R"({"adType":"initBanner","showKey":"m","adId":"c","isBannerRefreshForScene":true,
                 "sceneName":"Menu"})");
  Start();
  auto& world = engine::World::Get();
  world.RegisterScene("Gameplay", [] {});
  world.LoadSceneNow("Gameplay");
  // The banner of the Menu scene would use the same native method. A count of 1 therefore also
  // proves that it was left out.
  EXPECT_EQ(CallCount("showBanner"), 1);
  EXPECT_EQ(CallCount("closeBanner"), 1);  // the first gave way to the second
  EXPECT_EQ(CallCount("showNativeBanner"), 1);
  // Both Gameplay banners are handled in the order of their assets, so the later one, "g2", ends
  // up as the current banner.
  EXPECT_EQ(manager().ShowBannerAble().first, "g2");
  EXPECT_NE(engine::World::Get().Find("ZEQOrbelAdMananger"), nullptr);  // survived the load
}

TEST_F(AdsTest, SharedUnitsShareAHandleAndTheLaterRequestWins) {
  Asset("1", R"({"adType":"initInterstitialAd","showKey":"ins2","adId":"same","openId":"o"})");
  Asset("2", R"({"adType":"initInterstitialAd","showKey":"pcl","adId":"same","openId":"o"})");
  Start();
  EXPECT_EQ(CallCount("initInterstitialAd"), 1);
  // Both keys lead to one registered unit, so a report cannot tell which of them it belongs to.
  ASSERT_EQ(ParamOf("ins2"), ParamOf("pcl"));
  std::vector<std::string> ran;
  ZEQGlobal::StartAds().CallAds("ins2", [&] { ran.push_back("ins2"); });
  ZEQGlobal::StartAds().CallAds("pcl", [&] { ran.push_back("pcl"); });
  Frames(2);
  // Actions are kept by handle, so the second request has replaced the first one's action. A
  // single close report runs "pcl" alone.
  Report("onAdClose", "30", ParamOf("pcl"));
  EXPECT_EQ(ran, std::vector<std::string>{"pcl"});
}

TEST_F(AdsTest, RewardReadinessAndCompletionFollowTheReports) {
  Asset("v", R"({"adType":"initRewardVideo","showKey":"video","adId":"r"})");
  Start();
  // Readiness comes from the native report, not from the registration, so it is false until
  // "onAdReady" arrives. An unknown key is simply not ready.
  EXPECT_FALSE(ZEQGlobal::IsRewardAdAvaliable("video"));
  Report("onAdReady", "40", ParamOf("video"));
  EXPECT_TRUE(ZEQGlobal::IsRewardAdAvaliable("video"));
  EXPECT_FALSE(ZEQGlobal::IsRewardAdAvaliable("nokey"));
  int paid = 0;
  ZEQGlobal::StartAds().CallAds("video", [&] { ++paid; });
  Frames(2);
  ASSERT_EQ(CallCount("showRewardVideo"), 1);
  EXPECT_TRUE(bridge().isRequestReward);
  // A handle one higher belongs to no request made here, so the player must not be paid for it.
  Report("onAdComplete", "40", ParamOf("video") + 1);  // someone else's unit
  EXPECT_EQ(paid, 0);
  Report("onAdComplete", "40", ParamOf("video"));
  // The first report pays and uses up the action. This repeated one must not pay again.
  Report("onAdComplete", "40", ParamOf("video"));
  EXPECT_EQ(paid, 1);
  // A failure after completion is not a failure of a requested video.
  engine::Log::Capture log;
  Report("onAdFailed", "40", ParamOf("video"));
  // No message is queued for the failure, and the unit still counts as ready.
  EXPECT_TRUE(manager().msgArr.empty());
  EXPECT_TRUE(ZEQGlobal::IsRewardAdAvaliable("video"));
}

TEST_F(AdsTest, BackKeyAsksTheNativeSideAboutQuitting) {
  Start();
  bool down = false;
  // Replaces the real key check, which the scheduler asks while frames run. The lambda refers to a
  // local flag, so the hook is cleared at the end.
  ZEQOrbelAdManager::backKeyDown = [&] { return down; };
  Frames(2);
  EXPECT_EQ(CallCount("onQuitGame"), 0);
  down = true;
  Frames(1);
  EXPECT_EQ(CallCount("onQuitGame"), 1);
  ZEQOrbelAdManager::backKeyDown = nullptr;
}

TEST_F(AdsTest, SecondInitCreatesNoSecondScheduler) {
  Start();
  ZEQInit::AdManageInit();
  // Clearing the flag gets past the guard that made the previous call do nothing, so a second
  // scheduler really is created and has to remove itself.
  ZEQInit::isInit = false;
  ZEQInit::AdManageInit();  // even a forced second one removes itself
  // The removal takes effect during a frame, so the objects are counted after one has run.
  Frames(1);
  EXPECT_EQ(engine::World::Get().FindObjectsOfType<ZEQOrbelAdManager>().size(), 1u);
  EXPECT_EQ(engine::World::Get().FindObjectsOfType<ZEQBridge>().size(), 1u);
}

}  // namespace
