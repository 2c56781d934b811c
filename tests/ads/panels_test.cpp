// Compliance panels, configurable ad buttons and the imitation of native ads.
#include "ads_fixture.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/ui/input.h"

using namespace ZEQAdManager;

namespace {

// Runs the ad layer on a chosen channel and checks what its interface components do: privacy and
// age panels, consent and terms objects, ad buttons and the imitation of native ads. A test writes
// its unit assets first, then starts the scheduler, since starting loads them, and after that
// drives components by message or direct call. Results are read from component state or from the
// recorded native calls. Requests are deferred, so frames have to run before a show can be
// counted. Screen size, platform and static hooks are shared by the whole process and have to be
// put back after use.
class PanelsTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    oldW_ = ZEQTools::screenWidth;
    oldH_ = ZEQTools::screenHeight;
  }
  // Undoes what a test may have done to process-wide state: the screen size, letterboxing and the
  // platform's frame. The base teardown comes last, after everything this class changed is back.
  void TearDown() override {
    ZEQTools::screenWidth = oldW_;
    ZEQTools::screenHeight = oldH_;
    engine::Screen::letterbox(true);
    // A platform opened by one test can still be open here, as the background test does not close
    // its own. Without the resize, its 1080 x 2400 frame would carry over into later tests. With
    // no platform open there is nothing to resize.
    if (auto* platform = engine::Platform::Get()) platform->Resize(1280, 720);
    AdsTest::TearDown();
  }
  // Writes the editor settings for the channel and starts the scheduler. Assets have to be written
  // before this call to be loaded.
  void On(const char* channel) {
    Editor(std::string(R"({"channel":")") + channel + R"(","isRefresh":true})");
    Start();
  }
  // Opens the panel through the same message a game object would send, then looks it up by name. A
  // closed panel is not found by that lookup, so a non-null result also means the panel is open.
  ZEQPrivacyPolicy* Privacy() {
    engine::World::Get().SendMessage("ZEQTools", "ShowPrivacyPolicy", "");
    auto* obj = engine::World::Get().Find("ZEQPrivacyPolicy");
    return obj ? obj->GetComponent<ZEQPrivacyPolicy>() : nullptr;
  }
  int oldW_ = 0, oldH_ = 0;
};

TEST_F(PanelsTest, EachChannelTakesItsLookAndOthersStayUnadapted) {
  struct Case {
    const char* channel;
    int look;  // index into the looks, -1: none
  };
  for (Case c : {Case{"HUAWEI", 0}, Case{"XIAOMI", 1}, Case{"VIVO", 2}, Case{"OPPO", 3},
                 Case{"P_4399", 4}, Case{"TOPON", -1}, Case{"P_233", -1}}) {
    SCOPED_TRACE(c.channel);
    // The framework has already run SetUp once, so each round tears down first and sets up again.
    // That gives every channel a new world and keeps the pairs balanced with the framework's final
    // TearDown.
    TearDown();
    SetUp();
    On(c.channel);
    auto* p = Privacy();
    ASSERT_NE(p, nullptr);
    // Channels without a look still get a panel, but it keeps no config and no picture. The loop
    // goes on with the next channel instead of ending the test.
    if (c.look < 0) {
      EXPECT_FALSE(p->config);
      EXPECT_TRUE(p->panel.picture.name.empty());
      continue;
    }
    ASSERT_TRUE(p->config);
    const ZEQPanelConfig want = PrivacyLooks()[static_cast<size_t>(c.look)];
    EXPECT_EQ(p->panel.picture.name, want.panel.name);
    EXPECT_EQ(p->close.picture.name, want.close.name);
    EXPECT_EQ(p->content.text, want.content);
    // Word colour is either white or black, so one component tells them apart: red is 1 for white
    // and 0 otherwise. Alpha has to be 1 in both cases.
    float shade = want.color == ZEQWordColor::WHITE ? 1.0f : 0.0f;
    EXPECT_EQ(p->content.color.r, shade);
    EXPECT_EQ(p->content.color.a, 1.0f);
    // Margins are positive distances inward, while offsetMax runs the other way. A right margin of
    // 40 is therefore expected as offsetMax.x = -40, whereas a left margin of 40 stays +40 in
    // offsetMin.x.
    EXPECT_EQ(p->maskView.offsetMax.x, -want.right);
    EXPECT_EQ(p->maskView.offsetMax.y, -want.top);
    EXPECT_EQ(p->maskView.offsetMin.x, want.left);
    EXPECT_EQ(p->maskView.offsetMin.y, want.bottom);
  }
}

TEST_F(PanelsTest, BackgroundGrowsToFillTheScreen) {
  engine::PlatformConfig config;
  config.headless = true;
  engine::Platform* platform = engine::Platform::Open(config);
  ASSERT_NE(platform, nullptr);
  platform->Resize(2400, 1080);  // the picture is 16:9 inside: a canvas 1080 high
  On("VIVO");
  auto* p = Privacy();
  ASSERT_TRUE(p && p->config);
  // Entry 2 is the VIVO look, the channel started above. Adapt has to be called again because a
  // changed size has no effect on a panel already laid out. The expected height is 918, which is
  // 0.85 of the 1080 canvas, so a 600 high picture is scaled by 1.53.
  p->configs[2].panel.size = {900, 600};
  p->Adapt();
  EXPECT_NEAR(p->panel.scale.x, 918.0f / 600.0f, 1e-4);
  EXPECT_NEAR(p->panel.scale.y, 918.0f / 600.0f, 1e-4);
  // 1000 is above the 918 needed, so the scale stays 1: the background is enlarged when too small
  // but not shrunk when too large.
  p->configs[2].panel.size = {900, 1000};  // already large enough
  p->Adapt();
  EXPECT_FLOAT_EQ(p->panel.scale.x, 1.0f);
  // A portrait canvas (the picture fills a tall screen): the width decides.
  engine::Screen::letterbox(false);
  platform->Resize(1080, 2400);
  engine::Vec2 canvas = p->CanvasSize();
  // Guards the precondition of the portrait branch. If the canvas were still wider than high, the
  // check below would measure the wrong rule.
  ASSERT_LT(canvas.x, canvas.y);
  // Here the picture has to reach 0.8 of the canvas width. On a canvas 1080 wide, for example,
  // that is 864, and a 432 wide picture would be doubled.
  p->configs[2].panel.size = {432, 600};
  p->Adapt();
  EXPECT_NEAR(p->panel.scale.x, 0.8f * canvas.x / 432.0f, 1e-3);
}

TEST_F(PanelsTest, PanelsOpenOnceAndCloseAndOpenAgain) {
  On("OPPO");
  auto* first = Privacy();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform().parent(), &manager().zeqToolsObj->transform());
  engine::World::Get().SendMessage("ZEQPrivacyPolicy", "ClosePanel", "");
  EXPECT_EQ(engine::World::Get().Find("ZEQPrivacyPolicy"), nullptr);
  // The same pointer comes back, so closing hides the panel and the next request shows that object
  // again instead of building another.
  EXPECT_EQ(Privacy(), first);
  engine::World::Get().SendMessage("ZEQTools", "ShowAgeAppropriateTips", "");
  auto* age = engine::World::Get().Find("ZEQAgeAppropriate");
  ASSERT_NE(age, nullptr);
  auto* a = age->GetComponent<ZEQAgeAppropriate>();
  // Index 3 is the OPPO entry, in the same channel order as the privacy looks.
  EXPECT_EQ(a->content.text, AgeLooks()[3].content);
  EXPECT_EQ(a->content.offsetMin.x, AgeLooks()[3].left);
}

TEST_F(PanelsTest, ConsentHidesTheTermsObjectsOnlyOnceAgreed) {
  On("VIVO");
  auto* holder = engine::CreateObject("Terms");
  auto* terms = holder->AddComponent<TiaoKuan>();
  auto* sw = holder->AddComponent<showyisi>();
  sw->go = engine::CreateObject("go");
  sw->go2 = engine::CreateObject("go2");
  sw->YSZC();
  // Before consent this call leaves both objects active. The identical call after TongYi hides
  // them, so the difference comes from the stored consent alone.
  sw->YSZC_CLOSE();
  EXPECT_TRUE(sw->go->activeSelf());
  EXPECT_TRUE(sw->go2->activeSelf());
  terms->TongYi();
  EXPECT_FALSE(holder->activeSelf());
  EXPECT_EQ(engine::Settings::GetInt("tongyi"), 1);
  engine::Settings::Reload();
  EXPECT_EQ(engine::Settings::GetInt("tongyi"), 1);  // stored
  // The component sits on the holder that TongYi has just deactivated. A direct call still reaches
  // it.
  sw->YSZC_CLOSE();
  EXPECT_FALSE(sw->go->activeSelf());
  EXPECT_FALSE(sw->go2->activeSelf());
}

TEST_F(PanelsTest, TermsPagesOpenOnTheirServerAndDisagreeingQuits) {
  On("VIVO");
  std::vector<std::string> opened;
  // The hook is static and its lambda refers to a local vector, so it has to be reset before the
  // test returns.
  TiaoKuan::openUrl = [&](const std::string& u) { opened.push_back(u); };
  auto* terms = engine::CreateObject("Terms")->AddComponent<TiaoKuan>();
  // Out of the box the pages open on the game's own site, over HTTPS.
  ASSERT_EQ(TiaoKuan::pagesServer, TiaoKuan::kDefaultPagesServer);
  terms->OpenYinSi();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://arrowduel.example/privacy/privacy_tbrqwz.html");
  opened.clear();
  TiaoKuan::pagesServer = "http://pages.example/";
  terms->OpenYinSi();
  terms->OpenYongHu();
  EXPECT_EQ(opened,
            (std::vector<std::string>{"http://pages.example/privacy/privacy_tbrqwz.html",
                                      "http://pages.example/privacy/user_agreement_tbrqwz.html"}));
  // With no server set, the request opens nothing and the count stays at the two pages from
  // before.
  TiaoKuan::pagesServer.clear();
  terms->OpenYinSi();
  EXPECT_EQ(opened.size(), 2u);
  TiaoKuan::pagesServer = TiaoKuan::kDefaultPagesServer;
  TiaoKuan::openUrl = nullptr;
  terms->BuTongYi();
  EXPECT_TRUE(engine::World::Get().quitRequested());
}

TEST_F(PanelsTest, AccompanyingButtonRequestsOnEveryActivationAndChainsItsCallBack) {
  Asset("p", R"({"adType":"initInterstitialAd","showKey":"pat","adId":"p"})");
  Asset("i", R"({"adType":"initNativeInterstitialAd","showKey":"ins2","adId":"i"})");
  On("VIVO");
  auto* obj = engine::CreateObject("Btn");
  // The object is inactive while the component is configured, because activation itself sends the
  // request. Adding the button to an active object would risk a request before its key is set.
  obj->SetActive(false);
  auto* btn = obj->AddComponent<ZEQBtn>();
  btn->btnType = BtnType::ACCOMPANYING;
  btn->key = "pat";
  btn->callBack = "ins2";
  obj->SetActive(true);
  Frames(2);
  EXPECT_EQ(CallCount("showInterstitialAd"), 1);
  obj->SetActive(false);
  obj->SetActive(true);
  Frames(2);
  EXPECT_EQ(CallCount("showInterstitialAd"), 2);
  EXPECT_EQ(CallCount("showNativeInterstitialAd"), 0);
  // Reports the close of the plain interstitial under the handle of "pat". That close is what
  // triggers the request for the callBack key, which then needs frames of its own to show.
  Report("onAdClose", "30", ParamOf("pat"));
  Frames(2);
  EXPECT_EQ(CallCount("showNativeInterstitialAd"), 1);
}

TEST_F(PanelsTest, ButtonsOfAnotherChannelFollowTheirActiveFlagAndDoNothing) {
  Asset("p", R"({"adType":"initInterstitialAd","showKey":"pat","adId":"p"})");
  On("VIVO");
  auto* obj = engine::CreateObject("Btn");
  auto* btn = obj->AddComponent<ZEQBtn>();
  btn->channel = ZEQType::Channel::OPPO;
  btn->isActive = false;
  btn->key = "pat";
  Frames(1);
  EXPECT_FALSE(obj->activeSelf());
  // Calls Press directly, so the inactive object cannot be what stops the request: the channel
  // mismatch is.
  btn->Press();
  Frames(2);
  EXPECT_EQ(CallCount("showInterstitialAd"), 0);
}

TEST_F(PanelsTest, ButtonTypesDoTheirActions) {
  Asset("p", R"({"adType":"initInterstitialAd","showKey":"pat","adId":"p"})");
  On("VIVO");
  int n = 0;
  // Builds a button and sets its fields before the first frame, when the component reads them. The
  // counter gives each object a different name, which the message sent by name below depends on.
  auto make = [&n](BtnType t, UseType u = UseType::OGUI) {
    auto* b = engine::CreateObject("Btn" + std::to_string(++n))->AddComponent<ZEQBtn>();
    b->btnType = t;
    b->useType = u;
    b->key = "pat";
    return b;
  };
  auto* privacy = make(BtnType::PRIVACY);
  auto* age = make(BtnType::AGE);
  auto* click = make(BtnType::AD_CLICK_EVENT);
  auto* more = make(BtnType::MORE_GAME);
  auto* touched = make(BtnType::AD_CLICK_EVENT, UseType::COLLISION);
  Frames(1);
  EXPECT_TRUE(privacy->hasButton);
  EXPECT_FALSE(touched->hasButton);
  privacy->Press();
  age->Press();
  EXPECT_NE(engine::World::Get().Find("ZEQPrivacyPolicy"), nullptr);
  EXPECT_NE(engine::World::Get().Find("ZEQAgeAppropriate"), nullptr);
  engine::World::Get().SendMessage(click->gameObject().name(), "Press", "");
  Frames(2);
  EXPECT_EQ(CallCount("showInterstitialAd"), 1);
  more->Press();
  EXPECT_EQ(CallCount("jump"), 1);
  // Stands in for the pointer and answers yes for the collision button alone. It is removed after
  // one frame, so the press counts once and the total goes from 1 to 2.
  ZEQBtn::pointerDownOn = [&](engine::GameObject& o) { return &o == &touched->gameObject(); };
  Frames(1);
  ZEQBtn::pointerDownOn = nullptr;
  Frames(2);
  EXPECT_EQ(CallCount("showInterstitialAd"), 2);
}

TEST_F(PanelsTest, CollisionButtonFiresWhenThePointerGoesDownOnItsCollider) {
  Asset("p", R"({"adType":"initInterstitialAd","showKey":"pat","adId":"p"})");
  On("VIVO");
  engine::PlatformConfig config;
  config.headless = true;
  ASSERT_NE(engine::Platform::Open(config), nullptr);
  engine::Input::Reset();
  auto* cam = engine::CreateObject("Main Camera")->AddComponent<engine::Camera>();
  auto* obj = engine::CreateObject("Crate");
  obj->transform().position({3, 1});
  // With no offset set, the 1 x 1 box around (3, 1) covers x from 2.5 to 3.5 and y from 0.5 to
  // 1.5. The point (3.2, 1.1) is inside and (-3, 1) is well outside.
  obj->AddComponent<engine::BoxCollider2D>()->size({1, 1});
  auto* btn = obj->AddComponent<ZEQBtn>();
  btn->useType = UseType::COLLISION;
  btn->key = "pat";
  Frames(1);
  // Sends a whole press through the real input path: world point to screen, move, down, one frame
  // to notice it, then up. The three frames after that let the deferred request reach the native
  // side.
  auto press = [&](engine::Vec2 world) {
    engine::Vec2 screen = cam->WorldToScreenPoint(world);
    engine::Input::PushPointerMove(screen);
    engine::Input::PushPointerDown(screen);
    Frames(1);
    engine::Input::PushPointerUp(screen);
    Frames(3);
  };
  press({-3, 1});  // beside it
  EXPECT_EQ(CallCount("showInterstitialAd"), 0);
  press({3.2f, 1.1f});
  EXPECT_EQ(CallCount("showInterstitialAd"), 1);
  engine::Input::Reset();
  engine::Platform::Close();
}

TEST_F(PanelsTest, TestImitationsShowPicturesAndReportTheInterstitialClose) {
  Asset("n", R"({"adType":"initNativeInterstitialAd","showKey":"ni","adId":"n"})");
  Asset("b", R"({"adType":"initNativeBanner","showKey":"bs","adId":"b"})");
  On("VIVO");
  engine::JavaBridge::activity(nullptr);  // off the device now
  auto& world = engine::World::Get();
  auto* obj = world.Instantiate(*world.LoadTemplate("ZEQTestAds"));
  Frames(1);
  auto* ads = obj->GetComponent<ZEQTestAds>();
  ASSERT_NE(ads, nullptr);

  int closed = 0;
  // Requesting the ad ties the close action to the unit's handle, so the imitation's close button
  // has something to run.
  ZEQGlobal::StartAds().CallAds("ni", [&] { ++closed; });
  Frames(2);
  int param = ParamOf("ni");
  ads->ShowNativeInterstitial(param);
  EXPECT_TRUE(ads->nativeInterstitial->activeSelf());
  auto* panel = &ads->nativeInterstitial->transform().Find("Panel")->gameObject();
  ASSERT_NE(ads->PictureOf(panel), nullptr);
  // rfind with position 0 matches at the start only, so this is a prefix test. Which of the test
  // pictures was picked does not matter.
  EXPECT_EQ(ads->PictureOf(panel)->name.rfind("zeq/test_ad_", 0), 0u);
  world.SendMessage("ZEQTestAds", "CloseNativeInterstitial", "");
  EXPECT_FALSE(ads->nativeInterstitial->activeSelf());
  EXPECT_EQ(closed, 1);

  ads->ShowNativeBanner();  // on the 1280 x 720 off-screen frame
  EXPECT_TRUE(ads->nativeBanner->activeSelf());
  EXPECT_EQ(ads->bannerSize.x, 1000);
  EXPECT_EQ(ads->bannerAnchor.y, 0);
  // The scheduler's banner closes reach the imitation off the device.
  ZEQGlobal::StartAds().CallRefreshBanner("bs", true).CallRefreshBanner("bs", false);
  EXPECT_FALSE(ads->nativeBanner->activeSelf());

  engine::Log::Capture log;
  ads->PlayVideo();
  EXPECT_TRUE(log.Contains("播放"));
  // A second imitation removes itself.
  world.Instantiate(*world.LoadTemplate("ZEQTestAds"));
  // The extra copy needs frames to run and be removed, so the count is taken afterwards.
  Frames(2);
  EXPECT_EQ(world.FindObjectsOfType<ZEQTestAds>().size(), 1u);
}

}  // namespace
