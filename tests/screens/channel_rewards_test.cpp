// The rewards of the result screens and the channel adapter: the victory's coins doubled by a
// video, the adapter that hears the native side's reports on their object and pays what its
// purpose text names, and the victories it counts.
#include "engine/core/log.h"
#include "engine/platform/java_bridge.h"
#include "rewards_fixture.h"
#include "screens/popups/note.h"
#include "screens/popups/video_reward.h"

namespace {

using ChannelRewardsTest = RewardsTest;

std::string TextOf(const char* name) {
  engine::GameObject* obj = engine::World::Get().Find(name);
  auto* t = obj ? obj->GetComponent<engine::Text>() : nullptr;
  return t ? t->text() : "<none>";
}

TEST_P(ChannelRewardsTest, AVideoDoublesTheVictorysCoinsAndTheSaveKeepsThem) {
  Profile().CURRENT_LEVEL(1);
  int coins = Profile().iCoin;
  Ui().ShowPopup(POP_UP::victory);
  Seconds(3.0f);  // the count is done
  ASSERT_EQ(TextOf("CoinText"), "+10");
  EXPECT_EQ(OnDisk().iCoin, coins + 10);
  ASSERT_TRUE(Click("VictoryDoubleButton"));
  EXPECT_FALSE(world().Find("VictoryDoubleButton")) << "one video a win";
  UntilTheVideoIsOver();
  EXPECT_EQ(Profile().iCoin, coins + 20);
  EXPECT_EQ(TextOf("CoinText"), "+20");
  EXPECT_EQ(OnDisk().iCoin, coins + 20);
  EXPECT_EQ(OnDisk().CURRENT_LEVEL(), 2);
}

// The fourth next-level click of a run, and every later one, reaches the adapter's request.
TEST_P(ChannelRewardsTest, TheAdapterCountsTheNextLevelClicksOfTheRunAcrossScenes) {
  SDKManager* sdk = SDKManager::GetInstance();
  for (int win = 1; win <= 5; ++win) {
    SCOPED_TRACE("win " + std::to_string(win));
    Ui().ShowPopup(POP_UP::victory);
    Seconds(3.0f);
    ASSERT_TRUE(Click("VictoryNextButton"));
    EXPECT_EQ(sdk->winCount, win);
    ASSERT_TRUE(
        SecondsUntil([&] { return TheUiManager::Instance() && !Showing(POP_UP::loading); }, 3.0f));
    EXPECT_EQ(world().activeScene(), "Gameplay");
    EXPECT_EQ(SDKManager::GetInstance(), sdk);
  }
}

// A report addressed to "SDKManager" reaches the adapter there, which logs it and pays the
// reward its purpose text names; any other text, the empty one too, changes nothing.
TEST_P(ChannelRewardsTest, TheAdaptersCompletionPaysWhatItsPurposeTextNames) {
  SDKManager* sdk = SDKManager::GetInstance();
  ASSERT_EQ(&sdk->gameObject(), world().Find("SDKManager")) << "on the reports' object";
  auto complete = [&](const std::string& purpose) {
    sdk->videoState = purpose;
    engine::JavaBridge::Report("SDKManager", "onAdComplete",
                               R"({"type":"40","param":"9999","msg":"test"})");
    Frames(1);
  };
  engine::Log::Capture log;
  complete("no such purpose");
  EXPECT_TRUE(log.Contains(R"(QXorbel_onAdComplete:{"type":"40","param":"9999","msg":"test"})"));
  EXPECT_EQ(sdk->videoState, "no such purpose");
  complete("");
  Seconds(0.6f);
  EXPECT_FALSE(Ui().isShowing());

  // The doubled coins of the victory on the screen.
  Profile().CURRENT_LEVEL(1);
  Ui().ShowPopup(POP_UP::victory);
  Seconds(3.0f);
  int coins = Profile().iCoin;
  complete("结算X2奖励");
  EXPECT_TRUE(sdk->videoState.empty());
  EXPECT_EQ(Profile().iCoin, coins + 10);
  EXPECT_EQ(OnDisk().iCoin, coins + 10);
  complete("");  // used up
  EXPECT_EQ(Profile().iCoin, coins + 10);
  Ui().HidePopup(POP_UP::victory);
  complete("结算X2奖励");  // no victory on the screen: nothing to pay
  EXPECT_EQ(Profile().iCoin, coins + 10);
  EXPECT_TRUE(sdk->videoState.empty());

  // The two purposes the ad facade pays through the note.
  struct NoteCase {
    const char* purpose;
    const char* content;
  };
  for (NoteCase c : {NoteCase{"免费+500金币", "free_gem"}, NoteCase{"复活", "continue_game"}}) {
    SCOPED_TRACE(c.purpose);
    Note::NOTE_CONTENT.clear();
    complete(c.purpose);
    EXPECT_TRUE(sdk->videoState.empty());
    Seconds(0.4f);
    EXPECT_FALSE(Ui().isShowing(POP_UP::note));
    ASSERT_TRUE(SecondsUntil([&] { return Ui().isShowing(POP_UP::note); }, 0.3f));
    EXPECT_EQ(Note::NOTE_CONTENT, c.content);
    Ui().HidePopup(POP_UP::note);
  }

  // The daily gifts: their popup, when it is up, pays the one named if it is the next.
  Ui().ShowPopup(POP_UP::video_reward);
  Frames(1);
  complete("每日奖励3");  // not its turn
  EXPECT_TRUE(sdk->videoState.empty());
  Seconds(0.6f);
  EXPECT_TRUE(Ui().isShowing(POP_UP::video_reward));
  EXPECT_EQ(VideoReward::iIndex, 1);
  complete("每日奖励1");
  EXPECT_FALSE(Ui().isShowing(POP_UP::video_reward));
  EXPECT_EQ(VideoReward::iIndex, 2);
  ASSERT_TRUE(SecondsUntil([&] { return Ui().isShowing(POP_UP::note); }, 1.0f));
  EXPECT_EQ(Note::NOTE_CONTENT, "gift_1");
  Ui().HidePopup(POP_UP::note);
  complete("每日奖励2");  // the offer is not up
  Seconds(0.6f);
  EXPECT_EQ(VideoReward::iIndex, 2);
  EXPECT_FALSE(Ui().isShowing(POP_UP::note));
  EXPECT_TRUE(sdk->videoState.empty());
}

INSTANTIATE_TEST_SUITE_P(Channels, ChannelRewardsTest,
                         ::testing::Values(ZEQType::Channel::NONE, ZEQType::Channel::OPPO),
                         ChannelName);

}  // namespace
