// The channel adapter the screens reach through GetInstance: one adapter, a request hook that
// changes nothing, and the completion of the continue video.
#include "ads/sdk_manager.h"
#include "popups_fixture.h"
#include "screens/popups/note.h"

using POP_UP = TheUiManager::POP_UP;

TEST_F(PopupsTest, TheAdapterIsOneAndItsRequestHookChangesNothing) {
  SDKManager* sdk = SDKManager::GetInstance();
  ASSERT_NE(sdk, nullptr);
  EXPECT_EQ(SDKManager::GetInstance(), sdk);
  EXPECT_EQ(sdk->winCount, 0);
  EXPECT_TRUE(sdk->videoState.empty());
  size_t objects = world().objectCount();
  int calls = static_cast<int>(this->calls.size());
  sdk->AdShowRequest_Orbel(static_cast<int>(AdType::ShowNativeBanner), 1001, "游戏界面点击暂停");
  sdk->AdShowRequest_Orbel(-5, 0, "");
  EXPECT_EQ(world().objectCount(), objects);
  EXPECT_EQ(static_cast<int>(this->calls.size()), calls);
  EXPECT_EQ(SDKManager::GetInstance(), sdk);
  // One on the object the native side reports to, made while one exists, removes itself.
  engine::GameObject* obj = world().CreateObject("SDKManager-copy");
  engine::Ref<engine::GameObject> copy(obj);
  obj->AddComponent<SDKManager>();
  Frames(1);
  EXPECT_FALSE(copy);
  EXPECT_EQ(SDKManager::GetInstance(), sdk);
}

TEST_F(PopupsTest, ACompletedContinueVideoOpensTheContinueNoteOnce) {
  SDKManager* sdk = SDKManager::GetInstance();
  engine::Log::Capture log;
  sdk->videoState = "复活";
  sdk->onAdComplete(R"({"type":"40","param":"4001","msg":""})");
  EXPECT_TRUE(log.Contains(R"(QXorbel_onAdComplete:{"type":"40","param":"4001","msg":""})"));
  EXPECT_TRUE(sdk->videoState.empty());
  Seconds(0.6f);
  ASSERT_TRUE(Ui().isShowing(POP_UP::note));
  EXPECT_EQ(Note::NOTE_CONTENT, "continue_game");
  Ui().HidePopup(POP_UP::note);
  Note::NOTE_CONTENT.clear();
  sdk->onAdComplete("{}");  // nothing set: nothing happens
  Seconds(0.6f);
  EXPECT_FALSE(Ui().isShowing(POP_UP::note));
  EXPECT_TRUE(Note::NOTE_CONTENT.empty());
  sdk->videoState = "no such purpose";
  sdk->onAdComplete("{}");
  Seconds(0.6f);
  EXPECT_FALSE(Ui().isShowing(POP_UP::note));
  EXPECT_EQ(sdk->videoState, "no such purpose");
}

// The victory's doubled coins paid when its video completes: once, and only while the victory
// screen is up.
TEST_F(PopupsTest, ACompletedDoubleCoinsVideoPaysTheVictoryScreensCoinsAgainOnce) {
  SDKManager* sdk = SDKManager::GetInstance();
  sdk->videoState = "结算X2奖励";
  int coins = Profile().iCoin;
  sdk->onAdComplete("{}");  // no victory screen: nothing to pay, and the purpose is used up
  EXPECT_EQ(Profile().iCoin, coins);
  EXPECT_TRUE(sdk->videoState.empty());

  Profile().CURRENT_LEVEL(1);
  Ui().ShowPopup(POP_UP::victory);
  Seconds(3.0f);
  ASSERT_EQ(TextOf("CoinText"), "+10");
  coins = Profile().iCoin;
  sdk->videoState = "结算X2奖励";
  sdk->onAdComplete("{}");
  EXPECT_EQ(Profile().iCoin, coins + 10);
  EXPECT_EQ(TextOf("CoinText"), "+20");
  EXPECT_TRUE(sdk->videoState.empty());
  sdk->onAdComplete("{}");
  EXPECT_EQ(Profile().iCoin, coins + 10);
}
