// The native bridge: Java methods out, JSON reports in.
#include "ads_fixture.h"

using namespace ZEQAdManager;

namespace {

// Counts what the bridge raises.
struct Raised {
  // Each entry is the event's short name, a colon and the handle text it carried: "ready:7" stands
  // for IsRewardAdAvaliable raised with "7". Entries keep the order of raising, so a comparison
  // checks the order as well.
  std::vector<std::string> events;
  // The connected handlers keep this object's address, so it must stay where it is while the
  // bridge can still raise events. The name is captured by copy, because the parameter of the
  // helper lambda is gone once the connection is made.
  void Attach(ZEQBridge& b) {
    auto on = [this](ZEQBridge::Event& e, std::string name) {
      e.Connect([this, name](const std::string& p) { events.push_back(name + ":" + p); });
    };
    on(b.RewardCompleteCallBack, "complete");
    on(b.RewardFailCallBack, "fail");
    on(b.IsRewardAdAvaliable, "ready");
    on(b.NativeBannerCloseCallBack, "nativeBannerClose");
    on(b.NativeInterstitialCloseCallBack, "nativeInterstitialClose");
    on(b.NativePatchCloseCallBack, "patchClose");
    on(b.InterstitialCloseCallBack, "interstitialClose");
    on(b.ShowToast, "toast");
  }
};

class BridgeTest : public AdsTest {
 protected:
  // The recorder is attached after Start(), so whatever the start itself raises never gets into
  // the list.
  void SetUp() override {
    AdsTest::SetUp();
    Start();
    raised.Attach(bridge());
  }
  Raised raised;
};

// The type text of a report picks the event. For 60, 61, 80, 120 and 30 a failure raises the same
// event as a close, so a listener that waits for the end of an ad is released either way.
// Readiness is raised for 40 but not for 30.
TEST_F(BridgeTest, ReportTable) {
  struct Row {
    const char* method;
    const char* type;
    const char* raised;  // "" when nothing is raised
  };
  // The rows run in order on one bridge, so what a row leaves behind reaches the next. No row
  // completes a 40 or a 140, since that would swallow the next close of type 60 and upset its row.
  const Row rows[] = {
      {"onAdReady", "40", "ready:7"},
      {"onAdReady", "30", ""},
      {"onAdClose", "80", "patchClose:7"},
      {"onAdClose", "61", "nativeInterstitialClose:7"},
      {"onAdClose", "120", "nativeInterstitialClose:7"},
      {"onAdClose", "30", "interstitialClose:7"},
      {"onAdClose", "60", "nativeBannerClose:7"},
      {"onAdClose", "40", ""},
      {"onAdFailed", "60", "nativeBannerClose:7"},
      {"onAdFailed", "80", "patchClose:7"},
      {"onAdFailed", "61", "nativeInterstitialClose:7"},
      {"onAdFailed", "120", "nativeInterstitialClose:7"},
      {"onAdFailed", "30", "interstitialClose:7"},
      {"onAdFailed", "40", ""},  // no rewarded video was requested
      {"onAdFailed", "1", ""},
      {"onAdComplete", "30", ""},
      {"onAdShow", "40", ""},
      {"onAdClick", "40", ""},
  };
  for (const Row& r : rows) {
    raised.events.clear();
    Report(r.method, r.type, 7);
    std::vector<std::string> want;
    // With an empty text the wanted list stays empty, so the row fails if anything at all is
    // raised. The other rows also fail on an extra event, because whole lists are compared.
    if (*r.raised) want.push_back(r.raised);
    EXPECT_EQ(raised.events, want) << r.method << " " << r.type;
  }
}

// A completion of type 40 or 140 sets a flag that the next close of type 60 uses up. Traced:
// complete raises "complete:5", the first close raises nothing, the second raises
// "nativeBannerClose:5". The second round of the loop starts with the flag spent again.
TEST_F(BridgeTest, CompletionSwallowsTheNextNativeBannerCloseOnly) {
  for (const char* type : {"40", "140"}) {
    raised.events.clear();
    Report("onAdComplete", type, 5);
    Report("onAdClose", "60", 5);
    Report("onAdClose", "60", 5);
    EXPECT_EQ(raised.events, (std::vector<std::string>{"complete:5", "nativeBannerClose:5"}))
        << type;
  }
  // A failure report does not look at the flag.
  Report("onAdComplete", "40", 5);
  // Clearing drops the "complete:5" just recorded but leaves the bridge's flag set, so the failure
  // report arrives in the very state that would swallow a close.
  raised.events.clear();
  Report("onAdFailed", "60", 5);
  EXPECT_EQ(raised.events, std::vector<std::string>{"nativeBannerClose:5"});
}

// ShowRewardVideo sets isRequestReward, and only while it is set does a failure of type 40 raise
// something: first the toast, then the failure. The failure leaves the flag set and the completion
// clears it, so the last failure report is silent.
TEST_F(BridgeTest, FailedRequestedVideoShowsTheToastAndStaysRequested) {
  bridge().ShowRewardVideo(9);
  Report("onAdFailed", "40", 9);
  // The text is asked from the bridge instead of being written out, so the test holds whatever
  // language the machine runs in.
  std::string text = ZEQBridge::RewardFailedText();
  EXPECT_EQ(raised.events, (std::vector<std::string>{"toast:" + text, "fail:9"}));
  EXPECT_TRUE(bridge().isRequestReward);
  Report("onAdComplete", "40", 9);
  EXPECT_FALSE(bridge().isRequestReward);
  raised.events.clear();
  Report("onAdFailed", "40", 9);
  EXPECT_TRUE(raised.events.empty());
  // The scheduler passes the toast to the tools, which show it.
  EXPECT_NE(engine::World::Get().Find("ZEQToast"), nullptr);
}

// A video shown through ShowFallsRewardVideo leaves isRequestReward unset, so its failure,
// reported as type 140, raises neither the toast nor the failure event.
TEST_F(BridgeTest, WaterfallVideoDoesNotCountAsRequested) {
  bridge().ShowFallsRewardVideo(3);
  EXPECT_FALSE(bridge().isRequestReward);
  Report("onAdFailed", "140", 3);
  EXPECT_TRUE(raised.events.empty());
}

// LC_ALL and LC_MESSAGES outrank LANG in the usual locale rules, so they are removed before LANG
// is changed.
TEST(BridgeText, FailureToastFollowsTheSystemLanguage) {
  // Copied into a string, because the pointer from getenv may stop being valid once setenv changes
  // the variable. An unset variable counts as empty.
  std::string old = std::getenv("LANG") ? std::getenv("LANG") : "";
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  ::setenv("LANG", "en_US.UTF-8", 1);
  EXPECT_EQ(ZEQBridge::RewardFailedText(), "Advertisement request failed");
  ::setenv("LANG", "zh_CN.UTF-8", 1);
  EXPECT_EQ(ZEQBridge::RewardFailedText(), "广告加载失败");
  ::setenv("LANG", old.c_str(), 1);
}

// Every text is sent to each of four methods. A valid 40 raises nothing on onAdClose, nor on
// onAdFailed without a request, so for those two the log entry is what tells a refused report from
// an accepted one.
TEST_F(BridgeTest, BadReportsAreLoggedAndIgnored) {
  const char* bad[] = {
      "",
      "not json",
      R"({"type":40,"param":"7","msg":""})",            // type not text
      R"({"param":"7","msg":""})",                      // no type
      R"({"type":"40","msg":""})",                      // no param
      R"({"type":"40","param":null,"msg":""})",         // param null
      R"({"type":"40","param":7.5,"msg":""})",          // not a whole number
      R"({"type":"40","param":-7,"msg":""})",           // not a handle
      R"({"type":"40","param":99999999999,"msg":""})",  // out of range
      R"({"type":"40","param":true,"msg":""})",
      R"({"type":"40","param":"7a","msg":""})",           // not decimal
      R"({"type":"40","param":"-7","msg":""})",           // not decimal digits
      R"({"type":"40","param":"","msg":""})",             // empty
      R"({"type":"40","param":"99999999999","msg":""})",  // out of range
      R"(["40","7",""])",
      R"({"type":"40","param":"7","msg":""} trailing)",
  };
  for (const char* method : {"onAdReady", "onAdComplete", "onAdClose", "onAdFailed"})
    for (const char* text : bad) {
      // A new capture for each report, so an entry left by an earlier text cannot satisfy the
      // check.
      engine::Log::Capture log;
      engine::JavaBridge::Report("SDKManager", method, text);
      // Running a frame gives a queued report its chance to be delivered; an empty list before
      // that would prove little.
      Frames(1);
      EXPECT_TRUE(raised.events.empty()) << method << " " << text;
      EXPECT_TRUE(log.ContainsSubstring("ignored report")) << method << " " << text;
    }
}

// The param reaches the listeners as plain decimal text however it was written: "7", 7 and 7.0 all
// end as "complete:7". A msg may be absent, null or even an object, since it has no part in the
// result.
TEST_F(BridgeTest, ReportsWithoutMsgOrWithANumberAsParamAreTaken) {
  const char* taken[] = {
      R"({"type":"40","param":"7"})",                // no msg
      R"({"type":"40","param":"7","msg":null})",     // msg null
      R"({"type":"40","param":7,"msg":""})",         // param a number
      R"({"type":"40","param":7})",                  // both
      R"({"type":"40","param":"7","msg":{"n":1}})",  // nothing reads msg
      R"({"type":"40","param":7.0,"msg":""})",       // a whole number written with a point
  };
  for (const char* text : taken) {
    raised.events.clear();
    engine::JavaBridge::Report("SDKManager", "onAdComplete", text);
    Frames(1);
    EXPECT_EQ(raised.events, std::vector<std::string>{"complete:7"}) << text;
  }
  std::string error;
  // 2147483647 is the largest 32-bit signed integer and is still accepted, which marks the upper
  // end of the range. It must come back digit for digit, and the absent msg becomes an empty text.
  auto info = ZEQBridge::Decode(R"({"type":"61","param":2147483647})", error);
  ASSERT_TRUE(info) << error;
  EXPECT_EQ(info->param, "2147483647");
  EXPECT_EQ(info->msg, "");
}

// Built on AdsTest instead of BridgeTest, because BridgeTest starts the ads in SetUp and the unit
// has to be filed before the start. CallAds stores the reward action and asks for the video; the
// completion report carrying the same handle then runs that action.
TEST_F(AdsTest, VideoReportedWithANumberParamAndNoMsgIsPaidOnce) {
  Asset("v", R"({"adType":"initRewardVideo","showKey":"video","adId":"r"})");
  Start();
  int paid = 0;
  ZEQGlobal::StartAds().CallAds("video", [&] { ++paid; });
  Frames(2);
  ASSERT_EQ(CallCount("showRewardVideo"), 1);
  // ParamOf gives the handle the unit was registered under. It is joined in without quotes, so the
  // report carries a JSON number, as in "param":7.
  std::string report = R"({"type":"40","param":)" + std::to_string(ParamOf("video")) + "}";
  engine::JavaBridge::Report("SDKManager", "onAdComplete", report);
  Frames(1);
  EXPECT_EQ(paid, 1);
  // The same completion again, in either form: the video was paid already.
  engine::JavaBridge::Report("SDKManager", "onAdComplete", report);
  Report("onAdComplete", "40", ParamOf("video"));
  EXPECT_EQ(paid, 1);
}

// Each operation must make exactly one Java call with these arguments in this order. Some add an
// argument of their own: InitFallsPatch takes no second text and sends a fixed one, and MoreGame
// goes out as "jump" with 3.
TEST_F(BridgeTest, OutgoingOperationsCallTheirJavaMethods) {
  calls.clear();
  ZEQBridge& b = bridge();
  struct Row {
    std::function<void()> call;
    const char* method;
    std::vector<engine::JavaArg> args;
  };
  const Row rows[] = {
      {[&] { b.InitBanner("a", "o", 1, 2); }, "initBanner", {"a", "o", 1, 2}},
      {[&] { b.InitNativePatch("a", "o", 1, 2); }, "initNativePatch", {"a", "o", 1, 2}},
      {[&] { b.InitSpecAd("a", "o", 1, 2); }, "initSpecAd", {"a", "o", 1, 2}},
      {[&] { b.InitFullVideo("a", "o", 1, 2); }, "initFullVideo", {"a", "o", 1, 2}},
      {[&] { b.InitFallsPatch("a", 1, 2); }, "initWaterFallPatchAd", {"a", "16659", 1, 2}},
      {[&] { b.ShowBanner(4); }, "showBanner", {4}},
      {[&] { b.CloseNativeInterstitialAd(4); }, "closeNativeInterstitialAd", {4}},
      {[&] { b.ShowNativePatch(4); }, "showNativePatch", {4}},
      {[&] { b.CloseNativePatch(4); }, "closeNativePatch", {4}},
      {[&] { b.ShowSpecAd(4); }, "showSpecAd", {4}},
      {[&] { b.ShowFullVideo(4); }, "showFullVideo", {4}},
      {[&] { b.CloseFallsBanner(4); }, "closeWaterFallBannerAd", {4}},
      {[&] { b.ShowFallsIcon(4); }, "showWaterFallFloatIconAd", {4}},
      {[&] { b.CloseFallsIcon(4); }, "closeWaterFallFloatIconAd", {4}},
      {[&] { b.ShowFallsPatch(4); }, "showWaterFallPatchAd", {4}},
      {[&] { b.CloseFallsPatch(4); }, "closeWaterFallPatchAd", {4}},
      {[&] { b.MoreGame(); }, "jump", {3}},
      {[&] { b.OnQuitGame(); }, "onQuitGame", {}},
  };
  for (const Row& r : rows) {
    // Cleared for each row, so calls[0] belongs to this operation and the size check catches a
    // second call.
    calls.clear();
    r.call();
    ASSERT_EQ(calls.size(), 1u) << r.method;
    EXPECT_EQ(calls[0].method, r.method);
    EXPECT_EQ(calls[0].args, r.args) << r.method;
  }
  calls.clear();
  // One setting takes two questions to the native side, 0 first and then 1, both with the caller's
  // number. They are asked even when nothing answers.
  b.getWaterFallSetting(2);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].args, (std::vector<engine::JavaArg>{0, 2}));
  EXPECT_EQ(calls[1].args, (std::vector<engine::JavaArg>{1, 2}));
}

// Records the calls and answers the waterfall settings, as a channel's activity does.
class AnsweringActivity : public RecordingActivity {
 public:
  using RecordingActivity::RecordingActivity;
  // The call is recorded first, so questions without an answer are listed too. For
  // getWaterFallSetting the first argument picks the prefix and the second is appended: {0, 2}
  // gives "unit-2" and {1, 2} gives "app-2". Both arguments must hold an int, or std::get throws.
  std::optional<std::string> CallString(std::string_view method,
                                        const std::vector<engine::JavaArg>& args) override {
    Call(method, args);
    if (method != "getWaterFallSetting") return std::nullopt;
    return (std::get<int>(args[0]) == 0 ? "unit-" : "app-") +
           std::to_string(std::get<int>(args[1]));
  }
};

// The answer to question 0 becomes adid and the answer to question 1 becomes openid. Swapping the
// two calls would swap the fields.
TEST_F(BridgeTest, WaterfallSettingIsWhatTheNativeSideAnswers) {
  // The new activity gets the same list as the one it replaces, so the checks on calls go on
  // working after the change.
  engine::JavaBridge::activity(std::make_unique<AnsweringActivity>(&calls));
  calls.clear();
  ZEQBridge::param p = bridge().getWaterFallSetting(2);
  EXPECT_EQ(p.adid, "unit-2");
  EXPECT_EQ(p.openid, "app-2");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].args, (std::vector<engine::JavaArg>{0, 2}));
  EXPECT_EQ(calls[1].args, (std::vector<engine::JavaArg>{1, 2}));
  // A native side that answers nothing, and no native side at all: empty texts.
  engine::JavaBridge::activity(std::make_unique<RecordingActivity>(&calls));
  p = bridge().getWaterFallSetting(2);
  EXPECT_EQ(p.adid, "");
  EXPECT_EQ(p.openid, "");
  engine::JavaBridge::activity(nullptr);
  p = bridge().getWaterFallSetting(2);
  EXPECT_EQ(p.adid, "");
}

TEST_F(BridgeTest, BridgeObjectIsNamedForTheNativeSideAndOutlivesScenes) {
  auto& world = engine::World::Get();
  // The scene builds nothing, so the two objects can be found after the load only if they were
  // kept across it.
  world.RegisterScene("Other", [] {});
  world.LoadSceneNow("Other");
  EXPECT_NE(world.Find("SDKManager"), nullptr);
  EXPECT_NE(world.Find("ZEQTools"), nullptr);
}

// There is no fixture here, so the test empties the world and removes the activity itself; either
// could be left over from a test before it. Call then returns false.
TEST(BridgeOffDevice, WithoutAnActivityEveryCallDoesNothing) {
  engine::World::Get().Clear();
  engine::JavaBridge::activity(nullptr);
  EXPECT_FALSE(engine::JavaBridge::Call("showBanner", {1}));
}

}  // namespace
