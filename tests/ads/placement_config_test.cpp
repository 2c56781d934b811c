// Unit assets: loading, registration with the native side and the records built from them.
#include <set>

#include "ads/zeq/ad_data.h"
#include "ads_fixture.h"

using namespace ZEQAdManager;

namespace {

// Follows unit assets from their JSON text to the two things built from them: registration calls
// to the native side, and the show and close records the scheduler searches by key. Most tests
// write assets, start the scheduler and compare the recorded calls with its lists. Others call the
// parser, the type mapping or the asset loader directly. The handle called param links both sides,
// being passed at registration and kept in the records. The last test loads the shipped content
// for the listed channels.
TEST_F(AdsTest, UnitsAreHandedOverWithTheIdsOfTheirKind) {
  struct Case {
    const char* adType;
    const char* style;
    const char* method;
    const char* id;  // as handed over for adId "abc"
  };
  // Several kinds share one native method, and the prefix of the id keeps them apart. An
  // initInterstitialVideoAd unit, for instance, goes through initInterstitialAd as "video_abc".
  // The native banner and native interstitial also carry their style in the prefix, so style 2
  // gives "NativeBanner2_abc".
  const Case cases[] = {
      {"initBanner", "", "initBanner", "abc"},
      {"initInterstitialAd", "", "initInterstitialAd", "abc"},
      {"initNativeBanner", "2", "initNativeBanner", "NativeBanner2_abc"},
      {"initNativeInterstitialAd", "3", "initNativeInterstitialAd", "NativeStyle3_abc"},
      {"initRewardVideo", "", "initRewardVideo", "abc"},
      {"initNativeInterstitialTemplate", "", "initNativeInterstitialAd", "templet_abc"},
      {"initNativeBannerTemplate", "", "initNativeBanner", "templet_abc"},
      {"initInterstitialVideoAd", "", "initInterstitialAd", "video_abc"},
      {"initFallsBanner", "", "initWaterFallBannerAd", "abc"},
      {"initFallsInterstitial", "", "initWaterFallInterstitialAd", "abc"},
      {"initFallsRewardVideo", "", "initWaterFallRewardAd", "abc"},
      {"initFallsFloat", "", "initWaterFallFloatIconAd", "abc"},
      {"initFallsPatch", "", "initWaterFallPatchAd", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.adType);
    // Every kind starts from a new fixture. Otherwise earlier calls and assets would remain and
    // the check for exactly one call would fail from the second row on.
    TearDown();
    SetUp();
    Asset("u", std::string(R"({"adType":")") + c.adType + R"(","adId":"abc","openId":"op",)" +
                   R"("style":")" + c.style + R"(","limit":3,"showKey":"k"})");
    Start();
    ASSERT_EQ(calls.size(), 1u);
    const auto& call = calls[0];
    EXPECT_EQ(call.method, c.method);
    EXPECT_EQ(TextArg(call, 0), c.id);
    // The group is recognised by the native method's name. Waterfall units do not pass on the
    // asset's openId: the patch kind sends a fixed value and the others an empty text, while the
    // remaining kinds send "op".
    bool waterfall = std::string(c.method).find("WaterFall") != std::string::npos;
    std::string openId = !waterfall                                  ? "op"
                         : c.adType == std::string("initFallsPatch") ? "16659"
                                                                     : "";
    EXPECT_EQ(TextArg(call, 1), openId);
    // The handle given to the native side must be the one in the record, because later reports are
    // matched to records by it. It also has to be positive.
    EXPECT_EQ(IntArg(call, 2), ParamOf("k"));
    EXPECT_GT(IntArg(call, 2), 0);
    EXPECT_EQ(IntArg(call, 3), 3);
  }
}

// These kinds are kept in the pool of units although nothing is sent to the native side for them.
TEST_F(AdsTest, KindsWithoutANativeUnitRegisterNothing) {
  Asset("a", R"({"adType":"initNativePatch","adId":"p","showKey":"a"})");
  Asset("b", R"({"adType":"initIcon","adId":"i","showKey":"b"})");
  Asset("c", R"({"adType":"initFullVideo","adId":"f","showKey":"c"})");
  Start();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(manager().adInitPool.size(), 3u);
}

// On this channel a template goes over as plain "abc", where the table above expects
// "templet_abc". The asset has to be written to the folder of the channel chosen in the editor
// settings, hence the third argument.
TEST_F(AdsTest, TemplatesKeepTheirIdOn4399) {
  Editor(R"({"channel":"P_4399"})");
  Asset("a", R"({"adType":"initNativeBannerTemplate","adId":"abc","showKey":"a"})", "P_4399");
  Start();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(TextArg(calls[0], 0), "abc");
}

TEST_F(AdsTest, SameUnitRegistersOnceButWaterfallPairsRegisterEachTime) {
  Asset("1", R"({"adType":"initRewardVideo","adId":"r","openId":"o","showKey":"v1"})");
  Asset("2", R"({"adType":"initRewardVideo","adId":"r","openId":"o","showKey":"v2"})");
  Asset("3", R"({"adType":"initRewardVideo","adId":"r","openId":"other","showKey":"v3"})");
  Asset("4", R"({"adType":"initFallsInterstitial","adId":"w","showKey":"w1"})");
  Asset("5", R"({"adType":"initFallsInterstitial","adId":"w","showKey":"w2"})");
  Start();
  // Three assets give two registrations. The first two agree in adId and openId and share one
  // handle, while the third differs in openId and gets its own.
  EXPECT_EQ(CallCount("initRewardVideo"), 2);
  EXPECT_EQ(ParamOf("v1"), ParamOf("v2"));
  EXPECT_NE(ParamOf("v1"), ParamOf("v3"));
  // Waterfall units are not merged, so the same adId registers twice and each key has a separate
  // handle.
  EXPECT_EQ(CallCount("initWaterFallInterstitialAd"), 2);
  EXPECT_NE(ParamOf("w1"), ParamOf("w2"));
}

TEST_F(AdsTest, BothKeysGiveACloseRecordThenAShowRecord) {
  Asset("b", R"({"adType":"initNativeBanner","adId":"b","showKey":"bs","closeKey":"bscl",
                 "isRefresh":true,"refreshTime":9,"isRemoveKey":false,"removeKey":"x"})");
  Asset("c", R"({"adType":"initBanner","adId":"c","showKey":"same","closeKey":"same"})");
  Start();
  auto& list = manager().showAdList;
  // Two assets with two keys each give four records, in the order of the assets, with the close
  // record ahead of the show record.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0]->key, "bscl");
  EXPECT_TRUE(list[0]->isClose);
  EXPECT_EQ(list[0]->showAdType, ShowAdType::closeNativeBanner);
  // The asset switches key removal off and names "x", yet its close record removes the show key
  // "bs". This is how a close request ends the repeated showing of its banner. The show record
  // keeps "x" as written.
  EXPECT_TRUE(list[0]->isRemoveKey);
  EXPECT_EQ(list[0]->removeKey, "bs");
  EXPECT_EQ(list[1]->key, "bs");
  EXPECT_FALSE(list[1]->isClose);
  EXPECT_EQ(list[1]->showAdType, ShowAdType::showNativeBanner);
  EXPECT_EQ(list[1]->removeKey, "x");
  // Equal keys: only the close record can be found.
  EXPECT_TRUE(manager().SearchAdParam("same")->isClose);
}

// Sets the rules to recognisable values and compares whole rule sets, so a rule lost on the way to
// a record shows up as an inequality.
TEST_F(AdsTest, EveryRuleOfTheAssetReachesItsRecords) {
  Asset("all", R"({"adType":"initBanner","showKey":"on","closeKey":"off","adId":"a","param":321,
                   "isFirst":false,"isInterval":true,"interval":4,"stopInterval":true,
                   "isPause":true,"isCD":true,"CDTime":12,"stopCDTime":true,"isDealyTime":true,
                   "delayTime":3,"isRefresh":false,"refreshTime":9,"isRemoveKey":true,
                   "removeKey":"other","isBannerRefreshForScene":true,"sceneName":"Gameplay"})");
  Start();
  ZEQPlacementRules want;
  want.isFirst = false;
  want.isInterval = true;
  want.interval = 4;
  want.stopInterval = true;
  want.param = 321;
  want.isPause = true;
  want.isCD = true;
  want.CDTime = 12;
  want.stopCDTime = true;
  want.isDealyTime = true;
  want.delayTime = 3;
  want.isRefresh = false;
  want.refreshTime = 9;
  want.isRemoveKey = true;
  want.removeKey = "other";
  want.isBannerRefreshForScene = true;
  want.sceneName = "Gameplay";
  ASSERT_EQ(manager().adParam.size(), 1u);
  const ZEQPlacementRules& asset = *manager().adParam[0];
  EXPECT_EQ(asset, want);
  // Both records must match, including removeKey "other" on the close record. The asset itself
  // turns key removal on here, so its choice is kept and not replaced by the show key.
  for (const char* key : {"on", "off"}) {
    auto record = manager().SearchAdParam(key);
    ASSERT_NE(record, nullptr) << key;
    // The cast narrows the record to the rules it shares with the asset, leaving key, action and
    // close flag out of the comparison.
    EXPECT_EQ(static_cast<const ZEQPlacementRules&>(*record), want) << key;
  }
  // The rule set, the record and the asset have to start from equal defaults. Otherwise a member
  // left out of the JSON would mean different things in each.
  ZEQPlacementRules defaults;
  EXPECT_TRUE(defaults.isFirst);
  EXPECT_EQ(defaults, static_cast<const ZEQPlacementRules&>(ZEQShowAD{}));
  EXPECT_EQ(defaults, static_cast<const ZEQPlacementRules&>(AdData{}));
}

TEST_F(AdsTest, ChannelAssetsTakeTheirChannelAndKeepAnEditorParam) {
  std::string error;
  auto a = ParseAdData(Channel::OPPO, R"({"adId":"x"})", error);
  auto b = ParseAdData(Channel::OPPO, R"({"adId":"y","param":77})", error);
  auto c = ParseAdData(Channel::OPPO, R"({"adId":"z"})", error);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->channel, Channel::OPPO);
  // The parser builds the class belonging to the channel, not just a common asset with the channel
  // field filled in.
  EXPECT_NE(dynamic_cast<OPPOData*>(a.get()), nullptr);
  // An asset without a param receives a positive one, and two such assets receive different ones.
  // A param written in the JSON, 77 here, is left alone.
  EXPECT_GT(a->param, 0);
  EXPECT_EQ(b->param, 77);
  EXPECT_NE(a->param, c->param);
  EXPECT_EQ(a->adType, InitAdType::initNativeBanner);  // the defaults of a new asset
  EXPECT_EQ(a->limit, -1);
  EXPECT_TRUE(a->isFirst);
}

TEST_F(AdsTest, BadAssetsAreReportedWithTheirFileAndSkipped) {
  struct Bad {
    const char* file;
    const char* json;
    const char* why;
  };
  const Bad bad[] = {
      {"b1", R"({"adType":"initBanner",)", "not valid JSON"},
      {"b2", R"({"adType":"initBannner","showKey":"x"})", "no member 'initBannner'"},
      {"b3", R"({"adType":"initBanner","CDTime":-5,"showKey":"x"})",
       "'CDTime' must be a whole number from 0 to 86400, not -5"},
      {"b4", R"({"adType":"initBanner","isCD":"yes","showKey":"x"})", "true or false"},
      {"b5", R"({"adType":"initBanner","interval":1.5,"showKey":"x"})", "whole number"},
      {"b6", R"([1,2])", "not a JSON object"},
      {"b7", R"({"alignAdType":"MIDDLE","showKey":"x"})", "no member 'MIDDLE'"},
  };
  for (auto& b : bad) Asset(b.file, b.json);
  Asset("ok", R"({"adType":"initBanner","adId":"fine","showKey":"good"})");
  engine::Log::Capture log;
  Start();
  for (auto& b : bad) {
    bool found = false;
    for (auto& e : log.entries())
      found = found ||
              (e.text.find(std::string("Ad/Init/VIVO/") + b.file + ".json") != std::string::npos &&
               e.text.find(b.why) != std::string::npos);
    EXPECT_TRUE(found) << b.file;
  }
  EXPECT_EQ(manager().adParam.size(), 1u);
  EXPECT_NE(manager().SearchAdParam("good"), nullptr);
}

// The numbers of an asset and of the settings asset stay within their field's bounds: a wait
// of days, or 1e300 seconds (infinity once a float), is refused like any bad field.
TEST_F(AdsTest, NumbersBeyondTheirBoundsRefuseTheAsset) {
  struct Case {
    const char* json;
    const char* why;
  };
  for (const Case& c : {
           Case{R"({"CDTime":1000000000000})", "'CDTime' must be a whole number from 0 to 86400"},
           Case{R"({"delayTime":90000})", "'delayTime' must be a whole number from 0 to 86400"},
           Case{R"({"refreshTime":-1})", "'refreshTime' must be a whole number from 0 to 86400"},
           Case{R"({"interval":2000000000})",
                "'interval' must be a whole number from 0 to 1000000"},
           Case{R"({"param":-3})", "'param' must be a whole number from 0 to 2147483647"},
       }) {
    SCOPED_TRACE(c.json);
    std::string error;
    EXPECT_EQ(ParseAdData(Channel::VIVO, c.json, error), nullptr);
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
  }
  std::string error;
  EXPECT_NE(ParseAdData(Channel::VIVO, R"({"CDTime":86400,"limit":-1,"param":0})", error), nullptr)
      << error;
  EXPECT_FALSE(ParseAdEditor(R"({"setBannerIntervalTime":1e300})", error));
  EXPECT_NE(error.find("'setBannerIntervalTime' must be a number from 0 to 86400, not 1e+300"),
            std::string::npos)
      << error;
  EXPECT_TRUE(ParseAdEditor(R"({"setBannerIntervalTime":0.5})", error)) << error;
}

// A missing id is reported but does not stop anything: the unit is registered and its key can be
// found.
TEST_F(AdsTest, MissingAdIdIsLoggedAndStillProcessed) {
  Asset("a", R"({"adType":"initBanner","showKey":"k"})");
  engine::Log::Capture log;
  Start();
  EXPECT_TRUE(log.Contains("zeq:::error adid is null"));
  EXPECT_EQ(CallCount("initBanner"), 1);
  EXPECT_NE(manager().SearchAdParam("k"), nullptr);
}

TEST_F(AdsTest, MissingChannelFolderGivesNoPlacements) {
  Editor(R"({"channel":"HUAWEI"})");
  Start();
  EXPECT_TRUE(manager().showAdList.empty());
  EXPECT_TRUE(calls.empty());
}

TEST(PlacementTypes, ActionsOfRecords) {
  using T = InitAdType;
  using S = ShowAdType;
  struct Row {
    T init;
    S show, close;
  };
  // Interstitial and video kinds repeat the show action in the close column, because they have no
  // close action of their own. Banners, patches, icons and floats have one.
  const Row rows[] = {
      {T::initBanner, S::showBanner, S::closeBanner},
      {T::initInterstitialAd, S::showInterstitialAd, S::showInterstitialAd},
      {T::initNativeBanner, S::showNativeBanner, S::closeNativeBanner},
      {T::initNativeInterstitialAd, S::showNativeInterstitialAd, S::showNativeInterstitialAd},
      {T::initRewardVideo, S::showRewardVideo, S::showRewardVideo},
      {T::initNativePatch, S::showNativePatch, S::closeNativePatch},
      {T::initNativeInterstitialTemplate, S::showNativeInterstitialTemplate,
       S::showNativeInterstitialTemplate},
      {T::initNativeBannerTemplate, S::showNativeBannerTemplate, S::closeNativeBannerTemplate},
      {T::initIcon, S::showIcon, S::closeIcon},
      {T::initFullVideo, S::showFullVideo, S::showFullVideo},
      {T::initInterstitialVideoAd, S::showInterstitialVideoAd, S::showInterstitialVideoAd},
      {T::initFallsBanner, S::showFallsBanner, S::closeFallsBanner},
      {T::initFallsInterstitial, S::showFallsInterstitial, S::showFallsInterstitial},
      {T::initFallsRewardVideo, S::showFallsRewardVideo, S::showFallsRewardVideo},
      {T::initFallsFloat, S::showFallsFloat, S::closeFallsFloat},
      {T::initFallsPatch, S::showFallsPatch, S::closeFallsPatch},
  };
  for (auto& r : rows) {
    // The second argument picks the column: 1 for the show action and 0 for the close action.
    EXPECT_EQ(ZEQEditorTools::GetTyep(r.init, 1), r.show) << ZEQType::ToString(r.init);
    EXPECT_EQ(ZEQEditorTools::GetTyep(r.init, 0), r.close) << ZEQType::ToString(r.init);
  }
  // A value outside the enum falls back to showBanner instead of failing.
  EXPECT_EQ(ZEQEditorTools::GetTyep(static_cast<T>(99), 1), S::showBanner);
  EXPECT_EQ(ZEQType::ToString(ZEQType::Channel::P_4399), "P_4399");
  // Channel names are matched by case, so "vivo" is not VIVO and gives no value.
  EXPECT_EQ(ZEQType::ParseChannel("vivo"), std::nullopt);
}

TEST(PlacementTypes, ShippedAssetsLoadForEveryChannel) {
  engine::Content::folder(std::filesystem::path(ARROWDUEL_SOURCE_DIR) / "content");
  engine::Log::Capture log;
  for (auto c : {Channel::OPPO, Channel::VIVO, Channel::XIAOMI, Channel::HUAWEI, Channel::TOPON,
                 Channel::P_233, Channel::P_4399}) {
    auto assets = LoadAdAssets(c);
    // A set ignores the order of the files and merges repeated keys. Empty keys are skipped below,
    // since a unit need not have both.
    std::set<std::string> keys;
    for (auto& a : assets) {
      if (!a->showKey.empty()) keys.insert(a->showKey);
      if (!a->closeKey.empty()) keys.insert(a->closeKey);
    }
    // Equality works both ways: a channel fails if it lacks one of these seven keys and also if it
    // has an additional one.
    EXPECT_EQ(keys, (std::set<std::string>{"sf", "ins2", "pcl", "pat", "video", "bs", "bscl"}))
        << ZEQType::ToString(c);
  }
  // The capture covers the loading for all the listed channels, so an error logged for any of them
  // is caught here, even if the keys happened to match.
  for (auto& e : log.entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
}

}  // namespace
