// The desktop stand-in of a channel: a rewarded video end to end, failures and cards.
#include <algorithm>

#include "ads_fixture.h"
#include "support/program.h"

using namespace ZEQAdManager;

namespace {

class DesktopChannelTest : public AdsTest {
 protected:
  // The units are filed before StartOn() starts the ads. CallAds finds a unit by its showKey; the
  // interstitial's isPause makes it stop game time, and the banner has a second key, "bscl", that
  // closes it.
  void SetUp() override {
    AdsTest::SetUp();
    Asset("v", R"({"adType":"initRewardVideo","showKey":"video","adId":"r","openId":"o"})");
    Asset("i", R"({"adType":"initInterstitialAd","showKey":"ins2","adId":"i","isPause":true})");
    Asset("b", R"({"adType":"initNativeBanner","showKey":"bs","closeKey":"bscl","adId":"b"})");
  }
  DesktopChannel& StartOn(DesktopChannelSettings s) {
    s.loadTime = 0.5f;
    DesktopChannel::Install(Channel::VIVO, s);
    Start(false);
    return *DesktopChannel::Current();
  }
  engine::GameObject* Card() { return engine::World::Get().Find("ZEQTestCard"); }
};

// Timeline: the unit loads after 0.5 s and is available at 1 s. The 3 s video then runs; 2 s in
// nothing is paid, and at about 3.5 s the action has run once.
TEST_F(DesktopChannelTest, RewardedVideoEndToEndPaysExactlyOnce) {
  DesktopChannelSettings s;
  s.videoLength = 3;
  DesktopChannel& ch = StartOn(s);
  // registered() maps a unit's handle to the init method that announced it; at() throws if the
  // unit never registered.
  EXPECT_EQ(ch.registered().at(ParamOf("video")), "initRewardVideo");
  EXPECT_FALSE(ZEQGlobal::IsRewardAdAvaliable("video"));
  Seconds(1);
  EXPECT_TRUE(ZEQGlobal::IsRewardAdAvaliable("video"));

  int paid = 0;
  ZEQGlobal::StartAds().CallAds("video", [&] { ++paid; });
  Frames(3);
  ASSERT_TRUE(ch.card());
  EXPECT_EQ(ch.card()->kind, "video");
  ASSERT_NE(Card(), nullptr);
  EXPECT_FALSE(ch.card()->closable);  // the countdown runs
  // Close is sent straight to the card during the countdown and must have no effect, otherwise the
  // video could be cut short.
  engine::World::Get().SendMessage("ZEQTestCard", "Close", "");
  EXPECT_TRUE(ch.card());
  Seconds(2);
  EXPECT_EQ(paid, 0);
  Seconds(1.5f);
  EXPECT_EQ(paid, 1);
  // The reward comes from the video's completion while the card is still up. Closing it
  // afterwards, and two more seconds of running, must leave the count at 1.
  EXPECT_TRUE(ch.card()->completed);
  engine::World::Get().SendMessage("ZEQTestCard", "Close", "");
  Frames(3);
  EXPECT_FALSE(ch.card());
  EXPECT_EQ(Card(), nullptr);
  Seconds(2);
  EXPECT_EQ(paid, 1);
}

// failShow lets the unit load and fails the showing, so the one-second wait matters: it gets the
// test past loading. The toast is up one second after the request and gone three seconds later.
TEST_F(DesktopChannelTest, FailingVideoToastsAndNeverPays) {
  DesktopChannelSettings s;
  s.failShow = true;
  StartOn(s);
  Seconds(1);
  int paid = 0;
  ZEQGlobal::StartAds().CallAds("video", [&] { ++paid; });
  Seconds(1);
  EXPECT_EQ(paid, 0);
  EXPECT_NE(engine::World::Get().Find("ZEQToast"), nullptr);
  Seconds(3);
  EXPECT_EQ(engine::World::Get().Find("ZEQToast"), nullptr);  // the toast ended
}

// Five seconds is ten times the load time, so the unit is not just slow. Asking for it anyway
// opens no card and leaves the action unrun.
TEST_F(DesktopChannelTest, VideoThatNeverLoadsIsNotAvailableAndFailsToShow) {
  DesktopChannelSettings s;
  s.neverLoad = true;
  DesktopChannel& ch = StartOn(s);
  Seconds(5);
  EXPECT_FALSE(ZEQGlobal::IsRewardAdAvaliable("video"));
  int paid = 0;
  ZEQGlobal::StartAds().CallAds("video", [&] { ++paid; });
  Seconds(1);
  EXPECT_FALSE(ch.card());
  EXPECT_EQ(paid, 0);
}

// A unit that loads would be available after 0.5 s; this one still is not after 1 s.
TEST_F(DesktopChannelTest, NoFillReportsAFailedLoad) {
  DesktopChannelSettings s;
  s.fillRate = 0;
  s.failLoad = true;
  StartOn(s);
  Seconds(1);
  EXPECT_FALSE(ZEQGlobal::IsRewardAdAvaliable("video"));
}

// The unit's isPause sets the time scale to 0 while the card is up. The card still closes itself
// after its one-second delay, so that delay cannot depend on scaled game time. The close runs the
// action and sets the scale back to 1.
TEST_F(DesktopChannelTest, PausingInterstitialCardResumesOnClose) {
  DesktopChannelSettings s;
  s.closeDelay = 1;
  s.autoClose = true;
  StartOn(s);
  int closed = 0;
  ZEQGlobal::StartAds().CallAds("ins2", [&] { ++closed; });
  Frames(3);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  ASSERT_TRUE(DesktopChannel::Current()->card());
  EXPECT_EQ(DesktopChannel::Current()->card()->kind, "interstitial");
  Seconds(1.5f);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

// The first round opens a card and the second replaces it, which reports the first one's close.
// The pause must last until both requests have ended: one close leaves the scale at 0, the second
// brings it back to 1.
TEST_F(DesktopChannelTest, ReplacedCardReportsItsCloseAndTheGameRunsAfterTheLast) {
  DesktopChannelSettings s;
  s.closeDelay = 0.5f;
  DesktopChannel& ch = StartOn(s);
  int closed = 0;
  for (int i = 0; i < 2; ++i) {
    ZEQGlobal::StartAds().CallAds("ins2", [&] { ++closed; });
    Frames(3);
    EXPECT_EQ(engine::Time::timeScale(), 0);
  }
  // The second card took the first one's place: its close was reported, the game stays paused.
  ASSERT_TRUE(ch.card());
  EXPECT_EQ(closed, 1);  // the later request's action (both are filed under the one unit)
  // This waits past the 0.5 s close delay. Without autoClose the card stays up, now ready to take
  // the Close message below.
  Seconds(1);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  engine::World::Get().SendMessage("ZEQTestCard", "Close", "");
  Frames(3);
  EXPECT_FALSE(ch.card());
  // Still 1: the one stored action was used up by the first close, so the second close has nothing
  // left to run.
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

// The channel's banner state changes within the call, while the object on screen is looked for
// after a frame. Opening goes by showKey with true, closing by closeKey with false.
TEST_F(DesktopChannelTest, BannerShowsAndCloses) {
  DesktopChannel& ch = StartOn({});
  ZEQGlobal::StartAds().CallRefreshBanner("bs", true);
  ASSERT_TRUE(ch.banner());
  EXPECT_EQ(ch.banner()->kind, "native banner");
  Frames(1);
  EXPECT_NE(engine::World::Get().Find("ZEQTestBanner"), nullptr);
  ZEQGlobal::StartAds().CallRefreshBanner("bscl", false);
  EXPECT_FALSE(ch.banner());
}

// OnQuitGame only raises the question; the answer decides. A No must leave the question askable,
// so the second round asks again and answers Yes.
TEST_F(DesktopChannelTest, QuitIsAskedBeforeQuitting) {
  DesktopChannel& ch = StartOn({});
  bridge().OnQuitGame();
  EXPECT_TRUE(ch.quitAsked());
  // The frame lets the card's object appear before a message is sent to it by name.
  Frames(1);
  engine::World::Get().SendMessage("ZEQTestCard", "QuitNo", "");
  EXPECT_FALSE(engine::World::Get().quitRequested());
  bridge().OnQuitGame();
  Frames(1);
  engine::World::Get().SendMessage("ZEQTestCard", "QuitYes", "");
  EXPECT_TRUE(engine::World::Get().quitRequested());
}

// Question 0 gives the unit text with the number at its end, question 1 the application text
// without it. A first argument of 7 is neither, so it gets no answer, like a method that returns
// no text.
TEST_F(DesktopChannelTest, StandInAnswersTheWaterfallSetting) {
  StartOn({});
  ZEQBridge::param p = bridge().getWaterFallSetting(3);
  EXPECT_EQ(p.adid, "desktop-VIVO-waterfall-3");
  EXPECT_EQ(p.openid, "desktop-VIVO");
  EXPECT_EQ(engine::JavaBridge::CallString("getWaterFallSetting", {7, 3}), std::nullopt);
  EXPECT_EQ(engine::JavaBridge::CallString("showBanner", {1}), std::nullopt);
}

// The three refusals are of different kinds: a value out of range, a number where a bool belongs,
// and text that is not JSON.
TEST(DesktopChannelSettingsText, ReadsMembersAndRefusesBadOnes) {
  std::string error;
  auto s =
      ParseDesktopChannelSettings(R"({"fillRate":0.5,"videoLength":2,"failShow":true})", error);
  ASSERT_TRUE(s);
  EXPECT_FLOAT_EQ(s->fillRate, 0.5f);
  EXPECT_FLOAT_EQ(s->videoLength, 2);
  EXPECT_TRUE(s->failShow);
  EXPECT_FALSE(ParseDesktopChannelSettings(R"({"loadTime":-1})", error));
  EXPECT_FALSE(ParseDesktopChannelSettings(R"({"autoClose":1})", error));
  EXPECT_FALSE(ParseDesktopChannelSettings("nope", error));
}

// A value out of range is refused instead of being clamped, and keys are case-sensitive, so
// "fillrate" is an unknown key. 1e300 is a valid double but too large for a float. One bad key
// refuses the whole text, even beside a good one.
TEST(DesktopChannelSettingsText, OutOfRangeValuesAndUnknownKeysAreErrors) {
  struct Case {
    const char* json;
    const char* named;  // what the error must name
  };
  for (Case c :
       {Case{R"({"fillRate":2})", "fillRate"}, Case{R"({"fillRate":-0.5})", "fillRate"},
        Case{R"({"loadTime":-1})", "loadTime"}, Case{R"({"videoLength":-3})", "videoLength"},
        Case{R"({"closeDelay":-0.1})", "closeDelay"}, Case{R"({"loadTime":1e300})", "loadTime"},
        Case{R"({"fillrate":0.5})", "fillrate"},
        Case{R"({"videoLength":2,"autoclose":true})", "autoclose"}}) {
    std::string error;
    EXPECT_FALSE(ParseDesktopChannelSettings(c.json, error)) << c.json;
    EXPECT_NE(error.find(c.named), std::string::npos) << c.json << ": " << error;
  }
  std::string error;
  // The limits themselves belong to the range: fillRate takes both 0 and 1, and the times may be
  // 0. An empty object is valid too.
  auto edges = ParseDesktopChannelSettings(R"({"fillRate":1,"loadTime":0,"videoLength":0})", error);
  ASSERT_TRUE(edges) << error;
  EXPECT_FLOAT_EQ(edges->fillRate, 1);
  EXPECT_TRUE(ParseDesktopChannelSettings(R"({"fillRate":0})", error)) << error;
  EXPECT_TRUE(ParseDesktopChannelSettings("{}", error)) << error;
}

TEST(DesktopChannelSettingsText, TheProgramRefusesThemWithOneLineAndExitTwo) {
  auto dir = testsupport::FreshTempDir("ad-settings-range");
  for (const char* json : {R"({"fillRate":2})", R"({"loadTime":0.2,"videolength":3})"}) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // program reads it.
    std::ofstream(dir / "ad.json") << json;
    auto r = testsupport::RunProgram("--headless --frames 1 --channel OPPO --data-dir " +
                                         (dir / "data").string() + " --ad-settings " +
                                         (dir / "ad.json").string(),
                                     dir / "err.txt");
    EXPECT_EQ(r.code, 2) << json << "\n" << r.out << r.err;
    // Counting line breaks keeps the error to a single line, and the next check makes that line
    // name the option at fault.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("--ad-settings"), std::string::npos) << r.err;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
