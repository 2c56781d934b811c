// The game's ad facade and the start-up object of the channel adapter: one of each for the run,
// the facade's real-time waits (they run while the game stands frozen), its one full-screen ad
// a run, and the start-up placement asked for once.
#include "ads/sdk_manager.h"
#include "ads/the_ads_manager.h"
#include "ads_fixture.h"

namespace {

using REWARED_VIDEO = TheAdsManager::REWARED_VIDEO;

class AdsFacadeTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    kept_ = TheAdsManager::OpenRewardNote;
    TheAdsManager::OpenRewardNote = [](std::string_view content) { notes().emplace_back(content); };
    notes().clear();
    StartAdsFacade();
    ASSERT_NE(TheAdsManager::Instance(), nullptr);
    world().RegisterScene("Other", [] {});
    engine::Time::timeScale(0.0f);  // a popup holds the game still
  }
  void TearDown() override {
    TheAdsManager::OpenRewardNote = kept_;
    AdsTest::TearDown();
  }
  static std::vector<std::string>& notes() {
    static std::vector<std::string> opened;  // the reward notes opened, by content
    return opened;
  }
  TheAdsManager& Ads() { return *TheAdsManager::Instance(); }
  void (*kept_)(std::string_view) = nullptr;
};

TEST_F(AdsFacadeTest, TheFirstFacadeStaysAndOffersNoAdOfItsOwn) {
  TheAdsManager* first = &Ads();
  engine::GameObject* second = world().CreateObject("TheAdsManager");
  engine::Ref<engine::GameObject> copy(second);
  second->AddComponent<TheAdsManager>();
  Frames(1);
  EXPECT_FALSE(copy);
  EXPECT_EQ(TheAdsManager::Instance(), first);
  ASSERT_TRUE(world().LoadSceneNow("Other"));
  EXPECT_EQ(TheAdsManager::Instance(), first) << "it lives across scenes";
  EXPECT_FALSE(Ads().isReadyRewardedVideoAd());
  EXPECT_FALSE(Ads().isReadyRewardedVideo_Admob());
  EXPECT_FALSE(Ads().isReadyInterstitial_Admob());
  // The one full-screen ad of the run, however often it is asked for.
  engine::Log::Capture log;
  for (int i = 0; i < 3; ++i) Ads().ShowFullAdsOneTimeInGame();
  EXPECT_EQ(log.Count("Full-screen ad asked for; none here"), 1u);
  EXPECT_TRUE(Ads().bShowOneTime);
}

TEST_F(AdsFacadeTest, AWatchedVideoOpensItsNoteHalfARealSecondLater) {
  struct Case {
    REWARED_VIDEO reward;
    const char* content;  // of the note ("" leaves it as it was)
  };
  for (Case c : {Case{REWARED_VIDEO::gift_2, "gift_2"}, Case{REWARED_VIDEO::free_gem, "free_gem"},
                 Case{REWARED_VIDEO::x2_giftcoin, "x2_giftcoin"}, Case{REWARED_VIDEO::Null, ""},
                 Case{static_cast<REWARED_VIDEO>(42), ""}}) {
    SCOPED_TRACE(c.content);
    notes().clear();
    Ads().WatchRewardedVideo(c.reward);
    Seconds(0.45f);
    EXPECT_TRUE(notes().empty());
    Seconds(0.1f);
    EXPECT_EQ(notes(), std::vector<std::string>{c.content});
  }
  // The channel's form does the same and keeps the purpose.
  notes().clear();
  Ads().ShowRewardedVideo_Orbel(REWARED_VIDEO::continue_game);
  EXPECT_EQ(Ads().eRewaredVideo, REWARED_VIDEO::continue_game);
  Seconds(0.55f);
  EXPECT_EQ(notes(), std::vector<std::string>{"continue_game"});
}

TEST_F(AdsFacadeTest, TheRecentAdFlagStaysUpFortyRealSeconds) {
  EXPECT_FALSE(Ads().JUST_SHOW_ADS_IN_30s());
  Ads().ShowRewardedVideo_Admob(REWARED_VIDEO::gift_1);
  EXPECT_EQ(Ads().eRewaredVideo, REWARED_VIDEO::gift_1);
  EXPECT_TRUE(notes().empty()) << "that form shows and pays nothing";
  EXPECT_TRUE(Ads().JUST_SHOW_ADS_IN_30s());
  Seconds(39.9f);
  EXPECT_TRUE(Ads().JUST_SHOW_ADS_IN_30s());
  Seconds(0.2f);
  EXPECT_FALSE(Ads().JUST_SHOW_ADS_IN_30s());
  Ads().JUST_SHOW_ADS_IN_30s(false);  // lowering it starts nothing
  Seconds(1.0f);
  EXPECT_FALSE(Ads().JUST_SHOW_ADS_IN_30s());
}

// The start-up object asks for "sf" on its first frame, once a run, on a channel build only
// once the player has agreed to its terms: it stays through scene changes, and a second one
// goes before asking.
TEST_F(AdsFacadeTest, TheStartUpObjectAsksForTheStartUpPlacementOnceARun) {
  engine::Time::timeScale(1.0f);
  Asset("splash", R"({"adType":"initInterstitialAd","showKey":"sf","adId":"s","isFirst":true})");
  Asset("ins2", R"({"adType":"initInterstitialAd","showKey":"ins2","adId":"i","isFirst":true})");
  Start();
  StartChannelAdapter();
  sdk_manager* first = sdk_manager::instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name(), "sdk_manager");
  Seconds(1.0f);
  EXPECT_EQ(CallCount("showInterstitialAd"), 0) << "no ad before the terms are agreed to";
  engine::Settings::SetInt("tongyi", 1);  // as the consent screen's agree button stores it
  Frames(3);
  ASSERT_EQ(CallCount("showInterstitialAd"), 1);
  EXPECT_EQ(IntArg(*LastCall("showInterstitialAd"), 0), ParamOf("sf"));
  engine::GameObject* obj = world().CreateObject("another");
  engine::Ref<engine::GameObject> copy(obj);
  obj->AddComponent<sdk_manager>();
  StartChannelAdapter();
  ASSERT_TRUE(world().LoadSceneNow("Other"));
  Frames(3);
  EXPECT_FALSE(copy);
  EXPECT_EQ(sdk_manager::instance(), first);
  EXPECT_EQ(CallCount("showInterstitialAd"), 1);
  first->MainBtn_in();
  Frames(2);
  ASSERT_EQ(CallCount("showInterstitialAd"), 2);
  EXPECT_EQ(IntArg(*LastCall("showInterstitialAd"), 0), ParamOf("ins2"));
}

// The adapter sits on the object the native side reports to, made before anyone asks for it,
// and stays the one adapter; one made there later only falls silent, the bridge stays.
TEST_F(AdsFacadeTest, TheAdapterSitsOnTheReportsObjectBesideTheBridge) {
  Start();
  StartChannelAdapter();
  engine::GameObject* reports = world().Find("SDKManager");
  ASSERT_NE(reports, nullptr);
  SDKManager* sdk = reports->GetComponent<SDKManager>();
  ASSERT_NE(sdk, nullptr);
  EXPECT_EQ(SDKManager::GetInstance(), sdk);
  auto* again = reports->AddComponent<SDKManager>();
  Frames(1);
  EXPECT_FALSE(again->enabled());
  EXPECT_NE(world().Find("SDKManager"), nullptr);
  EXPECT_EQ(&bridge().gameObject(), reports);
  EXPECT_EQ(SDKManager::GetInstance(), sdk);
  engine::Log::Capture log;
  Report("onAdShow", "40", 7);
  Report("onAdClick", "40", 7);
  Report("onAdClose", "40", 7);
  for (const char* line : {"QXorbel_onAdShow:", "QXorbel_onAdClick:", "QXorbel_onAdClose:"})
    EXPECT_EQ(log.Count(std::string(line) + R"({"type":"40","param":"7","msg":""})"), 1u) << line;
}

}  // namespace
